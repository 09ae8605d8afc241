// The command line's hand-over of a company: whatever comes in, what comes out obeys its form.
#include "core/kxAvvio.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString riga = QString::fromUtf8(reinterpret_cast<const char*>(dati), qsizetype(n));
    const auto c = qv::LeggiConsegna(riga);
    if (!c)
        return 0;
    static const QRegularExpression codice(QStringLiteral("^[A-Z0-9_-]{1,16}$"));
    static const QRegularExpression esercizio(QStringLiteral("^[0-9]{4}[A-Z]?$"));
    if (!riga.contains(u'}') || !esercizio.match(c->cEsercizio).hasMatch()
        || !codice.match(c->cCodice.toUpper()).hasMatch())
        std::abort();
    return 0;
}
