// Taking a company, or a year of a company, over from the accounting program at start-up, on
// year archives built by the test.
#include "supporto_importazioni.h"

#include "core/kxAggiornamento.h"
#include "imports/CopiaImporti.h"
#include "imports/PrelievoOstrel.h"
#include "imports/RegistraImportazioni.h"

#include <QDirIterator>

using namespace qv;
using namespace qvtest;

namespace {

// A year 2015 of company 123: master data, two seats, one person, balance lines with a chart
// sign of -1 (AT.B.I.98, a derived row), halves to round, a code not in the chart; movements of
// every kind.
const char* const ANNO_123 =
    "INSERT INTO DatiDitta VALUES ('Cento S.r.l.', 'CNTSRL80A01H501X', '01234567890', 'nota', '2015-01-01', '2015-12-31');"
    "INSERT INTO DatiDittaSedi VALUES (0, 'Via Roma 1', '00100', 'Roma', 'RM', '06123', '06124', 1),"
    "                                 (1, 'Via Po 2', '10100', 'Torino', 'TO', NULL, NULL, 0);"
    "INSERT INTO DatiDittaPersone VALUES (1, 'RSSMRA60E01H501X', 'Rossi', 'Mario', 'M', '1960-05-01', 'Roma', 'RM',"
    "                                    'mario@rossi.it', '333');"
    "INSERT INTO BilancioUfficiale VALUES ('AT.B.I.98', 800000, 1000000), ('AT.B.I.1', -105000, 105000),"
    "                                     ('AT.B.I.2', NULL, -105000), ('ZZ.9', 50000, 70000);"
    "INSERT INTO NiXBRL VALUES ('AT.B.I', 0, 105500), ('AT.B.I', 1, 20000), ('AT.B.I', 3, 990000),"
    "                          ('AT.B.I', 7, 990000), ('ZZ.9', 0, 10000), ('AT.B.I', 4, -30000);";

// What the movements above give, as "tag|ten-thousandths|flag".
const QStringList NOTE_123 = {
    "VariazioniEsercizioAmmortamentoEsercizioTotaleImmobilizzazioniImmateriali|20000|1",
    "VariazioniEsercizioDecrementiAlienazioniDismissioniDelValoreBilancioTotaleImmobilizzazioniImmateriali|-30000|1",
    "VariazioniEsercizioIncrementiAcquisizioniTotaleImmobilizzazioniImmateriali|105500|1"};
// The "+ 0" makes the amount and flag come out as plain numbers, so rows have the
// "tag|ten-thousandths|flag" form of NOTE_123.
const QString SQL_NOTE = QStringLiteral("SELECT CodTagTo, Importo + 0, FlagOstrel + 0 FROM NIUfficiale ORDER BY CodTagTo");

// The bool parameter selects a Jet archive when true and an SQLite one when false; only the TEST_P
// reads it, and the TEST_F tests keep the fixture's own format.
class PrelievoOstrelProva : public AmbienteImportazioni, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        AmbienteImportazioni::SetUp();
        RegistraImportazioni();
        // Clears the take-over hook after the test so that no later test runs it.
        ripristini.Dopo([] { ImpostaPrelievoContabilita(nullptr); });
        // Puts the command line back to no value after the test, whatever Avvio set.
        ripristini.SostituisciValore(AmbienteAggiornamentoCorrente().cRigaComando, std::nullopt);
        // As at start-up: no company in line yet.
        ChiudiDittaInLinea(false);
    }

    // Runs start-up as if launched with the given line, in "code}{year" form, and returns what the
    // start-up company selection reports.
    bool Avvio(const QString& cRiga)
    {
        AmbienteAggiornamentoCorrente().cRigaComando = cRiga;
        return ImpostaDittaAvvio();
    }

    // Everything in the companies' folder, hidden entries included.
    QStringList ContenutoDit() const
    {
        // Paths are cut to be relative to the data folder and then sorted, so before-and-after
        // lists compare without depending on directory order.
        QStringList r;
        QDirIterator it(cDati + QStringLiteral("DIT"), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next().mid(cDati.size());
        r.sort();
        return r;
    }

    QStringList Catalogo() const
    {
        return Righe(QStringLiteral("dbDatiStudio"), QStringLiteral("SELECT Codice, Descrizione, Chiave FROM ElencoAziende ORDER BY Codice"));
    }
};

} // namespace

