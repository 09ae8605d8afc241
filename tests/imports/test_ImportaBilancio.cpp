// The balance form's imports from the sibling programs into the year in line (ALFA 2015), on
// year archives built by the test.
#include "supporto_importazioni.h"

#include "balance/frmGestioneBilancio.h"
#include "framework/kxGriglia.h"
#include "imports/ImportaBilancio.h"
#include "imports/RegistraImportazioni.h"

using namespace qv;
using namespace qvtest;

namespace {

const QString TITOLO = QStringLiteral("Bilancio");

class ImportaBilancioProva : public AmbienteImportazioni, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        AmbienteImportazioni::SetUp();
        // A line both sides hold, and a line only this year holds.
        EseguiSQL("dbEsercizio", "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
                                 "VALUES ('AT.B.I.1', 30000, 70000), ('AT.B.II.1', 500000, 600000)");
        EseguiSQL("dbEsercizio", "INSERT INTO DatiDittaSedi (TipoSede, Indirizzo) VALUES (0, 'Via Vecchia')");
    }

    QStringList Bilancio() const { return AmbienteImportazioni::Bilancio("dbEsercizio"); }
    QStringList Anagrafica() const
    {
        return Righe("dbEsercizio", "SELECT 'D', RagioneSociale, InizioEsercizio, FineEsercizio FROM DatiDitta "
                                    "UNION ALL SELECT 'S', Indirizzo, TipoSede, NULL FROM DatiDittaSedi "
                                    "UNION ALL SELECT 'C', Rea, CapitaleSociale / 10000, NULL FROM DatiDittaCee ORDER BY 1, 2");
    }
};

// The source's lines: a half up, a half down, no amount, a derived row with a chart sign of -1
// (the funds, which the balance computes from the notes).
const char* const BILANCIO_FONTE =
    "INSERT INTO BilancioUfficiale VALUES ('AT.B.I.1', 9990000, 12345000), ('AT.B.I.2', 10000, -12345000),"
    "                                     ('AT.B.I.3', 20000, NULL), ('AT.B.I.98', 30000, 12345000);";

const char* const ANAGRAFICA_FONTE =
    "INSERT INTO DatiDitta VALUES ('Alfa di prima', NULL, NULL, NULL, '2001-01-01', '2001-12-31');"
    "INSERT INTO DatiDittaSedi (TipoSede, Indirizzo) VALUES (1, 'Via Nuova');"
    "INSERT INTO DatiDittaCee (CapitaleSociale, Rea) VALUES (100000000, 'RM-1');";

} // namespace

// The sibling programs' archives as SQLite files and as Jet files.
INSTANTIATE_TEST_SUITE_P(Formati, ImportaBilancioProva, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Jet" : "Sqlite"; });

TEST_P(ImportaBilancioProva, OstrelPrendeGliImportiAttualiConIlSegnoSoloSulleRighePrese)
{
    lJet = GetParam();
    Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2015", BILANCIO_FONTE);
    // The current amounts signed by the chart, the totals computed; the line only this year
    // holds keeps its amounts.
    const QStringList attese = {"AT|50|67", "AT.B|50|67", "AT.B.I|0|7", "AT.B.I.1|1235|7", "AT.B.I.2|-1235|0",
                                "AT.B.I.97|0|7", "AT.B.II|50|60", "AT.B.II.1|50|60", "AT.B.II.97|50|60"};
    // Twice: the same rows.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const int nPrima = messaggi.Quanti();
        EXPECT_TRUE(PrelevaBilancioOstrel("31/12/2015", TITOLO));
        EXPECT_EQ(Bilancio(), attese);
        ASSERT_EQ(messaggi.Quanti(), nPrima + 2);
        EXPECT_EQ(messaggi.Mostrati()[nPrima].cTitolo, "Ripresa valori al 31/12/2015 (anno attuale)");
        EXPECT_EQ(messaggi.Mostrati()[nPrima].nStile, msSINO + msDomanda);
        // The funds the source gives are not those of the notes: told.
        EXPECT_TRUE(messaggi.Testi()[nPrima + 1].endsWith(
            QStringLiteral("AT.B.I.98, anno attuale: -1.235 (il bilancio calcola 0 dalle voci di dettaglio)")))
            << messaggi.Testi()[nPrima + 1].toStdString();
        EXPECT_EQ(messaggi.Mostrati()[nPrima + 1].nStile, msAttenzione);
    }
}

