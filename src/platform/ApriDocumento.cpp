#include "platform/ApriDocumento.h"

#include <QProcess>

namespace qv {

bool ApritoreDocumenti::Apri(const QString& cDocumento)
{
    if (cDocumento.isEmpty())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {cDocumento});
}

namespace {
ApritoreDocumenti*& Corrente()
{
    static ApritoreDocumenti* p = nullptr;
    return p;
}
} // namespace

ApritoreDocumenti& ApritoreCorrente()
{
    static ApritoreDocumenti reale;
    return Corrente() ? *Corrente() : reale;
}

void ImpostaApritore(ApritoreDocumenti* p) { Corrente() = p; }

} // namespace qv
