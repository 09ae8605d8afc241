#pragma once
// The exchange with the support service over FTP: one session per send and per fetch of
// replies, the sending of a request (text file, company archive, request archive, upload under
// a temporary name, check, rename, registration) and the fetching of replies. Widgets-free: the
// support form shows the progress it reports and answers its questions through MostraMessaggio.

#include "maintenance/Assistenza.h"

#include <QObject>
#include <QString>

#include <memory>

namespace qv {

class FtpSession;

struct RichiestaAssistenza {
    QString cMittente;
    QString cUtente;
    QString cOggetto;
    QString cDescrizione;
    QString cProtocollo;         // "PROVA" is appended for a transmission test
    bool lProva = false;
    bool lInviaArchivi = false;
    QString cCodice;             // the company sent with the request
    QString cDescrizioneAzienda;
};

// The progress bar of the panel.
struct BarraAvanzamento {
    qint64 nMassimo = 0;
    qint64 nValore = 0;
    qint64 nScostamento = 0;
    bool lVisibile = false;
};

class SessioneAssistenza : public QObject {
    Q_OBJECT

public:
    explicit SessioneAssistenza(QObject* parent = nullptr);
    ~SessioneAssistenza() override;

    // Sends the request; true when it reached the server and was registered. The protocol
    // of a test gets "PROVA". On failure or interruption nothing is registered.
    bool InviaRichiesta(RichiestaAssistenza& r);
    // Fetches the replies to the open requests (the questions included); the number registered.
    int VerificaRisposte(bool lRichiesteAperte, bool lCronologiaVuota);

    // The user stops a send: the running transfer is aborted.
    void Interrompi();
    bool Interrotto() const { return m_lInterrotto; }
    bool ErroreFtp() const { return m_lErroreFtp; }
    bool InCorso() const { return m_lInCorso; }
    const BarraAvanzamento& Barra() const { return m_barra; }
    // For tests: transfer speed limit of the sessions (bytes per second, 0 none).
    void ImpostaVelocitaMassima(qint64 n) { m_nVelocitaMassima = n; }

    // Session routines.
    void ApriSessioneFtp(const QString& cCartella);
    void AttendiEventoFtp();
    void InviaFile(const QString& cFileLocale, const QString& cProtocollo);
    void ChiudiSessioneFtp();
    void RilasciaFtp();

signals:
    void InfoUtente(const QString& cTesto);
    void InfoFtp(const QString& cTesto);
    void BarraCambiata();
    // A transfer's bytes moved so far (after the figures were updated).
    void ByteTrasferiti(qint64 nByte);

private:
    void ImpostaBarra(qint64 nValore);
    void AggiungiBarra(qint64 n) { if (m_barra.lVisibile) ImpostaBarra(m_barra.nValore + n); }
    void MostraFigure(qint64 nByte);
    int RiceviRisposte();
    bool PreparaArchiviAssistenza(const RichiestaAssistenza& r);
    double Secondi() const;

    std::unique_ptr<FtpSession> m_ftp;
    bool m_lEventoFtp = false;
    bool m_lErroreFtp = false;
    bool m_lInterrotto = false;
    bool m_lInCorso = false;
    bool m_lRicezione = false;
    qint64 m_nByteTotali = 0;
    double m_nInizioTrasferimento = 0;
    BarraAvanzamento m_barra;
    qint64 m_nVelocitaMassima = 0;
};

// The transfer figures: percent, rate and what is left, then the time left once more than
// five seconds have passed, e.g. "45% (12,3 Kb/Sec) 1.234 Kb, 1 min 5 sec".
QString FigureTrasferimento(qint64 nContati, qint64 nMassimo, double nTrascorsi);

} // namespace qv
