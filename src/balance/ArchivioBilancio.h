#pragma once
// The balance of the year in line as stored in BilancioUfficiale of the year database: the
// rows of the grid read with the chart, the save in one transaction with the derived rows,
// the derived rows alone, and the lookups of one stored amount.

#include "core/kxNomiDatabase.h"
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

// The stored amounts of both years summed by the analysis code that a column of the chart
// (SiglaFin, SiglaEco, SiglaFunz, SiglaVarie) gives each line, read in one grouped query. Codes
// compare as the column compares them: without regard to the case of ASCII letters.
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
