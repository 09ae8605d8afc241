#pragma once
// kxExplorerBar: the control that every data-entry form embeds once, as kxExplorerBar1, over
// its whole client area. It shows the form's menu page in a native side panel, a title bar, the
// card title and the command buttons, and switches the host's views: the browse list
// (dbgElenco), the input cards (corInput_<n>), the print cards (corStampa_<n>). The host
// receives the control's events through EventiExplorerBar and calls its public members.
//
// The host names itself (objectName "frm<X>") before it creates the control: the menu page is
// the program folder's Menu/mnu<X>.HTM (or the file its property cPaginaMenu names), or the copy
// built into the program. The page is read at
// once; the control initialises from it when control returns to the event loop (or when
// DocumentoCompletato is called), so the host may first build its cards.

#include "framework/DatoScheda.h"
#include "framework/KXInternalButtonQt.h"
#include "framework/cDataGrid.h"
#include "framework/kxExplorerBarEventi.h"
#include "framework/kxFlussoScheda.h"
#include "framework/kxPaginaMenu.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

// The record asked for by AggiungiScheda: a new one.
inline constexpr long NUOVO_RECORD = 2147483647;

class kxElenco;
class kxPannelloMenu;

class kxExplorerBar : public QWidget, public QuadroGriglia, private AmbienteFlusso {
    Q_OBJECT

public:
    // Created by the host form, its parent; eventi receives the events (usually the host).
    kxExplorerBar(QWidget* host, EventiExplorerBar* eventi);
    ~kxExplorerBar() override;

    // ---- Public members ----
    // The strip's click: 0 Aggiungi, 1 Modifica, 2 Elimina.
    void cmdGrid_Click(int nButton);
    // Current input card (255 none); setting it in the card view shows that card.
    uint8_t SchedaInput() const { return m_nSchedaInput; }
    void ImpostaSchedaInput(uint8_t nScheda);
    // Current view (0, 2, 3, 4); setting a different view shows it.
    int Visualizza() const { return m_nVisualizza; }
    void ImpostaVisualizza(int nVista);
    // Current print card; setting it in the print view shows that print card.
    uint8_t SchedaStampa() const { return m_nSchedaStampa; }
    void ImpostaSchedaStampa(uint8_t nScheda);
    // The strip of the internal card, OK and close.
    KXInternalButton* ButtonSchedaInterna() const { return m_cmdGrid; }
    QPushButton* ButtonOK() const { return m_cmdButton[0]; }
    QPushButton* ButtonANNULLA() const { return m_cmdButton[1]; }
    // The card's record, else the Id of the list's current row, else 0.
    long IDRecord() const;
    // Shows the record heading in the title bar; returns an empty text.
    QString Intestazione(const QString& cIntestazione);
    // Open a record, start a new one.
    void ModificaScheda(long nID, int nChiusura = 0, bool lSingoloInput = false, uint8_t nScheda = 0);
    void AggiungiScheda(bool lSingoloInput = false, int nChiusura = 0);
    // Presses OK.
    void Conferma();
    // Sends the page's macro and variable values again.
    void RisolviMacro() { AggiornaMacroMenu(); }
    // Validates the fields of the view (nControllo 255: all).
    void DatiValidate(bool& Cancel, uint8_t nControllo, bool lAncheSeDisabilitato = false);
    // Descriptor nDato; an empty slot gets a new descriptor first.
    DatoScheda& aDati(uint8_t nDato);
    // The descriptors.
    QList<DatoScheda*> aDatis() const;
    // Shows the host as a picker and returns the chosen Id (0 none).
    long Ricerca(long ORDINE, QLineEdit* Chiave, QWidget* Descrizione = nullptr, bool SetFocus = false,
                 int nValoreRitorno = 1, const QString& cValoreDaCercare = QString(), bool lSendkey = false);
    // The side panel's enabled state; setting it also sets OK, cancel and the two images.
    bool Enabled() const;
    void ImpostaEnabled(bool lAbilitato) override;
    // The side panel.
    kxPannelloMenu* HTMLMenu() const { return m_barHelp; }
    // Rebuilds the list's statement.
    void RileggeDatabase();
    // Hide or show input card nScheda (from 1) and its page items.
    void NascondiSchedaInput(uint8_t nScheda);
    void MostraSchedaInput(uint8_t nScheda);
    // Opens the current sub-record on the internal card (the strip's modify button).
    void ModificaSchedaInterna() { cmdGrid_Click(1); }
    // Moves the list to the row of that Id; true when found.
    bool PosizionaRecord(long nIDRecord) override;
    // The card title is shown.
    bool MostraTitoliScheda() const { return m_lMostraTitoliScheda; }
    void ImpostaMostraTitoliScheda(bool l);
    // Open or close a page section.
    void ApriSezione(const QString& cSezione);
    void ChiudiSezione(const QString& cSezione);

