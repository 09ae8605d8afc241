// The documents forms driven offscreen: the standard-documents card (number proposal, skeleton
// and test sheet, the editor session with a stand-in word processor), the documents of the year
// and their wizard, the preview's one-line cells, the notes document and its offer to create it.
#include "supporto_documenti.h"

#include "common/TestiTagliati.h"

#include "core/InterfacciaPrincipale.h"
#include "documents/NotaIntegrativaRtf.h"
#include "documents/RegistraDocumenti.h"
#include "documents/SessioneEditor.h"
#include "documents/MacroDocumenti.h"
#include "documents/frmAnteprimaRTF.h"
#include "documents/frmCatalogoDocumenti.h"
#include "documents/frmNotaIntegrativaCreazione.h"
#include "documents/frmSelezionaMacro.h"
#include "documents/frmWizard.h"
#include "notes/MacroRtf.h"
#include "framework/kxExplorerBar.h"
#include "platform/ApriDocumento.h"
#include "shell/kxComandi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTableView>
#include <QTextTable>
#include <QTimer>
#include <QTreeWidget>

using namespace qv;
using namespace qvtest;

namespace {

// A word processor that ends at once; records the command lines it was given.
struct EditorFinto {
    // Default command is a shell told to exit 0, so the program ends as soon as it starts. The
    // lookup hook ignores the file it is given except to record it, and returns this same command
    // every time. Zeroing nAffidamentoMs makes a program that ends at once close the session as
    // Chiuso; the first SessioneEditor case relies on this.
    explicit EditorFinto(QStringList comando = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 0")})
    {
        // The lambda captures this and a copy of comando. Each path the session asks to open is
        // appended to file, in call order.
        ImpostaCercaEditore([this, comando](const QString& cFile) {
            file << cFile;
            return comando;
        });
        // Both static values are saved, not just the one changed here. Tests change nLimiteMs and
        // nAffidamentoMs themselves, and the destructor must put both back.
        nAffidamento = SessioneEditor::nAffidamentoMs;
        nLimite = SessioneEditor::nLimiteMs;
        SessioneEditor::nAffidamentoMs = 0;
    }
    // Order matters: pending deferred deletes run first, while the hook and the timing values are
    // still this object's. Only then are the hook and the statics reset.
    ~EditorFinto()
    {
        // A session releases its ended program later: let it go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An empty function removes the hook, so later lookups are no longer answered by this
        // fake.
        ImpostaCercaEditore({});
        SessioneEditor::nAffidamentoMs = nAffidamento;
        SessioneEditor::nLimiteMs = nLimite;
    }
    // Every path handed to the lookup, oldest first. It stays empty when nothing asked for a word
    // processor.
    QStringList file;
    int nAffidamento, nLimite;
};

// The fixture registers the documents code and makes principale the explorer bar's base window. It
// replaces the modal runner so that no form blocks. Each modal form's object name is recorded in
// modali, then azioneModale, if set, drives the form from inside.
class FormDocumenti : public AmbienteDocumenti {
protected:
    void SetUp() override
    {
        AmbienteDocumenti::SetUp();
        RegistraDocumenti();
        // The name starts with "frm", which is why TearDown must skip this widget explicitly when
        // it deletes leftover forms.
        principale.setObjectName(QStringLiteral("frmMain"));
        // Sostituisci records the previous hook so that ripristini.Esegui in TearDown can restore
        // it.
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return &principale; });
        // Modal forms return at once. A test that needs one filled in or confirmed sets
        // azioneModale before triggering it.
        ripristini.Sostituisci(ImpostaEsecutoreModale, [this](QWidget* w) {
            modali << w->objectName();
            if (azioneModale)
                azioneModale(w);
        });
    }
    void TearDown() override
    {
        // Forms made by Apri are never deleted by the tests. Every top-level window whose object
        // name starts with "frm" is destroyed here, except the fixture's own base window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QStringLiteral("frm")) && w != &principale)
                delete w;
        // Objects released with deleteLater are destroyed before the hooks they may still call are
        // restored.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Hooks are restored before the base TearDown, reversing the order used in SetUp.
        ripristini.Esegui();
        AmbienteDocumenti::TearDown();
    }
    // Creates the form on the heap, shows it, and tells its explorer bar that loading is finished,
    // as a shown form would be. The caller does not own it; TearDown removes it.
    template <typename F>
    F* Apri()
    {
        auto* f = new F;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }
    // Replaces the whole text in one step; no key events are sent.
    static void Digita(QPlainTextEdit* e, const QString& c) { e->setPlainText(c); }

    QWidget principale;
    Ripristini ripristini;
    // Object names of the modal forms run through the replaced runner, in order.
    QStringList modali;
    // Called with each modal form; left empty, modal forms only get recorded.
    std::function<void(QWidget*)> azioneModale;
};

TEST_F(FormDocumenti, ANewStandardDocumentIsNumberedAfterTheLastAndGetsItsSkeleton)
{
    // Existing numbers are 4 and 9, so a proposal of 10 shows the new number is the highest plus
    // one, not the row count plus one (which would give 3).
    EseguiSQL(DB_DOCUMENTI, QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile) VALUES (4, 'Uno'), (9, 'Due')"));
    auto* f = Apri<frmDocumentiStandard>();
    f->kxExplorerBar1()->NuovoRecord();
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("10"));
    // On a new card the "open" check box is offered and the link to the existing file (etcApri) is
    // hidden. An existing record shows the reverse.
    EXPECT_TRUE(f->chkApri()->isVisibleTo(f));
    EXPECT_FALSE(f->etcApri()->isVisibleTo(f));
    Digita(f->txtTitolo(), QStringLiteral("Lettera al cliente"));
    RisposteMessaggi r;
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(r.Quanti(), 0) << r.Testi().join(u'|').toStdString();
    // The file name comes from the title: "Lettera al cliente" becomes LETTERAALCLIENTE.rtf,
    // upper-cased with spaces removed. Its content is the standard skeleton.
    EXPECT_EQ(Leggi(Cartella() + QStringLiteral("LETTERAALCLIENTE.rtf")), ScheletroDocumento());
    // Two seeded rows plus the confirmed card.
    EXPECT_EQ(Righe(DB_DOCUMENTI), 3);
}

