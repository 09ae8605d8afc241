// The macro pickers driven as the user would: opened offscreen by InserisciMacro over a text
// box, a row chosen (or the picker closed), and the macro that ends up at the caret.
#include "supporto_note.h"

#include "core/kxSistema.h"
#include "framework/kxExplorerBar.h"
#include "notes/EditorMacro.h"
#include "notes/RegistraNote.h"
#include "notes/SceltaMacro.h"
#include "notes/TestiParagrafo.h"
#include "notes/ValutaMacro.h"
#include "notes/frmSceltaMacro.h"
#include "platform/ApriDocumento.h"
#include "shell/kxComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

using namespace qv;
using namespace qvtest;

namespace {

// What the user does with the picker that opens: the Id of the row to confirm, or 0 to close
// the picker without a choice (-1: OK pressed on whatever the list holds).
struct Passo {
    const char* cForm;
    // Only a positive Id goes through PosizionaRecord; any negative value skips it, so Conferma
    // acts on whatever row the list already has current.
    long nId;
};

// Replaces the picker executor so that each picker InserisciMacro opens is driven from the queue
// in passi, and records every picker's name, caption and parent for the checks after the call.
class SceltaMacro : public EsercizioNote {
protected:
    void SetUp() override
    {
        EsercizioNote::SetUp();
        // The reference table holds three macros with Ids 1, 2 and 3 and two chart codes with Ids
        // 10 and 11; these are the Ids the Passo entries and PosizionaRecord use.
        CreaFile(cartella.File("prog/Tabelle.mdb"),
                 "CREATE TABLE MacroXBRL (ID INTEGER PRIMARY KEY, CodiceMacro TEXT, Descrizione TEXT);"
                 "INSERT INTO MacroXBRL VALUES (1, 'ANNOATTUALE', 'Anno'), (2, 'VALOREBILANCIO', 'Importo'),"
                 " (3, 'PROSPETTOGENERICO', 'Prospetto');"
                 "CREATE TABLE _PianoContiCee (ID INTEGER PRIMARY KEY, Classe TEXT, CodiceCee TEXT, Denominazione TEXT);"
                 "INSERT INTO _PianoContiCee VALUES (10, '1', 'AT.A', 'Crediti verso soci'), (11, '1', 'AT.B', 'Immobilizzazioni');");
        principale.setObjectName("frmMain");
        // The pickers' base window is this widget for the length of the fixture, so that nothing
        // depends on a real main window.
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return &principale; });
        ripristini.Sostituisci(ImpostaEsecutoreScelta, [this](QWidget* f) {
            auto* s = qobject_cast<frmSceltaMacro*>(f);
            // A fatal assertion inside this lambda returns only from the lambda: the picker is
            // left undriven and the test goes on to its own checks.
            ASSERT_NE(s, nullptr);
            aAperti << s->objectName();
            aTitoli << s->windowTitle();
            aProprietari << s->parentWidget();
            // A picker with no step left fails here instead of staying open; its name goes into
            // the message.
            ASSERT_FALSE(passi.isEmpty()) << "picker not expected: " << s->objectName().toStdString();
            const Passo p = passi.takeFirst();
            EXPECT_EQ(s->objectName(), QString::fromUtf8(p.cForm));
            s->show();
            // Every test here calls DocumentoCompletato after show and before any row is
            // positioned or confirmed.
            s->kxExplorerBar1()->DocumentoCompletato();
            // Id 0: the Cancel button is clicked and Conferma is never reached, so no macro is
            // chosen.
            if (p.nId == 0) {
                s->kxExplorerBar1()->ButtonANNULLA()->click();
                return;
            }
            if (p.nId > 0) {
                // Fails if the Id is not a row of the list, e.g. 10 is a row of the chart but not
                // of the macro list.
                ASSERT_TRUE(s->kxExplorerBar1()->PosizionaRecord(p.nId));
            }
            // Whatever the step, a confirmed picker must end up hidden.
            s->kxExplorerBar1()->Conferma();
            EXPECT_TRUE(s->isHidden());
        });
    }

    void TearDown() override
    {
        // Pickers whose deletion is only scheduled are destroyed here, while the fixture's widgets
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EsercizioNote::TearDown();
    }

    QWidget principale;
    // Consumed front to back; each case checks it is empty afterwards, so every expected picker
    // really opened.
    QList<Passo> passi;
    // aAperti and aTitoli keep growing across all the cases of a test, while aProprietari is
    // cleared per case.
    QStringList aAperti, aTitoli;
    QList<QWidget*> aProprietari;
};

