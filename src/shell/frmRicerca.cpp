/*
 * Runs a menu search and shows its results as a page whose links choose a command. The constructor
 * passes the query to EseguiRicercaMenu and loads the returned HTML into a QTextBrowser that opens
 * no links itself. Every clicked anchor goes to Naviga, which keeps the text after "#" and accepts
 * the dialog. Cerca gives the search the enabled state of the main window's actions. It then
 * either passes the window to the function stored by ImpostaMostra or runs it modally, and returns
 * cMenu afterwards.
 */
#include "shell/frmRicerca.h"

#include "core/kxGestioneStringhe.h"
#include "shell/frmMain.h"
#include "shell/mMenuPrincipale.h"

#include <QAction>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QUrl>

namespace qv {

namespace {

constexpr int PixelDaTwips(int nTwips) { return nTwips / 15; }

// The function-local static is one hook shared by every Cerca; it stays empty until ImpostaMostra
// fills it.
std::function<void(frmRicerca&)>& Mostra()
{
    static std::function<void(frmRicerca&)> f;
    return f;
}

} // namespace

frmRicerca::frmRicerca(QString& cQuery, const QString& cCartella, const StatoVoce& statoVoce, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmRicerca"));
    setModal(true);
    const QString cCaption = QStringLiteral("Trova menù");
    setWindowTitle(Progettazione() ? objectName() + QStringLiteral(" - ") + cCaption : cCaption);
    // 10530 x 5640 twips become 702 x 376 pixels; the integer division drops any remainder.
    setFixedSize(PixelDaTwips(10530), PixelDaTwips(5640));

    m_webRicerca = new QTextBrowser(this);
    m_webRicerca->setObjectName(QStringLiteral("webRicerca"));
    // Without this the browser would load the clicked address itself, and Naviga would never see
    // the key.
    m_webRicerca->setOpenLinks(false);
    m_webRicerca->setGeometry(0, 0, width(), height());
    connect(m_webRicerca, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { Naviga(u.toString()); });

    m_cPagina = EseguiRicercaMenu(cQuery, cCartella, statoVoce);
    m_webRicerca->setHtml(m_cPagina);
}

void frmRicerca::Naviga(const QString& cIndirizzo)
{
    // An address without "#" leaves the window open; "x#ABC" gives the key "ABC", and "x#" accepts
    // with an empty key.
    const qsizetype n = cIndirizzo.indexOf(u'#');
    if (n < 0)
        return;
    m_cMenu = cIndirizzo.mid(n + 1);
    accept();
}

void frmRicerca::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (m_webRicerca)
        m_webRicerca->setGeometry(0, 0, e->size().width(), e->size().height());
}

void frmRicerca::ImpostaMostra(std::function<void(frmRicerca&)> f) { Mostra() = std::move(f); }

QString frmRicerca::Cerca(frmMain& principale, QString& cTesto)
{
    // Gives the action's enabled state, or nullopt when the main window has no action with that
    // key.
    const StatoVoce stato = [&principale](const QString& cKey) -> std::optional<bool> {
        if (const QAction* a = principale.Voce(cKey))
            return a->isEnabled();
        return std::nullopt;
    };
    frmRicerca finestra(cTesto, Percorso(pProgramma), stato, &principale);
    if (Mostra())
        Mostra()(finestra);
    else
        finestra.exec();
    // Read after the modal loop or the hook returns; empty when the window closed without a link.
    return finestra.cMenu();
}

} // namespace qv
