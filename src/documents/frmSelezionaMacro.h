#pragma once
// The macro picker beside the word processor: a small window on top of the others that lists the
// company-data macros, the notes tables and the CEE accounts; the chosen macro goes on the
// clipboard, for the user to paste into the document (Ctrl+V). "Fine modifica" ends the session.

#include "documents/MacroDocumenti.h"
#include "documents/SessioneEditor.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace qv {

class frmSelezionaMacro : public QWidget {
    Q_OBJECT

public:
    explicit frmSelezionaMacro(SessioneEditor* sessione, QWidget* parent = nullptr);

    QLabel* etcMacro() const { return m_etcMacro; }
    QListWidget* lstGruppi() const { return m_lstGruppi; }
    QTreeWidget* grdInput0() const { return m_grdInput0; }
    QPushButton* cmdFine() const { return m_cmdFine; }
    QLabel* etcStato() const { return m_etcStato; }
    bool Espanso() const { return m_lEspanso; }

    void Espandi();
    void Riduci();
    // Shows the macros of group n (0 company data, 1 notes tables, 2-4 accounts by mode).
    void MostraGruppo(int n);
    // Puts the macro of row n of the list on the clipboard.
    void Scegli(int n);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    SessioneEditor* m_sessione;
    QLabel* m_etcMacro = nullptr;
    QWidget* m_corElenco = nullptr;
    QListWidget* m_lstGruppi = nullptr;
    QTreeWidget* m_grdInput0 = nullptr;
    QPushButton* m_cmdFine = nullptr;
    QLabel* m_etcStato = nullptr;
    QList<VoceMacro> m_voci;
    bool m_lEspanso = false;
};

// Opens cCartella + cNomeFile + ".rtf" in the word processor with the macro picker beside it and
// returns when the session ends; a program that cannot be started, or a session that runs out of
// time, is reported.
void ApriDocumentoInEditor(const QString& cNomeFile, const QString& cCartella, QWidget* owner = nullptr);

} // namespace qv
