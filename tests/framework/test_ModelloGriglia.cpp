// The grid model alone, with no window: cells with text and value, column formats, editable
// and skipped cells, totals by rule as rows come and go, and what it tells its views as a Qt
// table model. Then a grid showing a model, and the card layout tables with their builder.
#include <gtest/gtest.h>

#include "framework/CostruttoreScheda.h"
#include "framework/DisposizioneScheda.h"
#include "framework/ModelloGriglia.h"
#include "framework/kxGriglia.h"

#include <QCheckBox>
#include <QLabel>
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>

using namespace qv;

namespace {

Importo Imp(int n) { return Importo::DaUnita(n); }

ColonnaGriglia Col(const char* cChiave)
{
    ColonnaGriglia c;
    c.cChiave = QLatin1String(cChiave);
    return c;
}

ControlloScheda Voce(const char* cNome, TipoControllo t = TipoControllo::Etichetta, QRect r = {},
                     const char* cCaption = "", const char* cCornice = "", int nStile = 0, const char* cCampo = "")
{
    ControlloScheda c;
    c.cNome = QLatin1String(cNome);
    c.nTipo = t;
    c.rettangolo = r;
    c.cCaption = QLatin1String(cCaption);
    c.cCornice = QLatin1String(cCornice);
    c.nStile = nStile;
    c.cCampo = QLatin1String(cCampo);
    return c;
}

// Columns "Voce" (text) and "Importo" (amounts, "#,##0.00"), rows a, b, c, then the totals
// T1 = a - b and T2 = T1 + c.
struct Prospetto {
    Prospetto()
    {
        m.AggiungiColonna(Col("Voce"));
        ColonnaGriglia importo;
        importo.cChiave = QStringLiteral("Importo");
        importo.cFormato = QStringLiteral("#,##0.00");
        importo.lModificabile = true;
        m.AggiungiColonna(importo);
        for (const char* c : {"a", "b", "c", "T1", "T2"}) {
            const int r = m.AggiungiRiga(-1, QLatin1String(c));
            m.ImpostaTesto(r, 1, QLatin1String(c));
        }
        m.ImpostaImporto(1, 2, Imp(10), QStringLiteral("10"));
        m.ImpostaImporto(2, 2, Imp(4), QStringLiteral("4"));
        m.ImpostaImporto(3, 2, Imp(100), QStringLiteral("100"));
        m.ImpostaTotale(4, {{1, 1}, {2, -1}});
        m.ImpostaTotale(5, {{4, 1}, {3, 1}});
        m.ImpostaColonneTotali({2});
        for (int r : {4, 5})
            m.ImpostaSaltata(r, 2, true);
    }
    Importo Di(const char* cChiave) const { return m.ImportoCella(m.RigaDaChiave(QLatin1String(cChiave)), 2); }
    ModelloGriglia m;
};

} // namespace

