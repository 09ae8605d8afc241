/*
 * Stores a grid's columns and its rows of cells, and serves them to Qt views as a flat table
 * model. The form's code reads and writes cells through 1-based calls that check the range and do
 * nothing for positions outside it. Every row keeps one cell per column: adding a column appends
 * an empty cell to each row, and a new row is sized to the column count. Each cell write goes
 * through CellaScrivibile and then Cambiata, which raises the revision and emits dataChanged for
 * that single index. Total rows hold signed references to other rows; RicalcolaTotali sums them
 * for each listed column, writes the results as amounts and then runs the form's rule.
 */
#include "framework/ModelloGriglia.h"

#include "core/kxFormatoNumero.h"

#include "framework/cDataGrid.h"
#include "framework/DatoScheda.h"

namespace qv {

// The right flag wins over the centre flag, so nFlag 0x3 gives AlignRight. Every other text flag
// is ignored here, and the result is always vertically centred.
Qt::Alignment AllineamentoCella(int nFlag)
{
    Qt::Alignment a = Qt::AlignVCenter;
    if (nFlag & atDestra)
        a |= Qt::AlignRight;
    else if (nFlag & atCentro)
        a |= Qt::AlignHCenter;
    else
        a |= Qt::AlignLeft;
    return a;
}

// Only 1 and 2 are special; any other value, negative ones included, falls back to left.
Qt::Alignment AllineamentoIntestazione(int nAllineamento)
{
    switch (nAllineamento) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

ModelloGriglia::ModelloGriglia(QObject* parent) : QAbstractTableModel(parent) {}

// ---- Table model ----

int ModelloGriglia::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NumeroRighe(); }

int ModelloGriglia::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NumeroColonne(); }

QVariant ModelloGriglia::data(const QModelIndex& indice, int nRuolo) const
{
    // CellaValida counts from 1, so the view's 0-based index is shifted: view row 0, column 0 is
    // cell (1,1).
    if (!indice.isValid() || !CellaValida(indice.row() + 1, indice.column() + 1))
        return {};
    const CellaGriglia& c = m_righe[indice.row()].celle[indice.column()];
    switch (nRuolo) {
    case Qt::DisplayRole:
        return c.cTesto;
    case Qt::TextAlignmentRole:
        return int(AllineamentoCella(c.nAllineamento));
    case RuoloValore:
        return c.vValore;
    case RuoloColoreSfondo:
        // The long colours are handed out as qlonglong, so a reader converts them with toLongLong
        // and coloreNessuno still reads as -1.
        return qlonglong(c.nColoreSfondo);
    case RuoloColoreTesto:
        return qlonglong(c.nColoreTesto);
    case RuoloFont:
        return c.cFont;
    case RuoloIcona:
        return c.nIcona;
    case RuoloSaltata:
        return c.lSaltata;
    default:
        return {};
    }
}

