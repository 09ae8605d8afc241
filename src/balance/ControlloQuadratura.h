#pragma once
// The balance check of the summary card: totals of assets and liabilities, the year's result
// as booked in the balance sheet and in the P&L, the production difference, for both years,
// with the differences and a warning for each year that does not square. It reads the rows as
// the grid holds them (saved or not) and says what each label of the card shows.

#include "balance/TotaliBilancio.h"

#include <QString>
#include <array>
#include <optional>

namespace qv {

inline constexpr int nEtichetteQuadratura = 35;

// For each label of the card (0 to 34): the caption to write and whether it shows; an empty
// optional leaves that label as it is.
struct EsitoQuadratura {
    std::array<std::optional<QString>, nEtichetteQuadratura> testi;
    std::array<std::optional<bool>, nEtichetteQuadratura> visibili;

    // The year's warnings: the balance sheet does not square or the two results differ.
    bool SquadratoAttuale() const { return visibili[27].value_or(false); }
    bool SquadratoPrecedente() const { return visibili[28].value_or(false); }
};

// cDataAttuale and cDataPrecedente: the closing dates of the two years, "dd/mm/yyyy".
EsitoQuadratura ControlloQuadratura(const RigheBilancio& righe, const QString& cDataAttuale,
                                    const QString& cDataPrecedente);

} // namespace qv
