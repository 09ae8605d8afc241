// A company's whole year written as an instance by the program's own generator, read back into
// another year database: the same balance, register data, notes values and paragraphs, and the
// instance written again from the new year is the same text.
#include "supporto_istanze.h"

#include "balance/ArchivioBilancio.h"
#include "imports/ImportaXbrl.h"
#include "notes/TestiParagrafo.h"
#include "xbrl/GeneraIstanza.h"

using namespace qv;
using namespace qvtest;

namespace {

// The fifteen DatiDittaCee columns the source row is written with; the first test selects them in
// this order from both years and compares the rows.
const QStringList colonneCee = {
    "CapitaleSociale", "CapitaleVersato", "Rea", "ReaNumero", "FormaGiuridica", "Ateco2007", "AppartenenzaGruppo",
    "SocietaCapogruppo", "PaeseCapogruppo", "SocietaLiquidazione", "SocietaSocioUnico", "SocietaAltruiAttivita",
    "DenominazioneSocietaEnte", "NumeroAlboCooperative", "BilancioAbbreviato"};

// Paragraph texts kept in the notes folder, one UTF-8 file per key; the CRLF, the leading spaces,
// the apostrophes and the accented letters must all come back unchanged from the target folder
// after import.
const QMap<QString, QString> paragrafi = {
    {"IntroduzioneNotaIntegrativaAttivo", "Prima riga dell'introduzione, con città e perché.\r\n  Seconda riga rientrata, "
                                          "un po' più lunga: la riserva' resta com'è."},
    {"CommentoImmobilizzazioniImmateriali", "Le immobilizzazioni immateriali sono iscritte al costo: 100 più di 90."},
};

// PreparaFonte fills the source year "dbEsercizio" and must run before the first
// GeneraIstanzaXbrl. Importa reads an instance into dbDestinazione, and a test may call it more
// than once against the same target.
class Girotondo : public ImportazioneIstanza {
protected:
    // Every input line of the full layout with an element gets two amounts of its own (some
    // negative); the totals and derived rows are the balance's own, as the balance form stores
    // them.
    void PreparaFonte()
    {
        // The six source tables are emptied first, so the year holds only the rows written below
        // and the comparisons see nothing else.
        for (const char* t : {"BilancioUfficiale", "DatiDitta", "DatiDittaSedi", "DatiDittaCee", "NIUfficiale", "NIConferma"})
            Esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Amounts are stored in ten-thousandths of a unit. For ID 14 the current amount is
        // (14*101+7) = 1421 units, made negative because 14 % 7 == 0, so -14210000. The previous
        // amount is (14*53+3) = 745 units, stored as 7450000. Lines with no element, lines not in
        // the full layout and lines of type 'M' get 0.
        Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
                              "SELECT CodiceCEE, CASE WHEN ifnull(Xbrl, '') <> '' AND Completo <> 0 AND ifnull(Tipo, '') <> 'M' "
                              "THEN (ID * 101 + 7) * (CASE WHEN ID % 7 = 0 THEN -1 ELSE 1 END) * 10000 ELSE 0 END, "
                              "CASE WHEN ifnull(Xbrl, '') <> '' AND Completo <> 0 AND ifnull(Tipo, '') <> 'M' "
                              "THEN (ID * 53 + 3) * 10000 ELSE 0 END FROM PianoContiCEE ORDER BY CodiceCEE"));
        // Takes whole units and stores them times 10000: 300 becomes 3000000.
        auto importi = [](const char* c, qint64 att, qint64 prec) {
            Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ?, ImportoAnnoPrecedente = ? "
                                  "WHERE codPianoContiCee = ?"),
                   {att * 10000, prec * 10000, QLatin1String(c)});
        };
        // Equity lines unchanged: a change would bring movements computed by the generator, which
        // come back from the instance as values of their own and are then written earlier.
        Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ImportoAnnoAttuale "
                              "WHERE codPianoContiCee LIKE 'PA.A%'"));
        // In each year only one of the two exchange lines is nonzero: gains in the current year,
        // losses in the previous one. A single signed exchange amount then reads back onto the
        // same line it left.
        importi("EC.C.17-BIS.1", 300, 0);
        importi("EC.C.17-BIS.2", 0, 200);
        importi("E.22.b", -150, 80);
        // Recomputes the totals from the input lines. It must follow every change to them and come
        // before generation, or the instance would carry stale totals.
        RicalcolaBilancio(QStringLiteral("dbEsercizio"));

        // The same company row Importa writes into the target, so both years have the same
        // identity.
        Esegui(QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, PartitaIva, CodiceFiscale) "
                              "VALUES ('Alfa Servizi Srl', '01234567890', '01234567890')"));
        // The address itself holds " - ", the separator the hand-written instances place before
        // postcode and town, so the round trip checks that it stays inside the address.
        Esegui(QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, CAP, Comune, Provincia, RecapitoPostale) "
                              "VALUES (0, 'Via Roma 1 - scala B', '47121', 'Forlì', 'FC', 1)"));
        // Money and the REA number are in ten-thousandths: 100000000 is 10000 units and 1234560000
        // is 123456. BilancioAbbreviato 0 selects the full layout, which the first test expects to
        // read back as false.
        Esegui(QStringLiteral("INSERT INTO DatiDittaCee (CapitaleSociale, CapitaleVersato, Rea, ReaNumero, FormaGiuridica, "
                              "Ateco2007, AppartenenzaGruppo, SocietaCapogruppo, PaeseCapogruppo, SocietaLiquidazione, "
                              "SocietaSocioUnico, SocietaAltruiAttivita, DenominazioneSocietaEnte, NumeroAlboCooperative, "
                              "BilancioAbbreviato) VALUES (100000000, 100000000, 'FC', 1234560000, 'Società a "
                              "responsabilità limitata', '471100', 1, 'Capogruppo Spa', 'Italia', 0, 1, 1, 'Ente di "
                              "controllo Spa', 'A123456', 0)"));

        // Amounts are in ten-thousandths and NumeroScheda is the schedule that saves the value (91
        // headcount, 79 tax losses, 50 fixed-asset movements). A NULL amount leaves that year with
        // no value.
        const QString ni = QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, Importo, ImportoPrec, Stringa, NumeroScheda) "
                                          "VALUES (?, ?, ?, ?, ?)");
        Esegui(ni, {"AmministratoriAnticipazioni", 15000000, 12000000, QVariant(), 0});
        Esegui(ni, {"ImpegniImporto", QVariant(), 7000000, QVariant(), 0});
        // 12 and 11 employees.
        Esegui(ni, {"NumeroMedioImpiegati", 120000, 110000, QVariant(), 91});
        // A rate of 24% (0.24 in the instance) and 3.9% the year before.
        Esegui(ni, {"PerditeFiscaliNuovoRecuperabiliRagionevoleCertezzaAliquotaFiscale", 240000, 39000, QVariant(), 79});
        Esegui(ni, {"NotaIntegrativaImmobilizzazioniImmateriali", QVariant(), QVariant(),
                    QStringLiteral("Costi capitalizzati nell'anno: più di 3 voci, un po' ovunque, sede di Forlì"), 0});
        Esegui(ni, {"CostoCostiImpiantoAmpliamento", 50000000, 40000000, QVariant(), 50});
        // The coordinating entity's summaries, both years in the current amount as their schedules
        // keep them: the instance carries the dates of its accounts with them.
        Esegui(ni, {"ImmobilizzazioniUltimoEsercizioStatoPatrimonialeSocietaEsercitaAttivitaDirezioneCoordinamento", 250000000, 0,
                    QVariant(), 97});
        // As with schedule 97, the previous amount is 0 and both years sit in the current amount.
        Esegui(ni, {"ValoreProduzioneEsercizioPrecedenteContoEconomicoSocietaEsercitaAttivitaDirezioneCoordinamento", 90000000, 0,
                    QVariant(), 98});

        PreparaElenchi();

        // Each paragraph goes to <key>.txt in the source notes folder and is confirmed in
        // NIConferma; the first test asserts that the introduction tag then appears in the
        // generated instance.
        const QString cNI = Percorso(pNIEsercizio);
        for (auto it = paragrafi.cbegin(); it != paragrafi.cend(); ++it) {
            ScriviFileUtf8(cNI + it.key() + QStringLiteral(".txt"), it.value());
            Esegui(QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) VALUES (?, 1)"), {it.key()});
        }
    }

    // The program's readers and writer take the instance into the target year; *pAbbreviato
    // and *pNota receive the layout and whether the notes came with it.
    void Importa(const QString& cIstanza, bool* pAbbreviato = nullptr, bool* pNota = nullptr)
    {
        // Resets the target's company row before every read, because the second test imports twice
        // into the same target.
        EseguiSQL(dbDestinazione, QStringLiteral("DELETE FROM DatiDitta"));
        EseguiSQL(dbDestinazione, QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, PartitaIva, CodiceFiscale) "
                                                 "VALUES ('Alfa Servizi Srl', '01234567890', '01234567890')"));
        // A fatal assertion here only leaves Importa; the calling test goes on and its later
        // expectations report the damage.
        const IstanzaLetta x = Leggi(cIstanza.toUtf8());
        ASSERT_TRUE(x.Valida());
        ImportaIn(x, dbDestinazione, cNIDestinazione);
        // True only when the target's DatiDittaCee has exactly one row with value 1; no row,
        // several rows or 0 all give false.
        if (pAbbreviato)
            *pAbbreviato = Righe(dbDestinazione, QStringLiteral("SELECT BilancioAbbreviato FROM DatiDittaCee")) == QStringList{"1"};
        if (pNota)
            *pNota = NotaDisponibile(x);
    }

    static QStringList Bilancio(const QString& db)
    {
        // Every balance line, ordered by code, with NULL read as 0, so a line NULL in one year and
        // 0 in the other still compares equal.
        return Righe(db, QStringLiteral("SELECT codPianoContiCee, ifnull(ImportoAnnoAttuale, 0), "
                                        "ifnull(ImportoAnnoPrecedente, 0) FROM BilancioUfficiale ORDER BY codPianoContiCee"));
    }
};

} // namespace

