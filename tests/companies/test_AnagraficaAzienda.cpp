// The company's master data form on a real company: main card, seats and persons through
// their grids and internal cards, the catalogue after a change of name, a failed save.
#include "AmbienteAziende.h"
#include "common/LettereDoppie.h"
#include "common/TestiTagliati.h"

#include "companies/DatiAzienda.h"
#include "companies/frmAziendaDatiAnagrafici.h"
#include "companies/frmTipoElenco.h"
#include "framework/KXInternalButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qv;
using qvtest::AmbienteAziende;

namespace {

// Fixture for the company's master data form, with helpers that fill its controls by object name
// and read its grids with zero-based indexes.
class AnagraficaAzienda : public AmbienteAziende {
protected:
    // The assertion stops only this helper when no line edit has that name, so the calling test
    // goes on and fails on its own later checks.
    static void Scrivi(frmAziendaDatiAnagrafici* f, const char* cNome, const QString& c)
    {
        auto* e = qobject_cast<QLineEdit*>(f->Controllo(QLatin1String(cNome)));
        ASSERT_NE(e, nullptr) << cNome;
        e->setText(c);
    }
    // Righe(g).Testo is one-based and this helper is zero-based, so Cella(f, 1, 0, 9) reads
    // Testo(1, 10) of grid 1.
    static QString Cella(frmAziendaDatiAnagrafici* f, int g, int r, int c)
    {
        return f->Righe(g).Testo(r + 1, c + 1);
    }
    // Adds a seat on its internal card and confirms it.
    static void AggiungiSede(frmAziendaDatiAnagrafici* f, const QString& cTipo, const QString& cIndirizzo,
                             const QString& cCap, const QString& cComune, const QString& cProvincia, bool lRecapito)
    {
        // Card 1 is the seats card, and cmdGrid_Click(0) opens its internal card for a new row,
        // which the tests check through OperazioneInterna().
        f->kxExplorerBar1()->ImpostaSchedaInput(1);
        f->kxExplorerBar1()->cmdGrid_Click(0);
        Scrivi(f, "txtTipoSede", cTipo);
        Scrivi(f, "txtIndirizzo", cIndirizzo);
        Scrivi(f, "txtCap", cCap);
        Scrivi(f, "txtComune", cComune);
        Scrivi(f, "txtProvincia", cProvincia);
        // Every seat added here gets the same phone number, so only the arguments tell the seats
        // apart.
        Scrivi(f, "txtTelefono", "0212345");
        qobject_cast<QCheckBox*>(f->Controllo("chkRecapito"))->setChecked(lRecapito);
        f->kxExplorerBar1()->Conferma();
    }
};

} // namespace

TEST_F(AnagraficaAzienda, DatiGeneraliSalvatiERiletti)
{
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    EXPECT_EQ(f->windowTitle(), "Anagrafica azienda");
    EXPECT_EQ(f->txtDenominazione()->text(), "Alfa");
    // Opening the form is expected to create the company's attachments folder, and the path is
    // expected to be returned with a trailing slash.
    EXPECT_TRUE(QDir(cDati + "DIT/ALFA/Allegati").exists());
    EXPECT_EQ(Percorso(pAllegati), cDati + "DIT/ALFA/Allegati/");

    // The ampersand, blanks and dots in the name are what the catalogue key must drop, giving
    // ALFABETASRL below.
    f->txtDenominazione()->setText("Alfa & Beta S.r.l.");
    f->txtCodiceFiscale()->setText("01234567897");
    f->txtPartitaIva()->setText("01234567897");
    f->txtAnnotazioni()->setPlainText("Prima riga\nseconda riga");
    f->kxExplorerBar1()->Conferma();
    // A valid save must show no message at all; the joined texts appear in the failure output.
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(" / ").toStdString();

    // Righe joins the columns with '|', and the note must keep its newline exactly as typed.
    EXPECT_EQ(Righe("dbEsercizio", "SELECT RagioneSociale, CodiceFiscale, PartitaIva, Note FROM DatiDitta"),
              QStringList({"Alfa & Beta S.r.l.|01234567897|01234567897|Prima riga\nseconda riga"}));
    EXPECT_EQ(Righe("dbDatiStudio", "SELECT Descrizione, Chiave FROM ElencoAziende"),
              QStringList({"Alfa & Beta S.r.l.|ALFABETASRL"}));
    // The company in line and the bar must both follow the new name after the save.
    EXPECT_EQ(DittaInLinea().cDittaDescrizione, "Alfa & Beta S.r.l.");
    EXPECT_EQ(barra.barra, QStringList({"Alfa & Beta S.r.l."}));

    // Opened again: what was saved; saved unchanged, the catalogue is left alone.
    EseguiSQL("dbDatiStudio", "UPDATE ElencoAziende SET Descrizione = 'Altro'");
    // The second form reads DatiDitta, so it shows the saved name even though the catalogue now
    // holds 'Altro'.
    auto* g = Apri<frmAziendaDatiAnagrafici>();
    EXPECT_EQ(g->txtDenominazione()->text(), "Alfa & Beta S.r.l.");
    EXPECT_EQ(g->txtAnnotazioni()->toPlainText(), "Prima riga\nseconda riga");
    // Confirming without changes must rewrite neither the catalogue description nor the bar;
    // barra.barra still holds one entry.
    g->kxExplorerBar1()->Conferma();
    EXPECT_EQ(Righe("dbDatiStudio", "SELECT Descrizione FROM ElencoAziende"), QStringList({"Altro"}));
    EXPECT_EQ(barra.barra.size(), 1);
}

