// The framework control on a test host form with two input cards, a list and a print card:
// finding and drawing the menu page, initialisation, the views and their state words, the
// layout applied to the widgets, focus and tab stops, and page items handed on as commands.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxGestioneStringhe.h"
#include "framework/KXInternalButtonQt.h"
#include "framework/frmProvaControllo.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "framework/kxPannelloMenu.h"
#include "shell/kxMinimize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace qv;

namespace {

// The test host: records the events it receives.
class OspiteProva : public frmProvaControllo {
public:
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override
    {
        eventi << "InizializzaForm";
        frmProvaControllo::InizializzaForm(cDatabase, nInput);
    }
    void InizializzaInput(ArrayDati& aDati) override
    {
        eventi << QStringLiteral("InizializzaInput %1").arg(aDati.size());
        frmProvaControllo::InizializzaInput(aDati);
    }
    void VisualizzaBrowse(bool& Visible) override
    {
        eventi << "VisualizzaBrowse";
        Visible = lElencoVisibile;
    }
    void SchedaVisualizza(ArrayDati&, int& nTipo, uint8_t& nScheda) override
    {
        eventi << QStringLiteral("SchedaVisualizza %1 %2").arg(nTipo).arg(nScheda);
    }
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override
    {
        eventi << QStringLiteral("MenuComando %1 %2 %3").arg(nTipo).arg(cComando).arg(nScheda);
        AnnullaComando = lAnnulla;
        if (!cRipeti.isEmpty()) {
            // The page sets the same title again while the command is being handled.
            const QString t = cRipeti;
            cRipeti.clear();
            kxExplorerBar1()->HTMLMenu()->ImpostaTitolo(t);
        }
    }
    void Stampa(uint8_t& nScheda) override { eventi << QStringLiteral("Stampa %1").arg(nScheda); }

    QStringList eventi;
    bool lElencoVisibile = true;
    bool lAnnulla = false;
    QString cRipeti;
};

class ExplorerBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Percorso(pProgramma, cartella.Percorso());
        ripristini.Sostituisci(frmProvaControllo::ImpostaDatabase, cartella.File("ProvaControllo"));
        ripristini.Sostituisci(kxExplorerBar::ImpostaContaForm, [this] { return nForm; });
        ripristini.SostituisciValore(Minimize().lOpzioneDaChiusura, false);
    }
    void TearDown() override { ripristini.Esegui(); }

    // A host whose page has been loaded and read.
    std::unique_ptr<OspiteProva> Pronto()
    {
        auto h = std::make_unique<OspiteProva>();
        h->show();
        h->kxExplorerBar1()->DocumentoCompletato();
        h->eventi.clear();
        return h;
    }

    // A copy of the shipped page in the program folder, with one text replaced.
    void PaginaNellaCartella(const QString& cNome, const QString& cDa, const QString& cA)
    {
        QFile f(QStringLiteral(":/Menu/mnuProvaControllo.HTM"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString t = QString::fromUtf8(f.readAll());
        ASSERT_TRUE(t.contains(cDa));
        t.replace(cDa, cA);
        cartella.Scrivi(cNome, t.toUtf8());
    }

    static QWidget* Figlio(QWidget* w, const char* cNome) { return w->findChild<QWidget*>(QString::fromLatin1(cNome)); }

    qvtest::CartellaProva cartella;
    qvtest::Ripristini ripristini;
    qvtest::RisposteMessaggi messaggi;
    qvtest::PompaProva pompa;
    int nForm = 2;
};

} // namespace

