/*
 * Checks a card layout table without creating any widgets, and looks up entries by name. The check
 * is a single pass in table order, so a frame must be listed before any control placed inside it.
 * Problems are collected as Italian messages rather than stopping at the first one.
 */
#include "framework/DisposizioneScheda.h"

#include <QSet>

namespace qv {

QStringList VerificaDisposizione(const DisposizioneScheda& d)
{
    QStringList errori;
    QSet<QString> nomi;
    QSet<QString> cornici;
    for (const ControlloScheda& c : d) {
        // An unnamed entry gets only this message, and it is never reported as a repeat.
        if (c.cNome.isEmpty())
            errori << QStringLiteral("controllo senza nome");
        else if (nomi.contains(c.cNome))
            errori << c.cNome + QStringLiteral(": nome ripetuto");
        // cornici holds only earlier entries of kind Cornice, so naming a non-frame or a later
        // frame fails here, as does a frame naming itself.
        if (!c.cCornice.isEmpty() && !cornici.contains(c.cCornice))
            errori << c.cNome + QStringLiteral(": cornice ") + c.cCornice + QStringLiteral(" non definita prima");
        if (c.rettangolo.width() < 0 || c.rettangolo.height() < 0)
            errori << c.cNome + QStringLiteral(": dimensioni negative");
        // The name is added after the checks, so the first use of a name is never flagged, only
        // each later one.
        nomi.insert(c.cNome);
        if (c.nTipo == TipoControllo::Cornice)
            cornici.insert(c.cNome);
    }
    return errori;
}

const ControlloScheda* ControlloDi(const DisposizioneScheda& d, const QString& cNome)
{
    // The first entry with the name wins. The pointer stays valid only while the list is not
    // modified.
    for (const ControlloScheda& c : d)
        if (c.cNome == cNome)
            return &c;
    return nullptr;
}

} // namespace qv
