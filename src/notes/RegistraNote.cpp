#include "notes/RegistraNote.h"

#include "notes/frmSceltaMacro.h"
#include "shell/kxComandi.h"

namespace qv {

void RegistraNote()
{
    RegistraForm(QStringLiteral("frmElencoMacro"), [](QWidget* owner) { return new frmElencoMacro(owner); });
    RegistraForm(QStringLiteral("frmPianoContiCee"), [](QWidget* owner) { return new frmPianoContiCee(owner); });
    RegistraForm(QStringLiteral("frmElencoProspettiGenerici"),
                 [](QWidget* owner) { return new frmElencoProspettiGenerici(owner); });
}

} // namespace qv