TEST_F(SceltaMacro, TheChosenMacroGoesInFrontOfTheCaret)
{
    ApriDitta2015();
    // Rows 50 and 51 give the generic-table picker the sigla TAB1; Id 50 is the row the last case
    // confirms.
    Esegui("INSERT INTO ProspettiGenerici (ID, Sigla, Indice, Dato) VALUES (50, 'TAB1', 0, 'Titolo'), (51, 'TAB1', 1, 'x')");
    struct Caso {
        const char* cNome;
        QList<Passo> passi;
        QString cTesto;
        int nCursore;
        QString cAtteso;
        int nCursoreDopo;
    };
    // Caret after the macro, e.g. "Anno " (5) plus "@@ANNOATTUALE " (14) gives 19;
    // "@@VALOREBILANCIO_AT.A " is 22 characters, "x@@TAB1 " is 8.
    const Caso casi[] = {
        {"a macro in an empty box", {{"frmElencoMacro", 1}}, "", 0, "@@ANNOATTUALE ", 14},
        {"in the middle, before the selection", {{"frmElencoMacro", 1}}, "Anno fine", 5, "Anno @@ANNOATTUALE fine", 19},
        {"closed without a choice", {{"frmElencoMacro", 0}}, "testo", 2, "testo", 2},
        {"a code of the chart", {{"frmElencoMacro", 2}, {"frmPianoContiCee", 10}}, "", 0, "@@VALOREBILANCIO_AT.A ", 22},
        {"the chart closed without a code", {{"frmElencoMacro", 2}, {"frmPianoContiCee", 0}}, "abc", 1, "abc", 1},
        {"a generic table", {{"frmElencoMacro", 3}, {"frmElencoProspettiGenerici", 50}}, "x", 1, "x@@TAB1 ", 8},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        QWidget host;
        auto* txt = new QPlainTextEdit(&host);
        txt->setPlainText(c.cTesto);
        QTextCursor cur = txt->textCursor();
        cur.setPosition(c.nCursore);
        // One character after the caret is selected whenever there is one, so each case also shows
        // the selection is not replaced: with "Anno fine" at 5 the "f" is selected and "fine"
        // survives.
        if (c.nCursore < c.cTesto.size())
            cur.setPosition(c.nCursore + 1, QTextCursor::KeepAnchor);
        txt->setTextCursor(cur);
        // Reset per case so that only this case's pickers are counted in the parent check.
        passi = c.passi;
        aProprietari.clear();
        InserisciMacro(&host, txt);
        EXPECT_TRUE(passi.isEmpty());
        EXPECT_EQ(txt->toPlainText(), c.cAtteso);
        // The caret after the macro; with nothing chosen, the selection as it was.
        EXPECT_EQ(txt->textCursor().selectionStart(), c.nCursoreDopo);
        // One entry per step, each the widget passed to InserisciMacro.
        EXPECT_EQ(aProprietari, QList<QWidget*>(c.passi.size(), &host));
        // No picker is left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After the deferred deletions are flushed, not a single picker remains among the host's
        // children.
        EXPECT_TRUE(host.findChildren<frmSceltaMacro*>().isEmpty());
    }
    // The first picker of the whole test is the macro list, whatever came after it.
    EXPECT_EQ(aTitoli.first(), QStringLiteral("Elenco macro"));
    EXPECT_TRUE(aTitoli.contains(QStringLiteral("Piano dei conti Cee")));
    EXPECT_TRUE(aTitoli.contains(QStringLiteral("Elenco Prospetti Generici")));
    // After all cases no recordset is left open and the tables database is closed again.
    EXPECT_TRUE(RecordsetAperti().isEmpty());
    EXPECT_FALSE(DatabaseAperto(QStringLiteral("dbTabelle")));
}

TEST_F(SceltaMacro, AYearWithoutGenericTablesKeepsThePickerOpen)
{
    ApriDitta2015();
    // No ProspettiGenerici rows are inserted in this test, so the list has nothing to confirm.
    frmElencoProspettiGenerici f;
    f.show();
    f.kxExplorerBar1()->DocumentoCompletato();
    // Cleared first, so a value left from elsewhere cannot pass for a choice made here.
    cMacroScelta().clear();
    f.kxExplorerBar1()->Conferma();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(cMacroScelta(), QString());
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio, QStringLiteral("Nessun prospetto generico presente!"));
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 48);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, QStringLiteral("Elenco Prospetti Generici"));
}

