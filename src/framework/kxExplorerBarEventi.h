#pragma once
// The events of the framework control, as the host form receives them. The host implements the
// ones it needs; the others do nothing. Arguments that the host may change are references.

#include "framework/DatoScheda.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

// The form's field descriptors, indices 0 to nCampi - 1.
using ArrayDati = std::vector<std::unique_ptr<DatoScheda>>;

// Views of a framework form.
enum VistaExplorerBar : int { vsNessuna = 0, vsScheda = 2, vsElenco = 3, vsStampa = 4 };
// Card index meaning "no card".
inline constexpr uint8_t NESSUNA_SCHEDA = 255;

class EventiExplorerBar {
public:
    virtual ~EventiExplorerBar() = default;

    // 1 - 2: the page's search box takes or loses the focus.
    virtual void CampoRicercaFocus() {}
    virtual void CampoRicercaLostFocus() {}
    // 3: a list row is chosen with OK (form without input cards, or picker).
    virtual void ElencoSeleziona(bool& /*lCancelUnload*/, QString& /*cEsegueMenu*/) {}
    // 4: once, after the page has loaded: the database (path without ".mdb") and the number
    // of fields.
    virtual void InizializzaForm(QString& /*cDatabase*/, uint8_t& /*nInput*/) {}
    // 5: the host binds its fields.
    virtual void InizializzaInput(ArrayDati& /*aDati*/) {}
    // 6: a page title command, before the framework acts on it.
    virtual void MenuComando(int& /*nTipo*/, QString& /*cComando*/, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/) {}
    // 7 - 13: the record workflow.
    virtual void SchedaAggiungi(bool& /*Annulla*/) {}
    virtual void SchedaAzzera(ArrayDati& /*aDati*/, QString& /*cIntestazione*/) {}
    virtual void SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/, uint8_t& /*nScheda*/) {}
    virtual void SchedaElimina(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/) {}
    virtual void SchedaModificata(ArrayDati& /*aDati*/, bool& /*lModificata*/) {}
    // The validated card is to be saved; IDRecord receives the Id of a record inserted. A save
    // that fails sets Annulla (with the reason in cErrore) or throws: the card then stays open
    // with the user's values.
    virtual void SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/) {}
    virtual void SchedaAnnulla(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool /*lNonInizializzare*/) {}
    // 14: a view is shown: nTipo 2 input card, 3 list, 4 print card.
    virtual void SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/) {}
    // 15 - 16: the fields of the card or print view passed their own checks.
    virtual void SchedaValidate(ArrayDati& /*aDati*/, bool& /*Annulla*/, uint8_t& /*nControllo*/) {}
    virtual void StampaValidate(ArrayDati& /*aDati*/, bool& /*Annulla*/, uint8_t& /*nControllo*/) {}
    // 17: the print card is to be printed.
    virtual void Stampa(uint8_t& /*nScheda*/) {}
    // 18: a list row is about to be used.
    virtual void SelezioneValidate(long& /*IDRecord*/, bool& /*Annulla*/, int /*Operazione*/) {}
    // 19: in picker mode, a chosen value is about to go back.
    virtual void F2Conferma(QString& /*cReturn*/, bool& /*lTabKey*/) {}
    // 20: during initialisation; the host may hide its list grid.
    virtual void VisualizzaBrowse(bool& /*Visible*/) {}
    // 21: after a save or a deletion, with the list refreshed.
    virtual void RefreshBrowse(long& /*IDRecord*/, QString /*cFaseScheda*/, bool /*Annulla*/, bool /*lNonInizializzare*/) {}
    // 22 - 25: the internal (sub-record) card.
    virtual void SchedaInternaVisualizza(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, int& /*nOperazione*/, bool& /*Annulla*/) {}
    virtual void SchedaInternaConferma(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, int& /*nOperazione*/, bool& /*Annulla*/) {}
    virtual void SchedaInternaElimina(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, bool& /*Annulla*/) {}
    virtual void SchedaInternaAnnulla(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, bool& /*Annulla*/) {}
    // 26: before the host form is minimised; the host adds the names of the global
    // parameters it depends on.
    virtual void FormRiduciAIcona(QStringList& /*aDatiGlobali*/, QString& /*cTitolo*/) {}
};

} // namespace qv
