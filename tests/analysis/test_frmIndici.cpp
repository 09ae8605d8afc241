// The ratio form and the ROL worksheet on the demonstration company, offscreen: the four keys
// and "Rol" open their forms, a group switch reopens the form, tooltips, the calculation page.
#include "supporto_bilancio.h"

#include "common/ClicMenu.h"
#include "common/TestiTagliati.h"

#include "analysis/RegistraAnalisi.h"
#include "analysis/frmIndici.h"
#include "analysis/frmRol.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/kxComandi.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QTreeWidget>

using namespace qv;
using namespace qvtest;

namespace {

// Fixture for the ratio and ROL forms on the demonstration company; the forms open through command
// keys, so TearDown finds them by object name among the top-level widgets instead of holding
// pointers.
class FormIndici : public DittaBilancio {
protected:
    void TearDown() override
    {
        // Deletes every top-level frmIndici or frmRol still around, whether or not a test closed
        // it; the posted DeferredDelete events are then flushed so nothing is destroyed after the
        // base fixture has torn down the company.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmIndici") || w->objectName() == QLatin1String("frmRol"))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DittaBilancio::TearDown();
    }
    // Returns the frmIndici a command has loaded, or null when none is loaded. Events are
    // processed first so that a form opened by a queued command exists before the lookup, and the
    // side bar is then told its document is complete before any test reads the form.
    static frmIndici* Aperto()
    {
        QCoreApplication::processEvents();
        auto* f = qobject_cast<frmIndici*>(FormCaricato(QStringLiteral("frmIndici")));
        if (f)
            f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }
    // Collects the message boxes raised during a test; the group-switch tests end by expecting
    // none and print their texts if any appear.
    RisposteMessaggi messaggi;
};

TEST_F(FormIndici, TheFourKeysOpenTheirGroupAndAGroupSwitchShowsTheOtherGroup)
{
    // Registers the analysis commands so the keys below are available and can be run.
    RegistraAnalisi();
    const struct {
        const char* cChiave;
        const char* cTitolo;
    } casi[] = {{"ComposizioneImpieghiFonti", "Composizione Impieghi e Fonti"},
                {"Solidita", "Indici di Solidità"},
                {"EquilibrioFinanziario", "Equilibrio Finanziario"},
                {"Redditivita", "Indici di Redditività"}};
    // Each key is opened, checked and closed in turn, and the deferred deletes are flushed so the
    // next lookup by name cannot find the previous form.
    for (const auto& c : casi) {
        ASSERT_TRUE(OpzioneDisponibile(QLatin1String(c.cChiave)));
        EseguiOpzione(QLatin1String(c.cChiave));
        frmIndici* f = Aperto();
        ASSERT_NE(f, nullptr) << c.cChiave;
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.cTitolo));
        // More than two rows means the grid holds indices and not only its heading.
        ASSERT_GT(f->Modello().NumeroRighe(), 2) << c.cChiave;
        // Every row belongs to the group named by the title: GruppoIndici maps the title to the
        // nTipo each row must carry.
        for (const RigaIndiceBilancio& r : f->Righe())
            EXPECT_EQ(r.nTipo, GruppoIndici(QString::fromUtf8(c.cTitolo))) << c.cChiave;
        // The dates over the values and every name, formula and value on one line of its column.
        EXPECT_EQ(TestiTagliati(f).join(u'\n').toStdString(), "") << c.cChiave;
        const QFontMetrics fm(f->grdInput0()->font());
        // Model rows are numbered from 1, and each text must fit its column with 6 pixels to
        // spare.
        for (const int k : {frmIndici::colDescrizione, frmIndici::colFormula, frmIndici::colAttuale, frmIndici::colPrecedente})
            for (int r = 1; r <= f->Modello().NumeroRighe(); ++r)
                EXPECT_LE(fm.horizontalAdvance(f->Modello().Testo(r, k)) + 6, f->grdInput0()->LarghezzaColonna(k))
                    << c.cChiave << " " << f->Modello().Testo(r, k).toStdString();
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The group switch is driven here by calling MenuComando directly rather than through a click.
    EseguiOpzione(QStringLiteral("Solidita"));
    QPointer<frmIndici> f = Aperto();
    ASSERT_TRUE(f);
    int nTipo = 2;
    QString cComando = QStringLiteral("Solidita");
    uint8_t nScheda = 0;
    bool lAnnulla = false;
    // Asking for the group already shown keeps the same window open and visible; the QPointer
    // would turn null if the form were deleted.
    f->MenuComando(nTipo, cComando, nScheda, lAnnulla);
    EXPECT_TRUE(f && f->isVisible());
    cComando = QStringLiteral("Redditivita");
    // Switching to another group. Once the deferred deletes run, whatever frmIndici is then loaded
    // must show the Redditività rows, all of them of nTipo 4.
    f->MenuComando(nTipo, cComando, nScheda, lAnnulla);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmIndici* g = Aperto();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Indici di Redditività"));
    for (const RigaIndiceBilancio& r : g->Righe())
        EXPECT_EQ(r.nTipo, 4);
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();
}

