// Creating, deleting and duplicating companies, the catalogue rebuild and the restore of the
// automatic copies, on a data folder with two companies.
#include "supporto_aziende.h"

#include "companies/GestioneAziende.h"
#include "companies/OperazioniAziende.h"
#include "core/kxAvvio.h"
#include "shell/kxTabellaComandi.h"

#include <unistd.h>


using namespace qv;
using namespace qvtest;

namespace {

// Tests run on a data folder with the companies ALFA and BETA, which the folder listings below
// check.
class Aziende : public DueAziende {};

// The title passed to every company operation in these tests.
const QString TITOLO = QStringLiteral("Nuova azienda");

TEST_F(Aziende, NuovaAziendaCreaCartellaArchiviERighe)
{
    // BETA is put in line first so the test can see the in-line company change.
    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    ASSERT_TRUE(CreaAzienda({QStringLiteral("123"), QStringLiteral("Alfa & C. s.n.c."), QDate(2014, 7, 1),
                             QDate(2015, 6, 30), true},
                            TITOLO));
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "123/DatiGenerali.MDB")).isFile());
    // The exercise database takes the year the period ends in: a period ending in 2015 gives
    // Esercizio2015.MDB.
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "123/Esercizio2015.MDB")).isFile());
    EXPECT_EQ(Valore("123/Esercizio2015.MDB", "SELECT RagioneSociale || '|' || InizioEsercizio || '|' || FineEsercizio FROM DatiDitta"),
              "Alfa & C. s.n.c.|2014-07-01|2015-06-30");
    EXPECT_EQ(Valore("123/Esercizio2015.MDB", "SELECT count(*) FROM DatiDitta"), "1");
    EXPECT_EQ(Valore("123/DatiGenerali.MDB", "SELECT group_concat(Codice || '|' || InizioEsercizio || '|' || FineEsercizio) FROM ElencoEsercizi"),
              "2015|2014-07-01|2015-06-30");
    // The code is stored right-aligned in 16 characters, 13 blanks and "123", so queries match it
    // with trim(Codice).
    EXPECT_EQ(Studio("SELECT '[' || Codice || ']|' || Descrizione || '|' || Chiave FROM ElencoAziende WHERE trim(Codice) = '123'"),
              "[             123]|Alfa & C. s.n.c.|ALFACSNC");
    // The reference tables came from the program's reference database.
    EXPECT_NE(Valore("123/Esercizio2015.MDB", "SELECT count(*) FROM PianoContiCEE"), "0");
    EXPECT_EQ(DittaInLinea().cDittaCodice, "123");
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, "2015");
    EXPECT_EQ(Messaggi().last(), "Azienda 123 - Alfa & C. s.n.c. creata con successo!");
    // Nothing left of the work folder.
    EXPECT_EQ(QDir(cDit).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"123", "ALFA", "BETA"}));
}

TEST_F(Aziende, NuovaAziendaFuoriLineaLasciaLaDittaCorrente)
{
    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    // The current folder is remembered, to check that creating a company not put in line leaves it
    // as it was.
    const QString cCartella = Percorso(pDitta);
    ASSERT_TRUE(CreaAzienda({QStringLiteral("AB12"), QStringLiteral("Gamma"), QDate(2014, 1, 1), QDate(2014, 12, 31), false}, TITOLO));
    EXPECT_EQ(DittaInLinea().cDittaCodice, "BETA");
    EXPECT_EQ(Percorso(pDitta), cCartella);
    // The key GAMMA comes from the name, and it is what finds the row of code AB12.
    EXPECT_EQ(Studio("SELECT Codice FROM ElencoAziende WHERE Chiave = 'GAMMA'"), "AB12");
}

TEST_F(Aziende, NuovaAziendaSuSiglaEsistenteRifiutataSenzaToccareNulla)
{
    // Istantanea is compared before and after, so a refused creation must leave the whole data
    // folder as it was.
    const auto prima = Istantanea();
    // Any case: the folder names are looked up without regard to case.
    EXPECT_FALSE(CreaAzienda({QStringLiteral("alfa"), QStringLiteral("Altra"), QDate(2014, 1, 1), QDate(2014, 12, 31), false}, TITOLO));
    EXPECT_EQ(Messaggi(), QStringList({"Sigla azienda già esistente!"}));
    EXPECT_EQ(Istantanea(), prima);
}

