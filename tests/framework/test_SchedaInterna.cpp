// Beside the record workflow, on the test host form: the internal card of card 2 (its rows,
// through the strip, the page and the buttons, with the host events in order), printing the
// print card to a PDF file, and minimising the form to the main window's strip and back.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/KXInternalButtonQt.h"
#include "framework/frmProvaControllo.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/kxModale.h"
#include "framework/kxPannelloMenu.h"
#include "shell/ctlMinimize.h"
#include "shell/frmMain.h"
#include "shell/kxComandi.h"
#include "shell/kxMinimize.h"
#include "stampa/AmbienteStampa.h"
#include "supporto_prova.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

using namespace qv;

namespace {

class OspiteInterna : public frmProvaControllo {
public:
    using frmProvaControllo::frmProvaControllo;

    void MenuComando(int& nTipo, QString& cComando, uint8_t&, bool&) override
    {
        eventi << QStringLiteral("MenuComando %1 %2").arg(nTipo).arg(cComando);
    }
    void SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override
    {
        eventi << QStringLiteral("SchedaInternaVisualizza %1 %2").arg(nScheda).arg(nOperazione);
        frmProvaControllo::SchedaInternaVisualizza(aDati, nScheda, nOperazione, Annulla);
        Annulla = lAnnullaVisualizza;
    }
    void SchedaInternaConferma(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override
    {
        eventi << QStringLiteral("SchedaInternaConferma %1 %2").arg(nScheda).arg(nOperazione);
        frmProvaControllo::SchedaInternaConferma(aDati, nScheda, nOperazione, Annulla);
    }
    void SchedaInternaElimina(ArrayDati& aDati, uint8_t& nScheda, bool& Annulla) override
    {
        eventi << QStringLiteral("SchedaInternaElimina %1").arg(nScheda);
        frmProvaControllo::SchedaInternaElimina(aDati, nScheda, Annulla);
    }
    void SchedaInternaAnnulla(ArrayDati&, uint8_t& nScheda, bool& Annulla) override
    {
        eventi << QStringLiteral("SchedaInternaAnnulla %1").arg(nScheda);
        Annulla = true;   // Close closes whatever the host says
    }
    void SchedaValidate(ArrayDati&, bool& Annulla, uint8_t&) override { Annulla = lRifiuta; }
    void Stampa(uint8_t& nScheda) override
    {
        // What the user could do while the host prints.
        eventi << QStringLiteral("Stampa %1 pannello %2 ok %3 annulla %4 immagini %5")
                      .arg(nScheda)
                      .arg(int(c()->Enabled()))
                      .arg(int(c()->ButtonOK()->isEnabled()))
                      .arg(int(c()->ButtonANNULLA()->isEnabled()))
                      .arg(int(Immagine("imgMinimizza")->isEnabled()));
        frmProvaControllo::Stampa(nScheda);
    }
    void FormRiduciAIcona(QStringList& aDatiGlobali, QString& cTitolo) override
    {
        eventi << QStringLiteral("FormRiduciAIcona %1").arg(cTitolo);
        aDatiGlobali << aParametri;
    }

    kxExplorerBar* c() const { return kxExplorerBar1(); }
    QLabel* Immagine(const char* cNome) const { return c()->findChild<QLabel*>(QString::fromLatin1(cNome)); }
    QWidget* Interna() const { return findChild<QWidget*>(QStringLiteral("corScheda_1")); }

    QStringList eventi;
    bool lAnnullaVisualizza = false;
    bool lRifiuta = false;
    QStringList aParametri;
};

class SchedaInterna : public ::testing::Test {
protected:
    void SetUp() override
    {
        Percorso(pProgramma, cartella.Percorso());
        ripristini.Sostituisci(frmProvaControllo::ImpostaDatabase, cartella.File("ProvaControllo"));
        ripristini.SostituisciValore(Minimize(), StatoMinimize{});
        ripristini.Dopo([] {
            kxExplorerBar::ImpostaFinestraBase({});
            ImpostaUscitaStampaPredefinita(UscitaStampa{});
        });
        ImpostaParametro(QString());
    }
    void TearDown() override
    {
        for (const QPointer<OspiteInterna>& h : std::as_const(ospiti))
            delete h.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ripristini.Esegui();
        ImpostaParametro(QString());
    }

