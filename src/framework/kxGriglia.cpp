/*
 * Shows a ModelloGriglia in a table view and gives callers 1-based rows and columns, turning each
 * into Qt's 0-based indexes. The grid works on an external model when one is set and on its own
 * model otherwise, and falls back to its own when the external one is destroyed.
 * VistaModelloGriglia sits between model and view and turns the colour numbers, font strings and
 * image-list indexes kept in the model into what Qt draws. Clicks, keys, mouse moves and focus
 * reach listeners as signals and, where a handler is set, as direct calls to it. An edit is only
 * requested: the grid marks it in progress and the handler runs it, refuses it or hears that it
 * was cancelled.
 */
#include "framework/kxGriglia.h"

#include "framework/DatoScheda.h"
#include "framework/cDataGrid.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace qv {

namespace {

constexpr int nMargineTesto = 8; // room the cell leaves around its text

// Packs the pressed buttons into a mask: left 1, right 2, middle 4, so left and right together
// give 3.
int Pulsanti(Qt::MouseButtons b)
{
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}

} // namespace

// The model as the view draws it: the colours, fonts and pictures its cells and headings name,
// taken from the model at each drawing. It holds nothing of its own.
class VistaModelloGriglia : public QIdentityProxyModel {
public:
    explicit VistaModelloGriglia(kxGriglia* griglia) : QIdentityProxyModel(griglia), m_griglia(griglia) {}

    // Roles not listed here pass through unchanged; a cell with no stored colour, font or image
    // gets an empty value, so the view's defaults apply.
    QVariant data(const QModelIndex& indice, int nRuolo) const override
    {
        switch (nRuolo) {
        case Qt::BackgroundRole:
            return Colore(indice, ModelloGriglia::RuoloColoreSfondo);
        case Qt::ForegroundRole:
            return Colore(indice, ModelloGriglia::RuoloColoreTesto);
        case Qt::FontRole: {
            const QString cFont = QIdentityProxyModel::data(indice, ModelloGriglia::RuoloFont).toString();
            if (cFont.isEmpty())
                return {};
            QFont f;
            f.fromString(cFont);
            return f;
        }
        case Qt::DecorationRole:
            return Icona(QIdentityProxyModel::data(indice, ModelloGriglia::RuoloIcona));
        default:
            return QIdentityProxyModel::data(indice, nRuolo);
        }
    }

    QVariant headerData(int nSezione, Qt::Orientation orientamento, int nRuolo) const override
    {
        if (nRuolo == Qt::DecorationRole)
            return Icona(QIdentityProxyModel::headerData(nSezione, orientamento, ModelloGriglia::RuoloIcona));
        return QIdentityProxyModel::headerData(nSezione, orientamento, nRuolo);
    }

private:
    QVariant Colore(const QModelIndex& indice, int nRuolo) const
    {
        const QVariant v = QIdentityProxyModel::data(indice, nRuolo);
        // A missing or negative colour number gives an empty value rather than a colour.
        return v.isValid() && v.toLongLong() >= 0 ? QVariant(ColoreVB(long(v.toLongLong()))) : QVariant();
    }

    QVariant Icona(const QVariant& vIndice) const
    {
        // The image list is read at each drawing, so images set later take effect without touching
        // the model.
        const QList<QIcon>& a = m_griglia->ListaImmagini();
        const int n = vIndice.isValid() ? vIndice.toInt() : -1;
        // An index outside the grid's current image list draws no picture, even if it was valid
        // when stored.
        return n >= 0 && n < a.size() ? QVariant(a[n]) : QVariant();
    }

    const kxGriglia* m_griglia;
};

QFrame* CorniceColorata(const QString& cNome, QWidget* parent, long nSfondo)
{
    auto* f = new QFrame(parent);
    f->setObjectName(cNome);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, ColoreVB(nSfondo));
    f->setPalette(p);
    // The frame starts hidden; the caller shows it when needed.
    f->hide();
    return f;
}

