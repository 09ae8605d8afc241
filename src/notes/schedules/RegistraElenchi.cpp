/*
 * Builds the host of the list family. Both entry points first copy the opening parameters into the
 * shared parameters and look up the list definition of the member's form; the fair-value form is
 * made separately from the generic list window. Opening runs the window modally, deletes it, then
 * reads from the database whether the member holds data. It falls back to the mark passed in when
 * that read throws or gives nothing.
 */
#include "notes/schedules/RegistraElenchi.h"

#include "core/mDittaInLinea.h"
#include "notes/schedules/frmElenco.h"
#include "notes/schedules/frmSchedaValoreImmobilizzazioniFinanziarie.h"

#include <QPointer>

namespace qv {

namespace {

// The register of holdings lists the kind the row's tag asks for (0: every kind).
int FiltroPartecipazioni(const QList<ParametroApertura>& p)
{
    for (const ParametroApertura& a : p) {
        if (a.cNome != QLatin1String("Tipo"))
            continue;
        const QString c = a.vValore.toString();
        const bool l1 = c.contains(QLatin1String("Tipo=1")), l2 = c.contains(QLatin1String("Tipo=2"));
        // Exactly one of Tipo=1 and Tipo=2 selects a kind; both or neither give 0.
        return l1 == l2 ? 0 : (l1 ? 1 : 2);
    }
    return 0;
}

const QString FORM_FAIR = QStringLiteral("frmSchedaValoreImmobilizzazioniFinanziarie");

bool Fair(const AperturaMembro& a) { return a.membro && a.membro->cForm == FORM_FAIR; }

const DefinizioneElenco* Prepara(const AperturaMembro& a)
{
    for (const ParametroApertura& p : a.aParametri)
        ImpostaParametro(p.cNome, p.vValore);
    const DefinizioneElenco* d = a.membro ? DefinizioneElencoDiForm(a.membro->cForm) : nullptr;
    if (!d)
        return nullptr;
    if (d->specie == Specie::Partecipazioni)
        ImpostaParametro(QStringLiteral("FiltroPartecipazioni"), FiltroPartecipazioni(a.aParametri));
    return d;
}

} // namespace

HostFamiglia HostElenchi()
{
    HostFamiglia h;
    h.apri = [](const AperturaMembro& a, QWidget* owner) -> std::optional<bool> {
        const DefinizioneElenco* d = Prepara(a);
        if (Fair(a)) {
            // A QPointer becomes null if the window is destroyed while modal, and delete on null
            // does nothing.
            QPointer<QWidget> f = new frmSchedaValoreImmobilizzazioniFinanziarie(owner);
            frmElenco::EseguiModale(f);
            delete f.data();
            try {
                return FairConDati(LeggiParametro(QStringLiteral("Filtro")).toString());
            } catch (const std::exception&) {
                return a.lConDati;
            }
        }
        if (!d)
            return std::nullopt;
        const ContestoElenco ctx{a.nScheda, a.cValoreRiga};
        QPointer<frmElenco> f = new frmElenco(*d, ctx, owner);
        frmElenco::EseguiModale(f);
        delete f.data();
        try {
            const std::optional<bool> l = ElencoConDati(*d, ctx);
            // The closing step runs only when the data answer is known.
            if (l)
                ChiusuraElenco(*d, ctx, *l);
            return l.value_or(a.lConDati);
        } catch (const std::exception&) {
            return a.lConDati;
        }
    };
    h.crea = [](const AperturaMembro& a, QWidget* owner) -> QWidget* {
        const DefinizioneElenco* d = Prepara(a);
        if (Fair(a))
            return new frmSchedaValoreImmobilizzazioniFinanziarie(owner);
        return d ? new frmElenco(*d, ContestoElenco{a.nScheda, a.cValoreRiga}, owner) : nullptr;
    };
    return h;
}

} // namespace qv
