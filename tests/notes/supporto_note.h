#pragma once
// Shared by the notes tests: a data folder with one company whose years are made by the
// program's own builders, the year in line opened as dbEsercizio (and its general database as
// dbDatiGenerali), and its documents folders.

#include "common/AmbienteDati.h"
#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "core/kxMigrazioni.h"

#include <QFile>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

#include "common/StampaTesti.h"

namespace qvtest {

class EsercizioNote : public ::testing::Test {
protected:
    void SetUp() override
    {
        cDit = cartella.Percorso() + QStringLiteral("DIT/");
        QDir().mkpath(cDit);
        QDir().mkpath(cartella.File("prog"));
        qv::Percorso(qv::pProgramma, cartella.File("prog/"));
        qv::Percorso(qv::pProgrammaFile, cartella.File("prog/"));
        qv::Percorso(qv::pDit, cDit);
        qv::Percorso(qv::pNIUtente, cartella.File("NIUtente/"));
        qv::Percorso(qv::pNIProgramma, cartella.File("KXNIProg/"));
        qv::Percorso(qv::pDocumentiEsercizio, cartella.File("nessuna/"));
    }

    void TearDown() override
    {
        ripristini.Esegui();
        ChiudiArchivi();
    }

    // The company ROSSI with the years listed (code, start, end), the last one in line with
    // its DatiDitta row.
    void ApriDitta(const QList<std::tuple<QString, QDate, QDate>>& anni)
    {
        ASSERT_TRUE(qv::StrutturaDatiGenerali(QStringLiteral("ROSSI"), QStringLiteral("DatiGenerali"), false));
        ASSERT_TRUE(qv::ApriDatabase(qv::pDitta, QStringLiteral("DatiGenerali"), QStringLiteral("dbDatiGenerali")));
        for (const auto& [cCodice, dInizio, dFine] : anni)
            qv::EseguiSQL(QStringLiteral("dbDatiGenerali"),
                          QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, PeriodoLiquidazione) "
                                         "VALUES (?, ?, ?, 0)"),
                          {cCodice, dInizio, dFine});
        const auto& [cCodice, dInizio, dFine] = anni.last();
        ASSERT_TRUE(qv::StrutturaEsercizio(cCodice, QStringLiteral("Esercizio"), false, false, false));
        ASSERT_TRUE(qv::ApriDatabase(qv::pDitta, QStringLiteral("Esercizio") + cCodice, QStringLiteral("dbEsercizio")));
        Esegui("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) VALUES (?, ?, ?)",
               {QStringLiteral("Rossi S.r.l."), dInizio, dFine});
        qv::DittaInLineaRecord& d = qv::DittaInLinea();
        d.cDittaCodice = QStringLiteral("ROSSI");
        d.cEsercizioCodice = cCodice;
        d.dInizioEsercizio = dInizio;
        d.dFineEsercizio = dFine;
        const QString cDocumenti = cDit + QStringLiteral("ROSSI/Documenti") + cCodice + u'/';
        QDir().mkpath(cDocumenti + QStringLiteral("NI"));
        qv::Percorso(qv::pDocumentiEsercizio, cDocumenti);
        qv::Percorso(qv::pNIEsercizio, cDocumenti + QStringLiteral("NI/"));
    }

    void ApriDitta2015() { ApriDitta({{QStringLiteral("2015"), QDate(2015, 1, 1), QDate(2015, 12, 31)}}); }

    // A statement on the year database in line.
    static void Esegui(const char* cSql, const QVariantList& valori = {})
    {
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), QString::fromUtf8(cSql), valori);
    }

    static void Importo(const QString& cCodice, const char* cAttuale, const char* cPrecedente = "0")
    {
        Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) VALUES (?, ?, ?)",
               {cCodice, QVariant::fromValue(qv::ValoreImporto(QString::fromUtf8(cAttuale))),
                QVariant::fromValue(qv::ValoreImporto(QString::fromUtf8(cPrecedente)))});
    }

    CartellaProva cartella;
    StatoGlobale stato;
    // Hooks a test installs, put back first thing at the end of the test.
    Ripristini ripristini;
    RisposteMessaggi messaggi;
    PompaProva pompa;
    QString cDit;
};

} // namespace qvtest

namespace qvtest {

// The demonstration company made by the program's own builders (the shipped reference
// database copied into the program folder and opened as dbTabelle), put in line as the
// program does; its year's paragraph folder ready.
class DittaNote : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::Percorso(qv::pNIProgramma, cartella.File("KXNIProg/"));
        cAnno = ambiente.CreaDittaDimostrativa(QStringLiteral("DEMO"));
        ASSERT_TRUE(qv::DatabaseAperto(QStringLiteral("dbEsercizio")));
        if (!qv::DatabaseAperto(QStringLiteral("dbTabelle"))) {
            ASSERT_TRUE(qv::ApriDatabase(qv::pProgramma, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle")));
        }
        QDir().mkpath(qv::Percorso(qv::pNIEsercizio));
    }

    void TearDown() override
    {
        ripristini.Esegui();
        ChiudiArchivi();
    }

    static void Esegui(const char* cSql, const QVariantList& valori = {})
    {
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), QString::fromUtf8(cSql), valori);
    }

    // The first column of every row of a query, as text.
    static QStringList Colonna(const char* cSql, const QVariantList& valori = {},
                               const QString& cConnessione = QStringLiteral("dbEsercizio"))
    {
        const QString rs = QStringLiteral("rsProvaNote");
        qv::GuardiaRecordset g(rs);
        QStringList r;
        if (!qv::ApriRecordsetParametri(cConnessione, QString::fromUtf8(cSql), qv::adOpenStatic, qv::adLockReadOnly, rs,
                                        false, valori))
            return {QStringLiteral("<errore>")};
        for (qv::Recordset& s = qv::colRecordset(rs); !s.Eof(); s.MoveNext())
            r << s.Campo(0).toString();
        return r;
    }

    // The stored marks, "tag=0|1" in tag order.
    static QStringList Conferme()
    {
        return Colonna("SELECT TagTo || '=' || Conferma FROM NIConferma ORDER BY TagTo");
    }

    CartelleProva ambiente{false, false};
    CartellaProva& cartella = ambiente.cartella;
    // Hooks a test installs, put back first thing at the end of the test.
    Ripristini ripristini;
    RisposteMessaggi messaggi;
    PompaProva pompa;
    OrologioProva orologio;
    QString cAnno;
};

} // namespace qvtest
