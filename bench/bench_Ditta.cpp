// The XBRL instance of the speed company (the chart in both years, every list and register,
// a notes value for every tag: about 2,200 facts, 0.8 MB):
// - its whole generation (assembly, check, safe write) against one durable write of its bytes;
// - the generation as the notes rows grow ten times (8,000 and 80,000 rows);
// - its import into the year in line (read and write) against one pass of the XML reader;
// - the rows of the balance form read from the year as the chart grows ten times.
#include "supporto_velocita.h"

#include "ContaIstruzioni.h"

#include "balance/ArchivioBilancio.h"

#include "imports/ImportaXbrl.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/IstanzaXbrl.h"
#include "xbrl/LetturaXbrl.h"
#include "xbrl/GenerazioneXbrl.h"
#include "xbrl/GeneraIstanza.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The speed company in line, built once for every benchmark.
class Ditta : public qvtest::DittaRossi {
public:
    Ditta()
    {
        SetUp();
        if (!HasFatalFailure())
            qvtest::RiempiDittaVelocita();
        if (HasFatalFailure())
            Abbandona();
        const qv::EsitoGenerazioneXbrl e = qv::GeneraFileXbrl(File(), qv::ParametriDittaInLinea());
        if (!e.Riuscito()) {
            std::fprintf(stderr, "%s\n", qPrintable(e.cErrore));
            std::abort();
        }
        byte = Leggi(File());
    }
    ~Ditta() override { TearDown(); }
    // What went wrong in the preparation, then the end.
    [[noreturn]] static void Abbandona()
    {
        const ::testing::TestResult& r = ::testing::UnitTest::GetInstance()->ad_hoc_test_result();
        for (int i = 0; i < r.total_part_count(); ++i)
            std::fprintf(stderr, "%s\n", r.GetTestPartResult(i).message());
        std::abort();
    }
    void TestBody() override {}
    static QString File() { return Documenti() + QStringLiteral("ROSSI-2015.xbrl"); }
    QString Copia() const { return cartella.File("copia.xbrl"); }
    // nRighe notes rows more, spread over the tags of the catalogue and numbered schedules.
    static void RigheNote(int nRighe)
    {
        const QString db = QStringLiteral("dbEsercizio");
        qv::EseguiSQL(db, QStringLiteral("DELETE FROM NIUfficiale WHERE NumeroScheda >= 1000"));
        qv::EseguiSQL(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1),"
                                         " t(k, tag) AS (SELECT row_number() OVER (ORDER BY ID) - 1, TagTo FROM TagNI)"
                                         " INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo)"
                                         " SELECT t.tag, 1000 + n.i / (SELECT count(*) FROM t), n.i * 100 FROM n"
                                         " JOIN t ON t.k = n.i % (SELECT count(*) FROM t)"),
                      {nRighe});
    }

    // The chart copied nCopie times in all (the copies' codes end in ".<n>"), each line with
    // its amounts.
    static void CopiePiano(int nCopie)
    {
        const QString db = QStringLiteral("dbEsercizio");
        qv::EseguiSQL(db, QStringLiteral("DELETE FROM BilancioUfficiale WHERE codPianoContiCee LIKE '%.%'"));
        qv::EseguiSQL(db, QStringLiteral("DELETE FROM PianoContiCEE WHERE CodiceCEE LIKE '%.%'"));
        const QStringList colonne = Colonna(QStringLiteral("SELECT name FROM pragma_table_info('PianoContiCEE')"
                                                           " WHERE name NOT IN ('ID', 'CodiceCEE')"));
        for (int n = 1; n < nCopie; ++n) {
            const QString c = colonne.join(u',');
            qv::EseguiSQL(db, QStringLiteral("INSERT INTO PianoContiCEE (CodiceCEE, %1) SELECT CodiceCEE || '.%2', %1"
                                             " FROM PianoContiCEE WHERE CodiceCEE NOT LIKE '%.%'").arg(c).arg(n));
        }
        qv::EseguiSQL(db, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
                                         " SELECT CodiceCEE, ID * 10000, ID * 7000 FROM PianoContiCEE WHERE CodiceCEE LIKE '%.%'"));
    }

    QByteArray byte;
};

Ditta& D()
{
    static Ditta d;
    return d;
}

void GenerazioneIntera(benchmark::State& state)
{
    const qv::ParametriIstanza p = qv::ParametriDittaInLinea();
    Ditta::RigheNote(0);
    const ContaIstruzioni conta(qv::interno::Sqlite(QStringLiteral("dbEsercizio")));
    for (auto _ : state)
        if (!qv::GeneraFileXbrl(D().File(), p).Riuscito())
            state.SkipWithError("generazione fallita");
    state.counters["byte"] = double(D().byte.size());
    state.counters["istruzioni"] = double(conta.Quante()) / double(state.iterations());
}

