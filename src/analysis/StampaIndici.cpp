#include "analysis/StampaIndici.h"

#include "analysis/StampaRiclassificato.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"
#include "core/mDittaInLinea.h"
#include "stampa/MotoreStampa.h"

#include <QDate>
#include <QLocale>

namespace qv {

namespace {

void Data(MotoreStampa& m)
{
    m.Font().Size = 7;
    m.StampaTesto(QStringLiteral("Data ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat), 2, 7, 190, true);
}

} // namespace

bool StampaIndici(const QList<RigaIndiceBilancio>& righe, const OpzioniStampaIndici& o)
{
    MotoreStampa m;
    IntestazioneStampaAnalisi(m, o.cTitolo, o.uscita, o.pForm);
    m.Font().Size = 8;
    m.Font().Bold = true;
    m.StampaTesto(QStringLiteral("Indice"), 1, 0, 10, false);
    m.StampaTesto(QStringLiteral("Formula di calcolo"), 1, 0, 80, false);
    m.StampaTesto(o.cDataAttuale, 2, 0, 180, false);
    m.StampaTesto(o.cDataPrecedente, 2, 0, 200, false);
    ChiudiIntestazioneAnalisi(m);
    m.DefinisciColonnaDati(1, false, 0, 0);
    m.DefinisciColonnaDati(2, false, 0, 0);
    m.DefinisciColonnaDati(3, true, 0, 3);
    m.DefinisciColonnaDati(4, true, 0, 3);
    m.DefinisciColonna(1, 10, 70, 1);
    m.DefinisciColonna(2, 80, 75, 1);
    bool lAvviata = false;
    if (!m.AvviaStampa(o.cTitolo, 10, 15, 0, 0, int(righe.size()), lAvviata))
        return false;
    for (int r = 1; r <= righe.size(); ++r) {
        const RigaIndiceBilancio& ri = righe[r - 1];
        m.Avanzamento(r);
        const bool lTitolo = ri.nLivello == 1;
        m.Font().Size = lTitolo ? 10 : 8;
        m.Font().Bold = lTitolo;
        if (lTitolo)
            m.StampaTesto(QStringLiteral(" "), 0, 0, 0, true);
        m.StampaColonna(1, ri.cDescrizione, false);
        m.StampaColonna(2, ri.cFormula, false);
        m.StampaTesto(ri.cTesto[0], 2, 0, 180, false);
        m.StampaTesto(ri.cTesto[1], 2, 0, 200, false);
        m.ACapo();
        if (r == 1) {
            m.ScriviCellaDati(1, QStringLiteral("Indice"));
            m.ScriviCellaDati(2, QStringLiteral("Formula di calcolo"));
            m.ScriviCellaDati(3, QStringLiteral("Bilancio al ") + o.cDataAttuale);
            m.ScriviCellaDati(4, QStringLiteral("Bilancio al ") + o.cDataPrecedente);
            m.ChiudiRigaDati();
        }
        m.ScriviCellaDati(1, ri.cDescrizione);
        m.ScriviCellaDati(2, ri.cFormula);
        m.ScriviCellaDati(3, ri.cTesto[0]);
        m.ScriviCellaDati(4, ri.cTesto[1]);
        m.ChiudiRigaDati();
        if (m.Interrotta()) {
            m.ConcludiStampa();
            return false;
        }
    }
    return m.ConcludiStampa();
}

bool StampaRol(const QList<RigaRol>& righe, QWidget* pForm, const UscitaStampa& uscita)
{
    MotoreStampa m;
    m.FormProprietario(pForm);
    m.Modalita(1);
    m.Uscita(uscita);
    m.NomeLavoro(QStringLiteral("CalcoloInteressiDeducibili"));
    m.NuovoDocumento();
    m.IniziaIntestazione();
    m.Font().Name = QStringLiteral("Arial");
    m.ACapo();
    m.Font().Bold = false;
    m.Font().Size = 8;
    m.ACapo();
    Data(m);
    m.Font().Size = 8;
    if (const auto d = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT RagioneSociale, CodiceFiscale, PartitaIva FROM DatiDitta"))) {
        const QString cPi = d->Testo(QStringLiteral("PartitaIva")), cCf = d->Testo(QStringLiteral("CodiceFiscale"));
        m.StampaTesto(d->Testo(QStringLiteral("RagioneSociale"))
                          + (!cPi.isEmpty() ? QStringLiteral(" -  P.I. ") + cPi
                                            : !cCf.isEmpty() ? QStringLiteral(" - C.F. ") + cCf : QString()),
                      6, 0, 0, true);
    }
    const QString cSede = QStringLiteral(
        "SELECT ifnull(Indirizzo, '') AS Indirizzo, iif(ifnull(Cap, '') <> '' AND ifnull(Comune, '') || ifnull(Provincia, '') <> '',"
        " Cap || ' ', ifnull(Cap, '')) || ifnull(Comune, '') || iif(ifnull(Provincia, '') <> '', ' (' || Provincia || ')', '') AS Citta"
        " FROM DatiDittaSedi ");
    auto sede = LeggiPrimaRiga(DB_ESERCIZIO, cSede + QStringLiteral("WHERE TipoSede = 1"));
    if (!sede)
        sede = LeggiPrimaRiga(DB_ESERCIZIO, cSede + QStringLiteral("ORDER BY TipoSede LIMIT 1"));
    if (sede) {
        const QString cCitta = sede->Testo(QStringLiteral("Citta"));
        m.StampaTesto(sede->Testo(QStringLiteral("Indirizzo")) + (cCitta.isEmpty() ? QString() : QStringLiteral(" - ") + cCitta),
                      6, 0, 0, true);
    }
    m.Font().Size = 10;
    m.Font().Bold = true;
    m.StampaTesto(QStringLiteral("Calcolo Interessi Deducibili"), 6, 0, 0, true);
    m.Font().Bold = false;
    m.StampaTesto(QStringLiteral("  "), 6, 0, 0, true);
    m.Font().Bold = true;
    m.StampaTesto(QStringLiteral("Conto"), 1, 0, 15, false);
    m.StampaTesto(QStringLiteral("Descrizione"), 1, 0, 45, false);
    m.StampaTesto(QStringLiteral("Importo"), 2, 0, 165, false);
    m.StampaTesto(QStringLiteral("Totale"), 2, 0, 193, false);
    m.Font().Bold = false;
    m.StampaTesto(QString(91, u'_'), 1, 0, 15, false);
    m.FineIntestazione();
    m.IniziaPiePagina();
    m.FinePiePagina();
    m.DefinisciColonna(1, 15, 20, 1);
    m.DefinisciColonna(2, 45, 90, 1);
    m.DefinisciColonna(3, 138, 27, 2);
    m.DefinisciColonna(4, 167, 27, 2);
    bool lAvviata = false;
    if (!m.AvviaStampa(QStringLiteral("Calcolo Interessi Deducibili"), -999, 15, 0, 0, 0, lAvviata))
        return false;
    for (const RigaRol& r : righe) {
        m.Font().Name = QStringLiteral("Arial");
        m.Font().Size = 10;
        m.Font().Bold = r.cTotale != QLatin1String(" ");
        m.StampaColonna(1, r.cConto, false);
        m.StampaColonna(2, r.cDescrizione, false);
        m.StampaColonna(3, r.cImporto, false);
        m.StampaColonna(4, r.cTotale, false);
        m.ACapo();
        if (m.Interrotta()) {
            m.ConcludiStampa();
            return false;
        }
    }
    m.Font().Bold = false;
    m.Font().Size = 8;
    m.StampaTesto(QStringLiteral(" "), 0, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), 0, 0, 0, true);
    m.StampaTesto(QStringLiteral("N.B.: la regola non si applica per interessi su mutui per beni strumentali"), 1, 0, 15, true);
    return m.ConcludiStampa();
}

} // namespace qv
