// The editable grid: set-up, common decimals of amount columns, and the editing cycle driven by
// key presses sent to the grid and to its editors, checked through the host's events.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "framework/DatoScheda.h"
#include "framework/cDataGridQt.h"
#include "framework/kxGriglia.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <functional>
#include <vector>

using namespace qv;

namespace {

// Records the host events (without the per-key ones) and answers them as a case asks.
class OspiteProva : public EventiDataGrid {
public:
    // The host events in the order they arrive, each written as "Name(row,col,text)" or
    // "Name(row,...)", so a script can compare the whole list at once. The per-key events
    // CellaKeyDown and CellaChange are kept out of it, so the traces do not grow with every letter
    // typed.
    QStringList traccia;
    // Every text CellaChange receives, in order. Typing "12" over an open editor gives "1" and
    // then "12", because the first key replaces the selected old text.
    QStringList cambi;
    // Counts CellaKeyDown calls. Cases compare the count before and after some keys rather than
    // its absolute value, because earlier keys are counted too.
    int nTastiGiu = 0;
    bool lVeto = false;          // RigaElimina keeps the row
    // Rows are numbered from 1, so the default 0 skips nothing.
    int nSaltaRiga = 0;          // CellaModifica skips column 2 of this row
    bool lMangiaFrecce = false;  // CellaKeyDown eats Up and Down
    // The guard on isEmpty means that an unset value refuses nothing.
    QString cRifiuta;            // CellaValidate refuses this text
    // Called from CellaConferma with the row, the confirmed text and the value. The
    // three-hundred-row case uses it to copy every confirmed cell into its own archive.
    std::function<void(int, const QString&, Importo)> suConferma;

    void CellaChange(QString& cText, int&, int&) override { cambi << cText; }
    void CellaKeyDown(int& nKeyCode, int&, QLineEdit*, int&, int&) override
    {
        ++nTastiGiu;
        // Setting the code to 0 swallows the key. In the script where arrows are eaten, Down then
        // neither confirms nor moves, and only the later Enter does.
        if (lMangiaFrecce && (nKeyCode == tgSu || nKeyCode == tgGiu))
            nKeyCode = 0;
    }
    void CellaModifica(QString& cText, int& nRow, int& nCol, Importo&, bool&, bool& lSaltaCella) override
    {
        traccia << QStringLiteral("Modifica(%1,%2,%3)").arg(nRow).arg(nCol).arg(cText);
        // Only column 2 of the chosen row is skipped. In the trace the skipped cell still passes
        // Validate and Conferma with its shown text ("Spese"), and the move goes on to column 3.
        if (nRow == nSaltaRiga && nCol == 2)
            lSaltaCella = true;
    }
    void CellaValidate(QString& cText, int& nRow, int& nCol, Importo&, bool& lAnnulla) override
    {
        traccia << QStringLiteral("Validate(%1,%2,%3)").arg(nRow).arg(nCol).arg(cText);
        // A refusal keeps the editor open. The trace then shows two Validate entries with no
        // Conferma between them, for example "Validate(1,2,No)" followed by "Validate(1,2,Si)".
        if (!cRifiuta.isEmpty() && cText == cRifiuta)
            lAnnulla = true;
    }
    void CellaConferma(QString& cText, int& nRow, int& nCol, Importo& nValue, QLabel*) override
    {
        traccia << QStringLiteral("Conferma(%1,%2,%3)").arg(nRow).arg(nCol).arg(cText);
        if (suConferma)
            suConferma(nRow, cText, nValue);
    }
    void RigaElimina(int& nRow, bool& lCancel) override
    {
        traccia << QStringLiteral("Elimina(%1)").arg(nRow);
        // With the veto set, the trace stops at Elimina and no Eliminata follows, so the row count
        // is unchanged.
        lCancel = lVeto;
    }
    void RigaEliminata(int& nRow) override { traccia << QStringLiteral("Eliminata(%1)").arg(nRow); }
    void RigaFineInput(int& nRow, bool& lCancel) override
    {
        // The second number is lCancel as received. It is 0 when Enter or Tab runs past the last
        // input column and 1 after Esc. A new row removed by Esc is reported as row 0
        // ("Fine(0,1)").
        traccia << QStringLiteral("Fine(%1,%2)").arg(nRow).arg(lCancel ? 1 : 0);
    }
    void RigaInizioInput(int nRow, int& nColonnaInizio, bool lNuovaRiga) override
    {
        // The start column is passed by reference but is only recorded here. The third number is 1
        // for a row opened on the new-row line or by Insert.
        traccia << QStringLiteral("Inizio(%1,%2,%3)").arg(nRow).arg(nColonnaInizio).arg(lNuovaRiga ? 1 : 0);
    }
};

// A framework control that only records whether it is enabled.
class QuadroProva : public QWidget, public QuadroGriglia {
public:
    using QWidget::QWidget;
    bool lAbilitato = true;
    // The grid switches this off while an editor is open and back on when editing ends, which lets
    // the cases check it without a real framework control.
    void ImpostaEnabled(bool l) override { lAbilitato = l; }
};

struct Riga {
    QString cCodice;
    QString cDescrizione;
    // Aggiungi stores this as the cell's value, not as its text.
    Importo nImporto;
};

// Parses a comma-decimal text such as "1234,5" and dereferences the result, so callers pass only
// texts that parse.
Importo Imp(const char* c) { return *Importo::DaTesto(QString::fromUtf8(c)); }

// A form with the grid grdInput0: 1 code (shown only), 2 description (input text),
// 3 amount (input, common decimals), 4 hidden id. The last row is the new-row line.
struct Banco {
    // Answers the message boxes the grid raises. Quanti gives how many were shown.
    qvtest::RisposteMessaggi risposte;
    // Parent of the frame, the shared label, the editors and both widgets below, so it deletes
    // them all.
    QWidget form;
    QuadroProva* quadro;
    kxGriglia* griglia;
    OspiteProva ospite;
    // The grid reports its events to ospite. Members are destroyed in reverse order of
    // declaration, so dg goes before the host whose address it holds.
    cDataGrid dg{&ospite};

