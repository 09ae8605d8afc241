// Putting a company and year in line, and closing it.
#include "test_DittaInLinea.h"

#include "test_Costruttori.h"

#include "core/kxRecordset.h"
#include "core/kxSistema.h"

#include <QFileInfo>

using namespace qv;
using namespace qvtest;

namespace {

// Fixture built on the data folder of ArchiviDitte. It adds the user's base notes texts: two
// ordinary files and one hidden file. It also adds company ACME with the single year 2024A, whose
// year database is flagged for the abridged balance. The helpers open a company, check the fully
// closed state, and give ACME's folder.
class DittaInLineaProva : public ArchiviDitte {
protected:
    void SetUp() override
    {
        ArchiviDitte::SetUp();
        // The hidden file is what lets the opening test show that only ordinary files are copied
        // into the year's notes folder.
        cartella.Scrivi(QStringLiteral("dati/DOC/NIUtente/Criteri.txt"), "criteri");
        cartella.Scrivi(QStringLiteral("dati/DOC/NIUtente/Premessa.txt"), "premessa");
        cartella.Scrivi(QStringLiteral("dati/DOC/NIUtente/.nascosto"), "x");
        // CreaDitta reads the year from the first four characters, so "2024A" gives 2024.
        // ElencoEsercizi and the single DatiDitta row both run from 2024-01-01 to 2024-12-31, the
        // dates the opening test expects.
        CreaDitta(QStringLiteral("ACME"), {QStringLiteral("2024A")}, {{QStringLiteral("2024A"), {QStringLiteral("Acme S.p.A.")}}});
        // The abridged balance flag is set only for ACME. Other companies are loaded after ACME
        // and expected with the flag false, which proves the value is read per company rather than
        // left over.
        Esegui(QStringLiteral("ACME"), QStringLiteral("Esercizio2024A"),
               QStringLiteral("INSERT INTO DatiDittaCee (BilancioAbbreviato) VALUES (1)"));
    }

    // The company has to be set in line before it is loaded. lMessaggi defaults to false, so a
    // failed load shows no dialog unless a test asks for one.
    bool Apri(const QString& cCodice, const QString& cEsercizio, bool lMessaggi = false)
    {
        ImpostaDittaInLinea(cCodice, cEsercizio);
        return CaricaDittaInLinea(lMessaggi);
    }

    // Nothing of a company is open and no company is in line.
    void NessunaDitta()
    {
        EXPECT_FALSE(DatabaseAperto(QStringLiteral("dbDatiGenerali")));
        EXPECT_FALSE(DatabaseAperto(QStringLiteral("dbEsercizio")));
        EXPECT_FALSE(RecordsetAperto(QStringLiteral("tmpDatiAzienda")));
        EXPECT_FALSE(RecordsetAperto(QStringLiteral("tmpDatiCee")));
        EXPECT_EQ(DittaInLinea().cDittaCodice, QString());
        // With no company in line, the year is a single space rather than an empty string, both in
        // the record and in the registry.
        EXPECT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral(" "));
        EXPECT_EQ(DittaInLinea().cDittaDescrizione, QStringLiteral("NESSUNA DITTA IN LINEA"));
        EXPECT_EQ(Registro(QStringLiteral("DittaInLineaCodice")), QStringLiteral(" "));
        EXPECT_EQ(Registro(QStringLiteral("DittaInLineaEsercizio")), QStringLiteral(" "));
        EXPECT_FALSE(principale.lComandiDitta);
        // The fake window starts enabled, so this check catches a load that disabled the window
        // and never enabled it again.
        EXPECT_TRUE(principale.lAbilitata);
        // value() on the last index gives an empty string when the bar was never refreshed, so
        // that case fails the comparison instead of crashing.
        EXPECT_EQ(principale.barra.value(principale.barra.size() - 1), QStringLiteral("<nessuna>"));
    }

    // Ends with a slash, the form the test expects Percorso(pDitta) to report.
    QString Acme() const { return cDit + QStringLiteral("ACME/"); }
};

