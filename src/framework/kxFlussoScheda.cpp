/*
 * Drives the record workflow of a card: rights, new, loaded and emptied cards, saving, deleting,
 * moving between rows, field validation, and the OK and close buttons. State lives in s (phase,
 * rights, view, record Id, flags) and in aDati, one entry per card datum; every effect on the form
 * goes through m_a, and the host hears of each step through m_a.Eventi(). ChiudiScheda is the
 * common gate: it either discards through SchedaAnnulla or calls SalvaScheda, which runs
 * DatiValidate and then SchedaConferma. NuovoRecord, SpostaRecord, Conferma and Annulla pass
 * through ChiudiScheda before they show or load another card.
 */
#include "framework/kxFlussoScheda.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "framework/kxDisposizione.h"

#include <exception>

namespace qv {

namespace {

// The message SegnalaNonAbilitato shows whenever the right needed for the operation is missing.
const QString NON_ABILITATO =
    QStringLiteral("Utente non abilitato ad eseguire questa operazione. Contattare l'amministratore !");
// Asked only by ChiudiScheda in mode 2.
const QString DOMANDA_SALVA =
    QStringLiteral("Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?");

void SegnalaNonAbilitato() { MostraMessaggio(NON_ABILITATO, msInformazione, QStringLiteral("Avviso")); }

// Wraps a detail in brackets after a space, so "disco pieno" becomes " (disco pieno)"; an empty
// detail adds nothing, so messages never end in empty brackets.
QString TraParentesi(const QString& c) { return c.isEmpty() ? QString() : QStringLiteral(" (") + c + u')'; }

} // namespace

// Outside the anonymous namespace, so it has external linkage; the message carries no title.
void SegnalaErroreElenco(const std::exception& e)
{
    MostraMessaggio(QStringLiteral("Errore nella lettura dell'elenco") + TraParentesi(TestoEccezione(e)), msErrore,
                    QString());
}

void FlussoScheda::ImpostaDiritti(bool lAggiungi, bool lModifica, bool lElimina)
{
    s.lDirittoAggiungi = lAggiungi;
    s.lDirittoModifica = lModifica;
    s.lDirittoElimina = lElimina;
}

// True as soon as any non-null datum reports a change; an empty aDati gives false.
bool FlussoScheda::Modificata() const
{
    for (const auto& d : aDati)
        if (d && d->Modificato())
            return true;
    return false;
}

// Used after a successful save and after a card is emptied, so values set there do not count as
// user changes.
void FlussoScheda::AzzeraModificati()
{
    for (const auto& d : aDati)
        if (d)
            d->ImpostaModificato(false);
}

// ---- Leaving a card ----------------------------------------------------------------------------

bool FlussoScheda::ChiudiScheda(int nModo, bool lSoloSeModificata, bool lNonInizializzare)
{
    // Mode 1 leaves the card at once, without checking, saving or raising any event.
    if (nModo == 1)
        return true;
    bool lModificata = Modificata();
    // The host hears of the change state before the decision to save or discard is taken.
    m_a.Eventi().SchedaModificata(aDati, lModificata);

    // The save path is taken in mode 0 unless lSoloSeModificata is set, and in any mode when
    // something changed; for example mode 2 on an unchanged card goes straight to SchedaAnnulla
    // and returns true.
    if ((nModo == 0 && !lSoloSeModificata) || lModificata) {
        // Saving is allowed only in the adding phase with the add right or the modifying phase
        // with the modify right; any other phase counts as not allowed.
        const bool lPermesso =
            (s.cFase == FASE_AGGIUNGI && s.lDirittoAggiungi) || (s.cFase == FASE_MODIFICA && s.lDirittoModifica);
        if (!lPermesso) {
            // Nothing can be saved: the user is told why and the card is left unsaved.
            SegnalaNonAbilitato();
            m_a.Eventi().SchedaAnnulla(aDati, s.nIDRecord, lNonInizializzare);
            return true;
        }
        bool lSalva = true;
        if (nModo == 2) {
            // Yes saves, No falls through to SchedaAnnulla, and Cancel returns false so the caller
            // stays on the card.
            const int r = MostraMessaggio(DOMANDA_SALVA, msSINOAnnulla | msDomanda, QString());
            if (r == mrAnnulla)
                return false;
            lSalva = r != mrNO;
        }
        // False from SalvaScheda (validation or save failed) reaches the caller, which then keeps
        // the card.
        if (lSalva)
            return SalvaScheda(lNonInizializzare);
    }
    m_a.Eventi().SchedaAnnulla(aDati, s.nIDRecord, lNonInizializzare);
    return true;
}

bool FlussoScheda::SalvaScheda(bool lNonInizializzare)
{
    bool Cancel = false;
    // NESSUNA_SCHEDA makes DatiValidate check every datum, not one.
    DatiValidate(Cancel, NESSUNA_SCHEDA, false);
    if (Cancel)
        return false;
    m_a.ImpostaAttesa(true);
    bool lFallito = false;
    QString cErrore;
    // A copy, so a failed save leaves s.nIDRecord untouched; the host can return a new Id for an
    // added record.
    long nId = s.nIDRecord;
    try {
        m_a.Eventi().SchedaConferma(aDati, nId, lFallito, cErrore);
    } catch (const std::exception& e) {
        lFallito = true;
        cErrore = TestoEccezione(e);
    }
    // The wait state ends before any message, on success and on failure alike.
    m_a.ImpostaAttesa(false);
    if (lFallito) {
        // The card stays open with what the user typed.
        MostraMessaggio(QStringLiteral("Errore nel salvataggio dei dati") + TraParentesi(cErrore), msErrore,
                        m_a.TitoloOspite());
        return false;
    }
    s.nIDRecord = nId;
    AzzeraModificati();
    // Only a card opened from a list refreshes it.
    if (s.lElenco) {
        AggiornaElenco(s.nIDRecord);
        m_a.Eventi().RefreshBrowse(s.nIDRecord, s.cFase, false, lNonInizializzare);
    }
    return true;
}

// The list read again after a save, on the row of that Id (at its end when none has it).
void FlussoScheda::AggiornaElenco(long nIDRecord)
{
    try {
        m_a.AggiornaElenco();
    } catch (const std::exception& e) {
        SegnalaErroreElenco(e);
    }
    // Positioning runs even when reading the list failed.
    m_a.PosizionaRecord(nIDRecord);
}

// ---- New, loaded and emptied cards ---------------------------------------------------------------

void FlussoScheda::NuovoRecord()
{
    // Phase and right are kept so that a cancelled add restores them.
    const QString cFasePrecedente = s.cFase;
    const bool lDirittoPrecedente = s.lDirittoScheda;
    s.lDirittoScheda = s.lDirittoAggiungi;
    bool Annulla = false;
    if (s.lDirittoAggiungi) {
        s.cFase = FASE_AGGIUNGI;
        m_a.Eventi().SchedaAggiungi(Annulla);
        m_a.AbilitaPulsante(0, true);
    } else {
        Annulla = true;
        SegnalaNonAbilitato();
    }
    if (Annulla) {
        s.cFase = cFasePrecedente;
        s.lDirittoScheda = lDirittoPrecedente;
        // The menu goes back to EditModeOFF only when no card is on view.
        if (s.nVisualizza != vsScheda)
            m_a.ImpostaStatoMenu(QStringLiteral("EditModeOFF"));
        return;
    }
    if (s.nVisualizza == vsScheda) {
        // The card on view is left under its own phase: a record being modified is not
        // checked (or kept) as a new one.
        s.cFase = cFasePrecedente;
        s.lDirittoScheda = lDirittoPrecedente;
        // Cancel on the save question keeps the current card and abandons the new record.
        if (!ChiudiScheda(2, false, true))
            return;
        s.cFase = FASE_AGGIUNGI;
        s.lDirittoScheda = s.lDirittoAggiungi;
    }
    s.nIDRecord = 0;
    QString cIntestazione = QStringLiteral("Nuovo inserimento");
    m_a.ImpostaStatoMenu(QStringLiteral("InsertMode"));
    AzzeraScheda(cIntestazione);
    m_a.MostraIntestazione(cIntestazione);
    // Automatic insertion is off for a search form.
    s.lAutoInserimento = !s.lRicerca;
    m_a.MostraScheda(0);
}

void FlussoScheda::AzzeraScheda(QString& cIntestazione)
{
    // Logical controls reset to false, others to an empty string; an exception on one field is
    // ignored so the remaining fields are still emptied.
    for (size_t i = 0; i < aDati.size(); ++i) {
        DatoScheda* d = aDati[i].get();
        if (!d)
            continue;
        try {
            if (d->Controllo() && d->Controllo()->Logico())
                d->ImpostaValore(false);
            else
                d->ImpostaValore(QString());
            if (d->HaRegole() && d->Controllo() && d->Controllo()->Abilitato())
                m_a.DecodificaCampo(d->Decodifica(), uint8_t(i));
        } catch (const std::exception&) {
        }
    }
    // Flags are cleared after SchedaAzzera, so defaults the host writes there are not seen as
    // changes.
    m_a.Eventi().SchedaAzzera(aDati, cIntestazione);
    AzzeraModificati();
}

// The host gets a 1-based card number and may change it; the result is 0-based: nScheda 2 sends 3,
// and if the host keeps 3 card 2 is shown, while 0 shows card 0.
uint8_t FlussoScheda::CaricaScheda(uint8_t nScheda)
{
    m_a.AbilitaPulsante(1, false);
    m_a.ImpostaAttesa(true);
    QString cIntestazione = m_a.IntestazioneRecord();
    // Without a selected row the previous record Id is loaded.
    if (m_a.RigaCorrente() >= 0)
        s.nIDRecord = m_a.IdCorrente();
    uint8_t n = uint8_t(nScheda + 1);
    m_a.Eventi().SchedaCarica(aDati, s.nIDRecord, cIntestazione, n);
    s.cFase = FASE_MODIFICA;
    // OK stays enabled only if it already was and the modify right is held.
    m_a.AbilitaPulsante(0, m_a.PulsanteAbilitato(0) && s.lDirittoModifica);
    s.lDirittoScheda = s.lDirittoModifica;
    const uint8_t nMostra = n > 0 ? uint8_t(n - 1) : 0;
    m_a.MostraIntestazione(cIntestazione);
    for (size_t i = 0; i < aDati.size(); ++i) {
        DatoScheda* d = aDati[i].get();
        if (!d)
            continue;
        if (ControlloDato* ctl = d->Controllo()) {
            const PosizioneCampo p = m_a.Posizione(*d);
            try {
                // Input fields with rules are decoded; fields of the internal card are emptied,
                // since it shows a sub-record opened on its own.
                if (p.cornice == PosizioneCampo::Input && d->HaRegole() && ctl->Abilitato())
                    m_a.DecodificaCampo(d->Decodifica(), uint8_t(i));
                else if (p.cornice == PosizioneCampo::Interna)
                    d->ImpostaValore(ctl->Logico() ? QVariant(false) : QVariant(QString()));
            } catch (const std::exception&) {
            }
        }
        // Every datum ends unchanged, including values written by decoding.
        d->ImpostaModificato(false);
    }
    m_a.ImpostaAttesa(false);
    m_a.AbilitaPulsante(1, true);
    return nMostra;
}

void FlussoScheda::ApriRecord(uint8_t nScheda)
{
    if (s.lElenco) {
        // An empty list opens a new record, only when the mnuAggiungi menu item is available.
        if (m_a.NumeroRighe() == 0) {
            if (m_a.VoceMenu(QStringLiteral("mnuAggiungi")))
                NuovoRecord();
            return;
        }
        if (m_a.RigaCorrente() < 0 || !ValidaSelezione(2))
            return;
    } else {
        // Without a list the card is emptied before it is loaded.
        AzzeraScheda();
    }
    s.lAutoInserimento = false;
    m_a.MostraScheda(CaricaScheda(nScheda));
    if (s.lElenco)
        m_a.FuocoSuChiudi();
}

void FlussoScheda::AzzeraScheda()
{
    QString c;
    AzzeraScheda(c);
}

// ---- Moving and deleting -----------------------------------------------------------------------

void FlussoScheda::SpostaRecord(int nVerso)
{
    // The current card is saved or discarded first; a refused move or a refused new row stops
    // here, the latter falling back to the list.
    if (!ChiudiScheda(2, false, false))
        return;
    if (!m_a.SpostaRiga(nVerso))
        return;
    if (ValidaSelezione(2))
        m_a.MostraScheda(CaricaScheda(s.nSchedaInput));
    else
        m_a.MostraElenco();
}

void FlussoScheda::EliminaRecord()
{
    if (m_a.RigaCorrente() < 0)
        return;
    if (s.nVisualizza == vsElenco && !ValidaSelezione(3))
        return;
    const long nId = m_a.IdCorrente();
    // Read before deleting so the list can land on the following row; 0 or an Id no longer found
    // puts it on the last row (-1 when the list is empty).
    const long nSeguente = m_a.IdSeguente();
    const QString cFasePrecedente = s.cFase;
    bool Annulla = false;
    if (s.lDirittoElimina) {
        s.cFase = FASE_ELIMINA;
        long nIdEvento = nId;
        m_a.Eventi().SchedaElimina(aDati, nIdEvento, Annulla);
    } else {
        Annulla = true;
        SegnalaNonAbilitato();
    }
    if (!Annulla) {
        try {
            m_a.AggiornaElenco();
        } catch (const std::exception& e) {
            SegnalaErroreElenco(e);
        }
        if (nSeguente == 0 || !m_a.PosizionaRecord(nSeguente))
            m_a.ImpostaRigaCorrente(m_a.NumeroRighe() - 1);
        if (s.nVisualizza == vsScheda)
            m_a.MostraElenco();
        m_a.AllineaMenu();
    }
    // Raised also when the deletion was cancelled, with Annulla telling the host so.
    m_a.Eventi().RefreshBrowse(s.nIDRecord, s.cFase, Annulla, false);
    // A deletion that did not happen leaves the card in its phase, so that its changes are
    // still saved or asked about.
    if (Annulla)
        s.cFase = cFasePrecedente;
}

bool FlussoScheda::ValidaSelezione(int nOperazione)
{
    long nId = m_a.IdCorrente();
    bool Annulla = false;
    // nOperazione reaches the host as given: 2 when opening or moving, 3 when deleting.
    m_a.Eventi().SelezioneValidate(nId, Annulla, nOperazione);
    if (Annulla)
        m_a.ImpostaStatoMenu(QStringLiteral("EditModeOFF"));
    return !Annulla;
}

// ---- Validation --------------------------------------------------------------------------------

void FlussoScheda::DatiValidate(bool& Cancel, uint8_t nControllo, bool lAncheSeDisabilitato)
{
    const bool lScheda = s.nVisualizza == vsScheda;
    const bool lStampa = s.nVisualizza == vsStampa;
    // NESSUNA_SCHEDA checks every datum; otherwise only index nControllo, so 4 with ten data
    // checks index 4 alone, and an index past the end checks none.
    const size_t nDa = nControllo == NESSUNA_SCHEDA ? 0 : nControllo;
    const size_t nA = nControllo == NESSUNA_SCHEDA ? aDati.size() : qMin(size_t(nControllo) + 1, aDati.size());
    for (size_t i = nDa; i < nA; ++i) {
        DatoScheda* d = aDati[i].get();
        ControlloDato* ctl = d ? d->Controllo() : nullptr;
        if (!ctl)
            continue;
        const PosizioneCampo p = m_a.Posizione(*d);
        // Card view checks input and internal card fields; print view checks print card fields;
        // any other view checks none.
        const bool lDellaVista = lScheda ? p.cornice == PosizioneCampo::Input || p.cornice == PosizioneCampo::Interna
                                         : lStampa && p.cornice == PosizioneCampo::Stampa;
        if (!lDellaVista || !ctl->Visibile() || !(ctl->Abilitato() || lAncheSeDisabilitato))
            continue;
        // Only the cards the user can reach: a card the form hid, a field in a hidden part
        // of its card, an internal card that is not open do not count.
        if (!p.lRaggiungibile)
            continue;
        // Internal card fields count only while the internal card is open and belongs to the
        // current input card.
        if (p.cornice == PosizioneCampo::Interna && (s.nSchedaInterna == 0 || p.nIndice != s.nSchedaInput))
            continue;
        bool lFallito = !d->Valida();
        if (lFallito) {
            Cancel = true;
        } else if (d->HaRegole()) {
            // Result 0 passes; 1 fails and puts focus on the field; 2 cancels and returns at once
            // without moving focus.
            const int r = m_a.DecodificaCampo(d->Decodifica(), uint8_t(i));
            Cancel = r != 0;
            if (r == 2)
                return;
            lFallito = r == 1;
        }
        if (lFallito) {
            // The user is taken to the field: its card first.
            if (lScheda && p.cornice == PosizioneCampo::Input) {
                // The frame index is turned into the card that holds it, which is shown before
                // focus moves.
                const uint8_t nScheda = SchedaDellaCornice(uint8_t(p.nIndice));
                if (nScheda != s.nSchedaInput)
                    m_a.MostraScheda(nScheda);
            }
            ctl->DaiFuoco();
            return;
        }
    }
    // Reached only when no checked field failed; the host then gets the final say through Cancel.
    if (lScheda)
        m_a.Eventi().SchedaValidate(aDati, Cancel, nControllo);
    else if (lStampa)
        m_a.Eventi().StampaValidate(aDati, Cancel, nControllo);
}

// ---- OK and close on the card ----------------------------------------------------------------------

void FlussoScheda::Conferma()
{
    if (s.lConfermaInCorso)
        return;   // one OK at a time: clicks that arrive meanwhile are dropped
    s.lConfermaInCorso = true;
    m_a.ImpostaPulsantiConferma(false);
    // False once the host has unloaded; then nothing more is touched on this object.
    bool lVivo = true;
    try {
        if (ChiudiScheda(0, false, false)) {
            // After a save: a search form unloads, automatic insertion starts the next record, a
            // list opened without an Id returns to the list, otherwise the host decides whether to
            // stay.
            if (s.lRicerca) {
                lVivo = m_a.ScaricaOspite();
            } else if (InserimentoAutomatico()) {
                s.nVisualizza = vsElenco;
                NuovoRecord();
            } else if (s.lElenco && s.nIDApertura == 0) {
                s.lAutoInserimento = false;
                m_a.MostraElenco();
            } else if (!m_a.RestaDopoConferma()) {
                lVivo = m_a.ScaricaOspite();
            }
        }
    } catch (...) {
        // On an exception the buttons and the flag are restored before rethrowing, so a later OK
        // still works.
        m_a.ImpostaPulsantiConferma(true);
        s.lConfermaInCorso = false;
        throw;
    }
    if (!lVivo)
        return;
    m_a.ImpostaPulsantiConferma(true);
    s.lConfermaInCorso = false;
}

void FlussoScheda::Annulla()
{
    // The save question comes first; Cancel keeps the card, otherwise the list is shown or the
    // host unloads as after OK.
    if (!ChiudiScheda(2, false, false))
        return;
    if (s.lElenco && s.nIDApertura == 0)
        m_a.MostraElenco();
    else
        m_a.ScaricaOspite();
}

} // namespace qv
