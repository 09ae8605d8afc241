/*
 * Works out the balance aggregates, the ratios built on them and the HTML that shows both. A fixed
 * table defines each aggregate as a signed sum of analysis codes from one column, or of other
 * aggregates. CalcoloAggregati evaluates an aggregate for both years at once; it loads each
 * column's sums once and memoises each aggregate, so one instance serves a whole page. Ratios come
 * from a second fixed table, which CalcolaIndici pairs with the rows the database lists for a
 * group. The detail and page functions turn aggregates and ratios into HTML fragments and a filled
 * template.
 */
#include "analysis/IndiciBilancio.h"

#include "analysis/ProspettoRiclassificato.h"
#include "balance/ArchivioBilancio.h"
#include "core/kxFormatoNumero.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"

#include <QByteArray>
#include <QHash>

#include <cmath>
#include <utility>

namespace qv {

namespace {

// A component of an aggregate: a code summed in the aggregate's column, or another aggregate.
struct Componente {
    // A negative sign makes Valore subtract the component. The detail rows ignore the sign and
    // show the component's own amounts.
    int nSegno;
    // True when cCodice names another aggregate of the table. False when it is an analysis code
    // summed in the owning aggregate's column.
    bool lAggregato;
    const char* cCodice;
};

struct Aggregato {
    const char* cCodice;
    const char* cColonna;       // the column of its bare codes
    const char* cIntestazione;  // the code whose description heads the detail ("" a fixed text)
    QList<Componente> valore;   // the value, in order
    QList<Componente> righe;    // the rows of the detail, in order
};

// Both helpers default to sign +1; pass -1 to subtract.
constexpr Componente S(const char* c, int n = 1) { return {n, false, c}; }
constexpr Componente A(const char* c, int n = 1) { return {n, true, c}; }

const QList<Aggregato>& Aggregati()
{
    // Each aggregate with an empty column holds only aggregate components, so column "" is never
    // queried. AF adds I-MAT-CS (I-MAT-FA plus I-MAT-NE) and then subtracts I-MAT-FA: with 40 and
    // 60 it counts 100 - 40 = 60. Codes such as LI or MP name both an aggregate and the bare code
    // it sums.
    static const QList<Aggregato> a = {
        {"AF", "SiglaFin", "AF", {S("I-IMM"), A("I-MAT-CS"), S("I-MAT-FA", -1), S("I-FIN")},
         {S("I-IMM"), A("I-MAT-CS"), S("I-MAT-FA"), S("I-FIN")}},
        {"AC", "SiglaFin", "AC", {S("LI"), S("LD"), S("M")}, {S("M"), S("LD"), S("LI")}},
        {"CI", "", "CI", {A("AF"), A("AC")}, {A("AF"), A("AC")}},
        {"M", "SiglaFin", "M", {S("M")}, {S("M")}},
        {"Liquidita", "SiglaFin", "", {S("LI"), S("LD")}, {S("LD"), S("LI")}},
        {"PCONS", "SiglaFin", "PCONS", {S("PCONSNF"), S("PCONSF")}, {S("PCONSF"), S("PCONSNF")}},
        {"PCORR", "SiglaFin", "PCORR", {S("PCORRNF"), S("PCORRF")}, {S("PCORRF"), S("PCORRNF")}},
        {"CF", "", "CF", {A("PCORR"), A("PCONS"), A("MP")}, {A("MP"), A("PCONS"), A("PCORR")}},
        {"MP-R", "SiglaFin", "MP-R", {S("MP-R")}, {S("MP-R")}},
        {"I-MAT-FA", "SiglaFin", "I-MAT-FA", {S("I-MAT-FA")}, {S("I-MAT-FA")}},
        {"I-MAT-CS", "SiglaFin", "I-MAT-CS", {S("I-MAT-FA"), S("I-MAT-NE")}, {S("I-MAT-NE"), S("I-MAT-FA")}},
        {"PCONSF", "SiglaFin", "PCONS", {S("PCONSF")}, {S("PCONSF")}},
        {"PCORRF", "SiglaFin", "PCORR", {S("PCORRF")}, {S("PCORRF")}},
        {"LI", "SiglaFin", "LI", {S("LI")}, {S("LI")}},
        {"OF", "SiglaEco", "OF", {S("OF")}, {S("OF")}},
        {"RV", "SiglaEco", "RV", {S("RV")}, {S("RV")}},
        {"VP", "SiglaEco", "VP", {S("PI"), S("RA"), S("RV")}, {S("RV"), S("RA"), S("PI")}},
        {"PEC", "SiglaEco", "PEC", {S("PEC")}, {S("PEC")}},
        {"MP", "SiglaFunz", "MP", {S("MP")}, {S("MP")}},
        {"ECO1", "SiglaEco", "ECO1", {S("COE"), S("CM")}, {S("CM"), S("COE")}},
        {"VA", "", "VA", {A("VP"), A("ECO1", -1)}, {A("VP"), A("ECO1")}},
        {"MOL", "SiglaEco", "MOL", {A("VA"), S("CP", -1)}, {A("VA"), S("CP")}},
        {"ECO2", "SiglaEco", "ECO2", {S("ACC"), S("AMM")}, {S("AMM"), S("ACC")}},
        {"RO", "", "RO", {A("MOL"), A("ECO2", -1)}, {A("MOL"), A("ECO2")}},
        {"ECO3", "SiglaEco", "ECO3", {S("OEC"), S("PEC")}, {S("PEC"), S("OEC")}},
        {"ROGP", "", "ROGP", {A("RO"), A("ECO3")}, {A("RO"), A("ECO3")}},
        {"RS", "SiglaEco", "RS", {S("PS"), S("OS", -1)}, {S("PS"), S("OS")}},
        {"RGP", "", "RGP", {A("ROGP"), A("RS")}, {A("ROGP"), A("RS")}},
        {"RL", "", "RL", {A("RGP"), A("OF", -1)}, {A("RGP"), A("OF")}},
        {"RN", "SiglaEco", "RN", {A("RL"), S("I", -1)}, {A("RL"), S("I")}},
        {"CION", "SiglaFunz", "CION", {S("CIO"), S("PO", -1)}, {S("CIO"), S("PO")}},
        {"CIN", "SiglaFunz", "CIN", {A("CION"), S("IE-O")}, {A("CION"), S("IE-O")}},
        {"DF", "SiglaFunz", "DF", {S("DF")}, {S("DF")}},
        {"OP", "SiglaVarie", "OP", {S("OP")}, {S("OP")}},
    };
    return a;
}

// Linear search of the static table. The pointer stays valid for the program's life; an unknown
// code gives null.
const Aggregato* CercaAggregato(const QString& c)
{
    for (const Aggregato& a : Aggregati())
        if (c == QLatin1String(a.cCodice))
            return &a;
    return nullptr;
}

using Anni = std::pair<Importo, Importo>;   // current, previous

// The aggregates of the year in line, both years at once: each column's sums by analysis code
// read in one query when first needed, each aggregate worked out once.
class CalcoloAggregati {
public:
    Anni Valore(const Aggregato& a)
    {
        // Memoised by code, so an aggregate used by others is summed once per instance (VA serves
        // MOL, and MOL serves RO).
        const auto it = m_valori.constFind(a.cCodice);
        if (it != m_valori.constEnd())
            return *it;
        Anni n;
        // Components are folded in table order, each year on its own: RO = MOL - ECO2 subtracts
        // ECO2 in both years.
        for (const Componente& c : a.valore) {
            const Anni v = ValoreComponente(a, c);
            if (c.nSegno < 0) {
                n.first -= v.first;
                n.second -= v.second;
            } else {
                n.first += v.first;
                n.second += v.second;
            }
        }
        m_valori.insert(a.cCodice, n);
        return n;
    }
    Anni Valore(const QString& cCodice)
    {
        const Aggregato* a = CercaAggregato(cCodice);
        // An unknown code gives zero for both years rather than failing.
        return a ? Valore(*a) : Anni();
    }
    Anni ValoreComponente(const Aggregato& a, const Componente& c)
    {
        if (c.lAggregato)
            return Valore(QLatin1String(c.cCodice));
        // The first bare code of a column runs SommePerSigla for the whole column. Later codes
        // from any aggregate of that column reuse the cached sums.
        auto it = m_colonne.find(a.cColonna);
        if (it == m_colonne.end())
            it = m_colonne.insert(a.cColonna, SommePerSigla(QLatin1String(a.cColonna)));
        // The sign isn't applied here; Valore applies it. This is why Dettaglio gets unsigned
        // amounts.
        return it->Somma(QLatin1String(c.cCodice));
    }

private:
    QHash<QByteArray, SommeAnalisi> m_colonne;
    QHash<QByteArray, Anni> m_valori;
};

Importo Anno(const Anni& v, bool lAttuale) { return lAttuale ? v.first : v.second; }

using T = TipoIndice;

} // namespace

// ---- Aggregates ----------------------------------------------------------------------------

QStringList CodiciAggregati()
{
    QStringList l;
    for (const Aggregato& a : Aggregati())
        l << QLatin1String(a.cCodice);
    return l;
}

Importo ValoreAggregato(const QString& cCodice, bool lAttuale)
{
    // Each call makes a fresh calculator, so nothing is cached between calls and each call queries
    // its columns again.
    return Anno(CalcoloAggregati().Valore(cCodice), lAttuale);
}

QString DescrizioneSigla(const QString& cSigla)
{
    // ORDER BY ID makes the lowest-ID description win when a sigla has several. No row gives an
    // empty string.
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, QStringLiteral("SELECT Descrizione FROM DescrizioniAnalisi WHERE Sigla = ?"
                                                                " ORDER BY ID"),
                                  {cSigla});
    return r ? r->Testo(QStringLiteral("Descrizione")) : QString();
}