TEST_F(ExplorerBarTest, InitialisesOnceFromTheBuiltInPageAndShowsTheList)
{
    OspiteProva h;
    kxExplorerBar* c = h.kxExplorerBar1();
    // The program folder has no Menu folder: the copy built into the program is read.
    EXPECT_EQ(c->PercorsoPagina(), ":/Menu/mnuProvaControllo.HTM");
    EXPECT_EQ(c->NumeroSchedeInput(), 255);
    h.show();
    c->DocumentoCompletato();
    EXPECT_EQ(h.eventi, QStringList({"InizializzaForm", "InizializzaInput 3", "VisualizzaBrowse", "SchedaVisualizza 3 255"}));
    EXPECT_EQ(c->NumeroSchedeInput(), 2);
    EXPECT_EQ(c->NumeroSchedeStampa(), 1);
    EXPECT_TRUE(c->Elenco());
    EXPECT_EQ(c->Visualizza(), vsElenco);
    EXPECT_EQ(c->Pagina().ModoScheda(), "EditModeOFF");
    EXPECT_EQ(static_cast<QLabel*>(Figlio(c, "etcTitolo"))->text(), "Elenco di prova");
    EXPECT_FALSE(c->ButtonOK()->isVisibleTo(c));   // a form with cards shows no OK in its list
    EXPECT_EQ(c->ButtonANNULLA()->text(), "&Chiudi");
    EXPECT_EQ(Didascalia(Figlio(&h, "corInput_1")), "Note e righe");
    EXPECT_EQ(Didascalia(Figlio(&h, "corStampa_0")), "Stampa di prova");
    ASSERT_EQ(c->aDatis().size(), 3);
    EXPECT_EQ(c->aDati(0).Controllo()->Nome(), "txtCodice");
    EXPECT_EQ(messaggi.Quanti(), 0) << qPrintable(messaggi.Testi().join('|'));

    // A later completed document only aligns the panel.
    h.eventi.clear();
    c->DocumentoCompletato();
    EXPECT_TRUE(h.eventi.isEmpty());
}

TEST_F(ExplorerBarTest, ThePageInTheProgramFolderWinsWhateverItsCase)
{
    PaginaNellaCartella("MENU/mnuprovacontrollo.htm", "Elenco di prova", "Elenco dalla cartella");
    auto h = Pronto();
    EXPECT_TRUE(h->kxExplorerBar1()->PercorsoPagina().startsWith(cartella.Percorso()));
    EXPECT_EQ(static_cast<QLabel*>(Figlio(h->kxExplorerBar1(), "etcTitolo"))->text(), "Elenco dalla cartella");
}

TEST_F(ExplorerBarTest, WithoutAPageTheFormSaysSoAndStaysUninitialised)
{
    struct Eventi : EventiExplorerBar {
        void MenuComando(int&, QString&, uint8_t&, bool&) override { ++nComandi; }
        int nComandi = 0;
    } eventi;
    QWidget h;
    h.setObjectName("frmSenzaPagina");
    auto* c = new kxExplorerBar(&h, &eventi);
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().first().contains("mnuSenzaPagina.HTM"));
    c->DocumentoCompletato();
    EXPECT_EQ(c->NumeroSchedeInput(), 255);
    c->ImpostaStatoMenu("EditMode1");
    EXPECT_EQ(c->Pagina().ModoScheda(), "");
    c->HTMLMenu()->ImpostaTitolo("#CMD:Scheda1");
    EXPECT_EQ(eventi.nComandi, 0);
}