QColor ColoreVB(long nColore)
{
    // A negative number means no colour and gives an invalid QColor.
    if (nColore < 0)
        return {};
    // Red is the low byte, then green, then blue: 0x3366CC gives red 204, green 102, blue 51.
    return QColor(int(nColore & 0xFF), int((nColore >> 8) & 0xFF), int((nColore >> 16) & 0xFF));
}

long ColoreDaQt(const QColor& colore)
{
    // The inverse of ColoreVB; an invalid colour is stored as coloreNessuno.
    return colore.isValid() ? long(colore.red()) | (long(colore.green()) << 8) | (long(colore.blue()) << 16) : coloreNessuno;
}

kxGriglia::kxGriglia(QWidget* parent) : QTableView(parent)
{
    // The proxy is made before ImpostaModello below, which sets its source.
    m_vista = new VistaModelloGriglia(this);
    // The view never edits cells itself; edits go through RichiediModifica and the handler.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    viewport()->setMouseTracking(true);
    // Qt's 0-based section becomes the 1-based column the listeners expect.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit IntestazioneClick(c + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit CellaDoppioClick(i.row() + 1, i.column() + 1); });
    // The grid starts on its own model.
    ImpostaModello(nullptr);
}

kxGriglia::~kxGriglia()
{
    // Cleared first so no handler call from currentChanged runs while the model is being detached
    // during teardown.
    m_gestore = nullptr;
    for (const auto& c : std::as_const(m_collegamenti))
        disconnect(c);
    // The grid's own model goes before the view: the view lets go of it first.
    m_vista->setSourceModel(nullptr);
}

// ---- Model ----

ModelloGriglia& kxGriglia::M() const
{
    // A const accessor still hands out the grid's own model as writable, since callers of const
    // getters share the same model path.
    return m_modello ? *m_modello : const_cast<ModelloGriglia&>(m_modelloProprio);
}

void kxGriglia::ImpostaModello(ModelloGriglia* modello)
{
    // Connections to the previous model are dropped so its signals no longer reach this grid.
    for (const auto& c : std::as_const(m_collegamenti))
        disconnect(c);
    m_collegamenti.clear();
    m_modello = modello ? modello : &m_modelloProprio;
    ModelloGriglia* m = m_modello;
    m_vista->setSourceModel(m);
    // setModel is called only the first time; later calls change just the proxy's source.
    if (model() != m_vista)
        setModel(m_vista);
    // Hidden columns follow the model's visibility.
    m_collegamenti << connect(m, &QAbstractItemModel::columnsInserted, this,
                              [this](const QModelIndex&, int a, int b) { ApplicaVisibilita(a + 1, b + 1); })
                   << connect(m, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int a, int b) {
                          // Only column headings carry visibility, so row heading changes are
                          // ignored.
                          if (o == Qt::Horizontal)
                              ApplicaVisibilita(a + 1, b + 1);
                      })
                   << connect(m, &QAbstractItemModel::modelReset, this, [this] { ApplicaVisibilita(1, NumeroColonne()); })
                   // A model that goes away leaves the grid on its own one.
                   << connect(m, &QObject::destroyed, this, [this] {
                          // The model goes away while its owner is being torn down:
                          // the owner's handlers of this grid must not run any more.
                          if (m_modello.isNull()) {
                              // Blocks the grid's own signals while it switches back to its own
                              // model.
                              const QSignalBlocker silenzio(this);
                              ImpostaModello(nullptr);
                          }
                      });
    // Applies the new model's visibility to every column at once.
    ApplicaVisibilita(1, NumeroColonne());
}

void kxGriglia::ApplicaVisibilita(int nPrima, int nUltima)
{
    // The range is clamped to existing columns: 0..10 on a 4-column model walks columns 1..4.
    for (int c = qMax(1, nPrima); c <= qMin(nUltima, NumeroColonne()); ++c)
        setColumnHidden(c - 1, !M().Colonna(c).lVisibile);
}