QVariant ModelloGriglia::headerData(int nSezione, Qt::Orientation orientamento, int nRuolo) const
{
    // Only horizontal headings exist; row headings and out-of-range sections give an empty
    // QVariant.
    if (orientamento != Qt::Horizontal || nSezione < 0 || nSezione >= NumeroColonne())
        return {};
    const ColonnaGriglia& c = m_colonne[nSezione];
    switch (nRuolo) {
    case Qt::DisplayRole:
        return c.cIntestazione;
    case Qt::TextAlignmentRole:
        return int(AllineamentoIntestazione(c.nAllineamentoIntestazione));
    case RuoloIcona:
        return c.nIcona;
    case RuoloVisibile:
        return c.lVisibile;
    case RuoloChiave:
        return c.cChiave;
    default:
        return {};
    }
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& indice) const
{
    // Cells are written through the model's calls (the editable grid's editor), never by a view.
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- Columns ----

int ModelloGriglia::AggiungiColonna(const ColonnaGriglia& c)
{
    // The new column's 0-based position is the old count, and the value returned after the insert
    // is its 1-based number: with 3 columns the new one is index 3 and 4 is returned.
    const int n = NumeroColonne();
    beginInsertColumns(QModelIndex(), n, n);
    m_colonne.append(c);
    // Every row gets an empty cell so that its cell list stays as long as the column list, which
    // data() relies on when it indexes celle.
    for (Riga& r : m_righe)
        r.celle.append(CellaGriglia());
    ++m_nRevisione;
    endInsertColumns();
    return NumeroColonne();
}

int ModelloGriglia::IndiceColonna(const QString& cChiave) const
{
    // Keys are compared ignoring case and the first match wins, so of two columns keyed "Qta" and
    // "qta" only the first is ever found.
    for (int i = 0; i < m_colonne.size(); ++i)
        if (m_colonne[i].cChiave.compare(cChiave, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

const ColonnaGriglia& ModelloGriglia::Colonna(int nColonna) const
{
    // Out of range, this returns a shared default column, so callers can read cFormato or
    // lModificabile for any number: the format is empty and the column is not editable.
    static const ColonnaGriglia vuota;
    return nColonna >= 1 && nColonna <= NumeroColonne() ? m_colonne[nColonna - 1] : vuota;
}

void ModelloGriglia::IntestazioneCambiata(int nColonna)
{
    // Converts the 1-based column to the 0-based section the signal expects.
    ++m_nRevisione;
    emit headerDataChanged(Qt::Horizontal, nColonna - 1, nColonna - 1);
}

void ModelloGriglia::ImpostaIntestazione(int nColonna, const QString& cTesto)
{
    if (nColonna < 1 || nColonna > NumeroColonne())
        return;
    m_colonne[nColonna - 1].cIntestazione = cTesto;
    IntestazioneCambiata(nColonna);
}

void ModelloGriglia::ImpostaFormato(int nColonna, const QString& cFormato)
{
    // The new format only affects texts written afterwards; cells already written keep their text,
    // and neither a signal nor a revision change follows.
    if (nColonna >= 1 && nColonna <= NumeroColonne())
        m_colonne[nColonna - 1].cFormato = cFormato;
}

void ModelloGriglia::ImpostaColonnaVisibile(int nColonna, bool lVisibile)
{
    if (nColonna < 1 || nColonna > NumeroColonne())
        return;
    m_colonne[nColonna - 1].lVisibile = lVisibile;
    IntestazioneCambiata(nColonna);
}

void ModelloGriglia::ImpostaColonnaModificabile(int nColonna, bool lModificabile)
{
    // No signal or revision change follows, but CellaModificabile reads the flag again at each
    // call.
    if (nColonna >= 1 && nColonna <= NumeroColonne())
        m_colonne[nColonna - 1].lModificabile = lModificabile;
}

// ---- Rows ----

void ModelloGriglia::Svuota(bool lAncheColonne)
{
    // Rows alone go as rows, so the views keep the columns' widths.
    if (lAncheColonne) {
        // When the columns go too, the whole model is reset, since both dimensions change at once.
        beginResetModel();
        m_righe.clear();
        m_colonne.clear();
        ++m_nRevisione;
        endResetModel();
        return;
    }
    // With no rows there is no range to remove, so the removal step is skipped, but the revision
    // still grows.
    if (!m_righe.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, NumeroRighe() - 1);
        m_righe.clear();
        endRemoveRows();
    }
    ++m_nRevisione;
}

int ModelloGriglia::AggiungiRiga(int nPrima, const QString& cChiave)
{
    // An nPrima outside 1..NumeroRighe(), the default -1 included, appends the row; inside that
    // range the row takes that position. With 5 rows, nPrima 2 gives index 1 and returns 2.
    const int r = nPrima >= 1 && nPrima <= NumeroRighe() ? nPrima - 1 : NumeroRighe();
    beginInsertRows(QModelIndex(), r, r);
    Riga riga;
    riga.cChiave = cChiave;
    // The cells are default-built and sized to the current column count, keeping every row as long
    // as the column list.
    riga.celle.resize(NumeroColonne());
    m_righe.insert(r, riga);
    // Terms below the new row move down with their rows (none when it is appended).
    if (r + 1 < NumeroRighe())
        for (Riga& t : m_righe)
            for (AddendoTotale& a : t.addendi)
                if (a.nRiga > r)
                    ++a.nRiga;
    ++m_nRevisione;
    endInsertRows();
    return r + 1;
}

void ModelloGriglia::RimuoviRiga(int nRiga)
{
    if (nRiga < 1 || nRiga > NumeroRighe())
        return;
    beginRemoveRows(QModelIndex(), nRiga - 1, nRiga - 1);
    // After the removal, every term pointing at the removed row is dropped from every total and
    // the terms beyond it shift up. With row 3 removed, a term to row 5 becomes 4 and a term to
    // row 3 disappears.
    m_righe.removeAt(nRiga - 1);
    for (Riga& t : m_righe) {
        t.addendi.removeIf([nRiga](const AddendoTotale& a) { return a.nRiga == nRiga; });
        for (AddendoTotale& a : t.addendi)
            if (a.nRiga > nRiga)
                --a.nRiga;
    }
    ++m_nRevisione;
    endRemoveRows();
}

QString ModelloGriglia::ChiaveRiga(int nRiga) const
{
    return nRiga >= 1 && nRiga <= NumeroRighe() ? m_righe[nRiga - 1].cChiave : QString();
}

int ModelloGriglia::RigaDaChiave(const QString& cChiave) const
{
    // Unlike column keys, row keys match exactly, case included. The first match wins, so an empty
    // key finds the first row that has no key.
    for (int i = 0; i < m_righe.size(); ++i)
        if (m_righe[i].cChiave == cChiave)
            return i + 1;
    return 0;
}

// ---- Cells ----

bool ModelloGriglia::CellaValida(int nRiga, int nColonna) const
{
    return nRiga >= 1 && nRiga <= NumeroRighe() && nColonna >= 1 && nColonna <= NumeroColonne();
}

CellaGriglia* ModelloGriglia::CellaScrivibile(int nRiga, int nColonna)
{
    // All the cell setters reach a cell through this call; a nullptr out of range turns each of
    // them into a no-op.
    return CellaValida(nRiga, nColonna) ? &m_righe[nRiga - 1].celle[nColonna - 1] : nullptr;
}

void ModelloGriglia::Cambiata(int nRiga, int nColonna, const QList<int>& aRuoli)
{
    ++m_nRevisione;
    // An empty role list tells the views that any role of the cell may have changed.
    const QModelIndex i = index(nRiga - 1, nColonna - 1);
    emit dataChanged(i, i, aRuoli);
}

CellaGriglia ModelloGriglia::Cella(int nRiga, int nColonna) const
{
    return CellaValida(nRiga, nColonna) ? m_righe[nRiga - 1].celle[nColonna - 1] : CellaGriglia();
}

QString ModelloGriglia::TestoFormattato(int nColonna, const QString& cTesto) const
{
    const QString cFormato = Colonna(nColonna).cFormato;
    if (cFormato.isEmpty())
        return cTesto;
    // Only a text that parses as a number is reformatted; anything else, such as a label in a
    // number column, is kept as given.
    const auto n = LeggiNumeroItaliano(cTesto);
    return n ? FormattaNumero(*n, cFormato) : cTesto;
}

void ModelloGriglia::ImpostaCella(int nRiga, int nColonna, const CellaGriglia& cella)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        *c = cella;
        // The copied text is replaced by the formatted one, so the stored text can differ from
        // cella.cTesto when the column has a format.
        c->cTesto = TestoFormattato(nColonna, cella.cTesto);
        Cambiata(nRiga, nColonna);
    }
}

QString ModelloGriglia::Testo(int nRiga, int nColonna) const
{
    return CellaValida(nRiga, nColonna) ? m_righe[nRiga - 1].celle[nColonna - 1].cTesto : QString();
}

void ModelloGriglia::ImpostaTesto(int nRiga, int nColonna, const QString& cTesto)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        c->cTesto = TestoFormattato(nColonna, cTesto);
        Cambiata(nRiga, nColonna);
    }
}

