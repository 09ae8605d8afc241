#include "MarcatoreEsclusivo.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

MarcatoreEsclusivo::MarcatoreEsclusivo(const QString& cFile)
{
    // Close-on-exec: a program we start must not inherit the lock and keep it after we end.
    const QByteArray nome = QFile::encodeName(cFile);
    const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

MarcatoreEsclusivo::~MarcatoreEsclusivo()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace qv
