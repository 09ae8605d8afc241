// The FTP session against a real server on the loopback address: every operation, its
// progress and its single completion, the failures (missing names, wrong password, a dead
// port, a silent server, an interrupted upload) and the listing's sizes and times.
#include <gtest/gtest.h>

#include "ServerFtpProva.h"
#include "common/supporto.h"
#include "platform/FtpSession.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::ServerFtpProva;

namespace {

// Result of one completion; the -1 defaults are what Attendi returns when nothing completes in
// time, so an operation that never ends reads as a non-zero status.
struct Completamento {
    int nOperazione = -1;
    int nStato = -1;
};

// Records every signal of a session and waits for completions.
class Registro : public QObject {
public:
    // Every list fills in the order the session emits its signals. A test can check order, count
    // and last value after each operation.
    explicit Registro(FtpSession& s) : m_s(s)
    {
        connect(&s, &FtpSession::Completata, this, [this](int o, int n) {
            completamenti.append({o, n});
            // m_ciclo is set only while Attendi is inside its event loop. Quitting it here lets
            // Attendi return as soon as the completion is recorded, not at the 20 s limit.
            if (m_ciclo)
                m_ciclo->quit();
        });
        connect(&s, &FtpSession::Progresso, this, [this](qint64 n) {
            progressi.append(n);
            // The hook runs inside the progress signal itself. A test can act in the middle of a
            // transfer, as the interrupted upload does with Interrompi.
            if (azioneProgresso)
                azioneProgresso(n);
        });
        connect(&s, &FtpSession::StatoCambiato, this, [this](int n) { stati.append(n); });
    }
    // Waits for the next completion (a stuck operation fails the test after 20 s).
    Completamento Attendi()
    {
        // The count before waiting tells whether a new completion arrived. The result is the last
        // completion only when the list grew; otherwise it is the default with both fields at -1.
        const qsizetype n = completamenti.size();
        if (completamenti.size() == n) {
            QEventLoop ciclo;
            m_ciclo = &ciclo;
            // The timer is owned by the loop, so it ends the wait after 20000 ms even if the
            // session never signals.
            QTimer::singleShot(20000, &ciclo, &QEventLoop::quit);
            ciclo.exec();
            m_ciclo = nullptr;
        }
        return completamenti.size() > n ? completamenti.last() : Completamento{};
    }
    QList<Completamento> completamenti;
    QList<qint64> progressi;
    QList<int> stati;
    std::function<void(qint64)> azioneProgresso;

private:
    FtpSession& m_s;
    QEventLoop* m_ciclo = nullptr;
};

class SessioneFtp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assert in SetUp stops the test before any operation if the loopback server did not
        // start.
        ASSERT_TRUE(server.Attivo());
        s.ImpostaServer(QStringLiteral("127.0.0.1"), server.Porta());
        s.ImpostaCredenziali(ServerFtpProva::UTENTE, ServerFtpProva::PASSWORD);
        s.ImpostaTempoMassimo(10000);
    }
    // Runs one asynchronous operation and blocks until its completion. It returns 0 on success,
    // the session's error otherwise, or -1 if nothing completed within 20 s.
    int Esegui(const std::function<void()>& op)
    {
        op();
        return r.Attendi().nStato;
    }

    // The server starts with the two service folders. Members are built in declaration order, so
    // the session s exists before r connects to it.
    ServerFtpProva server{{QStringLiteral("ASSISTENZA/INVIO"), QStringLiteral("ASSISTENZA/RICEZIONE")}};
    CartellaProva c;
    FtpSession s;
    Registro r{s};
};

} // namespace

