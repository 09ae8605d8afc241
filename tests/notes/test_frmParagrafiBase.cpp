// The base paragraph forms offscreen through their real widgets: the commands that open them,
// the base paragraphs manager with its marks and the base text editor it opens (with no
// company in line too), the list of the year's base texts, and the tag catalogue browser with
// its filter commands.
#include "supporto_note.h"

#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "notes/ParagrafiBase.h"
#include "notes/RegistraNote.h"
#include "notes/TestiParagrafo.h"
#include "notes/frmNotaIntegrativaPersonalizzata.h"
#include "notes/frmNotaIntegrativaTestiBase.h"
#include "notes/frmParagrafiBaseNI.h"
#include "notes/frmSchedaTesto.h"
#include "platform/ApriDocumento.h"
#include "shell/kxComandi.h"
#include "shell/mMenuPrincipale.h"

#include "core/kxGestioneStringheXML.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace qv;
using namespace qvtest;

namespace {

// Registers itself as the document opener while it exists and records each requested path instead
// of opening anything, so a test can read the page a preview produced; Apri reports success for
// every path.
class ApritoreBase : public ApritoreDocumenti {
public:
    ApritoreBase() { ImpostaApritore(this); }
    // Clearing the opener on destruction keeps later code from calling into a destroyed object.
    ~ApritoreBase() override { ImpostaApritore(nullptr); }
    bool Apri(const QString& cDocumento) override
    {
        aperti << cDocumento;
        return true;
    }
    // The paths given to Apri, in the order they were asked for.
    QStringList aperti;
};

// Fixture: a company from DittaNote with the notes code registered, the program's base texts
// copied into the program folder, and cleanup of every form a test opened.
class FormBase : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        RegistraNote();
        // Sets the pProgrammaFile path to the same folder as pProgramma, under which the base
        // texts are copied below.
        Percorso(pProgrammaFile, Percorso(pProgramma));
        // The program's base texts in the program folder.
        const QDir d(QStringLiteral(QV_TESTI_BASE));
        // The folder is created first because QFile::copy does not create missing directories and
        // fails instead.
        QDir().mkpath(cartella.File("prog/NIProgramma"));
        // Only plain files ending in .txt are copied; QFile::copy does not overwrite a file that
        // already exists.
        for (const QString& f : d.entryList({QStringLiteral("*.txt")}, QDir::Files))
            QFile::copy(d.filePath(f), cartella.File("prog/NIProgramma/") + f);
    }
    void TearDown() override
    {
        // Forms that already deleted themselves read as null through their QPointer, and deleting
        // null does nothing.
        for (const QPointer<QWidget>& w : aperti)
            delete w.data();
        // Flushes pending deleteLater requests so every form is gone before the company is torn
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The base text editor sets this flag on OK; it is reset so its value cannot carry into
        // the next test.
        TestoBaseConDati() = false;
        DittaNote::TearDown();
    }

    // The form the command key opens, its page loaded.
    template <typename F>
    F* DaComando(const char* cComando, const char* cForm)
    {
        // EXPECT rather than ASSERT: a disabled command still runs, and the failure then shows
        // through a null form.
        EXPECT_TRUE(OpzioneDisponibile(QString::fromLatin1(cComando)));
        EseguiOpzione(QString::fromLatin1(cComando));
        // Lets events the command queued run before the form is looked up by name.
        QCoreApplication::processEvents();
        // Null when no form of that name is loaded or it is of another type; every caller asserts
        // on the result.
        auto* f = qobject_cast<F*>(FormCaricato(QString::fromLatin1(cForm)));
        if (f) {
            aperti << f;
            // Marks the form's page as loaded by hand before the test drives the form.
            f->kxExplorerBar1()->DocumentoCompletato();
        }
        return f;
    }

    // The user's base text for a tag: the user folder, the tag and ".txt", e.g.
    // CommentoNotaIntegrativa gives <user folder>CommentoNotaIntegrativa.txt; the folder path must
    // already end with a separator.
    static QString FileUtente(const QString& cTag) { return Percorso(pNIUtente) + cTag + QStringLiteral(".txt"); }

    // The grid row of a tag, 0 when none.
    static int Riga(const frmParagrafiBaseNI* m, const char* cTag)
    {
        // Righe() is zero-based while grid rows start at 1, hence i + 1; the tag must match
        // exactly, case included.
        for (int i = 0; i < m->Righe().size(); ++i)
            if (m->Righe()[i].cTagTo == QLatin1String(cTag))
                return i + 1;
        return 0;
    }

    // The editor the manager opens modally: typed text, then OK or close.
    void ScriviNellEditor(const std::optional<QString>& cTesto, QString* pTitolo = nullptr)
    {
        // Replaces the hook that runs a form modally, so the callback drives the editor at the
        // point where the manager would block on it.
        ripristini.Sostituisci(ImpostaEsecutoreModale, [cTesto, pTitolo](QWidget* w) {
            auto* e = qobject_cast<frmSchedaTestoBase*>(w);
            // A failing ASSERT here returns only from the lambda, not from the test.
            ASSERT_NE(e, nullptr);
            e->show();
            e->kxExplorerBar1()->DocumentoCompletato();
            // The title is read before the editor is confirmed or closed.
            if (pTitolo)
                *pTitolo = e->windowTitle();
            // A value is typed and confirmed; nullopt closes the editor without OK.
            if (cTesto) {
                e->txtTesto()->setPlainText(*cTesto);
                e->kxExplorerBar1()->Conferma();
            } else {
                e->close();
            }
        });
    }

    QList<QPointer<QWidget>> aperti;
    ApritoreBase apritore;
};

} // namespace

