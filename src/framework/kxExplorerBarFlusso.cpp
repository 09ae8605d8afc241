// The control's side of the record workflow: the list and its connection, what the workflow
// (FlussoScheda) asks of the screen, the command buttons and keys, the host form's load and
// unload (the form stack and the pending menu command), opening a given record and the picker.
#include "framework/kxDecodificaQt.h"
#include "framework/kxExplorerBar.h"

#include "core/InterfacciaPrincipale.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "framework/KXInternalButtonQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxElenco.h"
#include "shell/kxModale.h"
#include "framework/kxPannelloMenu.h"
#include "platform/kxFile.h"
#include "shell/kxComandi.h"
#include "shell/kxGestioneAccessoMenu.h"
#include "shell/kxMinimize.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QWindow>
#include <algorithm>
#include <exception>

namespace qv {

namespace {

// The program's decode and verify rules on a card field.
int MotorePredefinito(kxExplorerBar& bar, const QVariantList&, uint8_t nDato)
{
    // The rules list is not used here: the field descriptor nDato is decoded against the host
    // form, and the callback opens record nId with close mode 1, not as a single input, on card 0.
    return qv::DecodificaCampo(bar.aDati(nDato), bar.Ospite(),
                               [&bar](long nId) { bar.ModificaScheda(nId, 1, false, 0); });
}

// Shared by every framework control in the process through Flusso(): the decode engine, the picker
// runner, the provider of the base window, the access-control switch, the stack of loaded forms
// and the counter that names list connections.
struct StatoFlusso {
    kxExplorerBar::MotoreDecodifica decodifica = MotorePredefinito;
    kxExplorerBar::EsecutoreRicerca ricerca;
    kxExplorerBar::FinestraBase base;
    bool lControlloAccessi = false;
    // The framework forms loaded, in load order.
    QList<QPointer<QWidget>> pila;
    // Only ever grows. Each CollegaElenco takes the next value, so connection and list names do
    // not repeat: the third list connected is named elenco3 even if the first two are closed.
    int nElenchi = 0;
};

StatoFlusso& Flusso()
{
    // A function-local static, built on the first call and then shared by all controls; there is
    // one stack and one engine per process.
    static StatoFlusso s;
    return s;
}


// The card frame a control lies in: the nearest corInput_<n>, corScheda_<n> or corStampa_<n>
// around it; whether every container between the control and that frame is left visible.
struct Collocazione {
    QString cArray;
    int nIndice = -1;
    QWidget* cornice = nullptr;
    bool lContenitoriVisibili = true;
};

// Walks up from the control's parent and stops before the host. The first ancestor named, for
// example, corInput_3 gives cArray "corInput", nIndice 3 and that widget as the frame. Only
// containers below the frame affect lContenitoriVisibili. The frame's own hidden flag does not.
// With no frame the result keeps an empty cArray, index -1 and a null frame. A null control gives
// the defaults.
Collocazione CollocazioneDi(const QWidget* w, const QWidget* host)
{
    // Anchored at both ends: names such as corInput_3a or xcorInput_3 are not frames.
    static const QRegularExpression re(QStringLiteral("^(corInput|corScheda|corStampa)_([0-9]+)$"));
    Collocazione c;
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && p != host; p = p->parentWidget()) {
        const auto m = re.match(p->objectName());
        if (m.hasMatch()) {
            c.cArray = m.captured(1);
            c.nIndice = m.captured(2).toInt();
            c.cornice = p;
            return c;
        }
        // isHidden is the container's own hide flag, so a container hidden only through an
        // ancestor is not counted here.
        if (p->isHidden())
            c.lContenitoriVisibili = false;
    }
    return c;
}

// Labels and line edits get setText. Any other widget receives a "text" property, which Qt adds as
// a dynamic property when the class declares none. A null widget is left alone.
void ImpostaTestoPredefinito(QWidget* w, const QString& c)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(c);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(c);
    else if (w)
        w->setProperty("text", c);
}

// The window below the first framework form: the one set by ImpostaFinestraBase, else the
// main window.
QWidget* FinestraSotto()
{
    // The provider, when set, is trusted even if it returns null. The main window counts only if
    // it is a QWidget.
    return Flusso().base ? Flusso().base() : dynamic_cast<QWidget*>(Principale());
}

