// The cash flow's take-over of the accounting program's direct statement, from its archive as
// an SQLite file and as a Jet file, and from a damaged one.
#include "balance/supporto_stampa.h"
#include "imports/jet_prova.h"

#include "analysis/Rendiconto.h"
#include "core/kxMessaggio.h"
#include "imports/ArchivioEsterno.h"
#include "platform/RegistroSistema.h"

using namespace qv;
using qvtest::AnnoBilancio;

namespace {

class RendicontoOstrel : public AnnoBilancio {
protected:
    void SetUp() override
    {
        AnnoBilancio::SetUp();
        // Points the accounting program's archive path at the test folder's "ostrel/" directory,
        // so the take-over looks for its year archives under the folder that Archivio fills.
        ScriviRegistro(QStringLiteral("ArchiviPath"), 1, cartella.Percorso() + QStringLiteral("ostrel/"),
                       HKEY_CURRENT_USER_QV, QStringLiteral("Software\\Quorvel\\Ostrel"));
    }

    // The accounting program's year archive of ACME 2015 with the statement's records.
    QString Archivio(bool lJet)
    {
        const QString c = cartella.Percorso() + QStringLiteral("ostrel/DIT/ACME/");
        QDir().mkpath(c);
        const QString f = c + QStringLiteral("Esercizio2015.mdb");
        // Removes any earlier file first, because the Jet/SQLite loop calls Archivio twice on the
        // same path.
        QFile::remove(f);
        // Six rows, read by the expectations below in ten-thousandths: row 1 gives 150.5, rounded
        // to 151. Row 2's debit 10000 and credit 20000 sum to 3. Row 8's 100000 and row 9's -30000
        // go together to A.D.8 as 7. Row 200 lands on no line that is checked.
        qvtest::CreaFile(f, "CREATE TABLE RendicontoFinanziarioDiretto (RigaRendiconto LONG, ImportoDare CURRENCY,"
                            " ImportoAvere CURRENCY);"
                            "INSERT INTO RendicontoFinanziarioDiretto VALUES (1, 1505000, NULL), (8, 100000, 0),"
                            " (9, 0, -30000), (200, 90000, 0), (2, 10000, 0), (2, NULL, 20000);");
        // Turns the same rows into a Jet file, so both formats are read from identical data.
        if (lJet)
            qvtest::SqliteInJet(f);
        return f;
    }

    static Importo I(qint64 n) { return Importo::DaUnita(n); }
    static std::array<Importo, 2> Importi(const ModelloRendiconto& m, const char* c)
    {
        const int i = IndiceCodice(m.righe, QLatin1String(c));
        EXPECT_GE(i, 0) << c;
        // qMax keeps the index valid after a failed EXPECT_GE, so the test goes on instead of
        // reading out of range.
        return m.righe[qMax(i, 0)].importi;
    }

    qvtest::ImpostazioniProva impostazioni{cartella.File(QStringLiteral("qv.ini"))};
    qvtest::RisposteMessaggi messaggi;
};

} // namespace

TEST_F(RendicontoOstrel, LeRigheDellArchivioJetOSqliteRiempionoLAnnoAttuale)
{
    for (const bool lJet : {false, true}) {
        SCOPED_TRACE(lJet ? "Jet" : "SQLite");
        Archivio(lJet);
        ModelloRendiconto m;
        m.Carica(251);
        // Answers Yes to the question the take-over asks before it writes.
        messaggi.Aggiungi(mrSI);
        // On failure, prints every message shown, since the reason is only in them.
        ASSERT_TRUE(PrelevaRendicontoOstrel(m, QStringLiteral("Rendiconto"))) << messaggi.Testi().join(' ').toStdString();
        m.Ricalcola();
        // Debit and credit summed, row 9 counted as row 8, rounded to whole units.
        EXPECT_EQ(Importi(m, "A.D.1")[0], I(151));
        EXPECT_EQ(Importi(m, "A.D.2")[0], I(3));
        EXPECT_EQ(Importi(m, "A.D.8")[0], I(7));
    }
}

TEST_F(RendicontoOstrel, UnArchivioDanneggiatoLasciaIlProspettoComEra)
{
    const QString f = Archivio(true);
    QFile file(f);
    // Cutting the last 4096 bytes leaves a Jet file whose table rows cannot be read: the expected
    // error reports 0 of the 6 rows.
    ASSERT_TRUE(file.resize(file.size() - 4096));
    ModelloRendiconto m;
    m.Carica(251);
    const std::array<Importo, 2> prima = Importi(m, "A.D.1");
    try {
        PrelevaRendicontoOstrel(m, QStringLiteral("Rendiconto"));
        ADD_FAILURE() << "nessun errore";
    } catch (const std::exception& e) {
        EXPECT_EQ(TestoEccezione(e), "L'archivio " + f + " è incompleto o danneggiato: della tabella "
                                     "RendicontoFinanziarioDiretto sono leggibili 0 righe su 6.");
    }
    // The failed read left the current amounts of A.D.1 as they were loaded.
    EXPECT_EQ(Importi(m, "A.D.1"), prima);
    EXPECT_EQ(messaggi.Quanti(), 0);
}
