/*
 * Describes the analysis prints on a DescrittoreStampa: the reclassified statement, the ratio
 * table and the interest worksheet. Each print writes its header first, then starts the job, then
 * prints its rows. The statement and ratio prints share a header: company line, date, title and
 * column captions, closed by a rule and a numbered footer. The worksheet builds its own header.
 * These two prints also write each row's values as data cells, with a caption row before the first
 * row. After each row an interrupted job is concluded at once and the print returns false;
 * otherwise ConcludiStampa's answer is returned at the end.
 */
#include "analysis/StampeAnalisi.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "stampa/DescrittoreStampa.h"
#include "stampa/TestiStampa.h"

namespace qv {

namespace {

using G = GrigliaProspetto;

// The right edge of the analysis prints' text (their margins are 10 mm).
constexpr int nXDestra = 200;

// A ratio's text as the grid shows it (negatives already in brackets), the euro sign of a
// margin written as the prints write the currency.
QString TestoIndice(const RigaIndiceBilancio& r, int a)
{
    // Every euro sign in the copied text is replaced; the row's own text is left unchanged.
    return QString(r.cTesto[a]).replace(QStringLiteral("€"), QLatin1String(cValutaStampa));
}

// An amount of the interest worksheet (its text) as the prints write it; a blank stays blank.
QString ImportoRolStampa(const QString& cTesto)
{
    // Any text DaTesto does not read as an amount, a caption for example, is printed as it stands.
    const std::optional<Importo> n = Importo::DaTesto(cTesto);
    return n ? TestoImportoStampa(*n) : cTesto;
}

// An amount cell of the statement grid: empty on headings, else its value.
QString ImportoGriglia(const ModelloGriglia& g, int r, int c)
{
    // A cell whose text is only spaces prints nothing, even when ImportoCella would give a value.
    return g.Testo(r, c).trimmed().isEmpty() ? QString() : TestoImportoStampa(g.ImportoCella(r, c));
}

} // namespace

QString RigaDittaStampa()
{
    // Either query may find no row. The missing parts are then passed as empty strings to
    // RigaDittaIntestazione.
    const auto ditta = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT CodiceFiscale, RagioneSociale FROM DatiDitta"));
    const auto cee = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT ReaNumero FROM DatiDittaCee"));
    const QString cCodice = ditta ? ditta->Testo(QStringLiteral("CodiceFiscale")) : QString();
    const QString cNome = ditta ? ditta->Testo(QStringLiteral("RagioneSociale")) : QString();
    const QString cRea = cee ? TestoNumeroRea((*cee)[QStringLiteral("ReaNumero")]) : QString();
    return RigaDittaIntestazione(cCodice, cNome, cRea);
}

namespace {

// A new document whose header opens with an empty line, the font then regular Arial of 8 points.
void InizioIntestazione(DescrittoreStampa& m, const QString& cLavoro)
{
    m.Modalita(1);
    m.NomeLavoro(cLavoro);
    m.NuovoDocumento();
    m.IniziaIntestazione();
    m.Font().Name = QStringLiteral("Arial");
    m.ACapo();
    m.Font().Bold = false;
    m.Font().Size = 8;
}

} // namespace

void IntestazioneStampaAnalisi(DescrittoreStampa& m, const QString& cTitolo)
{
    m.OpzioneTabella(true);
    // The job name is the title followed by the company code, reduced by SoloAlfanumerici.
    InizioIntestazione(m, SoloAlfanumerici(cTitolo + DittaInLinea().cDittaCodice, true));
    m.StampaTesto(RigaDittaStampa(), AllineaCentrato, 0, 0, true);
    m.ACapo();
    m.Font().Size = 7;
    m.StampaTesto(QStringLiteral("Data ") + DataStampa(Oggi()), AllineaFinoX, 7, 190, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.Font().Size = 14;
    m.StampaTesto(cTitolo, AllineaCentrato, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
}

void ChiudiIntestazioneAnalisi(DescrittoreStampa& m)
{
    m.Font().Bold = false;
    // The rule starts at x 10 with width nXDestra - 10, so it ends at the right edge. The
    // worksheet's rule is built the same way, from 15 to 193.
    m.Filetto(10, nXDestra - 10, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.FineIntestazione();
    // The numbered footer is set only after the header is closed.
    PiePaginaNumerata(m);
}

bool DescriviStampaRiclassificato(DescrittoreStampa& m, const DefinizioneProspetto& d, const ModelloGriglia& g,
                                  const OpzioniRiclassificato& o)
{
    IntestazioneStampaAnalisi(m, d.cTitolo);
    m.Font().Size = 8;
    m.Font().Bold = true;
    // The captions sit where the amounts below are aligned: the current year up to 145, its % up
    // to 160, the previous year up to 185 and its % up to 200.
    m.StampaTesto(QStringLiteral("Descrizione"), AllineaDaX, 0, 10, false);
    m.StampaTesto(o.cDataAttuale, AllineaFinoX, 0, 145, false);
    m.StampaTesto(QStringLiteral("%"), AllineaFinoX, 0, 160, false);
    m.StampaTesto(o.cDataPrecedente, AllineaFinoX, 0, 185, false);
    m.StampaTesto(QStringLiteral("%"), AllineaFinoX, 0, 200, false);
    ChiudiIntestazioneAnalisi(m);

    const QStringList intestazioni = {QStringLiteral("Descrizione"), QStringLiteral("Dettaglio conti"),
                                      QStringLiteral("Bilancio al ") + o.cDataAttuale, QStringLiteral("Percentuale (%)"),
                                      QStringLiteral("Bilancio al ") + o.cDataPrecedente, QStringLiteral("Percentuale (%)")};
    // Columns 3 to 6 hold amounts and percentages and are defined differently from the two text
    // columns.
    for (int c = 1; c <= 6; ++c)
        m.DefinisciColonnaDati(c, c >= 3, 0, c >= 3 ? 3 : 0);
    // Column 1 is the band for account details, from x 30 and 95 wide. Line descriptions use the
    // level columns below.
    m.DefinisciColonna(1, 30, 95, 1);
    // The description of a line of level n wraps in a band of its own, clear of the amounts.
    constexpr int nColonnaDescrizione = 10, nLivelli = 8, nFineDescrizione = 120;
    // Level n starts at 10 + 5n and is 110 - 5n wide, so every band ends at nFineDescrizione,
    // before the first amount at 145. Example: level 2 is column 12, from 20 with width 100.
    for (int n = 0; n < nLivelli; ++n)
        m.DefinisciColonna(nColonnaDescrizione + n, 10 + 5 * n, nFineDescrizione - 10 - 5 * n, 1);
    bool lAvviata = false;
    // The row count feeds the engine's progress. A job that does not start returns false before
    // any row.
    if (!m.AvviaStampa(d.cTitolo, 10, 15, 0, 0, g.NumeroRighe(), lAvviata))
        return false;
    for (int r = 1; r <= g.NumeroRighe(); ++r) {
        m.Avanzamento(r);
        // The level is kept in the grid as an amount; its raw units divided by Importo::SCALA give
        // the whole level.
        const int nLivello = int(g.ImportoCella(r, G::colLivello).Decimillesimi() / Importo::SCALA);
        // Rows of type M are totals and print bold.
        const bool lTotale = g.Testo(r, G::colTipo) == QLatin1String("M");
        // A result above the lines of level 1 prints no smaller than they do.
        const bool lGrande = (lTotale && nLivello <= 1) || (d.lStampaGrandeFinoA1 ? nLivello <= 1 : nLivello == 1);
        // Example: with lStampaGrandeFinoA1, levels 0 and 1 print at 10 points. Without it only
        // level 1 does, plus totals of level 0.
        m.Font().Size = lGrande ? 10 : 8;
        m.Font().Bold = lTotale;
        // Column 1 is left empty on statement lines. The description goes into its level's band,
        // and levels above 7 share the last band.
        m.StampaColonna(1, QString(), false);
        m.StampaColonna(nColonnaDescrizione + qBound(0, nLivello, nLivelli - 1), g.Testo(r, G::colDescrizione), false);
        m.StampaTesto(ImportoGriglia(g, r, G::colAttuale), AllineaFinoX, 0, 145, false);
        // A percentage equal to the default Importo prints blank; otherwise it prints with 2
        // decimals.
        const auto perc = [&](int c) {
            return g.ImportoCella(r, c) == Importo() ? QString() : TestoImportoStampa(g.ImportoCella(r, c), 2);
        };
        m.StampaTesto(perc(G::colPercAttuale), AllineaFinoX, 0, 160, false);
        m.StampaTesto(ImportoGriglia(g, r, G::colPrecedente), AllineaFinoX, 0, 185, false);
        m.StampaTesto(perc(G::colPercPrecedente), AllineaFinoX, 0, 200, false);
        // A line with its accounts under it stays on their page.
        if (o.lDettaglioConti)
            m.TieniConSeguente();
        m.NuovaLinea();
        // A blank line follows each level-1 line.
        if (nLivello == 1)
            m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
        // The data export gets its caption row once, just before the first line's values.
        if (r == 1) {
            for (int c = 1; c <= 6; ++c)
                m.ScriviCellaDati(c, intestazioni[c - 1]);
            m.ChiudiRigaDati();
        }
        m.ScriviCellaDati(1, g.Testo(r, G::colDescrizione));
        // Column 2 stays empty on statement lines and holds the account on detail lines.
        m.ScriviCellaDati(2, QString());
        m.ScriviCellaDati(3, g.Testo(r, G::colAttuale));
        m.ScriviCellaDati(4, g.Testo(r, G::colPercAttuale));
        m.ScriviCellaDati(5, g.Testo(r, G::colPrecedente));
        m.ScriviCellaDati(6, g.Testo(r, G::colPercPrecedente));
        m.ChiudiRigaDati();
        if (o.lDettaglioConti) {
            // ContiSigla gives the accounts under the line's code for the statement's column.
            for (const ContoAnalisi& c : ContiSigla(d.cColonna, g.Testo(r, G::colCodice), o.lZero)) {
                // The account is printed in column 1's band as code and name, but exported into
                // column 2 joined with " - ".
                m.StampaColonna(1, c.cCodice + u' ' + c.cDenominazione, false);
                m.StampaTesto(TestoImportoStampa(c.nAttuale), AllineaFinoX, 0, 145, false);
                m.StampaTesto(TestoImportoStampa(c.nPrecedente), AllineaFinoX, 0, 185, false);
                m.ACapo();
                m.ScriviCellaDati(1, QString());
                m.ScriviCellaDati(2, c.cCodice + QStringLiteral(" - ") + c.cDenominazione);
                // Exported amounts use the grid's text form, printed ones the print form.
                m.ScriviCellaDati(3, TestoImportoGriglia(c.nAttuale));
                m.ScriviCellaDati(4, QString());
                m.ScriviCellaDati(5, TestoImportoGriglia(c.nPrecedente));
                m.ScriviCellaDati(6, QString());
                m.ChiudiRigaDati();
            }
        }
        // A stopped job is still concluded, but the print reports false.
        if (m.Interrotta()) {
            m.ConcludiStampa();
            return false;
        }
    }
    return m.ConcludiStampa();
}

bool DescriviStampaIndici(DescrittoreStampa& m, const QList<RigaIndiceBilancio>& righe, const QString& cTitolo,
                          const QString& cDataAttuale, const QString& cDataPrecedente)
{
    IntestazioneStampaAnalisi(m, cTitolo);
    m.Font().Size = 8;
    m.Font().Bold = true;
    // Description from x 10 and formula from 80. The two years are right-aligned up to 180 and
    // 200, where the values below end.
    m.StampaTesto(QStringLiteral("Indice"), AllineaDaX, 0, 10, false);
    m.StampaTesto(QStringLiteral("Formula di calcolo"), AllineaDaX, 0, 80, false);
    m.StampaTesto(cDataAttuale, AllineaFinoX, 0, 180, false);
    m.StampaTesto(cDataPrecedente, AllineaFinoX, 0, 200, false);
    ChiudiIntestazioneAnalisi(m);
    m.DefinisciColonnaDati(1, false, 0, 0);
    m.DefinisciColonnaDati(2, false, 0, 0);
    m.DefinisciColonnaDati(3, true, 0, 3);
    m.DefinisciColonnaDati(4, true, 0, 3);
    // Description from 10 and 68 wide, formula from 80 and 75 wide, both ending before the amounts
    // aligned up to 180.
    m.DefinisciColonna(1, 10, 68, 1);
    m.DefinisciColonna(2, 80, 75, 1);
    bool lAvviata = false;
    if (!m.AvviaStampa(cTitolo, 10, 15, 0, 0, int(righe.size()), lAvviata))
        return false;
    for (int r = 1; r <= righe.size(); ++r) {
        const RigaIndiceBilancio& ri = righe[r - 1];
        m.Avanzamento(r);
        // Level-1 rows are group headings: 10-point bold, with a blank line before them.
        const bool lTitolo = ri.nLivello == 1;
        m.Font().Size = lTitolo ? 10 : 8;
        m.Font().Bold = lTitolo;
        if (lTitolo)
            m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
        m.StampaColonna(1, ri.cDescrizione, false);
        m.StampaColonna(2, ri.cFormula, false);
        m.StampaTesto(TestoIndice(ri, 0), AllineaFinoX, 0, 180, false);
        m.StampaTesto(TestoIndice(ri, 1), AllineaFinoX, 0, 200, false);
        // A group's heading goes onto the page of its first ratio.
        if (lTitolo)
            m.TieniConSeguente();
        m.ACapo();
        if (r == 1) {
            m.ScriviCellaDati(1, QStringLiteral("Indice"));
            m.ScriviCellaDati(2, QStringLiteral("Formula di calcolo"));
            m.ScriviCellaDati(3, QStringLiteral("Bilancio al ") + cDataAttuale);
            m.ScriviCellaDati(4, QStringLiteral("Bilancio al ") + cDataPrecedente);
            m.ChiudiRigaDati();
        }
        m.ScriviCellaDati(1, ri.cDescrizione);
        m.ScriviCellaDati(2, ri.cFormula);
        // The export keeps the ratio text as computed, euro sign included; only the printed text
        // converts it.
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

bool DescriviStampaRol(DescrittoreStampa& m, const QList<RigaRol>& righe)
{
    // This print builds its own header: the company line with VAT number or tax code, the seat's
    // address, and an empty footer.
    InizioIntestazione(m, QStringLiteral("CalcoloInteressiDeducibili"));
    m.ACapo();
    m.Font().Size = 7;
    m.StampaTesto(QStringLiteral("Data ") + DataStampa(Oggi()), AllineaFinoX, 7, 190, true);
    m.Font().Size = 8;
    if (const auto d = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT RagioneSociale, CodiceFiscale, PartitaIva FROM DatiDitta"))) {
        const QString cPi = d->Testo(QStringLiteral("PartitaIva")).trimmed();
        const QString cCf = d->Testo(QStringLiteral("CodiceFiscale")).trimmed();
        // The company name is followed by the VAT number, or the tax code when there is no VAT
        // number, or nothing when both are empty.
        m.StampaTesto(d->Testo(QStringLiteral("RagioneSociale"))
                          + (!cPi.isEmpty() ? QStringLiteral(" - P.I. ") + cPi
                                            : !cCf.isEmpty() ? QStringLiteral(" - C.F. ") + cCf : QString()),
                      AllineaCentrato, 0, 0, true);
    }
    // The city joins postcode, town and province. The postcode is followed by a space only when a
    // town or province follows, and the province is bracketed. Example: Cap 12345, Comune X and
    // Provincia Y give "12345 X (Y)".
    const QString cSede = QStringLiteral(
        "SELECT ifnull(Indirizzo, '') AS Indirizzo, iif(ifnull(Cap, '') <> '' AND ifnull(Comune, '') || ifnull(Provincia, '') <> '',"
        " Cap || ' ', ifnull(Cap, '')) || ifnull(Comune, '') || iif(ifnull(Provincia, '') <> '', ' (' || Provincia || ')', '') AS Citta"
        " FROM DatiDittaSedi ");
    // The seat of type 1 is preferred, otherwise the one with the lowest TipoSede. With no seat,
    // no address line is printed.
    auto sede = LeggiPrimaRiga(DB_ESERCIZIO, cSede + QStringLiteral("WHERE TipoSede = 1"));
    if (!sede)
        sede = LeggiPrimaRiga(DB_ESERCIZIO, cSede + QStringLiteral("ORDER BY TipoSede LIMIT 1"));
    if (sede) {
        const QString cCitta = sede->Testo(QStringLiteral("Citta"));
        // The city is appended after " - " only when it is not empty.
        m.StampaTesto(sede->Testo(QStringLiteral("Indirizzo")) + (cCitta.isEmpty() ? QString() : QStringLiteral(" - ") + cCitta),
                      AllineaCentrato, 0, 0, true);
    }
    m.Font().Size = 10;
    m.Font().Bold = true;
    m.StampaTesto(QStringLiteral("Calcolo Interessi Deducibili"), AllineaCentrato, 0, 0, true);
    m.Font().Bold = false;
    m.StampaTesto(QStringLiteral("  "), AllineaCentrato, 0, 0, true);
    m.Font().Bold = true;
    m.StampaTesto(QStringLiteral("Conto"), AllineaDaX, 0, 15, false);
    m.StampaTesto(QStringLiteral("Descrizione"), AllineaDaX, 0, 45, false);
    m.StampaTesto(QStringLiteral("Importo"), AllineaFinoX, 0, 165, false);
    m.StampaTesto(QStringLiteral("Totale"), AllineaFinoX, 0, 193, false);
    m.Font().Bold = false;
    // The underline under the column titles, on their line.
    m.Filetto(15, 193 - 15, true);
    m.FineIntestazione();
    // The footer is left empty, unlike the numbered one of the other two prints.
    m.IniziaPiePagina();
    m.FinePiePagina();
    // Columns follow the captions: account from 15, description from 45, and amounts ending at 165
    // and 194 under Importo and Totale.
    m.DefinisciColonna(1, 15, 20, 1);
    m.DefinisciColonna(2, 45, 90, 1);
    m.DefinisciColonna(3, 138, 27, 2);
    m.DefinisciColonna(4, 167, 27, 2);
    bool lAvviata = false;
    if (!m.AvviaStampa(QStringLiteral("Calcolo Interessi Deducibili"), -999, 15, 0, 0, 0, lAvviata))
        return false;
    for (const RigaRol& r : righe) {
        // The font is set again on every row: bold unless cTotale is a single space.
        m.Font().Name = QStringLiteral("Arial");
        m.Font().Size = 10;
        m.Font().Bold = r.cTotale != QLatin1String(" ");
        m.StampaColonna(1, r.cConto, false);
        m.StampaColonna(2, r.cDescrizione, false);
        m.StampaColonna(3, ImportoRolStampa(r.cImporto), false);
        m.StampaColonna(4, ImportoRolStampa(r.cTotale), false);
        m.ACapo();
        if (m.Interrotta()) {
            m.ConcludiStampa();
            return false;
        }
    }
    m.Font().Bold = false;
    m.Font().Size = 8;
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    // The closing note follows two blank 8-point lines, after the last row.
    m.StampaTesto(QStringLiteral("N.B.: la regola non si applica per interessi su mutui per beni strumentali"), AllineaDaX, 0, 15, true);
    return m.ConcludiStampa();
}

} // namespace qv
