#include "mDittaInLinea.h"

#include <QHash>
#include <stdexcept>

namespace qv {

namespace {
QHash<QString, QVariant>& Parametri()
{
    static QHash<QString, QVariant> p;
    return p;
}
QString Chiave(const QString& cNome) { return cNome.toCaseFolded(); }
} // namespace

DittaInLineaRecord& DittaInLinea()
{
    static DittaInLineaRecord r;
    return r;
}

void ImpostaParametro(const QString& cNome, const QVariant& vValore)
{
    if (cNome.isEmpty()) {
        Parametri().clear();
        return;
    }
    Parametri().insert(Chiave(cNome), vValore);
}

QVariant LeggiParametro(const QString& cNome)
{
    const auto it = Parametri().constFind(Chiave(cNome));
    if (it == Parametri().constEnd())
        throw std::out_of_range("Parametro inesistente: " + cNome.toStdString());
    return *it;
}

bool EsisteParametro(const QString& cNome) { return Parametri().contains(Chiave(cNome)); }

int NumeroParametri() { return int(Parametri().size()); }

} // namespace qv
