// About box, properties window and the developers' test forms.
#include "common/supporto.h"

#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmProprieta.h"
#include "shell/frmProveSviluppo.h"
#include "shell/kxAvvioProgramma.h"
#include "shell/kxComandi.h"
#include "shell/kxInformazioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

using namespace qv;
using qvtest::CartellaProva;

namespace {

// The revision is zero-padded to four digits (42 becomes 0042) but never cut, so 12345 keeps all
// five. The date is day, Italian month name and year, with no leading zero on the day ("5
// gennaio"); the time of day does not show.
TEST(TestoVersione, RevisioneInQuattroCifreEDataInItaliano)
{
    EXPECT_EQ(TestoVersione(1, 1, 42, QDateTime(QDate(2023, 9, 26), QTime(10, 0))),
              QStringLiteral("1.1.0042 (26 settembre 2023)"));
    EXPECT_EQ(TestoVersione(2, 0, 12345, QDateTime(QDate(2024, 1, 5), QTime())), QStringLiteral("2.0.12345 (5 gennaio 2024)"));
}

// Sends only a left-button press at local point (2,2), with no release, so the widgets under test
// must react on the press itself. sendEvent delivers it synchronously, so its effects can be
// checked on the next line.
void Clic(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// While the main window is disabled the About box behaves as a splash: clicks, keys, reject() and
// close() all leave it shown. The QPointer tells whether the dialog was deleted along the way.
TEST(About, ComeSplashRestaFinchéLaFinestraPrincipaleÈDisabilitata)
{
    CartellaProva cartella;
    Percorso(pProgramma, cartella.Percorso());
    frmMain m;   // starts disabled
    QPointer<frmAbout> a = new frmAbout(&m);
    a->show();
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Informazioni su Quadrelvisto"));
    EXPECT_TRUE(a->findChild<QLabel*>(QStringLiteral("etcVersione"))->text().startsWith(QStringLiteral("Versione ")));

    Clic(a);
    QKeyEvent tasto(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(a, &tasto);
    a->reject();
    // close() returning false means the close request was refused, not just deferred.
    EXPECT_FALSE(a->close());
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVisible());

    // Only once the main window is enabled does a click, here on a child label, dismiss the box.
    // The test expects it hidden, and the delete through the QPointer then frees it.
    m.setEnabled(true);
    Clic(a->findChild<QLabel*>(QStringLiteral("etcLabel_0")));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isVisible());
    delete a.data();
}

// The splash comes from the form factory registered under "frmAbout", so FormCaricato can find the
// instance that MostraSplash created.
TEST(About, LoSplashSiChiudeAllaFineDellAvvio)
{
    CartellaProva cartella;
    Percorso(pProgramma, cartella.Percorso());
    RegistraForm(QStringLiteral("frmAbout"), [](QWidget* owner) -> QWidget* { return new frmAbout(owner); });
    {
        frmMain m;
        FinestreProgramma finestre(m);
        finestre.MostraPrincipale();
        finestre.MostraSplash();
        QPointer<QWidget> a = FormCaricato(QStringLiteral("frmAbout"));
        ASSERT_TRUE(a);
        Clic(a);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isVisible());
        // Start-up over: nothing is left to click away.
        finestre.AbilitaPrincipale(true);
        // Either outcome counts as gone: the splash may be deleted, nulling the QPointer, or only
        // hidden.
        EXPECT_TRUE(!a || !a->isVisible());
        delete a.data();
    }
    // An empty function unregisters the factory so later tests do not get it. This runs after the
    // inner scope, so frmMain and FinestreProgramma are already destroyed.
    RegistraForm(QStringLiteral("frmAbout"), {});
}

// The opener is replaced by a recorder so no browser or mail client starts. The logo and the first
// name label lead to the same address, and the second name label opens a mailto: link.
TEST(About, ICollegamentiApronoSitoEPosta)
{
    QStringList aperti;
    frmAbout a;
    a.ImpostaApriIndirizzo([&aperti](const QString& c) { aperti << c; });
    for (const char* n : {"imgKXLogo", "etcDantelo_2", "etcDantelo_3"})
        Clic(a.findChild<QLabel*>(QString::fromLatin1(n)));
    ASSERT_EQ(aperti.size(), 3);
    EXPECT_EQ(aperti[0], aperti[1]);
    EXPECT_TRUE(aperti[2].startsWith(QStringLiteral("mailto:")));
}

