// The company and year forms driven offscreen on a data folder with two companies: the company
// and year lists with the company they leave in line, their keys, the confirmations of the
// deletions, the new company and the new year.
#include "supporto_aziende.h"

#include "companies/frmApriAzienda.h"
#include "companies/frmApriEsercizio.h"
#include "companies/frmEliminaAzienda.h"
#include "companies/frmEliminaEsercizio.h"
#include "companies/frmNuovaAzienda.h"
#include "companies/frmNuovoEsercizio.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxPannelloMenu.h"
#include "shell/kxComandi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace qv;
using namespace qvtest;

namespace {

class FormDitte : public DueAziende {
protected:
    void SetUp() override
    {
        DueAziende::SetUp();
        // The program folders point into the test's temporary folder.
        const QString cProgramma = cartella.Percorso() + QStringLiteral("prog/");
        for (int n : {pProgramma, pProgrammaModelli, pProgrammaFile})
            Percorso(n, cProgramma);
        // The forms a list opens when it closes are recorded, not made.
        for (const char* c : {"frmApriEsercizio", "frmNuovoEsercizio"}) {
            // The factory only records the form's name in comandi and returns nullptr, so the
            // lists can be checked without building the next form.
            RegistraForm(QLatin1String(c), [this, c](QWidget*) {
                comandi << QLatin1String(c);
                return nullptr;
            });
            // After the test the registration is reset to an empty factory.
            ripristini.Dopo([c] { RegistraForm(QLatin1String(c), {}); });
        }
    }
    void TearDown() override
    {
        // The QPointers are null for forms already deleted, such as those deleted inside a test,
        // so each form is deleted at most once.
        for (const QPointer<QWidget>& f : std::as_const(m_form))
            delete f.data();
        // Deferred deletions are flushed before the company is closed and the fixture tears down
        // the folder.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChiudiDittaInLinea(true);
        DueAziende::TearDown();
    }

    // A form made, not yet shown.
    template <typename F>
    F* Nuovo()
    {
        // Each form is recorded in m_form, so TearDown deletes it.
        auto* f = new F;
        m_form << f;
        return f;
    }
    // The form shown offscreen with its page read.
    template <typename F>
    F* Apri()
    {
        F* f = Nuovo<F>();
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }

    // Confirms the list's row of that Id (0: the list's current row).
    static void Scegli(qv::FormAziende* f, long nId)
    {
        // An Id of 0 skips positioning, and Conferma takes the current row. A failed positioning
        // returns before confirming.
        if (nId) {
            ASSERT_TRUE(f->kxExplorerBar1()->PosizionaRecord(nId));
        }
        f->kxExplorerBar1()->Conferma();
    }

    long IdAzienda(const char* cCodice) const
    {
        return Studio(("SELECT ID FROM ElencoAziende WHERE trim(Codice) = '" + QByteArray(cCodice) + "'").constData()).toLong();
    }

    static void Tasto(QWidget* w, int nTasto)
    {
        // A key press with no modifiers, delivered synchronously to the widget.
        QKeyEvent k(QEvent::KeyPress, nTasto, Qt::NoModifier);
        QApplication::sendEvent(w, &k);
    }

    // The company in line as "code/year", with "+" when its databases are open.
    static QString Stato()
    {
        const DittaInLineaRecord& d = DittaInLinea();
        // "<nessuna>" when no company is in line.
        if (!d.InLinea())
            return QStringLiteral("<nessuna>");
        return d.cDittaCodice + u'/' + d.cEsercizioCodice + (DatabaseAperto(DB_ESERCIZIO) ? QStringLiteral("+") : QString());
    }

