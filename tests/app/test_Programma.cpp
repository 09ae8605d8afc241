// The program as its libraries register it: every command key reaches a form or an action
// (or is listed as still to be built, as the README says), and the commands wired here work.
#include "common/supporto.h"
#include "app/RegistraProgramma.h"

#include "core/kxAggiornamento.h"
#include "core/kxGestioneStringhe.h"
#include "framework/kxGuidaPagina.h"
#include "shell/frmAvvertenzaAggiornamento.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::Ripristini;
using qvtest::RisposteMessaggi;

namespace {

// The commands whose forms or actions are still to be built.
const QStringList DA_COSTRUIRE = {};

// Each test runs with the program folder pointed at its own temporary folder, and the previous
// folder is put back afterwards.
class Programma : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qv::RegistraProgramma(); }
    void SetUp() override
    {
        // The current program path is captured by value before the next line replaces it, so
        // running the restorers in TearDown brings it back even if the test stops early.
        ripristini.Dopo([c = Percorso(pProgramma)] { Percorso(pProgramma, c); });
        Percorso(pProgramma, cartella.Percorso());
    }
    void TearDown() override
    {
        ripristini.Esegui();
        // Clearing the help topic and deleting the help window lets the next test start with no
        // window, which F1SenzaPaginaLoDice checks for.
        Azioni().Guida->ImpostaArgomento(QString());
        if (QTextBrowser* g = FinestraGuida())
            delete g;
    }
    CartellaProva cartella;
    Ripristini ripristini;
};

TEST_F(Programma, OgniChiaveRaggiungeIlSuoFormOLaSuaAzione)
{
    // Developers' forms count: they are there in design mode.
    ripristini.Sostituisci(ImpostaProgettazione, true);
    // Each key still listed as to be built must exist as a command, so the list cannot name a key
    // that is missing from the table.
    for (const QString& k : DA_COSTRUIRE)
        EXPECT_NE(CercaComando(k), nullptr) << k.toStdString();
    for (const VoceComando& v : TabellaComandi()) {
        // A key still listed once it works must leave the list (and the README).
        EXPECT_EQ(OpzioneDisponibile(v.cKey), !DA_COSTRUIRE.contains(v.cKey)) << v.cKey.toStdString();
    }
}

TEST_F(Programma, IlReadmeElencaLeChiaviDaCostruire)
{
    QFile f(QStringLiteral(QV_FIXTURES "/../../README.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(f.readAll());
    // The section runs from its heading to the next line starting with "## ". If no such line
    // follows, fine is -1 and mid takes the rest of the text.
    const qsizetype inizio = testo.indexOf(QStringLiteral("## What the program does not do yet"));
    ASSERT_GE(inizio, 0);
    const qsizetype fine = testo.indexOf(QStringLiteral("\n## "), inizio + 1);
    const QString sezione = testo.mid(inizio, fine < 0 ? -1 : fine - inizio);
    QStringList nominate;
    // Every backquoted span in the section is read, but only spans that name a known command
    // count, so other code spans are ignored.
    static const QRegularExpression re(QStringLiteral("`([^`]+)`"));
    for (auto m = re.globalMatch(sezione); m.hasNext();) {
        const QString c = m.next().captured(1);
        if (CercaComando(c))
            nominate << c;
    }
    QStringList attese = DA_COSTRUIRE;
    // Both lists are sorted before joining, so the order in the README does not matter. An empty
    // list on both sides compares as two empty strings.
    nominate.sort();
    attese.sort();
    EXPECT_EQ(nominate.join(u' ').toStdString(), attese.join(u' ').toStdString());
}

TEST_F(Programma, F1MostraLaPaginaDelFormOppureQuellaPrincipale)
{
    // frmProva gets its own page and frmAltra gets none, so the second F1 must fall back to the
    // main page. Each key event goes to a button inside the form, not to the form itself.
    cartella.Scrivi(QStringLiteral("Guida/__Quadrelvisto.htm"), "<p>Guida principale</p>");
    cartella.Scrivi(QStringLiteral("Guida/Prova.HTM"), "<p>Guida della prova</p>");
    QWidget prova;
    prova.setObjectName(QStringLiteral("frmProva"));
    auto* campo = new QPushButton(&prova);
    QWidget altra;
    altra.setObjectName(QStringLiteral("frmAltra"));
    auto* campoAltra = new QPushButton(&altra);

    // Any message box shown during the loop or the command is counted here, and none is expected.
    RisposteMessaggi r;
    for (auto [w, atteso] : {std::pair<QWidget*, const char*>{campo, "Guida della prova"},
                             {campoAltra, "Guida principale"}}) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &f1);
        ASSERT_NE(FinestraGuida(), nullptr);
        EXPECT_TRUE(FinestraGuida()->toPlainText().contains(QLatin1String(atteso))) << atteso;
    }
    // The "Guida" command shows the main page, whatever the focus.
    EseguiOpzione(QStringLiteral("Guida"));
    EXPECT_TRUE(FinestraGuida()->toPlainText().contains(QLatin1String("Guida principale")));
    EXPECT_EQ(r.Quanti(), 0);
}

