#include "framework/kxGriglia.h"

#include "framework/DatoScheda.h"
#include "framework/cDataGrid.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace qv {

namespace {

constexpr int nMargineTesto = 8; // room the cell leaves around its text

Qt::Alignment AllineamentoQt(int nFlag)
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

Qt::Alignment AllineamentoIntestazione(int n)
{
    switch (n) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int Pulsanti(Qt::MouseButtons b)
{
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}

} // namespace

QFrame* CorniceColorata(const QString& cNome, QWidget* parent, long nSfondo)
{
    auto* f = new QFrame(parent);
    f->setObjectName(cNome);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, ColoreVB(nSfondo));
    f->setPalette(p);
    f->hide();
    return f;
}

QColor ColoreVB(long nColore)
{
    if (nColore < 0)
        return {};
    return QColor(int(nColore & 0xFF), int((nColore >> 8) & 0xFF), int((nColore >> 16) & 0xFF));
}

long ColoreDaQt(const QColor& colore)
{
    return colore.isValid() ? long(colore.red()) | (long(colore.green()) << 8) | (long(colore.blue()) << 16) : coloreNessuno;
}

kxGriglia::kxGriglia(QWidget* parent) : QTableWidget(parent)
{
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
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit IntestazioneClick(c + 1); });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        emit SelezioneCambiata(r + 1, c + 1);
        if (m_gestore)
            m_gestore->SelezioneCambiataGriglia(r + 1, c + 1);
    });
    ImpostaModello(nullptr);
}

kxGriglia::~kxGriglia()
{
    m_gestore = nullptr;
    for (const auto& c : std::as_const(m_collegamenti))
        disconnect(c);
}

// ---- Model ----

ModelloGriglia& kxGriglia::M() const
{
    return m_modello ? *m_modello : const_cast<ModelloGriglia&>(m_modelloProprio);
}

void kxGriglia::ImpostaModello(ModelloGriglia* modello)
{
    for (const auto& c : std::as_const(m_collegamenti))
        disconnect(c);
    m_collegamenti.clear();
    m_modello = modello ? modello : &m_modelloProprio;
    ModelloGriglia* m = m_modello;
    m_collegamenti << connect(m, &ModelloGriglia::ColonnaCambiata, this, [this](int c) { DisegnaColonna(c); })
                   << connect(m, &ModelloGriglia::RigaInserita, this,
                              [this](int r) {
                                  insertRow(r - 1);
                                  for (int c = 1; c <= columnCount(); ++c)
                                      DisegnaCella(r, c);
                              })
                   << connect(m, &ModelloGriglia::RigaRimossa, this, [this](int r) { removeRow(r - 1); })
                   << connect(m, &ModelloGriglia::Svuotato, this,
                              [this](bool lColonne) {
                                  setRowCount(0);
                                  if (lColonne)
                                      setColumnCount(0);
                              })
                   << connect(m, &ModelloGriglia::CellaCambiata, this, [this](int r, int c) { DisegnaCella(r, c); });
    Ricostruisci();
}

void kxGriglia::Ricostruisci()
{
    const ModelloGriglia& m = M();
    setRowCount(0);
    setColumnCount(0);
    for (int c = 1; c <= m.NumeroColonne(); ++c)
        DisegnaColonna(c);
    setRowCount(m.NumeroRighe());
    for (int r = 1; r <= m.NumeroRighe(); ++r)
        for (int c = 1; c <= m.NumeroColonne(); ++c)
            DisegnaCella(r, c);
}

void kxGriglia::DisegnaColonna(int nColonna)
{
    const ColonnaGriglia& col = M().Colonna(nColonna);
    if (nColonna > columnCount()) {
        const int nPrima = columnCount();
        setColumnCount(nColonna);
        for (int r = 1; r <= rowCount(); ++r)
            for (int c = nPrima + 1; c <= nColonna; ++c)
                DisegnaCella(r, c);
    }
    auto* h = horizontalHeaderItem(nColonna - 1);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(nColonna - 1, h);
    }
    h->setText(col.cIntestazione);
    h->setTextAlignment(AllineamentoIntestazione(col.nAllineamentoIntestazione));
    h->setIcon(col.nIcona >= 0 && col.nIcona < m_aImmagini.size() ? m_aImmagini[col.nIcona] : QIcon());
    setColumnHidden(nColonna - 1, !col.lVisibile);
}

