/*
 * Registers the hosts of the movement and line families; both share one opener and differ only in
 * which window their factory builds from the form's definition.
 */
#include "notes/schedules/RegistraMovimentiRighe.h"

#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/frmSchedaMovimenti.h"
#include "notes/schedules/frmSchedaRighe.h"
#include "shell/kxComandi.h"

namespace qv {

namespace {

// Sets the member's parameters, shows its window modally (the dispatcher's factory makes it)
// and gives back the mark the window left when it closed.
std::optional<bool> Apri(const AperturaMembro& a, QWidget* owner)
{
    for (const ParametroApertura& p : a.aParametri)
        ImpostaParametro(p.cNome, p.vValore);
    // Rows valued by CEE code pass that code to the window as a dynamic property.
    const bool lAperto = MostraFormModale(a.membro->cForm, owner, [&a](QObject* f) {
        if (a.membro->valore == ValoreRiga::CodiceCee)
            f->setProperty("cGaranzieCodiceCee", a.cValoreRiga);
    });
    if (!lAperto)
        return std::nullopt;
    // The answer is the global mark the window left, read after it closed.
    return SchedaConDati();
}

QWidget* CreaMovimenti(const AperturaMembro& a, QWidget* owner)
{
    const DefinizioneMovimenti* d = DefinizioneMovimentiDelForm(a.membro->cForm);
    // A form without a movement definition gives no window.
    return d ? new frmSchedaMovimenti(d->tipo, owner) : nullptr;
}

QWidget* CreaRighe(const AperturaMembro& a, QWidget* owner)
{
    const DefinizioneRighe* d = DefinizioneRigheDelForm(a.membro->cForm);
    return d ? new frmSchedaRighe(d->tipo, owner) : nullptr;
}

} // namespace

void RegistraHostMovimentiRighe()
{
    RegistraHostFamiglia(FamigliaScheda::Movimenti, {Apri, CreaMovimenti});
    RegistraHostFamiglia(FamigliaScheda::Righe, {Apri, CreaRighe});
}

} // namespace qv
