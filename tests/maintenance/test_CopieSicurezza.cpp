// Backup sets and their restore on a temporary data folder: the round trip, what a set holds,
// the prompts of a failing copy, and the failures that must leave the data as they were.
#include "supporto_copie.h"

#include "platform/LibreriaArchivi.h"

#include <archive.h>
#include <archive_entry.h>

#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// Every message of an aborted backup starts with this text; when Abort is chosen it is also shown
// alone as the last message.
const QString INTERROTTA = QStringLiteral("Copia di sicurezza interrotta!");
// Every restore that stops before changing any data starts its message with this text; in the
// failed-swap test it is also the whole extra message after Abort.
const QString RIPRISTINO_INTERROTTO = QStringLiteral("Ripristino copie interrotto!");

class CopieSicurezza : public DatiCopie {
protected:
    // The entry names of group nGruppo in the set the last restore offered; QList::value gives an
    // empty group for an index out of range, so a missing group yields an empty list.
    QStringList Voci(int nGruppo) const
    {
        QStringList l;
        for (const VoceArchivio& v : scelta.offerti.gruppi.value(nGruppo).voci)
            l << v.cNome;
        return l;
    }
};

// The full round trip: back up, destroy both companies, the documents and the company list,
// restore everything, and expect every row, byte and date back.
TEST_F(CopieSicurezza, IlRipristinoRestituisceDatiEDocumentiComeErano)
{
    CreaDati();
    const QMap<QString, QString> prima = Dati();
    ASSERT_TRUE(Backup());
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'\n').toStdString();

    // The data are lost.
    for (const QString& c : {QStringLiteral("DIT/123"), QStringLiteral("DIT/AB-1"), QStringLiteral("DOC")})
        ASSERT_TRUE(QDir(cDati + c).removeRecursively());
    // Emptying ElencoAziende makes the restore rebuild the company list, which the last check of
    // this test reads back.
    ASSERT_TRUE(ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbProva")));
    EseguiSQL(QStringLiteral("dbProva"), QStringLiteral("DELETE FROM ElencoAziende"));
    ChiudiDatabase(QStringLiteral("dbProva"));

    scelta.cArchivio = Archivio();
    RipristinaCopiaDiSicurezza();
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'\n').toStdString();

    // The set as offered: its properties and groups, the code kept as listed.
    EXPECT_EQ(scelta.offerti.cTitolo, QStringLiteral("Titolo"));
    EXPECT_EQ(scelta.offerti.cNote, QStringLiteral("riga 1; riga 2"));
    EXPECT_EQ(scelta.offerti.cVersione, VersioneBackup());
    ASSERT_EQ(scelta.offerti.gruppi.size(), 3);
    EXPECT_EQ(scelta.offerti.gruppi[0].cDescrizione, QStringLiteral("Documenti standard"));
    EXPECT_EQ(scelta.offerti.gruppi[1].cDescrizione, QStringLiteral("Azienda 123 Società Uno & C. (tutti gli esercizi)"));
    EXPECT_EQ(scelta.offerti.gruppi[2].cDescrizione,
              QStringLiteral("Azienda AB-1 Bar dell'Angolo, s.n.c. (tutti gli esercizi)"));
    EXPECT_EQ(scelta.offerti.gruppi[2].cCodice, QStringLiteral("AB-1"));
    // No offered group is on disk any more, since their folders were removed above; compare the
    // all-true case in the next test.
    EXPECT_EQ(scelta.presenti, QList<bool>({false, false, false}));
    // Sorted because only the names matter here, not their group or order; the AB-1 company's
    // entries use AB1 in their names, while the group code above keeps the hyphen.
    QStringList voci = Voci(0) + Voci(1) + Voci(2);
    voci.sort();
    EXPECT_EQ(voci, QStringList({"{DITTA}{123}DatiGenerali.mdb", "{DITTA}{123}Esercizio2015.mdb",
                                 "{DITTA}{123}Esercizio2016.mdb", "{DITTA}{123}{ALLEGATI}bilancio.pdf",
                                 "{DITTA}{123}{DOC}{2015}verbale.rtf", "{DITTA}{123}{DOC}{2016}vuoto.txt",
                                 "{DITTA}{123}{NI}{2015}A.1.txt", "{DITTA}{123}{RAGIONESOCIALE}",
                                 "{DITTA}{AB1}DatiGenerali.mdb", "{DITTA}{AB1}Esercizio2016.mdb",
                                 "{DITTA}{AB1}{DOC}{}lettera.rtf", "{DITTA}{AB1}{RAGIONESOCIALE}",
                                 "{DOCUMENTI}Catalogo.mdb", "{DOCUMENTI}modello.rtf", "{DOCUMENTI}{NIUTENTE}base.txt"}));

    // Every database with the same rows, every document with the same bytes and date.
    EXPECT_EQ(Differenze(Dati(), prima), "");
    // The rebuilt list keeps each code exactly as expected here, leading spaces included, followed
    // by the name and its search key.
    EXPECT_EQ(ElencoAziende(), QStringList({"             123|Società Uno & C.|SOCIETUNOC",
                                            "AB-1|Bar dell'Angolo, s.n.c.|BARDELLANGOLOSNC"}));
}

