// The statutory data form: the check-box rules, the abridged flag reaching the company in
// line, the dates check, the Ateco picker.
#include "AmbienteAziende.h"
#include "common/TestiTagliati.h"

#include "companies/DatiAziendaCee.h"
#include "companies/frmAziendaDatiCee.h"
#include "framework/kxExplorerBar.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace qv;
using qvtest::AmbienteAziende;

namespace {

// The administration as "A", "L" or "C" (none: "-") with the board box and the enabled flag
// of the administrator's name.
QString Stato(const RegoleDatiCee& r)
{
    // The letter comes from the first ticked box in the order sole administrator, liquidator,
    // board. If two were ticked, the second would not show, so the count on the next line catches
    // it.
    QString c = r.Spuntata(ccAmmUnico) ? "A" : r.Spuntata(ccLiquidatore) ? "L" : r.Spuntata(ccConsiglioAmm) ? "C" : "-";
    // Each bool becomes 0 or 1, so n is how many administration boxes are ticked. Any expected
    // string without "!" therefore proves at most one is ticked.
    const int n = int(r.Spuntata(ccAmmUnico)) + int(r.Spuntata(ccLiquidatore)) + int(r.Spuntata(ccConsiglioAmm));
    if (n > 1)
        c += "!";
    c += r.Spuntata(ccConsiglio) ? " consiglio" : "";
    // " nome" marks the administrator/liquidator name field as enabled, whatever box gave the
    // letter.
    c += r.lAmmLiquidatoreAbilitato ? " nome" : "";
    return c;
}

} // namespace

// Each row starts from one ticked administration and applies one click. Clicking the box already
// ticked moves on in the cycle A→L→C→A. Clicking the board box acts like clicking the board
// administration. lNomeSvuotato shows the name is cleared on every click that leaves the
// liquidator and on A→C, but never on A→L or when leaving the board.
TEST(RegoleDatiCee, OgniClicLasciaUnaSolaAmministrazione)
{
    const struct {
        const char* cDa;   // A, L or C
        CasellaCee clic;
        const char* cAtteso;
        bool lNomeSvuotato;
    } casi[] = {
        {"A", ccAmmUnico, "L nome", false},
        {"A", ccLiquidatore, "L nome", false},
        {"A", ccConsiglioAmm, "C consiglio", true},
        {"A", ccConsiglio, "C consiglio", true},
        {"L", ccLiquidatore, "C consiglio", true},
        {"L", ccConsiglioAmm, "C consiglio", true},
        {"L", ccConsiglio, "C consiglio", true},
        {"L", ccAmmUnico, "A nome", true},
        {"C", ccConsiglioAmm, "A nome", false},
        {"C", ccConsiglio, "A nome", false},
        {"C", ccAmmUnico, "A nome", false},
        {"C", ccLiquidatore, "L nome", false},
    };
    for (const auto& c : casi) {
        RegoleDatiCee r;
        r.Azzera();
        // Imposta sets the starting box directly, not through Clic, so the starting state needs no
        // rules.
        r.Imposta(*c.cDa == 'A' ? ccAmmUnico : *c.cDa == 'L' ? ccLiquidatore : ccConsiglioAmm, true);
        QStringList svuotati;
        // The clear callback is installed only after the starting state is set. svuotati then
        // records just what the click itself clears.
        r.Svuota = [&](CampoRegoleCee x) { svuotati << QString::number(x); };
        r.Clic(c.clic);
        // The streamed text names the starting state and the clicked box, so a failing row of the
        // table can be found.
        EXPECT_EQ(Stato(r).toStdString(), c.cAtteso) << c.cDa << " click " << c.clic;
        EXPECT_EQ(svuotati.contains(QString::number(crAmmLiquidatore)), c.lNomeSvuotato) << c.cDa << " click " << c.clic;
        // The board fields must be enabled exactly when the board box is ticked, after every
        // click.
        EXPECT_EQ(r.lConsiglioAbilitato, r.Spuntata(ccConsiglio));
    }

    RegoleDatiCee r;
    r.Azzera();
    // The normal and abridged accounts exclude each other. A click on the abridged box unticks
    // normal, and a second click brings normal back.
    r.Imposta(ccBilancioNormale, true);
    r.Clic(ccBilancioAbbreviato);
    EXPECT_FALSE(r.Spuntata(ccBilancioNormale));
    r.Clic(ccBilancioAbbreviato);
    EXPECT_TRUE(r.Spuntata(ccBilancioNormale));
    QStringList svuotati;
    r.Svuota = [&](CampoRegoleCee x) { svuotati << QString::number(x); };
    // The statutory board toggles its fields. Only the disabling click clears anything, and it
    // clears just the board expiry: two clicks yield a single entry in svuotati.
    r.Clic(ccCollegioSindacale);
    EXPECT_TRUE(r.lCollegioAbilitato);
    r.Clic(ccCollegioSindacale);
    EXPECT_FALSE(r.lCollegioAbilitato);
    EXPECT_EQ(svuotati, QStringList({QString::number(crScadCollegio)}));
}