// Valore(n) is the value label of row n: 9 version, 11 program path, 12 data path, 13 company, 15
// fiscal year. The online-company record is global, so it is reset before and after.
TEST(Proprieta, MostraVersionePercorsiEAzienda)
{
    CartellaProva programma, dati;
    Percorso(pProgramma, programma.Percorso());
    Percorso(pDati, dati.Percorso());
    DittaInLinea() = DittaInLineaRecord{};
    {
        frmProprieta p;
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Proprietà"));
        EXPECT_EQ(p.Valore(9)->text(), TestoVersioneProgramma());
        EXPECT_FALSE(p.Valore(9)->text().startsWith(QStringLiteral("Versione")));
        EXPECT_EQ(p.Valore(11)->text(), programma.Percorso());
        EXPECT_EQ(p.Valore(12)->text(), dati.Percorso());
        EXPECT_EQ(p.Valore(13)->text(), QStringLiteral("** NESSUNA DITTA IN LINEA **"));
        EXPECT_TRUE(p.Valore(15)->text().isEmpty());

        DittaInLinea().cDittaCodice = QStringLiteral("ACME");
        DittaInLinea().cDittaDescrizione = QStringLiteral("Acme S.p.A.");
        DittaInLinea().cEsercizioCodice = QStringLiteral("2024A");
        // SchedaAzzera reloads the labels from the global record; without it they would still show
        // the empty company.
        p.SchedaAzzera();
        EXPECT_EQ(p.Valore(13)->text(), QStringLiteral("ACME - Acme S.p.A."));
        EXPECT_EQ(p.Valore(15)->text(), QStringLiteral("2024A"));
    }
    DittaInLinea() = DittaInLineaRecord{};
}

// Opened from the main window it lies below the menu bar; Esc and its Chiudi button close it.
TEST(Proprieta, SottoLaBarraDeiMenuESiChiudeConEscOConChiudi)
{
    CartellaProva programma;
    Percorso(pProgramma, programma.Percorso());
    QMainWindow principale;
    principale.menuBar()->addMenu(QStringLiteral("&File"));
    principale.setGeometry(100, 80, 1000, 700);
    principale.show();
    // Screen y of the bottom edge of the menu bar: geometry() is the client area, and the menu bar
    // sits at its top.
    const int nSottoMenu = principale.geometry().top() + principale.menuBar()->height();

    // The two ways of closing: Esc sent to the Chiudi button, and a click on it.
    const std::function<void(frmProprieta*)> chiusure[] = {
        [](frmProprieta* p) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(p->findChild<QPushButton*>(QStringLiteral("cmdChiudi")), &esc);
        },
        [](frmProprieta* p) { p->findChild<QPushButton*>(QStringLiteral("cmdChiudi"))->click(); },
    };
    for (const auto& chiudi : chiusure) {
        QPointer<frmProprieta> p = new frmProprieta(&principale);
        p->show();
        // The frame, title bar included, must start at or below the menu bar, and the window's
        // centre must lie inside the main window.
        EXPECT_GE(p->frameGeometry().top(), nSottoMenu);
        EXPECT_TRUE(principale.geometry().contains(p->geometry().center()));
        ASSERT_NE(p->findChild<QPushButton*>(QStringLiteral("cmdChiudi")), nullptr);
        chiudi(p);
        EXPECT_FALSE(p && p->isVisible());
        delete p.data();
    }
}

// Conferma either reads the file into the text box, when the box is ticked, or writes the text and
// closes the form. A missing file gives an empty text and leaves the form open.
TEST(ProveSviluppo, CreazionePersonalizzataLeggeEScriveIlFileDiProva)
{
    CartellaProva c;
    const QString file = c.File(QStringLiteral("Prova.txt"));

    // Ticked with no file: empty text, the form stays.
    QPointer<frmCreazionePersonalizzata> f = new frmCreazionePersonalizzata(nullptr, file);
    f->show();
    f->txtTesto()->setPlainText(QStringLiteral("vecchio"));
    f->chkLeggi()->setChecked(true);
    f->Conferma();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->txtTesto()->toPlainText().isEmpty());

    // Not ticked: the text is written and the form closes.
    f->chkLeggi()->setChecked(false);
    f->txtTesto()->setPlainText(QStringLiteral("Società à responsabilità €"));
    f->Conferma();
    EXPECT_TRUE(!f || !f->isVisible());
    delete f.data();
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    // Reading the file as UTF-8 must give back the accented letters and the euro sign unchanged.
    EXPECT_EQ(QString::fromUtf8(letto.readAll()), QStringLiteral("Società à responsabilità €"));

    // Opened again and ticked: the same text comes back.
    frmCreazionePersonalizzata g(nullptr, file);
    g.chkLeggi()->setChecked(true);
    g.Conferma();
    EXPECT_EQ(g.txtTesto()->toPlainText(), QStringLiteral("Società à responsabilità €"));
}

// The document opener is replaced by a recorder. On the first pass the document is absent, on the
// second it exists; the form closes both times, but only the existing document is passed on, by
// its full path.
TEST(ProveSviluppo, AggiornaDocumentiApreIlDocumentoSoloSeEsiste)
{
    CartellaProva c;
    QStringList aperti;
    for (const bool lEsiste : {false, true}) {
        if (lEsiste)
            c.Scrivi(QStringLiteral("itcc-ci_NotaIntegrativaAttivo.txt"), "x");
        QPointer<frmAggiornaDocumenti> f = new frmAggiornaDocumenti(nullptr, c.Percorso());
        f->ImpostaApriDocumento([&aperti](const QString& d) { aperti << d; });
        f->show();
        f->Conferma();
        EXPECT_TRUE(!f || !f->isVisible());
        delete f.data();
    }
    EXPECT_EQ(aperti, QStringList({c.File(QStringLiteral("itcc-ci_NotaIntegrativaAttivo.txt"))}));
}

} // namespace
