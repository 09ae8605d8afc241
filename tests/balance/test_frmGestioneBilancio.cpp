// The balance-sheet form on the demonstration company, driven offscreen through its real
// widgets: amounts typed into the grid, totals and check, OK, reopening, the year switch, the
// print card, failed saves, the program's shutdown.
#include "supporto_bilancio.h"

#include "balance/ArchivioBilancio.h"
#include "balance/RegistraBilancio.h"
#include "balance/frmGestioneBilancio.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "framework/kxPannelloMenu.h"
#include "shell/kxAvvioProgramma.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"
#include "stampa/AmbienteStampa.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace qv;
using namespace qvtest;

namespace {

// Prints go to a PDF file while it lives.
struct PdfDiProva {
    explicit PdfDiProva(const QString& c) : cFile(c) { ImpostaUscitaStampaPredefinita({TipoUscitaStampa::FilePdf, c}); }
    ~PdfDiProva() { ImpostaUscitaStampaPredefinita(UscitaStampa{}); }
    QString cFile;
};

QString TestoPdf(const QString& cFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cFile, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

class FormBilancio : public DittaBilancio {
protected:
    void TearDown() override
    {
        for (const QPointer<frmGestioneBilancio>& f : std::as_const(aperti))
            delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DittaBilancio::TearDown();
    }

    frmGestioneBilancio* Apri()
    {
        auto* f = new frmGestioneBilancio;
        aperti << f;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }

    static int RigaDi(const frmGestioneBilancio* f, const char* cCodice)
    {
        for (int i = 0; i < f->Righe().size(); ++i)
            if (f->Righe()[i].cCodice == QLatin1String(cCodice))
                return i + 1;
        ADD_FAILURE() << cCodice << " not in the grid";
        return 0;
    }

    static Importo Attuale(const frmGestioneBilancio* f, const char* cCodice)
    {
        const int n = RigaDi(f, cCodice);
        return n ? f->Righe()[n - 1].nAttuale : Importo();
    }

    static void Tasto(QWidget* w, int nTasto, const QString& cTesto = QString())
    {
        QKeyEvent e(QEvent::KeyPress, nTasto, Qt::NoModifier, cTesto);
        QApplication::sendEvent(w, &e);
    }

    // Types an amount on the row of the code in the editable column, as the user does: the
    // first digit on the grid opens the editor, Enter confirms.
    static void Digita(frmGestioneBilancio* f, const char* cCodice, const QString& cImporto)
    {
        kxGriglia* g = f->grdInput0();
        g->ImpostaCellaCorrente(RigaDi(f, cCodice), f->ColonnaModificabile());
        for (QChar c : cImporto) {
            const int k = c == u'-' ? int(Qt::Key_Minus) : int(Qt::Key_0) + (c.unicode() - '0');
            QWidget* w = f->objGridBilancio()->EditorAperto() ? static_cast<QWidget*>(f->objGridBilancio()->Editor()) : g;
            Tasto(w, k, QString(c));
        }
        ASSERT_TRUE(f->objGridBilancio()->EditorAperto()) << cCodice;
        Tasto(f->objGridBilancio()->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    }

    static QString Testo(const frmGestioneBilancio* f, const char* cCodice, int nColonna)
    {
        return f->grdInput0()->TestoCella(RigaDi(f, cCodice), nColonna);
    }

    static void Comando(frmGestioneBilancio* f, const char* cId)
    {
        ASSERT_TRUE(f->kxExplorerBar1()->HTMLMenu()->ClicVoce(QLatin1String(cId))) << cId;
    }

    static bool Mostrata(const frmGestioneBilancio* f, int n)
    {
        return !f->etcLabel(n)->isHidden();
    }

    // The closing dates of the year in line and of the one before.
    static QString Fine() { return DittaInLinea().dFineEsercizio.toString("dd/MM/yyyy"); }
    static QString Inizio() { return DittaInLinea().dInizioEsercizio.addDays(-1).toString("dd/MM/yyyy"); }

    QList<QPointer<frmGestioneBilancio>> aperti;
};

} // namespace

TEST_F(FormBilancio, AmountsTypedUpdateTotalsAndCheckAndOkStoresThem)
{
    ripristini.Sostituisci(ImpostaProgettazione, true);
    frmGestioneBilancio* f = Apri();
    EXPECT_EQ(f->windowTitle(), "Gestione Importi di Bilancio - frmGestioneBilancio");
    EXPECT_EQ(f->kxExplorerBar1()->SchedaInput(), 0);
    // The full layout only, with its amounts (none yet); the current year editable.
    EXPECT_EQ(f->Righe().size(), Colonna("SELECT count(*) FROM PianoContiCee WHERE Completo").first().toInt());
    EXPECT_EQ(f->grdInput0()->NumeroRighe(), f->Righe().size());
    EXPECT_EQ(RigaDi(f, "AT"), 1);
    EXPECT_EQ(f->ColonnaModificabile(), 3);
    EXPECT_EQ(f->grdInput0()->IntestazioneColonna("AnnoAttuale"), (Fine() + " (€)"));
    EXPECT_EQ(f->grdInput0()->IntestazioneColonna("AnnoPrecedente"), Inizio());
    EXPECT_EQ(Testo(f, "AT.B.I.1", 3), "0");
    EXPECT_TRUE(f->chkCompleto()->isChecked());
    EXPECT_FALSE(f->chkAbbreviato()->isChecked());

    Digita(f, "AT.B.I.1", "1500");
    Digita(f, "AT.B.II.1", "2500");
    Digita(f, "PA.A.I", "4000");
    EXPECT_EQ(Testo(f, "AT.B.I.1", 3), "1.500");
    EXPECT_EQ(Testo(f, "AT.B", 3), "4.000");
    EXPECT_EQ(Testo(f, "AT", 3), "4.000");
    EXPECT_EQ(Attuale(f, "PA"), Euro(4000));
    // Enter moved to the next row; the panel follows the selection.
    EXPECT_TRUE(LeggiParametro("HtmlDecodifica").toString().contains("<B>PA.A.II</B><BR><BR>Stato patrimoniale - Passivo"))
        << LeggiParametro("HtmlDecodifica").toString().toStdString();

    // The summary card: squared, so no warning.
    f->kxExplorerBar1()->ImpostaSchedaInput(1);
    EXPECT_EQ(f->etcLabel(4)->text(), "4.000");
    EXPECT_EQ(f->etcLabel(7)->text(), "4.000");
    EXPECT_FALSE(Mostrata(f, 27));
    EXPECT_FALSE(Mostrata(f, 34));

    // An unsaved edit shows on the card the next time it is shown.
    f->kxExplorerBar1()->ImpostaSchedaInput(0);
    Digita(f, "PA.A.I", "3000");
    f->kxExplorerBar1()->ImpostaSchedaInput(1);
    EXPECT_EQ(f->etcLabel(33)->text(), "1.000");
    EXPECT_TRUE(Mostrata(f, 33));
    EXPECT_TRUE(Mostrata(f, 27));
    EXPECT_EQ(f->etcLabel(27)->text(), "ATTENZIONE!!! Il bilancio al " + Fine() + " risulta squadrato");
    EXPECT_FALSE(Mostrata(f, 28));

    // OK saves and closes.
    QPointer<frmGestioneBilancio> vivo(f);
    f->kxExplorerBar1()->ButtonOK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!vivo || !vivo->isVisible());
    EXPECT_EQ(Memorizzato("AT.B.I.1"), "1500|0");
    EXPECT_EQ(Memorizzato("AT"), "4000|0");
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();

    frmGestioneBilancio* g = Apri();
    EXPECT_EQ(Testo(g, "AT.B.I.1", 3), "1.500");
    EXPECT_EQ(Testo(g, "PA.A.I", 3), "3.000");
    EXPECT_EQ(Testo(g, "AT", 3), "4.000");
}

TEST_F(FormBilancio, YearSwitchTotalRowsAndKeysInTheEditor)
{
    frmGestioneBilancio* f = Apri();
    kxGriglia* g = f->grdInput0();
    const QColor bianco(255, 255, 255), grigio(242, 242, 242);
    const int nVoce = RigaDi(f, "AT.B.I.1");

    // CambioAnno twice gives back the start; a click on the description header does nothing.
    Comando(f, "mnuCambioAnno");
    EXPECT_EQ(f->ColonnaModificabile(), 4);
    EXPECT_EQ(g->IntestazioneColonna("AnnoAttuale"), Fine());
    EXPECT_EQ(g->IntestazioneColonna("AnnoPrecedente"), (Inizio() + " (€)"));
    EXPECT_EQ(g->ColoreSfondoCella(nVoce, 4), bianco);
    EXPECT_EQ(g->ColoreSfondoCella(nVoce, 3), grigio);
    emit g->IntestazioneClick(2);
    EXPECT_EQ(f->ColonnaModificabile(), 4);
    Digita(f, "AT.B.I.1", "700");
    EXPECT_EQ(f->Righe()[nVoce - 1].nPrecedente, Euro(700));
    EXPECT_EQ(Testo(f, "AT", 4), "700");   // both years recomputed
    Comando(f, "mnuCambioAnno");
    EXPECT_EQ(f->ColonnaModificabile(), 3);
    EXPECT_EQ(g->IntestazioneColonna("AnnoAttuale"), (Fine() + " (€)"));
    EXPECT_EQ(g->IntestazioneColonna("AnnoPrecedente"), Inizio());
    EXPECT_EQ(g->ColoreSfondoCella(nVoce, 3), bianco);
    EXPECT_EQ(g->ColoreSfondoCella(nVoce, 4), grigio);
    EXPECT_EQ(g->ColoreSfondoCella(RigaDi(f, "AT.B.I"), 3), grigio);   // total rows keep theirs

    // A total row is skipped by the editor.
    g->ImpostaCellaCorrente(RigaDi(f, "AT.B.I"), 3);
    Tasto(g, Qt::Key_5, QStringLiteral("5"));
    EXPECT_FALSE(f->objGridBilancio()->EditorAperto() && f->objGridBilancio()->RigaInModifica() == RigaDi(f, "AT.B.I"));
    EXPECT_EQ(Attuale(f, "AT.B.I"), Euro(0));

    // Up and Down do nothing inside the editor; no row is deleted or added.
    g->ImpostaCellaCorrente(nVoce, 3);
    Tasto(g, Qt::Key_4, QStringLiteral("4"));
    ASSERT_TRUE(f->objGridBilancio()->EditorAperto()) << g->RigaSelezionata() << " " << f->objGridBilancio()->RigaInModifica();
    Tasto(f->objGridBilancio()->Editor(), Qt::Key_Down);
    Tasto(f->objGridBilancio()->Editor(), Qt::Key_Up);
    EXPECT_TRUE(f->objGridBilancio()->EditorAperto());
    EXPECT_EQ(f->objGridBilancio()->RigaInModifica(), nVoce);
    Tasto(f->objGridBilancio()->Editor(), Qt::Key_Return, QStringLiteral("\r"));
    const int nRighe = g->NumeroRighe();
    for (int k : {int(Qt::Key_Insert), int(Qt::Key_Delete)}) {
        g->ImpostaCellaCorrente(nVoce, 3);
        Tasto(g, k);
    }
    EXPECT_EQ(g->NumeroRighe(), nRighe);
    EXPECT_EQ(Attuale(f, "AT.B.I.1"), Euro(4));

    // The panel: the code in bold and the rows above it.
    g->ImpostaCellaCorrente(nVoce, 3);
    EXPECT_EQ(f->DecodificaVoceHtml(), "<B>AT.B.I.1</B><BR><BR>Stato patrimoniale - Attivo<BR>      "
                                       "B) Immobilizzazioni, con separata indicazione di quelle concesse in locazione "
                                       "finanziaria<BR>            I) Immobilizzazioni immateriali");
    g->ImpostaCellaCorrente(1, 3);
    EXPECT_EQ(f->DecodificaVoceHtml(), "<B>AT</B><BR>");
}

TEST_F(FormBilancio, AFailedSaveKeepsTheFormAndItsAmountsAndStopsThePrint)
{
    frmGestioneBilancio* f = Apri();
    Esegui(QStringLiteral("CREATE TRIGGER Guasto BEFORE UPDATE ON BilancioUfficiale"
                          " WHEN NEW.codPianoContiCee = 'AT.C.II.a' BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    const QStringList prima = Tabella();
    BilancioModificato() = true;
    const PdfDiProva pdf(cartella.File("bilancio.pdf"));

    // The print card saves first; a save that fails prints nothing.
    Comando(f, "mnuStampa1");
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsStampa);
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().last().contains("disco pieno")) << messaggi.Testi().last().toStdString();
    EXPECT_TRUE(messaggi.Testi().last().contains("non è stato stampato"));
    EXPECT_EQ(Tabella(), prima);
    EXPECT_FALSE(QFile::exists(pdf.cFile));

    // OK on the card: the error is shown, the form stays open with what was typed.
    Comando(f, "mnuScheda1");
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    Digita(f, "AT.B.I.1", "1500");
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 2);
    EXPECT_TRUE(messaggi.Testi().last().startsWith("Errore nel salvataggio dei dati")) << messaggi.Testi().last().toStdString();
    EXPECT_TRUE(messaggi.Testi().last().contains("disco pieno"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Attuale(f, "AT.B.I.1"), Euro(1500));
    EXPECT_EQ(Testo(f, "AT.B.I.1", 3), "1.500");
    EXPECT_EQ(Tabella(), prima);
    EXPECT_TRUE(BilancioModificato());   // cleared only by a committed save

    // Once the cause is gone the same OK stores the amounts and closes the form.
    Esegui(QStringLiteral("DROP TRIGGER Guasto"));
    QPointer<frmGestioneBilancio> vivo(f);
    f->kxExplorerBar1()->ButtonOK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!vivo || !vivo->isVisible());
    EXPECT_EQ(Memorizzato("AT.B.I.1"), "1500|0");
    EXPECT_FALSE(BilancioModificato());
    EXPECT_EQ(messaggi.Quanti(), 2);
    EXPECT_FALSE(QFile::exists(pdf.cFile));
}

