// Two processes on one year of the demonstration company: one rebuilds the notes tables back to
// back, as fast as it can, while the other saves the fixed-asset schedule in a loop. Every save
// waits its turn instead of failing, and each one is whole: the derived balance row always
// agrees with the schedule's values.
#include "notes/supporto_note.h"

#include "core/kxNomiDatabase.h"
#include "core/kxServizi.h"
#include "documents/ProspettiGenera.h"
#include "notes/schedules/SchedaMovimenti.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>
#include <new>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

class DueProcessiProspetti : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        if (HasFatalFailure())
            return;
        // Waiting for the other process is a real wait.
        ImpostaOrologio(&m_reale);
        ripristini.Dopo([this] { ImpostaOrologio(&orologio); });
        Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
               "SELECT CodiceCee, ID * 1234567 + 5000, ID * 370000 FROM PianoContiCee");
    }

    Orologio m_reale;
};

TEST_F(DueProcessiProspetti, ISalvataggiAttendonoUnaRicostruzioneContinuaDeiProspetti)
{
    constexpr int nDurata = 2500;
    ASSERT_TRUE(RigeneraProspetti());
    const long nId = Colonna("SELECT ID FROM Immobilizzazioni WHERE CodiceCee = 'AT.B.II.1'").value(0).toLong();
    ASSERT_GT(nId, 0);

    // The rebuilds done so far, seen by both processes.
    void* pComune = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pComune, MAP_FAILED);
    auto* pRicostruzioni = new (pComune) std::atomic<int>(0);
    ripristini.Dopo([pComune] { ::munmap(pComune, sizeof(std::atomic<int>)); });

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!RiapriConnessioni())
            ::_exit(100);
        int nFallite = 0;
        QElapsedTimer t;
        t.start();
        // A little longer than the saves, so that none of them finds the file free by chance.
        while (t.elapsed() < nDurata + 300) {
            nFallite += RigeneraProspetti() ? 0 : 1;
            ++*pRicostruzioni;
        }
        ::_exit(std::min(nFallite + int(messaggi.Quanti()), 99));
    }

    int nSalvataggi = 0, nAttesaMassima = 0;
    QElapsedTimer t;
    t.start();
    for (qint64 nFondo = 1; t.elapsed() < nDurata; ++nFondo) {
        const int nPrima = *pRicostruzioni;
        try {
            MotoreMovimenti m(TipoMovimenti::Immobilizzazioni, 51, QStringLiteral("AT.B.II"));
            m.Carica(nId);
            m.ImpostaValore(0, Importo::DaUnita(100000));
            m.ImpostaValore(2, Importo::DaUnita(nFondo));
            m.Verifica();
            m.Salva();
            ++nSalvataggi;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "salvataggio: " << TestoEccezione(e).toStdString();
        }
        // How many rebuilds went by while this save waited for its turn.
        nAttesaMassima = std::max(nAttesaMassima, *pRicostruzioni - nPrima);
        // Whole or not at all: the balance's fund is the schedule's.
        EXPECT_EQ(Colonna("SELECT ImportoAnnoAttuale + 0 FROM BilancioUfficiale WHERE codPianoContiCee = 'AT.B.II.98'"),
                  Colonna("SELECT ifnull(sum(Importo), 0) + 0 FROM NIUfficiale WHERE NumeroScheda = 51 "
                          "AND instr(CodTagTo, 'AmmortamentiFondoAmmortamento') > 0"));
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "ricostruzioni fallite o messaggi nell'altro processo";
    EXPECT_GT(nSalvataggi, 1);
    EXPECT_LE(nAttesaMassima, 3) << "un salvataggio ha atteso " << nAttesaMassima << " ricostruzioni di "
                                 << pRicostruzioni->load();
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'\n').toStdString();
}

} // namespace
