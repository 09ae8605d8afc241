#include "core/kxDatabase.h"

#include "core/Importo.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/kxVersioni.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"
#include "platform/kxFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <unistd.h>

namespace qv {

ErroreDatabase::ErroreDatabase(int nNumero, const QString& cDescrizione)
    : std::runtime_error(cDescrizione.toStdString()), m_nNumero(nNumero), m_cDescrizione(cDescrizione)
{
}

namespace {

Q_LOGGING_CATEGORY(lcArchivio, "qv.archivio")

// The name the engine gives after the first cPrefisso in its text (a table, a column,
// "Tabella.Campo"), without "main."; empty when the text has no cPrefisso. Identifiers are the
// user's own, not the engine's words.
QString NomeDopo(const QString& cTestoMotore, QStringView cPrefisso)
{
    const qsizetype n = cTestoMotore.indexOf(cPrefisso);
    if (n < 0)
        return {};
    QString c = cTestoMotore.mid(n + cPrefisso.size()).trimmed();
    if (c.startsWith(QLatin1String("main."), Qt::CaseInsensitive))
        c = c.mid(5);
    return c;
}

QString ConNome(const QString& cTesto, const QString& cNome)
{
    return cNome.isEmpty() ? cTesto : cTesto + QStringLiteral(" (") + cNome + u')';
}

} // namespace

QString DescrizioneErroreMotore(int nCodice, const QString& cTestoMotore)
{
    const int nPrimario = nCodice & 0xff;
    if (!cTestoMotore.isEmpty() && nPrimario != SQLITE_OK && nPrimario != SQLITE_ROW && nPrimario != SQLITE_DONE)
        qCWarning(lcArchivio).noquote() << "SQLite" << nCodice << cTestoMotore;
    switch (nPrimario) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("archivio in uso da un altro utente");
    case SQLITE_PROTOCOL: return QStringLiteral("impossibile bloccare il file dell'archivio: riprovare");
    case SQLITE_READONLY: return QStringLiteral("l'archivio è di sola lettura");
    case SQLITE_FULL: return QStringLiteral("spazio su disco esaurito");
    case SQLITE_NOLFS: return QStringLiteral("il sistema non gestisce file di queste dimensioni");
    case SQLITE_NOTADB: return QStringLiteral("il file non è un archivio del programma");
    case SQLITE_CORRUPT: return QStringLiteral("l'archivio potrebbe essere danneggiato");
    case SQLITE_CONSTRAINT: {
        // A trigger's message is the schema's own text, not the engine's.
        if (nCodice == SQLITE_CONSTRAINT_TRIGGER)
            return ConNome(QStringLiteral("il dato non rispetta i vincoli dell'archivio"), cTestoMotore);
        const QString cNome = NomeDopo(cTestoMotore, u"constraint failed: ");
        if (nCodice == SQLITE_CONSTRAINT_UNIQUE || nCodice == SQLITE_CONSTRAINT_PRIMARYKEY)
            return ConNome(QStringLiteral("il dato è già presente nell'archivio"), cNome);
        return ConNome(QStringLiteral("il dato non rispetta i vincoli dell'archivio"), cNome);
    }
    case SQLITE_CANTOPEN: return QStringLiteral("impossibile aprire il file dell'archivio");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("accesso all'archivio non consentito");
    case SQLITE_IOERR: return QStringLiteral("errore di lettura o scrittura sul disco");
    case SQLITE_NOMEM: return QStringLiteral("memoria insufficiente");
    case SQLITE_TOOBIG: return QStringLiteral("dato troppo grande");
    case SQLITE_MISMATCH: return QStringLiteral("tipo di dato non corrispondente al campo");
    case SQLITE_RANGE: return QStringLiteral("valori non corrispondenti all'istruzione");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT: return QStringLiteral("operazione interrotta");
    case SQLITE_SCHEMA: return QStringLiteral("la struttura dell'archivio è cambiata durante la lettura: riprovare");
    case SQLITE_INTERNAL:
    case SQLITE_MISUSE: return QStringLiteral("errore interno nell'uso dell'archivio");
    default:
        if (const QString t = NomeDopo(cTestoMotore, u"no such table: "); cTestoMotore.startsWith(u"no such table"))
            return ConNome(QStringLiteral("tabella mancante nell'archivio"), t);
        if (const QString t = NomeDopo(cTestoMotore, u"no such column: "); cTestoMotore.startsWith(u"no such column"))
            return ConNome(QStringLiteral("campo mancante nell'archivio"), t);
        if (cTestoMotore.contains(u"syntax error") || cTestoMotore.startsWith(u"incomplete input"))
            return QStringLiteral("istruzione non valida per l'archivio");
        return QStringLiteral("errore dell'archivio");
    }
}