TEST_F(FormBilancio, ThePrintCardSavesThenPrintsWithItsOptions)
{
    const PdfDiProva pdf(cartella.File("bilancio.pdf"));
    frmGestioneBilancio* f = Apri();
    Digita(f, "AT.B.I.1", "1234567");
    Digita(f, "PA.A.I", "-1500");
    Comando(f, "mnuStampa1");
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsStampa);
    // The card offers the company's layout; the user picks the abridged one, zero rows left out.
    EXPECT_TRUE(f->chkCompleto()->isChecked());
    f->chkAbbreviato()->click();
    EXPECT_FALSE(f->chkCompleto()->isChecked());
    f->kxExplorerBar1()->ButtonOK()->click();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();
    // The amounts typed were stored before the print read them.
    EXPECT_EQ(Memorizzato("AT.B.I.1"), "1234567|0");

    const QString cTesto = TestoPdf(pdf.cFile);
    EXPECT_TRUE(cTesto.contains("Bilancio abbreviato al " + Fine())) << cTesto.toStdString();
    EXPECT_TRUE(cTesto.contains("1.234.567"));
    EXPECT_TRUE(cTesto.contains("(1.500)"));
    EXPECT_FALSE(cTesto.contains("Immobilizzazioni materiali"));   // a zero row, left out
    EXPECT_FALSE(cTesto.contains("costi di impianto"));            // a row of the full layout only

    // Zero rows and the full layout; the card keeps the options ticked.
    Comando(f, "mnuStampa1");
    f->chkContiZero()->click();
    f->chkCompleto()->click();
    QFile::remove(pdf.cFile);
    f->kxExplorerBar1()->ButtonOK()->click();
    const QString cCompleto = TestoPdf(pdf.cFile);
    EXPECT_TRUE(cCompleto.contains("Bilancio esteso al " + Fine())) << cCompleto.toStdString();
    EXPECT_TRUE(cCompleto.contains("parte da richiamare"));
    EXPECT_TRUE(cCompleto.contains("costi di impianto"));
}