TEST_F(AmbienteAziende, DatiCeeAbbreviatoRiapreLAzienda)
{
    // With no stored row the form opens on defaults. The start date comes from the year in line in
    // the environment.
    auto* f = Apri<frmAziendaDatiCee>();
    EXPECT_EQ(f->windowTitle(), "Azienda Dati Cee");
    // No row yet: extended accounts, sole administrator with the name enabled, boards off.
    EXPECT_TRUE(f->Casella(ccBilancioNormale)->isChecked());
    EXPECT_FALSE(f->Casella(ccBilancioAbbreviato)->isChecked());
    EXPECT_TRUE(f->Casella(ccAmmUnico)->isChecked());
    EXPECT_TRUE(f->Controllo("txtAmmLiquidatore")->isEnabled());
    EXPECT_FALSE(f->Controllo("txtSocieta")->isEnabled());
    EXPECT_FALSE(f->Controllo("txtScadConsiglio")->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->Controllo("txtDa"))->text(), "01/01/2015");

    f->Casella(ccBilancioAbbreviato)->click();
    EXPECT_FALSE(f->Casella(ccBilancioNormale)->isChecked());
    // Choosing the board administration also ticks the board box and enables the president field.
    f->Casella(ccConsiglioAmm)->click();
    EXPECT_TRUE(f->Casella(ccConsiglio)->isChecked());
    EXPECT_TRUE(f->Controllo("txtPresidenteCons")->isEnabled());
    qobject_cast<QLineEdit*>(f->Controllo("txtPresidenteCons"))->setText("Mario Bianchi");
    qobject_cast<QLineEdit*>(f->Controllo("txtSocieta"))->setText("Capo S.p.A.");
    qobject_cast<QLineEdit*>(f->Controllo("txtA"))->setText("30/06/2015");
    // Conferma saves the form. No message may be shown; the joined texts only explain a failure.
    f->kxExplorerBar1()->Conferma();
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(" / ").toStdString();

    // The abridged flag and the end date typed in txtA reach the in-memory company in line as well
    // as the database.
    EXPECT_TRUE(DittaInLinea().lBilancioAbbreviato);
    EXPECT_EQ(DittaInLinea().dFineEsercizio, QDate(2015, 6, 30));
    // TipoAmministrazione is 2 for the board. The parent-company text typed earlier is not stored.
    // ifnull lets a null and an empty value both read as an empty last field.
    EXPECT_EQ(Righe("dbEsercizio", "SELECT BilancioAbbreviato, TipoAmministrazione, PresidenteConsiglio, "
                                   "ifnull(SocietaCapogruppo, '') FROM DatiDittaCee"),
              QStringList({"true|2|Mario Bianchi|"}));
    // The new end date is also written to the year's entry in the list of years of the general
    // data.
    EXPECT_EQ(Righe("dbDatiGenerali", "SELECT FineEsercizio FROM ElencoEsercizi WHERE Codice = '2015'"),
              QStringList({"2015-06-30"}));

    // Opened again: the stored state.
    auto* g = Apri<frmAziendaDatiCee>();
    // A second form reads the stored row: abridged, board, name disabled, president kept.
    EXPECT_TRUE(g->Casella(ccBilancioAbbreviato)->isChecked());
    EXPECT_TRUE(g->Casella(ccConsiglioAmm)->isChecked());
    EXPECT_FALSE(g->Controllo("txtAmmLiquidatore")->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(g->Controllo("txtPresidenteCons"))->text(), "Mario Bianchi");
}

