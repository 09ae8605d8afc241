#pragma once
// The running processes, as /proc shows them.

#include <QList>
#include <QStringList>

namespace qv {

struct ProcessoInEsecuzione {
    qint64 nPid = 0;
    // The names the process answers to: the file name of its executable and, when different,
    // that of its first command-line argument.
    QStringList aNomi;
};

// Every running process that can be seen (zombies excluded).
QList<ProcessoInEsecuzione> ElencoProcessi();

// Asks the process to end (SIGTERM); true when the request was delivered.
bool TerminaPid(qint64 nPid);

// The processor time (user and system) the process nPid has used so far, in milliseconds; -1
// when it cannot be read (no such process).
qint64 TempoCalcoloMs(qint64 nPid);

// The id of this process.
qint64 PidCorrente();

} // namespace qv