// ChiaveCatalogo keeps letters and digits in upper case and drops the rest. The accented letters
// of "Società Più" are dropped too, and a 53-character name is cut to its first 50.
TEST(ChiaveCatalogo, SoloLettereECifreFinoA50)
{
    const struct {
        const char* cNome;
        const char* cChiave;
    } casi[] = {
        {"Alfa & Beta S.r.l.", "ALFABETASRL"},
        {"Società Più", "SOCIETPI"},
        {"  12 apostoli snc ", "12APOSTOLISNC"},
        {"AbcdefghijAbcdefghijAbcdefghijAbcdefghijAbcdefghijXYZ", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ"},
    };
    // fromUtf8 is needed so the accented test names reach the function as the right characters.
    for (const auto& c : casi)
        EXPECT_EQ(ChiaveCatalogo(QString::fromUtf8(c.cNome)).toStdString(), c.cChiave);
}

TEST_F(AnagraficaAzienda, SediEPersoneAttraversoLeGriglie)
{
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    // The tick is left off on purpose: the only seat must become the postal address anyway.
    AggiungiSede(f, "0", "Via Roma 1", "20100", "Milano", "MI", false);
    // The only seat is the postal address even unticked.
    EXPECT_EQ(Cella(f, 1, 0, 9), "Sì");
    // The address cell is "street\r\nCAP - town (province)" when every part is given.
    EXPECT_EQ(Cella(f, 1, 0, 1), "Via Roma 1\r\n20100 - Milano (MI)");
    // A blank type and a blank town are given, and the tick is set, so this seat takes the postal
    // address from the first one.
    AggiungiSede(f, "", "Via Po 2", "10100", "", "TO", true);
    // Card rule: one blank before the bracketed province when the town is missing.
    EXPECT_EQ(Cella(f, 1, 1, 1), "Via Po 2\r\n10100 (TO)");
    // Only one seat may be the postal address: ticking the second clears the first.
    EXPECT_EQ(Cella(f, 1, 0, 9), "No");
    EXPECT_EQ(Cella(f, 1, 1, 9), "Sì");
    // An unknown seat type keeps the internal card open.
    AggiungiSede(f, "99", "Via Nuova", "", "", "", false);
    // The grid still holds two rows, so the seat with type 99 was not added.
    EXPECT_EQ(f->kxExplorerBar1()->OperazioneInterna(), 2);
    EXPECT_EQ(f->grdInput(1)->NumeroRighe(), 2);
    // The internal card is cancelled before the test moves on to the persons card.
    f->kxExplorerBar1()->ButtonANNULLA()->click();

    f->kxExplorerBar1()->ImpostaSchedaInput(2);
    f->kxExplorerBar1()->cmdGrid_Click(0);
    Scrivi(f, "txtMansione", "1");
    Scrivi(f, "txtCognome", "Rossi");
    Scrivi(f, "txtNome", "Anna");
    // An empty birth date is expected to be stored as NULL, shown by Righe as <null>.
    Scrivi(f, "txtDataNascita", "");
    Scrivi(f, "txtRecapiti", "333 1234567");
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(f->grdInput(2)->NumeroRighe(), 1);
    // Column 1 of the persons grid shows the surname, then the name.
    EXPECT_EQ(Cella(f, 2, 0, 1), "Rossi Anna");

    // Confirming on the main card (0) saves the whole form, seats and persons included.
    f->kxExplorerBar1()->ImpostaSchedaInput(0);
    f->kxExplorerBar1()->Conferma();
    EXPECT_TRUE(messaggi.Testi().filter("Errore").isEmpty()) << messaggi.Testi().join(" / ").toStdString();
    // The seat typed with a blank type is expected to be stored with type 255, and RecapitoPostale
    // as false or true.
    EXPECT_EQ(Righe("dbEsercizio", "SELECT TipoSede, Indirizzo, CAP, Comune, Provincia, RecapitoPostale FROM DatiDittaSedi"),
              QStringList({"0|Via Roma 1|20100|Milano|MI|false", "255|Via Po 2|10100||TO|true"}));
    EXPECT_EQ(Righe("dbEsercizio", "SELECT Tipo, Cognome, Nome, DataNascita, Telefono FROM DatiDittaPersone"),
              QStringList({"1|Rossi|Anna|<null>|333 1234567"}));

    // Reloaded: the seat without a type last, its town line as the table's query gives it.
    auto* g = Apri<frmAziendaDatiAnagrafici>();
    ASSERT_EQ(g->grdInput(1)->NumeroRighe(), 2);
    EXPECT_EQ(Cella(g, 1, 0, 0), "0");
    EXPECT_EQ(Cella(g, 1, 0, 1), "Via Roma 1\r\n20100 - Milano (MI)");
    // Type 255 shows as a blank cell after the reload.
    EXPECT_EQ(Cella(g, 1, 1, 0), "");
    EXPECT_EQ(Cella(g, 1, 1, 1), "Via Po 2\r\n10100 -  (TO)");
    EXPECT_EQ(Cella(g, 2, 0, 1), "Rossi Anna");
}

// Keys go to the widget that has the focus, as the user's typing does.
void Digita(const QString& c)
{
    // One KeyPress per character, with text but no key code and no release. The focus is read
    // again for each key, because a key can move it.
    for (const QChar ch : c) {
        QWidget* w = QApplication::focusWidget();
        // A fatal assertion here leaves only this function, not the test that called it.
        ASSERT_NE(w, nullptr) << "nessun campo ha il fuoco";
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &k);
    }
}

