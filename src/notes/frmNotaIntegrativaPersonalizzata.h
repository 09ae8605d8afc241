#pragma once
// The tag catalogue browser of design mode: the notes catalogue _TagNI of the reference database
// as a list, narrowed by the filter commands of the menu page (FiltroTag); the filter in use is
// the list's heading. Every opening starts unfiltered.

#include "framework/kxExplorerBarEventi.h"
#include "notes/FiltroTag.h"

#include <QWidget>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QTableView;

namespace qv {

class kxExplorerBar;

class frmNotaIntegrativaPersonalizzata : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmNotaIntegrativaPersonalizzata(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    // The heading the list shows.
    const QString& IntestazioneElenco() const { return m_cIntestazione; }
    // Runs a command of the menu page as the page does.
    void EseguiComando(const QString& cComando);

    // Asks for a text (prompt, title); nothing when cancelled. Tests install their own; an
    // empty one restores the input box.
    using RichiestaTesto = std::function<std::optional<QString>(QWidget* owner, const QString& cPrompt, const QString& cTitolo)>;
    static void ImpostaRichiestaTesto(RichiestaTesto f);

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;

private:
    void MostraIntestazione();
    // Gives the list the page's statement with the filter's condition; false without a list.
    bool ImpostaFiltro(const FiltroTag& filtro);

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QPlainTextEdit* m_txtParagrafo = nullptr;
    QString m_cIntestazione;
    FiltroTag m_filtro;   // the filter the list was last read with
};

} // namespace qv