TEST_F(ImportaBilancioProva, OstrelSenzaDatiUtiliONoLasciaTuttoComE)
{
    struct Caso {
        const char* struttura;   // nullptr: no archive at all
        const char* dati;
        int nRisposta;
        const char* messaggio;   // the last message shown
    };
    const Caso casi[] = {
        {STRUTTURA_FONTE, BILANCIO_FONTE, mrNO, "Vuoi continuare?"},
        {"CREATE TABLE NiXBRL (CodiceCee TEXT(20))", "SELECT 1", mrSI,
         "Tabella Bilancio Ufficiale inesistente! Occorre elaborare da Ostrel."},
        {STRUTTURA_FONTE, "SELECT 1", mrSI, "Tabella Bilancio Ufficiale vuota! Occorre elaborare da Ostrel."},
        {nullptr, nullptr, mrSI, "Azienda o esercizio non trovato in Ostrel.\r\nL'operazione non può essere portata a termine!"},
    };
    const QStringList prima = Bilancio();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        QDir(Cartella(PROGRAMMA_CONTABILITA)).removeRecursively();
        if (c.struttura)
            Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2015", c.dati, c.struttura);
        messaggi.Aggiungi(c.nRisposta);
        EXPECT_FALSE(PrelevaBilancioOstrel("31/12/2015", TITOLO));
        EXPECT_EQ(Bilancio(), prima);
        ASSERT_GE(messaggi.Quanti(), 1);
        EXPECT_TRUE(messaggi.Testi().last().endsWith(QString::fromUtf8(c.messaggio))) << messaggi.Testi().last().toStdString();
        EXPECT_FALSE(DatabaseAperti().isEmpty());
        // The archive is no longer attached: a new import can attach it again.
        EXPECT_TRUE(Righe("dbEsercizio", "SELECT name FROM pragma_database_list WHERE name = 'origine'").isEmpty());
    }
}

TEST_P(ImportaBilancioProva, MervantilogAnnoAttualePrendeAnagraficaEDueColonne)
{
    lJet = GetParam();
    // The source's seats hold a picture this program does not keep: it is not read.
    Fonte(PROGRAMMA_BILANCIO_PRECEDENTE, "ALFA", "2015", (QByteArray(BILANCIO_FONTE) + ANAGRAFICA_FONTE).constData(),
          (QByteArray(STRUTTURA_FONTE) + "ALTER TABLE DatiDittaSedi ADD COLUMN Mappa OLE;").constData());
    EXPECT_TRUE(PrelevaAnnoAttualeMervantilog("31/12/2015", TITOLO)) << messaggi.Testi().join(' ').toStdString();
    // No sign: the source holds signed amounts.
    EXPECT_EQ(Bilancio(), (QStringList{"AT|50|1062", "AT.B|50|1062", "AT.B.I|0|1002", "AT.B.I.1|1235|999", "AT.B.I.2|-1235|1",
                                       "AT.B.I.3|0|2", "AT.B.I.97|0|1002", "AT.B.II|50|60", "AT.B.II.1|50|60",
                                       "AT.B.II.97|50|60"}));
    // The company data of the source, with the dates of the year in line.
    EXPECT_EQ(Anagrafica(), (QStringList{"C|RM-1|10000|<null>", "D|Alfa di prima|2015-01-01|2015-12-31", "S|Via Nuova|1|<null>"}));
}