TEST_F(FormBase, ManagerMarksTheRowsAsTheEditorSavesOrEmptiesTheirBaseText)
{
    // The user folder must exist before ScriviFileUtf8 writes into it.
    QDir().mkpath(Percorso(pNIUtente));
    // Gives CommentoNotaIntegrativa a user text so its row starts marked, while
    // CommentoPrincipiRedazione has none.
    ScriviFileUtf8(FileUtente(QStringLiteral("CommentoNotaIntegrativa")), QStringLiteral("Signori Soci"));
    auto* m = DaComando<frmParagrafiBaseNI>("ParagrafiBaseNI", "frmParagrafiBaseNI");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), "Paragrafi Base Standard");
    kxGriglia* g = m->grdInput0();
    // One grid row per entry of Righe(), and more than 100 of them.
    ASSERT_GT(g->NumeroRighe(), 100);
    EXPECT_EQ(g->NumeroRighe(), m->Righe().size());
    const int nCommento = Riga(m, "CommentoNotaIntegrativa");
    const int nPrincipi = Riga(m, "CommentoPrincipiRedazione");
    ASSERT_GT(nCommento, 0);
    ASSERT_GT(nPrincipi, 0);
    // A row with a user text shows imgConferma and the value 1 in colXbrl; a row without one shows
    // imgTesto in colAzione and 0 in colXbrl.
    EXPECT_EQ(g->IconaCella(nCommento, frmParagrafiBaseNI::colXbrl), frmParagrafiBaseNI::imgConferma);
    EXPECT_EQ(g->ValoreCella(nCommento, frmParagrafiBaseNI::colXbrl).toInt(), 1);
    EXPECT_EQ(g->IconaCella(nPrincipi, frmParagrafiBaseNI::colAzione), frmParagrafiBaseNI::imgTesto);
    EXPECT_EQ(g->ValoreCella(nPrincipi, frmParagrafiBaseNI::colXbrl).toInt(), 0);

    // OK with a text marks the row at once; the editor wrote the cleaned text to the user's folder.
    QString cTitolo;
    ScriviNellEditor(QStringLiteral("Principi 1/2"), &cTitolo);
    // Model indexes are zero-based and grid rows and columns one-based, hence both -1s.
    emit g->doubleClicked(g->model()->index(nPrincipi - 1, frmParagrafiBaseNI::colDescrizione - 1));
    EXPECT_EQ(cTitolo, "Paragrafi Base Standard - Principi di redazione (Commento)");
    // The typed "1/2" is stored as "1-2": the slash does not survive the cleaning.
    EXPECT_EQ(LeggiFileUtf8(FileUtente(QStringLiteral("CommentoPrincipiRedazione"))), "Principi 1-2");
    EXPECT_EQ(g->IconaCella(nPrincipi, frmParagrafiBaseNI::colXbrl), frmParagrafiBaseNI::imgConferma);
    EXPECT_EQ(g->ValoreCella(nPrincipi, frmParagrafiBaseNI::colXbrl).toInt(), 1);
    // Closing without OK changes nothing.
    ScriviNellEditor(std::nullopt);
    emit g->doubleClicked(g->model()->index(nPrincipi - 1, frmParagrafiBaseNI::colDescrizione - 1));
    EXPECT_EQ(g->ValoreCella(nPrincipi, frmParagrafiBaseNI::colXbrl).toInt(), 1);
    // A text without letters or digits removes the base text and the mark.
    ScriviNellEditor(QStringLiteral(" -- "));
    emit g->doubleClicked(g->model()->index(nPrincipi - 1, frmParagrafiBaseNI::colDescrizione - 1));
    EXPECT_FALSE(QFile::exists(FileUtente(QStringLiteral("CommentoPrincipiRedazione"))));
    // IconaCella gives -1 once the cell has no icon.
    EXPECT_EQ(g->IconaCella(nPrincipi, frmParagrafiBaseNI::colXbrl), -1);
    EXPECT_EQ(g->ValoreCella(nPrincipi, frmParagrafiBaseNI::colXbrl).toInt(), 0);
    // Nothing of the year was touched.
    EXPECT_FALSE(QFile::exists(Percorso(pNIEsercizio) + QStringLiteral("CommentoPrincipiRedazione.txt")));
}

