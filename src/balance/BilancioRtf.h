#pragma once
// The balance sheet and profit and loss of the year in line as RTF tables, both years side by
// side, kept in the notes tables catalogue (Macro, code "Bilancio") for the documents that
// quote it.

#include <QString>

namespace qv {

// The RTF fragment (no document head) of the balance of the year database in line
// (connection DB_ESERCIZIO), in the full or abridged layout; optional rows whose two amounts
// are zero are left out. Throws ErroreDatabase when the rows cannot be read.
QString TestoBilancioRtf(bool lAbbreviato);

// Rebuilds the fragment in the layout of the company in line and stores it in
// Macro.ProspettoRtf of the row "Bilancio", with PresenzaRighe set. False when the catalogue
// has no such row (nothing stored). Throws ErroreDatabase on a failure to read or store.
bool BilancioRtf();

} // namespace qv
