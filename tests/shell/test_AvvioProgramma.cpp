// One copy of the program at a time, and the orderly shutdown with the program's windows.
#include "common/supporto.h"

#include "core/kxAvvio.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxVersioni.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "platform/MarcatoreEsclusivo.h"
#include "platform/RegistroSistema.h"
#include "shell/frmMain.h"
#include "shell/kxAvvioProgramma.h"
#include "shell/kxComandi.h"
#include "shell/kxIstanzaUnica.h"
#include "shell/kxTabellaComandi.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// Lets events through until lFatto() holds or nMs milliseconds have gone by.
template <typename F>
bool Attendi(F lFatto, int nMs = 5000)
{
    // Runs events in slices of at most 20 ms. The condition is checked once more at the end, so
    // the result reflects the state on return.
    QDeadlineTimer scadenza(nMs);
    while (!lFatto() && !scadenza.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return lFatto();
}

// A form with a modified card: its closing asks, and the user may cancel.
class FormModificato : public QWidget {
public:
    // A separate top-level window owned by the main window, as the program's forms are.
    explicit FormModificato(QWidget* owner) : QWidget(owner, Qt::Window) {}
    bool lAnnulla = true;
    int nRichieste = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Every close request is counted. While lAnnulla holds it is ignored, which keeps the
        // window and stops the closing that asked.
        ++nRichieste;
        if (lAnnulla)
            e->ignore();
        else
            e->accept();
    }
};

} // namespace

TEST(IstanzaUnica, LaSecondaCopiaTerminaERichiamaLaPrima)
{
    CartellaProva cartella;
    const QString cMarcatore = cartella.File("KX-Quadrelvisto.EXEC");
    const QString cCanale = cartella.File("canale");
    // A channel file left behind by a copy that ended badly.
    QFile residuo(cCanale);
    ASSERT_TRUE(residuo.open(QIODevice::WriteOnly));
    residuo.close();

    std::unique_ptr<MarcatoreEsclusivo> primo, secondo;
    QWidget finestra;
    CanaleIstanza canalePrimo(cCanale);
    canalePrimo.ImpostaRichiamo([&finestra] { PortaInPrimoPiano(&finestra); });
    // The first copy takes the marker and keeps it alive in primo. Its channel's callback brings
    // finestra to the front.
    EXPECT_EQ(IstanzaUnica(canalePrimo, [&](QString*) {
        primo = std::make_unique<MarcatoreEsclusivo>(cMarcatore);
        return primo->Stato();
    }), EsitoIstanza::Unica);

    CanaleIstanza canaleSecondo(cCanale);
    // The marker is taken, so the second copy sends its call down the channel. The first copy's
    // callback then shows finestra maximized.
    EXPECT_EQ(IstanzaUnica(canaleSecondo, [&](QString*) {
        secondo = std::make_unique<MarcatoreEsclusivo>(cMarcatore);
        return secondo->Stato();
    }), EsitoIstanza::AltraCopia);
    EXPECT_TRUE(Attendi([&] { return finestra.isVisible(); }));
    EXPECT_TRUE(finestra.isMaximized());
}

