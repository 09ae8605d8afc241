/*
 * Unit tests for the core helpers: global parameters keyed without regard to case, the default
 * in-line company record, bytes turned into bit strings and back, the numbered path table,
 * versions turned into text that sorts like numbers, declared column types, case-insensitive path
 * resolution, and settings kept in a test INI file. Several of these work on process-wide state
 * (parameters, paths, settings), so the tests reset that state first or work in a temporary folder
 * with their own settings file.
 */
#include "common/supporto.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxTipiJet.h"
#include "core/kxVersioni.h"
#include "core/mDittaInLinea.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using namespace qv;

TEST(ParametriGlobali, ChiaviSenzaMaiuscoleEAzzeramento)
{
    // An empty name clears every parameter, so values left by other tests cannot change the count
    // checked below; the same call empties the table again later.
    ImpostaParametro(QString());
    ImpostaParametro("Metodo", 251);
    // Metodo and metodo are one key, so this call overwrites 251 with 252 and the count stays at
    // 1.
    ImpostaParametro("metodo", 252);
    EXPECT_EQ(NumeroParametri(), 1);
    EXPECT_EQ(LeggiParametro("METODO").toInt(), 252);
    ImpostaParametro(QString());
    EXPECT_EQ(NumeroParametri(), 0);
    // Once the parameters are cleared, reading a missing key throws std::out_of_range instead of
    // giving an empty value.
    EXPECT_THROW(LeggiParametro("Metodo"), std::out_of_range);
}

TEST(DittaInLinea, NessunaDittaAllInizio)
{
    // A record built with no arguments stands for no company: not in line, a year code of one
    // space and a fixed description.
    const DittaInLineaRecord r;
    EXPECT_FALSE(r.InLinea());
    EXPECT_EQ(r.cEsercizioCodice, " ");
    EXPECT_EQ(r.cDittaDescrizione, "NESSUNA DITTA IN LINEA");
}

TEST(Bit, ByteInBitEBitInByte)
{
    // Eight binary digits, most significant first and padded with zeros: 5 becomes 00000101.
    EXPECT_EQ(ByteInBit(5), "00000101");
    EXPECT_EQ(ByteInBit(0), "00000000");
    EXPECT_EQ(ByteInBit(255), "11111111");
    EXPECT_EQ(BitInByte("0101"), 5);
    EXPECT_EQ(BitInByte("2"), 2);
    EXPECT_EQ(BitInByte(""), 0);
    EXPECT_EQ(BitInByte("1x1"), 5);
    // The input is read left to right, and characters other than 0 and 1 are not refused (see "2"
    // and "1x1" above); a result past 255, such as 256 here, throws overflow_error.
    EXPECT_THROW(BitInByte("100000000"), std::overflow_error);
    // The message window splits 292 % 256 = 36 into icon 2 and buttons 4.
    const QString b = ByteInBit(36);
    // ByteInBit(36) is 00100100: the left half 0010 reads 2 and the right half 0100 reads 4.
    EXPECT_EQ(BitInByte(b.left(4)), 2);
    EXPECT_EQ(BitInByte(b.right(4)), 4);
}

TEST(Percorso, CresceERestituisceIlPrecedente)
{
    // Fills slots 0 to 14 only; slots 15 to 20 are never set in this loop.
    for (int i = 0; i <= 14; ++i)
        Percorso(i, QStringLiteral("/p%1/").arg(i));
    // Reading past the filled slots gives an empty string instead of throwing.
    EXPECT_EQ(Percorso(20), "");
    for (int i = 15; i <= 20; ++i)
        EXPECT_EQ(Percorso(i), "") << i;
    // A write returns the previous value, empty here, and reaches slot 20 even though it lies past
    // the filled part.
    EXPECT_EQ(Percorso(20, "/venti/"), "");
    EXPECT_EQ(Percorso(20), "/venti/");
    EXPECT_EQ(Percorso(7, "/nuovo/"), "/p7/");
    EXPECT_EQ(Percorso(7), "/nuovo/");
    // Passing a null QString gives back the current value, just as a plain read does.
    EXPECT_EQ(Percorso(7, QString()), "/nuovo/");
    EXPECT_EQ(Percorso(-1), "");
    // A negative slot reads as empty but cannot be written: the write throws out_of_range.
    EXPECT_THROW(Percorso(-1, "x"), std::out_of_range);
}

