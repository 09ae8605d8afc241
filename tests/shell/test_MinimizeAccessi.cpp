// The strip of minimised forms and the access rights.
#include "common/supporto.h"

#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "shell/ctlMinimize.h"
#include "shell/frmMain.h"
#include "shell/kxGestioneAccessoMenu.h"
#include "shell/kxMinimize.h"
#include "shell/kxProdotto.h"

#include <QStatusBar>
#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

// Rows are laid out upward from the bottom, leaving a margin (third argument) under the lowest
// row. Here the first row's y is 6000 - 300 - 450 = 5250, and each higher row is 450 less: 4800,
// then 4350. A third button would need 3600 > 3000, so it goes to the next row.
TEST(StrisciaIcone, RiempieLaRigaInBassoPoiQuellaSopra)
{
    // A window 3000 twips wide holds two buttons of 1200 per row.
    const QList<QSize> d(5, QSize(1200, 450));
    const QList<QPoint> p = DisponiIcone(3000, 6000, 300, d);
    EXPECT_EQ(p, QList<QPoint>({{0, 5250}, {1200, 5250}, {0, 4800}, {1200, 4800}, {0, 4350}}));
}

// 2400 + 1200 = 3600 is not greater than 3600, so a third button still fits. The first row sits at
// y = 3000 - 0 - 500 = 2500, and the fourth button at 2000. No sizes give no positions.
TEST(StrisciaIcone, LaRigaSiChiudeQuandoIlPulsanteSeguenteNonCiStaPiu)
{
    // Exactly three fit in 3600: the row breaks only when x plus a width exceeds the width.
    const QList<QPoint> p = DisponiIcone(3600, 3000, 0, QList<QSize>(4, QSize(1200, 500)));
    EXPECT_EQ(p, QList<QPoint>({{0, 2500}, {1200, 2500}, {2400, 2500}, {0, 2000}}));
    EXPECT_TRUE(DisponiIcone(3600, 3000, 0, {}).isEmpty());
}

// Each test starts from an empty StatoMinimize, and the form opener is replaced by one that
// records the names it is asked to open. TearDown puts both back through Ripristini.
class FormMinimizzati : public ::testing::Test {
protected:
    void SetUp() override
    {
        ripristini.SostituisciValore(Minimize(), StatoMinimize{});
        ripristini.Sostituisci(ImpostaApertoreForm, [this](const QString& n) { aperti << n; });
    }
    void TearDown() override
    {
        ripristini.Esegui();
    }
    QStringList aperti;
    qvtest::StatoGlobale stato;
    qvtest::Ripristini ripristini;
};

// The saved name drops the "frm" prefix, and the first registration takes index 1, key "F1" and
// button "objFormImage1". Of the parameter names given, only those that are set are saved, as
// "name=value": "Assente" is left out.
TEST_F(FormMinimizzati, RegistraVistaPosizioneRecordEParametri)
{
    ImpostaParametro(QStringLiteral("Metodo"), 251);
    ImpostaParametro(QStringLiteral("TipoElenco"), 1);
    const cFormMinimizzati f = RegistraFormMinimizzato(QStringLiteral("frmAziendaDatiAnagrafici"), 2, 1, 12,
                                                       {"Metodo", "Assente", "TipoElenco"});
    EXPECT_EQ(f.NomeForm, QStringLiteral("AziendaDatiAnagrafici"));
    EXPECT_EQ(f.Indice, 1);
    EXPECT_EQ(f.Chiave(), QStringLiteral("F1"));
    EXPECT_EQ(f.NomePulsante(), QStringLiteral("objFormImage1"));
    EXPECT_EQ(f.Visualizza, 2);
    EXPECT_EQ(f.Posizione, 1);
    EXPECT_EQ(f.Record, 12);
    EXPECT_EQ(f.DatiGlobali, QStringList({"Metodo=251", "TipoElenco=1"}));
}

// Restoring an unknown index (9) gives nullopt. Index 1 gives the full form name back, restores
// Metodo as "251", loads view, card and record into the nRipristino fields and removes the entry,
// so only F2 remains.
TEST_F(FormMinimizzati, RipristinoRimetteIParametriEIValoriEToglieIlRecord)
{
    ImpostaParametro(QStringLiteral("Metodo"), 251);
    RegistraFormMinimizzato(QStringLiteral("frmRendiconto"), 4, 3, 0, {"Metodo"});
    RegistraFormMinimizzato(QStringLiteral("frmLeasing"), 3, 2, 7, {});
    ImpostaParametro(QString());

    EXPECT_FALSE(RipristinaFormMinimizzato(9).has_value());
    EXPECT_EQ(RipristinaFormMinimizzato(1), std::optional<QString>(QStringLiteral("frmRendiconto")));
    EXPECT_EQ(LeggiParametro(QStringLiteral("Metodo")).toString(), QStringLiteral("251"));
    EXPECT_EQ(Minimize().nVisualizzaRipristino, 4);
    EXPECT_EQ(Minimize().nSchedaRipristino, 3);
    EXPECT_EQ(Minimize().nRecordRipristino, 0);
    ASSERT_EQ(Minimize().colFormMinimizzati.size(), 1);
    EXPECT_EQ(Minimize().colFormMinimizzati[0].Chiave(), QStringLiteral("F2"));

    // Minimised again, the same form takes a new number.
    EXPECT_EQ(RegistraFormMinimizzato(QStringLiteral("frmRendiconto"), 4, 3, 0, {}).Indice, 3);
}

