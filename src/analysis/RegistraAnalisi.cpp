/*
 * Registers the analysis windows by name, each with a factory that builds it on the given owner
 * widget: five plain forms, then the cash-flow statement as a grid form whose factory also
 * receives the opening request and whether a menu opened it.
 */
#include "analysis/RegistraAnalisi.h"

#include "analysis/frmIndici.h"
#include "analysis/frmProspettoRiclassificato.h"
#include "analysis/frmRol.h"
#include "shell/kxComandi.h"
#include "analysis/frmRendiconto.h"
#include "notes/schedules/RegistraGriglia.h"

namespace qv {

void RegistraAnalisi()
{
    RegistraForm(QStringLiteral("frmStatoPatrimonialeFinanziario"),
                 [](QWidget* owner) { return new frmStatoPatrimonialeFinanziario(owner); });
    RegistraForm(QStringLiteral("frmStatoPatrimonialeAreeFunzionali"),
                 [](QWidget* owner) { return new frmStatoPatrimonialeAreeFunzionali(owner); });
    RegistraForm(QStringLiteral("frmContoEconomicoRiclassificato"),
                 [](QWidget* owner) { return new frmContoEconomicoRiclassificato(owner); });
    RegistraForm(QStringLiteral("frmIndici"), [](QWidget* owner) { return new frmIndici(owner); });
    RegistraForm(QStringLiteral("frmRol"), [](QWidget* owner) { return new frmRol(owner); });
    // MetodoApertura receives the opening request together with the direct-method schedule number,
    // and its result is passed to frmRendiconto along with the menu flag.
    RegistraFormGriglia(QStringLiteral("Rendiconto"), [](const AperturaMembro& a, bool lAperturaDaMenu, QWidget* owner) -> QWidget* {
        return new frmRendiconto(MetodoApertura(a, SCHEDA_RENDICONTO_DIRETTO_NI), lAperturaDaMenu, owner);
    });
}

} // namespace qv
