#pragma once
// The family hosts: one per family opens any of its members, with the member's definition
// and parameters as arguments, and gives back whether the schedule holds data. A family whose
// engine is not built yet has a host that opens nothing: the opener then answers that the
// option is not available, as for a number without a schedule.

#include "notes/schedules/MembriSchede.h"

#include <functional>
#include <optional>

class QWidget;

namespace qv {

// What a host receives to open one member.
struct AperturaMembro {
    const MembroScheda* membro = nullptr;
    int nScheda = 0;                        // the schedule number of the notes row (0 from a command)
    QList<ParametroApertura> aParametri;    // the line's, then those the row's tag chooses
    QString cValoreRiga;                    // the row's CEE code or tag, as the member takes
    bool lConDati = false;                  // the row's mark as it stands
};

struct HostFamiglia {
    // Shows the member modally, owned by owner, and returns whether it holds data once
    // closed; nothing when the family cannot open it.
    std::function<std::optional<bool>(const AperturaMembro&, QWidget* owner)> apri;
    // The window of a member opened by a command key (not yet shown); nullptr when the family
    // cannot open it.
    std::function<QWidget*(const AperturaMembro&, QWidget* owner)> crea;
};

// Installs the host of family f (an empty host opens nothing). A host that creates windows is
// registered with the dispatcher under the window name of each member of its family, so that
// the command keys and design mode reach the members by their names as before.
void RegistraHostFamiglia(FamigliaScheda f, HostFamiglia host);
const HostFamiglia& HostDiFamiglia(FamigliaScheda f);

// Opens a.membro through the host of its family; nothing when the host cannot.
std::optional<bool> ApriMembro(const AperturaMembro& a, QWidget* owner);

// What a command key opens under the window name cForm: the line of cForm whose parameters
// all stand in the global parameters as the dispatcher set them (else its first line), or
// the member of cForm that no line opens. No member when cForm names none.
std::optional<AperturaMembro> AperturaDaComando(const QString& cForm);

} // namespace qv
