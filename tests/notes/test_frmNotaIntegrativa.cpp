// The paragraph editor and the notes manager on the demonstration company, offscreen through
// their real widgets: loading and storing a paragraph, the take commands and the preview; the
// manager's grid, its marks and the editor opened from a paragraph row.
#include "supporto_note.h"

#include "core/mConfermaScheda.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "notes/GrigliaNote.h"
#include "notes/RegistraNote.h"
#include "notes/TestiParagrafo.h"
#include "notes/frmGestioneNotaIntegrativa.h"
#include "notes/frmSchedaTesto.h"
#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/RegistraSchede.h"
#include "platform/ApriDocumento.h"
#include "shell/kxComandi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>

using namespace qv;
using namespace qvtest;

namespace {

// While it exists, this object is the document opener. It records each path instead of opening it,
// so previews can be checked offscreen.
class ApritoreProva : public ApritoreDocumenti {
public:
    ApritoreProva() { ImpostaApritore(this); }
    ~ApritoreProva() override { ImpostaApritore(nullptr); }
    bool Apri(const QString& cDocumento) override
    {
        aperti << cDocumento;
        return true;
    }
    QStringList aperti;
};

class FormNote : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        RegistraNote();
    }
    void TearDown() override
    {
        // Pending deletions run before the flag is reset, and the flag is left false for the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SchedaConDati() = false;
        DittaNote::TearDown();
    }

    // The editor as the manager prepares it, loaded.
    static frmSchedaTesto* Editor(QWidget* owner, const QString& cTag, const QString& cDes = QStringLiteral("Principi (Commento)"))
    {
        // The three properties must be set before DocumentoCompletato, which loads the file. The
        // window title is built from cDesTesto.
        auto* f = new frmSchedaTesto(owner);
        f->setProperty("cDesTesto", cDes);
        f->setProperty("cTagToTesto", cTag);
        f->setProperty("cCorCaption", QStringLiteral("Commento"));
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }

    // This is the path of a paragraph file in the year's notes folder.
    static QString File(const char* cNome) { return Percorso(pNIEsercizio) + QString::fromLatin1(cNome); }

    ApritoreProva apritore;
};

} // namespace

TEST_F(FormNote, EditorLoadsAndStoresTheParagraphWithAccentsAndMacros)
{
    // The accents, guillemets, macro word and newline must all come back verbatim. Loading does
    // not expand macros.
    const QString cTesto = QStringLiteral("Società «Rossi»: perché @@RAGIONESOCIALE e più\nSeconda riga");
    ScriviFileUtf8(File("CommentoPrincipiRedazione.txt"), cTesto);
    QPointer<frmSchedaTesto> f = Editor(nullptr, QStringLiteral("CommentoPrincipiRedazione"));
    EXPECT_EQ(f->windowTitle(), "Gestione Nota Integrativa - Principi (Commento)");
    EXPECT_EQ(f->NomeFile(), "CommentoPrincipiRedazione.txt");
    EXPECT_EQ(f->txtTesto()->toPlainText(), cTesto);
    EXPECT_EQ(LeggiParametro(QStringLiteral("FlagTestoBase")).toString(), "True");

    // OK cleans the text (a slash becomes a dash), stores it and reports a text.
    f->txtTesto()->setPlainText(cTesto + QStringLiteral(" 1/2 </b>"));
    // The flag is cleared first, so its true value afterwards shows that OK set it.
    SchedaConDati() = false;
    f->kxExplorerBar1()->Conferma();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // OK schedules the editor's deletion, so after the flush the pointer is null.
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(LeggiFileUtf8(File("CommentoPrincipiRedazione.txt")), cTesto + QStringLiteral(" 1-2 </b>"));
    EXPECT_TRUE(SchedaConDati());

    // A text without letters or digits removes the file and clears the flag.
    f = Editor(nullptr, QStringLiteral("CommentoPrincipiRedazione"));
    // The dots, semicolons and accented letters carry no letter or digit under the empty rule, so
    // OK deletes the file and clears the flag.
    f->txtTesto()->setPlainText(QStringLiteral("  ... ;; àè \n"));
    f->kxExplorerBar1()->Conferma();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFile::exists(File("CommentoPrincipiRedazione.txt")));
    EXPECT_FALSE(SchedaConDati());
}

