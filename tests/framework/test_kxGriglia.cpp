// The grid control used by the statement forms, and the grid's window-free helpers:
// number formats, decimals, key codes, moves between input columns, bracket substitution.
#include <gtest/gtest.h>

#include "core/mDittaInLinea.h"
#include "framework/cDataGrid.h"
#include "framework/kxGriglia.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

using namespace qv;

namespace {
// Dereferences the result of Importo::DaTesto without checking it, so every text passed here is a
// valid amount written with a decimal comma.
Importo Imp(const char* c) { return *Importo::DaTesto(QString::fromUtf8(c)); }
} // namespace

TEST(GrigliaLogica, NumberFormatsAndDecimals)
{
    // One formatting case: the amount as text, the format string, and the exact text
    // FormattaNumero must return.
    struct Caso {
        const char* valore;
        const char* formato;
        const char* atteso;
    } casi[] = {
        {"1234567", "#,##0 ", "1.234.567 "},
        {"-1234,5", "#,##0 ", "-1.235 "},
        {"1234,5", "#,##0.00", "1.234,50"},
        {"0,125", "#,##0.000", "0,125"},
        {"0,5", "#.##", ",5"},
        {"7", "0.00", "7,00"},
        {"-0,4", "#,##0", "0"},
        {"12,5", "€ #,##0.0", "€ 12,5"},
        {"1,25", "", "1,25"},
    };
    // Streams the value and the format on failure so a broken case can be found in the table.
    for (const auto& c : casi)
        EXPECT_EQ(FormattaNumero(Imp(c.valore), QString::fromUtf8(c.formato)), QString::fromUtf8(c.atteso))
            << c.valore << " " << c.formato;

    // DecimaliImporto counts the digits after the comma and ignores the sign, so "-3,125" gives 3.
    EXPECT_EQ(DecimaliImporto(Imp("1")), 0);
    EXPECT_EQ(DecimaliImporto(Imp("2,5")), 1);
    EXPECT_EQ(DecimaliImporto(Imp("-3,125")), 3);
    EXPECT_EQ(DecimaliImporto(Imp("0,0001")), 4);
    // TestoSemplice keeps the comma but adds no grouping dots.
    EXPECT_EQ(TestoSemplice(Imp("-1234,5")), QStringLiteral("-1234,5"));
    EXPECT_EQ(FormatoDecimali(0), QStringLiteral("#,##0"));
    EXPECT_EQ(FormatoDecimali(3), QStringLiteral("#,##0.000"));
    // With no value, the third argument chooses between an empty text and zero shown with the
    // requested decimals ("0,00" for 2).
    EXPECT_EQ(TestoImportoColonna(Imp("1234,5"), 2, true), QStringLiteral("1.234,50"));
    EXPECT_EQ(TestoImportoColonna(Importo(), 2, true), QString());
    EXPECT_EQ(TestoImportoColonna(Importo(), 2, false), QStringLiteral("0,00"));
}

TEST(GrigliaLogica, KeyCodes)
{
    // Return and Enter both map to tgInvio, so a form handles either key with one code.
    EXPECT_EQ(CodiceTasto(Qt::Key_Return), tgInvio);
    EXPECT_EQ(CodiceTasto(Qt::Key_Enter), tgInvio);
    EXPECT_EQ(CodiceTasto(Qt::Key_Escape), tgEsc);
    EXPECT_EQ(CodiceTasto(Qt::Key_Insert), tgInserisci);
    EXPECT_EQ(CodiceTasto(Qt::Key_Down), tgGiu);
    // Digits and letters map to their character codes: 53 is '5' and 81 is 'Q'.
    EXPECT_EQ(CodiceTasto(Qt::Key_5), 53);
    EXPECT_EQ(CodiceTasto(Qt::Key_Q), 81);
    EXPECT_EQ(CodiceTasto(Qt::Key_F2), tgF2);
    // The Shift and Control modifiers combine into one bitmask of sm flags.
    EXPECT_EQ(StatoTasti(Qt::ShiftModifier | Qt::ControlModifier), smMaiuscole | smControllo);
    // Digits, letters and the minus sign return true; the comma and the space return false.
    EXPECT_TRUE(CarattereSostituisce('7'));
    EXPECT_TRUE(CarattereSostituisce('q'));
    EXPECT_TRUE(CarattereSostituisce('-'));
    EXPECT_FALSE(CarattereSostituisce(','));
    EXPECT_FALSE(CarattereSostituisce(' '));
}