TEST_F(FormBilancio, TheCarryForwardReloadsTheGridWithThePreviousYearEditable)
{
    // A previous year with its balance, listed among the company's years.
    const QString cPrecedente = QString::number(cAnno.toInt() - 1);
    ASSERT_TRUE(StrutturaEsercizio(cPrecedente, "Esercizio", true, false, false));
    EseguiSQL("dbDatiGenerali", "INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio) VALUES (?, ?, ?)",
              {cPrecedente, QDate(cPrecedente.toInt(), 1, 1), QDate(cPrecedente.toInt(), 12, 31)});
    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio" + cPrecedente, "dbProvaPrecedente"));
    EseguiSQL("dbProvaPrecedente", "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES ('AT.B.I.1', ?)",
              {QVariant::fromValue(Euro(800))});
    ChiudiDatabase("dbProvaPrecedente");

    frmGestioneBilancio* f = Apri();
    // Declined: nothing changes, the wait window is closed.
    messaggi.Aggiungi(mrNO);
    Comando(f, "mnuRipresa");
    EXPECT_EQ(Testo(f, "AT.B.I.1", 4), "0");
    EXPECT_EQ(f->ColonnaModificabile(), 3);
    EXPECT_FALSE(attesa.Visibile());

    messaggi.Aggiungi(mrSI);
    Comando(f, "mnuRipresa");
    EXPECT_EQ(attesa.Messaggi().last(), "Attendere prego, aggiornamento bilancio in corso...");
    EXPECT_FALSE(attesa.Visibile());
    EXPECT_EQ(Testo(f, "AT.B.I.1", 4), "800");
    EXPECT_EQ(Testo(f, "AT", 4), "800");
    EXPECT_EQ(f->ColonnaModificabile(), 4);
    EXPECT_EQ(f->grdInput0()->IntestazioneColonna("AnnoPrecedente"), (Inizio() + " (€)"));
    EXPECT_EQ(f->grdInput0()->ColoreSfondoCella(RigaDi(f, "AT.B.I.1"), 4), QColor(255, 255, 255));
    EXPECT_EQ(f->etcLabel(5)->text(), "800");   // the check ran on the reloaded rows
}

