// The record workflow of the framework control on the test host form over a temporary
// database: the trace of host events for closing, confirming, deleting and new records, the
// rights, the record heading, the form stack and the owner of each form, the menu command run
// after unloading, the picker, and the faults mended (a cancelled deletion, a failed save,
// hidden cards, a second OK).
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/frmProvaControllo.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxPannelloMenu.h"
#include "shell/kxGestioneAccessoMenu.h"
#include "shell/kxMinimize.h"
#include "shell/kxTabellaComandi.h"
#include "supporto_prova.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace qv;

namespace {

constexpr int SI = mrSI, NO = mrNO, ANNULLA = mrAnnulla;
const char* const NON_ABILITATO = "Utente non abilitato ad eseguire questa operazione. Contattare l'amministratore !";
const char* const DOMANDA = "Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?";

// The test host: the real form, recording the workflow events it receives.
class OspiteFlusso : public frmProvaControllo {
public:
    void SchedaAggiungi(bool& Annulla) override
    {
        traccia << "SchedaAggiungi";
        frmProvaControllo::SchedaAggiungi(Annulla);
    }
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override
    {
        traccia << "SchedaAzzera " + cIntestazione;
        frmProvaControllo::SchedaAzzera(aDati, cIntestazione);
    }
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override
    {
        traccia << QStringLiteral("SchedaCarica %1 %2").arg(IDRecord).arg(nScheda);
        frmProvaControllo::SchedaCarica(aDati, IDRecord, cIntestazione, nScheda);
    }
    void SchedaElimina(ArrayDati& aDati, long& IDRecord, bool& Annulla) override
    {
        traccia << QStringLiteral("SchedaElimina %1").arg(IDRecord);
        frmProvaControllo::SchedaElimina(aDati, IDRecord, Annulla);
        if (dopoEliminazione)
            dopoEliminazione();
    }
    void SchedaModificata(ArrayDati&, bool& lModificata) override
    {
        traccia << QStringLiteral("SchedaModificata %1").arg(int(lModificata));
    }
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override
    {
        traccia << QStringLiteral("SchedaConferma %1").arg(IDRecord);
        ++nSalvataggi;
        if (prima)
            prima();
        if (!cFallimento.isEmpty()) {
            Annulla = true;
            cErrore = cFallimento;
            return;
        }
        frmProvaControllo::SchedaConferma(aDati, IDRecord, Annulla, cErrore);
    }
    void SchedaAnnulla(ArrayDati&, long& IDRecord, bool lNonInizializzare) override
    {
        traccia << QStringLiteral("SchedaAnnulla %1 %2").arg(IDRecord).arg(int(lNonInizializzare));
    }
    void SchedaValidate(ArrayDati&, bool& Annulla, uint8_t& nControllo) override
    {
        traccia << QStringLiteral("SchedaValidate %1").arg(nControllo);
        Annulla = lRifiutaValidazione;
    }
    void SelezioneValidate(long& IDRecord, bool& Annulla, int Operazione) override
    {
        traccia << QStringLiteral("SelezioneValidate %1 %2").arg(IDRecord).arg(Operazione);
        Annulla = lRifiutaSelezione;
    }
    void RefreshBrowse(long& IDRecord, QString cFaseScheda, bool Annulla, bool lNonInizializzare) override
    {
        traccia << QStringLiteral("RefreshBrowse %1 %2 %3 %4").arg(IDRecord).arg(cFaseScheda).arg(int(Annulla)).arg(int(lNonInizializzare));
    }
    void ElencoSeleziona(bool&, QString& cEsegueMenu) override
    {
        // As the company list does: the chosen company goes in line and the year list follows.
        traccia << "ElencoSeleziona";
        DittaInLinea().cDittaCodice = QStringLiteral("SCELTA");
        cEsegueMenu = QStringLiteral("ComandoDopoScelta");
    }

    kxExplorerBar* c() const { return kxExplorerBar1(); }