void kxGriglia::DisegnaCella(int nRiga, int nColonna)
{
    if (!CellaValida(nRiga, nColonna))
        return;
    const CellaGriglia cella = M().Cella(nRiga, nColonna);
    QTableWidgetItem* i = item(nRiga - 1, nColonna - 1);
    if (!i) {
        i = new QTableWidgetItem;
        setItem(nRiga - 1, nColonna - 1, i);
    }
    i->setText(cella.cTesto);
    i->setTextAlignment(AllineamentoQt(cella.nAllineamento));
    i->setData(Qt::BackgroundRole, cella.nColoreSfondo >= 0 ? QVariant(ColoreVB(cella.nColoreSfondo)) : QVariant());
    i->setData(Qt::ForegroundRole, cella.nColoreTesto >= 0 ? QVariant(ColoreVB(cella.nColoreTesto)) : QVariant());
    if (cella.cFont.isEmpty()) {
        i->setData(Qt::FontRole, QVariant());
    } else {
        QFont f;
        f.fromString(cella.cFont);
        i->setFont(f);
    }
    i->setIcon(cella.nIcona >= 0 && cella.nIcona < m_aImmagini.size() ? m_aImmagini[cella.nIcona] : QIcon());
}

// ---- Columns ----

int kxGriglia::AggiungiColonna(const QString& cChiave, const QString& cIntestazione, int nAllineamento, int nIcona,
                               int nLarghezza, bool lVisibile)
{
    const int c = M().AggiungiColonna(ColonnaGriglia{.cChiave = cChiave, .cIntestazione = cIntestazione,
                                                     .nAllineamentoIntestazione = nAllineamento, .nIcona = nIcona,
                                                     .cFormato = QString(), .lVisibile = lVisibile});
    if (nLarghezza >= 0)
        setColumnWidth(c - 1, nLarghezza);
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
    if (nColonna >= 1 && nColonna <= columnCount() && nLarghezza >= 0)
        setColumnWidth(nColonna - 1, nLarghezza);
}

bool kxGriglia::ColonnaVisibile(int nColonna) const { return !isColumnHidden(nColonna - 1); }

void kxGriglia::ImpostaColonnaVisibile(int nColonna, bool lVisibile) { M().ImpostaColonnaVisibile(nColonna, lVisibile); }

int kxGriglia::LarghezzaUtile() const { return viewport()->width(); }

bool kxGriglia::viewportEvent(QEvent* e)
{
    const bool lGestito = QTableWidget::viewportEvent(e);
    if (e->type() == QEvent::Resize)
        emit LarghezzaUtileCambiata();
    return lGestito;
}

void kxGriglia::AggiornaColonne() { updateGeometries(); }

void kxGriglia::AdattaColonna(int nColonna)
{
    if (nColonna >= 1 && nColonna <= columnCount())
        resizeColumnToContents(nColonna - 1);
}

// ---- Rows ----

void kxGriglia::Svuota(bool lAncheColonne)
{
    AnnullaModifica();
    M().Svuota(lAncheColonne);
}

int kxGriglia::AggiungiRiga(int nPrima, const QString& cChiave) { return M().AggiungiRiga(nPrima, cChiave); }

void kxGriglia::RimuoviRiga(int nRiga) { M().RimuoviRiga(nRiga); }

QString kxGriglia::ChiaveRiga(int nRiga) const { return M().ChiaveRiga(nRiga); }

void kxGriglia::AltezzaRiga(int nRiga, int nMinima)
{
    if (nRiga < 1 || nRiga > rowCount())
        return;
    resizeRowToContents(nRiga - 1);
    if (rowHeight(nRiga - 1) < nMinima)
        setRowHeight(nRiga - 1, nMinima);
}

int kxGriglia::AltezzaRigaPredefinita() const { return verticalHeader()->defaultSectionSize(); }

void kxGriglia::AdattaRiga(int nRiga)
{
    if (nRiga >= 1 && nRiga <= rowCount())
        resizeRowToContents(nRiga - 1);
}

// ---- Cells ----

bool kxGriglia::CellaValida(int nRiga, int nColonna) const
{
    return nRiga >= 1 && nRiga <= rowCount() && nColonna >= 1 && nColonna <= columnCount();
}

void kxGriglia::ImpostaCella(int nRiga, int nColonna, const QString& cTesto) { ImpostaTestoCella(nRiga, nColonna, cTesto); }

void kxGriglia::ImpostaCella(int nRiga, int nColonna, const QString& cTesto, int nAllineamento, int nIcona,
                             const QColor& sfondo, const QColor& testo, const QFont* font, const QVariant& vValore)
{
    if (!M().CellaValida(nRiga, nColonna))
        return;
    CellaGriglia c = M().Cella(nRiga, nColonna);
    c.cTesto = cTesto;
    c.nAllineamento = nAllineamento;
    c.nIcona = nIcona;
    c.nColoreSfondo = ColoreDaQt(sfondo);
    c.nColoreTesto = ColoreDaQt(testo);
    c.cFont = font ? font->toString() : QString();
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
    return n >= 0 && n < m_aImmagini.size() ? n : -1;
}

