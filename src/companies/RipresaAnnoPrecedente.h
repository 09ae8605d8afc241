#pragma once
// The carry-forward of the previous year into the year in line.

namespace qv {

// Every current amount of the previous year's balance sheet becomes the previous-year amount
// of the same line, and the values of the fixed-asset schedules (50, 51, 52; movements of the
// year excepted) and of the cash-flow statements (251, 252) the previous-year values of the
// same tags, rounded to whole units. Asks first. All the writes go in one transaction.
// True when the values were carried; false without a previous year, on No, or on a failure
// (told to the user, nothing written).
bool RipresaAnnoPrecedente();

} // namespace qv
