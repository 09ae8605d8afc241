/*
 * Exercises the system helpers that the program uses outside the data layer: path and folder
 * helpers, file lookup by pattern, the reversible text encoding, finding and ending processes by
 * name, the single-instance marker file, the private temporary folder, and the document opener's
 * test double. Several tests point XDG_RUNTIME_DIR or TMPDIR at a scratch folder through
 * qvtest::VariabileAmbiente, so the folder helpers resolve inside it. Claims about the marker
 * across processes are checked by running a lambda in a child through InProcessoFiglio and reading
 * its exit code, where 0 means taken and 1 means refused.
 */
#include "common/supporto.h"
#include "core/kxSistema.h"
#include "platform/ApriDocumento.h"
#include "platform/GestioneCartelle.h"
#include "platform/MarcatoreEsclusivo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::InProcessoFiglio;

TEST(AggiungiBarra, Casi)
{
    struct Caso {
        const char* testo;
        const char* atteso;
    };
    // Trailing spaces are trimmed before the slash is added, so "/home/dati  " and "/home/dati/  "
    // both end as "/home/dati/". A backslash that already closes a path is kept, not followed by
    // another slash.
    const Caso casi[] = {
        {"/home/dati/", "/home/dati/"},
        {"C:\\Dati\\", "C:\\Dati\\"},
        {"/home/dati  ", "/home/dati/"},
        {"/home/dati/  ", "/home/dati/"},
        {"", ""},        // an empty folder must not become the root
        {"   ", ""},
    };
    for (const Caso& c : casi) {
        QString t = c.testo;
        AggiungiBarra(t);
        EXPECT_EQ(t, c.atteso) << c.testo;
    }
}

TEST(Cartelle, FinisconoConLaBarra)
{
    // The temporary folder is the private folder plus exactly one slash, so callers can append a
    // file name directly.
    EXPECT_EQ(CartellaTemporanea(), PercorsoCartellaPrivata() + "/");
    EXPECT_TRUE(CartellaWindows().endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(CartellaSistema()).isDir());
    // The explicit length 7 keeps the embedded NUL inside the QString; TagliaAlNullo cuts there
    // and returns only "abc".
    EXPECT_EQ(TagliaAlNullo(QString::fromUtf8("abc\0def", 7)), "abc");
    EXPECT_EQ(TagliaAlNullo("abc"), "abc");
}

TEST(EsisteFile, ModelliCartelleEBarraFinale)
{
    qvtest::CartellaProva c;
    c.Scrivi("Dati/DatiStudio.MDB", "x");
    const QString d = c.Percorso();
    EXPECT_TRUE(EsisteFile(d + "Dati/DatiStudio.MDB"));
    // The lookup ignores case in both the folder part and the file part, and it accepts wildcards
    // such as *.mdb.
    EXPECT_TRUE(EsisteFile(d + "dati/datistudio.mdb"));
    EXPECT_TRUE(EsisteFile(d + "Dati/*.mdb"));
    EXPECT_TRUE(EsisteFile(d + "Dati"));         // folders count
    EXPECT_FALSE(EsisteFile(d + "Dati/"));       // but not with a closing slash
    EXPECT_FALSE(EsisteFile(d + "Dati/*.xls"));
    EXPECT_FALSE(EsisteFile(d + "Manca/DatiStudio.MDB"));
    EXPECT_FALSE(EsisteFile(""));
}

