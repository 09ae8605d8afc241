#include "stampa/TestiStampa.h"

namespace qv {

QString TestoValutaStampa(Importo n, int nDecimali)
{
    return QLatin1String(cValutaStampa) + u' ' + TestoImportoStampa(n, nDecimali);
}

QString TestoNumeroRea(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString) {
        const QString c = v.toString().trimmed();
        return c == QLatin1String("0") ? QString() : c;
    }
    const Importo n = Importo::DaVariant(v);
    return n.Zero() ? QString() : n.Formato(0, false);
}

QString DataStampa(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace qv
