#pragma once
// Opening what stands behind a row of the notes manager: the paragraph editor for an
// introduction or a comment, the schedule of the row's schedule number for a schedule. The
// opening table (MembriSchede.h) gives the number's family and member; the family's host
// opens it and gives back whether it holds data. A number without a line, or a member its
// host cannot open yet, answers that the option is not available.

#include "notes/schedules/HostFamiglie.h"

#include <QString>
#include <optional>

class QWidget;

namespace qv {

// The row of the notes manager being opened.
struct RigaApertura {
    int nTipoTag = 0;
    int nTipoFunzione = 0;
    QString cDescrizione;
    QString cTagTo;
    QString cOldCodiceCee;
    bool lConferma = false;
    bool lAbbreviato = false;  // the company's balance is abridged: its abridged lists open
};

// What the host of the row's schedule receives: its member, the line's parameters and those
// the row's tag chooses, the row's value the member takes, the row's mark. No member when the
// number has no line.
AperturaMembro AperturaDellaRiga(const RigaApertura& riga);

// Opens the row (owned by owner, messages under cTitolo) and returns its new mark, or nothing
// when the mark stays as it is. A paragraph row on a title of the taxonomy (an abstract
// element) opens no editor: it says so and keeps the mark. A mark that changed is stored in NIConferma at once.
std::optional<bool> ApriSchedaDettaglio(const RigaApertura& riga, QWidget* owner, const QString& cTitolo);

} // namespace qv
