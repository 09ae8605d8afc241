/*
 * Gathers the texts of the program's information window and works out where the desktop pictures
 * go. TestoVersione formats a version and an optional date. TestoVersioneProgramma takes the
 * numbers from the Versione.h macros and the date from the executable's last-modified time.
 * LeggiValoriProprieta adds the folders and the company in line. DisponiDesktop only computes
 * rectangles from the sizes it is given.
 */
#include "shell/kxInformazioni.h"
#include "Versione.h"

#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace qv {

QString TestoVersione(int nMaggiore, int nMinore, int nRevisione, const QDateTime& dData)
{
    // The revision is padded to four digits: 2, 1, 7 gives "2.1.0007". A valid date adds the day,
    // the full Italian month name and the year in brackets.
    QString r = QStringLiteral("%1.%2.%3").arg(nMaggiore).arg(nMinore).arg(nRevisione, 4, 10, QLatin1Char('0'));
    if (dData.isValid())
        r += QStringLiteral(" (") + QLocale(QLocale::Italian, QLocale::Italy).toString(dData.date(), QStringLiteral("d MMMM yyyy")) +
             u')';
    return r;
}

QString TestoVersioneProgramma()
{
    QDateTime d;
    // Without an application object the executable's path is not asked for; the date stays invalid
    // and is left out of the text.
    if (QCoreApplication::instance())
        d = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return TestoVersione(QV_VERSIONE_MAGGIORE, QV_VERSIONE_MINORE, QV_VERSIONE_REVISIONE, d);
}

ValoriProprieta LeggiValoriProprieta()
{
    ValoriProprieta v;
    v.cVersione = TestoVersioneProgramma();
    v.cPercorsoProgramma = Percorso(pProgramma);
    v.cPercorsoArchivi = Percorso(pDati);
    const DittaInLineaRecord& d = DittaInLinea();
    v.lAziendaInLinea = d.InLinea();
    // Company and year are filled only when a company is in line; otherwise the company gets the
    // placeholder and cEsercizio keeps its initial value.
    if (v.lAziendaInLinea) {
        v.cAzienda = d.cDittaCodice + QStringLiteral(" - ") + d.cDittaDescrizione;
        v.cEsercizio = d.cEsercizioCodice;
    } else {
        v.cAzienda = QStringLiteral("** NESSUNA DITTA IN LINEA **");
    }
    return v;
}

DisposizioneDesktop DisponiDesktop(QSize client, int H, QSize imgDesktop, QSize imgDesktop2, QSize imgTemp,
                                   int nAltezzaBanner, QSize LogoDesktop)
{
    DisposizioneDesktop d;
    // imgDesktop sits at the left edge, H / 2 above the bottom. imgDesktop2 sits 10 px from the
    // right and H above the bottom: with a client of 800 x 600, H = 40 and a 200 x 100 image, its
    // top-left is at 590, 460.
    d.imgDesktop = QRect(0, client.height() - imgDesktop.height() - H / 2, imgDesktop.width(), imgDesktop.height());
    d.imgDesktop2 = QRect(client.width() - imgDesktop2.width() - 10, client.height() - imgDesktop2.height() - H,
                          imgDesktop2.width(), imgDesktop2.height());
    // imgTemp's right edge lies 270 px left of imgDesktop2's right edge, and its bottom is 20 px
    // above imgDesktop2's top.
    d.imgTemp = QRect(d.imgDesktop2.left() + d.imgDesktop2.width() - imgTemp.width() - 270,
                      d.imgDesktop2.top() - imgTemp.height() - 20, imgTemp.width(), imgTemp.height());
    d.etcSpazioInfo = QRect(900, 1300, client.width() - 1000, nAltezzaBanner);
    // The logo is centred in the client area, then raised by H.
    d.LogoDesktop = QRect((client.width() - LogoDesktop.width()) / 2, (client.height() - LogoDesktop.height()) / 2 - H,
                          LogoDesktop.width(), LogoDesktop.height());
    return d;
}

} // namespace qv