    QStringList traccia;
    bool lRifiutaValidazione = false;
    bool lRifiutaSelezione = false;
    QString cFallimento;
    std::function<void()> prima;
    std::function<void()> dopoEliminazione;
    int nSalvataggi = 0;
};

class Flusso : public ::testing::Test {
protected:
    void SetUp() override
    {
        Percorso(pProgramma, cartella.Percorso());
        ripristini.Sostituisci(frmProvaControllo::ImpostaDatabase, cartella.File("ProvaControllo"));
        principale = std::make_unique<QWidget>();
        principale->setObjectName("frmMain");
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return principale.get(); });
        ripristini.Dopo([] { kxExplorerBar::ImpostaEsecutoreRicerca({}); });
        ripristini.SostituisciValore(cDirittiAccesso(), QString());
        ripristini.SostituisciValore(Minimize().lOpzioneDaChiusura, false);
        DittaInLinea().cDittaCodice = QStringLiteral("ROSSI");
    }

    void TearDown() override
    {
        for (const QPointer<OspiteFlusso>& h : std::as_const(ospiti))
            delete h.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ripristini.Esegui();
        DittaInLinea().cDittaCodice.clear();
    }

    // A form shown with its page read; the list is on its last row.
    OspiteFlusso* Apri(bool lInizializza = true)
    {
        auto* h = new OspiteFlusso;
        ospiti << h;
        h->show();
        if (lInizializza)
            h->c()->DocumentoCompletato();
        h->traccia.clear();
        return h;
    }

    // The record of that Id opened on its card from the list.
    void ApriScheda(OspiteFlusso* h, long nId)
    {
        ASSERT_TRUE(h->c()->PosizionaRecord(nId));
        h->c()->Conferma();   // OK in the list of a form with cards opens the row
        ASSERT_EQ(h->c()->Visualizza(), vsScheda);
        h->traccia.clear();
    }

    static void Digita(QLineEdit* e, const QString& c)
    {
        e->setText(c);
        emit e->textEdited(c);
    }

    static void Tasto(QWidget* h, int nTasto, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        qvtest::TastoSulFuoco(h, nTasto, m);
    }

    static QString Descrizione(long nId)
    {
        const QString rs = QStringLiteral("rsVerifica");
        GuardiaRecordset g(rs);
        if (!ApriRecordsetParametri("dbProvaControllo", "SELECT Descrizione FROM ProvaControllo WHERE Id = ?",
                                    adOpenStatic, adLockOptimistic, rs, false, {qlonglong(nId)}))
            return "?";
        Recordset& r = colRecordset(rs);
        return r.RecordCount() == 0 ? QStringLiteral("<nessuna>") : r.Campo(0).toString();
    }

    static int Righe() { return qvtest::RigheProvaControllo(); }

    qvtest::CartellaProva cartella;
    qvtest::Ripristini ripristini;
    qvtest::RisposteMessaggi messaggi;
    qvtest::PompaProva pompa;
    std::unique_ptr<QWidget> principale;
    QList<QPointer<OspiteFlusso>> ospiti;
};

} // namespace

TEST_F(Flusso, ClosingAndConfirmingACardGiveTheHostTheirEventsInOrder)
{
    struct Caso {
        const char* nome;
        int nPulsante;          // 0 OK, 1 Close
        const char* cDigitato;  // nullptr: nothing typed
        QList<int> risposte;
        bool lRifiuta;          // the host refuses in SchedaValidate
        QStringList traccia;
        int nVista;
        const char* cSalvato;
        int nMessaggi;
    };
    const Caso casi[] = {
        {"close unmodified", 1, nullptr, {}, false, {"SchedaModificata 0", "SchedaAnnulla 10 0"}, vsElenco, "Prima voce", 0},
        {"close modified, yes", 1, "Nuova", {SI}, false,
         {"SchedaModificata 1", "SchedaValidate 255", "SchedaConferma 10", "RefreshBrowse 10 MODIFICA 0 0"}, vsElenco, "Nuova", 1},
        {"close modified, no", 1, "Nuova", {NO}, false, {"SchedaModificata 1", "SchedaAnnulla 10 0"}, vsElenco, "Prima voce", 1},
        {"close modified, cancel", 1, "Nuova", {ANNULLA}, false, {"SchedaModificata 1"}, vsScheda, "Prima voce", 1},
        {"OK unmodified still saves", 0, nullptr, {}, false,
         {"SchedaModificata 0", "SchedaValidate 255", "SchedaConferma 10", "RefreshBrowse 10 MODIFICA 0 0"}, vsElenco, "Prima voce", 0},
        {"OK modified", 0, "Nuova", {}, false,
         {"SchedaModificata 1", "SchedaValidate 255", "SchedaConferma 10", "RefreshBrowse 10 MODIFICA 0 0"}, vsElenco, "Nuova", 0},
        {"OK refused by the host", 0, "Nuova", {}, true, {"SchedaModificata 1", "SchedaValidate 255"}, vsScheda, "Prima voce", 0},
    };
    int nCaso = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        frmProvaControllo::ImpostaDatabase(cartella.File(QStringLiteral("Caso%1").arg(++nCaso)));
        qvtest::RisposteMessaggi risposte(caso.risposte);
        OspiteFlusso* h = Apri();
        ApriScheda(h, 10);
        h->lRifiutaValidazione = caso.lRifiuta;
        if (caso.cDigitato)
            Digita(h->txtDescrizione(), caso.cDigitato);
        (caso.nPulsante == 0 ? h->c()->ButtonOK() : h->c()->ButtonANNULLA())->click();
        EXPECT_EQ(h->traccia, caso.traccia);
        EXPECT_EQ(h->c()->Visualizza(), caso.nVista);
        EXPECT_EQ(Descrizione(10), caso.cSalvato);
        EXPECT_EQ(risposte.Quanti(), caso.nMessaggi);
        if (caso.nMessaggi == 1) {
            EXPECT_EQ(risposte.Mostrati().first().cMessaggio, DOMANDA);
            EXPECT_EQ(risposte.Mostrati().first().nStile, 35);
        }
        if (caso.nVista == vsElenco) {
            EXPECT_EQ(h->c()->IDRecord(), 10);   // the list is back on the record
        }
        delete h;
    }
}