TEST_F(ExplorerBarTest, ViewSettersFollowTheirRules)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    auto* titolo = static_cast<QLabel*>(Figlio(c, "etcTitolo"));

    // A card index outside the card view changes nothing.
    c->ImpostaSchedaInput(1);
    EXPECT_EQ(c->SchedaInput(), 255);
    EXPECT_TRUE(h->eventi.isEmpty());

    c->ImpostaVisualizza(vsScheda);
    EXPECT_EQ(c->SchedaInput(), 0);
    EXPECT_EQ(h->eventi, QStringList({"SchedaVisualizza 2 0"}));
    EXPECT_EQ(c->Pagina().ModoScheda(), "EditMode1");
    EXPECT_EQ(titolo->text(), "Dati principali");
    EXPECT_EQ(c->ButtonOK()->text(), "&Conferma");
    EXPECT_TRUE(c->ButtonOK()->isVisibleTo(c));
    EXPECT_EQ(c->ButtonANNULLA()->text(), "&Annulla");
    EXPECT_TRUE(Figlio(h.get(), "corInput_0")->isVisibleTo(h.get()));

    // The same view again raises nothing.
    h->eventi.clear();
    c->ImpostaVisualizza(vsScheda);
    EXPECT_TRUE(h->eventi.isEmpty());

    // Card 2: its state word reaches the page, which shows its items accordingly.
    c->ImpostaSchedaInput(1);
    EXPECT_EQ(c->SchedaInput(), 1);
    EXPECT_EQ(c->Pagina().ModoScheda(), "EditMode2");
    EXPECT_EQ(h->eventi, QStringList({"SchedaVisualizza 2 1"}));
    EXPECT_EQ(titolo->text(), "Note e righe");
    kxPannelloMenu* p = c->HTMLMenu();
    EXPECT_TRUE(p->Elemento("itmONScheda2")->isVisibleTo(p));
    EXPECT_FALSE(p->Elemento("itmScheda2")->isVisibleTo(p));
    EXPECT_TRUE(p->Elemento("itmScheda1")->isVisibleTo(p));
    EXPECT_TRUE(p->Elemento("etcSuggerimentoScheda")->isVisibleTo(p));
    EXPECT_FALSE(p->Elemento("etcSuggerimentoElenco")->isVisibleTo(p));

    // An index beyond the cards changes nothing.
    h->eventi.clear();
    c->ImpostaSchedaInput(2);
    EXPECT_EQ(c->SchedaInput(), 1);
    EXPECT_TRUE(h->eventi.isEmpty());

    // The current card again: still announced, its frame left as it is.
    QWidget* c1 = Figlio(h.get(), "corInput_1");
    c1->hide();
    c->ImpostaSchedaInput(1);
    EXPECT_EQ(h->eventi, QStringList({"SchedaVisualizza 2 1"}));
    EXPECT_EQ(c->Pagina().ModoScheda(), "EditMode2");
    EXPECT_TRUE(c1->isHidden());
    c1->show();

    // A print card index outside the print view is not even stored.
    c->ImpostaSchedaStampa(0);
    EXPECT_EQ(c->SchedaStampa(), 255);

    h->eventi.clear();
    c->ImpostaVisualizza(vsStampa);
    EXPECT_EQ(c->SchedaStampa(), 0);
    EXPECT_EQ(h->eventi, QStringList({"SchedaVisualizza 4 0"}));
    EXPECT_EQ(c->ButtonOK()->text(), "&Stampa");
    EXPECT_EQ(titolo->text(), "Stampa di prova");
    EXPECT_TRUE(Figlio(h.get(), "corStampa_0")->isVisibleTo(h.get()));
    c->ImpostaSchedaStampa(1);
    EXPECT_EQ(c->SchedaStampa(), 0);

    h->eventi.clear();
    c->ImpostaVisualizza(vsElenco);
    EXPECT_EQ(c->SchedaInput(), 255);
    EXPECT_EQ(c->Pagina().ModoScheda(), "EditModeOFF");
    EXPECT_EQ(h->eventi, QStringList({"SchedaVisualizza 3 255"}));
    // The print card left for the list is closed, not kept under it.
    EXPECT_FALSE(Figlio(h.get(), "corStampa_0")->isVisibleTo(h.get()));
    EXPECT_EQ(c->SchedaStampa(), 255);
    EXPECT_FALSE(c->ButtonOK()->isVisibleTo(c));
    EXPECT_TRUE(p->Elemento("etcSuggerimentoElenco")->isVisibleTo(p));
}

TEST_F(ExplorerBarTest, APageCommandLeavesThePrintCardForTheCardItCameFrom)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    c->ImpostaVisualizza(vsScheda);
    c->ImpostaSchedaInput(1);
    c->ImpostaVisualizza(vsStampa);
    h->eventi.clear();
    c->HTMLMenu()->ImpostaTitolo("#CMD:Nessuno");
    EXPECT_EQ(c->Visualizza(), vsScheda);
    EXPECT_EQ(c->SchedaInput(), 1);
    EXPECT_EQ(c->SchedaStampa(), 255);
    EXPECT_EQ(static_cast<QLabel*>(Figlio(c, "etcTitolo"))->text(), "Note e righe");
    EXPECT_EQ(c->ButtonANNULLA()->text(), "&Annulla");
    // No view event on the way back.
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Nessuno 0"}));
}