    // The names of the forms that the lists asked to open, in order.
    QStringList comandi;

private:
    QList<QPointer<QWidget>> m_form;
};


// The year list's action after the company list: close it, confirm a row, or leave it by
// the page command for a new year.
enum class Esercizi { Chiudi, Primo, Anno2013, NuovoEsercizio };

// One path through the two lists, with the states expected after each.
struct Cammino {
    const char* cNome;
    const char* cAzienda;      // confirmed in the company list
    Esercizi azione;
    const char* cDopoAziende;  // in line once the company list has closed
    const char* cFine;         // in line once the year list has closed
};

// Choosing another company puts it in line on its own year 2023 with its databases closed (no
// "+"). The year list then decides. Closing that list leaves no company in line, while choosing
// BETA's first row, 2014, opens it.
const Cammino PERCORSI[] = {
    {"stessa azienda, lista anni chiusa", "ALFA", Esercizi::Chiudi, "ALFA/2014+", "ALFA/2014+"},
    {"stessa azienda, altro anno", "ALFA", Esercizi::Anno2013, "ALFA/2014+", "ALFA/2013+"},
    {"altra azienda, lista anni chiusa", "BETA", Esercizi::Chiudi, "BETA/2023", "<nessuna>"},
    {"altra azienda con un solo anno", "BETA", Esercizi::Primo, "BETA/2023", "BETA/2014+"},
    {"altra azienda, nuovo esercizio", "BETA", Esercizi::NuovoEsercizio, "BETA/2023", "BETA/2023"},
};

} // namespace

TEST_F(FormDitte, LeListeLascianoInLineaLaDittaAttesa)
{
    for (const Cammino& p : PERCORSI) {
        SCOPED_TRACE(p.cNome);
        InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
        comandi.clear();
        // The bar is cleared, so the check at the end sees only what this path wrote.
        principale.barra.clear();

        QPointer<frmApriAzienda> aziende = Apri<frmApriAzienda>();
        EXPECT_EQ(aziende->windowTitle(), "Apri azienda");
        Scegli(aziende, IdAzienda(p.cAzienda));
        EXPECT_FALSE(aziende->isVisible());
        EXPECT_EQ(Stato(), p.cDopoAziende);
        // The request to open the year list is posted, so it reaches comandi only after the posted
        // events are run.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(comandi, QStringList({"frmApriEsercizio"}));

        QPointer<frmApriEsercizio> anni = Apri<frmApriEsercizio>();
        EXPECT_EQ(anni->windowTitle(), "Apri esercizio");
        switch (p.azione) {
        case Esercizi::Chiudi:
            anni->kxExplorerBar1()->ButtonANNULLA()->click();
            break;
        case Esercizi::Primo:
            Scegli(anni, 0);
            break;
        case Esercizi::Anno2013: {
            const long nId = Valore("ALFA/DatiGenerali.MDB", "SELECT ID FROM ElencoEsercizi WHERE Codice = '2013'").toLong();
            // The list shows the year with its dates.
            ASSERT_TRUE(anni->kxExplorerBar1()->PosizionaRecord(nId));
            const kxElenco* elenco = anni->kxExplorerBar1()->ElencoDati();
            QStringList riga;
            // The first three columns of the current row are the code, the start and the end.
            for (int i = 0; i < 3; ++i)
                riga << elenco->Modello()->Testo(elenco->RigaCorrente(), i);
            EXPECT_EQ(riga, QStringList({"2013", "01/01/2013", "31/12/2013"}));
            Scegli(anni, nId);
            break;
        }
        case Esercizi::NuovoEsercizio:
            // Setting this title runs the page command for a new year.
            anni->kxExplorerBar1()->HTMLMenu()->ImpostaTitolo(QStringLiteral("#MNU:NuovoEsercizio"));
            break;
        }
        QCoreApplication::sendPostedEvents();
        // "!anni" allows for the year list having been deleted when it closed.
        EXPECT_TRUE(!anni || !anni->isVisible());
        EXPECT_EQ(Stato(), p.cFine);
        if (p.azione == Esercizi::NuovoEsercizio) {
            EXPECT_EQ(comandi.last(), "frmNuovoEsercizio");
        }
        if (QString::fromLatin1(p.cFine) == "<nessuna>") {
            // With no company in line, the bar's last entry says so.
            EXPECT_EQ(principale.barra.value(principale.barra.size() - 1), "<nessuna>");
        }
        // Each path ends closed and with its forms deleted, so the next path starts from ALFA/2014
        // again.
        ChiudiDittaInLinea(true);
        delete aziende.data();
        delete anni.data();
    }
}

TEST_F(FormDitte, ListaAnniVuotaNonFaNulla)
{
    // BETA loses every listed year.
    Esegui(QStringLiteral("BETA"), QStringLiteral("DatiGenerali"), QStringLiteral("DELETE FROM ElencoEsercizi"));
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    Scegli(Apri<frmApriAzienda>(), IdAzienda("BETA"));
    auto* anni = Apri<frmApriEsercizio>();
    // Confirming an empty year list does nothing. The form stays open, and BETA stays in line with
    // its databases closed.
    Scegli(anni, 0);
    EXPECT_TRUE(anni->isVisible());
    EXPECT_EQ(Stato(), "BETA/2023");
}