QString RigaHtml(const QString& cTesto, Importo nAttuale, Importo nPrecedente)
{
    // One row of a 90%-wide table, with cells at 70/15/15%: the text, then the current and
    // previous amounts as grid amounts.
    return QStringLiteral("<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"90%\">"
                          "    <tr>      <td width=\"70%\" class=\"TestoTitolo\">        <p align=\"left\">")
           + cTesto
           + QStringLiteral("</p>      </td>      <td width=\"15%\" class=\"TestoNormale\">        <p align=\"right\">")
           + TestoImportoGriglia(nAttuale)
           + QStringLiteral("</p>      </td>      <td width=\"15%\" class=\"TestoNormale\">        <p align=\"right\">")
           + TestoImportoGriglia(nPrecedente) + QStringLiteral("</p>      </td>    </tr>  </table></div>");
}

QString DettaglioConti(const QString& cColonna, const QString& cSigla)
{
    QString t;
    // One row per account that ContiSigla returns, labelled code - denomination, with both years'
    // amounts.
    for (const ContoAnalisi& c : ContiSigla(cColonna, cSigla))
        t += RigaHtml(c.cCodice + QStringLiteral(" - ") + c.cDenominazione, c.nAttuale, c.nPrecedente);
    return t;
}

namespace {

QString Dettaglio(const QString& cCodice, CalcoloAggregati& calcolo)
{
    const Aggregato* a = CercaAggregato(cCodice);
    if (!a)
        return {};
    // Only Liquidita has an empty heading code, so it alone gets the fixed heading instead of a
    // looked-up description.
    QString t = *a->cIntestazione ? DescrizioneSigla(QLatin1String(a->cIntestazione)) : QStringLiteral("Liquidità");
    t += QStringLiteral("<BR>");
    // Rows follow righe, not valore, and show each component unsigned. For RO, the ECO2 row shows
    // ECO2's own amount although RO subtracts it.
    for (const Componente& c : a->righe) {
        const Anni v = calcolo.ValoreComponente(*a, c);
        t += RigaHtml(DescrizioneSigla(QLatin1String(c.cCodice)), v.first, v.second);
    }
    // OP alone also lists the individual accounts behind its code.
    if (cCodice == QLatin1String("OP"))
        t += DettaglioConti(QStringLiteral("SiglaVarie"), QStringLiteral("OP"));
    return t;
}

} // namespace