TEST_F(Flusso, AFieldThatFailsKeepsTheCardOnItAndSavesNothing)
{
    OspiteFlusso* h = Apri();
    ApriScheda(h, 10);
    h->c()->ImpostaSchedaInput(1);
    Digita(h->txtCodice(), "");   // required
    h->c()->ButtonOK()->click();
    EXPECT_EQ(h->traccia, QStringList({"SchedaModificata 1"}));
    ASSERT_EQ(messaggi.Quanti(), 1);   // the descriptor's own message
    EXPECT_EQ(h->c()->Visualizza(), vsScheda);
    EXPECT_EQ(h->c()->SchedaInput(), 0);   // the card of the field comes to the front
    EXPECT_EQ(h->focusWidget(), h->txtCodice());
    EXPECT_TRUE(h->c()->ButtonOK()->isEnabled());
    EXPECT_FALSE(h->c()->ConfermaInCorso());
}

TEST_F(Flusso, TheLoadedRecordsHeadingShowsAmountsInEuroAndDatesDayFirst)
{
    OspiteFlusso* h = Apri();
    ApriScheda(h, 10);
    auto* barra = h->c()->findChild<QLabel*>("barTitle");
    EXPECT_EQ(barra->text().trimmed(), "A01 - Prima voce - Euro 1.234,50 - 15/03/2024");
    EXPECT_EQ(h->txtDescrizione()->text(), "Prima voce");
    EXPECT_EQ(h->c()->FaseScheda(), "MODIFICA");
    // A record without a date leaves no trailing separator; a negative amount keeps its sign
    // beside the number.
    h->c()->ButtonANNULLA()->click();
    ApriScheda(h, 20);
    EXPECT_EQ(barra->text().trimmed(), "B02 - Seconda voce - Euro 0,00");
    h->c()->ButtonANNULLA()->click();
    ApriScheda(h, 30);
    EXPECT_EQ(barra->text().trimmed(), "C03 - Terza voce - Euro -0,25 - 31/12/2023");
}

TEST_F(Flusso, DeletingFromTheListLeavesItOnTheFollowingRowOrTheNewLastOne)
{
    struct Caso {
        long nId;
        long nDopo;
    };
    for (const Caso& caso : {Caso{30, 20}, Caso{20, 30}}) {
        SCOPED_TRACE(caso.nId);
        frmProvaControllo::ImpostaDatabase(cartella.File(QStringLiteral("Elimina%1").arg(caso.nId)));
        qvtest::RisposteMessaggi risposte({SI});
        OspiteFlusso* h = Apri();
        ASSERT_TRUE(h->c()->PosizionaRecord(caso.nId));
        Tasto(h, Qt::Key_Delete);
        EXPECT_EQ(h->traccia, QStringList({QStringLiteral("SelezioneValidate %1 3").arg(caso.nId),
                                           QStringLiteral("SchedaElimina %1").arg(caso.nId), "RefreshBrowse 0 ELIMINA 0 0"}));
        EXPECT_EQ(Righe(), 2);
        EXPECT_EQ(h->c()->IDRecord(), caso.nDopo);
        EXPECT_EQ(h->dbgElenco()->currentIndex().row(), h->c()->ElencoDati()->RigaCorrente());
        EXPECT_EQ(h->c()->Visualizza(), vsElenco);
        delete h;
    }
}