TEST_F(Girotondo, IstanzaRilettaDaUnNuovoEsercizioDaLaStessaIstanza)
{
    PreparaFonte();
    const ParametriIstanza p = ParametriProva(false, false);
    const QString cPrima = GeneraIstanzaXbrl(p);
    ASSERT_TRUE(cPrima.contains(QStringLiteral("IntroduzioneNotaIntegrativaAttivo")));

    // Each flag starts at the opposite of its expected value, so a flag Importa never writes fails
    // the check.
    bool lAbbreviato = true, lNota = false;
    Importa(cPrima, &lAbbreviato, &lNota);
    EXPECT_FALSE(lAbbreviato);
    EXPECT_TRUE(lNota);

    EXPECT_EQ(Bilancio(dbDestinazione), Bilancio(QStringLiteral("dbEsercizio")));
    const QString cSedi = QStringLiteral("SELECT TipoSede, Indirizzo, CAP, Comune, Provincia, RecapitoPostale FROM DatiDittaSedi");
    EXPECT_EQ(Righe(dbDestinazione, cSedi), Righe(QStringLiteral("dbEsercizio"), cSedi));
    const QString cCee = QStringLiteral("SELECT ") + colonneCee.join(u',') + QStringLiteral(" FROM DatiDittaCee");
    EXPECT_EQ(Righe(dbDestinazione, cCee), Righe(QStringLiteral("dbEsercizio"), cCee));
    // Only rows not marked Automatico are compared, and each source row only has to be contained
    // in the target, so extra rows in the target do not fail.
    const QString cNota = QStringLiteral("SELECT CodTagTo, ifnull(Importo, 0), ifnull(ImportoPrec, 0), ifnull(Stringa, ''), "
                                         "NumeroScheda FROM NIUfficiale WHERE ifnull(Automatico, 0) = 0 ORDER BY CodTagTo");
    const QStringList fonte = Righe(QStringLiteral("dbEsercizio"), cNota);
    const QStringList letti = Righe(dbDestinazione, cNota);
    for (const QString& r : fonte)
        EXPECT_TRUE(letti.contains(r)) << r.toStdString();
    for (const auto& [t, c] : elenchi) {
        const QString cSql = QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QLatin1String(c), QLatin1String(t));
        EXPECT_EQ(Righe(dbDestinazione, cSql), Righe(QStringLiteral("dbEsercizio"), cSql)) << t;
    }
    // Shareholders come back under names the import gives them, numbered in order, not under the
    // source names.
    EXPECT_EQ(Righe(dbDestinazione, QStringLiteral("SELECT RagioneSociale FROM Soci ORDER BY ID")),
              (QStringList{"Socio n. 1 importato automaticamente", "Socio n. 2 importato automaticamente"}));
    for (auto it = paragrafi.cbegin(); it != paragrafi.cend(); ++it)
        EXPECT_EQ(LeggiFileUtf8(cNIDestinazione + it.key() + QStringLiteral(".txt"), true), it.value());
    // The dates the instance carried were the year's own.
    EXPECT_EQ(Righe(dbDestinazione, QStringLiteral("SELECT NumeroScheda, DataUltimoEsercizio, DataEsercizioPrecedente "
                                                   "FROM DateCoordinamento ORDER BY NumeroScheda")),
              (QStringList{"97|2015-12-31|2014-12-31", "98|2015-12-31|2014-12-31"}));

    // Points the notes folder at the target's files, so the second generation reads the imported
    // paragraphs rather than the source ones.
    Percorso(pNIEsercizio, cNIDestinazione);
    const QString cSeconda = GeneraIstanzaXbrl(p, dbDestinazione);
    // Split on CRLF so a failure shows the differing lines rather than two whole documents.
    EXPECT_EQ(cSeconda.split(QStringLiteral("\r\n")), cPrima.split(QStringLiteral("\r\n")));
}

