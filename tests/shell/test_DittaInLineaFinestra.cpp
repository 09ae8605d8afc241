// The company in line as the main window shows it: status bar, banner, recent companies and
// company commands, opened and closed through the dispatcher's hooks.
#include "common/supporto.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "shell/RegistraShell.h"
#include "shell/frmMain.h"
#include "shell/kxTabellaComandi.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Form manager that reports no form as available and ignores every request to show one, so
// commands run through the dispatcher open nothing on screen.
class NessunForm : public GestoreForm {
public:
    bool FormDisponibile(const QString&) const override { return false; }
    void MostraForm(const QString&) override {}
    void MostraFormModale(const QString&, bool) override {}
};

class DittaInLineaFinestra : public ::testing::Test {
protected:
    // Builds a data folder with a DIT subfolder inside the temporary folder and points the
    // program, data, DIT and NIUtente paths into it. The command action table is emptied before
    // RegistraShell, so the shell's registrations start from nothing.
    void SetUp() override
    {
        const QString cDati = cartella.Percorso() + QStringLiteral("dati/");
        QDir().mkpath(cDati + QStringLiteral("DIT"));
        Percorso(pProgramma, cartella.Percorso());
        Percorso(pDati, cDati);
        Percorso(pDit, cDati + QStringLiteral("DIT/"));
        Percorso(pNIUtente, cDati + QStringLiteral("DOC/NIUtente/"));
        // As the program's start wires them.
        Azioni() = AzioniComandi{};
        RegistraShell();
    }
    void TearDown() override
    {
        // Closes every database still open, so the next test starts with none; the action table is
        // then emptied again.
        for (const QString& d : DatabaseAperti())
            ChiudiDatabase(d);
        Azioni() = AzioniComandi{};
    }

    // Text of the child QLabel with the given object name, such as the status bar's "DITTA" and
    // "ESERCIZIO" panels.
    QString Testo(const frmMain& f, const char* cNome) const { return f.findChild<QLabel*>(QLatin1String(cNome))->text(); }

    CartellaProva cartella;
    ImpostazioniProva impostazioni{cartella.File("Quadrelvisto.ini")};
    StatoGlobale stato;
    OrologioProva orologio;
    PompaProva pompa;
    AttesaProva attesa;
    NessunForm form;
};

TEST_F(DittaInLineaFinestra, AperturaEChiusuraSullaFinestraPrincipale)
{
    // Creates the structures for company R1 and year 2024; the year's database is opened under the
    // alias dbProva only to insert the company row with its name and year dates.
    ASSERT_TRUE(StrutturaDatiGenerali(QStringLiteral("R1"), QStringLiteral("DatiGenerali"), false));
    ASSERT_TRUE(StrutturaEsercizio(QStringLiteral("2024"), QStringLiteral("Esercizio"), true, false, false));
    ASSERT_TRUE(ApriDatabase(pDitta, QStringLiteral("Esercizio2024"), QStringLiteral("dbProva")));
    EseguiSQL(QStringLiteral("dbProva"),
              QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) VALUES (?, ?, ?)"),
              {QStringLiteral("Verdi & Figli S.r.l."), QDate(2024, 1, 1), QDate(2024, 12, 31)});
    // Closed again, so the load below opens the year's database under its own alias.
    ChiudiDatabase(QStringLiteral("dbProva"));

    // Queues answers for the messages the code shows; it starts empty, and the single OK is added
    // just before the close.
    RisposteMessaggi risposte;
    frmMain f;
    f.AggiornaDaDittaInLinea();
    ImpostaDittaInLinea(QStringLiteral("R1"), QStringLiteral("2024"));
    // Loads the company set just above; the labels checked next read the row inserted earlier,
    // whose name contains an ampersand.
    ASSERT_TRUE(CaricaDittaInLinea(true));

    EXPECT_EQ(Testo(f, "DITTA"), QStringLiteral("Azienda: R1 - Verdi & Figli S.r.l."));
    EXPECT_EQ(Testo(f, "ESERCIZIO"), QStringLiteral("Esercizio dal 01/01/2024 al 31/12/2024"));
    auto* banner = f.findChild<QLabel*>(QStringLiteral("etcSpazioInfo"));
    // The banner shows its text as it is: one "&" on screen, as the doubled one shows.
    EXPECT_EQ(banner->text(), QStringLiteral("R1 - Verdi & Figli S.r.l. (Esercizio dal 01/01/2024 al 31/12/2024)"));
    EXPECT_EQ(banner->toolTip(), QStringLiteral("CLICCA per Chiudere l'Azienda in Linea"));
    // A menu item shows "&&" as one "&".
    EXPECT_EQ(f.Voce(QStringLiteral("MRUList1"))->text(), QStringLiteral("R1/2024 - Verdi && Figli S.r.l."));
    EXPECT_TRUE(f.Voce(QStringLiteral("MRUList1"))->isEnabled());
    EXPECT_TRUE(f.Voce(QStringLiteral("GestioneBilancio"))->isEnabled());
    EXPECT_TRUE(f.isEnabled());

    // Closed through the dispatcher, after the user's OK.
    risposte.Aggiungi(mrOK);
    // The close takes the queued OK. Afterwards no company is in line, every database is closed
    // and the labels show the no-company texts.
    EseguiComando(QStringLiteral("ChiudiAzienda"), form);
    EXPECT_FALSE(DittaInLinea().InLinea());
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    EXPECT_EQ(Testo(f, "DITTA"), QStringLiteral("** NESSUNA DITTA IN LINEA **"));
    EXPECT_EQ(Testo(f, "ESERCIZIO"), QString());
    EXPECT_EQ(banner->text(), QStringLiteral("** CLICCA per Aprire un'Azienda **"));
    EXPECT_EQ(banner->toolTip(), QStringLiteral("CLICCA per Aprire un'Azienda"));
    EXPECT_FALSE(f.Voce(QStringLiteral("GestioneBilancio"))->isEnabled());

    // Reopened from its recent entry, whose doubled "&" does not get in the way.
    EseguiComando(QStringLiteral("MRUList1"), form);
    // The code and year come back from the recent entry's caption, which holds a doubled
    // ampersand, and the year database opens under the alias dbEsercizio.
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("R1"));
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral("2024"));
    EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbEsercizio")));
    EXPECT_EQ(Testo(f, "DITTA"), QStringLiteral("Azienda: R1 - Verdi & Figli S.r.l."));
    // Only the close confirmation was shown; reopening from the recent entry asks nothing.
    EXPECT_EQ(risposte.Quanti(), 1);
}

} // namespace