TEST_F(FormDocumenti, RefusedTitlesAndNumbersKeepTheCardOpen)
{
    // One row with number 1, so typing 1 again collides with it.
    EseguiSQL(DB_DOCUMENTI, QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile) VALUES (1, 'Uno')"));
    auto* f = Apri<frmDocumentiStandard>();
    f->kxExplorerBar1()->NuovoRecord();
    {
        // The number of another row: asked, answered No, nothing stored.
        f->txtNumero()->setText(QStringLiteral("1"));
        Digita(f->txtTitolo(), QStringLiteral("Temporaneo"));
        RisposteMessaggi r({mrNO});
        f->kxExplorerBar1()->Conferma();
        EXPECT_EQ(r.Testi(), QStringList{"Numero d'ordine esistente. Vuoi modificarlo?"});
    }
    {
        // The title is still "Temporaneo" from the block above. With a free number, the title
        // itself is now refused.
        f->txtNumero()->setText(QStringLiteral("2"));
        RisposteMessaggi r;
        f->kxExplorerBar1()->Conferma();
        EXPECT_EQ(r.Testi(), QStringList{"Nome file non consentito!"});
    }
    // Both refusals leave the card open and the table unchanged.
    EXPECT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_EQ(Righe(DB_DOCUMENTI), 1);
}

TEST_F(FormDocumenti, OpeningANewDocumentRunsTheEditorSessionUntilTheProgramEnds)
{
    EditorFinto editor;
    auto* f = Apri<frmDocumentiStandard>();
    f->kxExplorerBar1()->NuovoRecord();
    Digita(f->txtTitolo(), QStringLiteral("Verbale"));
    // With the check box ticked, confirming also opens the new file in the word processor and
    // waits for the session to end.
    f->chkApri()->setChecked(true);
    RisposteMessaggi r;
    f->kxExplorerBar1()->Conferma();
    // The lookup got exactly the new document's full path, once.
    EXPECT_EQ(editor.file, QStringList{Cartella() + QStringLiteral("VERBALE.rtf")});
    EXPECT_EQ(r.Quanti(), 0);
    // The waiting indicator is gone once the program has ended, and the macro picker is not left
    // on screen.
    EXPECT_FALSE(f->etcAttesa()->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("frmSelezionaMacro") && w->isVisible());
}

TEST_F(FormDocumenti, TheLinkReportsAMissingFile)
{
    EditorFinto editor;
    // The row points to a file that was never written into the folder.
    EseguiSQL(DB_DOCUMENTI, QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile) VALUES (1, 'Sparito')"));
    auto* f = Apri<frmDocumentiStandard>();
    // Opens the card of the current record, so the link is shown instead of the check box.
    f->kxExplorerBar1()->ModificaScheda(f->kxExplorerBar1()->IDRecord());
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_TRUE(f->etcApri()->isVisibleTo(f));
    EXPECT_FALSE(f->chkApri()->isVisibleTo(f));
    RisposteMessaggi r;
    f->ApriDocumentoScheda();
    EXPECT_EQ(r.Testi(), QStringList{"Il file specificato non esiste!"});
    // A missing file stops before any word processor is looked up.
    EXPECT_TRUE(editor.file.isEmpty());
}

TEST_F(FormDocumenti, TheYearsLinkOpensTheDocumentOrReportsItsMissingFile)
{
    // The year's catalogue lives in dbEsercizio, and its files live in
    // CatalogoElaborati().cCartella, not in the standard documents folder.
    Ditta();
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile) VALUES (1, 'Lettera')"));
    auto* f = Apri<frmElaborazioneDocumenti>();
    f->kxExplorerBar1()->ModificaScheda(f->kxExplorerBar1()->IDRecord());
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    // Records desktop open requests and reports success, so no real program is started.
    ApritoreProva apritore;
    {
        RisposteMessaggi r;
        f->ApriDocumentoScheda();
        EXPECT_EQ(r.Testi(), QStringList{"Il file specificato non esiste!"});
    }
    const QString cFile = CatalogoElaborati().cCartella + QStringLiteral("LETTERA.rtf");
    Scrivi(cFile, "{\\rtf1 x}");
    // The card is opened again after the file is written, before the second attempt.
    f->kxExplorerBar1()->ModificaScheda(f->kxExplorerBar1()->IDRecord());
    RisposteMessaggi r;
    f->ApriDocumentoScheda();
    EXPECT_EQ(r.Quanti(), 0);
    // An existing file goes to the desktop opener with its full path, and no message is shown.
    EXPECT_EQ(apritore.Richieste(), QStringList{cFile});
}

TEST_F(FormDocumenti, WithoutADesktopAssociationTheYearsDocumentOpensInTheWordProcessor)
{
    Ditta();
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile) VALUES (1, 'Lettera')"));
    const QString cFile = CatalogoElaborati().cCartella + QStringLiteral("LETTERA.rtf");
    Scrivi(cFile, "{\\rtf1 x}");
    auto* f = Apri<frmElaborazioneDocumenti>();
    f->kxExplorerBar1()->ModificaScheda(f->kxExplorerBar1()->IDRecord());
    // The desktop opener refuses and gives this reason. The form must then fall back to a word
    // processor.
    ApritoreProva apritore(false, QStringLiteral("nessun programma installato sa aprirlo"));
    {
        // Neither the desktop nor a word processor: the desktop's reason is shown.
        ImpostaCercaEditore([](const QString&) { return QStringList(); });
        RisposteMessaggi r;
        f->ApriDocumentoScheda();
        // The message joins the document path and the desktop's reason with a CR LF.
        EXPECT_EQ(r.Testi(), QStringList{QStringLiteral("Impossibile aprire il documento ") + cFile
                                         + QStringLiteral("\r\nnessun programma installato sa aprirlo")});
        // Clears this hook before EditorFinto installs its own.
        ImpostaCercaEditore({});
    }
    EditorFinto editor;
    f->kxExplorerBar1()->ModificaScheda(f->kxExplorerBar1()->IDRecord());
    RisposteMessaggi r;
    f->ApriDocumentoScheda();
    EXPECT_EQ(r.Quanti(), 0) << r.Testi().join(u'|').toStdString();
    // The desktop is tried first on each attempt, so it is asked twice. Only the second attempt
    // reaches the word processor.
    EXPECT_EQ(apritore.Richieste(), (QStringList{cFile, cFile}));
    EXPECT_EQ(editor.file, QStringList{cFile});
}

