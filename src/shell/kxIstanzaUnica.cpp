#include "shell/kxIstanzaUnica.h"

#include "core/kxMessaggio.h"
#include "core/kxSistema.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv {

namespace {

// The channel is a local stream socket on a file of the private temporary folder, spoken to
// with the system calls directly: the copies exchange one line.
const QByteArray RICHIESTA_MOSTRA = QByteArrayLiteral("MOSTRA\n");

// The address of the socket file; false when its path does not fit in one.
bool Indirizzo(const QString& cNome, sockaddr_un& a)
{
    const QByteArray c = QFile::encodeName(cNome);
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (c.isEmpty() || size_t(c.size()) >= sizeof a.sun_path)
        return false;
    std::memcpy(a.sun_path, c.constData(), size_t(c.size()));
    return true;
}

void ChiudiSocket(int n)
{
    while (::close(n) == -1 && errno == EINTR) {
    }
}

} // namespace

QString NomeCanaleIstanza()
{
    return CartellaTemporanea() + QStringLiteral("KX-Quadrelvisto.canale");
}

CanaleIstanza::CanaleIstanza(QString cNome, QObject* parent) : QObject(parent), m_cNome(std::move(cNome)) {}

CanaleIstanza::~CanaleIstanza() { Chiudi(); }

void CanaleIstanza::Chiudi()
{
    for (auto& [n, c] : m_connessioni) {
        delete c.avviso;
        ChiudiSocket(n);
    }
    m_connessioni.clear();
    if (m_nAscolto < 0)
        return;
    delete m_avviso;
    m_avviso = nullptr;
    ChiudiSocket(m_nAscolto);
    m_nAscolto = -1;
    // The socket file is this copy's: a later copy finds no channel left behind.
    QFile::remove(m_cNome);
}

bool CanaleIstanza::Ascolta()
{
    if (m_nAscolto >= 0)
        return true;
    sockaddr_un a;
    if (!Indirizzo(m_cNome, a))
        return false;
    const int n = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (n < 0)
        return false;
    bool lLegato = ::bind(n, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (!lLegato && errno == EADDRINUSE) {
        // Only the holder of the instance marker gets here: what is there is left from a copy
        // that ended without closing it.
        ::unlink(a.sun_path);
        lLegato = ::bind(n, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    // Only the user may connect (the folder is private too).
    if (!lLegato || ::chmod(a.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(n, 8) != 0) {
        if (lLegato)
            ::unlink(a.sun_path);
        ChiudiSocket(n);
        return false;
    }
    m_nAscolto = n;
    m_avviso = new QSocketNotifier(qintptr(n), QSocketNotifier::Read, this);
    connect(m_avviso, &QSocketNotifier::activated, this, &CanaleIstanza::NuovaConnessione);
    return true;
}

void CanaleIstanza::NuovaConnessione()
{
    for (;;) {
        const int n = ::accept4(m_nAscolto, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;   // none left (or one that went away before it was taken)
        }
        Connessione& c = m_connessioni[n];
        c.avviso = new QSocketNotifier(qintptr(n), QSocketNotifier::Read, this);
        connect(c.avviso, &QSocketNotifier::activated, this, [this, n] { Leggi(n); });
        Leggi(n);
    }
}

void CanaleIstanza::Leggi(int nSocket)
{
    const auto it = m_connessioni.find(nSocket);
    if (it == m_connessioni.end())
        return;
    Connessione& c = it->second;
    bool lFinita = false;
    char buffer[256];
    for (;;) {
        const ssize_t r = ::read(nSocket, buffer, sizeof buffer);
        if (r > 0) {
            c.dati.append(buffer, qsizetype(r));
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        // End of the stream or an error; nothing more for now when it would block.
        lFinita = r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // The requests are whole lines; a copy that sends something else (or too much) is not
    // listened to further.
    bool lRichiamo = false;
    for (qsizetype i; (i = c.dati.indexOf('\n')) >= 0;) {
        lRichiamo = lRichiamo || c.dati.first(i + 1) == RICHIESTA_MOSTRA;
        c.dati.remove(0, i + 1);
    }
    if (c.dati.size() > RICHIESTA_MOSTRA.size())
        lFinita = true;
    if (lFinita) {
        // Deleted later: this may be running inside the notifier's own signal.
        c.avviso->setEnabled(false);
        c.avviso->deleteLater();
        ChiudiSocket(nSocket);
        m_connessioni.erase(it);
    }
    if (lRichiamo && m_richiamo)
        m_richiamo();
}

bool CanaleIstanza::Richiama(const QString& cNome, int nAttesaMs)
{
    sockaddr_un a;
    if (!Indirizzo(cNome, a))
        return false;
    const int n = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (n < 0)
        return false;
    // The connection (when the running copy's queue is full) and the write wait at most this.
    const timeval attesa{nAttesaMs / 1000, (nAttesaMs % 1000) * 1000};
    ::setsockopt(n, SOL_SOCKET, SO_SNDTIMEO, &attesa, sizeof attesa);
    int r;
    do
        r = ::connect(n, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    while (r != 0 && errno == EINTR);
    qsizetype nScritti = 0;
    if (r == 0 || errno == EISCONN) {
        while (nScritti < RICHIESTA_MOSTRA.size()) {
            const ssize_t w = ::send(n, RICHIESTA_MOSTRA.constData() + nScritti,
                                     size_t(RICHIESTA_MOSTRA.size() - nScritti), MSG_NOSIGNAL);
            if (w > 0)
                nScritti += w;
            else if (w == 0 || errno != EINTR)
                break;
        }
    }
    ChiudiSocket(n);
    return nScritti == RICHIESTA_MOSTRA.size();
}

EsitoIstanza IstanzaUnica(CanaleIstanza& canale, const PresaMarcatore& prendiMarcatore)
{
    QString cErrore;
    const MarcatoreEsclusivo::Esito e = prendiMarcatore ? prendiMarcatore(&cErrore) : PrendiMarcatoreIstanza(&cErrore);
    if (e == MarcatoreEsclusivo::Esito::Inutilizzabile) {
        MostraMessaggio(cErrore.isEmpty() ? QStringLiteral("Impossibile usare il file di controllo del programma.") : cErrore,
                        msErrore, QStringLiteral("Errore"));
        return EsitoIstanza::Impossibile;
    }
    if (e == MarcatoreEsclusivo::Esito::Occupato) {
        CanaleIstanza::Richiama(canale.Nome());
        return EsitoIstanza::AltraCopia;
    }
    canale.Ascolta();
    return EsitoIstanza::Unica;
}

} // namespace qv