TEST_F(Flusso, AListThatCannotBeReadAgainIsReported)
{
    qvtest::RisposteMessaggi risposte({SI});
    OspiteFlusso* h = Apri();
    ASSERT_TRUE(h->c()->PosizionaRecord(20));
    // The row goes, then the list's statement no longer runs.
    h->dopoEliminazione = [] { EseguiSQL("dbProvaControllo", "ALTER TABLE ProvaControllo DROP COLUMN Data"); };
    Tasto(h, Qt::Key_Delete);
    EXPECT_EQ(Righe(), 2);
    ASSERT_EQ(risposte.Quanti(), 2);
    EXPECT_TRUE(risposte.Testi()[1].startsWith("Errore nella lettura dell'elenco (")) << risposte.Testi()[1].toStdString();
    EXPECT_EQ(risposte.Mostrati()[1].nStile, msErrore);
    EXPECT_EQ(h->c()->Visualizza(), vsElenco);
}

TEST_F(Flusso, ADeletionCancelledFromACardKeepsItsChangesSavable)
{
    qvtest::RisposteMessaggi risposte({NO, SI});
    OspiteFlusso* h = Apri();
    ApriScheda(h, 10);
    h->c()->EliminaRecord();   // the page's Elimina on a card; the host's question answered No
    EXPECT_EQ(h->traccia, QStringList({"SchedaElimina 10", "RefreshBrowse 10 ELIMINA 1 0"}));
    EXPECT_EQ(h->c()->FaseScheda(), "MODIFICA");
    EXPECT_EQ(h->c()->Visualizza(), vsScheda);
    EXPECT_EQ(Righe(), 3);

    h->traccia.clear();
    Digita(h->txtDescrizione(), "Corretta");
    h->c()->ButtonANNULLA()->click();
    EXPECT_EQ(risposte.Testi().last(), DOMANDA);
    EXPECT_FALSE(risposte.Testi().contains(NON_ABILITATO));
    EXPECT_EQ(h->traccia, QStringList({"SchedaModificata 1", "SchedaValidate 255", "SchedaConferma 10",
                                       "RefreshBrowse 10 MODIFICA 0 0"}));
    EXPECT_EQ(Descrizione(10), "Corretta");
}

TEST_F(Flusso, NewRecordsFollowEachOtherUnlessAutomaticInsertIsOff)
{
    for (const bool lDisabilita : {false, true}) {
        SCOPED_TRACE(lDisabilita);
        frmProvaControllo::ImpostaDatabase(cartella.File(QStringLiteral("Nuovi%1").arg(int(lDisabilita))));
        OspiteFlusso* h = Apri();
        h->c()->DisabilitaAutoIns = lDisabilita;
        Tasto(h, Qt::Key_Insert);
        EXPECT_EQ(h->traccia, QStringList({"SchedaAggiungi", "SchedaAzzera Nuovo inserimento"}));
        EXPECT_EQ(h->c()->Visualizza(), vsScheda);
        EXPECT_EQ(h->c()->FaseScheda(), "AGGIUNGI");
        EXPECT_EQ(h->c()->Pagina().ModoScheda(), "EditMode1");
        EXPECT_TRUE(h->c()->AutoInserimento());

        h->traccia.clear();
        Digita(h->txtCodice(), "d04");
        Digita(h->txtDescrizione(), "Quarta voce");
        h->c()->ButtonOK()->click();
        ASSERT_EQ(Righe(), 4);
        const long nNuovo = h->c()->ElencoDati()->IdCorrente();
        EXPECT_GT(nNuovo, 30);
        EXPECT_EQ(Descrizione(nNuovo), "Quarta voce");
        QStringList attesa = {"SchedaModificata 1", "SchedaValidate 255", "SchedaConferma 0",
                              QStringLiteral("RefreshBrowse %1 AGGIUNGI 0 0").arg(nNuovo)};
        if (!lDisabilita) {
            attesa << "SchedaAggiungi" << "SchedaAzzera Nuovo inserimento";
            EXPECT_EQ(h->c()->Visualizza(), vsScheda);
            EXPECT_EQ(h->c()->IDRecord(), 0);
            EXPECT_EQ(h->txtCodice()->text(), "");
        } else {
            EXPECT_EQ(h->c()->Visualizza(), vsElenco);
            EXPECT_EQ(h->c()->IDRecord(), nNuovo);
            EXPECT_FALSE(h->c()->AutoInserimento());
        }
        EXPECT_EQ(h->traccia, attesa);
        delete h;
    }
}

