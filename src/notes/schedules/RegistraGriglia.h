#pragma once
// The host of the template-line grids: each member registers the factory of its window; the
// host opens a member from a command key (the window knows it was opened from the menu) or from
// the notes (modal, owned by the notes, the holds-data answer given back).

#include "notes/schedules/HostFamiglie.h"

#include <functional>

class QWidget;

namespace qv {

using FabbricaGriglia = std::function<QWidget*(const AperturaMembro& a, bool lAperturaDaMenu, QWidget* owner)>;
void RegistraFormGriglia(const QString& cMembro, FabbricaGriglia f);
// The value of the parameter "Metodo" the member opens with; nAltro when it has none.
int MetodoApertura(const AperturaMembro& a, int nAltro);

// Installs the host of family GrigliaModello (and the lease grid's window).
void RegistraGriglie();

} // namespace qv
