#pragma once
// Which tag of a line each field of a movement or line schedule stands for. The rules of every
// schedule stand in one table and bind through the schedules' tag binder (LegameTag): at every
// card load the tags the catalogue lists for the line are tested, in ascending order, against
// the rules of the schedule that hold for the line and the schedule number opened.

#include "notes/schedules/LegameTag.h"

#include <QString>
#include <QStringList>

namespace qv {

// The rule sets, one per schedule (the provisions have two, by the family opened).
enum class InsiemeRegoleMovimenti {
    Immobilizzazioni,
    Patrimonio,
    Fondi,
    FondiAbbreviato,
    GaranzieReali,
    OriginePatrimonio,
    CreditiDebiti,
};

// What the rules may look at besides the tag.
struct ContestoRegoleMovimenti {
    QString cCodice;  // the line's CEE code
    int nScheda = 0;  // the schedule number the form was opened with
};

// The binding of nSlot slots by the rules of the set that hold in c, in the table's order.
LegameTag LegameMovimenti(InsiemeRegoleMovimenti insieme, int nSlot, const ContestoRegoleMovimenti& c);

// The tags of a line code in the reference catalogue (dbTabelle), once each, in ascending
// order. Throws ErroreDatabase.
QStringList TagMovimentiDelCodice(const QString& cCodice);

// The same choice on a list already read: once each, in ascending order, none empty; for a
// line of the chart, without the tags of companies under the parent's control, which the
// catalogue files under the parent's code and for which the chart has no line.
QStringList TagMovimentiUtilizzabili(QStringList aTag, const QString& cCodice);

} // namespace qv
