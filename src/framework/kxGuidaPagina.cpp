/*
 * Finds the file of a help topic and shows it. PercorsoPaginaGuida drops any "#section" from the
 * topic and looks first in the Guida folder under the program folder, then in the program folder
 * itself. MostraPaginaGuida hands any file that is not HTML or text to the system's opener. It
 * shows HTML and text pages in a single shared QTextBrowser, which is built on first use and
 * deleted when closed.
 */
#include "framework/kxGuidaPagina.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "platform/ApriDocumento.h"
#include "platform/kxFile.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace qv {

namespace {

// The one help window. It is a QPointer, so once WA_DeleteOnClose destroys the window the pointer
// reads null and the next topic builds a new window.
QPointer<QTextBrowser>& Finestra()
{
    static QPointer<QTextBrowser> f;
    return f;
}

// For example, " Pagina.HTM#sez " gives "Pagina.HTM". Without a '#', the whole text is trimmed.
QString SenzaSezione(const QString& cArgomento)
{
    const qsizetype p = cArgomento.indexOf(u'#');
    return (p < 0 ? cArgomento : cArgomento.left(p)).trimmed();
}

bool PaginaTesto(const QString& cFile)
{
    // The suffix is compared in lower case, so "HTM" and "htm" both count as a page to show in the
    // window.
    const QString est = QFileInfo(cFile).suffix().toLower();
    return est == QLatin1String("htm") || est == QLatin1String("html") || est == QLatin1String("txt");
}

QTextBrowser* CreaFinestra()
{
    auto* f = new QTextBrowser;
    f->setObjectName(QStringLiteral("frmGuida"));
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setWindowTitle(QStringLiteral("Guida"));
    f->resize(720, 560);
    // Links to other pages stay in the window; addresses go to the system's browser.
    f->setOpenLinks(false);
    QObject::connect(f, &QTextBrowser::anchorClicked, f, [f](const QUrl& u) {
        if (u.isLocalFile() || u.isRelative())
            f->setSource(f->source().resolved(u));
        else
            ApriDocumentoAvvisando(u.toString(), f->windowTitle());
    });
    return f;
}

} // namespace

QString PercorsoPaginaGuida(const QString& cArgomento)
{
    const QString cNome = SenzaSezione(cArgomento);
    // An empty or absolute topic is refused, so only files below the program folder can be found.
    if (cNome.isEmpty() || QFileInfo(cNome).isAbsolute())
        return {};
    const QString cProgramma = Percorso(pProgramma);
    for (const QString& c : {cProgramma + QStringLiteral("Guida/") + cNome, cProgramma + cNome}) {
        const QString cFile = RisolviPercorso(c);
        if (QFileInfo(cFile).isFile())
            return cFile;
    }
    return {};
}

bool MostraPaginaGuida(const QString& cArgomento)
{
    const QString cFile = PercorsoPaginaGuida(cArgomento);
    if (cFile.isEmpty())
        return false;
    if (!PaginaTesto(cFile))
        return ApriDocumento(cFile);
    QUrl u = QUrl::fromLocalFile(cFile);
    // The fragment comes from the caller's topic, not from the file path, so "Pagina.HTM#sez"
    // opens the page scrolled to the anchor sez.
    if (const qsizetype p = cArgomento.indexOf(u'#'); p >= 0)
        u.setFragment(cArgomento.mid(p + 1).trimmed());
    // An open window is reused; a new one is built only after the previous one was closed and
    // deleted.
    if (!Finestra())
        Finestra() = CreaFinestra();
    QTextBrowser* f = Finestra();
    f->setSource(u);
    f->show();
    f->raise();
    f->activateWindow();
    return true;
}

QTextBrowser* FinestraGuida() { return Finestra(); }

} // namespace qv