QString TestoEccezione(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const ErroreDatabase*>(&e))
        return d->Descrizione();
    return QString::fromUtf8(e.what());
}

// ---------------------------------------------------------------------------------------------
// The engine's statements and errors (the values between QVariant and the engine are in
// kxDatabaseValori.cpp)
// ---------------------------------------------------------------------------------------------

namespace interno {

Reimposta::~Reimposta()
{
    if (m_st) {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }
}

ErroreDatabase ErroreMotore(sqlite3* db, int rc)
{
    int n = db ? sqlite3_extended_errcode(db) : rc;
    QString c = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (c.isEmpty() || c == u"not an error") {
        c = QString::fromUtf8(sqlite3_errstr(rc));
        n = rc;
    }
    return ErroreDatabase(n ? n : rc, DescrizioneErroreMotore(n ? n : rc, c));
}

QString Identificatore(const QString& cNome)
{
    QString r = cNome;
    r.replace(u'"', QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

} // namespace interno

// ---------------------------------------------------------------------------------------------
// Text comparison
// ---------------------------------------------------------------------------------------------

namespace {

// Sort keys of a text: the letters without case and accents, then the letters without case.
void ChiaviTesto(const QString& s, QString& primaria, QString& secondaria)
{
    primaria.clear();
    secondaria.clear();
    primaria.reserve(s.size());
    secondaria.reserve(s.size());
    for (const QChar c : s) {
        const QChar f = c.toCaseFolded();
        secondaria.append(f);
        if (f.category() == QChar::Mark_NonSpacing)
            continue;
        if (f.decompositionTag() == QChar::Canonical) {
            const QString d = f.decomposition();
            if (!d.isEmpty()) {
                primaria.append(d[0]);
                continue;
            }
        }
        primaria.append(f);
    }
}

// Text compares without regard to case, accented letters included ('CITTÀ' = 'città'); an
// accented letter sorts beside its plain one ('a' < 'À' < 'ab'). Pure ASCII text is compared
// exactly as the engine's own NOCASE does, so an index of ASCII keys reads the same in any
// tool; the order is the same on both paths (first difference, ASCII folded to lower case).
int ConfrontaSenzaMaiuscole(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = n1 < n2 ? n1 : n2;
    int i = 0;
    // Equal bytes eight at a time: keys often share a long start.
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x == y)
            continue;
        if ((x | y) & 0x80) {
            // Back to the start of the character, then compare the rest by its keys.
            while (i > 0 && (a[i] & 0xC0) == 0x80)
                --i;
            const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a + i), n1 - i);
            const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b + i), n2 - i);
            return ConfrontaTesti(sa, sb);
        }
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return int(x) - int(y);
    }
    return n1 - n2;
}

// LIKE without regard to case for every letter, accented ones too: % any text, _ one
// character, an optional escape character.
bool ComeSql(QStringView t, QStringView m, QChar cEscape)
{
    qsizetype i = 0, j = 0, stella = -1, ripresa = 0;
    while (i < t.size()) {
        if (j < m.size() && m[j] == u'%' && m[j] != cEscape) {
            stella = j++;
            ripresa = i;
            continue;
        }
        if (j < m.size()) {
            QChar c = m[j];
            qsizetype passo = 1;
            const bool lEscape = !cEscape.isNull() && c == cEscape && j + 1 < m.size();
            if (lEscape) {
                c = m[j + 1];
                passo = 2;
            }
            if ((!lEscape && c == u'_') || c == t[i]) {
                ++i;
                j += passo;
                continue;
            }
        }
        if (stella < 0)
            return false;
        j = stella + 1;
        i = ++ripresa;
    }
    while (j < m.size() && m[j] == u'%')
        ++j;
    return j == m.size();
}

void FunzioneLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto testo = [](sqlite3_value* v) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(p, sqlite3_value_bytes(v));
    };
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL ||
        (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar cEscape;
    if (argc == 3) {
        const QString e = testo(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        cEscape = e[0].toCaseFolded();
    }
    const QString m = testo(argv[0]).toCaseFolded();
    const QString t = testo(argv[1]).toCaseFolded();
    sqlite3_result_int(ctx, ComeSql(t, m, cEscape) ? 1 : 0);
}

} // namespace

int ConfrontaTesti(const QString& a, const QString& b)
{
    QString pa, sa, pb, sb;
    ChiaviTesto(a, pa, sa);
    ChiaviTesto(b, pb, sb);
    int r = QString::compare(pa, pb, Qt::CaseSensitive);
    if (r == 0)
        r = QString::compare(sa, sb, Qt::CaseSensitive);
    return (r > 0) - (r < 0);
}

