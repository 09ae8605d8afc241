#pragma once
// The balance amounts an import brings, by chart code and year, and where they go in the
// chart. An amount on an input line (one the user types) stays there; one on a total or on a
// derived line under which the import brings nothing goes down to the input line that
// carries it (the within-year line of a total that only splits by maturity); an amount on a
// total or derived line with amounts under it is checked against what the balance computes,
// and a difference is listed.
// What cannot be placed is listed, never dropped. Every amount is rounded to whole units,
// halves away from zero. No SQL here: the chart is given.

#include "core/Importo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// One line of the chart (PianoContiCee) as the imports map onto it.
struct VocePiano {
    QString cCodice;       // CodiceCee
    QString cCodiceAbb;    // CodiceCeeAbb: where an abridged layout files the line
    QString cXbrl;         // the element, with its prefix ("itcc-ci:TotaleAttivo")
    QString cTipo;         // "M" for a total
    QString cMesi;         // "a" due within the year, "b" after it, "" neither
    QString cDenominazione;
    bool lCompleto = false;
    bool lAbbreviato = false;
    int nSegno = 1;

    bool Totale() const { return cTipo == QLatin1String("M"); }
    // A line the user types: the totals and the rows derived from others are computed.
    bool Immissione() const { return !Totale() && lCompleto; }
};
// In chart order (Classe, CodiceCee).
using PianoConti = QList<VocePiano>;

// Both years of one code; an empty year is left as it stands.
struct ImportoVoce {
    std::optional<Importo> attuale;
    std::optional<Importo> precedente;
    std::optional<Importo>& Anno(bool lAttuale) { return lAttuale ? attuale : precedente; }
    const std::optional<Importo>& Anno(bool lAttuale) const { return lAttuale ? attuale : precedente; }
};

class BilancioImportato {
public:
    // Adds v to the year of cCodice: amounts that meet on one code are summed.
    void Aggiungi(const QString& cCodice, bool lAttuale, Importo v);
    // Sets the year of cCodice to v, replacing what was given before.
    void Imposta(const QString& cCodice, bool lAttuale, Importo v);
    std::optional<Importo> Valore(const QString& cCodice, bool lAttuale) const;
    // The codes in the order they were first given.
    const QStringList& Codici() const { return m_codici; }
    bool Vuoto() const { return m_codici.isEmpty(); }

    // Every chart code's year is set to 0 before the amounts are written (the import replaces
    // that year's balance); otherwise the codes not given keep what they hold.
    bool lAzzeraAttuale = false;
    bool lAzzeraPrecedente = false;
    // What becomes of an amount on a total (or a derived row) under which the import brings
    // nothing, once the maturity split has had its within-year line.
    enum class Somme {
        Elencate,    // listed as not placed
        PrimaVoce,   // moved to the first input line under it, and listed as moved there
        Tenute,      // kept as given, with every total above it: the source gives some items only
                     // in sum (an abridged balance)
    };
    Somme somme = Somme::Elencate;

private:
    QStringList m_codici;
    QHash<QString, ImportoVoce> m_importi;   // code -> amounts
};

// An amount of the source that the balance does not hold as given.
struct ImportoNonCollocato {
    QString cCodice;
    bool lAttuale = true;
    Importo importo;
    QString cMotivo;
};

// Where the amounts go: the amounts of the input lines (by the chart's code), and the amounts
// given on computed lines, to be compared once the balance has computed them.
struct BilancioCollocato {
    QList<std::pair<QString, ImportoVoce>> importi;    // input lines, chart order
    QList<std::pair<QString, ImportoVoce>> verifiche;  // totals and derived lines as given
    QList<std::pair<QString, ImportoVoce>> tenuti;     // totals and derived lines kept as given
    QList<ImportoNonCollocato> nonCollocati;
    bool lAzzeraAttuale = false;
    bool lAzzeraPrecedente = false;
};

BilancioCollocato CollocaBilancio(const BilancioImportato& b, const PianoConti& piano);

// The rows derived from others in the chart, with where an amount given on one goes when the
// import brings nothing to its sources: the first input line under cPrefisso of maturity
// cMesi, or the input line cVoce; neither for the rows computed from the notes.
struct InstradamentoDerivata {
    const char* cDerivata;
    const char* cPrefisso;
    const char* cMesi;
    const char* cVoce;
};
const QList<InstradamentoDerivata>& InstradamentiDerivate();

// The differences of the amounts given on computed lines from what the balance computed
// (calcolati: code -> both years), appended to *pNonCollocati.
void VerificaCalcolati(const BilancioCollocato& c, const QHash<QString, ImportoVoce>& calcolati,
                       QList<ImportoNonCollocato>* pNonCollocati);

// The lines of a message listing the amounts not placed ("" when none): one per amount, with
// its code, year, amount and reason.
QString DescrizioneNonCollocati(const QList<ImportoNonCollocato>& a);

} // namespace qv