TEST_F(ExplorerBarTest, APrintCardWithoutItsFramePrintsAtOnce)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    delete Figlio(h.get(), "corStampa_0");
    c->ImpostaVisualizza(vsStampa);
    EXPECT_EQ(h->eventi, QStringList({"Stampa 0"}));
    EXPECT_TRUE(c->Enabled());
    EXPECT_TRUE(c->ButtonOK()->isEnabled());
}

TEST_F(ExplorerBarTest, LayoutPlacesTheControlAndTheHostsListAndCards)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    h->resize(800, 520);
    ParametriDisposizione p;
    p.nLarghezza = 800 * 15;
    p.nAltezza = 520 * 15;
    p.nFormCaricati = 2;
    const DisposizioneControllo d = CalcolaDisposizione(p);
    EXPECT_EQ(c->geometry(), QRect(0, 0, 800, 520));
    EXPECT_EQ(Figlio(c, "cmdButton_0")->geometry(), RettangoloPixel(d.cmdButton[0]));
    EXPECT_EQ(Figlio(c, "cmdButton_1")->geometry(), RettangoloPixel(d.cmdButton[1]));
    EXPECT_EQ(Figlio(c, "picHelp")->geometry(), RettangoloPixel(d.picHelp));
    EXPECT_EQ(Figlio(c, "barTitle")->geometry(), RettangoloPixel(d.barTitle));
    for (const char* nome : {"dbgElenco", "corInput_0", "corInput_1", "corStampa_0"})
        EXPECT_EQ(Figlio(h.get(), nome)->geometry(), RettangoloPixel(d.areaLavoro)) << nome;
    EXPECT_EQ(c->MargineTitolo(), 670);
    EXPECT_TRUE(Figlio(c, "imgMinimizza")->isVisibleTo(c));
    // The list and card title shows its whole line and stays above the working area.
    auto* titolo = static_cast<QLabel*>(Figlio(c, "etcTitolo"));
    EXPECT_GT(titolo->height(), titolo->fontMetrics().height());
    EXPECT_LE(titolo->geometry().bottom(), RettangoloPixel(d.areaLavoro).top());

    // Card titles off: the area grows upwards, the card on view stays on view.
    c->ImpostaVisualizza(vsScheda);
    c->ImpostaMostraTitoliScheda(false);
    p.lMostraTitoliScheda = false;
    EXPECT_EQ(Figlio(h.get(), "corInput_0")->geometry(), RettangoloPixel(CalcolaDisposizione(p).areaLavoro));
    EXPECT_TRUE(Figlio(h.get(), "corInput_0")->isVisibleTo(h.get()));
    EXPECT_FALSE(Figlio(c, "etcTitolo")->isVisibleTo(c));
    c->ImpostaVisualizza(vsElenco);
    EXPECT_EQ(static_cast<QLabel*>(Figlio(c, "etcTitolo"))->text(), "");

    // Opened from another framework form: no minimise image.
    nForm = 3;
    h->resize(801, 520);
    EXPECT_EQ(c->MargineTitolo(), 335);
    EXPECT_FALSE(Figlio(c, "imgMinimizza")->isVisibleTo(c));
    // ... unless that form is closing to run a menu command; the flag is used once.
    Minimize().lOpzioneDaChiusura = true;
    h->resize(800, 520);
    EXPECT_TRUE(Figlio(c, "imgMinimizza")->isVisibleTo(c));
    EXPECT_FALSE(Minimize().lOpzioneDaChiusura);
}

TEST_F(ExplorerBarTest, RecordHeadingInTheTitleBar)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    auto* barra = static_cast<QLabel*>(Figlio(c, "barTitle"));
    EXPECT_EQ(c->Intestazione("Rossi & C. S.r.l."), "");
    EXPECT_EQ(barra->text(), "\nRossi & C. S.r.l.  ");
    EXPECT_EQ(barra->y(), -10);
    c->Intestazione(QString(200, u'W'));
    EXPECT_EQ(barra->text(), QString(200, u'W'));
    EXPECT_EQ(barra->y(), 0);
}

