#pragma once
// The years of a company as files and as rows of its list (ElencoEsercizi), and the settling of
// a new year that a killed program left between the two.

#include <QDate>
#include <QString>
#include <QStringList>

namespace qv {

// The name (without extension) under which a new year cCodice is built before it is listed.
QString NomeTemporaneoEsercizio(const QString& cCodice);

// The row of a year in the company's list, on the general database open as cGenerali; with
// lSeManca a year listed already is left as it is. Throws ErroreDatabase.
void ElencaEsercizio(const QString& cGenerali, const QString& cCodice, const QDate& dInizio, const QDate& dFine,
                     bool lSeManca = false);

// Settles what a new year stopped halfway left in the company folder cCartella, whose general
// database is open as cGenerali: the work files of a year being built ("~Esercizio…") untouched
// for an hour are removed, and a year database "Esercizio<code>.MDB" that is not listed (its build was complete:
// the file takes that name only at the end) is listed with the dates it holds. A file of that
// name that does not read as a year database is left alone. Returns the codes listed.
QStringList RecuperaEserciziInterrotti(const QString& cGenerali, const QString& cCartella);

} // namespace qv
