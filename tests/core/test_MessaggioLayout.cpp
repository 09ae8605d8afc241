/*
 * Tests of the message window's logic apart from its drawing. The numeric style code is split into
 * default button, icon and button set, and the code then yields captions, results, tab order,
 * window width and every rectangle. The layout functions are pure and are checked with worked
 * numbers. The FinestraScritta tests replace the message handler, call MostraMessaggio, and check
 * the parameters the handler sees and what is left in them afterwards. Ripristini puts the
 * replaced handler back when each test ends.
 */
#include "common/supporto.h"
#include "core/kxMessaggio.h"
#include "core/kxMessaggioLayout.h"
#include "core/mDittaInLinea.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Collects the internal names of a button set, in display order.
QStringList Nomi(const QList<PulsanteMessaggio>& l)
{
    QStringList n;
    for (const auto& p : l)
        n << qPrintable(p.cNome);
    return n;
}

} // namespace

// The style code is read as bits. The low four bits are the button set, the next four the icon,
// and each 256 moves the default one button right. So 292 = 256+32+4 gives default 2, icon 2 and
// set 4, and 547 gives default 3. 0x86 shows values are taken as they are, not checked.
TEST(CodiceMessaggio, SiDivideInPredefinitoIconaEPulsanti)
{
    struct Caso { int nCodice, nPredefinito, nIcona, nPulsanti; };
    const Caso casi[] = {
        {0, 1, 0, 0},   {3, 1, 0, 3},   {16, 1, 1, 0},  {35, 1, 2, 3},  {36, 1, 2, 4},
        {48, 1, 3, 0},  {49, 1, 3, 1},  {50, 1, 3, 2},  {52, 1, 3, 4},  {64, 1, 4, 0},
        {65, 1, 4, 1},  {68, 1, 4, 4},  {292, 2, 2, 4}, {512 + 35, 3, 2, 3},
        {65536 + 292, 2, 2, 4}, // only the 16 bits the window reads count
        {0x86, 1, 8, 6},
    };
    for (const Caso& c : casi) {
        const CodiceMessaggio d = DividiCodiceMessaggio(c.nCodice);
        EXPECT_EQ(d.nPredefinito, c.nPredefinito) << c.nCodice;
        EXPECT_EQ(d.nIcona, c.nIcona) << c.nCodice;
        EXPECT_EQ(d.nPulsanti, c.nPulsanti) << c.nCodice;
    }
}

// The minimum width grows by 1450 per button: 2900, 4350 and 5800 for one, two and three buttons.
TEST(CodiceMessaggio, InsiemiDiPulsantiConCaptionRisultatiEMinimi)
{
    struct Caso { int nPulsanti; QStringList captions; QList<int> risultati; int nMinimo; };
    const Caso casi[] = {
        {0, {"&OK"}, {1}, 2900},
        {1, {"&OK", "&Annulla"}, {1, 2}, 4350},
        {2, {"In&terrompi", "&Riprova", "&Ignora"}, {3, 4, 5}, 5800},
        {3, {"&SI", "&NO", "&Annulla"}, {6, 7, 2}, 5800},
        {4, {"&SI", "&NO"}, {6, 7}, 4350},
        {5, {"&Riprova", "&Annulla"}, {4, 2}, 4350},
        // A set nobody uses still gets a button to close the window, with no minimum width.
        {9, {"&OK"}, {1}, 0},
    };
    for (const Caso& c : casi) {
        QStringList captions;
        QList<int> risultati;
        for (const auto& p : PulsantiMessaggio(c.nPulsanti)) {
            captions << p.cCaption;
            risultati << p.nRisultato;
            // The shortcut letter is the underlined one, in lower case.
            const qsizetype i = p.cCaption.indexOf('&');
            // Every caption in the table contains '&', so indexOf never returns -1 here.
            EXPECT_EQ(p.cTasto, p.cCaption.at(i + 1).toLower()) << qPrintable(p.cNome);
        }
        EXPECT_EQ(captions, c.captions) << c.nPulsanti;
        EXPECT_EQ(risultati, c.risultati) << c.nPulsanti;
        EXPECT_EQ(LarghezzaMinimaMessaggio(c.nPulsanti), c.nMinimo) << c.nPulsanti;
    }
    EXPECT_EQ(Nomi(PulsantiMessaggio(3)), QStringList({"cmdSI", "cmdNO", "cmdCancel"}));
}

