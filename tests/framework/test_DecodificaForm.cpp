// The decode rules on real widgets: the entry point of the framework control with a QLabel
// beside a line edit, and a cDataGrid column whose cells are checked by the grid's variant.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "framework/DatoScheda.h"
#include "framework/DatoSchedaQt.h"
#include "framework/cDataGridQt.h"
#include "framework/kxDecodificaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxGriglia.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <sqlite3.h>

using namespace qv;

namespace {

// Builds the test data. Code 99 is absent from TipoSede, so looking it up fails. Aziende uses
// AUTOINCREMENT, so BETA gets Id 2, the value the second test expects the open callback to
// receive.
const char* TABELLE =
    "CREATE TABLE TipoSede (Codice LONG, Descrizione TEXT(80) COLLATE NOCASE);"
    "INSERT INTO TipoSede VALUES (1, 'Sede legale'), (2, 'Sede amministrativa e operativa principale'),"
    " (3, 'Uffici & magazzini');"
    "CREATE TABLE Aziende (Id INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT(16) COLLATE NOCASE);"
    "INSERT INTO Aziende (Codice) VALUES ('ALFA'), ('BETA');";

// Builds a lookup rule as a list: the check kind, the database name opened in SetUp, a statement
// with the @VALORE placeholder, the label (given by object name or as the QLabel itself), and the
// column of the statement whose value is shown.
QVariantList RegolaSede(const QVariant& etichetta)
{
    return {QStringLiteral("VerificaCodice"), QStringLiteral("dbTabelle"),
            QStringLiteral("SELECT Descrizione FROM TipoSede WHERE Codice=@VALORE"), etichetta,
            QStringLiteral("Descrizione")};
}

class DecodificaForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        sqlite3* db = nullptr;
        // sqlite3_open creates the file in the test folder. The tables are written and the handle
        // closed before ApriDatabase, so the framework reads them through its own connection.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(cartella.File("Tabelle.mdb")).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, TABELLE, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_TRUE(ApriDatabase(0, "Tabelle", "dbTabelle", cartella.Percorso()));
    }
    void TearDown() override
    {
        // Decoding must not leave its recordset open. After that check, every database still open
        // is closed so the next test starts clean.
        EXPECT_FALSE(RecordsetAperto(QString::fromLatin1(cRecordsetDecodifica)));
        for (const QString& d : DatabaseAperti())
            ChiudiDatabase(d);
    }
    qvtest::CartellaProva cartella;
};

QColor Sfondo(const QLabel* l) { return l->palette().color(QPalette::Window); }

} // namespace

