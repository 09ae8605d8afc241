/*
 * Covers the window shown before an automatic update and the news page shown after one. The notice
 * window is checked for its texts, for OK confirming and closing, and for Close and Esc closing
 * without confirming. The news page is built from the HTM files in the program folder. It shows
 * the latest page with the tick off and lays out its controls; closed with the tick on, it deletes
 * both pages.
 */
#include "common/supporto.h"
#include "shell/frmAvvertenzaAggiornamento.h"
#include "shell/frmUpgrade.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

using namespace qv;

namespace {

template <typename T>
T* Controllo(QWidget& w, const char* cNome)
{
    // Looks the control up by object name. A missing control records a failure naming it, and the
    // pointer is returned either way.
    T* c = w.findChild<T*>(QString::fromLatin1(cNome));
    EXPECT_NE(c, nullptr) << cNome;
    return c;
}

} // namespace

TEST(frmAvvertenzaAggiornamento, TestiEConferma)
{
    frmAvvertenzaAggiornamento f;
    EXPECT_EQ(f.windowTitle(), "Informazione sull' Aggiornamento Automatico del Programma");
    EXPECT_EQ(Controllo<QLabel>(f, "etcLabel_0")->text(), "Cosa fare se il programma non si aggiorna?");
    EXPECT_EQ(Controllo<QLabel>(f, "etcLabel_4")->text(), "Firewall e Antivirus");
    EXPECT_EQ(Controllo<QLabel>(f, "etcLabel_7")->text(),
              QString::fromUtf8("Altrimenti, provare ad eseguire l'aggiornamento barrando, nella finestra successiva, "
                                "la casella 'Scarica file (aggiornamento manuale)'."));
    EXPECT_EQ(Controllo<QLabel>(f, "etcLabel_9")->text(),
              "Se il problema persiste, contattare il nostro Servizio Assistenza.");
    EXPECT_EQ(Controllo<QPushButton>(f, "cmdOK")->text(), "Aggiorna &Programma");
    EXPECT_EQ(Controllo<QPushButton>(f, "cmdAnnulla")->text(), "Chiu&di");

    // Shown first, so the hidden state after the click comes from the click closing the window.
    f.show();
    Controllo<QPushButton>(f, "cmdOK")->click();
    EXPECT_TRUE(f.AggiornamentoConfermato());
    EXPECT_FALSE(f.isVisible());
}

TEST(frmAvvertenzaAggiornamento, EscEChiudiNonConfermano)
{
    {
        frmAvvertenzaAggiornamento f;
        f.show();
        Controllo<QPushButton>(f, "cmdAnnulla")->click();
        EXPECT_FALSE(f.AggiornamentoConfermato());
        EXPECT_FALSE(f.isVisible());
    }
    {
        frmAvvertenzaAggiornamento f;
        f.show();
        // Esc while a button has the focus reaches the window.
        QPushButton* ok = Controllo<QPushButton>(f, "cmdOK");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Esc is sent to the OK button, not to the window. It must still reach the window and
        // close it unconfirmed.
        QApplication::sendEvent(ok, &esc);
        EXPECT_FALSE(f.AggiornamentoConfermato());
        EXPECT_FALSE(f.isVisible());
    }
}

class frmUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two pages are written into the test folder. Only LASTUPGRADE holds "Nuovo prospetto", so
        // finding that text shows which page the form loads.
        upgrade = programma.Scrivi("QuadrelvistoUPGRADE.HTM", "<html><body>vecchia</body></html>");
        ultima = programma.Scrivi("QuadrelvistoLASTUPGRADE.HTM",
                                  "<html><body><h1>Novità</h1><p>Nuovo prospetto</p></body></html>");
    }
    qvtest::CartellaProva programma;
    qvtest::PompaProva pompa;
    QString upgrade, ultima;
};

TEST_F(frmUpgradeTest, MostraLaPaginaERestaSenzaSpunta)
{
    frmUpgrade f(nullptr, programma.Percorso());
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Novità aggiornamento"));
    EXPECT_TRUE(Controllo<QTextBrowser>(f, "html")->toPlainText().contains("Nuovo prospetto"));
    EXPECT_EQ(Controllo<QCheckBox>(f, "chkVisualizza")->text(), "Non mostrare al prossimo avvio");
    // The event pump ran once while the form was built.
    EXPECT_EQ(pompa.Volte(), 1);

    f.show();
    // The page fills the window but for 600 twips at the bottom; "Chiudi" sits 100 twips from
    // the corner, "Stampa" 100 twips to its left.
    const auto* html = Controllo<QTextBrowser>(f, "html");
    const auto* chiudi = Controllo<QPushButton>(f, "cmdChiudi");
    const auto* stampa = Controllo<QPushButton>(f, "cmdStampa");
    // At 15 twips a pixel, 600 twips is 40 pixels and 100 twips rounds to 7.
    EXPECT_EQ(html->geometry(), QRect(0, 0, f.width(), f.height() - 40));
    EXPECT_EQ(chiudi->geometry().right() + 1, f.width() - 7);
    EXPECT_EQ(chiudi->geometry().bottom() + 1, f.height() - 7);
    EXPECT_EQ(stampa->geometry().right() + 1, chiudi->x() - 7);

    Controllo<QPushButton>(f, "cmdChiudi")->click();
    EXPECT_FALSE(f.isVisible());
    // Closed with the tick off, both pages stay in the folder.
    EXPECT_TRUE(QFileInfo::exists(upgrade));
    EXPECT_TRUE(QFileInfo::exists(ultima));
}

TEST_F(frmUpgradeTest, LaSpuntaEliminaLePagine)
{
    frmUpgrade f(nullptr, programma.Percorso());
    f.show();
    Controllo<QCheckBox>(f, "chkVisualizza")->setChecked(true);
    // Closing through close() with the tick on deletes both pages.
    f.close();
    EXPECT_FALSE(QFileInfo::exists(upgrade));
    EXPECT_FALSE(QFileInfo::exists(ultima));
    // Without the page nothing is shown at the next start.
    MostraNovitaAggiornamento(nullptr, programma.Percorso());
}
