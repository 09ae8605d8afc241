#pragma once
// Checks of the Italian tax code (codice fiscale) and VAT number (partita IVA) by their
// public check-digit rules.

#include <QString>

namespace qv {

// Eleven digits whose last one is the check digit of the first ten.
bool PartitaIvaValida(const QString& cPartitaIva);

// A person's sixteen-character code (letters in either case, the digits of date and place
// possibly replaced by letters for homonyms), with a valid month letter, day and check
// character; or the eleven-digit code of an entity, checked as a VAT number.
bool CodiceFiscaleValido(const QString& cCodiceFiscale);

} // namespace qv