    // Public fields set by hosts.
    bool DisabilitaTastoESC = false;
    bool DisabilitaAutoIns = false;
    bool ContinuaSuConferma = false;

    // ---- Life cycle and page ----
    // The page has been loaded: aligns the panel and, the first time, initialises the form.
    void DocumentoCompletato();
    // The page's title changed: hands its command on, once per command being handled.
    void TitoloCambiato();
    // A state word into the page (nothing without a page).
    void ImpostaStatoMenu(const QString& cStato) override;
    // Aligns the panel with the page.
    void AllineaMenu() override;
    // Lays the control and the host's list and cards out.
    void DisponiControlli();

    // Path of the page shown, empty when none was found.
    const QString& PercorsoPagina() const { return m_cPagina; }
    PaginaMenu& Pagina() { return m_pagina; }
    const PaginaMenu& Pagina() const { return m_pagina; }
    uint8_t NumeroSchedeInput() const { return m_nSchedeInput; }
    uint8_t NumeroSchedeStampa() const { return m_nSchedeStampa; }
    bool Elenco() const { return m_lElenco; }
    int MargineTitolo() const { return m_nMargineTitolo; }
    QWidget* Ospite() const { return m_host; }

    // How many forms are loaded (the main window included); the minimise image shows only
    // when the host is the one form besides the main window. Replaceable for tests.
    using ContaForm = std::function<int()>;
    static void ImpostaContaForm(ContaForm f);

    // ---- Record workflow (also the steps of the page commands) ----
    // Leaves the card: nModo 0 confirms, 1 drops it silently, 2 asks before saving a modified
    // card. True when the caller may go on.
    bool ChiudiScheda(int nModo, bool lSoloSeModificata, bool lNonInizializzare);
    void NuovoRecord();
    void ApriRecord(uint8_t nScheda);
    void AzzeraScheda(QString& cIntestazione) { m_flusso.AzzeraScheda(cIntestazione); }
    void AzzeraScheda() { m_flusso.AzzeraScheda(); }
    void RecordPrecedente() { m_flusso.SpostaRecord(-1); }
    void RecordSuccessivo() { m_flusso.SpostaRecord(1); }
    void EliminaRecord() { m_flusso.EliminaRecord(); }
    bool ValidaSelezione(int nOperazione) { return m_flusso.ValidaSelezione(nOperazione); }
    bool InserimentoAutomatico() const { return m_flusso.InserimentoAutomatico(); }
    // Runs the decode rules of descriptor nDato: 0 passed, 1 failed, 2 failed after the rule
    // acted itself. Without an engine installed every rule passes.
    int DecodificaCampo(const QVariantList& vRegole, uint8_t nDato) override;
    // Unloads the host form as the program does (no question; a picker only hides).
    void ScaricaForm();

    // 0 no internal card open, 2 one is open (for adding or modifying alike).
    int OperazioneInterna() const { return m_nSchedaInterna; }
    // The page's search box has the focus: no macro words are sent meanwhile.
    bool RicercaAttiva() const { return m_lRicercaAttiva; }

    const QString& FaseScheda() const { return m_cFaseScheda; }
    bool AutoInserimento() const { return m_lAutoInserimento; }
    bool ConfermaInCorso() const { return m_lConfermaInCorso; }
    bool ModalitaRicerca() const { return m_lRicerca; }
    const QString& MenuUscita() const { return m_cMenuUscita; }
    long IDApertura() const { return m_nIDApertura; }
    // The browse list (nullptr until the form has connected it).
    kxElenco* ElencoDati() const;
    // The form this one disabled when it was loaded, and the owner of its window.
    QWidget* FormPrecedente() const { return m_formPrecedente; }