TEST_F(FormMinimizzati, PulsantiSullaFinestraPrincipale)
{
    qvtest::CartellaProva cartella;
    Percorso(pProgramma, cartella.Percorso());
    frmMain m;
    m.setEnabled(true);
    m.resize(PixelDaTwips(6000), 400);
    m.show();
    // Bottom of the client area, just above the status bar, where the first row of buttons rests.
    const int nFondo = m.height() - m.statusBar()->height();
    const int w = PixelDaTwips(ctlMinimize::LARGHEZZA);
    const int h = PixelDaTwips(ctlMinimize::ALTEZZA);

    MinimizzaForm(QStringLiteral("frmAziendaDatiAnagrafici"), QStringLiteral("Anagrafica"), 2, 1, 12, {});
    MinimizzaForm(QStringLiteral("frmGestioneBilancio"), QStringLiteral("Bilancio"), 2, 0, 0, {});
    MinimizzaForm(QStringLiteral("frmLeasing"), QStringLiteral("Beni in leasing"), 3, 1, 0, {});
    auto* b1 = m.findChild<ctlMinimize*>(QStringLiteral("objFormImage1"));
    auto* b2 = m.findChild<ctlMinimize*>(QStringLiteral("objFormImage2"));
    auto* b3 = m.findChild<ctlMinimize*>(QStringLiteral("objFormImage3"));
    ASSERT_TRUE(b1 && b2 && b3);
    EXPECT_EQ(b1->Titolo(), QStringLiteral("Anagrafica"));
    EXPECT_EQ(b3->Indice(), 3);
    // 6000 twips hold two buttons of 2250 per row.
    EXPECT_EQ(b1->pos(), QPoint(0, nFondo - h));
    EXPECT_EQ(b2->pos(), QPoint(w, nFondo - h));
    EXPECT_EQ(b3->pos(), QPoint(0, nFondo - 2 * h));

    // A click reopens the form; the others close up.
    b1->click();
    EXPECT_EQ(aperti, QStringList({"frmAziendaDatiAnagrafici"}));
    EXPECT_EQ(Minimize().nRecordRipristino, 12);
    EXPECT_EQ(m.findChild<ctlMinimize*>(QStringLiteral("objFormImage1")), nullptr);
    EXPECT_EQ(b2->pos(), QPoint(0, nFondo - h));
    EXPECT_EQ(b3->pos(), QPoint(w, nFondo - h));
}

// Character i of the access string denies right i only when it is '0'. A missing position or any
// other character grants it, and indices outside 0..4 are always granted. The description names
// rights 1 to 4 (Aggiungi, Modifica, Elimina, Avanzato); when none of them is granted it reads
// "Visualizzazione", and right 0 never shows in it.
TEST(DirittiAccesso, DallaStringaDiAccesso)
{
    struct Caso {
        const char* cStringa;
        bool diritti[5];
        const char* cDescrizione;
    };
    const Caso casi[] = {
        {"", {true, true, true, true, true}, "Aggiungi, Modifica, Elimina, Avanzato"},
        {"10101", {true, false, true, false, true}, "Modifica, Avanzato"},
        {"00000", {false, false, false, false, false}, "Visualizzazione"},
        {"1", {true, true, true, true, true}, "Aggiungi, Modifica, Elimina, Avanzato"},
        {"0", {false, true, true, true, true}, "Aggiungi, Modifica, Elimina, Avanzato"},
        {"x0a", {true, false, true, true, true}, "Modifica, Elimina, Avanzato"},
    };
    for (const Caso& c : casi) {
        cDirittiAccesso() = QString::fromLatin1(c.cStringa);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(DirittiAccesso(i), c.diritti[i]) << c.cStringa << " diritto " << i;
        EXPECT_TRUE(DirittiAccesso(7)) << c.cStringa;
        EXPECT_TRUE(DirittiAccesso(-1)) << c.cStringa;
        EXPECT_EQ(DescrizioneDiritti(), QString::fromLatin1(c.cDescrizione)) << c.cStringa;
    }
    // The access string is global, so it is emptied for the tests that follow.
    cDirittiAccesso().clear();
}

} // namespace