// Delivered synchronously with sendEvent. Only the press is sent, with no modifiers, and a null
// target does nothing.
void InviaTasto(QWidget* w, int nTasto)
{
    if (!w)
        return;
    QKeyEvent e(QEvent::KeyPress, nTasto, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

void kxExplorerBar::ImpostaMotoreDecodifica(MotoreDecodifica f)
{
    // An empty function puts the program's own engine back, so DecodificaCampo always has one to
    // call.
    Flusso().decodifica = f ? std::move(f) : MotoreDecodifica(MotorePredefinito);
}
// With no runner set, Ricerca shows the picker with MostraModaleFinoAChiusura.
void kxExplorerBar::ImpostaEsecutoreRicerca(EsecutoreRicerca f) { Flusso().ricerca = std::move(f); }
// With no provider, the main window is the window below the first form.
void kxExplorerBar::ImpostaFinestraBase(FinestraBase f) { Flusso().base = std::move(f); }
void kxExplorerBar::ImpostaControlloAccessiAttivo(bool l) { Flusso().lControlloAccessi = l; }

kxElenco* kxExplorerBar::ElencoDati() const { return m_elenco; }

// ---- Initialisation helpers ------------------------------------------------------------------

void kxExplorerBar::InizializzaDiritti()
{
    // Opened from another form (a picker of it) while access control is on: every right.
    if (Flusso().lControlloAccessi && ContaFormCaricati() > 2)
        m_flusso.ImpostaDiritti(true, true, true);
    else
        m_flusso.ImpostaDiritti(DirittiAccesso(1), DirittiAccesso(2), DirittiAccesso(3));
}

// Connects the list: the host's database (a connection already open on that file is used,
// otherwise the control opens its own), the page's statement, the grid bound to the list.
void kxExplorerBar::CollegaElenco(const ConfigurazioneMenu& c)
{
    // The list object is created once, with this control as parent, and reused when the list is
    // connected again. The signal is connected only at creation, so reconnecting adds no duplicate
    // slot calls.
    if (!m_elenco) {
        m_elenco = new kxElenco(this);
        connect(m_elenco, &kxElenco::RigaCorrenteCambiata, this, &kxExplorerBar::SincronizzaGriglia);
    }
    m_elenco->Imposta(c);

    // A database named with ".USR" is used as it is. Any other name gets ".mdb": "Archivi/Ditta"
    // becomes "Archivi/Ditta.mdb" before RisolviPercorso.
    const bool lUsr = m_cDatabase.contains(QStringLiteral(".USR"));
    const QString cFile = RisolviPercorso(m_cDatabase + (lUsr ? QString() : QStringLiteral(".mdb")));
    m_cConnessioneElenco.clear();
    // An open connection on the same file is reused and marked as not owned, so objForm_Unload
    // leaves it open. A connection whose lookup throws is skipped.
    for (const QString& nome : DatabaseAperti()) {
        try {
            if (QFileInfo(colDatabase(nome).File()) == QFileInfo(cFile)) {
                m_cConnessioneElenco = nome;
                m_lConnessionePropria = false;
                break;
            }
        } catch (const std::exception&) {
        }
    }
    // Counted even when a connection is reused, because the number also names the list at the Apri
    // call.
    const int nUnico = ++Flusso().nElenchi;
    const QString cTitolo = m_host ? m_host->windowTitle() : QString();
    try {
        if (m_cConnessioneElenco.isEmpty()) {
            // The current connection is remembered so that it can be made current again after the
            // list's own connection is opened.
            const QString cPrecedente = DatabaseCorrente();
            const QFileInfo fi(m_cDatabase);
            const QString nome = QStringLiteral("elenco%1").arg(nUnico);
            // A failed open becomes an exception, so the single catch below reports it. The grid
            // is still bound to the model afterwards.
            if (!ApriDatabase(-1, fi.fileName(), nome, fi.absolutePath() + u'/'))
                throw ErroreDatabase(edElementoMancante,
                                     QStringLiteral("Impossibile aprire il database '%1'.").arg(m_cDatabase));
            m_cConnessioneElenco = nome;
            m_lConnessionePropria = true;
            // The host's default connection stays its own.
            if (!cPrecedente.isEmpty() && DatabaseAperto(cPrecedente))
                ApriDatabase(-1, cPrecedente, cPrecedente, QStringLiteral("./"));
        }
        // The list name joins the counter and the host's object name, for example
        // "elenco3:frmClienti".
        m_elenco->Apri(m_cConnessioneElenco, QStringLiteral("elenco%1:%2").arg(nUnico).arg(m_host ? m_host->objectName() : QString()));
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore nell'apertura dell'elenco (") + QString::fromUtf8(e.what()) + u')',
                        msErrore, cTitolo);
    }

    // Only a host with an item view named dbgElenco gets the binding. The filters on the view and
    // its viewport route its key and mouse events through this control's eventFilter.
    if (auto* v = qobject_cast<QAbstractItemView*>(ControlloOspite(QStringLiteral("dbgElenco")))) {
        v->setModel(m_elenco->Modello());
        ImpostaColonneElenco();
        connect(v->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& attuale) {
                    // The rows read again reset the grid: only a row the user chose moves the list.
                    if (m_lSincronizzazione || !attuale.isValid() || !m_elenco)
                        return;
                    // While the flag is set, the RigaCorrenteCambiata signal raised by
                    // ImpostaRigaCorrente reaches SincronizzaGriglia and returns at once, so the
                    // grid is not moved back in a loop.
                    m_lSincronizzazione = true;
                    m_elenco->ImpostaRigaCorrente(attuale.row());
                    m_lSincronizzazione = false;
                });
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
    }
    // The list opens on its first row: Enter opens the first item, not the last one.
    if (m_elenco->NumeroRighe() > 0)
        m_elenco->ImpostaRigaCorrente(0);
}

// Does nothing without a dbgElenco view. Non-table views get only the behaviour and font settings.
// Column widths are set only when the page defines columns.
void kxExplorerBar::ImpostaColonneElenco()
{
    auto* v = qobject_cast<QAbstractItemView*>(ControlloOspite(QStringLiteral("dbgElenco")));
    if (!v)
        return;
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->setFont(QFont(QStringLiteral("Arial"), 9));
    auto* t = qobject_cast<QTableView*>(v);
    if (!t)
        return;
    QFont intestazione(QStringLiteral("Arial"));
    intestazione.setPointSizeF(8.25);
    t->horizontalHeader()->setFont(intestazione);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (m_aColonne.isEmpty())
        return;
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setStretchLastSection(false);
    // Widths are measured with this control's font, not the grid's.
    const QFontMetrics fm(font());
    QList<int> larghezze =
        m_elenco->LarghezzeColonnePixel(t->width(), [&fm](const QString& c) { return fm.horizontalAdvance(c); });
    // A column narrower than its header grows to it, taking the room from the widest column.
    int nLarga = -1;
    for (int i = 0; i < larghezze.size(); ++i)
        if (nLarga < 0 || larghezze[i] > larghezze[nLarga])
            nLarga = i;
    for (int i = 0; i < larghezze.size(); ++i) {
        const int nServe = t->horizontalHeader()->sectionSizeHint(i);
        // Example: widths [40, 200, 60] with header hints [70, 50, 50]. Column 0 needs 30 more, so
        // it becomes 70 and the widest, column 1, drops to 170. The widest column is never widened
        // itself, cannot go below 0, and zero-width columns stay at 0.
        if (larghezze[i] > 0 && larghezze[i] < nServe && i != nLarga) {
            larghezze[nLarga] = qMax(0, larghezze[nLarga] - (nServe - larghezze[i]));
            larghezze[i] = nServe;
        }
    }
    for (int i = 0; i < larghezze.size(); ++i)
        t->setColumnWidth(i, larghezze[i]);
}

// Carries the list's current row to the grid. A row outside the model clears the grid's current
// index. The flag keeps the grid's currentChanged handler from writing the row back to the list.
void kxExplorerBar::SincronizzaGriglia(int nRiga)
{
    auto* v = qobject_cast<QAbstractItemView*>(ControlloOspite(QStringLiteral("dbgElenco")));
    if (!v || !v->model() || m_lSincronizzazione)
        return;
    m_lSincronizzazione = true;
    if (nRiga < 0 || nRiga >= v->model()->rowCount()) {
        v->setCurrentIndex(QModelIndex());
    } else {
        // With no current cell the column is -1, so column 0 is used.
        const int nColonna = qMax(0, v->currentIndex().column());
        v->setCurrentIndex(v->model()->index(nRiga, nColonna));
    }
    m_lSincronizzazione = false;
}

// The search of a picker: the value in the page's search box, its search key chosen, and the
// list ordered and positioned as that key and value ask.
void kxExplorerBar::AvviaRicercaPagina(int nOrdine, const QString& cValore)
{
    // The page's controls are updated only when a page is loaded. The option opzN for key N is
    // ticked only if the page has it, and Aggiorna redraws the bar.
    if (!m_cPagina.isEmpty()) {
        m_pagina.ImpostaValore(QStringLiteral("txtRicerca"), cValore);
        if (m_pagina.Esiste(QStringLiteral("opz") + QString::number(nOrdine)))
            m_pagina.ImpostaSelezionato(QStringLiteral("opz") + QString::number(nOrdine), true);
        m_barHelp->Aggiorna();
    }
    if (!m_elenco)
        return;
    try {
        // When OrdinaElenco returns false, the value is still searched with CercaElenco. The order
        // key is read back in both cases.
        if (!m_elenco->OrdinaElenco(nOrdine, cValore, false))
            m_elenco->CercaElenco(cValore, false);
        m_cChiaveOrdine = m_elenco->Ordine();
    } catch (const std::exception& e) {
        SegnalaErroreElenco(e);
    }
}

// The list of a form reopened from the strip of minimised forms: the search key the list was
// ordered by, the record it was on, then the card or print card it showed.
void kxExplorerBar::RipristinaDaMinimizzato()
{
    // nPosizione means the search key in list view, the card index in card view and the print card
    // index in print view. Each failing step is skipped, and the form opens with whatever the
    // earlier steps reached.
    const Ripristino r = m_ripristino;
    if (r.nVisualizza == vsElenco && r.nPosizione != 0 && m_elenco) {
        const QString opz = QStringLiteral("opz") + QString::number(r.nPosizione);
        try {
            if (m_elenco->OrdinaElenco(r.nPosizione, QString(), false)) {
                m_cChiaveOrdine = m_elenco->Ordine();
                if (m_pagina.Esiste(opz)) {
                    m_pagina.ImpostaSelezionato(opz, true);
                    m_barHelp->Aggiorna();
                }
            }
        } catch (const std::exception&) {
        }
    }
    if (r.nRecord != 0 && m_elenco) {
        try {
            m_elenco->PosizionaRecord(r.nRecord);
        } catch (const std::exception&) {
        }
    }
    if (r.nVisualizza == vsScheda) {
        if (r.nRecord != 0) {
            // The card opens only if positioning reached the saved record. If that record has
            // gone, the form stays on its list.
            if (m_elenco && m_elenco->IdCorrente() == r.nRecord)
                ApriRecord(uint8_t(r.nPosizione));
        } else if (m_nSchedeInput > 0 && m_pagina.Esiste(QStringLiteral("mnuAggiungi"))) {
            NuovoRecord();   // minimised during a new record: the Insert key of the list
        }
    } else if (r.nVisualizza == vsStampa) {
        // Used directly as the print card index.
        m_nSchedaStampa = uint8_t(r.nPosizione);
        MostraSchedaStampa(0);
    }
}

// ---- Card state ------------------------------------------------------------------------------

// The record heading: the page's heading columns of the current list row, amounts as
// "Euro #,##0.00" and dates as dd/mm/yyyy, joined by " - "; empty columns are left out.
QString kxExplorerBar::IntestazioneRecord() const
{
    // Returns empty without heading columns, without a list or without a current row. Heading
    // names are trimmed, and names missing from the rows are skipped.
    if (!m_aCampiIntestazione || !m_elenco || m_elenco->RigaCorrente() < 0)
        return QString();
    const Recordset* rs = m_elenco->Righe();
    QStringList pezzi;
    for (const QString& nome : *m_aCampiIntestazione) {
        const int n = rs->IndiceCampo(nome.trimmed());
        if (n < 0)
            continue;
        const QVariant& v = rs->Campo(n);
        QString cPezzo;
        if (v.metaType() == QMetaType::fromType<Importo>()) {
            cPezzo = TestoValoreElenco(v, QStringLiteral("#,##0.00"));
            if (!cPezzo.isEmpty())
                cPezzo.prepend(QStringLiteral("Euro "));   // the sign goes with the number
        } else if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime) {
            cPezzo = TestoValoreElenco(v, QStringLiteral("dd/mm/yyyy"));
        } else {
            // Values of other types are turned into strings first, so TestoValoreElenco formats
            // only text here.
            cPezzo = TestoValoreElenco(v.metaType().id() == QMetaType::QString ? v : QVariant(v.toString()));
        }
        if (!cPezzo.trimmed().isEmpty())   // an empty column leaves no dangling separator
            pezzi << cPezzo;
    }
    // Example: columns Name, Total and an empty Notes give "Name - Euro Total", with no trailing
    // separator.
    return pezzi.join(QStringLiteral(" - "));
}

