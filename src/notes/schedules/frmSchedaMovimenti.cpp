/*
 * A movement card for three kinds of item (fixed assets, equity, provisions), laid out from the
 * kind's definition. MotoreMovimenti holds the values and does the arithmetic. LeggiCampi copies
 * the text boxes into it and ScriviCampi copies them back. SchedaCarica loads a record, shows only
 * the slots that have a tag, fills the balance labels and runs VerificaCoerenzaBilancio. That
 * check reads the fields, writes the computed totals and shows or hides the warnings. The
 * fixed-asset recompute link asks the engine for suggested values, writes them back and marks the
 * changed fields red. Confirming saves through the engine, and the data is marked both on
 * destruction and on an accepted close.
 */
#include "notes/schedules/frmSchedaMovimenti.h"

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
#include <QMouseEvent>
#include <QTableView>

namespace qv {

namespace {

const QString AVVERTENZA = QStringLiteral("ATTENZIONE!  I Valori di Bilancio non sono compatibili con i dati inseriti");

constexpr long BLU = COLORE_BLU_MOVIMENTI;
constexpr long ROSSO = COLORE_ROSSO_MOVIMENTI;

// Forwards to the shared builder, so every kind's controls are described the same way.
ControlloScheda Voce(const QString& cNome, TipoControllo t, QRect r, const QString& cCaption = QString(), int nStile = 0,
                     long nColore = -1)
{
    return VoceMovimenti(cNome, t, r, cCaption, nStile, nColore);
}

using T = TipoControllo;

// Left and width of the captions, of the amounts, of the end-of-year captions; the end-of-year
// amounts' left.
constexpr int XD = 120, WD = 4300, XV = 4500, WV = 1800, H = 330, PASSO = 420;
constexpr int XF = 6450, WF = 2950, XVF = 9450;

// An amount label of the fields' width and height, placed at the amounts' left unless x says
// otherwise.
ControlloScheda Cifra(const QString& cNome, int y, int x = XV)
{
    return CifraMovimenti(cNome, {x, y, WV, H});
}

ControlloScheda Titolo(const QString& cNome, int y, const QString& c, int x = XD)
{
    return Voce(cNome, T::Etichetta, {x, y, 6000, H}, c, scGrassetto);
}

// A field row: its caption and its text box.
void Riga(DisposizioneScheda& d, const SlotMovimenti& s, const QString& cDidascalia, int y)
{
    // The caption sits 30 units lower than its text box so the two line up.
    d << Voce(cDidascalia, T::Etichetta, {XD, y + 30, WD, H}, s.cDidascalia);
    d << Voce(s.cControllo, T::Casella, {XV, y, WV, H}, QString(), scDestra);
}

// y runs from top to bottom: a field row adds PASSO (420), a title 400, with 60 extra between
// blocks. For equity, the opening value sits at 60 and its title at 60 + 480 = 540. Its first
// field row is at 940.
DisposizioneScheda Disposizione(const DefinizioneMovimenti& def)
{
    DisposizioneScheda d;
    int y = 60;
    // Warnings are bold red labels spanning the card, 360 apart. They are created hidden and shown
    // only by the coherence check.
    const auto avvisi = [&d](int yy, std::initializer_list<const char*> nomi) {
        for (const char* c : nomi) {
            d << Voce(QString::fromLatin1(c), T::Etichetta, {XD, yy, 11000, H}, QString(), scGrassetto, ROSSO);
            yy += 360;
        }
    };
    switch (def.tipo) {
    case TipoMovimenti::Immobilizzazioni: {
        // The fixed-asset code heading is taller (420) and set at 14 points.
        ControlloScheda codice = Voce(QStringLiteral("etcDescrizione"), T::Etichetta, {XD, y, 6000, 420}, QString(), scGrassetto, BLU);
        codice.nPunti = 14;
        d << codice;
        y += 540;
        d << Titolo(QStringLiteral("etcTitolo_0"), y, QStringLiteral("Valori di inizio esercizio"));
        d << Titolo(QStringLiteral("etcTitolo_2"), y, QStringLiteral("Valori di fine esercizio"), XF);
        y += 400;
        d << Voce(QStringLiteral("etcLabel_15"), T::Etichetta, {XD, y + 30, WD, H}, QStringLiteral("Valore (da bilancio) al"));
        d << Cifra(QStringLiteral("etcLabel_12"), y);
        y += PASSO;
        // Start-of-year fields 0-3 sit beside four end-of-year captions. Their amounts,
        // etcLabel_100 to etcLabel_103, are filled by VerificaCoerenzaBilancio.
        const char* fine[] = {"Costo storico", "Rivalutazioni", "Ammortamenti (F.do ammort.)", "Svalutazioni"};
        for (int i = 0; i < 4; ++i) {
            // Slot 2's caption gets its own name, etcLabel_51, so it can be hidden for the
            // AT.B.III master; the same holds for slot 8's etcLabel_21.
            Riga(d, def.slot[i], i == 2 ? QStringLiteral("etcLabel_51") : QStringLiteral("etcDidascalia_%1").arg(i), y);
            d << Voce(QStringLiteral("etcLabel_%1").arg(3 + i), T::Etichetta, {XF, y + 30, WF, H}, QString::fromLatin1(fine[i]));
            d << Cifra(QStringLiteral("etcLabel_%1").arg(100 + i), y, XVF);
            y += PASSO;
        }
        y += 60;
        d << Titolo(QStringLiteral("etcTitolo_1"), y, QStringLiteral("Variazioni nell'esercizio"));
        y += 400;
        for (int i = 4; i <= 10; ++i) {
            Riga(d, def.slot[i], i == 8 ? QStringLiteral("etcLabel_21") : QStringLiteral("etcDidascalia_%1").arg(i), y);
            y += PASSO;
        }
        // Slot 11 is a total: a caption and the label etcLabel_11, with no text box.
        d << Voce(QStringLiteral("etcDidascalia_11"), T::Etichetta, {XD, y + 30, WD, H}, def.slot[11].cDidascalia, scGrassetto);
        d << Cifra(QStringLiteral("etcLabel_11"), y);
        y += PASSO + 60;
        d << Voce(QStringLiteral("linLinea_0"), T::Linea, {XD, y, 11000, 15});
        y += 90;
        d << Voce(QStringLiteral("etcLabel_20"), T::Etichetta, {XD, y + 30, WD, H}, QStringLiteral("Valore (da bilancio) al"));
        d << Cifra(QStringLiteral("etcLabel_13"), y);
        y += PASSO + 60;
        avvisi(y, {"etcAvvertenzaPrec", "etcAvvertenzaAtt"});
        // The link lies 720 below the first warning, that is, under the two warnings. The verify
        // message lies 360 further down.
        ControlloScheda link = Voce(QStringLiteral("etcRicalcola"), T::Etichetta, {XD, y + 720, 6000, H},
                                    QStringLiteral("Suggerisci un ricalcolo valori"), scGrassetto, BLU);
        d << link;
        d << Voce(QStringLiteral("etcVerifica"), T::Etichetta, {XD, y + 1080, 11000, H},
                  QStringLiteral("Verificare i valori modificati automaticamente"), scGrassetto, ROSSO);
        break;
    }
    case TipoMovimenti::Patrimonio: {
        d << Voce(QStringLiteral("etcLabel_15"), T::Etichetta, {XD, y + 30, WD, H}, QStringLiteral("Valore al"));
        d << Cifra(QStringLiteral("etcLabel_5"), y);
        y += PASSO + 60;
        d << Titolo(QStringLiteral("etcTitolo_0"), y, QStringLiteral("Destinazione del risultato dell'esercizio precedente"));
        y += 400;
        for (int i = 0; i < 5; ++i) {
            // Slots 0 and 1 fall under the destination title; the "Altre variazioni" title is
            // inserted before slot 2.
            if (i == 2) {
                d << Titolo(QStringLiteral("etcTitolo_1"), y, QStringLiteral("Altre variazioni"));
                y += 400;
            }
            Riga(d, def.slot[i], QStringLiteral("etcDidascalia_%1").arg(i), y);
            y += PASSO;
        }
        d << Titolo(QStringLiteral("etcTitolo_2"), y, QStringLiteral("Risultato d'esercizio"));
        y += 400;
        d << Voce(QStringLiteral("etcLabel_20"), T::Etichetta, {XD, y + 30, WD, H}, QStringLiteral("Valore al"));
        d << Cifra(QStringLiteral("etcLabel_6"), y);
        y += PASSO + 60;
        avvisi(y, {"etcAvvertenza"});
        break;
    }
    case TipoMovimenti::Fondi: {
        d << Voce(QStringLiteral("etcLabel_15"), T::Etichetta, {XD, y + 30, WD, H}, QStringLiteral("Valore al"));
        d << Cifra(QStringLiteral("etcLabel_12"), y);
        y += PASSO + 60;
        d << Titolo(QStringLiteral("etcTitolo_0"), y, QStringLiteral("Variazioni nell'esercizio"));
        y += 400;
        // Provisions have three input slots, then slot 3 as a total shown in etcLabel_3.
        for (int i = 0; i < 3; ++i) {
            Riga(d, def.slot[i], QStringLiteral("etcDidascalia_%1").arg(i), y);
            y += PASSO;
        }
        d << Voce(QStringLiteral("etcDidascalia_3"), T::Etichetta, {XD, y + 30, WD, H}, def.slot[3].cDidascalia, scGrassetto);
        d << Cifra(QStringLiteral("etcLabel_3"), y);
        y += PASSO + 60;
        d << Voce(QStringLiteral("linLinea_0"), T::Linea, {XD, y, 6300, 15});
        y += 90;
        d << Voce(QStringLiteral("etcLabel_20"), T::Etichetta, {XD, y + 30, WD, H}, QStringLiteral("Valore al"));
        d << Cifra(QStringLiteral("etcLabel_13"), y);
        y += PASSO + 60;
        avvisi(y, {"etcAvvertenza"});
        break;
    }
    }
    return d;
}


// The labels of the balance amounts by member: previous year, current year.
std::pair<QString, QString> EtichetteBilancio(TipoMovimenti t)
{
    // Equity shows its balances in labels 5 and 6; the other two kinds use 12 and 13, as
    // Disposizione names them.
    if (t == TipoMovimenti::Patrimonio)
        return {QStringLiteral("etcLabel_5"), QStringLiteral("etcLabel_6")};
    return {QStringLiteral("etcLabel_12"), QStringLiteral("etcLabel_13")};
}

} // namespace

frmSchedaMovimenti::frmSchedaMovimenti(TipoMovimenti tipo, QWidget* parent) : QWidget(parent, Qt::Window), m_tipo(tipo)
{
    const DefinizioneMovimenti& def = DefinizioneMovimentiDi(tipo);
    setObjectName(def.cForm);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(def.cCaption);
    // The fixed-asset card is taller because it lays out more rows.
    resize(PixelDa(15600), PixelDa(tipo == TipoMovimenti::Immobilizzazioni ? 10800 : 7800));

    // The master code comes from the opening parameter. The engine gets it together with the kind
    // and the open card's number.
    const QString cMastro = ParametroOVuoto(QStringLiteral("Mastro")).toString();
    m_motore = std::make_unique<MotoreMovimenti>(tipo, NumeroSchedaAperta(), cMastro);

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_corInput = new QFrame(this);
    m_corInput->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(m_corInput, def.cCornice);

    const DisposizioneScheda d = Disposizione(def);
    m_controlli = CostruisciSchedaMovimenti(m_corInput, d);
    // Each input field gets the exit check, and the tab order follows the field order.
    for (int i = 0; i < def.nCampi; ++i) {
        QLineEdit* t = Campo(i);
        ValidaUscitaMovimenti(m_kxExplorerBar1, t, i, this);
        if (i > 0)
            setTabOrder(Campo(i - 1), t);
        // Hidden fields keep their place, so that the card does not move.
        QSizePolicy p = t->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        t->setSizePolicy(p);
    }
    if (tipo != TipoMovimenti::Fondi)
        Campo(0)->setProperty("Tag", QStringLiteral("*"));
    // The recompute label is styled as a link, and the event filter turns its mouse release into
    // the command.
    if (QLabel* l = Etichetta(QStringLiteral("etcRicalcola"))) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    // Warnings, link and verify message start hidden; the coherence check and the recompute decide
    // when they appear.
    for (const char* c : {"etcAvvertenzaPrec", "etcAvvertenzaAtt", "etcAvvertenza", "etcRicalcola", "etcVerifica"})
        if (QWidget* w = Controllo(QString::fromLatin1(c)))
            w->hide();
    m_corInput->hide();
}

frmSchedaMovimenti::~frmSchedaMovimenti()
{
    // Both the destructor and an accepted close call SegnaDati, each time handing m_lDatiSegnati
    // to SegnaDatiMovimenti.
    SegnaDati();
}

QLineEdit* frmSchedaMovimenti::Campo(int n) const
{
    // The field for input n is found through slot n's control name. qobject_cast gives null if the
    // control is absent or is not a line edit.
    return qobject_cast<QLineEdit*>(m_controlli.value(m_motore->Definizione().slot.value(n).cControllo));
}

QLabel* frmSchedaMovimenti::Etichetta(const QString& cNome) const
{
    return qobject_cast<QLabel*>(m_controlli.value(cNome));
}

bool frmSchedaMovimenti::eventFilter(QObject* o, QEvent* e)
{
    // The release is consumed so it goes no further once the recompute has run.
    if (o == Controllo(QStringLiteral("etcRicalcola")) && e->type() == QEvent::MouseButtonRelease) {
        etcRicalcola_Click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmSchedaMovimenti::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    // The database is the company's path followed by "Esercizio" and the current year's code.
    cDatabase = Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    nInput = uint8_t(m_motore->Definizione().nCampi);
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmSchedaMovimenti::InizializzaInput(ArrayDati& aDati)
{
    const DefinizioneMovimenti& def = m_motore->Definizione();
    for (int i = 0; i < def.nCampi; ++i) {
        DatoScheda& d = *aDati[i];
        CollegaControllo(d, Campo(i));
        d.ImpostaCaption(def.slot[i].cCaption);
        d.ImpostaTipo(tdNumero);
        d.ImpostaDecimali(0);
        d.ImpostaLunghezzaMassima(12);
        d.ImpostaValoreMinimo(-999999999);
        d.ImpostaValoreMassimo(999999999);
    }
    // The financial fixed assets are not depreciated.
    if (m_tipo == TipoMovimenti::Immobilizzazioni && ParametroOVuoto(QStringLiteral("Mastro")).toString() == u"AT.B.III")
        for (const char* c : {"etcLabel_51", "etcLabel_21", "etcLabel_5"})
            if (QWidget* w = Controllo(QString::fromLatin1(c)))
                w->hide();
}

void frmSchedaMovimenti::SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/)
{
    if (m_tipo != TipoMovimenti::Immobilizzazioni)
        return;
    // The texts depend on the master code; an empty caption leaves the default title and list tag
    // as they are.
    const TestiFamiglia t = TestiImmobilizzazioni(ParametroOVuoto(QStringLiteral("Mastro")).toString());
    if (t.cCaption.isEmpty())
        return;
    setWindowTitle(Progettazione() ? t.cCaption + QStringLiteral(" - ") + objectName() : t.cCaption);
    m_dbgElenco->setProperty("Tag", t.cTitolo);
}

void frmSchedaMovimenti::LeggiCampi()
{
    // The copy stops at whichever is shorter: the definition's fields or the explorer bar's data.
    for (int i = 0; i < m_motore->Definizione().nCampi && i < int(m_kxExplorerBar1->aDatis().size()); ++i)
        m_motore->ImpostaValore(i, m_kxExplorerBar1->aDati(uint8_t(i)).ValoreImporto());
}

void frmSchedaMovimenti::ScriviCampi()
{
    for (int i = 0; i < m_motore->Definizione().nCampi && i < int(m_kxExplorerBar1->aDatis().size()); ++i)
        m_kxExplorerBar1->aDati(uint8_t(i)).ImpostaValore(QVariant::fromValue(m_motore->Valore(i)));
}

void frmSchedaMovimenti::MostraCampiSlot()
{
    const DefinizioneMovimenti& def = m_motore->Definizione();
    // A slot is shown only when the engine gives it a non-empty tag, which also becomes its
    // tooltip. Slots of the previous-year type show or hide their end-of-year amount label,
    // etcLabel_(100 + i), the same way.
    for (int i = 0; i < def.slot.size(); ++i) {
        const QString cTag = m_motore->TagSlot(i);
        QWidget* w = Controllo(def.slot[i].cControllo);
        if (w) {
            w->setToolTip(cTag);
            w->setVisible(!cTag.isEmpty());
        }
        if (def.slot[i].tipo == TipoSlotMovimenti::Precedente)
            if (QLabel* fine = Etichetta(QStringLiteral("etcLabel_%1").arg(100 + i))) {
                fine->setToolTip(cTag);
                fine->setVisible(!cTag.isEmpty());
            }
    }
}

void frmSchedaMovimenti::SchedaCarica(ArrayDati& /*aDati*/, long& IDRecord, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    try {
        // A failed load is reported, but the card is still filled from whatever the engine then
        // holds.
        m_motore->Carica(IDRecord);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore nella lettura della scheda") + TraParentesiMovimenti(TestoEccezione(e)), msErrore, windowTitle());
    }
    // Order matters: the fields must be written before the check at the end, because the check
    // reads them back into the engine.
    MostraCampiSlot();
    ScriviCampi();
    const DittaInLineaRecord& ditta = DittaInLinea();
    const QString cPrefisso = m_tipo == TipoMovimenti::Immobilizzazioni ? QStringLiteral("Valore (da bilancio) al ")
                                                                         : QStringLiteral("Valore al ");
    if (QLabel* l = Etichetta(QStringLiteral("etcLabel_15")))
        l->setText(cPrefisso + m_motore->DataInizio(ditta.dInizioEsercizio).toString(QStringLiteral("dd/MM/yyyy")));
    if (QLabel* l = Etichetta(QStringLiteral("etcLabel_20")))
        l->setText(cPrefisso + ditta.dFineEsercizio.toString(QStringLiteral("dd/MM/yyyy")));
    const auto [cPrec, cAtt] = EtichetteBilancio(m_tipo);
    const QString cSpazio = m_tipo != TipoMovimenti::Immobilizzazioni ? QStringLiteral(" ") : QString();
    Etichetta(cPrec)->setText(TestoImportoGriglia(m_motore->BilancioPrecedente()) + cSpazio);
    Etichetta(cAtt)->setText(TestoImportoGriglia(m_motore->BilancioAttuale()) + cSpazio);
    if (m_tipo == TipoMovimenti::Immobilizzazioni) {
        Etichetta(QStringLiteral("etcDescrizione"))->setText(m_motore->Codice());
        ImpostaDidascalia(m_corInput, m_motore->Denominazione());
    }
    VerificaCoerenzaBilancio();
    // Red marks left by an earlier suggestion are cleared for every field.
    for (int i = 0; i < m_motore->Definizione().nCampi; ++i)
        ImpostaColore(i, false);
    if (QWidget* w = Controllo(QStringLiteral("etcVerifica")))
        w->hide();
}

void frmSchedaMovimenti::ImpostaColore(int nCampo, bool lRosso)
{
    if (QLineEdit* t = Campo(nCampo))
        t->setStyleSheet(lRosso ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
}

void frmSchedaMovimenti::VerificaCoerenzaBilancio()
{
    LeggiCampi();
    const VerificaMovimenti v = m_motore->Verifica();
    switch (m_tipo) {
    case TipoMovimenti::Immobilizzazioni: {
        Etichetta(QStringLiteral("etcLabel_11"))->setText(TestoImportoGriglia(v.totale));
        QLabel* prec = Etichetta(QStringLiteral("etcAvvertenzaPrec"));
        QLabel* att = Etichetta(QStringLiteral("etcAvvertenzaAtt"));
        QWidget* link = Controllo(QStringLiteral("etcRicalcola"));
        QWidget* verifica = Controllo(QStringLiteral("etcVerifica"));
        prec->setText(QStringLiteral("Il valore di bilancio dell'anno precedente non è coerente con il valore calcolato ( ")
                      + TestoImportoGriglia(v.apertura) + QStringLiteral(" )"));
        att->setText(QStringLiteral("Il valore di bilancio dell'anno attuale non è coerente con il valore calcolato ( ")
                     + TestoImportoGriglia(v.chiusura) + QStringLiteral(" )"));
        // Each year's warning follows its own flag, and the link appears when either is up.
        prec->setVisible(v.lAvvisoPrecedente);
        att->setVisible(v.lAvvisoAttuale);
        link->setVisible(v.Avviso());
        // While a warning shows, the verify message stays hidden; otherwise it is left as it was.
        if (v.Avviso())
            verifica->hide();
        // Each of the four end-of-year amounts is written with a trailing space.
        for (int i = 0; i < 4; ++i)
            Etichetta(QStringLiteral("etcLabel_%1").arg(100 + i))->setText(TestoImportoGriglia(v.fineEsercizio[i]) + u' ');
        break;
    }
    case TipoMovimenti::Patrimonio:
        Etichetta(QStringLiteral("etcAvvertenza"))->setText(AVVERTENZA);
        Etichetta(QStringLiteral("etcAvvertenza"))->setVisible(v.lAvvisoAttuale);
        break;
    case TipoMovimenti::Fondi:
        Etichetta(QStringLiteral("etcLabel_3"))->setText(TestoImportoGriglia(v.totale) + u' ');
        Etichetta(QStringLiteral("etcAvvertenza"))->setText(AVVERTENZA);
        Etichetta(QStringLiteral("etcAvvertenza"))->setVisible(v.lAvvisoAttuale);
        break;
    }
}

void frmSchedaMovimenti::etcRicalcola_Click()
{
    LeggiCampi();
    // Only fields 8, 4, 6 and 0 lose their red before the suggestion. Afterwards, only the fields
    // the engine reports as changed turn red.
    for (int i : {8, 4, 6, 0})
        ImpostaColore(i, false);
    Controllo(QStringLiteral("etcVerifica"))->hide();
    // The engine changes its own values, and ScriviCampi puts them on screen. The verify message
    // follows s.lVerifica, but the recheck after it hides the message again if a warning still
    // shows.
    const SuggerimentoMovimenti s = m_motore->Suggerisci();
    ScriviCampi();
    for (int i : s.aCampiCambiati)
        ImpostaColore(i, true);
    Controllo(QStringLiteral("etcVerifica"))->setVisible(s.lVerifica);
    VerificaCoerenzaBilancio();
}

void frmSchedaMovimenti::SchedaValidate(ArrayDati& /*aDati*/, bool& /*Annulla*/, uint8_t& nControllo)
{
    // The check runs after any input field, or when no card is given, and not for other controls.
    if (nControllo < m_motore->Definizione().nCampi || nControllo == NESSUNA_SCHEDA)
        VerificaCoerenzaBilancio();
}

void frmSchedaMovimenti::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/, QString& /*cErrore*/)
{
    // The fields are copied into the engine first, so the save stores what is on screen.
    LeggiCampi();
    // A failure throws: the framework keeps the card open with the user's values and says so.
    m_motore->Salva();
}

void frmSchedaMovimenti::SegnaDati()
{
    SegnaDatiMovimenti(m_lDatiSegnati);
}

void frmSchedaMovimenti::closeEvent(QCloseEvent* e)
{
    // The base handling runs first, and the data is marked only if the close was accepted.
    QWidget::closeEvent(e);
    if (e->isAccepted())
        SegnaDati();
}

} // namespace qv
