/*
 * Shows and saves one tagged value page built from a page definition: the constructor lays out its
 * controls and sizes the window, Imposta takes the notes row, and the framework then calls
 * InizializzaForm, InizializzaInput and SchedaCarica in turn. After the load, leaving a box that
 * recalculates sends it through SchedaValidate, which refreshes the totals, and OK goes through
 * SchedaConferma, which saves the model. m_lCaricata is set only by a load that succeeded; the
 * focus-out filter and the save both need it. HostPaginaValori gives the family's create and
 * modal-open functions.
 */
#include "notes/schedules/frmSchedaValori.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxNomiDatabase.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"
#include "framework/OkPredefinito.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "notes/ValutaMacro.h"
#include "notes/schedules/DefinizioniPagine.h"
#include "shell/kxComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

// Twips around the card and for the framework's side panel and title.
constexpr int MARGINE_LARGHEZZA = 4600;
constexpr int MARGINE_ALTEZZA = 2600;
// Twips right of the heading.
constexpr int MARGINE_TITOLO = 600;

} // namespace

// The window flags make it a fixed-size dialog with only a title and a close button.
frmSchedaValori::frmSchedaValori(const DefinizionePagina& d, const QString& cForm, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_modello(d)
{
    setObjectName(cForm);
    // Closing the window deletes it, as Qt does for this attribute.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(d.cCaption);
    // Every page shares one menu page; the card takes its own caption at load.
    setProperty("cPaginaMenu", QStringLiteral("mnuSchedaValori.HTM"));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    auto* c = new QFrame(this);
    c->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(c, d.cCornice);
    // The layout is in twips; the loop takes the furthest right and bottom edge of any control to
    // size the window from them.
    const DisposizioneScheda t = DisposizionePagina(d);
    m_scheda = CostruisciScheda(c, t);
    int nDestra = 0;
    int nBasso = 0;
    for (const ControlloScheda& v : t) {
        nDestra = std::max(nDestra, v.rettangolo.right());
        nBasso = std::max(nBasso, v.rettangolo.bottom());
    }
    // Wide enough for the card and for the heading the framework shows over it.
    int nLarghezza = std::max(nDestra + MARGINE_LARGHEZZA, 9000);
    // When the heading is the row's code it is only known after Imposta, so it is not measured;
    // otherwise its text width plus two spaces, the side panel and MARGINE_TITOLO may widen the
    // window.
    if (const auto* t = m_kxExplorerBar1->findChild<QLabel*>(QStringLiteral("barTitle")); t && !d.lIntestazioneCodice)
        nLarghezza = std::max(nLarghezza, disposizione::LARGHEZZA_PANNELLO + TwipsDa(QFontMetrics(t->font()).horizontalAdvance(d.cIntestazione + QStringLiteral("  ")))
                                              + MARGINE_TITOLO);
    // The height is at least 5200 twips; a card whose bottom is at 2000 gets max(4600, 5200) =
    // 5200.
    setFixedSize(PixelDa(nLarghezza), PixelDa(std::max(nBasso + MARGINE_ALTEZZA, 5200)));
    for (int n = 0; n < d.slot.size(); ++n) {
        QWidget* w = m_scheda.Controllo(d.slot[n].cControllo);
        if (!w)
            continue;
        // A slot without a tag is hidden where it stands.
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        // nSlot tells eventFilter which data entry a box is; numeric boxes align right, and only
        // slots marked lValidaUscita are watched for leaving.
        if (d.Input(n)) {
            w->setProperty("nSlot", n);
            if (auto* t = qobject_cast<QLineEdit*>(w); t && d.slot[n].tipo != TipoSlot::Testo)
                t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (d.slot[n].lValidaUscita)
                w->installEventFilter(this);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setFrameShape(QFrame::Box);
        }
    }
    // slot.value returns a default slot for an index out of range instead of reading past the
    // list.
    if (QWidget* w = m_scheda.Controllo(d.slot.value(d.SlotFuoco()).cControllo))
        w->setProperty("Tag", QStringLiteral("*"));
    c->hide();
    m_corInput0 = c;
    // Enter in a box confirms the page, as F10 does.
    ImpostaOkPredefinito(this, m_kxExplorerBar1);
}

// The schedule number comes from the row; when it is 0, the first entry of the opening table with
// the member's name supplies it, and with no match it stays 0.
void frmSchedaValori::Imposta(const AperturaMembro& a)
{
    m_cCodice = a.cValoreRiga;
    m_nScheda = a.nScheda;
    if (m_nScheda == 0 && a.membro)
        for (const VoceApertura& v : TabellaAperturaSchede())
            if (v.cMembro == a.membro->cNome) {
                m_nScheda = v.nScheda;
                break;
            }
}

void frmSchedaValori::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    const DefinizionePagina& d = m_modello.Definizione();
    // The framework makes this many data entries, one for each input slot.
    nInput = uint8_t(d.Inputs());
    setWindowTitle(d.cCaption);
    // In design mode the title also shows the form name.
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

// Both sizes bound the loop. Rates take 2 decimals, 5 characters and 0 to 100; amounts take the
// page's decimals, 12 characters and plus or minus 999,999,999.
void frmSchedaValori::InizializzaInput(ArrayDati& aDati)
{
    const DefinizionePagina& d = m_modello.Definizione();
    for (int n = 0; n < d.slot.size() && n < int(aDati.size()); ++n) {
        if (!d.Input(n))
            continue;
        const SlotPagina& s = d.slot[n];
        DatoScheda& a = *aDati[n];
        CollegaControllo(a, m_scheda.Controllo(s.cControllo));
        a.ImpostaCaption(s.cCaption);
        if (s.tipo == TipoSlot::Testo) {
            a.ImpostaTipo(tdTesto);
            continue;
        }
        const bool lAliquota = s.tipo == TipoSlot::Aliquota;
        a.ImpostaTipo(tdNumero);
        a.ImpostaDecimali(lAliquota ? 2 : d.nDecimali);
        a.ImpostaLunghezzaMassima(lAliquota ? 5 : 12);
        a.ImpostaValoreMinimo(lAliquota ? QVariant(0) : QVariant(-999999999));
        a.ImpostaValoreMassimo(lAliquota ? QVariant(100) : QVariant(999999999));
    }
}

void frmSchedaValori::SchedaCarica(ArrayDati& aDati, long& /*IDRecord*/, QString& cIntestazione, uint8_t& /*nScheda*/)
{
    const DefinizionePagina& d = m_modello.Definizione();
    ImpostaDidascalia(m_corInput0, d.cCornice);
    if (d.lIntestazioneCodice)
        cIntestazione = m_cCodice;
    else if (!d.cIntestazione.isEmpty())
        cIntestazione = d.cIntestazione;
    // On failure OK is disabled and m_lCaricata stays false, so SchedaConferma refuses even if OK
    // is reached another way.
    try {
        if (d.lDate) {
            // The stored dates (from an imported instance), else those of the year in line.
            const DittaInLineaRecord& r = DittaInLinea();
            const QStringList date =
                DateIntestazione(DateCoordinamentoInUso(DB_ESERCIZIO, m_nScheda, r.dInizioEsercizio, r.dFineEsercizio));
            // The first date goes to etcLabel_18 and the second to etcLabel_35; a missing one
            // leaves its label empty.
            for (const auto& [cNome, i] : {std::pair{"etcLabel_18", 0}, std::pair{"etcLabel_35", 1}})
                if (auto* l = m_scheda.Controllo<QLabel>(QString::fromLatin1(cNome)))
                    l->setText(date.value(i));
        }
        m_modello.Carica(m_cCodice, DB_TABELLE, DB_ESERCIZIO);
        m_lCaricata = true;
    } catch (const std::exception& e) {
        // What is shown could not be read: it must not be saved over what is stored.
        MostraMessaggio(QStringLiteral("Errore nella lettura dei dati (") + TestoEccezione(e) + u')', msErrore, windowTitle());
        m_kxExplorerBar1->ButtonOK()->setEnabled(false);
    }
    for (int n = 0; n < d.slot.size(); ++n) {
        QWidget* w = m_scheda.Controllo(d.slot[n].cControllo);
        if (!w)
            continue;
        w->setToolTip(m_modello.Tag()[n]);
        // A slot the model does not bind is hidden but keeps its place.
        w->setVisible(m_modello.Legato(n));
        if (d.Input(n) && n < int(aDati.size()))
            aDati[n]->ImpostaValore(m_modello.Valore(n));
    }
    MostraTotali();
    // nBilancio counts only rows with a balance code, while nRiga counts every row from 1: with
    // rows 2 and 3 coded, lblRiga_2 pairs with etcCodCee_0.
    int nBilancio = 0;
    int nRiga = 0;
    for (const RigaPagina& r : d.righe) {
        ++nRiga;
        // A row whose boxes are all hidden shows neither its caption nor its balance amount.
        bool lVisibile = r.tipo != RigaPagina::Valori || r.slot.isEmpty();
        for (int n : r.slot)
            lVisibile = lVisibile || m_modello.Legato(n);
        if (QWidget* l = m_scheda.Controllo(QStringLiteral("lblRiga_%1").arg(nRiga)))
            l->setVisible(lVisibile);
        if (r.cCodiceBilancio.isEmpty())
            continue;
        if (auto* l = m_scheda.Controllo<QLabel>(QStringLiteral("etcCodCee_%1").arg(nBilancio++))) {
            // The label shows the amount the macro gives for the balance code, and the code itself
            // as tooltip.
            QString cMacro = QStringLiteral("@@VALOREBILANCIO_") + r.cCodiceBilancio;
            l->setText(ValutaMacro(cMacro));
            l->setToolTip(r.cCodiceBilancio);
            l->setVisible(lVisibile);
        }
    }
}

// Copies every input value into the model, bounded by both sizes.
void frmSchedaValori::LeggiInput(const ArrayDati& aDati)
{
    const DefinizionePagina& d = m_modello.Definizione();
    for (int n = 0; n < d.slot.size() && n < int(aDati.size()); ++n)
        if (d.Input(n))
            m_modello.ImpostaValore(n, aDati[n]->Valore());
}

void frmSchedaValori::MostraTotali()
{
    const DefinizionePagina& d = m_modello.Definizione();
    for (const TotaleSlot& t : d.totali)
        if (auto* l = m_scheda.Controllo<QLabel>(d.slot[t.nSlot].cControllo))
            l->setText(m_modello.Testo(t.nSlot));
}

void frmSchedaValori::SchedaValidate(ArrayDati& aDati, bool& /*Annulla*/, uint8_t& nControllo)
{
    // Only controls after which the model needs a recalculation go on; all inputs are read, since
    // a total can depend on several boxes.
    if (!m_modello.RicalcolaDopo(nControllo))
        return;
    LeggiInput(aDati);
    m_modello.Ricalcola();
    MostraTotali();
}

void frmSchedaValori::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& Annulla, QString& cErrore)
{
    if (!m_lCaricata) {
        Annulla = true;
        cErrore = QStringLiteral("i dati della scheda non sono stati letti");
        return;
    }
    LeggiInput(aDati);
    // Totals are recalculated before the save so that what is stored matches the boxes.
    if (!m_modello.Definizione().totali.isEmpty()) {
        m_modello.Ricalcola();
        MostraTotali();
    }
    try {
        // The mark changes only once everything is stored.
        if (const std::optional<bool> lDati = m_modello.Salva(DB_ESERCIZIO, m_nScheda))
            SchedaConDati() = *lDati;
    } catch (const std::exception& e) {
        // The framework shows cErrore and keeps the card open.
        Annulla = true;
        cErrore = TestoEccezione(e);
    }
}