// The same after a change of the balance that changes the automatic notes values, which the
// generation then stores in the year's file (a transaction more, with its syncs).
void GenerazioneDopoUnaModifica(benchmark::State& state)
{
    const qv::ParametriIstanza p = qv::ParametriDittaInLinea();
    Ditta::RigheNote(0);
    int n = 0;
    qint64 nIstruzioni = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qv::EseguiSQL(QStringLiteral("dbEsercizio"),
                      QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ImportoAnnoAttuale + ? "
                                     "WHERE codPianoContiCee = 'PA.A.I'"),
                      {++n % 2 ? 10000 : -10000});
        const ContaIstruzioni conta(qv::interno::Sqlite(QStringLiteral("dbEsercizio")));
        state.ResumeTiming();
        if (!qv::GeneraFileXbrl(D().File(), p).Riuscito())
            state.SkipWithError("generazione fallita");
        nIstruzioni += conta.Quante();
    }
    state.counters["istruzioni"] = double(nIstruzioni) / double(state.iterations());
}

void UnaScritturaDurevole(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(D().Copia());
        if (!f.open(QIODevice::WriteOnly) || f.write(D().byte) != D().byte.size() || !f.flush())
            state.SkipWithError("scrittura fallita");
        ::fdatasync(f.handle());
    }
}

// The three steps of the whole generation, each alone.
void PassoAssemblaggio(benchmark::State& state)
{
    const qv::ParametriIstanza p = qv::ParametriDittaInLinea();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::GeneraIstanzaXbrlUtf8(p));
}

void PassoControllo(benchmark::State& state)
{
    const qv::IstanzaXbrl x = qv::AssemblaIstanzaXbrl(qv::ParametriDittaInLinea());
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::ControllaStruttura(x.Struttura()).Valida());
}

// The same check reading the text again, as for a file.
void ControlloDelTesto(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::ControllaIstanza(D().byte, {}).Valida());
}

void PassoScrittura(benchmark::State& state)
{
    for (auto _ : state)
        if (!qv::ScriviFileIstanza(D().Copia(), D().byte))
            state.SkipWithError("scrittura fallita");
}

void GenerazioneConRigheNote(benchmark::State& state)
{
    Ditta::RigheNote(int(state.range(0)));
    const qv::ParametriIstanza p = qv::ParametriDittaInLinea();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::GeneraIstanzaXbrl(p));
    Ditta::RigheNote(0);
    state.counters["righe"] = double(state.range(0));
}

// The instance the import reads. The import refuses the texts the filler puts in some numeric
// notes elements: this one is generated without the notes texts (the company keeps none after).
const QString& FileImportazione()
{
    static const QString cFile = [] {
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("UPDATE NIUfficiale SET Stringa = NULL"));
        const QString c = D().Copia() + QStringLiteral(".importata");
        if (!qv::GeneraFileXbrl(c, qv::ParametriDittaInLinea()).Riuscito())
            std::abort();
        return c;
    }();
    return cFile;
}

void Importazione(benchmark::State& state)
{
    const QString cFile = FileImportazione();
    qvtest::RisposteMessaggi messaggi;
    QString cErrore;
    for (auto _ : state) {
        const qv::IstanzaLetta ist = qv::IstanzaLetta::Leggi(cFile, &cErrore);
        const qv::DestinazioneXbrl d{qv::TipoDestinazioneXbrl::SovrascriviEsercizio, qv::DatiIstanza(ist)};
        if (!qv::ImportaIstanzaXbrl(ist, d, QStringLiteral("Importazione"))) {
            state.SkipWithError(("importazione fallita: " + cErrore + u' ' + messaggi.Testi().join(u'\n')).toStdString().c_str());
            break;
        }
    }
}

void LetturaXml(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(FileImportazione());
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("lettura fallita");
        QXmlStreamReader x(&f);
        qint64 n = 0;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::Characters)
                n += x.text().size();
        benchmark::DoNotOptimize(n);
    }
}

void RigheBilancio(benchmark::State& state)
{
    Ditta::CopiePiano(int(state.range(0)));
    qsizetype n = 0;
    for (auto _ : state)
        n = qv::LeggiRigheBilancio().size();
    Ditta::CopiePiano(1);
    state.counters["righe"] = double(n);
}

BENCHMARK(GenerazioneIntera)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(GenerazioneDopoUnaModifica)->Unit(benchmark::kMillisecond);
BENCHMARK(UnaScritturaDurevole)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(PassoAssemblaggio)->Unit(benchmark::kMillisecond);
BENCHMARK(PassoControllo)->Unit(benchmark::kMillisecond);
BENCHMARK(PassoScrittura)->Unit(benchmark::kMillisecond);
BENCHMARK(ControlloDelTesto)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerazioneConRigheNote)->Arg(8000)->Arg(80000)->Unit(benchmark::kMillisecond);
// After GenerazioneIntera and UnaScritturaDurevole: the import changes the company.
BENCHMARK(Importazione)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaXml)->Unit(benchmark::kMillisecond);
// The chart of the speed company holds few complete lines: 50 and 500 copies of it make
// about 250 and 2,500 grid rows.
BENCHMARK(RigheBilancio)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As the tests do: settings and work files in a folder of their own.
    QTemporaryDir impostazioni;
    qputenv("QUADRELVISTO_SETTINGS", (impostazioni.path() + "/Quadrelvisto.ini").toUtf8());
    qputenv("XDG_RUNTIME_DIR", impostazioni.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    D();   // the company is built before any measure
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