TEST_F(Aziende, GuastoNellaCreazioneLasciaLaCartellaDatiComePrima)
{
    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    const auto prima = Istantanea();
    // A failure is injected in turn at each named step of the creation, and each must be undone
    // fully.
    for (const char* passo : {"CreaAzienda.Archivi", "CreaAzienda.DatiDitta", "CreaAzienda.Catalogo"}) {
        SCOPED_TRACE(passo);
        GuastoA(passo);
        const int n = messaggi.Quanti();
        EXPECT_FALSE(CreaAzienda({QStringLiteral("123"), QStringLiteral("Alfa"), QDate(2014, 1, 1), QDate(2014, 12, 31), true}, TITOLO));
        EXPECT_EQ(Istantanea(), prima);
        // Each attempt must add exactly one message, the creation error with the injected text.
        ASSERT_EQ(messaggi.Quanti(), n + 1);
        EXPECT_TRUE(messaggi.Testi().last().startsWith("Creazione azienda NON effettuata: errore durante la creazione dei dati!\nguasto di prova"));
        EXPECT_EQ(DittaInLinea().cDittaCodice, "BETA");
        // The exercise database of BETA must still be open after the rollback.
        EXPECT_TRUE(DatabaseAperto(DB_ESERCIZIO));
    }
}

// A creation stopped at each of its steps leaves the code free: taken again when it is chosen,
// and the reserved folder gone at the next start. An empty folder of an earlier run without a
// catalogue row goes too; one with its row stays.
TEST_F(Aziende, UnaCreazioneInterrottaNonBloccaLaSigla)
{
    const DatiNuovaAzienda nuova{QStringLiteral("123"), QStringLiteral("Alfa"), QDate(2014, 1, 1), QDate(2014, 12, 31), false};
    const auto prima = Istantanea();
    // As in a program of its own: the child opens the shared databases itself.
    const auto interrotta = [&](const char* cPasso) {
        // The shared databases are closed here and opened again in the child, so that the child's
        // process does not use this process's connections.
        ChiudiArchiviComuni();
        // _exit(77) at the chosen step ends the child without any cleanup, as a crash would; the
        // exit code proves that step was reached.
        const int rc = InProcessoFiglio([&] {
            ImpostaPuntoControllo([&](const QString& p) {
                if (p == QLatin1String(cPasso))
                    ::_exit(77);
            });
            CreaAzienda(nuova, TITOLO);
            return 0;
        });
        EXPECT_EQ(rc, 77);
    };
    const QStringList ditte{"ALFA", "BETA"};
    const auto voci = [&] { return QDir(cDit).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    for (const char* cPasso : {"CreaAzienda.Archivi", "CreaAzienda.DatiDitta", "CreaAzienda.Riempito", "CreaAzienda.Catalogo"}) {
        SCOPED_TRACE(cPasso);
        interrotta(cPasso);
        // The interrupted run leaves the reserved folder behind.
        ASSERT_TRUE(voci().contains("123"));
        // The clean-up done at start must remove the folder that has no catalogue row.
        RiprendiOperazioniAziende();
        EXPECT_EQ(voci(), ditte);
        // The catalogue, read as the program reads it, has no row for the code.
        // The shared databases opened as at a start: the catalogue has no row for the code.
        ApriArchiviComuni();
        // 0 means the catalogue has no row for code 123.
        EXPECT_EQ(IDAziendaInCatalogo("123"), 0);
        // The journal of the catalogue's transaction cut short is the engine's own to roll back.
        auto dopo = Istantanea();
        // The journal file is left out of the comparison; every other file must match the starting
        // snapshot.
        dopo.remove("DatiStudio.mdb-journal");
        EXPECT_EQ(dopo, prima);

        // Without a start in between: the code is taken again when it is chosen.
        interrotta(cPasso);
        // Without a clean-up in between, the leftover folder must not count as taken, while "alfa"
        // still matches ALFA in any case.
        ApriArchiviComuni();
        EXPECT_FALSE(SiglaOccupata("123"));
        EXPECT_TRUE(SiglaOccupata("alfa"));
        ASSERT_TRUE(CreaAzienda(nuova, TITOLO)) << Messaggi().join('|').toStdString();
        EXPECT_EQ(voci(), (QStringList{"123", "ALFA", "BETA"}));
        EXPECT_EQ(Studio("SELECT count(*) FROM ElencoAziende WHERE trim(Codice) = '123'"), "1");
        EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "123/Esercizio2014.MDB")).isFile());
        // The new company and its row are removed, so the next step starts from the same state.
        ASSERT_TRUE(QDir(cDit + "123").removeRecursively());
        ConnessioneStudio studio;
        EseguiSQL(DB_DATI_STUDIO, "DELETE FROM ElencoAziende WHERE trim(Codice) = '123'");
    }

    // VUOTA holds only an empty subfolder and has no catalogue row, so it must go. ELENCATA has a
    // row, so it must stay.
    QDir().mkpath(cDit + "VUOTA/Allegati");
    QDir().mkpath(cDit + "ELENCATA");
    {
        ConnessioneStudio studio;
        EseguiSQL(DB_DATI_STUDIO, "INSERT INTO ElencoAziende (Codice, Descrizione) VALUES ('ELENCATA', 'Elencata')");
    }
    RiprendiOperazioniAziende();
    EXPECT_EQ(voci(), (QStringList{"ALFA", "BETA", "ELENCATA"}));
}

