#pragma once
// The company data and the balance of an instance, read into the imported accounts: the
// year's company row, the seat, the register data and one year's balance amounts by chart
// code. Nothing is written here. A value that is not what its element needs throws
// ErroreValoreXbrl.

#include "balance/BilancioImportato.h"
#include "imports/ContiImportati.h"
#include "xbrl/LetturaXbrl.h"

namespace qv {

// The company's name, VAT number, tax code and year dates (DatiDitta), its seat decoded and
// split as LeggiSede reads it (one legal address, the postal one, in place of the company's
// addresses), and the register data with the abridged flag (the first row of DatiDittaCee).
void LeggiAnagraficaIstanza(const IstanzaLetta& istanza, ContiImportati& c);

// One year of the balance: every chart code of the layout (CodiceCEEAbb for an abridged
// instance) set to 0, then each code whose element has a fact for the period takes that
// amount in units (a value found is never overwritten by a missing one); then the exchange
// result split by sign, the signs of deferred and prepaid taxes made to add up to the total,
// and the staff-leaving indemnity.
void LeggiBilancioIstanza(const IstanzaLetta& istanza, const PianoConti& piano, bool lAbbreviato, bool lAttuale,
                          BilancioImportato& b);

} // namespace qv
