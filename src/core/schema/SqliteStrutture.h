#pragma once
// Small helpers over the sqlite3 C API for the schema code: statements with bound values,
// quoted identifiers, and the last error of a connection.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;

namespace qv::strutture {

struct ErroreSql {
    int nCodice = 0;   // SQLite result code (0 when none)
    QString cTesto;
};

// "nome" with inner double quotes doubled.
QString Id(const QString& cNome);

// Runs one statement (all its rows are stepped through). False on error, described in *errore.
bool Esegui(sqlite3* db, const QString& cSql, const QVariantList& parametri = {}, ErroreSql* errore = nullptr);
// The rows of one query; empty optional on error.
std::optional<QList<QVariantList>> Righe(sqlite3* db, const QString& cSql, const QVariantList& parametri = {},
                                         ErroreSql* errore = nullptr);
// First column of the first row, or an invalid QVariant.
QVariant Valore(sqlite3* db, const QString& cSql, const QVariantList& parametri = {});

// Opens a file; nullptr on failure (the handle is closed).
sqlite3* Apri(const QString& cFile, int nFlag, ErroreSql* errore = nullptr);
void Chiudi(sqlite3*& db);

} // namespace qv::strutture
