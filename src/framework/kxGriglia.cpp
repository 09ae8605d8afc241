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

constexpr int ruoloValore = Qt::UserRole + 1;
constexpr int ruoloIcona = Qt::UserRole + 2;
constexpr int ruoloAllineamento = Qt::UserRole + 3;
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

QColor ColoreVB(long nColore)
{
    if (nColore < 0)
        return {};
    return QColor(int(nColore & 0xFF), int((nColore >> 8) & 0xFF), int((nColore >> 16) & 0xFF));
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
}

kxGriglia::~kxGriglia() { m_gestore = nullptr; }

// ---- Columns ----

int kxGriglia::AggiungiColonna(const QString& cChiave, const QString& cIntestazione, int nAllineamento, int nIcona,
                               int nLarghezza, bool lVisibile)
{
    const int c = columnCount();
    insertColumn(c);
    auto* h = new QTableWidgetItem(cIntestazione);
    h->setTextAlignment(AllineamentoIntestazione(nAllineamento));
    if (nIcona >= 0 && nIcona < m_aImmagini.size())
        h->setIcon(m_aImmagini[nIcona]);
    setHorizontalHeaderItem(c, h);
    m_aChiavi.append(cChiave);
    m_aFormati.append(QString());
    if (nLarghezza >= 0)
        setColumnWidth(c, nLarghezza);
    setColumnHidden(c, !lVisibile);
    return c + 1;
}