    // A form whose page has been read; with nId, on that record's card nScheda.
    OspiteInterna* Apri(long nId = 0, uint8_t nScheda = 0)
    {
        auto* h = new OspiteInterna;
        ospiti << h;
        h->show();
        h->c()->DocumentoCompletato();
        if (nId != 0) {
            EXPECT_TRUE(h->c()->PosizionaRecord(nId));
            h->c()->Conferma();
            h->c()->ImpostaSchedaInput(nScheda);
        }
        h->eventi.clear();
        return h;
    }

    static void Tasto(QWidget* h, int nTasto, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        qvtest::TastoSulFuoco(h, nTasto, m);
    }

    static void Clic(QWidget* w)
    {
        QMouseEvent rilascio(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                             Qt::NoModifier);
        QApplication::sendEvent(w, &rilascio);
    }

    // Whether the rest of the form is closed to the user while the internal card is open.
    static void VerificaBloccata(OspiteInterna* h, bool lBloccata)
    {
        EXPECT_EQ(h->c()->OperazioneInterna(), lBloccata ? 2 : 0);
        EXPECT_EQ(h->Interna()->isVisible(), lBloccata);
        EXPECT_EQ(h->c()->Enabled(), !lBloccata);
        EXPECT_EQ(h->c()->ButtonSchedaInterna()->isEnabled(), !lBloccata);
        EXPECT_EQ(h->Immagine("imgChiudi")->isEnabled(), !lBloccata);
        EXPECT_EQ(h->Immagine("imgMinimizza")->isEnabled(), !lBloccata);
        EXPECT_EQ(h->cursor().shape(), lBloccata ? Qt::ForbiddenCursor : Qt::ArrowCursor);
    }

    static QString TestoPdf(const QString& cFile)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cFile, QStringLiteral("-")});
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    qvtest::CartellaProva cartella;
    qvtest::Ripristini ripristini;
    qvtest::RisposteMessaggi messaggi;
    qvtest::PompaProva pompa;
    QList<QPointer<OspiteInterna>> ospiti;
};

TEST_F(SchedaInterna, RowsOfTheCardAreEditedOnItsInternalCard)
{
    OspiteInterna* h = Apri(20, 1);
    KXInternalButton* striscia = h->c()->ButtonSchedaInterna();
    ASSERT_NE(striscia, nullptr);
    ASSERT_TRUE(striscia->isVisible());
    VerificaBloccata(h, false);

    // Adding: the card opens with the focus where the tab order puts it.
    striscia->cmdButton(0)->click();
    EXPECT_EQ(h->eventi, QStringList({"SchedaInternaVisualizza 1 1"}));
    VerificaBloccata(h, true);
    EXPECT_EQ(h->focusWidget(), h->txtRiga());
    // The keys that change card, and the strip's keys, do nothing meanwhile.
    Tasto(h, Qt::Key_PageUp);
    Tasto(h, Qt::Key_Insert);
    EXPECT_EQ(h->c()->SchedaInput(), 1);
    EXPECT_EQ(h->eventi.size(), 1);

    h->txtRiga()->setText("Affitto");
    h->txtImportoRiga()->setText("1234,5");
    h->c()->ButtonOK()->click();
    EXPECT_EQ(h->eventi.last(), "SchedaInternaConferma 1 2");
    VerificaBloccata(h, false);
    ASSERT_EQ(h->grdInput1()->NumeroRighe(), 1);
    EXPECT_EQ(h->grdInput1()->TestoCella(1, 1), "Affitto");
    EXPECT_EQ(h->grdInput1()->TestoCella(1, 2), "1.234,50");   // as the list shows amounts

    // Modifying: the row is copied to the card and Close has the focus.
    h->eventi.clear();
    h->c()->ModificaSchedaInterna();
    EXPECT_EQ(h->eventi, QStringList({"SchedaInternaVisualizza 1 2"}));
    EXPECT_EQ(h->txtRiga()->text(), "Affitto");
    EXPECT_EQ(h->txtImportoRiga()->text(), "1.234,50");
    EXPECT_EQ(h->focusWidget(), h->c()->ButtonANNULLA());
    // The host refuses an empty row and an amount that is no number: the card stays open.
    h->txtRiga()->clear();
    h->c()->ButtonOK()->click();
    h->txtRiga()->setText("Affitto");
    h->txtImportoRiga()->setText("12,3,4");
    h->c()->ButtonOK()->click();
    EXPECT_EQ(messaggi.Testi(), QStringList({"Indicare la descrizione della riga.", "Importo della riga non valido."}));
    VerificaBloccata(h, true);
    // Close (here Esc) always closes it, whatever the host answers.
    Tasto(h, Qt::Key_Escape);
    EXPECT_EQ(h->eventi.mid(1), QStringList({"SchedaInternaConferma 1 2", "SchedaInternaConferma 1 2", "SchedaInternaAnnulla 1"}));
    VerificaBloccata(h, false);
    EXPECT_EQ(h->c()->Visualizza(), vsScheda);
    EXPECT_EQ(h->grdInput1()->TestoCella(1, 1), "Affitto");

    // Deleting the current row, then with no row left the host refuses.
    h->eventi.clear();
    striscia->cmdButton(2)->click();
    EXPECT_EQ(h->grdInput1()->NumeroRighe(), 0);
    h->c()->ModificaSchedaInterna();
    striscia->cmdButton(2)->click();   // disabled while the card is open
    h->c()->HTMLMenu()->ImpostaTitolo("#CMD:EliminaScheda");
    EXPECT_EQ(h->eventi, QStringList({"SchedaInternaElimina 1", "SchedaInternaVisualizza 1 2", "MenuComando 2 EliminaScheda",
                                      "SchedaInternaElimina 1"}));
    VerificaBloccata(h, true);
}

