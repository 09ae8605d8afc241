/*
 * Shows, for one line of the financial fixed-asset schedule, a grid of detail rows (description,
 * book value, fair value) and an internal card that edits one row. SchedaCarica resolves the
 * line's mastro from the record id into m_cMastroCorrente, and CaricaGriglia reloads the grid for
 * it. For internal card 0, SchedaInternaVisualizza fills the three items from the selected row or
 * blanks them, SchedaInternaConferma validates and saves through SalvaDettaglioFair, and
 * SchedaInternaElimina asks and deletes; each then reloads the grid. Grid rows are numbered from
 * 1, and each amount cell keeps its raw Importo beside the formatted text.
 */
#include "notes/schedules/frmSchedaValoreImmobilizzazioniFinanziarie.h"

#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace qv {

namespace {

// Places the widget in card units and returns it, so a widget can be created and positioned in one
// expression.
template <typename W>
W* In(W* w, int x, int y, int nLarghezza, int nAltezza)
{
    w->setGeometry(RettangoloPixel(QRect(x, y, nLarghezza, nAltezza)));
    return w;
}

// The grid's columns.
enum { colDescrizione = 1, colValore, colFair, colId };

} // namespace

frmSchedaValoreImmobilizzazioniFinanziarie::frmSchedaValoreImmobilizzazioniFinanziarie(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSchedaValoreImmobilizzazioniFinanziarie"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Valore Immobilizzazioni Finanziarie"));
    // Wide enough for the card frame to hold the grid, its amounts and the strip of buttons under it.
    resize(PixelDa(15500), PixelDa(8000));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    auto* c = new QFrame(this);
    c->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(c, QStringLiteral("Dettaglio Valori"));
    m_grdInput0 = In(new kxGriglia(c), 60, 60, 10500, 3600);
    m_grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_grdInput0->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"));
    m_grdInput0->AggiungiColonna(QStringLiteral("Valore"), QStringLiteral("Valore contabile"), 0, -1, PixelDa(1800));
    m_grdInput0->AggiungiColonna(QStringLiteral("Fair"), QStringLiteral("Fair value"), 0, -1, PixelDa(1800));
    // This column holds the record id of the row that IdRiga reads back.
    m_grdInput0->AggiungiColonna(QStringLiteral("ID"), QStringLiteral("ID"), 0, -1, -1, false);
    // Header sections count from 0, so section 0 is the description column, which the cell calls
    // address as colDescrizione (1).
    m_grdInput0->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grdInput0->installEventFilter(this);
    // Both are filtered because the grid itself receives key presses while mouse clicks reach its
    // viewport.
    m_grdInput0->viewport()->installEventFilter(this);

    auto* interna = In(new QFrame(c), 60, 4200, 10500, 1500);
    interna->setObjectName(QStringLiteral("corScheda_0"));
    interna->setFrameShape(QFrame::StyledPanel);
    const char* etichette[3] = {"Descrizione", "Valore contabile", "Fair value"};
    for (int i = 0; i < 3; ++i) {
        In(new QLabel(QString::fromUtf8(etichette[i]), interna), 90, 90 + i * 450, 1800, 345);
        // Rows are 450 units apart; the description box is 8300 wide, and the two amount boxes are
        // 2000 wide and right-aligned.
        m_caselle[i] = In(new QLineEdit(interna), 1950, 60 + i * 450, i == 0 ? 8300 : 2000, 375);
        if (i > 0)
            m_caselle[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_caselle[0]->setObjectName(QStringLiteral("txtDescrizione"));
    m_caselle[1]->setObjectName(QStringLiteral("txtValore"));
    m_caselle[2]->setObjectName(QStringLiteral("txtFair"));
    ImpostaTag(m_caselle[0], QStringLiteral("*"));
    interna->hide();
    c->hide();
}

void frmSchedaValoreImmobilizzazioniFinanziarie::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    cDatabase = Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    // Three data items: description, book value and fair value.
    nInput = 3;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmSchedaValoreImmobilizzazioniFinanziarie::InizializzaInput(ArrayDati& aDati)
{
    const char* caption[3] = {"Descrizione", "Valore contabile", "Fair value"};
    for (int i = 0; i < 3; ++i) {
        DatoScheda& d = *aDati[i];
        CollegaControllo(d, m_caselle[i]);
        d.ImpostaCaption(QString::fromUtf8(caption[i]));
        if (i == 0) {
            d.ImpostaTipo(tdTesto);
            // The description is required text of at most 100 characters; the amounts are whole
            // numbers within ±999,999,999.
            d.ImpostaLunghezzaMassima(100);
            d.ImpostaObbligatorio(true);
        } else {
            d.ImpostaTipo(tdNumero);
            d.ImpostaDecimali(0);
            d.ImpostaLunghezzaMassima(12);
            d.ImpostaValoreMinimo(qlonglong(-999999999));
            d.ImpostaValoreMassimo(qlonglong(999999999));
        }
    }
}

bool frmSchedaValoreImmobilizzazioniFinanziarie::CaricaGriglia()
{
    QList<DettaglioFair> righe;
    bool ok = true;
    try {
        righe = CaricaDettagliFair(m_cMastroCorrente);
    } catch (const std::exception& e) {
        // The grid never shows the rows of another line.
        MostraMessaggio(QStringLiteral("Impossibile leggere i dettagli della voce.\r\n") + QString::fromUtf8(e.what()), msErrore,
                        windowTitle());
        ok = false;
    }
    // The amounts are kept beside the texts that show them.
    kxGriglia* g = m_grdInput0;
    // The grid is emptied first, so after a failed read it stays empty; the callers shown ignore
    // the returned flag.
    g->Svuota();
    for (const DettaglioFair& r : std::as_const(righe)) {
        const int n = g->AggiungiRiga();
        g->ImpostaCella(n, colDescrizione, r.cDescrizione, atSinistra);
        g->ImpostaCella(n, colValore, TestoImportoGriglia(r.valore), atDestra, -1, QColor(), QColor(), nullptr, QVariant::fromValue(r.valore));
        g->ImpostaCella(n, colFair, TestoImportoGriglia(r.fair), atDestra, -1, QColor(), QColor(), nullptr, QVariant::fromValue(r.fair));
        g->ImpostaCella(n, colId, QString::number(r.nId), atSinistra, -1, QColor(), QColor(), nullptr, qlonglong(r.nId));
    }
    // Row 1, the first row, is selected whenever the grid has any rows.
    if (g->NumeroRighe() > 0)
        g->ImpostaRigaSelezionata(1);
    return ok;
}

int frmSchedaValoreImmobilizzazioniFinanziarie::RigaSelezionata() const
{
    const QModelIndexList s = m_grdInput0->selectionModel()->selectedRows();
    // Returns 1 for the first row, or 0 when nothing is selected.
    return s.isEmpty() ? 0 : s.first().row() + 1;
}

long frmSchedaValoreImmobilizzazioniFinanziarie::IdRiga(int nRiga) const { return long(m_grdInput0->ValoreCella(nRiga, colId).toLongLong()); }

void frmSchedaValoreImmobilizzazioniFinanziarie::SchedaCarica(ArrayDati& /*aDati*/, long& IDRecord, QString& /*cIntestazione*/,
                                                             uint8_t& /*nScheda*/)
{
    try {
        m_cMastroCorrente = MastroValoreImmobilizzazioni(IDRecord);
    } catch (const std::exception& e) {
        // With an empty mastro, SchedaInternaConferma refuses to save a detail.
        m_cMastroCorrente.clear();
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
    CaricaGriglia();
}

void frmSchedaValoreImmobilizzazioniFinanziarie::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata)
{
    // Never reports a change: every detail is saved by SchedaInternaConferma as soon as it is
    // confirmed.
    lModificata = false;
}

void frmSchedaValoreImmobilizzazioniFinanziarie::SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione,
                                                                        bool& /*Annulla*/)
{
    if (nScheda != 0)
        return;
    const int r = RigaSelezionata();
    // Operation 1, or operation 2 with no row selected, blanks the card and sets the id to 0, so
    // the save creates a new detail; operation 2 with a row selected loads that row.
    if (nOperazione == 1 || (nOperazione == 2 && r < 1)) {
        m_nIDDettaglio = 0;
        aDati[0]->ImpostaValore(QString());
        for (int i = 1; i <= 2; ++i) {
            m_aCaricati[i - 1] = Importo();
            aDati[i]->ImpostaValore(0);
        }
    } else if (nOperazione == 2) {
        m_nIDDettaglio = IdRiga(r);
        aDati[0]->ImpostaValore(m_grdInput0->TestoCella(r, colDescrizione));
        // The stored amounts, not the whole units the cells show.
        for (int i = 1; i <= 2; ++i) {
            m_aCaricati[i - 1] = Importo::DaVariant(m_grdInput0->ValoreCella(r, i == 1 ? colValore : colFair));
            aDati[i]->ImpostaValore(QVariant::fromValue(m_aCaricati[i - 1]));
        }
    }
    // The box texts as just shown are kept, so ImportoScheda can tell whether the user changed
    // them.
    for (int i = 1; i <= 2; ++i)
        m_aTestiCaricati[i - 1] = m_caselle[i]->text();
}