QString DettaglioAggregato(const QString& cCodice)
{
    CalcoloAggregati calcolo;
    return Dettaglio(cCodice, calcolo);
}

QString FormatoMargine(Importo n) { return QStringLiteral("€ ") + TestoImportoStampa(n); }

// ---- Ratios --------------------------------------------------------------------------------

const QList<DefinizioneIndice>& TabellaIndici()
{
    // The group number 1-4 equals the position in TitoliGruppi plus one. Every aggregate named by
    // a group's ratios is in that group's AggregatiGruppo list; one left out would read as zero in
    // CalcolaIndici.
    static const QList<DefinizioneIndice> t = {
        {"RIGI", 1, T::Quoziente, {"AF"}, {"CI"}},
        {"ELA", 1, T::Quoziente, {"AC"}, {"CI"}},
        {"DISPMAG", 1, T::Quoziente, {"M"}, {"CI"}},
        {"LIQTOT", 1, T::Quoziente, {"Liquidita"}, {"CI"}},
        {"AUTO", 1, T::Quoziente, {"MP"}, {"CF"}},
        {"INDEB", 1, T::Quoziente, {"PCONS", "PCORR"}, {"CF"}},
        {"INDEBMLT", 1, T::Quoziente, {"PCONS"}, {"CF"}},
        {"INDEBBT", 1, T::Quoziente, {"PCORR"}, {"CF"}},
        {"PROCAP", 2, T::Quoziente, {"MP-R"}, {"MP"}},
        {"QuoPriStru", 2, T::Quoziente, {"MP"}, {"AF"}},
        {"MarPriStru", 2, T::Margine, {"MP"}, {"AF"}},
        {"QuoSecStru", 2, T::Quoziente, {"MP", "PCONS"}, {"AF"}},
        {"MarSecStru", 2, T::Margine, {"MP", "PCONS"}, {"AF"}},
        {"GradAmmo", 2, T::Quoziente, {"I-MAT-FA"}, {"I-MAT-CS"}},
        {"QuoIndeb", 2, T::Quoziente, {"PCONS", "PCORR"}, {"MP"}},
        {"QuoIndebFin", 2, T::Quoziente, {"PCONSF", "PCORRF"}, {"MP"}},
        {"CopCap", 2, T::Quoziente, {"MP-R"}, {"MP"}},
        {"PatNetto", 2, T::Margine, {"MP"}, {"OP"}},
        {"QuoDisp", 3, T::Quoziente, {"AC"}, {"PCORR"}},
        {"MarDisp", 3, T::Margine, {"AC"}, {"PCORR"}},
        {"QuoTes", 3, T::Quoziente, {"Liquidita"}, {"PCORR"}},
        {"MarTes", 3, T::Margine, {"Liquidita"}, {"PCORR"}},
        {"PosFinBT", 3, T::Margine, {"LI"}, {"PCORRF"}},
        {"IncOner1", 3, T::Quoziente, {"OF"}, {"RV"}},
        {"IncOner2", 3, T::Quoziente, {"OF"}, {"VP", "PEC"}},
        {"Roe", 4, T::Percentuale, {"RN"}, {"MP"}},
        {"RoeLordo", 4, T::Percentuale, {"RL"}, {"MP"}},
        {"RoeNorm", 4, T::Percentuale, {"RN", "RS"}, {"MP"}},
        {"Roi", 4, T::Percentuale, {"RO"}, {"CION"}},
        {"Rona", 4, T::Percentuale, {"RGP"}, {"CIN"}},
        {"RonaNorm", 4, T::Percentuale, {"ROGP"}, {"CIN"}},
        {"Ross", 4, T::Percentuale, {"RO"}, {"RV"}},
        {"ProdCap", 4, T::Quoziente, {"RV"}, {"CION"}},
        {"Rop", 4, T::Percentuale, {"RO"}, {"CION"}},
        {"ProdCap2", 4, T::Quoziente, {"VP"}, {"CI"}},
        {"CostoFin", 4, T::Quoziente, {"OF"}, {"DF"}},
    };
    return t;
}

