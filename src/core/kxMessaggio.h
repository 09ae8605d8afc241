#pragma once
// Every message and question of the program goes through MostraMessaggio. The procedure and
// the window talk through ParametriGlobali: MostraMessaggio stores the inputs, the window
// reads them at load and, when it unloads, empties them and stores the button pressed under
// "OutputFinestra". The window is reached through one handler: the program's message window,
// or an answer script in tests.

#include <QString>
#include <functional>

namespace qv {

// Results, as a standard message box numbers them.
enum RisultatoMessaggio : int {
    mrOK = 1, mrAnnulla = 2, mrInterrompi = 3, mrRiprova = 4, mrIgnora = 5, mrSI = 6, mrNO = 7
};

// Button-and-icon codes in use.
enum StileMessaggio : int {
    msOK = 0, msOKAnnulla = 1, msInterrompiRiprovaIgnora = 2, msSINOAnnulla = 3, msSINO = 4,
    msRiprovaAnnulla = 5,
    msErrore = 16, msDomanda = 32, msAttenzione = 48, msInformazione = 64,
    msSecondoPulsante = 256, msTerzoPulsante = 512
};

// The window: gets the inputs as the window reads them back from ParametriGlobali and returns
// the code of the button pressed.
using GestoreMessaggi =
    std::function<int(const QString& cMessaggio, int nStile, const QString& cTitolo, int nFontSize)>;

// Shows the message and returns the code of the button pressed.
int MostraMessaggio(const QString& cMessaggio, int nStile = 0, const QString& cTitolo = QString(),
                    int nFontSize = 0);

// Opens a document, a page or an address with its program (ApriDocumento); a failure is said
// in a message under cTitolo, with its reason. True when it was opened.
bool ApriDocumentoAvvisando(const QString& cDocumento, const QString& cTitolo = QString());

// Installs the handler; an empty one restores the default, which writes the message on the
// standard error and answers with the default button of the set.
void ImpostaGestoreMessaggi(GestoreMessaggi gestore);

// The result of the default button of a button-and-icon code.
int PulsantePredefinito(int nStile);

// Keys of ParametriGlobali used by the message window.
inline constexpr char cChiaveMessaggio[] = "MessaggioFinestra";
inline constexpr char cChiaveTitolo[] = "TitoloFinestra";
inline constexpr char cChiaveParametri[] = "ParametriFinestra";
inline constexpr char cChiaveFontSize[] = "FontSizeFinestra";
inline constexpr char cChiaveOutput[] = "OutputFinestra";

// The inputs of a message as the window reads them at load: the code as 16 bits, the font
// size as a byte with 0 (or a size that does not fit) meaning 12. Missing keys read as empty.
struct DatiFinestraMessaggio {
    QString cMessaggio;
    QString cTitolo;
    int nCodice = 0;
    int nFontSize = 12;
};
DatiFinestraMessaggio LeggiDatiFinestraMessaggio();

// The window's unload: empties the four inputs and stores nRisultato under "OutputFinestra".
void ScaricaFinestraMessaggio(int nRisultato);

} // namespace qv
