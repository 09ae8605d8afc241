#pragma once
// The balance-sheet form's imports from the sibling programs into the year in line
// (dbEsercizio): each checks its source, asks, reads it and writes what it brings through the
// imported accounts' writer in one transaction; true only when it wrote. The amounts the balance
// could not hold as given are listed to the user. Messages are titled with the form's caption
// cTitolo.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {


// Current amounts (signed by the chart) and notes movement values from the accounting program.
bool PrelevaBilancioOstrel(const QString& cDataAttuale, const QString& cTitolo);
// Company data, current and previous amounts from the same year of the earlier balance program.
bool PrelevaAnnoAttualeMervantilog(const QString& cDataAttuale, const QString& cTitolo);
// Company data and previous amounts (the source's current ones) from the previous year of the
// earlier balance program.
bool PrelevaAnnoPrecedenteMervantilog(const QString& cDataPrecedente, const QString& cTitolo);

// The four company tables of the source read (a), replacing the year's (the fields both have);
// the year keeps its dates dInizio and dFine.
struct ArchivioLetto;
struct TabellaImportata;
QList<TabellaImportata> AnagraficaDaArchivio(const ArchivioLetto& a, const QDate& dInizio, const QDate& dFine);
// The company tables AnagraficaDaArchivio takes.
const QStringList& TabelleAnagrafica();

} // namespace qv
