// The support windows offscreen: the history's threads in order with their states, answering
// a closed thread, a request sent and one interrupted from the window; remote assistance
// enabled only by consent, starting the configured command or opening the configured address,
// and ending a running session only after the user agrees; the tutorials page.
#include "AmbienteAssistenza.h"
#include "common/TestiTagliati.h"
#include "core/kxAggiornamento.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/mStruttureMDB.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "maintenance/SessioneAssistenza.h"
#include "maintenance/frmElencoTutorial.h"
#include "maintenance/frmServizioAssistenza.h"
#include "maintenance/frmTeleAssistenza.h"
#include "platform/ApriDocumento.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>

using namespace qv;
using qvtest::RisposteMessaggi;

namespace {

// Each test opens at most one frmServizioAssistenza through Apri. TearDown deletes it through the
// QPointer, which is null when no form was opened, and deleting null does nothing.
class FormAssistenza : public qvtest::AmbienteAssistenza {
protected:
    // The studio's company catalogue, which the company code is checked against.
    void SetUp() override
    {
        // The base SetUp runs first because c, ripristini, server and the registration helpers the
        // tests use are not declared in this fixture.
        qvtest::AmbienteAssistenza::SetUp();
        QDir().mkpath(c.File("dati"));
        // pDati is pointed at the test folder, with a trailing slash, before the studio database
        // is built and opened there.
        ripristini.SostituisciPercorso(pDati, c.File("dati/"));
        StrutturaDatiStudio();
        ASSERT_TRUE(ApriDatabase(pDati, QStringLiteral("DatiStudio"), QStringLiteral("dbDatiStudio")));
        // Two catalogue rows are added: the Codice column is right-aligned to 16 characters, while
        // Chiave keeps the bare code, which is the column the F2 test looks a row up by.
        for (const auto& [cCodice, cNome] : {std::pair{"ROSSI", "Rossi & Figli Srl"}, std::pair{"VERDI", "Verdi Spa"}})
            EseguiSQL(QStringLiteral("dbDatiStudio"),
                      QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES (?, ?, ?)"),
                      {AllineaADestra(QLatin1String(cCodice), 16), QString::fromUtf8(cNome), QLatin1String(cCodice)});
    }
    void TearDown() override
    {
        delete f.data();
        // The connection opened in SetUp is closed before the base TearDown runs.
        ChiudiDatabase(QStringLiteral("dbDatiStudio"));
        qvtest::AmbienteAssistenza::TearDown();
    }
    // DocumentoCompletato is called on the explorer bar right after show, as every form test here
    // does, before any check reads the page. The form is kept in f for TearDown.
    frmServizioAssistenza* Apri()
    {
        f = new frmServizioAssistenza;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }
    // Fills every field the send checks, with a company code that is in the catalogue. The
    // description comes from the caller so a test can pass a short one.
    void Compila(const QString& cDescrizione)
    {
        f->txtMittente()->setText("Studio Rossi");
        f->txtUtente()->setText("mario");
        f->txtOggetto()->setText("Stampa bilancio");
        f->txtProblema()->setPlainText(cDescrizione);
        f->txtCodice()->setText("ROSSI");
    }
    // Builds one history message for user mario at the given hour of the fixed day. p is the
    // protocol that groups messages into a thread. The tests pass 'I' with 'A' for the user's
    // requests and 'R' with 'C' for the answer that closes a thread.
    static MessaggioAssistenza M(const char* p, const char* tipo, const char* stato, int nOra, const char* oggetto)
    {
        MessaggioAssistenza m;
        m.cUtente = "mario";
        m.dDataOra = QDateTime(QDate(2024, 5, 15), QTime(nOra, 0));
        m.cProtocollo = p;
        m.cOggetto = oggetto;
        m.cDescrizione = "testo";
        m.cTipo = tipo;
        m.cStato = stato;
        return m;
    }