TEST_F(DittaInLineaProva, AperturaDiAcme2024A)
{
    // A leftover parameter set before opening; the test expects loading ACME to remove it.
    ImpostaParametro(QStringLiteral("Metodo"), 251);
    ASSERT_TRUE(Apri(QStringLiteral("ACME"), QStringLiteral("2024A")));

    EXPECT_EQ(FileDatabase(QStringLiteral("dbDatiGenerali")), RisolviPercorso(Acme() + QStringLiteral("DatiGenerali.MDB")));
    EXPECT_EQ(FileDatabase(QStringLiteral("dbEsercizio")), RisolviPercorso(Acme() + QStringLiteral("Esercizio2024A.MDB")));
    EXPECT_EQ(Percorso(pDitta), Acme());
    EXPECT_EQ(Percorso(pAllegati), Acme() + QStringLiteral("Allegati/"));
    EXPECT_EQ(Percorso(pDocumentiEsercizio), Acme() + QStringLiteral("Documenti2024A/"));
    EXPECT_EQ(Percorso(pNIEsercizio), Acme() + QStringLiteral("Documenti2024A/NI/"));
    // The year's notes texts start from the user's base texts (ordinary files only).
    EXPECT_EQ(QDir(Percorso(pNIEsercizio)).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Criteri.txt", "Premessa.txt"}));

    const DittaInLineaRecord& d = DittaInLinea();
    EXPECT_EQ(d.cDittaCodice, QStringLiteral("ACME"));
    EXPECT_EQ(d.cEsercizioCodice, QStringLiteral("2024A"));
    EXPECT_EQ(d.cDittaDescrizione, QStringLiteral("Acme S.p.A."));
    EXPECT_EQ(d.dInizioEsercizio, QDate(2024, 1, 1));
    EXPECT_EQ(d.dFineEsercizio, QDate(2024, 12, 31));
    EXPECT_TRUE(d.lBilancioAbbreviato);
    EXPECT_FALSE(EsisteParametro(QStringLiteral("Metodo")));
    // The temporary recordsets filled during loading must all be closed by the time loading
    // returns.
    EXPECT_TRUE(RecordsetAperti().isEmpty());

    // The stored code has a trailing space and the stored year has none; the test pins both exact
    // stored forms.
    EXPECT_EQ(Registro(QStringLiteral("DittaInLineaCodice")), QStringLiteral("ACME "));
    EXPECT_EQ(Registro(QStringLiteral("DittaInLineaEsercizio")), QStringLiteral("2024A"));
    EXPECT_TRUE(principale.lComandiDitta);
    EXPECT_TRUE(principale.lAbilitata);
    // The recent entry is built as code/year - description, and the list is shown once per
    // successful load.
    EXPECT_EQ(principale.recenti, QStringList{"ACME/2024A - Acme S.p.A."});
    EXPECT_EQ(principale.nMostraRecenti, 1);
    EXPECT_EQ(principale.barra.last(), QStringLiteral("ACME"));
    // The wait message is shown exactly once, with the code and year, and is hidden again before
    // loading returns.
    EXPECT_EQ(attesa.Messaggi(), QStringList{"Attendere prego, apertura azienda ACME/2024A in corso..."});
    EXPECT_FALSE(attesa.Visibile());
    EXPECT_EQ(messaggi.Quanti(), 0);

    // A later opening copies nothing again once the folder holds a file.
    QFile::remove(Percorso(pNIEsercizio) + QStringLiteral("Criteri.txt"));
    // Closing without clearing shuts the databases and the company commands but keeps ACME in the
    // record and the registry. Only ChiudiDittaInLinea(true) brings back the empty state.
    ChiudiDittaInLinea(false);
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("ACME"));
    EXPECT_EQ(Registro(QStringLiteral("DittaInLineaCodice")), QStringLiteral("ACME "));
    EXPECT_FALSE(DatabaseAperto(QStringLiteral("dbEsercizio")));
    EXPECT_FALSE(principale.lComandiDitta);
    // Reopening finds Premessa.txt still in the notes folder, so Criteri.txt is not copied back.
    ASSERT_TRUE(Apri(QStringLiteral("ACME"), QStringLiteral("2024A")));
    EXPECT_EQ(QDir(Percorso(pNIEsercizio)).entryList(QDir::Files), QStringList{"Premessa.txt"});

    // A full close also points pDitta back at the companies folder instead of ACME's.
    ChiudiDittaInLinea(true);
    NessunaDitta();
    EXPECT_EQ(Percorso(pDitta), cDit + u'/');
}