TEST_F(SessioneFtp, OgniOperazioneRiesceEdEsattamenteUnaVolta)
{
    // 300000 bytes plus 4 gives 300004. The final text shows the tail of the file survived both
    // directions.
    const QByteArray dati = QByteArray(300000, 'x') + "fine";
    const QString cLocale = c.Scrivi(QStringLiteral("a.bin"), dati);

    EXPECT_EQ(Esegui([&] { s.Connetti(); }), 0) << s.UltimoErrore().toStdString();
    EXPECT_EQ(Esegui([&] { s.CambiaCartella(QStringLiteral("ASSISTENZA/INVIO")); }), 0);
    EXPECT_EQ(s.CartellaCorrente(), "/ASSISTENZA/INVIO");
    // The remote name has a space and a leading underscore. It is uploaded under a temporary name
    // and renamed below, as the service folder expects.
    EXPECT_EQ(Esegui([&] { s.Carica(cLocale, QStringLiteral("_a b.TMP")); }), 0) << s.UltimoErrore().toStdString();
    ASSERT_FALSE(r.progressi.isEmpty());
    // The last progress value must equal the full 300004 bytes. Sorted means the reported count
    // never goes back.
    EXPECT_EQ(r.progressi.last(), dati.size());
    EXPECT_TRUE(std::is_sorted(r.progressi.begin(), r.progressi.end()));
    EXPECT_EQ(Esegui([&] { s.Dimensione(QStringLiteral("_a b.TMP")); }), 0);
    EXPECT_EQ(s.DimensioneRemota(), dati.size());
    EXPECT_EQ(Esegui([&] { s.Rinomina(QStringLiteral("_a b.TMP"), QStringLiteral("a b.KXB")); }), 0);
    EXPECT_EQ(server.FileIn("ASSISTENZA/INVIO"), QStringList{"a b.KXB"});

    // The listed time must fall within 120 s either side of now, so the server's time is read as
    // local time and not shifted by a time zone.
    const QDateTime dPrima = QDateTime::currentDateTime().addSecs(-120);
    EXPECT_EQ(Esegui([&] { s.Elenca(); }), 0);
    ASSERT_EQ(s.ElencoFile().size(), 1);
    EXPECT_EQ(s.ElencoFile()[0].cNome, "a b.KXB");
    EXPECT_EQ(s.ElencoFile()[0].nDimensione, dati.size());
    EXPECT_GT(s.ElencoFile()[0].dDataOra, dPrima);
    EXPECT_LT(s.ElencoFile()[0].dDataOra, QDateTime::currentDateTime().addSecs(120));

    const QString cScaricato = c.File(QStringLiteral("copia.bin"));
    EXPECT_EQ(Esegui([&] { s.Scarica(QStringLiteral("a b.KXB"), cScaricato); }), 0);
    QFile f(cScaricato);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dati);
    EXPECT_EQ(Esegui([&] { s.Elimina(QStringLiteral("a b.KXB")); }), 0);
    EXPECT_TRUE(server.FileIn("ASSISTENZA/INVIO").isEmpty());
    EXPECT_EQ(Esegui([&] { s.Chiudi(); }), 0);

    // Nine operations give nine completions: none is lost or signalled twice.
    EXPECT_EQ(r.completamenti.size(), 9);
    const QList<int> attese = {FtpSession::opConnetti, FtpSession::opCartella, FtpSession::opCarica,
                               FtpSession::opDimensione, FtpSession::opRinomina, FtpSession::opElenca,
                               FtpSession::opScarica, FtpSession::opElimina, FtpSession::opChiudi};
    // The bound on both sizes keeps a missing completion from indexing past the list; the count
    // check above already reports it.
    for (int i = 0; i < attese.size() && i < r.completamenti.size(); ++i)
        EXPECT_EQ(r.completamenti[i].nOperazione, attese[i]) << i;
    // States are checked only for presence, since an operation may emit several states in between.
    for (int n : {FtpSession::stAutenticato, FtpSession::stCaricato, FtpSession::stScaricato, FtpSession::stChiuso})
        EXPECT_TRUE(r.stati.contains(n)) << n;
    EXPECT_FALSE(s.Occupato());
}