const DefinizioneIndice* Indice(const QString& cSigla)
{
    for (const DefinizioneIndice& d : TabellaIndici())
        if (cSigla == QLatin1String(d.cSigla))
            return &d;
    return nullptr;
}

const QStringList& TitoliGruppi()
{
    static const QStringList t = {QStringLiteral("Composizione Impieghi e Fonti"), QStringLiteral("Indici di Solidità"),
                                  QStringLiteral("Equilibrio Finanziario"), QStringLiteral("Indici di Redditività")};
    return t;
}

// indexOf gives -1 for an unknown title, so it maps to group 0. AggregatiGruppo returns nothing
// for group 0.
int GruppoIndici(const QString& cTitolo) { return int(TitoliGruppi().indexOf(cTitolo)) + 1; }

QStringList AggregatiGruppo(int nGruppo)
{
    switch (nGruppo) {
    case 1: return {"AF", "CI", "AC", "M", "Liquidita", "MP", "PCONS", "PCORR", "CF"};
    case 2: return {"MP", "AF", "PCONS", "PCORR", "PCORRF", "PCONSF", "MP-R", "I-MAT-FA", "I-MAT-CS", "OP"};
    case 3: return {"AC", "PCORR", "Liquidita", "LI", "PCORRF", "OF", "RV", "VP", "PEC"};
    case 4: return {"MP", "RV", "VP", "RN", "RL", "RS", "RO", "CIN", "CI", "RGP", "ROGP", "CION", "DF", "OF"};
    default: return {};
    }
}