TEST_F(SchedaInterna, APageAddRefusedByTheHostClosesTheCardAtOnce)
{
    OspiteInterna* h = Apri(20, 1);
    h->lAnnullaVisualizza = true;
    ASSERT_TRUE(h->c()->HTMLMenu()->ClicVoce("mnuAggiungiRiga"));
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 AggiungiScheda", "SchedaInternaVisualizza 1 1", "SchedaInternaAnnulla 1"}));
    VerificaBloccata(h, false);
    // Modifying does not ask the host.
    h->c()->HTMLMenu()->ImpostaTitolo("#CMD:ModificaScheda");
    VerificaBloccata(h, true);
}

TEST_F(SchedaInterna, ThePrintCardPrintsThroughTheHostToAPdf)
{
    const QString cPdf = cartella.File("stampa/ProvaControllo.pdf");
    ImpostaUscitaStampaPredefinita({TipoUscitaStampa::FilePdf, cPdf});
    QDir().mkpath(cartella.File("stampa"));
    OspiteInterna* h = Apri();
    Tasto(h, Qt::Key_F8);
    ASSERT_EQ(h->c()->Visualizza(), vsStampa);
    h->chkDettaglio()->setChecked(true);
    h->eventi.clear();
    h->c()->ButtonOK()->click();
    EXPECT_EQ(h->eventi, QStringList({"Stampa 0 pannello 0 ok 0 annulla 0 immagini 0"}));
    // Back on the list, everything usable again.
    EXPECT_EQ(h->c()->Visualizza(), vsElenco);
    EXPECT_TRUE(h->c()->Enabled());
    EXPECT_TRUE(h->c()->ButtonANNULLA()->isEnabled());
    EXPECT_TRUE(h->Immagine("imgMinimizza")->isEnabled());
    EXPECT_EQ(h->cursor().shape(), Qt::ArrowCursor);

    const QString t = TestoPdf(cPdf);
    EXPECT_TRUE(t.contains("Stampa di prova")) << t.toStdString();
    for (const char* riga : {"A01", "Prima voce", "1.234,50", "15/03/2024", "C03", "Terza voce", "-0,25", "31/12/2023"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(riga))) << riga;

    // A print card without its frame prints at once; OK and Close keep their state, the
    // images follow Close.
    QFile::remove(cPdf);
    h->c()->ButtonOK()->setEnabled(false);
    h->c()->ButtonANNULLA()->setEnabled(false);
    delete h->findChild<QWidget*>(QStringLiteral("corStampa_0"));
    h->c()->ImpostaVisualizza(vsStampa);
    EXPECT_TRUE(QFile::exists(cPdf));
    EXPECT_FALSE(h->c()->ButtonOK()->isEnabled());
    EXPECT_FALSE(h->c()->ButtonANNULLA()->isEnabled());
    EXPECT_FALSE(h->Immagine("imgChiudi")->isEnabled());
    EXPECT_TRUE(h->c()->Enabled());
}

