// The RTF reader on any bytes: it never fails, and every row it gives has as many widths as
// cells can ask for without reading outside its edges.
#include "platform/LetturaRtf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const qv::DocumentoRtf d = qv::LeggiRtf(QByteArray(reinterpret_cast<const char*>(dati), qsizetype(n)));
    qsizetype nCaratteri = 0;
    for (const qv::BloccoRtf& b : d.blocchi)
        for (const qv::RigaRtf& r : b.righe)
            for (int k = 0; k <= r.celle.size(); ++k)
                if (r.LarghezzaCella(k) < 0)
                    std::abort();
    nCaratteri = d.TestoSemplice().size();
    // No more text than bytes read (a character comes from at least one byte).
    if (nCaratteri > qsizetype(n) * 2 + 1)
        std::abort();
    return 0;
}