// Sends a single key code with no text, as for F2, to the focused widget.
void Tasto(int nTasto)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "nessun campo ha il fuoco";
    QKeyEvent k(QEvent::KeyPress, nTasto, Qt::NoModifier);
    QApplication::sendEvent(w, &k);
}

// F2 on the type of seat, a kind chosen in its list: the typing that follows fills the next
// field of the card. A seat or a person with nothing but its type is refused and never stored.
TEST_F(AnagraficaAzienda, DopoLaSceltaConF2LaDigitazioneVaNelCampoSeguente)
{
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    // The form is made the active window so that focusWidget() reports the controls focused in it.
    QApplication::setActiveWindow(f);
    // The search list is driven by this callback instead of a user: it waits for the document to
    // load, moves to record 2 and confirms.
    kxExplorerBar::ImpostaEsecutoreRicerca([](QWidget* w) {
        auto* p = static_cast<frmTipoElenco*>(w);
        p->kxExplorerBar1()->DocumentoCompletato();
        ASSERT_TRUE(p->kxExplorerBar1()->PosizionaRecord(2));   // "1 Indirizzo fiscale"
        p->kxExplorerBar1()->Conferma();
    });
    f->kxExplorerBar1()->ImpostaSchedaInput(1);
    f->kxExplorerBar1()->cmdGrid_Click(0);
    // F2 with the focus on the seat type opens the kinds list through the callback above.
    f->Controllo("txtTipoSede")->setFocus();
    Tasto(Qt::Key_F2);
    Digita("Via Roma 1");
    // The chosen code fills the type field, and its description fills the label next to it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->Controllo("txtTipoSede"))->text(), "1");
    EXPECT_EQ(f->findChild<QLabel*>("etcLabel_35")->text(), "Indirizzo fiscale");
    // TestiTagliati must list no clipped text for the label showing the description.
    EXPECT_EQ(qvtest::TestiTagliati(f).filter("etcLabel_35"), QStringList());
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->Controllo("txtIndirizzo"))->text(), "Via Roma 1");
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(f->grdInput(1)->NumeroRighe(), 1);
    // With no CAP or town given, the second line of the address cell is empty after "\r\n".
    EXPECT_EQ(Cella(f, 1, 0, 1), "Via Roma 1\r\n");

    // Closed without a choice: the typing stays in the code field.
    kxExplorerBar::ImpostaEsecutoreRicerca([](QWidget* w) {
        auto* p = static_cast<frmTipoElenco*>(w);
        p->kxExplorerBar1()->DocumentoCompletato();
        p->kxExplorerBar1()->ButtonANNULLA()->click();
    });
    // The seats card is still selected, so only the internal card is opened again.
    f->kxExplorerBar1()->cmdGrid_Click(0);
    f->Controllo("txtTipoSede")->setFocus();
    Tasto(Qt::Key_F2);
    Digita("2");
    // With the list cancelled the focus stays on the type field, so the typed "2" lands there.
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->Controllo("txtTipoSede"))->text(), "2");

    // Only the type: refused, the card stays open on the address.
    f->kxExplorerBar1()->Conferma();
    // Exactly one refusal is expected, naming the address as the missing field.
    EXPECT_EQ(messaggi.Testi().filter("Indicare almeno l'indirizzo della sede.").size(), 1)
        << messaggi.Testi().join(" / ").toStdString();
    // The grid still holds the first seat only, and the card waits on the address field.
    EXPECT_EQ(f->kxExplorerBar1()->OperazioneInterna(), 2);
    EXPECT_EQ(f->grdInput(1)->NumeroRighe(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->Controllo("txtIndirizzo"));
    f->kxExplorerBar1()->ButtonANNULLA()->click();

    // On the persons card, a person with only its role is refused in the same way.
    f->kxExplorerBar1()->ImpostaSchedaInput(2);
    f->kxExplorerBar1()->cmdGrid_Click(0);
    Scrivi(f, "txtMansione", "1");
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Testi().filter("Indicare almeno il cognome del responsabile.").size(), 1);
    EXPECT_EQ(f->grdInput(2)->NumeroRighe(), 0);
    f->kxExplorerBar1()->ButtonANNULLA()->click();

    // Empty rows a grid may still hold are not stored.
    f->grdInput(2)->AggiungiRiga(1);
    f->kxExplorerBar1()->ImpostaSchedaInput(0);
    f->kxExplorerBar1()->Conferma();
    // Only the seat confirmed earlier is stored; the blank persons row leaves the table empty.
    EXPECT_EQ(Righe("dbEsercizio", "SELECT TipoSede, Indirizzo FROM DatiDittaSedi"), QStringList({"1|Via Roma 1"}));
    EXPECT_EQ(Righe("dbEsercizio", "SELECT count(*) FROM DatiDittaPersone"), QStringList({"0"}));
}

