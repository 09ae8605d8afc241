/*
 * Builds and drives the card of a line schedule of one of three kinds (real guarantees, origin of
 * equity, credits and debts), laying out captions, boxes and computed amount labels from the
 * member's definition. The constructor creates the engine MotoreRighe from the open schedule
 * number, a parameter ("Filtro" or "Mastro") and the row code, then builds the controls;
 * ImpostaCodiceRiga replaces the engine. The explorer bar then calls the Scheda... methods:
 * InizializzaInput binds data item i to field i, SchedaCarica loads the engine and fills items and
 * labels, and SchedaValidate and SchedaConferma first copy the items back into the engine with
 * LeggiCampi. Closing or destruction calls SegnaDati.
 */
#include "notes/schedules/frmSchedaRighe.h"

#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "framework/CostruttoreScheda.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "notes/schedules/MovimentiComuniQt.h"
#include "shell/mMenuPrincipale.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace qv {

namespace {

using T = TipoControllo;

// Card coordinates, in the units the constructor also passes to RettangoloPixel: XD/WD are the
// caption column's x and width, XV/WV the value column's, H the height of a control and PASSO the
// step from one row to the next.
constexpr int XD = 120, WD = 4600, XV = 4800, WV = 1800, H = 330, PASSO = 420;

// The caption is drawn 30 units below the row's y, so it lines up with the box that Casella places
// at the same y.
ControlloScheda Didascalia(const QString& cNome, int y, const QString& c, int nStile = 0)
{
    return VoceMovimenti(cNome, T::Etichetta, {XD, y + 30, WD, H}, c, nStile);
}

ControlloScheda Casella(const QString& cNome, int y)
{
    return VoceMovimenti(cNome, T::Casella, {XV, y, WV, H}, QString(), scDestra);
}

// y runs down the card from 120. The lambda campo(i) adds caption i and, only for a numeric field,
// its box named cControllo, then steps down PASSO; text fields get just their caption here,
// because their boxes are made by the constructor.
DisposizioneScheda Disposizione(const DefinizioneRighe& def)
{
    DisposizioneScheda d;
    int y = 120;
    const auto campo = [&](int i) {
        d << Didascalia(QStringLiteral("etcDidascalia_%1").arg(i), y, def.campi[i].cCaption);
        if (!def.campi[i].lTesto)
            d << Casella(def.campi[i].cControllo, y);
        y += PASSO;
    };
    switch (def.tipo) {
    case TipoRighe::GaranzieReali:
        for (int i = 0; i < 3; ++i)
            campo(i);
        // The rule spans from the caption's left edge to the end of the value column: 4800 + 1800
        // - 120 = 6480 units wide.
        d << VoceMovimenti(QStringLiteral("linLinea_0"), T::Linea, {XD, y, XV + WV - XD, 15});
        y += 90;
        d << Didascalia(QStringLiteral("etcDidascalia_4"), y, QStringLiteral("Totale debiti assistiti da garanzie reali"), scGrassetto);
        // The total is a label, not a field: SchedaCarica and AggiornaTotale write its text.
        d << CifraMovimenti(QStringLiteral("etcLabel_4"), {XV, y, WV, H});
        y += PASSO + 120;
        campo(3);
        break;
    case TipoRighe::OriginePatrimonio:
        d << Didascalia(QStringLiteral("etcDidascalia_50"), y, QStringLiteral("Importo (da Bilancio)"), scGrassetto);
        d << CifraMovimenti(QStringLiteral("etcLabel_5"), {XV, y, WV, H});
        y += PASSO;
        // The two texts are wide boxes of several lines, made by the form.
        for (int i = 0; i < 2; ++i) {
            // Each text caption reserves 1000 units. Caption 0 sits at y = 540, and the
            // constructor puts box 0 at 120 + 420 + 330 = 870, 640 high, so it ends at 1510, just
            // above caption 1 at 1540.
            d << Didascalia(QStringLiteral("etcDidascalia_%1").arg(i), y, def.campi[i].cCaption);
            y += 1000;
        }
        // Field 5 sits above fields 3 and 4 on the card, but the tab order set in the constructor
        // follows the index, not the position.
        campo(2);
        campo(5);
        d << Didascalia(QStringLiteral("etcDidascalia_9"), y, QStringLiteral("Residua Quota distribuibile"));
        // AggiornaQuotaResidua keeps this label up to date from the quota and non-distributable
        // boxes.
        d << CifraMovimenti(QStringLiteral("etcLabel_9"), {XV, y, WV, H});
        y += PASSO + 60;
        {
            ControlloScheda t = VoceMovimenti(QStringLiteral("etcTitolo_0"), T::Etichetta, {XD, y, 9000, 400},
                                           QStringLiteral("Riepilogo delle utilizzazioni effettuate nei tre precedenti esercizi"),
                                           scGrassetto);
            t.nPunti = 10;
            d << t;
        }
        y += 480;
        campo(3);
        campo(4);
        break;
    case TipoRighe::CreditiDebiti: {
        // Each pair gives the label number SchedaCarica fills and its caption, in display order.
        // Captions are numbered 10 + n so they do not clash with etcDidascalia_0, used for the
        // five-year row.
        const std::pair<int, const char*> etichette[] = {{1, "Valore di inizio esercizio"},
                                                        {0, "Variazioni nell'esercizio"},
                                                        {2, "Valore di fine esercizio"},
                                                        {3, "Quota scadente entro l'esercizio"},
                                                        {4, "Quota scadente oltre l'esercizio"}};
        for (const auto& [n, c] : etichette) {
            d << Didascalia(QStringLiteral("etcDidascalia_%1").arg(10 + n), y, QString::fromUtf8(c));
            d << CifraMovimenti(QStringLiteral("etcLabel_%1").arg(n), {XV, y, WV, H});
            y += PASSO;
        }
        y += 60;
        d << Didascalia(QStringLiteral("etcDidascalia_0"), y, QStringLiteral("di cui di durata residua superiore a 5 anni"), scGrassetto);
        // txt5Anni is the only input box of this kind; the five amounts above it are labels.
        ControlloScheda c = Casella(QStringLiteral("txt5Anni"), y);
        c.nStile |= scGrassetto;
        d << c;
        y += PASSO + 120;
        d << VoceMovimenti(QStringLiteral("Label1"), T::Etichetta, {XD, y, XV + WV - XD, 700},
                        QStringLiteral("Il segno di spunta sull'ultima colonna dell'elenco è presente se è presente la quota "
                                       "residua oltre i 5 anni"),
                        scACapo);
        break;
    }
    }
    return d;
}


} // namespace

