#pragma once
// Shared by the tests of the instance import: the demonstration year with the shipped chart
// and tag catalogue as the source, a second year database of the same company as the target,
// and instances written by hand in the published form.

#include "balance/supporto_bilancio.h"
#include "xbrl/supporto_xbrl.h"

#include "core/kxTransazione.h"
#include "core/mConfermaScheda.h"
#include "notes/schedules/RegistraSchede.h"
#include "core/kxDatabase.h"
#include "imports/ImportaXbrl.h"
#include "imports/NotaDaIstanza.h"
#include "imports/TupleDaIstanza.h"
#include "xbrl/LetturaXbrl.h"

#include "common/StampaTesti.h"

namespace qvtest {

inline const QString dbDestinazione = QStringLiteral("dbDestinazione");

class ImportazioneIstanza : public DittaBilancio {
protected:
    void SetUp() override
    {
        DittaBilancio::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(qv::StrutturaEsercizio(QStringLiteral("2030"), QStringLiteral("Esercizio"), true, false, true));
        ASSERT_TRUE(qv::ApriDatabase(-1, QStringLiteral("Esercizio2030"), dbDestinazione, qv::Percorso(qv::pDitta)));
        cNIDestinazione = cartella.File(QStringLiteral("NIDestinazione/"));
        QDir().mkpath(cNIDestinazione);
    }

    static QStringList Righe(const QString& db, const QString& cSql) { return RigheDb(db, cSql); }

    // An instance read from memory; a failed read fails the test.
    static qv::IstanzaLetta Leggi(const QByteArray& aTesto)
    {
        QString cErrore;
        qv::IstanzaLetta x = qv::IstanzaLetta::DaTesto(aTesto, &cErrore);
        EXPECT_TRUE(x.Valida()) << cErrore.toStdString();
        return x;
    }

    // An instance read by the program's readers against the target year and written there, its
    // tables emptied first as for a new year; the paragraph files go to cCartellaNI when given.
    // A value refused or a database error fails the test.
    static qv::EsitoContiImportati ImportaIn(const qv::IstanzaLetta& x, const QString& cDestinazione = dbDestinazione,
                                             const QString& cCartellaNI = QString())
    {
        qv::EsitoContiImportati esito;
        try {
            qv::ContiImportati c = qv::LeggiContiIstanza(
                x, qv::LeggiRiferimentiIstanza(cDestinazione, x.TipoIstanza() == QLatin1String("Abbreviato")));
            c.aTabelleDaSvuotare = qv::TabelleImportazioneXbrl(true);
            esito = qv::ScriviContiImportati(c, {cDestinazione, QString(), QString()});
            if (!cCartellaNI.isEmpty())
                qv::ScriviParagrafiImportati(c.note.paragrafi, cCartellaNI);
        } catch (const std::exception& e) {
            ADD_FAILURE() << qv::TestoEccezione(e).toStdString();
        }
        return esito;
    }
    // The message of the value an instance's readers refuse ("" when they read it all).
    static QString Rifiuto(const qv::IstanzaLetta& x, const QString& cDestinazione = dbDestinazione)
    {
        try {
            qv::LeggiContiIstanza(x, qv::LeggiRiferimentiIstanza(cDestinazione, false));
        } catch (const qv::ErroreValoreXbrl& e) {
            return e.Messaggio();
        }
        return {};
    }
    static void ImportaNotaInDestinazione(const qv::IstanzaLetta& x) { ImportaIn(x); }

