#pragma once
// What the add/modify/delete strip computes without a window: the layout of its buttons in
// twips, the buttons a card's strip mode shows, and its stored properties.

#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

namespace qv {

namespace striscia {
// The strip and its buttons as the host form lays them out.
inline constexpr int LARGHEZZA_PROGETTO = 3510;
inline constexpr int ALTEZZA_PROGETTO = 375;
inline constexpr std::array<int, 3> SINISTRA_PROGETTO = {0, 1000, 2000};
// Start values of the sizes.
inline constexpr int ALTEZZA_PULSANTI = 260;
inline constexpr int LARGHEZZA_PULSANTE = 900;
inline constexpr int DISTANZA_PULSANTI = 80;
} // namespace striscia

// Index of a button; also the argument of the strip's Click.
enum PulsanteStriscia : int { psAggiungi = 0, psModifica = 1, psElimina = 2 };

struct MisureStriscia {
    int nAltezza = striscia::ALTEZZA_PULSANTI;            // ButtonHeight: height of the strip
    int nLarghezzaPulsante = striscia::LARGHEZZA_PULSANTE;  // ButtonWidth: width of one button
    int nDistanza = striscia::DISTANZA_PULSANTI;            // ButtonDistance: gap between shown buttons
};

struct DisposizioneStriscia {
    // Left of each shown button; a hidden button keeps its place.
    std::array<std::optional<int>, 3> aSinistra;
    int nAltezza = 0;
    // Nothing when no button is shown: the width would be negative and the strip keeps its own.
    std::optional<int> nLarghezza;
};

// The shown buttons side by side from the left, in index order, one gap apart.
DisposizioneStriscia DisponiStriscia(const std::array<bool, 3>& aVisibili, const MisureStriscia& m = {});

// A card's strip mode: 0 no strip, 1 "&Modifica", 2 "Agg&iungi" and "&Elimina", 3 or more all three.
inline bool StrisciaVisibile(int nModo) { return nModo != 0; }
inline std::array<bool, 3> PulsantiDelModo(int nModo) { return {nModo > 1, nModo != 2, nModo > 1}; }

// The settings a strip keeps in its host form. The enabled flags are read but never written,
// so a strip always comes back enabled.
struct ProprietaStriscia {
    std::array<bool, 3> aVisibili{true, true, true};
    std::array<bool, 3> aAbilitati{true, true, true};
    MisureStriscia misure;
};
inline constexpr std::array<const char*, 3> aChiaviVisibile = {"kxAggiungiVisible", "kxModificaVisible",
                                                              "kxEliminaVisible"};
inline constexpr std::array<const char*, 3> aChiaviAbilitato = {"kxAggiungiEnabled", "kxModificaEnabled",
                                                               "kxEliminaEnabled"};
// Missing keys take the start values.
ProprietaStriscia LeggiProprietaStriscia(const QVariantMap& bag);
// Only values that differ from the start value are stored.
QVariantMap ScriviProprietaStriscia(const ProprietaStriscia& p);

} // namespace qv