void kxGriglia::currentChanged(const QModelIndex& attuale, const QModelIndex& precedente)
{
    QTableView::currentChanged(attuale, precedente);
    // With no current cell both row and column are reported as 0.
    const int r = attuale.isValid() ? attuale.row() + 1 : 0;
    const int c = attuale.isValid() ? attuale.column() + 1 : 0;
    emit SelezioneCambiata(r, c);
    if (m_gestore)
        m_gestore->SelezioneCambiataGriglia(r, c);
}

// ---- Columns ----

int kxGriglia::AggiungiColonna(const QString& cChiave, const QString& cIntestazione, int nAllineamento, int nIcona,
                               int nLarghezza, bool lVisibile)
{
    const int c = M().AggiungiColonna(ColonnaGriglia{.cChiave = cChiave, .cIntestazione = cIntestazione,
                                                     .nAllineamentoIntestazione = nAllineamento, .nIcona = nIcona,
                                                     .cFormato = QString(), .lVisibile = lVisibile});
    // A negative width keeps the view's default width.
    if (nLarghezza >= 0)
        setColumnWidth(c - 1, nLarghezza);
    // The new column's 1-based index as the model gave it.
    return c;
}

int kxGriglia::IndiceColonna(const QString& cChiave) const { return M().IndiceColonna(cChiave); }

QString kxGriglia::ChiaveColonna(int nColonna) const { return M().Colonna(nColonna).cChiave; }

QString kxGriglia::IntestazioneColonna(const QString& cChiave) const
{
    return M().Colonna(IndiceColonna(cChiave)).cIntestazione;
}

void kxGriglia::ImpostaIntestazioneColonna(const QString& cChiave, const QString& cTesto)
{
    M().ImpostaIntestazione(IndiceColonna(cChiave), cTesto);
}

QString kxGriglia::FormatoColonna(const QString& cChiave) const { return M().Colonna(IndiceColonna(cChiave)).cFormato; }

void kxGriglia::ImpostaFormatoColonna(const QString& cChiave, const QString& cFormato)
{
    M().ImpostaFormato(IndiceColonna(cChiave), cFormato);
}

int kxGriglia::LarghezzaColonna(int nColonna) const { return columnWidth(nColonna - 1); }

void kxGriglia::ImpostaLarghezzaColonna(int nColonna, int nLarghezza)
{
    if (nColonna >= 1 && nColonna <= NumeroColonne() && nLarghezza >= 0)
        setColumnWidth(nColonna - 1, nLarghezza);
}

bool kxGriglia::ColonnaVisibile(int nColonna) const { return !isColumnHidden(nColonna - 1); }

void kxGriglia::ImpostaColonnaVisibile(int nColonna, bool lVisibile) { M().ImpostaColonnaVisibile(nColonna, lVisibile); }

int kxGriglia::LarghezzaUtile() const { return viewport()->width(); }

bool kxGriglia::viewportEvent(QEvent* e)
{
    const bool lGestito = QTableView::viewportEvent(e);
    // Fires on every viewport resize, including those caused by a scroll bar appearing, since
    // LarghezzaUtile is the viewport's width.
    if (e->type() == QEvent::Resize)
        emit LarghezzaUtileCambiata();
    return lGestito;
}

void kxGriglia::AggiornaColonne() { updateGeometries(); }

void kxGriglia::AdattaColonna(int nColonna)
{
    if (nColonna >= 1 && nColonna <= NumeroColonne())
        resizeColumnToContents(nColonna - 1);
}

// ---- Rows ----

void kxGriglia::Svuota(bool lAncheColonne)
{
    // A pending edit is cancelled, and the handler told, before its rows go away.
    AnnullaModifica();
    M().Svuota(lAncheColonne);
}

int kxGriglia::AggiungiRiga(int nPrima, const QString& cChiave) { return M().AggiungiRiga(nPrima, cChiave); }

void kxGriglia::RimuoviRiga(int nRiga) { M().RimuoviRiga(nRiga); }

QString kxGriglia::ChiaveRiga(int nRiga) const { return M().ChiaveRiga(nRiga); }

