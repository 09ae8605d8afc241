// The RTF body extraction on any text: positions stay within the text and match the body.
#include "core/kxRichText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString testo = QString::fromUtf8(reinterpret_cast<const char*>(dati), qsizetype(n));
    qint32 nInizio = -1, nFine = -1;
    const QString corpo = qv::EstraiCorpoRtf(testo, nInizio, nFine);
    if (nInizio == 0 && nFine == 0) {
        if (!corpo.isEmpty())
            std::abort();
    } else if (nInizio < 1 || nFine < nInizio - 1 || nFine > testo.size()
               || corpo.size() != nFine - nInizio || corpo != testo.mid(nInizio - 1, nFine - nInizio)) {
        std::abort();
    }
    (void)qv::RtfTesto(testo);
    return 0;
}