TEST_F(ExplorerBarTest, FocusGoesToTheFirstControlOrTheLastTaggedOne)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    QApplication::setActiveWindow(h.get());
    EXPECT_EQ(h->focusWidget(), h->dbgElenco());

    c->ImpostaVisualizza(vsScheda);
    EXPECT_EQ(h->focusWidget(), h->txtCodice());
    // Only the card on view keeps its tab stops.
    EXPECT_TRUE(h->txtCodice()->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(h->txtNote()->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(h->dbgElenco()->focusPolicy() & Qt::TabFocus);

    // Card 2: the combo box tagged "*" wins over the first text box.
    c->ImpostaSchedaInput(1);
    EXPECT_EQ(h->focusWidget(), h->cboTipo());
    EXPECT_TRUE(h->txtNote()->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(h->txtCodice()->focusPolicy() & Qt::TabFocus);
    // The strip takes no tab stop.
    ASSERT_NE(c->ButtonSchedaInterna(), nullptr);
    EXPECT_FALSE(c->ButtonSchedaInterna()->cmdButton(0)->focusPolicy() & Qt::TabFocus);

    // A disabled first control is passed over.
    h->txtCodice()->setEnabled(false);
    c->ImpostaSchedaInput(0);
    EXPECT_EQ(h->focusWidget(), h->txtDescrizione());

    c->ImpostaVisualizza(vsStampa);
    EXPECT_EQ(h->focusWidget(), static_cast<QWidget*>(h->chkDettaglio()));
    EXPECT_FALSE(h->txtDescrizione()->focusPolicy() & Qt::TabFocus);
}

TEST_F(ExplorerBarTest, StripButtonsFollowTheCardsCode)
{
    struct Caso {
        const char* cCodice;
        bool lStriscia, lAggiungi, lModifica, lElimina;
    };
    const Caso casi[] = {
        {"1", true, false, true, false},
        {"2", true, true, false, true},
        {"3", true, true, true, true},
        {"4*", true, true, true, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cCodice);
        PaginaNellaCartella("Menu/mnuProvaControllo.HTM", "<span id=\"PulsantiSchedaInput2\">3*</span>",
                            QStringLiteral("<span id=\"PulsantiSchedaInput2\">%1</span>").arg(caso.cCodice));
        auto h = Pronto();
        kxExplorerBar* c = h->kxExplorerBar1();
        c->ImpostaVisualizza(vsScheda);
        KXInternalButton* s = c->ButtonSchedaInterna();
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->isVisibleTo(h.get()));   // card 1 has no strip
        c->ImpostaSchedaInput(1);
        QWidget* scheda = Figlio(h.get(), "corInput_1");
        EXPECT_EQ(s->parentWidget(), scheda);
        EXPECT_EQ(s->isVisibleTo(h.get()), caso.lStriscia);
        EXPECT_EQ(s->kxAggiungiVisible(), caso.lAggiungi);
        EXPECT_EQ(s->kxModificaVisible(), caso.lModifica);
        EXPECT_EQ(s->kxEliminaVisible(), caso.lElimina);
        // No record loaded: the buttons are disabled.
        EXPECT_FALSE(s->kxAggiungiEnabled());
        const QRect g = h->grdInput1()->geometry();
        EXPECT_EQ(s->x() + s->width(), g.x() + g.width());
        EXPECT_EQ(s->y(), g.y() + g.height() + PixelDa(100));
    }
}

TEST_F(ExplorerBarTest, PageItemsReachTheFrameworkAsTitleCommands)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    kxPannelloMenu* p = c->HTMLMenu();

    // A click on the link of card 2.
    auto* voce = qobject_cast<QLabel*>(p->Elemento("mnuScheda2"));
    ASSERT_NE(voce, nullptr);
    EXPECT_TRUE(voce->text().contains("#CMD:Scheda2"));
    emit voce->linkActivated(QStringLiteral("#CMD:Scheda2"));
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Scheda 2", "SchedaVisualizza 2 1"}));
    EXPECT_EQ(c->SchedaInput(), 1);

    h->eventi.clear();
    p->ClicVoce("mnuBilancio");
    p->ClicVoce("mnuGuida");
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 0 GestioneBilancio 0", "MenuComando 1 ProvaControllo.HTM 0"}));

    // A host that cancels keeps the framework from acting.
    h->eventi.clear();
    h->lAnnulla = true;
    p->ClicVoce("mnuScheda1");
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Scheda 1"}));
    EXPECT_EQ(c->SchedaInput(), 1);
    h->lAnnulla = false;

    // The same title set again while its command runs is taken once; a search every time.
    h->eventi.clear();
    h->cRipeti = "#CMD:Aggiungi";
    p->ImpostaTitolo("#CMD:Aggiungi");
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Aggiungi 0", "SchedaVisualizza 2 0"}));
    h->eventi.clear();
    h->cRipeti = "#CMD:Ricerca";
    p->ImpostaTitolo("#CMD:Ricerca");
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Ricerca 0", "MenuComando 2 Ricerca 0"}));
    // Once handled, the same command is taken again.
    h->eventi.clear();
    p->ImpostaTitolo("#CMD:Aggiungi");
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Aggiungi 0", "SchedaVisualizza 2 0"}));
}

