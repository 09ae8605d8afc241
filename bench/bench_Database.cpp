// The data layer against the engine used directly: reading 100,000 rows (text, amount, date)
// through a named recordset and through a plain step loop, writing 10,000 amounts in one
// transaction through AggiornaRecord and through a prepared insert, and opening a company in
// line (structure check included) against opening its two files with the engine, and the
// catalogue of companies rebuilt from 100 and from 1,000 company folders.
#include "core/Importo.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxGestioneTabelle.h"
#include "core/mCataloghi.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Must match the 100000 in the recursive insert of Archivio; it is used only for the
// items-per-second figure.
constexpr int nRigheLettura = 100000;
constexpr int nRigheScrittura = 10000;
// The name under which the data layer's connection to Bench.mdb is registered and looked up.
const QString cDb = QStringLiteral("dbBench");

// One temporary database reached in two ways: the raw connection used by the direct loops, and the
// data layer's named connection cDb, opened on the same folder.
struct Archivio {
    QTemporaryDir cartella;
    sqlite3* db = nullptr;  // plain connection for the direct loops

    Archivio()
    {
        // The archive path is built from the temporary folder, so every run uses a fresh copy that
        // is deleted when the folder member is destroyed.
        const QString cFile = cartella.path() + QStringLiteral("/Bench.mdb");
        sqlite3_open(QFile::encodeName(cFile).constData(), &db);
        qv::ConfiguraConnessione(db);
        // Movimenti gets 100,000 rows in one transaction. Row i holds 137·i − 500,000, so row 1
        // holds −499,863 and row 100,000 holds 13,200,000. Its date is 2024-01-01 plus i mod 366
        // days, which always falls inside 2024. Importi starts empty and is used only by the write
        // benchmarks.
        const char* sql =
            "CREATE TABLE Movimenti (ID INTEGER PRIMARY KEY AUTOINCREMENT, Descrizione TEXT(50) COLLATE NOCASE,"
            " Importo CURRENCY DEFAULT 0, Data DATETIME);"
            "CREATE TABLE Importi (ID INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT(10) DEFAULT '' COLLATE NOCASE,"
            " Importo CURRENCY DEFAULT 0);"
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 100000)"
            " INSERT INTO Movimenti (Descrizione, Importo, Data)"
            " SELECT 'Movimento numero ' || i, i * 137 - 500000, date('2024-01-01', '+' || (i % 366) || ' days') FROM n;"
            "COMMIT;";
        // Setup failures abort, because every benchmark needs these rows.
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        if (!qv::ApriDatabase(0, QStringLiteral("Bench"), cDb, cartella.path() + u'/'))
            std::abort();
    }
    // The named connection is closed before the raw one. The QTemporaryDir member is destroyed
    // after this body, so the folder goes only after both connections are closed.
    ~Archivio()
    {
        qv::ChiudiDatabase(cDb);
        sqlite3_close(db);
    }
};

// This function-local static is built by whichever benchmark calls it first and is destroyed at
// exit.
Archivio& A()
{
    static Archivio a;
    return a;
}

// What a caller of the engine would write to get a date out of ISO text.
QDate Data(const unsigned char* p, int n)
{
    // Text shorter than "YYYY-MM-DD", including the null pointer with zero length that a NULL
    // column gives, yields an invalid date before any byte is read.
    if (n < 10)
        return {};
    // This reads k digits starting at i, with no check that they are digits. For "2024-03-07",
    // c(0,4) = 2024, c(5,2) = 3 and c(8,2) = 7.
    auto c = [p](int i, int k) {
        int v = 0;
        for (int j = 0; j < k; ++j)
            v = v * 10 + (p[i + j] - '0');
        return v;
    };
    return QDate(c(0, 4), c(5, 2), c(8, 2));
}