// The help image and the first two buttons are enabled together. The wait cursor shows exactly
// while they are disabled.
void kxExplorerBar::ImpostaPulsantiConferma(bool lAbilitati)
{
    m_picHelp->setEnabled(lAbilitati);
    m_cmdButton[0]->setEnabled(lAbilitati);
    m_cmdButton[1]->setEnabled(lAbilitati);
    ImpostaImmagini(lAbilitati);
    ImpostaAttesa(!lAbilitati);
}

// ---- Record workflow ---------------------------------------------------------------------------

bool kxExplorerBar::ChiudiScheda(int nModo, bool lSoloSeModificata, bool lNonInizializzare)
{
    // Delegates to the workflow and returns false when the card cannot be left; the callers here
    // pass modes 0 and 2.
    return m_flusso.ChiudiScheda(nModo, lSoloSeModificata, lNonInizializzare);
}

void kxExplorerBar::NuovoRecord() { m_flusso.NuovoRecord(); }
void kxExplorerBar::ApriRecord(uint8_t nScheda) { m_flusso.ApriRecord(nScheda); }

void kxExplorerBar::DatiValidate(bool& Cancel, uint8_t nControllo, bool lAncheSeDisabilitato)
{
    m_flusso.DatiValidate(Cancel, nControllo, lAncheSeDisabilitato);
}

