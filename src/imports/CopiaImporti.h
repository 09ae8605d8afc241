#pragma once
// Writing what a sibling program's year archive holds into a year database of this program:
// the balance-sheet amounts, the notes movement values and plain rows of the company tables.
// Nothing here opens a transaction of its own beyond a nested one: the callers enclose it.

#include "imports/ArchivioEsterno.h"

#include <QString>
#include <QStringList>

namespace qv {

// Which amounts of the source rows go where.
enum class ColonneImportate {
    Attuale,              // current amount into the current column
    Entrambe,             // current into current, previous into previous
    PrecedenteDaAttuale   // the source's current amount into the previous column
};

// Copies every row of the source's BilancioUfficiale into the same table of cDestinazione: the
// row of the same code is edited, or added when missing; codes the source lacks stay as they
// are. Amounts are rounded to whole units, halves away from zero, Null as 0. With lSegno the
// current amounts written are multiplied by the Segno of the code's PianoContiCee row (empty
// when the chart lacks the code). Returns the number of rows written. Throws.
int CopiaBilancioUfficiale(const ArchivioEsterno& origine, const QString& cDestinazione, ColonneImportate colonne,
                           bool lSegno);

// The notes movement values of the source's NiXBRL into NIUfficiale of cDestinazione: the rows
// an earlier import flagged (FlagOstrel) are deleted, then each movement is written, flagged,
// under the first tag (by name) of TagNI for its code whose name holds the text of its kind.
// Kinds other than 0, 1, 2 and 4, and movements without a tag, are skipped. A source without
// NiXBRL only deletes. Returns the number of values written. Throws.
int PrelevaNotaIntegrativaOstrel(const ArchivioEsterno& origine, const QString& cDestinazione);

// Adds one row to cTabella of cDestinazione per source row of the same table (only the first
// with lPrimaSola), with those of the fields aCampi that cTabella has; the source must have
// them. Returns the rows added.
int CopiaRighe(const ArchivioEsterno& origine, const QString& cTabella, const QStringList& aCampi,
               const QString& cDestinazione, bool lPrimaSola = false);

} // namespace qv