// Whether a form was ever put in the minimised state.
class OsservaMinimizzata : public QObject {
public:
    explicit OsservaMinimizzata(QWidget* w) { w->installEventFilter(this); }
    bool lMinimizzata = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && static_cast<QWidget*>(o)->isMinimized())
            lMinimizzata = true;
        return false;
    }
};

class Minimizza : public SchedaInterna {
protected:
    void SetUp() override
    {
        SchedaInterna::SetUp();
        principale = std::make_unique<frmMain>();
        principale->setEnabled(true);
        principale->show();
        RegistraForm("frmProvaControllo", [this](QWidget* owner) -> QWidget* {
            auto* f = new OspiteInterna(owner);
            ospiti << f;
            return f;
        });
        ripristini.Dopo([] { RegistraForm("frmProvaControllo", {}); });
    }
    void TearDown() override
    {
        SchedaInterna::TearDown();
        principale.reset();
    }

    // The form of the strip's button n reopened, its page read.
    OspiteInterna* Riapri(int n)
    {
        auto* b = principale->findChild<ctlMinimize*>(QStringLiteral("objFormImage%1").arg(n));
        EXPECT_NE(b, nullptr);
        if (!b)
            return nullptr;
        // The minimised form has gone, as it has by the time the user clicks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        b->click();
        QCoreApplication::processEvents();
        auto* h = dynamic_cast<OspiteInterna*>(FormCaricato("frmProvaControllo"));
        EXPECT_NE(h, nullptr);
        return h;
    }

    static QString Descrizione(long nId)
    {
        const QString rs = QStringLiteral("rsVerifica");
        GuardiaRecordset g(rs);
        ApriRecordsetParametri("dbProvaControllo", "SELECT Descrizione FROM ProvaControllo WHERE Id = ?",
                               adOpenStatic, adLockOptimistic, rs, false, {qlonglong(nId)});
        return colRecordset(rs).Campo(0).toString();
    }

    std::unique_ptr<frmMain> principale;
};

TEST_F(Minimizza, ACardIsSavedMinimisedAndReopenedOnItsRecordAndCard)
{
    OspiteInterna* h = Apri(10, 1);
    h->aParametri = {"Tipo"};
    ImpostaParametro("Tipo", 2);
    EXPECT_FALSE(principale->isEnabled());
    h->txtDescrizione()->setText("Prima voce ridotta");
    emit h->txtDescrizione()->textEdited("Prima voce ridotta");
    h->eventi.clear();

    OsservaMinimizzata osservata(h);
    Clic(h->Immagine("imgMinimizza"));
    EXPECT_EQ(h->eventi, QStringList({"FormRiduciAIcona Prova del controllo"}));
    EXPECT_FALSE(h->isVisible());
    // The form leaves by unloading: a window manager asked to minimise it would minimise the
    // main window that owns it as well.
    EXPECT_FALSE(osservata.lMinimizzata);
    EXPECT_TRUE(principale->isEnabled());
    EXPECT_EQ(Descrizione(10), "Prima voce ridotta");
    ASSERT_EQ(Minimize().colFormMinimizzati.size(), 1);
    const cFormMinimizzati f = Minimize().colFormMinimizzati.first();
    EXPECT_EQ(f.NomeForm, "ProvaControllo");
    EXPECT_EQ(f.Visualizza, vsScheda);
    EXPECT_EQ(f.Posizione, 1);
    EXPECT_EQ(f.Record, 10);
    EXPECT_EQ(f.DatiGlobali, QStringList({"Tipo=2"}));
    auto* b = principale->findChild<ctlMinimize*>(f.NomePulsante());
    ASSERT_NE(b, nullptr);
    // The heading shown on the card, as it was loaded.
    EXPECT_EQ(b->Titolo(), "Prova del controllo (A01 - Prima voce - Euro 1.234,50 - 15/03/2024)");

    ImpostaParametro(QString());
    OspiteInterna* r = Riapri(f.Indice);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r, h);
    EXPECT_EQ(r->c()->Visualizza(), vsScheda);
    EXPECT_EQ(r->c()->SchedaInput(), 1);
    EXPECT_EQ(r->c()->IDRecord(), 10);
    EXPECT_EQ(r->txtDescrizione()->text(), "Prima voce ridotta");
    EXPECT_EQ(LeggiParametro("Tipo").toString(), "2");
    EXPECT_TRUE(Minimize().colFormMinimizzati.isEmpty());
    EXPECT_EQ(principale->findChild<ctlMinimize*>(f.NomePulsante()), nullptr);
}

