#include "xbrl/GeneraIstanza.h"
#include "Versione.h"

#include "core/kxDatabase.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "shell/mMenuPrincipale.h"
#include "xbrl/FattiBilancio.h"
#include "xbrl/FattiDatiAnagrafici.h"
#include "xbrl/FattiNotaIntegrativa.h"
#include "xbrl/GenerazioneXbrl.h"
#include "xbrl/TupleIstanza.h"
#include "xbrl/ValoriAutomatici.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qv {

ParametriIstanza ParametriDittaInLinea()
{
    const DittaInLineaRecord& d = DittaInLinea();
    ParametriIstanza p;
    p.lAbbreviato = d.lBilancioAbbreviato;
    p.lProgettazione = Progettazione();
    p.dInizioEsercizio = d.dInizioEsercizio;
    p.dFineEsercizio = d.dFineEsercizio;
    p.nVersioneMaggiore = QV_VERSIONE_MAGGIORE;
    p.nVersioneMinore = QV_VERSIONE_MINORE;
    p.nRevisione = QV_VERSIONE_REVISIONE;
    if (QCoreApplication::instance())
        p.dDataProgramma = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    return p;
}

QString GeneraIstanzaXbrl(const ParametriIstanza& p, const QString& db, QStringList* pAvvisi)
{
    return QString::fromUtf8(GeneraIstanzaXbrlUtf8(p, db, pAvvisi));
}

QByteArray GeneraIstanzaXbrlUtf8(const ParametriIstanza& p, const QString& db, QStringList* pAvvisi)
{
    return AssemblaIstanzaXbrl(p, db, pAvvisi).TestoUtf8();
}

IstanzaXbrl AssemblaIstanzaXbrl(const ParametriIstanza& p, const QString& db, QStringList* pAvvisi)
{
    // The whole text is read in one transaction. The automatic notes values are rebuilt in it
    // unless nothing was written to the year's file since they were last rebuilt for the same
    // layout; they are kept only when the text is complete and they changed, else the file is
    // not written again.
    Connessione& c = colDatabase(db);
    Transazione t(c);
    const SegnoFile inizio = c.Segno();
    const QString cChiave = p.lAbbreviato ? QStringLiteral("ValoriAutomaticiAbbreviato") : QStringLiteral("ValoriAutomatici");
    const bool lCalcola = c.Segni().value(cChiave) != inizio;
    IstanzaXbrl x(p);
    x.ScriviIntestazioneXml();
    x.ScriviContestiUnita();
    ScriviDatiAnagrafici(x, db);
    bool lCambiati = false;
    if (lCalcola) {
        const QList<QVariantList> prima = ValoriAutomaticiScritti(db);
        CalcolaValoriAutomatici(db, p.lAbbreviato);
        lCambiati = ValoriAutomaticiScritti(db) != prima;
    }
    ScriviValoriBilancio(x, db);
    ScriviValoriNotaIntegrativa(x, pAvvisi, db);
    ScriviTestiNotaIntegrativa(x, QString(), db);
    ScriviTupleIstanza(x, db);
    x.ScriviChiusura();
    if (lCambiati)
        t.Conferma();
    else
        t.Annulla();
    // Within a caller's transaction the values could still be undone: no mark then.
    if (lCalcola && c.LivelloTransazione() == 0)
        c.Segni()[cChiave] = {c.Segno().nScritture, inizio.nVersione};
    return x;
}

} // namespace qv
