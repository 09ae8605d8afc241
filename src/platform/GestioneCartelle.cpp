/*
 * Creates folders and prepares a per-user private temporary folder. PercorsoCartellaPrivata only
 * builds the path, and PreparaCartellaPrivata then creates or checks it with POSIX calls, so
 * callers use the two in that order.
 */
#include "platform/GestioneCartelle.h"

#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

bool CreaPercorso(const QString& cPercorso)
{
    if (cPercorso.trimmed().isEmpty())
        return false;
    const QString p = RisolviPercorso(cPercorso);
    if (QFileInfo(p).isDir())
        return true;
    return QDir().mkpath(p) && QFileInfo(p).isDir();
}

QString PercorsoCartellaPrivata()
{
    const QString cRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!cRuntime.isEmpty() && QDir::isAbsolutePath(cRuntime) && QFileInfo(cRuntime).isDir())
        return QDir::cleanPath(cRuntime) + QStringLiteral("/quadrelvisto");
    // Without a usable runtime folder, the effective uid in the name keeps users apart inside the
    // shared temporary folder.
    return QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/quadrelvisto-") + QString::number(::geteuid());
}

bool PreparaCartellaPrivata(const QString& cCartella, QString* pErrore)
{
    const QByteArray nome = QFile::encodeName(cCartella);
    const auto rifiuta = [&](const QString& cMotivo) {
        if (pErrore)
            *pErrore = QStringLiteral("La cartella temporanea %1 non è utilizzabile: %2.").arg(cCartella, cMotivo);
        return false;
    };
    // Mode 0700 makes a new folder private from the start. EEXIST is not a failure, because the
    // checks below then judge whatever entry already exists.
    if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        return rifiuta(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(nome.constData(), &st) != 0)
        return rifiuta(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return rifiuta(QStringLiteral("non è una cartella"));
    if (st.st_uid != ::geteuid())
        return rifiuta(QStringLiteral("appartiene a un altro utente"));
    // Any group or other permission bit leads to a chmod to 0700; for example, mode 0755 has 055
    // in its low bits, so it is reset.
    if ((st.st_mode & 077) != 0 && ::chmod(nome.constData(), 0700) != 0)
        return rifiuta(QStringLiteral("è accessibile ad altri utenti"));
    return true;
}

} // namespace qv