// The window manager minimises a card from its title bar and, as openbox and others do, the main
// window that owns it along with it: the card does what its own minimise does and the main window
// comes back. Without a minimise of its own, the card comes back too. When the program minimises
// its main window itself, the card goes with it and stays.
TEST_F(Minimizza, TheWindowManagersMinimiseOfACardLeavesTheMainWindowOnScreen)
{
    const auto riduci = [](const QList<QWidget*>& finestre) {
        for (QWidget* w : finestre)
            w->windowHandle()->setWindowStates(Qt::WindowMinimized);   // as the window manager does
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    OspiteInterna* h = Apri(10, 1);
    ASSERT_EQ(h->windowHandle()->transientParent(), principale->windowHandle());
    h->txtDescrizione()->setText("Ridotta dal titolo");
    emit h->txtDescrizione()->textEdited("Ridotta dal titolo");
    riduci({principale.get(), h});
    EXPECT_FALSE(principale->isMinimized());
    EXPECT_TRUE(principale->isEnabled());
    EXPECT_FALSE(h->isVisible());
    ASSERT_EQ(Minimize().colFormMinimizzati.size(), 1);
    EXPECT_EQ(Minimize().colFormMinimizzati.first().Record, 10);
    EXPECT_EQ(Descrizione(10), "Ridotta dal titolo");

    // A card under another, and the one on top, which has no minimise of its own.
    OspiteInterna* a = Apri(20, 0);
    OspiteInterna* b = Apri();
    ASSERT_FALSE(a->isEnabled());
    riduci({principale.get(), a, b});
    for (QWidget* w : {static_cast<QWidget*>(principale.get()), static_cast<QWidget*>(a), static_cast<QWidget*>(b)}) {
        EXPECT_FALSE(w->isMinimized()) << w->objectName().toStdString();
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    }
    EXPECT_EQ(Minimize().colFormMinimizzati.size(), 1);
    b->close();
    a->close();
    ASSERT_TRUE(principale->isEnabled());

    // A modal form over the card stays open: its loop goes on until the program closes it.
    OspiteInterna* m = Apri(20, 0);
    auto* modale = new OspiteInterna;
    ospiti << modale;
    bool lChiusaDalProgramma = false;
    QTimer::singleShot(0, modale, [&] {
        modale->c()->DocumentoCompletato();
        riduci({principale.get(), m, modale});
        QTimer::singleShot(50, modale, [&] {
            lChiusaDalProgramma = true;
            EXPECT_FALSE(modale->isMinimized());
            EXPECT_FALSE(m->isMinimized());
            EXPECT_FALSE(principale->isMinimized());
            modale->close();
        });
    });
    MostraModaleFinoAChiusura(modale);
    EXPECT_TRUE(lChiusaDalProgramma);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(Minimize().colFormMinimizzati.size(), 1);
    m->close();
    ASSERT_TRUE(principale->isEnabled());

    // The main window minimised by the program, making room for the word processor.
    OspiteInterna* k = Apri(30, 0);
    principale->showMinimized();
    riduci({k});
    EXPECT_TRUE(principale->isMinimized());
    EXPECT_TRUE(k->isMinimized());
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(Minimize().colFormMinimizzati.size(), 1);
    principale->showNormal();
}

TEST_F(Minimizza, TheListKeepsItsOrderAndRow)
{
    OspiteInterna* h = Apri();
    auto* opz2 = qobject_cast<QRadioButton*>(h->c()->HTMLMenu()->Elemento("opz2"));
    ASSERT_NE(opz2, nullptr);
    opz2->click();
    ASSERT_TRUE(h->c()->PosizionaRecord(20));
    Clic(h->Immagine("imgMinimizza"));
    ASSERT_EQ(Minimize().colFormMinimizzati.size(), 1);
    const cFormMinimizzati f = Minimize().colFormMinimizzati.first();
    EXPECT_EQ(f.Visualizza, vsElenco);
    EXPECT_EQ(f.Posizione, 2);
    EXPECT_EQ(f.Record, 20);
    EXPECT_EQ(principale->findChild<ctlMinimize*>(f.NomePulsante())->Titolo(), "Prova del controllo");

    OspiteInterna* r = Riapri(f.Indice);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->c()->Visualizza(), vsElenco);
    EXPECT_EQ(r->c()->ElencoDati()->Ordine(), "Descrizione, Codice");
    EXPECT_EQ(r->c()->Pagina().OpzioneRicerca(), 2);
    EXPECT_EQ(r->c()->IDRecord(), 20);
}