    QPointer<frmServizioAssistenza> f;
    // Fixed clock: the date part of a new request's protocol expected below follows from it.
    qvtest::OrologioProva orologio{QDateTime(QDate(2024, 5, 15), QTime(0, 0, 1, 500))};
    // Long enough not to raise the short-description question that "breve" raises.
    const QString cDescrizione = QStringLiteral("La stampa del bilancio si interrompe sempre alla seconda pagina.");
};

} // namespace

TEST_F(FormAssistenza, LaCronologiaMostraLeDiscussioniInOrdineConIlLoroStato)
{
    Registra(M("P1", "I", "A", 9, "Stampa"));
    Registra(M("P2", "I", "A", 10, "Bilancio"));
    Registra(M("P2", "R", "C", 12, ""));
    Apri();
    EXPECT_EQ(f->SchedaInput(), frmServizioAssistenza::scIntroduzione);
    EXPECT_FALSE(f->ButtonOK()->isVisible());
    EXPECT_TRUE(f->RichiesteAperte());
    // Activating label 16's link is how the introduction card leads to the history card.
    emit f->etcLabel(16)->linkActivated("#");
    ASSERT_EQ(f->SchedaInput(), frmServizioAssistenza::scCronologia);
    kxGriglia* g = f->grdCronologia();
    const auto icona = [g](int r, int c) { return g->model()->index(r, c).data(Qt::DecorationRole).value<QIcon>(); };
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(f->etcLabel(11)->isVisible());
    // Expected column-1 texts, row by row. P2's thread, with its later times, comes before P1's.
    // Its closing answer is listed under the sender 'Assistenza', and P1's subject is indented by
    // five spaces.
    const QStringList attese = {"Oggetto: Bilancio", "mario", "Assistenza", "     Oggetto: Stampa", "mario"};
    ASSERT_EQ(g->NumeroRighe(), attese.size());
    for (int i = 0; i < attese.size(); ++i)
        EXPECT_EQ(g->TestoCella(i + 1, 1), attese[i]) << i;
    EXPECT_EQ(g->columnSpan(0, 0), 3);
    EXPECT_EQ(g->columnSpan(1, 0), 1);
    // Each thread has its own pair of shades, a darker one for its subject row and a lighter one
    // for its message rows, so P2 and P1 differ by colour.
    EXPECT_EQ(g->ColoreSfondoCella(1, 1), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(g->ColoreSfondoCella(2, 2), QColor(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(g->ColoreSfondoCella(4, 1), QColor(0xFF, 0xE0, 0xE0));
    EXPECT_EQ(g->ColoreSfondoCella(5, 2), QColor(0xFF, 0xF0, 0xF0));
    // A message cell holds the date and time, then the text, joined by CRLF.
    EXPECT_EQ(g->TestoCella(2, 2), "15/05/24 10:00\r\ntesto");
    EXPECT_FALSE(icona(0, 0).isNull());
    EXPECT_TRUE(icona(3, 0).isNull());
    EXPECT_GE(g->rowHeight(0), 25);
    EXPECT_GE(g->rowHeight(1), 18);
    // With no row selected the answer button stays disabled; selecting a message row enables it.
    EXPECT_FALSE(f->cmdButton(1)->isEnabled());

    // Answering the closed thread asks first; No leaves the history as it is.
    g->selectRow(1);
    EXPECT_TRUE(f->cmdButton(1)->isEnabled());
    {
        // The one question asked takes the scripted No, and the history card stays on screen.
        RisposteMessaggi r({mrNO});
        f->cmdButton(1)->click();
        EXPECT_EQ(r.Quanti(), 1);
        EXPECT_EQ(f->SchedaInput(), frmServizioAssistenza::scCronologia);
    }
    RisposteMessaggi r({mrSI});
    f->cmdButton(1)->click();
    EXPECT_EQ(f->SchedaInput(), frmServizioAssistenza::scRichiesta);
    // The answer takes the selected thread's protocol and its subject prefixed with "RE: ". Both
    // the subject and the test flag are locked.
    EXPECT_EQ(f->cProtocollo(), "P2");
    EXPECT_EQ(f->txtOggetto()->text(), "RE: Bilancio");
    EXPECT_FALSE(f->txtOggetto()->isEnabled());
    EXPECT_FALSE(f->chkProva()->isEnabled());
    // Back to the history: the answer is dropped.
    f->cmdButton(0)->click();
    // Going back on button 0 clears cProtocollo and unlocks the subject again.
    EXPECT_EQ(f->SchedaInput(), frmServizioAssistenza::scCronologia);
    EXPECT_TRUE(f->cProtocollo().isEmpty());
    EXPECT_TRUE(f->txtOggetto()->isEnabled());
}

TEST_F(FormAssistenza, SenzaCronologiaIlMessaggioAlPostoDellaGriglia)
{
    Apri();
    f->MostraScheda(frmServizioAssistenza::scCronologia);
    // With nothing registered, label 11 is shown in place of the grid, and no request counts as
    // open.
    EXPECT_FALSE(f->grdCronologia()->isVisible());
    EXPECT_TRUE(f->etcLabel(11)->isVisible());
    EXPECT_FALSE(f->RichiesteAperte());
}

TEST_F(FormAssistenza, UnaRichiestaInviataDallaFinestraVieneRegistrataELaChiude)
{
    Apri();
    // Label 17's link goes straight to a new request. The test flag starts checked, which is why
    // the uploaded file and the registered protocol both end in PROVA.
    emit f->etcLabel(17)->linkActivated("#");
    ASSERT_EQ(f->SchedaInput(), frmServizioAssistenza::scRichiesta);
    EXPECT_TRUE(f->chkProva()->isChecked());
    // The date part matches the fixed clock's day.
    EXPECT_EQ(f->cProtocollo(), "20240515-150");
    EXPECT_EQ(f->ButtonOK()->text(), "&Invia");
    Compila("breve");
    // A short description asks; Cancel goes back to it.
    {
        RisposteMessaggi r({mrAnnulla});
        f->ButtonOK()->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(r.Quanti(), 1);
    }
    f->txtProblema()->setPlainText(cDescrizione);
    // Both boxes are answered OK. The last one shown is the success notice, after which the form
    // hides, the archive named after the protocol is on the server and one 'I A' row is
    // registered.
    RisposteMessaggi r({mrOK, mrOK});
    f->ButtonOK()->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(r.Testi().last(), "La richiesta al Servizio Assistenza è stata inviata con successo!");
    EXPECT_EQ(server.FileIn("ASSISTENZA/RICEZIONE"), QStringList{"Quadrelvisto-20240515-150PROVA.KXB"});
    EXPECT_EQ(Righe(), QStringList{"I A 20240515-150PROVA"});
}

TEST_F(FormAssistenza, UnInvioInterrottoLasciaLaFinestraSullaRichiesta)
{
    // The copy step is replaced by a lambda that writes a 3,000,000-byte archive into the copy's
    // destination, giving the send a large file to transfer.
    ImpostaCopiaAssistenza([](const CopiaAssistenza& k) {
        QFile a(k.cDestinazione + ARCHIVIO_ASSISTENZA);
        a.open(QIODevice::WriteOnly);
        QByteArray b(3000000, '\0');
        for (qsizetype i = 0; i < b.size(); ++i)
            b[i] = char((i * 2654435761u) >> 13);
        a.write(b);
    });
    Apri();
    // With the speed capped, ByteTrasferiti is emitted while the transfer is still running, and
    // the handler below interrupts it there.
    f->Sessione().ImpostaVelocitaMassima(200000);
    f->NuovaRichiesta();
    Compila(cDescrizione);
    // The answers are used in order: the first goes to a box these checks ignore, Si to the
    // interrupt question, and OK to the interrupted notice.
    RisposteMessaggi r({mrOK, mrSI, mrOK});
    bool lInterrotto = false;
    // f as context ties the connection to the form. lInterrotto makes the handler act on the first
    // emission only: it checks the in-progress layout (back button and progress bar shown, OK
    // hidden), then clicks back to interrupt.
    QObject::connect(&f->Sessione(), &SessioneAssistenza::ByteTrasferiti, f, [&](qint64) {
        if (lInterrotto)
            return;
        lInterrotto = true;
        EXPECT_TRUE(f->cmdButton(0)->isVisible());
        EXPECT_FALSE(f->ButtonOK()->isVisible());
        EXPECT_TRUE(f->corProgress()->isVisible());
        EXPECT_FALSE(f->etcFTPInfo()->text().isEmpty());
        f->cmdButton(0)->click();
    });
    // An interrupted send makes Invia return false. The form is back on an editable request card,
    // nothing reached the server or the register, and the temporary archive is gone.
    EXPECT_FALSE(f->Invia());
    EXPECT_TRUE(lInterrotto);
    EXPECT_EQ(r.Testi().mid(1), QStringList({"Si è sicuri di voler interrompere la richiesta al Servizio Assistenza ?",
                                             "La richiesta al Servizio Assistenza è stata interrotta dall'utente!"}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->SchedaInput(), frmServizioAssistenza::scRichiesta);
    EXPECT_TRUE(f->txtProblema()->isEnabled());
    EXPECT_TRUE(f->ButtonOK()->isVisible());
    EXPECT_FALSE(f->corProgress()->isVisible());
    EXPECT_TRUE(server.FileIn("ASSISTENZA/INVIO").isEmpty());
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Temp(ARCHIVIO_ASSISTENZA)));
}

TEST_F(FormAssistenza, IlCodiceAziendaSiVerificaSulCatalogoESenzaArchiviNonServe)
{
    Apri();
    f->NuovaRichiesta();
    // Every text of the request fits, the attachment's long one on more lines.
    EXPECT_EQ(qvtest::TestiTagliati(f).join(u'\n').toStdString(), "");
    Compila(cDescrizione);
    f->txtCodice()->setText("NESSUNA");
    {
        RisposteMessaggi r({mrOK});
        // An unknown code fails with one message, whose text also appears between asterisks in the
        // description label, and the form stays open.
        EXPECT_FALSE(f->Invia());
        EXPECT_EQ(r.Testi(), QStringList{"Codice azienda inesistente!"});
        EXPECT_EQ(f->etcDescrizione()->text(), "**** Codice azienda inesistente! ****");
        EXPECT_TRUE(f->isVisible());
    }
    // An empty required field stops the send before any question of the form.
    f->txtCodice()->setText("rossi");
    f->txtUtente()->clear();
    {
        RisposteMessaggi r({mrOK});
        EXPECT_FALSE(f->Invia());
        EXPECT_EQ(r.Quanti(), 1);
        // The lowercase "rossi" is found, since the label shows the company name. Here the empty
        // user is what stops the send.
        EXPECT_EQ(f->etcDescrizione()->text(), "Rossi & Figli Srl");
    }
    // Neither failed attempt uploaded or registered anything.
    EXPECT_TRUE(server.FileIn("ASSISTENZA/INVIO").isEmpty());
    EXPECT_TRUE(Righe().isEmpty());

    // Without the company archive the code is put aside and not checked.
    f->txtUtente()->setText("mario");
    f->txtCodice()->setText("NESSUNA");
    // Clicking the archives box clears and disables the code, so the unknown code just typed is no
    // longer checked.
    f->chkInviaArchivi()->click();
    EXPECT_TRUE(f->txtCodice()->text().isEmpty());
    EXPECT_FALSE(f->txtCodice()->isEnabled());
    RisposteMessaggi r({mrOK, mrOK});
    EXPECT_TRUE(f->Invia());
    // No archive copy is made, and the registered row has 0 attachments.
    EXPECT_TRUE(copie.isEmpty());
    EXPECT_EQ(Righe("Allegati || ' ' || Protocollo"), QStringList{"0 20240515-150"});
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FormAssistenza, F2SulCodiceApreIlCatalogoDelleAziende)
{
    Apri();
    f->NuovaRichiesta();
    QStringList aperti;
    // The search picker is run by this lambda instead: it records the picker's name, completes its
    // page and cancels, so the code box stays empty.
    ripristini.Sostituisci(kxExplorerBar::ImpostaEsecutoreRicerca, [&](QWidget* picker) {
        aperti << picker->objectName();
        auto* c = picker->findChild<kxExplorerBar*>();
        c->DocumentoCompletato();
        c->ButtonANNULLA()->click();
    });
    f->txtCodice()->clear();
    f->txtCodice()->setFocus();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // F2 on the focused code box opens the company picker.
    QApplication::sendEvent(f->txtCodice(), &f2);
    EXPECT_EQ(aperti, QStringList{"frmApriAzienda"});
    EXPECT_TRUE(f->txtCodice()->text().isEmpty());

    // Confirming a row hands its code and name back to the form.
    ApriRecordset(QStringLiteral("dbDatiStudio"), QStringLiteral("SELECT ID FROM ElencoAziende WHERE Chiave = 'VERDI'"),
                  adOpenStatic, adLockOptimistic, QStringLiteral("rsVerdi"));
    // The VERDI row's ID is read so the second picker can be positioned on it.
    const long nVerdi = colRecordset(QStringLiteral("rsVerdi")).Campo("ID").toLongLong();
    ChiudiRecordset(QStringLiteral("rsVerdi"));
    ripristini.Sostituisci(kxExplorerBar::ImpostaEsecutoreRicerca, [&](QWidget* picker) {
        aperti << picker->objectName();
        auto* c = picker->findChild<kxExplorerBar*>();
        c->DocumentoCompletato();
        // On failure, this ASSERT returns from the lambda only, so nothing is confirmed and the
        // code check below fails.
        ASSERT_TRUE(c->PosizionaRecord(nVerdi));
        c->Conferma();
    });
    // The same key event is sent again, this time to a picker that confirms.
    QApplication::sendEvent(f->txtCodice(), &f2);
    EXPECT_EQ(aperti.size(), 2);
    EXPECT_EQ(f->txtCodice()->text(), "VERDI");
    EXPECT_EQ(f->etcDescrizione()->text(), "Verdi Spa");
    EXPECT_FALSE(f->etcDescrizione()->isHidden());
}

TEST_F(FormAssistenza, LaPaginaDelMenuPortaAlleSchedeEAiMessaggiInArrivo)
{
    Apri();
    kxExplorerBar* k = f->kxExplorerBar1();
    EXPECT_FALSE(k->PercorsoPagina().isEmpty());
    // There are three input cards, and the form starts on the introduction.
    EXPECT_EQ(k->NumeroSchedeInput(), 3);
    EXPECT_EQ(k->SchedaInput(), frmServizioAssistenza::scIntroduzione);
    // The introduction is reached only at the opening: its menu entry goes.
    EXPECT_EQ(k->Pagina().Visualizzazione("itmScheda3"), "none");
    EXPECT_EQ(f->ButtonANNULLA()->text(), "&Annulla");

    // Closing asks nothing: the form never counts as modified.
    f->NuovaRichiesta();
    f->txtOggetto()->setText("Prova");
    int nTipo = 2;
    QString cComando = "RicezioneMessaggi";
    uint8_t nScheda = 1;
    // lAnnulla is read back after the call, so MenuComando writes it. For this command it comes
    // back true.
    bool lAnnulla = false;
    {
        // No reply waits on the server: the fetch says so.
        RisposteMessaggi r({mrOK});
        f->MenuComando(nTipo, cComando, nScheda, lAnnulla);
        EXPECT_TRUE(lAnnulla);
        EXPECT_EQ(r.Quanti(), 1);
    }
    // With an empty script, any message box shown would be counted; closing shows none.
    RisposteMessaggi r;
    f->ButtonANNULLA()->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(r.Quanti(), 0);
}

namespace {

// SetUp replaces the remote-assistance settings through ripristini before building the form, so
// the form works with this command, these arguments, this address and this process name. avviatore
// and apritore record what is started or opened, read back through Avvii and Richieste.
class TeleAssistenzaForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImpostazioniTeleAssistenza i;
        i.cComando = QStringLiteral("/opt/assistenza/avvia");
        i.aArgomenti = {QStringLiteral("--lingua"), QStringLiteral("it")};
        i.cIndirizzo = QStringLiteral("https://assistenza.example/pacchetto");
        // Unique to this run, so that parallel runs never see each other's program.
        i.cProcesso = QStringLiteral("SessioneRemota%1.exe").arg(QCoreApplication::applicationPid());
        ripristini.Sostituisci(ScriviImpostazioniTeleAssistenza, i);
        f = new frmTeleAssistenza;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
    }
    void TearDown() override
    {
        delete f;
        // Esegui puts back what ripristini replaced, after the form is gone.
        ripristini.Esegui();
    }
    QPushButton* OK() const { return f->kxExplorerBar1()->ButtonOK(); }

    qvtest::Ripristini ripristini;
    frmTeleAssistenza* f = nullptr;
    AvviatoreAggiornatoreProva avviatore;
    ApritoreProva apritore;
};

} // namespace