    // lNuovaRigaFinale appends the empty last line, where typing inserts a row. Banco({}, false)
    // gives a grid with no rows at all.
    explicit Banco(const std::vector<Riga>& righe = {}, bool lNuovaRigaFinale = true)
    {
        form.setWindowTitle(QStringLiteral("Prova griglia"));
        form.resize(600, 400);
        quadro = new QuadroProva(&form);
        griglia = new kxGriglia(&form);
        griglia->setObjectName(QStringLiteral("grdInput0"));
        griglia->setGeometry(10, 10, 560, 360);
        griglia->AggiungiColonna(QStringLiteral("Codice"), QStringLiteral("Codice"), 0, -1, 60);
        griglia->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 0, -1, 200);
        griglia->AggiungiColonna(QStringLiteral("Importo"), QStringLiteral("Importo"), 1, -1, 120);
        griglia->AggiungiColonna(QStringLiteral("Id"), QString(), 0, -1, -1, false);
        for (const Riga& r : righe)
            Aggiungi(r);
        // The new-row line is added after the data rows, so it is always the last row and reads
        // "".
        if (lNuovaRigaFinale)
            griglia->AggiungiRiga();

        // The grid is bound first, because the input columns, editors and frame are named after it
        // (for example grdInput0TextBox2 and grdInput0Shape). Inizia then comes after the columns.
        dg.Inizializza(griglia);
        // Column 1 is declared as not taking input, so no editor is created for it and
        // IsInputColonna(1) returns false.
        dg.InitColonnaInput(1, false);
        DatoScheda* d = dg.InitColonnaInput(2, true, 0, false);
        d->ImpostaCaption(QStringLiteral("Descrizione"));
        d->ImpostaLunghezzaMassima(40);
        // The editor of the amount column is right-aligned, which a later case checks on the open
        // editor.
        DatoScheda* n = dg.InitColonnaInput(3, true, atDestra, true);
        n->ImpostaCaption(QStringLiteral("Importo"));
        n->ImpostaTipo(tdNumero);
        // The decimals shown follow the amounts themselves rather than this setting: with 1, 2,5
        // and 3,125 the column shows three.
        n->ImpostaDecimali(4);
        // A typed 9999999 falls outside these bounds, so the editor stays open until 50 is typed.
        n->ImpostaValoreMinimo(-999999);
        n->ImpostaValoreMassimo(999999);
        // Formats every amount to the column's common decimals and selects the new-row line. For
        // example, 1, 2,5 and 3,125 give "1,000", "2,500" and "3,125", with row 4 selected.
        dg.Inizia();
        // Visualizza(false) hides the frame along with the grid.
        dg.Visualizza(true);
    }

    void Aggiungi(const Riga& r)
    {
        // The returned index is the row that the following cells are written to.
        const int n = griglia->AggiungiRiga(-1, QStringLiteral("Riga"));
        griglia->ImpostaCella(n, 1, r.cCodice);
        griglia->ImpostaCella(n, 2, r.cDescrizione);
        // The amount cell gets empty text and the Importo as its value. The text seen afterwards
        // comes from Inizia's formatting.
        griglia->ImpostaCella(n, 3, QString(), atDestra, -1, QColor(), QColor(), nullptr, QVariant::fromValue(r.nImporto));
    }

    // A key goes where the user's typing goes: the open editor, else the grid.
    void Tasto(int nTasto, const QString& cTesto = QString(), Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The key goes where real typing would go. sendEvent delivers it directly, so the form
        // does not have to be shown or focused.
        QWidget* destinatario = dg.EditorAperto() ? static_cast<QWidget*>(dg.Editor()) : griglia;
        // The text carried by the event is what an editor inserts.
        QKeyEvent e(QEvent::KeyPress, nTasto, m, cTesto);
        QApplication::sendEvent(destinatario, &e);
    }