void LetturaRecordset(benchmark::State& state)
{
    // This builds the archive before the timed loop, so its creation is not measured.
    A();
    for (auto _ : state) {
        qint64 nLunghezze = 0, nGiorni = 0;
        qv::Importo totale;
        // The recordset is opened, walked and closed inside each iteration, so its opening cost is
        // timed along with the reads.
        qv::ApriRecordset(cDb, QStringLiteral("SELECT Descrizione, Importo, Data FROM Movimenti"), qv::adOpenStatic,
                          qv::adLockOptimistic, QStringLiteral("rsBench"));
        qv::Recordset& rs = qv::colRecordset(QStringLiteral("rsBench"));
        while (!rs.Eof()) {
            nLunghezze += rs.Campo("Descrizione").toString().size();
            totale += rs.Campo("Importo").value<qv::Importo>();
            nGiorni += rs.Campo("Data").toDate().day();
            rs.MoveNext();
        }
        qv::ChiudiRecordset(QStringLiteral("rsBench"));
        // The stored amounts 137·i − 500,000 over i = 1..100,000 sum to a positive value, so a
        // zero total means no rows were read.
        if (totale.Zero())
            std::abort();
        benchmark::DoNotOptimize(nLunghezze);
        benchmark::DoNotOptimize(nGiorni);
        benchmark::DoNotOptimize(totale);
    }
    state.SetItemsProcessed(state.iterations() * nRigheLettura);
}

void LetturaDiretta(benchmark::State& state)
{
    sqlite3* db = A().db;
    for (auto _ : state) {
        qint64 nLunghezze = 0, nGiorni = 0;
        qv::Importo totale;
        sqlite3_stmt* st = nullptr;
        // The statement is prepared inside the loop, which keeps the cost in step with the
        // recordset opening in LetturaRecordset.
        sqlite3_prepare_v2(db, "SELECT Descrizione, Importo, Data FROM Movimenti", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString d = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                sqlite3_column_bytes(st, 0));
            nLunghezze += d.size();
            // The stored integer is taken as ten-thousandths.
            totale += qv::Importo::DaDecimillesimi(sqlite3_column_int64(st, 1));
            nGiorni += Data(sqlite3_column_text(st, 2), sqlite3_column_bytes(st, 2)).day();
        }
        sqlite3_finalize(st);
        if (totale.Zero())
            std::abort();
        benchmark::DoNotOptimize(nLunghezze);
        benchmark::DoNotOptimize(nGiorni);
        benchmark::DoNotOptimize(totale);
    }
    state.SetItemsProcessed(state.iterations() * nRigheLettura);
}

// This empties Importi through the raw connection. Both write benchmarks call it with timing
// paused, so each iteration inserts into an empty table.
void Svuota()
{
    sqlite3_exec(A().db, "DELETE FROM Importi", nullptr, nullptr, nullptr);
}

void ScritturaRecordset(benchmark::State& state)
{
    A();
    for (auto _ : state) {
        state.PauseTiming();
        Svuota();
        state.ResumeTiming();
        // All 10,000 rows go into one transaction on the named connection, so the commit is paid
        // once per iteration.
        qv::IniziaTransazione(cDb);
        qv::ApriRecordset(cDb, QStringLiteral("SELECT * FROM Importi"), qv::adOpenStatic, qv::adLockOptimistic,
                          QStringLiteral("rsScrittura"));
        qv::Recordset& rs = qv::colRecordset(QStringLiteral("rsScrittura"));
        for (int i = 0; i < nRigheScrittura; ++i) {
            // For each row the order is add, then set the field, then update.
            qv::AggiungiRecord(QStringLiteral("rsScrittura"));
            // Row i writes i·1001 ten-thousandths; i = 3 gives 3003, that is 0.3003.
            rs.ImpostaCampo("Importo", QVariant::fromValue(qv::Importo::DaDecimillesimi(i * 1001LL)));
            qv::AggiornaRecord(QStringLiteral("rsScrittura"));
        }
        qv::ChiudiRecordset(QStringLiteral("rsScrittura"));
        // The recordset is closed before the transaction is confirmed.
        qv::ConfermaTransazione(cDb);
    }
    state.SetItemsProcessed(state.iterations() * nRigheScrittura);
}