ValoreIndice CalcolaIndice(const DefinizioneIndice& d, const std::function<Importo(const QString&)>& aggregato)
{
    const auto somma = [&](const QStringList& l) {
        Importo n;
        for (const QString& c : l)
            n += aggregato(c);
        return n;
    };
    const auto testo = [&](const QStringList& l, const QString& cTra, bool lParentesi) {
        QStringList p;
        for (const QString& c : l)
            p << TestoImportoGriglia(aggregato(c));
        const QString t = p.join(cTra);
        // Only a side with more than one code gets parentheses: "(PCONS + PCORR) / CF", but "MP /
        // AF".
        return lParentesi && l.size() > 1 ? u'(' + t + u')' : t;
    };
    ValoreIndice v;
    const Importo n = somma(d.numeratore), den = somma(d.denominatore);
    // A margin needs no zero check. MarSecStru is MP + PCONS - AF, and its calculation text
    // subtracts each denominator code in turn.
    if (d.tipo == T::Margine) {
        const Importo m = n - den;
        v.lCalcolato = true;
        v.nValore = m;
        v.cTesto = FormatoMargine(m);
        v.cCalcolo = testo(d.numeratore, QStringLiteral(" + "), false) + QStringLiteral(" - ")
                     + testo(d.denominatore, QStringLiteral(" - "), false);
        return v;
    }
    // A zero denominator leaves that year's cells as the row was created.
    if (den == Importo())
        return v;
    // The exact quotient rounded once, to what the cell shows.
    const bool lPercento = d.tipo == T::Percentuale;
    const int nDecimali = lPercento ? 2 : 3;
    // Percentages are scaled by 100 and keep 2 decimals; quotients keep 3. Example: RN 50000 over
    // MP 400000 gives 12.50 for Roe, while the same pair as a quotient would give 0.125.
    const std::optional<Importo> q = QuozienteArrotondato(n, den, nDecimali, lPercento ? 100 : 1);
    if (!q)
        return {};
    v.cCalcolo = testo(d.numeratore, QStringLiteral(" + "), true) + QStringLiteral(" / ")
                 + testo(d.denominatore, QStringLiteral(" + "), true) + (lPercento ? QStringLiteral(" * 100") : QString());
    v.nValore = *q;
    v.cTesto = TestoImportoStampa(*q, nDecimali);
    v.lCalcolato = true;
    return v;
}

