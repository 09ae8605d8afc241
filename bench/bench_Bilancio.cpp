// The balance totals after one edit, on the rows of the full chart, against summing the same
// rows (both years, with their signs) in a plain loop.
#include "balance/TotaliBilancio.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

namespace {

// The grid rows of the shipped chart (full layout, the grid's order), read from its source.
const qv::RigheBilancio& Righe()
{
    // Built once, on the first call, and shared by every benchmark below; the chart's source file
    // is read in place, and if it cannot be opened the run aborts.
    static const qv::RigheBilancio righe = [] {
        QFile f(QStringLiteral(QV_SORGENTI "/resources/Tabelle/_PianoContiCEE.csv"));
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        QTextStream in(&f);
        const QStringList intestazione = in.readLine().split(u',');
        // The columns are found by their names in the header line, so their order in the file does
        // not matter.
        const qsizetype cClasse = intestazione.indexOf("Classe"), cCodice = intestazione.indexOf("CodiceCEE"),
                        cTipo = intestazione.indexOf("Tipo"), cSegno = intestazione.indexOf("Segno"),
                        cCompleto = intestazione.indexOf("Completo");
        QList<std::pair<QString, qv::RigaBilancio>> l;
        int n = 0;
        while (!in.atEnd()) {
            // The fields used come before any quoted text.
            const QStringList c = in.readLine().split(u',');
            // Only lines marked "1" in the Completo column are kept, and a line too short to reach
            // that column is skipped.
            if (c.size() <= cCompleto || c[cCompleto] != QLatin1String("1"))
                continue;
            qv::RigaBilancio r;
            r.cCodice = c[cCodice];
            r.cTipo = c[cTipo];
            r.nSegno = c[cSegno].toInt();
            // n counts the kept lines, so each row gets distinct nonzero amounts: the third kept
            // line gets 111 units this year and 33 the year before.
            r.nAttuale = qv::Importo::DaUnita(++n * 37);
            r.nPrecedente = qv::Importo::DaUnita(n * 11);
            l.append({c[cClasse] + r.cCodice, r});
        }
        // The sort key is Classe followed by CodiceCEE, compared without case; this gives the
        // grid's order.
        std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        qv::RigheBilancio righe;
        for (const auto& p : l)
            righe.append(p.second);
        return righe;
    }();
    return righe;
}

void BM_TotaliDopoUnaModifica(benchmark::State& state)
{
    // A copy of the cached rows, so the edits made in the loop accumulate only here and the other
    // benchmarks start from the same values.
    qv::RigheBilancio righe = Righe();
    // The structure is built once outside the loop, so only the recalculation is timed.
    const qv::StrutturaTotali struttura(righe);
    for (auto _ : state) {
        // Needs at least six rows.
        righe[5].nAttuale += qv::Importo::DaUnita(1);
        struttura.Ricalcola(righe);
        benchmark::DoNotOptimize(righe.data());
    }
    state.counters["righe"] = double(righe.size());
}
BENCHMARK(BM_TotaliDopoUnaModifica);

void BM_SommaDelleRighe(benchmark::State& state)
{
    qv::RigheBilancio righe = Righe();
    for (auto _ : state) {
        righe[5].nAttuale += qv::Importo::DaUnita(1);
        int64_t p = 0, c = 0;
        for (const qv::RigaBilancio& r : righe) {
            // The sign turns each amount into an addition or a subtraction, on the integer
            // ten-thousandths.
            p += r.nPrecedente.Decimillesimi() * r.nSegno;
            c += r.nAttuale.Decimillesimi() * r.nSegno;
        }
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SommaDelleRighe);

void BM_TotaliConStruttura(benchmark::State& state)
{
    qv::RigheBilancio righe = Righe();
    for (auto _ : state) {
        // Runs on the unchanged rows with no StrutturaTotali kept between iterations.
        qv::RicalcolaTotaliBilancio(righe);
        benchmark::DoNotOptimize(righe.data());
    }
}
BENCHMARK(BM_TotaliConStruttura);

} // namespace

BENCHMARK_MAIN();