void ScritturaDiretta(benchmark::State& state)
{
    sqlite3* db = A().db;
    for (auto _ : state) {
        state.PauseTiming();
        Svuota();
        state.ResumeTiming();
        // BEGIN IMMEDIATE takes the write lock at the start. The insert is then prepared once and,
        // for each row, bound, stepped and reset.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Importi (Importo) VALUES (?)", -1, &st, nullptr);
        for (int i = 0; i < nRigheScrittura; ++i) {
            // The value passes through Importo, so the direct path stores the same integers as the
            // recordset path.
            sqlite3_bind_int64(st, 1, qv::Importo::DaDecimillesimi(i * 1001LL).Decimillesimi());
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * nRigheScrittura);
}

// A company made by the builders, with one year, in a folder of its own.
struct Ditta {
    QTemporaryDir cartella;
    QString cDitta;

    // The settings file and the path table are pointed into the temporary folder. The builders
    // then make the company BENCH with its 2024 year, and one row is written into each file so
    // that the company can be loaded.
    Ditta()
    {
        const QString cDati = cartella.path() + QStringLiteral("/dati/");
        qputenv("QUADRELVISTO_SETTINGS", (cartella.path() + QStringLiteral("/Quadrelvisto.ini")).toUtf8());
        QDir().mkpath(cDati + QStringLiteral("DIT"));
        qv::Percorso(qv::pProgramma, cartella.path() + QStringLiteral("/prog/"));
        qv::Percorso(qv::pDati, cDati);
        qv::Percorso(qv::pDit, cDati + QStringLiteral("DIT/"));
        qv::Percorso(qv::pDoc, cDati + QStringLiteral("DOC/"));
        if (!qv::StrutturaDatiGenerali(QStringLiteral("BENCH"), QStringLiteral("DatiGenerali"), false) ||
            !qv::StrutturaEsercizio(QStringLiteral("2024"), QStringLiteral("Esercizio"), true, false, false))
            std::abort();
        // The company's folder as set by the builders; AperturaDiretta opens its two files from
        // here.
        cDitta = qv::Percorso(qv::pDitta);
        const QString cConn = QStringLiteral("dbPreparazione");
        if (!qv::ApriDatabase(-1, QStringLiteral("DatiGenerali"), cConn, cDitta))
            std::abort();
        // This registers the year 2024 in the general data, matching the DatiDitta row written in
        // the year's file below.
        qv::EseguiSQL(cConn, QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, "
                                            "PeriodoLiquidazione) VALUES ('2024', '2024-01-01', '2024-12-31', 0)"));
        qv::ChiudiDatabase(cConn);
        if (!qv::ApriDatabase(-1, QStringLiteral("Esercizio2024"), cConn, cDitta))
            std::abort();
        qv::EseguiSQL(cConn, QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) "
                                            "VALUES ('Ditta di prova', '2024-01-01', '2024-12-31')"));
        qv::ChiudiDatabase(cConn);
    }
};

Ditta& D()
{
    static Ditta d;
    return d;
}

void AperturaDitta(benchmark::State& state)
{
    D();
    for (auto _ : state) {
        // The company is set, loaded and closed again inside each iteration, so every iteration
        // times a complete opening.
        qv::ImpostaDittaInLinea(QStringLiteral("BENCH"), QStringLiteral("2024"));
        if (!qv::CaricaDittaInLinea(false))
            std::abort();
        qv::ChiudiDittaInLinea(false);
    }
}

void AperturaDiretta(benchmark::State& state)
{
    const QString cDitta = D().cDitta;
    for (auto _ : state) {
        // These are the same two files that AperturaDitta opens through the data layer.
        for (const char* cNome : {"DatiGenerali.mdb", "Esercizio2024.mdb"}) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(cDitta + QLatin1String(cNome)).constData(), &db, SQLITE_OPEN_READWRITE,
                                nullptr) != SQLITE_OK)
                std::abort();
            // The schema is read at the first statement: an open that reads nothing is no open.
            if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
                std::abort();
            sqlite3_close(db);
        }
    }
}

} // namespace

// A data folder with nDitte companies, copies of one made by the builders, each with its year
// and its name.
struct Studio {
    QTemporaryDir cartella;