TEST_F(TeleAssistenzaForm, OKSoloConIlConsensoEAvviaIlComandoConfigurato)
{
    EXPECT_EQ(f->windowTitle(), "TeleAssistenza");
    EXPECT_TRUE(f->rtfInfo()->toPlainText().startsWith("A garanzia del cliente, si dichiara quanto segue:"));
    EXPECT_EQ(OK()->text(), "&Connetti");
    EXPECT_FALSE(OK()->isEnabled());
    f->chkAccetto()->click();
    EXPECT_TRUE(OK()->isEnabled());
    f->chkAccetto()->click();
    // OK follows the consent box both ways.
    EXPECT_FALSE(OK()->isEnabled());
    // Confirming without consent starts nothing.
    f->kxExplorerBar1()->Conferma();
    EXPECT_TRUE(avviatore.Avvii().isEmpty());

    // A successful start shows no message. It makes exactly one launch with the configured program
    // and arguments and opens no address.
    RisposteMessaggi r;
    f->chkAccetto()->click();
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(avviatore.Avvii().size(), 1);
    EXPECT_EQ(avviatore.Avvii()[0].cProgramma, "/opt/assistenza/avvia");
    EXPECT_EQ(avviatore.Avvii()[0].aArgomenti, QStringList({"--lingua", "it"}));
    EXPECT_TRUE(apritore.Richieste().isEmpty());
    EXPECT_EQ(r.Quanti(), 0);
}

