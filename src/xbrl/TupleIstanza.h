#pragma once
// The tuples of the instance: each row of a list of a schedule table becomes one tuple of
// facts. One engine reads the columns a tuple needs and writes each child by its kind of value
// and period, as the schedule definitions (DefinizioniSchede.h) say.

#include "core/kxNomiDatabase.h"
#include "notes/schedules/DefinizioniSchede.h"
#include "xbrl/IstanzaXbrl.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace qv {

// The columns of t's children, then aAltre, of the rows of cTabella that satisfy cFiltro (its
// "?" bound to valori), in the order cOrdine.
// Table, column and filter texts come from code, never from data. Throws ErroreDatabase.
QList<QVariantList> RigheTupla(const QString& db, const QString& cTabella,
                               const DefinizioneTupla& t, const QString& cFiltro, const QVariantList& valori,
                               const QString& cOrdine, const QStringList& aAltre = {});

// The context of the facts of period p.
const QString& ContestoPeriodo(PeriodoValore p);

// One fact of the child f with the value v: texts without unit, amounts in eur, shares and
// numbers with their units and no decimals, rates as ratios with two decimals, dates as
// yyyy-mm-dd (none without a valid date).
void ScriviFattoTupla(IstanzaXbrl& x, const ElementoColonna& f, const QVariant& v);

// The tuple of one row (its values in the order of the children), then a yield to the user
// interface.
void ScriviTupla(IstanzaXbrl& x, const DefinizioneTupla& t, const QVariantList& riga);

// The totals, each the sum of its child's column over righe.
void ScriviTotaliElenco(IstanzaXbrl& x, const DefinizioneTupla& t, const QList<TotaleElenco>& totali,
                        const QList<QVariantList>& righe);

// When righe is not empty: the totals (each the sum of its child's column), then one tuple per
// row.
void ScriviRigheElenco(IstanzaXbrl& x, const DefinizioneTupla& t, const QList<TotaleElenco>& totali,
                       const QList<QVariantList>& righe);

// The list e: its rows (those its choice column or else its kind selects, in its order) with
// its totals; nothing for a list of the abridged instance in a full one.
void ScriviElenco(IstanzaXbrl& x, const ElencoScheda& e, const QString& db);
// Every list of cTabella in turn; the list of cTabella whose kind is tipo (none, nothing).
void ScriviElenchiTabella(IstanzaXbrl& x, const QString& cTabella, const QString& db);
void ScriviElencoDiTipo(IstanzaXbrl& x, const QString& cTabella, const QVariant& tipo, const QString& db);

// The sum of column nColonna of the rows, a value missing counting as 0.
Importo SommaColonna(const QList<QVariantList>& righe, int nColonna);

// Every tuple section in the order of the document: the registers, the lists by area and
// category, the differences, shares, fair values, instruments and reserves. Throws
// ErroreDatabase when a table cannot be read, std::runtime_error for a row the instance
// cannot carry.
void ScriviTupleIstanza(IstanzaXbrl& x, const QString& db = DB_ESERCIZIO);

// The element names the tuple sections can write (the fair-value details for the groups that
// the schedule offers).
QStringList ElementiTupleIstanza();

} // namespace qv
