#pragma once
// Numbers shown through a number format ("#,##0.00", "0.0%", "€ #,##0;(#,##0)") with the
// Italian separators: the one formatter of grids, lists and prints.

#include "core/Importo.h"

#include <QString>

#include <optional>

namespace qv {

// The value through cFormato: digit placeholders "0" (always shown) and "#" (shown when
// needed), "," in the integer part for the thousands (shown as "."), "." for the decimal point
// (shown as ","), "%" anywhere multiplying by 100, any other text shown as it is (text in double
// quotes and the character after "\" too). Up to three sections separated by ";": positive,
// negative, zero; the negative section shows the number without its minus sign, an empty
// section takes the first. With one section a negative value that rounds to zero shows no sign.
// Amounts round half away from zero to at most four decimals. Empty optional when the format
// has no digit placeholder.
std::optional<QString> FormattaConFormato(Importo nValore, const QString& cFormato);
std::optional<QString> FormattaConFormato(double dValore, const QString& cFormato);

// ---- The named formats of an amount -------------------------------------------------------
// The one way an amount becomes text in each place it shows. Each rounds once, halves away
// from zero, to nDecimali decimals (0 to 4), and writes a negative that rounds to nothing as
// zero; none throws, the largest amounts included.

// In a grid, a list, a label or a message: Italian separators, the minus sign: "1.234",
// "-1.234,50".
QString TestoImportoGriglia(Importo n, int nDecimali = 0);
// In a print: negatives in brackets without sign: "1.234", "(1.234)".
QString TestoImportoStampa(Importo n, int nDecimali = 0);
// In an RTF document (tables and macros): as in a print, two decimals unless told: "(1.234,00)".
QString TestoImportoRtf(Importo n, int nDecimali = 2);
// In an XBRL instance: the machine form, "." before the decimals, no thousands, the minus
// sign: "-1234", "12.50".
QString TestoImportoIstanza(Importo n, int nDecimali = 0);

} // namespace qv
