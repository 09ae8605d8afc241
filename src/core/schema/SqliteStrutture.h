#pragma once
// The data layer on engine handles that are not connections of colDatabase (files the schema
// code, the builders and the menu search open themselves): statements with values bound and
// read by the same conversion as every connection, quoted identifiers, row copies between
// handles, transactions, and the last error of a handle.

#include "core/kxTransazione.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace qv::strutture {

struct ErroreSql {
    int nCodice = 0;   // SQLite result code (0 when none)
    QString cTesto;
};

// Flags of Apri.
enum ModoApertura : int { apLettura = 1, apScrittura = 2, apCreazione = 4 };

// "nome" with inner double quotes doubled.
QString Id(const QString& cNome);

// Runs one statement (all its rows are stepped through). False on error, described in *errore.
bool Esegui(sqlite3* db, const QString& cSql, const QVariantList& parametri = {}, ErroreSql* errore = nullptr);
// The same, throwing ErroreDatabase on error.
void EseguiOErrore(sqlite3* db, const QString& cSql, const QVariantList& parametri = {});
// The rows of one query, each column read by its declared type; empty optional on error.
std::optional<QList<QVariantList>> Righe(sqlite3* db, const QString& cSql, const QVariantList& parametri = {},
                                         ErroreSql* errore = nullptr);
// The same, throwing ErroreDatabase on error.
QList<QVariantList> RigheOErrore(sqlite3* db, const QString& cSql, const QVariantList& parametri = {});
// First column of the first row, or an invalid QVariant.
QVariant Valore(sqlite3* db, const QString& cSql, const QVariantList& parametri = {});
// Why cSql cannot be prepared on db; empty when it can.
QString ErroreIstruzione(sqlite3* db, const QString& cSql);

// A statement prepared once and run many times with different values; throws ErroreDatabase.
class Istruzione {
public:
    Istruzione(sqlite3* db, const QString& cSql);
    ~Istruzione();
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;
    // Runs the statement with these values; all its rows are stepped through.
    void Esegui(const QVariantList& parametri);

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

// Copies the rows of the query cSelect on src into table cTabella (quoted as needed) of dst,
// values as stored. With lTollera a row that dst refuses is skipped and counted; without, the
// copy stops with ErroreDatabase. Returns the rows skipped. Throws ErroreDatabase when a
// statement cannot be prepared or src cannot be read.
int CopiaRighe(sqlite3* src, const QString& cSelect, sqlite3* dst, const QString& cTabella, bool lTollera = false);

// Runs f (returning bool) in a transaction of db: committed when f returns true, rolled back
// when it returns false or throws. A transaction that cannot begin or commit is described in
// *errore, and gives false.
template <typename F>
bool InTransazione(sqlite3* db, F&& f, ErroreSql* errore = nullptr);

// Opens a file (flags of ModoApertura); nullptr on failure (the handle is closed).
sqlite3* Apri(const QString& cFile, int nModo, ErroreSql* errore = nullptr);
void Chiudi(sqlite3*& db);
// True when the main database of db cannot be written.
bool SolaLettura(sqlite3* db);
// True when db has a table of that name (a view is not one; no regard to case), in the schema
// cSchema ("main", "temp" or an attached file's name) or, with an empty cSchema, in any of
// them. The one answer of the data layer to "does this table exist".
bool EsisteTabella(sqlite3* db, const QString& cTabella, const QString& cSchema = QString());
// The row id given to the last row added on db.
qint64 UltimoIdInserito(sqlite3* db);

// A consistent copy of the database file cOrigine written to cDestinazione (which must not
// exist): the engine reads a committed state under its own lock, even while another
// connection uses the file. nModo as for Apri. False on error, described in *errore.
bool CopiaFileDatabase(const QString& cOrigine, const QString& cDestinazione, int nModo = apLettura,
                       ErroreSql* errore = nullptr);
// True when cFile opens as a database and its schema can be read.
bool FileLeggibile(const QString& cFile);
// True when cFile opens as a database and passes the engine's quick check.
bool FileIntegro(const QString& cFile);

// ---------------------------------------------------------------------------------------------

void AnnotaErrore(const std::exception& e, ErroreSql* errore);

template <typename F>
bool InTransazione(sqlite3* db, F&& f, ErroreSql* errore)
{
    try {
        Transazione t(db);
        if (!f())
            return false;
        t.Conferma();
        return true;
    } catch (const std::exception& e) {
        AnnotaErrore(e, errore);
        return false;
    }
}

} // namespace qv::strutture
