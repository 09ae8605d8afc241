// The dBASE reader on any bytes: it never crashes, a refused file has a reason and no records,
// and every record of an accepted one has a value (or Null) for each field.
#include "imports/LetturaDbf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QByteArray a(reinterpret_cast<const char*>(dati), qsizetype(n));
    QString cErrore;
    const qv::TabellaDbf t = qv::TabellaDbf::DaBytes(a, &cErrore);
    if (!t.Valida()) {
        if (cErrore.isEmpty() || t.NumeroRecord() != 0 || !t.Campi().isEmpty())
            std::abort();
        return 0;
    }
    if (t.Campi().isEmpty())
        std::abort();
    for (qsizetype r = 0; r < t.NumeroRecord(); ++r)
        for (const qv::CampoDbf& c : t.Campi())
            (void)t.Testo(r, c.cNome);
    return 0;
}