QList<RigaIndiceBilancio> CalcolaIndici(int nGruppo)
{
    // Index 0 holds the current year and index 1 the previous one, matching the pair's first and
    // second.
    QHash<QString, Importo> aggregati[2];
    CalcoloAggregati calcolo;
    for (const QString& c : AggregatiGruppo(nGruppo)) {
        const Anni v = calcolo.Valore(c);
        aggregati[0].insert(c, v.first);
        aggregati[1].insert(c, v.second);
    }
    QList<RigaIndiceBilancio> righe;
    const QString cSql = QStringLiteral(
        "SELECT Sigla, Descrizione, DescrizioneFormula, Tipo, Livello, Commento, Numeratore, Denominatore"
        " FROM IndiciBilancio WHERE Tipo = ? AND Livello > 0 ORDER BY Sequenza, ID");
    // Only rows of the asked group with Livello above 0 are read, in Sequenza then ID order. Their
    // Sigla picks the definition from TabellaIndici, and the table's group isn't checked against
    // Tipo.
    for (const RigaCampi& r : LeggiRigheCampi(DB_ESERCIZIO, cSql, {nGruppo})) {
        RigaIndiceBilancio ri;
        ri.cSigla = r.Testo(QStringLiteral("Sigla"));
        ri.cDescrizione = r.Testo(QStringLiteral("Descrizione"));
        ri.cFormula = r.Testo(QStringLiteral("DescrizioneFormula"));
        ri.nTipo = r[QStringLiteral("Tipo")].toInt();
        ri.nLivello = r[QStringLiteral("Livello")].toInt();
        ri.cCommento = r.Testo(QStringLiteral("Commento"));
        ri.cNumeratore = r.Testo(QStringLiteral("Numeratore"));
        ri.cDenominatore = r.Testo(QStringLiteral("Denominatore"));
        const DefinizioneIndice* d = Indice(ri.cSigla);
        for (int a = 0; a < 2; ++a) {
            // Each year starts as zero shown with 2 decimals. That text remains when the sigla has
            // no definition or the ratio isn't computed.
            ri.cTesto[a] = TestoImportoStampa(Importo(), 2);
            if (!d)
                continue;
            // Each year on its own: a zero denominator in one year leaves the other computed.
            const ValoreIndice v = CalcolaIndice(*d, [&](const QString& c) { return aggregati[a].value(c); });
            if (!v.lCalcolato)
                continue;
            ri.cTesto[a] = v.cTesto;
            ri.nValore[a] = v.nValore;
            ri.cCalcolo[a] = v.cCalcolo;
        }
        // Level-1 rows show no text in either year, though their nValore and cCalcolo stay filled.
        if (ri.nLivello == 1)
            ri.cTesto[0] = ri.cTesto[1] = QString();
        righe.append(ri);
    }
    return righe;
}

QString SviluppoCalcoli(const QString& cSigla)
{
    const DefinizioneIndice* d = Indice(cSigla);
    if (!d)
        return {};
    QStringList parti;
    CalcoloAggregati calcolo;
    // Numerator then denominator share one calculator, so each column is queried once. A code
    // without an aggregate adds an empty part, still joined with <BR>.
    for (const QStringList* l : {&d->numeratore, &d->denominatore})
        for (const QString& c : *l)
            parti << Dettaglio(c, calcolo);
    return parti.join(QStringLiteral("<BR>"));
}

// ---- Calculation page ----------------------------------------------------------------------

QString ConvertiCaratteriHtml(QString t)
{
    // Applied to the whole page: accented vowels become HTML entities, the typographic apostrophe
    // a plain one, and the euro sign "E.".
    const struct {
        const char16_t* da;
        const char* a;
    } sostituzioni[] = {{u"à", "&agrave;"}, {u"è", "&egrave;"}, {u"ì", "&igrave;"}, {u"ò", "&ograve;"},
                        {u"ù", "&ugrave;"}, {u"\u2019", "'"},  {u"€", "E."}};
    for (const auto& s : sostituzioni)
        t.replace(QString::fromUtf16(s.da), QLatin1String(s.a));
    return t;
}

QString CompilaModello(const QString& cModello, const PaginaIndice& p, const QString& cAnnoAttuale,
                       const QString& cAnnoPrecedente)
{
    QString t = cModello;
    const QString cCommento =
        p.cCommento.isEmpty() ? QStringLiteral("<BR><center>Informazione non disponibile</center>") : p.cCommento;
    const QList<QPair<const char*, QString>> segnaposti = {
        {"@Titolo@", p.cTitolo},
        {"@AnnoAttuale@", cAnnoAttuale},
        {"@AnnoPrecedente@", cAnnoPrecedente},
        {"@ValoreAttuale@", p.cValoreAttuale},
        {"@ValorePrecedente@", p.cValorePrecedente},
        {"@FormulaAttuale@", p.cFormulaAttuale},
        {"@FormulaPrecedente@", p.cFormulaPrecedente},
        {"@Commento@", cCommento},
        {"@Numeratore@", p.cNumeratore},
        {"@Denominatore@", p.cDenominatore},
        {"@Dettagli@", p.cDettagli},
    };
    // Placeholders are replaced in list order on the growing text. A value that contains the text
    // of a later placeholder is therefore replaced as well.
    for (const auto& [c, v] : segnaposti)
        t.replace(QLatin1String(c), v);
    return ConvertiCaratteriHtml(t);
}

} // namespace qv