TEST_F(TeleAssistenzaForm, CtrlF12ApreLIndirizzoAlternativo)
{
    // Emitting the shortcut's signal switches to address mode: OK reads &Collega, and confirming
    // opens the configured address instead of launching the command.
    emit f->findChild<QShortcut*>("scAlternativa")->activated();
    EXPECT_EQ(OK()->text(), "&Collega");
    f->chkAccetto()->click();
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(apritore.Richieste(), QStringList{"https://assistenza.example/pacchetto"});
    EXPECT_TRUE(avviatore.Avvii().isEmpty());
}

TEST_F(TeleAssistenzaForm, UnIndirizzoCheNessunProgrammaApreLoDice)
{
    // The opener built in this test, not the fixture's, receives the request and fails with the
    // given reason, which the message quotes after the address.
    ApritoreProva nessuno(false, QStringLiteral("nessun browser"));
    emit f->findChild<QShortcut*>("scAlternativa")->activated();
    f->chkAccetto()->click();
    RisposteMessaggi r({mrOK});
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(nessuno.Richieste(), QStringList{"https://assistenza.example/pacchetto"});
    EXPECT_EQ(r.Testi(), QStringList{"Impossibile aprire 'https://assistenza.example/pacchetto': nessun browser."});
}

TEST_F(TeleAssistenzaForm, UnaSessioneAttivaSiChiudeSoloSeLUtenteAcconsente)
{
    // A running program named exactly as configured.
    qvtest::CartellaProva c;
    // A copy of sleep, named exactly as the configured process and running for 60 seconds, makes a
    // process with that name exist.
    const QString cEseguibile = c.File(LeggiImpostazioniTeleAssistenza().cProcesso);
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("sleep"), cEseguibile));
    QProcess p;
    p.start(cEseguibile, {"60"});
    ASSERT_TRUE(p.waitForStarted());
    f->chkAccetto()->click();
    {
        // Answering No leaves everything as it was: nothing launched, the window open, consent
        // still checked and the process alive.
        RisposteMessaggi r({mrNO});
        f->kxExplorerBar1()->Conferma();
        ASSERT_EQ(r.Quanti(), 1);
        EXPECT_TRUE(r.Testi()[0].startsWith("È già attiva una sessione di TeamViewer."));
        EXPECT_TRUE(avviatore.Avvii().isEmpty());
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->chkAccetto()->isChecked());
        EXPECT_EQ(p.state(), QProcess::Running);
    }
    // Answering Si ends the running process, waited on for up to ten seconds, and then the command
    // is launched once.
    RisposteMessaggi r({mrSI});
    f->kxExplorerBar1()->Conferma();
    if (p.state() != QProcess::NotRunning)
        p.waitForFinished(10000);
    EXPECT_EQ(p.state(), QProcess::NotRunning);
    EXPECT_EQ(avviatore.Avvii().size(), 1);
}