int kxExplorerBar::DecodificaCampo(const QVariantList& vRegole, uint8_t nDato)
{
    // An empty rules list returns 0 without calling the engine.
    if (vRegole.isEmpty() || !Flusso().decodifica)
        return 0;
    return Flusso().decodifica(*this, vRegole, nDato);
}

// ---- What the workflow asks of the control ------------------------------------------------------

QString kxExplorerBar::TitoloOspite() const { return m_host ? m_host->windowTitle() : QString(); }
int kxExplorerBar::NumeroRighe() const { return m_elenco ? m_elenco->NumeroRighe() : 0; }
int kxExplorerBar::RigaCorrente() const { return m_elenco ? m_elenco->RigaCorrente() : -1; }
long kxExplorerBar::IdCorrente() const { return m_elenco ? long(m_elenco->IdCorrente()) : 0; }

// Steps the rows to the next row to read its Id, then returns to the starting row, so callers see
// no movement. On the last row, or when reading fails, the result is 0.
long kxExplorerBar::IdSeguente() const
{
    Recordset* rs = m_elenco ? m_elenco->Righe() : nullptr;
    if (!rs)
        return 0;
    long nSeguente = 0;
    const int nRiga = rs->Posizione();
    try {
        if (nRiga + 1 < rs->RecordCount()) {
            rs->VaiA(nRiga + 1);
            nSeguente = long(rs->Campo(u"Id").toLongLong());
        }
    } catch (const std::exception&) {
    }
    rs->VaiA(nRiga);
    return nSeguente;
}

void kxExplorerBar::AggiornaElenco()
{
    if (m_elenco)
        m_elenco->Aggiorna();
}

void kxExplorerBar::ImpostaRigaCorrente(int nRiga)
{
    if (m_elenco)
        m_elenco->ImpostaRigaCorrente(nRiga);
}

// A negative nVerso moves back, and anything else moves forward. On the last row, a forward step
// reaches Eof, moves back to the last row and returns false. AvvisaRigaCorrente runs in every case
// so the grid follows.
bool kxExplorerBar::SpostaRiga(int nVerso)
{
    Recordset* rs = m_elenco ? m_elenco->Righe() : nullptr;
    if (!rs)
        return false;
    try {
        if (nVerso < 0)
            rs->MovePrevious();
        else
            rs->MoveNext();
    } catch (const std::exception&) {
    }
    const bool lOltre = nVerso < 0 ? rs->Bof() : rs->Eof();
    if (lOltre) {
        try {
            if (nVerso < 0)
                rs->MoveFirst();
            else
                rs->MoveLast();
        } catch (const std::exception&) {
        }
    }
    m_elenco->AvvisaRigaCorrente();
    return !lOltre;
}

// The card's title is not needed by the workflow and is discarded.
void kxExplorerBar::MostraScheda(uint8_t nScheda)
{
    QString cTitolo;
    MostraSchedaInputN(nScheda, cTitolo);
}

void kxExplorerBar::MostraElenco()
{
    QString cTitolo;
    MostraElenco(cTitolo);
}

bool kxExplorerBar::VoceMenu(const QString& cId) const { return m_pagina.Esiste(cId); }
// n uses the numbers of cmdButton_Click: 0 confirms, 1 closes or abandons.
bool kxExplorerBar::PulsanteAbilitato(int n) const { return m_cmdButton[n]->isEnabled(); }
void kxExplorerBar::AbilitaPulsante(int n, bool lAbilitato) { m_cmdButton[n]->setEnabled(lAbilitato); }

// Without a host there is no cursor to change.
void kxExplorerBar::ImpostaAttesa(bool lAttesa)
{
    if (!m_host)
        return;
    if (lAttesa)
        m_host->setCursor(Qt::WaitCursor);
    else
        m_host->unsetCursor();
}

// Focus moves to Close only if it is enabled and the form is on screen.
void kxExplorerBar::FuocoSuChiudi()
{
    if (m_cmdButton[1]->isEnabled() && m_host && m_host->isVisible())
        m_cmdButton[1]->setFocus(Qt::OtherFocusReason);
}

// Maps the frame name to its kind; a field outside any frame keeps the defaults. A field is
// reachable when no container between it and its frame is hidden and the frame is not disabled.
PosizioneCampo kxExplorerBar::Posizione(const DatoScheda& d) const
{
    const ControlloDato* ctl = d.Controllo();
    const Collocazione c = CollocazioneDi(ctl ? qobject_cast<QWidget*>(ctl->Oggetto()) : nullptr, m_host);
    PosizioneCampo p;
    if (c.cArray == QLatin1String("corInput"))
        p.cornice = PosizioneCampo::Input;
    else if (c.cArray == QLatin1String("corScheda"))
        p.cornice = PosizioneCampo::Interna;
    else if (c.cArray == QLatin1String("corStampa"))
        p.cornice = PosizioneCampo::Stampa;
    p.nIndice = c.nIndice;
    p.lRaggiungibile = c.lContenitoriVisibili && !(c.cornice && !c.cornice->isEnabled());
    return p;
}

// Closing can delete the form and this control with it. The QPointer tells the caller whether the
// control still exists.
bool kxExplorerBar::ScaricaOspite()
{
    const QPointer<kxExplorerBar> vivo(this);
    ScaricaForm();
    return !vivo.isNull();
}

