// The title commands of the menu page on the test host form: what each kind and word runs (the
// host's MenuComando first), the host's veto, the words a Stampa command sends through the
// card first, and the macro and variable words sent back to the page.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/frmProvaControllo.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGuidaPagina.h"
#include "framework/kxPannelloMenu.h"
#include "platform/ApriDocumento.h"
#include "shell/kxMinimize.h"
#include "shell/kxTabellaComandi.h"
#include "supporto_prova.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

#include <functional>

using namespace qv;

namespace {

// A test host form that writes each callback it receives into eventi as one line of text. It
// answers the explorer bar's questions from two flags: lVeto cancels menu commands and lRifiuta
// refuses card validation. The tests compare these lines to see which callbacks ran, and in what
// order.
class OspiteComandi : public frmProvaControllo {
public:
    // Logged before the veto is applied, so even a cancelled command leaves one line. Its format,
    // for example "MenuComando 2 Scheda 2", is the text every case expects as the first event.
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override
    {
        eventi << QStringLiteral("MenuComando %1 %2 %3").arg(nTipo).arg(cComando).arg(nScheda);
        AnnullaComando = lVeto;
    }
    void SchedaVisualizza(ArrayDati&, int& nTipo, uint8_t& nScheda) override
    {
        eventi << QStringLiteral("SchedaVisualizza %1 %2").arg(nTipo).arg(nScheda);
    }
    void CampoRicercaFocus() override { eventi << "CampoRicercaFocus"; }
    void CampoRicercaLostFocus() override { eventi << "CampoRicercaLostFocus"; }
    // Calls the base class after logging, so the record is really stored and the card can close
    // normally.
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override
    {
        eventi << QStringLiteral("SchedaConferma %1").arg(IDRecord);
        frmProvaControllo::SchedaConferma(aDati, IDRecord, Annulla, cErrore);
    }
    // Only logs. The test needs no more than the fact that the card was left without saving, and
    // for which record.
    void SchedaAnnulla(ArrayDati&, long& IDRecord, bool) override
    {
        eventi << QStringLiteral("SchedaAnnulla %1").arg(IDRecord);
    }
    // Setting Annulla from lRifiuta is what keeps the card open in the "non valida: resta" case of
    // StampaLeavesTheCardFirst.
    void SchedaValidate(ArrayDati&, bool& Annulla, uint8_t&) override { Annulla = lRifiuta; }
    void Stampa(uint8_t& nScheda) override { eventi << QStringLiteral("Stampa %1").arg(nScheda); }

    kxExplorerBar* c() const { return kxExplorerBar1(); }

