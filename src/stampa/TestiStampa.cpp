/*
 * Builds the texts that prints show in a fixed form: the currency word before an amount, an R.E.A.
 * number with missing or zero values left empty, a dd/MM/yyyy date, and label-and-value parts
 * joined by " - ". The company header line is one such join.
 */
#include "stampa/TestiStampa.h"

#include <QStringList>

namespace qv {

QString TestoValutaStampa(Importo n, int nDecimali)
{
    return QLatin1String(cValutaStampa) + u' ' + TestoImportoStampa(n, nDecimali);
}

QString TestoNumeroRea(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // A text is only trimmed, so a value stored as text keeps its characters as written. Only the
    // exact text "0" counts as missing.
    if (v.typeId() == QMetaType::QString) {
        const QString c = v.toString().trimmed();
        return c == QLatin1String("0") ? QString() : c;
    }
    // Any other type goes through Importo, and a zero amount gives an empty text.
    const Importo n = Importo::DaVariant(v);
    return n.Zero() ? QString() : n.Formato(0, false);
}

QString DataStampa(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString UnisciTestiStampa(const QList<std::pair<QString, QString>>& parti)
{
    QStringList t;
    // Only the value is trimmed; the label is kept as given. For example, {"P.Iva ", " 123 "}
    // gives "P.Iva 123".
    for (const auto& [cEtichetta, cValore] : parti)
        if (!cValore.trimmed().isEmpty())
            t << cEtichetta + cValore.trimmed();
    return t.join(QStringLiteral(" - "));
}

QString RigaDittaIntestazione(const QString& cCodiceFiscale, const QString& cRagioneSociale, const QString& cNumeroRea)
{
    return UnisciTestiStampa({{QString(), cCodiceFiscale}, {QString(), cRagioneSociale}, {QStringLiteral("R.E.A. "), cNumeroRea}});
}

} // namespace qv