TEST_F(Flusso, RefusedRightsStopTheOperationWithTheirMessage)
{
    cDirittiAccesso() = "0000";
    OspiteFlusso* h = Apri();
    // Add.
    Tasto(h, Qt::Key_Insert);
    EXPECT_TRUE(h->traccia.isEmpty());
    EXPECT_EQ(h->c()->Visualizza(), vsElenco);
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, NON_ABILITATO);
    EXPECT_EQ(messaggi.Mostrati().last().nStile, 64);
    EXPECT_EQ(messaggi.Mostrati().last().cTitolo, "Avviso");
    // Delete.
    ASSERT_TRUE(h->c()->PosizionaRecord(10));
    Tasto(h, Qt::Key_Delete);
    EXPECT_EQ(h->traccia, QStringList({"SelezioneValidate 10 3", "RefreshBrowse 0  1 0"}));
    EXPECT_EQ(messaggi.Quanti(), 2);
    EXPECT_EQ(Righe(), 3);
    // Modify: the card is left unsaved, after the message.
    ApriScheda(h, 10);
    Digita(h->txtDescrizione(), "Vietata");
    h->c()->ButtonANNULLA()->click();
    EXPECT_EQ(h->traccia, QStringList({"SchedaModificata 1", "SchedaAnnulla 10 0"}));
    EXPECT_EQ(messaggi.Testi().last(), NON_ABILITATO);
    EXPECT_EQ(Descrizione(10), "Prima voce");
    EXPECT_EQ(h->c()->Visualizza(), vsElenco);
}

TEST_F(Flusso, FormsFormAStack)
{
    OspiteFlusso* a = Apri();
    EXPECT_FALSE(principale->isEnabled());
    EXPECT_TRUE(a->isEnabled());
    OspiteFlusso* b = Apri();
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(b->c()->FormPrecedente(), a);
    b->c()->ButtonANNULLA()->click();   // Close in the list
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(principale->isEnabled());
    a->c()->ButtonANNULLA()->click();
    EXPECT_TRUE(principale->isEnabled());
    // A form destroyed without closing gives its form back too.
    OspiteFlusso* c = Apri();
    EXPECT_FALSE(principale->isEnabled());
    delete c;
    EXPECT_TRUE(principale->isEnabled());
}

TEST_F(Flusso, EachFormIsOwnedByTheWindowItDisabled)
{
    // The window manager keeps a form above its owner: a click on the disabled window below
    // does not hide the form. The forms here are made with no parent at all.
    principale->show();
    OspiteFlusso* a = Apri();
    OspiteFlusso* b = Apri();
    for (OspiteFlusso* f : {a, b}) {
        // A dialog's type, the only one whose owner reaches an X11 window manager, with the
        // title-bar buttons of the plain window it was made as.
        EXPECT_EQ(f->windowType(), Qt::Dialog);
        EXPECT_TRUE(f->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
        EXPECT_FALSE(f->windowFlags().testFlag(Qt::CustomizeWindowHint));
    }
    ASSERT_NE(a->windowHandle(), nullptr);
    ASSERT_NE(b->windowHandle(), nullptr);
    EXPECT_EQ(a->windowHandle()->transientParent(), principale->windowHandle());
    EXPECT_EQ(b->windowHandle()->transientParent(), a->windowHandle());
}

TEST_F(Flusso, TheDisabledWindowBelowGivesTheActivationBackToTheForm)
{
    // A click on the disabled window below makes the window manager activate it; the form on
    // top takes the activation back, so the keys reach the form and not a window that ignores
    // them. Once the form is gone the window below keeps it.
    principale->show();
    QPointer<OspiteFlusso> a = Apri();
    QWidget altra;   // the activation starts somewhere else
    altra.show();
    altra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
    const auto clic = [&] {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(principale.get(), &e);
    };
    clic();
    EXPECT_TRUE(QTest::qWaitForWindowActive(a));
    a->close();
    ASSERT_TRUE(principale->isEnabled());
    altra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
    clic();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &altra);
}

TEST_F(Flusso, AClickOnTheDisabledWindowBelowLeavesTheFieldAsItWas)
{
    // The user is in a field of the card with an exit check; a stray click on the disabled window
    // below makes the window manager activate that window. Nothing leaves the field: no check
    // runs, and the keys typed next reach the field. Another window of the program taking the
    // activation is a real exit, and the check runs.
    principale->show();
    QPointer<OspiteFlusso> a = Apri();
    ApriScheda(a, 10);
    ASSERT_FALSE(principale->isEnabled());
    a->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    QLineEdit* e = a->txtDescrizione();
    e->setFocus(Qt::MouseFocusReason);
    e->setText(QString());
    int nControlli = 0;
    QObject::connect(e, &QLineEdit::editingFinished, e, [&] { ++nControlli; });
    for (int i = 0; i < 4; ++i) {
        principale->activateWindow();
        QTest::qWait(20);
        ASSERT_TRUE(QTest::qWaitForWindowActive(a)) << i;
        EXPECT_EQ(nControlli, 0) << i;
        EXPECT_EQ(QApplication::focusWidget(), e) << i;
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("COPIA"));
    EXPECT_EQ(e->text(), QStringLiteral("COPIA"));

    QWidget altra;
    altra.show();
    altra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
    EXPECT_EQ(nControlli, 1);
}