TEST_F(Programma, F1SenzaPaginaLoDice)
{
    RisposteMessaggi r;
    QWidget prova;
    prova.setObjectName(QStringLiteral("frmProva"));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&prova, &f1);
    ASSERT_EQ(r.Quanti(), 1);
    // The message names the missing page from the form's name without its "frm" prefix, and no
    // help window is opened.
    EXPECT_EQ(r.Mostrati()[0].cMessaggio.toStdString(), "Pagina della guida non disponibile (Prova.HTM).");
    EXPECT_EQ(FinestraGuida(), nullptr);
}

TEST_F(Programma, CreaStruttureScriveLeNoteTecniche)
{
    RisposteMessaggi r;
    EseguiOpzione(QStringLiteral("CreaStrutture"));
    const QStringList pagine =
        QDir(cartella.File(QStringLiteral("NoteTecniche"))).entryList({QStringLiteral("__*.htm")}, QDir::Files);
    EXPECT_FALSE(pagine.isEmpty());
    // On failure, the texts of any messages shown are printed joined by "|".
    EXPECT_EQ(r.Quanti(), 0) << r.Testi().join(u'|').toStdString();
}

TEST_F(Programma, AggiornamentoConfermatoAvviaLAggiornamento)
{
    // Only the user's confirmation in the advice starts the manual update.
    for (const bool lConferma : {false, true}) {
        SCOPED_TRACE(lConferma);
        // A fresh service for each pass keeps the first pass's calls out of the second pass's
        // count.
        ServizioAggiornamentoProva servizio;
        bool lVisto = false;
        // The modal runner is replaced so the advice form is handed to this hook instead of
        // running its own loop. The hook presses the confirm or cancel button. The ASSERT only
        // leaves the lambda.
        ripristini.Sostituisci(ImpostaEsecutoreModale, [&](QWidget* w) {
            auto* d = qobject_cast<frmAvvertenzaAggiornamento*>(w);
            ASSERT_NE(d, nullptr);
            lVisto = true;
            d->findChild<QPushButton*>(lConferma ? QStringLiteral("cmdOK") : QStringLiteral("cmdAnnulla"))->click();
        });
        RisposteMessaggi r;
        EseguiOpzione(QStringLiteral("Aggiornamento"));
        EXPECT_TRUE(lVisto);
        // This is an ASSERT so that Chiamate()[0] is read only when the expected single call
        // exists.
        ASSERT_EQ(servizio.Chiamate().size(), lConferma ? 1 : 0);
        if (lConferma) {
            EXPECT_EQ(servizio.Chiamate()[0].cOperazione, QStringLiteral("AggiornamentoManuale"));
        }
        EXPECT_EQ(r.Quanti(), 0);
    }
}

} // namespace