TEST_F(Minimizza, TitleWithoutHeadingAndACardThatFailsItsChecks)
{
    OspiteInterna* h = Apri(20, 0);
    h->c()->Intestazione(QString());
    Clic(h->Immagine("imgMinimizza"));
    ASSERT_EQ(Minimize().colFormMinimizzati.size(), 1);
    EXPECT_EQ(principale->findChild<ctlMinimize*>(Minimize().colFormMinimizzati.first().NomePulsante())->Titolo(),
              "Prova del controllo");

    // A card refused by its checks stays, and nothing is recorded.
    OspiteInterna* k = Apri(30, 0);
    k->lRifiuta = true;
    Clic(k->Immagine("imgMinimizza"));
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(k->c()->Visualizza(), vsScheda);
    EXPECT_EQ(Minimize().colFormMinimizzati.size(), 1);
}

// A form of another name, without a list, on a copy of the test page.
class FormAltra : public QWidget, public EventiExplorerBar {
public:
    FormAltra()
    {
        setObjectName(QStringLiteral("frmAltra"));
        bar = new kxExplorerBar(this, this);
    }
    kxExplorerBar* bar = nullptr;
};

TEST_F(Minimizza, RestoreValuesGoOnlyToTheFormTheyWereRecordedFor)
{
    QFile f(QStringLiteral(":/Menu/mnuProvaControllo.HTM"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    cartella.Scrivi("Menu/mnuAltra.HTM",
                    QString::fromUtf8(f.readAll()).replace("<span id=\"SqlFrom\">ProvaControllo</span>", "<span id=\"SqlFrom\"></span>").toUtf8());

    RegistraFormMinimizzato("frmProvaControllo", vsScheda, 1, 10, {});
    ASSERT_TRUE(RipristinaFormMinimizzato(Minimize().nFormMinimizzati).has_value());
    // Another form opened meanwhile does not take them.
    FormAltra altra;
    altra.show();
    altra.bar->DocumentoCompletato();
    EXPECT_EQ(altra.bar->Visualizza(), vsScheda);
    EXPECT_EQ(altra.bar->SchedaInput(), 0);
    EXPECT_EQ(Minimize().nRecordRipristino, 10);

    ASSERT_TRUE(MostraForm("frmProvaControllo"));
    QCoreApplication::processEvents();
    auto* h = dynamic_cast<OspiteInterna*>(FormCaricato("frmProvaControllo"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->c()->SchedaInput(), 1);
    EXPECT_EQ(h->c()->IDRecord(), 10);
    EXPECT_EQ(Minimize().nRecordRipristino, 0);
}

} // namespace
