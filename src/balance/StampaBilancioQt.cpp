/*
 * Makes a print engine owned by the form, sets its output, then hands it to DescriviStampaBilancio
 * to describe and run.
 */
#include "balance/StampaBilancioQt.h"

#include "balance/StampaBilancio.h"
#include "stampa/MotoreStampa.h"

namespace qv {

bool StampaBilancio(const OpzioniStampaBilancio& opzioni)
{
    MotoreStampa m;
    m.FormProprietario(opzioni.pForm);
    m.Uscita(opzioni.uscita);
    return DescriviStampaBilancio(m, opzioni.lAbbreviato, opzioni.lContiZero);
}

} // namespace qv