TEST_F(SessioneFtp, LeOperazioniCheFallisconoFinisconoConUnoStatoDiErrore)
{
    const QString cLocale = c.Scrivi(QStringLiteral("vecchio.bin"), "contenuto precedente");
    ASSERT_EQ(Esegui([&] { s.Connetti(); }), 0);
    ASSERT_EQ(Esegui([&] { s.CambiaCartella(QStringLiteral("ASSISTENZA/RICEZIONE")); }), 0);

    struct Caso {
        const char* nome;
        std::function<void()> op;
    };
    const QList<Caso> casi = {
        {"cartella mancante", [&] { s.CambiaCartella(QStringLiteral("NESSUNA")); }},
        {"rinomina di un file mancante", [&] { s.Rinomina(QStringLiteral("x.TMP"), QStringLiteral("x.KXB")); }},
        {"eliminazione di un file mancante", [&] { s.Elimina(QStringLiteral("x.KXB")); }},
        {"scaricamento di un file mancante", [&] { s.Scarica(QStringLiteral("x.KXB"), cLocale); }},
        {"caricamento di un file locale mancante", [&] { s.Carica(c.File("manca"), QStringLiteral("y")); }},
    };
    // Each failing case must add exactly one completion and a non-zero status. A second completion
    // would shift every later index in this test.
    for (const Caso& k : casi) {
        const qsizetype n = r.completamenti.size();
        EXPECT_NE(Esegui(k.op), 0) << k.nome;
        EXPECT_EQ(r.completamenti.size(), n + 1) << k.nome;
    }
    // The failed folder change keeps the current folder; the failed download keeps the file.
    EXPECT_EQ(s.CartellaCorrente(), "/ASSISTENZA/RICEZIONE");
    QFile f(cLocale);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "contenuto precedente");
    EXPECT_TRUE(server.FileIn("ASSISTENZA/RICEZIONE").isEmpty());

    // An operation asked for while another runs ends at once, once.
    s.Elenca();
    // Elimina is asked for while Elenca is still running, so the session must refuse it with
    // ERRORE_OCCUPATO.
    s.Elimina(QStringLiteral("z"));
    // Connetti and CambiaCartella gave 2 completions and the 5 cases gave 5, so the total is 7.
    // The two new ones make 9, casi.size() + 4. One Attendi may return after only the first of
    // them.
    r.Attendi();
    if (r.completamenti.size() < qsizetype(casi.size()) + 4)
        r.Attendi();
    ASSERT_EQ(r.completamenti.size(), casi.size() + 4);
    // The listing may finish on its thread before the refusal is queued: either order is fine.
    auto a = r.completamenti[casi.size() + 2];
    auto b = r.completamenti[casi.size() + 3];
    if (a.nOperazione == FtpSession::opElenca)
        std::swap(a, b);
    EXPECT_EQ(a.nOperazione, FtpSession::opElimina);
    EXPECT_EQ(a.nStato, FtpSession::ERRORE_OCCUPATO);
    EXPECT_EQ(b.nOperazione, FtpSession::opElenca);
    EXPECT_EQ(b.nStato, 0);
}