TEST(ModelloGriglia, CellsKeepTextAndValueInTheirColumnsFormat)
{
    Prospetto p;
    ModelloGriglia& m = p.m;
    EXPECT_EQ(m.NumeroColonne(), 2);
    EXPECT_EQ(m.IndiceColonna(QStringLiteral("importo")), 2);
    EXPECT_EQ(m.IndiceColonna(QStringLiteral("nessuna")), 0);
    EXPECT_EQ(m.Testo(1, 2), "10,00");   // the column's format
    EXPECT_EQ(m.ImportoCella(1, 2), Imp(10));
    m.ImpostaTesto(1, 2, QStringLiteral("1234,5"));
    EXPECT_EQ(m.Testo(1, 2), "1.234,50");
    EXPECT_EQ(m.ImportoCella(1, 2), Imp(10));   // the text alone leaves the value
    m.ImpostaTesto(1, 2, QStringLiteral("n.d."));
    EXPECT_EQ(m.Testo(1, 2), "n.d.");           // no number, no format
    EXPECT_EQ(m.Testo(1, 1), "a");              // a column without format

    // Out of range: nothing written, empty answers.
    m.ImpostaTesto(9, 1, QStringLiteral("x"));
    m.ImpostaTesto(1, 9, QStringLiteral("x"));
    EXPECT_EQ(m.Testo(9, 1), "");
    EXPECT_FALSE(m.Valore(0, 2).isValid());

    // Editable: an input column's cell that is not skipped.
    EXPECT_TRUE(m.CellaModificabile(1, 2));
    EXPECT_FALSE(m.CellaModificabile(1, 1));
    EXPECT_FALSE(m.CellaModificabile(4, 2));
    m.ImpostaColonnaModificabile(2, false);
    EXPECT_FALSE(m.CellaModificabile(1, 2));

    // A new column reaches every row; emptying keeps the columns unless told.
    m.AggiungiColonna(Col("Nota"));
    m.ImpostaTesto(5, 3, QStringLiteral("fine"));
    EXPECT_EQ(m.Testo(5, 3), "fine");
    m.Svuota();
    EXPECT_EQ(m.NumeroRighe(), 0);
    EXPECT_EQ(m.NumeroColonne(), 3);
    m.Svuota(true);
    EXPECT_EQ(m.NumeroColonne(), 0);
}

TEST(ModelloGriglia, TotalsFollowTheirRuleAsRowsComeAndGo)
{
    Prospetto p;
    ModelloGriglia& m = p.m;
    m.RicalcolaTotali();
    EXPECT_EQ(p.Di("T1"), Imp(6));
    EXPECT_EQ(p.Di("T2"), Imp(106));
    EXPECT_EQ(m.Testo(5, 2), "106,00");
    EXPECT_TRUE(m.RigaTotale(4));
    EXPECT_FALSE(m.RigaTotale(1));

    // A row inserted above the terms moves them with their rows.
    m.AggiungiRiga(1, QStringLiteral("nuova"));
    m.ImpostaImporto(1, 2, Imp(1000), QStringLiteral("1000"));
    m.ImpostaImporto(m.RigaDaChiave(QStringLiteral("b")), 2, Imp(5), QStringLiteral("5"));
    m.RicalcolaTotali();
    EXPECT_EQ(p.Di("T1"), Imp(5));
    EXPECT_EQ(p.Di("T2"), Imp(105));

    // A removed row leaves the totals it was part of.
    m.RimuoviRiga(m.RigaDaChiave(QStringLiteral("c")));
    m.RicalcolaTotali();
    EXPECT_EQ(p.Di("T2"), Imp(5));

    // A total that leads back to itself counts it as 0 and ends.
    m.ImpostaTotale(m.RigaDaChiave(QStringLiteral("T1")), {{m.RigaDaChiave(QStringLiteral("T2")), 1}, {2, 1}});
    m.RicalcolaTotali();
    EXPECT_EQ(p.Di("T1"), Imp(10));

    // The form's own rule runs after the sums and may write any cell, with its own format.
    m.ImpostaFormatoTotali([](Importo n) { return QStringLiteral("[%1]").arg(n.Formato(0)); });
    m.ImpostaRegolaTotali([](ModelloGriglia& g) { g.ImpostaTesto(1, 1, QStringLiteral("regola")); });
    m.RicalcolaTotali();
    EXPECT_EQ(m.Testo(1, 1), "regola");
    EXPECT_EQ(m.Testo(m.RigaDaChiave(QStringLiteral("T1")), 2), "[10]");
}

