// The base texts shipped with the program: each a paragraph file of a notes tag, with content,
// whose macros all resolve in a year in line.
#include "supporto_note.h"

#include "notes/SostituzioneMacro.h"
#include "notes/TestiParagrafo.h"

#include <QFile>

using namespace qv;
using namespace qvtest;

namespace {

using TestiBaseProgramma = EsercizioNote;

TEST_F(TestiBaseProgramma, EveryShippedTextIsAParagraphFileWhoseMacrosResolve)
{
    ApriDitta2015();
    // A company data row is present while the shipped texts are substituted.
    Esegui("INSERT INTO DatiDittaCee (TipoAmministrazione, Amministratore, CapitaleSociale, DescrizioneAttivita) "
           "VALUES (0, 'Anna Bianchi', 10000, 'Commercio')");
    const QDir d(QStringLiteral(QV_TESTI_BASE));
    const QStringList file = d.entryList({QStringLiteral("*.txt")}, QDir::Files);
    // At least ten files are required, so an empty or wrong folder cannot pass the loop vacuously.
    ASSERT_GE(file.size(), 10);
    for (const QString& f : file) {
        SCOPED_TRACE(f.toStdString());
        QFile q(d.filePath(f));
        ASSERT_TRUE(q.open(QIODevice::ReadOnly));
        const QByteArray b = q.readAll();
        // Each file starts with a BOM. Decoding and re-encoding the rest must give back the same
        // bytes, otherwise it is not valid UTF-8.
        EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(QString::fromUtf8(b.mid(3)).toUtf8(), b.mid(3)) << "not valid UTF-8";
        const QString t = LeggiFileUtf8(d.filePath(f));
        EXPECT_FALSE(TestoVuoto(t));
        // Line breaks as the editors write them.
        EXPECT_EQ(t.count(u'\n'), t.count(QStringLiteral("\r\n")));
        const QString s = SostituisciMacroTesto(t);
        EXPECT_FALSE(s.contains(QStringLiteral("MACRO NON TROVATA"))) << s.toStdString();
        // No macro may remain unresolved, nor any stray @@.
        EXPECT_FALSE(s.contains(QStringLiteral("@@"))) << s.toStdString();
    }
}

TEST_F(TestiBaseProgramma, TheProgramsTextIsTakenFromTheShippedFolder)
{
    const QDir d(QStringLiteral(QV_TESTI_BASE));
    // The shipped texts are copied under prog/NIProgramma. After taking one text, KXNIProg holds
    // the same file names as the shipped folder.
    QDir().mkpath(cartella.File("prog/NIProgramma"));
    for (const QString& f : d.entryList({QStringLiteral("*.txt")}, QDir::Files))
        QFile::copy(d.filePath(f), cartella.File("prog/NIProgramma/") + f);
    QString cTesto;
    ASSERT_TRUE(PrelevaTestoBaseProgramma(cTesto, QStringLiteral("CommentoNotaIntegrativa.txt")));
    EXPECT_TRUE(cTesto.startsWith(QStringLiteral("Signori Soci,\r\n")));
    EXPECT_EQ(QDir(cartella.File("KXNIProg")).entryList(QDir::Files), d.entryList({QStringLiteral("*.txt")}, QDir::Files));
}

} // namespace
