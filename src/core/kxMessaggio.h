#pragma once
// Every message and question of the program goes through MostraMessaggio. The answer comes
// from the installed handler: the program's message window, or an answer script in tests.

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

using GestoreMessaggi =
    std::function<int(const QString& cMessaggio, int nStile, const QString& cTitolo, int nFontSize)>;

// Shows the message and returns the code of the button pressed.
int MostraMessaggio(const QString& cMessaggio, int nStile = 0, const QString& cTitolo = QString(),
                    int nFontSize = 0);

// Installs the handler; an empty one restores the default, which writes the message on the
// standard error and answers with the default button of the set.
void ImpostaGestoreMessaggi(GestoreMessaggi gestore);

// The result of the default button of a button-and-icon code.
int PulsantePredefinito(int nStile);

} // namespace qv
