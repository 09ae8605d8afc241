/*
 * Shows a borderless tool window with a message page and, when it is tall enough, a busy bar. Msg
 * renders the message through PaginaAttesa, writes it to working.htm in the temporary folder and
 * points the page view at that file, then sets the height to 800 or 1300 twips. ImpostaAltezza
 * shows the bar only from 1300 twips up. AttesaDifferita serves the same calls but builds the
 * window only on the first Msg or Mostra, and InstallaFinestraAttesa makes it the current wait.
 * Both clear the current wait when destroyed while current.
 */
#include "shell/frmAttesa.h"

#include "core/kxSistema.h"
#include "core/kxMessaggioLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace qv {

namespace {

// A page view that leaves a missing picture empty instead of drawing a placeholder.
class VistaPagina : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override
    {
        // Only image resources are replaced, by a transparent 1x1 image, for example when
        // working.gif is not in the folder.
        QVariant v = QTextBrowser::loadResource(type, name);
        if (type == QTextDocument::ImageResource && v.isNull()) {
            QImage vuota(1, 1, QImage::Format_ARGB32);
            vuota.fill(Qt::transparent);
            return vuota;
        }
        return v;
    }
};

} // namespace

// nSize is the HTML font size attribute. The message is inserted as it is, so any markup in it is
// interpreted. The picture is named relative to the page, so it is looked for in the page's
// folder.
QString PaginaAttesa(const QString& cMessaggio, int nSize)
{
    const QString cParagrafo = QStringLiteral("<p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">");
    return QStringLiteral("<html>") + QStringLiteral("<body>") + cParagrafo +
           QStringLiteral("<font face=\"Tahoma\" size=\"") + QString::number(nSize) + QStringLiteral("\">") +
           cMessaggio + QStringLiteral("</font>") + QStringLiteral("</p>") + cParagrafo +
           QStringLiteral("<img border=\"0\" src=\"working.gif\" width=\"300\" height=\"10\">") +
           QStringLiteral("</p>") + QStringLiteral("</body>") + QStringLiteral("</html>");
}

frmAttesa::frmAttesa(QWidget* pProprietario, const QString& cCartellaTemporanea)
    : QWidget(pProprietario, Qt::Tool | Qt::FramelessWindowHint),
      m_cCartella(cCartellaTemporanea.isEmpty() ? CartellaTemporanea() : cCartellaTemporanea)
{
    setObjectName(QStringLiteral("frmAttesa"));

    m_pPicAttesa = new QWidget(this);
    m_pPicAttesa->setObjectName(QStringLiteral("picAttesa"));
    m_pPicAttesa->setAutoFillBackground(true);
    m_pPicAttesa->setGeometry(0, 0, PixelDaTwip(6000), PixelDaTwip(800));

    // A little larger than its box, so that no border of the view shows.
    auto* vista = new VistaPagina(m_pPicAttesa);
    m_pWebBrowser = vista;
    m_pWebBrowser->setObjectName(QStringLiteral("WebBrowser1"));
    m_pWebBrowser->setFrameShape(QFrame::NoFrame);
    m_pWebBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pWebBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pWebBrowser->setOpenLinks(false);
    m_pWebBrowser->setFocusPolicy(Qt::NoFocus);
    // 45 twips past the top and left edges and wider and taller than the 6000-twip box, so the box
    // clips the view's edges.
    m_pWebBrowser->setGeometry(PixelDaTwip(-45), PixelDaTwip(-45), PixelDaTwip(6300), PixelDaTwip(1600));

    m_pProgresso = new QProgressBar(m_pPicAttesa);
    m_pProgresso->setObjectName(QStringLiteral("barProgress"));
    m_pProgresso->setTextVisible(false);
    // A range of 0 to 0 makes the bar a busy indicator with no value.
    m_pProgresso->setRange(0, 0);
    m_pProgresso->setGeometry(PixelDaTwip(100), PixelDaTwip(840), PixelDaTwip(5790), PixelDaTwip(375));
    // Raised because the view, created earlier, covers the same area.
    m_pProgresso->raise();
    m_pProgresso->hide();

    setFixedWidth(PixelDaTwip(6015));
    // Starts at 795 twips, below 1300, so the bar stays hidden.
    ImpostaAltezza(795);
}

frmAttesa::~frmAttesa()
{
    // Clearing the current wait keeps AttesaCorrente from ever referring to a destroyed window.
    if (&AttesaCorrente() == this)
        ImpostaAttesa(nullptr);
}

QString frmAttesa::FilePagina() const
{
    return QDir(m_cCartella).filePath(QStringLiteral("working.htm"));
}

void frmAttesa::ImpostaAltezza(int nTwips)
{
    m_nAltezzaTwips = nTwips;
    m_pPicAttesa->resize(m_pPicAttesa->width(), PixelDaTwip(nTwips));
    setFixedHeight(PixelDaTwip(nTwips));
    // Example: Msg with lProgress sets 1300, so the bar shows; 800 hides it.
    m_pProgresso->setVisible(nTwips >= 1300);
}

void frmAttesa::Msg(const QString& cMessaggio, bool lProgress, int nSize)
{
    const QString cFile = FilePagina();
    // A scratch page, read back at once: written in place, with no wait for the disk.
    const QByteArray pagina = (PaginaAttesa(cMessaggio, nSize) + QLatin1Char('\n')).toLocal8Bit();
    QFile f(cFile);
    // Any failed step, opening, writing the full length or flushing, leaves lScritta false; the
    // file is closed either way.
    const bool lScritta = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(pagina) == pagina.size() && f.flush();
    f.close();
    LasciaPassareEventi();
    // A page that could not be written leaves the previous one on show.
    if (lScritta) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(cFile).absoluteFilePath());
        // A page already shown from the same file is reloaded, so the rewritten content appears.
        if (m_pWebBrowser->source() == url)
            m_pWebBrowser->reload();
        else
            m_pWebBrowser->setSource(url, QTextDocument::HtmlResource);
    }
    ImpostaAltezza(lProgress ? 1300 : 800);
    LasciaPassareEventi();
}