namespace {

// A process waiting for a file that another one holds leaves a mark beside it (hidden, so no
// backup takes it): ".<file name>.attesa". Empty for a database without a file.
QString SegnoAttesa(sqlite3* db)
{
    const char* cFile = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!cFile || !*cFile)
        return QString();
    const QFileInfo fi(QString::fromUtf8(cFile));
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".attesa");
}

// The mark this thread left last, taken away once its transaction has begun.
thread_local QString cSegnoLasciato;

// Waits on the program's clock while another process holds the file, up to nAttesaOccupato,
// with the file's waiting mark in place (p: the connection).
int AttesaOccupato(void* p, int nVolte)
{
    if (nVolte * nPassoAttesa >= nAttesaOccupato)
        return 0;
    const QString cSegno = SegnoAttesa(static_cast<sqlite3*>(p));
    if (!cSegno.isEmpty() && !QFileInfo::exists(cSegno)) {
        QFile f(cSegno);
        if (f.open(QIODevice::WriteOnly)) {
            f.close();
            cSegnoLasciato = cSegno;
        }
    }
    OrologioCorrente().Attendi(nPassoAttesa);
    return 1;
}

} // namespace

void ConfiguraConnessione(sqlite3* db)
{
    if (!db)
        return;
    sqlite3_busy_handler(db, AttesaOccupato, db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, ConfrontaSenzaMaiuscole, nullptr);
    for (int n : {2, 3})
        sqlite3_create_function_v2(db, "like", n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FunzioneLike, nullptr,
                                   nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Connections
// ---------------------------------------------------------------------------------------------

namespace {

struct StatoConnessioni {
    QHash<ChiaveTesto, std::shared_ptr<Connessione>> aperte;
    QString cCorrente;
    AggiornamentoVersione aggiorna;
};

StatoConnessioni& Stato()
{
    static StatoConnessioni s;
    return s;
}

QString Chiave(const QString& c) { return c.toCaseFolded(); }

} // namespace

namespace interno {
std::shared_ptr<Connessione> TrovaConnessione(const QString& cNome)
{
    auto& s = Stato();
    auto it = s.aperte.constFind(Chiave(cNome));
    if (it == s.aperte.constEnd() || !(*it)->Aperta())
        return nullptr;
    return *it;
}
} // namespace interno

using namespace interno;

Connessione::Connessione(QString cNome, QString cFile, sqlite3* db)
    : m_cNome(std::move(cNome)), m_cFile(std::move(cFile)), m_db(db)
{
}

Connessione::~Connessione() { Chiudi(); }

void Connessione::Chiudi()
{
    for (sqlite3_stmt* st : std::as_const(m_istruzioni))
        sqlite3_finalize(st);
    m_istruzioni.clear();
    if (m_db)
        sqlite3_close_v2(m_db);  // statements still held by recordsets are finalised by them
    m_db = nullptr;
    m_nLivello = 0;
}

sqlite3_stmt* Connessione::Prepara(const QString& cSql, int* pRc)
{
    if (!m_db) {
        if (pRc)
            *pRc = SQLITE_MISUSE;
        return nullptr;
    }
    auto it = m_istruzioni.constFind(cSql);
    if (it != m_istruzioni.constEnd())
        return *it;
    if (m_istruzioni.size() >= nIstruzioniConservate) {
        // A statement a reader is still stepping through (a row-by-row read whose callback
        // runs other statements) stays: it is finalised with the others when its turn comes
        // again or when the connection closes.
        for (auto i = m_istruzioni.begin(); i != m_istruzioni.end();) {
            if (sqlite3_stmt_busy(*i)) {
                ++i;
                continue;
            }
            sqlite3_finalize(*i);
            i = m_istruzioni.erase(i);
        }
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray u = cSql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (pRc)
        *pRc = rc;
    if (rc != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return nullptr;
    }
    m_istruzioni.insert(cSql, st);
    return st;
}

namespace {

void EseguiPreparata(sqlite3* db, sqlite3_stmt* st)
{
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        ErroreDatabase e = ErroreMotore(db, rc);
        sqlite3_reset(st);
        throw e;
    }
}

// True when st begins, ends or marks a transaction: a script runs inside one of its own.
bool IstruzioneDiTransazione(sqlite3_stmt* st)
{
    static const QRegularExpression re(QStringLiteral("^(?:\\s|--[^\\n]*(?:\\n|$)|/\\*.*?\\*/)*(\\w+)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    static const QStringList parole = {QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),  QStringLiteral("END"),
                                       QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE")};
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(sqlite3_sql(st)));
    return m.hasMatch() && parole.contains(m.captured(1), Qt::CaseInsensitive);
}

bool PiuIstruzioni(const QString& cSql)
{
    int fine = int(cSql.size());
    while (fine > 0 && (cSql[fine - 1].isSpace() || cSql[fine - 1] == u';'))
        --fine;
    return cSql.left(fine).contains(u';');
}

// Runs the statements of cSql one after the other, none kept prepared; with lScript a statement
// that begins or ends a transaction is refused before it runs. The rows changed by the last.
int EseguiUnaPerUna(sqlite3* db, const QString& cSql, bool lScript)
{
    const QByteArray u = cSql.toUtf8();
    const char* p = u.constData();
    const char* fine = p + u.size();
    int n = 0;
    while (p < fine) {
        sqlite3_stmt* st = nullptr;
        const char* coda = nullptr;
        const int rc = sqlite3_prepare_v2(db, p, int(fine - p), &st, &coda);
        if (rc != SQLITE_OK)
            throw ErroreMotore(db, rc);
        if (st) {
            try {
                if (lScript && IstruzioneDiTransazione(st))
                    throw ErroreDatabase(SQLITE_MISUSE, QStringLiteral("Uno script non può aprire o chiudere transazioni."));
                EseguiPreparata(db, st);
            } catch (...) {
                sqlite3_finalize(st);
                throw;
            }
            n = sqlite3_changes(db);
            sqlite3_finalize(st);
        }
        if (!coda || coda <= p)
            break;
        p = coda;
    }
    return n;
}

} // namespace

qint64 Connessione::UltimaRigaInserita() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Connessione::VerificaAperta() const
{
    if (!m_db)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("La connessione '%1' è chiusa.").arg(m_cNome));
}

void Connessione::EseguiScript(const QString& cScript)
{
    VerificaAperta();
    Inizia();
    try {
        EseguiUnaPerUna(m_db, cScript, true);
    } catch (...) {
        try {
            Annulla();
        } catch (const ErroreDatabase&) {
            // the engine may have ended the transaction itself: nothing left to undo
        }
        throw;
    }
    Conferma();
}

QString Connessione::ErroreIstruzione(const QString& cSql)
{
    VerificaAperta();
    return strutture::ErroreIstruzione(m_db, cSql);
}

bool Connessione::EsisteTabella(const QString& cTabella, const QString& cSchema) const
{
    return m_db && strutture::EsisteTabella(m_db, cTabella, cSchema);
}

void Connessione::AttaccaFile(const QString& cFile, const QString& cSchema, bool lSolaLettura)
{
    VerificaAperta();
    const QFileInfo fi(cFile);
    const QString cAssoluto = fi.absoluteFilePath();
    if (!fi.isFile())
        throw ErroreDatabase(SQLITE_CANTOPEN, QStringLiteral("impossibile aprire il file dell'archivio: file non trovato"));
    // Where the engine takes file names as addresses the file is opened read only; elsewhere
    // it exists already, so the plain name never creates one.
    QString cNome = cAssoluto;
    if (lSolaLettura && sqlite3_compileoption_used("USE_URI"))
        cNome = QString::fromUtf8(QUrl::fromLocalFile(cAssoluto).toEncoded()) + QStringLiteral("?mode=ro");
    Esegui(QStringLiteral("ATTACH DATABASE ?1 AS ") + Identificatore(cSchema), {cNome});
}

bool Connessione::StaccaFile(const QString& cSchema)
{
    if (!m_db)
        return false;
    return strutture::Esegui(m_db, QStringLiteral("DETACH DATABASE ") + Identificatore(cSchema));
}

int Connessione::Esegui(const QString& cSql, const QVariantList& parametri)
{
    if (!m_db)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("La connessione '%1' è chiusa.").arg(m_cNome));
    if (!parametri.isEmpty() || !PiuIstruzioni(cSql)) {
        int rc = SQLITE_OK;
        sqlite3_stmt* st = Prepara(cSql, &rc);
        if (!st && rc == SQLITE_OK)
            return 0;  // nothing but blanks or comments
        if (!st)
            throw ErroreMotore(m_db, rc);
        Reimposta r(st);
        if (parametri.size() > sqlite3_bind_parameter_count(st))
            throw ErroreDatabase(SQLITE_RANGE, QStringLiteral("Troppi valori per l'istruzione: %1.").arg(cSql));
        for (int i = 0; i < parametri.size(); ++i)
            LegaValore(st, i + 1, parametri[i]);
        EseguiPreparata(m_db, st);
        return sqlite3_changes(m_db);
    }
    return EseguiUnaPerUna(m_db, cSql, false);
}

void Connessione::Inizia()
{
    if (!m_db)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("La connessione '%1' è chiusa.").arg(m_cNome));
    if (m_nLivello > 0 && sqlite3_get_autocommit(m_db))
        m_nLivello = 0;  // the engine ended the transaction itself (after an error)
    if (m_nLivello == 0) {
        // A writer that held the file for a while and starts again as soon as it has committed
        // leaves the file free for two steps of the wait first when another process has marked
        // that it waits for it: that process gets its turn instead of starving. Short
        // transactions in a row, and a writer nobody waits for, are not slowed down.
        const qint64 nAdesso = OrologioCorrente().Adesso().toMSecsSinceEpoch();
        const qint64 nTrascorsi = nAdesso - m_nFineTransazione;
        if (m_nFineTransazione > 0 && nTrascorsi >= 0 && nTrascorsi < 2 * nPassoAttesa) {
            const QString cSegno = SegnoAttesa(m_db);
            if (!cSegno.isEmpty() && QFile::remove(cSegno))
                OrologioCorrente().Attendi(int(2 * nPassoAttesa - nTrascorsi));
        }
        Esegui(QStringLiteral("BEGIN IMMEDIATE"));
        if (!cSegnoLasciato.isEmpty()) {
            QFile::remove(cSegnoLasciato);
            cSegnoLasciato.clear();
        }
        m_nInizioTransazione = OrologioCorrente().Adesso().toMSecsSinceEpoch();
    } else {
        Esegui(QStringLiteral("SAVEPOINT qv_livello_%1").arg(m_nLivello));
    }
    ++m_nLivello;
}

