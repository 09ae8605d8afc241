#pragma once
// The cash-flow statement without a window: the lines of the direct (schedule 251) or indirect
// (252) method from TagRendi with their stored amounts, the result and taxes of the year from the
// balance sheet, the totals and their fixed rules, the check against the change in cash, the fill
// from the balance sheet and the fixed-asset schedules, the takeovers from the previous year and
// from the accounting program, and the save under schedules 250-252.

#include "notes/schedules/RigheModello.h"

#include <QList>
#include <QString>

#include <array>
#include <utility>

namespace qv {

inline constexpr int SCHEDA_RENDICONTO_ENTRAMBI = 250;
inline constexpr int SCHEDA_RENDICONTO_DIRETTO_NI = 251;
inline constexpr int SCHEDA_RENDICONTO_INDIRETTO_NI = 252;

// "INDIRETTO" for 252, "DIRETTO" otherwise.
QString NomeMetodoRendiconto(int nMetodo);
// The NIConferma tag of the method's statement.
QString TagConfermaRendiconto(int nMetodo);

// The amounts the fill from the balance sheet writes into the current year, by line code, in
// the order of the fill map.
QList<std::pair<QString, Importo>> ValoriPrelievoBilancio();

class ModelloRendiconto {
public:
    int nMetodo = SCHEDA_RENDICONTO_INDIRETTO_NI;
    RigheModello righe;
    // Flows A, B and C of each year (0 current, 1 previous) as the last recomputation left them.
    std::array<Importo, 2> flussoA{}, flussoB{}, flussoC{};
    // Cash at the start and end of the year from the balance sheet, read at load.
    Importo nCassaInizio, nCassaFine;

    // Loads the method's lines; A.1.1 and A.1.2 take E.23 and E.22 of both years; reads the cash
    // and recomputes. Throws ErroreDatabase (the lines then stay as they were).
    void Carica(int nMetodoScelto);
    // Recomputes every total line of both years, then the fixed rules.
    void Ricalcola();

    Importo VariazioneLiquidita() const { return nCassaFine - nCassaInizio; }
    Importo TotaleFlussi() const { return flussoA[0] + flussoB[0] + flussoC[0]; }
    Importo Differenza() const { return TotaleFlussi() - VariazioneLiquidita(); }
    bool Quadra() const { return Differenza().Zero(); }

    // Writes the fill map's amounts into the current year of the lines it names. True when a
    // line was written.
    bool PrelevaImportiBilancio();
    // Writes into the previous-year column the current amounts the previous year's database
    // (open as cConnessione) stores under the lines' tags in schedules 250-252. True when a line
    // was written.
    bool ImportaAnnoPrecedente(const QString& cConnessione);
    // The accounting program's direct statement: row number and debit + credit, one pair per
    // record. Rows 9 count as 8; the sums are rounded to whole units; every amount line's current
    // year becomes 0 unless a row reaches it (the first line linked to that row number).
    void ImportaRigheDiretto(const QList<std::pair<int, Importo>>& aRighe);

    // Stores one NIUfficiale row per tagged line (250 both methods, 251 direct, 252 indirect)
    // and, with lConferma, the statement's NIConferma mark. Returns whether any amount is not 0.
    // Throws on failure, with nothing stored.
    bool Salva(bool lConferma) const;
};

// The commands that ask the user (Italian messages through MostraMessaggio). Each answers
// whether it wrote into the statement.
bool ChiediPrelievoBilancio(ModelloRendiconto& m);
bool CaricaAnnoPrecedente(ModelloRendiconto& m);
bool PrelevaRendicontoOstrel(ModelloRendiconto& m, const QString& cTitolo);

} // namespace qv