    // ---- Seams ----
    // The decode and verify engine: (control, rules, descriptor) -> 0, 1 or 2. The default runs
    // the program's rules (kxDecodifica); an empty function restores it.
    using MotoreDecodifica = std::function<int(kxExplorerBar&, const QVariantList&, uint8_t)>;
    static void ImpostaMotoreDecodifica(MotoreDecodifica f);
    // Shows a picker form modally until it hides; tests install their own.
    using EsecutoreRicerca = std::function<void(QWidget* form)>;
    static void ImpostaEsecutoreRicerca(EsecutoreRicerca f);
    // The main window, owner of every framework form and the bottom of the form stack.
    using FinestraBase = std::function<QWidget*()>;
    static void ImpostaFinestraBase(FinestraBase f);
    // Access control active (the access component's flag).
    static void ImpostaControlloAccessiAttivo(bool l);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    EventiExplorerBar& Eventi() const;
    void CaricaPagina();
    void InizializzaDaMenu();
    void EseguiComandoMenu();
    void AggiornaMacroMenu();
    void SegnalaParametriMancanti();
    void StampaScheda();
    void RiduciFormAIcona();
    void cmdButton_Click(int nIndice);
    // Runs a command word; false when it stopped before the end (a card that could not be
    // left for a print card), so that the macros are not sent.
    bool EseguiComandoIncorporato(ComandoIncorporato nComando, uint8_t nScheda);
    void MostraGuida(const QString& cArgomento);
    void ApriDocumentoPagina(const QString& cDocumento);
    void OrdinaElencoPagina(uint8_t nChiave);
    void CercaElencoPagina(bool lFiltro);
    // The focus through the list grid and back to the search box, without the panel taking
    // the search box's own focus commands meanwhile.
    void FuocoGrigliaERicerca(bool lRitornoRicerca);
    void MostraSchedaInterna(int nOperazione);

    // Workflow helpers.
    void InizializzaDiritti();
    static int ContaFormCaricati();
    static int ContaPila();

    // What the workflow asks of the control.
    EventiExplorerBar& Eventi() override { return std::as_const(*this).Eventi(); }
    QString TitoloOspite() const override;
    int NumeroRighe() const override;
    int RigaCorrente() const override;
    long IdCorrente() const override;
    long IdSeguente() const override;
    void AggiornaElenco() override;
    void ImpostaRigaCorrente(int nRiga) override;
    bool SpostaRiga(int nVerso) override;
    QString IntestazioneRecord() const override;
    void MostraScheda(uint8_t nScheda) override;
    void MostraElenco() override;
    void MostraIntestazione(const QString& cIntestazione) override { Intestazione(cIntestazione); }
    bool VoceMenu(const QString& cId) const override;
    bool PulsanteAbilitato(int n) const override;
    void AbilitaPulsante(int n, bool lAbilitato) override;
    void ImpostaPulsantiConferma(bool lAbilitati) override;
    void ImpostaAttesa(bool lAttesa) override;
    void FuocoSuChiudi() override;
    PosizioneCampo Posizione(const DatoScheda& d) const override;
    bool ScaricaOspite() override;
    bool RestaDopoConferma() const override { return ContinuaSuConferma; }
    bool AutoInserimentoDisabilitato() const override { return DisabilitaAutoIns; }
    void CollegaElenco(const ConfigurazioneMenu& c);
    void ImpostaColonneElenco();
    void SincronizzaGriglia(int nRiga);
    void RipristinaDaMinimizzato();
    void PrendiValoriRipristino();
    void AvviaRicercaPagina(int nOrdine, const QString& cValore);

    // Host form hooks.
    void objForm_Load();
    bool objForm_QueryUnload(int nUnloadMode);
    void objForm_Unload();
    bool objForm_KeyUp(int nKey, Qt::KeyboardModifiers modificatori);
    bool objForm_KeyPress(int nKey);
    void objGrid_KeyUp(int nKey);
    void RilasciaForm();
    void EseguiComandoSospeso();
    void ImpostaProprietario();
    void RidottaDalGestoreFinestre();

    // Views.
    void MostraSchedaInputN(uint8_t nScheda, QString& cTitolo);
    void MostraElenco(QString& cTitolo);
    void MostraSchedaStampa(int nModo);
    void PosizionaPulsantiGriglia();
    void ImpostaTabStop();

    QWidget* Cornice(const QString& cArray, int nIndice) const;
    QWidget* ControlloOspite(const QString& cNome) const;
    void ImpostaImmagini(bool lAbilitate);

    QWidget* m_host = nullptr;
    EventiExplorerBar* m_eventi = nullptr;
    PaginaMenu m_pagina;