TEST_F(FormDitte, ComeSceltaDaUnAltroCampoNonCambiaLaDittaInLinea)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    bool lRicerca = false;
    // The replaced search executor drives the picker: it records the search mode and confirms
    // BETA.
    ripristini.Sostituisci(kxExplorerBar::ImpostaEsecutoreRicerca, [&](QWidget* w) {
        auto* f = static_cast<frmApriAzienda*>(w);
        f->kxExplorerBar1()->DocumentoCompletato();
        lRicerca = f->kxExplorerBar1()->ModalitaRicerca();
        Scegli(f, IdAzienda("BETA"));
    });
    QLineEdit txtAzienda;
    auto* picker = Nuovo<frmApriAzienda>();
    // Used as a picker for a field, the list returns BETA's Id and writes the code into the field.
    // The company in line does not change, and no year list is requested.
    EXPECT_EQ(picker->kxExplorerBar1()->Ricerca(1, &txtAzienda), IdAzienda("BETA"));
    EXPECT_TRUE(lRicerca);
    EXPECT_EQ(txtAzienda.text(), "BETA");
    EXPECT_EQ(Stato(), "ALFA/2014+");
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(comandi.isEmpty());

    // The form's own choice ignores a row handed back to a caller.
    bool lCancel = false;
    QString cMenu;
    auto* f = Apri<frmApriAzienda>();
    ASSERT_TRUE(f->kxExplorerBar1()->PosizionaRecord(IdAzienda("BETA")));
    // ElencoSeleziona, the form's own choice, puts the selected BETA in line and returns
    // "ApriEsercizio" in cMenu.
    f->ElencoSeleziona(lCancel, cMenu);
    EXPECT_EQ(Stato(), "BETA/2023");
    EXPECT_EQ(cMenu, "ApriEsercizio");
}