// The accounting program's archive as an SQLite file and as a Jet file.
INSTANTIATE_TEST_SUITE_P(Formati, PrelievoOstrelProva, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Jet" : "Sqlite"; });

TEST_P(PrelievoOstrelProva, UnaDittaNuovaVienePresaConIlSuoEsercizio)
{
    // Makes Fonte write the archive in the format this instance is testing.
    lJet = GetParam();
    Fonte(PROGRAMMA_CONTABILITA, "123", "2015", ANNO_123);
    ASSERT_TRUE(Avvio(QStringLiteral("123}{2015")));
    // What the balance cannot hold as given is told: the code the chart lacks, and the funds,
    // which the balance computes from the notes.
    EXPECT_EQ(messaggi.Testi(), QStringList{QStringLiteral(
                                    "ATTENZIONE: i seguenti importi non sono stati riportati nel bilancio come letti; "
                                    "verificarli e inserirli a mano dove occorre:\r\n"
                                    "ZZ.9, anno attuale: 7 (voce non presente nel piano dei conti)\r\n"
                                    "ZZ.9, anno precedente: 5 (voce non presente nel piano dei conti)\r\n"
                                    "AT.B.I.98, anno attuale: -100 (il bilancio calcola 0 dalle voci di dettaglio)\r\n"
                                    "AT.B.I.98, anno precedente: 80 (il bilancio calcola 0 dalle voci di dettaglio)")});
    // The taken-over company and year become the ones in line.
    EXPECT_EQ(LeggiRegistro(QStringLiteral("DittaInLineaCodice")).toString(), "123");
    EXPECT_EQ(LeggiRegistro(QStringLiteral("DittaInLineaEsercizio")).toString(), "2015");

    // The all-digit code is right-aligned in the catalogue; the folder keeps it as it is.
    EXPECT_EQ(Catalogo(), (QStringList{"             123|Cento S.r.l.|CENTOSRL", "            ALFA|Alfa|ALFA"}));
    ASSERT_TRUE(QFileInfo(cDati + "DIT/123/DatiGenerali.mdb").isFile());
    EXPECT_FALSE(ContenutoDit().join(' ').contains(".nuova"));
    EXPECT_EQ(Anno("123", "2015", "SELECT RagioneSociale, CodiceFiscale, PartitaIva, Note, InizioEsercizio, FineEsercizio "
                                  "FROM DatiDitta"),
              QStringList{"Cento S.r.l.|CNTSRL80A01H501X|01234567890|nota|2015-01-01|2015-12-31"});
    // DatiDittaCee starts empty because the source supplies no rows for it.
    EXPECT_EQ(Anno("123", "2015", "SELECT count(*) FROM DatiDittaCee"), QStringList{"0"});
    // The postal-address flag's 1 and 0 become true and false, and the second seat's NULL phone
    // stays null.
    EXPECT_EQ(Anno("123", "2015", "SELECT TipoSede, Indirizzo, Comune, Telefono, RecapitoPostale FROM DatiDittaSedi ORDER BY TipoSede"),
              (QStringList{"0|Via Roma 1|Roma|06123|true", "1|Via Po 2|Torino|<null>|false"}));
    EXPECT_EQ(Anno("123", "2015", "SELECT Cognome, Nome, DataNascita, Email FROM DatiDittaPersone"),
              QStringList{"Rossi|Mario|1960-05-01|mario@rossi.it"});
    // Rounded halves away from zero; only the current amounts take the chart's sign; the
    // totals are computed.
    EXPECT_EQ(Anno("123", "2015", "SELECT codPianoContiCee, ImportoAnnoAttuale / 10000, ImportoAnnoPrecedente / 10000 "
                                  "FROM BilancioUfficiale WHERE ImportoAnnoAttuale <> 0 OR ImportoAnnoPrecedente <> 0 "
                                  "ORDER BY codPianoContiCee"),
              (QStringList{"AT|0|-11", "AT.B|0|-11", "AT.B.I|0|-11", "AT.B.I.1|11|-11", "AT.B.I.2|-11|0", "AT.B.I.97|0|-11"}));
    // Only the AT.B.I movement rows of kinds 0, 1 and 4 yield notes; the kind 3 and 7 rows and the
    // ZZ.9 row give none, and each note carries flag 1.
    EXPECT_EQ(Anno("123", "2015", SQL_NOTE), NOTE_123);

    // The company's general database must list exactly the one year, with the source's dates.
    ASSERT_TRUE(ApriDatabase(-1, "DatiGenerali", "dbControllo", cDati + "DIT/123/"));
    EXPECT_EQ(Righe("dbControllo", "SELECT Codice, InizioEsercizio, FineEsercizio FROM ElencoEsercizi"),
              QStringList{"2015|2015-01-01|2015-12-31"});
    ChiudiDatabase("dbControllo");

    // The company opens as any other.
    ImpostaDittaInLinea("123", "2015");
    // Loading the company in line proves the created files work as an ordinary company.
    ASSERT_TRUE(CaricaDittaInLinea(false));
    EXPECT_EQ(DittaInLinea().dFineEsercizio, QDate(2015, 12, 31));
}

// ALFA already has 2015 and 2016, so the new 2014 is copied from 2016, the latest year, even
// though 2014 comes before both.
TEST_F(PrelievoOstrelProva, UnEsercizioNuovoECopiatoDallUltimoAncheSePrecedente)
{
    // These 2016 changes mark the copy: the name must carry over, while the balance row and the
    // hand-typed note must not.
    Anno("2016", "UPDATE DatiDitta SET RagioneSociale = 'Alfa sedici'");
    Anno("2016", "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES ('AT.B.I.3', 990000)");
    Anno("2016", "INSERT INTO NIUfficiale (CodTagTo, Importo, FlagOstrel) VALUES ('TagAMano', 10000, 0)");
    Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2014",
          "INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) VALUES ('Altro nome', '2014-02-01', '2015-01-31');"
          "INSERT INTO BilancioUfficiale VALUES ('AT.B.I.98', 800000, 1000000);"
          "INSERT INTO NiXBRL VALUES ('AT.B.I', 1, 20000);");
    ASSERT_TRUE(Avvio(QStringLiteral("ALFA}{2014")));
    // Only AT.B.I.98's previous 80 is reported, because the source's other rows are movements.
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].endsWith(QStringLiteral("AT.B.I.98, anno precedente: 80 (il bilancio calcola 0 dalle voci "
                                                            "di dettaglio)")));
    // The latest year's company data with the accounting program's dates; its own tables emptied.
    EXPECT_EQ(Anno("ALFA", "2014", "SELECT RagioneSociale, InizioEsercizio, FineEsercizio FROM DatiDitta"),
              QStringList{"Alfa sedici|2014-02-01|2015-01-31"});
    // The balance copied from 2016, including its AT.B.I.3, is emptied before the source's amounts
    // are written.
    EXPECT_EQ(Anno("ALFA", "2014", "SELECT count(*) FROM BilancioUfficiale WHERE ImportoAnnoAttuale <> 0 OR "
                                   "ImportoAnnoPrecedente <> 0"),
              QStringList{"0"});
    // Only the source's kind 1 movement remains; 2016's TagAMano note is not carried into the new
    // year.
    EXPECT_EQ(Anno("ALFA", "2014", SQL_NOTE), QStringList{NOTE_123[0]});
    ASSERT_TRUE(ApriDatabase(-1, "DatiGenerali", "dbControllo", cDati + "DIT/ALFA/"));
    // The new year is added to ALFA's list of years alongside the existing ones, with the source's
    // dates 2014-02-01 to 2015-01-31.
    EXPECT_EQ(Righe("dbControllo", "SELECT Codice, InizioEsercizio, FineEsercizio FROM ElencoEsercizi ORDER BY Codice"),
              (QStringList{"2014|2014-02-01|2015-01-31", "2015|2015-01-01|2015-12-31", "2016|2016-01-01|2016-12-31"}));
    ChiudiDatabase("dbControllo");
    // No entry with "~" in its name is left in the companies' folder after a successful take-over.
    EXPECT_FALSE(ContenutoDit().join(' ').contains("~"));
    EXPECT_EQ(LeggiRegistro(QStringLiteral("DittaInLineaEsercizio")).toString(), "2014");
}

