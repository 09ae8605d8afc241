/*
 * Computes the rectangles of the control and its host in twips from the client size and a few
 * flags, plus helpers for the record heading, the card of a frame, the strip under a grid and
 * twips-pixel conversion. CalcolaDisposizione settles the title margin first, because the title
 * bar's width depends on which images show, then places the images, bars, bottom buttons and
 * separator, and finally fits the working area between the title and the separator.
 */
#include "framework/kxDisposizione.h"

#include <cmath>

namespace qv {

using namespace disposizione;

DisposizioneControllo CalcolaDisposizione(const ParametriDisposizione& p)
{
    const int W = p.nLarghezza;
    const int H = p.nAltezza;
    DisposizioneControllo d;

    // The side panel spans the whole height at the left edge.
    d.picHelp = QRect(0, 0, LARGHEZZA_PANNELLO, H);

    d.lChiudiVisibile = !p.lFinestraConPulsanti;
    d.nMargineTitolo = p.lFinestraConPulsanti ? 0 : MARGINE_IMMAGINI;
    const int nForm = p.nFormCaricati - (p.lOpzioneDaChiusura ? 1 : 0);
    // Only two counted forms show the minimise image; a form still closing that starts a menu
    // command is not counted, so 3 loaded with lOpzioneDaChiusura count as 2.
    d.lMinimizzaVisibile = d.lChiudiVisibile && nForm == 2;
    // Without the minimise image the margin halves, 670 to 335; with the host's own buttons it
    // stays 0.
    if (!d.lMinimizzaVisibile)
        d.nMargineTitolo /= 2;

    const int li = p.dimImmagine.width();
    // Images right-aligned, 50 twips apart: with W = 12000 and side 285, close starts at 11665 and
    // minimise at 11330.
    d.imgChiudi = QRect(QPoint(W - li - 50, ALTO_IMMAGINI), p.dimImmagine);
    d.imgMinimizza = QRect(QPoint(W - 2 * li - 100, ALTO_IMMAGINI), p.dimImmagine);

    // 32 px give 480 twips.
    const int altezzaBarra = Px(ALTEZZA_BARRA_PIXEL);
    d.barButton = QRect(LARGHEZZA_PANNELLO, 0, W - LARGHEZZA_PANNELLO, altezzaBarra);
    d.barTitle = QRect(LARGHEZZA_PANNELLO, 0, W - LARGHEZZA_PANNELLO - d.nMargineTitolo, altezzaBarra);
    d.etcTitolo = QRect(LARGHEZZA_PANNELLO, altezzaBarra + 100, W - LARGHEZZA_PANNELLO, ALTEZZA_TITOLO_SCHEDA);
    d.etcAttendere = QRect(d.etcTitolo.left(), H / 2, d.etcTitolo.width(), p.nAltezzaAttendere);

    const int altoPulsanti = H - ALTEZZA_PULSANTE - MARGINE;
    // Buttons 0 and 1 sit at the right, button 2 at the left of the working area: with W = 12000,
    // button 1 starts at 10770 and button 0 at 9570.
    d.cmdButton[0] = QRect(W - 2 * LARGHEZZA_PULSANTE - SPAZIO_PULSANTI - MARGINE, altoPulsanti,
                           LARGHEZZA_PULSANTE, ALTEZZA_PULSANTE);
    d.cmdButton[1] = QRect(W - LARGHEZZA_PULSANTE - MARGINE, altoPulsanti, LARGHEZZA_PULSANTE, ALTEZZA_PULSANTE);
    d.cmdButton[2] = QRect(SINISTRA_AREA, altoPulsanti, LARGHEZZA_PULSANTE, ALTEZZA_PULSANTE);
    // The search button follows button 2 after a 105-twip gap, at 3535 + 1095 + 105 = 4735.
    d.cmdRicerca = QRect(QPoint(d.cmdButton[2].left() + d.cmdButton[2].width() + SPAZIO_PULSANTI, altoPulsanti),
                         p.dimRicerca);
    d.lineButton = QRect(SINISTRA_AREA, H - ALTEZZA_PULSANTE - 2 * MARGINE, W - LARGHEZZA_PANNELLO - 2 * MARGINE,
                         p.nAltezzaLinea);

    const int S = p.lMostraTitoliScheda ? ALTEZZA_TITOLO_SCHEDA : 0;
    const int alto = altezzaBarra + 100 + S + MARGINE;
    // From under the title bar (and the card title when shown) to above the separator: with H =
    // 9000 the separator top is 8355, the area starts at 1090 and is 7115 high.
    const int altezza = d.lineButton.top() - altezzaBarra - 100 - S - p.nAltezzaLinea - 2 * MARGINE;
    d.areaLavoro = QRect(SINISTRA_AREA, alto, W - LARGHEZZA_PANNELLO - 2 * MARGINE, altezza);
    return d;
}

DisposizioneIntestazione CalcolaIntestazione(const QString& cIntestazione, int nLarghezzaTesto,
                                             int nLarghezzaBarra, int nLarghezza, int nMargineTitolo)
{
    DisposizioneIntestazione d;
    const int larghezza = nLarghezza - LARGHEZZA_PANNELLO - nMargineTitolo;
    const int altezza = Px(ALTEZZA_BARRA_PIXEL);
    // A narrower heading gets a bar raised 150 twips above the top and 150 twips taller, so the
    // leading line break drops the text into view.
    if (nLarghezzaTesto < nLarghezzaBarra) {
        d.cTesto = QStringLiteral("\n") + cIntestazione + QStringLiteral("  ");
        d.barTitle = QRect(LARGHEZZA_PANNELLO, -150, larghezza, altezza + 150);
    } else {
        d.cTesto = cIntestazione;
        d.barTitle = QRect(LARGHEZZA_PANNELLO, 0, larghezza, altezza);
    }
    return d;
}

uint8_t SchedaDellaCornice(uint8_t nIndice)
{
    // 255 gives card 0; 23 gives 1 and 10 gives 0; 0 to 9 stay as they are.
    if (nIndice == 255)
        return 0;
    if (nIndice > 9)
        return uint8_t(nIndice / 10 - 1);
    return nIndice;
}

QPoint PosizioneStriscia(const QRect& griglia, const QSize& striscia)
{
    return QPoint(griglia.left() + griglia.width() - striscia.width(), griglia.top() + griglia.height() + 100);
}

// Rounds half away from zero: 22 twips give 1 px (1.47), 23 give 2 (1.53).
int PixelDa(int nTwips) { return int(std::lround(double(nTwips) / TWIPS_PIXEL)); }
int TwipsDa(int nPixel) { return nPixel * TWIPS_PIXEL; }

QRect RettangoloPixel(const QRect& twips)
{
    const int sx = PixelDa(twips.left());
    const int al = PixelDa(twips.top());
    const int dx = PixelDa(twips.left() + twips.width());
    const int ba = PixelDa(twips.top() + twips.height());
    // Sizes come from rounded edges, not rounded sizes: left 22 and width 22 give edges 1 and 3,
    // width 2, though 22 alone rounds to 1.
    return QRect(sx, al, dx - sx, ba - al);
}

} // namespace qv
