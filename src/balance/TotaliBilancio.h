#pragma once
// The rows of the balance grid as plain data, and the totals rule over them: every total row
// ("M") is the signed sum of the non-total rows below it in the code tree, the result rows
// EC2 and E.23 are computed from the production, financial and tax totals, and the heading of
// the profit and loss (EC) carries no figure.

#include "core/Importo.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace qv {

struct RigaBilancio {
    QString cCodice;
    QString cDescrizione;   // indented: six blanks per level
    QString cTipo;          // "M" for a total row
    int nLivello = 0;
    int nSegno = 1;
    Importo nAttuale;
    Importo nPrecedente;

    bool Totale() const { return cTipo == QLatin1String("M"); }
};

using RigheBilancio = QList<RigaBilancio>;

// Which rows each total takes, worked out once from the codes and kinds of the rows; good as
// long as the rows keep their codes, kinds and signs (amounts may change freely). A total that takes
// every row of another total sums that total instead of its rows again, so each row is added
// once, not once per total above it. After its first pass the structure keeps what it computed:
// a later pass adds only the rows that changed to the totals above them and writes those totals
// (and the result rows), so between passes the total rows are the structure's to write. One
// structure serves one thread at a time.
class StrutturaTotali {
public:
    StrutturaTotali() = default;
    explicit StrutturaTotali(const RigheBilancio& righe);

    // Recomputes the total rows of righe (both years) from its non-total rows: all of them at the
    // first pass, then those above the rows that changed since the last.
    void Ricalcola(RigheBilancio& righe) const;
    int NumeroRighe() const { return m_nRighe; }

private:
    enum Risultato : int { rsNessuno, rsA, rsB, rsC, rsD, rsE, rsEC2, rsE22, rsE23, rsSenzaImporto };
    struct Totale {
        int nRiga = 0;
        Risultato risultato = rsNessuno;
    };
    // How one total's plain sum is made: the totals whose rows it takes whole (summed before
    // it) and its own rows besides.
    struct Passo {
        int nTotale = 0;
        int nRiga = -1;                   // the total's row, written at once; -1 for a result row
        int nFigli = 0, nFineFigli = 0;   // range of m_figli
        int nRighe = 0, nFineRighe = 0;   // range of m_righe
    };
    int m_nRighe = 0;
    std::vector<Totale> m_totali;   // in grid order
    std::vector<Passo> m_passi;     // every total, each after the totals it takes
    std::vector<int> m_figli;       // indexes into m_totali
    std::vector<int> m_righe;       // rows of the grid
    std::vector<int> m_risultati;   // the totals with a rule of their own, in grid order
    std::vector<std::pair<int, int>> m_ordinari;   // the other totals and their rows
    std::vector<std::pair<int, int>> m_prese;   // the rows some total takes: runs [first, end)
    std::vector<int> m_inizioSopra; // per taken row: its first entry in m_sopra (and one more)
    std::vector<int> m_sopra;       // the totals above each taken row, one row after another
    // What the last pass computed: the amounts and signs of the taken rows and the plain sums.
    mutable std::vector<std::pair<int64_t, int64_t>> m_ultime;
    mutable std::vector<int> m_segni;
    mutable std::vector<std::pair<int64_t, int64_t>> m_somme;
    mutable std::vector<char> m_cambiate;   // per total: its sum changed since it was written
    mutable bool m_lCalcolata = false;
};

// The totals rule for one pass: the member lists are worked out and used once.
void RicalcolaTotaliBilancio(RigheBilancio& righe);

} // namespace qv
