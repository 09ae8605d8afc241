#pragma once
// Layout of the message window, in twips: how a button-and-icon code splits, which buttons a
// set shows, the window caption, and the window's size and positions from the measured texts.
// Measuring texts is the window's job; everything here is plain arithmetic.

#include <QChar>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

namespace qv {

constexpr int nTwipPerPixel = 15;

// A button-and-icon code split into its three parts.
struct CodiceMessaggio {
    int nPredefinito = 1; // default-button number, from 1
    int nIcona = 0;       // 0 none, 1 error, 2 question, 3 warning, 4 information
    int nPulsanti = 0;    // button set 0..5
};
// The window reads the code back as 16 bits: higher bits are dropped.
CodiceMessaggio DividiCodiceMessaggio(int nCodice);

struct PulsanteMessaggio {
    QString cNome;    // objectName of the button
    QString cCaption; // caption with its shortcut mark
    int nRisultato;   // result when pressed
    QChar cTasto;     // lower-case shortcut letter
};
// The seven buttons of the window.
const QList<PulsanteMessaggio>& TuttiPulsantiMessaggio();
// The buttons of a set, left to right. A set beyond 5 shows the single OK button, so that the
// window can always be closed.
QList<PulsanteMessaggio> PulsantiMessaggio(int nPulsanti);
// Minimum window width of a set (0: no minimum).
int LarghezzaMinimaMessaggio(int nPulsanti);

// Window caption by icon code.
QString CaptionFinestraMessaggio(int nIcona);
// Tooltip of the icon picture (empty for no picture).
QString DescrizioneIconaMessaggio(int nIcona);
// A design-mode caption "Caption - frmName" shown as "Caption ": the title is cut 3 characters
// before its first "frm"; a title whose "frm" comes too early to cut keeps nothing before it.
QString TitoloMessaggioSenzaForm(const QString& cTitolo);

// Screen class: small screens wrap texts sooner and in a narrower window.
struct ClasseSchermo {
    bool lPiccolo = true;
    int nSoglia = 10000;         // single-line text width from which the long-text width is used
    int nLarghezzaLunga = 7000;  // window width for long texts
};
ClasseSchermo ClasseSchermoMessaggio(int nLarghezzaPixel, int nAltezzaPixel);

// Window width from the single-line widths of the title and the message.
int LarghezzaFinestraMessaggio(int nLarghezzaTitolo, int nLarghezzaMessaggio, int nPulsanti,
                               const ClasseSchermo& schermo);
// Width given to the message text in a window of width nLarghezza.
inline int LarghezzaTestoMessaggio(int nLarghezza) { return nLarghezza - 1700; }
// Window height for a message of nRighe wrapped lines.
inline int AltezzaFinestraMessaggio(int nRighe, int nAltezzaRiga) { return nRighe * nAltezzaRiga + 2100; }

// Button lefts for a window of width nLarghezza.
struct PosizioniPulsanti {
    int nCentro, nSinistraDue, nDestraDue, nSinistraTre, nDestraTre;
};
PosizioniPulsanti CalcolaPosizioniPulsanti(int nLarghezza);

// The order in which the buttons of a set take the focus (indices into the set, left to right
// from 0): from the default button to the right, then from the leftmost. A default number
// outside the set keeps the left-to-right order. The first index has the focus at opening.
QList<int> OrdineTabulazioneMessaggio(int nPulsanti, int nPredefinito);

// What the window measures, in twips.
struct MisureMessaggio {
    int nLarghezzaTitolo = 0;    // title on one line, bold
    int nLarghezzaMessaggio = 0; // message on one line (its widest line)
    int nAltezzaRiga = 0;        // height of one line of the message font
    // Number of lines of the message wrapped to a width: its own line breaks (a "\r\n", "\n"
    // or "\r" each) and the wraps of its long lines.
    std::function<int(int nLarghezza)> RigheA;
};

// From this many lines on screen a message is a list: its lines start at the left edge
// instead of each being centred. The lines are counted as the window shows them, wraps
// included, whatever breaks them.
constexpr int nRigheElencoMessaggio = 4;

struct PulsanteDisposto {
    PulsanteMessaggio pulsante;
    QRect rect;
};

// The whole layout of a message window.
struct LayoutMessaggio {
    CodiceMessaggio codice;
    QString cCaption;
    int nLarghezza = 0;          // window
    int nAltezza = 0;
    int nLarghezzaTesto = 0;     // message text
    int nRighe = 0;
    bool lTestoASinistra = false; // nRighe makes a list: left-aligned, else every line centred
    QRect rectTitolo;
    QRect rectMessaggio;
    QRect rectImmagine;          // empty when no picture is shown
    QRect rectFascia;            // grey band behind the buttons
    QList<PulsanteDisposto> pulsanti; // left to right
    QList<int> ordine;           // tab order, indices into pulsanti; the first has the focus
};
LayoutMessaggio CalcolaLayoutMessaggio(int nCodice, const ClasseSchermo& schermo, const MisureMessaggio& misure);

// Pixels from twips, rounded.
inline int PixelDaTwip(int nTwip) { return (nTwip + (nTwip >= 0 ? nTwipPerPixel / 2 : -(nTwipPerPixel / 2))) / nTwipPerPixel; }
QRect PixelDaTwip(const QRect& r);

} // namespace qv
