#include "xbrl/TupleAree.h"

#include "xbrl/TupleIstanza.h"

namespace qv {

void ScriviCreditiCircolanteArea(IstanzaXbrl& x, const QString& db)
{
    ScriviElenchiTabella(x, QStringLiteral("AreaCreditiCircolante"), db);
}

void ScriviCreditiImmobilizzatiArea(IstanzaXbrl& x, const QString& db)
{
    ScriviElenchiTabella(x, QStringLiteral("AreaCreditiImmobilizzati"), db);
}

void ScriviDebitiArea(IstanzaXbrl& x, const QString& db)
{
    ScriviElenchiTabella(x, QStringLiteral("AreaDebiti"), db);
}

void ScriviRicaviVendite(IstanzaXbrl& x, int nTipo, const QString& db)
{
    ScriviElencoDiTipo(x, QStringLiteral("NIElenco"), nTipo, db);
}

} // namespace qv
