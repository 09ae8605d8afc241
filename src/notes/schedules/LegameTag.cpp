/*
 * Reads tag names from the catalogue and assigns them to schedule slots. Lega lower-cases each tag
 * once, skips those missing a required piece, picks the column by the key, then runs every rule in
 * order, each tested by RegolaTag::Passa. Both catalogue queries share Colonna0.
 */
#include "notes/schedules/LegameTag.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxRighe.h"

namespace qv {

namespace {

// Runs cSql with its one bound value and returns the first column of each row as text, in query
// order; no rows give an empty list.
QStringList Colonna0(const QString& cConnessione, const QString& cSql, const QString& cValore)
{
    QStringList r;
    for (const QVariantList& riga : LeggiRighe(cConnessione, cSql, {cValore}))
        r << riga.value(0).toString();
    return r;
}

} // namespace

bool RegolaTag::Passa(const QString& t) const
{
    for (const QString& s : tutti)
        if (!t.contains(s))
            return false;
    for (const QString& s : nessuno)
        if (t.contains(s))
            return false;
    return true;
}

QStringList LegameTag::Lega(const QStringList& tag) const
{
    // Starts with nSlot empty strings, so a slot no rule fills stays "".
    QStringList aTag(nSlot);
    for (const QString& cTag : tag) {
        const QString t = Minuscole(cTag);
        bool lRichiesti = true;
        for (const QString& s : richiesti)
            lRichiesti = lRichiesti && t.contains(s);
        // With richiesti empty every non-empty tag goes on.
        if (!lRichiesti || cTag.isEmpty())
            continue;
        const bool lPrimaColonna = cChiaveColonna.isEmpty() || t.contains(cChiaveColonna);
        for (const RegolaTag& r : regole) {
            // The nSlotVuoto check sees slots filled so far, including by earlier rules for this
            // same tag: if rule 0 fills slot 2 and rule 1 has nSlotVuoto 2, rule 1 is skipped from
            // then on.
            if (!r.Passa(t) || (r.nSlotVuoto >= 0 && !aTag.value(r.nSlotVuoto).isEmpty()))
                continue;
            for (int n : lPrimaColonna ? r.slot : r.slotAltraColonna)
                if (n >= 0 && n < nSlot)
                    aTag[n] = r.cFisso.isEmpty() ? cTag : r.cFisso;
        }
    }
    return aTag;
}

QStringList TagDelCodice(const QString& cCodice, const QString& cConnessione)
{
    return Colonna0(cConnessione, QStringLiteral("SELECT TagTo FROM _TagNI WHERE OldCodiceCee = ? ORDER BY ID"), cCodice);
}

QStringList TagDiNome(const QString& cTag, const QString& cConnessione)
{
    return Colonna0(cConnessione, QStringLiteral("SELECT TagTo FROM _TagNI WHERE TagTo = ? ORDER BY ID"), cTag);
}

} // namespace qv