TEST_F(DecodificaForm, CardFieldRuleDrivesTheLabelBesideIt)
{
    qvtest::RisposteMessaggi risposte;
    QWidget form;
    form.setWindowTitle(QStringLiteral("Dati anagrafici"));
    auto* txt = new QLineEdit(&form);
    auto* etc = new QLabel(&form);
    etc->setObjectName(QStringLiteral("etcLabel_35"));
    etc->setGeometry(0, 30, 100, 20);   // 1500 twips, as the form lays it out
    etc->setFrameShape(QFrame::Box);
    DatoScheda dato;
    ASSERT_TRUE(CollegaControllo(dato, txt));
    dato.ImpostaCaption(QStringLiteral("Tipo sede"));

    struct Caso {
        const char* cValore;
        QString cTesto;
        QColor colore;
        int nEsito;
    };
    // The expected label backgrounds: grey for an accepted code, pink for a refused one.
    const QColor grigio(224, 224, 224), rosso(255, 192, 192);
    const Caso casi[] = {
        {"1", "Sede legale", grigio, edAccettato},
        {"3", "Uffici & magazzini", grigio, edAccettato},
        {"99", "**** Tipo sede inesistente! ****", rosso, edRifiutato},
        {"2", "Sede amministrativa e operativa principale", grigio, edAccettato},
    };
    // The label is named by the rule, by name or as the object itself.
    for (const QVariant& nome : {QVariant(QStringLiteral("etcLabel_35")), QVariant::fromValue(etc)}) {
        dato.ImpostaDecodifica(RegolaSede(nome));
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.cValore);
            // Counting from here checks that each refused case shows exactly one message and each
            // accepted case shows none.
            const int nPrima = risposte.Quanti();
            txt->setText(QString::fromUtf8(c.cValore));
            EXPECT_EQ(DecodificaCampo(dato, &form), c.nEsito);
            EXPECT_EQ(etc->text(), c.cTesto);
            EXPECT_EQ(etc->textFormat(), Qt::PlainText);   // "&" shows as typed
            EXPECT_TRUE(etc->isVisibleTo(&form));
            EXPECT_EQ(Sfondo(etc), c.colore);
            EXPECT_TRUE(etc->autoFillBackground());
            EXPECT_EQ(etc->frameShape(), QFrame::NoFrame);
            EXPECT_EQ(etc->toolTip(), c.cTesto);
            EXPECT_LE(etc->width(), 100);
            EXPECT_EQ(risposte.Quanti() - nPrima, c.nEsito == edRifiutato ? 1 : 0);
        }
        // After a full pass of cases the label's Tag still holds 1500, whichever way the rule
        // named the label.
        EXPECT_EQ(etc->property("Tag").toString(), QStringLiteral("1500"));
    }
    // Two messages in all, one from the "99" case in each of the two passes.
    ASSERT_EQ(risposte.Quanti(), 2);
    EXPECT_EQ(risposte.Mostrati()[0].cMessaggio, QStringLiteral("Tipo sede inesistente!"));
    EXPECT_EQ(risposte.Mostrati()[0].nStile, 48);
    // The message box takes its title from the form's window title.
    EXPECT_EQ(risposte.Mostrati()[0].cTitolo, QStringLiteral("Dati anagrafici"));

    // An empty field hides the label and passes; a field without a rule passes untouched.
    txt->clear();
    EXPECT_EQ(DecodificaCampo(dato, &form), edAccettato);
    EXPECT_FALSE(etc->isVisibleTo(&form));
    EXPECT_TRUE(etc->text().isEmpty());
    // With an empty rule the value 99 is accepted, and the unchanged message count shows that
    // nothing was looked up.
    dato.ImpostaDecodifica({});
    txt->setText(QStringLiteral("99"));
    EXPECT_EQ(DecodificaCampo(dato, &form), edAccettato);
    EXPECT_EQ(risposte.Quanti(), 2);
}

TEST_F(DecodificaForm, ExistingCodeOpensTheRecordThroughTheControl)
{
    // The queued mrSI answers the question box, so decoding goes on to open the record through the
    // callback.
    qvtest::RisposteMessaggi risposte({mrSI});
    QWidget form;
    form.setWindowTitle(QStringLiteral("Nuova azienda"));
    auto* txt = new QLineEdit(&form);
    DatoScheda dato;
    ASSERT_TRUE(CollegaControllo(dato, txt));
    dato.ImpostaCaption(QStringLiteral("Codice azienda"));
    dato.ImpostaDecodifica({QStringLiteral("CodiceEsistente"), QStringLiteral("dbTabelle"),
                            QStringLiteral("SELECT Id FROM Aziende WHERE Codice='@VALORE'")});
    txt->setText(QStringLiteral("BETA"));
    QList<long> aperti;
    EXPECT_EQ(DecodificaCampo(dato, &form, [&](long n) { aperti << n; }), edEsistente);
    // The callback gets BETA's Id, 2, exactly once.
    EXPECT_EQ(aperti, QList<long>{2});
    ASSERT_EQ(risposte.Quanti(), 1);
    EXPECT_EQ(risposte.Mostrati()[0].cMessaggio, QStringLiteral("Codice azienda esistente. Vuoi modificarlo?"));
    EXPECT_EQ(risposte.Mostrati()[0].cTitolo, QStringLiteral("Nuova azienda"));
}

namespace {

// Keeps the grid label's text when a cell is confirmed (the next editor empties it).
class OspiteGriglia : public EventiDataGrid {
public:
    QStringList etichette;
    // The grid passes its label here as each cell is confirmed. Its text is recorded as
    // "cell=label", and a null label records "cell=".
    void CellaConferma(QString& cText, int&, int&, Importo&, QLabel* etcInput) override
    {
        etichette << cText + u'=' + (etcInput ? etcInput->text() : QString());
    }
};

struct Griglia {
    QWidget form;
    kxGriglia* griglia;
    OspiteGriglia ospite;
    // ospite is declared before dg, so it is built before dg receives its address and destroyed
    // after dg. The grid is a child of form, which is declared first and destroyed last.
    cDataGrid dg{&ospite};
    DatoScheda* codice = nullptr;

