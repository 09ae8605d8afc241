/*
 * A fixed-size window that shows the tutorial page from the program folder in a text browser.
 * Clicked links are not followed inside the browser; they are handed to the system's document
 * opener. On display, the explorer bar is reduced to a single Close button.
 */
#include "maintenance/frmElencoTutorial.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "platform/ApriDocumento.h"
#include "platform/kxFile.h"

#include <QFrame>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

frmElencoTutorial::frmElencoTutorial(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmElencoTutorial"));
    setWindowTitle(QStringLiteral("Elenco Tutorial On Line"));
    setFixedSize(PixelDa(13500), PixelDa(8500));
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    auto* scheda = new QFrame(this);
    scheda->setObjectName(QStringLiteral("corInput_0"));
    scheda->setStyleSheet(QStringLiteral("QFrame#corInput_0 { background: rgb(224, 224, 224); }"));
    auto* v = new QVBoxLayout(scheda);
    m_www = new QTextBrowser(scheda);
    m_www->setObjectName(QStringLiteral("www"));
    // With link opening off, the browser never navigates by itself. Every click arrives only
    // through anchorClicked, whose handler passes the URL text to ApriDocumentoAvvisando.
    m_www->setOpenLinks(false);
    connect(m_www, &QTextBrowser::anchorClicked, this, [](const QUrl& u) { ApriDocumentoAvvisando(u.toString()); });
    v->addWidget(m_www);
}

void frmElencoTutorial::SchedaAzzera(ArrayDati& /*aDati*/, QString& /*cIntestazione*/)
{
    // The page is reloaded on every card reset. Its path is the program folder, given a trailing
    // slash, followed by "Tutorial/Tutorial.htm".
    m_www->setSource(QUrl::fromLocalFile(ConBarraFinale(Percorso(pProgramma)) + QStringLiteral("Tutorial/Tutorial.htm")));
}

void frmElencoTutorial::SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/)
{
    // OK is hidden and Cancel becomes Close and takes the focus, so Close is the only button left
    // to the user.
    m_kxExplorerBar1->ButtonOK()->hide();
    m_kxExplorerBar1->ButtonANNULLA()->setText(QStringLiteral("&Chiudi"));
    m_kxExplorerBar1->ButtonANNULLA()->setFocus();
}

} // namespace qv