TEST_F(SessioneFtp, PasswordErrataPortaChiusaEServerMutoNonConnettono)
{
    s.ImpostaCredenziali(ServerFtpProva::UTENTE, QStringLiteral("sbagliata"));
    // The wrong password must end Connetti with an error, not leave it waiting.
    EXPECT_NE(Esegui([&] { s.Connetti(); }), 0);

    // A separate session with its own recorder, so its single completion is counted apart from the
    // fixture's.
    FtpSession morta;
    Registro rm(morta);
    morta.ImpostaServer(QStringLiteral("127.0.0.1"), qvtest::PortaChiusa());
    morta.Connetti();
    EXPECT_NE(rm.Attendi().nStato, 0);
    EXPECT_EQ(rm.completamenti.size(), 1);

    // A server that takes the connection and never greets: the time limit ends the wait.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0 from the value-initialisation, so bind takes a free port; getsockname reads
    // it back into a.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // With listen the kernel accepts the connection, but nothing ever reads or writes on it, so no
    // greeting is sent.
    ASSERT_EQ(::listen(sock, 1), 0);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&a), &n);
    FtpSession muta;
    Registro rmu(muta);
    muta.ImpostaServer(QStringLiteral("127.0.0.1"), ntohs(a.sin_port));
    // A limit of 200 makes the session fail well inside Attendi's 20000 ms wait, so the error
    // completion comes from the session.
    muta.ImpostaTempoMassimo(200);
    muta.Connetti();
    EXPECT_NE(rmu.Attendi().nStato, 0);
    EXPECT_EQ(rmu.completamenti.size(), 1);
    ::close(sock);
}

TEST_F(SessioneFtp, UnCaricamentoInterrottoFinisceConErrore)
{
    const QString cLocale = c.Scrivi(QStringLiteral("grande.bin"), QByteArray(2000000, 'g'));
    // The transfer is slowed so it is still running when the first progress signal arrives.
    s.ImpostaVelocitaMassima(100000);
    ASSERT_EQ(Esegui([&] { s.Connetti(); }), 0);
    // The first progress signal interrupts the upload.
    r.azioneProgresso = [&](qint64) { s.Interrompi(); };
    const Completamento k = [&] { s.Carica(cLocale, QStringLiteral("_grande.TMP")); return r.Attendi(); }();
    EXPECT_EQ(k.nOperazione, FtpSession::opCarica);
    EXPECT_NE(k.nStato, 0);
    // Two completions: Connetti and the interrupted Carica, with no extra completion for the stop.
    EXPECT_EQ(r.completamenti.size(), 2);
    EXPECT_LT(r.progressi.last(), 2000000);
    // The session goes on: the half file can be removed.
    r.azioneProgresso = nullptr;
    EXPECT_EQ(Esegui([&] { s.Elimina(QStringLiteral("_grande.TMP")); }), 0);
    // No folder was changed, so the partial file sat in the server root, and the root is empty
    // after Elimina.
    EXPECT_TRUE(server.FileIn(".").isEmpty());
}

TEST(ElencoFtp, LeggeSoloIFileConDimensioneEOra)
{
    // cdir and dir entries are skipped. Keys are read without regard to case, a fraction of a
    // second is accepted, and the name is everything after the first "; ", spaces included.
    const QByteArray testo = "type=cdir;modify=20240101000000; .\r\n"
                             "type=dir;modify=20240101000000; sotto\r\n"
                             "type=file;size=1234;modify=20240515083000; Quadrelvisto-1.KXB\r\n"
                             "Type=File;Size=7;Modify=20240515083001.123;perm=r; nome con spazi\r\n";
    const QList<VoceFtp> l = LeggiElencoMlsd(testo);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].cNome, "Quadrelvisto-1.KXB");
    EXPECT_EQ(l[0].nDimensione, 1234);
    // modify is read as UTC and converted to local time before comparing.
    EXPECT_EQ(l[0].dDataOra, QDateTime(QDate(2024, 5, 15), QTime(8, 30), Qt::UTC).toLocalTime());
    EXPECT_EQ(l[1].cNome, "nome con spazi");
    EXPECT_EQ(l[1].nDimensione, 7);
}

TEST(ElencoFtp, TestiDegliStati)
{
    EXPECT_EQ(TestoStatoFtp(0), "Ready");
    EXPECT_EQ(TestoStatoFtp(5), "User has been logged in successfully");
    EXPECT_EQ(TestoStatoFtp(18), "Upload complete");
    // 19 and -1 lie outside the known states and give an empty text.
    EXPECT_EQ(TestoStatoFtp(19), "");
    EXPECT_EQ(TestoStatoFtp(-1), "");
}
