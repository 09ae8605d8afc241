#pragma once
// The three reclassified statements (balance sheet by financial criterion, by functional areas,
// value-added profit and loss) over a grid model: the lines of DescrizioniAnalisi with the sums
// of the chart accounts that carry their analysis code, the subtotal formulas, the percentages
// of the base lines and the trial edits of one year. Nothing here writes to the databases.

#include "core/Importo.h"
#include "framework/ModelloGriglia.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

enum class TipoProspetto { Finanziario, AreeFunzionali, ValoreAggiunto };

// One subtotal: cRiga = the signed sum of its terms, added left to right.
struct FormulaSubtotale {
    QString cRiga;
    QList<QPair<int, QString>> termini;   // sign (+1, -1) and line code
};

// A percentage pass: the rows from nPrimaRiga (0: the row after the sources heading) down to
// the row before cStop (the last row when empty or missing) as a percentage of cBase.
struct PassoPercentuale {
    QString cBase;
    int nPrimaRiga = 2;
    QString cStop;
};

struct DefinizioneProspetto {
    TipoProspetto tipo;
    QString cAnalisi;           // 'FIN', 'FUNZ', 'ECO'
    QString cColonna;           // the chart column of the analysis code
    QString cTitolo;            // caption and print title
    QString cNomeForm;
    QString cNomeDettagli;      // the account window
    QList<FormulaSubtotale> formule;
    QStringList basi;           // lines showing 100.00 at load
    QStringList intestazioni;   // heading lines: no amounts, no percentages
    QString cIntestazioneFonti; // the sources heading (FIN2, FUNZ2), empty when none
    QList<PassoPercentuale> passi;
    bool lBluPerLivello = false;        // blue and bold below level 2 (else on totals)
    int nSequenzaSenzaPercentuale = 0;  // from this sequence on, blank percentages (0: none)
    bool lCodiceStretto = false;        // the account window narrows its code column at 20 accounts
    int nLimiteLink = 610;              // pixels: the pointer's x limit over a link
    bool lStampaGrandeFinoA1 = true;    // print size 10 at level <= 1 (else exactly 1)
};

const DefinizioneProspetto& Prospetto(TipoProspetto tipo);

// A line as read: its description already indented by five blanks per level.
struct RigaRiclassificata {
    QString cSigla;
    QString cDescrizione;
    int nLivello = 0;
    QString cTipo;
    int nSequenza = 0;
    Importo nAttuale;
    Importo nPrecedente;
};

// The lines of a statement in sequence order, with the sums of their accounts (a line no
// account carries sums to 0). Throws ErroreDatabase when the year cannot be read.
QList<RigaRiclassificata> LeggiProspetto(const DefinizioneProspetto& d, const QString& cConnessione = QString());

// An account behind a line, with its stored amounts (0 when it has no balance row).
struct ContoAnalisi {
    QString cCodice;
    QString cDenominazione;
    Importo nAttuale;
    Importo nPrecedente;
};
// The chart accounts whose analysis column cColonna holds cSigla (compared trimmed), in chart
// order; without lAncheZero the accounts with both amounts 0 are left out.
QList<ContoAnalisi> ContiSigla(const QString& cColonna, const QString& cSigla, bool lAncheZero = true,
                               const QString& cConnessione = QString());
// The sum of the accounts carrying cSigla in cColonna for one year (0 when none).
Importo SommaSigla(const QString& cColonna, const QString& cSigla, bool lAttuale, const QString& cConnessione = QString());

// An amount computed by a statement (a sum, ifnull): the stored ten-thousandths, no longer
// typed by their column.
Importo AmmontareCalcolato(const QVariant& v);

// Colours as 0x00BBGGRR.
inline constexpr long coloreGrigioProspetto = 0xF2F2F2;
inline constexpr long coloreBiancoProspetto = 0xFFFFFF;
inline constexpr long coloreBluProspetto = 0xFF0000;
inline constexpr long coloreNeroProspetto = 0x000000;
inline constexpr long coloreRossoProspetto = 0x0000FF;

// The statement in a grid model of twelve columns (AggiungiColonne).
class GrigliaProspetto {
public:
    enum Colonna : int {
        colCodice = 1, colDescrizione, colAttuale, colPercAttuale, colPrecedente, colPercPrecedente,
        colTipo, colLivello, colSegno, colLink, colAttualeIniziale, colPrecedenteIniziale
    };

    GrigliaProspetto(const DefinizioneProspetto& d, ModelloGriglia& m) : m_d(d), m_m(m) {}

    // The twelve columns, the current year editable.
    void AggiungiColonne(const QString& cDataAttuale, const QString& cDataPrecedente);
    // Replaces the rows with the lines, then subtotals and percentages.
    void Carica(const QList<RigaRiclassificata>& righe);
    Importo LeggiImportoSigla(const QString& cSigla, bool lAttuale) const;
    void ScriviImportoSigla(const QString& cSigla, Importo nImporto, bool lAttuale);
    void RicalcolaTotali();
    // A header click: column 3 or 5 becomes the editable year; others change nothing.
    void ScegliAnno(int nColonna, const QString& cDataAttuale, const QString& cDataPrecedente);
    // A trial amount confirmed in column 3 or 5: red until it equals the loaded one.
    void ConfermaImporto(int nRiga, int nColonna, Importo nValore);
    bool Totale(int nRiga) const { return m_m.Testo(nRiga, colTipo) == QLatin1String("M"); }
    bool Link(int nRiga) const { return m_m.Cella(nRiga, colLink).nIcona != -1; }

    bool lAnnoAttualeInput = true;
    bool lAnnoPrecedenteInput = false;
    int nRigaFonti = 0;
    // The font of the marked descriptions (a QFont description; empty: the grid's font).
    QString cFontGrassetto;

private:
    int RigaSigla(const QString& cSigla) const;
    void Percentuali(const PassoPercentuale& p, bool lAttuale);
    const DefinizioneProspetto& m_d;
    ModelloGriglia& m_m;
};

// The text of the percentage pattern ("##0.00"); amounts are written by TestoImportoGriglia.
QString TestoPercentuale(Importo n);

} // namespace qv
