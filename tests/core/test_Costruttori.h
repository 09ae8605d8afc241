#pragma once
// Shared by the tests of the builders and of the migrations: a program folder holding a
// Tabelle.mdb made by the build's own generator from the shipped sources, a data folder with
// the path table pointing into it, and helpers that read a file directly.

#include "test_Database.h"

#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "core/mTabelleRiferimento.h"

#include <QDir>
#include <QFile>

namespace qvtest {

inline QString SorgentiTabelle() { return QStringLiteral(QV_FIXTURES "/../../resources/Tabelle/"); }

// Every row of a query read directly from a file, columns joined by "|" (Null as "<null>").
inline QStringList Righe(const QString& cFile, const QString& cSql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(cFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QStringList r = RigheSqlite(db, cSql);
    sqlite3_close(db);
    return r;
}

inline void EseguiSuFile(const QString& cFile, const QString& cSql) { CreaFile(cFile, cSql.toUtf8().constData()); }

class CartellaDati : public BaseDati {
protected:
    void SetUp() override
    {
        cProgramma = cartella.Percorso() + QStringLiteral("prog/");
        cDati = cartella.Percorso() + QStringLiteral("dati/");
        QDir().mkpath(cProgramma);
        QDir().mkpath(cDati);
        qv::Percorso(qv::pProgramma, cProgramma);
        qv::Percorso(qv::pDati, cDati);
        qv::Percorso(qv::pDit, cDati + QStringLiteral("DIT/"));
        qv::Percorso(qv::pDoc, cDati + QStringLiteral("DOC/"));
        qv::Percorso(qv::pSupporto, cDati + QStringLiteral("Supporto/"));
        qv::Percorso(qv::pDitta, cDati + QStringLiteral("DIT/ACME/"));
        QString cErrore;
        ASSERT_TRUE(qv::CreaDatabaseTabelle(FileTabelle(), SorgentiTabelle(), &cErrore)) << cErrore.toStdString();
    }

    StatoGlobale stato;

    QString FileTabelle() const { return cProgramma + QStringLiteral("Tabelle.mdb"); }
    QString Ditta(const QString& cCodice) const { return cDati + QStringLiteral("DIT/") + cCodice + u'/'; }

    // A copy of the shipped sources that a test may change.
    QString CopiaSorgenti() const
    {
        const QString c = cartella.Percorso() + QStringLiteral("sorgenti/");
        QDir().mkpath(c);
        for (const QString& f : QDir(SorgentiTabelle()).entryList({QStringLiteral("*.csv")}, QDir::Files))
            QFile::copy(SorgentiTabelle() + f, c + f);
        return c;
    }

    QString cProgramma;
    QString cDati;
};

} // namespace qvtest
