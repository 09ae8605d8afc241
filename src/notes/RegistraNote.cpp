/*
 * Registers each notes form under a name equal to its class name, with a factory lambda that
 * builds the form for a given owner widget, so the program can create any of these forms from its
 * name alone. The two macro pickers and the list of generic tables come first, then the notes
 * manager, the tables card and the paragraph editors. The tag catalogue browser is the only one
 * registered with a third argument, true.
 */
#include "notes/RegistraNote.h"

#include "notes/frmGestioneNotaIntegrativa.h"
#include "notes/frmNotaIntegrativaPersonalizzata.h"
#include "notes/frmNotaIntegrativaTestiBase.h"
#include "notes/frmParagrafiBaseNI.h"
#include "notes/frmProspettiGenerici.h"
#include "notes/frmSceltaMacro.h"
#include "notes/frmSchedaTesto.h"
#include "shell/kxComandi.h"

namespace qv {

// Each name string must match the text the program later asks for, since that string is the only
// key to the factory. The factory only constructs the form with the owner it is given and does
// nothing else.
void RegistraNote()
{
    RegistraForm(QStringLiteral("frmElencoMacro"), [](QWidget* owner) { return new frmElencoMacro(owner); });
    RegistraForm(QStringLiteral("frmPianoContiCee"), [](QWidget* owner) { return new frmPianoContiCee(owner); });
    RegistraForm(QStringLiteral("frmElencoProspettiGenerici"),
                 [](QWidget* owner) { return new frmElencoProspettiGenerici(owner); });
    RegistraForm(QStringLiteral("frmGestioneNotaIntegrativa"), [](QWidget* owner) { return new frmGestioneNotaIntegrativa(owner); });
    RegistraForm(QStringLiteral("frmProspettiGenerici"), [](QWidget* owner) { return new frmProspettiGenerici(owner); });
    RegistraForm(QStringLiteral("frmSchedaTesto"), [](QWidget* owner) { return new frmSchedaTesto(owner); });
    RegistraForm(QStringLiteral("frmParagrafiBaseNI"), [](QWidget* owner) { return new frmParagrafiBaseNI(owner); });
    RegistraForm(QStringLiteral("frmSchedaTestoBase"), [](QWidget* owner) { return new frmSchedaTestoBase(owner); });
    RegistraForm(QStringLiteral("frmNotaIntegrativaTestiBase"),
                 [](QWidget* owner) { return new frmNotaIntegrativaTestiBase(owner); });
    // The tag catalogue browser is a developers' tool.
    RegistraForm(QStringLiteral("frmNotaIntegrativaPersonalizzata"),
                 [](QWidget* owner) { return new frmNotaIntegrativaPersonalizzata(owner); }, true);
}

} // namespace qv