// Covers the session outcomes Chiuso, FineModifica, TempoScaduto and NonAvviato, plus a start
// failure.
TEST(SessioneEditor, EndsOnExitOnFineModificaAndOnTheTimeLimit)
{
    // Completion when the program ends.
    {
        EditorFinto editor;
        SessioneEditor s;
        ASSERT_TRUE(s.Avvia(QStringLiteral("/tmp/x.rtf")));
        EXPECT_EQ(s.Attendi(), SessioneEditor::Esito::Chiuso);
    }
    // A program that hands the file on and ends at once: only "Fine modifica" ends the session.
    {
        EditorFinto editor;
        // With a long hand-over window, a program that exits at once counts as having passed the
        // file to another process. The session then waits instead of closing.
        SessioneEditor::nAffidamentoMs = 60000;
        SessioneEditor s;
        bool lAttesa = false;
        // InAttesaDiFine is emitted when the session starts waiting for an explicit end. Calling
        // FineModifica from the handler ends the wait with that outcome.
        QObject::connect(&s, &SessioneEditor::InAttesaDiFine, [&] {
            lAttesa = true;
            s.FineModifica();
        });
        ASSERT_TRUE(s.Avvia(QStringLiteral("/tmp/x.rtf")));
        EXPECT_EQ(s.Attendi(), SessioneEditor::Esito::FineModifica);
        EXPECT_TRUE(lAttesa);
        // Affidato reports that the file was taken to be handed on.
        EXPECT_TRUE(s.Affidato());
    }
    // A program that never ends: the time limit.
    {
        // The program runs about 300 ms, while the limit set next is 50 ms, so the limit expires
        // first.
        EditorFinto editor({QStringLiteral("/bin/sleep"), QStringLiteral("0.3")});
        SessioneEditor::nLimiteMs = 50;
        {
            SessioneEditor s;
            ASSERT_TRUE(s.Avvia(QStringLiteral("/tmp/x.rtf")));
            EXPECT_EQ(s.Attendi(), SessioneEditor::Esito::TempoScaduto);
        }
        // The program stays open after the session, which releases it once it ends.
        QElapsedTimer t;
        t.start();
        // Pumps events for a second, so the 300 ms program finishes and the session-owned process
        // object is released before the next case resets the hooks.
        while (t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Nothing to start.
    {
        // Braces pass an explicit empty list instead of the default shell command. The lookup
        // finds nothing to start.
        EditorFinto editor{QStringList()};
        SessioneEditor s;
        EXPECT_FALSE(s.Avvia(QStringLiteral("/tmp/x.rtf")));
        // Attendi on a session that never started returns NonAvviato without waiting.
        EXPECT_EQ(s.Attendi(), SessioneEditor::Esito::NonAvviato);
        EXPECT_TRUE(s.Errore().startsWith(QStringLiteral("Nessun programma associato")));
    }
    {
        // A command whose program does not exist: the error names it.
        EditorFinto editor({QStringLiteral("/nessun/programma")});
        SessioneEditor s;
        EXPECT_FALSE(s.Avvia(QStringLiteral("/tmp/x.rtf")));
        EXPECT_TRUE(s.Errore().startsWith(QStringLiteral("Impossibile avviare il programma /nessun/programma")));
    }
}

// Each case turns a desktop-entry Exec line and a file into an argument list. %U gives a file URL
// with the space written %20, while %F and %f give the plain path. %i and %c are dropped, and a
// quoted program path with spaces stays one argument. Only the libreoffice and soffice programs
// get the private profile option, placed right after the program. An empty Exec gives an empty
// list.
TEST(SessioneEditor, DesktopEntriesBecomeCommandsWithAPrivateLibreOfficeProfile)
{
    const struct {
        const char* cExec;
        QStringList atteso;
    } casi[] = {
        {"libreoffice --writer %U", {"libreoffice", "-env:UserInstallation=file:///p/profilo", "--writer", "file:///d/a%20b.rtf"}},
        {"/usr/bin/soffice %F", {"/usr/bin/soffice", "-env:UserInstallation=file:///p/profilo", "/d/a b.rtf"}},
        {"abiword %f --nosplash", {"abiword", "/d/a b.rtf", "--nosplash"}},
        {"\"/opt/my editor/ed\" %i %c", {"/opt/my editor/ed", "/d/a b.rtf"}},
        {"", {}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ComandoDaVoceDesktop(QString::fromUtf8(c.cExec), QStringLiteral("/d/a b.rtf"), QStringLiteral("/p/profilo")),
                  c.atteso)
            << c.cExec;
}

namespace {

// Index of the first row whose text equals cTitolo exactly, or -1 when none does.
int RigaConTitolo(const QListWidget* l, const QString& cTitolo)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == cTitolo)
            return i;
    return -1;
}

// Same search over the top-level rows of a tree, matching column 0 only.
int RigaConCodice(const QTreeWidget* g, const QString& cCodice)
{
    for (int i = 0; i < g->topLevelItemCount(); ++i)
        if (g->topLevelItem(i)->text(0) == cCodice)
            return i;
    return -1;
}

} // namespace

TEST_F(FormDocumenti, ThePickerListsTheYearsMacroCatalogue)
{
    Ditta();
    // The year's own rows: a title changed there and a row added there are what the list shows.
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("UPDATE Macro SET Titolo = 'Denominazione' WHERE CodiceMacro = '102'"));
    // Inserted with Sequenza 1, this row is expected first in the list.
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("INSERT INTO Macro (Sequenza, CodiceMacro, CodiceInterno, Titolo) "
                                                            "VALUES (1, '170', '0', 'Chiusura')"));
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("DELETE FROM Macro WHERE CodiceMacro = '/2'"));
    SessioneEditor s;
    frmSelezionaMacro p(&s);
    // The list starts collapsed; Espandi opens it.
    EXPECT_FALSE(p.Espanso());
    p.Espandi();
    QStringList titoli;
    for (int i = 0; i < p.dbgElenco()->count(); ++i)
        titoli << p.dbgElenco()->item(i)->text();
    EXPECT_EQ(titoli.value(0), QStringLiteral("Chiusura"));
    EXPECT_TRUE(titoli.contains(QStringLiteral("Denominazione")));
    EXPECT_FALSE(titoli.contains(QStringLiteral("Ragione sociale")));
    EXPECT_TRUE(titoli.contains(QStringLiteral("Prospetti della nota integrativa")));
    EXPECT_TRUE(titoli.contains(QStringLiteral("Conti CEE: importo dell'esercizio")));
    EXPECT_FALSE(titoli.contains(QStringLiteral("Conti CEE: importi dei due esercizi")));
    // The notes tables come under their own row, not one by one.
    EXPECT_FALSE(titoli.contains(QStringLiteral("Crediti distinti per scadenza")));
}

