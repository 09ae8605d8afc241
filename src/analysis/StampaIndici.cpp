/*
 * Each print creates a print engine, attaches it to the owning form and the chosen output, and
 * passes it to the matching describing function of StampeAnalisi, returning that function's
 * result.
 */
#include "analysis/StampaIndici.h"

#include "stampa/MotoreStampa.h"

namespace qv {

bool StampaIndici(const QList<RigaIndiceBilancio>& righe, const OpzioniStampaIndici& o)
{
    MotoreStampa m;
    m.FormProprietario(o.pForm);
    m.Uscita(o.uscita);
    return DescriviStampaIndici(m, righe, o.cTitolo, o.cDataAttuale, o.cDataPrecedente);
}

bool StampaRol(const QList<RigaRol>& righe, QWidget* pForm, const UscitaStampa& uscita)
{
    MotoreStampa m;
    m.FormProprietario(pForm);
    m.Uscita(uscita);
    return DescriviStampaRol(m, righe);
}

} // namespace qv