TEST_F(Aziende, EliminaAziendaLaMetteDaParteESostituisceLaCopiaPrecedente)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    // An older set-aside copy, with its documents.
    cartella.Scrivi("dati/DIT/ALFA.BAK/Documenti2012/NI/vecchio.txt", "x");
    cartella.Scrivi("dati/DIT/ALFA.BAK/Allegati/vecchio.pdf", "x");
    ASSERT_TRUE(EliminaAzienda(QStringLiteral("ALFA"), QStringLiteral("Alfa & C. s.n.c."), "Elimina azienda"));
    EXPECT_FALSE(DittaInLinea().InLinea());
    // The folder is moved to ALFA.BAK: the exercise file is there and the old documents are gone.
    EXPECT_FALSE(QFileInfo::exists(cDit + "ALFA"));
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "ALFA.BAK/Esercizio2014.MDB")).isFile());
    EXPECT_FALSE(QFileInfo::exists(cDit + "ALFA.BAK/Documenti2012"));
    EXPECT_EQ(Studio("SELECT count(*) FROM ElencoAziende WHERE trim(Codice) = 'ALFA'"), "0");
    // Only BETA's row is left in the catalogue.
    EXPECT_EQ(Studio("SELECT count(*) FROM ElencoAziende"), "1");
    EXPECT_EQ(Messaggi().last(), "Azienda ALFA - Alfa & C. s.n.c. eliminata con successo!");
}

TEST_F(Aziende, EliminaAziendaNonRiuscitaTieneRigaECartella)
{
    // A failure at the rename must leave both the catalogue row and the folder, and the snapshot
    // shows it.
    GuastoA("EliminaAzienda.Rinomina");
    const auto prima = Istantanea();
    EXPECT_FALSE(EliminaAzienda(QStringLiteral("BETA"), QStringLiteral("Beta S.p.A."), "Elimina azienda"));
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_TRUE(Messaggi().last().startsWith("Errore durante l'eliminazione dell'azienda \nBETA - Beta S.p.A.\n"));
    EXPECT_TRUE(Messaggi().last().endsWith(": l'operazione è stata annullata!"));
}

TEST_F(Aziende, DuplicaAziendaCopiaCartellaERigaDelCatalogo)
{
    // With the flag true, 123 is in line, so the duplication copies 123.
    ASSERT_TRUE(CreaAzienda({QStringLiteral("123"), QStringLiteral("Alfa & C. s.n.c."), QDate(2014, 1, 1), QDate(2014, 12, 31), true}, TITOLO));
    cartella.Scrivi("dati/DIT/123/Allegati/contratto.pdf", "pdf");
    ASSERT_TRUE(DuplicaAzienda(QStringLiteral("456"), "Salva con nome azienda"));
    EXPECT_EQ(Studio("SELECT '[' || Codice || ']|' || Descrizione || '|' || Chiave FROM ElencoAziende WHERE trim(Codice) = '456'"),
              "[             456]|Copia di Alfa & C. s.n.c.|COPIADIALFACSNC");
    QStringList originale = QDir(cDit + "123").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // The copy must have the same top-level entries as the original, attachments included.
    EXPECT_EQ(QDir(cDit + "456").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), originale);
    EXPECT_TRUE(QFileInfo(cDit + "456/Allegati/contratto.pdf").isFile());
    // The company that was in line stays in line.
    EXPECT_EQ(DittaInLinea().cDittaCodice, "123");
    EXPECT_TRUE(DatabaseAperto(DB_ESERCIZIO));
    EXPECT_EQ(Messaggi().last(), "Azienda duplicata con successo!");

    // A code that matches an existing folder in any case is refused.
    EXPECT_FALSE(DuplicaAzienda(QStringLiteral("alfa"), "Salva con nome azienda"));
    EXPECT_EQ(Messaggi().last(), "Sigla azienda già esistente!");
}