TEST_F(FormDocumenti, APlainMacroIsCopiedOnlyOnceConfirmed)
{
    Ditta();
    SessioneEditor s;
    frmSelezionaMacro p(&s);
    p.Espandi();
    const int n = RigaConTitolo(p.dbgElenco(), QStringLiteral("Ragione sociale"));
    ASSERT_GE(n, 0);
    // Marks the clipboard with user text so that a refused macro can be shown to leave it
    // untouched.
    QApplication::clipboard()->setText(QStringLiteral("testo dell'utente"));
    {
        RisposteMessaggi r({mrNO});
        p.SelezionaRiga(n);
        ASSERT_EQ(r.Quanti(), 1);
        // The question names the macro's title and code, separated by CR LF. The answer No leaves
        // the clipboard alone and still collapses the picker.
        EXPECT_EQ(r.Mostrati()[0].cMessaggio, QStringLiteral("Sei sicuro di voler inserire la macro \r\nRagione sociale ([@0102])?"));
        EXPECT_EQ(r.Mostrati()[0].nStile, msSINO | msDomanda);
        EXPECT_EQ(r.Mostrati()[0].cTitolo, QStringLiteral("M A C R O"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("testo dell'utente"));
        EXPECT_FALSE(p.Espanso());
    }
    // Collapsing the picker after the refusal is why it must be expanded again here.
    p.Espandi();
    RisposteMessaggi r({mrSI});
    p.SelezionaRiga(n);
    // Confirming copies only the macro's code to the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[@0102]"));
    EXPECT_FALSE(p.Espanso());
    // No row chosen.
    p.SelezionaRiga(-1);
    // Index 1 because this r also holds the Yes question asked just before.
    EXPECT_EQ(r.Testi().value(1), QStringLiteral("Nessuna riga selezionata!"));
}

TEST_F(FormDocumenti, TheTableAndChartRowsFillTheGridFromTheYear)
{
    Ditta();
    // The chart is the year's: a name changed there shows.
    EseguiSQL(QStringLiteral("dbEsercizio"),
              QStringLiteral("UPDATE PianoContiCee SET Denominazione = 'Ricavi della prova' WHERE CodiceCee = 'EC.A'"));
    SessioneEditor s;
    frmSelezionaMacro p(&s);
    p.Espandi();
    const struct {
        const char* cRiga;
        const char* cCodice;
        const char* cTitolo;  // what the grid shows beside the code
    } casi[] = {
        {"Prospetti della nota integrativa", "[@TAB_AT.C.II]", "Crediti distinti per scadenza"},
        {"Conti CEE: importo dell'esercizio", "[@CEE_/1EC.A]", "Ricavi della prova"},
        {"Conti CEE: importi dei due esercizi e variazione", "[@CEE_/3EC.A]", "Ricavi della prova"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cRiga);
        // Choosing a row collapses the picker, so each case expands it again.
        p.Espandi();
        const int n = RigaConTitolo(p.dbgElenco(), QString::fromUtf8(c.cRiga));
        ASSERT_GE(n, 0);
        RisposteMessaggi r;
        p.SelezionaRiga(n);
        // Selecting one of these rows fills grdInput0 instead of asking a question. Column 0 holds
        // the full code and column 1 ends with the title.
        const int k = RigaConCodice(p.grdInput0(), QString::fromUtf8(c.cCodice));
        ASSERT_GE(k, 0);
        EXPECT_TRUE(p.grdInput0()->topLevelItem(k)->text(1).endsWith(QString::fromUtf8(c.cTitolo)))
            << p.grdInput0()->topLevelItem(k)->text(1).toStdString();
        // A grid row needs no question.
        p.Scegli(k);
        EXPECT_EQ(r.Quanti(), 0);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.cCodice));
        EXPECT_FALSE(p.Espanso());
    }
}

TEST_F(FormDocumenti, EveryShippedPlainMacroIsResolved)
{
    Ditta();
    QStringList nonRisolte;
    // Only plain rows are checked; table and chart rows are resolved through the grid.
    for (const RigaMacro& r : ElencoMacroEsercizio()) {
        if (r.Tipo() != TipoRigaMacro::Semplice)
            continue;
        const QString c = CodiceMacroDocumento(r.cCodiceInterno, r.cCodiceMacro);
        // A plain macro counts as unresolved if its expansion holds the unresolved marker or still
        // contains a macro opener "[@".
        if (EspandiMacroRtf(c).contains(QStringLiteral("NON RISOLTA")) || EspandiMacroRtf(c).contains(QStringLiteral("[@")))
            nonRisolte << c;
    }
    EXPECT_TRUE(nonRisolte.isEmpty()) << nonRisolte.join(u' ').toStdString();
}