int kxGriglia::IndiceColonna(const QString& cChiave) const
{
    for (int i = 0; i < m_aChiavi.size() && i < columnCount(); ++i)
        if (m_aChiavi[i].compare(cChiave, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString kxGriglia::ChiaveColonna(int nColonna) const
{
    return nColonna >= 1 && nColonna <= m_aChiavi.size() ? m_aChiavi[nColonna - 1] : QString();
}

QString kxGriglia::IntestazioneColonna(const QString& cChiave) const
{
    const int c = IndiceColonna(cChiave);
    return c && horizontalHeaderItem(c - 1) ? horizontalHeaderItem(c - 1)->text() : QString();
}

void kxGriglia::ImpostaIntestazioneColonna(const QString& cChiave, const QString& cTesto)
{
    const int c = IndiceColonna(cChiave);
    if (!c)
        return;
    if (!horizontalHeaderItem(c - 1))
        setHorizontalHeaderItem(c - 1, new QTableWidgetItem);
    horizontalHeaderItem(c - 1)->setText(cTesto);
}

QString kxGriglia::FormatoColonna(const QString& cChiave) const
{
    const int c = IndiceColonna(cChiave);
    return c ? m_aFormati.value(c - 1) : QString();
}

void kxGriglia::ImpostaFormatoColonna(const QString& cChiave, const QString& cFormato)
{
    if (const int c = IndiceColonna(cChiave))
        m_aFormati[c - 1] = cFormato;
}

int kxGriglia::LarghezzaColonna(int nColonna) const { return columnWidth(nColonna - 1); }

void kxGriglia::ImpostaLarghezzaColonna(int nColonna, int nLarghezza)
{
    if (nColonna >= 1 && nColonna <= columnCount() && nLarghezza >= 0)
        setColumnWidth(nColonna - 1, nLarghezza);
}

bool kxGriglia::ColonnaVisibile(int nColonna) const { return !isColumnHidden(nColonna - 1); }

void kxGriglia::ImpostaColonnaVisibile(int nColonna, bool lVisibile) { setColumnHidden(nColonna - 1, !lVisibile); }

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
    setRowCount(0);
    if (lAncheColonne) {
        setColumnCount(0);
        m_aChiavi.clear();
        m_aFormati.clear();
    }
}

int kxGriglia::AggiungiRiga(int nPrima, const QString& cChiave)
{
    const int r = nPrima >= 1 && nPrima <= rowCount() ? nPrima - 1 : rowCount();
    insertRow(r);
    if (!cChiave.isEmpty())
        setVerticalHeaderItem(r, new QTableWidgetItem(cChiave));
    return r + 1;
}

void kxGriglia::RimuoviRiga(int nRiga)
{
    if (nRiga >= 1 && nRiga <= rowCount())
        removeRow(nRiga - 1);
}

QString kxGriglia::ChiaveRiga(int nRiga) const
{
    const QTableWidgetItem* i = nRiga >= 1 && nRiga <= rowCount() ? verticalHeaderItem(nRiga - 1) : nullptr;
    return i ? i->text() : QString();
}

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

QTableWidgetItem* kxGriglia::Cella(int nRiga, int nColonna)
{
    if (!CellaValida(nRiga, nColonna))
        return nullptr;
    QTableWidgetItem* i = item(nRiga - 1, nColonna - 1);
    if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment(AllineamentoQt(0));
        setItem(nRiga - 1, nColonna - 1, i);
    }
    return i;
}

const QTableWidgetItem* kxGriglia::CellaSeEsiste(int nRiga, int nColonna) const
{
    return CellaValida(nRiga, nColonna) ? item(nRiga - 1, nColonna - 1) : nullptr;
}

QString kxGriglia::TestoFormattato(int nColonna, const QString& cTesto) const
{
    const QString cFormato = m_aFormati.value(nColonna - 1);
    if (cFormato.isEmpty())
        return cTesto;
    const auto n = LeggiNumeroItaliano(cTesto);
    return n ? FormattaNumero(*n, cFormato) : cTesto;
}

void kxGriglia::ImpostaCella(int nRiga, int nColonna, const QString& cTesto) { ImpostaTestoCella(nRiga, nColonna, cTesto); }

void kxGriglia::ImpostaCella(int nRiga, int nColonna, const QString& cTesto, int nAllineamento, int nIcona,
                             const QColor& sfondo, const QColor& testo, const QFont* font, const QVariant& vValore)
{
    QTableWidgetItem* i = Cella(nRiga, nColonna);
    if (!i)
        return;
    i->setText(TestoFormattato(nColonna, cTesto));
    ImpostaAllineamentoCella(nRiga, nColonna, nAllineamento);
    ImpostaIconaCella(nRiga, nColonna, nIcona);
    ImpostaColoreSfondoCella(nRiga, nColonna, sfondo);
    ImpostaColoreTestoCella(nRiga, nColonna, testo);
    if (font)
        i->setFont(*font);
    else
        i->setData(Qt::FontRole, QVariant());
    if (vValore.isValid())
        i->setData(ruoloValore, vValore);
}

QString kxGriglia::TestoCella(int nRiga, int nColonna) const
{
    const QTableWidgetItem* i = CellaSeEsiste(nRiga, nColonna);
    return i ? i->text() : QString();
}

void kxGriglia::ImpostaTestoCella(int nRiga, int nColonna, const QString& cTesto)
{
    if (QTableWidgetItem* i = Cella(nRiga, nColonna))
        i->setText(TestoFormattato(nColonna, cTesto));
}

QVariant kxGriglia::ValoreCella(int nRiga, int nColonna) const
{
    const QTableWidgetItem* i = CellaSeEsiste(nRiga, nColonna);
    return i ? i->data(ruoloValore) : QVariant();
}

void kxGriglia::ImpostaValoreCella(int nRiga, int nColonna, const QVariant& vValore)
{
    if (QTableWidgetItem* i = Cella(nRiga, nColonna))
        i->setData(ruoloValore, vValore);
}

int kxGriglia::AllineamentoCella(int nRiga, int nColonna) const
{
    const QTableWidgetItem* i = CellaSeEsiste(nRiga, nColonna);
    return i ? i->data(ruoloAllineamento).toInt() : 0;
}

void kxGriglia::ImpostaAllineamentoCella(int nRiga, int nColonna, int nAllineamento)
{
    if (QTableWidgetItem* i = Cella(nRiga, nColonna)) {
        i->setData(ruoloAllineamento, nAllineamento);
        i->setTextAlignment(AllineamentoQt(nAllineamento));
    }
}

QColor kxGriglia::ColoreSfondoCella(int nRiga, int nColonna) const
{
    const QTableWidgetItem* i = CellaSeEsiste(nRiga, nColonna);
    return i ? i->data(Qt::BackgroundRole).value<QColor>() : QColor();
}

void kxGriglia::ImpostaColoreSfondoCella(int nRiga, int nColonna, const QColor& colore)
{
    if (QTableWidgetItem* i = Cella(nRiga, nColonna))
        i->setData(Qt::BackgroundRole, colore.isValid() ? QVariant(colore) : QVariant());
}

QColor kxGriglia::ColoreTestoCella(int nRiga, int nColonna) const
{
    const QTableWidgetItem* i = CellaSeEsiste(nRiga, nColonna);
    return i ? i->data(Qt::ForegroundRole).value<QColor>() : QColor();
}

void kxGriglia::ImpostaColoreTestoCella(int nRiga, int nColonna, const QColor& colore)
{
    if (QTableWidgetItem* i = Cella(nRiga, nColonna))
        i->setData(Qt::ForegroundRole, colore.isValid() ? QVariant(colore) : QVariant());
}

QFont kxGriglia::FontCella(int nRiga, int nColonna) const
{
    const QTableWidgetItem* i = CellaSeEsiste(nRiga, nColonna);
    return i && i->data(Qt::FontRole).isValid() ? i->font() : font();
}

void kxGriglia::ImpostaFontCella(int nRiga, int nColonna, const QFont& f)
{
    if (QTableWidgetItem* i = Cella(nRiga, nColonna))
        i->setFont(f);
}

int kxGriglia::IconaCella(int nRiga, int nColonna) const
{
    const QTableWidgetItem* i = CellaSeEsiste(nRiga, nColonna);
    return i && i->data(ruoloIcona).isValid() ? i->data(ruoloIcona).toInt() : -1;
}

void kxGriglia::ImpostaIconaCella(int nRiga, int nColonna, int nIcona)
{
    QTableWidgetItem* i = Cella(nRiga, nColonna);
    if (!i)
        return;
    if (nIcona >= 0 && nIcona < m_aImmagini.size()) {
        i->setData(ruoloIcona, nIcona);
        i->setIcon(m_aImmagini[nIcona]);
    } else {
        i->setData(ruoloIcona, QVariant());
        i->setIcon(QIcon());
    }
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