    QString cNIDestinazione;
};

// The same, with the shipped tables open and the schedule windows registered, for the tests that
// type rows through the schedules' own windows.
class SchedeIstanza : public ImportazioneIstanza {
protected:
    void SetUp() override
    {
        ImportazioneIstanza::SetUp();
        if (HasFatalFailure())
            return;
        if (!qv::DatabaseAperto(QStringLiteral("dbTabelle"))) {
            ASSERT_TRUE(qv::ApriDatabase(qv::pProgramma, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle")));
        }
        qv::RegistraSchede();
    }
    void TearDown() override
    {
        qv::NumeroSchedaAperta() = 0;
        ImportazioneIstanza::TearDown();
    }
};

// An instance in the published form as another program writes it: xbrli: root and period
// elements, the taxonomy under another prefix, attributes in another order, contexts current
// first named c1 and c10. cFatti goes between the units and the closing tag.
inline QByteArray IstanzaManuale(const QString& cFatti, const QString& cVariante = QStringLiteral("ese"),
                                 const QString& cVersione = QStringLiteral("2015-12-14"))
{
    const QString cBase = QStringLiteral("http://www.infocamere.it/itnn/fr/itcc/ci/");
    QString t = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbrli:xbrl xmlns:xbrli=\"http://www.xbrl.org/2003/instance\"\n"
        "    xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
        "    xmlns:iso4217=\"http://www.xbrl.org/2003/iso4217\"\n"
        "    xmlns:bil=\"%1%3\">\n"
        "  <link:schemaRef xlink:href=\"%1%2/%3\" xlink:type=\"simple\"/>\n"
        "  <xbrli:context id=\"c1\"><xbrli:entity><xbrli:identifier scheme=\"http://www.infocamere.it\">1</xbrli:identifier></xbrli:entity>\n"
        "    <xbrli:period><xbrli:startDate>2015-01-01</xbrli:startDate>\n"
        "      <xbrli:endDate>2015-12-31</xbrli:endDate></xbrli:period></xbrli:context>\n"
        "  <xbrli:context id=\"c2\"><xbrli:entity><xbrli:identifier scheme=\"http://www.infocamere.it\">1</xbrli:identifier></xbrli:entity>\n"
        "    <xbrli:period><xbrli:instant>2015-12-31</xbrli:instant></xbrli:period></xbrli:context>\n"
        "  <xbrli:context id=\"c10\"><xbrli:entity><xbrli:identifier scheme=\"http://www.infocamere.it\">1</xbrli:identifier></xbrli:entity>\n"
        "    <xbrli:period><xbrli:startDate>2014-01-01</xbrli:startDate><xbrli:endDate>2014-12-31</xbrli:endDate></xbrli:period></xbrli:context>\n"
        "  <xbrli:context id=\"c20\"><xbrli:entity><xbrli:identifier scheme=\"http://www.infocamere.it\">1</xbrli:identifier></xbrli:entity>\n"
        "    <xbrli:period><xbrli:instant>2014-12-31</xbrli:instant></xbrli:period></xbrli:context>\n"
        "  <xbrli:context id=\"c3\"><xbrli:entity><xbrli:identifier scheme=\"http://www.infocamere.it\">1</xbrli:identifier></xbrli:entity>\n"
        "    <xbrli:period><xbrli:instant>2013-12-31</xbrli:instant></xbrli:period></xbrli:context>\n"
        "  <xbrli:unit id=\"eur\"><xbrli:measure>iso4217:EUR</xbrli:measure></xbrli:unit>\n"
        "  <xbrli:unit id=\"pure\"><xbrli:measure>xbrli:pure</xbrli:measure></xbrli:unit>\n")
                    .arg(cBase, cVariante, cVersione);
    return (t + cFatti + QStringLiteral("\n</xbrli:xbrl>\n")).toUtf8();
}

// A numeric fact of the taxonomy under the prefix bil:, attributes unit first.
inline QString Fatto(const QString& cNome, const QString& cContesto, const QString& cValore)
{
    return QStringLiteral("  <bil:%1 unitRef=\"eur\"\n     decimals=\"0\" contextRef=\"%2\">%3</bil:%1>\n")
        .arg(cNome, cContesto, cValore);
}

// A fact without unit (text, flag, date), its context after another attribute.
inline QString FattoTesto(const QString& cNome, const QString& cContesto, const QString& cValore)
{
    return QStringLiteral("  <bil:%1 xml:lang=\"it\" contextRef=\"%2\">%3</bil:%1>\n").arg(cNome, cContesto, cValore);
}

} // namespace qvtest