TEST_F(FormBase, PrintCardPreviewsOnlyFromAnIntroduction)
{
    QDir().mkpath(Percorso(pNIUtente));
    auto* m = DaComando<frmParagrafiBaseNI>("ParagrafiBaseNI", "frmParagrafiBaseNI");
    ASSERT_NE(m, nullptr);
    kxGriglia* g = m->grdInput0();
    // The first row of each of the two tag types; nCommento stays 0 when no row has type 2.
    int nIntroduzione = 0, nCommento = 0;
    for (int r = 1; r <= g->NumeroRighe(); ++r) {
        const int k = g->ValoreCella(r, frmParagrafiBaseNI::colTipoTag).toInt();
        if (k == 1 && !nIntroduzione)
            nIntroduzione = r;
        if (k == 2 && !nCommento)
            nCommento = r;
    }
    ASSERT_GT(nIntroduzione, 0);
    const QString cTag = g->TestoCella(nIntroduzione, frmParagrafiBaseNI::colTagTo);
    // The introduction gets a user text with a macro, so the preview shows how macros are printed.
    ScriviFileUtf8(FileUtente(cTag), QStringLiteral("Testo base @@RAGIONESOCIALE"));

    // With the other kind of row selected, the print card hides OK, shows label 4 and disables
    // chkVuoto.
    g->ImpostaRigaSelezionata(nCommento);
    m->kxExplorerBar1()->ImpostaVisualizza(vsStampa);
    EXPECT_FALSE(m->kxExplorerBar1()->ButtonOK()->isVisible());
    EXPECT_FALSE(m->etcLabel(4)->isHidden());
    EXPECT_FALSE(m->chkVuoto()->isEnabled());

    m->kxExplorerBar1()->ImpostaVisualizza(vsScheda);
    g->ImpostaRigaSelezionata(nIntroduzione);
    // Ticking option 2 unticks option 0: the options exclude each other.
    m->chkOpzione(2)->setChecked(true);
    EXPECT_FALSE(m->chkOpzione(0)->isChecked());
    m->kxExplorerBar1()->ImpostaVisualizza(vsStampa);
    // Showing the card for an introduction ticks the whole choice again.
    EXPECT_TRUE(m->chkOpzione(0)->isChecked());
    EXPECT_FALSE(m->chkOpzione(2)->isChecked());
    EXPECT_TRUE(m->kxExplorerBar1()->ButtonOK()->isVisible());
    EXPECT_TRUE(m->etcLabel(4)->isHidden());
    EXPECT_FALSE(m->etcLabel(3)->text().contains("(Introduzione)"));
    // Option 0 cannot be unticked by hand here; it stays checked.
    m->chkOpzione(0)->setChecked(false);
    EXPECT_TRUE(m->chkOpzione(0)->isChecked());
    // OK builds one page and passes its path to the opener.
    m->kxExplorerBar1()->Conferma();
    ASSERT_EQ(apritore.aperti.size(), 1);
    const QString cPagina = LeggiFileUtf8(apritore.aperti[0], true);
    EXPECT_TRUE(cPagina.contains("<h1>")) << cPagina.toStdString();
    // The macro is printed as typed, not replaced by a company name.
    EXPECT_TRUE(cPagina.contains("<p>Testo base @@RAGIONESOCIALE</p>")) << cPagina.toStdString();
}

