#pragma once
// One copy of the program at a time. The first copy holds the instance marker and listens on a
// local channel; a later copy finds the marker taken, asks the running copy through the channel
// to come to the front, and ends.

#include "platform/MarcatoreEsclusivo.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QSocketNotifier;

namespace qv {

// The channel beside the instance marker, in the temporary folder.
QString NomeCanaleIstanza();

class CanaleIstanza : public QObject {
    Q_OBJECT
public:
    explicit CanaleIstanza(QString cNome = NomeCanaleIstanza(), QObject* parent = nullptr);
    ~CanaleIstanza() override;

    const QString& Nome() const { return m_cNome; }
    // Called on the running copy when a later copy asks it to come to the front.
    void ImpostaRichiamo(std::function<void()> f) { m_richiamo = std::move(f); }

    // The running copy: listens on the channel. A channel left behind by a copy that ended is
    // taken over (the caller holds the instance marker). True when listening.
    bool Ascolta();
    // A later copy: asks the copy listening on cNome to come to the front. True when the
    // request was delivered.
    static bool Richiama(const QString& cNome, int nAttesaMs = 2000);

private:
    struct Connessione {
        QSocketNotifier* avviso = nullptr;
        QByteArray dati;   // what came after the last whole line
    };

    void Chiudi();
    void NuovaConnessione();
    void Leggi(int nSocket);

    QString m_cNome;
    // A local stream socket bound to m_cNome: listening, and the copies connected to it by
    // their socket.
    int m_nAscolto = -1;
    QSocketNotifier* m_avviso = nullptr;
    std::map<int, Connessione> m_connessioni;
    std::function<void()> m_richiamo;
};

enum class EsitoIstanza {
    Unica,        // this process is the one copy and listens on the channel
    AltraCopia,   // another copy runs and has been asked to come to the front
    Impossibile,  // the marker cannot be used; the user has been told why
};

// The single-instance check of start-up. prendiMarcatore takes the instance marker (empty: the
// program's own, PrendiMarcatoreIstanza), giving the reason through its argument when it fails.
using PresaMarcatore = std::function<MarcatoreEsclusivo::Esito(QString* pErrore)>;
EsitoIstanza IstanzaUnica(CanaleIstanza& canale, const PresaMarcatore& prendiMarcatore = {});

} // namespace qv
