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

} // namespace qv
