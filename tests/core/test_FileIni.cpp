/*
 * Tests of the INI reader and writer, folder creation and the settings store, run on real files in
 * a temporary folder. Contenuto reads back the exact bytes on disk, so each test fixes the order
 * of keys, the line endings, the encoding and the case-insensitive matching of sections and keys.
 * Each test makes its own CartellaProva, so no files are shared between tests. The settings test
 * points the store at its own file through an environment variable.
 */
#include "common/supporto.h"
#include "platform/FileIni.h"
#include "platform/GestioneCartelle.h"
#include "platform/RegistroSistema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace qv;

namespace {
// Returns the raw bytes of the whole file. A missing or unreadable file gives an empty array, so a
// comparison against the expected text fails instead of throwing.
QByteArray Contenuto(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(FileIni, CreaFileSezioniEChiaviInOrdine)
{
    qvtest::CartellaProva c;
    const QString ini = c.File("UPDATE.INI");
    // Before each Scrivi the object is filled field by field (file, section, then key), and the
    // value is the only argument to Scrivi.
    FileIni f;
    f.cFile = ini;
    f.cSezione = "Configurazione";
    for (const auto& [chiave, valore] : {std::pair{"FrequenzaVerifica", "1"}, {"RichiediConferma", "False"},
                                         {"Server", "0"}, {"TipoAggiornamento", "0"}}) {
        f.cChiave = chiave;
        EXPECT_TRUE(f.Scrivi(valore));
    }
    // A new file keeps the keys in the order they were written and uses bare \n line endings.
    EXPECT_EQ(Contenuto(ini),
              "[Configurazione]\nFrequenzaVerifica=1\nRichiediConferma=False\nServer=0\nTipoAggiornamento=0\n");
    // Written again: values replaced, nothing added.
    EXPECT_TRUE(ScriviIni(ini, "configurazione", "SERVER", "2"));
    // Section and key were written as "configurazione" and "SERVER", but the bytes below show the
    // existing Server line was replaced in place with its own spelling, not a new section or key.
    EXPECT_EQ(LeggiIni(ini, "Configurazione", "Server"), "2");
    EXPECT_EQ(Contenuto(ini),
              "[Configurazione]\nFrequenzaVerifica=1\nRichiediConferma=False\nServer=2\nTipoAggiornamento=0\n");
}

TEST(FileIni, ModificaUnFileEsistenteSenzaToccareIlResto)
{
    qvtest::CartellaProva c;
    // The file mixes CRLF endings, a comment line, spaces around a value, a quoted value and a
    // blank line between sections.
    const QString ini = c.Scrivi("prova.ini", "; impostazioni\r\n[Primo]\r\nA = uno \r\nB=\"due tre\"\r\n\r\n"
                                              "[Secondo]\r\nA=altro\r\n;Nota=commento\r\n");
    // Section and key match in any case. The spaces around "uno" are trimmed and the quotes around
    // "due tre" are removed.
    EXPECT_EQ(LeggiIni(ini, "primo", "a"), "uno");
    EXPECT_EQ(LeggiIni(ini, "Primo", "B"), "due tre");
    EXPECT_EQ(LeggiIni(ini, "Secondo", "A"), "altro");
    // A key commented out with ';', a missing section and a missing file all give the default.
    EXPECT_EQ(LeggiIni(ini, "Secondo", "Nota", "nessuna"), "nessuna");
    EXPECT_EQ(LeggiIni(ini, "Terzo", "A", "x"), "x");
    EXPECT_EQ(LeggiIni(c.File("manca.ini"), "Primo", "A", "x"), "x");

    EXPECT_TRUE(ScriviIni(ini, "Primo", "C", "nuovo"));
    EXPECT_TRUE(ScriviIni(ini, "Secondo", "a", "cambiato"));
    EXPECT_TRUE(ScriviIni(ini, "Terzo", "Z", "ultimo"));
    // C goes at the end of [Primo], before its blank line. [Terzo] is added after a blank line.
    // Untouched lines keep their spacing, and the new lines use CRLF like the rest of the file.
    EXPECT_EQ(Contenuto(ini), "; impostazioni\r\n[Primo]\r\nA = uno \r\nB=\"due tre\"\r\nC=nuovo\r\n\r\n"
                              "[Secondo]\r\nA=cambiato\r\n;Nota=commento\r\n\r\n[Terzo]\r\nZ=ultimo\r\n");
}

TEST(FileIni, TestoLatin1EUtf8)
{
    qvtest::CartellaProva c;
    // The \xE0 byte is not valid UTF-8, so the reader takes the line as Latin-1 and returns
    // "Novità".
    const QString inf = c.Scrivi("UPDATE.INF", QByteArray("[Informazioni]\r\nVersione=1.1.41\r\nNote=Novit\xE0\r\n"));
    EXPECT_EQ(LeggiIni(inf, "Informazioni", "Versione"), "1.1.41");
    EXPECT_EQ(LeggiIni(inf, "Informazioni", "Note"), QString::fromUtf8("Novità"));
    // A write turns the whole file into UTF-8: the other keys read as before.
    EXPECT_TRUE(ScriviIni(inf, "Informazioni", "Altro", QString::fromUtf8("Prezzo € 5")));
    EXPECT_EQ(Contenuto(inf), QString::fromUtf8("[Informazioni]\r\nVersione=1.1.41\r\nNote=Novità\r\nAltro=Prezzo € 5\r\n").toUtf8());
    EXPECT_EQ(LeggiIni(inf, "Informazioni", "Note"), QString::fromUtf8("Novità"));
    EXPECT_EQ(LeggiIni(inf, "Informazioni", "Altro"), QString::fromUtf8("Prezzo € 5"));

    const QString utf = c.File("utf.ini");
    EXPECT_TRUE(ScriviIni(utf, "Sezione", "Nome", QString::fromUtf8("Città €")));
    EXPECT_EQ(Contenuto(utf), QString::fromUtf8("[Sezione]\nNome=Città €\n").toUtf8());
    EXPECT_EQ(LeggiIni(utf, "Sezione", "Nome"), QString::fromUtf8("Città €"));
}

TEST(FileIni, UnValoreNonAggiungeRighe)
{
    qvtest::CartellaProva c;
    const QString ini = c.File("a.ini");
    EXPECT_TRUE(ScriviIni(ini, "S", "Nome", "riga\n[S]\nServer=9"));
    EXPECT_EQ(LeggiIni(ini, "S", "Server", "assente"), "assente");
    EXPECT_EQ(LeggiIni(ini, "S", "Nome"), "riga [S] Server=9");
    // ScriviIni does not create a missing parent folder; it reports failure.
    EXPECT_FALSE(ScriviIni(c.File("manca/a.ini"), "S", "K", "v"));
}

// A full disk (a file size limit in a child process) takes only part of the file: the write
// fails and the file stays as it was.
TEST(FileIni, UnDiscoPienoLasciaIlFileComEra)
{
    qvtest::CartellaProva c;
    const QString ini = c.File("a.ini");
    ASSERT_TRUE(ScriviIni(ini, "S", "Nome", "breve"));
    const QByteArray prima = Contenuto(ini);
    // InProcessoFiglio runs the write in a child limited to 4096 bytes per file. The
    // 10000-character value cannot fit, so the child returns 0 when ScriviIni reports failure.
    EXPECT_EQ(qvtest::InProcessoFiglio([&] { return ScriviIni(ini, "S", "Nome", QString(10000, u'x')) ? 1 : 0; }, 4096), 0);
    EXPECT_EQ(Contenuto(ini), prima);
    // Only a.ini remains, hidden files included: a failed write leaves no other file behind.
    EXPECT_EQ(QDir(c.Percorso()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.ini"}));
}

TEST(CreaPercorso, CreaIGenitoriERiusaLeCartelleEsistenti)
{
    qvtest::CartellaProva c;
    const QString d = c.Percorso();
    EXPECT_TRUE(CreaPercorso(d + "ARCHIVI.KX/Quadrelvisto/DIT"));
    EXPECT_TRUE(QFileInfo(d + "ARCHIVI.KX/Quadrelvisto/DIT").isDir());
    // A path that already exists, with or without a trailing slash, still counts as success.
    EXPECT_TRUE(CreaPercorso(d + "ARCHIVI.KX/Quadrelvisto/DIT/"));
    // An existing folder in another case is used, not doubled.
    EXPECT_TRUE(CreaPercorso(d + "archivi.kx/quadrelvisto/dit/001/"));
    EXPECT_TRUE(QFileInfo(d + "ARCHIVI.KX/Quadrelvisto/DIT/001").isDir());
    // One top-level folder only: the lower-case path reused the existing ARCHIVI.KX tree.
    EXPECT_EQ(QDir(d).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"ARCHIVI.KX"});
    // A file in the way, or no path at all, is a failure.
    c.Scrivi("file", "x");
    // A regular file used as a folder in the path makes the call fail, and so does an empty path.
    EXPECT_FALSE(CreaPercorso(d + "file/sotto"));
    EXPECT_FALSE(CreaPercorso(""));
}

TEST(Registro, UnFileLatin1SiLeggeComeTaleESiRiscriveInUtf8)
{
    qvtest::CartellaProva c;
    const QString f = c.Scrivi("Quadrelvisto.ini", "[Software%2FQuorvel%2FQuadrelvisto]\nCitta=Forl\xEC\nNote=Novit\xE0\n");
    // Points the settings store at this file for the scope of v, so LeggiRegistro and
    // ScriviRegistro use it.
    qvtest::VariabileAmbiente v("QUADRELVISTO_SETTINGS", f);
    EXPECT_EQ(LeggiRegistro("Citta").toString(), QString::fromUtf8("Forlì"));
    // After this write the older values must still read correctly, so the Latin-1 lines were
    // converted, not reinterpreted.
    ScriviRegistro("Prezzo", 1, QString::fromUtf8("Prezzo € 5"));
    EXPECT_EQ(LeggiRegistro("Citta").toString(), QString::fromUtf8("Forlì"));
    EXPECT_EQ(LeggiRegistro("Note").toString(), QString::fromUtf8("Novità"));
    EXPECT_EQ(LeggiRegistro("Prezzo").toString(), QString::fromUtf8("Prezzo € 5"));
    // A strict UTF-8 decode with no error shows that the whole file, old lines included, is now
    // UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString testo = utf8.decode(Contenuto(f));
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(testo.contains(QString::fromUtf8("Forlì"))) << testo.toStdString();
}