    explicit Griglia(const QVariantList& regola)
    {
        form.resize(400, 300);
        griglia = new kxGriglia(&form);
        griglia->setObjectName(QStringLiteral("grdInput0"));
        griglia->setGeometry(10, 10, 360, 200);
        griglia->AggiungiColonna(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 0, -1, 60);
        griglia->AggiungiColonna(QStringLiteral("Note"), QStringLiteral("Note"), 0, -1, 200);
        griglia->AggiungiRiga();
        dg.Inizializza(griglia);
        // Columns are counted from 1, as InitColonnaInput(1) and TestoCella(1, 1) use them. Only
        // the first column gets the rule and a caption; the second is a plain input column.
        codice = dg.InitColonnaInput(1, true);
        codice->ImpostaCaption(QStringLiteral("Tipo sede"));
        codice->ImpostaDecodifica(regola);
        dg.InitColonnaInput(2, true);
        dg.Inizia();
        dg.Visualizza(true);
    }
    void Tasto(int nTasto, const QString& cTesto)
    {
        // Keys go to the open editor when there is one, otherwise to the grid, so the first key
        // typed starts editing. sendEvent delivers the event synchronously, so the event can live
        // on the stack.
        QWidget* w = dg.EditorAperto() ? static_cast<QWidget*>(dg.Editor()) : static_cast<QWidget*>(griglia);
        QKeyEvent e(QEvent::KeyPress, nTasto, Qt::NoModifier, cTesto);
        QApplication::sendEvent(w, &e);
    }
    void Scrivi(const QString& c)
    {
        // Works only for digits, because the key code is Key_0 plus the digit's offset: '9' gives
        // Key_0 + 9, which is Key_9.
        for (QChar ch : c)
            Tasto(Qt::Key_0 + (ch.unicode() - '0'), QString(ch));
    }
    // Return, with "\r" as its text, confirms the cell being edited.
    void Invio() { Tasto(Qt::Key_Return, QStringLiteral("\r")); }
};

} // namespace

TEST_F(DecodificaForm, GridColumnWithARuleChecksEachConfirmedCell)
{
    qvtest::RisposteMessaggi risposte;
    Griglia g(RegolaSede(QStringLiteral("etcLabel_35")));
    g.griglia->ImpostaRigaSelezionata(1);

    // A code not in the table keeps the cell in edit, with the message of the grid (no title).
    g.Scrivi(QStringLiteral("99"));
    g.Invio();
    EXPECT_TRUE(g.dg.EditorAperto());
    EXPECT_EQ(g.dg.ColonnaCorrente(), 1);
    // Nothing is recorded here: a refused cell never reaches CellaConferma.
    EXPECT_TRUE(g.ospite.etichette.isEmpty());
    ASSERT_EQ(risposte.Quanti(), 1);
    EXPECT_EQ(risposte.Mostrati()[0].cMessaggio, QStringLiteral("Tipo sede inesistente!"));
    EXPECT_TRUE(risposte.Mostrati()[0].cTitolo.isEmpty());

    // A known code is written, with its description in the grid's label.
    g.Scrivi(QStringLiteral("3"));
    g.Invio();
    // Only one confirmation is recorded, so the refused "99" left no entry.
    EXPECT_EQ(g.ospite.etichette, QStringList{QStringLiteral("3=Uffici & magazzini")});
    EXPECT_EQ(g.griglia->TestoCella(1, 1), QStringLiteral("3"));
    // Once the cell is accepted, editing moves on to the second column.
    EXPECT_EQ(g.dg.ColonnaCorrente(), 2);
    EXPECT_EQ(risposte.Quanti(), 1);
}

TEST_F(DecodificaForm, GridColumnOfAnAddressBookCheckRefusesEveryCell)
{
    qvtest::RisposteMessaggi risposte;
    // The statement "x" is the whole rule for the address book check.
    Griglia g({QStringLiteral("VerificaRubrica"), QStringLiteral("dbTabelle"), QStringLiteral("x")});
    g.griglia->ImpostaRigaSelezionata(1);
    g.Scrivi(QStringLiteral("1"));
    g.Invio();
    EXPECT_TRUE(g.dg.EditorAperto());
    EXPECT_EQ(g.dg.ColonnaCorrente(), 1);
    EXPECT_TRUE(g.ospite.etichette.isEmpty());
    // Unlike the refusal of an unknown code, this check keeps the cell in edit without showing any
    // message.
    EXPECT_EQ(risposte.Quanti(), 0);
}
