#pragma once
// The menu page of a framework form: the file mnu<Form>.HTM of the program's Menu folder.
// It is the form's command menu (sections, items whose link target is a title command,
// search box, search-key options, filter box) and its configuration (hidden elements read by
// id). The page holds no script: what a script did in reaction to the framework's state words
// is declared on the elements (data-visibile, data-variabile) and applied by the panel.

#include "framework/kxDocumentoHtml.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

namespace qv {

// "mnu" + the form's name with every "frm" removed + ".HTM" (frmGenerazioneXBRL gives
// mnuGenerazioneXBRL.HTM).
QString NomePaginaMenu(const QString& cNomeForm);
// The form's topic in the help file: its name without "frm" + ".HTM".
QString ArgomentoGuidaForm(const QString& cNomeForm);

// One item of the page: a link whose target is a title command (href="#CMD:Scheda2").
struct VocePagina {
    int nNodo = -1;
    QString cId;
    QString cTesto;
    QString cComando;
};

// A section of the page: header "title" + name, body "grp" + name.
struct SezioneMenu {
    QString cNome;
    QString cTitolo;
    int nIntestazione = -1;
    int nCorpo = -1;
    bool lAperta = true;
    QList<VocePagina> aVoci;
};

class PaginaMenu {
public:
    // Reads the file (UTF-8). False when it cannot be read; the page then counts as not loaded.
    bool Carica(const QString& cPercorso);
    // The page from text, as if read from a file of that name.
    void ImpostaHtml(const QString& cHtml, const QString& cNome = QStringLiteral("mnu.HTM"));
    bool Caricata() const { return m_lCaricata; }
    // File name (for messages) and full path.
    const QString& Nome() const { return m_cNome; }
    const QString& Percorso() const { return m_cPercorso; }

    const DocumentoHtml& Documento() const { return m_doc; }

    bool Esiste(const QString& cId) const { return m_doc.Elemento(cId) >= 0; }
    // Text content of the element, without the blanks around it; empty when it is missing.
    QString Testo(const QString& cId) const;
    QString Attributo(const QString& cId, const QString& cNome) const;

    // The element's style display ("none", "block", ...; empty when not set).
    QString Visualizzazione(const QString& cId) const;
    void ImpostaVisualizzazione(const QString& cId, const QString& cValore);

    // Value of an input element (txtRicerca, txtInterfaceVB).
    QString Valore(const QString& cId) const;
    void ImpostaValore(const QString& cId, const QString& cValore);
    // Check mark of a check box or radio option; checking an option clears the others of its group.
    bool Selezionato(const QString& cId) const;
    void ImpostaSelezionato(const QString& cId, bool lSelezionato);

    QString TestoRicerca() const { return Valore(QStringLiteral("txtRicerca")); }
    bool Filtro() const { return Selezionato(QStringLiteral("chkFiltro")); }
    // Number n of the checked option "opz" + n, 0 when none is checked.
    int OpzioneRicerca() const;

    // Sections in page order, with their items; a section is open when its body is not
    // display "none".
    QList<SezioneMenu> Sezioni() const;
    bool SezioneAperta(const QString& cSezione) const;
    // The header's click: opens a closed section and closes an open one.
    void CommutaSezione(const QString& cSezione);
    // Every item of the page in page order.
    QList<VocePagina> Voci() const;

    // A state word from the framework ("InsertMode", "EditMode" + n, "EditModeOFF",
    // "macro" + name + ":" + value, "var" + name + ":" + value). It is written into
    // txtInterfaceVB when the page has it; a "var" word also becomes the text of the elements
    // whose data-variabile names that variable. Nothing happens on a page not loaded (false).
    bool RiceviStato(const QString& cParola);
    // The last of "InsertMode", "EditMode" + n, "EditModeOFF" received (empty at first).
    const QString& ModoScheda() const { return m_cModo; }
    // Last value received for a macro or variable (empty when none came yet).
    QString ValoreMacro(const QString& cNome) const { return m_macro.value(cNome); }
    QString ValoreVariabile(const QString& cNome) const { return m_variabili.value(cNome); }

    // Whether the element is shown: neither it nor an element around it has display "none"
    // or a data-visibile condition that does not hold. data-visibile lists macro names
    // (separated by "," or blanks, each optionally preceded by "!"); the element is shown
    // when any of them holds. A macro holds when its last value is True or a number not 0.
    bool Visibile(const QString& cId) const;
    bool NodoVisibile(int nNodo) const;

private:
    void Ricostruisci();