TEST_F(AmbienteAziende, DatiCeeInizioDopoLaFineNonScriveNulla)
{
    auto* f = Apri<frmAziendaDatiCee>();
    // The input page is moved to 1 first, so the return to page 0 after the refused save is
    // visible.
    f->kxExplorerBar1()->ImpostaSchedaInput(1);
    qobject_cast<QLineEdit*>(f->Controllo("txtDa"))->setText("01/01/2016");
    qobject_cast<QLineEdit*>(f->Controllo("txtA"))->setText("31/12/2015");
    f->kxExplorerBar1()->Conferma();
    // Exactly one message, with style 16 and the form's title. The form stays open, and neither
    // DatiDittaCee nor the start date in DatiDitta changes.
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio, "La data inizio non può essere superiore alla data fine!");
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 16);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, "Azienda Dati Cee");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->kxExplorerBar1()->SchedaInput(), 0);
    EXPECT_TRUE(Righe("dbEsercizio", "SELECT * FROM DatiDittaCee").isEmpty());
    EXPECT_EQ(Righe("dbEsercizio", "SELECT InizioEsercizio FROM DatiDitta"), QStringList({"2015-01-01"}));
}

TEST_F(AmbienteAziende, F2SulCodiceAtecoSceglieIlCodice)
{
    auto* f = Apri<frmAziendaDatiCee>();
    auto* ateco = qobject_cast<QLineEdit*>(f->Controllo("txtAteco"));
    QStringList aperti;
    // The search executor is replaced, so the picker runs synchronously: its page is completed and
    // its current row confirmed at once. aperti records each picker's object name and title.
    ripristini.Sostituisci(kxExplorerBar::ImpostaEsecutoreRicerca, [&](QWidget* picker) {
        aperti << picker->objectName() + " " + picker->windowTitle();
        auto* c = picker->findChild<kxExplorerBar*>();
        c->DocumentoCompletato();
        c->Conferma();
    });
    ateco->setText("692011");
    ateco->setFocus();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(ateco, &f2);
    EXPECT_EQ(aperti, QStringList({"frmAteco2007 Codici Ateco"}));
    // The picker's current row is the typed code, so confirming leaves the text as it was and
    // fills the description label below it.
    EXPECT_EQ(ateco->text(), "692011");
    EXPECT_EQ(f->etcLabel21()->text(), "Servizi forniti da dottori commercialisti");
    EXPECT_FALSE(f->etcLabel21()->isHidden());
    // The label shows on a light grey background.
    EXPECT_EQ(f->etcLabel21()->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));

    // The next F2 makes a fresh picker; closing it without a choice hides the label.
    ripristini.Sostituisci(kxExplorerBar::ImpostaEsecutoreRicerca, [&](QWidget* picker) {
        // This picker is closed by Cancel. A second entry in aperti proves a new picker was made
        // rather than the first one reused.
        aperti << picker->objectName();
        auto* c = picker->findChild<kxExplorerBar*>();
        c->DocumentoCompletato();
        c->ButtonANNULLA()->click();
    });
    QApplication::sendEvent(ateco, &f2);
    EXPECT_EQ(aperti.size(), 2);
    EXPECT_EQ(ateco->text(), "692011");
    // A cancel keeps the typed code but hides the description label.
    EXPECT_TRUE(f->etcLabel21()->isHidden());
}

TEST_F(AmbienteAziende, LaDescrizioneAtecoSiLeggeIntera)
{
    // A short description and the longest one of the shipped codes: whole, over no other text.
    auto* f = Apri<frmAziendaDatiCee>();
    auto* ateco = qobject_cast<QLineEdit*>(f->Controllo("txtAteco"));
    ripristini.Sostituisci(kxExplorerBar::ImpostaEsecutoreRicerca, [&](QWidget* picker) {
        auto* c = picker->findChild<kxExplorerBar*>();
        c->DocumentoCompletato();
        c->Conferma();
    });
    // The two codes are checked with one executor. It confirms the current row, so each code's own
    // description fills the label.
    for (const char* c : {"692011", "841330"}) {
        SCOPED_TRACE(c);
        ateco->setText(QString::fromLatin1(c));
        ateco->setFocus();
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(ateco, &f2);
        ASSERT_FALSE(f->etcLabel21()->isHidden());
        // More than 20 characters proves a real description is shown and not an empty or
        // placeholder label.
        ASSERT_GT(f->etcLabel21()->text().size(), 20);
        // Neither helper may list the label, under its object name etcLabel_21, as cut or as
        // covered.
        EXPECT_EQ(qvtest::TestiTagliati(f).filter("etcLabel_21"), QStringList());
        EXPECT_EQ(qvtest::TestiCoperti(f).filter("etcLabel_21"), QStringList());
    }
}