void frmAttesa::Mostra()
{
    // Falls back to the primary screen; with no screen at all the window keeps its position.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        // The whole frame, title included, is centred on the screen's free area.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    raise();
}

// Only hides: the window is kept for the next message.
void frmAttesa::Chiudi() { hide(); }

namespace {

// The wait window made when it is first needed, so that start-up does not build it before the
// main window is shown. Owned by the owner of the window; the current one until destroyed.
class AttesaDifferita : public QObject, public FinestraAttesa {
public:
    // The owner is also the QObject parent, so this object is deleted with the owner.
    explicit AttesaDifferita(QWidget* pProprietario) : QObject(pProprietario), m_pProprietario(pProprietario) {}
    ~AttesaDifferita() override
    {
        if (&AttesaCorrente() == this)
            ImpostaAttesa(nullptr);
    }

    // Msg and Mostra build the window when needed; Chiudi and Visibile never do, so before the
    // first message they do nothing and report not visible.
    void Msg(const QString& cMessaggio, bool lProgress, int nSize) override { Finestra()->Msg(cMessaggio, lProgress, nSize); }
    void Mostra() override { Finestra()->Mostra(); }
    void Chiudi() override
    {
        if (m_finestra)
            m_finestra->Chiudi();
    }
    bool Visibile() const override { return m_finestra && m_finestra->Visibile(); }

private:
    frmAttesa* Finestra()
    {
        if (!m_finestra)
            m_finestra = new frmAttesa(m_pProprietario);
        return m_finestra;
    }

    QWidget* m_pProprietario;
    // A QPointer turns null when the window is destroyed, so Finestra then builds a new one.
    QPointer<frmAttesa> m_finestra;
};

} // namespace

// The new object becomes the current wait and is owned by pProprietario through its QObject
// parent.
void InstallaFinestraAttesa(QWidget* pProprietario) { ImpostaAttesa(new AttesaDifferita(pProprietario)); }

} // namespace qv
