// Paragraph files: the bytes written, the empty rule, replacing and reading back, and the
// three take operations with their messages.
#include "supporto_note.h"

#include "notes/TestiParagrafo.h"

#include <QFile>

using namespace qv;
using namespace qvtest;

namespace {

// Reads the raw bytes so the tests can check the exact encoding on disk. A file that cannot be
// opened gives the marker "<assente>", so a missing file fails a byte comparison instead of
// matching an empty array.
QByteArray Byte(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

using TestiParagrafo = EsercizioNote;

// The second text is shorter than the first, so the expected bytes also show that no tail of
// "Primo testo lungo" is left. The \r\n pair is kept as written, each accented letter becomes its
// two UTF-8 bytes, and the mark comes first. Reading back drops the mark and gives the text
// exactly.
TEST_F(TestiParagrafo, ATextIsWrittenAsUtf8AfterTheByteOrderMarkAndReplacesTheOldOne)
{
    const QString cFile = cartella.File("Premessa.txt");
    ScriviFileUtf8(cFile, QStringLiteral("Primo testo lungo"));
    ScriviFileUtf8(cFile, QStringLiteral("Società\r\nè qui"));
    EXPECT_EQ(Byte(cFile), QByteArray("\xEF\xBB\xBFSociet\xC3\xA0\r\n\xC3\xA8 qui"));
    EXPECT_EQ(LeggiFileUtf8(cFile), QStringLiteral("Società\r\nè qui"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(cartella.Percorso()).entryList(QDir::Files | QDir::Hidden), QStringList({"Premessa.txt"}));
}

// A full disk (a file size limit in a child process) takes only part of a long text: the save
// fails and the old file stays as it was.
TEST_F(TestiParagrafo, AFullDiskKeepsTheOldFile)
{
    const QString cFile = cartella.File("Premessa.txt");
    ScriviFileUtf8(cFile, QStringLiteral("Testo di prima"));
    // The old bytes are taken before the child runs, so the comparison below shows the failed save
    // left them untouched.
    const QByteArray prima = Byte(cFile);
    // The lambda returns 0 only when the write throws. "Testo lungo " is 12 characters, so
    // repeated 1000 times it is 12000 characters, well past the 4096 given as the limit. An exit
    // code of 1 would mean the save completed despite the limit.
    const int nUscita = InProcessoFiglio(
        [&] {
            try {
                ScriviFileUtf8(cFile, QStringLiteral("Testo lungo ").repeated(1000));
            } catch (const std::exception&) {
                return 0;
            }
            return 1;
        },
        4096);
    EXPECT_EQ(nUscita, 0);
    EXPECT_EQ(Byte(cFile), prima);
    // Only Premessa.txt is listed, with hidden files included, so the failed save leaves no
    // partial temporary file behind either.
    EXPECT_EQ(QDir(cartella.Percorso()).entryList(QDir::Files | QDir::Hidden), QStringList({"Premessa.txt"}));
}

TEST_F(TestiParagrafo, TextsWithoutLettersOrDigitsInTheirFirst250CharactersAreNotStored)
{
    struct Caso {
        const char* cNome;
        QString cTesto;
        bool lVuoto;
    };
    // These are the edges of the 250-character window. Taking 250 dashes first pushes "Parole
    // dopo" past the window, so that text counts as empty. Taking 249 dots then x puts a letter at
    // position 250, inside the window, so it is stored. "è à ù" alone counts as empty, so accented
    // letters do not satisfy the rule, while a single digit does.
    const Caso casi[] = {
        {"vuoto", QString(), true},
        {"spazi e a capo", QStringLiteral("  \r\n \t \r\n"), true},
        {"punteggiatura poi parole", QString(250, u'-') + QStringLiteral("Parole dopo"), true},
        {"lettere accentate", QStringLiteral("è à ù"), true},
        {"una cifra", QStringLiteral("--- 7 ---"), false},
        {"lettera al posto 250", QString(249, u'.') + u'x', false},
        {"minuscole", QStringLiteral("testo"), false},
    };
    // Each case first writes "testo precedente". The empty cases therefore show that an empty text
    // deletes a file that already exists, rather than just not creating one.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        EXPECT_EQ(TestoVuoto(c.cTesto), c.lVuoto);
        const QString cFile = cartella.File("Tag.txt");
        ScriviFileUtf8(cFile, QStringLiteral("testo precedente"));
        ScriviFileUtf8(cFile, c.cTesto);
        EXPECT_EQ(QFile::exists(cFile), !c.lVuoto);
        // After an empty text the file is gone, so reading it gives a null QString.
        EXPECT_EQ(LeggiFileUtf8(cFile), c.lVuoto ? QString() : c.cTesto);
    }
}

TEST_F(TestiParagrafo, ReadingTakesFilesWithoutTheMarkAndIgnoresMissingOrHiddenOnes)
{
    // Without the mark the bytes are still read as UTF-8.
    cartella.Scrivi("senza.txt", "Citt\xC3\xA0 senza segno");
    // A lone byte that is not valid UTF-8 comes back as the replacement character U+FFFD rather
    // than making the read fail.
    cartella.Scrivi("latino.txt", "Citt\xE0");
    cartella.Scrivi(".nascosto.txt", "\xEF\xBB\xBFnascosto");
    cartella.Scrivi("Maiuscole.TXT", "\xEF\xBB\xBFtrovato");
    EXPECT_EQ(LeggiFileUtf8(cartella.File("senza.txt")), QStringLiteral("Città senza segno"));
    EXPECT_EQ(LeggiFileUtf8(cartella.File("latino.txt")), QStringLiteral("Citt\uFFFD"));
    EXPECT_EQ(LeggiFileUtf8(cartella.File("assente.txt")), QString());
    // A dot-prefixed file is skipped by default and read only when the second argument is true.
    EXPECT_EQ(LeggiFileUtf8(cartella.File(".nascosto.txt")), QString());
    EXPECT_EQ(LeggiFileUtf8(cartella.File(".nascosto.txt"), true), QStringLiteral("nascosto"));
    // The lookup ignores case, so "maiuscole.txt" finds "Maiuscole.TXT".
    EXPECT_EQ(LeggiFileUtf8(cartella.File("maiuscole.txt")), QStringLiteral("trovato"));
    // Replacing goes to the file that is there, whatever the case of the name given.
    ScriviFileUtf8(cartella.File("maiuscole.txt"), QStringLiteral("nuovo"));
    EXPECT_EQ(Byte(cartella.File("Maiuscole.TXT")), QByteArray("\xEF\xBB\xBFnuovo"));
    EXPECT_FALSE(QFile::exists(cartella.File("maiuscole.txt")));
}

// A missing folder makes the write throw. Reading with the second argument true also throws, while
// a missing file read with the default argument just gives an empty string.
TEST_F(TestiParagrafo, AWriteThatCannotBeDoneIsAnError)
{
    EXPECT_THROW(ScriviFileUtf8(cartella.File("manca/Tag.txt"), QStringLiteral("testo")), std::runtime_error);
    EXPECT_THROW(LeggiFileUtf8(cartella.File("manca/Tag.txt"), true), std::runtime_error);
}

TEST_F(TestiParagrafo, TakingTheUsersOrTheProgramsBaseText)
{
    // Vuoto.txt holds only spaces after the mark, which the empty rule treats as no text. The
    // stale file in KXNIProg is there to be cleared by the program's take.
    cartella.Scrivi("NIUtente/Premessa.txt", "\xEF\xBB\xBFTesto dell'utente");
    cartella.Scrivi("NIUtente/Vuoto.txt", "\xEF\xBB\xBF   ");
    cartella.Scrivi("prog/NIProgramma/Premessa.txt", "\xEF\xBB\xBFTesto del programma");
    cartella.Scrivi("KXNIProg/Vecchio.txt", "vecchio");

    // Style 64 goes with the success message and 48 with "nothing to import". Each case expects
    // the function to return true only for 64.
    struct Caso {
        const char* cNome;
        bool (*preleva)(QString&, const QString&);
        QString cFile;
        QString cAtteso;
        int nStile;
        QString cMessaggio;
        QString cTitolo;
    };
    const QString ok = QStringLiteral("Operazione eseguita con successo!");
    const QString niente = QStringLiteral("Nessun testo da importare!");
    const QString utente = QStringLiteral("Prelievo Testi Base Utente");
    const QString programma = QStringLiteral("Prelievo Testi Base Programma");
    const Caso casi[] = {
        {"utente", PrelevaTestoBaseUtente, "Premessa.txt", "Testo dell'utente", 64, ok, utente},
        {"utente, file vuoto", PrelevaTestoBaseUtente, "Vuoto.txt", "precedente", 48, niente, utente},
        {"utente, file assente", PrelevaTestoBaseUtente, "Assente.txt", "precedente", 48, niente, utente},
        {"programma", PrelevaTestoBaseProgramma, "Premessa.txt", "Testo del programma", 64, ok, programma},
        {"programma, assente", PrelevaTestoBaseProgramma, "Assente.txt", "precedente", 48, niente, programma},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        // The text starts as "precedente", so a failed take shows it is left as it was.
        QString cTesto = QStringLiteral("precedente");
        const int n = messaggi.Quanti();
        EXPECT_EQ(c.preleva(cTesto, c.cFile), c.nStile == 64);
        EXPECT_EQ(cTesto, c.cAtteso);
        // This is an assert because each take must add exactly one message. Otherwise last() below
        // would check an earlier take's message.
        ASSERT_EQ(messaggi.Quanti(), n + 1);
        EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, c.cMessaggio);
        EXPECT_EQ(messaggi.Mostrati().last().nStile, c.nStile);
        EXPECT_EQ(messaggi.Mostrati().last().cTitolo, c.cTitolo);
    }
    // The work folder of the program's texts is refilled at every take.
    EXPECT_EQ(QDir(cartella.File("KXNIProg")).entryList(QDir::Files), QStringList({"Premessa.txt"}));
}

TEST_F(TestiParagrafo, ThePreviousYearIsFoundByItsEndDateWhateverItsCode)
{
    // A year from July to June whose predecessor carries a letter in its code.
    ApriDitta({{QStringLiteral("2014"), QDate(2014, 1, 1), QDate(2014, 12, 31)},
               {QStringLiteral("2015A"), QDate(2014, 7, 1), QDate(2015, 6, 30)},
               {QStringLiteral("2016"), QDate(2015, 7, 1), QDate(2016, 6, 30)}});
    // The folder is named after the year code, 2015A, with its letter. The lookup reaches it
    // through the end date 30 June 2015, the day before the current year's 1 July 2015 start.
    cartella.Scrivi("DIT/ROSSI/Documenti2015A/NI/Premessa.txt", "\xEF\xBB\xBFTesto del 2015A");
    const QString cTitolo = QStringLiteral("Prelievo Testi Base Anno Precedente");

    QString cTesto;
    EXPECT_TRUE(PrelevaTestoBaseAnnoPrecedente(cTesto, QStringLiteral("Premessa.txt")));
    EXPECT_EQ(cTesto, QStringLiteral("Testo del 2015A"));
    EXPECT_EQ(messaggi.Mostrati().last().nStile, 64);

    // The year is there, the text is not.
    EXPECT_FALSE(PrelevaTestoBaseAnnoPrecedente(cTesto, QStringLiteral("Altro.txt")));
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, QStringLiteral("Nessun testo da importare!"));
    EXPECT_EQ(messaggi.Mostrati().last().nStile, 48);
    EXPECT_EQ(messaggi.Mostrati().last().cTitolo, cTitolo);

    // No year ends the day before this one begins.
    DittaInLinea().dInizioEsercizio = QDate(2015, 8, 1);
    // Moving the start to 1 August makes the day before 31 July 2015, which no listed year ends
    // on. The take then fails with style 16 and leaves cTesto as the previous take left it.
    EXPECT_FALSE(PrelevaTestoBaseAnnoPrecedente(cTesto, QStringLiteral("Premessa.txt")));
    EXPECT_EQ(cTesto, QStringLiteral("Testo del 2015A"));
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio,
              QStringLiteral("L'esercizio precedente non è presente. NON è possibile importare il testo!"));
    EXPECT_EQ(messaggi.Mostrati().last().nStile, 16);
    EXPECT_EQ(messaggi.Mostrati().last().cTitolo, cTitolo);
    // No recordset is left open after the lookup, including on the failing path.
    EXPECT_TRUE(RecordsetAperti().isEmpty());
}

} // namespace
