/*
 * Qt widget for the three-button strip. It keeps its own geometry in twips and converts it to
 * pixels on every change. Disponi recomputes button positions through DisponiStriscia whenever
 * visibility, stored settings or size change, including on resize. Button presses are only
 * forwarded as Click with the button index, and setting a shown or enabled flag also emits
 * ProprietaCambiata with that flag's storage key.
 */
#include "framework/KXInternalButtonQt.h"

#include "framework/kxDisposizione.h"

#include <QPushButton>
#include <QResizeEvent>

namespace qv {

namespace {
// Height of a button as the host form gave it; the strip's ButtonHeight does not change it.
constexpr int ALTEZZA_PULSANTE = 260;

// A twips measure kept while the widget still stands where it put it, else read from the pixels.
int Misura(int nTwips, int nPixel) { return PixelDa(nTwips) == nPixel ? nTwips : TwipsDa(nPixel); }
} // namespace

KXInternalButton::KXInternalButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cmdGridButton"));
    // Aggiungi takes its "i": the "a" belongs to the framework's Annulla beside the strip.
    const char* didascalie[3] = {"Agg&iungi", "&Modifica", "&Elimina"};
    for (int n = 0; n < 3; ++n) {
        auto* p = new QPushButton(QString::fromUtf8(didascalie[n]), this);
        p->setObjectName(QStringLiteral("cmdButton_%1").arg(n));
        p->setStyleSheet(QStringLiteral("background-color: white;"));
        // n is captured by value, so each button reports its own index.
        connect(p, &QPushButton::clicked, this, [this, n] { emit Click(n); });
        m_pulsanti[size_t(n)] = p;
        // Buttons start at the host form's design positions {0, 1000, 2000}, and the Disponi call
        // below then repacks them.
        PosizionaPulsante(n);
    }
    ApplicaGeometria();
    // With all three shown and the start sizes, the buttons land at 0, 980 and 1960, the strip
    // becomes 2860 twips wide, and its height is 260 instead of the design height of 375.
    Disponi();
}

// ---- Geometry ----

int KXInternalButton::Left() const { return Misura(m_nLeft, x()); }
// If something has moved or resized the widget in pixels, the pixel value wins. Otherwise the
// stored twips are kept exactly, without the loss from rounding to pixels.
int KXInternalButton::Top() const { return Misura(m_nTop, y()); }
int KXInternalButton::Width() const { return Misura(m_nWidth, width()); }
int KXInternalButton::Height() const { return Misura(m_nHeight, height()); }

void KXInternalButton::ApplicaGeometria()
{
    setGeometry(RettangoloPixel(QRect(m_nLeft, m_nTop, m_nWidth, m_nHeight)));
}

void KXInternalButton::ImpostaLeft(int nTwips)
{
    // The other three sides are re-read first so that a pixel change made elsewhere is not undone
    // by ApplicaGeometria.
    m_nTop = Top();
    m_nWidth = Width();
    m_nHeight = Height();
    m_nLeft = nTwips;
    ApplicaGeometria();
}

void KXInternalButton::ImpostaTop(int nTwips)
{
    m_nLeft = Left();
    m_nWidth = Width();
    m_nHeight = Height();
    m_nTop = nTwips;
    ApplicaGeometria();
}

void KXInternalButton::ImpostaWidth(int nTwips)
{
    m_nLeft = Left();
    m_nTop = Top();
    m_nHeight = Height();
    m_nWidth = nTwips;
    ApplicaGeometria();
}

void KXInternalButton::ImpostaHeight(int nTwips)
{
    m_nLeft = Left();
    m_nTop = Top();
    m_nWidth = Width();
    m_nHeight = nTwips;
    ApplicaGeometria();
}

void KXInternalButton::PosizionaPulsante(int n)
{
    const size_t i = size_t(n);
    // Every button gets the fixed height of 260 twips, whatever ButtonHeight says.
    m_pulsanti[i]->setGeometry(RettangoloPixel(QRect(m_aSinistra[i], 0, m_aLarghezza[i], ALTEZZA_PULSANTE)));
}

