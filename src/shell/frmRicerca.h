#pragma once
// "Trova menù": the results of a menu search, each enabled command a link. A click on a link
// hides the window with the command's key in cMenu; Esc and the close button hide it without.

#include "shell/kxRicercaMenu.h"

#include <QDialog>
#include <functional>

class QTextBrowser;
class QUrl;

namespace qv {

class frmMain;

class frmRicerca : public QDialog {
    Q_OBJECT

public:
    // Searches cQuery (shortened in place) in the search database of cCartella during the
    // construction and shows the results page.
    frmRicerca(QString& cQuery, const QString& cCartella, const StatoVoce& statoVoce, QWidget* parent = nullptr);

    // The chosen command key; empty when the window hid without a choice.
    const QString& cMenu() const { return m_cMenu; }
    QTextBrowser* webRicerca() const { return m_webRicerca; }
    const QString& Pagina() const { return m_cPagina; }

    // The search started from the main window's search box: the window shown modally over it,
    // the chosen key returned (the contract of frmMain::ImpostaRicerca).
    static QString Cerca(frmMain& principale, QString& cTesto);

    // How Cerca shows the window (modal loop by default); tests drive the window instead.
    static void ImpostaMostra(std::function<void(frmRicerca&)> f);

    // An address the page asked to open: one with "#" is a choice.
    void Naviga(const QString& cIndirizzo);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTextBrowser* m_webRicerca = nullptr;
    QString m_cMenu;
    QString m_cPagina;
};

} // namespace qv
