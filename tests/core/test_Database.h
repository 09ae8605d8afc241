#pragma once
// Shared by the data-layer tests: a temporary data folder, database files made directly with
// the engine (as the schema builder leaves them), and a clean collection after each test.

#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneTabelle.h"
#include "core/kxRecordset.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace qvtest {

// One value read directly from a file.
inline QString Leggi(const QString& cFile, const char* cSql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(cFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString r = QStringLiteral("<errore>");
    if (sqlite3_prepare_v2(db, cSql, -1, &st, nullptr) == SQLITE_OK) {
        r = QStringLiteral("<nessuna riga>");
        if (sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

inline void ImpostaDataFile(const QString& cFile, const QDateTime& d)
{
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(d, QFileDevice::FileModificationTime));
}

inline QDateTime DataFile(const QString& cFile) { return QFileInfo(cFile).lastModified(); }

class BaseDati : public ::testing::Test {
protected:
    // The data layer's hooks start and end empty; a test installs its own through ripristini.
    BaseDati()
    {
        ripristini.Sostituisci(qv::ImpostaAggiornaStrutturaVersione, nullptr);
        ripristini.Sostituisci(qv::ImpostaCreazioneTabellaMancante, nullptr);
    }

    void TearDown() override
    {
        ChiudiArchivi();
        ripristini.Esegui();
    }

    Ripristini ripristini;

    CartellaProva cartella;
    RisposteMessaggi messaggi;
    OrologioProva orologio;
    PompaProva pompa;
    AttesaProva attesa;
};

} // namespace qvtest
