// The decode rule of a grid column, run when one of its cells is confirmed.
#include "framework/cDataGridQt.h"

#include "framework/DatoScheda.h"
#include "framework/kxDecodifica.h"
#include "framework/kxDecodificaQt.h"

namespace qv {

// The grid's variant of the rule engine: its shared label shows the description, messages
// have no title.
bool cDataGrid::DecodificaColonna(DatoScheda& objDato)
{
    if (!objDato.HaRegole())
        return true;
    AmbienteDecodifica ambiente;
    if (m_etichetta)
        ambiente.etichettaGriglia = std::make_shared<EtichettaQt>(m_etichetta);
    return qv::DecodificaColonna(objDato, ambiente);
}

} // namespace qv