void Connessione::Conferma()
{
    if (!m_db)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("La connessione '%1' è chiusa.").arg(m_cNome));
    if (m_nLivello == 0)
        throw ErroreDatabase(edNessunaTransazione, QStringLiteral("Nessuna transazione attiva sulla connessione '%1'.").arg(m_cNome));
    if (sqlite3_get_autocommit(m_db)) {
        m_nLivello = 0;
        throw ErroreDatabase(edNessunaTransazione,
                             QStringLiteral("La transazione della connessione '%1' è stata annullata dal motore del "
                                            "database: le modifiche non sono state salvate.")
                                 .arg(m_cNome));
    }
    if (m_nLivello == 1) {
        Esegui(QStringLiteral("COMMIT"));
        const qint64 nFine = OrologioCorrente().Adesso().toMSecsSinceEpoch();
        m_nFineTransazione = nFine - m_nInizioTransazione >= nPassoAttesa ? nFine : 0;
    } else {
        Esegui(QStringLiteral("RELEASE qv_livello_%1").arg(m_nLivello - 1));
    }
    --m_nLivello;
}

void Connessione::Annulla()
{
    if (!m_db)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("La connessione '%1' è chiusa.").arg(m_cNome));
    if (m_nLivello == 0)
        throw ErroreDatabase(edNessunaTransazione, QStringLiteral("Nessuna transazione attiva sulla connessione '%1'.").arg(m_cNome));
    if (sqlite3_get_autocommit(m_db)) {
        m_nLivello = 0;
        return;
    }
    if (m_nLivello == 1) {
        Esegui(QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("qv_livello_%1").arg(m_nLivello - 1);
        Esegui(QStringLiteral("ROLLBACK TO ") + sp);
        Esegui(QStringLiteral("RELEASE ") + sp);
    }
    --m_nLivello;
}

