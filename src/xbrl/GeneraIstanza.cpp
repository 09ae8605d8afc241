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
    // The automatic notes values are rebuilt and kept only when the whole text is assembled,
    // and only when they changed: else the year's file is not written again.
    Transazione t(db);
    const QList<QVariantList> prima = ValoriAutomaticiScritti(db);
    IstanzaXbrl x(p);
    x.ScriviIntestazioneXml();
    x.ScriviContestiUnita();
    ScriviDatiAnagrafici(x, db);
    CalcolaValoriAutomatici(db, p.lAbbreviato);
    const bool lCambiati = ValoriAutomaticiScritti(db) != prima;
    ScriviValoriBilancio(x, db);
    ScriviValoriNotaIntegrativa(x, pAvvisi, db);
    ScriviTestiNotaIntegrativa(x, QString(), db);
    ScriviTupleIstanza(x, db);
    x.ScriviChiusura();
    if (lCambiati)
        t.Conferma();
    return x;
}

} // namespace qv
