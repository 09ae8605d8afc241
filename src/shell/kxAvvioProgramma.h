#pragma once
// Start-up and orderly shutdown with the program's windows: the main window, the what's-new
// page, the splash, the dispatcher, and the forms that must close before the program ends.

#include "core/kxAvvio.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QTranslator;

namespace qv {

class frmMain;

// What start-up asks of the windows, on the real main window.
class FinestreProgramma : public FinestreAvvio {
public:
    explicit FinestreProgramma(frmMain& principale) : m_principale(principale) {}
    void MostraPrincipale() override;
    void MostraNovita() override;
    // The about box as splash window; it closes once the main window is enabled, at the end of
    // start-up.
    void MostraSplash() override;
    void AbilitaPrincipale(bool lAbilita) override;
    void EseguiOpzione(const QString& cOpzione) override;

private:
    frmMain& m_principale;
    QPointer<QWidget> m_splash;
};

// Qt's own texts (file and print dialogs, standard buttons) in Italian, from the system's Qt
// translations. The translator installed (owned by the application), or nullptr when the
// translations are not installed.
QTranslator* CaricaTraduzioniQt();

// Shows the window maximised in front of the others (a later copy of the program asked for it).
void PortaInPrimoPiano(QWidget* finestra);

// Closes every visible window but the main window; a form asks to save a modified card in its
// own closing. False when one of them refused to close (the user cancelled).
bool ScaricaForm();

// The orderly shutdown used by every exit: closes the forms (a form that refuses stops it
// here, with nothing else closed), saves the recent companies, closes the company (it stays
// remembered) and the shared connections, records the regular end, closes the main window and
// ends the program. True when the program is shutting down; repeated calls do nothing more.
bool ChiudiProgramma();

// Wires the shutdown into the main window (its closing asks the forms first, and a refusal
// keeps it open) and the dispatcher's "Esci".
void InstallaChiusuraProgramma(frmMain& principale);
// What ends the program once the main window is closed (the application's event loop); tests
// leave it empty.
void ImpostaTerminaProgramma(std::function<void()> f);

// Start-up on the main window. Termina: the program has been shut down orderly and must end.
EsitoAvvio AvviaProgramma(frmMain& principale);

} // namespace qv