SegnoFile Connessione::Segno()
{
    if (!m_db)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("La connessione '%1' è chiusa.").arg(m_cNome));
    int rc = SQLITE_OK;
    sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA data_version"), &rc);
    if (!st)
        throw interno::ErroreMotore(m_db, rc);
    interno::Reimposta r(st);
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
        throw interno::ErroreMotore(m_db, rc);
    return {sqlite3_total_changes64(m_db), sqlite3_column_int64(st, 0)};
}

// ---------------------------------------------------------------------------------------------
// Opening, compaction, version stamp
// ---------------------------------------------------------------------------------------------

namespace {

// Opens an existing database file (or creates it); SQLITE_OK and *pDb when it is a readable
// database. The wait for a file locked by another process is set before the first statement.
int ApriFile(const QString& cFile, bool lCrea, sqlite3** pDb, QString* pErrore = nullptr, int nFlagLettura = 0)
{
    *pDb = nullptr;
    // A file whose structure was just checked comes with its open handle, schema read.
    sqlite3* db = nFlagLettura ? nullptr : PrendiCostruito(cFile);
    // One thread per connection: the engine need not lock around every call.
    const int flags = (nFlagLettura ? nFlagLettura : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX
                      | (lCrea ? SQLITE_OPEN_CREATE : 0);
    int rc = db ? SQLITE_OK : sqlite3_open_v2(QFile::encodeName(cFile).constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_handler(db, AttesaOccupato, db);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (pErrore)
            *pErrore = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        if (db)
            rc = sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        return rc;
    }
    *pDb = db;
    return SQLITE_OK;
}

// The names of the tables of a database (lower case); nullopt when they cannot be read.
std::optional<QSet<QString>> Tabelle(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return std::nullopt;
    }
    QSet<QString> r;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        r.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return r;
}

std::optional<QSet<QString>> TabelleDelFile(const QString& cFile)
{
    sqlite3* db = nullptr;
    if (!QFileInfo(cFile).isFile() || ApriFile(cFile, false, &db, nullptr, SQLITE_OPEN_READONLY) != SQLITE_OK)
        return std::nullopt;
    auto r = Tabelle(db);
    sqlite3_close_v2(db);
    return r;
}

// True when the file is a sound database: it opens and passes the quick check.
bool FileIntegro(const QString& cFile)
{
    sqlite3* db = nullptr;
    if (ApriFile(cFile, false, &db, nullptr, SQLITE_OPEN_READONLY) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW
              && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return ok;
}

// Why a database could not be opened or created, in words for the user.
QString DescrizioneErroreApertura(int rc, const QString& cFile, const QString& cErroreMotore)
{
    const QString cCartella = QFileInfo(cFile).absolutePath();
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("l'archivio è bloccato da un altro utente");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("il file esiste e non è un database");
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
        if (!QFileInfo(cCartella).isWritable() || (QFileInfo::exists(cFile) && !QFileInfo(cFile).isWritable()))
            return QStringLiteral("impossibile scrivere nella cartella %1").arg(cCartella);
        break;
    default:
        break;
    }
    return DescrizioneErroreMotore(rc, cErroreMotore);
}

// The lock marker: "Flag", then the host and the process that hold it.
QByteArray ContenutoMarcatore()
{
    return QByteArrayLiteral("Flag\n") + QSysInfo::machineHostName().toUtf8() + '\n'
           + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
}

// A marker of this host whose process has ended is abandoned; markers of other hosts (or of
// older versions, without host) are not judged.
bool MarcatoreAbbandonato(const QString& cFlag)
{
    QFile f(cFlag);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> righe = f.read(512).split('\n');
    if (righe.size() < 3 || righe[1].isEmpty() || QString::fromUtf8(righe[1]) != QSysInfo::machineHostName())
        return false;
    bool ok = false;
    const qint64 nPid = righe[2].trimmed().toLongLong(&ok);
    if (!ok || nPid <= 0 || nPid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(nPid), 0) != 0 && errno == ESRCH;
}

void AttendiMarcatore(const QString& cFlag, const QString& cArchivio)
{
    if (!QFileInfo::exists(cFlag))
        return;
    if (MarcatoreAbbandonato(cFlag)) {
        QFile::remove(cFlag);
        return;
    }
    Orologio& orologio = OrologioCorrente();
    FinestraAttesa& attesa = AttesaCorrente();
    QDateTime adesso = orologio.Adesso();
    // The deadline in whole seconds, on a clock that carries the date (midnight is no wrap).
    const QDateTime scadenza = adesso.addMSecs(-adesso.time().msec()).addSecs(80);
    attesa.Mostra();
    attesa.Msg(QStringLiteral("Attendere prego, Archivio %1 bloccato da altro utente...").arg(cArchivio), false, 2);
    qint64 nUltimo = -1;
    for (;;) {
        if (!QFileInfo::exists(cFlag))
            break;
        adesso = orologio.Adesso();
        const qint64 nResidui = qMax<qint64>(0, adesso.secsTo(scadenza));
        if (nResidui != nUltimo) {
            attesa.Msg(QStringLiteral("Attendere prego (%1s), Archivio %2 bloccato da altro utente...")
                           .arg(nResidui)
                           .arg(cArchivio),
                       false, 2);
            nUltimo = nResidui;
        }
        LasciaPassareEventi();
        if (adesso >= scadenza) {
            // A marker that outlasts the wait was left by a workstation that stopped.
            QFile::remove(cFlag);
            LasciaPassareEventi();
            break;
        }
        orologio.Attendi(200);
    }
    attesa.Chiudi();
}

bool CompattazioneDovuta(const QString& cFile, const QString& cBak)
{
    const QFileInfo f(cFile);
    if (!f.exists())
        return false;
    const QFileInfo b(cBak);
    return !b.exists() || b.lastModified().date() != f.lastModified().date();
}

// Keeps a copy of the file as cBak (through cTemp, renamed at once, with the file's previous
// modification time) and compacts the file in place. The copy replaces the backup only when it
// is sound and holds at least the tables of the backup; a file with no table at all is never
// compacted. False when no copy was kept.
bool Compatta(const QString& cFile, const QString& cTemp, const QString& cBak)
{
    const QDateTime dPrima = QFileInfo(cFile).lastModified();
    sqlite3* db = nullptr;
    if (ApriFile(cFile, false, &db) != SQLITE_OK)
        return false;
    ConfiguraConnessione(db);
    const auto tabelle = Tabelle(db);
    // A damaged file is never copied over the last sound backup.
    bool ok = tabelle && !tabelle->isEmpty() && FileIntegro(cFile);
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = QFile::encodeName(cTemp);
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    } else {
        ok = false;
    }
    sqlite3_finalize(st);
    if (ok)
        ok = SincronizzaSuDisco(cTemp) && FileIntegro(cTemp);
    if (ok) {
        const auto copiate = TabelleDelFile(cTemp);
        const auto salvate = TabelleDelFile(cBak);
        ok = copiate && copiate->contains(*tabelle) && (!salvate || copiate->contains(*salvate));
    }
    if (ok) {
        QFile f(cTemp);
        if (f.open(QIODevice::ReadWrite)) {
            f.setFileTime(dPrima, QFileDevice::FileModificationTime);
            f.close();
        }
        ok = std::rename(QFile::encodeName(cTemp).constData(), QFile::encodeName(cBak).constData()) == 0;
    }
    LasciaPassareEventi();
    if (ok) {
        sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    } else {
        QFile::remove(cTemp);
        QFile::remove(cTemp + QStringLiteral("-journal"));
    }
    sqlite3_close_v2(db);
    LasciaPassareEventi();
    return ok;
}

