/*
 * Shows the what's-new page of the program folder in a fixed-size dialog with a print button, a
 * close button and a "don't show again" box. The page path comes from PaginaNovita, and an empty
 * path leaves the browser blank. MostraNovitaAggiornamento does not build the dialog at all when
 * there is no page. Layout is recomputed from the current size in resizeEvent, and the dialog is
 * centred on its screen whenever it is shown. Every way of closing passes through done, where a
 * ticked box deletes the pages.
 */
#include "shell/frmUpgrade.h"

#include "core/kxAggiornamento.h"
#include "core/kxServizi.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace qv {

namespace {
// Twips to pixels, 15 twips a pixel.
constexpr int Pixel(int nTwips) { return (nTwips + 7) / 15; }
} // namespace

frmUpgrade::frmUpgrade(QWidget* pProprietario, const QString& cCartellaProgramma)
    : QDialog(pProprietario, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                 | Qt::MSWindowsFixedSizeDialogHint),
      m_cCartella(cCartellaProgramma)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Novità aggiornamento"));

    m_html = new QTextBrowser(this);
    m_html->setObjectName(QStringLiteral("html"));
    m_chkVisualizza = new QCheckBox(QStringLiteral("Non mostrare al prossimo avvio"), this);
    m_chkVisualizza->setObjectName(QStringLiteral("chkVisualizza"));
    m_cmdStampa = new QPushButton(QStringLiteral("&Stampa"), this);
    m_cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    m_cmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    m_cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    connect(m_cmdStampa, &QPushButton::clicked, this, &frmUpgrade::Stampa);
    connect(m_cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);

    const QString pagina = PaginaNovita(m_cCartella);
    if (!pagina.isEmpty())
        m_html->setSource(QUrl::fromLocalFile(pagina));
    LasciaPassareEventi();

    // 9600 x 7200 twips.
    setFixedSize(Pixel(9600), Pixel(7200));
}

// The fixed size set in the constructor, 9600 x 7200 twips, becomes 640 x 480 pixels here, because
// Pixel rounds to the nearest pixel: (9600 + 7) / 15 = 640.
void frmUpgrade::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = width();
    const int h = height();
    // The bottom Pixel(600) = 40 pixels are left for the controls; qMax keeps the height from
    // going negative.
    m_html->setGeometry(0, 0, w, qMax(0, h - Pixel(600)));
    const QSize chk = m_chkVisualizza->sizeHint();
    // Centred horizontally, with its top Pixel(400) = 27 pixels above the bottom edge.
    m_chkVisualizza->setGeometry((w - chk.width()) / 2, h - Pixel(400), chk.width(), chk.height());
    const QSize chiudi = m_cmdChiudi->sizeHint();
    // Chiudi sits Pixel(100) = 7 pixels from the right and bottom edges. It must be placed first
    // because Stampa is positioned from its x and y.
    m_cmdChiudi->setGeometry(w - Pixel(100) - chiudi.width(), h - Pixel(100) - chiudi.height(), chiudi.width(),
                             chiudi.height());
    const QSize stampa = m_cmdStampa->sizeHint();
    m_cmdStampa->setGeometry(m_cmdChiudi->x() - Pixel(100) - stampa.width(), m_cmdChiudi->y(), stampa.width(),
                             stampa.height());
}

void frmUpgrade::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // screen() can be null. Subtracting the window's own centre puts the middle of the dialog on
    // the middle of the available area.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmUpgrade::Stampa()
{
    QPrinter stampante;
    QPrintDialog dialogo(&stampante, this);
    // Prints only when the print dialog is accepted; cancelling prints nothing.
    if (dialogo.exec() == QDialog::Accepted)
        m_html->print(&stampante);
}

void frmUpgrade::done(int nRisultato)
{
    // accept, reject and the title-bar close all pass through done, so the box is honoured however
    // the window closes.
    if (m_chkVisualizza->isChecked())
        EliminaPagineNovita(m_cCartella);
    QDialog::done(nRisultato);
}

void MostraNovitaAggiornamento(QWidget* pProprietario, const QString& cCartellaProgramma)
{
    // Checked before construction so that no window is built when there is no page; the
    // constructor asks PaginaNovita again.
    if (PaginaNovita(cCartellaProgramma).isEmpty())
        return;
    frmUpgrade f(pProprietario, cCartellaProgramma);
    f.exec();
}

} // namespace qv