QVariant ModelloGriglia::Valore(int nRiga, int nColonna) const
{
    return CellaValida(nRiga, nColonna) ? m_righe[nRiga - 1].celle[nColonna - 1].vValore : QVariant();
}

void ModelloGriglia::ImpostaValore(int nRiga, int nColonna, const QVariant& vValore)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        c->vValore = vValore;
        Cambiata(nRiga, nColonna);
    }
}

// This reads through Valore, so an out-of-range cell yields the amount of an invalid QVariant.
Importo ModelloGriglia::ImportoCella(int nRiga, int nColonna) const { return Importo::DaVariant(Valore(nRiga, nColonna)); }

void ModelloGriglia::ImpostaImporto(int nRiga, int nColonna, Importo nValore, const QString& cTesto)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        // Value and text are written together and signalled once, with the text passed through the
        // column's format.
        c->vValore = QVariant::fromValue(nValore);
        c->cTesto = TestoFormattato(nColonna, cTesto);
        Cambiata(nRiga, nColonna);
    }
}

void ModelloGriglia::ImpostaAllineamento(int nRiga, int nColonna, int nAllineamento)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        c->nAllineamento = nAllineamento;
        Cambiata(nRiga, nColonna);
    }
}

void ModelloGriglia::ImpostaColori(int nRiga, int nColonna, long nSfondo, long nTesto)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        c->nColoreSfondo = nSfondo;
        c->nColoreTesto = nTesto;
        Cambiata(nRiga, nColonna);
    }
}

void ModelloGriglia::ImpostaColoreSfondo(int nRiga, int nColonna, long nSfondo)
{
    // The current text colour is read back first so that only the background changes. Out of
    // range, Cella returns a default cell and ImpostaColori then does nothing.
    ImpostaColori(nRiga, nColonna, nSfondo, Cella(nRiga, nColonna).nColoreTesto);
}

