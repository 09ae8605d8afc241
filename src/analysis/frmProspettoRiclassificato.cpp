/*
 * Builds the window for a reclassified statement: a grid with the current and previous year
 * amounts, where one year column at a time takes typed amounts, plus a print panel with two check
 * boxes. The explorer bar drives it. InizializzaForm asks for two inputs, InizializzaInput binds
 * the check boxes to them, builds the grid and hooks its signals, and SchedaCarica fills it
 * through CaricaGriglia. m_griglia works over m_modello and the definition m_d. Header clicks move
 * the editable year, and clicks on a link cell open a dialog with the accounts behind that row.
 */
#include "analysis/frmProspettoRiclassificato.h"

#include "analysis/StampaRiclassificato.h"
#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using G = GrigliaProspetto;

// An invalid date gives an empty string, so a year with no date gets an empty column heading
// instead of a malformed one.
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

// m_d and m_modello are declared before m_griglia, so both exist by the time m_griglia is built
// over them; m_d only refers to what Prospetto(tipo) returns.
frmProspettoRiclassificato::frmProspettoRiclassificato(TipoProspetto tipo, QWidget* parent)
    : QWidget(parent, Qt::Window), m_d(Prospetto(tipo)), m_griglia(m_d, m_modello)
{
    setObjectName(m_d.cNomeForm);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_d.cTitolo);
    const bool lBasso = tipo == TipoProspetto::AreeFunzionali;
    // The value-added statement gets the wider window (14130 against 13230 units) and the
    // functional-areas statement the shorter one (5415 against 7815); both sizes pass through
    // PixelDa.
    resize(PixelDa(tipo == TipoProspetto::ValoreAggiunto ? 14130 : 13230), PixelDa(lBasso ? 5415 : 7815));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    QFrame* c0 = CorniceColorata(QStringLiteral("corInput_0"), this, 0xE0E0E0);
    auto* l0 = new QVBoxLayout(c0);
    l0->setContentsMargins(2, 2, 2, 2);
    m_grdInput0 = new kxGriglia(c0);
    m_grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_grdInput0->setMouseTracking(true);
    l0->addWidget(m_grdInput0);
    // The column widths are recomputed each time the grid's usable width changes, so the
    // description column absorbs every resize.
    connect(m_grdInput0, &kxGriglia::LarghezzaUtileCambiata, this, [this] { DimensionaColonne(); });

    QFrame* s0 = CorniceColorata(QStringLiteral("corStampa_0"), this, 0xFFFFFF);
    auto* l1 = new QVBoxLayout(s0);
    QFont f = font();
    f.setPointSize(12);
    m_chkDettaglioConti = new QCheckBox(QStringLiteral("Dettaglio Conti"), s0);
    m_chkDettaglioConti->setObjectName(QStringLiteral("chkDettaglioConti"));
    m_chkDettaglioConti->setProperty("Tag", QStringLiteral("*"));
    m_chkZero = new QCheckBox(QStringLiteral("Includi conti con importi a zero"), s0);
    m_chkZero->setObjectName(QStringLiteral("chkZero"));
    // The zero option starts disabled and is only enabled while account detail is checked.
    m_chkZero->setEnabled(false);
    for (QCheckBox* c : {m_chkDettaglioConti, m_chkZero}) {
        c->setFont(f);
        l1->addWidget(c);
    }
    l1->addStretch();
    // Unchecking detail also clears the zero option, so the print options never carry lZero
    // without lDettaglioConti.
    connect(m_chkDettaglioConti, &QCheckBox::toggled, this, [this](bool l) {
        m_chkZero->setEnabled(l);
        if (!l)
            m_chkZero->setChecked(false);
    });
}

frmProspettoRiclassificato::~frmProspettoRiclassificato() = default;

// ErroreDatabase is caught before std::exception so its own description is shown rather than
// what(). Exceptions of any other type still leave the method.
void frmProspettoRiclassificato::Protetto(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, m_d.cTitolo);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + QString::fromUtf8(e.what()), msErrore, m_d.cTitolo);
    }
}