TEST_F(FormDocumenti, TheMainWindowIsMinimisedWhileTheEditorRuns)
{
    // A minimal main window whose only real behaviour is being a shown QWidget, so its window
    // state can be watched.
    struct FinestraProva : QWidget, InterfacciaPrincipale {
        void AttivaOpzione(int, bool) override {}
        void AggiungiRecente(const QString&) override {}
        void DisplayMRUList() override {}
        QString VoceRecente(int) const override { return {}; }
        void AggiornaBarraStato() override {}
        void AbilitaFinestra(bool) override {}
    } finestra;
    finestra.show();
    ImpostaPrincipale(&finestra);
    // A 300 ms program keeps the session open long enough for the 100 ms timer to fire during it.
    EditorFinto editor({QStringLiteral("/bin/sleep"), QStringLiteral("0.3")});
    Qt::WindowStates durante;
    bool lPicker = false;
    // Fires while ApriDocumentoInEditor is still running its event loop. It samples the main
    // window's state and whether the macro picker is visible.
    QTimer::singleShot(100, [&] {
        durante = finestra.windowState();
        for (QWidget* w : QApplication::topLevelWidgets())
            lPicker |= w->objectName() == QStringLiteral("frmSelezionaMacro") && w->isVisible();
    });
    RisposteMessaggi r;
    ApriDocumentoInEditor(QStringLiteral("Verbale"), Cartella());
    // Cleared before finestra goes out of scope.
    ImpostaPrincipale(nullptr);
    EXPECT_EQ(r.Quanti(), 0);
    EXPECT_TRUE(lPicker);
    EXPECT_TRUE(durante & Qt::WindowMinimized);
    // After the program ends the window is back to maximised and no longer minimised.
    EXPECT_EQ(finestra.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowMaximized);
}

TEST_F(FormDocumenti, ANewYearDocumentComesFromTheWizardAndTheListIsReadAgain)
{
    Ditta();
    auto* f = Apri<frmElaborazioneDocumenti>();
    // The wizard is driven from the modal hook. Naviga(3) moves forward and Naviga(4) finishes, as
    // the button states in WizardPagesButtonsAndChecks show. Unticking chkPreleva lets the walk
    // pass the document-choice page without a tick, which is otherwise required.
    azioneModale = [](QWidget* w) {
        auto* z = qobject_cast<frmWizard*>(w);
        ASSERT_TRUE(z);
        z->chkPreleva()->setChecked(false);
        z->Naviga(3);
        z->Naviga(3);
        // "Lettera al cliente n. 1" becomes LETTERAALCLIENTEN1: spaces and punctuation are
        // dropped.
        z->txtTitolo()->setPlainText(QStringLiteral("Lettera al cliente n. 1"));
        z->Naviga(3);
        z->Naviga(3);
        z->chkApri()->setChecked(true);
        z->Naviga(4);
    };
    ApritoreProva apritore;
    f->kxExplorerBar1()->NuovoRecord();
    // Lets queued work after NuovoRecord run, so the wizard has been shown and finished before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(modali, QStringList{"frmWizard"});
    // A new year document comes from the wizard only; the explorer bar does not stay on a card.
    EXPECT_NE(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_EQ(Righe(QStringLiteral("dbEsercizio")), 1);
    const QString cFile = CatalogoElaborati().cCartella + QStringLiteral("LETTERAALCLIENTEN1.rtf");
    // With no standard document taken, the new file is the bare RTF skeleton.
    EXPECT_EQ(Leggi(cFile), QByteArray("{\\rtf\\ansi\r\n}"));
    // Ticking chkApri hands the finished file to the desktop opener.
    EXPECT_EQ(apritore.Richieste(), QStringList{cFile});
    // The list shows the new row.
    auto* elenco = f->findChild<QTableView*>(QStringLiteral("dbgElenco"));
    ASSERT_TRUE(elenco && elenco->model());
    EXPECT_EQ(elenco->model()->rowCount(), 1);
    // The re-read list has the new row, and the bar points to a real record.
    EXPECT_GT(f->kxExplorerBar1()->IDRecord(), 0);
}

TEST_F(FormDocumenti, AfterAStartTheYearsListShowsADocumentMadeFromAShippedOne)
{
    // As at a start: the studio's catalogue is not open, the program folder ships its documents.
    ChiudiDatabase(DB_DOCUMENTI);
    const QString cSpediti = Percorso(pProgrammaFile) + QStringLiteral("DocumentiStandard/");
    QDir().mkpath(cSpediti);
    // Copies the build's shipped documents into the program folder used by the test.
    for (const QString& c : QDir(QStringLiteral(QV_BIN "/DocumentiStandard")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN "/DocumentiStandard/") + c, cSpediti + c));
    Ditta();
    auto* f = Apri<frmElaborazioneDocumenti>();
    QStringList messaggi;
    azioneModale = [&](QWidget* w) {
        auto* z = qobject_cast<frmWizard*>(w);
        if (!z)
            return;  // the preview
        ASSERT_GT(z->lswElenco()->topLevelItemCount(), 0);
        z->Naviga(3);
        // Ticks the first shipped document, which step 1 requires.
        z->SpuntaRiga(0);
        z->Naviga(3);
        z->txtTitolo()->setPlainText(QStringLiteral("Verbale di approvazione"));
        z->Naviga(3);
        z->Naviga(3);
        RisposteMessaggi r;
        z->Naviga(4);
        // Messages shown while finishing are kept for the check below, because r ends with this
        // lambda.
        messaggi = r.Testi();
    };
    f->kxExplorerBar1()->NuovoRecord();
    QCoreApplication::processEvents();
    // Finishing from a shipped document shows the preview after the wizard.
    EXPECT_EQ(modali, (QStringList{"frmWizard", "frmAnteprimaRTF"}));
    EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(u'|').toStdString();
    ASSERT_EQ(Righe(QStringLiteral("dbEsercizio")), 1);
    auto* elenco = f->findChild<QTableView*>(QStringLiteral("dbgElenco"));
    ASSERT_TRUE(elenco && elenco->model());
    ASSERT_EQ(elenco->model()->rowCount(), 1);
    // Column 1 of the re-read list shows the title typed in the wizard.
    EXPECT_EQ(elenco->model()->index(0, 1).data().toString(), QStringLiteral("Verbale di approvazione"));
}