TEST_F(FormBilancio, AHandedOverBalanceIsStoredAtShutdownBeforeTheCompanyCloses)
{
    // The hand-over left amounts without their totals.
    Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES ('AT.B.I.1', ?)"),
           {QVariant::fromValue(Euro(100))});
    BilancioModificato() = true;
    QPointer<frmGestioneBilancio> f = Apri();
    EXPECT_EQ(Testo(f, "AT.B.I", 3), "100");

    ASSERT_TRUE(ChiudiProgramma());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!f || !f->isVisible());
    EXPECT_FALSE(DatabaseAperto("dbEsercizio"));
    EXPECT_FALSE(BilancioModificato());
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();

    ASSERT_TRUE(ApriDatabase(pDit, "Esercizio" + cAnno, "dbEsercizio", Percorso(pDit) + "DEMO/"));
    EXPECT_EQ(Memorizzato("AT.B.I"), "100|0");
    EXPECT_EQ(Memorizzato("AT"), "100|0");
}

TEST_F(FormBilancio, ErrorsInHandlersAreReportedAndTheFormStaysUsable)
{
    Esegui(QStringLiteral("ALTER TABLE PianoContiCee RENAME TO PianoSparito"));
    frmGestioneBilancio* f = Apri();
    ASSERT_GE(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati().first().nStile, int(msErrore));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->grdInput0()->NumeroRighe(), 0);

    // The commands of the sibling programs go to the import, which finds their archives
    // itself (asking for the folder when the setting does not lead to them).
    QStringList chiesti;
    ImpostaImportazioneBilancio([&](const QString& cComando, const QString&, const QString&, const QString&) {
        chiesti << cComando;
        return false;
    });
    Comando(f, "mnuPrelevaOstrel");
    Comando(f, "mnuAnnoAttuale");
    ImpostaImportazioneBilancio({});
    EXPECT_EQ(chiesti, QStringList({"PrelevaOstrel", "AnnoAttuale"}));
}

