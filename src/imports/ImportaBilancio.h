#pragma once
// The balance-sheet form's imports from the sibling programs into the year in line
// (dbEsercizio): each checks its source, asks, and writes in one transaction; true only when
// it wrote. Messages are titled with the form's caption cTitolo.

#include <QDate>
#include <QString>

namespace qv {

class ArchivioEsterno;

// Current amounts (signed by the chart) and notes movement values from the accounting program.
bool PrelevaBilancioOstrel(const QString& cDataAttuale, const QString& cTitolo);
// Company data, current and previous amounts from the same year of the earlier balance program.
bool PrelevaAnnoAttualeMervantilog(const QString& cDataAttuale, const QString& cTitolo);
// Company data and previous amounts (the source's current ones) from the previous year of the
// earlier balance program.
bool PrelevaAnnoPrecedenteMervantilog(const QString& cDataPrecedente, const QString& cTitolo);

// Replaces the four company tables of cDestinazione with those of the source (the fields both
// have); the year keeps its dates dInizio and dFine. Throws; the caller holds the transaction.
void CopiaAnagraficaDitta(const ArchivioEsterno& origine, const QString& cDestinazione, const QDate& dInizio,
                          const QDate& dFine);

} // namespace qv