// Generate, import into another year, generate again: the same facts in both layouts, with the
// equity lines changed (movements derived by the generation), notes values of the schedules,
// texts and every list.
TEST_F(Girotondo, StessiFattiInEntrambiGliSchemi)
{
    PreparaFonte();
    // Previous equity 7000 units below current, so the generator derives movements. The totals are
    // recomputed right after.
    Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ImportoAnnoAttuale - 70000000 "
                          "WHERE codPianoContiCee LIKE 'PA.A%'"));
    RicalcolaBilancio(QStringLiteral("dbEsercizio"));
    const QString ni = QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, Importo, ImportoPrec, Stringa, NumeroScheda) "
                                      "VALUES (?, ?, ?, ?, ?)");
    // A current-year-only amount under schedule 131.
    Esegui(ni, {"UtilizzoFondiRischiOneri", 3000000, QVariant(), QVariant(), 131});
    // Each pass points the notes folder at the target before regenerating, so the source folder is
    // saved here and restored at the top of the loop.
    const QString cNIFonte = Percorso(pNIEsercizio);
    for (const bool lAbbreviato : {false, true}) {
        SCOPED_TRACE(lAbbreviato ? "abbreviato" : "esteso");
        Percorso(pNIEsercizio, cNIFonte);
        Esegui(QStringLiteral("UPDATE DatiDittaCee SET BilancioAbbreviato = ?"), {lAbbreviato ? 1 : 0});
        const ParametriIstanza p = ParametriProva(lAbbreviato, false);
        const QString cPrima = GeneraIstanzaXbrl(p);
        Importa(cPrima);
        Percorso(pNIEsercizio, cNIDestinazione);
        const QString cSeconda = GeneraIstanzaXbrl(p, dbDestinazione);
        // Facts are compared as sets both ways; lost and new facts are joined into text, so a
        // failure prints each one, and a match leaves both empty.
        const QStringList a = FattiIstanza(cPrima), b = FattiIstanza(cSeconda);
        RecordProperty(lAbbreviato ? "fatti_abbreviato" : "fatti_esteso", int(a.size()));
        QStringList persi, nuovi;
        for (const QString& f : a)
            if (!b.contains(f))
                persi << f;
        for (const QString& f : b)
            if (!a.contains(f))
                nuovi << f;
        EXPECT_EQ(persi.join(u'\n').toStdString(), "") << a.size() << " fatti";
        EXPECT_EQ(nuovi.join(u'\n').toStdString(), "");
    }
}
