#pragma once
// ModelloGriglia: the rows and cells of a grid, a Qt table model without a window. Each cell
// keeps the text shown and, beside it, a stored value (amounts as qv::Importo), its text
// flags, colours, bold and picture, and whether the editor skips it; columns have a key, a
// heading, a number format and an editable flag; total rows are computed by rule. Its own
// calls count rows and columns from 1; the model's indexes, as Qt's, from 0.
// A kxGriglia (a table view) shows a model; the logic and the prints of a form read the
// model, never the view.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "core/Importo.h"

namespace qv {

// A colour as 0x00BBGGRR; coloreNessuno is the grid's default colour.
inline constexpr long coloreNessuno = -1;

// Text flags of a cell, as the Windows DrawText flags the forms pass.
enum AllineamentoTesto : int {
    atSinistra = 0,
    atCentro = 0x1,
    atDestra = 0x2,
    atRigaSingola = 0x20,
    atACapo = 0x10,
    atPuntiniFine = 0x8000,
    atPuntiniParola = 0x40000,
    atModificaTesto = 0x10000
};
// The alignment a view draws a cell's text with, vertically centred.
Qt::Alignment AllineamentoCella(int nFlag);
// A heading's alignment: 0 left, 1 right, 2 centred.
Qt::Alignment AllineamentoIntestazione(int nAllineamento);

struct CellaGriglia {
    QString cTesto;            // the text shown (number columns: already formatted)
    QVariant vValore;          // the stored value, invalid when none
    int nAllineamento = 0;     // AllineamentoTesto flags
    int nIcona = -1;           // an index of the grid's pictures, -1 none
    long nColoreSfondo = coloreNessuno;
    long nColoreTesto = coloreNessuno;
    QString cFont;             // a font description (QFont::toString), empty for the grid's font
    bool lSaltata = false;     // the editor passes over it
};

struct ColonnaGriglia {
    QString cChiave;
    QString cIntestazione;
    int nAllineamentoIntestazione = 0;   // 0 left, 1 right, 2 centred
    int nIcona = -1;
    QString cFormato;                    // number format of the texts that are numbers
    bool lVisibile = true;
    bool lModificabile = false;          // an input column of the editable grid
};

// One term of a total: the row and the sign it is summed with.
struct AddendoTotale {
    int nRiga = 0;
    int nSegno = 1;
};

class ModelloGriglia : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles beside the display text and the alignment (Qt::Alignment). Cells: the stored value,
    // the colours as 0x00BBGGRR (coloreNessuno for the default), the font description, the
    // picture's index (-1 none), the skipped flag. Headings: the picture, the visibility, the key.
    enum Ruolo {
        RuoloValore = Qt::UserRole,
        RuoloColoreSfondo,
        RuoloColoreTesto,
        RuoloFont,
        RuoloIcona,
        RuoloSaltata,
        RuoloVisibile,
        RuoloChiave
    };

    explicit ModelloGriglia(QObject* parent = nullptr);