void kxGriglia::AltezzaRiga(int nRiga, int nMinima)
{
    if (nRiga < 1 || nRiga > NumeroRighe())
        return;
    // Fits the contents first and then raises to the minimum: content of 18 with nMinima 24 gives
    // 24, content of 40 stays 40.
    resizeRowToContents(nRiga - 1);
    if (rowHeight(nRiga - 1) < nMinima)
        setRowHeight(nRiga - 1, nMinima);
}

int kxGriglia::AltezzaRigaPredefinita() const { return verticalHeader()->defaultSectionSize(); }

void kxGriglia::AdattaRiga(int nRiga)
{
    if (nRiga >= 1 && nRiga <= NumeroRighe())
        resizeRowToContents(nRiga - 1);
}

// ---- Cells ----

bool kxGriglia::CellaValida(int nRiga, int nColonna) const
{
    return M().CellaValida(nRiga, nColonna);
}

void kxGriglia::ImpostaCella(int nRiga, int nColonna, const QString& cTesto) { ImpostaTestoCella(nRiga, nColonna, cTesto); }

void kxGriglia::ImpostaCella(int nRiga, int nColonna, const QString& cTesto, int nAllineamento, int nIcona,
                             const QColor& sfondo, const QColor& testo, const QFont* font, const QVariant& vValore)
{
    if (!M().CellaValida(nRiga, nColonna))
        return;
    // Starts from the stored cell so fields not set here, such as the value, are kept.
    CellaGriglia c = M().Cella(nRiga, nColonna);
    c.cTesto = cTesto;
    c.nAllineamento = nAllineamento;
    c.nIcona = nIcona;
    // Invalid colours are stored as no colour, which the view draws with its defaults.
    c.nColoreSfondo = ColoreDaQt(sfondo);
    c.nColoreTesto = ColoreDaQt(testo);
    // No font stores an empty string, which FontCella reads back as the grid's font.
    c.cFont = font ? font->toString() : QString();
    // An invalid value leaves the cell's current value in place.
    if (vValore.isValid())
        c.vValore = vValore;
    M().ImpostaCella(nRiga, nColonna, c);
}

QString kxGriglia::TestoCella(int nRiga, int nColonna) const { return M().Testo(nRiga, nColonna); }

void kxGriglia::ImpostaTestoCella(int nRiga, int nColonna, const QString& cTesto) { M().ImpostaTesto(nRiga, nColonna, cTesto); }

QVariant kxGriglia::ValoreCella(int nRiga, int nColonna) const { return M().Valore(nRiga, nColonna); }

void kxGriglia::ImpostaValoreCella(int nRiga, int nColonna, const QVariant& vValore)
{
    M().ImpostaValore(nRiga, nColonna, vValore);
}

int kxGriglia::AllineamentoCella(int nRiga, int nColonna) const { return M().Cella(nRiga, nColonna).nAllineamento; }

void kxGriglia::ImpostaAllineamentoCella(int nRiga, int nColonna, int nAllineamento)
{
    M().ImpostaAllineamento(nRiga, nColonna, nAllineamento);
}

QColor kxGriglia::ColoreSfondoCella(int nRiga, int nColonna) const { return ColoreVB(M().Cella(nRiga, nColonna).nColoreSfondo); }

void kxGriglia::ImpostaColoreSfondoCella(int nRiga, int nColonna, const QColor& colore)
{
    M().ImpostaColoreSfondo(nRiga, nColonna, ColoreDaQt(colore));
}

QColor kxGriglia::ColoreTestoCella(int nRiga, int nColonna) const { return ColoreVB(M().Cella(nRiga, nColonna).nColoreTesto); }

void kxGriglia::ImpostaColoreTestoCella(int nRiga, int nColonna, const QColor& colore)
{
    M().ImpostaColoreTesto(nRiga, nColonna, ColoreDaQt(colore));
}

