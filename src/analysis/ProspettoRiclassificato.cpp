/*
 * Reads the lines of a reclassified statement with the sums of their analysis codes and lays them
 * out in a grid model with subtotals and percentages. Prospetto builds each of the three
 * definitions once. LeggiProspetto joins the DescrizioniAnalisi rows with the sums that
 * SommeBilancioPerColonna returns for the statement's column. GrigliaProspetto::Carica fills the
 * twelve columns of each row, then RicalcolaTotali applies the subtotal formulas in list order and
 * the percentage passes. AggiungiColonne must run before Carica. ScegliAnno and ConfermaImporto
 * then switch the editable year and compare trial edits with the loaded amounts kept in the hidden
 * "Iniziale" columns.
 */
#include "analysis/ProspettoRiclassificato.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxFormatoNumero.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"

#include <cmath>

namespace qv {

namespace {

// Builds a formula from literal pairs, keeping the given order: F("AF", {{1, "I-IMM"}, {1,
// "I-MAT"}}) gives cRiga "AF" with two terms, which RicalcolaTotali adds left to right.
FormulaSubtotale F(const char* cRiga, std::initializer_list<QPair<int, const char*>> t)
{
    FormulaSubtotale f;
    f.cRiga = QLatin1String(cRiga);
    for (const auto& [s, c] : t)
        f.termini.append({s, QLatin1String(c)});
    return f;
}

// An empty connection name falls back to DB_ESERCIZIO; every reader below passes its argument
// through here.
QString Connessione(const QString& c) { return c.isEmpty() ? DB_ESERCIZIO : c; }

// A cell: text, value, text flags, picture, colours, font, skipped by the editor.
CellaGriglia Cl(const QString& cTesto, const QVariant& vValore = QVariant(), int nAllineamento = 0, int nIcona = -1,
                long nSfondo = coloreNessuno, long nTesto = coloreNessuno, const QString& cFont = QString(),
                bool lSaltata = false)
{
    CellaGriglia c;
    c.cTesto = cTesto;
    c.vValore = vValore;
    c.nAllineamento = nAllineamento;
    c.nIcona = nIcona;
    c.nColoreSfondo = nSfondo;
    c.nColoreTesto = nTesto;
    c.cFont = cFont;
    c.lSaltata = lSaltata;
    return c;
}

// The analysis column is one of four names: never taken from outside.
QString ColonnaSicura(const QString& cColonna)
{
    // Matches case-insensitively and returns the canonical spelling, so "siglaeco" gives
    // "SiglaEco" and any other text gives "SiglaFin". The result is spliced into SQL text with
    // arg(), so only these four names can reach a query.
    for (const char* c : {"SiglaFin", "SiglaFunz", "SiglaEco", "SiglaVarie"})
        if (cColonna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QLatin1String(c);
    return QStringLiteral("SiglaFin");
}

} // namespace

// Each definition is built on the first call by a static lambda initializer, and the returned
// reference stays valid for the life of the program. ValoreAggiunto, and any value outside the
// three cases, returns the profit and loss definition.
const DefinizioneProspetto& Prospetto(TipoProspetto tipo)
{
    static const DefinizioneProspetto fin = [] {
        DefinizioneProspetto d;
        d.tipo = TipoProspetto::Finanziario;
        d.cAnalisi = QStringLiteral("FIN");
        d.cColonna = QStringLiteral("SiglaFin");
        d.cTitolo = QStringLiteral("Stato Patrimoniale Finanziario");
        d.cNomeForm = QStringLiteral("frmStatoPatrimonialeFinanziario");
        d.cNomeDettagli = QStringLiteral("frmStatoPatrimonialeFinanziarioDettagli");
        // RicalcolaTotali evaluates these formulas in list order, reading the grid as it is at
        // that moment. A subtotal used by a later one must therefore come first: I-MAT-CS before
        // I-MAT, and AF and AC before CI. With I-MAT-NE 100 and I-MAT-FA 30, I-MAT-CS is 130 and
        // I-MAT is 130 - 30 = 100.
        d.formule = {F("I-MAT-CS", {{1, "I-MAT-NE"}, {1, "I-MAT-FA"}}),
                     F("I-MAT", {{1, "I-MAT-CS"}, {-1, "I-MAT-FA"}}),
                     F("AF", {{1, "I-IMM"}, {1, "I-MAT"}, {1, "I-FIN"}}),
                     F("AC", {{1, "M"}, {1, "LD"}, {1, "LI"}}),
                     F("CI", {{1, "AC"}, {1, "AF"}}),
                     F("MP", {{1, "MP-CS"}, {1, "MP-R"}}),
                     F("PCONS", {{1, "PCONSF"}, {1, "PCONSNF"}}),
                     F("PCORR", {{1, "PCORRF"}, {1, "PCORRNF"}}),
                     F("CF", {{1, "MP"}, {1, "PCONS"}, {1, "PCORR"}})};
        d.basi = {QStringLiteral("CI"), QStringLiteral("CF")};
        d.intestazioni = {QStringLiteral("FIN1"), QStringLiteral("FIN2")};
        d.cIntestazioneFonti = QStringLiteral("FIN2");
        // The CI pass runs from row 2 and stops before the CI row, which keeps its 100.00 from
        // basi. The CF pass starts on the row after the FIN2 heading (nPrimaRiga 0) and runs to
        // the last row.
        d.passi = {{QStringLiteral("CI"), 2, QStringLiteral("CI")}, {QStringLiteral("CF"), 0, QString()}};
        d.lBluPerLivello = true;
        d.lCodiceStretto = true;
        d.nLimiteLink = 610;
        return d;
    }();
    static const DefinizioneProspetto funz = [] {
        DefinizioneProspetto d;
        d.tipo = TipoProspetto::AreeFunzionali;
        d.cAnalisi = QStringLiteral("FUNZ");
        d.cColonna = QStringLiteral("SiglaFunz");
        d.cTitolo = QStringLiteral("Stato Patrimoniale per Aree Funzionali");
        d.cNomeForm = QStringLiteral("frmStatoPatrimonialeAreeFunzionali");
        d.cNomeDettagli = QStringLiteral("frmStatoPatrimonialeAreeFunzionaliDettagli");
        // CION is listed before CIN because CIN reads the CION just computed: CIO 500 and PO 200
        // give CION 300, and IE-O 50 then gives CIN 350.
        d.formule = {F("CION", {{1, "CIO"}, {-1, "PO"}}), F("CIN", {{1, "CION"}, {1, "IE-O"}}),
                     F("CF", {{1, "MP"}, {1, "DF"}})};
        d.basi = {QStringLiteral("CIN"), QStringLiteral("CF")};
        d.intestazioni = {QStringLiteral("FUNZ1"), QStringLiteral("FUNZ2")};
        d.cIntestazioneFonti = QStringLiteral("FUNZ2");
        d.passi = {{QStringLiteral("CIN"), 2, QStringLiteral("CIN")}, {QStringLiteral("CF"), 0, QString()}};
        d.lCodiceStretto = true;
        d.nLimiteLink = 620;
        return d;
    }();
    static const DefinizioneProspetto eco = [] {
        DefinizioneProspetto d;
        d.tipo = TipoProspetto::ValoreAggiunto;
        d.cAnalisi = QStringLiteral("ECO");
        d.cColonna = QStringLiteral("SiglaEco");
        d.cTitolo = QStringLiteral("Conto Economico Riclassificato");
        d.cNomeForm = QStringLiteral("frmContoEconomicoRiclassificato");
        d.cNomeDettagli = QStringLiteral("frmContoEconomicoRiclassificatoDettagli");
        // Each result feeds the next, along VP, VA, MOL, RO, ROGP, RGP, RL and RN, so this order
        // is required. Example: RV 1000, RA 0, PI 0, CM 400 and COE 100 give VP 1000, ECO1 500 and
        // VA 500.
        d.formule = {F("VP", {{1, "RV"}, {1, "RA"}, {1, "PI"}}),   F("ECO1", {{1, "CM"}, {1, "COE"}}),
                     F("VA", {{1, "VP"}, {-1, "ECO1"}}),           F("MOL", {{1, "VA"}, {-1, "CP"}}),
                     F("ECO2", {{1, "AMM"}, {1, "ACC"}}),          F("RO", {{1, "MOL"}, {-1, "ECO2"}}),
                     F("ECO3", {{1, "PEC"}, {1, "OEC"}}),          F("ROGP", {{1, "RO"}, {1, "ECO3"}}),
                     F("RS", {{1, "PS"}, {-1, "OS"}}),             F("RGP", {{1, "ROGP"}, {1, "RS"}}),
                     F("ECO4", {{1, "OF"}}),                       F("RL", {{1, "RGP"}, {-1, "ECO4"}}),
                     F("RN", {{1, "RL"}, {-1, "I"}})};
        d.basi = {QStringLiteral("VP")};
        // The statement has no heading row: the revenue on row 1 takes its percentage too.
        d.passi = {{QStringLiteral("VP"), 1, QStringLiteral("ECO1")}};
        // At load, rows with Sequenza 3050 or more get blank percentage cells holding a zero
        // value.
        d.nSequenzaSenzaPercentuale = 3050;
        d.nLimiteLink = 670;
        d.lStampaGrandeFinoA1 = false;
        return d;
    }();
    switch (tipo) {
    case TipoProspetto::Finanziario: return fin;
    case TipoProspetto::AreeFunzionali: return funz;
    case TipoProspetto::ValoreAggiunto: break;
    }
    return eco;
}

// A variant that already holds an Importo is used as it is. Any other value is read as a double of
// ten-thousandths and rounded to the nearest integer, so 12345.6 becomes 12346 ten-thousandths.
Importo AmmontareCalcolato(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Importo>())
        return v.value<Importo>();
    return Importo::DaDecimillesimi(std::llround(v.toDouble()));
}

QString TestoPercentuale(Importo n) { return n.Formato(2, false); }

// ---- Reading ------------------------------------------------------------------------------

QList<RigaRiclassificata> LeggiProspetto(const DefinizioneProspetto& d, const QString& cConnessione)
{
    // The sums by code from the balance store, then every line of the statement; a line no
    // account carries sums to 0.
    const QHash<QString, std::pair<Importo, Importo>> somme =
        SommeBilancioPerColonna(ColonnaSicura(d.cColonna), Connessione(cConnessione));
    QList<RigaRiclassificata> righe;
    for (const RigaCampi& r : LeggiRigheCampi(Connessione(cConnessione),
                                              QStringLiteral("SELECT Sigla, ifnull(Livello, 0) AS Livello, ifnull(Tipo, '') AS Tipo,"
                                                             " ifnull(Sequenza, 0) AS Sequenza, ifnull(Descrizione, '') AS Descrizione"
                                                             " FROM DescrizioniAnalisi WHERE Analisi = ? ORDER BY Sequenza, ID"),
                                              {d.cAnalisi})) {
        RigaRiclassificata p;
        p.cSigla = r.Testo(QStringLiteral("Sigla"));
        p.nLivello = r[QStringLiteral("Livello")].toInt();
        p.cTipo = r.Testo(QStringLiteral("Tipo"));
        p.nSequenza = r[QStringLiteral("Sequenza")].toInt();
        // Negative levels indent as level 0; level 2 gets ten blanks before the description.
        p.cDescrizione = QString(qMax(0, p.nLivello) * 5, u' ') + r.Testo(QStringLiteral("Descrizione"));
        // The sums are looked up by the upper-cased code. A code absent from the sums gives the
        // default pair, so both years read 0.
        std::tie(p.nAttuale, p.nPrecedente) = somme.value(p.cSigla.toUpper());
        righe.append(p);
    }
    return righe;
}

QList<ContoAnalisi> ContiSigla(const QString& cColonna, const QString& cSigla, bool lAncheZero, const QString& cConnessione)
{
    // All balance amounts are read once, keyed by code, and each account found by the query below
    // is then looked up with its upper-cased code.
    const QHash<QString, ImportoVoce> importi = LeggiImportiBilancio(Connessione(cConnessione));
    QList<ContoAnalisi> conti;
    // An account marked "-" under the code is listed with the sign it gives the line's sum.
    for (const RigaCampi& r : LeggiRigheCampi(Connessione(cConnessione),
                                              QStringLiteral("SELECT CodiceCee, ifnull(DenominazioneAnalisi, '') AS Denominazione,"
                                                             " trim(ifnull(%1, '')) AS Sigla FROM PianoContiCee"
                                                             " WHERE trim(ifnull(%1, '')) IN (?1, '-' || ?1)"
                                                             " ORDER BY Classe || CodiceCee")
                                                  .arg(ColonnaSicura(cColonna)),
                                              {cSigla.trimmed()})) {
        const QString cCodice = r.Testo(QStringLiteral("CodiceCee"));
        const ImportoVoce v = importi.value(cCodice.toUpper());
        const int nSegno = SiglaConSegno(r.Testo(QStringLiteral("Sigla"))).second;
        // A year with no stored amount counts as 0 before the sign is applied. A "-" account
        // holding 500 is listed as -500.
        const ContoAnalisi c{cCodice, r.Testo(QStringLiteral("Denominazione")), v.attuale.value_or(Importo()) * nSegno,
                             v.precedente.value_or(Importo()) * nSegno};
        // With lAncheZero false, an account is kept only if at least one year is non-zero.
        if (lAncheZero || !c.nAttuale.Zero() || !c.nPrecedente.Zero())
            conti.append(c);
    }
    return conti;
}

Importo SommaSigla(const QString& cColonna, const QString& cSigla, bool lAttuale, const QString& cConnessione)
{
    // Recomputes every sum of the column on each call. An unknown code gives the default pair,
    // that is 0 for either year.
    const auto s = SommeBilancioPerColonna(ColonnaSicura(cColonna), Connessione(cConnessione)).value(cSigla.toUpper());
    return lAttuale ? s.first : s.second;
}

// ---- Grid ---------------------------------------------------------------------------------

void GrigliaProspetto::AggiungiColonne(const QString& cDataAttuale, const QString& cDataPrecedente)
{
    // Columns are added in the order of the Colonna enum, starting at 1. The unnamed column is
    // colLink, and reordering these calls would break every col* index.
    m_m.Svuota(true);
    const auto col = [this](const char* cChiave, const QString& cIntestazione, int nAllineamento, bool lVisibile) {
        ColonnaGriglia c;
        c.cChiave = QLatin1String(cChiave);
        c.cIntestazione = cIntestazione;
        c.nAllineamentoIntestazione = nAllineamento;
        c.lVisibile = lVisibile;
        m_m.AggiungiColonna(c);
    };
    col("Codice", QString(), 0, false);
    col("Descrizione", QStringLiteral("Descrizione"), 0, true);
    col("AnnoAttuale", cDataAttuale + QStringLiteral(" (€)"), 1, true);
    col("PercentualeAttuale", QStringLiteral("%"), 1, true);
    col("AnnoPrecedente", cDataPrecedente, 1, true);
    col("PercentualePrecedente", QStringLiteral("%"), 1, true);
    col("Tipo", QString(), 0, false);
    col("Livello", QString(), 0, false);
    col("Segno", QString(), 0, false);
    col("", QString(), 2, true);
    col("AnnoAttualeIniziale", QString(), 0, false);
    col("AnnoPrecedenteIniziale", QString(), 0, false);
    // The current year starts as the editable one. The two flags mirror this, and Carica and
    // ScriviImportoSigla use them to pick white or grey backgrounds.
    m_m.ImpostaColonnaModificabile(colAttuale, true);
    m_m.ImpostaColonnaModificabile(colPrecedente, false);
    lAnnoAttualeInput = true;
    lAnnoPrecedenteInput = false;
}

void GrigliaProspetto::Carica(const QList<RigaRiclassificata>& righe)
{
    m_m.Svuota(false);
    int nRiga = 0;
    for (const RigaRiclassificata& r : righe) {
        // The returned row number is 1-based, which is also how RigaSigla and Percentuali count.
        nRiga = m_m.AggiungiRiga(-1, r.cSigla);
        const bool lTotale = r.cTipo == QLatin1String("M");
        // With lBluPerLivello (the financial statement), levels 0 and 1 are blue and bold.
        // Otherwise only Tipo "M" totals are.
        const bool lMarcata = m_d.lBluPerLivello ? r.nLivello < 2 : lTotale;
        const long nColore = lMarcata ? coloreBluProspetto : coloreNeroProspetto;
        const long nSfondo = lTotale ? coloreGrigioProspetto : coloreBiancoProspetto;
        // The year that is not open for input shows grey on every row, totals included.
        const auto sfondoAnno = [&](bool lInput) { return lInput ? nSfondo : coloreGrigioProspetto; };
        const auto importo = [&](Importo n, long nSfondoCella) {
            return Cl(TestoImportoGriglia(n), QVariant::fromValue(n), 2, -1, nSfondoCella, nColore, QString(), lTotale);
        };
        const bool lBase = m_d.basi.contains(r.cSigla);
        const bool lVuota = m_d.nSequenzaSenzaPercentuale > 0 && r.nSequenza >= m_d.nSequenzaSenzaPercentuale;
        const Importo nPerc = lBase ? Importo::DaUnita(100) : Importo();
        const CellaGriglia perc = Cl(lVuota ? QString() : TestoPercentuale(nPerc), QVariant::fromValue(lVuota ? Importo() : nPerc),
                                     2, -1, coloreGrigioProspetto, nColore, QString(), true);
        m_m.ImpostaCella(nRiga, colCodice, Cl(r.cSigla));
        m_m.ImpostaCella(nRiga, colDescrizione,
                         Cl(r.cDescrizione, QVariant(), 0x10 | 0x8000 | 0x10000, -1, coloreGrigioProspetto, nColore,
                            lMarcata ? cFontGrassetto : QString(), true));
        m_m.ImpostaCella(nRiga, colAttuale, importo(r.nAttuale, sfondoAnno(lAnnoAttualeInput)));
        m_m.ImpostaCella(nRiga, colPercAttuale, perc);
        m_m.ImpostaCella(nRiga, colPrecedente, importo(r.nPrecedente, sfondoAnno(lAnnoPrecedenteInput)));
        m_m.ImpostaCella(nRiga, colPercPrecedente, perc);
        // Heading rows get empty text and a zero value in their amount and percentage cells.
        // Formulas and passes therefore read them as 0.
        if (m_d.intestazioni.contains(r.cSigla)) {
            for (int c : {colAttuale, colPercAttuale, colPercPrecedente, colPrecedente}) {
                CellaGriglia v = m_m.Cella(nRiga, c);
                v.cTesto.clear();
                v.vValore = QVariant::fromValue(Importo());
                m_m.ImpostaCella(nRiga, c, v);
            }
        }
        m_m.ImpostaCella(nRiga, colTipo, Cl(r.cTipo));
        m_m.ImpostaCella(nRiga, colLivello, Cl(QString::number(r.nLivello), QVariant::fromValue(Importo::DaUnita(r.nLivello)),
                                               0x20 | 0x40000));
        m_m.ImpostaCella(nRiga, colAttualeIniziale, Cl(TestoImportoGriglia(r.nAttuale), QVariant::fromValue(r.nAttuale), 2));
        m_m.ImpostaCella(nRiga, colPrecedenteIniziale, Cl(TestoImportoGriglia(r.nPrecedente), QVariant::fromValue(r.nPrecedente), 2));
        // Detail lines carry the link to their accounts.
        m_m.ImpostaCella(nRiga, colLink, Cl(QString(), QVariant(), 0x20 | 0x40000, r.cTipo.isEmpty() ? 0 : -1, coloreNessuno,
                                            coloreNessuno, QString(), true));
        // Remembers the row of the sources heading, which a pass with nPrimaRiga 0 needs to find
        // its first row.
        if (r.cSigla == m_d.cIntestazioneFonti && !m_d.cIntestazioneFonti.isEmpty())
            nRigaFonti = nRiga;
    }
    // Runs after all rows exist, because formulas and passes find their lines by code in the grid.
    RicalcolaTotali();
}

int GrigliaProspetto::RigaSigla(const QString& cSigla) const
{
    // A linear scan from row 1. The first row with the code wins, and 0 means not found.
    for (int i = 1; i <= m_m.NumeroRighe(); ++i)
        if (m_m.Testo(i, colCodice) == cSigla)
            return i;
    return 0;
}

Importo GrigliaProspetto::LeggiImportoSigla(const QString& cSigla, bool lAttuale) const
{
    const int n = RigaSigla(cSigla);
    // An unknown code reads as 0, so a formula term naming a missing line adds nothing.
    return n ? m_m.ImportoCella(n, lAttuale ? colAttuale : colPrecedente) : Importo();
}

void GrigliaProspetto::ScriviImportoSigla(const QString& cSigla, Importo nImporto, bool lAttuale)
{
    const int n = RigaSigla(cSigla);
    // An unknown target line is skipped silently, so a formula whose cRiga is not in the grid
    // leaves no trace.
    if (!n)
        return;
    const bool lTotale = Totale(n);
    const long nSfondoRiga = lTotale ? coloreGrigioProspetto : coloreBiancoProspetto;
    const bool lInput = lAttuale ? lAnnoAttualeInput : lAnnoPrecedenteInput;
    const int c = lAttuale ? colAttuale : colPrecedente;
    CellaGriglia v = m_m.Cella(n, c);
    v.cTesto = TestoImportoGriglia(nImporto);
    v.vValore = QVariant::fromValue(nImporto);
    v.nAllineamento = 2;
    v.nColoreSfondo = lInput ? nSfondoRiga : coloreGrigioProspetto;
    // Totals are written blue, other lines black, whatever lBluPerLivello says.
    v.nColoreTesto = lTotale ? coloreBluProspetto : coloreNeroProspetto;
    m_m.ImpostaCella(n, c, v);
}

void GrigliaProspetto::RicalcolaTotali()
{
    // Both years of a formula are written before the next formula is read. Terms use the current
    // cell values, including trial edits and earlier results.
    for (const FormulaSubtotale& f : m_d.formule) {
        for (bool lAttuale : {true, false}) {
            Importo n;
            for (const auto& [nSegno, cSigla] : f.termini) {
                if (nSegno < 0)
                    n -= LeggiImportoSigla(cSigla, lAttuale);
                else
                    n += LeggiImportoSigla(cSigla, lAttuale);
            }
            ScriviImportoSigla(f.cRiga, n, lAttuale);
        }
    }
    // Percentages are computed only after every subtotal, so their bases are the final totals.
    for (const PassoPercentuale& p : m_d.passi)
        for (bool lAttuale : {true, false})
            Percentuali(p, lAttuale);
}

void GrigliaProspetto::Percentuali(const PassoPercentuale& p, bool lAttuale)
{
    const Importo nBase = LeggiImportoSigla(p.cBase, lAttuale);
    // A zero base leaves the year's percentages as they are.
    if (nBase == Importo())
        return;
    // nPrimaRiga 2 starts on row 2, and 0 starts after the sources heading.
    int nPrima = p.nPrimaRiga;
    if (nPrima == 0) {
        // Without the sources heading the pass would overwrite the uses' percentages.
        if (nRigaFonti == 0)
            return;
        nPrima = nRigaFonti + 1;
    }
    const int nCol = lAttuale ? colPercAttuale : colPercPrecedente;
    const int nImp = lAttuale ? colAttuale : colPrecedente;
    const double dBase = nBase.ToDouble();
    const int n = m_m.NumeroRighe();
    for (int r = nPrima; r <= n; ++r) {
        // The stop row itself is not recomputed and keeps its previous percentage.
        if (!p.cStop.isEmpty() && m_m.Testo(r, colCodice) == p.cStop)
            break;
        // Example: an amount of 250 over a base of 1000 gives 25.0, written as 25.00.
        const double d = m_m.ImportoCella(r, nImp).ToDouble() / dBase * 100.0;
        // A percentage beyond the range of an amount is left as it is.
        if (!std::isfinite(d) || std::fabs(d) > 1e13)
            continue;
        // The exact ratio is rounded once, to two decimals, before it is stored and formatted.
        const Importo v = Arrotonda(Importo::DaDouble(d), 2);
        CellaGriglia c = m_m.Cella(r, nCol);
        c.cTesto = TestoPercentuale(v);
        c.vValore = QVariant::fromValue(v);
        c.nAllineamento = 2;
        c.nColoreSfondo = coloreGrigioProspetto;
        c.nColoreTesto = Totale(r) ? coloreBluProspetto : coloreNeroProspetto;
        m_m.ImpostaCella(r, nCol, c);
    }
}

void GrigliaProspetto::ScegliAnno(int nColonna, const QString& cDataAttuale, const QString& cDataPrecedente)
{
    // Clicks on other columns change nothing.
    if (nColonna != colAttuale && nColonna != colPrecedente)
        return;
    const bool lAttuale = nColonna == colAttuale;
    // The "(€)" suffix follows the editable year, so exactly one header carries it.
    m_m.ImpostaIntestazione(colAttuale, cDataAttuale + (lAttuale ? QStringLiteral(" (€)") : QString()));
    m_m.ImpostaIntestazione(colPrecedente, cDataPrecedente + (lAttuale ? QString() : QStringLiteral(" (€)")));
    m_m.ImpostaColonnaModificabile(colAttuale, lAttuale);
    m_m.ImpostaColonnaModificabile(colPrecedente, !lAttuale);
    for (int i = 1; i <= m_m.NumeroRighe(); ++i) {
        // Totals keep their grey background in both years.
        if (Totale(i))
            continue;
        m_m.ImpostaColoreSfondo(i, colAttuale, lAttuale ? coloreBiancoProspetto : coloreGrigioProspetto);
        m_m.ImpostaColoreSfondo(i, colPrecedente, lAttuale ? coloreGrigioProspetto : coloreBiancoProspetto);
    }
    lAnnoAttualeInput = lAttuale;
    lAnnoPrecedenteInput = !lAttuale;
}

void GrigliaProspetto::ConfermaImporto(int nRiga, int nColonna, Importo nValore)
{
    if (nColonna != colAttuale && nColonna != colPrecedente)
        return;
    const bool lAttuale = nColonna == colAttuale;
    // The loaded amount is kept in the hidden column, which later edits never touch.
    const Importo nIniziale = m_m.ImportoCella(nRiga, lAttuale ? colAttualeIniziale : colPrecedenteIniziale);
    CellaGriglia c = m_m.Cella(nRiga, nColonna);
    c.cTesto = TestoImportoGriglia(nValore);
    c.vValore = QVariant::fromValue(nValore);
    c.nAllineamento = 2;
    // Red marks a trial edit: loaded 1000 typed as 1200 turns red, and typing 1000 back turns it
    // black. Subtotals and percentages are not recomputed here.
    c.nColoreTesto = nValore == nIniziale ? coloreNeroProspetto : coloreRossoProspetto;
    c.nColoreSfondo = (lAttuale ? lAnnoAttualeInput : lAnnoPrecedenteInput) ? coloreBiancoProspetto : coloreGrigioProspetto;
    m_m.ImpostaCella(nRiga, nColonna, c);
}

} // namespace qv
