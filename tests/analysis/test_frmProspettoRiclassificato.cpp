// The three reclassified statement forms on the demonstration company, offscreen: each opens
// from its command key, a header click moves the editable year, a link opens the accounts.
#include "supporto_bilancio.h"

#include "analysis/ProspettoRiclassificato.h"
#include "analysis/RegistraAnalisi.h"
#include "analysis/frmProspettoRiclassificato.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/kxComandi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>

using namespace qv;
using namespace qvtest;
using G = GrigliaProspetto;

namespace {

// Fixture for the statement forms; every form a test opens is recorded in aperti.
class FormProspetti : public DittaBilancio {
protected:
    void TearDown() override
    {
        // QPointer gives null for a form already deleted, and deleting null does nothing, so each
        // form is freed once however the test ended.
        for (const QPointer<QWidget>& f : std::as_const(aperti))
            delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DittaBilancio::TearDown();
    }
    QList<QPointer<QWidget>> aperti;
    RisposteMessaggi messaggi;
};

TEST_F(FormProspetti, EachKeyOpensItsStatementAndTheHeaderMovesTheEditableYear)
{
    RegistraAnalisi();
    const struct {
        const char* cChiave;
        const char* cForm;
        const char* cTitolo;
        const char* cBase;
    } casi[] = {
        {"StatoPatrimonialeFinanziario", "frmStatoPatrimonialeFinanziario", "Stato Patrimoniale Finanziario", "CI"},
        {"StatoPatrimonialeAreeFunzionali", "frmStatoPatrimonialeAreeFunzionali", "Stato Patrimoniale per Aree Funzionali", "CIN"},
        {"ContoEconomicoRiclassificato", "frmContoEconomicoRiclassificato", "Conto Economico Riclassificato", "VP"},
    };
    // Each key opens its form by name, and the percentage column of the base row (CI, CIN or VP)
    // must read 100,00.
    for (const auto& c : casi) {
        ASSERT_TRUE(OpzioneDisponibile(QLatin1String(c.cChiave))) << c.cChiave;
        EseguiOpzione(QLatin1String(c.cChiave));
        QCoreApplication::processEvents();
        auto* f = qobject_cast<frmProspettoRiclassificato*>(FormCaricato(QLatin1String(c.cForm)));
        ASSERT_NE(f, nullptr) << c.cForm;
        aperti << f;
        f->kxExplorerBar1()->DocumentoCompletato();
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.cTitolo));
        const ModelloGriglia& m = f->Modello();
        ASSERT_GT(m.NumeroRighe(), 5) << c.cForm;
        const int nBase = m.RigaDaChiave(QLatin1String(c.cBase));
        ASSERT_GT(nBase, 0);
        EXPECT_EQ(m.Testo(nBase, G::colPercAttuale), QStringLiteral("100,00")) << c.cForm;
        // The " (€)" mark sits on the header of the editable column, which at first is the current
        // year's.
        const QString cAttuale = f->DataAttuale();
        EXPECT_EQ(m.Colonna(G::colAttuale).cIntestazione, cAttuale + QStringLiteral(" (€)"));
        // Clicking the previous year's header moves both the mark and the input flag to that
        // column; clicking the description header afterwards leaves them there.
        f->ClickIntestazione(G::colPrecedente);
        EXPECT_EQ(m.Colonna(G::colAttuale).cIntestazione, cAttuale);
        EXPECT_TRUE(m.Colonna(G::colPrecedente).cIntestazione.endsWith(QStringLiteral(" (€)")));
        EXPECT_TRUE(f->objGridBilancio()->IsInputColonna(G::colPrecedente));
        EXPECT_FALSE(f->objGridBilancio()->IsInputColonna(G::colAttuale));
        f->ClickIntestazione(G::colDescrizione);
        EXPECT_TRUE(f->objGridBilancio()->IsInputColonna(G::colPrecedente));
        // The print card's two options go together.
        f->chkDettaglioConti()->setChecked(true);
        f->chkZero()->setChecked(true);
        f->chkDettaglioConti()->setChecked(false);
        EXPECT_FALSE(f->chkZero()->isChecked());
        EXPECT_FALSE(f->chkZero()->isEnabled());
    }
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();
}

TEST_F(FormProspetti, ALinkOpensTheAccountsOfItsLine)
{
    // The account's row is deleted before the insert, so exactly one row holds 12.345 for the
    // current year and 678 for the previous one.
    Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE codPianoContiCee = 'AT.C.IV.1'"));
    Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
                          " VALUES ('AT.C.IV.1', ?, ?)"),
           {QVariant::fromValue(Importo::DaUnita(12345)), QVariant::fromValue(Importo::DaUnita(678))});
    auto* f = new frmStatoPatrimonialeFinanziario;
    aperti << f;
    QStringList titoli;
    QList<QStringList> righe;
    // Every dialog ApriDettagli would show goes to this callback, which keeps the title and
    // columns 1 to 4 of each list line, then deletes the dialog.
    f->ImpostaApertura([&](QDialog* d) {
        titoli << d->windowTitle();
        auto* w = static_cast<frmDettagliRiclassificato*>(d);
        for (int i = 0; i < w->lswDettagli()->topLevelItemCount(); ++i) {
            QStringList r;
            for (int c = 1; c < 5; ++c)
                r << w->lswDettagli()->topLevelItem(i)->text(c);
            righe << r;
        }
        delete d;
    });
    f->show();
    f->kxExplorerBar1()->DocumentoCompletato();
    const ModelloGriglia& m = f->Modello();
    // CI returns false and opens nothing; LI opens a single dialog titled after its line.
    EXPECT_FALSE(f->ApriDettagli(m.RigaDaChiave(QStringLiteral("CI"))));
    ASSERT_TRUE(f->ApriDettagli(m.RigaDaChiave(QStringLiteral("LI"))));
    EXPECT_EQ(titoli, QStringList({"Stato Patrimoniale Finanziario - Liquidità immediate"}));
    // Three accounts are listed, the first being the one inserted above, with amounts written
    // using the dot as thousands separator.
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0], QStringList({"AT.C.IV.1", "Depositi bancari e postali", "12.345", "678"}));
}

} // namespace
