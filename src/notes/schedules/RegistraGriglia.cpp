/*
 * Keeps the grid factories in a static map keyed by member name and installs them as the
 * GrigliaModello host. Apri seeds SchedaConDati with the mark passed in, shows the member's form
 * modally with AperturaDaNote raised, and returns what the window left in SchedaConDati. Crea
 * hands the factory the inverse of that flag.
 */
#include "notes/schedules/RegistraGriglia.h"

#include "core/mConfermaScheda.h"
#include "notes/schedules/frmLocazione.h"
#include "shell/kxComandi.h"
#include "core/mDittaInLinea.h"

#include <QHash>

namespace qv {

namespace {

QHash<QString, FabbricaGriglia>& Fabbriche()
{
    static QHash<QString, FabbricaGriglia> f;
    return f;
}

// Set while the notes open a member: the window then is not the menu's.
bool& AperturaDaNote()
{
    static bool l = false;
    return l;
}

QWidget* Crea(const AperturaMembro& a, QWidget* owner)
{
    const FabbricaGriglia f = Fabbriche().value(a.membro ? a.membro->cNome : QString());
    return f ? f(a, !AperturaDaNote(), owner) : nullptr;
}

std::optional<bool> Apri(const AperturaMembro& a, QWidget* owner)
{
    // Members with no registered factory are not opened.
    if (!a.membro || !Fabbriche().contains(a.membro->cNome))
        return std::nullopt;
    for (const ParametroApertura& p : a.aParametri)
        ImpostaParametro(p.cNome, p.vValore);
    SchedaConDati() = a.lConDati;
    AperturaDaNote() = true;
    const bool lAperto = MostraFormModale(a.membro->cForm, owner, {});
    // The flag is lowered right after the modal call, so windows created later count as opened
    // from the menu.
    AperturaDaNote() = false;
    if (!lAperto)
        return std::nullopt;
    return SchedaConDati();
}

} // namespace

// A second registration for the same member replaces the first.
void RegistraFormGriglia(const QString& cMembro, FabbricaGriglia f) { Fabbriche().insert(cMembro, std::move(f)); }

int MetodoApertura(const AperturaMembro& a, int nAltro)
{
    for (const ParametroApertura& p : a.aParametri)
        if (p.cNome == QLatin1String("Metodo"))
            return p.vValore.toInt();
    return nAltro;
}

void RegistraGriglie()
{
    RegistraFormGriglia(QStringLiteral("Locazione"), [](const AperturaMembro& a, bool lMenu, QWidget* owner) -> QWidget* {
        return new frmLocazione(MetodoApertura(a, SCHEDA_LOCAZIONE_PATRIMONIO), lMenu, owner);
    });
    RegistraHostFamiglia(FamigliaScheda::GrigliaModello, HostFamiglia{Apri, Crea});
}

} // namespace qv
