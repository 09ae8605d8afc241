/*
 * Registers the companies forms with the shell by name, and adds the start-up routine that takes
 * up company operations left unfinished. Each registration pairs a form name with a factory that
 * builds the form on the given owner widget. The three code-list forms share the class
 * frmTipoElenco, and each receives the name it was registered under.
 */
#include "companies/RegistraAziende.h"

#include "companies/GestioneAziende.h"
#include "companies/frmApriAzienda.h"
#include "companies/frmApriEsercizio.h"
#include "companies/frmAziendaDatiAnagrafici.h"
#include "companies/frmAziendaDatiCee.h"
#include "companies/frmEliminaAzienda.h"
#include "companies/frmEliminaEsercizio.h"
#include "companies/frmNuovaAzienda.h"
#include "companies/frmNuovoEsercizio.h"
#include "companies/frmSalvaConNomeAzienda.h"
#include "companies/frmTipoElenco.h"
#include "core/kxAvvio.h"
#include "shell/kxComandi.h"

namespace qv {

namespace {
// Builds the factory for form class F. The name must be Latin-1 text, and the factory itself
// ignores it.
template <class F>
void Registra(const char* cNome)
{
    // The lambda captures nothing, so every call builds a new F on the owner it is passed.
    RegistraForm(QString::fromLatin1(cNome), [](QWidget* owner) { return new F(owner); });
}
} // namespace

void RegistraAziende()
{
    // RiprendiOperazioniAziende is handed to the start-up list here, so it runs at program start
    // like the other resume routines.
    AggiungiRipresaAvvio(RiprendiOperazioniAziende);
    Registra<frmApriAzienda>("frmApriAzienda");
    Registra<frmApriEsercizio>("frmApriEsercizio");
    Registra<frmNuovaAzienda>("frmNuovaAzienda");
    Registra<frmNuovoEsercizio>("frmNuovoEsercizio");
    Registra<frmEliminaAzienda>("frmEliminaAzienda");
    Registra<frmEliminaEsercizio>("frmEliminaEsercizio");
    Registra<frmSalvaConNomeAzienda>("frmSalvaConNomeAzienda");
    Registra<frmAziendaDatiAnagrafici>("frmAziendaDatiAnagrafici");
    Registra<frmAziendaDatiCee>("frmAziendaDatiCee");
    // These three names map to one class, which needs its name at construction, so the generic
    // Registra template cannot be used for them.
    for (const char* c : {"frmTipoSede", "frmTipoMansione", "frmAteco2007"}) {
        const QString cNome = QLatin1String(c);
        // cNome is captured by value, so each factory keeps its own name after the loop moves on.
        RegistraForm(cNome, [cNome](QWidget* owner) { return new frmTipoElenco(cNome, owner); });
    }
}

} // namespace qv