TEST_F(FormBase, BaseTextEditorWorksWithNoCompanyInLine)
{
    // Closes both databases and empties the company record and the parameters, leaving no company
    // in line.
    ChiudiDatabase(QStringLiteral("dbEsercizio"));
    ChiudiDatabase(QStringLiteral("dbDatiGenerali"));
    DittaInLinea() = DittaInLineaRecord();
    ImpostaParametro(QString());
    QDir().mkpath(Percorso(pNIUtente));
    ScriviFileUtf8(FileUtente(QStringLiteral("CommentoNotaIntegrativa")), QStringLiteral("Vecchio testo"));

    // Builds the editor directly, handing it the description, tag and caption as properties, and
    // tracks it for TearDown.
    const auto apri = [this](const QString& cTag) {
        auto* e = new frmSchedaTestoBase;
        aperti << e;
        e->setProperty("cDesTesto", QStringLiteral("Nota Integrativa (Commento)"));
        e->setProperty("cTagToTesto", cTag);
        e->setProperty("cCorCaption", QStringLiteral("Commento"));
        e->show();
        e->kxExplorerBar1()->DocumentoCompletato();
        // A QPointer, so the test can see the editor delete itself after OK.
        return QPointer<frmSchedaTestoBase>(e);
    };
    // The tag as the catalogue spells it names the file.
    QPointer<frmSchedaTestoBase> e = apri(QStringLiteral("commentonotaintegrativa"));
    EXPECT_EQ(e->NomeFile(), "CommentoNotaIntegrativa.txt");
    EXPECT_EQ(e->txtTesto()->toPlainText(), "Vecchio testo");
    // Opening the editor sets the parameter FlagTestoBase to its own name.
    EXPECT_EQ(LeggiParametro(QStringLiteral("FlagTestoBase")).toString(), "FlagTestoBase");
    // The user's text and last year's are not offered here.
    e->EseguiComando(QStringLiteral("TestoUtente"));
    e->EseguiComando(QStringLiteral("TestoAnnoPrecedente"));
    EXPECT_EQ(e->txtTesto()->toPlainText(), "Vecchio testo");
    // Neither command changes the text or shows a message.
    EXPECT_EQ(messaggi.Quanti(), 0);
    // The program's text, then OK: it becomes the user's base text, cleaned.
    e->EseguiComando(QStringLiteral("TestoProgramma"));
    EXPECT_EQ(messaggi.Testi().value(0), "Operazione eseguita con successo!");
    QString cProgramma = LeggiFileUtf8(QStringLiteral(QV_TESTI_BASE "/CommentoNotaIntegrativa.txt"));
    // The expected content is the program's file put through PulisciTesto, the same cleaning the
    // editor applies.
    PulisciTesto(cProgramma);
    // The editor keeps its lines as the text box gives them.
    cProgramma.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Cleared so the check after OK proves that OK set it.
    TestoBaseConDati() = false;
    e->kxExplorerBar1()->Conferma();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After OK the editor deleted itself once deferred deletions were flushed.
    EXPECT_TRUE(e.isNull());
    EXPECT_TRUE(TestoBaseConDati());
    EXPECT_EQ(LeggiFileUtf8(FileUtente(QStringLiteral("CommentoNotaIntegrativa"))), cProgramma);

    // The program's text, then cancel: nothing changes on disk.
    e = apri(QStringLiteral("CommentoNotaIntegrativa"));
    e->txtTesto()->setPlainText(QStringLiteral("Altro"));
    // Closing without OK leaves the file as the previous OK wrote it.
    e->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LeggiFileUtf8(FileUtente(QStringLiteral("CommentoNotaIntegrativa"))), cProgramma);

    // An unknown tag keeps its own name; F8 previews a text with a macro without a year.
    e = apri(QStringLiteral("TagSconosciuto"));
    EXPECT_EQ(e->NomeFile(), "TagSconosciuto.txt");
    e->txtTesto()->setPlainText(QStringLiteral("Società @@RAGIONESOCIALE e 1/2"));
    // The preview replaces the slash in the box but keeps the macro, and opens one page through
    // the opener even with no company in line.
    e->EseguiComando(QStringLiteral("AnteprimaXBRL"));
    EXPECT_EQ(e->txtTesto()->toPlainText(), "Società @@RAGIONESOCIALE e 1-2");
    EXPECT_EQ(apritore.aperti.size(), 1);
}

