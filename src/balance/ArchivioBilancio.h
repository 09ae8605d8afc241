#pragma once
// The balance of a year as stored in BilancioUfficiale of its year database, its one store:
// the rows of the grid read with the chart, the save in one transaction with the derived rows,
// the derived rows alone, what an import brings written and recomputed, and the readings of
// the stored amounts (one code, every row, the sums by analysis code) that the statements,
// ratios, cash flow, notes and instance use.

#include "core/kxNomiDatabase.h"
#include "balance/BilancioImportato.h"
#include "balance/TotaliBilancio.h"

#include <QHash>
#include <QString>

#include <utility>

namespace qv {

// The rows of the full layout in the grid's order, with their stored amounts (0 when the code
// has none). Throws ErroreDatabase when the chart cannot be read.
RigheBilancio LeggiRigheBilancio(const QString& cConnessione = DB_ESERCIZIO);

// Stores the rows in one transaction: rows with an empty code and rows of codes the chart no
// longer has are removed, every chart code keeps exactly one row (created empty when missing),
// each row of righe writes both amounts of its code, then the derived rows are recomputed.
// On any failure nothing is changed and the error is thrown (ErroreDatabase or another
// std::exception).
void SalvaBilancio(const RigheBilancio& righe, const QString& cConnessione = DB_ESERCIZIO);

// Recomputes the rows the user never types (receivables and payables by maturity, funds,
// write-downs and net values of the fixed assets) from the stored rows and the notes
// schedules. Inside the caller's transaction when there is one; failures are thrown.
void RicalcolaVociDerivate(const QString& cConnessione = DB_ESERCIZIO);

// The stored amount of a code for the current and the previous year; 0 when the code has no
// row, its amount is empty, or the year database is not open.
Importo ImportoBilancioAttuale(const QString& codPianoContiCee);
Importo ImportoBilancioPrecedente(const QString& codPianoContiCee);

// The stored amounts of a code on cConnessione, current and previous: the code's first row (an
// empty amount as 0); nothing when the code has no row. Throws ErroreDatabase.
std::optional<std::pair<Importo, Importo>> ImportiVoce(const QString& codPianoContiCee,
                                                       const QString& cConnessione = DB_ESERCIZIO);

// Every stored row in the store's order, its amounts as stored (an empty amount as nothing).
// Throws ErroreDatabase.
QList<std::pair<QString, ImportoVoce>> RigheImportiBilancio(const QString& cConnessione = DB_ESERCIZIO);

// An analysis code of a chart line as the line contributes to it: a leading "-" (as "-I" on a
// tax income that lowers the taxes) subtracts the line's amounts from the code's sum. The code
// without its sign, trimmed, and +1 or -1.
std::pair<QString, int> SiglaConSegno(const QString& cValore);

// The sums of both years over the chart lines by the value of their column cColonna of
// PianoContiCee (an analysis code, compared without regard to case; the key is in upper case;
// a line marked "-" subtracted, SiglaConSegno), the lines without one left out; one grouped
// query. cColonna must be a column name of the chart. Throws ErroreDatabase.
QHash<QString, std::pair<Importo, Importo>> SommeBilancioPerColonna(const QString& cColonna,
                                                                    const QString& cConnessione = DB_ESERCIZIO);

// The chart of the year database in the grid's order, for the imports that map onto it and
// the readers that join it with the stored amounts.
// Throws ErroreDatabase.
PianoConti LeggiPianoConti(const QString& cConnessione = DB_ESERCIZIO);

// The stored amounts of every code, by code in upper case (the first row of a code; an empty
// amount as nothing). Throws ErroreDatabase.
QHash<QString, ImportoVoce> LeggiImportiBilancio(const QString& cConnessione = DB_ESERCIZIO);

// An import's amounts, placed by CollocaBilancio, written inside the caller's transaction:
// every chart code keeps exactly one row (as SalvaBilancio), the years to replace are set to
// 0, then each input line takes the years it was given. Totals and derived rows are left to
// RicalcolaBilancio, once the notes they read are written. Throws ErroreDatabase.
void ScriviBilancioCollocato(const BilancioCollocato& c, const QString& cConnessione = DB_ESERCIZIO);

// Every total of the grid recomputed from the input lines, then the derived rows from them and
// from the notes, in one transaction (the caller's when there is one); the amounts tenuti then
// take the years they give, as the source gave them. Returns the amounts stored afterwards, as
// LeggiImportiBilancio. Throws ErroreDatabase.
QHash<QString, ImportoVoce> RicalcolaBilancio(const QString& cConnessione = DB_ESERCIZIO,
                                              const QList<std::pair<QString, ImportoVoce>>& tenuti = {});

// The stored amounts of both years summed by the analysis code that a column of the chart
// (SiglaFin, SiglaEco, SiglaFunz, SiglaVarie) gives each line, read in one grouped query. Codes
// compare without regard to case, as the column compares them.
class SommeAnalisi {
public:
    // Current and previous year of a code; 0 for a code no line carries.
    std::pair<Importo, Importo> Somma(const QString& cSigla) const;
    Importo Attuale(const QString& cSigla) const { return Somma(cSigla).first; }
    Importo Precedente(const QString& cSigla) const { return Somma(cSigla).second; }

private:
    friend SommeAnalisi SommePerSigla(const QString&, const QString&);
    QHash<QString, std::pair<Importo, Importo>> m_somme;
};

// The sums by analysis code of cColonna (any other name reads SiglaFin). Throws ErroreDatabase.
SommeAnalisi SommePerSigla(const QString& cColonna, const QString& cConnessione = DB_ESERCIZIO);

} // namespace qv