// In Qt menu text a single & marks a shortcut key, so the recent entry doubles it. The record
// keeps the name as stored, and the long name is not shortened.
TEST_F(DittaInLineaProva, VoceRecenteRaddoppiaLaEcommercialeETieneIlNomeIntero)
{
    CreaDitta(QStringLiteral("R1"), {QStringLiteral("2024")},
              {{QStringLiteral("2024"), {QStringLiteral("Verdi & Figli Costruzioni Generali S.r.l.")}}});
    ASSERT_TRUE(Apri(QStringLiteral("R1"), QStringLiteral("2024")));
    EXPECT_EQ(principale.recenti, QStringList{"R1/2024 - Verdi && Figli Costruzioni Generali S.r.l."});
    EXPECT_EQ(DittaInLinea().cDittaDescrizione, QStringLiteral("Verdi & Figli Costruzioni Generali S.r.l."));
}

TEST_F(DittaInLineaProva, CodiceRicordatoEAnnoPredefinito)
{
    // "---" stands for the remembered code; an empty year is the previous calendar year.
    ScriviRegistro(QStringLiteral("DittaInLineaCodice"), 1, QStringLiteral("ACME"));
    QString cCodice = QStringLiteral("---");
    QString cEsercizio;
    // ImpostaDittaInLinea takes both arguments by reference, writes back the resolved code and
    // year, and puts the year in the record even before anything is loaded.
    ImpostaDittaInLinea(cCodice, cEsercizio);
    EXPECT_EQ(cCodice, QStringLiteral("ACME"));
    EXPECT_EQ(cEsercizio, QStringLiteral("2023"));
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral("2023"));

    // A blank remembered code: nothing opens, silently.
    ScriviRegistro(QStringLiteral("DittaInLineaCodice"), 1, QStringLiteral(" "));
    cCodice = QStringLiteral("---");
    cEsercizio.clear();
    ImpostaDittaInLinea(cCodice, cEsercizio);
    // A blank remembered code comes back as an empty string, not as a space, and the year still
    // gets its default.
    EXPECT_EQ(cCodice, QString());
    EXPECT_EQ(cEsercizio, QStringLiteral("2023"));
    EXPECT_FALSE(CaricaDittaInLinea(false));
    NessunaDitta();
    // No dialog is counted even though a load was attempted and failed.
    EXPECT_EQ(messaggi.Quanti(), 0);
}

// Each missing case is tried once silently and once with messages. In both passes the failed load
// must leave the fully closed state, and the pass with messages must show exactly one error dialog
// with the text, style and title given here.
TEST_F(DittaInLineaProva, ArchiviMancanti)
{
    struct Caso {
        QString cCodice;
        QString cEsercizio;
        QString cMessaggio;
    };
    const QList<Caso> casi = {
        {"NESSUNA", "2024A", "Impossibile aprire la ditta con codice 'NESSUNA', dati non trovati!"},
        {"ACME", "2019", "Errore negli archivi, la ditta con codice 'ACME' non contiene dati relativi all'esercizio 2019!!!"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cCodice.toStdString());
        for (bool lMessaggi : {false, true}) {
            // Built inside the inner loop, so each pass counts only the dialogs of its own load.
            RisposteMessaggi risposte;
            EXPECT_FALSE(Apri(c.cCodice, c.cEsercizio, lMessaggi));
            NessunaDitta();
            if (lMessaggi) {
                ASSERT_EQ(risposte.Quanti(), 1);
                EXPECT_EQ(risposte.Mostrati()[0].cMessaggio, c.cMessaggio);
                EXPECT_EQ(risposte.Mostrati()[0].nStile, 16);
                EXPECT_EQ(risposte.Mostrati()[0].cTitolo, QStringLiteral("Errore apertura ditta"));
            } else {
                EXPECT_EQ(risposte.Quanti(), 0);
            }
        }
    }
    // A company in line, not closed by the caller before a missing one: its commands go with it.
    ASSERT_TRUE(Apri(QStringLiteral("ACME"), QStringLiteral("2024A")));
    ASSERT_TRUE(principale.lComandiDitta);
    // The failed load of a missing company also closes ACME completely and clears the record;
    // ACME's commands are not left enabled.
    EXPECT_FALSE(Apri(QStringLiteral("NESSUNA"), QStringLiteral("2024A")));
    NessunaDitta();

    // Nothing was created for the missing company or year.
    EXPECT_FALSE(QFileInfo::exists(cDit + QStringLiteral("NESSUNA")));
    // A missing year must not leave a new year database behind in the existing company's folder.
    EXPECT_TRUE(QDir(Acme()).entryList({QStringLiteral("Esercizio2019*")}).isEmpty());
}

