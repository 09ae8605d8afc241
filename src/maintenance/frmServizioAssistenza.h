#pragma once
// The support service window: the introduction, the history of requests and replies, the
// request card with its sending, and the fetching of replies. The exchange itself is
// SessioneAssistenza's; this window binds it to its controls.

#include "maintenance/Assistenza.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace qv {

class SessioneAssistenza;

class frmServizioAssistenza : public QWidget {
    Q_OBJECT

public:
    enum Scheda { scCronologia = 0, scRichiesta = 1, scIntroduzione = 2 };

    explicit frmServizioAssistenza(QWidget* parent = nullptr);
    ~frmServizioAssistenza() override;

    int SchedaInput() const;
    void MostraScheda(int nScheda);
    void CaricaCronologia();
    // The buttons and links.
    void NuovaRichiesta();
    void Rispondi();
    void VerificaRisposte();
    void TestTrasmissione();
    // OK on the request card: checks, then sends; true when the request was sent.
    bool Invia();
    // "&Annulla": interrupts a running send, otherwise back to the history.
    void cmdAnnulla_Click();

    const QString& cProtocollo() const { return m_cProtocollo; }
    bool RichiesteAperte() const { return m_lRichiesteAperte; }
    SessioneAssistenza& Sessione() const { return *m_sessione; }

    QTableWidget* grdCronologia() const { return m_grdCronologia; }
    QLineEdit* txtMittente() const { return m_txtMittente; }
    QLineEdit* txtUtente() const { return m_txtUtente; }
    QLineEdit* txtOggetto() const { return m_txtOggetto; }
    QPlainTextEdit* txtProblema() const { return m_txtProblema; }
    QLineEdit* txtCodice() const { return m_txtCodice; }
    QCheckBox* chkInviaArchivi() const { return m_chkInviaArchivi; }
    QCheckBox* chkProva() const { return m_chkProva; }
    QPushButton* cmdButton(int n) const { return n >= 0 && n < 3 ? m_cmdButton[n] : nullptr; }
    QPushButton* ButtonOK() const { return m_cmdOK; }
    QPushButton* ButtonANNULLA() const { return m_cmdChiudi; }
    QLabel* etcLabel(int n) const;
    QWidget* corProgress() const { return m_corProgress; }
    QLabel* etcUserInfo() const { return m_etcUserInfo; }
    QLabel* etcFTPInfo() const { return m_etcFTPInfo; }
    QProgressBar* barProgress() const { return m_barProgress; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ImpostaInvioInCorso(bool lInCorso);
    void AggiornaBarra();
    void chkInviaArchivi_Click();

    SessioneAssistenza* m_sessione = nullptr;
    QStackedWidget* m_schede = nullptr;
    QTableWidget* m_grdCronologia = nullptr;
    QLineEdit* m_txtMittente = nullptr;
    QLineEdit* m_txtUtente = nullptr;
    QLineEdit* m_txtOggetto = nullptr;
    QPlainTextEdit* m_txtProblema = nullptr;
    QLineEdit* m_txtCodice = nullptr;
    QLabel* m_etcDescrizione = nullptr;
    QCheckBox* m_chkInviaArchivi = nullptr;
    QCheckBox* m_chkProva = nullptr;
    QPushButton* m_cmdButton[3] = {};
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdChiudi = nullptr;
    QList<QLabel*> m_etcLabel;
    QWidget* m_corProgress = nullptr;
    QLabel* m_etcUserInfo = nullptr;
    QLabel* m_etcFTPInfo = nullptr;
    QProgressBar* m_barProgress = nullptr;

    QString m_cProtocollo;
    QString m_cCodiceTenuto;
    bool m_lRichiesteAperte = false;
    bool m_lCronologiaVuota = true;
    bool m_lCentrata = false;
};

} // namespace qv