// ---- Buttons and keys ----------------------------------------------------------------------

void kxExplorerBar::Conferma() { cmdButton_Click(0); }

void kxExplorerBar::cmdButton_Click(int nIndice)
{
    if (m_lConfermaInCorso)
        return;   // one OK at a time: clicks that arrive meanwhile are dropped
    QString cTitolo;
    switch (nIndice) {
    case 2:
        // F1 goes to the widget that has the focus in the form, or to the form itself.
        InviaTasto(m_host ? (m_host->focusWidget() ? m_host->focusWidget() : m_host) : nullptr, Qt::Key_F1);
        break;
    case 0:
        if (m_nVisualizza == vsScheda) {
            // With an internal card open, OK confirms only that card through the host. The card
            // closes unless the host sets Annulla, and the main record is not saved.
            if (m_nSchedaInterna != 0) {
                bool Annulla = false;
                uint8_t n = m_nSchedaInput;
                int nOperazione = m_nSchedaInterna;
                Eventi().SchedaInternaConferma(m_aDati, n, nOperazione, Annulla);
                if (!Annulla)
                    MostraSchedaInterna(0);
                break;
            }
            m_flusso.Conferma();
        } else if (m_nVisualizza == vsElenco) {
            // The list acts as a selector when the form has no input cards or is a picker.
            // Otherwise OK opens the current record.
            if (m_nSchedeInput == 0 || m_lRicerca) {
                // A selection refused by ValidaSelezione(2) leaves the form as it is.
                if (!ValidaSelezione(2))
                    break;
                auto* griglia = ControlloOspite(QStringLiteral("dbgElenco"));
                if (m_lRicerca) {
                    // A picker only hands the row back: the form's own use of a chosen row
                    // (opening a company, a pending command) does not run.
                    if (m_lDirittoModifica && m_elenco && m_elenco->RigaCorrente() >= 0) {
                        m_nIDRecord = long(m_elenco->IdCorrente());
                        ScaricaForm();
                    }
                    break;
                }
                bool lCancelUnload = false;
                // OK takes the focus and the grid is disabled while the host handles the choice.
                // The host may name a menu command in m_cMenuUscita, to run after unload.
                if (m_lDirittoModifica) {
                    m_cmdButton[0]->setFocus(Qt::OtherFocusReason);
                    if (griglia)
                        griglia->setEnabled(false);
                    Eventi().ElencoSeleziona(lCancelUnload, m_cMenuUscita);
                } else {
                    // Without the modify right, the choice counts as cancelled.
                    lCancelUnload = true;
                }
                if (lCancelUnload) {
                    if (griglia)
                        griglia->setEnabled(true);
                    // The pending command is dropped so that it cannot run at a later unload.
                    m_cMenuUscita.clear();
                } else {
                    // Without a current row, m_nIDRecord keeps its earlier value.
                    if (m_elenco && m_elenco->RigaCorrente() >= 0)
                        m_nIDRecord = long(m_elenco->IdCorrente());
                    ScaricaForm();
                }
            } else {
                ApriRecord(0);
            }
        } else if (m_nVisualizza == vsStampa) {
            bool Cancel = false;
            // The print card's fields are validated first, and a refusal leaves the card on view.
            DatiValidate(Cancel, NESSUNA_SCHEDA, false);
            if (Cancel)
                break;
            StampaScheda();
            // Printing may change the view; only a view still on the print card is shown again.
            if (m_nVisualizza == vsStampa)
                MostraSchedaStampa(2);
        }
        break;
    case 1:
        if (m_nVisualizza == vsScheda) {
            // Abandoning an internal card closes it whatever the host answers in Annulla.
            if (m_nSchedaInterna != 0) {
                bool Annulla = false;
                uint8_t n = m_nSchedaInput;
                Eventi().SchedaInternaAnnulla(m_aDati, n, Annulla);
                MostraSchedaInterna(0);
                break;
            }
            m_flusso.Annulla();
        } else if (m_nVisualizza == vsElenco) {
            // Close on the list leaves no chosen record, so a picker's Ricerca returns 0.
            m_nIDRecord = 0;
            ScaricaForm();
        } else if (m_nVisualizza == vsStampa) {
            MostraSchedaStampa(2);
        }
        break;
    default:
        break;
    }
}

// nButton: 0 adds, 1 modifies, 2 deletes. Nothing happens until a card is shown. Example: modify
// on input card 1 with no internal card sends Return to the grid grdInput1.
void kxExplorerBar::cmdGrid_Click(int nButton)
{
    if (m_nSchedaInput == NESSUNA_SCHEDA)
        return;
    // A card with no entry gets a default PulsantiScheda, which has no internal card.
    const PulsantiScheda p = m_aPulsantiScheda.value(m_nSchedaInput);
    if (p.lInterna) {
        bool Annulla = false;
        uint8_t n = m_nSchedaInput;
        int nOperazione = 0;
        switch (nButton) {
        case 0:
            // Adding: the host empties or prefills the internal card; a host that refuses
            // has the card closed again at once, as Close does.
            nOperazione = 1;
            Eventi().SchedaInternaVisualizza(m_aDati, n, nOperazione, Annulla);
            MostraSchedaInterna(1);
            if (Annulla)
                cmdButton_Click(1);
            break;
        case 1:
            nOperazione = 2;
            Eventi().SchedaInternaVisualizza(m_aDati, n, nOperazione, Annulla);
            // Modifying shows the internal card in mode 2 after the host has filled it.
            MostraSchedaInterna(2);
            break;
        case 2:
            Eventi().SchedaInternaElimina(m_aDati, n, Annulla);
            // The delete view is shown only if the host allows it and an internal card is open.
            if (!Annulla && m_nSchedaInterna != 0)
                MostraSchedaInterna(3);
            break;
        default:
            break;
        }
        return;
    }
    int nTasto = 0;
    switch (nButton) {
    case 0: nTasto = Qt::Key_Insert; break;
    case 1: nTasto = Qt::Key_Return; break;
    case 2: nTasto = Qt::Key_Delete; break;
    default: return;
    }
    QWidget* griglia = ControlloOspite(QStringLiteral("grdInput") + QString::number(m_nSchedaInput));
    if (!griglia)
        return;
    griglia->setFocus(Qt::OtherFocusReason);
    InviaTasto(griglia, nTasto);
}

