#include "ServerFtpProva.h"

#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

namespace {

// Binding port 0 lets the system choose the port, and flush sends the printed number at once so
// the parent's readLine can see it.
const char* const SCRIPT = R"(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
a = DummyAuthorizer()
a.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm='elradfmwMT')
FTPHandler.authorizer = a
FTPHandler.passive_ports = None
s = FTPServer(('127.0.0.1', 0), FTPHandler)
print(s.socket.getsockname()[1], flush=True)
s.serve_forever(handle_exit=True)
)";

} // namespace

ServerFtpProva::ServerFtpProva(const QStringList& aCartelle)
{
    for (const QString& c : aCartelle)
        QDir().mkpath(File(c));
    m_processo.setProcessChannelMode(QProcess::SeparateChannels);
    m_processo.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(SCRIPT), m_radice.path(), UTENTE, PASSWORD});
    if (!m_processo.waitForStarted(10000))
        return;
    // The waiting is all in the condition: it stops once a whole line is buffered or a ten-second
    // read wait times out.
    while (!m_processo.canReadLine() && m_processo.waitForReadyRead(10000)) {
    }
    m_nPorta = m_processo.readLine().trimmed().toInt();
}

ServerFtpProva::~ServerFtpProva()
{
    if (m_processo.state() != QProcess::NotRunning) {
        m_processo.terminate();
        if (!m_processo.waitForFinished(5000))
            m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QStringList ServerFtpProva::FileIn(const QString& cCartella) const
{
    return QDir(File(cCartella)).entryList(QDir::Files, QDir::Name);
}

int PortaChiusa()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

} // namespace qvtest