    QStringList eventi;
    bool lVeto = false;
    bool lRifiuta = false;
};

// Where Apri leaves a new host: on the list, or on the card of record 20.
enum Partenza { Elenco, Scheda };

class ComandiPagina : public ::testing::Test {
protected:
    // Points the program folder at a temporary folder and swaps in that folder's database. It also
    // supplies a base window and clears the global parameter. Each swap goes through ripristini,
    // so TearDown can undo them.
    void SetUp() override
    {
        Percorso(pProgramma, cartella.Percorso());
        ripristini.Sostituisci(frmProvaControllo::ImpostaDatabase, cartella.File("ProvaControllo"));
        principale = std::make_unique<QWidget>();
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return principale.get(); });
        ImpostaParametro(QString());
        ripristini.SostituisciValore(Minimize().lOpzioneDaChiusura, false);
    }
    // Hosts that a case already deleted read as null through their QPointer, so each one is
    // deleted at most once. Deferred deletes are flushed before the substitutions are undone, so
    // no widget is destroyed after the base window it relied on has been restored.
    void TearDown() override
    {
        for (const QPointer<OspiteComandi>& h : std::as_const(ospiti))
            delete h.data();
        delete FinestraGuida();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ripristini.Esegui();
        ImpostaParametro(QString());
    }

    // A form with its page read: on the list (last row) or on the card of record 20.
    OspiteComandi* Apri(Partenza p = Elenco)
    {
        // Every host is recorded in ospiti, so TearDown can delete any host a failing assertion
        // left behind.
        auto* h = new OspiteComandi;
        ospiti << h;
        h->show();
        // The page is read only after DocumentoCompletato. Before that call the menu titles have
        // nothing to act on.
        h->c()->DocumentoCompletato();
        if (p == Scheda) {
            EXPECT_TRUE(h->c()->PosizionaRecord(20));
            // Confirming on the list opens the card of the positioned record. Record 20 is the
            // middle one of the three rows the table holds.
            h->c()->Conferma();
            EXPECT_EQ(h->c()->Visualizza(), vsScheda);
        }
        // Callbacks raised while opening are cleared, so each test sees only the events its own
        // command causes.
        h->eventi.clear();
        return h;
    }

    // The shipped page copied to the program folder with texts replaced.
    void Pagina(const QList<std::pair<QString, QString>>& sostituzioni)
    {
        QFile f(QStringLiteral(":/Menu/mnuProvaControllo.HTM"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString t = QString::fromUtf8(f.readAll());
        // Each replaced text must be present. If the shipped page changes, the test fails here and
        // does not go on silently with an unmodified page. Because ASSERT only returns from this
        // helper, the calling test still runs on.
        for (const auto& [da, a] : sostituzioni) {
            ASSERT_TRUE(t.contains(da)) << da.toStdString();
            t.replace(da, a);
        }
        cartella.Scrivi("Menu/mnuProvaControllo.HTM", t.toUtf8());
    }

    // The count is read straight from the table through the data layer, independently of what the
    // form shows.
    static int Righe() { return qvtest::RigheProvaControllo(); }

    qvtest::CartellaProva cartella;
    qvtest::Ripristini ripristini;
    qvtest::RisposteMessaggi messaggi;
    qvtest::PompaProva pompa;
    std::unique_ptr<QWidget> principale;
    QList<QPointer<OspiteComandi>> ospiti;
};

TEST_F(ComandiPagina, EachTitleRaisesMenuComandoAndRunsItsCommand)
{
    // Written under Guida so the help cases can find one HTML page and one non-HTML file in the
    // program folder.
    cartella.Scrivi("Guida/ProvaControllo.HTM", "<html><body><h1>Guida della prova</h1></body></html>");
    cartella.Scrivi("Guida/Manuale.pdf", "%PDF-1.4");
    QStringList eseguiti;
    QPointer<OspiteComandi> corrente;
    // Records whether the host is still visible at the moment the command runs. The #MNU case uses
    // this to prove the command ran only after the form unloaded.
    RegistraComando("ComandoProva", [&] {
        eseguiti << QStringLiteral("ComandoProva %1").arg(corrente && corrente->isVisible() ? "aperta" : "chiusa");
    });

    // One row per menu title: where to start, the MenuComando line expected, a setup step and the
    // checks.
    struct Caso {
        const char* cTitolo;
        Partenza partenza;
        const char* cMenuComando;   // empty: no event
        std::function<void(OspiteComandi*)> prima;
        std::function<void(OspiteComandi*, const ApritoreProva&)> verifica;
    };
    const auto nulla = [](OspiteComandi*) {};
    // Records 10, 20 and 30 have codes ending in 01, 02 and 03. So Precedente from 20 lands on 10,
    // and Successivo lands on "C03".
    const Caso casi[] = {
        {"#CMD:Aggiungi", Elenco, "MenuComando 2 Aggiungi 0", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_EQ(h->c()->Visualizza(), vsScheda);
             EXPECT_EQ(h->c()->FaseScheda(), "AGGIUNGI");
         }},
        {"#CMD:Modifica", Elenco, "MenuComando 2 Modifica 0", [](OspiteComandi* h) { h->c()->PosizionaRecord(20); },
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_EQ(h->c()->Visualizza(), vsScheda);
             EXPECT_EQ(h->c()->IDRecord(), 20);
             EXPECT_EQ(h->txtCodice()->text(), "B02");
         }},
        {"#CMD:Seleziona", Elenco, "MenuComando 2 Seleziona 0", [](OspiteComandi* h) { h->c()->PosizionaRecord(10); },
         [](OspiteComandi* h, const ApritoreProva&) { EXPECT_EQ(h->c()->IDRecord(), 10); }},
        // The kind in lower case still counts; the digit names card 2.
        {"#cmd:Scheda2", Scheda, "MenuComando 2 Scheda 2", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             // The word's digit counts from one and SchedaInput counts from zero: "Scheda2"
             // selects index 1.
             EXPECT_EQ(h->c()->SchedaInput(), 1);
             EXPECT_TRUE(h->eventi.contains("SchedaVisualizza 2 1"));
         }},
        // Words are compared exactly; a word without its digit, or naming a card the page does
        // not have, does nothing.
        {"#CMD:scheda2", Scheda, "MenuComando 2 scheda 2", nulla,
         [](OspiteComandi* h, const ApritoreProva&) { EXPECT_EQ(h->c()->SchedaInput(), 0); }},
        {"#CMD:Scheda", Scheda, "MenuComando 2 Scheda 0", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_EQ(h->c()->SchedaInput(), 0);
             EXPECT_EQ(h->c()->Visualizza(), vsScheda);
         }},
        {"#CMD:Scheda7", Scheda, "MenuComando 2 Scheda 7", nulla,
         [](OspiteComandi* h, const ApritoreProva&) { EXPECT_EQ(h->c()->SchedaInput(), 0); }},
        {"#CMD:Stampa3", Scheda, "MenuComando 2 Stampa 3", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_EQ(h->c()->Visualizza(), vsScheda);
             EXPECT_FALSE(h->eventi.join(' ').contains("Stampa 2"));
         }},
        {"#CMD:Stampa", Elenco, "MenuComando 2 Stampa 0", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_EQ(h->c()->Visualizza(), vsElenco);
             // A Stampa without a digit leaves the list as it is. SchedaStampa keeps 255, the
             // value seen when no print card is chosen.
             EXPECT_EQ(h->c()->SchedaStampa(), 255);
         }},
        {"#CMD:Ordine", Elenco, "MenuComando 2 Ordine 0", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_FALSE(h->c()->RicercaAttiva());
             EXPECT_TRUE(h->c()->Pagina().SezioneAperta("Dettagli"));
             EXPECT_EQ(h->c()->ElencoDati()->Ordine(), "Codice");
         }},
        {"#CMD:Precedente", Scheda, "MenuComando 2 Precedente 0", nulla,
         [](OspiteComandi* h, const ApritoreProva&) { EXPECT_EQ(h->c()->IDRecord(), 10); }},
        {"#CMD:Successivo", Scheda, "MenuComando 2 Successivo 0", nulla,
         [](OspiteComandi* h, const ApritoreProva&) { EXPECT_EQ(h->txtCodice()->text(), "C03"); }},
        {"#CMD:Stampa1", Elenco, "MenuComando 2 Stampa 1", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             // "Stampa1" opens print card index 0, and the OK button turns into "&Stampa".
             EXPECT_EQ(h->c()->Visualizza(), vsStampa);
             EXPECT_EQ(h->c()->SchedaStampa(), 0);
             EXPECT_EQ(h->c()->ButtonOK()->text(), "&Stampa");
         }},
        {"#CMD:Ordine2", Elenco, "MenuComando 2 Ordine 2", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_TRUE(h->c()->RicercaAttiva());
             EXPECT_TRUE(h->c()->Pagina().SezioneAperta("Dettagli"));   // the panel does not move
             EXPECT_TRUE(h->eventi.contains("CampoRicercaFocus"));
             EXPECT_EQ(h->c()->ElencoDati()->Ordine(), "Descrizione, Codice");
         }},
        {"#CMD:Ricerca", Elenco, "MenuComando 2 Ricerca 0",
         [](OspiteComandi* h) { h->c()->Pagina().ImpostaValore("txtRicerca", "b"); },
         [](OspiteComandi* h, const ApritoreProva&) { EXPECT_EQ(h->c()->IDRecord(), 20); }},
        {"#CMD:Filtro", Elenco, "MenuComando 2 Filtro 0",
         [](OspiteComandi* h) {
             h->c()->Pagina().ImpostaValore("txtRicerca", "C0");
             h->c()->Pagina().ImpostaSelezionato("chkFiltro", true);
         },
         [](OspiteComandi* h, const ApritoreProva&) {
             // With the filter ticked, "C0" leaves only the row coded "C03", whose ID is 30.
             EXPECT_EQ(h->c()->ElencoDati()->NumeroRighe(), 1);
             EXPECT_EQ(h->c()->IDRecord(), 30);
         }},
        {"#CMD:RicercaFocus", Elenco, "MenuComando 2 RicercaFocus 0", nulla,
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_TRUE(h->c()->RicercaAttiva());
             EXPECT_TRUE(h->c()->Pagina().SezioneAperta("Dettagli"));
             EXPECT_EQ(h->c()->IDRecord(), 10);   // the list goes to its first row
             EXPECT_EQ(h->eventi.last(), "CampoRicercaFocus");
         }},
        {"#CMD:RicercaBlur", Elenco, "MenuComando 2 RicercaBlur 0",
         [](OspiteComandi* h) { h->c()->ChiudiSezione("Dettagli"); },
         [](OspiteComandi* h, const ApritoreProva&) {
             EXPECT_FALSE(h->c()->RicercaAttiva());
             EXPECT_FALSE(h->c()->Pagina().SezioneAperta("Dettagli"));   // as the user left it
             EXPECT_EQ(h->eventi.last(), "CampoRicercaLostFocus");
         }},
        // A help page of the program folder in the help window; another kind of file through
        // its own program.
        {"#HLP:ProvaControllo.HTM", Elenco, "MenuComando 1 ProvaControllo.HTM 0", nulla,
         [](OspiteComandi*, const ApritoreProva& a) {
             // An HTML help page goes to the internal help window. The opener gets no request.
             ASSERT_NE(FinestraGuida(), nullptr);
             EXPECT_TRUE(FinestraGuida()->isVisible());
             EXPECT_TRUE(FinestraGuida()->toPlainText().contains("Guida della prova"));
             EXPECT_TRUE(a.Richieste().isEmpty());
         }},
        {"#HLP:manuale.PDF", Elenco, "MenuComando 1 manuale.PDF 0", nulla,
         [this](OspiteComandi*, const ApritoreProva& a) {
             // The title spells the name "manuale.PDF", yet the expected request is the file as
             // written on disk, "Manuale.pdf".
             EXPECT_EQ(a.Richieste(), QStringList({cartella.File("Guida/Manuale.pdf")}));
         }},
        {"#WEB:https://www.registroimprese.example/", Elenco, "MenuComando 3 https://www.registroimprese.example/ 0", nulla,
         [](OspiteComandi*, const ApritoreProva& a) {
             EXPECT_EQ(a.Richieste(), QStringList({"https://www.registroimprese.example/"}));
         }},
        // A host command let through: a document to open, or a command word.
        {"#DOC:/srv/documenti/Statuto.pdf", Elenco, "MenuComando 4 /srv/documenti/Statuto.pdf 0", nulla,
         [](OspiteComandi*, const ApritoreProva& a) {
             EXPECT_EQ(a.Richieste(), QStringList({"/srv/documenti/Statuto.pdf"}));
         }},
        {"#DOC:Aggiungi", Elenco, "MenuComando 4 Aggiungi 0", nulla,
         [](OspiteComandi* h, const ApritoreProva& a) {
             EXPECT_EQ(h->c()->FaseScheda(), "AGGIUNGI");
             EXPECT_TRUE(a.Richieste().isEmpty());
         }},
        // A main-menu key with its number runs once the form has unloaded.
        {"#MNU:ComandoProva_3", Scheda, "MenuComando 0 ComandoProva_3 0", nulla,
         [&eseguiti](OspiteComandi* h, const ApritoreProva&) {
             // The form is hidden and the registered command saw it as closed. So the main-menu
             // key ran after the unload, not during it.
             EXPECT_FALSE(h->isVisible());
             EXPECT_EQ(eseguiti, QStringList({"ComandoProva chiusa"}));
         }},
        {"Nessun comando", Elenco, "", nulla,
         [](OspiteComandi* h, const ApritoreProva&) { EXPECT_EQ(h->c()->Visualizza(), vsElenco); }},
    };
    // Each case gets a new opener and a new host. Requests, callbacks and the position of one case
    // cannot leak into the next.
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cTitolo);
        ApritoreProva apritore;
        eseguiti.clear();
        OspiteComandi* h = Apri(caso.partenza);
        corrente = h;
        // Runs before the events are cleared, so whatever the setup step raises is not counted as
        // part of the command.
        caso.prima(h);
        h->eventi.clear();
        // Setting the title is what triggers the command. It is the same path a click on the page
        // takes.
        h->c()->HTMLMenu()->ImpostaTitolo(QString::fromUtf8(caso.cTitolo));
        // An empty expected string means the title holds no command, so no callback at all may
        // appear.
        if (*caso.cMenuComando)
            EXPECT_EQ(h->eventi.value(0), caso.cMenuComando);
        else
            EXPECT_TRUE(h->eventi.isEmpty());
        caso.verifica(h, apritore);
        // No case may show a message. Any text that was shown is printed to explain the failure.
        EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(" | ").toStdString();
        // Deleting here turns the QPointer in ospiti to null, so TearDown skips this host.
        delete h;
    }
    // Registering an empty function removes the command, so it does not outlive this test's
    // captured locals.
    RegistraComando("ComandoProva", {});
}