void frmProspettoRiclassificato::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // Two inputs, matching aDati[0] and aDati[1] that InizializzaInput binds to the two check
    // boxes.
    nInput = 2;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmProspettoRiclassificato::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_chkDettaglioConti);
    CollegaControllo(*aDati[1], m_chkZero);
    const DittaInLineaRecord& d = DittaInLinea();
    // The current year heading is the end of the year; the previous one is the day before the year
    // starts, or empty when no start date is set.
    m_cDataAttuale = Data(d.dFineEsercizio);
    m_cDataPrecedente = Data(d.dInizioEsercizio.isValid() ? d.dInizioEsercizio.addDays(-1) : QDate());

    kxGriglia* g = m_grdInput0;
    // Redrawing is suspended while the columns and model are set up, and resumed at the end.
    g->Ridisegna(false);
    // The columns are added only after both dates are known, because their headings come from
    // them.
    m_griglia.AggiungiColonne(m_cDataAttuale, m_cDataPrecedente);
    QFont grassetto(QStringLiteral("Sans Serif"));
    grassetto.setPointSizeF(8);
    grassetto.setBold(true);
    m_griglia.cFontGrassetto = grassetto.toString();
    g->ImpostaModello(&m_modello);
    g->ImpostaListaImmagini({style()->standardIcon(QStyle::SP_FileDialogContentsView)});
    g->ImpostaImpostazioneGriglia(1);
    g->Ridisegna(true);

    // The cDataGrid reports cell and row events back to this form through the EventiDataGrid
    // overrides below; it must be bound to the grid before input columns are declared.
    m_objGridBilancio = new cDataGrid(this, this);
    m_objGridBilancio->Inizializza(g);
    const struct {
        int nCol;
        const char* cCaption;
    } colonne[] = {{G::colPrecedente, "Importo anno precedente"}, {G::colAttuale, "Importo anno attuale"}};
    for (const auto& c : colonne) {
        // Both year columns take whole numbers of up to 14 characters, between -999,999,999 and
        // 999,999,999, aligned right.
        DatoScheda* dato = m_objGridBilancio->InitColonnaInput(c.nCol, true, atDestra, false);
        dato->ImpostaCaption(QString::fromUtf8(c.cCaption));
        dato->ImpostaTipo(tdNumero);
        dato->ImpostaDecimali(0);
        dato->ImpostaLunghezzaMassima(14);
        dato->ImpostaValoreMinimo(-999999999);
        dato->ImpostaValoreMassimo(999999999);
    }
    g->ImpostaOpzioneGriglia(true);
    // At start only the current year accepts input; ClickIntestazione swaps this later.
    m_objGridBilancio->InputColonna(G::colPrecedente, false);
    m_objGridBilancio->InputColonna(G::colAttuale, true);
    m_objGridBilancio->ImpostaDisabilitaNuoveRighe(true);

    connect(g, &kxGriglia::IntestazioneClick, this, [this](int n) { ClickIntestazione(n); });
    // The insert key is swallowed by zeroing its code, which keeps rows from being added from the
    // keyboard.
    connect(g, &kxGriglia::TastoGiu, this, [](int& nCodice, int) {
        if (nCodice == tgInserisci)
            nCodice = 0;
    });
    // The hand cursor and tooltip appear only over a data row (r > 0) in the link column whose row
    // has a link, and only left of m_d.nLimiteLink.
    connect(g, &kxGriglia::MouseMuovi, this, [this](int, int, int x, int y) {
        int r = 0, c = 0;
        const bool lLink = x < m_d.nLimiteLink && m_grdInput0->CellaDaPunto(x, y, r, c) && r > 0 && c == G::colLink
                           && m_griglia.Link(r);
        m_grdInput0->viewport()->setCursor(lLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
        m_grdInput0->setToolTip(lLink ? QStringLiteral("Visualizza Dettagli") : QString());
    });
    // A press on a link cell selects the row and opens its accounts. Clearing lContinua stops the
    // grid's own handling of that press.
    connect(g, &kxGriglia::MousePremuto, this, [this](int, int, int x, int y, bool& lContinua) {
        int r = 0, c = 0;
        if (!m_grdInput0->CellaDaPunto(x, y, r, c) || c != G::colLink || !m_griglia.Link(r))
            return;
        m_grdInput0->ImpostaRigaSelezionata(r);
        ApriDettagli(r);
        lContinua = false;
    });
}