    // Constituent controls.
    QWidget* m_picHelp = nullptr;
    kxPannelloMenu* m_barHelp = nullptr;
    QLabel* m_barButton = nullptr;
    QLabel* m_barTitle = nullptr;
    QLabel* m_etcTitolo = nullptr;
    QLabel* m_etcAttendere = nullptr;
    QLabel* m_imgChiudi = nullptr;
    QLabel* m_imgMinimizza = nullptr;
    QPushButton* m_cmdButton[3] = {};
    QPushButton* m_cmdRicerca = nullptr;
    QLabel* m_lineButton = nullptr;
    QPointer<KXInternalButton> m_cmdGrid;

    // The record workflow, which holds the state of the view and the card; the names below
    // are the control's own for its fields.
    FlussoScheda m_flusso{static_cast<AmbienteFlusso&>(*this)};
    int& m_nVisualizza = m_flusso.s.nVisualizza;
    uint8_t& m_nSchedaInput = m_flusso.s.nSchedaInput;
    long& m_nIDRecord = m_flusso.s.nIDRecord;
    bool& m_lElenco = m_flusso.s.lElenco;
    ArrayDati& m_aDati = m_flusso.aDati;
    QString& m_cFaseScheda = m_flusso.s.cFase;
    bool& m_lDirittoAggiungi = m_flusso.s.lDirittoAggiungi;
    bool& m_lDirittoModifica = m_flusso.s.lDirittoModifica;
    bool& m_lDirittoScheda = m_flusso.s.lDirittoScheda;
    int& m_nSchedaInterna = m_flusso.s.nSchedaInterna;
    bool& m_lAutoInserimento = m_flusso.s.lAutoInserimento;
    long& m_nIDApertura = m_flusso.s.nIDApertura;
    bool& m_lRicerca = m_flusso.s.lRicerca;
    bool& m_lConfermaInCorso = m_flusso.s.lConfermaInCorso;

    // State.
    uint8_t m_nSchedaStampa = NESSUNA_SCHEDA;
    bool m_lMostraTitoliScheda = true;
    uint8_t m_nSchedeInput = NESSUNA_SCHEDA;
    uint8_t m_nSchedeStampa = 0;
    uint8_t m_nCampi = 0;
    uint8_t m_nSchedaApertura = 0;
    bool m_lRicercaAttiva = false;
    QString m_cMenuUscita;
    int m_nMargineTitolo = 0;
    QString m_cUltimoTitolo;
    QString m_cPercorsoProgramma;
    QString m_cPagina;   // path of the page shown (the browser's Tag)
    bool m_lDisposizioneInCorso = false;
    QString m_cDatabase;
    int m_nIDHelp = 0;
    QString m_cSqlSelect, m_cSqlFrom, m_cSqlWhere, m_cChiaveOrdine;
    QStringList m_aChiaviRicerca;
    std::optional<QStringList> m_aCampiIntestazione;
    QStringList m_colMacro, m_colVariabili;
    QList<PulsantiScheda> m_aPulsantiScheda;
    QList<ColonnaElenco> m_aColonne;

    // Workflow state.
    kxElenco* m_elenco = nullptr;
    QString m_cConnessioneElenco;     // the list's connection
    bool m_lConnessionePropria = false;   // opened by the control, closed at unload
    bool m_lSincronizzazione = false;
    long m_nOrdineRicerca = 0;
    QString m_cValoreRicerca;
    QPointer<QWidget> m_formPrecedente;
    bool m_lCaricato = false;         // Load done, Unload not yet
    bool m_lScaricoDaCodice = false;  // the host is being unloaded by the program
    bool m_lRiduzioneInCorso = false; // a minimise by the window manager is being answered
    QString m_cComandoSospeso;        // menu command to run once the host has gone

    // Page commands and minimising.
    bool m_lFuocoInterno = false;     // the control moves the focus: the panel's focus commands wait
    QStringList m_aParametriSegnalati;   // missing global parameters already reported
    struct Ripristino {
        int nVisualizza = 0;
        int nPosizione = 0;
        long nRecord = 0;
    } m_ripristino;                   // the state of a minimised form being reopened
};

// Caption of a host frame: a group box's title, else the frame's "Caption" property.
QString Didascalia(const QWidget* w);
void ImpostaDidascalia(QWidget* w, const QString& c);
// A control's "Tag" property as text.
QString Tag(const QObject* o);
void ImpostaTag(QObject* o, const QString& c);

} // namespace qv
