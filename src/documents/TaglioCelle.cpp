#include "documents/TaglioCelle.h"

namespace qv {

QString TagliaTestoCella(const QString& cTesto, double nLarghezza, const std::function<double(const QString&)>& misura)
{
    const qsizetype nRiga = cTesto.indexOf(u'\n');
    const QString cPrima = nRiga < 0 ? cTesto : cTesto.left(nRiga);
    if (nRiga < 0 && misura(cTesto) <= nLarghezza)
        return cTesto;
    // The longest beginning that fits with the dots (the measure grows with the length).
    qsizetype lo = 0, hi = cPrima.size();
    while (lo < hi) {
        const qsizetype m = (lo + hi + 1) / 2;
        if (misura(cPrima.left(m).trimmed() + PUNTINI_CELLA) <= nLarghezza)
            lo = m;
        else
            hi = m - 1;
    }
    QString c = cPrima.left(lo);
    // Cut after a whole word when the cut fell inside one.
    if (lo < cPrima.size() && !cPrima[lo].isSpace()) {
        const qsizetype s = c.lastIndexOf(u' ');
        if (s > 0)
            c = c.left(s);
    }
    c = c.trimmed();
    return c.isEmpty() ? PUNTINI_CELLA.trimmed() : c + PUNTINI_CELLA;
}

} // namespace qv
