/*
 * Lists processes by reading /proc: for each numeric entry it reads the state, the executable
 * link, the first command-line argument and, as a fallback, comm. It also sends SIGTERM and
 * computes processor time from the stat fields. A missing or unreadable file reads as empty, so a
 * process that ends during the scan is skipped or given fewer names.
 */
#include "platform/Processi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace qv {

namespace {

QByteArray LeggiFile(const QString& cFile)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The state letter of /proc/<pid>/stat: the field after the name in brackets.
QChar Stato(const QString& cCartella)
{
    const QByteArray stat = LeggiFile(cCartella + QStringLiteral("/stat"));
    // The name in brackets may itself contain ')' and spaces, hence the last one; in "12 (a) b) S
    // 1" the state 'S' is two bytes after it.
    const qsizetype chiusa = stat.lastIndexOf(')');
    if (chiusa < 0 || chiusa + 2 >= stat.size())
        return QChar();
    return QChar(stat[chiusa + 2]);
}

QString NomeFile(const QString& cPercorso) { return cPercorso.mid(cPercorso.lastIndexOf(u'/') + 1); }

} // namespace

QList<ProcessoInEsecuzione> ElencoProcessi()
{
    QList<ProcessoInEsecuzione> r;
    const QStringList voci = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& v : voci) {
        bool ok = false;
        const qint64 pid = v.toLongLong(&ok);
        if (!ok)
            continue;
        const QString cartella = QStringLiteral("/proc/") + v;
        const QChar stato = Stato(cartella);
        // A process that vanished reads as an empty stat, giving a null state.
        if (stato.isNull() || stato == u'Z' || stato == u'X')
            continue;
        ProcessoInEsecuzione p;
        p.nPid = pid;
        QString exe = QFileInfo(cartella + QStringLiteral("/exe")).symLinkTarget();
        // The kernel appends " (deleted)" (10 characters) when the executable was removed or
        // replaced.
        if (exe.endsWith(QStringLiteral(" (deleted)")))
            exe.chop(10);
        if (!exe.isEmpty())
            p.aNomi << NomeFile(exe);
        const QByteArray riga = LeggiFile(cartella + QStringLiteral("/cmdline"));
        // Arguments are separated by NUL bytes; without any, indexOf gives -1 and left takes the
        // whole text.
        const QString arg0 = NomeFile(QFile::decodeName(riga.left(riga.indexOf('\0'))));
        if (!arg0.isEmpty() && !p.aNomi.contains(arg0))
            p.aNomi << arg0;
        if (p.aNomi.isEmpty()) {
            // Kernel threads and processes of other users: only the (short) command name.
            const QString comm = QString::fromUtf8(LeggiFile(cartella + QStringLiteral("/comm"))).trimmed();
            if (!comm.isEmpty())
                p.aNomi << comm;
        }
        r.append(p);
    }
    return r;
}

bool TerminaPid(qint64 nPid)
{
    // A pid of 0 or below would make kill signal a whole process group.
    if (nPid <= 0)
        return false;
    return ::kill(pid_t(nPid), SIGTERM) == 0;
}

qint64 TempoCalcoloMs(qint64 nPid)
{
    if (nPid <= 0)
        return -1;
    // After the name in brackets: the state (field 3) ... utime and stime (fields 14 and 15),
    // in clock ticks.
    const QByteArray stat = LeggiFile(QStringLiteral("/proc/%1/stat").arg(nPid));
    const qsizetype chiusa = stat.lastIndexOf(')');
    if (chiusa < 0)
        return -1;
    // The split starts at the state, field 3, so index 11 is field 14 (utime) and index 12 is
    // field 15 (stime).
    const QList<QByteArray> campi = stat.mid(chiusa + 2).split(' ');
    if (campi.size() < 13)
        return -1;
    bool lUtente = false;
    bool lSistema = false;
    const qint64 nTick = campi[11].toLongLong(&lUtente) + campi[12].toLongLong(&lSistema);
    const long nAlSecondo = sysconf(_SC_CLK_TCK);
    if (!lUtente || !lSistema || nAlSecondo <= 0)
        return -1;
    // For example 250 ticks at 100 ticks a second give 250 * 1000 / 100 = 2500 ms; the
    // multiplication comes first so that no fraction of a second is lost.
    return nTick * 1000 / nAlSecondo;
}

qint64 PidCorrente() { return qint64(::getpid()); }

} // namespace qv