    void Scrivi(const QString& cTesto)
    {
        // Each character becomes a key code plus its text. Characters without a mapping, such as
        // '.', are sent with key 0 and their text only.
        for (QChar ch : cTesto) {
            int k = 0;
            if (ch.isDigit())
                k = Qt::Key_0 + (ch.unicode() - '0');
            else if (ch.isLetter())
                k = Qt::Key_A + (ch.toUpper().unicode() - 'A');
            else if (ch == u',')
                k = Qt::Key_Comma;
            else if (ch == u'-')
                k = Qt::Key_Minus;
            else if (ch == u' ')
                k = Qt::Key_Space;
            Tasto(k, QString(ch));
        }
    }

    // Names of keys; any other word is typed.
    void Esegui(const std::vector<const char*>& tasti)
    {
        struct Nome {
            int nTasto;
            QString cTesto;
            Qt::KeyboardModifiers m = Qt::NoModifier;
        };
        // Built once. Names match whole words only, so "Invio" is Enter while "7,75" or " casa" is
        // typed one character at a time.
        static const QHash<QString, Nome> nomi = {
            {QStringLiteral("Invio"), {Qt::Key_Return, QStringLiteral("\r")}},
            {QStringLiteral("Tab"), {Qt::Key_Tab, QStringLiteral("\t")}},
            {QStringLiteral("MaiuscTab"), {Qt::Key_Backtab, QString(), Qt::ShiftModifier}},
            {QStringLiteral("Esc"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
            {QStringLiteral("Giu"), {Qt::Key_Down, QString()}},
            {QStringLiteral("Su"), {Qt::Key_Up, QString()}},
            {QStringLiteral("Destra"), {Qt::Key_Right, QString()}},
            {QStringLiteral("Ins"), {Qt::Key_Insert, QString()}},
            {QStringLiteral("Canc"), {Qt::Key_Delete, QStringLiteral("\x7f")}},
        };
        // A word equal to a key name is always sent as that key and never typed.
        for (const char* t : tasti) {
            const QString s = QString::fromUtf8(t);
            if (nomi.contains(s))
                Tasto(nomi[s].nTasto, nomi[s].cTesto, nomi[s].m);
            else
                Scrivi(s);
        }
    }

    // Reads rows 1 to NumeroRighe, so the new-row line is included as an empty last entry.
    QStringList Testi(int nColonna) const
    {
        QStringList r;
        for (int i = 1; i <= griglia->NumeroRighe(); ++i)
            r << griglia->TestoCella(i, nColonna);
        return r;
    }
};

// Two rows plus the new-row line. Their common decimals are one, so they show as "1.234,5" and
// "2,5".
const std::vector<Riga> righeBase = {
    {QStringLiteral("A1"), QStringLiteral("Affitti"), Imp("1234,5")},
    {QStringLiteral("A2"), QStringLiteral("Spese"), Imp("2,5")},
};

QStringList Lista(const std::vector<const char*>& a)
{
    QStringList r;
    for (const char* c : a)
        r << QString::fromUtf8(c);
    return r;
}

} // namespace

// ---- Set-up and common decimals ----

TEST(cDataGrid, IniziaGivesEveryAmountTheColumnsDecimalsAndSelectsTheNewRowLine)
{
    // The most decimals among the three amounts is three, so every amount is padded to three; the
    // new-row line stays empty.
    Banco b({{"1", "Uno", Imp("1")}, {"2", "Due", Imp("2,5")}, {"3", "Tre", Imp("3,125")}});
    EXPECT_EQ(b.Testi(3), Lista({"1,000", "2,500", "3,125", ""}));
    EXPECT_EQ(b.dg.DecimaliColonna(3), 3);
    EXPECT_EQ(b.dg.DecimaliColonna(2), nNonImporto);
    EXPECT_EQ(b.griglia->RigaSelezionata(), 4);
    EXPECT_EQ(b.Testi(2), Lista({"Uno", "Due", "Tre", ""})); // text columns are left alone

    // Thousands are grouped; with NascondiZeri zero amounts are empty.
    Banco z({{"1", "Uno", Imp("12345,5")}, {"2", "Due", Importo()}});
    // 12345,5 sets one decimal, so the zero amount shows "0,0". Inizia is called again for
    // NascondiZeri to take effect.
    EXPECT_EQ(z.Testi(3), Lista({"12.345,5", "0,0", ""}));
    z.dg.ImpostaNascondiZeri(true);
    z.dg.Inizia();
    EXPECT_EQ(z.Testi(3), Lista({"12.345,5", "", ""}));

    // The new-row line alone is not formatted and the selection stays.
    Banco vuoto;
    // A grid with only the new-row line keeps the selection it was given: 0 here.
    vuoto.griglia->ImpostaRigaSelezionata(0);
    vuoto.dg.Inizia();
    EXPECT_EQ(vuoto.griglia->RigaSelezionata(), 0);
    EXPECT_EQ(vuoto.griglia->NumeroRighe(), 1);
}

TEST(cDataGrid, ConfirmedAmountWithMoreDecimalsReformatsTheWholeColumn)
{
    Banco b({{"1", "Uno", Imp("1")}, {"2", "Due", Imp("2")}});
    // Whole amounts have no decimals, so none are shown.
    ASSERT_EQ(b.Testi(3), Lista({"1", "2", ""}));

    b.griglia->ImpostaRigaSelezionata(1);
    // "," opens column 2 on its old text, Enter confirms it and moves to the amount, "7,75"
    // replaces it, and Enter ends the row. Two decimals then reformat row 2 to "2,00".
    b.Esegui({",", "Invio", "7,75", "Invio"});
    EXPECT_EQ(b.Testi(3), Lista({"7,75", "2,00", ""}));
    EXPECT_EQ(Importo::DaVariant(b.griglia->ValoreCella(1, 3)), Imp("7,75"));

    // Fewer decimals later keep the column's two.
    b.griglia->ImpostaRigaSelezionata(2);
    // The column already has two decimals, so 7 shows as "7,00" and the count does not drop.
    b.Esegui({",", "Invio", "7", "Invio"});
    EXPECT_EQ(b.Testi(3), Lista({"7,75", "7,00", ""}));
    EXPECT_EQ(b.dg.DecimaliColonna(3), 2);
    EXPECT_EQ(b.risposte.Quanti(), 0);
}

TEST(cDataGrid, LabelFrameAndEditorsOnTheForm)
{
    Banco b(righeBase);
    // A second grid on the same form. It shares the label but gets its own frame.
    auto* secondaGriglia = new kxGriglia(&b.form);
    secondaGriglia->setObjectName(QStringLiteral("grdInput1"));
    secondaGriglia->setGeometry(10, 10, 100, 100);
    secondaGriglia->AggiungiColonna(QStringLiteral("A"));
    cDataGrid secondo;
    secondo.Inizializza(secondaGriglia);
    // A column that takes no input gets no DatoScheda.
    EXPECT_EQ(secondo.InitColonnaInput(1, false), nullptr);
    secondo.InitColonnaInput(1, true);

    // One shared label, one frame per grid, one editor per input column.
    EXPECT_EQ(b.form.findChildren<QLabel*>(QStringLiteral("cDataGridLabel")).size(), 1);
    EXPECT_EQ(secondo.EtichettaInput(), b.dg.EtichettaInput());
    ASSERT_NE(b.form.findChild<QFrame*>(QStringLiteral("grdInput0Shape")), nullptr);
    ASSERT_NE(b.form.findChild<QFrame*>(QStringLiteral("grdInput1Shape")), nullptr);
    // The frame is the grid's rectangle grown by one pixel on each side: (10,10,560,360) becomes
    // (9,9,562,362).
    EXPECT_EQ(b.dg.Cornice()->geometry(), QRect(9, 9, 562, 362));
    EXPECT_NE(b.form.findChild<QLineEdit*>(QStringLiteral("grdInput0TextBox2")), nullptr);
    EXPECT_NE(b.form.findChild<QLineEdit*>(QStringLiteral("grdInput0TextBox3")), nullptr);
    EXPECT_EQ(b.form.findChild<QLineEdit*>(QStringLiteral("grdInput0TextBox1")), nullptr);
    EXPECT_FALSE(b.dg.IsInputColonna(1));
    EXPECT_TRUE(b.dg.IsInputColonna(3));
    EXPECT_EQ(b.dg.ColonnaInput(9), nullptr);

    // The label is emptied when an editor opens; the framework control is off while editing.
    b.dg.EtichettaInput()->setText(QStringLiteral("vecchia descrizione"));
    b.griglia->ImpostaRigaSelezionata(1);
    // A comma opens the first input column with the old text all selected, so the next key
    // replaces it.
    b.Esegui({","});
    EXPECT_TRUE(b.dg.EditorAperto());
    EXPECT_EQ(b.dg.Editor()->objectName(), QStringLiteral("grdInput0TextBox2"));
    EXPECT_EQ(b.dg.Editor()->text(), QStringLiteral("Affitti"));
    EXPECT_EQ(b.dg.Editor()->selectedText(), QStringLiteral("Affitti"));
    EXPECT_TRUE(b.dg.EtichettaInput()->text().isEmpty());
    EXPECT_FALSE(b.quadro->lAbilitato);
    // While the editor is open, both the grid and the framework control are disabled. Esc
    // re-enables both.
    EXPECT_FALSE(b.griglia->isEnabled());
    b.Esegui({"Esc"});
    EXPECT_TRUE(b.quadro->lAbilitato);
    EXPECT_TRUE(b.griglia->isEnabled());
    EXPECT_FALSE(b.dg.EditorAperto());

    // Hiding the grid hides its frame.
    b.dg.Visualizza(false);
    EXPECT_TRUE(b.dg.Cornice()->isHidden());
}

// ---- Editing cycle ----

struct Copione {
    const char* nome;
    int nSelezionata;
    std::vector<const char*> tasti;
    std::vector<const char*> traccia;
    std::vector<const char*> descrizioni; // column 2 afterwards, new-row line included
    std::vector<const char*> importi;     // column 3 afterwards
    int nSelezioneFinale;
    std::function<void(Banco&)> prepara = nullptr;
};

TEST(cDataGrid, KeyScriptsGiveTheEventTraces)
{
    // Amounts reach Modifica as plain text ("1234,5") and Validate after normalising ("7" becomes
    // "7,0"). A confirmed amount with more decimals reformats the column: 4,25 turns the others
    // into "1.234,50" and "2,50".
    const std::vector<Copione> copioni = {
        {"typing replaces the text, Enter past the last column ends the row",
         1,
         {"Zeta", "Invio", "7", "Invio"},
         {"Inizio(1,2,0)", "Modifica(1,2,Affitti)", "Validate(1,2,Zeta)", "Conferma(1,2,Zeta)",
          "Modifica(1,3,1234,5)", "Validate(1,3,7,0)", "Conferma(1,3,7,0)", "Fine(1,0)"},
         {"Zeta", "Spese", ""},
         {"7,0", "2,5", ""},
         2},
        {"a comma opens the editor on the old text",
         1,
         {",", "Destra", " casa", "Invio", "Esc"},
         {"Inizio(1,2,0)", "Modifica(1,2,Affitti)", "Validate(1,2,Affitti casa)", "Conferma(1,2,Affitti casa)",
          "Modifica(1,3,1234,5)", "Fine(1,1)"},
         {"Affitti casa", "Spese", ""},
         {"1.234,5", "2,5", ""},
         1},
        {"typing on the new-row line inserts a row",
         3,
         {"Nuova", "Invio", "4,25", "Invio"},
         {"Inizio(3,2,1)", "Modifica(3,2,)", "Validate(3,2,Nuova)", "Conferma(3,2,Nuova)", "Modifica(3,3,0)",
          "Validate(3,3,4,25)", "Conferma(3,3,4,25)", "Fine(3,0)"},
         {"Affitti", "Spese", "Nuova", ""},
         {"1.234,50", "2,50", "4,25", ""},
         4},
        {"Esc on a new row removes it",
         3,
         {"Nuova", "Invio", "Esc"},
         {"Inizio(3,2,1)", "Modifica(3,2,)", "Validate(3,2,Nuova)", "Conferma(3,2,Nuova)", "Modifica(3,3,0)",
          "Fine(0,1)"},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         3},
        {"Down wraps to the first input column, Esc keeps confirmed cells",
         1,
         {"X", "Giu", "Giu", "Esc"},
         {"Inizio(1,2,0)", "Modifica(1,2,Affitti)", "Validate(1,2,X)", "Conferma(1,2,X)", "Modifica(1,3,1234,5)",
          "Validate(1,3,1.234,5)", "Conferma(1,3,1.234,5)", "Modifica(1,2,X)", "Fine(1,1)"},
         {"X", "Spese", ""},
         {"1.234,5", "2,5", ""},
         1},
        {"Tab confirms and moves on as Enter does, past the last column ending the row",
         1,
         {"Zeta", "Tab", "7", "Tab"},
         {"Inizio(1,2,0)", "Modifica(1,2,Affitti)", "Validate(1,2,Zeta)", "Conferma(1,2,Zeta)",
          "Modifica(1,3,1234,5)", "Validate(1,3,7,0)", "Conferma(1,3,7,0)", "Fine(1,0)"},
         {"Zeta", "Spese", ""},
         {"7,0", "2,5", ""},
         2},
        {"Shift+Tab confirms and moves back as Up does",
         2,
         {"X", "MaiuscTab", "4", "Invio"},
         {"Inizio(2,2,0)", "Modifica(2,2,Spese)", "Validate(2,2,X)", "Conferma(2,2,X)", "Modifica(2,3,2,5)",
          "Validate(2,3,4,0)", "Conferma(2,3,4,0)", "Fine(2,0)"},
         {"Affitti", "X", ""},
         {"1.234,5", "4,0", ""},
         3},
        {"Up wraps to the last input column",
         2,
         {",", "Su", "Esc"},
         {"Inizio(2,2,0)", "Modifica(2,2,Spese)", "Validate(2,2,Spese)", "Conferma(2,2,Spese)", "Modifica(2,3,2,5)",
          "Fine(2,1)"},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         2},
        {"Enter on the new-row line edits nothing",
         3,
         {"Invio"},
         {},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         3},
        {"Insert opens a new row above the selected one; Esc takes it away",
         2,
         {"Ins", "Q", "Invio", "Esc"},
         {"Inizio(2,2,1)", "Modifica(2,2,)", "Validate(2,2,Q)", "Conferma(2,2,Q)", "Modifica(2,3,0)", "Fine(0,1)"},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         2},
        {"Delete removes the selected row",
         1,
         {"Canc"},
         {"Elimina(1)", "Eliminata(1)"},
         {"Spese", ""},
         {"2,5", ""},
         1},
        {"the host's veto keeps the row",
         1,
         {"Canc"},
         {"Elimina(1)"},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         1,
         [](Banco& b) { b.ospite.lVeto = true; }},
        {"Delete on the new-row line does nothing",
         3,
         {"Canc"},
         {},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         3},
        {"a skipped cell is confirmed as shown and the move goes on",
         2,
         {"Invio", "9", "Invio"},
         {"Inizio(2,2,0)", "Modifica(2,2,Spese)", "Validate(2,2,Spese)", "Conferma(2,2,Spese)", "Modifica(2,3,2,5)",
          "Validate(2,3,9,0)", "Conferma(2,3,9,0)", "Fine(2,0)"},
         {"Affitti", "Spese", ""},
         {"1.234,5", "9,0", ""},
         3,
         [](Banco& b) { b.ospite.nSaltaRiga = 2; }},
        {"a value out of bounds stays in edit",
         1,
         {",", "Invio", "9999999", "Invio", "50", "Invio"},
         {"Inizio(1,2,0)", "Modifica(1,2,Affitti)", "Validate(1,2,Affitti)", "Conferma(1,2,Affitti)",
          "Modifica(1,3,1234,5)", "Validate(1,3,50,0)", "Conferma(1,3,50,0)", "Fine(1,0)"},
         {"Affitti", "Spese", ""},
         {"50,0", "2,5", ""},
         2},
        {"the host's refusal stays in edit",
         1,
         {"No", "Invio", "Si", "Invio", "Esc"},
         {"Inizio(1,2,0)", "Modifica(1,2,Affitti)", "Validate(1,2,No)", "Validate(1,2,Si)", "Conferma(1,2,Si)",
          "Modifica(1,3,1234,5)", "Fine(1,1)"},
         {"Si", "Spese", ""},
         {"1.234,5", "2,5", ""},
         1,
         [](Banco& b) { b.ospite.cRifiuta = QStringLiteral("No"); }},
        {"a key eaten in CellaKeyDown does nothing",
         1,
         {",", "Giu", "Invio", "Esc"},
         {"Inizio(1,2,0)", "Modifica(1,2,Affitti)", "Validate(1,2,Affitti)", "Conferma(1,2,Affitti)",
          "Modifica(1,3,1234,5)", "Fine(1,1)"},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         1,
         [](Banco& b) { b.ospite.lMangiaFrecce = true; }},
        {"without new rows the last row is not editable and rows stay",
         3,
         {"X", "Ins", "Canc"},
         {},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         3,
         [](Banco& b) { b.dg.ImpostaDisabilitaNuoveRighe(true); }},
        {"a read-only grid edits nothing",
         1,
         {"X", "Invio", "Ins", "Canc"},
         {},
         {"Affitti", "Spese", ""},
         {"1.234,5", "2,5", ""},
         1,
         [](Banco& b) { b.dg.ImpostaDisabilitaInserimento(true); }},
    };

    for (const Copione& c : copioni) {
        // Names the failing script in gtest's output.
        SCOPED_TRACE(c.nome);
        // A fresh grid for each script, so no state carries over. prepara runs before the start
        // row is selected.
        Banco b(righeBase);
        if (c.prepara)
            c.prepara(b);
        b.griglia->ImpostaRigaSelezionata(c.nSelezionata);
        b.Esegui(c.tasti);
        EXPECT_EQ(b.ospite.traccia, Lista(c.traccia));
        EXPECT_EQ(b.Testi(2), Lista(c.descrizioni));
        EXPECT_EQ(b.Testi(3), Lista(c.importi));
        EXPECT_EQ(b.griglia->RigaSelezionata(), c.nSelezioneFinale);
        // Whatever the keys were, each script must end with the editor closed and both controls
        // enabled again.
        EXPECT_FALSE(b.dg.EditorAperto());
        EXPECT_TRUE(b.griglia->isEnabled());
        EXPECT_TRUE(b.quadro->lAbilitato);
    }
}

TEST(cDataGrid, EditorShowsThePlainAmountAndReportsEachKeyAndChange)
{
    Banco b(righeBase);
    b.griglia->ImpostaRigaSelezionata(1);
    b.Esegui({",", "Invio"});
    ASSERT_TRUE(b.dg.EditorAperto());
    EXPECT_EQ(b.dg.ColonnaCorrente(), 3);
    // The editor shows the amount without thousands separators.
    EXPECT_EQ(b.dg.Editor()->text(), QStringLiteral("1234,5")); // shown as 1.234,5
    EXPECT_EQ(b.dg.RigaInModifica(), 1);
    EXPECT_EQ(b.dg.Editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    b.ospite.cambi.clear();
    const int nPrima = b.ospite.nTastiGiu;
    // Two keys give two CellaKeyDown calls and two CellaChange texts.
    b.Esegui({"12"});
    EXPECT_EQ(b.dg.Editor()->text(), QStringLiteral("12"));
    EXPECT_EQ(b.ospite.cambi, Lista({"1", "12"}));
    EXPECT_EQ(b.ospite.nTastiGiu - nPrima, 2);

    // The selection stays on the edited row while the editor is open.
    b.griglia->ImpostaRigaSelezionata(2);
    EXPECT_EQ(b.griglia->RigaSelezionata(), 1);
    b.Esegui({"Esc"});
    EXPECT_EQ(b.Testi(3).first(), QStringLiteral("1.234,5"));
}

TEST(cDataGrid, TypingAWordInANumberColumnIsRefusedWithAMessage)
{
    Banco b(righeBase);
    b.griglia->ImpostaRigaSelezionata(1);
    // The amount column refuses "abc" with one message and keeps the text selected. Esc then ends
    // the row with cancel and leaves the old amount.
    b.Esegui({",", "Invio", "abc", "Invio"});
    EXPECT_EQ(b.risposte.Quanti(), 1);
    EXPECT_TRUE(b.dg.EditorAperto());
    EXPECT_EQ(b.dg.Editor()->selectedText(), QStringLiteral("abc"));
    b.Esegui({"Esc"});
    EXPECT_EQ(b.ospite.traccia.last(), QStringLiteral("Fine(1,1)"));
    EXPECT_EQ(b.Testi(3).first(), QStringLiteral("1.234,5"));
}

TEST(cDataGrid, FocusOnTheGrid)
{
    // An empty grid that takes the focus starts a new row at once...
    Banco vuota({}, false);
    // Focus gained on an empty grid adds a row and opens its first input column, leaving 2 rows.
    // After Esc, 1 row remains.
    QFocusEvent fuoco(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(vuota.griglia, &fuoco);
    EXPECT_EQ(vuota.ospite.traccia, Lista({"Inizio(1,2,1)", "Modifica(1,2,)"}));
    EXPECT_TRUE(vuota.dg.EditorAperto());
    EXPECT_EQ(vuota.griglia->NumeroRighe(), 2);
    vuota.Esegui({"Esc"});
    EXPECT_EQ(vuota.griglia->NumeroRighe(), 1);

    // ...a read-only one gets no row.
    Banco sola({}, false);
    // When inserting is disabled, focus adds no row and raises no event.
    sola.dg.ImpostaDisabilitaInserimento(true);
    QApplication::sendEvent(sola.griglia, &fuoco);
    EXPECT_EQ(sola.griglia->NumeroRighe(), 0);
    EXPECT_TRUE(sola.ospite.traccia.isEmpty());
}

TEST(cDataGrid, EnterOnTheNewRowLineMovesTheFocusOn)
{
    Banco b(righeBase);
    auto* pulsante = new QPushButton(QStringLiteral("OK"), &b.form);
    auto* altro = new QPushButton(QStringLiteral("Altro"), &b.form);
    b.form.show();
    // The window is made active so that focus moves are real and focusWidget can be checked.
    QApplication::setActiveWindow(&b.form);
    b.griglia->setFocus();
    b.ospite.traccia.clear();

    // The OK button comes right after the grid in creation order. Reaching altro shows that Enter
    // on the new-row line goes to the widget set here, without opening a row.
    b.dg.ImpostaObjFuocoInvio(altro);
    b.griglia->ImpostaRigaSelezionata(3);
    b.Esegui({"Invio"});
    EXPECT_EQ(b.form.focusWidget(), altro);
    EXPECT_TRUE(b.ospite.traccia.isEmpty());
    EXPECT_EQ(b.griglia->NumeroRighe(), 3);
    (void)pulsante;
}

TEST(cDataGrid, ThreeHundredRowsAreEnteredStoredAndReloaded)
{
    const int nRighe = 300;
    std::vector<Riga> archivio(nRighe);
    QList<int> righeFinite;
    {
        Banco b;
        // Told apart by content: a zero value with text starting with a non-digit is a description
        // (such as "R7"). Every amount typed here is non-zero.
        b.ospite.suConferma = [&](int nRow, const QString& cText, Importo nValue) {
            ASSERT_GE(nRow, 1);
            ASSERT_LE(nRow, nRighe);
            Riga& r = archivio[size_t(nRow - 1)];
            if (nValue.Zero() && !cText.isEmpty() && !cText.front().isDigit())
                r.cDescrizione = cText;
            else
                r.nImporto = nValue;
        };
        for (int i = 1; i <= nRighe; ++i) {
            // Each row is started from the new-row line, which is always the last row.
            b.griglia->ImpostaRigaSelezionata(b.griglia->NumeroRighe());
            // Types "R" and the number, then Enter, then the number followed by ",5", then Enter.
            // Row 7 gets "R7" and 7,5.
            b.Esegui({"R", QString::number(i).toUtf8().constData(), "Invio", QString::number(i).toUtf8().constData(),
                      ",5", "Invio"});
            // The last event is "Fine(n,0)". Dropping "Fine(" and cutting at the comma turns
            // "Fine(42,0)" into 42.
            righeFinite << b.ospite.traccia.last().mid(5).section(u',', 0, 0).toInt();
        }
        // 300 rows plus the new-row line.
        EXPECT_EQ(b.griglia->NumeroRighe(), nRighe + 1);
        EXPECT_EQ(b.griglia->TestoCella(nRighe, 2), QStringLiteral("R300"));
        EXPECT_EQ(b.griglia->TestoCella(nRighe, 3), QStringLiteral("300,5"));
    }
    ASSERT_EQ(righeFinite.size(), nRighe);
    for (int i = 0; i < nRighe; ++i)
        ASSERT_EQ(righeFinite[i], i + 1);
    EXPECT_EQ(archivio[299].cDescrizione, QStringLiteral("R300"));
    EXPECT_EQ(archivio[299].nImporto, Imp("300,5"));
    EXPECT_EQ(archivio[0].nImporto, Imp("1,5"));

    // Reloaded, the rows beyond 255 are edited like the others.
    Banco r(archivio);
    EXPECT_EQ(r.griglia->NumeroRighe(), nRighe + 1);
    EXPECT_EQ(r.griglia->TestoCella(280, 3), QStringLiteral("280,5"));
    r.griglia->ImpostaRigaSelezionata(290);
    // -3 shows as "-3,0", the one decimal shared by the x,5 amounts. Ending row 290 selects row
    // 291.
    r.Esegui({",", "Invio", "-3", "Invio"});
    EXPECT_EQ(r.ospite.traccia.first(), QStringLiteral("Inizio(290,2,0)"));
    EXPECT_EQ(r.ospite.traccia.last(), QStringLiteral("Fine(290,0)"));
    EXPECT_EQ(r.griglia->TestoCella(290, 3), QStringLiteral("-3,0"));
    EXPECT_EQ(r.griglia->RigaSelezionata(), 291);
}

TEST(cDataGrid, TypingReachesTheHighlightedRowOnlyAndGridsWithoutNewRowsKeepTheirEnds)
{
    // Three rows, no new-row line, and new rows disabled.
    Banco b({{"A", "uno", Imp("1")}, {"B", "due", Imp("2")}, {"C", "tre", Imp("3")}}, false);
    b.dg.ImpostaDisabilitaNuoveRighe(true);
    b.form.show();

    // A key that reaches a closed editor (it kept its window's focus) goes to the grid, which
    // opens the editor on the highlighted row.
    b.griglia->ImpostaCellaCorrente(2, 2);
    QKeyEvent sette(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // Sent straight to the closed editor of column 3. The editor opens on the current row 2 at
    // column 2, and 7 replaces "due".
    QApplication::sendEvent(b.dg.EditorColonna(3), &sette);
    ASSERT_TRUE(b.dg.EditorAperto());
    EXPECT_EQ(b.dg.RigaInModifica(), 2);
    b.Esegui({"Invio", "Invio"});
    EXPECT_EQ(b.griglia->TestoCella(2, 2), "7");
    EXPECT_EQ(b.griglia->TestoCella(1, 2), "uno");

    // Cells the model marks as skipped open no editor; the typing is refused by the cell.
    b.griglia->Modello()->ImpostaSaltata(1, 2, true);
    b.griglia->Modello()->ImpostaSaltata(1, 3, true);
    b.griglia->ImpostaCellaCorrente(1, 2);
    b.Scrivi(QStringLiteral("9"));
    EXPECT_FALSE(b.dg.EditorAperto());
    EXPECT_EQ(b.griglia->TestoCella(1, 2), "uno");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Questa cella non è modificabile.");
    EXPECT_EQ(b.dg.EtichettaInput()->text(), "Questa cella non è modificabile.");
    EXPECT_EQ(b.risposte.Quanti(), 0);
    QToolTip::hideText();

    // No new-row line: Down on the last row and Up on the first keep the grid's focus.
    b.griglia->setFocus();
    // Without a new-row line, Down on the last row and Up on the first change neither the focus
    // nor the selection.
    for (auto [nRiga, nTasto] : {std::pair{3, Qt::Key_Down}, std::pair{1, Qt::Key_Up}}) {
        b.griglia->ImpostaCellaCorrente(nRiga, 2);
        b.Tasto(nTasto);
        EXPECT_EQ(b.form.focusWidget(), b.griglia) << nRiga;
        EXPECT_EQ(b.griglia->RigaSelezionata(), nRiga);
    }
}

TEST(cDataGrid, TypingAfterAClickStartsOnTheInputCellClicked)
{
    Banco b(righeBase);
    b.form.show();
    // Converts 1-based row and column to the model's 0-based index and clicks the centre of that
    // cell.
    const auto clic = [&b](int nRiga, int nColonna) {
        const QRect r = b.griglia->visualRect(b.griglia->model()->index(nRiga - 1, nColonna - 1));
        QTest::mouseClick(b.griglia->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    };

    // The amount clicked takes the typing; the row's input goes on from there.
    clic(2, 3);
    b.Esegui({"9", "Invio"});
    // Input starts at the clicked column 3, and Enter past it ends the row, so the description is
    // untouched.
    EXPECT_EQ(b.ospite.traccia, Lista({"Inizio(2,3,0)", "Modifica(2,3,2,5)", "Validate(2,3,9,0)", "Conferma(2,3,9,0)", "Fine(2,0)"}));
    EXPECT_EQ(b.Testi(2), Lista({"Affitti", "Spese", ""}));

    // Without a new click the next row starts on its first input column, as before.
    b.ospite.traccia.clear();
    // A selection made without a click starts again at column 2.
    b.griglia->ImpostaRigaSelezionata(1);
    b.Esegui({"Z", "Esc"});
    EXPECT_EQ(b.ospite.traccia.first(), "Inizio(1,2,0)");

    // A click on a column that is not an input one leaves the usual start.
    b.ospite.traccia.clear();
    // Column 1 takes no input, so the click leaves the usual start at column 2.
    clic(1, 1);
    b.Esegui({"W", "Esc"});
    EXPECT_EQ(b.ospite.traccia.first(), "Inizio(1,2,0)");
}