TEST_F(Flusso, AMenuCommandOfThePageClosesTheFormAndThenRuns)
{
    QStringList eseguiti;
    QPointer<OspiteFlusso> h = Apri();
    RegistraComando("ComandoProva", [&] {
        eseguiti << QStringLiteral("ComandoProva %1 %2").arg(h && h->isVisible() ? "aperta" : "chiusa").arg(int(Minimize().lOpzioneDaChiusura));
    });
    // On a modified card the save question comes first; Cancel keeps the form and runs nothing.
    ApriScheda(h, 10);
    Digita(h->txtDescrizione(), "Prima della chiusura");
    messaggi.Aggiungi(ANNULLA);
    h->c()->HTMLMenu()->ImpostaTitolo("#MNU:ComandoProva_2");
    EXPECT_TRUE(eseguiti.isEmpty());
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->c()->MenuUscita(), "");
    // Yes saves, unloads, then runs the command; the main window stays disabled for the
    // command's form.
    messaggi.Aggiungi(SI);
    h->c()->HTMLMenu()->ImpostaTitolo("#MNU:ComandoProva_2");
    EXPECT_EQ(eseguiti, QStringList({"ComandoProva chiusa 1"}));
    EXPECT_EQ(Descrizione(10), "Prima della chiusura");
    EXPECT_FALSE(principale->isEnabled());
    RegistraComando("ComandoProva", {});
}

