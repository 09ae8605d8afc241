#pragma once
// The record workflow of a framework form, without widgets: the view, the card on view, the
// card's phase, the user's rights and the fields' modified flags, and the steps of adding,
// opening, leaving, confirming, deleting and moving between records, with the validation of a
// card. The control drives it and lends it what needs the screen (views, buttons, cursor, the
// list of records) through AmbienteFlusso; the host hears each step through EventiExplorerBar.
// Messages go through MostraMessaggio, focus through the fields' ControlloDato.

#include "framework/kxExplorerBarEventi.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <exception>

namespace qv {

// Phases of the card on view.
inline const QString FASE_AGGIUNGI = QStringLiteral("AGGIUNGI");
inline const QString FASE_MODIFICA = QStringLiteral("MODIFICA");
inline const QString FASE_ELIMINA = QStringLiteral("ELIMINA");

// A list that could not be read again: the user is told why instead of finding it stale or empty.
void SegnalaErroreElenco(const std::exception& e);

// Where a field lies on the host form.
struct PosizioneCampo {
    enum Cornice { Altrove, Input, Interna, Stampa };
    Cornice cornice = Altrove;
    int nIndice = -1;              // index of its card frame
    bool lRaggiungibile = true;    // its card is enabled and every container up to it is shown
};

// What the workflow needs of the control.
class AmbienteFlusso {
public:
    virtual ~AmbienteFlusso() = default;

    virtual EventiExplorerBar& Eventi() = 0;
    // The host's window title (the title of the messages).
    virtual QString TitoloOspite() const = 0;

    // The list of records: rows, the current one (-1 none) and its Id.
    virtual int NumeroRighe() const = 0;
    virtual int RigaCorrente() const = 0;
    virtual long IdCorrente() const = 0;
    // The Id of the row after the current one, 0 when there is none.
    virtual long IdSeguente() const = 0;
    // Reads the rows again; throws when it cannot.
    virtual void AggiornaElenco() = 0;
    virtual bool PosizionaRecord(long nId) = 0;
    virtual void ImpostaRigaCorrente(int nRiga) = 0;
    // One row back (-1) or on (1); false at either end, where the list stays on its first or
    // last row.
    virtual bool SpostaRiga(int nVerso) = 0;
    // The heading of the current row.
    virtual QString IntestazioneRecord() const = 0;

    // Views and page: the input card (its view becomes vsScheda), the list (vsElenco).
    virtual void MostraScheda(uint8_t nScheda) = 0;
    virtual void MostraElenco() = 0;
    virtual void ImpostaStatoMenu(const QString& cStato) = 0;
    virtual void MostraIntestazione(const QString& cIntestazione) = 0;
    virtual void AllineaMenu() = 0;
    virtual bool VoceMenu(const QString& cId) const = 0;

    // Buttons (0 OK, 1 close), the wait cursor, the focus on the close button.
    virtual bool PulsanteAbilitato(int n) const = 0;
    virtual void AbilitaPulsante(int n, bool lAbilitato) = 0;
    // OK, close, the panel and the window images together, with the cursor.
    virtual void ImpostaPulsantiConferma(bool lAbilitati) = 0;
    virtual void ImpostaAttesa(bool lAttesa) = 0;
    virtual void FuocoSuChiudi() = 0;

    // Fields.
    virtual PosizioneCampo Posizione(const DatoScheda& d) const = 0;
    // The decode rules of field nDato: 0 passed, 1 failed, 2 failed after the rule acted itself.
    virtual int DecodificaCampo(const QVariantList& vRegole, uint8_t nDato) = 0;

    // Unloads the host form; false when the control went with it.
    virtual bool ScaricaOspite() = 0;
    // The host's choices: the form stays open after OK; no new record after a save.
    virtual bool RestaDopoConferma() const = 0;
    virtual bool AutoInserimentoDisabilitato() const = 0;
};

// The workflow's state, read and set by the control as it shows its views.
struct StatoScheda {
    int nVisualizza = vsNessuna;
    uint8_t nSchedaInput = NESSUNA_SCHEDA;
    QString cFase;                      // FASE_AGGIUNGI, FASE_MODIFICA, FASE_ELIMINA or empty
    bool lDirittoAggiungi = false;
    bool lDirittoModifica = false;
    bool lDirittoElimina = false;
    bool lDirittoScheda = false;        // the card on view may be saved: the strip's buttons
    long nIDRecord = 0;
    bool lAutoInserimento = false;      // a save goes on to a new record
    bool lConfermaInCorso = false;
    bool lElenco = false;               // the form has a list of records
    bool lRicerca = false;              // the form is a picker
    long nIDApertura = 0;               // the record the form was opened on
    int nSchedaInterna = 0;             // an internal card is open
};

class FlussoScheda {
public:
    explicit FlussoScheda(AmbienteFlusso& ambiente) : m_a(ambiente) {}
    FlussoScheda(const FlussoScheda&) = delete;
    FlussoScheda& operator=(const FlussoScheda&) = delete;

    StatoScheda s;
    ArrayDati aDati;

    void ImpostaDiritti(bool lAggiungi, bool lModifica, bool lElimina);
    bool Modificata() const;
    void AzzeraModificati();
    bool InserimentoAutomatico() const { return s.lAutoInserimento && !m_a.AutoInserimentoDisabilitato(); }

    // Leaves the card: nModo 0 saves (only a modified card when lSoloSeModificata), 1 drops it
    // silently, 2 asks before saving a modified card. True when the caller may go on.
    bool ChiudiScheda(int nModo, bool lSoloSeModificata, bool lNonInizializzare);
    void NuovoRecord();
    // Empties the fields; the host may set the heading.
    void AzzeraScheda(QString& cIntestazione);
    void AzzeraScheda();
    // Loads the current row into the fields; returns the card to show.
    uint8_t CaricaScheda(uint8_t nScheda);
    void ApriRecord(uint8_t nScheda);
    // The previous (-1) or next (1) record on the card.
    void SpostaRecord(int nVerso);
    void EliminaRecord();
    // The host agrees to use the current row for nOperazione (2 open, 3 delete).
    bool ValidaSelezione(int nOperazione);
    // Checks the fields of the view (nControllo NESSUNA_SCHEDA: all), then asks the host.
    void DatiValidate(bool& Cancel, uint8_t nControllo, bool lAncheSeDisabilitato);
    // OK and close on the input card.
    void Conferma();
    void Annulla();

private:
    // Saves the card; false when it was refused or failed (the card stays as it is).
    bool SalvaScheda(bool lNonInizializzare);
    void AggiornaElenco(long nIDRecord);

    AmbienteFlusso& m_a;
};

} // namespace qv