    DocumentoHtml m_doc;
    QString m_cNome;
    QString m_cPercorso;
    bool m_lCaricata = false;
    QString m_cModo;
    QHash<QString, QString> m_macro;
    QHash<QString, QString> m_variabili;
};

// ---- Configuration ----------------------------------------------------------------------

// Strip code of an input card ("PulsantiSchedaInput" + n).
struct PulsantiScheda {
    uint8_t nPulsanti = 0;   // 0 none, 1 modify only, 2 add and delete, 3 or more all three
    bool lInterna = false;   // the code ends with "*": the card has an internal card
    bool Aggiungi() const { return nPulsanti >= 2; }
    bool Modifica() const { return nPulsanti == 1 || nPulsanti >= 3; }
    bool Elimina() const { return nPulsanti >= 2; }
    bool Striscia() const { return nPulsanti > 0; }
};
// Reads a strip code; empty optional when its number does not fit a Byte.
std::optional<PulsantiScheda> LeggiPulsantiScheda(const QString& cCodice);

// One list column ("ColumnGrid" + n).
struct ColonnaElenco {
    enum Larghezza { Twips, Percentuale, PercentualeGriglia, Testo };
    QString cIntestazione;   // part 1
    QString cCampo;          // part 2
    QString cLarghezza;      // part 3 as written
    Larghezza tipoLarghezza = Twips;
    int nLarghezza = 0;      // twips of a fixed column
    double nPercentuale = 0; // the percentage of a "%" width
    int nAllineamento = 0;   // 0 left ("S" or empty), 1 right ("D"), 2 centre ("C")
    QString cFormato;        // part 5 without its first and last character
};
// Parses a column definition; on a malformed one returns nothing and sets cErrore.
std::optional<ColonnaElenco> LeggiColonnaElenco(const QString& cSpecifica, QString* cErrore = nullptr);

// Widths in twips of the list columns for a grid nLarghezzaGriglia twips wide: fixed columns
// take their width, "-" percentages a share of the grid less 16 pixels, the other percentages
// a share of what the fixed columns leave (less 17 pixels for the scroll bar). fMisura gives
// the width in twips of a quoted width in the grid's font.
QList<int> LarghezzeColonne(const QList<ColonnaElenco>& aColonne, int nLarghezzaGriglia,
                            const std::function<int(const QString&)>& fMisura = {});

// The page's configuration, read once when the form initialises.
struct ConfigurazioneMenu {
    uint8_t nSchedeInput = 0;
    QString cComandoSchedeInput;
    QStringList aTitoliSchedaInput;           // card n at n - 1
    QList<PulsantiScheda> aPulsantiScheda;    // card n at n - 1
    uint8_t nSchedeStampa = 0;
    QList<std::optional<QString>> aTitoliSchedaStampa;   // missing element: no value
    int nIDHelp = 0;
    QStringList colMacro;
    QStringList colVariabili;
    QString cSqlSelect;    // placeholders already replaced
    QString cSqlFrom;      // placeholders become "?", their values in the lists below
    QString cSqlWhere;
    QVariantList aParametriFrom, aParametriWhere;
    bool lElenco = false;  // SqlFrom not empty
    // Only with a list:
    QStringList aChiaviRicerca;
    std::optional<QStringList> aCampiIntestazione;   // missing element: no value
    QString cTitoloElenco;
    uint8_t nColonne = 0;
    QList<ColonnaElenco> aColonne;

