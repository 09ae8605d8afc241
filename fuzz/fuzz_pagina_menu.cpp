// The menu-page reader on any text: a tree comes out, and every walk over it ends.
#include "framework/kxDocumentoHtml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(dati), qsizetype(n));
    qv::DocumentoHtml d(html);
    if (d.NumeroNodi() < 1)
        std::abort();
    (void)d.Testo(qv::DocumentoHtml::Radice);
    for (int k : d.Discendenti()) {
        if (!d.Antenato(qv::DocumentoHtml::Radice, k))
            std::abort();
        (void)d.Stile(k, QStringLiteral("display"));
        (void)d.Attributo(k, QStringLiteral("id"));
    }
    const QString decodificato = qv::DocumentoHtml::DecodificaEntita(html);
    if (!html.contains(u'&') && decodificato != html)
        std::abort();
    return 0;
}