TEST(GrigliaLogica, MovesBetweenInputColumns)
{
    // Columns are numbered from 1, so Dimensiona(5) allows Imposta(5, true) below.
    ColonneInput c;
    c.Dimensiona(5);
    c.Imposta(2, true);
    c.Imposta(4, true);
    c.nPrimaColonnaInput = c.Prima();
    EXPECT_EQ(c.Conta(), 2);

    c.nColonnaCorrente = 0;
    // From column 0, which is not an input column, the move lands on the first input column, 2.
    EXPECT_TRUE(c.Successiva(true));
    EXPECT_EQ(c.nColonnaCorrente, 2);
    EXPECT_TRUE(c.Successiva(true));
    EXPECT_EQ(c.nColonnaCorrente, 4);
    // With true the move stops at the last input column and returns false; with false it wraps to
    // the first.
    EXPECT_FALSE(c.Successiva(true)); // end of the row
    EXPECT_TRUE(c.Successiva(false)); // wraps
    EXPECT_EQ(c.nColonnaCorrente, 2);
    // Precedente wraps from the first input column, 2, back to the last, 4.
    EXPECT_TRUE(c.Precedente());      // wraps backwards
    EXPECT_EQ(c.nColonnaCorrente, 4);

    // The first input column follows the columns when it stops being one.
    c.Imposta(2, false);
    // After column 2 stops being an input column, 4 is the first one, even though
    // nPrimaColonnaInput still holds 2; the wrap from 5 must land on 4.
    c.Imposta(5, true);
    c.nColonnaCorrente = 5;
    EXPECT_TRUE(c.Successiva(false));
    EXPECT_EQ(c.nColonnaCorrente, 4);

    // With no input columns, both moves return false in either direction.
    ColonneInput nessuna;
    nessuna.Dimensiona(3);
    EXPECT_FALSE(nessuna.Successiva(false));
    EXPECT_FALSE(nessuna.Precedente());
}

TEST(GrigliaLogica, SquareBracketsTakeGlobalParameters)
{
    ImpostaParametro(QStringLiteral("Anno"), 2024);
    ImpostaParametro(QStringLiteral("Giro"), QStringLiteral("[Giro]!"));
    // Every occurrence of a placeholder is replaced, not only the first one.
    EXPECT_EQ(SostituisciVariabili(QStringLiteral("SELECT * FROM T WHERE A=[Anno] OR B=[Anno]")),
              QStringLiteral("SELECT * FROM T WHERE A=2024 OR B=2024"));
    // An unknown name is removed together with its brackets.
    EXPECT_EQ(SostituisciVariabili(QStringLiteral("x[Manca]y")), QStringLiteral("xy"));
    // A bracket that is never closed leaves the text unchanged.
    EXPECT_EQ(SostituisciVariabili(QStringLiteral("aperta [Anno")), QStringLiteral("aperta [Anno"));
    // A value holding its own placeholder ends.
    EXPECT_TRUE(SostituisciVariabili(QStringLiteral("[Giro]")).startsWith(QStringLiteral("[Giro]")));
    ImpostaParametro(QString());
}

