#pragma once
// The tuples of an instance written into the lists and registers of a year database: one row
// per tuple, one column per known member, in the table of the tuple's family; and the
// non-distributable amount of the reserves (schedule 63 of NIEccezioni).
//
// Same contract as BilancioDaIstanza.h: bound values on cConnessione, no transaction of their
// own, false with an Italian message for a value its column cannot take, ErroreDatabase for a
// database error.

#include "xbrl/LetturaXbrl.h"

#include <QString>
#include <QStringList>

namespace qv {

// A family of tuples: its group code (the OldCodiceCee of its members in the tag catalogue),
// its tuple elements, and the table its rows go to; made from the schedule lists
// (DefinizioniSchede.h) that share the code.
struct FamigliaTuple {
    QString cGruppo;
    QStringList tuple;
    QString cTabella;
};

// The family of a group code (compared without regard to case); nullptr when none.
const FamigliaTuple* FamigliaDiGruppo(const QString& cGruppo);

// Imports every tuple named cTupla (one of the family's) of the family cGruppo, in document
// order: a new row with its list's kind (for shareholder loans the order number and label),
// then the member values the list's tuple defines; a tuple of the other reserves or of their
// availability completes instead the row of the same description that lacks its mark, so that
// one reserve stays one row. Of a member only its first occurrence counts; the closing numbers and values
// of a share category are read at their first two occurrences, the current period's going to
// the closing columns, any other to the opening ones. An unknown group code imports nothing.
bool ImportaTuple(const IstanzaLetta& istanza, const QString& cConnessione, const QString& cGruppo,
                  const QString& cTupla, QString* pErrore = nullptr);

// Every tuple of every family, in document order, so that families sharing a table keep the
// order of the instance.
bool ImportaTutteLeTuple(const IstanzaLetta& istanza, const QString& cConnessione, QString* pErrore = nullptr);

// Stores cValore as the amount of the NIEccezioni row of cCodTagTo and schedule 63, added
// when missing: one row per tag, holding the last amount passed.
bool ImportaNonDistribuibile(const QString& cConnessione, const QString& cCodTagTo, const QString& cValore,
                             QString* pErrore = nullptr);

} // namespace qv
