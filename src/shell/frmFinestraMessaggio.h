#pragma once
// The program's message window. It reads its inputs from ParametriGlobali when it is built,
// sizes itself to its text, and on closing empties them and stores the button pressed under
// "OutputFinestra".

#include "core/kxMessaggio.h"
#include "core/kxMessaggioLayout.h"

#include <QDialog>
#include <QFont>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace qv {

class frmFinestraMessaggio : public QDialog {
    Q_OBJECT
public:
    explicit frmFinestraMessaggio(QWidget* parent = nullptr);

    // Code of the button pressed (2 until one is).
    int Risultato() const { return m_nRisultato; }
    const LayoutMessaggio& Layout() const { return m_layout; }
    // The button with this objectName, or nullptr.
    QPushButton* Pulsante(const QString& cNome) const;
    // The button that has the focus when the window opens.
    QPushButton* PulsanteIniziale() const { return m_pIniziale; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;

private:
    bool TrattaTasto(QKeyEvent* ev);
    void Premi(QPushButton* p);

    LayoutMessaggio m_layout;
    int m_nRisultato = mrAnnulla;
    bool m_lScaricata = false;
    QList<QPushButton*> m_pulsanti; // the buttons shown, left to right
    QPushButton* m_pIniziale = nullptr;
    QLabel* m_etcTitolo = nullptr;
    QLabel* m_etcTestoMessaggio = nullptr;
};

// Number of lines of a text wrapped to a width in pixels, as the message label wraps it.
int RigheTestoAvvolto(const QString& cTesto, const QFont& font, int nLarghezzaPixel);

// Installs the message window as the window of MostraMessaggio (done once at start-up).
void InstallaFinestraMessaggio();

} // namespace qv