QFont kxGriglia::FontCella(int nRiga, int nColonna) const
{
    const QString cFont = M().Cella(nRiga, nColonna).cFont;
    if (cFont.isEmpty())
        return font();
    QFont f;
    f.fromString(cFont);
    return f;
}

void kxGriglia::ImpostaFontCella(int nRiga, int nColonna, const QFont& f) { M().ImpostaFont(nRiga, nColonna, f.toString()); }

int kxGriglia::IconaCella(int nRiga, int nColonna) const
{
    const int n = M().Cella(nRiga, nColonna).nIcona;
    // Re-checked on reading, since the image list may have shrunk after the index was stored.
    return n >= 0 && n < m_aImmagini.size() ? n : -1;
}

void kxGriglia::ImpostaIconaCella(int nRiga, int nColonna, int nIcona)
{
    // An index outside the current image list is stored as -1.
    M().ImpostaIcona(nRiga, nColonna, nIcona >= 0 && nIcona < m_aImmagini.size() ? nIcona : -1);
}

bool kxGriglia::CellaDaPunto(int x, int y, int& nRiga, int& nColonna) const
{
    // x and y are in grid coordinates, the same ones the mouse signals report, so they are moved
    // into the viewport before the lookup.
    const QModelIndex i = indexAt(viewport()->mapFrom(this, QPoint(x, y)));
    nRiga = i.isValid() ? i.row() + 1 : 0;
    nColonna = i.isValid() ? i.column() + 1 : 0;
    return i.isValid();
}

QRect kxGriglia::RettangoloCella(int nRiga, int nColonna) const
{
    if (!CellaValida(nRiga, nColonna))
        return {};
    // Moved back from viewport to grid coordinates, matching CellaDaPunto.
    return visualRect(model()->index(nRiga - 1, nColonna - 1)).translated(viewport()->pos());
}

void kxGriglia::RendiVisibile(int nRiga, int nColonna)
{
    if (CellaValida(nRiga, nColonna))
        scrollTo(model()->index(nRiga - 1, nColonna - 1));
}

int kxGriglia::LarghezzaTestoCella(int nRiga, int nColonna) const
{
    const QFontMetrics fm(FontCella(nRiga, nColonna));
    // Text width plus the cell margin, plus the icon and a gap when there is one: 50 pixels of
    // text with a 16-pixel icon gives 50 + 8 + 16 + 4 = 78.
    int n = fm.horizontalAdvance(TestoCella(nRiga, nColonna)) + nMargineTesto;
    if (IconaCella(nRiga, nColonna) >= 0)
        n += iconSize().width() + 4;
    return n;
}

int kxGriglia::AltezzaTestoCella(int nRiga, int nColonna) const
{
    const QFontMetrics fm(FontCella(nRiga, nColonna));
    // The wrapping width is the column less the margin, never below 1: a 100-pixel column wraps at
    // 92.
    const int w = qMax(1, columnWidth(nColonna - 1) - nMargineTesto);
    // The very tall box leaves the height limited only by the text; 4 pixels of padding are added.
    return fm.boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap, TestoCella(nRiga, nColonna)).height() + 4;
}

// ---- Grid ----

int kxGriglia::RigaSelezionata() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

void kxGriglia::ImpostaRigaSelezionata(int nRiga)
{
    // A row out of range clears the current cell.
    if (nRiga < 1 || nRiga > NumeroRighe()) {
        ImpostaCellaCorrente(0, 0);
        return;
    }
    // Keeps the current column, or column 1 when there is none.
    ImpostaCellaCorrente(nRiga, qMax(1, ColonnaSelezionata()));
}

int kxGriglia::ColonnaSelezionata() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

void kxGriglia::ImpostaCellaCorrente(int nRiga, int nColonna)
{
    setCurrentIndex(CellaValida(nRiga, nColonna) ? model()->index(nRiga - 1, nColonna - 1) : QModelIndex());
}