void ModelloGriglia::ImpostaColoreTesto(int nRiga, int nColonna, long nTesto)
{
    ImpostaColori(nRiga, nColonna, Cella(nRiga, nColonna).nColoreSfondo, nTesto);
}

void ModelloGriglia::ImpostaFont(int nRiga, int nColonna, const QString& cFont)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        c->cFont = cFont;
        Cambiata(nRiga, nColonna);
    }
}

void ModelloGriglia::ImpostaIcona(int nRiga, int nColonna, int nIcona)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        c->nIcona = nIcona;
        Cambiata(nRiga, nColonna);
    }
}

void ModelloGriglia::ImpostaSaltata(int nRiga, int nColonna, bool lSaltata)
{
    if (CellaGriglia* c = CellaScrivibile(nRiga, nColonna)) {
        c->lSaltata = lSaltata;
        // Only the skipped role is signalled, so views need not redraw the text or the colours.
        Cambiata(nRiga, nColonna, {RuoloSaltata});
    }
}

bool ModelloGriglia::CellaModificabile(int nRiga, int nColonna) const
{
    // The cell must be in range, its column must be editable, and it must not be skipped; the row
    // is indexed only after CellaValida has passed.
    return CellaValida(nRiga, nColonna) && Colonna(nColonna).lModificabile
           && !m_righe[nRiga - 1].celle[nColonna - 1].lSaltata;
}

// ---- Totals ----

void ModelloGriglia::ImpostaTotale(int nRiga, const QList<AddendoTotale>& addendi)
{
    if (nRiga < 1 || nRiga > NumeroRighe())
        return;
    // Only the terms are stored; no value is computed until RicalcolaTotali runs, and no signal is
    // emitted. An empty list still marks the row as a total, whose sum is then a default Importo.
    m_righe[nRiga - 1].addendi = addendi;
    m_righe[nRiga - 1].lTotale = true;
}

bool ModelloGriglia::RigaTotale(int nRiga) const { return nRiga >= 1 && nRiga <= NumeroRighe() && m_righe[nRiga - 1].lTotale; }

// aStato per row: 0 not reached, 1 being summed (a term that leads back here counts 0), 2 done.
Importo ModelloGriglia::CalcolaTotale(int nRiga, int nColonna, std::vector<int>& aStato, std::vector<Importo>& aCalcolati)
{
    // Only total rows recurse; a plain row returns its stored amount. For example, take row 5 =
    // +row 3 - row 4, where row 3 totals rows 1 and 2. Row 3 is computed once, cached with state
    // 2, and reused by any other total. If row 3 also referred back to row 5, that term would find
    // state 1 and add nothing.
    const size_t i = size_t(nRiga - 1);
    if (!m_righe[nRiga - 1].lTotale)
        return ImportoCella(nRiga, nColonna);
    if (aStato[i] == 2)
        return aCalcolati[i];
    if (aStato[i] == 1)
        return {};
    aStato[i] = 1;
    Importo n;
    for (const AddendoTotale& a : m_righe[nRiga - 1].addendi)
        if (a.nRiga >= 1 && a.nRiga <= NumeroRighe()) {
            const Importo t = CalcolaTotale(a.nRiga, nColonna, aStato, aCalcolati);
            // A negative nSegno subtracts the term; any other value adds it.
            n = a.nSegno < 0 ? n - t : n + t;
        }
    aStato[i] = 2;
    aCalcolati[i] = n;
    return n;
}

void ModelloGriglia::RicalcolaTotali()
{
    for (int c : std::as_const(m_aColonneTotali)) {
        if (c < 1 || c > NumeroColonne())
            continue;
        // The memos are rebuilt for each column, because a row's cached total holds only for the
        // column it was computed in.
        std::vector<int> aStato(size_t(NumeroRighe()), 0);
        std::vector<Importo> aCalcolati(static_cast<size_t>(NumeroRighe()));
        for (int r = 1; r <= NumeroRighe(); ++r) {
            if (!m_righe[r - 1].lTotale)
                continue;
            const Importo n = CalcolaTotale(r, c, aStato, aCalcolati);
            // Writing through ImpostaImporto also runs the chosen text through the column's format
            // and signals each total cell. The form's formatter, when set, replaces the default
            // text with DecimaliImporto decimals.
            ImpostaImporto(r, c, n, m_formatoTotali ? m_formatoTotali(n) : TestoImportoGriglia(n, DecimaliImporto(n)));
        }
    }
    // The rule runs once, after every column is summed, so it sees the final totals and may
    // overwrite them.
    if (m_regola)
        m_regola(*this);
}

} // namespace qv
