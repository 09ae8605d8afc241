#pragma once
// An FTP client session. Every operation runs in the background and ends with exactly one
// Completata signal, success or failure, delivered on the thread that owns the session; an
// operation asked for while another runs ends at once with an error. The connection is kept
// between operations and made again when the server has dropped it.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace qv {

// One entry of a folder listing.
struct VoceFtp {
    QString cNome;
    qint64 nDimensione = 0;
    QDateTime dDataOra;   // local time
};

class FtpSession : public QObject {
    Q_OBJECT

public:
    enum Operazione { opConnetti, opCartella, opCarica, opRinomina, opElimina, opElenca, opScarica,
                      opDimensione, opChiudi };
    // Progress states (the texts of TestoStatoFtp).
    enum Stato { stPronto = 0, stChiuso = 1, stConnessione = 2, stConnesso = 3, stAutenticazione = 4,
                 stAutenticato = 5, stCambioCartella = 6, stEliminazione = 7, stRinomina = 10,
                 stLetturaCartella = 13, stCartellaLetta = 14, stScaricamento = 15, stScaricato = 16,
                 stCaricamento = 17, stCaricato = 18 };
    // Status of a completion besides 0 (done) and libcurl's own codes.
    static constexpr int ERRORE_OCCUPATO = 10001;
    static constexpr int ERRORE_FILE_LOCALE = 10002;

    explicit FtpSession(QObject* parent = nullptr);
    ~FtpSession() override;

    // Whether the transfer library can be loaded (it is, by the first call); when not, why, in
    // words for the user, in *pMotivo.
    static bool LibreriaDisponibile(QString* pMotivo = nullptr);
    // The transfer library's file: the usual one (empty), or another (a missing one, to see
    // what a machine without the library shows). Only while no session is open.
    static void ImpostaFileLibreria(const QString& cFile = QString());

    // Connection settings, read by Connetti.
    void ImpostaServer(const QString& cServer, int nPorta = 21) { m_cServer = cServer; m_nPorta = nPorta; }
    void ImpostaCredenziali(const QString& cUtente, const QString& cPassword)
    {
        m_cUtente = cUtente;
        m_cPassword = cPassword;
    }
    // Milliseconds allowed for connecting and logging in; each later server reply and a
    // stalled transfer get as many seconds, rounded up.
    void ImpostaTempoMassimo(int nMillisecondi) { m_nTempoMassimo = nMillisecondi; }
    // Bytes per second at most for transfers (0: no limit).
    void ImpostaVelocitaMassima(qint64 nByte) { m_nVelocitaMassima = nByte; }

    // Each starts an operation; the folder and names are those of the server, a name relative
    // to the current folder.
    void Connetti();
    void CambiaCartella(const QString& cCartella);
    void Carica(const QString& cFileLocale, const QString& cNomeRemoto);
    void Rinomina(const QString& cNome, const QString& cNuovoNome);
    void Elimina(const QString& cNome);
    void Elenca();
    // Overwrites cFileLocale only when the whole file has arrived.
    void Scarica(const QString& cNomeRemoto, const QString& cFileLocale);
    // The size of a remote file, in DimensioneRemota() afterwards.
    void Dimensione(const QString& cNomeRemoto);
    // Ends the session (QUIT).
    void Chiudi();

    bool Occupato() const { return m_lOccupato; }
    // Stops the running transfer: it completes with an error.
    void Interrompi();

    // The current folder (absolute), once connected.
    const QString& CartellaCorrente() const { return m_cCartella; }
    // The last listing; the caller may edit it.
    QList<VoceFtp>& ElencoFile() { return m_elenco; }
    qint64 DimensioneRemota() const { return m_nDimensioneRemota; }
    // The text of the last failure, for diagnostics.
    const QString& UltimoErrore() const { return m_cErrore; }

signals:
    void Completata(int nOperazione, int nStato);
    // Bytes of the running transfer moved so far.
    void Progresso(qint64 nByte);
    void StatoCambiato(int nStato);

private:
    struct Lavoro;
    void Avvia(int nOperazione, std::unique_ptr<Lavoro> lavoro);
    void Esegui(Lavoro& l);
    void Termina(int nOperazione, int nStato, const QString& cErrore);
    void Segnala(int nStato);
    QString Url(const QString& cPercorso, bool lCartella) const;
    QString Assoluto(const QString& cNome) const;

    QString m_cServer;
    int m_nPorta = 21;
    QString m_cUtente, m_cPassword;
    int m_nTempoMassimo = 30000;
    qint64 m_nVelocitaMassima = 0;

    void* m_curl = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_lInterrompi{false};
    std::atomic<qint64> m_nUltimoProgresso{-1};
    bool m_lOccupato = false;
    QString m_cCartella;
    QList<VoceFtp> m_elenco;
    qint64 m_nDimensioneRemota = -1;
    QString m_cErrore;
};

// The text shown for a progress state; empty for any other number.
QString TestoStatoFtp(int nStato);

// Entries of an MLSD listing (files only), times turned to local time.
QList<VoceFtp> LeggiElencoMlsd(const QByteArray& testo);

} // namespace qv