TEST_F(ExplorerBarTest, SearchBoxOptionsAndSectionsOfThePanel)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    kxPannelloMenu* p = c->HTMLMenu();

    auto* ricerca = qobject_cast<QLineEdit*>(p->Elemento("txtRicerca"));
    ASSERT_NE(ricerca, nullptr);
    ricerca->setText("B0");
    emit ricerca->textEdited("B0");
    EXPECT_EQ(c->Pagina().TestoRicerca(), "B0");
    auto* opz2 = qobject_cast<QRadioButton*>(p->Elemento("opz2"));
    ASSERT_NE(opz2, nullptr);
    EXPECT_EQ(opz2->text(), "Descrizione");
    opz2->click();
    EXPECT_EQ(c->Pagina().OpzioneRicerca(), 2);
    EXPECT_FALSE(qobject_cast<QRadioButton*>(p->Elemento("opz1"))->isChecked());
    qobject_cast<QAbstractButton*>(p->Elemento("chkFiltro"))->click();
    EXPECT_TRUE(c->Pagina().Filtro());
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Ricerca 0", "MenuComando 2 Ordine 2", "MenuComando 2 Ricerca 0"}));

    QWidget* corpo = Figlio(p, "grpDettagli");
    ASSERT_NE(corpo, nullptr);
    c->ChiudiSezione("Dettagli");
    EXPECT_FALSE(corpo->isVisibleTo(p));
    c->ChiudiSezione("Dettagli");
    EXPECT_FALSE(corpo->isVisibleTo(p));
    // A click on the section's header opens it again.
    QWidget* intestazione = Figlio(p, "titleDettagli");
    QMouseEvent rilascio(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(intestazione, &rilascio);
    EXPECT_TRUE(corpo->isVisibleTo(p));
    EXPECT_TRUE(c->Pagina().SezioneAperta("Dettagli"));
}

