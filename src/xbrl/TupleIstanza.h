#pragma once
// The tuples of the instance: each row of a register or schedule table becomes one tuple of
// facts. One engine reads the columns a tuple needs and writes each child by its form; the
// writers only describe their tables and element names.

#include "core/kxNomiDatabase.h"
#include "xbrl/IstanzaXbrl.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace qv {

// How a column becomes a fact. A number without value counts as 0, so a numeric fact always
// holds a number; a text without value gives empty content; a date without value leaves its
// fact out.
enum class FormaFatto {
    Testo,     // TestoXml of the text, no unit
    Importo,   // eur, decimals 0
    Azioni,    // shares, decimals 0
    Numero,    // pure, decimals 0
    Aliquota,  // a stored percentage as a ratio, pure, decimals 2
    Data,      // yyyy-mm-dd, no unit
};

struct FiglioTupla {
    QString cElemento;
    QString cColonna;
    FormaFatto forma;
    QString cContesto;
};

struct DescrizioneTupla {
    QString cNome;
    QList<FiglioTupla> figli;
    // The tuple's name and its children's, once each.
    QStringList Elementi() const;
};

// The columns of t's children, then aAltre, of the rows of cTabella that satisfy cFiltro (its
// "?" bound to valori), in the order cOrdine.
// Table, column and filter texts come from code, never from data. Throws ErroreDatabase.
QList<QVariantList> RigheTupla(const QString& db, const QString& cTabella,
                               const DescrizioneTupla& t, const QString& cFiltro, const QVariantList& valori,
                               const QString& cOrdine, const QStringList& aAltre = {});

// One fact of form f with the value v.
void ScriviFattoTupla(IstanzaXbrl& x, const FiglioTupla& f, const QVariant& v);

// The tuple of one row (its values in the order of the children), then a yield to the user
// interface.
void ScriviTupla(IstanzaXbrl& x, const DescrizioneTupla& t, const QVariantList& riga);

// One tuple for every row of cTabella that satisfies cFiltro, in the order cOrdine.
void ScriviTupleTabella(IstanzaXbrl& x, const QString& db, const QString& cTabella,
                        const DescrizioneTupla& t, const QString& cFiltro = QString(), const QVariantList& valori = {},
                        const QString& cOrdine = QStringLiteral("ID"));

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
