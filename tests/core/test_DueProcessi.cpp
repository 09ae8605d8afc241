// Two processes on one data folder: each saves and reads the same year database in a loop for
// a bounded time; saves wait for each other instead of failing, reads never fail, and opening
// the file while the other process writes never calls it damaged.
#include "test_Database.h"

#include "core/kxRecordset.h"
#include "core/kxRighe.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/schema/MotoreStrutture.h"

#include <QElapsedTimer>

#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

constexpr int nRighe = 200;

class DueProcessi : public BaseDati {
protected:
    void SetUp() override
    {
        CreaFile(cartella.File("Esercizio2015.mdb"),
                 "CREATE TABLE KXVersione (Versione TEXT(20));"
                 "CREATE TABLE Voci (ID INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT(10) COLLATE NOCASE,"
                 " Importo CURRENCY);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200)"
                 " INSERT INTO Voci (Codice, Importo) SELECT 'C' || i, 0 FROM n;");
        // Waiting for the other process is a real wait.
        ImpostaOrologio(&m_reale);
        ripristini.Dopo([this] { ImpostaOrologio(&orologio); });
    }

    // Saves, reads and openings for nMillisecondi; the failures seen, and each message shown.
    int Lavora(int nMillisecondi, int nValore)
    {
        int nFalliti = 0;
        if (!ApriDatabase(0, "Esercizio2015", DB_ESERCIZIO, cartella.Percorso()))
            return 1000;
        QElapsedTimer t;
        t.start();
        for (int nGiro = 0; t.elapsed() < nMillisecondi; ++nGiro) {
            try {
                // A save: every row in one transaction, through statements and a recordset.
                Transazione tr(DB_ESERCIZIO);
                for (int i = 1; i < nRighe; ++i)
                    EseguiSQL(DB_ESERCIZIO, "UPDATE Voci SET Importo = ? WHERE ID = ?", {nValore * 10000 + nGiro, i});
                GuardiaRecordset g(QStringLiteral("rsUltima"));
                ApriRecordsetParametri(DB_ESERCIZIO, "SELECT * FROM Voci WHERE ID = ?", adOpenStatic, adLockOptimistic,
                                       "rsUltima", false, {nRighe});
                colRecordset("rsUltima").ImpostaCampo("Importo", QVariant::fromValue(Importo::DaDecimillesimi(nGiro)));
                AggiornaRecord("rsUltima");
                tr.Conferma();
            } catch (const std::exception& e) {
                ++nFalliti;
                ADD_FAILURE() << "salvataggio: " << e.what();
            }
            try {
                // A read sees one save whole: every row from the same process.
                const auto r = LeggiRighe(DB_ESERCIZIO, "SELECT count(DISTINCT Importo / 10000) FROM Voci WHERE ID < ?",
                                          {nRighe});
                if (r.value(0).value(0).toInt() != 1) {
                    ++nFalliti;
                    ADD_FAILURE() << "lettura a metà di un salvataggio";
                }
            } catch (const std::exception& e) {
                ++nFalliti;
                ADD_FAILURE() << "lettura: " << e.what();
            }
            if (nGiro % 10 == 0) {
                // Opening the company checks the file's structure.
                if (!ApriCreaMdb(cartella.Percorso(), QStringLiteral("Esercizio2015"))) {
                    ++nFalliti;
                    ADD_FAILURE() << "apertura: " << UltimoErroreStrutture().toStdString();
                }
                ChiudiMdb();
            }
        }
        ChiudiDatabase(DB_ESERCIZIO);
        return nFalliti + messaggi.Quanti();
    }

    Orologio m_reale;
};

TEST_F(DueProcessi, SalvataggiCheAttendonoELettureSempreRiuscite)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        ::_exit(std::min(Lavora(3000, 2), 100));
    const int nFalliti = Lavora(3000, 1);
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "errori nell'altro processo";
    EXPECT_EQ(nFalliti, 0);
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_EQ(Leggi(cartella.File("Esercizio2015.mdb"), "PRAGMA integrity_check"), "ok");
}

} // namespace
