#pragma once
// The catalogue of companies of the studio database (ElencoAziende), rebuilt from the company
// folders under DIT/.

namespace qv {

// Rebuilds the catalogue: one row for every company folder whose general database lists a
// year and whose latest year database holds the company's data; every company met is brought
// up to the current structure. With lAttesa under the wait window.
//
// The company connections (dbDatiGenerali, dbEsercizio) are used for the scan: one left open
// is closed first, keeping the company in line set but not loaded. Path 7 is left at the last
// company scanned and the shared connections (dbDatiStudio, dbTabelle) are closed at the end.
// A company that cannot be read is reported and left out; nothing is created in the folders
// scanned. The new catalogue replaces the old one in one transaction at the end, so a rebuild
// that fails (after its message) leaves the old catalogue as it was.
void RicreaCatalogoAziende(bool lAttesa);

} // namespace qv