// Compaction at opening, under the lock marker. The marker is created exclusively; when
// another workstation holds it, that one is compacting and this opening does not.
void CompattaConMarcatore(const QString& cFile, const QString& cTemp, const QString& cBak, const QString& cFlag)
{
    QFile marcatore(cFlag);
    if (!marcatore.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    marcatore.write(ContenutoMarcatore());
    marcatore.close();
    LasciaPassareEventi();
    struct Rimozione {
        const QString& c;
        ~Rimozione()
        {
            QFile::remove(c);
            LasciaPassareEventi();
        }
    } rimozione{cFlag};
    Compatta(cFile, cTemp, cBak);
}

QString VersioneSenzaRevisione()
{
    const QStringList p = VersioneProgramma().split(u'.');
    const int nRevisione = p.value(2).toInt();
    return QStringLiteral("%1.%2.%3").arg(p.value(0), p.value(1)).arg(qMax(0, nRevisione - 1));
}

// Makes sure the version table holds a stamp and returns it; errors are ignored (the result is
// then what could be read, the empty text when nothing could).
QString LeggiVersione(sqlite3* db)
{
    if (sqlite3_exec(db, "CREATE TABLE KXVersione (Versione TEXT(20) COLLATE NOCASE)", nullptr, nullptr, nullptr) ==
        SQLITE_OK)
        sqlite3_exec(db, "INSERT INTO KXVersione (Versione) VALUES ('0.0.0')", nullptr, nullptr, nullptr);
    QString cVersione;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM KXVersione", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const qint64 n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        st = nullptr;
        if (n == 0) {
            cVersione = VersioneSenzaRevisione();
            if (sqlite3_prepare_v2(db, "INSERT INTO KXVersione (Versione) VALUES (?)", -1, &st, nullptr) == SQLITE_OK) {
                const QByteArray u = cVersione.toUtf8();
                sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                sqlite3_step(st);
            }
        } else if (sqlite3_prepare_v2(db, "SELECT Versione FROM KXVersione LIMIT 1", -1, &st, nullptr) == SQLITE_OK &&
                   sqlite3_step(st) == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            cVersione = p ? QString::fromUtf8(p) : QString();
        }
    }
    sqlite3_finalize(st);
    return cVersione;
}

} // namespace