    // Search key 1, empty without search keys.
    QString ChiaveOrdine() const { return aChiaviRicerca.isEmpty() ? QString() : aChiaviRicerca.first(); }
    // The list statement with the order cOrdine (none when empty).
    QString SqlElenco(const QString& cOrdine) const;
    int SommaPulsanti() const;
};

// Reads the configuration. A missing required element, a count that is no number, a malformed
// strip code, column or placeholder, or a placeholder naming no global parameter is reported
// with MostraMessaggio (naming the page and the element; cTitolo is the message title) and
// gives nothing: the form stays uninitialised.
std::optional<ConfigurazioneMenu> LeggiConfigurazioneMenu(const PaginaMenu& pagina, const QString& cTitolo = QString());

// The three parts of the list statement, read again (placeholders replaced with the current
// global parameters); nothing, after a message, on a fault.
// The placeholders of FROM and WHERE are bound: "?" in the text, the values in order in the lists.
struct IstruzioneElenco {
    QString cSqlSelect, cSqlFrom, cSqlWhere;
    QVariantList aParametriFrom, aParametriWhere;
};
std::optional<IstruzioneElenco> LeggiIstruzioneElenco(const PaginaMenu& pagina, const QString& cTitolo = QString());

// "SELECT " + select + " FROM " + from [+ " WHERE " + where] [+ " ORDER BY " + order].
QString ComponiSqlElenco(const QString& cSelect, const QString& cFrom, const QString& cWhere, const QString& cOrdine);

// The field in which the search text is looked for: the first item of the key without
// " DESC"; with lSenzaTabella, a table prefix ("A.RagioneSociale") dropped.
QString CampoRicerca(const QString& cChiave, bool lSenzaTabella = false);

// ---- Placeholders ----------------------------------------------------------------------

// Text form of a global parameter's value: a Boolean is "True" or "False", an amount its
// plain machine form, a date yyyy-mm-dd, anything else its ordinary text.
QString TestoParametro(const QVariant& v);

// Replaces every cApri + name + cChiudi by the text of the global parameter name, in one pass
// from left to right: a value is never searched again, so a value that holds its own
// placeholder cannot loop. On a cApri without a later cChiudi, or a name that is no
// parameter, returns nothing and sets cErrore.
// With pParametri, each placeholder becomes a "?" bound to the parameter's value, appended to
// *pParametri in order; quotes or "#" written around the placeholder go with it.
std::optional<QString> SostituisciSegnaposti(const QString& cTesto, QChar cApri, QChar cChiudi,
                                             QString* cErrore = nullptr, QVariantList* pParametri = nullptr);

// ---- Title commands ---------------------------------------------------------------------

enum TipoComandoMenu : int { tcMenu = 0, tcGuida = 1, tcComando = 2, tcWeb = 3, tcDocumento = 4 };

struct ComandoMenu {
    int nTipo = tcMenu;
    QString cTipo;         // the four characters after "#", upper case
    QString cComando;      // keeps its case
    uint8_t nScheda = 0;   // digit cut off a "CMD:" command, 0 without one
};
// Parses a page title; nothing when it holds no "#". Any type other than the five counts as
// "MNU:".
std::optional<ComandoMenu> AnalizzaTitolo(const QString& cTitolo);

// A menu key with its argument: "GestioneBilancio_3" gives GestioneBilancio and 3.
struct ChiaveMenu {
    QString cChiave;
    int nArgomento = 0;
};
ChiaveMenu DividiChiaveMenu(const QString& cComando);

// The framework's built-in commands.
enum ComandoIncorporato : int {
    ciNessuno, ciAggiungi, ciModifica, ciSeleziona, ciScheda, ciPrecedente, ciSuccessivo, ciStampa, ciElimina,
    ciOrdine, ciRicerca, ciFiltro, ciAggiungiScheda, ciModificaScheda, ciEliminaScheda, ciRicercaFocus, ciRicercaBlur
};
// The built-in command a command text names (compared with exact case); "Scheda", "Stampa"
// and "Ordine" need nScheda 1 to 9.
ComandoIncorporato RiconosciComando(const QString& cComando, uint8_t nScheda);

// ---- Macros and variables ---------------------------------------------------------------

// What is on screen, as the built-in macros see it.
struct StatoVista {
    int nVisualizza = 0;           // 2 input card, 3 list, 4 print card
    uint8_t nSchedaInput = 255;    // from 0, 255 none
    uint8_t nSchedaStampa = 255;
};

// Value of a macro: "kx..." names from the view, names with "_" compare a global parameter
// with the text after "_" (numerically when the parameter is a number), other names are the
// parameter itself. A Boolean is written True or False; a parameter that does not exist gives
// the empty text (False for "_" names).
QString ValoreMacro(const QString& cNome, const StatoVista& stato);
// The state words of a refresh: one "macro" word per macro name, then one "var" word per
// variable name, in page order.
QStringList ParoleStatoMacro(const QStringList& colMacro, const QStringList& colVariabili, const StatoVista& stato);

// The number a text begins with, 0 when none ("2*" 2, "-20%" -20, "abc" 0).
double NumeroIniziale(const QString& cTesto);

} // namespace qv