    // ---- Table model ----
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int nRuolo = Qt::DisplayRole) const override;
    QVariant headerData(int nSezione, Qt::Orientation orientamento, int nRuolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // ---- Columns ----
    int AggiungiColonna(const ColonnaGriglia& c);
    int NumeroColonne() const { return int(m_colonne.size()); }
    // The column with that key (any case), 0 when none.
    int IndiceColonna(const QString& cChiave) const;
    const ColonnaGriglia& Colonna(int nColonna) const;
    void ImpostaIntestazione(int nColonna, const QString& cTesto);
    void ImpostaFormato(int nColonna, const QString& cFormato);
    void ImpostaColonnaVisibile(int nColonna, bool lVisibile);
    void ImpostaColonnaModificabile(int nColonna, bool lModificabile);

    // ---- Rows ----
    // Removes every row (and every column with lAncheColonne).
    void Svuota(bool lAncheColonne = false);
    // Appends a row, or inserts it before row nPrima. Returns its number.
    int AggiungiRiga(int nPrima = -1, const QString& cChiave = QString());
    void RimuoviRiga(int nRiga);
    int NumeroRighe() const { return int(m_righe.size()); }
    QString ChiaveRiga(int nRiga) const;
    // The row with that key, 0 when none.
    int RigaDaChiave(const QString& cChiave) const;

    // ---- Cells ----
    bool CellaValida(int nRiga, int nColonna) const;
    // A copy of the cell (an empty cell out of range).
    CellaGriglia Cella(int nRiga, int nColonna) const;
    // Replaces the whole cell; the text is formatted by the column's format.
    void ImpostaCella(int nRiga, int nColonna, const CellaGriglia& cella);
    QString Testo(int nRiga, int nColonna) const;
    void ImpostaTesto(int nRiga, int nColonna, const QString& cTesto);
    QVariant Valore(int nRiga, int nColonna) const;
    void ImpostaValore(int nRiga, int nColonna, const QVariant& vValore);
    // The stored value as an amount (0 when none).
    Importo ImportoCella(int nRiga, int nColonna) const;
    // Writes the amount as value and, in the given format, as text.
    void ImpostaImporto(int nRiga, int nColonna, Importo nValore, const QString& cTesto);
    void ImpostaAllineamento(int nRiga, int nColonna, int nAllineamento);
    void ImpostaColori(int nRiga, int nColonna, long nSfondo, long nTesto);
    void ImpostaColoreSfondo(int nRiga, int nColonna, long nSfondo);
    void ImpostaColoreTesto(int nRiga, int nColonna, long nTesto);
    void ImpostaFont(int nRiga, int nColonna, const QString& cFont);
    void ImpostaIcona(int nRiga, int nColonna, int nIcona);
    void ImpostaSaltata(int nRiga, int nColonna, bool lSaltata);
    // An input column's cell that the editor does not skip.
    bool CellaModificabile(int nRiga, int nColonna) const;

    // ---- Totals ----
    // Row nRiga is the signed sum of its terms in each amount column listed.
    void ImpostaTotale(int nRiga, const QList<AddendoTotale>& addendi);
    void ImpostaColonneTotali(const QList<int>& aColonne) { m_aColonneTotali = aColonne; }
    bool RigaTotale(int nRiga) const;
    // A rule of the form's own, run after the sums (it may write any cell).
    void ImpostaRegolaTotali(std::function<void(ModelloGriglia&)> regola) { m_regola = std::move(regola); }
    // The text an amount total is written with (default: the plain amount with thousands).
    void ImpostaFormatoTotali(std::function<QString(Importo)> f) { m_formatoTotali = std::move(f); }
    // Recomputes every total row, then runs the form's rule.
    void RicalcolaTotali();

    // Grows at every change: a reader that keeps a copy knows when to read again.
    quint64 Revisione() const { return m_nRevisione; }

    // The text of a number in a column's format (the text itself when it is no number or the
    // column has no format).
    QString TestoFormattato(int nColonna, const QString& cTesto) const;

private:
    CellaGriglia* CellaScrivibile(int nRiga, int nColonna);
    // Tells the views that the cell changed (roles empty: any of them).
    void Cambiata(int nRiga, int nColonna, const QList<int>& aRuoli = {});
    void IntestazioneCambiata(int nColonna);
    Importo CalcolaTotale(int nRiga, int nColonna, std::vector<int>& aStato, std::vector<Importo>& aCalcolati);

    struct Riga {
        QString cChiave;
        QList<CellaGriglia> celle;
        QList<AddendoTotale> addendi;   // non-empty for a total row
        bool lTotale = false;
    };
    QList<ColonnaGriglia> m_colonne;
    QList<Riga> m_righe;
    QList<int> m_aColonneTotali;
    std::function<void(ModelloGriglia&)> m_regola;
    std::function<QString(Importo)> m_formatoTotali;
    quint64 m_nRevisione = 0;
};

} // namespace qv
