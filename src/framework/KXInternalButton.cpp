#include "KXInternalButton.h"

#include "kxDisposizione.h"

#include <QPushButton>

namespace qv {

namespace {
constexpr int LARGHEZZA_STRISCIA = 3510;
constexpr int ALTEZZA_STRISCIA = 375;
constexpr int LARGHEZZA_TASTO = 900;
constexpr int ALTEZZA_TASTO = 260;
constexpr int PASSO_TASTI = 1000;
} // namespace

KXInternalButton::KXInternalButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cmdGridButton"));
    resize(PixelDa(LARGHEZZA_STRISCIA), PixelDa(ALTEZZA_STRISCIA));
    const char* didascalie[3] = {"&Aggiungi", "&Modifica", "&Elimina"};
    for (int n = 0; n < 3; ++n) {
        auto* p = new QPushButton(QString::fromUtf8(didascalie[n]), this);
        p->setObjectName(QStringLiteral("cmdButton_%1").arg(n));
        p->setStyleSheet(QStringLiteral("background-color: white;"));
        connect(p, &QPushButton::clicked, this, [this, n] { emit Click(n); });
        m_pulsanti[n] = p;
    }
    Disponi();
}

bool KXInternalButton::kxAggiungiEnabled() const { return m_pulsanti[pbAggiungi]->isEnabled(); }
void KXInternalButton::setKxAggiungiEnabled(bool l) { m_pulsanti[pbAggiungi]->setEnabled(l); }
bool KXInternalButton::kxModificaEnabled() const { return m_pulsanti[pbModifica]->isEnabled(); }
void KXInternalButton::setKxModificaEnabled(bool l) { m_pulsanti[pbModifica]->setEnabled(l); }
bool KXInternalButton::kxEliminaEnabled() const { return m_pulsanti[pbElimina]->isEnabled(); }
void KXInternalButton::setKxEliminaEnabled(bool l) { m_pulsanti[pbElimina]->setEnabled(l); }

void KXInternalButton::ImpostaVisibile(int n, bool l)
{
    m_visibile[n] = l;
    Disponi();
}

void KXInternalButton::Disponi()
{
    int sinistra = 0;
    for (int n = 0; n < 3; ++n) {
        m_pulsanti[n]->setVisible(m_visibile[n]);
        if (!m_visibile[n])
            continue;
        m_pulsanti[n]->setGeometry(RettangoloPixel(QRect(sinistra, 0, LARGHEZZA_TASTO, ALTEZZA_TASTO)));
        sinistra += PASSO_TASTI;
    }
}

} // namespace qv
