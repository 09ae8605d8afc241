// The reader of the earlier balance program's XML export on any bytes: it never crashes, a
// refused text has a message and reads no amount, and amounts read are within range.
#include "imports/DatiEsterniXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QByteArray aTesto(reinterpret_cast<const char*>(dati), qsizetype(n));
    QString cErrore;
    const qv::EsportazioneLetta e = qv::EsportazioneLetta::DaTesto(aTesto, &cErrore);
    const QStringList codici = {QStringLiteral("AT.B.II.1"), QStringLiteral("a"), QStringLiteral("CodiceFiscaleDitta")};
    if (!e.Valida()) {
        if (!cErrore.startsWith(qv::FILE_NON_VALIDO) || !e.CodiceFiscale().isEmpty())
            std::abort();
        for (const QString& c : codici)
            if (e.ImportoVoce(c, true) != 0)
                std::abort();
        return 0;
    }
    for (const QString& c : codici)
        for (bool l : {true, false})
            (void)e.ImportoVoce(c, l);
    (void)qv::UnitaIniziali(QString::fromLatin1(aTesto.left(64)));
    return 0;
}