void frmProspettoRiclassificato::SchedaCarica(ArrayDati&, long&, QString&, uint8_t&)
{
    // A failed read is reported, and the grid keeps the rows it already had.
    Protetto([this] { CaricaGriglia(); });
}

void frmProspettoRiclassificato::SchedaModificata(ArrayDati&, bool& lModificata)
{
    // Trial amounts are never stored: closing asks nothing.
    lModificata = false;
}

void frmProspettoRiclassificato::Stampa(uint8_t& /*nScheda*/)
{
    // The options are read from the check boxes and dates at print time, and the statement is
    // printed from the current model, trial amounts included.
    Protetto([this] {
        OpzioniStampaRiclassificato o;
        o.lDettaglioConti = m_chkDettaglioConti->isChecked();
        o.lZero = m_chkZero->isChecked();
        o.cDataAttuale = m_cDataAttuale;
        o.cDataPrecedente = m_cDataPrecedente;
        o.pForm = this;
        StampaRiclassificato(m_d, m_modello, o);
    });
}

void frmProspettoRiclassificato::CaricaGriglia()
{
    // When the year cannot be read the grid keeps its rows.
    const QList<RigaRiclassificata> righe = LeggiProspetto(m_d);
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    m_griglia.Carica(righe);
    // Rows are numbered from 1, so row heights are set from 1 to NumeroRighe.
    for (int i = 1; i <= m_modello.NumeroRighe(); ++i)
        g->AltezzaRiga(i, 17);
    // The first row is selected only when the statement has rows.
    if (m_modello.NumeroRighe() > 0)
        g->ImpostaRigaSelezionata(1);
    g->Ridisegna(true);
    DimensionaColonne();
}

void frmProspettoRiclassificato::ClickIntestazione(int nColonna)
{
    // Header clicks on any column other than the two years are ignored.
    if (nColonna != G::colAttuale && nColonna != G::colPrecedente)
        return;
    m_grdInput0->Ridisegna(false);
    m_griglia.ScegliAnno(nColonna, m_cDataAttuale, m_cDataPrecedente);
    // The other year is closed to input before the clicked one is opened, so only one year column
    // takes input at a time.
    m_objGridBilancio->InputColonna(nColonna == G::colAttuale ? G::colPrecedente : G::colAttuale, false);
    m_objGridBilancio->InputColonna(nColonna, true);
    m_grdInput0->Ridisegna(true);
}

bool frmProspettoRiclassificato::ApriDettagli(int nRiga)
{
    // The index is checked against 1..NumeroRighe and the row must have a link; otherwise nothing
    // opens and false is returned.
    if (nRiga < 1 || nRiga > m_modello.NumeroRighe() || !m_griglia.Link(nRiga))
        return false;
    auto* w = new frmDettagliRiclassificato(m_d, m_modello.Testo(nRiga, G::colCodice).trimmed(),
                                            m_modello.Testo(nRiga, G::colDescrizione).trimmed(), m_cDataAttuale,
                                            m_cDataPrecedente, this);
    // The dialog deletes itself when closed. If an opener was set with ImpostaApertura it receives
    // the dialog; otherwise exec shows it modally.
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (m_apertura)
        m_apertura(w);
    else
        w->exec();
    return true;
}

void frmProspettoRiclassificato::CellaConferma(QString& cText, int& nRow, int& nCol, Importo& nValue, QLabel*)
{
    // The model takes the confirmed amount first; the cell text is then formatted from that same
    // value.
    m_griglia.ConfermaImporto(nRow, nCol, nValue);
    cText = TestoImportoGriglia(nValue);
}

void frmProspettoRiclassificato::CellaKeyDown(int& nKeyCode, int&, QLineEdit*, int&, int&)
{
    // Up and down arrows are swallowed inside the cell editor, so leaving a cell does not move to
    // another row.
    if (nKeyCode == tgGiu || nKeyCode == tgSu)
        nKeyCode = 0;
}

