#pragma once
// The command dispatcher, and the registry of the forms it shows by name. Each subsystem
// registers its forms (RegistraForm("frmX", fabbrica)); a key whose form is not registered
// is reported as not available.

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace qv {

// Runs the command with key cOpzione. nScheda (a card number some callers pass) has no effect.
void EseguiOpzione(const QString& cOpzione, int nScheda = 0);
// The key of the dispatcher's table does something in this build (its form registered, its
// action installed; a developers' form counts in design mode only).
bool OpzioneDisponibile(const QString& cOpzione);

// Creates the form cNome, owned by owner (the main window, or nullptr); the form is shown by
// the caller. A factory may return nullptr when it cannot create the form.
using FabbricaForm = std::function<QWidget*(QWidget* owner)>;

// Registers (or, with an empty factory, removes) the form cNome. A form for developers only
// is available in design mode only.
void RegistraForm(const QString& cNome, FabbricaForm fabbrica, bool lSoloProgettazione = false);
bool FormRegistrato(const QString& cNome);

// The loaded instance of the form cNome, or nullptr.
QWidget* FormCaricato(const QString& cNome);
// Shows the form non-modally: a loaded one comes to the front, else a new one is created
// with the main window as owner. False when the form is not available.
bool MostraForm(const QString& cNome);
// Shows a new instance modally (owned by the main window when lConPrincipale) and unloads it
// when it closes. False when the form is not available.
bool MostraFormModale(const QString& cNome, bool lConPrincipale);
// Creates a new instance owned by owner, lets prepara set it up (its public variables), shows
// it modally and unloads it when it closes. False when the form is not available.
using PreparaForm = std::function<void(QObject* form)>;
bool MostraFormModale(const QString& cNome, QWidget* owner, const PreparaForm& prepara);

// Runs a modal form until it closes; tests install their own. An empty one restores the
// default (QDialog::exec, or an application-modal window with its own event loop).
using EsecutoreModale = std::function<void(QWidget* form)>;
void ImpostaEsecutoreModale(EsecutoreModale esecutore);

} // namespace qv