bool ApriDatabase(int nPercorso, const QString& cArchivio, const QString& cNome, const QString& cCartella, bool lCrea,
                  bool /*lShape: no data-shape provider here*/, bool lCompatta)
{
    QString cartella = cCartella;
    if (cartella.isEmpty()) {
        if (nPercorso < 0)
            throw std::out_of_range("Indice non compreso nell'intervallo");
        cartella = Percorso(nPercorso);
        if (cartella.isEmpty())
            throw std::out_of_range("Indice non compreso nell'intervallo");
    }
    cartella = QDir::fromNativeSeparators(cartella);
    if (!cartella.endsWith(u'/'))
        cartella += u'/';
    const QString nome = cNome.isEmpty() ? cArchivio : cNome;
    auto& stato = Stato();
    if (DatabaseAperto(nome)) {
        stato.cCorrente = nome;
        return true;
    }

    const QString base = cartella + cArchivio;
    const QString cFlag = RisolviPercorso(base + QStringLiteral(".Flag"));
    const QString cTemp = RisolviPercorso(base + QStringLiteral(".mdb_"));
    const QString cBak = RisolviPercorso(base + QStringLiteral(".bak"));
    const bool lUsr = cArchivio.toUpper().contains(QStringLiteral(".USR"));
    const QString cFile = RisolviPercorso(base + (lUsr ? QString() : QStringLiteral(".mdb")));

    AttendiMarcatore(cFlag, cArchivio);
    if (QFileInfo::exists(cTemp)) {
        QFile::remove(cTemp);
        LasciaPassareEventi();
    }
    if (lCompatta && CompattazioneDovuta(cFile, cBak))
        CompattaConMarcatore(cFile, cTemp, cBak, cFlag);

    sqlite3* db = nullptr;
    QString cErrore;
    int rc = ApriFile(cFile, false, &db, &cErrore);
    if (rc == SQLITE_OK && !lCrea) {
        // A file with no table at all (an empty file among them) holds none of our data: it
        // is not taken for one of our databases.
        const auto tabelle = Tabelle(db);
        if (!tabelle || tabelle->isEmpty()) {
            sqlite3_close_v2(db);
            return false;
        }
    }
    if (rc != SQLITE_OK) {
        if (!lCrea)
            return false;
        // A file that exists but is no database is never overwritten.
        if (!QFileInfo::exists(cFile))
            rc = ApriFile(cFile, true, &db, &cErrore);
        if (!db) {
            MostraMessaggio(QStringLiteral("Errore nella creazione del database '%1'").arg(base) + u'\n' +
                                QStringLiteral("Errore %1 %2").arg(rc).arg(DescrizioneErroreApertura(rc, cFile, cErrore)),
                            0, QString(), 0);
            return false;
        }
    }
    ConfiguraConnessione(db);
    QString cVersione = LeggiVersione(db);

    auto conn = ConnessioneAccesso::Crea(nome, cFile, db);
    stato.aperte.insert(Chiave(nome), conn);

    if (stato.aggiorna)
        stato.aggiorna(nome, cVersione);

    QString cCorrente = VersioneProgramma();
    if (VersioneConfrontabile(cVersione) < VersioneConfrontabile(cCorrente)) {
        try {
            conn->Esegui(QStringLiteral("UPDATE KXVersione SET Versione = ?"), {cCorrente});
        } catch (const ErroreDatabase&) {
            // A file that cannot be written keeps its stamp; the steps run again next time.
        }
    }
    stato.cCorrente = nome;
    return true;
}

