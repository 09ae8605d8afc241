#pragma once
// The reference database Tabelle.mdb of the program folder: the declarations of its tables,
// its build from the text sources (one CSV file per table), and the copies of its tables into
// a financial-year database.

#include "core/schema/Dichiarazioni.h"

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace qv {

// The kind of a database file, recorded in the file itself (table KXTipoArchivio, one row),
// so that the migrations by version apply to what the file is, whatever name it is opened
// under. "Tabelle" is the reference database.
inline constexpr char cTabellaTipoArchivio[] = "KXTipoArchivio";
QString NomeTipoArchivio(TipoArchivio tipo);
inline const QString cTipoTabelle = QStringLiteral("Tabelle");
// Writes the kind into the file (creating the table when missing); errors are ignored.
void ScriviTipoArchivio(sqlite3* db, const QString& cTipo);
// The kind recorded in the file; empty when none is.
QString LeggiTipoArchivio(sqlite3* db);

// The thirteen tables of Tabelle.mdb, named with their leading underscore ("_PianoContiCEE"),
// in the order a new year database copies them.
const QList<TabellaDichiarata>& TabelleDatabaseRiferimento();

// Builds the reference database cFile anew from the folder cSorgenti, which holds one file
// "<table>.csv" (the table's name with its underscore) per table: UTF-8, comma-separated, a
// header row naming the columns (any subset of the declared ones, in any order), values quoted
// with double quotes when they hold commas, quotes or line breaks. An empty unquoted value is
// Null, a quoted "" the empty text. Values are checked against the declared types (width,
// type, range) as the data layer checks them. The file is written under a temporary name and
// takes the place of cFile only when complete. False with the reason in *pErrore on failure.
bool CreaDatabaseTabelle(const QString& cFile, const QString& cSorgenti, QString* pErrore = nullptr);

// The reference database of the program folder (Percorso(pProgramma) & "Tabelle.mdb"), opened
// read-only for the copies. Throws ErroreDatabase when there is no program folder or the file
// cannot be opened.
class LetturaRiferimento {
public:
    LetturaRiferimento();
    explicit LetturaRiferimento(const QString& cFile);
    ~LetturaRiferimento();
    LetturaRiferimento(const LetturaRiferimento&) = delete;
    LetturaRiferimento& operator=(const LetturaRiferimento&) = delete;

    sqlite3* Db() const { return m_db; }
    const QString& File() const { return m_cFile; }

    // Creates cTabella in db with the columns (declared types, defaults) of "_" & cTabella and
    // copies every row. The table must not exist in db. Throws ErroreDatabase.
    void CopiaTabella(sqlite3* db, const QString& cTabella) const;

    // Brings the year's Macro in line with _Macro by CodiceMacro: rows in both take the
    // catalogue columns of the reference and keep their own ProspettoRtf and PresenzaRighe,
    // reference rows missing from the year are added, year rows the reference no longer has
    // are deleted. A year without Macro gets a whole copy. Throws ErroreDatabase.
    void UnisciMacro(sqlite3* db) const;

private:
    QString m_cFile;
    sqlite3* m_db = nullptr;
};

// The file Tabelle.mdb of the program folder (resolved without regard to case); empty when the
// program folder is not set.
QString FileTabelle();

} // namespace qv
