#pragma once
// Remote assistance: the service's guarantees, the customer's consent and the start of a
// session. A host form of the framework control with one input card.

#include "framework/kxExplorerBarEventi.h"

#include <QWidget>

class QCheckBox;
class QShortcut;
class QTextEdit;

namespace qv {

class kxExplorerBar;

class frmTeleAssistenza : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmTeleAssistenza(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QCheckBox* chkAccetto() const { return m_chkAccetto; }
    QTextEdit* rtfInfo() const { return m_rtfInfo; }
    // Ctrl+F12: the alternative mode, until the window closes.
    void ModalitaAlternativa();

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTextEdit* m_rtfInfo = nullptr;
    QCheckBox* m_chkAccetto = nullptr;
};

} // namespace qv
