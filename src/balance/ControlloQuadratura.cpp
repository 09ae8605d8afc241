/*
 * Fills the summary card's captions and visibility flags from the balance rows. It looks up a
 * fixed set of codes, writes each one's description and two amounts into three consecutive labels,
 * and collects the amounts the checks need. It then derives the assets-liabilities difference, the
 * production difference and the gap between the two results, showing a warning for each year where
 * a check fails. Labels it never sets stay nullopt and keep their state on the card.
 */
#include "balance/ControlloQuadratura.h"

#include "core/kxFormatoNumero.h"

namespace qv {

EsitoQuadratura ControlloQuadratura(const RigheBilancio& righe, const QString& cDataAttuale,
                                    const QString& cDataPrecedente)
{
    EsitoQuadratura e;
    e.testi[0] = QStringLiteral("Descrizione");
    e.testi[1] = cDataAttuale;
    e.testi[2] = cDataPrecedente;

    // The rows looked for: code, first of their three labels, slot of their amounts (-1: shown only).
    struct Voce {
        const char* cCodice;
        int nEtichetta;
        int nPosto;
    };
    // EC.A writes labels 12 to 14; EC2 only shows labels 21 to 23 and takes no part in the checks.
    static constexpr Voce voci[] = {
        {"AT", 3, 0},    {"PA", 6, 1},    {"PA.A.XX", 9, 2}, {"EC.A", 12, 3},
        {"EC.B", 15, 4}, {"EC2", 21, -1}, {"E.23", 24, 5},
    };
    enum { Attivo, Passivo, RisultatoSP, Valore, Costi, RisultatoCE };
    // A code missing from the rows leaves its slot at Importo's default value.
    Importo attuale[6], precedente[6];

    // A code found twice overwrites the earlier labels and amounts: the last row wins.
    for (const RigaBilancio& r : righe) {
        for (const Voce& v : voci) {
            if (r.cCodice != QLatin1String(v.cCodice))
                continue;
            e.testi[size_t(v.nEtichetta)] = r.cDescrizione.trimmed();
            e.testi[size_t(v.nEtichetta + 1)] = TestoImportoGriglia(r.nAttuale);
            e.testi[size_t(v.nEtichetta + 2)] = TestoImportoGriglia(r.nPrecedente);
            if (v.nPosto >= 0) {
                attuale[v.nPosto] = r.nAttuale;
                precedente[v.nPosto] = r.nPrecedente;
            }
        }
    }

    // Assets against liabilities.
    const bool lSquadraAtt = attuale[Attivo] != attuale[Passivo];
    const bool lSquadraPrec = precedente[Attivo] != precedente[Passivo];
    // Absolute, so 1,000 against 1,200 shows 200 either way; label 33 takes the current year, 32
    // the previous, and 34 shows when either differs.
    e.testi[33] = TestoImportoGriglia((attuale[Attivo] - attuale[Passivo]).Assoluto());
    e.testi[32] = TestoImportoGriglia((precedente[Attivo] - precedente[Passivo]).Assoluto());
    e.visibili[33] = lSquadraAtt;
    e.visibili[32] = lSquadraPrec;
    e.visibili[34] = lSquadraAtt || lSquadraPrec;

    // Production: always shown, with its sign.
    e.testi[18] = QStringLiteral("DIFFERENZA (A - B)");
    // Signed: value 900 against costs 1,000 shows minus 100.
    e.testi[19] = TestoImportoGriglia(attuale[Valore] - attuale[Costi]);
    e.testi[20] = TestoImportoGriglia(precedente[Valore] - precedente[Costi]);
    for (int n : {18, 19, 20})
        e.visibili[size_t(n)] = true;

    // The result in the balance sheet against the result in the P&L.
    const bool lRisultatoAtt = attuale[RisultatoSP] != attuale[RisultatoCE];
    const bool lRisultatoPrec = precedente[RisultatoSP] != precedente[RisultatoCE];
    // Also absolute, label 30 for the current year and 29 for the previous; 31 shows when either
    // differs.
    e.testi[30] = TestoImportoGriglia((attuale[RisultatoSP] - attuale[RisultatoCE]).Assoluto());
    e.testi[29] = TestoImportoGriglia((precedente[RisultatoSP] - precedente[RisultatoCE]).Assoluto());
    e.visibili[30] = lRisultatoAtt;
    e.visibili[29] = lRisultatoPrec;
    e.visibili[31] = lRisultatoAtt || lRisultatoPrec;

    // The warnings, one per year.
    e.testi[27] = QStringLiteral("ATTENZIONE!!! Il bilancio al ") + cDataAttuale + QStringLiteral(" risulta squadrato");
    e.testi[28] = QStringLiteral("ATTENZIONE!!! Il bilancio al ") + cDataPrecedente + QStringLiteral(" risulta squadrato");
    // A year's warning shows when either check fails for that year; its text is set in any case.
    e.visibili[27] = lSquadraAtt || lRisultatoAtt;
    e.visibili[28] = lSquadraPrec || lRisultatoPrec;
    return e;
}

} // namespace qv
