/*
 * Shows one group of balance ratios for the current and previous year in a grid and opens a
 * calculation page for each ratio that has a link. InizializzaInput sets the two year dates,
 * builds the columns and connects the grid's width and mouse signals. SchedaCarica then fills the
 * rows through CalcolaIndici and sizes the window. Hidden columns keep each row's data (type,
 * level, comment, numerator, denominator, calculation texts), which tooltips and the page read
 * back. A menu command changes the group in the same window by rewriting the "Indici" parameter
 * and recomputing.
 */
#include "analysis/frmIndici.h"

#include "analysis/StampaIndici.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "core/mDittaInLinea.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"

#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// Used both as the parameter key holding the group's caption and as the window title before a
// group is shown.
const QString INDICI = QStringLiteral("Indici");

// Menu command keys of the four groups; MenuComando pairs key i with TitoliGruppi()[i], so both
// lists must keep the same order.
const char* const CHIAVI_GRUPPI[] = {"ComposizioneImpieghiFonti", "Solidita", "EquilibrioFinanziario", "Redditivita"};

// Takes the string by value, so AggiungiBarra works on a copy and the caller's text stays as it
// was.
QString ConBarra(QString c)
{
    AggiungiBarra(c);
    return c;
}

// An invalid date gives an empty string, which then becomes an empty year caption and an empty
// date on the print and page.
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Builds one grid cell; the defaults mean no value, alignment 0, no icon (-1) and no colour, and
// every cell built here has lSaltata set.
CellaGriglia Cl(const QString& cTesto, const QVariant& vValore = QVariant(), int nAllineamento = 0, int nIcona = -1,
                long nColore = coloreNessuno, const QString& cFont = QString())
{
    CellaGriglia c;
    c.cTesto = cTesto;
    c.vValore = vValore;
    c.nAllineamento = nAllineamento;
    c.nIcona = nIcona;
    c.nColoreTesto = nColore;
    c.cFont = cFont;
    c.lSaltata = true;
    return c;
}

} // namespace

// The grid's viewport gets this form as event filter so eventFilter sees clicks on link cells;
// mouse tracking makes MouseMuovi fire while no button is held.
frmIndici::frmIndici(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmIndici"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(INDICI);
    resize(PixelDa(15105), PixelDa(6480));
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    QFrame* c0 = CorniceColorata(QStringLiteral("corInput_0"), this, 0xE0E0E0);
    auto* l = new QVBoxLayout(c0);
    l->setContentsMargins(2, 2, 2, 2);
    m_grdInput0 = new kxGriglia(c0);
    m_grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_grdInput0->setMouseTracking(true);
    m_grdInput0->viewport()->installEventFilter(this);
    l->addWidget(m_grdInput0);
}

frmIndici::~frmIndici() = default;

int frmIndici::TipoIndici() const { return GruppoIndici(ParametroOVuoto(INDICI).toString()); }

void frmIndici::InizializzaForm(QString&, uint8_t& nInput)
{
    // No input fields on this form.
    nInput = 0;
    MostraTitolo();
}

void frmIndici::MostraTitolo()
{
    setWindowTitle(ParametroOVuoto(INDICI).toString() + (Progettazione() ? QStringLiteral(" - ") + objectName() : QString()));
}