TEST_F(FormDocumenti, WizardPagesButtonsAndChecks)
{
    Ditta();
    EseguiSQL(DB_DOCUMENTI, QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile) VALUES (1, 'Lettera'), (2, 'Verbale')"));
    frmWizard z;
    z.show();
    // Every page shows its texts whole, none over another, its list's headers in words.
    QStringList aTesti;
    // Gathers texts cut short or covered by another widget on the current page, each tagged with
    // its step number. Any entry fails the final check.
    const auto controlla = [&] {
        QCoreApplication::processEvents();
        for (const QString& t : TestiTagliati(&z) + TestiCoperti(&z))
            aTesti << QString::number(z.PassoCorrente()) + u' ' + t;
    };
    // Returns "step:back next finish", each button as 0 or 1. For example, "4:101" means step 4
    // with back and finish enabled and next disabled. Each call also runs the layout checks for
    // that page.
    const auto stato = [&] {
        controlla();
        return QStringLiteral("%1:%2%3%4").arg(z.PassoCorrente()).arg(z.cmdNav(2)->isEnabled()).arg(z.cmdNav(3)->isEnabled())
            .arg(z.cmdNav(4)->isEnabled());
    };
    EXPECT_EQ(stato(), QStringLiteral("0:010"));
    EXPECT_EQ(z.windowTitle(), QStringLiteral("Elaborazione guidata nuovo documento"));
    z.Naviga(3);
    EXPECT_EQ(stato(), QStringLiteral("1:110"));
    {
        RisposteMessaggi r;
        z.Naviga(3);
        EXPECT_EQ(r.Testi(), QStringList{"È obbligatorio selezionare un documento standard!"});
        EXPECT_EQ(z.PassoCorrente(), 1);
    }
    // Ticking row 0 after row 1 leaves only row 0 ticked, so one document at most is chosen.
    z.SpuntaRiga(1);
    z.SpuntaRiga(0);
    EXPECT_EQ(z.lswElenco()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(z.lswElenco()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    z.Naviga(3);
    // The title proposed is the ticked document's.
    EXPECT_EQ(z.txtTitolo()->toPlainText(), QStringLiteral("Lettera"));
    const struct {
        const char* cTitolo;
        const char* cMessaggio;
    } casi[] = {{"x", "Nome file non consentito! Lunghezza minima 2 caratteri."},
                {" -- ", "Nome file non consentito! Lunghezza minima 2 caratteri."},
                {"temporaneo", "Nome file non consentito: specificare un altro nome da assegnare!"}};
    for (const auto& c : casi) {
        z.txtTitolo()->setPlainText(QString::fromUtf8(c.cTitolo));
        RisposteMessaggi r;
        z.Naviga(3);
        EXPECT_EQ(r.Testi(), QStringList{QString::fromUtf8(c.cMessaggio)}) << c.cTitolo;
        // Each refused title keeps the wizard on the title page, step 2.
        EXPECT_EQ(z.PassoCorrente(), 2);
    }
    z.txtTitolo()->setPlainText(QStringLiteral("Lettera al cliente"));
    z.Naviga(3);
    z.Naviga(3);
    EXPECT_EQ(stato(), QStringLiteral("4:101"));
    // The summary shows the chosen standard document.
    EXPECT_EQ(z.etcRiepilogo(1)->text(), QStringLiteral("Lettera"));
    // Going back to step 3 and forward again gives the same button states as before.
    z.Naviga(2);
    EXPECT_EQ(stato(), QStringLiteral("3:110"));
    z.Naviga(3);
    EXPECT_EQ(stato(), QStringLiteral("4:101"));
    EXPECT_EQ(z.lswElenco()->headerItem()->text(2), QStringLiteral("Titolo documento"));
    // Empty only if no visited page had a cut or covered text.
    EXPECT_EQ(aTesti.join(u'\n').toStdString(), "");
}

TEST_F(FormDocumenti, ThePreviewKeepsTableCellsOnOneLine)
{
    frmAnteprimaRTF a;
    // Two table rows with two cells each. One cell text is too long for 1500 twips and one is
    // bold, with free text before and after the table.
    const QString cRtf = QStringLiteral(
        "{\\rtf1\\ansi {\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 Testo libero\\par"
        "\\trowd\\cellx1500\\cellx3000\\intbl Corta\\cell Una voce molto lunga che non sta nella sua cella\\cell\\row"
        "\\trowd\\cellx1500\\cellx3000\\intbl {\\b Altra voce lunghissima e fuori misura}\\cell 1\\cell\\row\\pard Fine\\par}");
    a.Imposta(cRtf, QStringLiteral("Anteprima: prova"));
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Anteprima: prova"));
    // The preview is display only: no selection or editing.
    EXPECT_EQ(a.rtf()->textInteractionFlags(), Qt::NoTextInteraction);
    QTextTable* t = nullptr;
    // Takes the first child frame that is a table; the assignment inside the condition keeps the
    // match in t.
    for (QTextFrame* fr : a.rtf()->document()->rootFrame()->childFrames())
        if ((t = qobject_cast<QTextTable*>(fr)))
            break;
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows(), 2);
    // Selects from a cell's first to its last cursor position and returns that cell's text.
    const auto testo = [&](int r, int c) {
        QTextCursor i = t->cellAt(r, c).firstCursorPosition();
        i.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return i.selectedText();
    };
    EXPECT_EQ(testo(0, 0), QStringLiteral("Corta"));
    EXPECT_TRUE(testo(0, 1).startsWith(QStringLiteral("Una voce"))) << testo(0, 1).toStdString();
    // Text that would wrap is cut to one line and ends with " ...", while short cells stay whole.
    EXPECT_TRUE(testo(0, 1).endsWith(QStringLiteral(" ...")));
    EXPECT_TRUE(testo(1, 0).endsWith(QStringLiteral(" ...")));
    // Truncation keeps the cell's character format.
    EXPECT_TRUE(t->cellAt(1, 0).firstCursorPosition().charFormat().font().bold());
    EXPECT_EQ(testo(1, 1), QStringLiteral("1"));
    EXPECT_TRUE(a.rtf()->toPlainText().startsWith(QStringLiteral("Testo libero")));
    EXPECT_TRUE(a.rtf()->toPlainText().endsWith(QStringLiteral("Fine")));
}

// Points the notes folder to a fresh NIanno directory and replaces the Macro table with three
// sections: A, Bilancio (internal code TAB_) and C, in that sequence, all flagged as base text.
class NotaDocumento : public FormDocumenti {
protected:
    void SetUp() override
    {
        FormDocumenti::SetUp();
        Ditta();
        Percorso(pNIEsercizio, dati.cDati + QStringLiteral("NIanno/"));
        QDir().mkpath(Percorso(pNIEsercizio));
        EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("DELETE FROM Macro"));
        EseguiSQL(QStringLiteral("dbEsercizio"),
                  QStringLiteral("INSERT INTO Macro (Sequenza, CodiceMacro, CodiceInterno, Titolo, FlagTestoBase) VALUES "
                                 "(1, 'A', '', 'Sezione A', 1), (2, 'Bilancio', 'TAB_', 'Bilancio', 1), (3, 'C', '', 'C', 1)"));
    }
    // Writes a section's text file, named by its code, into the notes folder.
    void Testo(const char* cCodice, const QByteArray& b) { Scrivi(Percorso(pNIEsercizio) + QLatin1String(cCodice) + ".rtf", b); }
};