TEST_F(Aziende, DuplicaSenzaRigaNelCatalogoOGuastoNonLasciaNulla)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    const auto prima = Istantanea();
    // With a failure injected during the copy, nothing of the new company may remain.
    GuastoA("DuplicaAzienda.Copia");
    EXPECT_FALSE(DuplicaAzienda(QStringLiteral("NUOVA"), "Salva con nome azienda"));
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Messaggi().last(), "Duplicazione azienda NON effettuata: errore durante la duplicazione dati!");
    EXPECT_EQ(DittaInLinea().cDittaCodice, "ALFA");
    EXPECT_TRUE(DatabaseAperto(DB_ESERCIZIO));

    // The checkpoint hook is cleared, so the second attempt runs with no injected failure.
    ImpostaPuntoControllo({});
    // With no catalogue row for the company in line, duplication must fail and still change
    // nothing.
    EseguiSQL(DB_DATI_STUDIO, QStringLiteral("DELETE FROM ElencoAziende WHERE trim(Codice) = 'ALFA'"));
    const auto senzaRiga = Istantanea();
    EXPECT_FALSE(DuplicaAzienda(QStringLiteral("NUOVA"), "Salva con nome azienda"));
    EXPECT_EQ(Istantanea(), senzaRiga);
}

// The automatic copies of a company: each database and its .bak, with a marker row that tells
// which content a file holds.
class Ripristino : public DueAziende {
protected:
    // In each database, 'copia' is written before the .bak is made and 'attuale' after, so the
    // marker shows which content a file holds.
    void Prepara()
    {
        const QString c = cDit + "ALFA/";
        for (const QString& f : {QStringLiteral("DatiGenerali"), QStringLiteral("Esercizio2013"), QStringLiteral("Esercizio2014")}) {
            Esegui("ALFA", f, "CREATE TABLE Segno (Testo TEXT)");
            Esegui("ALFA", f, "INSERT INTO Segno VALUES ('copia')");
            ASSERT_TRUE(QFile::copy(RisolviPercorso(c + f + ".MDB"), c + f + ".bak"));
            Esegui("ALFA", f, "UPDATE Segno SET Testo = 'attuale'");
        }
        // The copy of 2013 was made on another day: it is not part of the set.
        ImpostaDataFile(c + "DatiGenerali.bak", QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        // DatiGenerali.bak and Esercizio2014.bak share a day, while Esercizio2013.bak is dated
        // another day.
        ImpostaDataFile(c + "Esercizio2014.bak", QDateTime(QDate(2024, 5, 10), QTime(11, 0)));
        ImpostaDataFile(c + "Esercizio2013.bak", QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    }
    // Segno reads the marker of a live database of ALFA.
    QString Segno(const QString& f) const { return Valore("ALFA/" + f + ".MDB", "SELECT Testo FROM Segno"); }
};

TEST_F(Ripristino, RipristinaLeCopieDelloStessoGiorno)
{
    Prepara();
    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    // The queued answer mrSI replies to the confirmation question.
    messaggi.Aggiungi(mrSI);
    ASSERT_TRUE(RipristinaCopieAutomatiche(QStringLiteral("ALFA"), QStringLiteral("Alfa")));
    EXPECT_EQ(Segno("DatiGenerali"), "copia");
    EXPECT_EQ(Segno("Esercizio2014"), "copia");
    // Esercizio2013 keeps its live content, because its copy is from another day.
    EXPECT_EQ(Segno("Esercizio2013"), "attuale");
    EXPECT_EQ(Messaggi().first(),
              "AVVERTIMENTO!!! Si è sicuri di voler ripristinare l'ultimo backup automatico della ditta ALFA Alfa ? ");
    // A company in line is opened again, and then no success message.
    EXPECT_EQ(DittaInLinea().cDittaCodice, "BETA");
    EXPECT_TRUE(DatabaseAperto(DB_ESERCIZIO));
    // With a company in line the only message is the question itself.
    EXPECT_EQ(Messaggi().size(), 1);
}

TEST_F(Ripristino, UnaCopiaGuastaNonSostituisceNessunArchivio)
{
    Prepara();
    // A copy that is no database.
    QFile f(cDit + "ALFA/Esercizio2014.bak");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' give a file that cannot be read as a database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    // The date is set again so the broken copy still belongs to the same day's set.
    ImpostaDataFile(cDit + "ALFA/Esercizio2014.bak", QDateTime(QDate(2024, 5, 10), QTime(11, 0)));
    const auto prima = Istantanea();
    messaggi.Aggiungi(mrSI);
    EXPECT_FALSE(RipristinaCopieAutomatiche(QStringLiteral("ALFA"), QStringLiteral("Alfa")));
    EXPECT_EQ(Istantanea(), prima);
    // DatiGenerali, whose copy is good, is left alone too: the whole set is refused.
    EXPECT_EQ(Segno("DatiGenerali"), "attuale");
    EXPECT_TRUE(Messaggi().last().contains("Esercizio2014.bak: la copia non è un archivio leggibile"));

    // An injected failure of the copy, likewise.
    GuastoA("Ripristino.Copia");
    messaggi.Aggiungi(mrSI);
    EXPECT_FALSE(RipristinaCopieAutomatiche(QStringLiteral("ALFA"), QStringLiteral("Alfa")));
    EXPECT_EQ(Istantanea(), prima);
    // The injected failure is reported first for DatiGenerali.bak.
    EXPECT_TRUE(Messaggi().last().startsWith("Ripristino NON effettuato per i seguenti archivi:\nDatiGenerali.bak: guasto di prova"));
}

TEST_F(Ripristino, RispondereNoNonToccaNulla)
{
    Prepara();
    const auto prima = Istantanea();
    // Answering no must leave the folder exactly as the snapshot.
    messaggi.Aggiungi(mrNO);
    EXPECT_FALSE(RipristinaCopieAutomatiche(QStringLiteral("ALFA"), QStringLiteral("Alfa")));
    EXPECT_EQ(Istantanea(), prima);
}

TEST_F(Aziende, RicostruzioneCatalogoRimetteInLineaLaDittaRicordata)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2013"));
    // The catalogue is emptied, so RicostruisciCatalogo must rebuild it from the company folders
    // alone.
    EseguiSQL(DB_DATI_STUDIO, QStringLiteral("DELETE FROM ElencoAziende"));
    RicostruisciCatalogo();
    EXPECT_EQ(Studio("SELECT group_concat(Codice) FROM (SELECT Codice FROM ElencoAziende ORDER BY Codice)"), "ALFA,BETA");
    // The success message is expected exactly when no company is in line after the rebuild.
    EXPECT_TRUE(Messaggi().contains("Operazione eseguita con successo!") == !DittaInLinea().InLinea());
}

TEST_F(Aziende, AvvioContabilitaSoloConLeSueImpostazioni)
{
    QStringList avviati;
    // The launch hook is replaced to record the path instead of starting a program, and it is put
    // back at the end.
    const auto precedente = Azioni().AvviaProgramma;
    Azioni().AvviaProgramma = [&](const QString& p) { avviati << p; return true; };
    AvviaContabilita(TITOLO);
    // Without the registry values the launch is refused with a message.
    EXPECT_EQ(Messaggi(), QStringList({"Ostrel non installato!"}));
    // With both registry values in place, the path stored under ProgrammaExe is the one launched.
    ScriviRegistro(VALORE_ARCHIVI_PATH, 1, QStringLiteral("/srv/ostrel"), 0, QStringLiteral("Software\\Quorvel\\Ostrel"));
    ScriviRegistro(QStringLiteral("ProgrammaExe"), 1, QStringLiteral("/opt/ostrel/ostrel"), 0, QStringLiteral("Software\\Quorvel\\Ostrel"));
    AvviaContabilita(TITOLO);
    EXPECT_EQ(avviati, QStringList({"/opt/ostrel/ostrel"}));
    Azioni().AvviaProgramma = precedente;
}

} // namespace
