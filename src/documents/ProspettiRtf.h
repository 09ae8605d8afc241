#pragma once
// The notes tables of the year in line: a row of the catalogue Macro (flag FlagProspetto) and
// its rows in MacroDettagli, with the layout family TipoFunzione deciding what the ten amount
// columns mean. This file reads a table and renders it as the RTF fragment that documents
// receive for the macro [@TAB_<CodiceMacro>]: table rows and a closing paragraph, no document
// head.

#include "core/Importo.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qv {

// Layout families (Macro.TipoFunzione).
enum FamigliaProspetto : int {
    fpImporto = 11,           // current year
    fpAliquota = 12,          // a rate in percent, typed in
    fpDueAnni = 21,           // current and previous year
    fpVariazione = 31,        // the two years and their difference
    fpVariazioneInteri = 32,  // the same in whole numbers, typed in
    fpTriplo = 33,            // four fixed rows, three years before the current one
    fpMovimenti = 41,         // previous year, increases, decreases, current year
    fpScadenze = 42,          // within 12 months, after 12 months, after 5 years, total
    fpImmobilizzazioni = 51,  // the movements of a fixed-asset class and its other changes
    fpCinqueColonne = 52      // value, previous value, increases, decreases, clean-up
};

// The dates of the year in line as the tables write them.
struct DateProspetto {
    QString cFine;         // end of the year, dd/mm/yyyy
    QString cPrecedente;   // the day before the start of the year, dd/mm/yyyy
    QString cInizio;       // the start of the year, dd/mm/yyyy
    int nAnno = 0;         // the year of the end of the year
};
DateProspetto DateEsercizioProspetto();

// One row of MacroDettagli.
struct RigaProspetto {
    long nID = 0;
    int nSequenza = 0;
    QString cDescrizione;
    // Colonna1 to Colonna11; Colonna11 only in the fixed-asset family (its other changes).
    std::array<Importo, 11> aColonne{};
    int nLivello = 0;
    QString cTipo;

    Importo Colonna(int n) const { return aColonne[size_t(n - 1)]; }
};

// The catalogue row of a table.
struct TestaProspetto {
    long nID = 0;
    QString cCodice;
    QString cTitolo;
    int nColonne = 0;
    int nFunzione = 0;
    bool lGenera = false;
    bool lPresenzaRighe = false;
};

// The values of a fixed-asset row: at the start of the year (= end of the previous one) and
// at its end, after the year's movements and other changes.
Importo ValoreInizioImmobilizzazioni(const RigaProspetto& r);
Importo ValoreFineImmobilizzazioni(const RigaProspetto& r);

// The fragment of a table with these catalogue values and rows (in their order).
QString RtfProspetto(int nColonne, int nFunzione, const QString& cTitolo, const QList<RigaProspetto>& righe,
                     const DateProspetto& date);

// Reading the year database in line (dbEsercizio); errors throw ErroreDatabase.
std::optional<TestaProspetto> LeggiTestaProspetto(long nIDMacro);
// The rows of a table in ascending Sequenza (ties by ID).
QList<RigaProspetto> LeggiRigheProspetto(long nIDMacro);
// The fragment of the stored table nIDMacro; throws ErroreDatabase when it cannot be read or
// the table does not exist.
QString CreaProspettoRtf(long nIDMacro);

// The preview document of a fragment: the document head without title and marker, the
// fragment, the document end.
QString DocumentoAnteprimaProspetto(const QString& cProspettoRtf);

} // namespace qv