TEST_F(FormBilancio, TheCommandKeyOpensTheForm)
{
    RegistraBilancio();
    ASSERT_TRUE(OpzioneDisponibile(QStringLiteral("GestioneBilancio")));
    EseguiOpzione(QStringLiteral("GestioneBilancio"));
    QCoreApplication::processEvents();
    auto* f = qobject_cast<frmGestioneBilancio*>(FormCaricato(QStringLiteral("frmGestioneBilancio")));
    ASSERT_NE(f, nullptr);
    aperti << f;
    EXPECT_GT(f->grdInput0()->NumeroRighe(), 200);
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();
}

TEST_F(FormBilancio, TheDescriptionTakesTheWidthTheGridGetsAfterLoading)
{
    frmGestioneBilancio* f = Apri();
    kxGriglia* g = f->grdInput0();
    const int nDescrizione = 2;
    for (const QSize s : {QSize(1200, 800), QSize(700, 600)}) {
        f->resize(s);
        QCoreApplication::sendPostedEvents();
        // The years take 90 pixels, or what their heading needs when that is more.
        const int nAnno = qMax(90, g->horizontalHeader()->sectionSizeHint(2));
        EXPECT_EQ(g->LarghezzaColonna(nDescrizione), qMax(100, g->LarghezzaUtile() - 2 * nAnno)) << s.width();
        EXPECT_EQ(g->LarghezzaColonna(3), nAnno);
    }
}