TEST(Versioni, ConfrontabiliComeTesto)
{
    // Each dotted part is padded to four digits and the parts are joined, so 1.0.90 becomes 0001
    // 0000 0090 and plain text order follows number order.
    EXPECT_EQ(VersioneConfrontabile(QStringLiteral("1.0.90")), "000100000090");
    EXPECT_EQ(VersioneConfrontabile(QStringLiteral("1.0.108")), "000100000108");
    EXPECT_LT(VersioneConfrontabile(QStringLiteral("1.0.90")), VersioneConfrontabile(QStringLiteral("1.0.108")));
    EXPECT_GT(VersioneConfrontabile(QStringLiteral("2.0.0")), VersioneConfrontabile(QStringLiteral("1.99.999")));
    EXPECT_GT(VersioneConfrontabile(QStringLiteral("10.0.0")), VersioneConfrontabile(QStringLiteral("9.9.9")));
    // Only the first three parts count; the fourth is dropped.
    EXPECT_EQ(VersioneConfrontabile(QStringLiteral("1.2.3.4")), VersioneConfrontabile(QStringLiteral("1.2.3")));
    QString vuota;
    // An empty version compares as the program's own version, and the next check requires vuota to
    // equal VersioneProgramma() after the call.
    EXPECT_EQ(VersioneConfrontabile(vuota), VersioneConfrontabile(VersioneProgramma()));
    EXPECT_EQ(vuota, VersioneProgramma());
}

TEST(TipiJet, DichiaratoAndataERitorno)
{
    // Each case holds a type, a size and a flag; writing the triple as text and reading it back
    // must give the same triple.
    const TipoDichiarato casi[] = {{TipoJet::Testo, 16, true}, {TipoJet::Memo, 0, false},
                                   {TipoJet::Currency, 0, true}, {TipoJet::DataOra, 0, false},
                                   {TipoJet::SiNo, 0, false}, {TipoJet::Long, 0, true}};
    for (const auto& t : casi)
        EXPECT_EQ(LeggiTipoDichiarato(ScriviTipoDichiarato(t)), t) << qPrintable(ScriviTipoDichiarato(t));
    // Counter is written as INTEGER, so it is left out of the round-trip cases.
    EXPECT_EQ(ScriviTipoDichiarato({TipoJet::Counter, 0, false}), "INTEGER");
    // A type name that is not known gives an empty optional rather than a default type.
    EXPECT_FALSE(LeggiTipoDichiarato("BLOB").has_value());
}

TEST(File, RisolvePercorsiSenzaMaiuscole)
{
    qvtest::CartellaProva c;
    c.Scrivi("ARCHIVI.KX/DatiStudio.MDB", "x");
    // Names that differ in case alone: the exact one when it exists, else always the same one.
    for (const char* f : {"ARCHIVI.KX/DIT/Dati.mdb", "ARCHIVI.KX/DIT/DATI.mdb", "ARCHIVI.KX/DIT/dati.MDB", "ARCHIVI.KX/Vari/.Nascosto"})
        c.Scrivi(f, "x");
    // Each case pairs a path as asked with the path expected back, relative to the test folder.
    const struct {
        const char* cCercato;
        const char* cAtteso;
    } casi[] = {
        {"archivi.kx/datistudio.mdb", "ARCHIVI.KX/DatiStudio.MDB"},
        {"ARCHIVI.KX/datistudio.mdb", "ARCHIVI.KX/DatiStudio.MDB"},
        {"Archivi.kx/Nuovo.MDB", "ARCHIVI.KX/Nuovo.MDB"},
        {"ARCHIVI.KX/DatiStudio.MDB", "ARCHIVI.KX/DatiStudio.MDB"},
        {"archivi.kx/nuova/Cartella/File.MDB", "ARCHIVI.KX/nuova/Cartella/File.MDB"},
        {"archivi.kx/dit/", "ARCHIVI.KX/DIT/"},
        {"archivi.kx/dit/DATI.mdb", "ARCHIVI.KX/DIT/DATI.mdb"},
        {"archivi.kx/dit/dati.MDB", "ARCHIVI.KX/DIT/dati.MDB"},
        {"archivi.kx/dit/dATI.Mdb", "ARCHIVI.KX/DIT/Dati.mdb"},
        {"archivi.kx/VARI/.nascosto", "ARCHIVI.KX/Vari/.Nascosto"},
    };
    // Existing parts come back with their case on disk; parts that do not exist keep the case
    // asked for (Nuovo.MDB, nuova/Cartella), and a trailing slash is kept.
    for (const auto& k : casi)
        EXPECT_EQ(RisolviPercorso(c.File(k.cCercato)).mid(c.File("").size()).toStdString(), k.cAtteso);
}