TEST_F(NotaDocumento, TheDocumentIsTheFirstHeadAndTheExpandedBodies)
{
    // A section's body is what follows [@INIZIODOCUMENTO]. The header comes only from the first
    // section that has a text.
    Testo("A", "{\\rtf\\ansi{\\header A}[@INIZIODOCUMENTO]Primo [@0180]\r\n}");
    Testo("C", "{\\rtf\\ansi{\\header C}[@INIZIODOCUMENTO]Terzo\r\n}");
    // Z has no text: it keeps its place with its title and table, and the head is A's.
    EXPECT_EQ(CreaNotaIntegrativa({QStringLiteral("Z"), QStringLiteral("A"), QStringLiteral("C")}, false).aSenzaTesto, QStringList{"Z"});
    const QString cAnno = QString::number(DittaInLinea().dFineEsercizio.year());
    // Expected file: A's header, then Z's generated body, then "Primo " with [@0180] replaced by
    // the year of the year-end date, then C's body, then the closing brace.
    EXPECT_EQ(QString::fromLatin1(Leggi(FileNotaIntegrativa())),
              QStringLiteral("{\\rtf\\ansi{\\header A}") + EspandiMacroRtf(CorpoSezioneGenerato(QStringLiteral("Z"), QStringLiteral("Z")))
                  + QStringLiteral("Primo ") + cAnno + QStringLiteral("\r\nTerzo\r\n}"));

    // A text without its marker: named, and the previous document kept.
    Testo("C", "{\\rtf\\ansi Terzo}");
    // A text lacking the marker throws ErroreDocumento naming the folder, and the existing
    // document is not overwritten.
    try {
        CreaNotaIntegrativa({QStringLiteral("A"), QStringLiteral("C")}, false);
        ADD_FAILURE();
    } catch (const ErroreDocumento& e) {
        EXPECT_TRUE(e.Messaggio().startsWith(QStringLiteral("Verificare che nel documento ") + Percorso(pNIEsercizio)));
    }
    EXPECT_TRUE(Leggi(FileNotaIntegrativa()).contains("Terzo\r\n}"));
    // No section: its own message, and the previous document kept.
    EXPECT_THROW(CreaNotaIntegrativa({}, false), ErroreDocumento);
    EXPECT_TRUE(Leggi(FileNotaIntegrativa()).startsWith("{\\rtf\\ansi{\\header A}"));
    // No text at all: a head of its own, each section's title and table.
    QFile::remove(Percorso(pNIEsercizio) + QStringLiteral("C.rtf"));
    // Neither section has a file now, so the document gets a generated header instead of one taken
    // from a section.
    const EsitoNotaIntegrativa esito = CreaNotaIntegrativa({QStringLiteral("C"), QStringLiteral("Bilancio")}, false);
    EXPECT_EQ(esito.aSenzaTesto, (QStringList{"C", "Bilancio"}));
    // Neither table was rendered: both sections are named.
    EXPECT_EQ(esito.aSenzaProspetto, (QStringList{"C", "Bilancio"}));
    const QByteArray b = Leggi(FileNotaIntegrativa());
    EXPECT_TRUE(b.startsWith("{\\rtf1\\ansi")) << b.constData();
    // Each section's title is written in bold, in the order the list gives.
    EXPECT_LT(b.indexOf("\\b C\\b0"), b.indexOf("\\b Bilancio\\b0"));
    EXPECT_TRUE(b.endsWith("}"));
}

