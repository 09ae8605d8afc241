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

// The lines of the current year the automatic fill leaves to the user: the amount lines it does
// not write, the result and taxes and the opening cash excepted (they come from the balance
// sheet at every load), each as its description, with the heading above it when the description
// is not unique. The fill's provisions line holds B.12 and B.13 only: the severance pay accrued
// is said to be added.
QStringList RigheDaCompletare(const RigheModello& righe);

class ModelloRendiconto {
public:
    int nMetodo = SCHEDA_RENDICONTO_INDIRETTO_NI;
    RigheModello righe;
    // Flows A, B and C of each year (0 current, 1 previous) as the last recomputation left them.
    std::array<Importo, 2> flussoA{}, flussoB{}, flussoC{};
    // Cash at the start and end of the year from the balance sheet, read at load.
    Importo nCassaInizio, nCassaFine;
    // Whether the statement has a previous year: an amount line holds a previous amount (typed,
    // carried forward or taken over). Without one the whole previous column stays empty: the
    // balance sheet's previous result, taxes and cash are not shown, printed or stored.
    bool lConPrecedente = false;

    // Loads the method's lines; A.1.1 and A.1.2 take E.23 and E.22 of both years, the opening
    // cash lines E.1-E.3 this year's AT.C.IV.1-3 of the previous year (when the balance sheet
    // has them); reads the cash and recomputes. Throws ErroreDatabase (the lines then stay as
    // they were).
    void Carica(int nMetodoScelto);
    // Recomputes every total line of both years, then the fixed rules.
    void Ricalcola();
    // The lines as printed: the previous year blank without a previous year, and the opening
    // cash lines blank in a year where they do not add up to their total, which then stands
    // alone (lines blank in both years are left out).
    RigheModello RigheStampa() const;

    Importo VariazioneLiquidita() const { return nCassaFine - nCassaInizio; }
    Importo TotaleFlussi() const { return flussoA[0] + flussoB[0] + flussoC[0]; }
    // The exchange effect on cash of the current year (line DC), which the statement adds to
    // A + B + C on the way from the opening to the closing cash.
    Importo EffettoCambi() const;
    Importo Differenza() const { return TotaleFlussi() + EffettoCambi() - VariazioneLiquidita(); }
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

private:
    // The balance sheet's result and taxes of both years, read at load.
    std::array<Importo, 2> m_risultato{}, m_imposte{};
    // The opening cash of the previous year as stored or taken over without its detail lines:
    // the total stands for them while they stay empty.
    Importo m_nInizioPrecedente;
    // Reads m_nInizioPrecedente from line E when its detail lines hold no previous amount.
    void LeggiInizioPrecedente();
};

// The commands that ask the user (Italian messages through MostraMessaggio). Each answers
// whether it wrote into the statement.
bool ChiediPrelievoBilancio(ModelloRendiconto& m);
bool CaricaAnnoPrecedente(ModelloRendiconto& m);
bool PrelevaRendicontoOstrel(ModelloRendiconto& m, const QString& cTitolo);

} // namespace qv
