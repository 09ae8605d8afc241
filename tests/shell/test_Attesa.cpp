/*
 * Covers the wait window. Each Msg rewrites working.htm in the window's folder, shows it, resizes
 * the window (800 twips, or 1300 with the progress bar) and lets pending events through twice. The
 * installed wait window is built on its first Mostra as a frameless tool window of its owner and
 * goes when the owner does. It hides while a message is up and comes back afterwards unless it was
 * closed.
 */
#include "common/supporto.h"
#include "core/kxServizi.h"
#include "shell/frmAttesa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTextBrowser>
#include <memory>

using namespace qv;

namespace {

QByteArray Leggi(const QString& cFile)
{
    QFile f(cFile);
    // An unreadable file gives an empty array, so comparisons fail instead of erroring.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text the page shows (the picture left out).
QString Mostrato(const frmAttesa& f)
{
    return f.Pagina()->toPlainText().remove(QChar::ObjectReplacementCharacter).simplified();
}

class Attesa : public ::testing::Test {
protected:
    qvtest::CartellaProva cartella;
    qvtest::PompaProva pompa;
    // Members are built in declaration order, so cartella exists before the window takes its path.
    frmAttesa finestra{nullptr, cartella.Percorso()};
};

} // namespace

TEST_F(Attesa, PaginaDelMessaggio)
{
    finestra.Msg("Attendere prego, configurazione in corso...", false, 2);
    EXPECT_EQ(finestra.FilePagina(), cartella.File("working.htm"));
    EXPECT_EQ(Leggi(cartella.File("working.htm")),
              "<html><body><p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">"
              "<font face=\"Tahoma\" size=\"2\">Attendere prego, configurazione in corso...</font></p>"
              "<p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">"
              "<img border=\"0\" src=\"working.gif\" width=\"300\" height=\"10\"></p></body></html>\n");
    EXPECT_EQ(Mostrato(finestra), "Attendere prego, configurazione in corso...");
    // 800 twips at 15 a pixel is 53.3, and the window is 53 pixels high.
    EXPECT_EQ(finestra.AltezzaTwips(), 800);
    EXPECT_EQ(finestra.height(), 53);
    EXPECT_FALSE(finestra.Progresso()->isVisibleTo(&finestra));
    // Pending events go through twice for each message.
    EXPECT_EQ(pompa.Volte(), 2);
}

TEST_F(Attesa, FinestraAltaConLaBarraDiAvanzamento)
{
    finestra.Msg("Creazione strutture...", true, 2);
    EXPECT_EQ(finestra.AltezzaTwips(), 1300);
    // 1300 twips is 86.7, and the window is 87 pixels high. The bar shows only while a message
    // asks for it.
    EXPECT_EQ(finestra.height(), 87);
    EXPECT_TRUE(finestra.Progresso()->isVisibleTo(&finestra));
    finestra.Msg("Fatto", false, 2);
    EXPECT_EQ(finestra.AltezzaTwips(), 800);
    EXPECT_FALSE(finestra.Progresso()->isVisibleTo(&finestra));
    // Two messages, each letting events through twice, make four.
    EXPECT_EQ(pompa.Volte(), 4);
}

TEST_F(Attesa, IlSecondoMessaggioSostituisceIlPrimoEIlMarkupPassa)
{
    finestra.Msg("Apertura archivi...", false, 2);
    // The third argument becomes the font size. The text goes into the page unescaped, so &amp;
    // shows as & and <b> as bold.
    finestra.Msg("Rossi &amp; <b>Bianchi</b> & C.", false, 3);
    const QByteArray pagina = Leggi(cartella.File("working.htm"));
    EXPECT_FALSE(pagina.contains("Apertura archivi"));
    EXPECT_TRUE(pagina.contains("size=\"3\">Rossi &amp; <b>Bianchi</b> & C.</font>"));
    // The page is rewritten each time, not appended: one line with its single newline.
    EXPECT_EQ(pagina.count('\n'), 1);
    EXPECT_EQ(Mostrato(finestra), "Rossi & Bianchi & C.");
    EXPECT_TRUE(finestra.Pagina()->toHtml().contains("font-weight"));
}

TEST_F(Attesa, SeLaPaginaNonSiScriveRestaLaPrecedente)
{
    finestra.Msg("Primo", false, 2);
    // A folder in place of the page: it cannot be written.
    ASSERT_TRUE(QFile::remove(cartella.File("working.htm")));
    // A folder of the same name takes the page's place, so writing it fails.
    ASSERT_TRUE(QDir().mkpath(cartella.File("working.htm")));
    finestra.Msg("Secondo", true, 2);
    EXPECT_EQ(Mostrato(finestra), "Primo");
    // The failed write keeps the old text on show, yet the height and the event pumping still
    // follow the new message.
    EXPECT_EQ(finestra.AltezzaTwips(), 1300);
    EXPECT_EQ(pompa.Volte(), 4);

    // No folder at all: nothing shown, the work goes on.
    frmAttesa senza(nullptr, cartella.File("manca/ancora"));
    // A folder that does not exist: Msg still returns, showing nothing, at the plain height.
    senza.Msg("Terzo", false, 2);
    EXPECT_EQ(Mostrato(senza), "");
    EXPECT_EQ(senza.AltezzaTwips(), 800);
}

TEST(AttesaInstallata, CostruitaAlPrimoUsoECorrenteFinoAllaChiusuraDelProprietario)
{
    // Collects the top-level wait windows, so that windows from earlier tests can be told apart.
    const auto finestre = [] {
        QList<frmAttesa*> l;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<frmAttesa*>(w))
                l << a;
        return l;
    };
    const auto prima = finestre();
    auto proprietario = std::make_unique<QWidget>();
    // Installing only records the owner. The window is not built until the first Mostra.
    InstallaFinestraAttesa(proprietario.get());
    FinestraAttesa* corrente = &AttesaCorrente();
    EXPECT_EQ(finestre(), prima);   // nothing built yet
    corrente->Mostra();
    QList<frmAttesa*> nuove = finestre();
    nuove.removeIf([&prima](frmAttesa* f) { return prima.contains(f); });
    ASSERT_EQ(nuove.size(), 1);
    frmAttesa* p = nuove.first();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->parentWidget(), proprietario.get());
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(p->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    corrente->Chiudi();
    EXPECT_FALSE(p->isVisible());
    // Destroying the owner takes the window with it, and AttesaCorrente then hands out a different
    // object.
    proprietario.reset();
    EXPECT_NE(&AttesaCorrente(), corrente);
    EXPECT_EQ(finestre(), prima);
}

