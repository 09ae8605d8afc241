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
                x, qv::LeggiRiferimentiIstanza(cDestinazione));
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
            qv::LeggiContiIstanza(x, qv::LeggiRiferimentiIstanza(cDestinazione));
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

// The lists and registers, with the columns the instance carries.
inline const QList<std::pair<const char*, const char*>> elenchi = {
    {"Strumenti", "Denominazione, Numero, Caratteristiche, Patrimoniali, Partecipativi, Principali"},
    {"Azioni", "Descrizione, AzioniNumero, AzioniValore, ConsistenzaInizialeNumero, ConsistenzaFinaleNumero, "
               "ConsistenzaInizialeValore, ConsistenzaFinaleValore"},
    {"Soci", "NumeroOrdine, DataFine, Quota, QuotaClausola"},
    {"NIElenco", "Tipo, Descrizione, ValoreCorrente"},
    {"NIDifferenze", "Tipo, Descrizione, ImportoPrecedente, Variazione, ImportoAttuale, IRESAliquota, IRESEffetto, "
                     "IRAPAliquota, IRAPEffetto"},
    {"AreaCreditiCircolante", "AreaGeografica, CreditiClienti, CreditiControllate, CreditiCollegate, CreditiControllanti, "
                              "CreditiTributari, AttivitaImposte, CreditiAltri, CreditiTotale, CreditiTotaleAbb, Abbreviato"},
    {"AreaCreditiImmobilizzati", "AreaGeografica, CreditiControllate, CreditiCollegate, CreditiControllanti, CreditiAltri, "
                                 "CreditiTotale, CreditiTotaleAbb, Abbreviato"},
    {"AreaDebiti", "AreaGeografica, Obbligazioni, ObbligazioniConvertibili, DebitiSoci, DebitiBanche, DebitiFinanziatori, "
                   "Acconti, DebitiFornitori, DebitiTitoli, DebitiControllate, DebitiCollegate, DebitiControllanti, "
                   "DebitiTributari, DebitiIstituti, DebitiAltri, DebitiTotale, DebitiTotaleAbb, Abbreviato"},
    {"Partecipazioni", "Tipo, RagioneSociale, Sede, CapitaleSociale, UtilePerditaEsercizio, PatrimonioNetto, "
                       "QuoteAzioniPossedute, ValoreDiBilancio"},
    {"ValueDettagli", "MastroImmobilizzazioni, Descrizione, Valore, Fair"},
    {"VarieAltreRiserve", "NumeroScheda, NumeroSchedaDisponibilita, Descrizione, Importo, ImportoDisponibilita, "
                          "OrigineNatura, PossibilitaUtilizzazioni, QuotaDisponibile, CoperturaPerdite, AltreRagioni"},
    {"NIEccezioni", "CodTagTo, NumeroScheda, Importo"},
};

// One row into a table of the source year: columns and values ("?" each), amounts in units
// written as ten-thousandths by the caller.
inline void Inserisci(const char* cTabella, const char* cColonne, const QVariantList& v)
{
    qv::EseguiSQL(QStringLiteral("dbEsercizio"),
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QLatin1String(cTabella), QLatin1String(cColonne), QStringList(v.size(), QStringLiteral("?")).join(u',')),
              v);
}

inline qint64 E(qint64 n) { return n * 10000; }

inline void PreparaElenchi()
{
    for (const auto& [t, c] : elenchi)
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Inserisci("Strumenti", elenchi[0].second,
              {"Strumenti partecipativi", E(1500), "Emessi nel 2015", "Diritti agli utili", "Voto in assemblea", "Nessuna"});
    Inserisci("Azioni", elenchi[1].second, {"Ordinarie", E(100), E(1000), E(900), E(1000), E(9000), E(10000)});
    Inserisci("Azioni", elenchi[1].second, {"Privilegiate", E(0), E(0), E(50), E(50), E(500), E(500)});
    Inserisci("Soci", elenchi[2].second, {1, "2017-06-30", E(20000), E(5000)});
    Inserisci("Soci", elenchi[2].second, {2, "2018-12-31", E(8000), E(0)});
    Inserisci("NIElenco", elenchi[3].second, {1, "Italia", E(50000)});
    Inserisci("NIElenco", elenchi[3].second, {1, "Estero", E(7000)});
    Inserisci("NIElenco", elenchi[3].second, {2, "Servizi di consulenza", E(57000)});
    Inserisci("NIDifferenze", elenchi[4].second, {1, "Svalutazione crediti", E(1000), E(200), E(1200), 240000, E(288), 39000, E(47)});
    Inserisci("NIDifferenze", elenchi[4].second, {2, "Ammortamenti anticipati", E(500), E(-100), E(400), 240000, E(96), 0, E(0)});
    Inserisci("AreaCreditiCircolante", elenchi[5].second, {"Italia", E(100), E(20), E(30), E(40), E(50), E(60), E(70), E(370), 0, 0});
    Inserisci("AreaCreditiImmobilizzati", elenchi[6].second, {"Europa", E(10), E(20), E(30), E(40), E(100), 0, 0});
    Inserisci("AreaDebiti", elenchi[7].second, {"Italia", E(1), E(2), E(3), E(4), E(5), E(6), E(7), E(8), E(9), E(10), E(11),
                                                E(12), E(13), E(14), E(105), 0, 0});
    Inserisci("Partecipazioni", elenchi[8].second, {1, "Beta Srl", "Bologna", E(10000), E(-2500), E(40000), E(6000), E(6000)});
    Inserisci("Partecipazioni", elenchi[8].second, {2, "Gamma Spa", "Torino (Italia)", E(50000), E(3000), E(90000), E(15000), E(14000)});
    Inserisci("ValueDettagli", elenchi[9].second, {"AltriTitoli", "Titoli di Stato", E(12000), E(12500)});
    Inserisci("ValueDettagli", elenchi[9].second, {"CreditiVersoAltri", "Depositi cauzionali", E(800), E(800)});
    // One reserve is one row carrying the detail and the availability, as its card stores it.
    Inserisci("VarieAltreRiserve", elenchi[10].second,
              {221, 222, "Riserva straordinaria", E(30000), E(30000), "Utili", "A, B, C", E(30000), E(1000), E(0)});
    Inserisci("VarieAltreRiserve", elenchi[10].second, {221, 0, "Riserva legale vincolata", E(500), 0, "", "", 0, 0, 0});
    Inserisci("NIEccezioni", elenchi[11].second,
              {"PatrimonioNettoAltreRiserveDistintamenteIndicateVarieAltreRiserve", 63, E(4500)});
}

// The facts of an instance as sorted lines: "name|context|value", a tuple as its members.
inline QStringList FattiIstanza(const QString& cIstanza)
{
    QString e;
    const qv::IstanzaLetta x = qv::IstanzaLetta::DaTesto(cIstanza.toUtf8(), &e);
    EXPECT_TRUE(x.Valida()) << e.toStdString();
    QStringList r;
    for (const qv::FattoXbrl& f : x.Fatti())
        r << f.cNome + u'|' + f.cContesto + u'|' + f.cValore;
    for (const qv::TuplaXbrl& t : x.TutteLeTuple()) {
        QStringList m;
        for (const qv::FattoXbrl& f : t.aMembri)
            m << f.cNome + u'|' + f.cContesto + u'|' + f.cValore;
        r << t.cNome + QStringLiteral(" {") + m.join(QStringLiteral("; ")) + u'}';
    }
    r.sort();
    return r;
}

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
