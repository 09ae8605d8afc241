// The "Trova menù" window: the results page shown, a link chosen, Esc and the close button, and
// the whole search from the main window's search box.
#include "common/supporto.h"

#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "shell/frmMain.h"
#include "shell/frmRicerca.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::Ripristini;

namespace {

// Each test gets a fresh folder holding the search index, with the program path pointed at it and
// no company online.
class FinestraRicerca : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT inside SetUp stops the test before the body if the index file cannot be written
        // into the test folder.
        ASSERT_TRUE(CreaIndiceRicerca(cartella.File(FILE_RICERCA)));
        // The third test calls frmRicerca::Cerca with no folder argument, so the index has to be
        // reached through this program path.
        Percorso(pProgramma, cartella.Percorso());
        // An empty company record is what makes the company commands appear without a link in the
        // third test.
        DittaInLinea() = DittaInLineaRecord{};
    }

    // Every item present and enabled but GestioneBilancio, which is disabled.
    static std::optional<bool> Stato(const QString& k) { return k != QStringLiteral("GestioneBilancio"); }

    CartellaProva cartella;
    Ripristini ripristini;
};

} // namespace

TEST_F(FinestraRicerca, MostraLaPaginaEUnLinkSceltoNeDaLaChiave)
{
    QString q = QStringLiteral("gestione importi bilancio");
    // The window runs the search at construction, so the page can be checked straight away without
    // showing the window.
    frmRicerca f(q, cartella.Percorso(), &FinestraRicerca::Stato);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Trova menù"));
    EXPECT_EQ(f.size(), QSize(702, 376));
    EXPECT_EQ(f.webRicerca()->objectName(), QStringLiteral("webRicerca"));
    // The browser starts at the top-left corner and has the window's size, so it fills the whole
    // client area.
    EXPECT_EQ(f.webRicerca()->geometry(), QRect(QPoint(0, 0), f.size()));
    // The disabled command is listed without link; the others carry their key.
    EXPECT_TRUE(f.Pagina().contains(QStringLiteral("<BR><BR><B>Bilancio -> Gestione Importi di Bilancio</B>")));
    EXPECT_TRUE(f.Pagina().contains(QStringLiteral("<A HREF='#GestioneNotaIntegrativa'>")));
    // The page source writes HREF='…' but the browser's own HTML writes href="…", so the rendered
    // link is checked in that form. The disabled command's key must not appear in either.
    EXPECT_TRUE(f.webRicerca()->toHtml().contains(QStringLiteral("href=\"#GestioneNotaIntegrativa\"")));
    EXPECT_FALSE(f.webRicerca()->toHtml().contains(QStringLiteral("#GestioneBilancio")));

    // In design mode the caption carries the window's name.
    ImpostaProgettazione(true);
    // The design-mode window is given its own copy of the query, so it searches the same text as
    // the first window.
    QString q2 = q;
    const frmRicerca progetto(q2, cartella.Percorso(), &FinestraRicerca::Stato);
    // The flag is cleared right after construction so that design mode does not leak into the rest
    // of the test.
    ImpostaProgettazione(false);
    EXPECT_EQ(progetto.windowTitle(), QStringLiteral("frmRicerca - Trova menù"));

    // The window is shown first; otherwise isVisible being false after the click would prove
    // nothing.
    f.show();
    // Emitting the signal directly stands in for a click. The text after '#' becomes cMenu, and
    // the window hides itself.
    emit f.webRicerca()->anchorClicked(QUrl(QStringLiteral("#GestioneNotaIntegrativa")));
    EXPECT_EQ(f.cMenu(), QStringLiteral("GestioneNotaIntegrativa"));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FinestraRicerca, EscELaChiusuraNascondonoSenzaScelta)
{
    QString q = QStringLiteral("backup");
    frmRicerca f(q, cartella.Percorso(), &FinestraRicerca::Stato);
    f.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so the window's visibility can be checked on the
    // next line.
    QApplication::sendEvent(&f, &esc);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.cMenu().isEmpty());

    // Esc only hid the window, so the same object can be shown again to try the close button.
    f.show();
    // close() returns true, meaning the close was accepted; it still leaves no choice behind.
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.cMenu().isEmpty());
    // An address without "#" is no choice.
    f.Naviga(QStringLiteral("file:///tmp/Quadrelvisto.htm"));
    EXPECT_TRUE(f.cMenu().isEmpty());
}

TEST_F(FinestraRicerca, DallaCasellaDiRicercaAlComandoScelto)
{
    QStringList comandi;
    frmMain principale;
    // Commands are collected instead of run, so the test sees which key the search finally
    // executes.
    principale.ImpostaEseguiOpzione([&](const QString& c) { comandi << c; });
    // The main window's search is routed to frmRicerca::Cerca, with the main window as owner.
    principale.ImpostaRicerca([&principale](QString& c) { return frmRicerca::Cerca(principale, c); });
    auto* txt = principale.findChild<QLineEdit*>(QStringLiteral("txtRicerca"));
    ASSERT_TRUE(txt);

    QStringList pagine;
    QString scelta;
    // Replacing the show hook records each page and, when scelta is set, clicks that link. The
    // search therefore never waits on a real modal loop.
    ripristini.Sostituisci(frmRicerca::ImpostaMostra, [&](frmRicerca& f) {
        pagine << f.Pagina();
        EXPECT_TRUE(f.isModal());
        // When scelta is empty, the window is left without a click, as if it had been closed.
        if (!scelta.isEmpty())
            emit f.webRicerca()->anchorClicked(QUrl(QStringLiteral("#") + scelta));
    });

    // Without a company the company commands are listed without link; design-only commands
    // are not in the menu and not listed.
    principale.txtRicerca_GotFocus();
    txt->setText(QStringLiteral("gestione importi dati esterni"));
    principale.txtRicerca_KeyPress(Qt::Key_Return);
    ASSERT_EQ(pagine.size(), 1);
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("<B>Bilancio -> Gestione Importi di Bilancio</B>")));
    EXPECT_FALSE(pagine[0].contains(QStringLiteral("CaricaDatiEsterni")));
    EXPECT_FALSE(pagine[0].contains(QStringLiteral("solo Progettazione")));
    // Nothing was clicked, so no command reaches the execute callback.
    EXPECT_TRUE(comandi.isEmpty());

    scelta = QStringLiteral("CopiaDiSicurezza");
    principale.txtRicerca_GotFocus();
    txt->setText(QStringLiteral("copia di sicurezza"));
    principale.txtRicerca_KeyPress(Qt::Key_Return);
    ASSERT_EQ(pagine.size(), 2);
    EXPECT_TRUE(pagine[1].contains(QStringLiteral("<A HREF='#CopiaDiSicurezza'>Copia di sicurezza</A>")));
    // The clicked key reaches the execute callback exactly once.
    EXPECT_EQ(comandi, QStringList({"CopiaDiSicurezza"}));
    // After a search the box shows its placeholder text again.
    EXPECT_EQ(txt->text(), QStringLiteral("Cerca..."));
}