TEST_F(ImportaBilancioProva, MervantilogAnnoPrecedenteLeggeLAnnoPrimaEScriveSoloIlPrecedente)
{
    Fonte(PROGRAMMA_BILANCIO_PRECEDENTE, "ALFA", "2014", (QByteArray(BILANCIO_FONTE) + ANAGRAFICA_FONTE).constData());
    Fonte(PROGRAMMA_BILANCIO_PRECEDENTE, "ALFA", "2015", "INSERT INTO BilancioUfficiale VALUES ('AT.B.I.1', 1, 1)");
    EXPECT_TRUE(PrelevaAnnoPrecedenteMervantilog("31/12/2014", TITOLO));
    EXPECT_EQ(Bilancio(), (QStringList{"AT|53|60", "AT.B|53|60", "AT.B.I|3|0", "AT.B.I.1|3|1235", "AT.B.I.2|0|-1235",
                                       "AT.B.I.97|3|0", "AT.B.II|50|60", "AT.B.II.1|50|60", "AT.B.II.97|50|60"}));
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, "Ripresa valori al 31/12/2014 (anno precedente)");
    EXPECT_EQ(Anagrafica()[1], "D|Alfa di prima|2015-01-01|2015-12-31");
}

TEST_F(ImportaBilancioProva, MervantilogSenzaTabelleONoLasciaTuttoComE)
{
    const QStringList primaBilancio = Bilancio();
    const QStringList primaAnagrafica = Anagrafica();
    struct Caso {
        const char* anno;
        const char* struttura;
        const char* dati;
        int nRisposta;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"2015", STRUTTURA_FONTE, ANAGRAFICA_FONTE, mrNO, "Vuoi continuare?"},
        // A company table missing: nothing is replaced, the master data included.
        {"2015",
         "CREATE TABLE DatiDitta (RagioneSociale TEXT(60)); CREATE TABLE DatiDittaSedi (Indirizzo TEXT(35));"
         "CREATE TABLE DatiDittaPersone (Nome TEXT(20)); CREATE TABLE BilancioUfficiale (codPianoContiCee TEXT(20));",
         "INSERT INTO DatiDitta VALUES ('Altra')", mrSI, "Tabella DatiDittaCee inesistente in Mervantilog.\r\nL'operazione non può essere portata a termine!"},
        {"2016", STRUTTURA_FONTE, ANAGRAFICA_FONTE, mrSI, "Azienda o esercizio non trovato in Mervantilog.\r\nL'operazione non può essere portata a termine!"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        QDir(Cartella(PROGRAMMA_BILANCIO_PRECEDENTE)).removeRecursively();
        Fonte(PROGRAMMA_BILANCIO_PRECEDENTE, "ALFA", QLatin1String(c.anno), c.dati, c.struttura);
        messaggi.Aggiungi(c.nRisposta);
        EXPECT_FALSE(PrelevaAnnoAttualeMervantilog("31/12/2015", TITOLO));
        EXPECT_EQ(Bilancio(), primaBilancio);
        EXPECT_EQ(Anagrafica(), primaAnagrafica);
        EXPECT_TRUE(messaggi.Testi().last().endsWith(QString::fromUtf8(c.messaggio))) << messaggi.Testi().last().toStdString();
    }
    // A second year of the same calendar year has no previous one to take.
    DittaInLinea().cEsercizioCodice = "2015A";
    EXPECT_FALSE(PrelevaAnnoPrecedenteMervantilog("31/12/2014", TITOLO));
    EXPECT_EQ(Bilancio(), primaBilancio);
}

TEST_F(ImportaBilancioProva, UnArchivioJetDanneggiatoNonCambiaNulla)
{
    // The movements, the file's last table, are cut away: the balance lines read and written
    // before them go back.
    lJet = true;
    const QString f = Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2015",
                            (QByteArray(BILANCIO_FONTE) + "INSERT INTO NiXBRL VALUES ('AT.B.I', 0, 105500);").constData());
    QFile file(f);
    ASSERT_TRUE(file.resize(file.size() - 4096));
    const QStringList prima = Bilancio();
    messaggi.Aggiungi(mrSI);
    EXPECT_FALSE(PrelevaBilancioOstrel("31/12/2015", TITOLO));
    EXPECT_EQ(Bilancio(), prima);
    EXPECT_EQ(messaggi.Testi().last(), "Errore durante il prelievo dei dati: nessun valore è stato modificato.\nL'archivio " + f +
                                           " è incompleto o danneggiato: della tabella NiXBRL sono leggibili 0 righe su 1.");
}