frmSchedaRighe::frmSchedaRighe(TipoRighe tipo, QWidget* parent) : QWidget(parent, Qt::Window), m_tipo(tipo)
{
    // The engine is created before the controls because Campo resolves a field's widget through
    // m_motore->Definizione().
    const DefinizioneRighe& def = DefinizioneRigheDi(tipo);
    setObjectName(def.cForm);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(def.cCaption);
    // The origin-of-equity card is taller because it holds the two multi-line text boxes.
    resize(PixelDa(14400), PixelDa(tipo == TipoRighe::OriginePatrimonio ? 8400 : 6600));

    // At this point m_cCodiceRiga still holds its default "GaranzieReali".
    m_cParametro = ParametroOVuoto(tipo == TipoRighe::GaranzieReali ? QStringLiteral("Filtro") : QStringLiteral("Mastro")).toString();
    m_motore = std::make_unique<MotoreRighe>(tipo, NumeroSchedaAperta(), m_cParametro, m_cCodiceRiga);

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_corInput = new QFrame(this);
    m_corInput->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(m_corInput, def.cCornice);

    const DisposizioneScheda d = Disposizione(def);
    // m_controlli maps each control's object name to its widget; Campo, Etichetta and Controllo
    // all look names up there.
    m_controlli = CostruisciSchedaMovimenti(m_corInput, d);
    if (tipo == TipoRighe::OriginePatrimonio) {
        for (int i = 0; i < 2; ++i) {
            auto* t = new QPlainTextEdit(m_corInput);
            t->setObjectName(def.campi[i].cControllo);
            t->setGeometry(RettangoloPixel(QRect(XD, 120 + PASSO + 330 + 1000 * i, 9000, 640)));
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Registered under the field's cControllo, so Campo(0) and Campo(1) return these text
            // boxes.
            m_controlli.insert(t->objectName(), t);
        }
        // Typing in either box updates the residual label at once, without waiting for validation.
        for (int i : {MotoreRighe::QUOTA, MotoreRighe::NON_DISTRIBUIBILE})
            connect(static_cast<QLineEdit*>(Campo(i)), &QLineEdit::textChanged, this, [this] { AggiornaQuotaResidua(); });
    }
    if (tipo == TipoRighe::GaranzieReali)
        for (int i = 0; i < 4; ++i)
            ValidaUscitaMovimenti(m_kxExplorerBar1, static_cast<QLineEdit*>(Campo(i)), i, this);
    // The tab order follows the field index of the definition.
    for (int i = 1; i < def.campi.size(); ++i)
        setTabOrder(Campo(i - 1), Campo(i));
    for (int i = 0; i < def.campi.size(); ++i) {
        QSizePolicy p = Campo(i)->sizePolicy();
        // SchedaCarica hides the fields that have no tag; a hidden field keeps its size hint.
        p.setRetainSizeWhenHidden(true);
        Campo(i)->setSizePolicy(p);
    }
    Campo(0)->setProperty("Tag", QStringLiteral("*"));
    m_corInput->hide();
}