    explicit Studio(int nDitte)
    {
        // The paths are set before the builders run, so the companies land in this study's
        // temporary folder.
        const QString cDit = Usa();
        QDir().mkpath(cDit);
        qv::StrutturaDatiStudio();
        if (!qv::StrutturaDatiGenerali(QStringLiteral("D0000"), QStringLiteral("DatiGenerali"), false) ||
            !qv::StrutturaEsercizio(QStringLiteral("2024"), QStringLiteral("Esercizio"), true, false, false))
            std::abort();
        // The folder of company D0000, which the builders have just made.
        const QString cPrima = qv::Percorso(qv::pDitta);
        const QString cConn = QStringLiteral("dbPreparazione");
        if (!qv::ApriDatabase(-1, QStringLiteral("DatiGenerali"), cConn, cPrima))
            std::abort();
        qv::EseguiSQL(cConn, QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, "
                                            "PeriodoLiquidazione) VALUES ('2024', '2024-01-01', '2024-12-31', 0)"));
        qv::ChiudiDatabase(cConn);
        if (!qv::ApriDatabase(-1, QStringLiteral("Esercizio2024"), cConn, cPrima))
            std::abort();
        qv::EseguiSQL(cConn, QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) "
                                            "VALUES ('Ditta di prova', '2024-01-01', '2024-12-31')"));
        qv::ChiudiDatabase(cConn);
        // The file list is taken after both connections are closed, and holds files only, not
        // subfolders.
        const QStringList file = QDir(cPrima).entryList(QDir::Files);
        // The copies go into D0001 and up, so nDitte folders exist in all. For example, 100 means
        // D0000 built plus D0001–D0099 copied, and i = 7 gives D0007.
        for (int i = 1; i < nDitte; ++i) {
            const QString cCartella = cDit + QStringLiteral("D%1/").arg(i, 4, 10, QChar(u'0'));
            QDir().mkpath(cCartella);
            for (const QString& f : file)
                QFile::copy(cPrima + f, cCartella + f);
        }
    }

    // Puts the folder's paths in the path table; returns the companies' folder.
    QString Usa() const
    {
        // The path table is shared by the whole program, so this re-points it at this folder;
        // Ditta's constructor sets the same entries.
        const QString cDati = cartella.path() + QStringLiteral("/dati/");
        qv::Percorso(qv::pProgramma, cartella.path() + QStringLiteral("/prog/"));
        qv::Percorso(qv::pDati, cDati);
        qv::Percorso(qv::pDit, cDati + QStringLiteral("DIT/"));
        qv::Percorso(qv::pDoc, cDati + QStringLiteral("DOC/"));
        return cDati + QStringLiteral("DIT/");
    }
};

// The catalogue of companies rebuilt from 100 and 1,000 company folders (linear: about ten
// times).
void CatalogoAziende(benchmark::State& state)
{
    // Built once per size, and scanned once before the timing: a first scan writes the marks
    // of the structure check into the copies.
    static std::map<int, std::unique_ptr<Studio>> studi;
    // operator[] creates an empty entry for a new size. Each study is kept in the map until the
    // program exits.
    std::unique_ptr<Studio>& studio = studi[int(state.range(0))];
    if (!studio) {
        studio = std::make_unique<Studio>(int(state.range(0)));
        // This first scan is not timed.
        qv::RicreaCatalogoAziende(false);
    }
    // This runs on every call, because the other size's study may have re-pointed the path table
    // since.
    studio->Usa();
    for (auto _ : state)
        qv::RicreaCatalogoAziende(false);
    state.counters["ditte"] = double(state.range(0));
}

BENCHMARK(AperturaDitta)->Unit(benchmark::kMicrosecond);
BENCHMARK(AperturaDiretta)->Unit(benchmark::kMicrosecond);
BENCHMARK(LetturaRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaDiretta)->Unit(benchmark::kMillisecond);
BENCHMARK(ScritturaRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(ScritturaDiretta)->Unit(benchmark::kMillisecond);
// Each Arg becomes state.range(0), giving one run with 100 folders and one with 1,000.
BENCHMARK(CatalogoAziende)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