TEST_F(SceltaMacro, OpenedByItsCommandAPickerOnlySetsTheChoice)
{
    RegistraNote();
    QWidget* f = nullptr;
    // MostraForm finds the picker by the name RegistraNote registered.
    ASSERT_TRUE(MostraForm(QStringLiteral("frmPianoContiCee")));
    f = FormCaricato(QStringLiteral("frmPianoContiCee"));
    ASSERT_NE(f, nullptr);
    auto* s = qobject_cast<frmSceltaMacro*>(f);
    ASSERT_NE(s, nullptr);
    s->kxExplorerBar1()->DocumentoCompletato();
    // Id 11 is AT.B, hence the macro "@@VALOREBILANCIO_AT.B ": the chart picker alone adds the
    // VALOREBILANCIO prefix.
    ASSERT_TRUE(s->kxExplorerBar1()->PosizionaRecord(11));
    s->kxExplorerBar1()->Conferma();
    EXPECT_EQ(cMacroScelta(), QStringLiteral("@@VALOREBILANCIO_AT.B "));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Confirming scheduled the form's deletion, so once deferred deletes run it is no longer
    // loaded.
    EXPECT_EQ(FormCaricato(QStringLiteral("frmPianoContiCee")), nullptr);

    // In design mode the caption names the form.
    ImpostaProgettazione(true);
    frmElencoMacro e;
    e.show();
    e.kxExplorerBar1()->DocumentoCompletato();
    ImpostaProgettazione(false);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Elenco macro - frmElencoMacro"));
    for (const char* c : {"frmElencoMacro", "frmPianoContiCee", "frmElencoProspettiGenerici"})
        RegistraForm(QString::fromUtf8(c), {});
}

TEST_F(SceltaMacro, ThePreviewOfTheEditorsTextWithItsDescription)
{
    ApriDitta2015();
    QWidget host;
    // The heading of the page comes from this property of the host.
    host.setProperty("cDesTesto", QStringLiteral("Premessa"));
    auto* txt = new QPlainTextEdit(&host);
    // AnteprimaTestoHtml receives only the host, so the editor it reads is set up under it with
    // this name.
    txt->setObjectName(QStringLiteral("txtTesto"));
    txt->setPlainText(QStringLiteral("Anno @@ANNOATTUALE\nfine"));
    // Records the documents asked to be opened instead of opening them.
    ApritoreProva apritore;
    AnteprimaTestoHtml(&host);
    const QString cFile = QDir(CartellaTemporanea()).filePath(QStringLiteral("Temp.htm"));
    EXPECT_EQ(apritore.Richieste(), QStringList({cFile}));
    const QString cPagina = LeggiFileUtf8(cFile);
    // The macro is evaluated for the 2015 company year and each line of the text becomes its own
    // paragraph.
    EXPECT_TRUE(cPagina.contains(QStringLiteral("<center><h3>Premessa</h3></center><p>Anno 2015</p><p>fine</p>"))) << cPagina.toStdString();
    // The evaluation reaches only the page; the editor keeps the macro as typed.
    EXPECT_EQ(txt->toPlainText(), QStringLiteral("Anno @@ANNOATTUALE\nfine"));
}

// The list of macros shipped in the reference database offers the two second-level entries
// and, for the rest, only macros the program evaluates.
TEST(ElencoMacroDistribuito, OffersOnlyMacrosTheProgramKnows)
{
    CartellaProva c;
    const QString cOrigine = QStringLiteral(QV_BIN "/Tabelle.mdb");
    // Skipped, not failed, when the build has not produced the reference database.
    if (!QFile::exists(cOrigine))
        GTEST_SKIP() << "reference database not built";
    // The copy in a test folder is opened, so the shipped file is never written to.
    ASSERT_TRUE(QFile::copy(cOrigine, c.File("Tabelle.mdb")));
    ASSERT_TRUE(ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbRiferimento"), c.Percorso()));
    QStringList codici;
    {
        // The guard's block ends before the database is closed.
        GuardiaRecordset g(QStringLiteral("rsCodici"));
        ASSERT_TRUE(ApriRecordset(QStringLiteral("dbRiferimento"), QStringLiteral("SELECT CodiceMacro FROM MacroXBRL"),
                                  adOpenStatic, adLockReadOnly, QStringLiteral("rsCodici")));
        for (Recordset& r = colRecordset(QStringLiteral("rsCodici")); !r.Eof(); r.MoveNext())
            codici << r.Campo(0).toString();
    }
    ChiudiDatabase(QStringLiteral("dbRiferimento"));
    EXPECT_TRUE(codici.contains(QStringLiteral("VALOREBILANCIO")));
    EXPECT_TRUE(codici.contains(QStringLiteral("PROSPETTOGENERICO")));
    for (const QString& m : codici) {
        // These two are the second-level entries that open another picker instead of being
        // evaluated directly.
        if (m == QLatin1String("VALOREBILANCIO") || m == QLatin1String("PROSPETTOGENERICO"))
            continue;
        EXPECT_TRUE(MacroDellaTabella(QStringLiteral("@@") + m)) << m.toStdString();
    }
}

} // namespace