TEST(TrasformaTesto, DecodificaRestituisceIlTestoCodificato)
{
    const QString testi[] = {
        "", "a", "ftp.quorvel.example", "Città, perché: € 12,50", QString::fromUtf8("𝄞 chiave \t\n fine"),
        QString(1000, u'x'),
    };
    for (const QString& t : testi) {
        // Each round trip must give back the input unchanged, including empty text, a character
        // outside the basic plane and 1000 repeated letters. The encoded form may hold only
        // upper-case hexadecimal digits.
        const QString c = CodificaTesto(t, "prima", "seconda");
        EXPECT_EQ(DecodificaTesto(c, "prima", "seconda"), t);
        // Directions 1 and -1 undo each other, even when both keys are empty.
        EXPECT_EQ(TrasformaTesto(-1, TrasformaTesto(1, t, "", ""), "", ""), t);
        for (const QChar ch : c)
            EXPECT_TRUE((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F')) << c.toStdString();
    }
    const QString c = CodificaTesto("assistenza", "prima", "seconda");
    EXPECT_NE(c, CodificaTesto("assistenza", "prima", "terza"));
    EXPECT_NE(DecodificaTesto(c, "prima", "terza"), "assistenza");
    EXPECT_FALSE(c.contains("assistenza", Qt::CaseInsensitive));
    // Two equal letters at different places encode differently, so each output pair depends on
    // position as well as on the character.
    EXPECT_NE(CodificaTesto("aaaa", "k", "k").mid(0, 2), CodificaTesto("aaaa", "k", "k").mid(2, 2));
    // A damaged text gives what could be read before the damage.
    EXPECT_EQ(DecodificaTesto(c.left(8) + "zz" + c.mid(10), "prima", "seconda"), "assi");
    // Direction 0 returns the text as it is, whatever the keys.
    EXPECT_EQ(TrasformaTesto(0, "tale", "a", "b"), "tale");
}

TEST(Processi, NomeEsattoDellEseguibile)
{
    const QString io = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Matching is on the executable's file name and is case sensitive, so the upper-case name
    // finds nothing.
    EXPECT_TRUE(ProcessoAttivo(io));
    EXPECT_FALSE(ProcessoAttivo(io.toUpper()));
    EXPECT_FALSE(ProcessoAttivo(""));
}

TEST(Processi, TerminaOgniProcessoConQuelNome)
{
    qvtest::CartellaProva c;
    // The process id in the name keeps parallel test runs from ending each other's children. The
    // copied sleep runs under this name so that both children can be found by it.
    const QString nome = QStringLiteral("qvattesa%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::copy("/bin/sleep", c.File(nome)));
    QFile(c.File(nome)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QProcess a, b;
    a.start(c.File(nome), {"30"});
    b.start(c.File(nome), {"30"});
    ASSERT_TRUE(a.waitForStarted(10000));
    ASSERT_TRUE(b.waitForStarted(10000));
    EXPECT_TRUE(ProcessoAttivo(nome));
    EXPECT_FALSE(ProcessoAttivo(nome.toUpper()));
    // An upper-case name ends nothing, because matching is case sensitive, and the next line
    // checks that a is still running.
    TerminaProcesso(nome.toUpper());
    EXPECT_EQ(a.state(), QProcess::Running);

    // A single call must end both processes that share the name.
    TerminaProcesso(nome);
    EXPECT_TRUE(a.waitForFinished(10000));
    EXPECT_TRUE(b.waitForFinished(10000));
    EXPECT_FALSE(ProcessoAttivo(nome));
    // Cleanup runs only if termination did not take, so no child outlives the test.
    if (a.state() != QProcess::NotRunning)
        a.kill();
    if (b.state() != QProcess::NotRunning)
        b.kill();
}

TEST(IstanzaUnica, IlSecondoProcessoNonPrendeIlMarcatore)
{
    qvtest::CartellaProva c;
    const QString file = c.File("KX-Quadrelvisto.EXEC");
    {
        MarcatoreEsclusivo primo(file);
        ASSERT_TRUE(primo.Preso());
        // While primo holds the marker, a child process is refused (exit code 1), and so is a
        // second holder in this same process.
        EXPECT_EQ(InProcessoFiglio([&] { return MarcatoreEsclusivo(file).Preso() ? 0 : 1; }), 1);
        EXPECT_FALSE(MarcatoreEsclusivo(file).Preso());
    }
    // Released with its holder: the file left behind blocks nobody.
    ASSERT_TRUE(QFile::exists(file));
    // After primo's destructor the file still exists, yet a child takes the marker. The claim
    // therefore depends on a live holder, not on the file being present.
    EXPECT_EQ(InProcessoFiglio([&] { return MarcatoreEsclusivo(file).Preso() ? 0 : 1; }), 0);
}

TEST(IstanzaUnica, UnMarcatorePiantatoNonSiUsaESiSpiega)
{
    // What another user (or a careless copy) may leave at the marker's name: never followed,
    // never taken, always explained.
    qvtest::CartellaProva c;
    // The planted link points at this file. Its permissions and content are compared at the end to
    // show that nothing was written through the link or changed on its target.
    const QString vittima = c.Scrivi("vittima.txt", "dati");
    const QFile::Permissions permessiVittima = QFile::permissions(vittima);
    struct Caso {
        const char* cNome;
        std::function<bool(const QString&)> pianta;   // false: cannot be planted here
    };
    const QList<Caso> casi = {
        {"collegamento", [&](const QString& f) { return QFile::link(vittima, f); }},
        {"collegamento rotto", [&](const QString& f) { return QFile::link(c.File("manca"), f); }},
        {"cartella", [](const QString& f) { return QDir().mkdir(f); }},
        {"file di altri", [](const QString& f) {
             QFile x(f);
             if (!x.open(QIODevice::WriteOnly))
                 return false;
             x.close();
             // Gives the file to the next user id. Without the rights to do so, chown fails and
             // the case is skipped.
             return ::chown(QFile::encodeName(f).constData(), ::geteuid() + 1, ::getegid()) == 0;
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cNome);
        const QString file = c.File(QStringLiteral("KX-%1.EXEC").arg(QString::fromUtf8(caso.cNome)));
        // Cases that this environment cannot set up are skipped, not failed.
        if (!caso.pianta(file))
            continue;
        MarcatoreEsclusivo m(file);
        // Each planted object must give Inutilizzabile together with a reason that is not empty.
        EXPECT_EQ(m.Stato(), MarcatoreEsclusivo::Esito::Inutilizzabile);
        EXPECT_FALSE(m.Motivo().isEmpty());
    }
    EXPECT_EQ(QFile::permissions(vittima), permessiVittima);
    QFile v(vittima);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "dati");
    // The broken link must not have been followed to create its missing target.
    EXPECT_FALSE(QFileInfo::exists(c.File("manca")));
}

TEST(CartellaTemporanea, DiQuestoUtenteSoltanto)
{
    qvtest::CartellaProva c;
    // Pointing XDG_RUNTIME_DIR at the scratch folder places the temporary folder inside it.
    qvtest::VariabileAmbiente xdg("XDG_RUNTIME_DIR", QDir(c.Percorso()).path());
    const QString cCartella = c.File("quadrelvisto");
    EXPECT_EQ(CartellaTemporanea(), cCartella + u'/');
    EXPECT_TRUE(VerificaCartellaTemporanea());
    // The mask 0x7077 keeps Qt's owner, group and other bits and drops the user bits. Of these,
    // only the three owner bits may be set.
    EXPECT_EQ(QFileInfo(cCartella).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Access given to others is taken back.
    QFile::setPermissions(cCartella, QFileInfo(cCartella).permissions() | QFile::ReadOther | QFile::ExeOther);
    // The check removes the read and execute rights just given to others and still reports
    // success.
    EXPECT_TRUE(VerificaCartellaTemporanea());
    EXPECT_FALSE(QFileInfo(cCartella).permissions() & QFile::ReadOther);

    // Without a runtime folder: the system's temporary folder, with the user's number.
    qvtest::VariabileAmbiente senza("XDG_RUNTIME_DIR", QString());
    qvtest::VariabileAmbiente tmp("TMPDIR", QDir(c.Percorso()).path());
    // Without a runtime folder, the folder name gets a dash and the effective user id, under
    // TMPDIR.
    EXPECT_EQ(CartellaTemporanea(), c.File(QStringLiteral("quadrelvisto-%1/").arg(::geteuid())));
}

TEST(CartellaTemporanea, UnaCartellaPiantataSiRifiuta)
{
    qvtest::CartellaProva c;
    qvtest::VariabileAmbiente xdg("XDG_RUNTIME_DIR", QString());
    qvtest::VariabileAmbiente tmp("TMPDIR", QDir(c.Percorso()).path());
    // This is the per-user folder path under TMPDIR. The test fills that place first with a link
    // and then with a folder owned by another user.
    const QString cCartella = c.File(QStringLiteral("quadrelvisto-%1").arg(::geteuid()));
    const QString altrove = c.File("altrove");
    ASSERT_TRUE(QDir().mkdir(altrove));

    ASSERT_TRUE(QFile::link(altrove, cCartella));
    QString cErrore;
    // A link in the folder's place fails the check, and the message names the path.
    EXPECT_FALSE(VerificaCartellaTemporanea(&cErrore));
    EXPECT_TRUE(cErrore.contains(cCartella)) << cErrore.toStdString();
    // The folder's path is still returned even though the folder cannot be used.
    EXPECT_EQ(CartellaTemporanea(), cCartella + u'/');
    // Nothing may have been created inside the link's target.
    EXPECT_TRUE(QDir(altrove).isEmpty());

    ASSERT_TRUE(QFile::remove(cCartella));
    ASSERT_TRUE(QDir().mkdir(cCartella));
    // This part runs only where the process may hand the folder to another user id; otherwise it
    // is skipped.
    if (::chown(QFile::encodeName(cCartella).constData(), ::geteuid() + 1, ::getegid()) == 0) {
        EXPECT_FALSE(VerificaCartellaTemporanea(&cErrore));
        EXPECT_TRUE(cErrore.contains("altro utente")) << cErrore.toStdString();
    }
}

TEST(IstanzaUnica, UnProgrammaAvviatoNonEreditaIlMarcatore)
{
    qvtest::CartellaProva c;
    const QString file = c.File("KX-Quadrelvisto.EXEC");
    QProcess avviato;
    {
        MarcatoreEsclusivo primo(file);
        ASSERT_TRUE(primo.Preso());
        // The child starts while the marker is held. The check after the block shows that the
        // child does not keep the marker taken once primo lets it go.
        avviato.start("/bin/sleep", {"30"});
        ASSERT_TRUE(avviato.waitForStarted(10000));
    }
    // The program we started is still running, yet the marker is free once we let it go.
    EXPECT_TRUE(MarcatoreEsclusivo(file).Preso());
    // Cleanup, so that the sleep child does not outlive the test.
    avviato.kill();
    avviato.waitForFinished(10000);
}

TEST(IstanzaUnica, MarcatoreNellaCartellaTemporaneaPerTuttaLaVita)
{
    qvtest::CartellaProva c;
    qvtest::VariabileAmbiente xdg("XDG_RUNTIME_DIR", QDir(c.Percorso()).path());
    // The instance marker lives inside the temporary folder that is resolved from XDG_RUNTIME_DIR.
    EXPECT_EQ(FileMarcatoreIstanza(), c.File("quadrelvisto/KX-Quadrelvisto.EXEC"));
    EXPECT_EQ(PrendiMarcatoreIstanza(), MarcatoreEsclusivo::Esito::Preso);
    // A second call in the same process reports Preso again instead of being refused.
    EXPECT_EQ(PrendiMarcatoreIstanza(), MarcatoreEsclusivo::Esito::Preso);   // asking again keeps it
    const QString file = FileMarcatoreIstanza();
    // The marker stays held after the calls return, so a child process cannot take it.
    EXPECT_EQ(InProcessoFiglio([&] { return MarcatoreEsclusivo(file).Preso() ? 0 : 1; }), 1);
}

TEST(ApriDocumento, IlDoppioDiProvaRegistraLeRichieste)
{
    // The real opener is saved so the test can check that the double puts it back when it goes out
    // of scope.
    ApritoreDocumenti* reale = &ApritoreCorrente();
    {
        // With false, every request fails, as the two EXPECT_FALSE lines show, while the double
        // records the requests in the order they arrive.
        ApritoreProva prova(false);
        EXPECT_FALSE(ApriDocumento("https://www.example.org/validazione"));
        EXPECT_FALSE(ApriDocumento("/tmp/Bilancio.rtf"));
        EXPECT_EQ(prova.Richieste(), QStringList({"https://www.example.org/validazione", "/tmp/Bilancio.rtf"}));
    }
    EXPECT_EQ(&ApritoreCorrente(), reale);
    EXPECT_FALSE(ApriDocumento(""));   // the real opener starts nothing for an empty request
}