frmSchedaRighe::~frmSchedaRighe()
{
    SegnaDati();
}

// An empty code falls back to the default. The engine is rebuilt, so anything the previous engine
// had loaded is dropped.
void frmSchedaRighe::ImpostaCodiceRiga(const QString& c)
{
    m_cCodiceRiga = c.isEmpty() ? QStringLiteral("GaranzieReali") : c;
    m_motore = std::make_unique<MotoreRighe>(m_tipo, NumeroSchedaAperta(), m_cParametro, m_cCodiceRiga);
}

QWidget* frmSchedaRighe::Campo(int n) const
{
    // The index goes through the definition's field n to its control name; an n past the last
    // field gives a default-constructed field.
    return m_controlli.value(m_motore->Definizione().campi.value(n).cControllo);
}

QLabel* frmSchedaRighe::Etichetta(const QString& cNome) const
{
    // Null when the name is not registered or the widget is not a QLabel.
    return qobject_cast<QLabel*>(m_controlli.value(cNome));
}

void frmSchedaRighe::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    cDatabase = Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    nInput = uint8_t(m_motore->Definizione().campi.size());
    // In design mode the object name is appended to the title, except for credits and debts, whose
    // title SchedaVisualizza sets.
    if (Progettazione() && m_tipo != TipoRighe::CreditiDebiti)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmSchedaRighe::InizializzaInput(ArrayDati& aDati)
{
    const DefinizioneRighe& def = m_motore->Definizione();
    for (int i = 0; i < def.campi.size(); ++i) {
        DatoScheda& d = *aDati[i];
        CollegaControllo(d, Campo(i));
        d.ImpostaCaption(def.campi[i].cCaption);
        if (def.campi[i].lTesto) {
            d.ImpostaTipo(tdTesto);
            continue;
        }
        // Numeric fields accept whole numbers of up to 12 characters between -999,999,999 and
        // 999,999,999.
        d.ImpostaTipo(tdNumero);
        d.ImpostaDecimali(0);
        d.ImpostaLunghezzaMassima(12);
        d.ImpostaValoreMinimo(-999999999);
        d.ImpostaValoreMassimo(999999999);
    }
}

void frmSchedaRighe::SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/)
{
    if (m_tipo != TipoRighe::CreditiDebiti)
        return;
    // The texts depend on m_cParametro; with an empty caption the window keeps its default title
    // and frame caption.
    const TestiCinqueAnni t = TestiCreditiDebiti(m_cParametro);
    if (t.cCaption.isEmpty())
        return;
    setWindowTitle(Progettazione() ? t.cCaption + QStringLiteral(" - ") + objectName() : t.cCaption);
    m_dbgElenco->setProperty("Tag", t.cTitolo);
    ImpostaDidascalia(m_corInput, t.cTitolo);
}

void frmSchedaRighe::SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    try {
        // On a read error the message is shown and the card is still filled from whatever the
        // engine holds.
        m_motore->Carica(IDRecord);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore nella lettura della scheda") + TraParentesiMovimenti(TestoEccezione(e)), msErrore,
                        windowTitle());
    }
    const DefinizioneRighe& def = m_motore->Definizione();
    // Slots past the last field all address etcLabel_4. Each slot's tag becomes its tooltip, and a
    // slot with no tag is hidden.
    for (int i = 0; i < def.nSlot; ++i) {
        QWidget* w = i < def.campi.size() ? Campo(i) : Etichetta(QStringLiteral("etcLabel_4"));
        if (!w)
            continue;
        w->setToolTip(m_motore->TagSlot(i));
        w->setVisible(!m_motore->TagSlot(i).isEmpty());
    }
    for (int i = 0; i < def.campi.size(); ++i) {
        if (def.campi[i].lTesto)
            aDati[i]->ImpostaValore(m_motore->Testo(i));
        else
            aDati[i]->ImpostaValore(QVariant::fromValue(m_motore->Ammontare(i)));
    }
    switch (m_tipo) {
    case TipoRighe::GaranzieReali:
        // The stored total stays as stored until the first recomputation.
        Etichetta(QStringLiteral("etcLabel_4"))->setText(TestoImportoGriglia(m_motore->TotaleCaricato()) + u' ');
        break;
    case TipoRighe::OriginePatrimonio: {
        Etichetta(QStringLiteral("etcLabel_5"))->setText(TestoImportoGriglia(m_motore->BilancioAttuale()) + u' ');
        // Without a balance-sheet tag of its own the line has no quota to keep.
        QWidget* q = Campo(MotoreRighe::NON_DISTRIBUIBILE);
        q->setEnabled(m_motore->QuotaNonDistribuibileAbilitata());
        q->setToolTip(m_motore->QuotaNonDistribuibileAbilitata()
                          ? m_motore->TagBilancio()
                          : QStringLiteral("La voce non ha un elemento di bilancio: la quota non distribuibile non può essere indicata"));
        AggiornaQuotaResidua();
        break;
    }
    case TipoRighe::CreditiDebiti: {
        const SaldiCinqueAnni& s = m_motore->Saldi();
        Etichetta(QStringLiteral("etcLabel_1"))->setText(TestoImportoGriglia(s.precedente) + u' ');
        // The variation is the one computed by SaldiCinqueAnni, shown between the start and end
        // values.
        Etichetta(QStringLiteral("etcLabel_0"))->setText(TestoImportoGriglia(s.Variazione()) + u' ');
        Etichetta(QStringLiteral("etcLabel_2"))->setText(TestoImportoGriglia(s.attuale) + u' ');
        Etichetta(QStringLiteral("etcLabel_3"))->setText(TestoImportoGriglia(s.entro) + u' ');
        Etichetta(QStringLiteral("etcLabel_4"))->setText(TestoImportoGriglia(s.oltre) + u' ');
        break;
    }
    }
}