// F11 on the company list: the catalogue is read again from the folders and the remembered
// company comes back in line on the previous calendar year, or on the year it had when that
// year has no database.
TEST_F(FormDitte, F11RicostruisceIlCatalogoERimetteInLineaLaDitta)
{
    struct Caso {
        const char* cNome;
        int nAnnoOggi;
        const char* cPrima;   // year of ALFA in line, "" none
        const char* cDopo;
        bool lMessaggio;
    } casi[] = {
        {"anno precedente presente", 2015, "2013", "ALFA/2014+", false},
        {"anno precedente assente", 2024, "2013", "ALFA/2013+", false},
        {"nessuna ditta in linea", 2024, "", "<nessuna>", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        // The clock is set to 1 March of the case's year. The previous calendar year is the year
        // before that: 2015 gives 2014, which ALFA has, while 2024 gives 2023, which it lacks.
        orologio.Imposta(QDateTime(QDate(c.nAnnoOggi, 3, 1), QTime(9, 0)));
        ChiudiDittaInLinea(true);
        if (*c.cPrima)
            InLinea(QStringLiteral("ALFA"), QLatin1String(c.cPrima));
        auto* f = Apri<frmApriAzienda>();
        // The catalogue is emptied, so only a rebuild from the folders can bring back ALFA and
        // BETA.
        EseguiSQL(DB_DATI_STUDIO, QStringLiteral("DELETE FROM ElencoAziende"));
        const int n = messaggi.Quanti();
        // F11 goes to the grid of the list.
        Tasto(f->dbgElenco(), Qt::Key_F11);
        EXPECT_EQ(Studio("SELECT group_concat(trim(Codice)) FROM (SELECT Codice FROM ElencoAziende ORDER BY Codice)"), "ALFA,BETA");
        // The list is read again with the rebuilt two rows.
        EXPECT_EQ(f->kxExplorerBar1()->ElencoDati()->Righe()->RecordCount(), 2);
        EXPECT_EQ(Stato(), c.cDopo);
        // The success message appears only when no company was in line.
        EXPECT_EQ(messaggi.Testi().mid(n).contains("Operazione eseguita con successo!"), c.lMessaggio);
        EXPECT_EQ(attesa.Messaggi().contains("Attendere prego, creazione elenchi in corso..."), true);
        EXPECT_TRUE(f->isVisible());
    }
}

// F12 on the company list restores the copies of the selected company around the company in line.
TEST_F(FormDitte, F12RipristinaLeCopieDellaDittaSelezionata)
{
    const QString c = cDit + "ALFA/";
    // For both files, a marker table is created and copied to a .bak backup with a fixed date. The
    // live marker is then changed to "attuale", so a restore is visible as "copia".
    for (const QString& a : {QStringLiteral("DatiGenerali"), QStringLiteral("Esercizio2014")}) {
        Esegui("ALFA", a, "CREATE TABLE Segno (Testo TEXT)");
        Esegui("ALFA", a, "INSERT INTO Segno VALUES ('copia')");
        ASSERT_TRUE(QFile::copy(RisolviPercorso(c + a + ".MDB"), c + a + ".bak"));
        ImpostaDataFile(c + a + ".bak", QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        Esegui("ALFA", a, "UPDATE Segno SET Testo = 'attuale'");
    }
    // BETA is in line while ALFA's backups are restored.
    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    auto* f = Apri<frmApriAzienda>();
    ASSERT_TRUE(f->kxExplorerBar1()->PosizionaRecord(IdAzienda("ALFA")));

    // No: nothing changes.
    messaggi.Aggiungi(mrNO);
    Tasto(f->dbgElenco(), Qt::Key_F12);
    EXPECT_EQ(Valore("ALFA/DatiGenerali.MDB", "SELECT Testo FROM Segno"), "attuale");
    // The question names the selected company, ALFA, with its name.
    EXPECT_EQ(Messaggi().last(),
              "AVVERTIMENTO!!! Si è sicuri di voler ripristinare l'ultimo backup automatico della ditta ALFA Alfa & C. s.n.c. ? ");

    messaggi.Aggiungi(mrSI);
    Tasto(f->dbgElenco(), Qt::Key_F12);
    EXPECT_EQ(Valore("ALFA/DatiGenerali.MDB", "SELECT Testo FROM Segno"), "copia");
    EXPECT_EQ(Valore("ALFA/Esercizio2014.MDB", "SELECT Testo FROM Segno"), "copia");
    // BETA is back in line with its databases open.
    EXPECT_EQ(Stato(), "BETA/2014+");
    // Only the two questions were shown, with no message of success.
    EXPECT_EQ(Messaggi().size(), 2);

    // An empty list: neither key nor the delete command does anything.
    EseguiSQL(DB_DATI_STUDIO, QStringLiteral("DELETE FROM ElencoAziende"));
    // The emptied catalogue is read again, so the list has no row.
    f->kxExplorerBar1()->RileggeDatabase();
    Tasto(f->dbgElenco(), Qt::Key_F12);
    f->kxExplorerBar1()->HTMLMenu()->ImpostaTitolo(QStringLiteral("#CMD:EliminaAzienda"));
    // The message count is still 2, and ALFA's folder is still there.
    EXPECT_EQ(Messaggi().size(), 2);
    EXPECT_TRUE(QFileInfo(cDit + "ALFA").isDir());
}

TEST_F(FormDitte, EliminaAziendaRifiutaUnCodiceDiConfermaErrato)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    auto* f = Apri<frmEliminaAzienda>();
    EXPECT_EQ(f->windowTitle(), "Elimina azienda");
    // Wrong codes, including an empty one, are each refused with the same message. The form stays
    // open, and ALFA stays in line.
    for (const char* cErrato : {"12345", "5316", ""}) {
        SCOPED_TRACE(cErrato);
        f->txtDescrizione()->setText(QLatin1String(cErrato));
        const int n = messaggi.Quanti();
        f->kxExplorerBar1()->Conferma();
        EXPECT_EQ(messaggi.Testi().mid(n),
                  QStringList({"Eliminazione azienda NON effettuata: la denominazione inserita non coincide!"}));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(QFileInfo(cDit + "ALFA").isDir());
        EXPECT_EQ(Stato(), "ALFA/2014+");
    }
    // The name instead of the code: refused by the field itself.
    f->txtDescrizione()->setText(QStringLiteral("Alfa & C. s.n.c."));
    // The name is refused too: the form stays, and the folder is kept.
    f->kxExplorerBar1()->Conferma();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(QFileInfo(cDit + "ALFA").isDir());

    // The accepted value closes the form. The company folder becomes ALFA.BAK, and no company is
    // in line.
    f->txtDescrizione()->setText(QStringLiteral("53169"));
    f->kxExplorerBar1()->Conferma();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(QFileInfo::exists(cDit + "ALFA"));
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "ALFA.BAK/Esercizio2014.MDB")).isFile());
    EXPECT_EQ(Stato(), "<nessuna>");
    EXPECT_EQ(Messaggi().last(), "Azienda ALFA - Alfa & C. s.n.c. eliminata con successo!");
}

