#pragma once
// The statutory data of the company for the year in line: the row of DatiDittaCee, the
// year's dates, and the check boxes of the form with their nested rules (a box set from code
// runs its own rule at once, as a click does; setting the state a box already has runs
// nothing).

#include "core/Importo.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace qv {

enum CasellaCee : int {
    ccBilancioNormale, ccBilancioAbbreviato, ccAppartenenza, ccAmmUnico, ccLiquidatore, ccConsiglioAmm,
    ccConsiglio, ccCollegioSindacale, ccLiquidazione, ccSocioUnico, ccAltruiAttivita, NUMERO_CASELLE_CEE
};

// Fields the rules empty or give the focus to.
enum CampoRegoleCee : int { crAmmLiquidatore, crScadConsiglio, crScadCollegio };

class RegoleDatiCee {
public:
    bool Spuntata(CasellaCee c) const { return m_a[c]; }
    // Sets the box from code: on a change its rule runs, nested.
    void Imposta(CasellaCee c, bool l);
    // A click of the user: the box toggles and its rule runs.
    void Clic(CasellaCee c) { Imposta(c, !m_a[c]); }
    // Runs the rule of the box again without changing it.
    void Applica(CasellaCee c);
    // All boxes unticked and every enabled flag as the form starts.
    void Azzera();

    // Enabled states the rules leave.
    bool lSocietaAbilitata = true;         // parent company and its country
    bool lAmmLiquidatoreAbilitato = true;  // name of the administrator or liquidator
    bool lConsiglioAbilitato = false;      // the twelve board fields
    bool lCollegioAbilitato = false;       // the six auditor fields

    // The form empties the field (Svuota) or moves the focus to it when it is on screen.
    std::function<void(CampoRegoleCee)> Svuota;
    std::function<void(CampoRegoleCee)> Fuoco;

private:
    void Regola(CasellaCee c);
    void Vuota(CampoRegoleCee c) const
    {
        if (Svuota)
            Svuota(c);
    }
    std::array<bool, NUMERO_CASELLE_CEE> m_a{};
};

// The row of DatiDittaCee with the year's dates, as the form reads and writes them.
struct DatiCee {
    QDate dInizio, dFine;
    Importo nCapitaleSociale, nCapitaleVersato, nReaNumero;
    QString cRegistroImprese, cRea, cNumeroAlboCooperative, cFormaGiuridica, cAteco2007;
    bool lAppartenenzaGruppo = false;
    QString cSocietaCapogruppo, cPaeseCapogruppo;
    bool lSocietaLiquidazione = false, lSocietaSocioUnico = false, lSocietaAltruiAttivita = false;
    QString cDenominazioneSocietaEnte;
    std::optional<int> nTipoAmministrazione;   // 0, 1 or 2; nothing leaves the column as it is
    QString cAmministratore;
    QDate dScadenzaAmministrazione;
    bool lBilancioAbbreviato = false;
    QString cDescrizioneAttivita;
    bool lConsiglioAmministrazione = false;
    QDate dScadenzaConsiglio;
    QString cPresidenteConsiglio, cAmministratoreDelegato;
    std::array<QString, 9> aConsiglieri;
    bool lCollegioSindacale = false;
    QDate dScadenzaCollegio;
    QString cPresidenteCollegio;
    std::array<QString, 4> aSindaci;
};

// What the year database holds; lRigaCee false when DatiDittaCee has no row.
struct LetturaCee {
    DatiCee d;
    bool lRigaDitta = false;
    bool lRigaCee = false;
    std::optional<int> nTipoLetto;   // the stored kind of administration (any value)
};
LetturaCee LeggiDatiCee();

// The start later than the end: the message, else empty.
QString VerificaDateEsercizio(const QDate& dInizio, const QDate& dFine);
inline const QString MSG_DATE_INVERTITE = QStringLiteral("La data inizio non può essere superiore alla data fine!");

// Writes the dates into DatiDitta and ElencoEsercizi (year cEsercizio, on dbDatiGenerali) and
// the row of DatiDittaCee, in one transaction on dbEsercizio. Throws with nothing written.
void SalvaDatiCee(const DatiCee& d, const QString& cEsercizio);

} // namespace qv