void frmSchedaRighe::LeggiCampi()
{
    const DefinizioneRighe& def = m_motore->Definizione();
    // The loop stops at the shorter of the field list and the explorer bar's items, so it never
    // reads an item that does not exist.
    for (int i = 0; i < def.campi.size() && i < int(m_kxExplorerBar1->aDatis().size()); ++i) {
        const DatoScheda& d = m_kxExplorerBar1->aDati(uint8_t(i));
        if (def.campi[i].lTesto)
            m_motore->ImpostaTesto(i, d.ValoreTesto());
        else
            m_motore->ImpostaAmmontare(i, d.ValoreImporto());
    }
}

void frmSchedaRighe::AggiornaTotale()
{
    LeggiCampi();
    Etichetta(QStringLiteral("etcLabel_4"))->setText(TestoImportoGriglia(m_motore->Totale()) + u' ');
}

void frmSchedaRighe::AggiornaQuotaResidua()
{
    // Reads the box texts directly rather than the data items, so the residual follows each
    // keystroke.
    const auto testo = [this](int i) { return ValoreImporto(static_cast<QLineEdit*>(Campo(i))->text()); };
    if (QLabel* l = Etichetta(QStringLiteral("etcLabel_9")))
        l->setText(TestoImportoGriglia(MotoreRighe::Residua(testo(MotoreRighe::QUOTA), testo(MotoreRighe::NON_DISTRIBUIBILE))) + u' ');
}

void frmSchedaRighe::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    switch (m_tipo) {
    case TipoRighe::GaranzieReali:
        // nControllo is the field being left, or NESSUNA_SCHEDA when the whole card is checked.
        // The total is recomputed after fields 0 to 2 and on the whole-card check, not after field
        // 3.
        if (nControllo <= 2 || nControllo == NESSUNA_SCHEDA)
            AggiornaTotale();
        break;
    case TipoRighe::OriginePatrimonio:
        if (nControllo != NESSUNA_SCHEDA)
            break;
        LeggiCampi();
        // Only on the whole-card check. When the quota is too high the user is asked with the
        // second button as default; any answer other than Yes cancels and puts the focus back on
        // the quota.
        if (m_motore->QuotaEccessiva()
            && MostraMessaggio(QStringLiteral("La Quota non distribuibile non può essere superiore alla Quota disponibile!\r\n"
                                              "Vuoi continuare comunque?"),
                               msSINO | msDomanda | msSecondoPulsante, windowTitle())
                   != mrSI) {
            Campo(MotoreRighe::QUOTA)->setFocus();
            Annulla = true;
        }
        break;
    case TipoRighe::CreditiDebiti:
        if (nControllo != NESSUNA_SCHEDA)
            break;
        LeggiCampi();
        // Same check for the beyond-five-years amount, but on a refusal the focus is left where it
        // is.
        if (m_motore->CinqueAnniEccessivo()
            && MostraMessaggio(QStringLiteral("L'importo della quota residua oltre 5 anni non può eccedere la quota scadente oltre "
                                              "l'esercizio.\r\nConfermi l'importo?"),
                               msSINO | msDomanda | msSecondoPulsante, QString())
                   != mrSI)
            Annulla = true;
        break;
    }
}

void frmSchedaRighe::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    // Values are copied from the items into the engine first, since the engine saves its own
    // values.
    LeggiCampi();
    // A failure throws: the framework keeps the card open with the user's values and says so.
    m_motore->Salva();
}

void frmSchedaRighe::SegnaDati()
{
    SegnaDatiMovimenti(m_lDatiSegnati);
}

void frmSchedaRighe::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Data is marked only when the close is accepted; the destructor marks it as well.
    if (e->isAccepted())
        SegnaDati();
}

} // namespace qv