bool frmSchedaValori::eventFilter(QObject* o, QEvent* e)
{
    // The flag is static, shared by every instance: a focus-out raised while a validation runs
    // does not start another one.
    static bool lInCorso = false;
    if (e->type() == QEvent::FocusOut && m_lCaricata && !lInCorso && isVisible()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isVisible() && w->property("nSlot").isValid()) {
            const int n = w->property("nSlot").toInt();
            lInCorso = true;
            bool Cancel = false;
            m_kxExplorerBar1->DatiValidate(Cancel, uint8_t(n));
            // The validation's result is kept on the data entry of that slot.
            m_kxExplorerBar1->aDati(uint8_t(n)).ImpostaValidato(!Cancel);
            lInCorso = false;
        }
    }
    return QWidget::eventFilter(o, e);
}

HostFamiglia HostPaginaValori()
{
    HostFamiglia h;
    // No page definition for the member means no window.
    h.crea = [](const AperturaMembro& a, QWidget* owner) -> QWidget* {
        const DefinizionePagina* d = a.membro ? DefinizionePaginaDi(a.membro->cNome) : nullptr;
        if (!d)
            return nullptr;
        auto* f = new frmSchedaValori(*d, a.membro->cForm, owner);
        f->Imposta(a);
        return f;
    };
    // nullopt when the member has no page or the form did not open; otherwise the mark as it
    // stands after the modal window closed.
    h.apri = [](const AperturaMembro& a, QWidget* owner) -> std::optional<bool> {
        if (!a.membro || !DefinizionePaginaDi(a.membro->cNome))
            return std::nullopt;
        // Closed without a save, the page leaves the row's mark as it was.
        SchedaConDati() = a.lConDati;
        const bool lAperta = MostraFormModale(a.membro->cForm, owner, [&a](QObject* f) {
            if (auto* p = qobject_cast<frmSchedaValori*>(f))
                p->Imposta(a);
        });
        if (!lAperta)
            return std::nullopt;
        return SchedaConDati();
    };
    return h;
}

} // namespace qv
