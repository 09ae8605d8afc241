/*
 * Formats amounts and dates as fixed Italian texts: grid thousands with zero blanked, a plain
 * number with a decimal comma, and a zero-padded day, month and year.
 */
#include "notes/FormatoTesti.h"

#include "core/kxFormatoNumero.h"

namespace qv {

QString TestoMigliaiaOVuoto(Importo v)
{
    const QString c = TestoImportoGriglia(v);
    // Only the exact text "0" is blanked.
    return c == QLatin1String("0") ? QString() : c;
}

QString TestoImportoSemplice(Importo v)
{
    QString c = v.Testo();
    c.replace(u'.', u',');
    return c;
}

QString TestoData(const QDate& d, QChar cSeparatore)
{
    if (!d.isValid())
        return QString();
    const auto cifre = [](int n, int nLarghezza) { return QString::number(n).rightJustified(nLarghezza, u'0'); };
    return cifre(d.day(), 2) + cSeparatore + cifre(d.month(), 2) + cSeparatore + cifre(d.year(), 4);
}

} // namespace qv