// The page command of the company list deletes the selected company, not the one in line.
TEST_F(FormDitte, EliminaDallElencoLaDittaSelezionata)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    auto* f = Apri<frmApriAzienda>();
    ASSERT_TRUE(f->kxExplorerBar1()->PosizionaRecord(IdAzienda("BETA")));
    QString cCodice;
    // The timer runs only when events are processed. cCodice is set by the time the command
    // returns, so the delete form opened by the command handles events before it. The timer
    // confirms that form with the accepted value.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<frmEliminaAzienda*>(w); e && e->isVisible()) {
                cCodice = e->cCodice;
                e->kxExplorerBar1()->DocumentoCompletato();
                e->txtDescrizione()->setText(QStringLiteral("53169"));
                e->kxExplorerBar1()->Conferma();
            }
        }
    });
    f->kxExplorerBar1()->HTMLMenu()->ImpostaTitolo(QStringLiteral("#CMD:EliminaAzienda"));
    EXPECT_EQ(cCodice, "BETA");
    // BETA is set aside as BETA.BAK. ALFA stays in line, and the list is left with one row.
    EXPECT_TRUE(QFileInfo(cDit + "BETA.BAK").isDir());
    EXPECT_EQ(Stato(), "ALFA/2014+");
    EXPECT_EQ(f->kxExplorerBar1()->ElencoDati()->Righe()->RecordCount(), 1);
}

TEST_F(FormDitte, EliminaEsercizioChiedeIlCodiceEsatto)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    auto* f = Apri<frmEliminaEsercizio>();
    QStringList voci;
    for (int i = 0; i < f->cmbEsercizio()->count(); ++i)
        voci << f->cmbEsercizio()->itemText(i);
    // The first item is the prompt, and the years follow in order.
    EXPECT_EQ(voci, QStringList({"Seleziona l'esercizio", "2013", "2014"}));

    // The year in line cannot be chosen.
    f->cmbEsercizio()->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // choice would.
    emit f->cmbEsercizio()->activated(2);
    EXPECT_EQ(Messaggi().last(), "Impossibile eliminare l'esercizio in linea!");
    // Choosing the year in line is refused, and the combo returns to the prompt.
    EXPECT_EQ(f->cmbEsercizio()->currentIndex(), 0);

    f->kxExplorerBar1()->Conferma();
    // Confirming with the prompt selected asks for a year.
    EXPECT_EQ(Messaggi().last(), "È necessario selezionare un esercizio!");

    f->cmbEsercizio()->setCurrentIndex(1);
    emit f->cmbEsercizio()->activated(1);
    EXPECT_TRUE(f->etcLabel1()->isVisibleTo(f));
    // The typed code must match exactly. The year in line, a prefix, a suffixed code and an empty
    // text are all refused, and the file stays.
    for (const char* cErrato : {"2014", "201", "2013A", ""}) {
        SCOPED_TRACE(cErrato);
        f->txtEsercizio()->setText(QLatin1String(cErrato));
        f->kxExplorerBar1()->Conferma();
        EXPECT_EQ(Messaggi().last(), "Eliminazione esercizio NON effettuata: la denominazione inserita non coincide!");
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "ALFA/Esercizio2013.MDB")).isFile());
    }
    f->txtEsercizio()->setText(QStringLiteral("2013"));
    f->kxExplorerBar1()->Conferma();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Messaggi().last(), "Esercizio 2013 eliminato con successo!");
    // A year never opened: its database is set aside all the same.
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "ALFA/Documenti2013.BAK/Esercizio2013.MDB")).isFile());
    // The deleted year leaves the list, while ALFA/2014 stays in line.
    EXPECT_EQ(Valore("ALFA/DatiGenerali.MDB", "SELECT group_concat(Codice) FROM ElencoEsercizi"), "2014");
    EXPECT_EQ(Stato(), "ALFA/2014+");
}

