#pragma once
// The dates of the last approved accounts of the entity that directs and coordinates the
// company, one pair per schedule (97 its balance sheet, 98 its profit and loss account), kept in
// the year's DateCoordinamento table. An instance read from elsewhere brings them; a date not
// stored is taken from the year in line: the end of the year for the last accounts, the day
// before its start for the previous ones.

#include <QDate>
#include <QString>

namespace qv {

struct DateCoordinamento {
    QDate dUltimo;        // last approved accounts ("ultimo esercizio")
    QDate dPrecedente;    // the accounts before them ("esercizio precedente")
    bool operator==(const DateCoordinamento&) const = default;
};

// The stored pair of schedule nScheda; null dates when nothing is stored (or the year has no
// such table). Throws ErroreDatabase.
DateCoordinamento LeggiDateCoordinamento(const QString& cConnessione, int nScheda);

// Stores the pair of schedule nScheda in place of the one stored; two null dates remove it.
// Throws ErroreDatabase.
void ScriviDateCoordinamento(const QString& cConnessione, int nScheda, const DateCoordinamento& d);

// The pair written in the instance and shown by the schedule: each stored date, else the one
// taken from the year dInizio-dFine.
DateCoordinamento DateCoordinamentoInUso(const QString& cConnessione, int nScheda, const QDate& dInizio,
                                         const QDate& dFine);

} // namespace qv
