/*
 * Pure strip logic kept apart from any widget: DisponiStriscia turns the shown flags and sizes
 * into button positions, and the two property functions map the settings to and from a key/value
 * bag. Reading after writing restores everything except the enabled flags, which are never
 * written.
 */
#include "framework/KXInternalButton.h"

namespace qv {

namespace {
constexpr char cAltezza[] = "ButtonHeight";
constexpr char cLarghezza[] = "ButtonWidth";
constexpr char cDistanza[] = "ButtonDistance";
} // namespace

DisposizioneStriscia DisponiStriscia(const std::array<bool, 3>& aVisibili, const MisureStriscia& m)
{
    DisposizioneStriscia d;
    int x = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (!aVisibili[i])
            continue;
        d.aSinistra[i] = x;
        // For example, with shown flags {false, true, true} and sizes 900 and 80, button 1 sits at
        // 0 and button 2 at 980, x ends at 1960, and the width is 1880.
        x += m.nLarghezzaPulsante + m.nDistanza;
    }
    d.nAltezza = m.nAltezza;
    // With no button shown, x is 0 and 0 − 80 is negative, so the width is left empty.
    if (x - m.nDistanza >= 0)
        d.nLarghezza = x - m.nDistanza;
    return d;
}

ProprietaStriscia LeggiProprietaStriscia(const QVariantMap& bag)
{
    ProprietaStriscia p;
    for (size_t i = 0; i < 3; ++i) {
        p.aVisibili[i] = bag.value(QString::fromLatin1(aChiaviVisibile[i]), true).toBool();
        p.aAbilitati[i] = bag.value(QString::fromLatin1(aChiaviAbilitato[i]), true).toBool();
    }
    p.misure.nAltezza = bag.value(QString::fromLatin1(cAltezza), striscia::ALTEZZA_PULSANTI).toInt();
    p.misure.nLarghezzaPulsante = bag.value(QString::fromLatin1(cLarghezza), striscia::LARGHEZZA_PULSANTE).toInt();
    p.misure.nDistanza = bag.value(QString::fromLatin1(cDistanza), striscia::DISTANZA_PULSANTI).toInt();
    return p;
}

QVariantMap ScriviProprietaStriscia(const ProprietaStriscia& p)
{
    QVariantMap bag;
    for (size_t i = 0; i < 3; ++i)
        if (!p.aVisibili[i])
            bag.insert(QString::fromLatin1(aChiaviVisibile[i]), false);
    // A default-built MisureStriscia supplies the start values that the stored sizes are compared
    // against.
    const MisureStriscia base;
    if (p.misure.nAltezza != base.nAltezza)
        bag.insert(QString::fromLatin1(cAltezza), p.misure.nAltezza);
    if (p.misure.nLarghezzaPulsante != base.nLarghezzaPulsante)
        bag.insert(QString::fromLatin1(cLarghezza), p.misure.nLarghezzaPulsante);
    if (p.misure.nDistanza != base.nDistanza)
        bag.insert(QString::fromLatin1(cDistanza), p.misure.nDistanza);
    return bag;
}

} // namespace qv