TEST_F(FormBase, YearListWritesTheBaseTextAsTyped)
{
    auto* f = DaComando<frmNotaIntegrativaTestiBase>("NotaIntegrativaTestiBase", "frmNotaIntegrativaTestiBase");
    ASSERT_NE(f, nullptr);
    // Opening the list sets the parameter Standard to true.
    EXPECT_EQ(LeggiParametro(QStringLiteral("Standard")).toBool(), true);
    kxElenco* elenco = f->kxExplorerBar1()->ElencoDati();
    ASSERT_NE(elenco, nullptr);
    // One list row for each TagNI row of type 1 or 2.
    EXPECT_EQ(elenco->NumeroRighe(), Colonna("SELECT count(*) FROM TagNI WHERE TipoTag IN (1, 2)").value(0).toInt());
    const long nId = Colonna("SELECT ID FROM TagNI WHERE TagTo = 'CommentoNotaIntegrativa'").value(0).toLong();
    ASSERT_GT(nId, 0);
    // The card of CommentoNotaIntegrativa shows an empty paragraph: the fixture copied only the
    // program's texts, none into the user folder.
    f->kxExplorerBar1()->ModificaScheda(nId);
    EXPECT_EQ(f->NomeFile(), "CommentoNotaIntegrativa.txt");
    EXPECT_EQ(f->txtParagrafo()->toPlainText(), "");
    // The link takes the program's text.
    f->ImportaTestoProgramma();
    EXPECT_TRUE(f->txtParagrafo()->toPlainText().startsWith("Signori Soci,"));
    // Slashes and control characters stay.
    const QString cTesto = QStringLiteral("Quota 1/2\tcon \\ e \x01 fine");
    f->txtParagrafo()->setPlainText(cTesto);
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(LeggiFileUtf8(FileUtente(QStringLiteral("CommentoNotaIntegrativa"))), cTesto);
}

