#include "imports/DatiEsterniXml.h"

#include "companies/GestioneEsercizi.h"
#include "core/Importo.h"
#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"

namespace qv {

const QStringList& TabelleDatiEsterni()
{
    static const QStringList t = [] {
        QStringList l = TabelleDaAzzerare();
        l.removeAll(QStringLiteral("CatalogoDocumenti"));
        return l;
    }();
    return t;
}

void ScriviDatiEsterni(const EsportazioneLetta& e, const QString& cConnessione)
{
    Transazione t(cConnessione);
    for (const QString& cTabella : TabelleDatiEsterni())
        EseguiSQL(cConnessione, QStringLiteral("DELETE FROM ") + cTabella);
    const QList<QVariantList> piano =
        LeggiRighe(cConnessione, QStringLiteral("SELECT CodiceCee FROM PianoContiCEE ORDER BY CodiceCEE"));
    for (const QVariantList& r : piano) {
        const QString cCodice = r.value(0).toString();
        const std::optional<qint64> nAttuale = e.ImportoVoce(cCodice, true);
        const std::optional<qint64> nPrecedente = e.ImportoVoce(cCodice, false);
        if (!nAttuale || !nPrecedente)
            throw ErroreOperazione(QStringLiteral("Importo fuori misura per la voce ") + cCodice);
        EseguiSQL(cConnessione,
                  QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, "
                                 "ImportoAnnoPrecedente) VALUES (?, ?, ?)"),
                  {cCodice, QVariant::fromValue(Importo::DaUnita(*nAttuale)),
                   QVariant::fromValue(Importo::DaUnita(*nPrecedente))});
    }
    PassoOperazione(QStringLiteral("CaricaDatiEsterni.Bilancio"));
    t.Conferma();
}

} // namespace qv