// A take-over replaces the flagged rows it wrote before and every row whose tag it supplies, while
// it keeps hand-typed rows whose tags it does not supply.
TEST_F(PrelievoOstrelProva, LeNoteSonoSostituiteAdOgniPrelievo)
{
    ImpostaDittaInLinea("ALFA", "2015");
    ASSERT_TRUE(CaricaDittaInLinea(false));
    // A value typed by hand that the import also supplies, one it does not, and a flagged row
    // of an earlier import that the source no longer holds.
    EseguiSQL("dbEsercizio", "INSERT INTO NIUfficiale (CodTagTo, Importo, FlagOstrel) VALUES (?, 50000, 0), "
                             "('TagAMano', 10000, 0), ('TagVecchio', 10000, 1)",
              {NOTE_123[0].section('|', 0, 0)});
    // The source holds ANNO_123's movements, which yield the three rows of NOTE_123.
    const QString f = Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2015", ANNO_123);
    QStringList attese = NOTE_123;
    // Expected result: the hand-typed 5 units under NOTE_123[0]'s tag is replaced by the import's
    // flagged 2, TagVecchio is removed and TagAMano stays.
    attese.prepend("TagAMano|10000|0");
    // The movements of a source read and written as the take-overs do; how many were written.
    const auto preleva = [](const QString& cFile) {
        ArchivioLetto a;
        {
            // The inner block ends the source archive's lifetime before the movements are written
            // to the year.
            const auto origine = ApriArchivioEsterno(cFile, "dbEsercizio");
            a = LeggiArchivio(*origine, true);
        }
        ContiImportati c;
        NoteDaArchivio(a, LeggiCatalogoNI(DB_ESERCIZIO), LeggiSchedeDeiValori(DB_ESERCIZIO), c.note);
        ScriviContiImportati(c, {DB_ESERCIZIO, QString(), QString()});
        return c.note.valori.size();
    };
    // Running twice shows that a repeat take-over writes the same three rows again without
    // duplicating them.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(preleva(f), 3);
        EXPECT_EQ(Righe("dbEsercizio", SQL_NOTE), attese);
    }
    // Under the fixed-asset movements' schedule.
    EXPECT_EQ(Righe("dbEsercizio", "SELECT DISTINCT NumeroScheda FROM NIUfficiale WHERE FlagOstrel"), QStringList{"50"});
    // A source without movements only removes what the imports wrote.
    const QString g = Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2016", "SELECT 1",
                            "CREATE TABLE BilancioUfficiale (codPianoContiCee TEXT(20), ImportoAnnoAttuale CURRENCY, "
                            "ImportoAnnoPrecedente CURRENCY)");
    // With nothing to write, the flagged rows from before are still removed and only the
    // hand-typed TagAMano is left.
    EXPECT_EQ(preleva(g), 0);
    EXPECT_EQ(Righe("dbEsercizio", SQL_NOTE), QStringList{"TagAMano|10000|0"});
}

