#pragma once
// The lists of the schedule tables, each defined once: which rows of a table make the list,
// which element of the instance holds each column with what kind of value, and the totals
// written beside the rows. The tuple writers, the tuple import and the schedule forms read the
// same definitions.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

// The kind of value of a column and of its fact. A number without value counts as 0, a text
// without value is empty, a date without value has no fact.
enum class TipoValore {
    Testo,     // text, as long as its column allows
    Importo,   // amount in euro
    Azioni,    // a number of shares
    Numero,    // a pure number
    Aliquota,  // a percentage kept as such (27.5), a ratio in the instance (0.275)
    Data,      // a date
};

// When the value of a column holds.
enum class PeriodoValore {
    FineEsercizio,            // at the end of the year
    Esercizio,                // over the year
    FineEsercizioPrecedente,  // at the end of the previous year
};

// One child of a tuple: its element and the column holding its value.
struct ElementoColonna {
    QString cElemento;
    QString cColonna;
    TipoValore tipo;
    PeriodoValore periodo;
};

// A tuple: its element and its children in the order of the instance. One element may hold
// two columns, each at its own period.
struct DefinizioneTupla {
    QString cNome;
    QList<ElementoColonna> figli;

    // The tuple's name and its children's, once each.
    QStringList Elementi() const;
};

// A fact written before the tuples of a list when it has rows: the sum of one child's column
// over the rows, with that child's kind and period.
struct TotaleElenco {
    QString cElemento;
    int nFiglio = 0;
};

// One list of a schedule table.
struct ElencoScheda {
    QString cCodice;           // the group code of its elements in the tag catalogue (OldCodiceCee)
    QString cTabella;
    QString cColonnaTipo;      // the column telling this list's rows from the others ("" none)
    QVariant tipo;             // its value: rows of the list have it, imported rows get it
    QString cOrdine;           // the order of the rows
    DefinizioneTupla tupla;
    QList<TotaleElenco> totali;
    QString cScelta;           // when set, the instance carries the rows whose column is not zero, whatever their kind
    bool lSoloAbbreviato = false;  // carried by the abridged instance only
    bool lNumeraRighe = false;     // an imported row takes the next order number

    // The totals' names, then the tuple's (Elementi), once each.
    QStringList Elementi() const;
};

// Every list in the order of the instance's tuple sections: participations, shareholder loans,
// the lists by area (abridged before full), revenue, temporary differences, shares, fair values
// by group, other instruments, other reserves and their availability.
const QList<ElencoScheda>& ElenchiSchede();

// The lists of cTabella, in that order.
QList<const ElencoScheda*> ElenchiDiTabella(const QString& cTabella);
// The list of cTabella whose kind is tipo; nullptr when none.
const ElencoScheda* ElencoDiTipo(const QString& cTabella, const QVariant& tipo);
// The list whose tuple is cTupla; nullptr when none.
const ElencoScheda* ElencoDiTupla(const QString& cTupla);

// The fair-value groups of financial fixed assets the schedule offers; each is part of the
// element names of its details and totals.
const QStringList& GruppiFairValue();
// The tuple and the totals of the details of one group.
DefinizioneTupla TuplaFairValue(const QString& cGruppo);
QList<TotaleElenco> TotaliFairValue(const QString& cGruppo);

// The width of a text column as the schema declares it; 100 when the schema does not say.
int LunghezzaColonna(const QString& cTabella, const QString& cColonna);

} // namespace qv
