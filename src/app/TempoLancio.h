#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>

namespace qv {

// Milliseconds from the launch time that bench/avvio.sh puts in QV_BENCH_AVVIO (seconds since the
// epoch) to now, or -1 without one. Header only: the benchmark's hello-world reads it too,
// without linking any of the program.
inline double MsDalLancio()
{
    bool lNumero = false;
    const double nLancio = qEnvironmentVariable("QV_BENCH_AVVIO").toDouble(&lNumero);
    if (!lNumero || nLancio < 1e9)
        return -1;
    const std::chrono::duration<double> ora = std::chrono::system_clock::now().time_since_epoch();
    return (ora.count() - nLancio) * 1000;
}

} // namespace qv
