// The decode rule of a grid column, run when one of its cells is confirmed.
#include "cDataGrid.h"

#include "DatoScheda.h"

namespace qv {

// No grid column carries a decode rule yet: every cell is accepted.
bool cDataGrid::DecodificaColonna(DatoScheda& objDato)
{
    if (!objDato.HaRegole())
        return true;
    return true;
}

} // namespace qv
