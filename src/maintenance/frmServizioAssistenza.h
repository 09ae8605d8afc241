/*
 * Declares a window that is both a QWidget and an EventiExplorerBar listener. The framework
 * explorer bar drives it through the overridden callbacks for form setup, card loading and
 * display, change checks, validation, confirmation and menu commands. Every control is held as a
 * raw pointer that starts null and is reached through read-only accessors, which return whatever
 * the pointer holds at the time. The protocol string and the open-requests flag are published
 * through getters, while two further flags stay private.
 */
#pragma once
// The support service window, a host of the framework control with three cards: the history
// of requests and replies, the request with its sending, and the introduction. The exchange
// itself is SessioneAssistenza's; this window binds it to its controls.

#include "framework/kxExplorerBarEventi.h"
#include "maintenance/Assistenza.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class SessioneAssistenza;
class kxExplorerBar;
class kxGriglia;

// QWidget is listed first, as moc requires of a Q_OBJECT class with several bases, and
// EventiExplorerBar supplies the callback interface overridden below.
class frmServizioAssistenza : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    // Card indices with explicit values 0, 1 and 2, usable wherever a card is passed as a plain
    // int.
    enum Scheda { scCronologia = 0, scRichiesta = 1, scIntroduzione = 2 };
    // The field descriptors.
    enum Campo : uint8_t { dMittente, dProblema, dOggetto, dInviaArchivi, dUtente, dProva, dCodice, nCampi };

    explicit frmServizioAssistenza(QWidget* parent = nullptr);
    ~frmServizioAssistenza() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    int SchedaInput() const;
    void MostraScheda(int nScheda);
    void CaricaCronologia();
    // The buttons and links.
    void NuovaRichiesta();
    void Rispondi();
    void VerificaRisposte();
    void TestTrasmissione();
    // OK on the request card: the framework checks, then sends; true when the request was sent.
    bool Invia();
    // "&Annulla": interrupts a running send, otherwise back to the history.
    void cmdAnnulla_Click();

    const QString& cProtocollo() const { return m_cProtocollo; }
    bool RichiesteAperte() const { return m_lRichiesteAperte; }
    // Dereferences m_sessione without a check, so callers may use it only once that pointer is
    // non-null.
    SessioneAssistenza& Sessione() const { return *m_sessione; }

    kxGriglia* grdCronologia() const { return m_grdCronologia; }
    QLineEdit* txtMittente() const { return m_txtMittente; }
    QLineEdit* txtUtente() const { return m_txtUtente; }
    QLineEdit* txtOggetto() const { return m_txtOggetto; }
    QPlainTextEdit* txtProblema() const { return m_txtProblema; }
    QLineEdit* txtCodice() const { return m_txtCodice; }
    QLabel* etcDescrizione() const { return m_etcDescrizione; }
    QCheckBox* chkInviaArchivi() const { return m_chkInviaArchivi; }
    QCheckBox* chkProva() const { return m_chkProva; }
    // Checked against the three-slot array: cmdButton(0) to cmdButton(2) return the stored
    // pointer, while cmdButton(-1) or cmdButton(3) return nullptr, so callers must test the
    // result.
    QPushButton* cmdButton(int n) const { return n >= 0 && n < 3 ? m_cmdButton[n] : nullptr; }
    QPushButton* ButtonOK() const;
    QPushButton* ButtonANNULLA() const;
    QLabel* etcLabel(int n) const;
    QWidget* corProgress() const { return m_corProgress; }
    QLabel* etcUserInfo() const { return m_etcUserInfo; }
    QLabel* etcFTPInfo() const { return m_etcFTPInfo; }
    QProgressBar* barProgress() const { return m_barProgress; }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QFrame* NuovaScheda(int n);
    void ImpostaInvioInCorso(bool lInCorso);
    void MostraAnnulla(bool lVisibile);
    void PosizionaPannelli();
    void AggiornaBarra();
    void chkInviaArchivi_Click();
    void ValidaCampo(uint8_t nDato);

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    SessioneAssistenza* m_sessione = nullptr;
    kxGriglia* m_grdCronologia = nullptr;
    QLineEdit* m_txtMittente = nullptr;
    QLineEdit* m_txtUtente = nullptr;
    QLineEdit* m_txtOggetto = nullptr;
    QPlainTextEdit* m_txtProblema = nullptr;
    QLineEdit* m_txtCodice = nullptr;
    QLabel* m_etcCodice = nullptr;
    QLabel* m_etcDescrizione = nullptr;
    QCheckBox* m_chkInviaArchivi = nullptr;
    QCheckBox* m_chkProva = nullptr;
    // Value-initialized to three null pointers; the size 3 matches the range cmdButton accepts.
    QPushButton* m_cmdButton[3] = {};
    QList<QLabel*> m_etcLabel;
    QWidget* m_corProgress = nullptr;
    QLabel* m_etcUserInfo = nullptr;
    QLabel* m_etcFTPInfo = nullptr;
    QProgressBar* m_barProgress = nullptr;

    // Returned by const reference from cProtocollo, so a caller holding that reference sees later
    // changes.
    QString m_cProtocollo;
    bool m_lRichiesteAperte = false;
    // Starts true, while the other two flags start false.
    bool m_lCronologiaVuota = true;
    bool m_lInviata = false;
};

} // namespace qv