TEST_F(FormDitte, NuovaAziendaDalSuoForm)
{
    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    auto* f = Apri<frmNuovaAzienda>();
    f->txtSigla()->setText(QStringLiteral("ab-1 2"));
    // The code field upper-cases and drops any non-alphanumeric character: "ab-1 2" becomes
    // "AB12".
    EXPECT_EQ(f->txtSigla()->text(), "AB12");
    f->txtRagioneSociale()->setText(QStringLiteral("Gamma S.r.l."));
    f->txtInizioEsercizio()->setText(QStringLiteral("01/07/2014"));
    f->txtFineEsercizio()->setText(QStringLiteral("30/06/2015"));
    // Unticked: the company is created but not put in line, so BETA stays.
    f->chkAzienda()->setChecked(false);
    f->kxExplorerBar1()->Conferma();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Messaggi().last(), "Azienda AB12 - Gamma S.r.l. creata con successo!");
    // The first year's file is named after the calendar year of its end date, 30/06/2015.
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "AB12/Esercizio2015.MDB")).isFile());
    EXPECT_EQ(Studio("SELECT Descrizione FROM ElencoAziende WHERE trim(Codice) = 'AB12'"), "Gamma S.r.l.");
    EXPECT_EQ(Stato(), "BETA/2014+");

    // Ticked: the new company goes in line. Enter in a field confirms, as OK does.
    auto* g = Apri<frmNuovaAzienda>();
    EXPECT_TRUE(g->chkAzienda()->isChecked());
    g->txtSigla()->setText(QStringLiteral("123"));
    g->txtRagioneSociale()->setText(QStringLiteral("Delta"));
    g->txtInizioEsercizio()->setText(QStringLiteral("01/01/2014"));
    g->txtFineEsercizio()->setText(QStringLiteral("31/12/2014"));
    // The window is activated and the field focused, so Return reaches the field as it would from
    // the keyboard.
    QApplication::setActiveWindow(g);
    g->txtRagioneSociale()->setFocus();
    Tasto(g->txtRagioneSociale(), Qt::Key_Return);
    // Return created the company and put it in line on 2014, since the year ends 31/12/2014.
    EXPECT_EQ(Stato(), "123/2014+");
    EXPECT_EQ(Messaggi().last(), "Azienda 123 - Delta creata con successo!");
}

// A code that exists keeps the form open with what was typed; a creation that fails leaves
// the data folder as it was, says so once, and closes the form.
TEST_F(FormDitte, NuovaAziendaRifiutataONonRiuscita)
{
    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    const auto prima = Istantanea();
    auto* f = Apri<frmNuovaAzienda>();
    auto scrivi = [&](const char* cSigla) {
        f->txtSigla()->setText(QLatin1String(cSigla));
        f->txtRagioneSociale()->setText(QStringLiteral("Gamma"));
        f->txtInizioEsercizio()->setText(QStringLiteral("01/01/2014"));
        f->txtFineEsercizio()->setText(QStringLiteral("31/12/2014"));
    };
    // The field upper-cases "alfa", so it matches the existing ALFA. The form keeps what was
    // typed.
    scrivi("alfa");
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(Messaggi().last(), "Sigla azienda già esistente!");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtRagioneSociale()->text(), "Gamma");

    // The catalogue step fails: a single message, the form closes, and the snapshot matches.
    GuastoA("CreaAzienda.Catalogo");
    scrivi("GAMMA");
    const int n = messaggi.Quanti();
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), n + 1);
    EXPECT_TRUE(Messaggi().last().startsWith("Creazione azienda NON effettuata"));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Stato(), "BETA/2014+");
}

