#pragma once
// The macros of RTF documents: "[@", a five-character selector (the "@" included) and any
// argument, then "]". EspandiMacroRtf replaces them by the data of the company and year in
// line read from the year database (connection dbEsercizio): company identity, registered
// office, capital, administration, auditors, dates, balance amounts and small amount tables by
// CEE code, and the stored RTF of the notes tables (Macro.ProspettoRtf).

#include <QString>

namespace qv {

// The text with every macro replaced. Repetitions of a macro, in any letter case, take the
// value of its first occurrence. Plain values are escaped for RTF; tables go in as RTF and
// their own macros are expanded in turn (a table that quotes itself, directly or through
// others, leaves the quote as written). An unselected "[@" with no "]" after it stays as
// text; an unknown selector or a bad column digit gives the visible "NON RISOLTA" marker.
// Throws std::runtime_error when the year database cannot be read.
QString EspandiMacroRtf(const QString& cTesto);

// The company name and, after "\par ", the registered office line (address - postcode town
// (province)); any seat when none is the registered office. Escaped for RTF.
QString IndirizzoSedeLegale();

// The balance value of a CEE code: nColonne 1 the current amount ("*********" without a
// balance row); 2 a table of the two years, 3 of the two years and their difference, other
// counts that many empty columns (empty without a balance row).
QString ValoreCeeRtf(const QString& cCodice, int nColonne);

} // namespace qv
