#pragma once
// Files of a year written together with its database: staged in a folder beside their place
// before the database commits, and moved into place after it. A mark stamped into the database
// inside the same transaction tells, at the next opening of the year, whether that commit
// happened: then the move is finished, else the staged files are dropped. So the year and its
// files always come from the same side of the operation, however it was cut short.

#include <QString>
#include <QStringList>

namespace qv {

// The staging folder inside the files' folder.
inline const QString CARTELLA_TESTI_IN_SOSPESO = QStringLiteral("~InSospeso");

// Starts a fresh staging in cCartella (a leftover one is dropped) and returns the folder where
// the files are to be written. Throws ErroreDatabase when it cannot be made.
QString PreparaTestiInSospeso(const QString& cCartella);

// Seals the staging: the files of aRimossi are to go, every staged file to take its place. The
// list is written, then the mark stamped on cConnessione, which must be inside the transaction
// whose commit decides. Throws ErroreDatabase.
void SigillaTestiInSospeso(const QString& cCartella, const QStringList& aRimossi, const QString& cConnessione);

// Finishes or drops the staging of cCartella after the commit, or at the opening of the year
// whose database is open as cConnessione. True when nothing is left staged; false when a file
// could not be moved (the staging stays for the next try).
bool CompletaTestiInSospeso(const QString& cCartella, const QString& cConnessione);

// Drops the staging of cCartella (an operation that did not commit).
void ScartaTestiInSospeso(const QString& cCartella);

// Drops the stagings left in the notes folders (Documenti<year>/NI) of the company folder
// cCartellaDitta for a year that has no database: a new year whose building was cut short.
void ScartaTestiOrfani(const QString& cCartellaDitta);

} // namespace qv