TEST_F(FormDitte, NuovoEsercizioDalSuoForm)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    auto* f = Apri<frmNuovoEsercizio>();
    // The proposals follow the last year, 2014, and the text lists the existing years separated by
    // CRLF.
    EXPECT_EQ(f->txtInizioEsercizio()->text(), "01/01/2015");
    EXPECT_EQ(f->txtFineEsercizio()->text(), "31/12/2015");
    EXPECT_EQ(f->etcLabel2()->text(),
              "Attualmente sono presenti i seguenti esercizi:\r\ndal 01/01/2013 al 31/12/2013\r\ndal 01/01/2014 al 31/12/2014");
    EXPECT_EQ(f->cCodiceUltimoEsercizio(), "2014");

    // A failure keeps the form with its dates and puts the company back in line.
    const auto prima = Istantanea();
    GuastoA("CreaEsercizio.Elenco");
    f->txtFineEsercizio()->setText(QStringLiteral("30/06/2015"));
    const int n = messaggi.Quanti();
    // The queued No is taken by the carry-forward question, so two messages are shown: the
    // question and the failure.
    messaggi.Aggiungi(mrNO);   // no carry-forward
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), n + 2);
    EXPECT_TRUE(Messaggi().last().startsWith("Creazione esercizio NON effettuata"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtFineEsercizio()->text(), "30/06/2015");
    EXPECT_EQ(Stato(), "ALFA/2014+");
    EXPECT_EQ(Istantanea(), prima);

    // An empty checkpoint handler, so the armed fault no longer fires and the next Conferma
    // succeeds with the same form.
    ImpostaPuntoControllo({});
    messaggi.Aggiungi(mrNO);   // no carry-forward
    f->kxExplorerBar1()->Conferma();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Stato(), "ALFA/2015+");
    EXPECT_TRUE(Messaggi().contains("Esercizio 2015 creato con successo!"));
    // The year is stored with the edited end date.
    EXPECT_EQ(Valore("ALFA/DatiGenerali.MDB", "SELECT group_concat(Codice || '|' || FineEsercizio) FROM ElencoEsercizi WHERE Codice = '2015'"),
              "2015|2015-06-30");
}

// A form the dispatcher shows again after it was closed starts afresh: deleting the company in
// line never reaches the company that was in line the first time.
TEST_F(FormDitte, UnFormRiapertoDalMenuRiparteDaCapo)
{
    // Here the registration builds a real form with its owner.
    RegistraForm(QStringLiteral("frmEliminaAzienda"), [](QWidget* owner) { return new frmEliminaAzienda(owner); });
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    ASSERT_TRUE(MostraForm(QStringLiteral("frmEliminaAzienda")));
    QPointer<frmEliminaAzienda> prima = qobject_cast<frmEliminaAzienda*>(FormCaricato(QStringLiteral("frmEliminaAzienda")));
    ASSERT_TRUE(prima);
    prima->kxExplorerBar1()->DocumentoCompletato();
    EXPECT_EQ(prima->cCodice, "ALFA");
    prima->kxExplorerBar1()->ButtonANNULLA()->click();
    // The cancelled form is really deleted before the next showing, so the dispatcher has to build
    // a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    InLinea(QStringLiteral("BETA"), QStringLiteral("2014"));
    ASSERT_TRUE(MostraForm(QStringLiteral("frmEliminaAzienda")));
    QPointer<frmEliminaAzienda> f = qobject_cast<frmEliminaAzienda*>(FormCaricato(QStringLiteral("frmEliminaAzienda")));
    ASSERT_TRUE(f);
    f->kxExplorerBar1()->DocumentoCompletato();
    // The new form reads the company now in line, BETA. Confirming it deletes BETA and leaves
    // ALFA.
    EXPECT_EQ(f->cCodice, "BETA");
    f->txtDescrizione()->setText(QStringLiteral("53169"));
    f->kxExplorerBar1()->Conferma();
    EXPECT_TRUE(QFileInfo(cDit + "ALFA").isDir());
    EXPECT_TRUE(QFileInfo(cDit + "BETA.BAK").isDir());
    // Cleanup: the form is deleted and the registration reset.
    delete f.data();
    RegistraForm(QStringLiteral("frmEliminaAzienda"), {});
}

// The new year for a company chosen in the company list but not opened yet.
TEST_F(FormDitte, NuovoEsercizioPerLaDittaSceltaNonAperta)
{
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    Scegli(Apri<frmApriAzienda>(), IdAzienda("BETA"));
    // BETA is in line on 2023 without its databases.
    ASSERT_EQ(Stato(), "BETA/2023");
    auto* f = Apri<frmNuovoEsercizio>();
    EXPECT_EQ(f->txtInizioEsercizio()->text(), "01/01/2015");
    // The proposals were read without opening BETA's general data.
    EXPECT_FALSE(DatabaseAperto(DB_DATI_GENERALI));
    // Two answers queued and used in turn by the messages that Conferma raises. The No declines a
    // question.
    messaggi.Aggiungi(mrOK);
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->Conferma();
    // The new year of BETA goes in line with its databases open, and its file exists.
    EXPECT_EQ(Stato(), "BETA/2015+");
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "BETA/Esercizio2015.MDB")).isFile());
}
