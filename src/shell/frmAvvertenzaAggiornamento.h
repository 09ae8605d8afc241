#pragma once
// The advice shown before a manual update: what to check when the program does not update.

#include <QDialog>

class QKeyEvent;

namespace qv {

class frmAvvertenzaAggiornamento : public QDialog {
    Q_OBJECT
public:
    explicit frmAvvertenzaAggiornamento(QWidget* pProprietario = nullptr);
    // Set by "Aggiorna Programma"; the window's only output.
    bool AggiornamentoConfermato() const { return m_lAggiornamentoConfermato; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool m_lAggiornamentoConfermato = false;
};

// Shows the advice modally and returns whether the user confirmed the update.
bool MostraAvvertenzaAggiornamento(QWidget* pProprietario);

} // namespace qv