// The switch clicked in the side menu, from inside the event loop as the program runs it: the
// window shows the other group and stays open.
TEST_F(FormIndici, AGroupClickedInTheSideMenuIsShownInTheSameWindow)
{
    RegistraAnalisi();
    const struct {
        const char *cVoce, *cLink, *cTitolo;
    } casi[] = {{"mnuRedditivita", "#CMD:Redditivita", "Indici di Redditività"},
                {"mnuEquilibrio", "#CMD:EquilibrioFinanziario", "Equilibrio Finanziario"},
                {"mnuSolidita", "#CMD:Solidita", "Indici di Solidità"}};
    // One window is opened for the whole loop, and each case clicks from the group the previous
    // case left on screen: Solidità first, ending back on Solidità.
    EseguiOpzione(QStringLiteral("Solidita"));
    for (const auto& c : casi) {
        QPointer<frmIndici> f = Aperto();
        ASSERT_TRUE(f) << c.cVoce;
        // The click runs from inside the event loop, and any deferred deletes it posts are flushed
        // before the checks.
        ASSERT_TRUE(ClicMenuNelCiclo(f->kxExplorerBar1()->HTMLMenu(), QLatin1String(c.cVoce), QLatin1String(c.cLink))) << c.cVoce;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(f) << c.cVoce;
        frmIndici* g = Aperto();
        // The form loaded after the click must be the very object held before it, so the switch
        // reuses the window rather than replacing it.
        ASSERT_EQ(g, f.data()) << c.cVoce;
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(g->windowTitle(), QString::fromUtf8(c.cTitolo));
        // TipoIndici must agree both with the title and with the nTipo of every row.
        EXPECT_EQ(g->TipoIndici(), GruppoIndici(QString::fromUtf8(c.cTitolo)));
        ASSERT_GT(g->Modello().NumeroRighe(), 2) << c.cVoce;
        for (const RigaIndiceBilancio& r : g->Righe())
            EXPECT_EQ(r.nTipo, g->TipoIndici()) << c.cVoce;
    }
    // The group already shown: nothing closes.
    QPointer<frmIndici> f = Aperto();
    // Solidità is clicked again while it is already the group on screen.
    ASSERT_TRUE(ClicMenuNelCiclo(f->kxExplorerBar1()->HTMLMenu(), QStringLiteral("mnuSolidita"), QStringLiteral("#CMD:Solidita")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f && f->isVisible());
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();
}

TEST_F(FormIndici, TooltipsAndTheCalculationPage)
{
    // The group is given as a parameter because the form is built directly below, not through a
    // command key.
    ImpostaParametro(QStringLiteral("Indici"), QStringLiteral("Composizione Impieghi e Fonti"));
    auto* f = new frmIndici;
    f->show();
    f->kxExplorerBar1()->DocumentoCompletato();
    const ModelloGriglia& m = f->Modello();
    const int nRigi = m.RigaDaChiave(QStringLiteral("RIGI"));
    ASSERT_GT(nRigi, 0);
    // The tooltip of the current value is the calculation text kept in the colCalcoloAttuale cell
    // of the same row.
    EXPECT_EQ(f->Suggerimento(nRigi, frmIndici::colAttuale), m.Testo(nRigi, frmIndici::colCalcoloAttuale));
    EXPECT_EQ(f->Suggerimento(nRigi, frmIndici::colLink), QStringLiteral("Visualizza Dettagli"));
    EXPECT_EQ(f->Suggerimento(1, frmIndici::colLink), QString());   // the heading row has no link
    QString cTitolo, cPagina;
    // ImpostaApertura receives the details dialog that ApriDettagli would show. The callback reads
    // the dialog's title and page text and then deletes it, so the test never waits on a window.
    f->ImpostaApertura([&](QDialog* d) {
        cTitolo = d->windowTitle();
        cPagina = static_cast<frmIndiciDettagli*>(d)->html()->toPlainText();
        delete d;
    });
    // RIGI has a detail page and opens it. Row 1, the heading, returns false and leaves cTitolo
    // and cPagina as the RIGI call set them.
    ASSERT_TRUE(f->ApriDettagli(nRigi));
    EXPECT_FALSE(f->ApriDettagli(1));
    EXPECT_EQ(cTitolo, QStringLiteral("Composizione Impieghi e Fonti - Indice di rigidità degli impieghi"));
    EXPECT_TRUE(cPagina.contains(QStringLiteral("Attivo fisso"))) << cPagina.toStdString();
    // The accented letters read as such, in the page's title too.
    EXPECT_TRUE(cPagina.contains(QStringLiteral("Indice di rigidità degli impieghi"))) << cPagina.toStdString();
    // No '&' in the shown text means no HTML entity was left undecoded.
    EXPECT_FALSE(cPagina.contains(u'&')) << cPagina.toStdString();
    EXPECT_FALSE(m.Testo(nRigi, frmIndici::colSviluppo).isEmpty());
    // The page file on disk keeps the accent as the entity "&agrave", while the text shown above
    // reads the letter itself.
    QFile file(frmIndiciDettagli::FilePagina());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("rigidit&agrave")));
}

