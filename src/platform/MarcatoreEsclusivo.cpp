#include "platform/MarcatoreEsclusivo.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

MarcatoreEsclusivo::MarcatoreEsclusivo(const QString& cFile)
{
    // Close-on-exec: a program we start must not inherit the lock and keep it after we end.
    // The temporary folder may be shared by every user: the file is left readable by all, and
    // a file another user left behind is opened for reading, which is enough to lock it.
    // Otherwise a marker left by one user would refuse the program to everybody else for good.
    const QByteArray nome = QFile::encodeName(cFile);
    int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        (void)::fchmod(fd, 0644);   // whatever the umask; fails harmlessly on a file of others
    else
        fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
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
