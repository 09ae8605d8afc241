#pragma once
// The template-line grid without a window: the lines of a template table (TagRendi, TagLoc)
// with their stored amounts, totals by code prefix and sign, and the save of one NIUfficiale row
// per tagged line. The cash-flow statement and the finance-lease grid stand on it; each adds
// its fixed rules.

#include "core/Importo.h"
#include "core/kxFormatoNumero.h"
#include "core/kxNomiDatabase.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace qv {

// One line of a template and its two amounts (0 current year, 1 previous year).
struct RigaModello {
    QString cCodice;        // OldCodiceCee: dot-separated by level
    QString cDescrizione;
    QString cTipo;          // "M" total, "T" title, else an amount line
    QString cTag;           // empty: the line is not stored
    int nLivello = 0;
    double nSegno = 1;
    bool lDiretto = false;
    bool lIndiretto = false;
    bool lPrecedente = false;   // the line's one amount is the previous year's
    int nRigaDiretto = 0;
    int nRigaIndiretto = 0;
    std::array<Importo, 2> importi{};
    std::array<bool, 2> aVuoto{};   // the year's amount is printed blank

    bool Totale() const { return cTipo.trimmed() == QLatin1String("M"); }
    bool Titolo() const { return cTipo.trimmed() == QLatin1String("T"); }
};
using RigheModello = QList<RigaModello>;

// The index of the first line coded cCodice, -1 when none.
int IndiceCodice(const RigheModello& righe, const QString& cCodice);

// The sum a total line takes in year nAnno: every line whose code begins with the total's code
// and "." and that is no total (nor a title with lSenzaTitoli), times its sign; the whole times
// the total's own sign.
Importo SommaSottostanti(const RigheModello& righe, int nTotale, int nAnno, bool lSenzaTitoli);

// An amount times a sign factor (+1, -1 or any other factor).
Importo ConSegno(Importo n, double nSegno);

// The lines of template table cTabella whose Yes/No column cFiltro is set, in Sequenza order,
// each with the amounts of the first NIUfficiale row (lowest rowid, a row the generation computed
// only when the tag has no other) of its tag among the schedule numbers aSchede (any schedule
// when empty): one line per template row, whatever NIUfficiale holds. Throws ErroreDatabase.
RigheModello LeggiRigheModello(const QString& cTabella, const QString& cFiltro, const QList<int>& aSchede,
                               const QString& cConnessione = DB_ESERCIZIO);

// What the save writes for one tagged line: the schedule number (none: a new row takes 0, an
// existing one keeps its own) and the two amounts (none: left as stored; 0 on a new row).
struct ScritturaRiga {
    std::optional<int> nScheda;
    std::optional<Importo> nImporto;
    std::optional<Importo> nImportoPrec;
};

// In one transaction: for each tagged line the row LeggiRigheModello reads is rewritten (and
// marked as the user's), else a row is added, with what scrittura gives; then, when
// cTagConferma is not empty, the NIConferma mark of that tag is set to whether any value written
// is not 0. Returns that answer. Throws on any error, with nothing stored.
bool SalvaRigheModello(const RigheModello& righe, const std::function<ScritturaRiga(const RigaModello&)>& scrittura,
                       const QList<int>& aSchede, const QString& cTagConferma,
                       const QString& cConnessione = DB_ESERCIZIO);

// The amount of CEE code cCodice in BilancioUfficiale (the previous year's with lPrecedente);
// 0 when the code has no row.
Importo ImportoBilancio(const QString& cCodice, bool lPrecedente, const QString& cConnessione = DB_ESERCIZIO);

} // namespace qv