// Home and End move the list to its first and last row. An empty list ignores them.
void kxExplorerBar::objGrid_KeyUp(int nKey)
{
    if (!m_elenco || m_elenco->NumeroRighe() == 0)
        return;
    if (nKey == Qt::Key_Home)
        m_elenco->ImpostaRigaCorrente(0);
    else if (nKey == Qt::Key_End)
        m_elenco->ImpostaRigaCorrente(m_elenco->NumeroRighe() - 1);
}

// Returns true when the key was used here. lSchede is false both for a page without cards and
// before initialisation, while the card count is still 255.
bool kxExplorerBar::objForm_KeyUp(int nKey, Qt::KeyboardModifiers modificatori)
{
    const bool lSchede = m_nSchedeInput != 0 && m_nSchedeInput != NESSUNA_SCHEDA;
    // The internal-card strip's add or delete button counts only in card view, when the strip is
    // visible and the button visible and enabled, and while the internal card corScheda_<n> is not
    // already shown.
    auto strisciaPronta = [this](bool lAggiungi) {
        if (m_nVisualizza != vsScheda || !m_cmdGrid || !m_cmdGrid->isVisibleTo(m_host))
            return false;
        const bool lPulsante = lAggiungi ? m_cmdGrid->kxAggiungiVisible() && m_cmdGrid->kxAggiungiEnabled()
                                         : m_cmdGrid->kxEliminaVisible() && m_cmdGrid->kxEliminaEnabled();
        QWidget* interna = Cornice(QStringLiteral("corScheda"), m_nSchedaInput);
        return lPulsante && !(interna && interna->isVisible());
    };
    bool lConsumato = false;
    switch (nKey) {
    case Qt::Key_Insert:
    case Qt::Key_Delete: {
        const bool lAggiungi = nKey == Qt::Key_Insert;
        // Insert and Delete act on the list only if the page has mnuAggiungi or mnuElimina; the
        // bar's title shows the command word first. The list branch needs list view and the strip
        // branch needs card view, so at most one runs.
        if (m_nVisualizza == vsElenco && lSchede
            && m_pagina.Esiste(lAggiungi ? QStringLiteral("mnuAggiungi") : QStringLiteral("mnuElimina"))) {
            m_barHelp->ImpostaTitolo(lAggiungi ? QStringLiteral("Aggiungi") : QStringLiteral("Elimina"));
            lConsumato = true;
            if (lAggiungi)
                NuovoRecord();
            else
                EliminaRecord();
        }
        if (strisciaPronta(lAggiungi)) {
            lConsumato = true;
            cmdGrid_Click(lAggiungi ? 0 : 2);
        }
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Only in card view, with the control enabled and no internal card. Without Ctrl the key
        // moves to the previous or next input card if its frame exists and is enabled: on card 0,
        // PageUp gives -1 and nothing moves. With Ctrl it moves records, only when the form has a
        // list.
        if (Enabled() && m_nVisualizza == vsScheda && m_nSchedaInterna == 0) {
            lConsumato = true;
            const bool lSu = nKey == Qt::Key_PageUp;
            if (!modificatori.testFlag(Qt::ControlModifier)) {
                const int n = m_nSchedaInput + (lSu ? -1 : 1);
                QWidget* f = n >= 0 && n < m_nSchedeInput ? Cornice(QStringLiteral("corInput"), n) : nullptr;
                if (f && f->isEnabled()) {
                    QString cTitolo;
                    MostraSchedaInputN(uint8_t(n), cTitolo);
                }
            } else if (m_lElenco) {
                if (lSu)
                    RecordPrecedente();
                else
                    RecordSuccessivo();
            }
        }
        break;
    case Qt::Key_F10:
        lConsumato = true;
        // F10 is OK in card view. With an internal card open it works even while the control is
        // disabled.
        if (m_nVisualizza == vsScheda && m_cmdButton[0]->isEnabled() && (m_nSchedaInterna != 0 || Enabled()))
            cmdButton_Click(0);
        break;
    case Qt::Key_F8:
        lConsumato = true;
        // In card or list view, F8 sends the first print command through the bar's title. On the
        // print card, F8 prints.
        if (m_nVisualizza == vsScheda || m_nVisualizza == vsElenco)
            m_barHelp->ImpostaTitolo(QStringLiteral("#CMD:Stampa1"));
        else if (m_nVisualizza == vsStampa)
            cmdButton_Click(0);
        break;
    default:
        break;
    }
    return lConsumato;
}

// Esc abandons or closes. One Esc is skipped while DisabilitaTastoESC is set, and the flag is
// reset. Return or Enter on the list is OK.
bool kxExplorerBar::objForm_KeyPress(int nKey)
{
    if (nKey == Qt::Key_Escape) {
        if (DisabilitaTastoESC) {
            DisabilitaTastoESC = false;   // this Esc is left to the form
            return false;
        }
        if (Enabled() || m_nSchedaInterna != 0) {
            cmdButton_Click(1);
            return true;
        }
        return false;
    }
    if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && m_nVisualizza == vsElenco) {
        cmdButton_Click(0);
        return true;
    }
    return false;
}

// ---- Host form: load, close, unload ------------------------------------------------------------

int kxExplorerBar::ContaPila()
{
    // Example: two live framework forms plus a main window give 3.
    auto& pila = Flusso().pila;
    // A null QPointer matches the entries of forms already destroyed, so they are dropped before
    // counting.
    pila.removeAll(QPointer<QWidget>());
    int n = int(pila.size());
    if (FinestraSotto())
        ++n;
    return n;
}

