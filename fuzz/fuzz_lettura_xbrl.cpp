// The instance reader on any bytes: it never crashes, a refused text has a message and no
// facts, an accepted one has a current period, and its values decode and read as numbers
// consistently.
#include "xbrl/LetturaXbrl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QByteArray aTesto(reinterpret_cast<const char*>(dati), qsizetype(n));
    QString cErrore;
    const qv::IstanzaLetta ist = qv::IstanzaLetta::DaTesto(aTesto, &cErrore);
    if (!ist.Valida()) {
        if (cErrore.isEmpty() || !ist.Fatti().isEmpty() || !ist.TutteLeTuple().isEmpty())
            std::abort();
        return 0;
    }
    const qv::PeriodiXbrl& p = ist.Periodi();
    if (p.cDurataAttuale.isEmpty() || !p.dFineAttuale.isValid() || p.dInizioAttuale > p.dFineAttuale)
        std::abort();
    if (p.dFinePrecedente.isValid() && p.dFinePrecedente > p.dFineAttuale)
        std::abort();
    for (const qv::FattoXbrl& f : ist.Fatti()) {
        (void)qv::DecodificaTestoXml(f.cValore);
        bool lOk = false;
        const qint64 v = ist.ImportoPeriodo(f.cNome, true, &lOk);
        const auto u = qv::UnitaXbrl(ist.ValorePeriodo(f.cNome, true));
        if (u && (!lOk || *u != v))
            std::abort();
        // Whatever reads as units reads as an amount too.
        if (qv::UnitaXbrl(f.cValore) && !qv::NumeroXbrl(f.cValore))
            std::abort();
    }
    for (const qv::TuplaXbrl& t : ist.TutteLeTuple())
        for (const qv::FattoXbrl& m : t.aMembri)
            (void)qv::DecodificaTestoXml(m.cValore);
    return 0;
}
