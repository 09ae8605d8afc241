/*
 * Builds the about box at fixed positions given in twips: labels, a logo and two link labels, each
 * filtered by the form itself. A press on any of them or on the form, a key press, Escape or the
 * loss of activation all go through Scarica. Scarica closes the box only when PuoChiudere finds no
 * main window or an enabled one, and closeEvent applies the same test. While start-up keeps the
 * main window disabled, the box therefore stays up as the splash. Links open through the callback
 * when one is set, else through QDesktopServices.
 */
#include "shell/frmAbout.h"

#include "core/kxSistema.h"
#include "shell/FamiglieCaratteri.h"
#include "shell/frmMain.h"
#include "shell/kxInformazioni.h"
#include "shell/kxProdotto.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QScreen>
#include <QFileInfo>
#include <QLabel>
#include <QStyle>
#include <QUrl>

namespace qv {

namespace {
QRect InPixel(int nLeft, int nTop, int nLarghezza, int nAltezza)
{
    // Each of the four values is converted on its own.
    return QRect(PixelDaTwips(nLeft), PixelDaTwips(nTop), PixelDaTwips(nLarghezza), PixelDaTwips(nAltezza));
}
} // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The box is deleted on close, and closing it never ends the program, even as the last window.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Informazioni su ") + NOME_PRODOTTO);
    setFixedSize(PixelDaTwips(8970), PixelDaTwips(4755));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    // The background picture is optional; a missing or unreadable one leaves the flat grey. It is
    // scaled to size(), already fixed above.
    const QString sfondo = CartellaTemporanea() + QStringLiteral("SfondoAbout.bmp");
    if (QFileInfo::exists(sfondo)) {
        const QPixmap p(sfondo);
        if (!p.isNull())
            pal.setBrush(QPalette::Window, QBrush(p.scaled(size())));
    }
    setPalette(pal);
    setAutoFillBackground(true);

    QFont fNome(FamigliaCaratteri(QStringLiteral("Times New Roman")), 57, QFont::Bold);
    // The fractional size is set afterwards because the constructor takes only whole points.
    fNome.setPointSizeF(57.75);
    Etichetta(QStringLiteral("etcLabel_1"), QRect(1140, 540, 7515, 1305), NOME_PRODOTTO, fNome, Qt::white, Qt::AlignCenter);
    Etichetta(QStringLiteral("etcLabel_0"), QRect(480, 1860, 8760, 720), DESCRIZIONE_PRODOTTO,
              QFont(QStringLiteral("MS Sans Serif"), 24, QFont::Bold), QColor(0, 0, 128), Qt::AlignCenter);
    QFont fVersione(FamigliaCaratteri(QStringLiteral("Arial")), 9, QFont::Bold, true);
    auto* versione = Etichetta(QStringLiteral("etcVersione"), QRect(2160, 120, 6705, 210), QString(), fVersione, Qt::black,
                               Qt::AlignRight | Qt::AlignVCenter);
    versione->setText(QStringLiteral("Versione ") + TestoVersioneProgramma());

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgKXLogo"));
    logo->setGeometry(InPixel(120, 4080, 945, 540));
    const frmMain* principale = FinestraPrincipale();
    // The main window's icon is used when that window exists, else the style's own.
    logo->setPixmap((principale ? principale->IconaStandard(QStyle::SP_ComputerIcon) : style()->standardIcon(QStyle::SP_ComputerIcon))
                        .pixmap(logo->size()));
    logo->setScaledContents(true);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setToolTip(QStringLiteral("Clicca qui per accedere al sito Quorvel"));
    // The filter sends clicks on the logo to eventFilter.
    logo->installEventFilter(this);