TEST_F(CopieSicurezza, UnaDittaSostituitaRestaComeCodiceBak)
{
    CreaDati();
    ASSERT_TRUE(Backup());
    // Taken before the post-backup work, so it must match the restored 123 folder, not the .BAK
    // one.
    const QMap<QString, QString> salvati = Istantanea(cDit + QStringLiteral("123"));
    // Work done after the backup: the restore replaces it, and keeps it aside.
    cartella.Scrivi(QStringLiteral("dati/DIT/123/Allegati/nuovo.pdf"), "nuovo");
    cartella.Scrivi(QStringLiteral("dati/DOC/nuovo.rtf"), "nuovo");
    const QMap<QString, QString> modificati = Istantanea(cDit + QStringLiteral("123"));

    scelta.cArchivio = Archivio();
    // With lTutti off only groups 0 and 1 are restored (standard documents and company 123), so
    // AB-1 must stay untouched.
    scelta.lTutti = false;
    scelta.scelti = {0, 1};
    RipristinaCopiaDiSicurezza();

    // Every offered group now exists on disk.
    EXPECT_EQ(scelta.presenti, QList<bool>({true, true, true}));
    EXPECT_EQ(Differenze(Istantanea(cDit + QStringLiteral("123")), salvati), "");
    EXPECT_EQ(Differenze(Istantanea(cDit + QStringLiteral("123.BAK")), modificati), "");
    EXPECT_TRUE(QFileInfo::exists(cDati + QStringLiteral("DOC.BAK/nuovo.rtf")));
    EXPECT_FALSE(QFileInfo::exists(cDati + QStringLiteral("DOC/nuovo.rtf")));
    // The entry {DOCUMENTI}{NIUTENTE}base.txt comes back under DOC/NIUtente, so the restored DOC
    // folder is complete and not just the .BAK.
    EXPECT_TRUE(QFileInfo::exists(cDati + QStringLiteral("DOC/NIUtente/base.txt")));
    // A group not chosen is not touched, and no rebuilt folder is left behind.
    EXPECT_FALSE(QFileInfo::exists(cDit + QStringLiteral("AB-1.BAK")));
    // Exactly these three folders: no leftover staging or work folder next to the companies.
    EXPECT_EQ(QDir(cDit).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"123", "123.BAK", "AB-1"}));

    // A second restore keeps only one previous copy.
    RipristinaCopiaDiSicurezza();
    // The second restore moves aside what the first one wrote, which equals the saved set, so
    // 123.BAK no longer holds the post-backup work.
    EXPECT_EQ(Differenze(Istantanea(cDit + QStringLiteral("123.BAK")), salvati), "");
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'\n').toStdString();
}

