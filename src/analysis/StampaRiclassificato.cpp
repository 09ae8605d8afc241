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

using G = GrigliaProspetto;

} // namespace

// "codice fiscale - ragione sociale - R.E.A. numero"; a year without company rows gives empty
// fields rather than an error.
QString RigaDittaStampa()
{
    const auto ditta = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT CodiceFiscale, RagioneSociale FROM DatiDitta"));
    const auto cee = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ReaNumero FROM DatiDittaCee"));
    const QString cCodice = ditta ? ditta->Testo(QStringLiteral("CodiceFiscale")) : QString();
    const QString cNome = ditta ? ditta->Testo(QStringLiteral("RagioneSociale")) : QString();
    const QString cRea = cee ? cee->Testo(QStringLiteral("ReaNumero")) : QString();
    return cCodice + QStringLiteral(" - ") + cNome + QStringLiteral(" - R.E.A. ") + cRea;
}

void IntestazioneStampaAnalisi(MotoreStampa& m, const QString& cTitolo, const UscitaStampa& uscita, QWidget* pForm)
{
    m.FormProprietario(pForm);
    m.Modalita(1);
    m.OpzioneTabella(true);
    m.NomeLavoro(SoloAlfanumerici(cTitolo + DittaInLinea().cDittaCodice, true));
    m.Uscita(uscita);
    m.NuovoDocumento();
    m.IniziaIntestazione();
    m.Font().Name = QStringLiteral("Arial");
    m.ACapo();
    m.Font().Bold = false;
    m.Font().Size = 8;
    m.StampaTesto(RigaDittaStampa(), 6, 0, 0, true);
    m.ACapo();
    m.Font().Size = 7;
    m.StampaTesto(QStringLiteral("Data ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat), 2, 7, 190, true);
    m.StampaTesto(QStringLiteral(" "), 0, 0, 0, true);
    m.Font().Size = 14;
    m.StampaTesto(cTitolo, 6, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), 0, 0, 0, true);
}

void ChiudiIntestazioneAnalisi(MotoreStampa& m)
{
    m.Font().Bold = false;
    m.StampaTesto(QString(130, u'_'), 1, 0, 10, true);
    m.StampaTesto(QStringLiteral(" "), 0, 0, 0, true);
    m.FineIntestazione();
    m.IniziaPiePagina();
    m.FinePiePagina();
}

bool StampaRiclassificato(const DefinizioneProspetto& d, const ModelloGriglia& g, const OpzioniStampaRiclassificato& o)
{
    MotoreStampa m;
    IntestazioneStampaAnalisi(m, d.cTitolo, o.uscita, o.pForm);
    m.Font().Size = 8;
    m.Font().Bold = true;
    m.StampaTesto(QStringLiteral("Descrizione"), 1, 0, 10, false);
    m.StampaTesto(o.cDataAttuale, 2, 0, 145, false);
    m.StampaTesto(QStringLiteral("%"), 2, 0, 160, false);
    m.StampaTesto(o.cDataPrecedente, 2, 0, 185, false);
    m.StampaTesto(QStringLiteral("%"), 2, 0, 200, false);
    ChiudiIntestazioneAnalisi(m);

    const QStringList intestazioni = {QStringLiteral("Descrizione"), QStringLiteral("Dettaglio conti"),
                                      QStringLiteral("Bilancio al ") + o.cDataAttuale, QStringLiteral("Percentuale (%)"),
                                      QStringLiteral("Bilancio al ") + o.cDataPrecedente, QStringLiteral("Percentuale (%)")};
    for (int c = 1; c <= 6; ++c)
        m.DefinisciColonnaDati(c, c >= 3, 0, c >= 3 ? 3 : 0);
    m.DefinisciColonna(1, 30, 95, 1);
    bool lAvviata = false;
    if (!m.AvviaStampa(d.cTitolo, 10, 15, 0, 0, g.NumeroRighe(), lAvviata))
        return false;
    for (int r = 1; r <= g.NumeroRighe(); ++r) {
        m.Avanzamento(r);
        const int nLivello = int(g.ImportoCella(r, G::colLivello).Decimillesimi() / Importo::SCALA);
        const bool lGrande = d.lStampaGrandeFinoA1 ? nLivello <= 1 : nLivello == 1;
        m.Font().Size = lGrande ? 10 : 8;
        m.Font().Bold = g.Testo(r, G::colTipo) == QLatin1String("M");
        m.StampaColonna(1, QString(), false);
        m.StampaTesto(g.Testo(r, G::colDescrizione), 1, 0, 10 + 5 * nLivello, false);
        m.StampaTesto(g.Testo(r, G::colAttuale), 2, 0, 145, false);
        const auto perc = [&](int c) { return g.ImportoCella(r, c) == Importo() ? QString() : g.Testo(r, c); };
        m.StampaTesto(perc(G::colPercAttuale), 2, 0, 160, false);
        m.StampaTesto(g.Testo(r, G::colPrecedente), 2, 0, 185, false);
        m.StampaTesto(perc(G::colPercPrecedente), 2, 0, 200, true);
        if (nLivello == 1)
            m.StampaTesto(QStringLiteral(" "), 0, 0, 0, true);
        if (r == 1) {
            for (int c = 1; c <= 6; ++c)
                m.ScriviCellaDati(c, intestazioni[c - 1]);
            m.ChiudiRigaDati();
        }
        m.ScriviCellaDati(1, g.Testo(r, G::colDescrizione));
        m.ScriviCellaDati(2, QString());
        m.ScriviCellaDati(3, g.Testo(r, G::colAttuale));
        m.ScriviCellaDati(4, g.Testo(r, G::colPercAttuale));
        m.ScriviCellaDati(5, g.Testo(r, G::colPrecedente));
        m.ScriviCellaDati(6, g.Testo(r, G::colPercPrecedente));
        m.ChiudiRigaDati();
        if (o.lDettaglioConti) {
            for (const ContoAnalisi& c : ContiSigla(d.cColonna, g.Testo(r, G::colCodice), o.lZero)) {
                m.StampaColonna(1, c.cCodice + u' ' + c.cDenominazione, false);
                m.StampaTesto(TestoImporto(c.nAttuale), 2, 0, 145, false);
                m.StampaTesto(TestoImporto(c.nPrecedente), 2, 0, 185, false);
                m.ACapo();
                m.ScriviCellaDati(1, QString());
                m.ScriviCellaDati(2, c.cCodice + QStringLiteral(" - ") + c.cDenominazione);
                m.ScriviCellaDati(3, TestoImporto(c.nAttuale));
                m.ScriviCellaDati(4, QString());
                m.ScriviCellaDati(5, TestoImporto(c.nPrecedente));
                m.ScriviCellaDati(6, QString());
                m.ChiudiRigaDati();
            }
        }
        if (m.Interrotta()) {
            m.ConcludiStampa();
            return false;
        }
    }
    return m.ConcludiStampa();
}

} // namespace qv
