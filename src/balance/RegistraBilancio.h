#pragma once
// What the balance library adds to the program: the balance-sheet entry form behind the
// "GestioneBilancio" command. Called once after the application object exists.

namespace qv {

void RegistraBilancio();

} // namespace qv
