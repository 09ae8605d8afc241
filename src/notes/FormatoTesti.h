#pragma once
// The Italian number and date texts of the notes, written by the program itself so that they
// never depend on the system's regional settings.

#include "core/Importo.h"

#include <QDate>
#include <QString>

namespace qv {

// "#,###": the whole amount as grids write it (TestoImportoGriglia), the empty text when it
// rounds to zero.
QString TestoMigliaiaOVuoto(Importo v);
// The plain number: no grouping, "," before the decimals, decimals only when the amount has
// them, a leading minus when negative (12,75; -3; 0). Importo::DaTesto reads it back.
QString TestoImportoSemplice(Importo v);
// The date as day, month and four-digit year joined by cSeparatore (31-12-2015); the empty text
// for an invalid date.
QString TestoData(const QDate& d, QChar cSeparatore);

} // namespace qv