TEST(CodiceMessaggio, PulsantePredefinitoEOrdineDiTabulazione)
{
    // Returns the result of the default button. 35 picks the first of set 3 (SI). 292 picks the
    // second of set 4 (NO). 515 picks the third of set 3 (Annulla). 258 picks the second of set 2
    // (Riprova). 516 asks for a third button of a two-button set and gets SI.
    EXPECT_EQ(PulsantePredefinito(0), mrOK);
    EXPECT_EQ(PulsantePredefinito(35), mrSI);
    EXPECT_EQ(PulsantePredefinito(292), mrNO);
    EXPECT_EQ(PulsantePredefinito(512 + 3), mrAnnulla);
    EXPECT_EQ(PulsantePredefinito(256 + 2), mrRiprova);
    EXPECT_EQ(PulsantePredefinito(512 + 4), mrSI); // beyond the set: the leftmost

    // The tab order starts at the default button and wraps round: set 3 with default 3 gives
    // 2,0,1. A default past the set keeps the natural order.
    struct Caso { int nPulsanti, nPredefinito; QList<int> ordine; };
    const Caso casi[] = {
        {0, 1, {0}}, {0, 2, {0}},
        {4, 1, {0, 1}}, {4, 2, {1, 0}}, {4, 3, {0, 1}},
        {3, 1, {0, 1, 2}}, {3, 2, {1, 2, 0}}, {3, 3, {2, 0, 1}}, {3, 4, {0, 1, 2}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(OrdineTabulazioneMessaggio(c.nPulsanti, c.nPredefinito), c.ordine)
            << c.nPulsanti << "/" << c.nPredefinito;
}

TEST(CodiceMessaggio, CaptionDellaFinestraPerIcona)
{
    // Icons 0 and 2 both give the program name, and an unknown icon gets a generic caption.
    EXPECT_EQ(CaptionFinestraMessaggio(DividiCodiceMessaggio(0).nIcona), "Quadrelvisto");
    EXPECT_EQ(CaptionFinestraMessaggio(DividiCodiceMessaggio(292).nIcona), "Quadrelvisto");
    EXPECT_EQ(CaptionFinestraMessaggio(DividiCodiceMessaggio(16).nIcona), "  E R R O R E!");
    EXPECT_EQ(CaptionFinestraMessaggio(DividiCodiceMessaggio(48).nIcona), "  A T T E N Z I O N E!");
    EXPECT_EQ(CaptionFinestraMessaggio(DividiCodiceMessaggio(64).nIcona), "  I N F O R M A Z I O N E");
    EXPECT_EQ(CaptionFinestraMessaggio(5), "Finestra Messaggio");
    EXPECT_EQ(DescrizioneIconaMessaggio(3), "Criticità");
    EXPECT_EQ(DescrizioneIconaMessaggio(5), "");
}

TEST(CodiceMessaggio, TitoloTagliatoAlNomeDelForm)
{
    // The title is cut two characters before a case-sensitive "frm". "FRM" is left alone, and with
    // fewer than two characters before "frm" the result is empty.
    EXPECT_EQ(TitoloMessaggioSenzaForm("Gestione Bilancio - frmGestioneBilancio"), "Gestione Bilancio ");
    EXPECT_EQ(TitoloMessaggioSenzaForm("Apertura ditta"), "Apertura ditta");
    EXPECT_EQ(TitoloMessaggioSenzaForm("Elenco - FRMDitte"), "Elenco - FRMDitte");
    EXPECT_EQ(TitoloMessaggioSenzaForm("a frmX"), "");
    EXPECT_EQ(TitoloMessaggioSenzaForm("xfrmX"), "");
    EXPECT_EQ(TitoloMessaggioSenzaForm("frmX"), "");
}

TEST(LayoutMessaggio, ClasseDelloSchermo)
{
    // A screen counts as small when its width is at most 1024 or its height at most 768, as
    // 1025×769 shows. Each class has its own threshold and long-text width.
    EXPECT_TRUE(ClasseSchermoMessaggio(1024, 900).lPiccolo);
    EXPECT_TRUE(ClasseSchermoMessaggio(1280, 768).lPiccolo);
    const ClasseSchermo piccolo = ClasseSchermoMessaggio(800, 600);
    EXPECT_EQ(piccolo.nSoglia, 10000);
    EXPECT_EQ(piccolo.nLarghezzaLunga, 7000);
    const ClasseSchermo grande = ClasseSchermoMessaggio(1025, 769);
    EXPECT_FALSE(grande.lPiccolo);
    EXPECT_EQ(grande.nSoglia, 16000);
    EXPECT_EQ(grande.nLarghezzaLunga, 10135);
}

// The width is the wider of title and message plus 1700, raised to the set's minimum. Traces: 3000
// gives 4700, 4500 gives 6200, and 600 with an unknown set gives 2300. At the threshold the fixed
// long-text width replaces the sum.
TEST(LayoutMessaggio, LarghezzaDallaMisuraDeiTesti)
{
    const ClasseSchermo piccolo = ClasseSchermoMessaggio(1024, 768);
    const ClasseSchermo grande = ClasseSchermoMessaggio(1920, 1080);
    struct Caso { int nTitolo, nMessaggio, nPulsanti; ClasseSchermo s; int nLarghezza; };
    const Caso casi[] = {
        {0, 600, 0, piccolo, 2900},        // short message, one OK
        {0, 600, 3, piccolo, 5800},        // short message, three buttons
        {0, 600, 1, piccolo, 4350},
        {0, 3000, 0, piccolo, 4700},       // wider than the minimum: not lowered to it
        {0, 4500, 3, piccolo, 6200},
        {0, 600, 9, piccolo, 2300},        // no minimum for an unknown set
        {0, 9999, 0, piccolo, 11699},      // just below the threshold
        {0, 10000, 0, piccolo, 7000},      // at the threshold: the long-text width
        {0, 15999, 0, grande, 17699},
        {0, 16000, 0, grande, 10135},
        {3500, 600, 0, piccolo, 5200},     // a wider title counts
        {10000, 600, 0, piccolo, 7000},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(LarghezzaFinestraMessaggio(c.nTitolo, c.nMessaggio, c.nPulsanti, c.s), c.nLarghezza)
            << c.nTitolo << "/" << c.nMessaggio << "/" << c.nPulsanti;
}

TEST(LayoutMessaggio, PosizioniDeiPulsanti)
{
    // From width 5800 the single button sits at (5800-1450)/2 = 2175. Halves round up: width 4351
    // gives 1450.5, shown as 1451, and 2175.5, shown as 2176.
    const PosizioniPulsanti p = CalcolaPosizioniPulsanti(5800);
    EXPECT_EQ(p.nCentro, 2175);
    EXPECT_EQ(p.nSinistraDue, 1370);
    EXPECT_EQ(p.nDestraDue, 2900);
    EXPECT_EQ(p.nSinistraTre, 565);
    EXPECT_EQ(p.nDestraTre, 3785);
    const PosizioniPulsanti d = CalcolaPosizioniPulsanti(4351);
    EXPECT_EQ(d.nCentro, 1451);     // 1450.5
    EXPECT_EQ(d.nDestraDue, 2176);  // 2175.5
}

TEST(LayoutMessaggio, LayoutCompletoDiUnaDomanda)
{
    // RigheA counts lines at a given width, and the lambda records the width it was asked for.
    MisureMessaggio m;
    m.nLarghezzaTitolo = 1200;
    m.nLarghezzaMessaggio = 13000;
    m.nAltezzaRiga = 240;
    int nLarghezzaChiesta = -1;
    m.RigheA = [&](int w) { nLarghezzaChiesta = w; return 5; };
    // Code 292 gives Yes/No with icon 2 and default 2. A 13000 message reaches the small screen's
    // 10000 threshold, so the width is 7000 and the text gets 7000-1700 = 5300.
    const LayoutMessaggio l = CalcolaLayoutMessaggio(292, ClasseSchermoMessaggio(800, 600), m);

    EXPECT_EQ(l.cCaption, "Quadrelvisto");
    EXPECT_EQ(l.nLarghezza, 7000);
    EXPECT_EQ(l.nLarghezzaTesto, 5300);
    EXPECT_EQ(nLarghezzaChiesta, 5300);    // lines counted at the message width
    EXPECT_EQ(l.nRighe, 5);
    // The height is the lines times the line height plus 2100 (5×240 + 2100 = 3300), and the band
    // sits 1150 above the bottom.
    EXPECT_EQ(l.nAltezza, 5 * 240 + 2100); // no upper limit
    EXPECT_TRUE(l.lTestoASinistra);        // five lines on screen are a list
    EXPECT_EQ(l.rectTitolo, QRect(60, 60, 6800, 585));
    EXPECT_EQ(l.rectMessaggio, QRect(855, 690, 5300, 1200));
    EXPECT_EQ(l.rectImmagine, QRect(100, 590, 615, 645));
    EXPECT_EQ(l.rectFascia, QRect(0, 3300 - 1150, 7000, 810));
    ASSERT_EQ(l.pulsanti.size(), 2);
    EXPECT_EQ(l.pulsanti[0].pulsante.cNome, "cmdSI");
    EXPECT_EQ(l.pulsanti[0].rect, QRect(1970, 2300, 1410, 465));
    EXPECT_EQ(l.pulsanti[1].pulsante.cNome, "cmdNO");
    EXPECT_EQ(l.pulsanti[1].rect, QRect(3500, 2300, 1410, 465));
    EXPECT_EQ(l.ordine, QList<int>({1, 0})); // NO has the focus

    // No picture for an icon code without one; three buttons spread.
    m.nLarghezzaMessaggio = 600;
    // Code 3 has icon 0, so there is no picture. Three buttons raise the 600 text to width 5800,
    // hence the positions 565, 2175 and 3785.
    const LayoutMessaggio t = CalcolaLayoutMessaggio(3, ClasseSchermoMessaggio(800, 600), m);
    EXPECT_TRUE(t.rectImmagine.isNull());
    m.RigheA = [](int) { return 3; };
    // With three lines the text is not left-aligned.
    EXPECT_FALSE(CalcolaLayoutMessaggio(3, ClasseSchermoMessaggio(800, 600), m).lTestoASinistra);
    ASSERT_EQ(t.pulsanti.size(), 3);
    EXPECT_EQ(t.pulsanti[0].rect.left(), 565);
    EXPECT_EQ(t.pulsanti[1].rect.left(), 2175);
    EXPECT_EQ(t.pulsanti[2].rect.left(), 3785);
}

// The window half of a message as a test sees it: what it reads from ParametriGlobali while
// it is open, and the unload it performs.
class FinestraScritta : public ::testing::Test {
protected:
    // Undoes each Sostituisci when the test ends.
    qvtest::Ripristini ripristini;
};

TEST_F(FinestraScritta, IParametriFannoIlGiroEVengonoSvuotati)
{
    DatiFinestraMessaggio letti;
    // Inside the handler the test reads the parameters back, so they are set during the call. The
    // font passed as 0 reaches the handler as 12.
    ripristini.Sostituisci(ImpostaGestoreMessaggi, [&](const QString& m, int s, const QString& t, int f) {
        letti = LeggiDatiFinestraMessaggio();
        EXPECT_EQ(m, letti.cMessaggio);
        EXPECT_EQ(s, letti.nCodice);
        EXPECT_EQ(t, letti.cTitolo);
        EXPECT_EQ(f, letti.nFontSize);
        return int(mrNO);
    });
    EXPECT_EQ(MostraMessaggio("Eliminare la ditta?", 292, "Ditte"), mrNO);
    EXPECT_EQ(letti.cMessaggio, "Eliminare la ditta?");
    EXPECT_EQ(letti.cTitolo, "Ditte");
    EXPECT_EQ(letti.nCodice, 292);
    EXPECT_EQ(letti.nFontSize, 12); // 0 means 12

    // Afterwards the four inputs are empty strings, not invalid values, while OutputFinestra keeps
    // the answer.
    for (const char* k : {"MessaggioFinestra", "TitoloFinestra", "ParametriFinestra", "FontSizeFinestra"}) {
        const QVariant v = LeggiParametro(k);
        EXPECT_EQ(v.typeId(), QMetaType::QString) << k;
        EXPECT_EQ(v.toString(), "") << k;
    }
    EXPECT_EQ(LeggiParametro("OutputFinestra").toInt(), mrNO);
}

TEST_F(FinestraScritta, LaFinestraLeggeSediciBitEUnByteDiFont)
{
    int nStile = -1;
    int nFont = -1;
    ripristini.Sostituisci(ImpostaGestoreMessaggi, [&](const QString&, int s, const QString&, int f) {
        nStile = s;
        nFont = f;
        return int(mrOK);
    });
    // The style reaches the handler as its low 16 bits (16). A font of 300 does not fit in a byte
    // and becomes 12, the same as 0.
    MostraMessaggio("x", 65536 + 16, QString(), 10);
    EXPECT_EQ(nStile, 16);
    EXPECT_EQ(nFont, 10);
    MostraMessaggio("x", 0, QString(), 300);
    EXPECT_EQ(nFont, 12);
}

TEST_F(FinestraScritta, SenzaFinestraRispondeIlPulsantePredefinito)
{
    // No handler is replaced here, so the answer is the default button: 292+256 asks for a third
    // button of a two-button set and gets the leftmost, SI.
    EXPECT_EQ(MostraMessaggio("Continuare?", 292 + 256, "t"), mrSI); // default beyond the set: leftmost
    EXPECT_EQ(LeggiParametro("OutputFinestra").toInt(), mrSI);
    EXPECT_EQ(LeggiParametro("MessaggioFinestra").toString(), "");
}

TEST_F(FinestraScritta, IlCopioneVedeMessaggioStileETitolo)
{
    // Scripted answers. The first message gets mrAnnulla, and the second, with no answer left,
    // gets mrOK, the default of code 16. Every message shown is recorded.
    qvtest::RisposteMessaggi risposte({mrAnnulla});
    EXPECT_EQ(MostraMessaggio("Salvare le modifiche?", 35, "Bilancio"), mrAnnulla);
    EXPECT_EQ(MostraMessaggio("Errore!", 16, "Bilancio"), mrOK);
    ASSERT_EQ(risposte.Quanti(), 2);
    EXPECT_EQ(risposte.Mostrati()[0].cMessaggio, "Salvare le modifiche?");
    EXPECT_EQ(risposte.Mostrati()[0].nStile, 35);
    EXPECT_EQ(risposte.Mostrati()[0].cTitolo, "Bilancio");
    EXPECT_EQ(LeggiParametro("OutputFinestra").toInt(), mrOK);
    EXPECT_EQ(LeggiParametro("TitoloFinestra").toString(), "");
}
