/*
 * Keeps one host per schedule family in a process-wide hash and sends every opening through it.
 * RegistraHostFamiglia stores the host and gives the dispatcher a factory for each distinct window
 * name of the family's members. The factory works out at call time which member and parameters a
 * command key means (AperturaDaComando), and looks the host up again, so it follows whatever host
 * is installed then. ApriMembro takes the same route for an opening from a notes row, and a family
 * with no host falls back to a static empty host.
 */
#include "notes/schedules/HostFamiglie.h"

#include "core/mDittaInLinea.h"
#include "shell/kxComandi.h"

#include <QHash>

namespace qv {

namespace {

QHash<FamigliaScheda, HostFamiglia>& Host()
{
    static QHash<FamigliaScheda, HostFamiglia> h;
    return h;
}

// True only when every parameter exists among the global parameters with an equal value; an empty
// list passes, so a line with no parameters matches whatever is set.
bool ParametriPresenti(const QList<ParametroApertura>& p)
{
    for (const ParametroApertura& a : p)
        if (!EsisteParametro(a.cNome) || LeggiParametro(a.cNome) != a.vValore)
            return false;
    return true;
}

} // namespace

void RegistraHostFamiglia(FamigliaScheda f, HostFamiglia host)
{
    // Read before the move on the next line, since host must not be used once it has been moved
    // into the hash.
    const bool lCrea = bool(host.crea);
    Host().insert(f, std::move(host));
    QStringList forms;
    // Each window name is collected once, even when several members of the family share it.
    for (const MembroScheda& m : MembriSchede())
        if (m.famiglia == f && !forms.contains(m.cForm))
            forms << m.cForm;
    for (const QString& cForm : std::as_const(forms)) {
        if (!lCrea) {
            RegistraForm(cForm, {});
            continue;
        }
        // Captures the family and the form, not the host, so each call uses the host installed at
        // that moment; gives nullptr when no member resolves or that host has no crea.
        RegistraForm(cForm, [f, cForm](QWidget* owner) -> QWidget* {
            const std::optional<AperturaMembro> a = AperturaDaComando(cForm);
            const HostFamiglia& h = HostDiFamiglia(f);
            return a && h.crea ? h.crea(*a, owner) : nullptr;
        });
    }
}

const HostFamiglia& HostDiFamiglia(FamigliaScheda f)
{
    // Returned for an unregistered family so callers always get a reference; its apri and crea are
    // empty, so ApriMembro and the factories yield nothing.
    static const HostFamiglia vuoto;
    const auto it = Host().constFind(f);
    return it == Host().constEnd() ? vuoto : *it;
}

std::optional<bool> ApriMembro(const AperturaMembro& a, QWidget* owner)
{
    if (!a.membro)
        return std::nullopt;
    const HostFamiglia& h = HostDiFamiglia(a.membro->famiglia);
    return h.apri ? h.apri(a, owner) : std::nullopt;
}

std::optional<AperturaMembro> AperturaDaComando(const QString& cForm)
{
    const QList<const VoceApertura*> voci = VociDelForm(cForm);
    // Defaults to the form's first line; value(0) gives nullptr when the form has no lines.
    const VoceApertura* v = voci.value(0);
    for (const VoceApertura* a : voci)
        if (ParametriPresenti(a->aParametri)) {
            v = a;
            break;
        }
    AperturaMembro r;
    if (v) {
        r.membro = MembroDiNome(v->cMembro);
        r.aParametri = v->aParametri;
    } else {
        // No line opens this form: its first member is taken, with no parameters.
        r.membro = MembriDelForm(cForm).value(0);
    }
    // Reached when the line names an unknown member or the form has no member.
    if (!r.membro)
        return std::nullopt;
    return r;
}

} // namespace qv