// A restore that cannot finish reading its set leaves the data folder exactly as it was.
TEST_F(CopieSicurezza, UnRipristinoNonCompletatoNonCambiaIDati)
{
    CreaDati();
    ASSERT_TRUE(Backup());
    const QString cBuono = Archivio();
    QFile f(cBuono);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The good set's bytes, read once, are the source of the damaged and truncated variants below.
    const QByteArray buono = f.readAll();
    f.close();
    // Work written after the backup, so any partial restore would show up as a difference in the
    // snapshot.
    cartella.Scrivi(QStringLiteral("dati/DOC/nuovo.rtf"), "lavoro successivo");

    // A set whose entries do not stay in the work folder.
    const QString cOstile = Copie() + QStringLiteral("ostile.KXB");
    {
        // A hand-built set whose list names an entry two levels above the folder it is extracted
        // into.
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        archive_write_open_filename(a, QFile::encodeName(cOstile).constData());
        auto voce = [a](const char* cNome, const QByteArray& b) {
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, cNome);
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, b.size());
            archive_write_header(a, e);
            archive_write_data(a, b.constData(), size_t(b.size()));
            archive_entry_free(e);
        };
        // The declared size 5 matches the five bytes of "fuori", so only the name can be what gets
        // this set refused.
        voce("KXB-CONTENUTO.json",
             R"({"gruppi":[{"descrizione":"Documenti standard","codice":"","voci":[)"
             R"({"nome":"../../fuori.rtf","dimensione":5,"data":0},{"nome":"{DOCUMENTI}a.rtf","dimensione":1,"data":0}]}]})");
        voce("../../fuori.rtf", "fuori");
        voce("{DOCUMENTI}a.rtf", "a");
        archive_write_close(a);
        archive_write_free(a);
    }

    struct Caso {
        const char* cNome;
        QByteArray contenuto;  // empty: the good set, with the extraction failing half way
        const char* cAtteso;
    };
    // Every seventh byte in the middle third is flipped with 0x5A, keeping the size: for a
    // 900-byte set, bytes 300, 307 and so on up to 594 change.
    QByteArray rovinato = buono;
    for (qsizetype i = rovinato.size() / 3; i < rovinato.size() * 2 / 3; i += 7)
        rovinato[i] = char(rovinato[i] ^ 0x5A);
    const QList<Caso> casi = {
        {"interrotto a metà", {}, "estrazione interrotta"},
        {"danneggiato", rovinato, "non è leggibile"},
        {"troncato", buono.left(buono.size() / 2), "non è leggibile"},
        {"non è una copia", QByteArray("testo qualsiasi"), "non è leggibile"},
        {"voci fuori cartella", {}, "non ha un nome ammesso"},
    };
    // The number of entries in the good set, so the injected fault can start half way through its
    // extraction.
    int nVoci = 0;
    // The list is read by a lambda called at once, so its ContenutoArchivio lives only for the
    // loop.
    for (const GruppoArchivio& g : [&] {
             ContenutoArchivio c;
             LeggiContenutoArchivio(cBuono, c);
             return c.gruppi;
         }())
        nVoci += int(g.voci.size());

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        const QMap<QString, QString> prima = Istantanea(cDati);
        const QString cFile = Copie() + QStringLiteral("prova.KXB");
        QFile::remove(cFile);
        // An empty content writes no file here: the half-way case copies the good set below, and
        // the traversal case points at cOstile instead.
        if (!c.contenuto.isEmpty()) {
            QFile g(cFile);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(c.contenuto);
        }
        int nEstratte = 0;
        if (QByteArray(c.cNome) == "interrotto a metà") {
            QFile::copy(cBuono, cFile);
            // Every extraction after the first half fails: with 15 entries nVoci / 2 is 7, so the
            // eighth extraction and each one after it report a fault.
            ripristini.Sostituisci(ImpostaGuastoCopie, [&nEstratte, nVoci](OperazioneCopia o, const QString&) {
                return o == OperazioneCopia::Estrazione && ++nEstratte > nVoci / 2;
            });
        }
        scelta.cArchivio = QByteArray(c.cNome) == "voci fuori cartella" ? cOstile : cFile;
        RisposteMessaggi risposte;
        RipristinaCopiaDiSicurezza();
        // Cleared right after the restore so the fault does not reach the next case.
        ImpostaGuastoCopie({});

        EXPECT_EQ(Differenze(Istantanea(cDati), prima), "");
        // The work folder sits two levels below the test folder, so an entry named ../../fuori.rtf
        // that escaped it would land exactly here.
        EXPECT_FALSE(QFileInfo::exists(cartella.File(QStringLiteral("fuori.rtf"))));
        ASSERT_EQ(risposte.Quanti(), 1);
        const QString cTesto = risposte.Testi().constFirst();
        EXPECT_TRUE(cTesto.startsWith(RIPRISTINO_INTERROTTO)) << cTesto.toStdString();
        EXPECT_TRUE(cTesto.contains(QString::fromUtf8(c.cAtteso))) << cTesto.toStdString();
        // Every case must also say that no data was changed, and must use the closing title
        // checked on the next line.
        EXPECT_TRUE(cTesto.endsWith(QStringLiteral("Nessun dato è stato modificato."))) << cTesto.toStdString();
        EXPECT_EQ(risposte.Mostrati().constFirst().cTitolo, QStringLiteral("Fine"));
    }
}

