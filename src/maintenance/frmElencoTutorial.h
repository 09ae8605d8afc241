#pragma once
// The list of on-line tutorials: a page of the program folder shown in the window; its links
// open in the system's browser.

#include "framework/kxExplorerBarEventi.h"

#include <QWidget>

class QTextBrowser;

namespace qv {

class kxExplorerBar;

class frmElencoTutorial : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmElencoTutorial(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTextBrowser* www() const { return m_www; }

    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTextBrowser* m_www = nullptr;
};

} // namespace qv