void kxExplorerBar::objForm_Load()
{
    if (!m_host)
        return;
    auto& pila = Flusso().pila;
    pila.removeAll(QPointer<QWidget>());
    // The form below: the framework form loaded last, else the main window.
    QWidget* sotto = nullptr;
    // Scans from the top of the stack for the most recent form other than this one.
    for (auto it = pila.crbegin(); it != pila.crend() && !sotto; ++it)
        if (*it && *it != m_host)
            sotto = *it;
    if (!sotto)
        sotto = FinestraSotto();
    // Keeps the form from disabling itself when it is its own base window.
    if (sotto == m_host)
        sotto = nullptr;
    m_formPrecedente = sotto;
    if (sotto)
        sotto->setEnabled(false);
    // The window manager keeps the form above its owner (ImpostaProprietario); on X11 it is
    // told the owner of a dialog-type window only: a plain window becomes one, its title-bar
    // buttons kept.
    if (m_host->isWindow() && m_host->windowType() == Qt::Window)
        m_host->setWindowFlags((m_host->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // The form is appended last, so it becomes the form below for the next form that loads.
    pila.append(m_host);
    m_lCaricato = true;
    // An application-wide filter, removed in RilasciaForm.
    qApp->installEventFilter(this);
    // Until the page has initialised the form.
    if (!m_cPagina.isEmpty()) {
        m_host->setEnabled(false);
        m_host->setCursor(Qt::WaitCursor);
    }
}

// True cancels the unload.
bool kxExplorerBar::objForm_QueryUnload(int nUnloadMode)
{
    // A picker is hidden instead of unloaded, so Ricerca can still read the chosen record after
    // its modal wait ends.
    if (m_lRicerca) {
        m_host->hide();
        return true;
    }
    // Closed by the user while an OK is running.
    if (nUnloadMode == 0 && m_lConfermaInCorso)
        return true;
    // Mode 1, and every view except the card, unload at once. On the card view the card is closed
    // first, and a refusal cancels the unload.
    if (nUnloadMode == 1 || m_nVisualizza != vsScheda)
        return false;
    return !ChiudiScheda(2, false, false);
}

void kxExplorerBar::objForm_Unload()
{
    // Only a connection the control opened itself is closed. A reused one stays open for its
    // owner.
    if (m_elenco) {
        m_elenco->Chiudi();
        if (m_lConnessionePropria && DatabaseAperto(m_cConnessioneElenco)) {
            try {
                ChiudiDatabase(m_cConnessioneElenco);
            } catch (const std::exception&) {
            }
        }
        m_cConnessioneElenco.clear();
        m_lConnessionePropria = false;
    }
    m_nIDApertura = 0;
    // The code and description lists of every descriptor are emptied.
    for (const auto& d : m_aDati) {
        if (d) {
            d->ImpostaElencoCodici({});
            d->ImpostaElencoDescrizioni({});
        }
    }
    // Copied before RilasciaForm, which reads m_cMenuUscita to decide whether to enable the form
    // below again.
    const QString cMenu = m_cMenuUscita;
    RilasciaForm();
    if (cMenu.isEmpty())
        return;
    // Run once the form has gone from the screen (EseguiComandoSospeso). The command's form
    // takes over: the form below stays disabled until that one closes.
    m_cComandoSospeso = cMenu;
}

// The form is owned by the window it disabled (the main window, or the form it was opened
// from), whatever widget it was created under: a click on that window leaves the form above it.
// Set as the form's window is about to appear, once it exists.
void kxExplorerBar::ImpostaProprietario()
{
    // Only a top-level host with a native window, and an owner other than itself, gets a transient
    // parent.
    QWindow* finestra = m_host && m_host->isWindow() ? m_host->windowHandle() : nullptr;
    QWidget* proprietario = m_formPrecedente ? m_formPrecedente->window() : nullptr;
    if (!finestra || !proprietario || proprietario == m_host)
        return;
    if (QWindow* p = proprietario->windowHandle())
        finestra->setTransientParent(p);
}

// Does nothing without a pending command. The command is cleared before it runs, so a nested call
// does not run it twice. The option is marked as started from a close.
void kxExplorerBar::EseguiComandoSospeso()
{
    if (m_cComandoSospeso.isEmpty())
        return;
    const ChiaveMenu k = DividiChiaveMenu(m_cComandoSospeso);
    m_cComandoSospeso.clear();
    Minimize().lOpzioneDaChiusura = true;
    EseguiOpzione(k.cChiave, uint8_t(k.nArgomento));
}

void kxExplorerBar::RilasciaForm()
{
    // Removes this form and any destroyed forms from the shared stack.
    Flusso().pila.removeAll(QPointer<QWidget>(m_host));
    Flusso().pila.removeAll(QPointer<QWidget>());
    qApp->removeEventFilter(this);
    m_lCaricato = false;
    // With a pending command, the form below stays disabled for the command's own form.
    if (m_cMenuUscita.isEmpty() && m_formPrecedente)
        m_formPrecedente->setEnabled(true);
}

void kxExplorerBar::ScaricaForm()
{
    if (!m_host)
        return;
    // The flag is set only for the synchronous close, so the close handling can tell a close by
    // code from one by the user.
    m_lScaricoDaCodice = true;
    m_host->close();
    m_lScaricoDaCodice = false;
}

// ---- Opening a record, picker ---------------------------------------------------------------------

void kxExplorerBar::ModificaScheda(long nID, int nChiusura, bool lSingoloInput, uint8_t nScheda)
{
    // Single input stores the card and ID for later use. With an ID of -1, events are processed
    // while the page is loaded but not yet initialised, until initialisation or a change of the ID
    // ends the wait.
    if (lSingoloInput) {
        m_nSchedaApertura = nScheda;
        m_nIDApertura = nID;
        while (m_nIDApertura == -1 && !m_cPagina.isEmpty() && m_nSchedeInput == NESSUNA_SCHEDA)
            LasciaPassareEventi();
        return;
    }
    // An open card is closed first with nChiusura, and a refusal stops here.
    if (m_nVisualizza == vsScheda && !ChiudiScheda(nChiusura, false, false))
        return;
    bool lTrovato = false;
    try {
        lTrovato = m_elenco && m_elenco->PosizionaRecord(nID);
    } catch (const std::exception&) {
    }
    // A missing record starts a new one. A found record opens on m_nSchedaApertura if the
    // selection is valid; if it is refused, a card view goes back to the list. The card index is
    // reset to 0 in every case.
    if (!lTrovato) {
        NuovoRecord();
    } else if (ValidaSelezione(2)) {
        ApriRecord(m_nSchedaApertura);
    } else if (m_nVisualizza == vsScheda) {
        QString cTitolo;
        MostraElenco(cTitolo);
    }
    m_nSchedaApertura = 0;
}

void kxExplorerBar::AggiungiScheda(bool lSingoloInput, int nChiusura)
{
    // The single-input flag is kept in DisabilitaAutoIns, then the stored-opening path runs with
    // NUOVO_RECORD.
    DisabilitaAutoIns = lSingoloInput;
    ModificaScheda(NUOVO_RECORD, nChiusura, true, 0);
}

long kxExplorerBar::Ricerca(long ORDINE, QLineEdit* Chiave, QWidget* Descrizione, bool SetFocus, int nValoreRitorno,
                            const QString& cValoreDaCercare, bool lSendkey)
{
    // nValoreRitorno is a 1-based column of the list, and values up to 0 count as 1. An empty
    // search value is taken from the key box.
    if (nValoreRitorno <= 0)
        nValoreRitorno = 1;
    m_lRicerca = true;
    m_nOrdineRicerca = ORDINE;
    m_cValoreRicerca = cValoreDaCercare.isEmpty() && Chiave ? Chiave->text() : cValoreDaCercare;
    m_nIDRecord = 0;
    // A form that is already initialised orders, searches and shows its list now.
    if (m_nSchedeInput != NESSUNA_SCHEDA) {
        // Already initialised: the list and the search now.
        AvviaRicercaPagina(int(m_nOrdineRicerca), m_cValoreRicerca);
        QString cTitolo;
        if (m_lElenco)
            MostraElenco(cTitolo);
    }
    const QPointer<QWidget> host(m_host);
    const QPointer<kxExplorerBar> vivo(this);
    // Blocks until the picker closes, either through the installed runner or through
    // MostraModaleFinoAChiusura.
    if (Flusso().ricerca)
        Flusso().ricerca(m_host);
    else if (m_host)
        MostraModaleFinoAChiusura(m_host);
    // A picker destroyed while open (its window deleted) chose nothing, and took us with it.
    if (!vivo) {
        if (auto* etichetta = qobject_cast<QLabel*>(Descrizione); etichetta && nValoreRitorno == 1)
            etichetta->hide();
        if (SetFocus && Chiave)
            Chiave->setFocus(Qt::OtherFocusReason);
        return 0;
    }

    // Set by OK (the chosen row's Id) or reset by Close (0).
    const long nId = m_nIDRecord;
    auto* etichetta = qobject_cast<QLabel*>(Descrizione);
    if (nId != 0 && m_elenco && m_elenco->RigaCorrente() >= 0) {
        const int nRiga = m_elenco->RigaCorrente();
        const ModelloElenco* modello = m_elenco->Modello();
        // Column nValoreRitorno - 1, trimmed: a value of 1 reads column 0. The host may change the
        // text, or stop the Tab, in F2Conferma.
        QString cReturn = modello->Testo(nRiga, nValoreRitorno - 1).trimmed();
        bool lTabKey = true;
        Eventi().F2Conferma(cReturn, lTabKey);
        if (Chiave)
            Chiave->setText(cReturn);
        // Return column 1: the label shows column 1, the description. Any other column writes
        // column 0 into Descrizione.
        if (nValoreRitorno == 1) {
            if (etichetta) {
                etichetta->setText(modello->Testo(nRiga, 1));
                // A label whose width follows its text (as the decode sets it) fits the new one,
                // up to its design width (kept in its Tag).
                if (etichetta->property("AutoSize").toBool()) {
                    bool lDisegno = false;
                    // The Tag holds the design width, converted with PixelDa. A Tag of "1500" caps
                    // the label at PixelDa(1500); a non-numeric Tag leaves the label at its size
                    // hint.
                    const int nDisegno = etichetta->property("Tag").toString().trimmed().toInt(&lDisegno);
                    const int nLarghezza = etichetta->sizeHint().width();
                    etichetta->resize(lDisegno ? std::min(nLarghezza, PixelDa(nDisegno)) : nLarghezza, etichetta->height());
                }
                etichetta->setVisible(true);
                etichetta->setAutoFillBackground(true);
                QPalette p = etichetta->palette();
                // The filled label gets a light grey background.
                p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
                etichetta->setPalette(p);
            }
        } else if (Descrizione) {
            ImpostaTestoPredefinito(Descrizione, modello->Testo(nRiga, 0));
        }
        // Tab moves on only when the caller asked for it and the host left lTabKey set.
        if (lSendkey && lTabKey && Chiave)
            InviaTasto(Chiave, Qt::Key_Tab);
    } else if (etichetta && nValoreRitorno == 1) {
        etichetta->hide();
    }
    // Cleared before ScaricaForm, so the unload is no longer turned into a hide. The host is
    // checked because the modal wait may have destroyed it.
    m_lRicerca = false;
    if (host)
        ScaricaForm();
    // Focus returns to the key box only when nothing was chosen.
    if (SetFocus && nId == 0 && Chiave)
        Chiave->setFocus(Qt::OtherFocusReason);
    return nId;
}

void kxExplorerBar::RileggeDatabase()
{
    if (!m_elenco)
        return;
    try {
        // The statement parts are read again only after a successful reload of the list. Errors
        // are ignored and leave the earlier statement in place.
        if (m_elenco->RileggeDatabase(m_pagina, m_host ? m_host->windowTitle() : QString())) {
            if (const auto i = LeggiIstruzioneElenco(m_pagina, m_host ? m_host->windowTitle() : QString())) {
                m_cSqlSelect = i->cSqlSelect;
                m_cSqlFrom = i->cSqlFrom;
                m_cSqlWhere = i->cSqlWhere;
            }
        }
    } catch (const std::exception&) {
    }
}

} // namespace qv
