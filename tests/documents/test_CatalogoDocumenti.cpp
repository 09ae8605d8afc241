// The document catalogues: file names of titles, the title rules and their messages, storing,
// renaming and deleting rows with their files (the previous state kept on every failure), the
// skeleton and the macro test sheet, and the processed documents made from standard ones.
#include "supporto_documenti.h"

#include "core/kxCartellaDati.h"
#include "core/kxRichText.h"
#include "core/kxTransazione.h"

#include <QFileInfo>

#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// Fixture for the standard catalogue, adding Nuovo to store a document together with its file.
class Catalogo : public AmbienteDocumenti {
protected:
    // Stores a new standard document whose content is the skeleton, so both the row and its RTF
    // file exist. The returned copy carries the nID the save gave it, which the tests use for
    // later lookups and saves.
    DocumentoCatalogo Nuovo(const QString& cTitolo, int nNumero = 1, const QString& cNote = QString())
    {
        DocumentoCatalogo d;
        d.nNumeroOrdine = nNumero;
        d.cTitolo = cTitolo;
        d.cNote = cNote;
        const QByteArray b = ScheletroDocumento();
        SalvaDocumento(CatalogoStandard(), d, QString(), &b);
        return d;
    }
};

// Letters are uppercased and spaces, punctuation and accented letters are dropped. "Nota della
// società" loses its final à and gives NOTADELLASOCIET; a title of only such characters gives an
// empty name.
TEST(NomiDocumenti, TitlesGiveUpperCaseLettersAndDigitsOnly)
{
    const struct {
        const char* cTitolo;
        const char* cNome;
    } casi[] = {
        {"Verbale d'assemblea 2015", "VERBALEDASSEMBLEA2015"},
        {"Nota della società", "NOTADELLASOCIET"},
        {"Lettera al cliente n. 1", "LETTERAALCLIENTEN1"},
        {"  bilancio-2015 ", "BILANCIO2015"},
        {"-- !", ""},
        {"àè", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NomeFileDocumento(QString::fromUtf8(c.cTitolo)), QString::fromLatin1(c.cNome)) << c.cTitolo;
}

// Two files are planted first: one that the title "Bilancio 2015" maps to, and one whose name
// differs from "temporaneo" only in case.
TEST_F(Catalogo, TitleRulesGiveTheFirstFailingMessageOnCardsAndTheLastOneInTheWizard)
{
    Scrivi(Cartella() + QStringLiteral("BILANCIO2015.rtf"), "{\\rtf1 x}");
    Scrivi(Cartella() + QStringLiteral("Temporaneo.RTF"), "{\\rtf1 x}");
    // The first three texts are the card's messages, the next two the wizard's; the short-name
    // text is the same for both.
    const QString esiste = QStringLiteral("File già esistente. Specificare un altro nome file.");
    const QString corto = QStringLiteral("Nome file non consentito! Lunghezza minima 2 caratteri.");
    const QString riservato = QStringLiteral("Nome file non consentito!");
    const QString wEsiste = QStringLiteral("Documento già esistente: specificare un altro nome da assegnare!");
    const QString wRiservato = QStringLiteral("Nome file non consentito: specificare un altro nome da assegnare!");
    const struct {
        const char* cTitolo;
        const char* cCaricato;
        QString cScheda;
        QString cWizard;
    } casi[] = {
        {"Bilancio 2015", "", esiste, wEsiste},
        {"bilancio-2015", "", esiste, wEsiste},
        // The row's own file does not count against it.
        {"Bilancio, 2015", "BILANCIO2015", QString(), wEsiste},
        {"-- !", "", corto, corto},
        {"àè", "", corto, corto},
        {"x", "", corto, corto},
        {"elaborato.", "", riservato, wRiservato},
        // An existing file of a reserved name: the card stops at the first rule, the wizard
        // reports the last.
        {"temporaneo", "", esiste, wRiservato},
        {"Lettera al cliente", "", QString(), QString()},
    };
    // The card check is given the name of the row being edited; the wizard check has none, so a
    // row's own file counts against it there.
    for (const auto& c : casi) {
        const QString t = QString::fromUtf8(c.cTitolo);
        EXPECT_EQ(VerificaTitoloDocumento(Cartella(), t, QString::fromLatin1(c.cCaricato)), c.cScheda) << c.cTitolo;
        EXPECT_EQ(VerificaTitoloNuovoDocumento(Cartella(), t), c.cWizard) << c.cTitolo;
    }
}

// The next number is the highest plus one, so 3 and 7 give 8. RigaConNumero skips the ID it is
// given. Once the highest is 32767 no next number is given and an ErroreDocumento is thrown.
TEST_F(Catalogo, NumbersFollowTheHighestAndAreFoundForOtherRowsOnly)
{
    EXPECT_EQ(ProssimoNumeroOrdine(CatalogoStandard()), 1);
    const DocumentoCatalogo a = Nuovo(QStringLiteral("Primo"), 3);
    Nuovo(QStringLiteral("Secondo"), 7);
    EXPECT_EQ(ProssimoNumeroOrdine(CatalogoStandard()), 8);
    EXPECT_EQ(RigaConNumero(CatalogoStandard(), 3), a.nID);
    EXPECT_FALSE(RigaConNumero(CatalogoStandard(), 3, a.nID));
    EXPECT_FALSE(RigaConNumero(CatalogoStandard(), 4));
    EseguiSQL(DB_DOCUMENTI, QStringLiteral("UPDATE CatalogoDocumenti SET NumeroOrdine = 32767"));
    EXPECT_THROW(ProssimoNumeroOrdine(CatalogoStandard()), ErroreDocumento);
}

TEST_F(Catalogo, ANewStandardDocumentGetsItsSkeletonAndARetitleRenamesItsFile)
{
    DocumentoCatalogo d = Nuovo(QStringLiteral("Verbale d'assemblea"), 1, QStringLiteral("nota"));
    EXPECT_EQ(File(Cartella()), QStringList{"VERBALEDASSEMBLEA.rtf"});
    // The file holds the skeleton byte for byte.
    EXPECT_EQ(Leggi(Cartella() + QStringLiteral("VERBALEDASSEMBLEA.rtf")), ScheletroDocumento());
    // The skeleton is the core builder's.
    ASSERT_TRUE(CreaDocumentoRtf(Cartella() + QStringLiteral("x.txt"), QString()));
    EXPECT_EQ(Leggi(Cartella() + QStringLiteral("x.txt")), ScheletroDocumento());
    QFile::remove(Cartella() + QStringLiteral("x.txt"));

    const DocumentoCatalogo letto = LeggiDocumento(CatalogoStandard(), d.nID);
    EXPECT_EQ(letto.cTitolo, QStringLiteral("Verbale d'assemblea"));
    EXPECT_EQ(letto.cNote, QStringLiteral("nota"));

    // Only punctuation changes: same file.
    d.cTitolo = QStringLiteral("Verbale d assemblea!");
    SalvaDocumento(CatalogoStandard(), d, QStringLiteral("VERBALEDASSEMBLEA"));
    EXPECT_EQ(File(Cartella()), QStringList{"VERBALEDASSEMBLEA.rtf"});
    // A title with other letters and digits renames the file. The listing holds only the new name,
    // so the old file is gone.
    d.cTitolo = QStringLiteral("Verbale 2025");
    SalvaDocumento(CatalogoStandard(), d, QStringLiteral("VERBALEDASSEMBLEA"));
    EXPECT_EQ(File(Cartella()), QStringList{"VERBALE2025.rtf"});
    EXPECT_EQ(LeggiDocumento(CatalogoStandard(), d.nID).cTitolo, QStringLiteral("Verbale 2025"));
}

TEST_F(Catalogo, ARowWhoseFileIsMissingCanStillBeChangedAndDeleted)
{
    // The file is removed first; later saves, a retitle and the delete must still succeed on the
    // row alone.
    DocumentoCatalogo d = Nuovo(QStringLiteral("Lettera"), 1);
    QFile::remove(Cartella() + QStringLiteral("LETTERA.rtf"));
    d.cNote = QStringLiteral("cambiata");
    d.nNumeroOrdine = 5;
    SalvaDocumento(CatalogoStandard(), d, QStringLiteral("LETTERA"));
    EXPECT_EQ(LeggiDocumento(CatalogoStandard(), d.nID).nNumeroOrdine, 5);
    d.cTitolo = QStringLiteral("Lettera nuova");
    SalvaDocumento(CatalogoStandard(), d, QStringLiteral("LETTERA"));
    EXPECT_EQ(LeggiDocumento(CatalogoStandard(), d.nID).cTitolo, QStringLiteral("Lettera nuova"));
    // An empty string means the delete succeeded.
    EXPECT_EQ(EliminaDocumento(CatalogoStandard(), d.nID), QString());
    EXPECT_EQ(Righe(DB_DOCUMENTI), 0);
}

TEST_F(Catalogo, AFailedStoreLeavesTheRowAndTheFilesAsTheyWere)
{
    DocumentoCatalogo d = Nuovo(QStringLiteral("Lettera"), 1);
    // The row goes away under the card: the retitle must not rename the file.
    {
        // A copy is saved after its row is deleted. The save throws and LETTERA.rtf stays under
        // its old name.
        DocumentoCatalogo altro = d;
        EseguiSQL(DB_DOCUMENTI, QStringLiteral("DELETE FROM CatalogoDocumenti"));
        altro.cTitolo = QStringLiteral("Altra lettera");
        EXPECT_THROW(SalvaDocumento(CatalogoStandard(), altro, QStringLiteral("LETTERA")), ErroreDocumento);
        EXPECT_EQ(File(Cartella()), QStringList{"LETTERA.rtf"});
    }
    // A failing commit after the rename puts the file back; a new row's file goes with it.
    d = Nuovo(QStringLiteral("Lettera due"), 2);
    // A trigger aborting every UPDATE makes the row update fail after the file rename. The title
    // stays, the old file returns and the new name is absent.
    const QString cSchema = QStringLiteral("CREATE TRIGGER Rifiuta BEFORE UPDATE ON CatalogoDocumenti "
                                           "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    EseguiSQL(DB_DOCUMENTI, cSchema);
    d.cTitolo = QStringLiteral("Lettera tre");
    EXPECT_THROW(SalvaDocumento(CatalogoStandard(), d, QStringLiteral("LETTERADUE")), ErroreDocumento);
    EXPECT_EQ(LeggiDocumento(CatalogoStandard(), d.nID).cTitolo, QStringLiteral("Lettera due"));
    EXPECT_TRUE(QFileInfo::exists(Cartella() + QStringLiteral("LETTERADUE.rtf")));
    EXPECT_FALSE(QFileInfo::exists(Cartella() + QStringLiteral("LETTERATRE.rtf")));
    // A new row whose file cannot be written leaves no row.
    QDir(Cartella()).mkdir(QStringLiteral("BLOCCATO.rtf.tmp"));
    const int n = Righe(DB_DOCUMENTI);
    QFile(Cartella()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    DocumentoCatalogo e;
    e.nNumeroOrdine = 9;
    e.cTitolo = QStringLiteral("Bloccato");
    const QByteArray b = ScheletroDocumento();
    // Checked only if the permission change really took effect, since a user that ignores
    // permission bits could still write there.
    if (!QFileInfo(Cartella()).isWritable()) {
        EXPECT_THROW(SalvaDocumento(CatalogoStandard(), e, QString(), &b), ErroreDocumento);
        EXPECT_EQ(Righe(DB_DOCUMENTI), n);
    }
    // Write permission is given back so teardown and later tests can use the folder.
    QFile(Cartella()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Catalogo, DeletingRemovesTheRowThenItsFile)
{
    const DocumentoCatalogo a = Nuovo(QStringLiteral("Lettera"), 1);
    const DocumentoCatalogo b = Nuovo(QStringLiteral("Verbale"), 2);
    EXPECT_EQ(EliminaDocumento(CatalogoStandard(), a.nID), QString());
    EXPECT_EQ(File(Cartella()), QStringList{"VERBALE.rtf"});
    EXPECT_EQ(Righe(DB_DOCUMENTI), 1);
    // A row that cannot be deleted keeps its file.
    EseguiSQL(DB_DOCUMENTI, QStringLiteral("CREATE TRIGGER NoDel BEFORE DELETE ON CatalogoDocumenti "
                                           "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(EliminaDocumento(CatalogoStandard(), b.nID), ErroreDocumento);
    EXPECT_EQ(File(Cartella()), QStringList{"VERBALE.rtf"});
    EXPECT_EQ(Righe(DB_DOCUMENTI), 1);
}

// Same catalogue fixture with the demonstration company in line, so dbEsercizio is open.
class CatalogoDitta : public Catalogo {
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        Ditta();
    }
};

TEST_F(CatalogoDitta, TheTestSheetListsTheYearsMacrosAndTheThreeSampleLines)
{
    // Macro is emptied so the sheet holds only the three fixed CEE_ lines.
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("DELETE FROM Macro"));
    const QString cVuoto = QStringLiteral("{\\rtf\\ansi\r\n{\\header \\qc {}\\par}\r\n{\\footer \\qc {}}\r\n[@INIZIODOCUMENTO]\\par\r\n"
                                          "Valore della produzione: \\par [@CEE_/1EC.A] \\par \\par\r\n"
                                          "[@CEE_/2EC.A] \\par \\par\r\n[@CEE_/3EC.A] \\par \\par\r\n\r\n}");
    EXPECT_EQ(QString::fromLatin1(FoglioProvaMacro()), cVuoto);
    // A TAB_ row, a CEE_ row, a row with empty CodiceInterno and a row coded '010'. The expected
    // text shows each tag as CodiceInterno plus CodiceMacro, so '010' and '2' give [@0102].
    // Between INIZIODOCUMENTO and the fixed lines, only the TAB_ and '010' rows appear.
    EseguiSQL(QStringLiteral("dbEsercizio"),
              QStringLiteral("INSERT INTO Macro (Sequenza, CodiceMacro, CodiceInterno, Titolo) VALUES "
                             "(1, 'Soci', 'TAB_', 'Elenco soci'), (2, '/1', 'CEE_', 'Conto'), (3, 'X', '', 'Vuoto'), "
                             "(4, '2', '010', 'Ragione sociale')"));
    const QString c = QString::fromLatin1(FoglioProvaMacro());
    EXPECT_TRUE(c.contains(QStringLiteral("[@INIZIODOCUMENTO]\\par\r\nElenco soci: \\par [@TAB_Soci] \\par \\par\r\n"
                                          "Ragione sociale: \\par [@0102] \\par \\par\r\nValore della produzione")))
        << c.toStdString();
}

TEST_F(CatalogoDitta, AProcessedDocumentIsTheExpandedStandardOneNumberedAfterTheLast)
{
    DocumentoCatalogo s;
    s.nNumeroOrdine = 1;
    s.cTitolo = QStringLiteral("Lettera accompagnatoria");
    const QByteArray base = "{\\rtf\\ansi\r\n[@INIZIODOCUMENTO]Spett. [@0102] \\par esercizio [@0180]\r\n}";
    // The base document carries two tags, which the processed copy must expand.
    SalvaDocumento(CatalogoStandard(), s, QString(), &base);

    const CatalogoDocumento cat = CatalogoElaborati();
    const QString cTesto = CreaDocumentoElaborato(QStringLiteral("Lettera al cliente n. 1"), QStringLiteral("n"), s.cTitolo);
    // No tag of the form [@ is left in the result.
    EXPECT_FALSE(cTesto.contains(QStringLiteral("[@")));
    const QString cNome = LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT RagioneSociale FROM DatiDitta"))
                              .first().value(0).toString();
    ASSERT_FALSE(cNome.isEmpty());
    // The company name goes in through RtfTesto, the same conversion the expected text uses.
    EXPECT_TRUE(cTesto.contains(QStringLiteral("Spett. ") + RtfTesto(cNome))) << cTesto.toStdString();
    // The file is the returned text as Latin-1 bytes, saved in the processed catalogue's folder
    // under NomeFileDocumento of the title.
    EXPECT_EQ(Leggi(cat.cCartella + QStringLiteral("LETTERAALCLIENTEN1.rtf")), cTesto.toLatin1());
    auto righe = LeggiRigheCampi(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT * FROM CatalogoDocumenti"));
    ASSERT_EQ(righe.size(), 1);
    // NomeFile holds the title as typed, not the derived file name.
    EXPECT_EQ(righe[0].Testo(QStringLiteral("NomeFile")), QStringLiteral("Lettera al cliente n. 1"));
    EXPECT_EQ(righe[0][QStringLiteral("NumeroOrdine")].toInt(), 1);

    // Without a base: the empty document, numbered 2.
    EXPECT_EQ(CreaDocumentoElaborato(QStringLiteral("Vuoto"), QString(), QString()), QStringLiteral("{\\rtf\\ansi\r\n}"));
    EXPECT_EQ(LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT max(NumeroOrdine) FROM CatalogoDocumenti"))
                  .first().value(0).toInt(), 2);
}

TEST_F(CatalogoDitta, AFailedCreationLeavesNeitherRowNorFile)
{
    const CatalogoDocumento cat = CatalogoElaborati();
    // The standard document's file is missing.
    DocumentoCatalogo s;
    s.nNumeroOrdine = 1;
    s.cTitolo = QStringLiteral("Senza file");
    // Saved with no content pointer, so the row exists but its file does not, which gives the
    // missing-file message below.
    SalvaDocumento(CatalogoStandard(), s, QString());
    try {
        CreaDocumentoElaborato(QStringLiteral("Prova"), QString(), s.cTitolo);
        ADD_FAILURE();
    } catch (const ErroreDocumento& e) {
        EXPECT_EQ(e.Messaggio(), QStringLiteral("Il file del documento standard \"Senza file\" non esiste!"));
    }
    // The row cannot be stored.
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("CREATE TRIGGER NoIns BEFORE INSERT ON CatalogoDocumenti "
                                                           "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(CreaDocumentoElaborato(QStringLiteral("Prova"), QString(), QString()), ErroreDocumento);
    EXPECT_EQ(File(cat.cCartella), QStringList{});
    EXPECT_EQ(Righe(QStringLiteral("dbEsercizio")), 0);
}

// A processed document cut short at each step of its save: at the next opening of the catalogue
// the row has its file or neither is there, and the same title can be created again.
TEST_F(CatalogoDitta, ANewDocumentStoppedMidwayIsWholeOrAbsentAtTheNextOpening)
{
    const CatalogoDocumento cat = CatalogoElaborati();
    const QString cTitolo = QStringLiteral("Verbale");
    const QStringList intero{QStringLiteral("VERBALE.rtf")};
    // Hidden files are listed too, so any leftover file would show up.
    const auto tutti = [&] { return QDir(cat.cCartella).entryList(QDir::Files | QDir::Hidden); };
    const struct {
        const char* cPasso;
        int nRighe;
    } casi[] = {{"SalvaDocumento.File", 0}, {"SalvaDocumento.Confermato", 1}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cPasso);
        // The save runs in a child process, so _exit(77) ends only the child, skipping destructors
        // like a crash would. The parent then looks at what is on disk.
        const int rc = InProcessoFiglio([&] {
            ImpostaPuntoControllo([&](const QString& p) {
                if (p == QLatin1String(c.cPasso))
                    ::_exit(77);
            });
            CreaDocumentoElaborato(cTitolo, QString(), QString());
            return 0;
        });
        ASSERT_EQ(rc, 77);
        // The title is free again exactly when no row survived.
        EXPECT_EQ(VerificaTitoloNuovoDocumento(CatalogoElaborati().cCartella, cTitolo).isEmpty(), c.nRighe == 0);
        EXPECT_EQ(Righe(QStringLiteral("dbEsercizio")), c.nRighe);
        EXPECT_EQ(tutti(), c.nRighe ? intero : QStringList());
        // After a stop that left nothing, the same title can be created again and leaves exactly
        // its file.
        if (c.nRighe == 0) {
            CreaDocumentoElaborato(cTitolo, QString(), QString());
            EXPECT_EQ(tutti(), intero);
        }
        // Row and file are removed so the next case starts from an empty catalogue.
        EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("DELETE FROM CatalogoDocumenti"));
        QFile::remove(cat.cCartella + intero.first());
    }
}

} // namespace