TEST_F(NotaDocumento, TheFormProposesTheSectionsWithContent)
{
    // PresenzaRighe may be missing from this schema; A is flagged only when the column exists, and
    // the expected ticks follow.
    const bool lPresenza = !LeggiRighe(QStringLiteral("dbEsercizio"),
                                       QStringLiteral("SELECT 1 FROM pragma_table_info('Macro') WHERE name = 'PresenzaRighe'"))
                                .isEmpty();
    if (lPresenza)
        EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("UPDATE Macro SET PresenzaRighe = 1 WHERE CodiceMacro = 'A'"));
    // Builds a fresh creation form and returns one character per listed section, in order A,
    // Bilancio, C: x for ticked and - for unticked.
    const auto spunte = [] {
        frmNotaIntegrativaCreazione f;
        QString c;
        for (int i = 0; i < f.lswProspetto()->topLevelItemCount(); ++i)
            c += f.lswProspetto()->topLevelItem(i)->checkState(0) == Qt::Checked ? u'x' : u'-';
        return c;
    };
    // The balance sheet is proposed when it holds an amount, whatever its flag says.
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("DELETE FROM BilancioUfficiale"));
    EXPECT_EQ(spunte(), lPresenza ? QStringLiteral("x--") : QStringLiteral("---"));
    // The current amount is 0 but the previous year holds 12, which is enough for the balance
    // sheet to be ticked.
    EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, "
                                                            "ImportoAnnoPrecedente) VALUES ('EC.A.01', 0, 12)"));
    EXPECT_EQ(spunte(), lPresenza ? QStringLiteral("xx-") : QStringLiteral("-x-"));
    frmNotaIntegrativaCreazione f;
    ASSERT_EQ(f.lswProspetto()->topLevelItemCount(), 3);
    // Unticks every section, so confirming must refuse.
    f.Seleziona(false);
    {
        RisposteMessaggi r;
        EXPECT_FALSE(f.Conferma());
        EXPECT_EQ(r.Testi(), QStringList{"Nessun elemento selezionato!"});
    }
    Testo("A", "{\\rtf\\ansi{\\header A}[@INIZIODOCUMENTO]Primo\r\n}");
    Scrivi(FileNotaIntegrativa(), "vecchia");
    f.Seleziona(true);
    {
        // The old document stays when the user says No.
        RisposteMessaggi r({mrNO});
        EXPECT_FALSE(f.Conferma());
        EXPECT_EQ(Leggi(FileNotaIntegrativa()), QByteArray("vecchia"));
    }
    ApritoreProva apritore;
    // Three answers for the three messages shown during a successful confirmation.
    RisposteMessaggi r({mrSI, mrOK, mrSI});
    EXPECT_TRUE(f.Conferma());
    // The sections without a text are named to the user and kept in the document, and so are
    // the sections whose table came out empty (C's; the balance sheet's is rendered).
    ASSERT_EQ(r.Quanti(), 3);
    // The second message lists the sections without text, in document order. It ends with the
    // sections whose table is empty, here only C.
    EXPECT_TRUE(r.Testi()[1].contains(QStringLiteral("\r\n- Bilancio\r\n- C\r\n\r\n"))) << r.Testi()[1].toStdString();
    EXPECT_TRUE(r.Testi()[1].endsWith(QStringLiteral("non ancora compilato:\r\n- C"))) << r.Testi()[1].toStdString();
    const QByteArray b = Leggi(FileNotaIntegrativa());
    // A's header and body start the new document, replacing "vecchia".
    EXPECT_TRUE(b.startsWith("{\\rtf\\ansi{\\header A}Primo\r\n")) << b.constData();
    // The balance sheet was rendered for the document.
    EXPECT_TRUE(b.contains("\\b Bilancio\\b0") && b.contains("\\trowd")) << b.constData();
    EXPECT_TRUE(b.contains("\\b C\\b0"));
    // The finished document is handed to the desktop opener.
    EXPECT_EQ(apritore.Richieste(), QStringList{FileNotaIntegrativa()});
}

TEST_F(NotaDocumento, OpeningWithoutADocumentOffersTheCreationForm)
{
    // The main window a closing notes form left disabled is given back.
    struct Principale : InterfacciaPrincipale {
        void AttivaOpzione(int, bool) override {}
        void AggiungiRecente(const QString&) override {}
        void DisplayMRUList() override {}
        QString VoceRecente(int) const override { return {}; }
        void AggiornaBarraStato() override {}
        void AbilitaFinestra(bool l) override { lAbilitata = l; }
        bool lAbilitata = false;
    } principale;
    ImpostaPrincipale(&principale);
    QFile::remove(FileNotaIntegrativa());
    {
        // Enter on the question (its default button) creates the notes.
        RisposteMessaggi r;
        ApriNotaIntegrativa();
        EXPECT_EQ(r.Testi(), QStringList{"Occorre eseguire la creazione della nota integrativa!\r\nVuoi crearla adesso?"});
        EXPECT_EQ(r.Mostrati().value(0).nStile, msSINO | msDomanda);
        EXPECT_NE(FormCaricato(QStringLiteral("frmNotaIntegrativaCreazione")), nullptr);
    }
    Scrivi(FileNotaIntegrativa(), "{\\rtf1 x}");
    ApritoreProva apritore;
    RisposteMessaggi r;
    // With the document present, it opens through the desktop without any question.
    ApriNotaIntegrativa();
    EXPECT_EQ(r.Quanti(), 0);
    EXPECT_EQ(apritore.Richieste(), QStringList{FileNotaIntegrativa()});
    EXPECT_TRUE(principale.lAbilitata);
    // Opened by the page's own link, the creation form gives the main window back when it closes.
    for (const bool lConferma : {false, true}) {
        principale.lAbilitata = false;
        auto* f = new frmNotaIntegrativaCreazione;
        f->show();
        lConferma ? f->accept() : f->reject();
        EXPECT_TRUE(principale.lAbilitata) << lConferma;
    }
    ImpostaPrincipale(nullptr);
    // Once the document exists, the notes manager's page still offers its creation.
    QFile pagina(QStringLiteral(QV_FIXTURES "/../../resources/Menu/mnuGestioneNotaIntegrativa.HTM"));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pagina.readAll().contains("href=\"#MNU:NotaIntegrativaCreazione\""));
}

} // namespace