TEST(ModelloGriglia, ViewsHearEveryChangeAsATableModelAndReadersSeeTheRevisionMove)
{
    Prospetto p;
    ModelloGriglia& m = p.m;
    // The tester checks every change the model announces against what it then answers.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.index(0, 1).data().toString(), "10,00");
    EXPECT_EQ(Importo::DaVariant(m.index(0, 1).data(ModelloGriglia::RuoloValore)), Imp(10));
    EXPECT_EQ(m.index(3, 1).data(ModelloGriglia::RuoloSaltata).toBool(), true);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, ModelloGriglia::RuoloChiave).toString(), "Importo");
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);

    QSignalSpy celle(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy intestazioni(&m, &QAbstractItemModel::headerDataChanged);
    QSignalSpy inserite(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy rimosse(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy azzerato(&m, &QAbstractItemModel::modelReset);
    const quint64 n = m.Revisione();
    m.ImpostaColori(2, 2, 0xFF0000, -1);
    ASSERT_EQ(celle.size(), 1);
    EXPECT_EQ(celle[0][0].toModelIndex(), m.index(1, 1));
    EXPECT_EQ(m.index(1, 1).data(ModelloGriglia::RuoloColoreSfondo).toLongLong(), 0xFF0000);
    EXPECT_EQ(m.index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_GT(m.Revisione(), n);

    m.AggiungiRiga(2);
    m.RimuoviRiga(3);
    ASSERT_EQ(inserite.size(), 1);
    EXPECT_EQ(inserite[0][1].toInt(), 1);
    ASSERT_EQ(rimosse.size(), 1);
    EXPECT_EQ(rimosse[0][1].toInt(), 2);
    EXPECT_EQ(m.ChiaveRiga(2), "");
    EXPECT_EQ(m.ChiaveRiga(3), "c");

    m.ImpostaIntestazione(2, QStringLiteral("2025"));
    m.ImpostaColonnaVisibile(1, false);
    EXPECT_EQ(intestazioni.size(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "2025");
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, ModelloGriglia::RuoloVisibile).toBool());

    // Emptying the rows keeps the columns; emptying the columns too starts the model again.
    m.RicalcolaTotali();
    m.Svuota();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(azzerato.size(), 0);
    m.AggiungiColonna(Col("Nota"));
    m.AggiungiRiga();
    m.Svuota(true);
    EXPECT_EQ(azzerato.size(), 1);
    EXPECT_EQ(m.columnCount(), 0);
}

TEST(ModelloGriglia, TheGridShowsTheModelAndWritesIntoIt)
{
    Prospetto p;
    kxGriglia g;
    g.ImpostaModello(&p.m);
    const auto cella = [&g](int r, int c, int nRuolo = Qt::DisplayRole) { return g.model()->index(r - 1, c - 1).data(nRuolo); };
    ASSERT_EQ(g.model()->rowCount(), 5);
    ASSERT_EQ(g.model()->columnCount(), 2);
    EXPECT_EQ(cella(1, 2).toString(), "10,00");
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "");

    // The model changes, the grid follows; the grid writes, the model holds it.
    p.m.ImpostaImporto(2, 2, Imp(7), QStringLiteral("7"));
    p.m.ImpostaIntestazione(2, QStringLiteral("31/12/2025 (€)"));
    EXPECT_EQ(cella(2, 2).toString(), "7,00");
    EXPECT_EQ(g.IntestazioneColonna(QStringLiteral("Importo")), "31/12/2025 (€)");
    QFont grassetto;
    grassetto.setBold(true);
    g.ImpostaCella(3, 1, QStringLiteral("z"), atDestra, -1, QColor(1, 2, 3), QColor(), &grassetto, QVariant(5));
    EXPECT_EQ(p.m.Testo(3, 1), "z");
    EXPECT_EQ(p.m.Cella(3, 1).nColoreSfondo, 0x030201);
    EXPECT_EQ(p.m.Valore(3, 1), QVariant(5));
    // Drawn with the colours, font and picture the model names.
    EXPECT_EQ(cella(3, 1, Qt::BackgroundRole).value<QColor>(), QColor(1, 2, 3));
    EXPECT_FALSE(cella(3, 1, Qt::ForegroundRole).isValid());
    EXPECT_TRUE(cella(3, 1, Qt::FontRole).value<QFont>().bold());
    QPixmap px(4, 4);
    px.fill(Qt::red);
    g.ImpostaListaImmagini({QIcon(), QIcon(px)});
    g.ImpostaIconaCella(1, 1, 1);
    EXPECT_EQ(p.m.Cella(1, 1).nIcona, 1);
    EXPECT_FALSE(cella(1, 1, Qt::DecorationRole).value<QIcon>().isNull());
    g.AggiungiRiga();
    EXPECT_EQ(p.m.NumeroRighe(), 6);
    EXPECT_EQ(g.model()->rowCount(), 6);

    // Columns the model hides are hidden, also when they come later.
    p.m.ImpostaColonnaVisibile(2, false);
    EXPECT_TRUE(g.isColumnHidden(1));
    ColonnaGriglia nascosta;
    nascosta.lVisibile = false;
    p.m.AggiungiColonna(nascosta);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_FALSE(g.isColumnHidden(0));

    // Back on its own model the grid shows that one, and the form's model keeps its rows.
    g.ImpostaModello(nullptr);
    EXPECT_EQ(g.model()->rowCount(), 0);
    EXPECT_EQ(p.m.NumeroRighe(), 6);

    // A form's model that goes first leaves the grid on its own one.
    auto* m = new ModelloGriglia;
    m->AggiungiColonna(Col("A"));
    m->AggiungiRiga();
    g.ImpostaModello(m);
    EXPECT_EQ(g.NumeroRighe(), 1);
    delete m;
    EXPECT_EQ(g.NumeroRighe(), 0);
    EXPECT_EQ(g.model()->rowCount(), 0);
    g.AggiungiColonna(QStringLiteral("B"));
    EXPECT_EQ(g.model()->columnCount(), 1);
}

TEST(DisposizioneScheda, TheTableIsCheckedAndBuiltInPixels)
{
    using T = TipoControllo;
    DisposizioneScheda d = {
        Voce("corStili", T::Cornice, {810, 690, 4065, 615}),
        Voce("chkBold", T::Spunta, {90, 90, 460, 400}, "G", "corStili"),
        Voce("etcSigla", T::Etichetta, {30, 90, 1665, 345}, "Sigla", "", scGrassetto | scDestra),
        Voce("txtSigla", T::Casella, {1830, 60, 4185, 435}, "", "", 0, "Sigla"),
    };
    EXPECT_TRUE(VerificaDisposizione(d).isEmpty()) << VerificaDisposizione(d).join(u'\n').toStdString();

    QWidget scheda;
    const SchedaCostruita s = CostruisciScheda(&scheda, d);
    auto* chk = s.Controllo<QCheckBox>(QStringLiteral("chkBold"));
    ASSERT_NE(chk, nullptr);
    EXPECT_EQ(chk->parentWidget(), s.Controllo(QStringLiteral("corStili")));
    EXPECT_EQ(chk->geometry(), QRect(6, 6, 31, 27));   // 15 twips a pixel, edges rounded
    EXPECT_EQ(chk->text(), "G");
    auto* etc = s.Controllo<QLabel>(QStringLiteral("etcSigla"));
    ASSERT_NE(etc, nullptr);
    EXPECT_TRUE(etc->font().bold());
    EXPECT_TRUE(etc->alignment() & Qt::AlignRight);
    EXPECT_EQ(s.ControlloCampo(QStringLiteral("Sigla")), s.Controllo<QLineEdit>(QStringLiteral("txtSigla")));
    EXPECT_EQ(s.Controllo<QLabel>(QStringLiteral("txtSigla")), nullptr);   // not of that kind

    // Faults a table can hold.
    DisposizioneScheda guasta = d;
    guasta << Voce("txtSigla") << Voce("chkX", T::Spunta, {0, 0, 10, 10}, "", "corDopo") << Voce("");
    EXPECT_EQ(VerificaDisposizione(guasta),
              QStringList({"txtSigla: nome ripetuto", "chkX: cornice corDopo non definita prima", "controllo senza nome"}));
}