TEST(kxGriglia, ColumnsRowsAndCells)
{
    QWidget form;
    kxGriglia g(&form);
    g.setGeometry(0, 0, 400, 300);
    // AggiungiColonna returns the 1-based index of the new column.
    EXPECT_EQ(g.AggiungiColonna(QStringLiteral("Mastro"), QStringLiteral("Mastro"), 2, -1, 90), 1);
    g.AggiungiColonna(QStringLiteral("AnnoAttuale"), QStringLiteral("Anno 2024"), 1, -1, 90);
    // The false argument adds a hidden column, as ColonnaVisibile(3) checks.
    g.AggiungiColonna(QStringLiteral("Tag"), QString(), 0, -1, -1, false);
    EXPECT_EQ(g.NumeroColonne(), 3);
    // The name lookup ignores case and returns 0 when no column matches.
    EXPECT_EQ(g.IndiceColonna(QStringLiteral("annoattuale")), 2);
    EXPECT_EQ(g.IndiceColonna(QStringLiteral("Nessuna")), 0);
    EXPECT_FALSE(g.ColonnaVisibile(3));
    EXPECT_EQ(g.LarghezzaColonna(1), 90);
    g.ImpostaIntestazioneColonna(QStringLiteral("AnnoAttuale"), QStringLiteral("Anno 2024 (€)"));
    EXPECT_EQ(g.IntestazioneColonna(QStringLiteral("AnnoAttuale")), QStringLiteral("Anno 2024 (€)"));

    // A column format applies to texts that are numbers; the value stays beside the text.
    g.ImpostaFormatoColonna(QStringLiteral("AnnoAttuale"), QStringLiteral("#,##0 "));
    EXPECT_EQ(g.AggiungiRiga(-1, QStringLiteral("Rendiconto")), 1);
    g.AggiungiRiga();
    QFont grassetto;
    grassetto.setBold(true);
    // ColoreVB reads the number as &HBBGGRR: 0xFF is red and 0xF2F2F2 is light gray.
    g.ImpostaCella(1, 1, QStringLiteral("A.1.1"), atSinistra, -1, ColoreVB(0xF2F2F2), ColoreVB(0xFF), &grassetto);
    g.ImpostaCella(1, 2, QStringLiteral("1234567"), atDestra, -1, QColor(), QColor(), nullptr,
                   QVariant::fromValue(Imp("1234567,4")));
    g.ImpostaCella(2, 2, QStringLiteral("n.d."));
    // The "#,##0 " format rewrites the numeric text "1234567", but the stored value keeps its ,4
    // decimal.
    EXPECT_EQ(g.TestoCella(1, 2), QStringLiteral("1.234.567 "));
    EXPECT_EQ(g.TestoCella(2, 2), QStringLiteral("n.d."));
    EXPECT_EQ(Importo::DaVariant(g.ValoreCella(1, 2)), Imp("1234567,4"));
    // A cell set with no value returns an invalid QVariant, not zero.
    EXPECT_FALSE(g.ValoreCella(2, 2).isValid());
    EXPECT_EQ(g.ColoreTestoCella(1, 1), QColor(255, 0, 0)); // &HFF is red
    EXPECT_EQ(g.ColoreSfondoCella(1, 1), QColor(242, 242, 242));
    EXPECT_TRUE(g.FontCella(1, 1).bold());
    EXPECT_EQ(g.AllineamentoCella(1, 2), int(atDestra));
    // A cell with no icon reports -1; ImpostaIconaCella then picks by index from the list set by
    // ImpostaListaImmagini.
    EXPECT_EQ(g.IconaCella(1, 1), -1);
    g.ImpostaListaImmagini({QIcon(), QIcon()});
    g.ImpostaIconaCella(1, 1, 1);
    EXPECT_EQ(g.IconaCella(1, 1), 1);
    EXPECT_EQ(g.TestoCella(9, 9), QString()); // out of range reads nothing

    // Rows before a given row, the cell under a point, the selected row.
    g.AggiungiRiga(1);
    EXPECT_EQ(g.NumeroRighe(), 3);
    EXPECT_EQ(g.TestoCella(2, 1), QStringLiteral("A.1.1"));
    g.ImpostaRigaSelezionata(2);
    EXPECT_EQ(g.RigaSelezionata(), 2);
    const QRect r = g.RettangoloCella(2, 2);
    int nRiga = 0, nColonna = 0;
    // CellaDaPunto maps the centre of RettangoloCella(2, 2) back to the same 1-based row and
    // column.
    EXPECT_TRUE(g.CellaDaPunto(r.center().x(), r.center().y(), nRiga, nColonna));
    EXPECT_EQ(nRiga, 2);
    EXPECT_EQ(nColonna, 2);
    g.AltezzaRiga(2, 17);
    // Qt's rowHeight counts from 0, so grid row 2 is Qt row 1.
    EXPECT_GE(g.rowHeight(1), 17);

    // Svuota(false) removes the rows but keeps the columns; a selected row of 0 means no row is
    // selected.
    g.Svuota(false);
    EXPECT_EQ(g.NumeroRighe(), 0);
    EXPECT_EQ(g.NumeroColonne(), 3);
    EXPECT_EQ(g.RigaSelezionata(), 0);
}

TEST(kxGriglia, KeyDownAndHeaderClickReachTheForm)
{
    QWidget form;
    kxGriglia g(&form);
    g.AggiungiColonna(QStringLiteral("A"));
    g.AggiungiColonna(QStringLiteral("B"));
    g.AggiungiRiga();
    g.AggiungiRiga();
    g.ImpostaRigaSelezionata(1);

    QList<int> tasti;
    // The key code comes by reference. Setting it to 0 consumes the key, so the grid does not move
    // and row 1 stays selected.
    QObject::connect(&g, &kxGriglia::TastoGiu, &g, [&](int& nCodice, int) {
        tasti << nCodice;
        if (nCodice == tgGiu)
            nCodice = 0; // the form eats Down
    });
    QList<int> intestazioni;
    QObject::connect(&g, &kxGriglia::IntestazioneClick, &g, [&](int n) { intestazioni << n; });

    QKeyEvent giu(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &giu);
    EXPECT_EQ(g.RigaSelezionata(), 1);
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(&g, &ins);
    // Both keys reach the signal in the order they were sent, including the Down that was
    // consumed.
    EXPECT_EQ(tasti, (QList<int>{tgGiu, tgInserisci}));

    // Qt header section 1 counts from 0, so the form receives column 2.
    emit g.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(intestazioni, QList<int>{2});
}
