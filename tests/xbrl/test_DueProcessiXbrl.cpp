// Two processes on one company: one saves the balance in a loop, the other generates the XBRL
// instance from it at the same time. Saves wait for the generation's reads instead of failing,
// the generation never fails because of the saves, and nothing is called damaged.
#include "supporto_generazione.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxNomiDatabase.h"
#include "core/kxServizi.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/GenerazioneXbrl.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

class DueProcessiXbrl : public DittaRossi {
protected:
    void SetUp() override
    {
        DittaRossi::SetUp();
        if (HasFatalFailure())
            return;
        // Waiting for the other process is a real wait.
        ImpostaOrologio(&m_reale);
        ripristini.Dopo([this] { ImpostaOrologio(&orologio); });
    }

    // Balance saves for nMillisecondi; the saves that failed (each reported).
    static int Salva(int nMillisecondi)
    {
        int nFalliti = 0;
        QElapsedTimer t;
        t.start();
        for (int nGiro = 1; t.elapsed() < nMillisecondi; ++nGiro) {
            try {
                RigheBilancio righe = LeggiRigheBilancio();
                for (RigaBilancio& r : righe)
                    if (r.cTipo.isEmpty() && !r.cCodice.isEmpty())
                        r.nAttuale = Importo::DaDecimillesimi((nBase + nGiro) * 10000);
                SalvaBilancio(righe);
            } catch (const std::exception& e) {
                ++nFalliti;
                ADD_FAILURE() << "salvataggio: " << e.what();
            }
        }
        return nFalliti;
    }

    static constexpr qint64 nBase = 1000000;
    Orologio m_reale;
};

TEST_F(DueProcessiXbrl, SalvataggiDelBilancioEGenerazioneDellIstanzaInsieme)
{
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    const ParametriIstanza p = ParametriDittaInLinea();
    constexpr int nDurata = 2500;

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!RiapriConnessioni())
            ::_exit(100);
        const int nFalliti = Salva(nDurata);
        ::_exit(std::min(nFalliti + int(messaggi.Quanti()), 99));
    }

    int nGenerazioni = 0, nFallite = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < nDurata) {
        const EsitoGenerazioneXbrl e = GeneraFileXbrl(cFile, p);
        ++nGenerazioni;
        if (!e.Riuscito()) {
            ++nFallite;
            ADD_FAILURE() << "generazione: " << e.cErrore.toStdString() << e.aRilievi.join(u'\n').toStdString();
        }
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "salvataggi falliti o messaggi nell'altro processo";
    EXPECT_GT(nGenerazioni, 0);
    EXPECT_EQ(nFallite, 0);
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'\n').toStdString();

    // The other process did save: its last amounts are in the balance.
    qint64 nMassimo = 0;
    for (const RigaBilancio& r : LeggiRigheBilancio())
        nMassimo = std::max<qint64>(nMassimo, r.nAttuale.Decimillesimi() / 10000);
    EXPECT_GT(nMassimo, nBase);
}

} // namespace
