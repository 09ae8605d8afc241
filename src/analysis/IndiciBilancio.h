#pragma once
// The balance ratios: the aggregates built from the sums by analysis code (their value for a
// year and their HTML detail), the ratios of the four groups as one table, the computation of
// a group over the rows of IndiciBilancio, and the calculation page filled from its template.

#include "core/Importo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// ---- Aggregates ----------------------------------------------------------------------------

// The aggregates, by code ("AF", "I-MAT-CS", "Liquidita", ... 34 in all).
QStringList CodiciAggregati();
// The amount of an aggregate for a year (0 for an unknown code).
Importo ValoreAggregato(const QString& cCodice, bool lAttuale);
// Its detail: the heading, "<BR>", one RigaHtml per component with both years.
QString DettaglioAggregato(const QString& cCodice);
// The rows of the chart accounts carrying cSigla in cColonna.
QString DettaglioConti(const QString& cColonna, const QString& cSigla);
// The description of an analysis code (empty when none).
QString DescrizioneSigla(const QString& cSigla);
QString RigaHtml(const QString& cTesto, Importo nAttuale, Importo nPrecedente);

// A margin in the ratio grid: the euro sign, then the amount as the prints write it: "€ (138.000)".
QString FormatoMargine(Importo n);

// ---- Ratios --------------------------------------------------------------------------------

enum class TipoIndice { Quoziente, Margine, Percentuale };

// A ratio: numerator and denominator each the sum of their aggregates (a margin is the sum of
// the numerator less the sum of the denominator).
struct DefinizioneIndice {
    const char* cSigla;
    int nGruppo;
    TipoIndice tipo;
    QStringList numeratore;
    QStringList denominatore;
};

const QList<DefinizioneIndice>& TabellaIndici();
const DefinizioneIndice* Indice(const QString& cSigla);
// The captions of the four groups (group n at n - 1) and the group of a caption (0: none).
const QStringList& TitoliGruppi();
int GruppoIndici(const QString& cTitolo);
// The aggregates the computation of a group loads.
QStringList AggregatiGruppo(int nGruppo);

// One year's result of a ratio: text and value of its cell and the calculation text. The value
// of a quotient or percentage is the exact ratio rounded once, to the decimals its text shows
// (three, two for a percentage); the text writes negatives in brackets, as the prints do.
struct ValoreIndice {
    bool lCalcolato = false;
    QString cTesto;
    Importo nValore;
    QString cCalcolo;
};
// The ratio over the aggregates of one year (a code -> amount lookup); a zero denominator of a
// quotient or percentage gives a result not computed.
ValoreIndice CalcolaIndice(const DefinizioneIndice& d, const std::function<Importo(const QString&)>& aggregato);

// A row of the ratio grid.
struct RigaIndiceBilancio {
    QString cSigla;
    QString cDescrizione;
    QString cFormula;
    int nTipo = 0;
    int nLivello = 0;
    QString cCommento;
    QString cNumeratore;
    QString cDenominatore;
    QString cTesto[2];       // current, previous
    Importo nValore[2];
    QString cCalcolo[2];
};
// The rows of a group (IndiciBilancio, Livello > 0, in sequence) with their values for both years.
QList<RigaIndiceBilancio> CalcolaIndici(int nGruppo);

// The detail of a ratio's aggregates for its calculation page (empty for an unknown code).
QString SviluppoCalcoli(const QString& cSigla);

// ---- Calculation page ----------------------------------------------------------------------

struct PaginaIndice {
    QString cTitolo, cValoreAttuale, cValorePrecedente, cCommento, cNumeratore, cDenominatore, cFormulaAttuale,
        cFormulaPrecedente, cDettagli;
};
// The template with its placeholders replaced, then ConvertiCaratteriHtml.
QString CompilaModello(const QString& cModello, const PaginaIndice& p, const QString& cAnnoAttuale,
                       const QString& cAnnoPrecedente);
QString ConvertiCaratteriHtml(QString cTesto);

} // namespace qv
