#pragma once
// Shared by the recordset's files: what a cell of the store holds, the reading of a statement,
// the conversions of cell values, the table behind a recordset.

#include "core/kxDatabaseInterno.h"
#include "core/kxRecordset.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace qv::interno {

// What a cell of the store holds.
enum TipoCella : unsigned char {
    tcNullo,
    tcIntero,   // int, or qlonglong beyond its range
    tcLungo,    // qlonglong
    tcDoppio,
    tcValuta,   // Importo in ten-thousandths
    tcVero,     // bool
    tcTesto,
    tcData,     // ISO text read as a date, text when it is none
    tcByte,
    tcConservato,  // a value written by the recordset, kept as a QVariant
};

// The statement with the rowid as its first column, when each row of its result is one row
// of a table: a plain SELECT without DISTINCT, grouping, aggregates or compound parts.
bool ConRowid(const QString& cSql, QString* pRisultato);
// A table name alone stands for the whole table.
QString IstruzioneDi(const QString& cSql);

inline bool Nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }
// A value as the engine gave it (integer, real, text), read as a column of type l reads it.
QVariant ConvertiGrezzo(const QVariant& v, Lettura l);
// The value of a literal default of a column ("0", "'x'", "NULL", "TRUE"); empty optional for
// an expression.
std::optional<QVariant> DefaultLetterale(const QString& c);
// The value of column i of the current row of st as a cell: what LeggiValore would make of it,
// kept as the engine's number or bytes.
ValoriRecordset::Cella LeggiCella(sqlite3_stmt* st, int i, Lettura l, ValoriRecordset& valori);
// The value of a cell into a variant, in place when the variant already holds a value of that
// type (the field's value of the row read before).
void CellaInVariante(QVariant& v, const ValoriRecordset::Cella& c);
// The value a cell read from the engine stands for.
QVariant VarianteCella(const ValoriRecordset::Cella& c);

} // namespace qv::interno

namespace qv {

struct Recordset::InfoTabella {
    struct Col {
        QString cNome;
        std::optional<TipoDichiarato> tipo;
        bool lDefault = false;
        std::optional<QVariant> vDefault;  // literal default, when it is one
    };
    std::vector<Col> colonne;
    int nContatore = -1;            // the rowid column (counter), when the table has one
    std::vector<int> daRecordset;   // field of the recordset -> column of the table (-1)
    std::vector<int> daTabella;     // column of the table -> field of the recordset (-1)
    // A new row as it starts (literal defaults, No for a Yes/No field without one), worked out
    // at the first AddNew.
    std::optional<std::pair<std::vector<QVariant>, std::vector<char>>> rigaNuova;
};

} // namespace qv
