/*
 * Opens a marker file without following links or blocking, checks that it is a plain file of this
 * user, and takes a non-waiting exclusive flock on it. The outcome is recorded in m_esito and, on
 * failure, in m_cMotivo. The descriptor is kept only when the lock was taken, and closing it in
 * the destructor releases the lock.
 */
#include "platform/MarcatoreEsclusivo.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

MarcatoreEsclusivo::MarcatoreEsclusivo(const QString& cFile)
{
    // Close-on-exec: a program we start must not inherit the lock and keep it after we end.
    const QByteArray nome = QFile::encodeName(cFile);
    // O_NOFOLLOW makes the open fail with ELOOP on a symbolic link; O_NONBLOCK keeps a FIFO in the
    // file's place from blocking the open, and fstat below rejects it.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(nome.constData(), O_RDWR | O_CREAT | flags, 0600);
    // flock does not need write access, so a read-only descriptor can still hold the lock.
    if (fd < 0 && errno == EACCES)
        fd = ::open(nome.constData(), O_RDONLY | flags);   // our own file made read-only
    if (fd < 0) {
        m_cMotivo = errno == ELOOP ? QStringLiteral("il file è un collegamento simbolico")
                                   : QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat st {};
    // On this failure, and on every other failure before the flock, m_esito stays Inutilizzabile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        m_cMotivo = QStringLiteral("il file non è un file di questo utente");
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another open file holds the lock: the result is Occupato, with no
        // reason text.
        if (errno == EWOULDBLOCK)
            m_esito = Esito::Occupato;
        else
            m_cMotivo = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    // The lock lasts as long as this descriptor stays open.
    m_fd = fd;
    m_esito = Esito::Preso;
}

MarcatoreEsclusivo::~MarcatoreEsclusivo()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace qv