Importo frmSchedaValoreImmobilizzazioniFinanziarie::ImportoScheda(const ArrayDati& aDati, int n) const
{
    // A box left as it was shown keeps the amount stored, decimals included.
    return m_caselle[n]->text() == m_aTestiCaricati[n - 1] ? m_aCaricati[n - 1] : aDati[n]->ValoreImporto();
}

void frmSchedaValoreImmobilizzazioniFinanziarie::SchedaInternaConferma(ArrayDati& aDati, uint8_t& nScheda, int& /*nOperazione*/,
                                                                      bool& Annulla)
{
    if (nScheda != 0)
        return;
    // All three items are checked, and the first invalid one gets the focus.
    for (int i = 0; i < 3; ++i)
        if (!aDati[i]->Valida()) {
            Annulla = true;
            m_caselle[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (m_cMastroCorrente.isEmpty()) {
        MostraMessaggio(QStringLiteral("La voce del prospetto non è stata letta: il dettaglio non può essere salvato."),
                        msErrore, windowTitle());
        Annulla = true;
        return;
    }
    DettaglioFair d{m_nIDDettaglio, aDati[0]->ValoreTesto(), ImportoScheda(aDati, 1), ImportoScheda(aDati, 2)};
    long nId = 0;
    try {
        // Returns the detail's id, which is the new one when m_nIDDettaglio was 0.
        nId = SalvaDettaglioFair(m_cMastroCorrente, d);
    } catch (const ErroreElenco& e) {
        // The internal card stays open with what was typed; the grid shows the table.
        MostraMessaggio(QStringLiteral("Impossibile salvare il dettaglio.\r\n") + e.Testo(), msErrore, windowTitle());
        Annulla = true;
        CaricaGriglia();
        return;
    }
    m_nIDDettaglio = nId;
    CaricaGriglia();
    // After reloading, the row with the saved id is selected again.
    for (int i = 1; i <= m_grdInput0->NumeroRighe(); ++i)
        if (IdRiga(i) == nId)
            m_grdInput0->ImpostaRigaSelezionata(i);
}

void frmSchedaValoreImmobilizzazioniFinanziarie::SchedaInternaElimina(ArrayDati& /*aDati*/, uint8_t& nScheda, bool& Annulla)
{
    if (nScheda != 0)
        return;
    const int r = RigaSelezionata();
    // Cancels when no row is selected.
    if (r < 1) {
        Annulla = true;
        return;
    }
    const QString cDomanda = QStringLiteral("Confermi l'eliminazione del Dettaglio Valore\r\n")
                             + m_grdInput0->TestoCella(r, colDescrizione).trimmed() + u'?';
    if (MostraMessaggio(cDomanda, msSINO | msDomanda | msSecondoPulsante, windowTitle()) != mrSI) {
        Annulla = true;
        return;
    }
    try {
        EliminaDettaglioFair(IdRiga(r));
    } catch (const ErroreElenco& e) {
        MostraMessaggio(QStringLiteral("Impossibile eliminare il dettaglio.\r\n") + e.Testo(), msErrore, windowTitle());
        Annulla = true;
    }
    // The grid is reloaded even after a failed delete. The selection is clamped: deleting row 5 of
    // 5 leaves 4 rows and selects row 4.
    CaricaGriglia();
    if (m_grdInput0->NumeroRighe() > 0)
        m_grdInput0->ImpostaRigaSelezionata(std::min(r, m_grdInput0->NumeroRighe()));
}

bool frmSchedaValoreImmobilizzazioniFinanziarie::eventFilter(QObject* o, QEvent* e)
{
    // A double click or Enter on the grid changes the selected row, unless the internal card is open.
    const bool lGriglia = o == m_grdInput0 || o == m_grdInput0->viewport();
    // OperazioneInterna() == 0 means no internal card operation is in progress; the event is
    // consumed once it opens the selected row for editing.
    if (lGriglia && m_kxExplorerBar1->OperazioneInterna() == 0) {
        const bool lDoppio = e->type() == QEvent::MouseButtonDblClick;
        const bool lInvio = e->type() == QEvent::KeyPress
                            && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        if (lDoppio || lInvio) {
            m_kxExplorerBar1->ModificaSchedaInterna();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace qv
