#pragma once
// The official balance print sent to the preview, a printer or a PDF file.

#include "stampa/AmbienteStampa.h"

class QWidget;

namespace qv {

// What the print card of the balance form gives the print.
struct OpzioniStampaBilancio {
    bool lAbbreviato = false;   // abridged rows and "abbreviato" in the title; else full and "esteso"
    bool lContiZero = false;    // also the optional rows whose two amounts are 0
    UscitaStampa uscita = UscitaStampaPredefinita();   // preview, printer or PDF file
    QWidget* pForm = nullptr;   // owner of the print's windows
};

// Prints the balance of the year in line as stored (DescriviStampaBilancio).
bool StampaBilancio(const OpzioniStampaBilancio& opzioni);

} // namespace qv
