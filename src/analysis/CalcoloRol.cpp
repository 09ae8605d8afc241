/*
 * Builds the deductible-interest worksheet against ROL. CalcolaRol works only on the six amounts
 * it is given: it derives ROL, its 30% share, the yearly increase and the capped deductible
 * interest, and lays them out as seventeen display rows. CalcolaRolEsercizio feeds it from the
 * year in line, reading each code's amounts and the denominations of the six codes, and takes the
 * year from the year's end date. The names travel as one newline-joined string whose positions
 * follow CODICI.
 */
#include "analysis/CalcoloRol.h"

#include "analysis/ProspettoRiclassificato.h"
#include "balance/ArchivioBilancio.h"
#include "core/kxFormatoNumero.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"
#include "core/mDittaInLinea.h"

#include <QHash>

namespace qv {

namespace {

// The order is a contract: CalcolaRolEsercizio joins the names in this order, and CalcolaRol reads
// them back by position (nome(2) is EC.B.08, nome(3) is EC.B.10).
const char* const CODICI[] = {"EC.A", "EC.B", "EC.B.08", "EC.B.10", "EC.C.17", "EC.C.16"};

} // namespace

Importo AumentoQuotaRol(int nAnno)
{
    if (nAnno == 2008)
        return Importo::DaUnita(10000);
    // Before 2008 the increase is the default Importo, so a 2007 year adds nothing to the maximum.
    return nAnno >= 2009 ? Importo::DaUnita(5000) : Importo();
}

EsitoRol CalcolaRol(Importo nA, Importo nB, Importo nB10, Importo nB08, Importo nC16, Importo nC17, int nAnno,
                    const QString& cNomi)
{
    EsitoRol e;
    e.nA = nA;
    e.nB = nB;
    e.nB10 = nB10;
    e.nB08 = nB08;
    e.nC16 = nC16;
    e.nC17 = nC17;
    e.nDifferenza = nA - nB;
    e.nRol = nA - nB + nB10 + nB08;
    // Worked: a ROL of 100001 gives 30000.3 before Arrotonda to 0 decimals. A negative ROL gives a
    // negative share, which lowers the maximum.
    e.nQuota = Arrotonda(Importo::DaDouble(e.nRol.ToDouble() * 30 / 100), 0);
    e.nAumento = AumentoQuotaRol(nAnno);
    // Example: a share of 30000, an increase of 5000 and C16 of 2000 give a maximum of 37000. C17
    // of 40000 is then cut to 37000, while C17 of 12000 stays whole.
    e.nMassimo = e.nAumento + e.nQuota + nC16;
    // Deductible interest is never negative, whatever the sign of the result.
    e.nDeducibili = qMax(Importo(), nC17 <= e.nMassimo ? nC17 : e.nMassimo);
    const QStringList nomi = cNomi.split(u'\n');
    // Fewer than six lines, or an empty cNomi, leave those descriptions empty rather than failing.
    const auto nome = [&](int n) { return n < nomi.size() ? nomi[n] : QString(); };
    const QString b = QStringLiteral(" ");
    const auto t = [](Importo n) { return TestoImportoGriglia(n); };
    // Rows keep a fixed layout: B10 comes before B08 here, unlike the argument order, and " "
    // fills every cell without a value.
    e.righe = {
        {"EC.A", nome(0), t(nA), b, false},
        {"EC.B", nome(1), t(nB), b, false},
        {b, QStringLiteral("Differenza"), b, t(e.nDifferenza), true},
        {"EC.B.10", nome(3), t(nB10), b, false},
        {"EC.B.08", nome(2), t(nB08), b, false},
        {b, QStringLiteral("ROL"), b, t(e.nRol), true},
        {b, b, b, b, false},
        {"EC.C.17", nome(4), b, t(nC17), true},
        {b, b, b, b, false},
        {b, QStringLiteral("Calcolo Interessi Deducibili"), b, b, true},
        {b, b, b, b, false},
        {"EC.C.16", nome(5), t(nC16), b, false},
        {b, QStringLiteral("Quota deducibile (=30% del ROL)"), t(e.nQuota), b, false},
        {b, QStringLiteral("Aumento quota deducibilità anno %1").arg(nAnno), t(e.nAumento), b, false},
        {b, QStringLiteral("Importo massimo deducibile nell'esercizio"), b, t(e.nMassimo), true},
        {b, b, b, b, false},
        {b, QStringLiteral("Importo Interessi Deducibili"), b, t(e.nDeducibili), true},
    };
    return e;
}

EsitoRol CalcolaRolEsercizio()
{
    QHash<QString, Importo> importi;
    QHash<QString, QString> nomi;
    for (const char* c : CODICI)
        if (const auto v = ImportiVoce(QLatin1String(c)))
            importi.insert(QLatin1String(c), v->first);
    // Rows arrive with the highest ID first, so for a code listed twice the last insert, the
    // lowest ID, wins.
    for (const RigaCampi& r : LeggiRigheCampi(DB_ESERCIZIO, QStringLiteral(
             "SELECT CodiceCee, Denominazione FROM PianoContiCee WHERE CodiceCee IN"
             " ('EC.A', 'EC.B', 'EC.B.08', 'EC.B.10', 'EC.C.17', 'EC.C.16') ORDER BY ID DESC")))
        nomi.insert(r.Testo(QStringLiteral("CodiceCee")), r.Testo(QStringLiteral("Denominazione")));
    QStringList l;
    for (const char* c : CODICI)
        l << nomi.value(QLatin1String(c));
    // A code with no amount from ImportiVoce reads as the default Importo.
    const auto v = [&](const char* c) { return importi.value(QLatin1String(c)); };
    // The year is that of the year's end: a year code may carry a letter ("2015A").
    const QDate d = DittaInLinea().dFineEsercizio;
    // Without a valid end date, a code whose first four characters aren't digits gives year 0,
    // hence no increase.
    const int nAnno = d.isValid() ? d.year() : DittaInLinea().cEsercizioCodice.left(4).toInt();
    return CalcolaRol(v("EC.A"), v("EC.B"), v("EC.B.10"), v("EC.B.08"), v("EC.C.16"), v("EC.C.17"), nAnno, l.join(u'\n'));
}

} // namespace qv