TEST_F(PrelievoOstrelProva, UnaDittaNonPresaNonLasciaNullaERiapreLaPrecedente)
{
    // Records ALFA as the company in line, so each failed start-up can be checked to leave that
    // choice in place.
    ScriviRegistro(QStringLiteral("DittaInLineaCodice"), 1, QStringLiteral("ALFA"));
    const QStringList primaDit = ContenutoDit();
    const QStringList primaCatalogo = Catalogo();
    struct Caso {
        // Each case fails in one way: an armed step, a source lacking BilancioUfficiale, or no
        // archive path configured.
        const char* guasto;      // the step that fails, or nothing
        const char* struttura;   // the source's tables, or nothing for the usual ones
        bool lConfigurato;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"CreaAzienda.Archivi", nullptr, true, "guasto di prova"},
        {"PrelevaDittaOstrel.Bilancio", nullptr, true, "guasto di prova"},
        {"CreaAzienda.Catalogo", nullptr, true, "guasto di prova"},
        {nullptr, "CREATE TABLE DatiDitta (RagioneSociale TEXT(60));", true, "Tabella BilancioUfficiale inesistente in Ostrel."},
        {nullptr, nullptr, false, "Ostrel non installato!"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.guasto ? c.guasto : c.messaggio);
        // Each case rebuilds its source from nothing, so no case sees an archive left by the one
        // before.
        QDir(Cartella(PROGRAMMA_CONTABILITA)).removeRecursively();
        if (c.struttura)
            Fonte(PROGRAMMA_CONTABILITA, "123", "2015", "SELECT 1", c.struttura);
        else if (c.lConfigurato)
            Fonte(PROGRAMMA_CONTABILITA, "123", "2015", ANNO_123);
        // An empty ArchiviPath is what the last case uses to get "Ostrel non installato!".
        ScriviRegistro("ArchiviPath", 1, c.lConfigurato ? Cartella(PROGRAMMA_CONTABILITA) : QString(), HKEY_CURRENT_USER_QV,
                       "Software\\Quorvel\\Ostrel");
        // Clears any checkpoint callback before arming, so only this case's failure is active.
        ImpostaPuntoControllo({});
        if (c.guasto)
            GuastoA(QLatin1String(c.guasto));
        const int nMessaggi = messaggi.Quanti();
        EXPECT_FALSE(Avvio(QStringLiteral("123}{2015")));
        EXPECT_EQ(ContenutoDit(), primaDit);
        EXPECT_EQ(Catalogo(), primaCatalogo);
        EXPECT_EQ(LeggiRegistro(QStringLiteral("DittaInLineaCodice")).toString(), "ALFA");
        // Exactly one message must be added, shown in the error style and containing the case's
        // text.
        ASSERT_EQ(messaggi.Quanti(), nMessaggi + 1);
        EXPECT_TRUE(messaggi.Mostrati().last().cMessaggio.contains(QLatin1String(c.messaggio)))
            << messaggi.Mostrati().last().cMessaggio.toStdString();
        EXPECT_EQ(messaggi.Mostrati().last().nStile, int(msErrore));
        // Every database opened under a name containing "tmp" must have been closed after the
        // failure.
        EXPECT_TRUE(DatabaseAperti().filter("tmp").isEmpty()) << DatabaseAperti().join(' ').toStdString();
    }
}