void kxGriglia::ImpostaIconaCella(int nRiga, int nColonna, int nIcona)
{
    M().ImpostaIcona(nRiga, nColonna, nIcona >= 0 && nIcona < m_aImmagini.size() ? nIcona : -1);
}

bool kxGriglia::CellaDaPunto(int x, int y, int& nRiga, int& nColonna) const
{
    const QModelIndex i = indexAt(viewport()->mapFrom(this, QPoint(x, y)));
    nRiga = i.isValid() ? i.row() + 1 : 0;
    nColonna = i.isValid() ? i.column() + 1 : 0;
    return i.isValid();
}

QRect kxGriglia::RettangoloCella(int nRiga, int nColonna) const
{
    if (!CellaValida(nRiga, nColonna))
        return {};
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
    int n = fm.horizontalAdvance(TestoCella(nRiga, nColonna)) + nMargineTesto;
    if (IconaCella(nRiga, nColonna) >= 0)
        n += iconSize().width() + 4;
    return n;
}

int kxGriglia::AltezzaTestoCella(int nRiga, int nColonna) const
{
    const QFontMetrics fm(FontCella(nRiga, nColonna));
    const int w = qMax(1, columnWidth(nColonna - 1) - nMargineTesto);
    return fm.boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap, TestoCella(nRiga, nColonna)).height() + 4;
}

// ---- Grid ----

int kxGriglia::RigaSelezionata() const { return currentRow() + 1; }

void kxGriglia::ImpostaRigaSelezionata(int nRiga)
{
    if (nRiga < 1 || nRiga > rowCount()) {
        setCurrentCell(-1, -1);
        return;
    }
    setCurrentCell(nRiga - 1, qMax(0, currentColumn()));
}

int kxGriglia::ColonnaSelezionata() const { return currentColumn() + 1; }

void kxGriglia::Ridisegna(bool lRidisegna)
{
    m_lRidisegna = lRidisegna;
    setUpdatesEnabled(lRidisegna);
    if (lRidisegna)
        viewport()->update();
}

void kxGriglia::AnnullaModifica()
{
    if (!m_lInModifica)
        return;
    m_lInModifica = false;
    if (m_gestore)
        m_gestore->ModificaAnnullata();
}

void kxGriglia::SpostaFuoco(bool lAvanti) { focusNextPrevChild(lAvanti); }

void kxGriglia::RichiediModifica(int nTasto)
{
    if (!m_gestore || rowCount() == 0)
        return;
    if (currentRow() < 0)
        ImpostaRigaSelezionata(1);
    bool lAnnulla = false;
    m_lInModifica = true;
    m_gestore->RichiestaModifica(RigaSelezionata(), qMax(1, ColonnaSelezionata()), nTasto, lAnnulla);
    if (lAnnulla)
        m_lInModifica = false;
}

void kxGriglia::keyPressEvent(QKeyEvent* e)
{
    int nCodice = CodiceTasto(e->key());
    const int nStato = StatoTasti(int(e->modifiers()));
    if (nCodice) {
        emit TastoGiu(nCodice, nStato);
        if (nCodice && m_gestore)
            m_gestore->TastoGiuGriglia(nCodice, nStato);
        if (!nCodice) {
            e->accept();
            return;
        }
    }
    if (m_lModificabile) {
        int k = -1;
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
    QTableWidget::keyPressEvent(e);
}

void kxGriglia::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    bool lContinua = true;
    emit MousePremuto(Pulsanti(e->buttons()), StatoTasti(int(e->modifiers())), p.x(), p.y(), lContinua);
    if (lContinua)
        QTableWidget::mousePressEvent(e);
}

void kxGriglia::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    emit MouseMuovi(Pulsanti(e->buttons()), StatoTasti(int(e->modifiers())), p.x(), p.y());
    QTableWidget::mouseMoveEvent(e);
}

void kxGriglia::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    if (m_lModificabile && e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        RichiediModifica(0);
}

void kxGriglia::focusInEvent(QFocusEvent* e)
{
    QTableWidget::focusInEvent(e);
    if (m_gestore)
        m_gestore->FuocoGriglia();
}

void kxGriglia::hideEvent(QHideEvent* e)
{
    if (!e->spontaneous())
        AnnullaModifica();
    QTableWidget::hideEvent(e);
}

} // namespace qv