TEST(Registro, ValoriNelFileImpostazioni)
{
    qvtest::CartellaProva c;
    // While this object lives, the settings calls below read and write prova.ini in the temporary
    // folder.
    qvtest::ImpostazioniProva impostazioni(c.File("prova.ini"));
    // A key that is not stored reads as an empty string.
    EXPECT_EQ(LeggiRegistro("ArchiviPath").toString(), "");
    EXPECT_TRUE(ScriviRegistro("ArchiviPath", 1, "/dati/ARCHIVI.KX/Quadrelvisto/"));
    EXPECT_EQ(LeggiRegistro("ArchiviPath").toString(), "/dati/ARCHIVI.KX/Quadrelvisto/");
    // The last argument names another key path; the same name stored there is kept apart, as the
    // two reads below show.
    ScriviRegistro("ArchiviPath", 1, "/altro/", 0, "Software\\Quorvel\\Ostrel");
    EXPECT_EQ(LeggiRegistro("ArchiviPath", 1, 0, "Software\\Quorvel\\Ostrel").toString(), "/altro/");
    EXPECT_EQ(LeggiRegistro("ArchiviPath").toString(), "/dati/ARCHIVI.KX/Quadrelvisto/");
    // With nothing stored under the name, Leggi returns the default set in vPredefinito.
    RegistroSistema r;
    r.cNome = "ChiusuraRegolare";
    r.vPredefinito = "True";
    EXPECT_EQ(r.Leggi().toString(), "True");
}

TEST(Registro, UnInsiemeDiModificheScriveIlFileUnaVolta)
{
    qvtest::CartellaProva c;
    const QString cFile = c.File("prova.ini");
    qvtest::ImpostazioniProva impostazioni(cFile);
    // Reads the whole file, or gives an empty string when it cannot be opened, for example before
    // it is first written.
    const auto contenuto = [&cFile] {
        QFile f(cFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    {
        // Changes made while this object lives are held back; the nested set ending does not
        // write, and only the end of the outer set writes the file.
        ModificheImpostazioni modifiche;
        ScriviRegistro("Uno", 1, "1");
        {
            ModificheImpostazioni interne;
            ScriviRegistro("Due", 1, "2");
        }
        RegistroSistema r;
        r.cNome = "Uno";
        // Values still held back are already visible to reads.
        EXPECT_TRUE(r.Esiste());
        EXPECT_EQ(LeggiRegistro("Due").toString(), "2");
        EXPECT_FALSE(QFile::exists(cFile));  // nothing written before the outermost set ends
    }
    EXPECT_TRUE(contenuto().contains("Uno=1"));
    EXPECT_TRUE(contenuto().contains("Due=2"));

    // Values written again as they are, or a value removed that is not there, leave the file alone.
    const QDateTime vecchia(QDate(2001, 1, 1), QTime(0, 0));
    {
        QFile f(cFile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Moves the file time back so that any later write shows up as a changed modification
        // time.
        ASSERT_TRUE(f.setFileTime(vecchia, QFileDevice::FileModificationTime));
    }
    ScriviRegistro("Uno", 1, "1");
    // Due already holds 2, so writing the number 2 with type 0 over it counts as no change, as the
    // time check below shows.
    ScriviRegistro("Due", 0, 2);
    RegistroSistema assente;
    assente.cNome = "Tre";
    // Removing a key that is absent writes nothing either.
    assente.Elimina();
    EXPECT_EQ(QFileInfo(cFile).lastModified(), vecchia);
    // A real change outside any set of changes rewrites the file at once.
    ScriviRegistro("Due", 1, "3");
    EXPECT_NE(QFileInfo(cFile).lastModified(), vecchia);
    EXPECT_TRUE(contenuto().contains("Due=3"));
}
