#pragma once
// The paragraph texts an import brings, and their files: staged in the target year's notes
// folder with the import's transaction and sealed before the commit, moved into place once the
// year is in line (or at its next opening, when the program stopped in between).

#include <QList>
#include <QString>

#include <functional>

namespace qv {

struct ParagrafoImportato {
    QString cTag;     // the catalogue's TagTo: the file is cTag + ".txt"
    QString cTesto;   // plain text, lines ended by CR LF; blank: the file is removed
};

// Writes the paragraphs into cCartella (a blank text removes the tag's file). Throws
// std::runtime_error when a file cannot be written.
void ScriviParagrafiImportati(const QList<ParagrafoImportato>& paragrafi, const QString& cCartella);

// Stages the paragraphs for the year cEsercizio of the company folder cCartellaDitta and
// seals them on cConnessione, inside the import's transaction. Returns what the import runs
// once committed, with the year in line: the move of the files (throws when a file could not
// be moved; the rest is done at the next opening). When that is never run (the import did not
// commit), the staging is dropped with the last copy of the returned function. Throws
// ErroreDatabase or std::runtime_error when the files cannot be staged.
std::function<void()> PreparaParagrafiImportati(const QList<ParagrafoImportato>& paragrafi, const QString& cCartellaDitta,
                                                const QString& cEsercizio, const QString& cConnessione);

} // namespace qv
