#pragma once
// Geometry of the framework control and of its host form, in twips: side panel, title bar,
// card title, working area (list and cards), separator and command buttons, the close and
// minimise images, the record heading and the add/modify/delete strip. No widgets here: the
// control applies these rectangles at 15 twips per pixel.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

namespace qv {

namespace disposizione {
inline constexpr int TWIPS_PIXEL = 15;
inline constexpr int LARGHEZZA_PANNELLO = 3400;
inline constexpr int SINISTRA_AREA = 3535;
inline constexpr int ALTEZZA_BARRA_PIXEL = 32;
inline constexpr int ALTEZZA_TITOLO_SCHEDA = 375;
inline constexpr int LARGHEZZA_PULSANTE = 1095;
inline constexpr int ALTEZZA_PULSANTE = 375;
inline constexpr int MARGINE = 135;
inline constexpr int SPAZIO_PULSANTI = 105;
inline constexpr int MARGINE_IMMAGINI = 670;
inline constexpr int ALTO_IMMAGINI = 95;
inline constexpr int LATO_IMMAGINE = 285;
inline constexpr int ALTEZZA_LINEA = 15;
} // namespace disposizione

// n pixels in twips.
constexpr int Px(int nPixel) { return nPixel * disposizione::TWIPS_PIXEL; }

// What the layout needs to know besides the size.
struct ParametriDisposizione {
    int nLarghezza = 0;              // W: the host's client width
    int nAltezza = 0;                // H: the host's client height
    bool lMostraTitoliScheda = true;
    bool lFinestraConPulsanti = false;   // the host window has its own minimise button: no images
    int nFormCaricati = 0;           // forms loaded, main window included
    bool lOpzioneDaChiusura = false; // a menu command is being started from a form still closing
    QSize dimImmagine{disposizione::LATO_IMMAGINE, disposizione::LATO_IMMAGINE};
    int nAltezzaLinea = disposizione::ALTEZZA_LINEA;   // the separator keeps its height
    QSize dimRicerca{disposizione::ALTEZZA_PULSANTE, disposizione::ALTEZZA_PULSANTE};
    int nAltezzaAttendere = disposizione::ALTEZZA_PULSANTE;
};

// Every rectangle of one layout, in twips of the control (which lies at 0, 0 of its host).
struct DisposizioneControllo {
    QRect picHelp;          // the page panel fills it
    QRect barButton;
    QRect barTitle;
    QRect etcTitolo;
    QRect etcAttendere;
    QRect imgChiudi;
    QRect imgMinimizza;
    QRect cmdButton[3];
    QRect cmdRicerca;
    QRect lineButton;
    QRect areaLavoro;       // dbgElenco, every corInput(i) and corStampa(i)
    bool lChiudiVisibile = true;
    bool lMinimizzaVisibile = false;
    int nMargineTitolo = 0;
};

DisposizioneControllo CalcolaDisposizione(const ParametriDisposizione& p);

// The record heading in the title bar: the text shown and the bar's rectangle. A heading
// narrower than the bar is lowered by a leading line break and ends in two blanks; a wider one
// is shown as it is over the band's height.
struct DisposizioneIntestazione {
    QString cTesto;
    QRect barTitle;
};
DisposizioneIntestazione CalcolaIntestazione(const QString& cIntestazione, int nLarghezzaTesto,
                                             int nLarghezzaBarra, int nLarghezza, int nMargineTitolo);

// Input card of a frame index: 255 is card 0, an inner frame above 9 belongs to card
// index / 10 - 1, the others are themselves.
uint8_t SchedaDellaCornice(uint8_t nIndice);

// Top-left corner of the strip under a card's grid (both in the card's twips): right-aligned
// with the grid, 100 twips below it.
QPoint PosizioneStriscia(const QRect& griglia, const QSize& striscia);

// A twips rectangle in pixels: every edge rounded to the nearest pixel, so that edges shared
// by two rectangles stay shared.
QRect RettangoloPixel(const QRect& twips);
int PixelDa(int nTwips);
int TwipsDa(int nPixel);

} // namespace qv