TEST_F(FormNote, EditorOfAnUnknownTagUsesTheTagAsFileName)
{
    // With no catalogue entry, the file name is the tag plus ".txt", and the text starts empty.
    QPointer<frmSchedaTesto> f = Editor(nullptr, QStringLiteral("TagSconosciuto"));
    EXPECT_EQ(f->NomeFile(), "TagSconosciuto.txt");
    EXPECT_EQ(f->txtTesto()->toPlainText(), "");
    // Closing without OK leaves the flag and the folder alone.
    SchedaConDati() = true;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SchedaConDati());
    EXPECT_FALSE(QFile::exists(File("TagSconosciuto.txt")));
}

TEST_F(FormNote, TakeCommandsReplaceTheTextOrSayWhyNot)
{
    QPointer<frmSchedaTesto> f = Editor(nullptr, QStringLiteral("CommentoPrincipiRedazione"));
    f->txtTesto()->setPlainText(QStringLiteral("Mio testo"));
    // Nothing to take: the text stays.
    f->EseguiComando(QStringLiteral("TestoUtente"));
    EXPECT_EQ(f->txtTesto()->toPlainText(), "Mio testo");
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio, "Nessun testo da importare!");
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 48);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, "Prelievo Testi Base Utente");
    // The user's base text replaces it; only OK writes the year's file.
    QDir().mkpath(Percorso(pNIUtente));
    ScriviFileUtf8(Percorso(pNIUtente) + QStringLiteral("CommentoPrincipiRedazione.txt"), QStringLiteral("Testo base dell'utente"));
    f->EseguiComando(QStringLiteral("TestoUtente"));
    EXPECT_EQ(f->txtTesto()->toPlainText(), "Testo base dell'utente");
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, "Operazione eseguita con successo!");
    EXPECT_EQ(messaggi.Mostrati().last().nStile, 64);
    // The take changes only the editor's text. The year's file is still absent until OK.
    EXPECT_FALSE(QFile::exists(File("CommentoPrincipiRedazione.txt")));
    // No previous year among the company's years.
    f->EseguiComando(QStringLiteral("TestoAnnoPrecedente"));
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, "L'esercizio precedente non è presente. NON è possibile importare il testo!");
    EXPECT_EQ(messaggi.Mostrati().last().nStile, 16);
    EXPECT_EQ(f->txtTesto()->toPlainText(), "Testo base dell'utente");
    // No OK was given, so the editor is deleted here.
    delete f.data();
}

