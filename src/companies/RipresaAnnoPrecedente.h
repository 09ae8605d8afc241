#pragma once
// The carry-forward of the previous year: into the year in line (the balance form's command) or
// into a year being built (the new year).

#include <QDate>
#include <QString>

namespace qv {

// Every current amount of the previous year's balance sheet becomes the previous-year amount
// of the same line, and the values of the fixed-asset schedules (50, 51, 52; movements of the
// year excepted) and of the cash-flow statements (250 the lines of both methods, 251, 252) the
// previous-year values of the same tags, rounded to whole units. Asks first. All the writes go
// in one transaction. True when the values were carried; false without a previous year, on No,
// or on a failure (told to the user, nothing written).
bool RipresaAnnoPrecedente();

// The code of the year that ends the day before dInizio, read from the company's list of years
// (open as dbDatiGenerali); empty when there is none.
QString CodiceEsercizioPrecedente(const QDate& dInizio);

// The carry-forward's question for the previous year ending dFinePrecedente: true on Yes.
bool ConfermaRipresa(const QDate& dFinePrecedente);

// The writes of the carry-forward, in one transaction on the year database open as cConnessione,
// from the year cPrecedente of the company folder cCartella. No message; throws
// ErroreOperazione (or the data layer's error) with nothing written.
void RiportaAnnoPrecedente(const QString& cConnessione, const QString& cCartella, const QString& cPrecedente);

} // namespace qv