TEST(ElencoTutorialForm, MostraLaPaginaDellaCartellaDelProgramma)
{
    qvtest::CartellaProva c;
    c.Scrivi("Tutorial/Tutorial.htm", "<html><body><a href=\"https://esempio.invalid/t1\">Primi passi</a></body></html>");
    qvtest::Ripristini ripristini;
    // pProgramma is pointed at a test folder holding Tutorial/Tutorial.htm, which the browser must
    // show as a local file.
    ripristini.SostituisciPercorso(pProgramma, c.Percorso());
    ApritoreProva apritore;
    auto* f = new frmElencoTutorial;
    f->show();
    f->kxExplorerBar1()->DocumentoCompletato();
    EXPECT_EQ(f->www()->source(), QUrl::fromLocalFile(c.File("Tutorial/Tutorial.htm")));
    EXPECT_TRUE(f->www()->toPlainText().contains("Primi passi"));
    EXPECT_FALSE(f->kxExplorerBar1()->ButtonOK()->isVisible());
    EXPECT_EQ(f->kxExplorerBar1()->ButtonANNULLA()->text(), "&Chiudi");
    // A clicked link goes to the opener, not to the browser widget.
    emit f->www()->anchorClicked(QUrl("https://esempio.invalid/t1"));
    EXPECT_EQ(apritore.Richieste(), QStringList{"https://esempio.invalid/t1"});
    {
        // A page that no program opens is not a silent click.
        ApritoreProva nessuno(false, QStringLiteral("nessun programma associato"));
        RisposteMessaggi r({mrOK});
        emit f->www()->anchorClicked(QUrl("https://esempio.invalid/t2"));
        EXPECT_EQ(r.Testi(), QStringList{"Impossibile aprire 'https://esempio.invalid/t2': nessun programma associato."});
    }
    // This plain TEST owns f and deletes it here.
    delete f;
}
