/*
 * Checks three system helpers that rest on registry values and on one file. The first is the
 * orderly-shutdown flag: each call stores a new value and returns the one before it. The second is
 * the common files folder, read from the Windows CurrentVersion key with ProgramFilesDir as the
 * fallback. The third is the obsolete-library warning, shown once when the kx library file in that
 * folder is older than a limit day. Each test deletes the values it writes, so the tests do not
 * depend on one another.
 */
#include "common/supporto.h"
#include "core/kxSistema.h"
#include "core/kxVersioni.h"
#include "platform/RegistroSistema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace qv;

namespace {
// Key holding the CommonFilesDir and ProgramFilesDir values that CartellaFileComuni reads.
const QString CHIAVE_WINDOWS = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");

// Deletes one value given its root, key and name; used to start and finish each test with no value
// present.
void EliminaValore(int hRadice, const QString& cChiave, const QString& cNome)
{
    RegistroSistema r;
    r.hRadice = hRadice;
    r.cChiave = cChiave;
    r.cNome = cNome;
    r.Elimina();
}
} // namespace

TEST(ChiusuraRegolare, AssenteValeVeroEOgniChiamataRestituisceIlPrecedente)
{
    // With no value stored, the first call takes the absent case, which counts as true.
    EliminaValore(HKEY_CURRENT_USER_QV, CHIAVE_PROGRAMMA, "ChiusuraRegolare");
    EXPECT_TRUE(AggiornaChiusuraRegolare(false));
    EXPECT_EQ(LeggiRegistro("ChiusuraRegolare").toString(), "False");
    // Each call returns what was stored before it: false is returned here and true is stored, so
    // the next call returns true.
    EXPECT_FALSE(AggiornaChiusuraRegolare(true));
    EXPECT_TRUE(AggiornaChiusuraRegolare(false));
    EXPECT_FALSE(AggiornaChiusuraRegolare(false));
    // A run that never ends orderly leaves false; a value that is no truth value is false.
    ScriviRegistro("ChiusuraRegolare", 1, "forse");
    EXPECT_FALSE(AggiornaChiusuraRegolare(true));
    EXPECT_EQ(LeggiRegistro("ChiusuraRegolare").toString(), "True");
    EliminaValore(HKEY_CURRENT_USER_QV, CHIAVE_PROGRAMMA, "ChiusuraRegolare");
}

class LibreriaObsoleta : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both values are removed so only the test's own Comuni() call decides which folder, if
        // any, is found.
        EliminaValore(HKEY_LOCAL_MACHINE_QV, CHIAVE_WINDOWS, "CommonFilesDir");
        EliminaValore(HKEY_LOCAL_MACHINE_QV, CHIAVE_WINDOWS, "ProgramFilesDir");
    }
    // The same deletion runs after each test so no folder value outlives it.
    void TearDown() override { SetUp(); }

    // The library file, written in another case than the one looked for, dated d at noon.
    void Libreria(const QDate& d)
    {
        const QString f = comuni.Scrivi("kx/kxclass.DLL", "libreria");
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The file's modification time, not its content, is what the check compares against the
        // limit.
        ASSERT_TRUE(file.setFileTime(QDateTime(d, QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    void Comuni(const char* cNome = "CommonFilesDir")
    {
        ScriviRegistro(cNome, 1, QDir(comuni.Percorso()).path(), HKEY_LOCAL_MACHINE_QV, CHIAVE_WINDOWS);
    }

    qvtest::CartellaProva comuni;
    qvtest::RisposteMessaggi risposte;
};

TEST_F(LibreriaObsoleta, DataPrecedenteAlLimiteMostraIlMessaggio)
{
    Comuni();
    EXPECT_EQ(CartellaFileComuni(), comuni.Percorso());
    Libreria(QDate(2014, 9, 18));
    VerificaLibreriaObsoleta();
    // Exactly one message, checked below for its text, its style and its empty title.
    ASSERT_EQ(risposte.Quanti(), 1);
    const QString atteso = QString::fromUtf8(
        "È stata rilevata una versione obsoleta di una libreria che può generare conflitti con sistemi operativi Windows 7, 8 e 10\n"
        "Si consiglia di:\n"
        "- chiudere tutti i programmi Quorvel\n"
        "- disinstallare il programma\n"
        "- scaricare la versione completa dal nostro sito\n"
        "- reinstallare il programma\n"
        "l 'aggiornamento riguarda solo il programma, lasciando inalterati i vostri dati.\n"
        "Lo staff tecnico è a disposizione per ogni motivo");
    EXPECT_EQ(risposte.Mostrati()[0].cMessaggio, atteso);
    EXPECT_EQ(risposte.Mostrati()[0].nStile, 64);
    EXPECT_EQ(risposte.Mostrati()[0].cTitolo, "");
}

TEST_F(LibreriaObsoleta, DataDelLimiteNessunMessaggio)
{
    // Only ProgramFilesDir is written; the file there dated on the limit day itself gives no
    // message.
    Comuni("ProgramFilesDir");   // used when CommonFilesDir is missing
    Libreria(QDate(2014, 9, 19));
    VerificaLibreriaObsoleta();
    EXPECT_EQ(risposte.Quanti(), 0);
}

TEST_F(LibreriaObsoleta, SenzaFileOSenzaCartellaComuneNullaAccade)
{
    Libreria(QDate(2010, 1, 1));
    // No folder value at all: an empty path and no message, even though an old file exists.
    EXPECT_EQ(CartellaFileComuni(), "");
    VerificaLibreriaObsoleta();
    EXPECT_EQ(risposte.Quanti(), 0);

    // Then the folder is known but the file is gone: still no message.
    QFile::remove(comuni.File("kx/kxclass.DLL"));
    Comuni();
    VerificaLibreriaObsoleta();
    EXPECT_EQ(risposte.Quanti(), 0);
}