// The channel takes only whole request lines (a request may come in pieces), drops a peer that
// sends something else, and its file goes with it.
TEST(IstanzaUnica, IlCanaleAscoltaRigheIntereELasciaIlFileAllaChiusura)
{
    CartellaProva cartella;
    const QString cCanale = cartella.File("canale");
    // A peer speaking to the channel by hand; -1 when it cannot connect.
    const auto connetti = [&] {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray c = QFile::encodeName(cCanale);
        // The zeroed address supplies the path's terminating zero after the copied bytes.
        std::memcpy(a.sun_path, c.constData(), size_t(c.size()));
        const int n = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (n >= 0 && ::connect(n, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            ::close(n);
            return -1;
        }
        return n;
    };
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    const auto invia = [](int n, const char* c) { return ::send(n, c, std::strlen(c), MSG_NOSIGNAL) > 0; };
    int nRichiami = 0;
    {
        CanaleIstanza canale(cCanale);
        canale.ImpostaRichiamo([&] { ++nRichiami; });
        ASSERT_TRUE(canale.Ascolta());
        EXPECT_TRUE(QFileInfo::exists(cCanale));

        const int nPezzi = connetti();
        ASSERT_GE(nPezzi, 0);
        ASSERT_TRUE(invia(nPezzi, "MOS"));
        // "MOS" is only part of a line, so no callback may come within 200 ms. Sending "TRA\n"
        // completes the line, and exactly one callback follows.
        EXPECT_FALSE(Attendi([&] { return nRichiami > 0; }, 200));
        ASSERT_TRUE(invia(nPezzi, "TRA\n"));
        EXPECT_TRUE(Attendi([&] { return nRichiami == 1; }));

        const int nEstraneo = connetti();
        ASSERT_GE(nEstraneo, 0);
        ASSERT_TRUE(invia(nEstraneo, "ALTRO\nnessuna riga che finisca mai qui"));
        char c;
        // recv returning 0 means the channel closed this peer, whose first line was not a request.
        // Its unfinished second line causes nothing.
        EXPECT_TRUE(Attendi([&] { return ::recv(nEstraneo, &c, 1, MSG_DONTWAIT) == 0; }));
        EXPECT_EQ(nRichiami, 1);

        // The static call connects as a client and sends the request, giving the second callback.
        EXPECT_TRUE(CanaleIstanza::Richiama(cCanale));
        EXPECT_TRUE(Attendi([&] { return nRichiami == 2; }));
        ::close(nPezzi);
        ::close(nEstraneo);
    }
    // Once the channel is destroyed its file is gone, and a call to it fails within 200 ms.
    EXPECT_FALSE(QFileInfo::exists(cCanale));
    EXPECT_FALSE(CanaleIstanza::Richiama(cCanale, 200));
}

TEST(IstanzaUnica, UnMarcatoreInutilizzabileSiDiceENonSiEsceInSilenzio)
{
    CartellaProva cartella;
    RisposteMessaggi risposte;
    const QString cMarcatore = cartella.File("KX-Quadrelvisto.EXEC");
    // The marker's path is a symbolic link to a file that does not exist. The marker reports the
    // state Impossibile with a reason, and the user gets exactly one message naming the link.
    ASSERT_TRUE(QFile::link(cartella.File("altrui.txt"), cMarcatore));
    CanaleIstanza canale(cartella.File("canale"));
    std::unique_ptr<MarcatoreEsclusivo> m;
    EXPECT_EQ(IstanzaUnica(canale, [&](QString* pErrore) {
        m = std::make_unique<MarcatoreEsclusivo>(cMarcatore);
        *pErrore = m->Motivo();
        return m->Stato();
    }), EsitoIstanza::Impossibile);
    ASSERT_EQ(risposte.Quanti(), 1);
    EXPECT_TRUE(risposte.Testi().first().contains("collegamento")) << risposte.Testi().first().toStdString();
    // The link's target is never created.
    EXPECT_FALSE(QFileInfo::exists(cartella.File("altrui.txt")));
}

// The program itself, started by two users (two runtime folders): both run; a second copy of
// one of them ends at once.
TEST(IstanzaUnica, DueUtentiAvvianoOgnunoLaPropriaCopia)
{
    const QString programma = QStringLiteral(QV_BIN "/quadrelvisto");
    // The test is skipped unless the program has been built.
    if (!QFileInfo(programma).isExecutable())
        GTEST_SKIP() << "programma non costruito";
    CartellaProva cartella;
    // Each user gets their own runtime folder, home folder and settings file. The offscreen
    // platform needs no display.
    const auto avvia = [&](QProcess& p, const QString& cUtente) {
        QDir().mkpath(cartella.File(cUtente));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", cartella.File(cUtente));
        env.insert("HOME", cartella.File(cUtente));
        env.insert("QUADRELVISTO_SETTINGS", cartella.File(cUtente + "/Quadrelvisto.ini"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");   // only its exit status matters here
        p.setProcessEnvironment(env);
        p.setProgram(programma);
        p.start();
        return p.waitForStarted(10000);
    };
    const auto marcatore = [&](const QString& cUtente) {
        return cartella.File(cUtente + "/quadrelvisto/KX-Quadrelvisto.EXEC");
    };
    // Waits up to 30 seconds for the user's marker, stopping early if the process ends.
    const auto attendiMarcatore = [&](const QString& cUtente, QProcess& p) {
        QDeadlineTimer scadenza(30000);
        while (!QFileInfo::exists(marcatore(cUtente)) && p.state() == QProcess::Running && !scadenza.hasExpired())
            p.waitForFinished(50);
        return QFileInfo::exists(marcatore(cUtente));
    };
    QProcess primo, secondo, terzo;
    ASSERT_TRUE(avvia(primo, "uno"));
    ASSERT_TRUE(attendiMarcatore("uno", primo));
    ASSERT_TRUE(avvia(secondo, "due"));
    ASSERT_TRUE(attendiMarcatore("due", secondo));
    // Another copy of the first user finds its marker taken and ends.
    ASSERT_TRUE(avvia(terzo, "uno"));
    EXPECT_TRUE(terzo.waitForFinished(30000));
    EXPECT_EQ(terzo.exitCode(), 0);
    EXPECT_EQ(primo.state(), QProcess::Running);
    EXPECT_EQ(secondo.state(), QProcess::Running);
    // Mask 0x7077 keeps the owner, group and other bits and drops Qt's separate user bits. Only
    // owner read, write and execute may remain, so the folder is private to its user.
    EXPECT_EQ(QFileInfo(cartella.File("uno/quadrelvisto")).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (QProcess* p : {&primo, &secondo}) {
        // The two copies keep running until they are killed here.
        p->kill();
        p->waitForFinished(10000);
    }
}

class ChiusuraProgramma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Program and data paths point into the test folder, and the common archives are opened.
        // The company code is written with a trailing space. The regular-close flag starts False.
        Percorso(pProgramma, cartella.Percorso());
        Percorso(pDati, cartella.Percorso() + QStringLiteral("dati/"));
        QDir().mkpath(Percorso(pDati));
        StrutturaDatiStudio();
        ASSERT_TRUE(ApriArchiviComuni());
        Azioni() = AzioniComandi{};
        ScriviRegistro(QStringLiteral("DittaInLineaCodice"), 1, QStringLiteral("ABC "));
        AggiornaChiusuraRegolare(false);
    }
    void TearDown() override
    {
        // Every database still open is closed and the actions are cleared, so the next test starts
        // clean.
        for (const QString& d : DatabaseAperti())
            ChiudiDatabase(d);
        Azioni() = AzioniComandi{};
    }
    static QString Registro(const char* c) { return LeggiRegistro(QString::fromLatin1(c)).toString(); }

    CartellaProva cartella;
    ImpostazioniProva impostazioni{cartella.File("Quadrelvisto.ini")};
    StatoGlobale stato;
    RisposteMessaggi risposte;
    PompaProva pompa;
    AttesaProva attesa;
};

TEST_F(ChiusuraProgramma, UnFormCheNonSiChiudeFermaLaChiusura)
{
    frmMain principale;
    InstallaChiusuraProgramma(principale);
    principale.show();
    principale.setEnabled(true);
    principale.AggiungiRecente(QStringLiteral("ABC/2015 - Alfa"));
    auto* form = new FormModificato(&principale);
    form->show();

    // The user cancels: from the command "Esci" and from the main window's own closing.
    ASSERT_TRUE(Azioni().ChiudiProgramma);
    // Two attempts, one from the command and one from the window's own close. Each asks the form
    // once, giving two requests, and the form refuses both times, so nothing closes.
    Azioni().ChiudiProgramma();
    EXPECT_FALSE(principale.close());
    EXPECT_EQ(form->nRichieste, 2);
    EXPECT_TRUE(principale.isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbDatiStudio")));
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("False"));

    // Now the form closes: everything is closed, in order, and the end is recorded.
    form->lAnnulla = false;
    // With the form accepting, the whole closing runs. The form is closed, the databases are
    // closed, and the flag, the company and the recent list are written.
    EXPECT_TRUE(principale.close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(principale.isVisible());
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("True"));
    // Trimmed because the code was written with a trailing space.
    EXPECT_EQ(Registro("DittaInLineaCodice").trimmed(), QStringLiteral("ABC"));
    ElencoRecenti salvato;
    salvato.Carica(CHIAVE_PROGRAMMA, 0);
    // The one entry added reads back at index 1.
    EXPECT_EQ(salvato.Caption(1), QStringLiteral("ABC/2015 - Alfa"));

    // Repeated, it does nothing more.
    AggiornaChiusuraRegolare(false);
    // A second closing still succeeds but writes nothing: the flag keeps the False set just
    // before.
    EXPECT_TRUE(ChiudiProgramma());
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("False"));
}

TEST_F(ChiusuraProgramma, EsciChiudeLaFinestraPrincipale)
{
    frmMain principale;
    InstallaChiusuraProgramma(principale);
    int nTermina = 0;
    // The program's end is replaced with a counter, which is removed again right after the command
    // runs.
    ImpostaTerminaProgramma([&nTermina] { ++nTermina; });
    principale.show();
    principale.setEnabled(true);

    EseguiOpzione(QStringLiteral("Esci"));
    ImpostaTerminaProgramma({});
    EXPECT_FALSE(principale.isVisible());
    EXPECT_EQ(nTermina, 1);
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("True"));
}

// Qt's own dialogs speak Italian once the system's translations are loaded.
TEST(TraduzioniQt, IDialoghiDiQtParlanoItaliano)
{
    QTranslator* t = CaricaTraduzioniQt();
    ASSERT_NE(t, nullptr) << "Qt's Italian translations are not installed";
    const QStringList testi = {
        QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
        QCoreApplication::translate("QFileDialog", "Look in:"),
        QCoreApplication::translate("QPrintPreviewDialog", "Print"),
    };
    // The texts are captured first. The translator is then removed and deleted before the
    // comparison, so later tests run without it.
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_EQ(testi, QStringList({"Annulla", "Cerca in:", "Stampa"}));
}
