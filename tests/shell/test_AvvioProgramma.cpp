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
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;
using namespace qvtest;

namespace {

// Lets events through until lFatto() holds or five seconds have gone by.
template <typename F>
bool Attendi(F lFatto)
{
    QDeadlineTimer scadenza(5000);
    while (!lFatto() && !scadenza.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return lFatto();
}

// A form with a modified card: its closing asks, and the user may cancel.
class FormModificato : public QWidget {
public:
    explicit FormModificato(QWidget* owner) : QWidget(owner, Qt::Window) {}
    bool lAnnulla = true;
    int nRichieste = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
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
    EXPECT_TRUE(IstanzaUnica(canalePrimo, [&] {
        primo = std::make_unique<MarcatoreEsclusivo>(cMarcatore);
        return primo->Preso();
    }));

    CanaleIstanza canaleSecondo(cCanale);
    EXPECT_FALSE(IstanzaUnica(canaleSecondo, [&] {
        secondo = std::make_unique<MarcatoreEsclusivo>(cMarcatore);
        return secondo->Preso();
    }));
    EXPECT_TRUE(Attendi([&] { return finestra.isVisible(); }));
    EXPECT_TRUE(finestra.isMaximized());
}

class ChiusuraProgramma : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    Azioni().ChiudiProgramma();
    EXPECT_FALSE(principale.close());
    EXPECT_EQ(form->nRichieste, 2);
    EXPECT_TRUE(principale.isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbDatiStudio")));
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("False"));

    // Now the form closes: everything is closed, in order, and the end is recorded.
    form->lAnnulla = false;
    EXPECT_TRUE(principale.close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(principale.isVisible());
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("True"));
    EXPECT_EQ(Registro("DittaInLineaCodice").trimmed(), QStringLiteral("ABC"));
    ElencoRecenti salvato;
    salvato.Carica(CHIAVE_PROGRAMMA, 0);
    EXPECT_EQ(salvato.Caption(1), QStringLiteral("ABC/2015 - Alfa"));

    // Repeated, it does nothing more.
    AggiornaChiusuraRegolare(false);
    EXPECT_TRUE(ChiudiProgramma());
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("False"));
}

TEST_F(ChiusuraProgramma, EsciChiudeLaFinestraPrincipale)
{
    frmMain principale;
    InstallaChiusuraProgramma(principale);
    int nTermina = 0;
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
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_EQ(testi, QStringList({"Annulla", "Cerca in:", "Stampa"}));
}