void kxGriglia::ImpostaListaImmagini(const QList<QIcon>& aImmagini)
{
    m_aImmagini = aImmagini;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void kxGriglia::Ridisegna(bool lRidisegna)
{
    m_lRidisegna = lRidisegna;
    // Painting is suspended while false, so bulk changes draw once when it is set back to true.
    setUpdatesEnabled(lRidisegna);
    if (lRidisegna)
        viewport()->update();
}

void kxGriglia::AnnullaModifica()
{
    // Only an edit in progress is cancelled, so repeated calls notify the handler once.
    if (!m_lInModifica)
        return;
    m_lInModifica = false;
    if (m_gestore)
        m_gestore->ModificaAnnullata();
}

void kxGriglia::SpostaFuoco(bool lAvanti) { focusNextPrevChild(lAvanti); }

void kxGriglia::RichiediModifica(int nTasto)
{
    // Without a handler or rows there is no one to run the edit and nothing to edit.
    if (!m_gestore || NumeroRighe() == 0)
        return;
    // With no row selected the edit goes to the first row.
    if (RigaSelezionata() < 1)
        ImpostaRigaSelezionata(1);
    bool lAnnulla = false;
    // Marked before the handler runs; the handler sets lAnnulla to refuse, which clears the mark.
    m_lInModifica = true;
    m_gestore->RichiestaModifica(RigaSelezionata(), qMax(1, ColonnaSelezionata()), nTasto, lAnnulla);
    if (lAnnulla)
        m_lInModifica = false;
}

void kxGriglia::keyPressEvent(QKeyEvent* e)
{
    // Keys with a code go to listeners and the handler first.
    int nCodice = CodiceTasto(e->key());
    const int nStato = StatoTasti(int(e->modifiers()));
    if (nCodice) {
        emit TastoGiu(nCodice, nStato);
        if (nCodice && m_gestore)
            m_gestore->TastoGiuGriglia(nCodice, nStato);
        // A code that has come back as 0 means the key is accepted and goes no further.
        if (!nCodice) {
            e->accept();
            return;
        }
    }
    if (m_lModificabile) {
        int k = -1;
        // Starting keys: Enter passes tgInvio, F2 with no modifier passes 0, and a printable
        // character without Ctrl or Alt passes its own code.
        if (nCodice == tgInvio)
            k = tgInvio;
        else if (e->key() == Qt::Key_F2 && nStato == 0)
            k = 0;
        else if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(nStato & (smControllo | smAlt)))
            k = e->text().at(0).unicode();
        if (k >= 0) {
            e->accept();
            RichiediModifica(k);
            return;
        }
    }
    // Any other key moves through the table as usual.
    QTableView::keyPressEvent(e);
}

void kxGriglia::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    bool lContinua = true;
    // Reported in grid coordinates; a listener that clears lContinua stops the view from handling
    // the press, so the current cell does not move.
    emit MousePremuto(Pulsanti(e->buttons()), StatoTasti(int(e->modifiers())), p.x(), p.y(), lContinua);
    if (!lContinua)
        return;
    QTableView::mousePressEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    // Checked after the view has handled the press, so it fires when the pressed cell is the
    // current one afterwards.
    if (e->button() == Qt::LeftButton && i.isValid() && i == currentIndex())
        emit CellaCliccata(i.row() + 1, i.column() + 1);
}

void kxGriglia::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    emit MouseMuovi(Pulsanti(e->buttons()), StatoTasti(int(e->modifiers())), p.x(), p.y());
    QTableView::mouseMoveEvent(e);
}

void kxGriglia::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base call emits doubleClicked first, which reaches listeners as CellaDoppioClick, before
    // the edit is requested with key 0.
    QTableView::mouseDoubleClickEvent(e);
    if (m_lModificabile && e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        RichiediModifica(0);
}

void kxGriglia::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    if (m_gestore)
        m_gestore->FuocoGriglia();
}

void kxGriglia::hideEvent(QHideEvent* e)
{
    // A hide made by the program cancels the edit; a spontaneous one from the window system, such
    // as minimising, keeps it.
    if (!e->spontaneous())
        AnnullaModifica();
    QTableView::hideEvent(e);
}

} // namespace qv