TEST_F(ImportaBilancioProva, LaCartellaDegliArchiviSiChiedeQuandoLImpostazioneNonPortaAllArchivio)
{
    // The archive of ALFA 2015 in the usual folder, and in another one named in other case.
    const QString cSolita = Cartella(PROGRAMMA_CONTABILITA);
    const QString cArchivio = Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2015", BILANCIO_FONTE);
    const QString cAltrove = cartella.Percorso() + QStringLiteral("altrove/");
    QDir().mkpath(cAltrove + "dit/alfa");
    ASSERT_TRUE(QFile::copy(cArchivio, cAltrove + "dit/alfa/ESERCIZIO2015.MDB"));
    const QString cVuota = cartella.Percorso() + QStringLiteral("vuota/");
    QDir().mkpath(cVuota + "DIT/ALFA");

    const QString cNonContiene = "La cartella " + cVuota + " non contiene l'archivio DIT/ALFA/Esercizio2015.mdb di Ostrel."
                                 "\r\nScegliere un'altra cartella?";
    struct Caso {
        const char* nome;
        QString cRegistrata;     // the setting before
        QStringList scelte;      // the picker's answers, in order ("" cancels)
        QList<int> risposte;     // to the questions between them
        QString cFile;           // the archive given
        QString cRegistrataDopo;
        QStringList messaggi;
    };
    const QString cNonInstallato = "Ostrel non installato!\r\nLa cartella dei suoi archivi non è stata indicata.\r\n"
                                   "L'operazione non può essere portata a termine!";
    const QString cNonTrovato = "Azienda o esercizio non trovato in Ostrel.\r\nL'operazione non può essere portata a termine!";
    const Caso casi[] = {
        {"impostazione giusta", cSolita, {}, {}, cArchivio, cSolita, {}},
        {"nessuna impostazione", "", {cAltrove}, {}, cAltrove + "dit/alfa/ESERCIZIO2015.MDB", cAltrove, {}},
        {"senza barra finale", "", {cSolita.chopped(1)}, {}, cArchivio, cSolita, {}},
        {"cartella sbagliata, poi giusta", cVuota, {cVuota, cAltrove}, {mrRiprova},
         cAltrove + "dit/alfa/ESERCIZIO2015.MDB", cAltrove, {cNonContiene}},
        {"nessuna impostazione e nessuna scelta", "", {""}, {}, "", "", {cNonInstallato}},
        {"cartella sbagliata, poi basta", cVuota, {cVuota}, {mrAnnulla}, "", cVuota, {cNonContiene, cNonTrovato}},
        {"impostazione senza archivio e nessuna scelta", cVuota, {""}, {}, "", cVuota, {cNonTrovato}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriviRegistro("ArchiviPath", 1, c.cRegistrata, HKEY_CURRENT_USER_QV, "Software\\Quorvel\\Ostrel");
        QStringList scelte = c.scelte;
        QStringList iniziali;
        ImpostaSceltaCartellaEsterna([&](const QString& cProgramma, const QString& cIniziale) {
            EXPECT_EQ(cProgramma, PROGRAMMA_CONTABILITA);
            iniziali << cIniziale;
            return scelte.isEmpty() ? QString() : scelte.takeFirst();
        });
        const int nPrima = messaggi.Quanti();
        for (const int r : c.risposte)
            messaggi.Aggiungi(r);
        EXPECT_EQ(CercaEsercizioEsterno(PROGRAMMA_CONTABILITA, "ALFA", "2015", TITOLO, msErrore), c.cFile);
        ImpostaSceltaCartellaEsterna({});
        EXPECT_TRUE(scelte.isEmpty());
        // The picker starts from the folder set, then from the one last chosen.
        if (!c.scelte.isEmpty()) {
            EXPECT_EQ(iniziali.value(0), c.cRegistrata);
        }
        EXPECT_EQ(CartellaDatiEsterna(PROGRAMMA_CONTABILITA), c.cRegistrataDopo);
        EXPECT_EQ(messaggi.Testi().mid(nPrima), c.messaggi);
        if (c.cFile.isEmpty()) {
            EXPECT_EQ(messaggi.Mostrati().last().nStile, int(msErrore));
        }
    }
}

TEST_F(ImportaBilancioProva, IlModuloDiBilancioRileggeGliImportiPresi)
{
    RegistraImportazioni();
    Fonte(PROGRAMMA_CONTABILITA, "ALFA", "2015", BILANCIO_FONTE);
    Fonte(PROGRAMMA_BILANCIO_PRECEDENTE, "ALFA", "2014", BILANCIO_FONTE);
    auto* f = Apri<frmGestioneBilancio>();
    const auto comando = [f](const char* c) {
        int nTipo = 2;
        QString cComando = QLatin1String(c);
        uint8_t nScheda = 0;
        bool lAnnulla = false;
        f->MenuComando(nTipo, cComando, nScheda, lAnnulla);
    };
    const auto riga = [f](const char* cCodice) {
        for (const RigaBilancio& r : f->Righe())
            if (r.cCodice == QLatin1String(cCodice))
                return r.nAttuale.Formato(0, false) + u'|' + r.nPrecedente.Formato(0, false);
        return QString();
    };
    // The setting missing: the folder is asked for, with no wait window over the picker, and
    // stored; the question that follows is not under the wait window either (every message is
    // checked for that).
    ScriviRegistro("ArchiviPath", 1, QString(), HKEY_CURRENT_USER_QV, "Software\\Quorvel\\Ostrel");
    QStringList scelte{Cartella(PROGRAMMA_CONTABILITA)};
    ripristini.Sostituisci(ImpostaSceltaCartellaEsterna, [&](const QString&, const QString&) {
        EXPECT_FALSE(attesa.Visibile());
        return scelte.isEmpty() ? QString() : scelte.takeFirst();
    });
    comando("PrelevaOstrel");
    EXPECT_TRUE(scelte.isEmpty());
    EXPECT_EQ(CartellaDatiEsterna(PROGRAMMA_CONTABILITA), Cartella(PROGRAMMA_CONTABILITA));
    EXPECT_EQ(riga("AT.B.I.2"), "-1235|0");
    EXPECT_EQ(f->ColonnaModificabile(), int(frmGestioneBilancio::colAttuale));
    EXPECT_EQ(attesa.Messaggi().last(), "Attendere prego, aggiornamento bilancio in corso...");
    EXPECT_FALSE(attesa.Visibile());

    comando("AnnoPrecedente");
    EXPECT_EQ(riga("AT.B.I.2"), "-1235|-1235");
    EXPECT_EQ(f->ColonnaModificabile(), int(frmGestioneBilancio::colPrecedente));

    // Not configured and no folder given: said, nothing changed.
    ScriviRegistro("ArchiviPath", 1, QString(), HKEY_CURRENT_USER_QV, "Software\\Quorvel\\Mervantilog");
    const int n = messaggi.Quanti();
    comando("AnnoAttuale");
    ASSERT_EQ(messaggi.Quanti(), n + 1);
    EXPECT_EQ(messaggi.Testi().last(), "Mervantilog non installato!\r\nLa cartella dei suoi archivi non è stata indicata.\r\n"
                                       "L'operazione non può essere portata a termine!");
    EXPECT_EQ(riga("AT.B.I.2"), "-1235|-1235");
    ImpostaImportazioneBilancio({});
}