    QFont fLink(FamigliaCaratteri(QStringLiteral("Arial")), 9);
    fLink.setPointSizeF(9.75);
    fLink.setUnderline(true);
    // The scheme prefix and every slash are removed for the text shown; clicks still open the full
    // address.
    const QString home = QString(INDIRIZZO_WEB).remove(QStringLiteral("https://")).remove(u'/');
    auto* l2 = Etichetta(QStringLiteral("etcDantelo_2"), QRect(5490, 4110, 3375, 255), QStringLiteral("Home page: ") + home,
                         fLink, Qt::white, Qt::AlignRight | Qt::AlignVCenter);
    l2->setToolTip(QStringLiteral("Clicca qui per accedere al sito Quorvel"));
    auto* l3 = Etichetta(QStringLiteral("etcDantelo_3"), QRect(6300, 4395, 2565, 255), QStringLiteral("E-mail: ") + INDIRIZZO_EMAIL,
                         fLink, Qt::white, Qt::AlignRight | Qt::AlignVCenter);
    l3->setToolTip(QStringLiteral("Clicca qui per mandare una e-mail a Quorvel"));
    for (QLabel* l : {l2, l3}) {
        l->setCursor(Qt::PointingHandCursor);
        // A text longer than its place grows to the left, keeping the right edge.
        const int nTesto = l->sizeHint().width();
        // Example: x 400, width 200, text 260 pixels: the right edge is 599, so the label moves to
        // x 340 with width 260.
        if (nTesto > l->width())
            l->setGeometry(l->geometry().right() + 1 - nTesto, l->y(), nTesto, l->height());
    }
}

QLabel* frmAbout::Etichetta(const QString& cNome, const QRect& t, const QString& cTesto, const QFont& f, const QColor& c,
                            Qt::Alignment a)
{
    auto* l = new QLabel(cTesto, this);
    l->setObjectName(cNome);
    l->setGeometry(InPixel(t.x(), t.y(), t.width(), t.height()));
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
    l->setAlignment(a);
    l->setTextFormat(Qt::PlainText);
    // Every label is filtered, so presses on it reach eventFilter, not the form.
    l->installEventFilter(this);
    return l;
}

bool frmAbout::PuoChiudere()
{
    const frmMain* m = FinestraPrincipale();
    // With no main window the box can always close.
    return !m || m->isEnabled();
}

bool frmAbout::Scarica()
{
    if (!PuoChiudere())
        return false;
    close();
    return true;
}

// Escape and other dismissals go through the same test as clicks.
void frmAbout::reject() { Scarica(); }

void frmAbout::mousePressEvent(QMouseEvent*) { Scarica(); }

void frmAbout::keyPressEvent(QKeyEvent*) { Scarica(); }

void frmAbout::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred at every start: over the main window, or its screen while it is being maximised
    // (its size is not final yet).
    const QWidget* w = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = w ? w->frameGeometry() : QRect();
    // When the main window is maximised its frame is not final yet, so its screen's free area is
    // used instead; with no owner, the box's own screen is used.
    if ((!w || w->isMaximized()) && screen())
        area = screen()->availableGeometry();
    // An invalid area leaves the position as it was.
    if (area.isValid())
        move(area.center() - rect().center());
}

void frmAbout::closeEvent(QCloseEvent* e)
{
    if (PuoChiudere())
        e->accept();
    else
        e->ignore();
}

bool frmAbout::event(QEvent* e)
{
    // Clicking away from the box dismisses it. The event still goes on to QDialog.
    if (e->type() == QEvent::WindowDeactivate)
        Scarica();
    return QDialog::event(e);
}

void frmAbout::ApriIndirizzo(const QString& cIndirizzo)
{
    // The callback set by ImpostaApriIndirizzo is preferred.
    if (m_apriIndirizzo)
        m_apriIndirizzo(cIndirizzo);
    else
        QDesktopServices::openUrl(QUrl(cIndirizzo));
}

bool frmAbout::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        const QString nome = o->objectName();
        if (nome == QStringLiteral("imgKXLogo") || nome == QStringLiteral("etcDantelo_2"))
            ApriIndirizzo(INDIRIZZO_WEB);
        else if (nome == QStringLiteral("etcDantelo_3"))
            ApriIndirizzo(QStringLiteral("mailto:") + INDIRIZZO_EMAIL);
        else if (nome.startsWith(QStringLiteral("etcLabel_")))
            Scarica();
        // Every press on a filtered child is consumed, so none reaches the form's mousePressEvent;
        // a press on the version label does nothing.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace qv