TEST_F(CopieSicurezza, UnaCopiaAnnullataNonCambiaNulla)
{
    CreaDati();
    ASSERT_TRUE(Backup());
    const QMap<QString, QString> prima = Istantanea(cDati);
    for (bool lSceltoArchivio : {false, true}) {
        scelta.cArchivio = lSceltoArchivio ? Archivio() : QString();
        scelta.lTutti = false;
        scelta.scelti.clear();
        RipristinaCopiaDiSicurezza();
        EXPECT_EQ(Differenze(Istantanea(cDati), prima), "");
    }
    // Cancelling is silent: neither way shows any message.
    EXPECT_EQ(messaggi.Quanti(), 0);
}

// A database that another connection is writing is copied as last committed, whole.
TEST_F(CopieSicurezza, UnDatabaseApertoDaAltriSiRipristinaIntegro)
{
    CreaDati();
    const QString cEsercizio = RisolviPercorso(cDit + QStringLiteral("123/Esercizio2016.mdb"));
    sqlite3* altro = nullptr;
    // A second connection, independent of the program's own, holds an open write transaction on
    // the 2016 database during the backup.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(cEsercizio).constData(), &altro), SQLITE_OK);
    ConfiguraConnessione(altro);
    ASSERT_EQ(sqlite3_exec(altro,
                           "BEGIN; INSERT INTO DatiDitta (RagioneSociale) VALUES ('Non confermata');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The rows as last committed, read while the insert is still pending; the restored database
    // must hold exactly these.
    const QStringList confermate = RigheDatabase(cEsercizio);

    const bool ok = Backup();
    // Rolled back and closed before the assertion, so a failed backup does not leave the
    // connection open.
    sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(altro);
    ASSERT_TRUE(ok) << messaggi.Testi().join(u'\n').toStdString();

    ASSERT_TRUE(QDir(cDit + QStringLiteral("123")).removeRecursively());
    scelta.cArchivio = Archivio();
    RipristinaCopiaDiSicurezza();
    // The restored file must be a whole database, not a copy caught mid-write.
    EXPECT_EQ(Leggi(cEsercizio, "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(RigheDatabase(cEsercizio), confermate);
}

// A file that cannot be copied: Retry tries again, Ignore leaves the company out, Abort ends
// the whole backup without an archive.
TEST_F(CopieSicurezza, LaCopiaCheNonRiesceChiedeCosaFare)
{
    CreaDati();
    struct Caso {
        const char* cNome;
        QList<int> risposte;
        bool lRiuscita;
        QStringList gruppi;
    };
    const QList<Caso> casi = {
        {"riprova", {mrRiprova}, true, {"Azienda 123", "Azienda AB-1"}},
        {"ignora", {mrIgnora}, true, {"Azienda AB-1"}},
        {"interrompi", {mrInterrompi}, false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        QFile::remove(Archivio());
        int nTentativi = 0;
        // Only the first copy attempt of 123/Esercizio2015.mdb fails, because nTentativi++ == 0
        // holds once, so Retry succeeds on its second try.
        ripristini.Sostituisci(ImpostaGuastoCopie, [&nTentativi](OperazioneCopia o, const QString& p) {
            return o == OperazioneCopia::Copia && p.endsWith(QLatin1String("123/Esercizio2015.mdb")) && nTentativi++ == 0;
        });
        RisposteMessaggi risposte(c.risposte);
        EXPECT_EQ(EseguiCopiaDiSicurezza(QStringLiteral("T"), Copie(), QString(), true, false, Ditte()), c.lRiuscita);
        QStringList attese = {QStringLiteral(
            "Errore durante il backup dell'azienda 123: se si lavora in ambiente di rete verificare che nessun altro "
            "utente utilizzi l'azienda specificata.\r\n\r\nSe si desidera ritentare il backup selezionare RIPROVA, per "
            "ignorare il backup dell'azienda 123 selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare "
            "completamente l'operazione di copia di sicurezza.")};
        // Abort shows a second message, the bare backup-aborted text.
        if (!c.lRiuscita)
            attese << INTERROTTA;
        EXPECT_EQ(risposte.Testi(), attese);
        // The prompt offers Abort, Retry and Ignore as a warning.
        EXPECT_EQ(risposte.Mostrati().constFirst().nStile, msInterrompiRiprovaIgnora | msAttenzione);
        EXPECT_EQ(risposte.Mostrati().constFirst().cTitolo, QStringLiteral("Avvertimento"));
        ContenutoArchivio contenuto;
        EXPECT_EQ(LeggiContenutoArchivio(Archivio(), contenuto), c.lRiuscita);
        QStringList gruppi;
        for (const GruppoArchivio& g : contenuto.gruppi)
            gruppi << g.cDescrizione.section(u' ', 0, 1);
        EXPECT_EQ(gruppi, c.gruppi);
        // Whatever the end, no staged copy of a company's databases stays in the temporary folder.
        EXPECT_EQ(QDir(cartella.File(QStringLiteral("tmp")))
                      .entryList({QStringLiteral("{DITTA}*"), QStringLiteral("{DOCUMENTI}*"), QStringLiteral("~kx*")},
                                 QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// Failures that would have produced a wrong or missing set are reported, not passed over.
TEST_F(CopieSicurezza, UnaCopiaImpossibileLoDice)
{
    CreaDati();
    // Two codes that share their entry prefix.
    CreaDitta(QStringLiteral("AB1"), {QStringLiteral("2016")}, {{QStringLiteral("2016"), {QStringLiteral("Altra")}}});
    QList<RigaElencoAziende> elenco = Ditte();
    elenco.append({true, QStringLiteral("AB1"), QStringLiteral("Altra")});
    EXPECT_FALSE(EseguiCopiaDiSicurezza(QStringLiteral("T"), Copie(), QString(), true, false, elenco));
    // The refusal comes before anything is written: no archive appears.
    EXPECT_FALSE(QFileInfo::exists(Archivio()));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().constFirst().startsWith(INTERROTTA));
    EXPECT_TRUE(messaggi.Testi().constFirst().contains(QStringLiteral("'AB-1' e 'AB1'")));

    // A destination that cannot take the archive: an older set there stays as it was.
    cartella.Scrivi(QStringLiteral("sola/Quadrelvisto.KXB"), "vecchia");
    // Read and execute only for the owner, so no new file can be created inside; manca/ does not
    // exist at all.
    QFile::setPermissions(cartella.File(QStringLiteral("sola")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ImpostaGuastoCopie({});
    for (const QString& cDestinazione : {cartella.File(QStringLiteral("manca/")), cartella.File(QStringLiteral("sola/"))}) {
        RisposteMessaggi risposte;
        const bool lScritto = EseguiCopiaDiSicurezza(QStringLiteral("T"), cDestinazione, QString(), false, true, {});
        // Permissions do not stop the superuser, so only then is a written archive accepted.
        if (lScritto && ::geteuid() == 0)
            continue;  // the superuser writes anywhere
        EXPECT_FALSE(lScritto);
        ASSERT_EQ(risposte.Quanti(), 1);
        EXPECT_TRUE(risposte.Testi().constFirst().startsWith(INTERROTTA + QStringLiteral("\r\n\r\nImpossibile scrivere")));
    }
    // Write permission is given back so the older set can be read and the folder removed
    // afterwards.
    QFile::setPermissions(cartella.File(QStringLiteral("sola")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile vecchia(cartella.File(QStringLiteral("sola/Quadrelvisto.KXB")));
    ASSERT_TRUE(vecchia.open(QIODevice::ReadOnly));
    // Under the superuser the older set may have been replaced, so its content is checked only for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(vecchia.readAll(), QByteArray("vecchia"));
    }
}

// The archive library is loaded at the first backup or restore: on a machine without it both
// say so at once, in words, and touch nothing.
TEST_F(CopieSicurezza, SenzaLaLibreriaDegliArchiviLoDiceSubito)
{
    CreaDati();
    ASSERT_TRUE(Backup());
    const QMap<QString, QString> prima = Dati();
    Ripristini r;
    // The archive library is pointed at a file that does not exist; r.Esegui() below undoes this
    // before the last backup.
    r.Sostituisci(ImpostaFileLibreriaArchivi, QStringLiteral("libquadrelvisto-assente.so.0"));
    const QString cManca = QStringLiteral("la libreria per gli archivi compressi (libquadrelvisto-assente.so.0) non è "
                                          "installata su questo computer o non si può caricare: va installato il "
                                          "pacchetto libarchive13 (");
    QFile::remove(Archivio());

    EXPECT_FALSE(EseguiCopiaDiSicurezza(QStringLiteral("T"), Copie(), QString(), true, true, Ditte()));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().constFirst().startsWith(INTERROTTA + QStringLiteral("\r\n\r\nImpossibile eseguire la copia di "
                                                                                      "sicurezza: ") + cManca))
        << messaggi.Testi().constFirst().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Archivio()));

    scelta.cArchivio = Archivio();
    RipristinaCopiaDiSicurezza();
    // The count is cumulative: the restore adds the second message, right after the backup's one.
    ASSERT_EQ(messaggi.Quanti(), 2);
    EXPECT_TRUE(messaggi.Testi().constLast().startsWith(RIPRISTINO_INTERROTTO + QStringLiteral("\r\n\r\nImpossibile leggere "
                                                                                                "le copie di sicurezza: ") + cManca))
        << messaggi.Testi().constLast().toStdString();
    EXPECT_EQ(Differenze(Dati(), prima), "");

    // With the library back the same backup is written.
    r.Esegui();
    EXPECT_TRUE(Backup());
    EXPECT_TRUE(QFileInfo::exists(Archivio()));
}

// The swap that fails half way puts the previous company back in its place.
TEST_F(CopieSicurezza, UnoScambioFallitoRimetteLaDittaAlSuoPosto)
{
    CreaDati();
    ASSERT_TRUE(Backup());
    cartella.Scrivi(QStringLiteral("dati/DIT/123/Allegati/nuovo.pdf"), "nuovo");
    // The snapshot includes the new file, so a failed swap must leave company 123 as it is now,
    // not as the set holds it.
    const QMap<QString, QString> prima = Istantanea(cDit);
    const QStringList elenco = ElencoAziende();
    scelta.cArchivio = Archivio();
    scelta.lTutti = false;
    scelta.scelti = {1};
    for (int nRisposta : {int(mrIgnora), int(mrInterrompi)}) {
        SCOPED_TRACE(nRisposta);
        // Only renaming folder 123 fails, the step that moves the current company aside before the
        // restored one takes its place.
        ripristini.Sostituisci(ImpostaGuastoCopie, [this](OperazioneCopia o, const QString& p) {
            return o == OperazioneCopia::Rinomina && p == cDit + QStringLiteral("123");
        });
        RisposteMessaggi risposte({nRisposta});
        RipristinaCopiaDiSicurezza();
        ImpostaGuastoCopie({});
        // Whether Ignore or Abort, the company folder and the company list must end as they were
        // before the swap.
        EXPECT_EQ(Differenze(Istantanea(cDit), prima), "");
        EXPECT_EQ(ElencoAziende(), elenco);
        ASSERT_GE(risposte.Quanti(), 1);
        EXPECT_TRUE(risposte.Testi().constFirst().startsWith(QStringLiteral("Errore durante il ripristino dell'azienda 123: ")));
        // Ignore shows only the error; Abort adds the bare restore-aborted text after it.
        EXPECT_EQ(risposte.Testi().mid(1),
                  nRisposta == mrInterrompi ? QStringList({RIPRISTINO_INTERROTTO}) : QStringList());
    }
}

} // namespace
