/*
 * Keeps two coordination dates per schedule number in the DateCoordinamento table. Reading returns
 * invalid dates when the table or the row is missing. Writing replaces the number's rows inside a
 * transaction. DateCoordinamentoInUso fills any missing date from the bounds of the year.
 */
#include "notes/schedules/DateCoordinamento.h"

#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"

namespace qv {

namespace {

const QString cTabella = QStringLiteral("DateCoordinamento");

} // namespace

DateCoordinamento LeggiDateCoordinamento(const QString& db, int nScheda)
{
    DateCoordinamento d;
    // A missing table is not an error: both dates come back invalid.
    if (!EsisteTabella(db, cTabella))
        return d;
    // If a number has more than one row, the one with the lowest ID is used.
    if (const auto r = LeggiPrimaRiga(db, QStringLiteral("SELECT DataUltimoEsercizio, DataEsercizioPrecedente "
                                                         "FROM DateCoordinamento WHERE NumeroScheda = ? ORDER BY ID LIMIT 1"),
                                      {nScheda})) {
        d.dUltimo = r->Data(QStringLiteral("DataUltimoEsercizio"));
        d.dPrecedente = r->Data(QStringLiteral("DataEsercizioPrecedente"));
    }
    return d;
}

void ScriviDateCoordinamento(const QString& db, int nScheda, const DateCoordinamento& d)
{
    Transazione t(db);
    // Delete-then-insert leaves at most one row per number; when both dates are invalid, the
    // number is simply cleared.
    EseguiSQL(db, QStringLiteral("DELETE FROM DateCoordinamento WHERE NumeroScheda = ?"), {nScheda});
    if (d.dUltimo.isValid() || d.dPrecedente.isValid())
        EseguiSQL(db, QStringLiteral("INSERT INTO DateCoordinamento (NumeroScheda, DataUltimoEsercizio, "
                                     "DataEsercizioPrecedente) VALUES (?, ?, ?)"),
                  {nScheda, d.dUltimo, d.dPrecedente});   // an invalid date is stored as Null
    t.Conferma();
}

DateCoordinamento DateCoordinamentoInUso(const QString& db, int nScheda, const QDate& dInizio, const QDate& dFine)
{
    DateCoordinamento d = LeggiDateCoordinamento(db, nScheda);
    // Defaults: the last date becomes the year's end, and the previous one becomes the day before
    // the year starts. For example, a year starting on 1 January gives 31 December of the year
    // before.
    if (!d.dUltimo.isValid())
        d.dUltimo = dFine;
    if (!d.dPrecedente.isValid())
        d.dPrecedente = dInizio.addDays(-1);
    return d;
}

} // namespace qv