void frmIndici::InizializzaInput(ArrayDati&)
{
    const DittaInLineaRecord& d = DittaInLinea();
    m_cDataAttuale = Data(d.dFineEsercizio);
    // The previous year's date is the day before the current year starts, so a year starting on
    // the first of a month shows the last day of the month before.
    m_cDataPrecedente = Data(d.dInizioEsercizio.isValid() ? d.dInizioEsercizio.addDays(-1) : QDate());
    // One entry per column in the order of the Colonna enum: entry i is column i + 1, so the
    // unnamed entry is colLink and the last is colSviluppo. Adding or moving an entry means
    // changing the enum the same way.
    const struct {
        const char* cChiave;
        QString cIntestazione;
        int nAllineamento;
        bool lVisibile;
    } colonne[] = {
        {"Sigla", QString(), 0, false},           {"Descrizione", QStringLiteral("Indice"), 0, true},
        {"DescrizioneFormula", QStringLiteral("Formula di calcolo"), 0, true},
        {"IndiceAttuale", m_cDataAttuale, 1, true}, {"IndicePrecedente", m_cDataPrecedente, 1, true},
        {"", QString(), 2, true},                 {"Tipo", QString(), 0, false},
        {"Livello", QString(), 0, false},         {"Commento", QString(), 0, false},
        {"Numeratore", QString(), 0, false},      {"Denominatore", QString(), 0, false},
        {"ToolTipAttuale", QString(), 0, false},  {"ToolTipPrecedente", QString(), 0, false},
        {"SviluppoCalcoli", QString(), 0, false},
    };
    // Called with true here, before the columns are added; CalcolaIndici calls it with false and
    // adds only rows.
    m_modello.Svuota(true);
    for (const auto& c : colonne) {
        ColonnaGriglia g;
        g.cChiave = QLatin1String(c.cChiave);
        g.cIntestazione = c.cIntestazione;
        g.nAllineamentoIntestazione = c.nAllineamento;
        g.lVisibile = c.lVisibile;
        m_modello.AggiungiColonna(g);
    }
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->ImpostaModello(&m_modello);
    // The only image: link cells use index 0, the other cells -1.
    g->ImpostaListaImmagini({style()->standardIcon(QStyle::SP_FileDialogContentsView)});
    g->ImpostaImpostazioneGriglia(1);
    // Starting widths; AdattaColonne then recomputes every column but the link, which stays 30
    // pixels wide.
    g->ImpostaLarghezzaColonna(colAttuale, 70);
    g->ImpostaLarghezzaColonna(colPrecedente, 70);
    g->ImpostaLarghezzaColonna(colLink, 30);
    AdattaColonne();
    g->Ridisegna(true);
    // When the grid's usable width changes, the formula column takes up the new rest.
    connect(g, &kxGriglia::LarghezzaUtileCambiata, this, [this] { AdattaColonne(); });
    // When CellaDaPunto fails or x is 750 or more, c stays 0 and the text empty, so the cursor
    // goes back to the arrow and the tooltip is cleared. The hand shows only over a link cell that
    // has an icon.
    connect(g, &kxGriglia::MouseMuovi, this, [this](int, int, int x, int y) {
        int r = 0, c = 0;
        QString t;
        if (x < 750 && m_grdInput0->CellaDaPunto(x, y, r, c))
            t = Suggerimento(r, c);
        const bool lLink = c == colLink && !t.isEmpty();
        m_grdInput0->viewport()->setCursor(lLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
        m_grdInput0->setToolTip(t);
    });
}

void frmIndici::SchedaCarica(ArrayDati&, long&, QString&, uint8_t&)
{
    // A database error leaves the grid as it was and is shown as a message; the window is sized in
    // either case.
    try {
        CalcolaIndici();
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
    }
    AdattaLarghezza();
}

void frmIndici::CalcolaIndici()
{
    // When the year cannot be read the grid keeps its rows.
    const QList<RigaIndiceBilancio> righe = qv::CalcolaIndici(TipoIndici());
    // Kept so that the print shows the rows of the last calculation that succeeded.
    m_righe = righe;
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    m_modello.Svuota(false);
    // The heading font is stored in its cells as a string, and LarghezzaTesti reads it back from
    // that string to measure them.
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(8);
    f.setBold(true);
    const QString cGrassetto = f.toString();
    for (const RigaIndiceBilancio& ri : righe) {
        const int r = m_modello.AggiungiRiga(-1, ri.cSigla);
        // Level 1 rows are headings: their name has its own colour and the bold font, and they get
        // no link.
        const bool lTitolo = ri.nLivello == 1;
        m_modello.ImpostaCella(r, colSigla, Cl(ri.cSigla));
        m_modello.ImpostaCella(r, colDescrizione, Cl(ri.cDescrizione, {}, 0x18010, -1, lTitolo ? 0xFF0000 : 0,
                                                     lTitolo ? cGrassetto : QString()));
        m_modello.ImpostaCella(r, colFormula, Cl(ri.cFormula, {}, 0x18010));
        // a = 0 fills the current year and a = 1 the previous one: the cell shows the formatted
        // text and keeps the number as its value.
        for (int a = 0; a < 2; ++a)
            m_modello.ImpostaCella(r, a ? colPrecedente : colAttuale, Cl(ri.cTesto[a], QVariant::fromValue(ri.nValore[a]), 2));
        m_modello.ImpostaCella(r, colTipo, Cl(QString::number(ri.nTipo), QVariant::fromValue(Importo::DaUnita(ri.nTipo)), 0x40020));
        m_modello.ImpostaCella(r, colLivello,
                               Cl(QString::number(ri.nLivello), QVariant::fromValue(Importo::DaUnita(ri.nLivello)), 0x40020));
        // Only rows below level 1 get icon 0; Suggerimento, eventFilter and ApriDettagli all treat
        // nIcona != -1 as "has a link".
        m_modello.ImpostaCella(r, colLink, Cl(QString(), {}, 0x40020, ri.nLivello > 1 ? 0 : -1));
        m_modello.ImpostaCella(r, colCommento, Cl(ri.cCommento));
        m_modello.ImpostaCella(r, colNumeratore, Cl(ri.cNumeratore));
        m_modello.ImpostaCella(r, colDenominatore, Cl(ri.cDenominatore));
        m_modello.ImpostaCella(r, colCalcoloAttuale, Cl(ri.cCalcolo[0]));
        m_modello.ImpostaCella(r, colCalcoloPrecedente, Cl(ri.cCalcolo[1]));
        g->AltezzaRiga(r, 17);
    }
    // Rows count from 1, so this selects the first row, but only when there is one.
    if (m_modello.NumeroRighe() > 0)
        g->ImpostaRigaSelezionata(1);
    AdattaColonne();
    g->Ridisegna(true);
}

// The width is the largest of the minimum, the caption plus margin, the header's size hint and
// each row's text plus margin. The header sections count from 0, hence nColonna - 1. A caption
// that measures 40 pixels gives 52, below the name column's minimum of 270.
int frmIndici::LarghezzaTesti(int nColonna) const
{
    // At least 270 pixels for the name, 100 for the formula, 70 for a year.
    const int nMinima = nColonna == colDescrizione ? 270 : nColonna == colFormula ? 100 : 70;
    const kxGriglia* g = m_grdInput0;
    constexpr int MARGINE = 12;
    int n = std::max({nMinima,
                      QFontMetrics(g->horizontalHeader()->font()).horizontalAdvance(m_modello.Colonna(nColonna).cIntestazione) + MARGINE,
                      g->horizontalHeader()->sectionSizeHint(nColonna - 1)});
    for (int r = 1; r <= m_modello.NumeroRighe(); ++r) {
        // A heading in its own font.
        QFont f = g->font();
        if (const QString& cFont = m_modello.Cella(r, nColonna).cFont; !cFont.isEmpty())
            f.fromString(cFont);
        n = qMax(n, QFontMetrics(f).horizontalAdvance(m_modello.Testo(r, nColonna)) + MARGINE);
    }
    return n;
}

void frmIndici::AdattaColonne()
{
    // The two years' columns as wide as their dates and their values on one line, the ratio's
    // name and its formula each on one line too: the formula takes what is left, and the grid
    // scrolls sideways when that is not enough.
    kxGriglia* g = m_grdInput0;
    // Starts with the 30 pixels of the link column; if that width changes, this must change with
    // it. With a usable width of 900 and the other three columns at 300, 80 and 80, the formula
    // gets at least 900 - 490 = 410.
    int nAltre = 30;
    for (const int c : {int(colDescrizione), int(colAttuale), int(colPrecedente)}) {
        const int n = LarghezzaTesti(c);
        g->ImpostaLarghezzaColonna(c, n);
        nAltre += n;
    }
    g->ImpostaLarghezzaColonna(colFormula, qMax(LarghezzaTesti(colFormula), g->LarghezzaUtile() - nAltre));
}

void frmIndici::AdattaLarghezza()
{
    // Wide enough for every column with its texts on one line and the vertical scroll bar, so
    // that the years show without scrolling sideways; never narrower than it is, unless that is
    // wider than the screen. Measured from the grid's outer width, which is settled before its
    // viewport is.
    kxGriglia* g = m_grdInput0;
    // Makes the layout place the grid now, so that its width and viewport size are current before
    // they are measured.
    if (QLayout* l = g->parentWidget()->layout())
        l->activate();
    int nColonne = 0;
    for (int c = 1; c <= g->NumeroColonne(); ++c)
        if (g->ColonnaVisibile(c))
            nColonne += c == colFormula ? LarghezzaTesti(c) : g->LarghezzaColonna(c);
    // What the grid spends outside its cells (frame, vertical header), plus room for a vertical
    // scroll bar.
    const int nBordi = g->width() - g->maximumViewportSize().width()
                       + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    // width() - g->width() is the room the window uses around the grid.
    int nLarghezza = std::max(width(), width() - g->width() + nBordi + nColonne);
    if (const QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        // The width of the window frame, so that the limit covers the whole window and not only
        // its client area.
        const int nCornice = frameGeometry().width() - width();
        nLarghezza = std::min(nLarghezza, a.width() - nCornice);
        resize(nLarghezza, height());
        // The right edge kept on the screen.
        QPoint p = pos();
        // The x lies between the screen's left edge and the place where the right edge touches the
        // screen's right side. std::max keeps the upper bound from falling below the lower one
        // when the window is as wide as the screen.
        p.setX(std::clamp(p.x(), a.left(), std::max(a.left(), a.right() + 1 - nLarghezza - nCornice)));
        move(p);
    } else {
        resize(nLarghezza, height());
    }
}

QString frmIndici::Suggerimento(int nRiga, int nColonna) const
{
    // Rows outside 1..NumeroRighe, including the header's 0, have no tooltip.
    if (nRiga < 1 || nRiga > m_modello.NumeroRighe())
        return {};
    if (nColonna == colLink)
        return m_modello.Cella(nRiga, colLink).nIcona != -1 ? QStringLiteral("Visualizza Dettagli") : QString();
    // The year columns show the calculation kept in the hidden columns.
    if (nColonna == colAttuale)
        return m_modello.Testo(nRiga, colCalcoloAttuale);
    if (nColonna == colPrecedente)
        return m_modello.Testo(nRiga, colCalcoloPrecedente);
    return {};
}

bool frmIndici::eventFilter(QObject* o, QEvent* e)
{
    // A click on a link opens the page when the button is released on the link it went down on.
    if (o == m_grdInput0->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        int r = 0, c = 0;
        // r > 0 leaves out the header; the cell must also hold a link icon.
        const bool lLink = m_grdInput0->CellaDaPunto(p.x(), p.y(), r, c) && c == colLink && r > 0
                           && m_modello.Cella(r, colLink).nIcona != -1;
        if (e->type() == QEvent::MouseButtonPress) {
            // A press off a link stores 0, so a release that follows it never opens a page.
            m_nRigaPremuta = lLink ? r : 0;
        } else {
            const int nPremuta = m_nRigaPremuta;
            m_nRigaPremuta = 0;
            if (lLink && r == nPremuta) {
                m_grdInput0->ImpostaRigaSelezionata(r);
                ApriDettagli(r);
                // The release is consumed so that the grid does not handle it as well.
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

bool frmIndici::ApriDettagli(int nRiga)
{
    // Rows without a link, or outside the grid, open nothing.
    if (nRiga < 1 || nRiga > m_modello.NumeroRighe() || m_modello.Cella(nRiga, colLink).nIcona == -1)
        return false;
    // Worked out from the ratio's code; an empty result keeps whatever development the row already
    // holds.
    const QString cSviluppo = SviluppoCalcoli(m_modello.Testo(nRiga, colSigla));
    if (!cSviluppo.isEmpty())
        m_modello.ImpostaTesto(nRiga, colSviluppo, cSviluppo);
    PaginaIndice p;
    p.cTitolo = m_modello.Testo(nRiga, colDescrizione);
    p.cValoreAttuale = m_modello.Testo(nRiga, colAttuale);
    p.cValorePrecedente = m_modello.Testo(nRiga, colPrecedente);
    p.cCommento = m_modello.Testo(nRiga, colCommento);
    p.cNumeratore = m_modello.Testo(nRiga, colNumeratore);
    p.cDenominatore = m_modello.Testo(nRiga, colDenominatore);
    p.cFormulaAttuale = m_modello.Testo(nRiga, colCalcoloAttuale);
    p.cFormulaPrecedente = m_modello.Testo(nRiga, colCalcoloPrecedente);
    p.cDettagli = m_modello.Testo(nRiga, colSviluppo);
    auto* w = new frmIndiciDettagli(windowTitle() + QStringLiteral(" - ") + p.cTitolo, p, m_cDataAttuale,
                                    m_cDataPrecedente, this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // When an opener has been set, it gets the dialog and decides how to show it; otherwise the
    // dialog runs modal here. Either way it is deleted on close.
    if (m_apertura)
        m_apertura(w);
    else
        w->exec();
    return true;
}

void frmIndici::Stampa(uint8_t&)
{
    OpzioniStampaIndici o;
    o.cTitolo = windowTitle();
    o.cDataAttuale = m_cDataAttuale;
    o.cDataPrecedente = m_cDataPrecedente;
    o.pForm = this;
    try {
        // Prints m_righe with the window's title and the same two dates shown in the columns.
        StampaIndici(m_righe, o);
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
    }
}

void frmIndici::MenuComando(int& nTipo, QString& cComando, uint8_t&, bool&)
{
    // Only menu commands of type 2 choose a group.
    if (nTipo != 2)
        return;
    for (int i = 0; i < 4; ++i) {
        if (cComando != QLatin1String(CHIAVI_GRUPPI[i]))
            continue;
        const QString cTitolo = TitoliGruppi()[i];
        // Choosing the group already shown does nothing.
        if (ParametroOVuoto(INDICI).toString() == cTitolo)
            return;
        // The form shows the other group in place: closing it here would delete it while the
        // menu's click, which lets pending events through, is still running on it.
        ImpostaParametro(INDICI, cTitolo);
        MostraTitolo();
        CalcolaIndici();
        AdattaLarghezza();
        return;
    }
}

// ---- The calculation page ------------------------------------------------------------------

QString frmIndiciDettagli::FilePagina() { return ConBarra(CartellaTemporanea()) + QStringLiteral("IndiciDettagli.htm"); }

QString frmIndiciDettagli::Modello()
{
    // The first file that opens is used, and the program folder comes before the built-in copy.
    // When neither opens, the template is empty.
    for (const QString& c : {ConBarra(Percorso(pProgramma)) + QStringLiteral("Format.htm"), QStringLiteral(":/Pagine/Format.htm")}) {
        QFile f(c);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
    }
    return {};
}

frmIndiciDettagli::frmIndiciDettagli(const QString& cCaption, const PaginaIndice& p, const QString& cDataAttuale,
                                     const QString& cDataPrecedente, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIndiciDettagli"));
    setWindowTitle(cCaption + (Progettazione() ? QStringLiteral(" - ") + objectName() : QString()));
    resize(PixelDa(12285), PixelDa(7995));
    auto* l = new QVBoxLayout(this);
    m_html = new QTextBrowser(this);
    m_html->setObjectName(QStringLiteral("html"));
    l->addWidget(m_html);
    auto* b = new QHBoxLayout;
    b->addStretch();
    auto* cmdStampa = new QPushButton(QStringLiteral("&Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    auto* cmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    b->addWidget(cmdStampa);
    b->addWidget(cmdChiudi);
    l->addLayout(b);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Prints the page as the browser holds it, and only when the print dialog is accepted.
    connect(cmdStampa, &QPushButton::clicked, this, [this] {
        QPrinter stampante;
        QPrintDialog d(&stampante, this);
        if (d.exec() == QDialog::Accepted)
            m_html->print(&stampante);
    });
    // The page is built from the template with the row's texts and the two dates.
    const QString cPagina = CompilaModello(Modello(), p, cDataAttuale, cDataPrecedente) + u'\n';
    const QString cFile = FilePagina();
    // The page of an earlier ratio is removed before the new one is written to the same file name.
    QFile::remove(cFile);
    QFile f(cFile);
    if (f.open(QIODevice::WriteOnly))
        f.write(cPagina.toUtf8());
    f.close();
    // The browser loads the page from the file, so relative references in it resolve against the
    // temporary folder.
    m_html->setSource(QUrl::fromLocalFile(cFile));
}

} // namespace qv
