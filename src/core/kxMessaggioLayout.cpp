/*
 * Lays out the message window in twips from a message code. The code is split into default button,
 * icon and button set. These choose the caption, the button set, the width from the measured text
 * and screen class, the rectangles of title, text, image, lower band and buttons, and the tab
 * order, all brought together by CalcolaLayoutMessaggio.
 */
#include "core/kxMessaggioLayout.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"

#include <cmath>

namespace qv {

namespace {

// Every button rectangle has this size in twips.
constexpr int nLarghezzaPulsante = 1410;
constexpr int nAltezzaPulsante = 465;

// Half of a twip measure, rounded to whole twips.
int Meta(int n) { return static_cast<int>(std::lround(n / 2.0)); }

} // namespace

CodiceMessaggio DividiCodiceMessaggio(int nCodice)
{
    // For example, 305 (msAttenzione | msOKAnnulla | msSecondoPulsante) gives default 2, low byte
    // 00110001, icon 3 and set 1. Four binary digits never exceed 15, so BitInByte cannot overflow
    // here.
    const int n = nCodice & 0xFFFF;
    CodiceMessaggio c;
    c.nPredefinito = n / 256 + 1;
    const QString cBit = ByteInBit(static_cast<uint8_t>(n % 256));
    c.nIcona = BitInByte(cBit.left(4));
    c.nPulsanti = BitInByte(cBit.right(4));
    return c;
}

const QList<PulsanteMessaggio>& TuttiPulsantiMessaggio()
{
    // PulsantiMessaggio picks from this list by position, so the order here must stay as it is.
    static const QList<PulsanteMessaggio> tutti = {
        {QStringLiteral("cmdOK"), QStringLiteral("&OK"), mrOK, QLatin1Char('o')},
        {QStringLiteral("cmdCancel"), QStringLiteral("&Annulla"), mrAnnulla, QLatin1Char('a')},
        {QStringLiteral("cmdSI"), QStringLiteral("&SI"), mrSI, QLatin1Char('s')},
        {QStringLiteral("cmdNO"), QStringLiteral("&NO"), mrNO, QLatin1Char('n')},
        {QStringLiteral("cmdInterrompi"), QStringLiteral("In&terrompi"), mrInterrompi, QLatin1Char('t')},
        {QStringLiteral("cmdRiprova"), QStringLiteral("&Riprova"), mrRiprova, QLatin1Char('r')},
        {QStringLiteral("cmdIgnora"), QStringLiteral("&Ignora"), mrIgnora, QLatin1Char('i')},
    };
    return tutti;
}

QList<PulsanteMessaggio> PulsantiMessaggio(int nPulsanti)
{
    const auto& t = TuttiPulsantiMessaggio();
    const auto& ok = t[0];
    const auto& annulla = t[1];
    const auto& si = t[2];
    const auto& no = t[3];
    switch (nPulsanti) {
    case 0: return {ok};
    case 1: return {ok, annulla};
    case 2: return {t[4], t[5], t[6]};
    case 3: return {si, no, annulla};
    case 4: return {si, no};
    case 5: return {t[5], annulla};
    // Sets 6 to 15 can come from four bits; they fall back to OK alone.
    default: return {ok};
    }
}

int LarghezzaMinimaMessaggio(int nPulsanti)
{
    switch (nPulsanti) {
    // The minimum is 1450 twips for each button plus one more.
    case 0: return 2900;
    case 1: case 4: case 5: return 4350;
    case 2: case 3: return 5800;
    default: return 0;
    }
}

QString CaptionFinestraMessaggio(int nIcona)
{
    switch (nIcona) {
    // No icon and the question icon both get the program's name as caption.
    case 0: case 2: return QStringLiteral("Quadrelvisto");
    case 1: return QStringLiteral("  E R R O R E!");
    case 3: return QStringLiteral("  A T T E N Z I O N E!");
    case 4: return QStringLiteral("  I N F O R M A Z I O N E");
    default: return QStringLiteral("Finestra Messaggio");
    }
}

QString DescrizioneIconaMessaggio(int nIcona)
{
    switch (nIcona) {
    case 1: return QStringLiteral("Errore");
    case 2: return QStringLiteral("Domanda");
    case 3: return QStringLiteral("Criticità");
    case 4: return QStringLiteral("Informazione");
    default: return QString();
    }
}

QString TitoloMessaggioSenzaForm(const QString& cTitolo)
{
    // For example, "Stampe - frmX" has p = 9 and keeps "Stampe ". A "frm" in the first two
    // characters leaves the empty text.
    const qsizetype p = cTitolo.indexOf(QLatin1String("frm"), 0, Qt::CaseSensitive);
    if (p < 0)
        return cTitolo;
    // p counts from 0: the characters kept are p + 1 - 3.
    return cTitolo.left(std::max<qsizetype>(0, p - 2));
}

ClasseSchermo ClasseSchermoMessaggio(int nLarghezzaPixel, int nAltezzaPixel)
{
    // A screen at or below 1024 on either side counts as small.
    if (nAltezzaPixel <= 768 || nLarghezzaPixel <= 1024)
        return {true, 10000, 7000};
    return {false, 16000, 10135};
}

int LarghezzaFinestraMessaggio(int nLarghezzaTitolo, int nLarghezzaMessaggio, int nPulsanti,
                               const ClasseSchermo& schermo)
{
    // For example, text 2000 with set 3 gives 3700, which is raised to 5800. Text 3000 with set 1
    // gives 4700, above 4350, so it is kept. At 5800 or more no minimum applies, since none is
    // larger.
    const int nTesto = std::max(nLarghezzaTitolo, nLarghezzaMessaggio);
    if (nTesto >= schermo.nSoglia)
        return schermo.nLarghezzaLunga;
    int n = nTesto + 1700;
    if (n < 5800)
        n = std::max(n, LarghezzaMinimaMessaggio(nPulsanti));
    return n;
}

PosizioniPulsanti CalcolaPosizioniPulsanti(int nLarghezza)
{
    const int w = nLarghezza;
    // With w = 5800, the five values come out 2175, 1370, 2900, 565 and 3785, in the order listed.
    return {Meta(w - 1450), Meta(w - 2900) - 80, Meta(w), Meta(w - 4350) - 160, Meta(w + 1450) + 160};
}

QList<int> OrdineTabulazioneMessaggio(int nPulsanti, int nPredefinito)
{
    const int k = int(PulsantiMessaggio(nPulsanti).size());
    QList<int> ordine;
    // A default outside the set starts from the first button. The rest rotate: three buttons with
    // default 2 give {1, 2, 0}.
    const int nPrimo = (nPredefinito >= 1 && nPredefinito <= k) ? nPredefinito - 1 : 0;
    for (int i = 0; i < k; ++i)
        ordine << (nPrimo + i) % k;
    return ordine;
}

LayoutMessaggio CalcolaLayoutMessaggio(int nCodice, const ClasseSchermo& schermo, const MisureMessaggio& misure)
{
    LayoutMessaggio l;
    l.codice = DividiCodiceMessaggio(nCodice);
    l.cCaption = CaptionFinestraMessaggio(l.codice.nIcona);

    l.nLarghezza = LarghezzaFinestraMessaggio(misure.nLarghezzaTitolo, misure.nLarghezzaMessaggio,
                                              l.codice.nPulsanti, schermo);
    l.nLarghezzaTesto = LarghezzaTestoMessaggio(l.nLarghezza);
    // Without a line-counting function the text is taken as one line.
    l.nRighe = misure.RigheA ? misure.RigheA(l.nLarghezzaTesto) : 1;
    l.nAltezza = AltezzaFinestraMessaggio(l.nRighe, misure.nAltezzaRiga);
    l.lTestoASinistra = l.nRighe >= nRigheElencoMessaggio;

    const int w = l.nLarghezza;
    const int h = l.nAltezza;
    l.rectTitolo = QRect(60, 60, w - 200, 585);
    l.rectMessaggio = QRect(855, 690, l.nLarghezzaTesto, l.nRighe * misure.nAltezzaRiga);
    // Only icons 1 to 4 get an image rectangle; otherwise it stays default-constructed.
    if (l.codice.nIcona >= 1 && l.codice.nIcona <= 4)
        l.rectImmagine = QRect(100, l.rectMessaggio.top() - 100, 615, 645);
    // The band starts 1150 twips above the bottom and the buttons 1000 above it, so they sit 150
    // twips inside the band.
    l.rectFascia = QRect(0, h - 1150, w, 810);

    const PosizioniPulsanti pos = CalcolaPosizioniPulsanti(w);
    const QList<PulsanteMessaggio> set = PulsantiMessaggio(l.codice.nPulsanti);
    QList<int> sinistre;
    switch (set.size()) {
    // A three-button set uses the centre position for its middle button.
    case 1: sinistre = {pos.nCentro}; break;
    case 2: sinistre = {pos.nSinistraDue, pos.nDestraDue}; break;
    default: sinistre = {pos.nSinistraTre, pos.nCentro, pos.nDestraTre}; break;
    }
    for (int i = 0; i < set.size(); ++i)
        l.pulsanti << PulsanteDisposto{set[i], QRect(sinistre[i], h - 1000, nLarghezzaPulsante, nAltezzaPulsante)};
    l.ordine = OrdineTabulazioneMessaggio(l.codice.nPulsanti, l.codice.nPredefinito);
    return l;
}

QRect PixelDaTwip(const QRect& r)
{
    // Width and height are converted on their own, not from the two edges.
    return QRect(PixelDaTwip(r.left()), PixelDaTwip(r.top()), PixelDaTwip(r.width()), PixelDaTwip(r.height()));
}

} // namespace qv