namespace {

// Keys as the user types them: each one goes to the widget that has the focus, through the
// program's event filters, and messages open in a real modal window that the user closes with OK.
class TastieraBilancio : public FormBilancio {
protected:
    void SetUp() override
    {
        FormBilancio::SetUp();
        ripristini.Sostituisci(ImpostaGestoreMessaggi, [this](const QString& cMessaggio, int nStile, const QString&, int) {
            aModali << cMessaggio;
            QDialog d;
            d.setWindowTitle(cMessaggio);
            QTimer::singleShot(0, &d, &QDialog::accept);
            d.exec();
            return PulsantePredefinito(nStile);
        });
    }

    frmGestioneBilancio* ApriAttivo()
    {
        frmGestioneBilancio* f = Apri();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }

    // Each character of cTasti, or a named key: "\r" Enter, "\t" Tab, "\x1b" Esc, "v" Down, "^" Up,
    // ">" Right, "<" Left, "P" Page Up, "N" Page Down. As the window system does, a key goes to
    // the focus widget of the form, also when no window is active after a message closed.
    static void Premi(QWidget* form, const QString& cTasti)
    {
        for (QChar c : cTasti) {
            QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : form->focusWidget();
            ASSERT_NE(w, nullptr) << "no widget has the focus";
            static const QHash<QChar, Qt::Key> nomi{{u'\r', Qt::Key_Return}, {u'\t', Qt::Key_Tab}, {QChar(0x1b), Qt::Key_Escape},
                                                     {u'v', Qt::Key_Down},      {u'^', Qt::Key_Up},
                                                     {u'>', Qt::Key_Right},     {u'<', Qt::Key_Left},
                                                     {u'P', Qt::Key_PageUp},    {u'N', Qt::Key_PageDown}};
            if (nomi.contains(c))
                QTest::keyClick(w, nomi.value(c));
            else
                QTest::keyClick(w, c.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    // A click of the left button on the cell, as the user makes it.
    static void Clic(kxGriglia* g, int nRiga, int nColonna)
    {
        g->RendiVisibile(nRiga, nColonna);
        const QRect r = g->visualRect(g->model()->index(nRiga - 1, nColonna - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCoreApplication::processEvents();
    }

    QStringList aModali;
};

} // namespace

TEST_F(TastieraBilancio, ARefusedAmountStaysOnItsCellAndTheNextGoesWhereTheHighlightIs)
{
    frmGestioneBilancio* f = ApriAttivo();
    kxGriglia* g = f->grdInput0();
    const int nTerreni = RigaDi(f, "AT.B.II.1"), nImpianti = RigaDi(f, "AT.B.II.2");
    g->ImpostaCellaCorrente(nTerreni, 3);
    g->setFocus();

    Premi(f, "1234,5\r");
    EXPECT_EQ(aModali, QStringList{"Campo Importo anno attuale: non sono ammessi decimali!"});
    ASSERT_TRUE(f->objGridBilancio()->EditorAperto());
    EXPECT_EQ(f->objGridBilancio()->RigaInModifica(), nTerreni);
    EXPECT_EQ(QApplication::focusWidget(), f->objGridBilancio()->Editor());
    EXPECT_EQ(Attuale(f, "AT.B.II.1"), Euro(0));
    EXPECT_FALSE(f->kxExplorerBar1()->Enabled());   // the form's keys and buttons rest meanwhile

    // Esc drops the edit and leaves the form open.
    Premi(f, "\x1b");
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->objGridBilancio()->EditorAperto());
    EXPECT_EQ(g->RigaSelezionata(), nTerreni);
    EXPECT_TRUE(f->kxExplorerBar1()->Enabled());

    Premi(f, "7\r");
    EXPECT_EQ(Attuale(f, "AT.B.II.1"), Euro(7));
    EXPECT_EQ(g->RigaSelezionata(), nImpianti);
    Premi(f, "8\r");
    Premi(f, "9v4\r");
    EXPECT_EQ(Attuale(f, "AT.B.II.1"), Euro(7));
    EXPECT_EQ(Attuale(f, "AT.B.II.2"), Euro(8));
    EXPECT_EQ(Attuale(f, "AT.B.II.3"), Euro(94));
    EXPECT_EQ(aModali.size(), 1);
}

TEST_F(TastieraBilancio, ArrowsMoveBetweenTheYearsAndStayInTheGridAtItsEnds)
{
    frmGestioneBilancio* f = ApriAttivo();
    kxGriglia* g = f->grdInput0();
    g->ImpostaCellaCorrente(RigaDi(f, "AT.B.II.1"), 3);
    g->setFocus();

    // Right: the previous year is typed into; Left: back to the current one.
    Premi(f, ">5\r");
    EXPECT_EQ(f->ColonnaModificabile(), int(frmGestioneBilancio::colPrecedente));
    EXPECT_EQ(f->Righe()[RigaDi(f, "AT.B.II.1") - 1].nPrecedente, Euro(5));
    Premi(f, "<6\r");
    EXPECT_EQ(f->ColonnaModificabile(), int(frmGestioneBilancio::colAttuale));
    EXPECT_EQ(Attuale(f, "AT.B.II.2"), Euro(6));

    // Down past the last row and Up past the first keep the grid and its arrows.
    const int nUltima = g->NumeroRighe();
    g->ImpostaCellaCorrente(nUltima - 1, 3);
    Premi(f, "vvv");
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->RigaSelezionata(), nUltima);
    Premi(f, "^");
    EXPECT_EQ(g->RigaSelezionata(), nUltima - 1);
    g->ImpostaCellaCorrente(1, 3);
    Premi(f, "^^v");
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->RigaSelezionata(), 2);

    // The page keys still turn the cards.
    Premi(f, "N");
    EXPECT_EQ(f->kxExplorerBar1()->SchedaInput(), 1);
}

TEST_F(FormBilancio, TheYearHeadingsAndThePrintOptionsShowTheirWholeText)
{
    frmGestioneBilancio* f = Apri();
    f->resize(1000, 700);
    QCoreApplication::sendPostedEvents();
    kxGriglia* g = f->grdInput0();
    for (int nVolta = 0; nVolta < 2; ++nVolta) {
        for (int c : {3, 4})
            EXPECT_LE(g->horizontalHeader()->sectionSizeHint(c - 1), g->LarghezzaColonna(c))
                << g->model()->headerData(c - 1, Qt::Horizontal).toString().toStdString();
        Comando(f, "mnuCambioAnno");
    }
    Comando(f, "mnuStampa1");
    for (QCheckBox* c : {f->chkContiZero(), f->chkAbbreviato(), f->chkCompleto()}) {
        EXPECT_LE(c->sizeHint().width(), c->width()) << c->text().toStdString();
        EXPECT_LE(c->sizeHint().height(), c->height()) << c->text().toStdString();
    }
}

TEST_F(TastieraBilancio, TabConfirmsLikeEnterTheTypingGoesToTheCellClickedAndTotalsRefuseIt)
{
    frmGestioneBilancio* f = ApriAttivo();
    kxGriglia* g = f->grdInput0();
    const int nTerreni = RigaDi(f, "AT.B.II.1"), nImpianti = RigaDi(f, "AT.B.II.2");
    const auto precedente = [f](const char* c) { return f->Righe()[RigaDi(f, c) - 1].nPrecedente; };
    g->ImpostaCellaCorrente(nTerreni, 3);
    g->setFocus();

    // Tab confirms the amount and moves on as Enter does: the next digits start the next row.
    Premi(f, "5000\t7000\r");
    EXPECT_EQ(Attuale(f, "AT.B.II.1"), Euro(5000));
    EXPECT_EQ(Attuale(f, "AT.B.II.2"), Euro(7000));
    EXPECT_EQ(Attuale(f, "AT.B.II"), Euro(12000));
    EXPECT_EQ(g->RigaSelezionata(), nImpianti + 1);

    // A click on the previous year's cell: the typing goes there, the current year stays.
    Clic(g, nTerreni, 4);
    EXPECT_EQ(f->ColonnaModificabile(), 4);
    Premi(f, "300\r");
    EXPECT_EQ(precedente("AT.B.II.1"), Euro(300));
    EXPECT_EQ(Attuale(f, "AT.B.II.1"), Euro(5000));
    // ...and back on the current year the same way.
    Clic(g, nImpianti, 3);
    EXPECT_EQ(f->ColonnaModificabile(), 3);
    Premi(f, "8000\r");
    EXPECT_EQ(Attuale(f, "AT.B.II.2"), Euro(8000));
    EXPECT_EQ(precedente("AT.B.II.2"), Euro(0));

    // Digits on a total row are refused where the user sees it, without a window, and change nothing.
    Clic(g, RigaDi(f, "AT.B.II"), 3);
    Premi(f, "9");
    EXPECT_FALSE(f->objGridBilancio()->EditorAperto());
    EXPECT_EQ(Attuale(f, "AT.B.II"), Euro(13000));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), f->objGridBilancio()->AvvisoCellaSaltata());
    EXPECT_TRUE(f->objGridBilancio()->AvvisoCellaSaltata().contains("totale"));
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_TRUE(aModali.isEmpty()) << aModali.join(u'\n').toStdString();
}
