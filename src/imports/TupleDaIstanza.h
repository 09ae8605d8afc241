#pragma once
// The tuples of an instance read as rows of the lists and registers: one row per tuple, one
// column per known member, in the table of the tuple's list. Nothing is written here; a value
// its column cannot take throws ErroreValoreXbrl.

#include "imports/ContiImportati.h"
#include "xbrl/LetturaXbrl.h"

#include <QString>
#include <QStringList>

namespace qv {

// A family of tuples: its group code (the OldCodiceCee of its members in the tag catalogue),
// its tuple elements, and the table its rows go to; made from the schedule lists
// (DefinizioniSchede.h) that share the code.
struct FamigliaTuple {
    QString cGruppo;
    QStringList tuple;
    QString cTabella;
};

// The family of a group code (compared without regard to case); nullptr when none.
const FamigliaTuple* FamigliaDiGruppo(const QString& cGruppo);

// Every tuple of every list, in document order (families sharing a table keep the order of
// the instance), appended to n.righe: a new row with its list's kind (for shareholder loans
// the next order number and the label), then the member values the list's tuple defines. A
// tuple of the other reserves or of their availability completes instead the row already read
// of the same description that lacks its mark, so that one reserve stays one row. Of a member
// only its first occurrence counts; the closing numbers and values of a share category are
// read at their first two occurrences, the current period's going to the closing columns, any
// other to the opening ones.
void LeggiTupleIstanza(const IstanzaLetta& istanza, NoteImportate& n);

} // namespace qv
