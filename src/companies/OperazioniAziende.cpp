#include "companies/OperazioniAziende.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"

namespace qv {

ConnessioneStudio::ConnessioneStudio()
{
    if (DatabaseAperto(DB_DATI_STUDIO))
        return;
    if (!ApriDatabase(pDati, QStringLiteral("DatiStudio"), DB_DATI_STUDIO))
        throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio delle aziende"));
    m_lAperta = true;
}

ConnessioneStudio::~ConnessioneStudio()
{
    if (m_lAperta && DatabaseAperto(DB_DATI_STUDIO))
        ChiudiDatabase(DB_DATI_STUDIO, false);
}

} // namespace qv