void ChiudiDatabase(const QString& cNome, bool lCompatta)
{
    auto& stato = Stato();
    auto it = stato.aperte.find(Chiave(cNome));
    if (it == stato.aperte.end())
        throw ErroreDatabase(edElementoMancante, QStringLiteral("La connessione '%1' non è aperta.").arg(cNome));
    std::shared_ptr<Connessione> conn = *it;
    const QString cFile = conn->File();
    ConnessioneAccesso::Chiudi(*conn);
    stato.aperte.erase(it);
    stato.cCorrente.clear();
    if (lCompatta) {
        const QString cTemp = cFile + u'_';
        QFile::remove(cTemp);
        Compatta(cFile, cTemp, cFile + QStringLiteral(".bak"));
    }
}

bool DatabaseAperto(const QString& cNome) { return TrovaConnessione(cNome) != nullptr; }

QString DatabaseCorrente() { return Stato().cCorrente; }

Connessione& colDatabase(const QString& cNome)
{
    auto c = TrovaConnessione(cNome);
    if (!c)
        throw ErroreDatabase(edElementoMancante, QStringLiteral("La connessione '%1' non è aperta.").arg(cNome));
    return *c;
}

QStringList DatabaseAperti()
{
    QStringList l;
    for (const auto& c : std::as_const(Stato().aperte))
        l << c->Nome();
    l.sort(Qt::CaseInsensitive);
    return l;
}

sqlite3* interno::Sqlite(const QString& cNome) { return interno::Sqlite(colDatabase(cNome)); }

QString FileDatabase(const QString& cNome) { return colDatabase(cNome).File(); }

bool EsisteTabella(const QString& cNome, const QString& cTabella, const QString& cSchema)
{
    return colDatabase(cNome).EsisteTabella(cTabella, cSchema);
}

int EseguiSQL(const QString& cNome, const QString& cSql, const QVariantList& parametri)
{
    return colDatabase(cNome).Esegui(cSql, parametri);
}

namespace {
Connessione& ConnessioneTransazione(const QString& cNome)
{
    return colDatabase(cNome.isEmpty() ? Stato().cCorrente : cNome);
}
} // namespace

void IniziaTransazione(const QString& cNome) { ConnessioneTransazione(cNome).Inizia(); }
void ConfermaTransazione(const QString& cNome) { ConnessioneTransazione(cNome).Conferma(); }
void AnnullaTransazione(const QString& cNome) { ConnessioneTransazione(cNome).Annulla(); }

void ImpostaAggiornaStrutturaVersione(AggiornamentoVersione f) { Stato().aggiorna = std::move(f); }

} // namespace qv