// Each button shown with the seats card has a letter of its own (Alt+A is Annulla, Alt+I
// Aggiungi), on the card and with its internal card open.
TEST_F(AnagraficaAzienda, NellaSchedaSediOgniPulsanteHaLaSuaLettera)
{
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    f->kxExplorerBar1()->ImpostaSchedaInput(1);
    EXPECT_EQ(qvtest::LettereDoppie(f), QStringList());
    f->kxExplorerBar1()->cmdGrid_Click(0);
    // The second check has meaning only with the internal card really open, so the test stops here
    // otherwise.
    ASSERT_NE(f->kxExplorerBar1()->OperazioneInterna(), 0);
    EXPECT_EQ(qvtest::LettereDoppie(f), QStringList());
}

TEST_F(AnagraficaAzienda, TrecentoRigheSalvateInOrdine)
{
    // The recursive CTE yields i from 0 to 299, that is 300 numbers.
    const QString cNumeri = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) ";
    // printf('%03d') pads the numbers, so the addresses run from "Via 000" to "Via 299" and sort
    // in the order they were made.
    Anno("2015", cNumeri + "INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, RecapitoPostale) "
                           "SELECT 2, 'Via ' || printf('%03d', i), 0 FROM n");
    Anno("2015", cNumeri + "INSERT INTO DatiDittaPersone (Tipo, Cognome) SELECT 2, 'P' || printf('%03d', i) FROM n");
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    ASSERT_EQ(f->grdInput(1)->NumeroRighe(), 300);
    ASSERT_EQ(f->grdInput(2)->NumeroRighe(), 300);
    f->kxExplorerBar1()->Conferma();
    // Ordering by rowid checks that the save wrote the rows in grid order, not just the right set.
    const QStringList sedi = Righe("dbEsercizio", "SELECT Indirizzo FROM DatiDittaSedi ORDER BY rowid");
    const QStringList persone = Righe("dbEsercizio", "SELECT Cognome FROM DatiDittaPersone ORDER BY rowid");
    ASSERT_EQ(sedi.size(), 300);
    ASSERT_EQ(persone.size(), 300);
    EXPECT_EQ(sedi.first(), "Via 000");
    EXPECT_EQ(sedi.last(), "Via 299");
    EXPECT_EQ(persone.last(), "P299");
}