// ZERO's year has no DatiDitta row, so the test expects an empty name and null dates. DUE has two
// rows; the second starts one month later and ends one day earlier (2024-02-01 to 2024-12-30), so
// reading the wrong row would change the dates. Each case first loads ACME with the abridged flag
// set and expects the flag to be false afterwards.
TEST_F(DittaInLineaProva, DatiDittaSenzaRigheOConPiuRigheNonTieneLaDittaPrecedente)
{
    CreaDitta(QStringLiteral("ZERO"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {}}});
    CreaDitta(QStringLiteral("DUE"), {QStringLiteral("2024")},
              {{QStringLiteral("2024"), {QStringLiteral("Prima S.r.l."), QStringLiteral("Seconda S.r.l.")}}});
    struct Caso {
        QString cCodice;
        QString cNome;
        QDate dInizio;
        QDate dFine;
    };
    const QList<Caso> casi = {
        {"ZERO", "", QDate(), QDate()},
        {"DUE", "Prima S.r.l.", QDate(2024, 1, 1), QDate(2024, 12, 31)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cCodice.toStdString());
        // The company loaded before, with its abridged balance.
        ASSERT_TRUE(Apri(QStringLiteral("ACME"), QStringLiteral("2024A")));
        // ACME stays in line, so the next load replaces a company that has not been cleared.
        ChiudiDittaInLinea(false);
        ASSERT_TRUE(Apri(c.cCodice, QStringLiteral("2024")));
        const DittaInLineaRecord& d = DittaInLinea();
        EXPECT_EQ(d.cDittaDescrizione, c.cNome);
        EXPECT_EQ(d.dInizioEsercizio, c.dInizio);
        EXPECT_EQ(d.dFineEsercizio, c.dFine);
        EXPECT_FALSE(d.lBilancioAbbreviato);
        // A full close before the next case, so each case starts from an empty record.
        ChiudiDittaInLinea(true);
    }
}

