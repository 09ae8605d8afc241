#pragma once
// Which tag of a line each field of a movement or line schedule stands for. At every card load
// the tags the catalogue lists for the line are tested, one after the other, against the rules
// of the schedule; every rule met stores the tag into its slot (a later tag replaces an earlier
// one, one tag may fill several slots). The rules of every schedule stand in one table.

#include <QList>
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

// One rule: the slot it fills and the tests a tag must pass. A rule with cFisso gives the slot
// that tag at every row tested, whatever the row's tag.
struct RegolaTagMovimenti {
    InsiemeRegoleMovimenti insieme;
    int nSlot = 0;
    QString cContiene;        // lower-case fragment the tag holds
    QString cFisso;           // fixed tag
    QString cCodice;          // when set: the rule holds only for this line code...
    bool lAltroCodice = false;  // ...or, with this flag, only for any other code
    int nScheda = 0;          // when set: only for this schedule number...
    bool lAltraScheda = false;  // ...or, with this flag, only for any other number
    int nSlotVuoto = -1;      // when set: only while that slot is still empty
};

// The whole table, in the order the rules are tested.
const QList<RegolaTagMovimenti>& RegoleTagMovimenti();

// What the rules may look at besides the tag.
struct ContestoRegoleMovimenti {
    QString cCodice;  // the line's CEE code
    int nScheda = 0;  // the schedule number the form was opened with
};

// The slots (nSlot of them) filled from aTag, examined in the order given.
QStringList AssegnaSlotMovimenti(InsiemeRegoleMovimenti insieme, int nSlot, const QStringList& aTag, const ContestoRegoleMovimenti& c);

// The tags of a line code in the reference catalogue (dbTabelle), once each, in ascending
// order. Throws ErroreDatabase.
QStringList TagMovimentiDelCodice(const QString& cCodice);

// The same choice on a list already read: once each, in ascending order; for a line of the
// chart, without the tags of companies under the parent's control, which the catalogue files
// under the parent's code and for which the chart has no line.
QStringList TagMovimentiUtilizzabili(QStringList aTag, const QString& cCodice);

} // namespace qv
