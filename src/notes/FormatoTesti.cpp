#include "notes/FormatoTesti.h"

namespace qv {

QString TestoMigliaia(Importo v)
{
    const Importo a = Arrotonda(v, 0);
    return a.Zero() ? QStringLiteral("0") : a.Formato(0, true);
}

QString TestoMigliaiaOVuoto(Importo v)
{
    const Importo a = Arrotonda(v, 0);
    return a.Zero() ? QString() : a.Formato(0, true);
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