// Row deletion is always cancelled.
void frmProspettoRiclassificato::RigaElimina(int&, bool& lCancel) { lCancel = true; }

void frmProspettoRiclassificato::RigaFineInput(int&, bool&)
{
    // Totals are recomputed when input on a row ends, with errors shown instead of thrown.
    Protetto([this] { m_griglia.RicalcolaTotali(); });
}

// Each year column is at least 90 wide or as wide as its header asks; the header's index is
// 0-based, hence c - 1. Three columns have fixed widths (50 + 50 + 30 = 130). With a usable width
// of 800 and nAnno 90, the description gets 800 - 180 - 130 = 490, and never less than 100.
void frmProspettoRiclassificato::DimensionaColonne()
{
    kxGriglia* g = m_grdInput0;
    int nAnno = 90;
    for (int c : {int(G::colAttuale), int(G::colPrecedente)})
        nAnno = qMax(nAnno, g->horizontalHeader()->sectionSizeHint(c - 1));
    g->Ridisegna(false);
    g->ImpostaLarghezzaColonna(G::colAttuale, nAnno);
    g->ImpostaLarghezzaColonna(G::colPercAttuale, 50);
    g->ImpostaLarghezzaColonna(G::colPrecedente, nAnno);
    g->ImpostaLarghezzaColonna(G::colPercPrecedente, 50);
    g->ImpostaLarghezzaColonna(G::colLink, 30);
    g->ImpostaLarghezzaColonna(G::colDescrizione, qMax(100, g->LarghezzaUtile() - 2 * nAnno - 130));
    g->Ridisegna(true);
}

// ---- The accounts of a line -----------------------------------------------------------------

frmDettagliRiclassificato::frmDettagliRiclassificato(const DefinizioneProspetto& d, const QString& cSigla,
                                                     const QString& cDescrizione, const QString& cDataAttuale,
                                                     const QString& cDataPrecedente, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(d.cNomeDettagli);
    QString cPrefisso = d.cTitolo + QStringLiteral(" - ");
    // In design mode the object name is appended to the title.
    setWindowTitle(cPrefisso + cDescrizione + (Progettazione() ? QStringLiteral(" - ") + objectName() : QString()));
    resize(PixelDa(12915), PixelDa(5775));
    auto* l = new QVBoxLayout(this);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lswDettagli"));
    m_lista->setRootIsDecorated(false);
    m_lista->setHeaderLabels({QString(), QStringLiteral("Codice"), QStringLiteral("Descrizione"), cDataAttuale, cDataPrecedente});
    // Column 0 is nearly hidden, leaving the visible list to start at the code.
    m_lista->setColumnWidth(0, 2);
    m_cmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    m_cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    // Chiudi only rejects the dialog; the dialog itself changes no data.
    connect(m_cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    l->addWidget(m_lista);
    l->addWidget(m_cmdChiudi, 0, Qt::AlignRight);
    QList<ContoAnalisi> conti;
    // Any std::exception while reading the accounts leaves the list empty instead of aborting the
    // dialog.
    try {
        conti = ContiSigla(d.cColonna, cSigla);
    } catch (const std::exception&) {
        // A year that cannot be read gives an empty list.
    }
    for (const ContoAnalisi& c : conti) {
        auto* it = new QTreeWidgetItem(m_lista, {QString(), c.cCodice, c.cDenominazione, TestoImportoGriglia(c.nAttuale),
                                                 TestoImportoGriglia(c.nPrecedente)});
        // The two amount columns, 3 and 4, are aligned right.
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        it->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The code column is narrower only when the definition asks for it and there are at least 20
    // accounts.
    const int nCodice = d.lCodiceStretto && conti.size() >= 20 ? PixelDa(1130) : PixelDa(1400);
    m_lista->setColumnWidth(1, nCodice);
    m_lista->setColumnWidth(3, PixelDa(1400));
    m_lista->setColumnWidth(4, PixelDa(1400));
    // width() here already reflects the resize above. The description takes what remains after the
    // code, the two 1400-unit amount columns and 40 pixels, with a minimum of 100.
    m_lista->setColumnWidth(2, qMax(100, width() - nCodice - PixelDa(2800) - 40));
}

} // namespace qv