// Each case loads ACME, then breaks one step of BETA's opening. It expects the fully closed state,
// an unchanged recent list and a hidden wait message.
TEST_F(DittaInLineaProva, GuastoAMetaAperturaNonLasciaNullaAperto)
{
    CreaDitta(QStringLiteral("BETA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Beta S.r.l.")}}});
    struct Caso {
        const char* cNome;
        std::function<void()> guasto;
    };
    const QList<Caso> casi = {
        // The documents folder cannot be made: a plain file holds its name.
        {"cartella documenti",
         [&] { cartella.Scrivi(QStringLiteral("dati/DIT/BETA/Documenti2024"), "x"); }},
        // The year database fails its version check after the general database is open.
        {"controllo di versione",
         [this] {
             // The replaced version step throws only for dbEsercizio, so dbDatiGenerali is already
             // open when the failure comes.
             ripristini.Sostituisci(ImpostaAggiornaStrutturaVersione, [](const QString& cNome, QString&) {
                 if (cNome == QLatin1String("dbEsercizio"))
                     throw ErroreDatabase(3051, QStringLiteral("file bloccato"));
             });
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        // A company in line, not closed by the caller before the next one.
        ASSERT_TRUE(Apri(QStringLiteral("ACME"), QStringLiteral("2024A")));
        // A failed load must not add an entry, so the list is compared with this copy afterwards.
        const QStringList recentiPrima = principale.recenti;
        c.guasto();
        EXPECT_FALSE(Apri(QStringLiteral("BETA"), QStringLiteral("2024")));
        NessunaDitta();
        EXPECT_EQ(principale.recenti, recentiPrima);
        EXPECT_FALSE(attesa.Visibile());
        // Put things right for the next case.
        QFile::remove(cDit + QStringLiteral("BETA/Documenti2024"));
        ImpostaAggiornaStrutturaVersione({});
        InstallaMigrazioni();
    }
}

TEST_F(DittaInLineaProva, UnaDittaCaricataSenzaChiuderlaNonPrestaLeSueConnessioni)
{
    CreaDitta(QStringLiteral("BETA"), {QStringLiteral("2024")}, {{QStringLiteral("2024"), {QStringLiteral("Beta S.r.l.")}}});
    ASSERT_TRUE(Apri(QStringLiteral("ACME"), QStringLiteral("2024A")));
    // BETA is loaded while ACME is still loaded, and the year connection must now point at BETA's
    // file.
    ASSERT_TRUE(Apri(QStringLiteral("BETA"), QStringLiteral("2024")));
    EXPECT_EQ(FileDatabase(QStringLiteral("dbEsercizio")), RisolviPercorso(cDit + QStringLiteral("BETA/Esercizio2024.MDB")));
    EXPECT_EQ(DittaInLinea().cDittaDescrizione, QStringLiteral("Beta S.r.l."));
}

// With the reference database of the program folder, as the program has it.
class DittaInLineaTabelle : public DittaInLineaProva {
protected:
    // Builds the reference database Tabelle.mdb in the program folder from SorgentiTabelle, so
    // that year databases can be created.
    void SetUp() override
    {
        DittaInLineaProva::SetUp();
        // ArchiviDitte only sets the program path, so the folder itself must be created here.
        QDir().mkpath(Percorso(pProgramma));
        QString cErrore;
        // The builder's error text is streamed into the assertion message when creation fails.
        ASSERT_TRUE(CreaDatabaseTabelle(Percorso(pProgramma) + QStringLiteral("Tabelle.mdb"), SorgentiTabelle(), &cErrore))
            << cErrore.toStdString();
    }
};

TEST_F(DittaInLineaTabelle, DittaDimostrativaENuovaDittaSiAprono)
{
    // The demonstration company is set in line (remembered, path 7), not loaded.
    StrutturaDatiStudio();
    // The demonstration company is set in line and remembered, but nothing is opened until
    // CaricaDittaInLinea is called.
    ASSERT_TRUE(StrutturaDatiGenerali(QStringLiteral("DEMO"), QStringLiteral("DatiGenerali"), true));
    ASSERT_TRUE(StrutturaEsercizio(UltimoEsercizio(), QStringLiteral("Esercizio"), true, true, false));
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("DEMO"));
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral("2023"));
    EXPECT_EQ(Registro(QStringLiteral("DittaInLineaCodice")), QStringLiteral("DEMO "));
    EXPECT_EQ(Registro(QStringLiteral("DittaInLineaEsercizio")), QStringLiteral("2023"));
    EXPECT_EQ(Percorso(pDitta), cDit + QStringLiteral("DEMO/"));
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    ASSERT_TRUE(CaricaDittaInLinea(false));
    EXPECT_EQ(DittaInLinea().cDittaDescrizione, QStringLiteral("Ditta dimostrativa"));
    ChiudiDittaInLinea(true);

    // A new company and its first year: made, not opened; the caller sets and loads it.
    ASSERT_TRUE(CreaArchiviDitta(QStringLiteral("NUOVA"), QStringLiteral("2024")));
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    EXPECT_FALSE(DittaInLinea().InLinea());
    EXPECT_EQ(Percorso(pDitta), cDit + QStringLiteral("NUOVA/"));
    ASSERT_TRUE(CreaArchivioEsercizio(QStringLiteral("2025")));
    // The added year 2025 opens without any dialog, and the test expects an empty description.
    ASSERT_TRUE(Apri(QStringLiteral("NUOVA"), QStringLiteral("2025")));
    EXPECT_EQ(DittaInLinea().cDittaDescrizione, QString());
    EXPECT_EQ(messaggi.Quanti(), 0);
}

// This fixture builds no Tabelle.mdb, so creating the year fails, one message is counted, no year
// database file is left and no connection stays open.
TEST_F(DittaInLineaProva, NuovoEsercizioNonCreatoNonLasciaArchivi)
{
    // Without the reference database the year's copies fail: reported, and no file is left.
    ASSERT_TRUE(StrutturaDatiGenerali(QStringLiteral("NUOVA"), QStringLiteral("DatiGenerali"), false));
    EXPECT_FALSE(CreaArchivioEsercizio(QStringLiteral("2024")));
    EXPECT_FALSE(QFileInfo::exists(RisolviPercorso(cDit + QStringLiteral("NUOVA/Esercizio2024.MDB"))));
    EXPECT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(DatabaseAperti().isEmpty());
}

} // namespace
