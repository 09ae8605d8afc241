#pragma once
// Binding the tags of the catalogue to the slots of a schedule. A slot is one value of the
// schedule (an input or a total); the rules say which tags fill it by pieces of their name.
// Every rule is tested on its own against the lower-cased tag; a rule that passes stores the
// tag, as the catalogue spells it, in each of its slots, and a later catalogue row that passes
// the same rule replaces the tag an earlier one stored there. One tag may so fill several slots.
// The order of the tags and of the rules therefore decides among tags meeting the same tests.

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// One rule: the tag holds every text of tutti (none: every tag passes) and no text of
// nessuno. When the binding chooses a column (LegameTag::cChiaveColonna), a tag without the
// key goes to slotAltraColonna in place of slot. A rule with cFisso stores that tag, not the
// one tested, whenever a tag passes; a rule with nSlotVuoto holds only while that slot is
// still empty, so that a rule tested before it takes precedence whatever the tags' order.
struct RegolaTag {
    QList<int> slot;
    QStringList tutti;
    QStringList nessuno = {};
    QList<int> slotAltraColonna = {};
    QString cFisso = {};
    int nSlotVuoto = -1;

    // Whether the lower-cased tag t passes.
    bool Passa(const QString& t) const;
};

struct LegameTag {
    int nSlot = 0;             // the slots of the schedule, 0 to nSlot - 1
    QStringList richiesti;     // a tag that lacks one of these binds nothing
    QString cChiaveColonna;    // when set, chooses the column of each tag (see RegolaTag)
    QList<RegolaTag> regole;

    // The tag bound to each slot ("" none) from the tags in catalogue order.
    QStringList Lega(const QStringList& tag) const;
};

// The tags of the catalogue (_TagNI of the reference database) whose group code is cCodice,
// in catalogue order; and the rows named exactly cTag (a schedule bound to one known tag).
// Throws ErroreDatabase when the catalogue cannot be read.
QStringList TagDelCodice(const QString& cCodice, const QString& cConnessione);
QStringList TagDiNome(const QString& cTag, const QString& cConnessione);

} // namespace qv