// Real clicks with the cursor in the search box: one click on an option or on the filter box
// acts, and the panel's sections stay where they are while the box has the focus.
TEST_F(ExplorerBarTest, OneClickActsWhileTheSearchBoxHasTheFocus)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    kxPannelloMenu* p = c->HTMLMenu();
    h->resize(800, 600);
    QApplication::setActiveWindow(h.get());
    auto* ricerca = p->Elemento("txtRicerca");
    auto* opz2 = qobject_cast<QAbstractButton*>(p->Elemento("opz2"));
    auto* filtro = qobject_cast<QAbstractButton*>(p->Elemento("chkFiltro"));
    ASSERT_TRUE(ricerca && opz2 && filtro);

    QTest::mouseClick(ricerca, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(h->focusWidget(), ricerca);
    EXPECT_TRUE(c->RicercaAttiva());
    EXPECT_TRUE(c->Pagina().SezioneAperta("Dettagli"));
    const QPoint posizione = opz2->mapTo(p, QPoint(0, 0));

    // The press that takes the focus from the box lets no event through before it reaches the
    // option: a release already waiting would be lost.
    h->eventi.clear();
    const int nPompa = pompa.Volte();
    QTest::mousePress(opz2, Qt::LeftButton, {}, QPoint(6, opz2->height() / 2));
    EXPECT_EQ(pompa.Volte(), nPompa);
    QTest::mouseRelease(opz2, Qt::LeftButton, {}, QPoint(6, opz2->height() / 2));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(opz2->isChecked());
    EXPECT_EQ(c->Pagina().OpzioneRicerca(), 2);
    EXPECT_TRUE(h->eventi.contains("MenuComando 2 Ordine 2")) << h->eventi.join(" | ").toStdString();
    EXPECT_EQ(opz2->mapTo(p, QPoint(0, 0)), posizione);

    QTest::mouseClick(ricerca, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    h->eventi.clear();
    QTest::mouseClick(filtro, Qt::LeftButton, {}, QPoint(6, filtro->height() / 2));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(filtro->isChecked());
    EXPECT_TRUE(c->Pagina().Filtro());
    EXPECT_TRUE(h->eventi.contains("MenuComando 2 Ricerca 0")) << h->eventi.join(" | ").toStdString();
    EXPECT_TRUE(c->Pagina().SezioneAperta("Dettagli"));
}

TEST_F(ExplorerBarTest, HidingAndShowingACardAndItsItems)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();
    kxPannelloMenu* p = c->HTMLMenu();
    c->NascondiSchedaInput(2);
    EXPECT_FALSE(Figlio(h.get(), "corInput_1")->isEnabled());
    EXPECT_FALSE(p->Elemento("itmScheda2")->isVisibleTo(p));
    EXPECT_FALSE(p->Elemento("itmONScheda2")->isVisibleTo(p));
    c->MostraSchedaInput(2);
    EXPECT_TRUE(Figlio(h.get(), "corInput_1")->isEnabled());
    EXPECT_TRUE(p->Elemento("itmScheda2")->isVisibleTo(p));
}

TEST_F(ExplorerBarTest, EnabledRecordIdAndDescriptors)
{
    auto h = Pronto();
    kxExplorerBar* c = h->kxExplorerBar1();

    c->ImpostaEnabled(false);
    EXPECT_FALSE(c->Enabled());
    EXPECT_FALSE(c->ButtonOK()->isEnabled());
    EXPECT_FALSE(c->ButtonANNULLA()->isEnabled());
    EXPECT_FALSE(Figlio(c, "imgChiudi")->isEnabled());
    EXPECT_EQ(h->cursor().shape(), Qt::ForbiddenCursor);
    c->ImpostaEnabled(true);
    EXPECT_TRUE(c->Enabled());
    EXPECT_EQ(h->cursor().shape(), Qt::ArrowCursor);

    // In the list: the Id of the current row (the first one after opening); no row gives 0.
    EXPECT_EQ(c->IDRecord(), 10);
    EXPECT_EQ(h->dbgElenco()->currentIndex().row(), 0);
    EXPECT_TRUE(c->PosizionaRecord(30));
    EXPECT_EQ(c->IDRecord(), 30);
    EXPECT_EQ(h->dbgElenco()->currentIndex().row(), 2);
    EXPECT_FALSE(c->PosizionaRecord(99));
    EXPECT_EQ(c->IDRecord(), 0);

    // An empty slot gets a new descriptor, which stays.
    DatoScheda& d = c->aDati(5);
    EXPECT_EQ(&c->aDati(5), &d);
    EXPECT_EQ(c->aDatis().size(), 6);
}

TEST_F(ExplorerBarTest, AHostThatHidesItsListKeepsItHidden)
{
    OspiteProva h;
    h.lElencoVisibile = false;
    h.show();
    h.kxExplorerBar1()->DocumentoCompletato();
    EXPECT_FALSE(h.dbgElenco()->isVisibleTo(&h));
}
