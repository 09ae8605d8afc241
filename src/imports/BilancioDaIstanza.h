#pragma once
// Company data and the balance of an instance written into a year database: the seat, the
// register data and one year's column of BilancioUfficiale, mapped by the year's chart.
//
// Every function writes through the connection cConnessione with bound values and opens no
// transaction: the caller wraps the whole import in one. A value that is not what its element
// needs (a number that does not parse, a date that is none) stops the function: it returns
// false with an Italian message in *pErrore, and the caller rolls back. A database error
// throws ErroreDatabase.

#include "xbrl/LetturaXbrl.h"

#include <QString>

namespace qv {

// Replaces the company's addresses with the seat of the instance, decoded and split as
// LeggiSede reads it: one legal address, the postal one.
bool ImportaSedi(const IstanzaLetta& istanza, const QString& cConnessione, QString* pErrore = nullptr);

// Writes the register data and the abridged flag into the single row of DatiDittaCee (added
// when the table is empty). *pAbbreviato receives the flag: the company in line takes it from
// the table when it is loaded again.
bool ImportaDatiCee(const IstanzaLetta& istanza, const QString& cConnessione, bool* pAbbreviato = nullptr,
                    QString* pErrore = nullptr);

// Writes one year's column of BilancioUfficiale (rows created from the chart when the table is
// empty). The column of the chart's codes is set to 0, then each code whose element has a fact
// for the period takes that amount in units: a value found is never overwritten by a missing
// one. Then the exchange result split by sign, the signs of deferred and prepaid taxes made to
// add up to the total, and the staff-leaving indemnity.
bool ImportaValoriBilancio(const IstanzaLetta& istanza, const QString& cConnessione, bool lAbbreviato, bool lAttuale,
                           QString* pErrore = nullptr);

} // namespace qv
