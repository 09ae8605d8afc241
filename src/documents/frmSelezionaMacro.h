#pragma once
// The macro picker beside the word processor: a small window on top of the others that lists the
// year's macro catalogue (the company-data macros, the notes tables, the CEE accounts by mode);
// the chosen macro goes on the clipboard, for the user to paste into the document (Ctrl+V).
// "Fine modifica" ends the session. While a session runs the main window is minimised.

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
    // The rows of the catalogue, each with its Id (Qt::UserRole).
    QListWidget* dbgElenco() const { return m_dbgElenco; }
    QTreeWidget* grdInput0() const { return m_grdInput0; }
    QPushButton* cmdFine() const { return m_cmdFine; }
    QLabel* etcStato() const { return m_etcStato; }
    bool Espanso() const { return m_lEspanso; }

    void Espandi();
    void Riduci();
    // Reads the catalogue again into the list.
    void CaricaElenco();
    // Row n of the list chosen: a plain macro goes on the clipboard once the user confirms it
    // (No keeps it there too); the notes tables or the chart fill the grid. -1: no row.
    void SelezionaRiga(int n);
    // Puts the macro of row n of the grid on the clipboard.
    void Scegli(int n);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The grid shows what row n of the list opens (nothing for a plain macro).
    void MostraRiga(int n);
    void Copia(const QString& cCodice);

    SessioneEditor* m_sessione;
    QLabel* m_etcMacro = nullptr;
    QWidget* m_corElenco = nullptr;
    QListWidget* m_dbgElenco = nullptr;
    QTreeWidget* m_grdInput0 = nullptr;
    QPushButton* m_cmdFine = nullptr;
    QLabel* m_etcStato = nullptr;
    QList<RigaMacro> m_righe;
    QList<VoceMacro> m_voci;
    bool m_lEspanso = false;
};

// Opens cCartella + cNomeFile + ".rtf" in the word processor with the macro picker beside it and
// returns when the session ends; a program that cannot be started, or a session that runs out of
// time, is reported. The main window is minimised while the session runs and maximised after it.
void ApriDocumentoInEditor(const QString& cNomeFile, const QString& cCartella, QWidget* owner = nullptr);

} // namespace qv
