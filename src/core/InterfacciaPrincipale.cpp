/*
 * Holds the single process-wide pointer to the main window: ImpostaPrincipale sets it and
 * Principale returns it.
 */
#include "core/InterfacciaPrincipale.h"

namespace qv {

namespace {
InterfacciaPrincipale* g_principale = nullptr;
}

InterfacciaPrincipale* Principale() { return g_principale; }
void ImpostaPrincipale(InterfacciaPrincipale* p) { g_principale = p; }

} // namespace qv
