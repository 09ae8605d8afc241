#pragma once
// The add/modify/delete strip that the framework puts under the grid of an input card:
// three buttons "Agg&iungi", "&Modifica", "&Elimina" laid side by side from the left, the
// hidden ones left out. It only reports which button was pressed. Positions and sizes are in
// twips (15 per pixel); the layout itself is DisponiStriscia.

#include "framework/KXInternalButton.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>

class QPushButton;

namespace qv {

class KXInternalButton : public QWidget {
    Q_OBJECT

public:
    enum Pulsante : int { pbAggiungi = psAggiungi, pbModifica = psModifica, pbElimina = psElimina };

    // A strip with the start values (every button shown and enabled), laid out at once.
    explicit KXInternalButton(QWidget* parent = nullptr);

    // Shown flags: setting one shows or hides its button and lays the strip out again.
    bool kxAggiungiVisible() const { return m_aVisibile[pbAggiungi]; }
    void setKxAggiungiVisible(bool l) { ImpostaVisibile(pbAggiungi, l); }
    bool kxModificaVisible() const { return m_aVisibile[pbModifica]; }
    void setKxModificaVisible(bool l) { ImpostaVisibile(pbModifica, l); }
    bool kxEliminaVisible() const { return m_aVisibile[pbElimina]; }
    void setKxEliminaVisible(bool l) { ImpostaVisibile(pbElimina, l); }

    // Enabled flags: setting one enables or greys its button; no new layout.
    bool kxAggiungiEnabled() const { return m_aAbilitato[pbAggiungi]; }
    void setKxAggiungiEnabled(bool l) { ImpostaAbilitato(pbAggiungi, l); }
    bool kxModificaEnabled() const { return m_aAbilitato[pbModifica]; }
    void setKxModificaEnabled(bool l) { ImpostaAbilitato(pbModifica, l); }
    bool kxEliminaEnabled() const { return m_aAbilitato[pbElimina]; }
    void setKxEliminaEnabled(bool l) { ImpostaAbilitato(pbElimina, l); }

    // The strip as its container sees it, in twips.
    bool Visible() const { return !isHidden(); }
    void ImpostaVisible(bool l) { setVisible(l); }
    int Left() const;
    void ImpostaLeft(int nTwips);
    int Top() const;
    void ImpostaTop(int nTwips);
    int Width() const;
    void ImpostaWidth(int nTwips);
    int Height() const;
    void ImpostaHeight(int nTwips);
    // Whether the buttons take part in the tab order.
    bool TabStop() const { return m_lTabStop; }
    void ImpostaTabStop(bool l);
    QWidget* Container() const { return parentWidget(); }
    // Moves the strip into another container, keeping its place and shown state.
    void ImpostaContainer(QWidget* contenitore);
    // The first button's state; setting it greys or enables all three buttons and leaves the
    // kx...Enabled flags as they are.
    bool Enabled() const;
    void ImpostaEnabled(bool l);

    // Sizes in twips (ButtonHeight, ButtonWidth, ButtonDistance).
    const MisureStriscia& Misure() const { return m_misure; }
    // Left of button n in twips.
    int LeftPulsante(int n) const { return m_aSinistra[size_t(n)]; }
    int WidthPulsante(int n) const { return m_aLarghezza[size_t(n)]; }

    // Stored settings: reading applies the shown flags and the button width, keeps the enabled
    // flags without applying them; writing leaves the enabled flags out.
    void LeggiProprieta(const QVariantMap& bag);
    QVariantMap ScriviProprieta() const;

    QPushButton* cmdButton(int n) const { return m_pulsanti[size_t(n)]; }

signals:
    // A button was pressed: 0 "Agg&iungi", 1 "&Modifica", 2 "&Elimina".
    void Click(int nButton);
    // A kx... property was set.
    void ProprietaCambiata(const QString& cNome);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ImpostaVisibile(int n, bool l);
    void ImpostaAbilitato(int n, bool l);
    void Disponi();
    void PosizionaPulsante(int n);
    void ApplicaGeometria();

    std::array<QPushButton*, 3> m_pulsanti{};
    std::array<bool, 3> m_aVisibile{true, true, true};
    std::array<bool, 3> m_aAbilitato{true, true, true};
    std::array<int, 3> m_aSinistra = striscia::SINISTRA_PROGETTO;
    std::array<int, 3> m_aLarghezza{striscia::LARGHEZZA_PULSANTE, striscia::LARGHEZZA_PULSANTE,
                                    striscia::LARGHEZZA_PULSANTE};
    MisureStriscia m_misure;
    // The strip's own geometry in twips (kept so that twips survive the rounding to pixels).
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = striscia::LARGHEZZA_PROGETTO;
    int m_nHeight = striscia::ALTEZZA_PROGETTO;
    bool m_lTabStop = true;
    bool m_lDisposizione = false;
};

} // namespace qv
