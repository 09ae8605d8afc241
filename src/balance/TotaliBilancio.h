#pragma once
// The rows of the balance grid as plain data, and the totals rule over them: every total row
// ("M") is the signed sum of the non-total rows below it in the code tree, the result rows
// EC2 and E.23 are computed from the production, financial and tax totals, and the heading of
// the profit and loss (EC) carries no figure.

#include "core/Importo.h"

#include <QList>
#include <QString>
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
// long as the rows keep their codes and kinds (amounts may change freely). A total that takes
// every row of another total sums that total instead of its rows again, so each row is added
// once, not once per total above it.
class StrutturaTotali {
public:
    StrutturaTotali() = default;
    explicit StrutturaTotali(const RigheBilancio& righe);

    // Recomputes every total row of righe (both years) from its non-total rows.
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
        int nFigli = 0, nFineFigli = 0;   // range of m_figli
        int nRighe = 0, nFineRighe = 0;   // range of m_righe
    };
    int m_nRighe = 0;
    std::vector<Totale> m_totali;   // in grid order
    std::vector<Passo> m_passi;     // every total, each after the totals it takes
    std::vector<int> m_figli;       // indexes into m_totali
    std::vector<int> m_righe;       // rows of the grid
};

// The totals rule for one pass: the member lists are worked out and used once.
void RicalcolaTotaliBilancio(RigheBilancio& righe);

} // namespace qv