TEST_F(FormBase, BrowserFiltersTheCatalogueByItsCommands)
{
    // A developers' tool: there only in design mode.
    EXPECT_FALSE(OpzioneDisponibile(QStringLiteral("NotaIntegrativaPersonalizza")));
    // Design mode is switched on through the replaced setter, so the command becomes available.
    ripristini.Sostituisci(ImpostaProgettazione, true);
    // A filter left from before is stored, so the next checks show that opening drops it.
    ImpostaParametro(QStringLiteral("NiWhere"), QStringLiteral("Bil"));
    auto* f = DaComando<frmNotaIntegrativaPersonalizzata>("NotaIntegrativaPersonalizza", "frmNotaIntegrativaPersonalizzata");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Nota Integrativa - frmNotaIntegrativaPersonalizzata");
    kxElenco* elenco = f->kxExplorerBar1()->ElencoDati();
    ASSERT_NE(elenco, nullptr);
    // Counts the _TagNI rows of dbTabelle that pass a WHERE clause; each count is the list size
    // expected for that filter.
    const auto conta = [this](const char* cWhere, const QVariantList& v = {}) {
        return Colonna((QByteArray("SELECT count(*) FROM _TagNI WHERE ") + cWhere).constData(), v, QStringLiteral("dbTabelle"))
            .value(0)
            .toInt();
    };
    // Every opening starts unfiltered.
    const int nTutti = conta("1");
    EXPECT_EQ(elenco->NumeroRighe(), nTutti);
    EXPECT_EQ(f->IntestazioneElenco(), "Nessuno");

    // NiAbb filters the list to the rows whose NiAbb column is true and becomes the list header.
    f->EseguiComando(QStringLiteral("NiAbb"));
    EXPECT_EQ(elenco->NumeroRighe(), conta("NiAbb"));
    EXPECT_EQ(f->IntestazioneElenco(), "NiAbb");
    // An unknown command leaves list and filter alone.
    f->EseguiComando(QStringLiteral("Sconosciuto"));
    EXPECT_EQ(elenco->NumeroRighe(), conta("NiAbb"));
    // NiWhere() still holds the last valid filter.
    EXPECT_EQ(NiWhere(), "NiAbb");

    QStringList richieste;
    // The text prompt is replaced: it records prompt and title and always answers "AT.B.II".
    ripristini.Sostituisci(frmNotaIntegrativaPersonalizzata::ImpostaRichiestaTesto,
                           [&](QWidget*, const QString& cPrompt, const QString& cTitolo) {
        richieste << cPrompt + u'|' + cTitolo;
        return std::optional<QString>(QStringLiteral("AT.B.II"));
    });
    f->EseguiComando(QStringLiteral("CodCee"));
    EXPECT_EQ(richieste, QStringList({"Inserisci Codice Cee da filtrare|Codice Cee"}));
    // Matches the first 7 characters of OldCodiceCee, case ignored, against the 7-character answer
    // "AT.B.II"; the header shows the same test as LEFT(OldCodiceCee,7).
    EXPECT_EQ(elenco->NumeroRighe(), conta("substr(OldCodiceCee, 1, 7) = 'AT.B.II' COLLATE NOCASE"));
    EXPECT_GT(elenco->NumeroRighe(), 0);
    EXPECT_EQ(f->IntestazioneElenco(), "LEFT(OldCodiceCee,7)='AT.B.II'");
    // A code with an apostrophe is a code like any other.
    ripristini.Sostituisci(frmNotaIntegrativaPersonalizzata::ImpostaRichiestaTesto,
                           [](QWidget*, const QString&, const QString&) { return std::optional<QString>(QStringLiteral("AT'B")); });
    const int nMessaggi = messaggi.Quanti();
    f->EseguiComando(QStringLiteral("CodCee"));
    // No error message is shown, and the list simply matches nothing.
    EXPECT_EQ(messaggi.Quanti(), nMessaggi);
    EXPECT_EQ(elenco->NumeroRighe(), 0);

    // Opening a company empties the parameters: showing the list again means no filter.
    ImpostaParametro(QString());
    // Switching to the card and back reads the parameters again, now empty.
    f->kxExplorerBar1()->ImpostaVisualizza(vsScheda);
    f->kxExplorerBar1()->ImpostaVisualizza(vsElenco);
    EXPECT_EQ(f->IntestazioneElenco(), "Nessuno");
    f->EseguiComando(QStringLiteral("Nessuno"));
    EXPECT_EQ(elenco->NumeroRighe(), nTutti);
    EXPECT_EQ(f->IntestazioneElenco(), "Nessuno");
}
