/*
 * Test helpers that work through the data layer's hooks and beside it. The message, clock, pump
 * and wait-window doubles each install themselves in their constructor and install null or empty
 * in their destructor, so each must live as long as the code that calls it. The sqlite helpers
 * open database files directly, outside the data layer. VariabileAmbiente and StatoGlobale undo
 * their changes when destroyed. InProcessoFiglio runs code in a forked child under optional
 * file-size and user limits.
 */
#include "common/supporto.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

RisposteMessaggi::RisposteMessaggi(QList<int> risposte) : m_risposte(std::move(risposte))
{
    // The handler captures this, which is why the destructor installs an empty handler. Scripted
    // answers are taken from the front: with {mrNO, mrSI}, the first message gets mrNO, the second
    // mrSI, and a third gets the default button of its style.
    qv::ImpostaGestoreMessaggi([this](const QString& m, int s, const QString& t, int) {
        // A message under a wait window on show stays unpainted: the user would answer blind.
        EXPECT_FALSE(qv::AttesaCorrente().Visibile()) << "messaggio sotto la finestra di attesa: " << m.toStdString();
        // Each message is recorded before it is answered, so Quanti counts messages answered from
        // the script and by default alike.
        m_mostrati.append({m, s, t});
        if (!m_risposte.isEmpty())
            return m_risposte.takeFirst();
        return qv::PulsantePredefinito(s);
    });
}

RisposteMessaggi::~RisposteMessaggi() { qv::ImpostaGestoreMessaggi({}); }

QStringList RisposteMessaggi::Testi() const
{
    QStringList l;
    for (const auto& m : m_mostrati)
        l << m.cMessaggio;
    return l;
}

OrologioProva::OrologioProva(QDateTime adesso) : m_adesso(std::move(adesso)) { qv::ImpostaOrologio(this); }
OrologioProva::~OrologioProva() { qv::ImpostaOrologio(nullptr); }

PompaProva::PompaProva() { qv::ImpostaPompa(this); }
PompaProva::~PompaProva() { qv::ImpostaPompa(nullptr); }

AttesaProva::AttesaProva() { qv::ImpostaAttesa(this); }
AttesaProva::~AttesaProva() { qv::ImpostaAttesa(nullptr); }

void CreaFile(const QString& cFile, const char* cSql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(cFile).constData(), &db), SQLITE_OK);
    char* e = nullptr;
    const int rc = sqlite3_exec(db, cSql, nullptr, nullptr, &e);
    // The error text is copied before sqlite3_free releases the engine's buffer; the assertion
    // comes after the handle is closed.
    const QString errore = QString::fromUtf8(e ? e : "");
    sqlite3_free(e);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << errore.toStdString();
}

QStringList RigheSqlite(sqlite3* db, const QString& cSql)
{
    sqlite3_stmt* st = nullptr;
    // A query that fails to prepare gives one row holding the error, so a test comparing rows
    // fails with the engine's message rather than on an empty list.
    if (sqlite3_prepare_v2(db, cSql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("<errore> ") + QString::fromUtf8(sqlite3_errmsg(db))};
    QStringList r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList c;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            c << (sqlite3_column_type(st, i) == SQLITE_NULL
                      ? QStringLiteral("<null>")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        r << c.join(u'|');
    }
    sqlite3_finalize(st);
    return r;
}

QStringList ContenutoCartella(const QString& cCartella)
{
    QStringList l;
    QDirIterator it(cCartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(cCartella).relativeFilePath(it.next());
    // Sorting makes the list independent of the order in which the directory is read.
    l.sort();
    return l;
}

void ChiudiArchivi()
{
    // Recordsets are closed first, before the connections they were opened on.
    for (const QString& r : qv::RecordsetAperti())
        qv::ChiudiRecordset(r);
    for (const QString& d : qv::DatabaseAperti())
        qv::ChiudiDatabase(d);
}

QStringList RigheDatabase(const QString& cFile)
{
    QStringList r;
    sqlite3* db = nullptr;
    // Return codes go unchecked here: if a prepare fails, st stays null, the st guard skips the
    // loop, and that table adds no rows.
    sqlite3_open_v2(QFile::encodeName(cFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList tabelle;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        tabelle << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : tabelle) {
        st = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t).toUtf8().constData(), -1, &st,
                           nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList campi;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* c = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                // Here a NULL is recognised by the null text pointer, not by the column type.
                campi << (c ? QString::fromUtf8(c) : QStringLiteral("<null>"));
            }
            // A row (1, NULL, x) of table Tabella becomes "Tabella:1|<null>|x".
            r << t + u':' + campi.join(u'|');
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

VariabileAmbiente::VariabileAmbiente(const char* cNome, const QString& cValore)
    : m_nome(cNome), m_vecchio(qgetenv(cNome)), m_esisteva(qEnvironmentVariableIsSet(cNome))
{
    qputenv(cNome, cValore.toUtf8());
}

VariabileAmbiente::~VariabileAmbiente()
{
    if (m_esisteva)
        qputenv(m_nome, m_vecchio);
    else
        qunsetenv(m_nome);
}

namespace {
void AzzeraStato()
{
    // The same reset runs on construction and on destruction.
    qv::DittaInLinea() = qv::DittaInLineaRecord();
    qv::ImpostaParametro(QString());
}
} // namespace

StatoGlobale::StatoGlobale() { AzzeraStato(); }

StatoGlobale::~StatoGlobale() { AzzeraStato(); }

CartellaProva::CartellaProva() = default;

QString CartellaProva::Percorso() const { return m_dir.path() + QLatin1Char('/'); }

QString CartellaProva::Scrivi(const QString& cNome, const QByteArray& contenuto) const
{
    const QString p = File(cNome);
    // Missing folders are created first. If the file cannot be opened, nothing is written but the
    // path is still returned.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenuto);
    return p;
}

bool RiapriConnessioni()
{
    // A connection that is not open is skipped. An open one is closed and reopened from the same
    // file and folder. The first failure returns false and leaves the later connections untouched.
    for (const QString& cNome : {qv::DB_ESERCIZIO, qv::DB_TABELLE}) {
        if (!qv::DatabaseAperto(cNome))
            continue;
        const QFileInfo fi(qv::FileDatabase(cNome));
        qv::ChiudiDatabase(cNome);
        if (!qv::ApriDatabase(-1, fi.completeBaseName(), cNome, fi.absolutePath()))
            return false;
    }
    return true;
}

int InProcessoFiglio(const std::function<int()>& fn, qint64 nLimiteFile, bool lAltroUtente)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (nLimiteFile > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{rlim_t(nLimiteFile), rlim_t(nLimiteFile)};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
                ::_exit(100);
        }
        // The group is changed before the user, because once setuid has run a non-root process can
        // no longer change its group.
        if (lAltroUtente && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(101);
        ::_exit(fn());
    }
    int stato = 0;
    // The result is -1 when fork fails, when the wait fails, or when the child ends by a signal.
    if (pid < 0 || ::waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato))
        return -1;
    return WEXITSTATUS(stato);
}

} // namespace qvtest
