#pragma once
// Schema builder engine. It opens (repairing when damaged) or creates one database file at a
// time, runs table declarations against it and closes it. It only adds: a missing table with all
// its fields, a missing field (appended last, rows kept), a missing index or relation. Nothing
// existing is ever altered or dropped; a field declared with another type than the file's is
// left as the file has it.
//
// How the file is written:
//  - every column carries its declared type (kxTipiJet.h), text columns COLLATE NOCASE;
//  - defaults by type: Yes/No and numbers 0, text and memo '', dates none;
//  - a counter is INTEGER PRIMARY KEY AUTOINCREMENT; a required field is NOT NULL;
//  - a field added to a table that holds rows is nullable and those rows get no value
//    (Null; 0 for Yes/No); the data layer enforces "REQUIRED" from the declared type;
//  - an index is UNIQUE, named in the file "<table>_idx<field><field2>" (index names are
//    per file in SQLite, and Macro and Soci both have idxID);
//  - a relation declared for a table that is being created is a FOREIGN KEY of it
//    (cascade updates and deletes; connections need PRAGMA foreign_keys=ON); a relation added
//    to existing tables becomes four triggers "rel<Foreign>_..." that cascade and refuse orphans.
//
// Documentation mode (design time): nothing is opened; each declaration writes its technical
// notes page and its rows of the structure catalogue instead (kxNoteTecniche.h).

#include "core/schema/Dichiarazioni.h"

#include <QDate>
#include <QString>

struct sqlite3;

namespace qv {

// Makes <cCartella><cNome>.mdb the database being built: opens it, repairs it when damaged, or
// creates it (with its folder and the version table KXVersione holding the running version).
// On failure shows "Impossibile aprire il file ..." and returns false with nothing open.
bool ApriCreaMdb(const QString& cCartella, const QString& cNome);
// Opens the file as the database being built; with lRipara a damaged file is repaired: what can
// be read is copied into <temp><cNome>.mdb and, when nothing was lost, the copy takes the
// file's place and the damaged file is kept as <cNome>.err.
bool CompattaMdb(const QString& cCartella, const QString& cNome, bool lRipara);
// The whole-file check of an opening runs once a day: this number of the day (days since
// 2000-01-01) is written in the file's header after a sound check.
inline int GiornoVerificaIntegrita(const QDate& d) { return int(QDate(2000, 1, 1).daysTo(d)); }
void ChiudiMdb();
// A file whose structure this build of the program checked in full, with nothing left to add,
// keeps a mark of the build and of its schema at that moment in its header (application_id).
// While both are the same, checking the declarations again would change nothing: the builders
// skip that part (what they do with the rows still runs). StrutturaGiaVerificata tells whether
// the database being built carries the mark; SegnaStrutturaVerificata writes it, after a full
// check that found everything declared in place or added it (a failed write leaves no mark).
bool StrutturaGiaVerificata();
void SegnaStrutturaVerificata();
// While an object of this kind lives, the builders keep the files they finish open instead of
// closing them, and the data layer's next opening of one of them takes the open handle over,
// its schema already read, when the file is still the one built (the same file, size and time of
// the last change); what nobody took is closed when the last such object ends. For a caller that
// checks the structure of files and opens them at once.
class ConsegnaCostruiti {
public:
    ConsegnaCostruiti();
    ~ConsegnaCostruiti();
    ConsegnaCostruiti(const ConsegnaCostruiti&) = delete;
    ConsegnaCostruiti& operator=(const ConsegnaCostruiti&) = delete;
};
// The handle kept for the file cFile, now the caller's; nullptr when none is kept for it or the
// file changed since (the kept handle is closed then).
sqlite3* PrendiCostruito(const QString& cFile);
// The open database being built, or nullptr; its full file name.
sqlite3* DatabaseInCostruzione();
QString FileInCostruzione();

// The per-table steps, in this order: IniziaTabella, DefinisciCampo for each field,
// DefinisciIndice for each index, ChiudiTabella (which creates a new table).
bool IniziaTabella(const QString& cTabella, const QString& cSuffisso = QString());
bool DefinisciCampo(const CampoDichiarato& campo);
bool DefinisciIndice(const QString& cCampo, bool lPrimario, const QString& cCampo2 = QString(), bool lUnivoco = true);
bool ChiudiTabella();

// The three steps for one declaration. False when something declared could not be added
// (the other steps are still tried; UltimoErroreStrutture tells why). A declaration without
// fields never creates its table: it only adds indexes to it when it exists.
bool DichiaraTabella(const TabellaDichiarata& tabella, const QString& cSuffisso = QString());
// Every table of the list in order; false when any failed.
bool DichiaraTabelle(const QList<TabellaDichiarata>& tabelle);

// Adds the relation to the database being built unless it exists. A failure shows
// "Errore nella creazione della relazione:..." and returns false; the build may go on.
bool DefinisciRelazione(const QString& cTabella, const QString& cCampo, const QString& cTabellaEsterna,
                        const QString& cCampoEsterno);
bool DefinisciRelazione(const RelazioneDichiarata& relazione);

// Text of the last failure of the engine.
QString UltimoErroreStrutture();

// Documentation mode, with the folder of the pages.
void ImpostaDocumentazione(bool lAttiva, const QString& cCartella = QString());
bool Documentazione();

// Creates the declared table cTabella (any case) on an open connection when it is missing and
// completes it when it lacks fields or indexes; true when the table is there afterwards.
// For the data layer's missing-table fallback. Shows no message.
bool RicreaTabella(sqlite3* db, const QString& cTabella);

// Name in the file of the index cIndice ("idxID") of cTabella.
QString NomeIndiceSql(const QString& cTabella, const QString& cIndice);

} // namespace qv