TEST_F(AnagraficaAzienda, SalvataggioFallitoLasciaLaSchedaEIDati)
{
    auto* f = Apri<frmAziendaDatiAnagrafici>();
    // The seat is confirmed on the card before the failure, so the save has grid rows to write.
    AggiungiSede(f, "1", "Via Roma 1", "20100", "Milano", "MI", true);
    // The persons' table is gone: the save cannot finish.
    EseguiSQL("dbEsercizio", "DROP TABLE DatiDittaPersone");
    // Back on the main card, a name change is made that the failed save must not keep.
    f->kxExplorerBar1()->ImpostaSchedaInput(0);
    f->txtDenominazione()->setText("Gamma");
    f->kxExplorerBar1()->Conferma();
    // Exactly one message is expected, the save error with its detail in brackets.
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Mostrati()[0].cMessaggio.startsWith("Errore nel salvataggio dei dati ("))
        << messaggi.Mostrati()[0].cMessaggio.toStdString();
    // The form stays open with the user's edits: the new name and the seat row.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtDenominazione()->text(), "Gamma");
    EXPECT_EQ(f->grdInput(1)->NumeroRighe(), 1);
    // Neither the name nor the seat reached the database, and the company in line keeps its old
    // description.
    EXPECT_EQ(Righe("dbEsercizio", "SELECT RagioneSociale FROM DatiDitta"), QStringList({"Alfa"}));
    EXPECT_TRUE(Righe("dbEsercizio", "SELECT * FROM DatiDittaSedi").isEmpty());
    EXPECT_EQ(DittaInLinea().cDittaDescrizione, "Alfa");
}

// Each case gives the flags before, the row changed, its tick and the flags expected after.
TEST(RecapitoPostale, RegoleDelleSedi)
{
    const struct {
        QList<bool> prima;
        int nRiga;
        bool lSpuntato;
        QList<bool> dopo;
    } casi[] = {
        {{false}, 0, false, {true}},
        {{true, false, false}, 2, true, {false, false, true}},
        {{true, false}, 0, false, {false, false}},
        {{false, true}, 0, false, {false, true}},
    };
    for (const auto& c : casi) {
        QList<bool> a = c.prima;
        ApplicaRecapito(a, c.nRiga, c.lSpuntato);
        EXPECT_EQ(a, c.dopo);
    }
    // With no seat ticked, RiparaRecapito ticks the first; an empty list stays empty.
    QList<bool> a{false, false};
    RiparaRecapito(a);
    EXPECT_EQ(a, QList<bool>({true, false}));
    QList<bool> vuoto;
    RiparaRecapito(vuoto);
    EXPECT_TRUE(vuoto.isEmpty());
}
