#pragma once
// Shared by the tests of the tag-table builder: the taxonomy files the project ships, and a
// reference database Tabelle.mdb open as "dbTabelle" in a temporary folder.

#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"
#include "core/mTabelleRiferimento.h"
#include "xbrl/IstanzaXbrl.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sqlite3.h>

namespace qvtest {

// The frame's data of a test instance: program 1.1.35 of 26 September 2023, calendar 2015.
inline qv::ParametriIstanza ParametriProva(bool lAbbreviato, bool lProgettazione, QDate inizio = QDate(2015, 1, 1),
                                           QDate fine = QDate(2015, 12, 31))
{
    qv::ParametriIstanza p;
    p.lAbbreviato = lAbbreviato;
    p.lProgettazione = lProgettazione;
    p.dInizioEsercizio = inizio;
    p.dFineEsercizio = fine;
    p.nVersioneMaggiore = 1;
    p.nVersioneMinore = 1;
    p.nRevisione = 35;
    p.dDataProgramma = QDate(2023, 9, 26);
    return p;
}

inline QString CartellaTassonomia() { return QStringLiteral(QV_FIXTURES "/../../resources/taxonomy/2018-11-04/"); }
inline QString FileTassonomia(const QString& cRuolo)
{
    return CartellaTassonomia() + QStringLiteral("itcc-ci-pre-") + cRuolo + QStringLiteral("-2018-11-04.xml");
}

// Every row of a query on a named connection, columns joined by "|" (Null as "<null>").
inline QStringList RigheDb(const QString& cConnessione, const QString& cSql)
{
    return qvtest::RigheSqlite(qv::interno::Sqlite(cConnessione), cSql);
}

// An empty reference database open as "dbTabelle", with the test doubles of the services.
class RiferimentoVuoto : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(cartella.File("vuota"));
        QString cErrore;
        ASSERT_TRUE(qv::CreaDatabaseTabelle(cartella.File("Tabelle.mdb"), cartella.File("vuota"), &cErrore))
            << cErrore.toStdString();
        ASSERT_TRUE(qv::ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), cartella.Percorso()));
    }
    void TearDown() override
    {
        for (const QString& d : qv::DatabaseAperti())
            qv::ChiudiDatabase(d);
    }
    QStringList Righe(const QString& cSql) const { return RigheDb(QStringLiteral("dbTabelle"), cSql); }

    CartellaProva cartella;
    RisposteMessaggi messaggi;
    PompaProva pompa;
    AttesaProva attesa;
};

// What an instance kept as it wrote its text is what a reader finds in that text (the values
// of numeric facts only: the writer keeps no other).
inline void StrutturaComeIlTesto(const qv::IstanzaXbrl& x)
{
    const qv::StrutturaXbrl s = x.Struttura(), letta = qv::LeggiStrutturaXbrl(x.TestoUtf8());
    EXPECT_EQ(s.cErrore.isEmpty(), letta.cErrore.isEmpty()) << s.cErrore.toStdString() << " | " << letta.cErrore.toStdString();
    if (!s.cErrore.isEmpty() || !letta.cErrore.isEmpty())
        return;
    EXPECT_EQ(s.lRadice, letta.lRadice);
    EXPECT_EQ(s.aContesti, letta.aContesti);
    EXPECT_EQ(s.aUnita, letta.aUnita);
    ASSERT_EQ(s.aElementi.size(), letta.aElementi.size());
    for (qsizetype i = 0; i < s.aElementi.size(); ++i) {
        const qv::ElementoScritto &a = s.aElementi[i], &b = letta.aElementi[i];
        SCOPED_TRACE(b.cNome.toStdString() + " alla riga " + std::to_string(b.nRiga));
        EXPECT_EQ(a.cNome, b.cNome);
        EXPECT_EQ(a.nRiga, b.nRiga);
        EXPECT_EQ(a.lFatto, b.lFatto);
        EXPECT_EQ(a.lInTupla, b.lInTupla);
        EXPECT_EQ(a.cContesto, b.cContesto);
        EXPECT_EQ(a.cUnita, b.cUnita);
        EXPECT_EQ(a.cUnita.isNull(), b.cUnita.isNull());
        EXPECT_EQ(a.cDecimali, b.cDecimali);
        EXPECT_EQ(a.cDecimali.isNull(), b.cDecimali.isNull());
        if (!a.cUnita.isNull()) {
            EXPECT_EQ(a.cValore, b.cValore);
        }
    }
}

// A presentation linkbase as the taxonomy writes it: a locator for each tag, then the arc from
// its parent.
inline QByteArray Linkbase(const QList<std::pair<QString, QString>>& archi)
{
    QByteArray t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<linkbase>\n"
                   "<roleRef xlink:type=\"simple\" xlink:href=\"roles.xsd#R\" roleURI=\"R\"/>\n"
                   "<presentationLink xlink:type=\"extended\" xlink:role=\"R\">\n";
    int n = 0;
    for (const auto& [da, a] : archi) {
        t += "<loc xlink:type=\"locator\" xlink:href=\"x.xsd#itcc-ci_" + a.toUtf8() + "\" xlink:label=\"itcc-ci_" + a.toUtf8() + "\"/>\n";
        t += "<presentationArc xlink:type=\"arc\" xlink:arcrole=\"parent-child\" xlink:from=\"itcc-ci_" + da.toUtf8() +
             "\" xlink:to=\"itcc-ci_" + a.toUtf8() + "\" order=\"" + QByteArray::number(++n) + "\" use=\"optional\"/>\n";
    }
    return t + "</presentationLink>\n</linkbase>\n";
}

} // namespace qvtest