TEST(AttesaInstallata, NessunMessaggioSottoLaFinestraCheTornaDopo)
{
    auto proprietario = std::make_unique<QWidget>();
    InstallaFinestraAttesa(proprietario.get());
    FinestraAttesa& attesa = AttesaCorrente();
    QList<bool> visibileAlMessaggio;
    // Records the window's visibility at each message. A yes/no question also raises a nested
    // message, which must see the window hidden too.
    ImpostaGestoreMessaggi([&](const QString&, int nStile, const QString&, int) {
        visibileAlMessaggio << attesa.Visibile();
        // A question inside a message's answer (nested): still no window.
        if (nStile == msSINO)
            MostraMessaggio(QStringLiteral("dentro"));
        return mrOK;
    });
    attesa.Msg(QStringLiteral("Attendere prego, aggiornamento bilancio in corso..."), false, 2);
    attesa.Mostra();
    ASSERT_TRUE(attesa.Visibile());
    MostraMessaggio(QStringLiteral("Vuoi continuare?"), msSINO);
    // Hidden for the message and the one inside it, on show again for the work that follows.
    EXPECT_EQ(visibileAlMessaggio, (QList<bool>{false, false}));
    EXPECT_TRUE(attesa.Visibile());
    // A window closed stays closed after a message.
    attesa.Chiudi();
    MostraMessaggio(QStringLiteral("Fatto"));
    EXPECT_FALSE(attesa.Visibile());
    ImpostaGestoreMessaggi({});
}
