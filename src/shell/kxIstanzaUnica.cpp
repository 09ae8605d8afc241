#include "shell/kxIstanzaUnica.h"

#include "core/kxMessaggio.h"
#include "core/kxSistema.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace qv {

namespace {
const QByteArray RICHIESTA_MOSTRA = QByteArrayLiteral("MOSTRA\n");
}

QString NomeCanaleIstanza()
{
    return CartellaTemporanea() + QStringLiteral("KX-Quadrelvisto.canale");
}

CanaleIstanza::CanaleIstanza(QString cNome, QObject* parent) : QObject(parent), m_cNome(std::move(cNome)) {}

CanaleIstanza::~CanaleIstanza() = default;

bool CanaleIstanza::Ascolta()
{
    if (m_server && m_server->isListening())
        return true;
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CanaleIstanza::NuovaConnessione);
    if (m_server->listen(m_cNome))
        return true;
    // Only the holder of the instance marker gets here: what is there is left from a copy
    // that ended without closing it.
    QLocalServer::removeServer(m_cNome);
    return m_server->listen(m_cNome);
}

void CanaleIstanza::NuovaConnessione()
{
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] { Leggi(s); });
        Leggi(s);
    }
}

void CanaleIstanza::Leggi(QLocalSocket* s)
{
    while (s->canReadLine()) {
        const QByteArray riga = s->readLine();
        if (riga == RICHIESTA_MOSTRA && m_richiamo)
            m_richiamo();
    }
}

bool CanaleIstanza::Richiama(const QString& cNome, int nAttesaMs)
{
    QLocalSocket s;
    s.connectToServer(cNome);
    if (!s.waitForConnected(nAttesaMs))
        return false;
    s.write(RICHIESTA_MOSTRA);
    const bool lScritto = s.waitForBytesWritten(nAttesaMs) || s.bytesToWrite() == 0;
    s.disconnectFromServer();
    return lScritto;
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