TEST_F(FormIndici, TheRolKeyOpensTheWorksheet)
{
    // Rol is opened the same way as the ratio keys, but it loads a frmRol, which is looked up by
    // its own name.
    RegistraAnalisi();
    ASSERT_TRUE(OpzioneDisponibile(QStringLiteral("Rol")));
    EseguiOpzione(QStringLiteral("Rol"));
    QCoreApplication::processEvents();
    auto* f = qobject_cast<frmRol*>(FormCaricato(QStringLiteral("frmRol")));
    ASSERT_NE(f, nullptr);
    f->kxExplorerBar1()->DocumentoCompletato();
    ASSERT_EQ(f->lswRol()->topLevelItemCount(), 17);
    EXPECT_EQ(f->lswRol()->topLevelItem(5)->text(2), QStringLiteral("ROL"));
    EXPECT_EQ(f->lswRol()->topLevelItem(16)->text(2), QStringLiteral("Importo Interessi Deducibili"));
    // The accounts and amounts whole; the description takes all the room the list leaves (no
    // empty space beside a cut one), and shows whole under the pointer.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(TestiTagliati(f).join(u'\n').toStdString(), "");
    QTreeWidget* l = f->lswRol();
    int nColonne = 0;
    // The widths of all columns must add up to exactly the viewport width: no spare space and no
    // horizontal overflow.
    for (int c = 0; c < l->columnCount(); ++c)
        nColonne += l->columnWidth(c);
    EXPECT_EQ(nColonne, l->viewport()->width());
    EXPECT_GT(l->columnWidth(2), l->viewport()->width() / 2);
    for (int r = 0; r < l->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = l->topLevelItem(r);
        // The account and amount columns 1, 3 and 4 must show their text whole in the item's own
        // font. The description in column 2 may be cut, and then reads whole in its tooltip.
        for (const int c : {1, 3, 4})
            EXPECT_LE(QFontMetrics(it->font(c)).horizontalAdvance(it->text(c)), l->columnWidth(c)) << r << " " << it->text(c).toStdString();
        EXPECT_EQ(it->toolTip(2), it->text(2));
    }
}

// Each group opens as wide as its columns need, the years in sight without scrolling sideways;
// on a screen too narrow for that, as wide as the screen and no wider.
TEST_F(FormIndici, TheWindowOpensWideEnoughForTheYearColumnsWithinTheScreen)
{
    RegistraAnalisi();
    // Each group is opened, measured and closed before the next, as in the first test.
    for (const char* cChiave : {"ComposizioneImpieghiFonti", "Solidita", "EquilibrioFinanziario", "Redditivita"}) {
        EseguiOpzione(QLatin1String(cChiave));
        frmIndici* f = Aperto();
        ASSERT_NE(f, nullptr) << cChiave;
        QCoreApplication::processEvents();
        const kxGriglia* g = f->grdInput0();
        bool lTutte = true;
        // kxGriglia numbers columns from 1 while columnViewportPosition takes the view's 0-based
        // index, hence c - 1; hidden columns are skipped.
        for (int c = 1; c <= g->NumeroColonne(); ++c)
            if (g->ColonnaVisibile(c))
                lTutte = lTutte && g->columnViewportPosition(c - 1) >= 0
                         && g->columnViewportPosition(c - 1) + g->LarghezzaColonna(c) <= g->LarghezzaUtile();
        const QRect schermo = f->screen()->availableGeometry();
        // Either every visible column fits, or the window frame already takes the full available
        // width of the screen.
        EXPECT_TRUE(lTutte || f->frameGeometry().width() == schermo.width())
            << cChiave << ": " << f->frameGeometry().width() << " of " << schermo.width();
        // In both cases the frame stays within the screen's horizontal bounds.
        EXPECT_GE(f->frameGeometry().left(), schermo.left()) << cChiave;
        EXPECT_LE(f->frameGeometry().right(), schermo.right()) << cChiave;
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
