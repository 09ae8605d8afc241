// Every notes table of the shipped catalogue generated for one year of the demonstration
// company, an amount on every line of the full chart (a few hundred rows, rendered and
// stored), against the plain queries that write the same rows: one INSERT ... SELECT per table
// on the engine, in one transaction; and the notes document's check of the same tables against
// the balance. On the same year, the ratios of the four groups against the grouped sums by
// analysis code they stand on, with the statements each runs.
#include "notes/supporto_note.h"

#include "analysis/IndiciBilancio.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "documents/NotaIntegrativaRtf.h"
#include "documents/ProspettiGenera.h"

#include "ContaIstruzioni.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

class Ditta : public qvtest::DittaNote {
public:
    Ditta()
    {
        SetUp();
        if (HasFatalFailure())
            std::abort();
        Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
               "SELECT CodiceCee, ID * 1234567 + 5000, ID * 370000 FROM PianoContiCee");
    }
    ~Ditta() override { TearDown(); }
    void TestBody() override {}
};

Ditta& DittaProva()
{
    static Ditta d;
    return d;
}

int RigheScritte()
{
    return qv::LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT count(*) FROM MacroDettagli")).value(0).value(0).toInt();
}

void BM_GeneraTuttiIProspetti(benchmark::State& state)
{
    DittaProva();
    const ContaIstruzioni conta(qv::interno::Sqlite(QStringLiteral("dbEsercizio")));
    for (auto _ : state) {
        if (!qv::RigeneraProspetti())
            std::abort();
    }
    state.counters["istruzioni"] = double(conta.Quante()) / double(state.iterations());
    state.counters["righe"] = RigheScritte();
}
BENCHMARK(BM_GeneraTuttiIProspetti)->Unit(benchmark::kMillisecond);

void BM_QueryDelleStesseRighe(benchmark::State& state)
{
    DittaProva();
    sqlite3* db = qv::interno::Sqlite(QStringLiteral("dbEsercizio"));
    const QList<QVariantList> tabelle = qv::LeggiRighe(
        QStringLiteral("dbEsercizio"),
        QStringLiteral("SELECT m.ID, m.CodiceMacro, ifnull(p.Livello, 0) FROM Macro AS m LEFT JOIN PianoContiCee AS p "
                       "ON p.CodiceCee = m.CodiceMacro WHERE m.FlagProspetto AND m.FlagGeneraProspetto"));
    QByteArray sql = "BEGIN; DELETE FROM MacroDettagli;";
    for (const QVariantList& t : tabelle)
        sql += QStringLiteral(
                   "INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione, Colonna1, Colonna2, Livello, Tipo) "
                   "SELECT %1, row_number() OVER (ORDER BY p.Classe || p.CodiceCee), substr(p.Denominazione, 1, 80), "
                   "b.ImportoAnnoAttuale, b.ImportoAnnoPrecedente, p.Livello, ifnull(p.Tipo, '') FROM BilancioUfficiale AS b "
                   "JOIN PianoContiCee AS p ON b.codPianoContiCee = p.CodiceCee WHERE p.Completo AND p.Livello = %2 "
                   "AND substr(b.codPianoContiCee, 1, %3) = '%4.' AND (b.ImportoAnnoAttuale <> 0 OR b.ImportoAnnoPrecedente <> 0);")
                   .arg(t.value(0).toLongLong())
                   .arg(t.value(2).toInt() + 1)
                   .arg(t.value(1).toString().size() + 1)
                   .arg(t.value(1).toString())
                   .toUtf8();
    sql += "COMMIT;";
    for (auto _ : state) {
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::abort();
        }
    }
    state.counters["righe"] = RigheScritte();
}
BENCHMARK(BM_QueryDelleStesseRighe)->Unit(benchmark::kMillisecond);

// The notes document's check of the same tables, stored as generated, against the rows a
// generation would give now: worked out without writing or rendering.
void BM_VerificaProspetti(benchmark::State& state)
{
    DittaProva();
    if (!qv::RigeneraProspetti())
        std::abort();
    const ContaIstruzioni conta(qv::interno::Sqlite(QStringLiteral("dbEsercizio")));
    qsizetype n = 0;
    for (auto _ : state)
        n += qv::ProspettiDaAggiornare().size();
    if (n != 0)
        std::abort();
    state.counters["istruzioni"] = double(conta.Quante()) / double(state.iterations());
}
BENCHMARK(BM_VerificaProspetti)->Unit(benchmark::kMillisecond);

// The rows of the four groups of ratios with both years, as the ratios form fills them.
void BM_IndiciQuattroGruppi(benchmark::State& state)
{
    DittaProva();
    const ContaIstruzioni conta(qv::interno::Sqlite(QStringLiteral("dbEsercizio")));
    qsizetype n = 0;
    for (auto _ : state)
        for (int g = 1; g <= 4; ++g)
            n += qv::CalcolaIndici(g).size();
    benchmark::DoNotOptimize(n);
    state.counters["istruzioni"] = double(conta.Quante()) / double(state.iterations());
}
BENCHMARK(BM_IndiciQuattroGruppi)->Unit(benchmark::kMillisecond);

// What they stand on: the amounts of both years summed by analysis code, one grouped query per
// column of the chart, on the engine.
void BM_SommePerSiglaDirette(benchmark::State& state)
{
    DittaProva();
    sqlite3* db = qv::interno::Sqlite(QStringLiteral("dbEsercizio"));
    qint64 n = 0;
    for (auto _ : state)
        for (const char* c : {"SiglaFin", "SiglaEco", "SiglaFunz", "SiglaVarie"}) {
            const QByteArray sql = QByteArray("SELECT p.") + c + ", SUM(b.ImportoAnnoAttuale), SUM(b.ImportoAnnoPrecedente) "
                                   "FROM BilancioUfficiale AS b JOIN PianoContiCee AS p ON p.CodiceCee = b.codPianoContiCee "
                                   "WHERE p." + c + " IS NOT NULL GROUP BY p." + c;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                n += sqlite3_column_int64(st, 1) + sqlite3_column_int64(st, 2);
            sqlite3_finalize(st);
        }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SommePerSiglaDirette)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