TEST_F(Flusso, APickerReturnsCodeAndDescriptionAndLeavesTheCompanyAlone)
{
    QWidget chiamante;
    auto* txtCodice = new QLineEdit(&chiamante);
    auto* etcDescrizione = new QLabel(&chiamante);
    etcDescrizione->hide();
    QStringList eseguiti;
    RegistraComando("ComandoDopoScelta", [&] { eseguiti << "ComandoDopoScelta"; });

    // Chosen: the search text of the field finds the row.
    txtCodice->setText("b");
    bool lVisibileDopo = true;
    kxExplorerBar::ImpostaEsecutoreRicerca([&](QWidget* f) {
        auto* p = static_cast<OspiteFlusso*>(f);
        p->c()->DocumentoCompletato();
        EXPECT_EQ(p->c()->ButtonOK()->text(), "&Seleziona");
        EXPECT_TRUE(p->c()->ButtonOK()->isVisibleTo(p));
        EXPECT_EQ(p->c()->Pagina().TestoRicerca(), "b");
        p->c()->Conferma();
        lVisibileDopo = p->isVisible();
    });
    OspiteFlusso* p = Apri(false);
    EXPECT_EQ(p->c()->Ricerca(1, txtCodice, etcDescrizione), 20);
    EXPECT_FALSE(lVisibileDopo);   // the picker hides; Ricerca unloads it
    EXPECT_EQ(txtCodice->text(), "B02");
    EXPECT_EQ(etcDescrizione->text(), "Seconda voce");
    EXPECT_FALSE(etcDescrizione->isHidden());
    EXPECT_EQ(etcDescrizione->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_FALSE(p->traccia.contains("ElencoSeleziona"));
    EXPECT_EQ(DittaInLinea().cDittaCodice, "ROSSI");
    EXPECT_TRUE(eseguiti.isEmpty());
    EXPECT_TRUE(principale->isEnabled());

    // Closed without choosing: nothing changes, the label hides, the field takes the focus.
    kxExplorerBar::ImpostaEsecutoreRicerca([](QWidget* f) {
        auto* p = static_cast<OspiteFlusso*>(f);
        p->c()->DocumentoCompletato();
        p->c()->ButtonANNULLA()->click();
    });
    OspiteFlusso* q = Apri(false);
    EXPECT_EQ(q->c()->Ricerca(1, txtCodice, etcDescrizione, true), 0);
    EXPECT_EQ(txtCodice->text(), "B02");
    EXPECT_TRUE(etcDescrizione->isHidden());
    EXPECT_EQ(chiamante.focusWidget(), txtCodice);

    // A picker whose window is destroyed while open chose nothing.
    etcDescrizione->show();
    kxExplorerBar::ImpostaEsecutoreRicerca([](QWidget* f) {
        static_cast<OspiteFlusso*>(f)->c()->DocumentoCompletato();
        delete f;
    });
    OspiteFlusso* r = Apri(false);
    EXPECT_EQ(r->c()->Ricerca(1, txtCodice, etcDescrizione, true), 0);
    EXPECT_EQ(txtCodice->text(), "B02");
    EXPECT_TRUE(etcDescrizione->isHidden());
    EXPECT_TRUE(principale->isEnabled());
    RegistraComando("ComandoDopoScelta", {});
}

TEST_F(Flusso, AFailedSaveKeepsTheCardAndTheUsersValues)
{
    // The host reports the failure.
    {
        OspiteFlusso* h = Apri();
        ApriScheda(h, 10);
        h->cFallimento = "Disco pieno";
        Digita(h->txtDescrizione(), "Non salvata");
        h->c()->ButtonOK()->click();
        ASSERT_EQ(messaggi.Quanti(), 1);
        EXPECT_EQ(messaggi.Testi().last(), "Errore nel salvataggio dei dati (Disco pieno)");
        EXPECT_EQ(messaggi.Mostrati().last().nStile, 16);
        EXPECT_EQ(h->c()->Visualizza(), vsScheda);
        EXPECT_EQ(h->txtDescrizione()->text(), "Non salvata");
        EXPECT_TRUE(h->c()->ButtonOK()->isEnabled());
        // Closing the window asks, and a failing save keeps it open.
        messaggi.Aggiungi(SI);
        EXPECT_FALSE(h->close());
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(messaggi.Testi().last(), "Errore nel salvataggio dei dati (Disco pieno)");
        EXPECT_EQ(Descrizione(10), "Prima voce");
        h->cFallimento.clear();
        h->c()->ButtonOK()->click();
        EXPECT_EQ(Descrizione(10), "Non salvata");
    }
    // The data layer refuses a text longer than its column.
    {
        OspiteFlusso* h = Apri();
        ApriScheda(h, 20);
        h->c()->aDati(1).ImpostaLunghezzaMassima(100);
        const QString lunga(80, u'x');
        Digita(h->txtDescrizione(), lunga);
        h->c()->ButtonOK()->click();
        ASSERT_TRUE(messaggi.Testi().last().startsWith("Errore nel salvataggio dei dati ("));
        EXPECT_GT(messaggi.Testi().last().size(), QString("Errore nel salvataggio dei dati ()").size());
        EXPECT_EQ(h->c()->Visualizza(), vsScheda);
        EXPECT_EQ(h->txtDescrizione()->text(), lunga);
        EXPECT_EQ(Descrizione(20), "Seconda voce");
        EXPECT_FALSE(h->traccia.contains(QStringLiteral("RefreshBrowse 20 MODIFICA 0 0")));
    }
}

TEST_F(Flusso, OnlyTheFieldsOfCardsTheUserCanReachAreValidated)
{
    OspiteFlusso* h = Apri();
    h->c()->aDati(2).ImpostaObbligatorio(true);   // Note, on card 2
    h->c()->NascondiSchedaInput(2);
    ApriScheda(h, 10);
    Digita(h->txtDescrizione(), "Con la scheda 2 nascosta");
    h->c()->ButtonOK()->click();
    EXPECT_EQ(messaggi.Quanti(), 0);
    EXPECT_EQ(Descrizione(10), "Con la scheda 2 nascosta");

    // Shown again, its empty required field stops the save and comes to the front.
    h->c()->MostraSchedaInput(2);
    ApriScheda(h, 10);
    h->c()->ButtonOK()->click();
    EXPECT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(h->c()->SchedaInput(), 1);
    EXPECT_EQ(h->focusWidget(), h->txtNote());

    // A field in a part of its card that the form hid does not count either.
    h->txtNote()->hide();
    h->c()->ButtonOK()->click();
    EXPECT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(h->c()->Visualizza(), vsElenco);
}

TEST_F(Flusso, OKPressedAgainWhileSavingSavesOnce)
{
    OspiteFlusso* h = Apri();
    ApriScheda(h, 10);
    Digita(h->txtDescrizione(), "Una volta");
    int nRientri = 0;
    h->prima = [&] {
        // Clicks let through while the host saves (a wait window pumping messages).
        ++nRientri;
        h->c()->Conferma();
        Tasto(h, Qt::Key_F10);
        Tasto(h, Qt::Key_Escape);
        EXPECT_FALSE(h->close());
    };
    h->c()->ButtonOK()->click();
    EXPECT_EQ(nRientri, 1);
    EXPECT_EQ(h->nSalvataggi, 1);
    EXPECT_EQ(h->c()->Visualizza(), vsElenco);
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(h->c()->ConfermaInCorso());
    EXPECT_EQ(Descrizione(10), "Una volta");
}

TEST_F(Flusso, OpeningARecordOrANewOneBeforeThePageIsReady)
{
    // A record by its Id.
    OspiteFlusso* h = Apri(false);
    h->c()->ModificaScheda(30, 0, true, 1);
    h->c()->DocumentoCompletato();
    EXPECT_EQ(h->traccia, QStringList({"SelezioneValidate 30 2", "SelezioneValidate 30 2", "SchedaCarica 30 2"}));
    EXPECT_EQ(h->c()->SchedaInput(), 1);
    // OK on a form opened for one record unloads it instead of showing the list.
    h->c()->ButtonOK()->click();
    EXPECT_FALSE(h->isVisible());

    // A new record for one insertion only.
    OspiteFlusso* n = Apri(false);
    n->c()->AggiungiScheda(true);
    n->c()->DocumentoCompletato();
    EXPECT_EQ(n->c()->FaseScheda(), "AGGIUNGI");
    EXPECT_EQ(n->c()->IDApertura(), NUOVO_RECORD);
    Digita(n->txtCodice(), "E05");
    n->c()->ButtonOK()->click();
    EXPECT_EQ(Righe(), 4);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(Flusso, KeysOfTheForm)
{
    OspiteFlusso* h = Apri();
    ASSERT_TRUE(h->c()->PosizionaRecord(20));
    // Enter in the list opens the row.
    h->dbgElenco()->setFocus();
    Tasto(h, Qt::Key_Return);
    EXPECT_EQ(h->c()->Visualizza(), vsScheda);
    EXPECT_EQ(h->c()->IDRecord(), 20);
    // PageDown shows the next card; Ctrl+PageDown the next record.
    Tasto(h, Qt::Key_PageDown);
    EXPECT_EQ(h->c()->SchedaInput(), 1);
    Tasto(h, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(h->c()->IDRecord(), 30);
    EXPECT_EQ(h->c()->SchedaInput(), 1);
    // From the last row the card stays.
    Tasto(h, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(h->c()->IDRecord(), 30);
    // One Esc is swallowed while DisabilitaTastoESC is set; the next closes the card.
    h->c()->DisabilitaTastoESC = true;
    Tasto(h, Qt::Key_Escape);
    EXPECT_EQ(h->c()->Visualizza(), vsScheda);
    EXPECT_FALSE(h->c()->DisabilitaTastoESC);
    Tasto(h, Qt::Key_Escape);
    EXPECT_EQ(h->c()->Visualizza(), vsElenco);
    // Home and End in the list.
    h->dbgElenco()->setFocus();
    QKeyEvent inizio(QEvent::KeyRelease, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(h->dbgElenco(), &inizio);
    EXPECT_EQ(h->c()->IDRecord(), 10);
    QKeyEvent fine(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(h->dbgElenco(), &fine);
    EXPECT_EQ(h->c()->IDRecord(), 30);
    // F10 on a card confirms.
    ApriScheda(h, 10);
    Digita(h->txtDescrizione(), "Con F10");
    Tasto(h, Qt::Key_F10);
    EXPECT_EQ(Descrizione(10), "Con F10");
}

TEST_F(Flusso, TheFieldsDecodeRuleRunsWhenTheCardIsConfirmed)
{
    OspiteFlusso* h = Apri();
    ApriScheda(h, 10);
    auto* etichetta = new QLabel(h);
    // The code must name another row of the same table: an unknown one is refused.
    h->c()->aDati(0).ImpostaDecodifica({QStringLiteral("VerificaCodice"), QStringLiteral("dbProvaControllo"),
                                        QStringLiteral("SELECT Descrizione FROM ProvaControllo WHERE Codice=@VALORE"),
                                        QVariant::fromValue(etichetta), QStringLiteral("Descrizione")});
    Digita(h->txtCodice(), "ZZZ'9");
    h->c()->ButtonOK()->click();
    EXPECT_EQ(h->c()->Visualizza(), vsScheda);
    EXPECT_FALSE(h->traccia.contains("SchedaConferma"));
    EXPECT_EQ(h->focusWidget(), h->txtCodice());
    EXPECT_EQ(etichetta->text(), "**** Codice inesistente! ****");

    Digita(h->txtCodice(), "B02");
    h->c()->ButtonOK()->click();
    EXPECT_EQ(etichetta->text(), "Seconda voce");
    EXPECT_NE(h->c()->Visualizza(), vsScheda);
}