TEST_F(PrelievoOstrelProva, UnArchivioJetDanneggiatoNonLasciaNulla)
{
    const QStringList primaDit = ContenutoDit();
    // The movements, the file's last table, are cut away after the rest has been read.
    lJet = true;
    const QString f = Fonte(PROGRAMMA_CONTABILITA, "123", "2015", ANNO_123);
    QFile file(f);
    // Cutting the last 4096 bytes removes the NiXBRL table, so all 6 of its rows become unreadable
    // after the rest has been read.
    ASSERT_TRUE(file.resize(file.size() - 4096));
    EXPECT_FALSE(Avvio(QStringLiteral("123}{2015")));
    EXPECT_EQ(ContenutoDit(), primaDit);
    // The message names the file and counts the readable rows, 0 of the table's 6.
    EXPECT_TRUE(messaggi.Testi().last().endsWith("L'archivio " + f + " è incompleto o danneggiato: della tabella NiXBRL "
                                                 "sono leggibili 0 righe su 6."))
        << messaggi.Testi().last().toStdString();
}

// A new 2017 year for ALFA fails at each listed step, and each time the companies' folder and the
// year list, 2015 and 2016, stay as they were.
TEST_F(PrelievoOstrelProva, UnEsercizioNonPresoNonLasciaNulla)
{
    const QStringList primaDit = ContenutoDit();
    Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2017", ANNO_123);
    for (const char* guasto : {"CreaEsercizio.Copia", "PrelevaEsercizioOstrel.Bilancio", "CreaEsercizio.Elenco",
                               "CreaEsercizio.Rinominato"}) {
        SCOPED_TRACE(guasto);
        GuastoA(QLatin1String(guasto));
        EXPECT_FALSE(Avvio(QStringLiteral("ALFA}{2017")));
        EXPECT_EQ(ContenutoDit(), primaDit);
        ASSERT_TRUE(ApriDatabase(-1, "DatiGenerali", "dbControllo", cDati + "DIT/ALFA/"));
        EXPECT_EQ(Righe("dbControllo", "SELECT Codice FROM ElencoEsercizi ORDER BY Codice"), (QStringList{"2015", "2016"}));
        ChiudiDatabase("dbControllo");
        EXPECT_TRUE(messaggi.Testi().last().contains("guasto di prova"));
    }
}