TEST_F(ComandiPagina, DeleteHelpAndDocumentFailuresAreReported)
{
    OspiteComandi* h = Apri();
    ASSERT_TRUE(h->c()->PosizionaRecord(20));
    // The queued Yes answers the deletion question. Without it the row would stay.
    messaggi.Aggiungi(mrSI);
    h->c()->HTMLMenu()->ImpostaTitolo("#CMD:Elimina");
    // The table drops from three rows to two, and record 20 can no longer be positioned.
    EXPECT_EQ(Righe(), 2);
    EXPECT_FALSE(h->c()->PosizionaRecord(20));

    // A failing opener that gives no reason: the expected message ends after the quoted address,
    // with no explanation appended.
    ApritoreProva apritore(false);
    h->c()->HTMLMenu()->ImpostaTitolo("#HLP:Assente.HTM");
    h->c()->HTMLMenu()->ImpostaTitolo("#WEB:https://www.quorvel.example/");
    EXPECT_EQ(messaggi.Testi(), QStringList({"Eliminare la voce selezionata?",
                                             "Pagina della guida non disponibile (Assente.HTM).",
                                             "Impossibile aprire 'https://www.quorvel.example/'."}));
}

// F1 and the Guida button show the form's help page, or say that there is none; an opener
// that fails says why.
TEST_F(ComandiPagina, HelpKeyAndButtonShowTheFormsPage)
{
    cartella.Scrivi("Guida/ProvaControllo.HTM", "<html><body><h1>Guida della prova</h1></body></html>");
    OspiteComandi* h = Apri();
    // Both routes must open the same page: F1 sent to the focused widget, and the Guida button.
    for (const bool lTasto : {true, false}) {
        SCOPED_TRACE(lTasto ? "F1" : "Guida");
        if (lTasto) {
            QKeyEvent premuto(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QKeyEvent rilasciato(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
            QWidget* fuoco = h->focusWidget() ? h->focusWidget() : h;
            QCoreApplication::sendEvent(fuoco, &premuto);
            QCoreApplication::sendEvent(fuoco, &rilasciato);
        } else {
            h->findChild<QPushButton*>("cmdButton_2")->click();
        }
        ASSERT_NE(FinestraGuida(), nullptr);
        EXPECT_TRUE(FinestraGuida()->toPlainText().contains("Guida della prova"));
        // The window is deleted so the next round must create a new one and cannot pass on the
        // previous one.
        delete FinestraGuida();
    }
    EXPECT_EQ(messaggi.Quanti(), 0);

    // With the page gone, the button has to report it by name and not open an empty window.
    QFile::remove(cartella.File("Guida/ProvaControllo.HTM"));
    h->findChild<QPushButton*>("cmdButton_2")->click();
    ApritoreProva apritore(false, QStringLiteral("nessun programma installato sa aprirlo"));
    h->c()->HTMLMenu()->ImpostaTitolo("#WEB:https://www.quorvel.example/");
    EXPECT_EQ(messaggi.Testi(), QStringList({"Pagina della guida non disponibile (ProvaControllo.HTM).",
                                             "Impossibile aprire 'https://www.quorvel.example/': nessun programma "
                                             "installato sa aprirlo."}));
}

TEST_F(ComandiPagina, AVetoedCommandRunsNothingNotEvenTheMacroRefresh)
{
    // Raises the macro count from 4 to 5 and adds Tipo_1, so the page has a macro tied to the
    // parameter Tipo.
    Pagina({{"<span id=\"TotaleMacro\">4</span>", "<span id=\"TotaleMacro\">5</span><span id=\"Macro5\">Tipo_1</span>"}});
    ImpostaParametro("Tipo", 0);
    OspiteComandi* h = Apri(Scheda);
    const PaginaMenu& p = h->c()->Pagina();
    EXPECT_EQ(p.ValoreMacro("Tipo_1"), "False");
    EXPECT_EQ(p.ValoreMacro("kxInput1"), "True");

    // The parameter changes but the vetoed command must not refresh the macros. So Tipo_1 still
    // reads False afterwards.
    ImpostaParametro("Tipo", 1);
    h->lVeto = true;
    h->c()->HTMLMenu()->ImpostaTitolo("#CMD:Scheda2");
    EXPECT_EQ(h->eventi, QStringList({"MenuComando 2 Scheda 2"}));
    EXPECT_EQ(h->c()->SchedaInput(), 0);
    EXPECT_EQ(p.ValoreMacro("Tipo_1"), "False");

    // Let through, even a word that runs nothing refreshes the macros.
    h->lVeto = false;
    // An unknown word runs nothing, yet the macros are refreshed after it: Tipo_1 now reads True.
    h->c()->HTMLMenu()->ImpostaTitolo("#CMD:Nessuno");
    EXPECT_EQ(p.ValoreMacro("Tipo_1"), "True");
    h->c()->HTMLMenu()->ImpostaTitolo("#CMD:Scheda2");
    // After card 2 is selected, only that card's macro is true and the list macro is false.
    EXPECT_EQ(p.ValoreMacro("kxInput1"), "False");
    EXPECT_EQ(p.ValoreMacro("kxInput2"), "True");
    EXPECT_EQ(p.ValoreMacro("kxElenco"), "False");
}

TEST_F(ComandiPagina, AMissingGlobalParameterIsReportedOnceAndReadAsEmpty)
{
    // Adds the macro Metodo_251 and the variable Esercizio, neither of which has a parameter set
    // at this point.
    Pagina({{"<span id=\"TotaleMacro\">4</span>", "<span id=\"TotaleMacro\">5</span><span id=\"Macro5\">Metodo_251</span>"},
            {"<span id=\"TotaleVariabili\">0</span>",
             "<span id=\"TotaleVariabili\">1</span><span id=\"Variabile1\">Esercizio</span>"}});
    OspiteComandi* h = Apri(Scheda);
    h->c()->HTMLMenu()->ImpostaTitolo("#CMD:Scheda2");
    h->c()->RisolviMacro();
    // The macros are resolved twice, once by the command and once by RisolviMacro. Still, each
    // missing parameter is reported only once.
    EXPECT_EQ(messaggi.Testi(),
              QStringList({"Il parametro 'Metodo' della pagina di menu mnuProvaControllo.HTM non è disponibile.",
                           "Il parametro 'Esercizio' della pagina di menu mnuProvaControllo.HTM non è disponibile."}));
    EXPECT_EQ(messaggi.Mostrati().first().nStile, msAttenzione);
    const PaginaMenu& p = h->c()->Pagina();
    EXPECT_EQ(p.ValoreMacro("Metodo_251"), "False");
    EXPECT_EQ(p.ValoreVariabile("Esercizio"), "");
    EXPECT_EQ(h->c()->SchedaInput(), 1);   // the command itself went on

    // Once both parameters exist, the values resolve and the message count stays at 2, so no new
    // report is made.
    ImpostaParametro("Metodo", 251);
    ImpostaParametro("Esercizio", "2024");
    h->c()->RisolviMacro();
    EXPECT_EQ(p.ValoreMacro("Metodo_251"), "True");
    EXPECT_EQ(p.ValoreVariabile("Esercizio"), "2024");
    EXPECT_EQ(messaggi.Quanti(), 2);
}

TEST_F(ComandiPagina, StampaLeavesTheCardFirst)
{
    struct Caso {
        const char* cNome;
        bool lModifica;
        bool lRifiuta;
        QStringList eventi;
        int nVista;
    };
    // A modified card is confirmed and an unmodified one is abandoned; both then move to print. A
    // card that fails validation stays open with no callbacks.
    const Caso casi[] = {
        {"modificata: salvata", true, false, {"SchedaConferma 20", "SchedaVisualizza 4 0"}, vsStampa},
        {"non modificata: abbandonata", false, false, {"SchedaAnnulla 20", "SchedaVisualizza 4 0"}, vsStampa},
        {"non valida: resta", true, true, {}, vsScheda},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cNome);
        OspiteComandi* h = Apri(Scheda);
        if (caso.lModifica) {
            h->txtDescrizione()->setText("Da stampare");
            emit h->txtDescrizione()->textEdited("Da stampare");
        }
        h->lRifiuta = caso.lRifiuta;
        h->c()->HTMLMenu()->ImpostaTitolo("#CMD:Stampa1");
        // The MenuComando line is always first. Dropping it leaves only what leaving the card
        // caused.
        h->eventi.removeFirst();   // MenuComando
        EXPECT_EQ(h->eventi, caso.eventi);
        EXPECT_EQ(h->c()->Visualizza(), caso.nVista);
        // The print card's macro is true only when the print view actually opened.
        EXPECT_EQ(h->c()->Pagina().ValoreMacro("kxStampa1"), caso.nVista == vsStampa ? "True" : "False");
        // Cancel on the print card goes back to the card it came from.
        if (caso.nVista == vsStampa) {
            // Cancel on the print card returns to the card of record 20 and not to the list.
            h->c()->ButtonANNULLA()->click();
            EXPECT_EQ(h->c()->Visualizza(), vsScheda);
            EXPECT_EQ(h->c()->IDRecord(), 20);
        }
        delete h;
    }
}

} // namespace