TEST_F(FormNote, F8PreviewsTheCleanedTextFromAnyControl)
{
    QPointer<frmSchedaTesto> f = Editor(nullptr, QStringLiteral("CommentoPrincipiRedazione"));
    f->txtTesto()->setPlainText(QStringLiteral("Quota 1/2 e <b>grassetto</b>"));
    // F8 cleans the text in the editor itself (the slash becomes a dash, HTML tags stay) and
    // passes a Temp.htm preview to the opener.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(f->txtTesto(), &f8);
    EXPECT_EQ(f->txtTesto()->toPlainText(), "Quota 1-2 e <b>grassetto</b>");
    ASSERT_EQ(apritore.aperti.size(), 1);
    EXPECT_TRUE(apritore.aperti[0].endsWith("Temp.htm"));
    // From the form itself too.
    QKeyEvent f8Form(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // F8 sent to the form rather than to the text box also previews, making a second open.
    QApplication::sendEvent(f.data(), &f8Form);
    EXPECT_EQ(apritore.aperti.size(), 2);
    delete f.data();
}

// Enter on a row opens it as a double click does; the window of some four hundred rows can be
// made larger, and its grid grows with it.
TEST_F(FormNote, ManagerOpensARowWithEnterAndGrowsWithItsWindow)
{
    auto* m = new frmGestioneNotaIntegrativa;
    QPointer<frmGestioneNotaIntegrativa> vivo(m);
    m->show();
    m->kxExplorerBar1()->DocumentoCompletato();
    kxGriglia* g = m->grdInput0();
    // The grid API is 1-based, so the search runs from 1 to NumeroRighe inclusive.
    int nParagrafo = 0;
    for (int r = 1; r <= g->NumeroRighe() && !nParagrafo; ++r)
        if (g->TestoCella(r, frmGestioneNotaIntegrativa::colTagTo) == QLatin1String("CommentoPrincipiRedazione"))
            nParagrafo = r;
    ASSERT_GT(nParagrafo, 0);
    QStringList aperti;
    // The lambda records the window opened and its tag, then closes it, so Enter's effect shows
    // without a modal loop.
    ripristini.Sostituisci(ImpostaEsecutoreModale, [&](QWidget* w) {
        aperti << w->objectName() + u' ' + w->property("cTagToTesto").toString();
        w->close();
    });
    g->ImpostaRigaSelezionata(nParagrafo);
    g->setFocus();
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(g, &invio);
    EXPECT_EQ(aperti, QStringList{"frmSchedaTesto CommentoPrincipiRedazione"});

    // A smaller minimum than maximum height means the window can be resized.
    EXPECT_LT(m->minimumSize().height(), m->maximumSize().height());
    const int nAltezza = g->height();
    m->resize(m->width() + 200, m->height() + 300);
    QCoreApplication::processEvents();
    // At least 250 of the 300 added pixels reach the grid.
    EXPECT_GE(g->height(), nAltezza + 250);
    delete vivo.data();
}

TEST_F(FormNote, ManagerListsTheCatalogueAndOpensTheEditorForAParagraph)
{
    // The schedule is marked before opening, so its row loads with the confirm icon and value 1.
    ScriviConfermaNI(QStringLiteral("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto"), true);
    auto* m = new frmGestioneNotaIntegrativa;
    QPointer<frmGestioneNotaIntegrativa> vivo(m);
    m->show();
    m->kxExplorerBar1()->DocumentoCompletato();
    kxGriglia* g = m->grdInput0();
    // There must be more than 200 rows, one per catalogue row. Row 1 is the opening heading, and
    // row 2 the first paragraph with the text icon.
    ASSERT_GT(m->Righe().size(), 200);
    EXPECT_EQ(g->NumeroRighe(), m->Righe().size());
    EXPECT_EQ(g->TestoCella(1, frmGestioneNotaIntegrativa::colDescrizione), "Nota Integrativa - Parte Iniziale");
    EXPECT_EQ(g->TestoCella(2, frmGestioneNotaIntegrativa::colDescrizione), "Nota integrativa (Introduzione)");
    EXPECT_EQ(g->IconaCella(2, frmGestioneNotaIntegrativa::colAzione), frmGestioneNotaIntegrativa::imgTesto);
    int nScheda = 0, nParagrafo = 0;
    for (int r = 1; r <= g->NumeroRighe(); ++r) {
        const QString t = g->TestoCella(r, frmGestioneNotaIntegrativa::colTagTo);
        if (t == QLatin1String("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto"))
            nScheda = r;
        else if (t == QLatin1String("CommentoPrincipiRedazione"))
            nParagrafo = r;
    }
    ASSERT_GT(nScheda, 0);
    ASSERT_GT(nParagrafo, 0);
    EXPECT_EQ(g->IconaCella(nScheda, frmGestioneNotaIntegrativa::colAzione), frmGestioneNotaIntegrativa::imgScheda);
    EXPECT_EQ(g->IconaCella(nScheda, frmGestioneNotaIntegrativa::colXbrl), frmGestioneNotaIntegrativa::imgConferma);
    EXPECT_EQ(g->ValoreCella(nScheda, frmGestioneNotaIntegrativa::colXbrl).toInt(), 1);
    // The function type of this schedule row is 50.
    EXPECT_EQ(g->ValoreCella(nScheda, frmGestioneNotaIntegrativa::colTipoFunzione).toInt(), 50);
    EXPECT_EQ(g->ValoreCella(nParagrafo, frmGestioneNotaIntegrativa::colXbrl).toInt(), 0);

    // A double click on the paragraph row opens the real editor; OK there marks the row.
    QString cTitoloEditor;
    ripristini.Sostituisci(ImpostaEsecutoreModale, [&](QWidget* w) {
        auto* e = qobject_cast<frmSchedaTesto*>(w);
        ASSERT_NE(e, nullptr);
        e->show();
        e->kxExplorerBar1()->DocumentoCompletato();
        cTitoloEditor = e->windowTitle();
        e->txtTesto()->setPlainText(QStringLiteral("I principi di redazione."));
        e->kxExplorerBar1()->Conferma();
    });
    // The model index is 0-based while the grid API is 1-based, so row and column are both reduced
    // by one.
    emit g->doubleClicked(g->model()->index(nParagrafo - 1, frmGestioneNotaIntegrativa::colDescrizione - 1));
    // The title takes the catalogue's description for the row, not the one passed to the helper.
    EXPECT_EQ(cTitoloEditor, "Gestione Nota Integrativa - Principi di redazione (Commento)");
    EXPECT_EQ(LeggiFileUtf8(File("CommentoPrincipiRedazione.txt")), "I principi di redazione.");
    EXPECT_EQ(g->IconaCella(nParagrafo, frmGestioneNotaIntegrativa::colXbrl), frmGestioneNotaIntegrativa::imgConferma);
    EXPECT_EQ(g->ValoreCella(nParagrafo, frmGestioneNotaIntegrativa::colXbrl).toInt(), 1);
    // Stored at once, not only when the manager closes.
    EXPECT_TRUE(ConfermaNI(QStringLiteral("CommentoPrincipiRedazione")));

    // Closing gives every listed tag its row and keeps the stored marks; the tables no schedule
    // serves are not listed.
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
    // Closing writes a mark row for each tag the catalogue lists: notes tags with TipoTag above
    // zero and Flag2015, excluding type 3 with no function.
    EXPECT_EQ(Colonna("SELECT count(DISTINCT TagTo) FROM NIConferma").value(0).toInt(),
              Colonna("SELECT count(DISTINCT TagTo) FROM _TagNI WHERE Ni AND TipoTag > 0 AND Flag2015 "
                     "AND NOT (TipoTag = 3 AND ifnull(TipoFunzione, 0) = 0)", {}, QStringLiteral("dbTabelle"))
                  .value(0)
                  .toInt());
    EXPECT_TRUE(ConfermaNI(QStringLiteral("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto")));
    EXPECT_TRUE(ConfermaNI(QStringLiteral("CommentoPrincipiRedazione")));
}

TEST_F(FormNote, ManagerOpensAScheduleRowThroughTheHostOfItsFamily)
{
    ScriviConfermaNI(QStringLiteral("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto"), true);
    QStringList aperti;
    // The recording host replaces the family's real one. It returns false, which must become the
    // row's new mark even though the schedule was marked true.
    RegistraHostFamiglia(FamigliaScheda::Movimenti, {[&](const AperturaMembro& a, QWidget* owner) -> std::optional<bool> {
                                                         aperti << a.membro->cNome + u' ' + a.aParametri.value(0).vValore.toString() +
                                                                       u' ' + QString::number(a.lConDati) + u' ' +
                                                                       owner->objectName();
                                                         return false;
                                                     },
                                                     {}});
    auto* m = new frmGestioneNotaIntegrativa;
    m->show();
    m->kxExplorerBar1()->DocumentoCompletato();
    kxGriglia* g = m->grdInput0();
    int nScheda = 0;
    for (int r = 1; r <= g->NumeroRighe() && !nScheda; ++r)
        if (g->TestoCella(r, frmGestioneNotaIntegrativa::colTagTo) == QLatin1String("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto"))
            nScheda = r;
    ASSERT_GT(nScheda, 0);

    // The host's answer is the row's new mark, shown and stored at once.
    emit g->doubleClicked(g->model()->index(nScheda - 1, frmGestioneNotaIntegrativa::colDescrizione - 1));
    // lConDati is 1 because the row was marked, and the owner passed is the manager.
    EXPECT_EQ(aperti, QStringList{"Immobilizzazioni AT.B.I 1 frmGestioneNotaIntegrativa"});
    EXPECT_EQ(g->ValoreCella(nScheda, frmGestioneNotaIntegrativa::colXbrl).toInt(), 0);
    EXPECT_FALSE(ConfermaNI(QStringLiteral("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto")));
    // The schedules are registered again before closing, so later tests see those hosts rather
    // than the recording lambda.
    RegistraSchede();
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FormNote, ManagerRowsWrapToTheWidthTheGridGets)
{
    auto* m = new frmGestioneNotaIntegrativa;
    m->show();
    m->kxExplorerBar1()->DocumentoCompletato();
    kxGriglia* g = m->grdInput0();
    int nBreve = 0, nLunga = 0;
    for (int r = 1; r <= g->NumeroRighe(); ++r) {
        const QString t = g->TestoCella(r, frmGestioneNotaIntegrativa::colTagTo);
        if (t == QLatin1String("CommentoPrincipiRedazione"))
            nBreve = r;
        else if (t == QLatin1String("CommentoCasiEccezionaliExArt2423QuintoCommaCodiceCivile"))
            nLunga = r;
    }
    ASSERT_GT(nBreve, 0);
    ASSERT_GT(nLunga, 0);
    // Rows fitted to a narrow description column, as when the list is filled before the form
    // has its size: the long description takes more lines than the short one.
    g->ImpostaLarghezzaColonna(frmGestioneNotaIntegrativa::colDescrizione, 150);
    for (const int r : {nBreve, nLunga})
        g->AltezzaRiga(r, 18);
    ASSERT_GT(g->rowHeight(nLunga - 1), g->rowHeight(nBreve - 1));
    // Given its width again, the column fits its rows to it: both take one line.
    LarghezzeColonneNote(g);
    EXPECT_GT(g->LarghezzaColonna(frmGestioneNotaIntegrativa::colDescrizione), 150);
    EXPECT_EQ(g->rowHeight(nLunga - 1), g->rowHeight(nBreve - 1));
    delete m;
}
