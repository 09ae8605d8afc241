#pragma once
// The finance-lease effects grid without a window: the lines of one variant of TagLoc (241 the
// effect on equity, 242 the effect on the result) with their stored amounts, the totals by code
// with the special lines AT, C.4, F.D and F, the check of line C.4 and the save.

#include "notes/schedules/RigheModello.h"

namespace qv {

inline constexpr int SCHEDA_LOCAZIONE_PATRIMONIO = 241;
inline constexpr int SCHEDA_LOCAZIONE_RISULTATO = 242;

// What changes with the variant: its template column, heading (on the card and as the print's
// subtitle) and mark.
struct VarianteLocazione {
    int nScheda = SCHEDA_LOCAZIONE_PATRIMONIO;
    QString cCampoFiltro;
    QString cIntestazione;
    QString cTagConferma;
};
// 242 the result, any other number the equity.
VarianteLocazione VarianteDiLocazione(int nMetodo);

// The warning of a failed check of line C.4.
QString MessaggioErroreC4();

class ModelloLocazione {
public:
    VarianteLocazione variante;
    // Each line's one amount is importi[0]: the previous year's stored amount on a line that
    // holds one (lPrecedente), else the current year's.
    RigheModello righe;
    bool lErroreC4 = false;

    // Loads the variant's lines. Throws ErroreDatabase.
    void Carica(int nMetodo);
    // Recomputes the totals (one pass, top to bottom), then checks line C.4.
    void Ricalcola();
    // The C.4 check: C.4 equals C.1 + C.2 - C.3, the reductions entered as positive amounts.
    bool ControllaRigoC4();
    // Stores every tagged line under the variant's number (its amount into ImportoPrec on a line
    // of the previous year, else into Importo) and, with lConferma, the variant's mark. Returns
    // whether any value written is not 0. Throws on failure, with nothing stored.
    bool Salva(bool lConferma) const;
};

} // namespace qv