void KXInternalButton::Disponi()
{
    // ImpostaHeight and ImpostaWidth call setGeometry, which can deliver a resize event that calls
    // Disponi again. This flag stops that recursion.
    if (m_lDisposizione)
        return;
    m_lDisposizione = true;
    const DisposizioneStriscia d = DisponiStriscia(m_aVisibile, m_misure);
    for (int n = 0; n < 3; ++n) {
        // A hidden button keeps its last left position and is not moved.
        if (d.aSinistra[size_t(n)]) {
            m_aSinistra[size_t(n)] = *d.aSinistra[size_t(n)];
            PosizionaPulsante(n);
        }
    }
    // The height always follows ButtonHeight, but the width changes only when some button is
    // shown.
    ImpostaHeight(d.nAltezza);
    if (d.nLarghezza)
        ImpostaWidth(*d.nLarghezza);
    m_lDisposizione = false;
}

void KXInternalButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Disponi();
}

void KXInternalButton::ImpostaContainer(QWidget* contenitore)
{
    if (contenitore == parentWidget())
        return;
    const bool lVisibile = !isHidden();
    const QPoint pos = this->pos();
    // setParent hides the widget and may reset its position, so both are saved beforehand and
    // restored afterwards.
    setParent(contenitore);
    move(pos);
    setVisible(lVisibile);
}

// ---- Buttons ----

void KXInternalButton::ImpostaVisibile(int n, bool l)
{
    m_aVisibile[size_t(n)] = l;
    // The signal goes out before the button and the layout change, so a listener still sees the
    // old layout.
    emit ProprietaCambiata(QString::fromLatin1(aChiaviVisibile[size_t(n)]));
    m_pulsanti[size_t(n)]->setVisible(l);
    Disponi();
}

void KXInternalButton::ImpostaAbilitato(int n, bool l)
{
    m_aAbilitato[size_t(n)] = l;
    emit ProprietaCambiata(QString::fromLatin1(aChiaviAbilitato[size_t(n)]));
    m_pulsanti[size_t(n)]->setEnabled(l);
}

// isEnabledTo(this) looks only as far as the strip, so a disabled window around it does not change
// the result.
bool KXInternalButton::Enabled() const { return m_pulsanti[pbAggiungi]->isEnabledTo(const_cast<KXInternalButton*>(this)); }

void KXInternalButton::ImpostaEnabled(bool l)
{
    // m_aAbilitato is left untouched, so ScriviProprieta and the kx...Enabled getters are
    // unaffected.
    for (QPushButton* p : m_pulsanti)
        p->setEnabled(l);
}

void KXInternalButton::ImpostaTabStop(bool l)
{
    m_lTabStop = l;
    for (QPushButton* p : m_pulsanti)
        p->setFocusPolicy(l ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- Stored settings ----

void KXInternalButton::LeggiProprieta(const QVariantMap& bag)
{
    const ProprietaStriscia p = LeggiProprietaStriscia(bag);
    m_misure = p.misure;
    // The enabled flags are stored here but not applied to the buttons.
    m_aAbilitato = p.aAbilitati;
    for (int n = 0; n < 3; ++n) {
        m_aVisibile[size_t(n)] = p.aVisibili[size_t(n)];
        m_pulsanti[size_t(n)]->setVisible(p.aVisibili[size_t(n)]);
        // Every button takes the stored ButtonWidth before it is positioned, and Disponi then
        // packs the visible ones.
        m_aLarghezza[size_t(n)] = m_misure.nLarghezzaPulsante;
        PosizionaPulsante(n);
    }
    Disponi();
}

QVariantMap KXInternalButton::ScriviProprieta() const
{
    ProprietaStriscia p;
    p.aVisibili = m_aVisibile;
    p.aAbilitati = m_aAbilitato;
    p.misure = m_misure;
    return ScriviProprietaStriscia(p);
}

} // namespace qv
