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

    // The page's search box takes or loses the focus.
    virtual void CampoRicercaFocus() {}
    virtual void CampoRicercaLostFocus() {}
    // A list row is chosen with OK (form without input cards); cEsegueMenu may name a menu
    // command to run once the form has unloaded; lCancelUnload keeps the form open.
    virtual void ElencoSeleziona(bool& /*lCancelUnload*/, QString& /*cEsegueMenu*/) {}
    // Once, after the page has loaded: the host names its database (path without ".mdb")
    // and the number of its fields.
    virtual void InizializzaForm(QString& /*cDatabase*/, uint8_t& /*nInput*/) {}
    // The host binds its fields to the descriptors just created.
    virtual void InizializzaInput(ArrayDati& /*aDati*/) {}
    // A page command, before the framework acts on it; AnnullaComando stops it.
    virtual void MenuComando(int& /*nTipo*/, QString& /*cComando*/, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/) {}
    // The record workflow: a new record may start (Annulla refuses it); the card is emptied,
    // loaded with the record IDRecord, or the record deleted (Annulla keeps it); the host
    // may report changes of its own.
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
    // A view is shown: nTipo 2 input card, 3 list, 4 print card.
    virtual void SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/) {}
    // The fields of the card or print view passed their own checks; Annulla stops the save
    // or the print.
    virtual void SchedaValidate(ArrayDati& /*aDati*/, bool& /*Annulla*/, uint8_t& /*nControllo*/) {}
    virtual void StampaValidate(ArrayDati& /*aDati*/, bool& /*Annulla*/, uint8_t& /*nControllo*/) {}
    // The print card is to be printed.
    virtual void Stampa(uint8_t& /*nScheda*/) {}
    // A list row is about to be opened (Operazione 2) or deleted (3); Annulla refuses it.
    virtual void SelezioneValidate(long& /*IDRecord*/, bool& /*Annulla*/, int /*Operazione*/) {}
    // A picker hands a chosen value back; lTabKey moves the focus on after it.
    virtual void F2Conferma(QString& /*cReturn*/, bool& /*lTabKey*/) {}
    // During initialisation; the host may hide its list grid.
    virtual void VisualizzaBrowse(bool& /*Visible*/) {}
    // After a save or a deletion (Annulla: the deletion did not happen), with the list
    // read again.
    virtual void RefreshBrowse(long& /*IDRecord*/, QString /*cFaseScheda*/, bool /*Annulla*/, bool /*lNonInizializzare*/) {}
    // The internal (sub-record) card: shown for adding or modifying, confirmed, deleted,
    // abandoned; Annulla keeps things as they were.
    virtual void SchedaInternaVisualizza(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, int& /*nOperazione*/, bool& /*Annulla*/) {}
    virtual void SchedaInternaConferma(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, int& /*nOperazione*/, bool& /*Annulla*/) {}
    virtual void SchedaInternaElimina(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, bool& /*Annulla*/) {}
    virtual void SchedaInternaAnnulla(ArrayDati& /*aDati*/, uint8_t& /*nScheda*/, bool& /*Annulla*/) {}
    // Before the host form is minimised; the host adds the names of the global parameters it
    // depends on.
    virtual void FormRiduciAIcona(QStringList& /*aDatiGlobali*/, QString& /*cTitolo*/) {}
};

} // namespace qv
