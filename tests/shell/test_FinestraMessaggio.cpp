/*
 * Opens the message window the way MostraMessaggio does: each test writes the window's parameters
 * (message, title, style, font size, output), builds a frmFinestraMessaggio and shows it without a
 * modal loop, then sends keys to whichever control has focus. The tests check which buttons a
 * style shows and which one has focus, how letters, Alt, Space and Esc close the window, and which
 * result lands in the OutputFinestra parameter. They also check the width and height worked out
 * from the text and the rule that turns four or more lines into a left-aligned list. The last test
 * goes through the real modal MostraMessaggio and closes it from a timer.
 */
#include "common/supporto.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "shell/frmFinestraMessaggio.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <memory>

using namespace qv;

namespace {

// Sends a key press and release to a widget, as the keyboard would to the focused one.
void Tasto(QWidget* w, int nTasto, const QString& cTesto = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // Press and release go through sendEvent, which delivers them at once, so the window has
    // already reacted when Tasto returns.
    QKeyEvent premuto(QEvent::KeyPress, nTasto, mod, cTesto);
    QCoreApplication::sendEvent(w, &premuto);
    QKeyEvent rilasciato(QEvent::KeyRelease, nTasto, mod, cTesto);
    QCoreApplication::sendEvent(w, &rilasciato);
}

// Names of the message buttons shown, in the order TuttiPulsantiMessaggio lists them.
// isVisibleTo(&f) judges each button relative to the window, so the answer does not depend on
// whether the window itself is still open.
QStringList Visibili(const frmFinestraMessaggio& f)
{
    QStringList l;
    for (const auto& p : TuttiPulsantiMessaggio())
        if (f.Pulsante(p.cNome)->isVisibleTo(&f))
            l << p.cNome;
    return l;
}

// A message window opened as MostraMessaggio opens it, shown without a modal loop.
class FinestraMessaggio : public ::testing::Test {
protected:
    // The parameters must be written before the window is built; OutputFinestra is set to 0 so a
    // result left by an earlier window is not read back. Assigning the new window to m_finestra
    // destroys the previous one, so a reference returned by an earlier Apri must not be used after
    // the next call.
    frmFinestraMessaggio& Apri(const QString& cMessaggio, int nStile, const QString& cTitolo = QString())
    {
        ImpostaParametro("MessaggioFinestra", cMessaggio);
        ImpostaParametro("TitoloFinestra", cTitolo);
        ImpostaParametro("ParametriFinestra", nStile);
        ImpostaParametro("FontSizeFinestra", 0);
        ImpostaParametro("OutputFinestra", 0);
        m_finestra = std::make_unique<frmFinestraMessaggio>();
        m_finestra->show();
        return *m_finestra;
    }
    // Presses a key on the focused control of the window.
    void Premi(int nTasto, const QString& cTesto = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // Falls back to the window itself when no control has focus.
        QWidget* w = m_finestra->focusWidget();
        Tasto(w ? w : m_finestra.get(), nTasto, cTesto, mod);
    }
    bool Aperta() const { return m_finestra->isVisible(); }
    // Result the window writes into the OutputFinestra parameter when it closes.
    int Uscita() const { return LeggiParametro("OutputFinestra").toInt(); }

    std::unique_ptr<frmFinestraMessaggio> m_finestra;
};

} // namespace

TEST_F(FinestraMessaggio, DomandaConNoPredefinito)
{
    // Style 292 must show SI and NO with NO focused and default. The caption stays the program's
    // fixed title, while the given title goes into etcTitolo and a question picture into
    // picImmagine_2.
    auto& f = Apri("Eliminare la ditta selezionata?", 292, "Ditte");
    EXPECT_EQ(Visibili(f), QStringList({"cmdSI", "cmdNO"}));
    EXPECT_EQ(f.focusWidget(), f.Pulsante("cmdNO"));
    EXPECT_EQ(f.PulsanteIniziale(), f.Pulsante("cmdNO"));
    EXPECT_EQ(f.windowTitle(), "Quadrelvisto");
    auto* pic = f.findChild<QLabel*>("picImmagine_2");
    ASSERT_TRUE(pic);
    EXPECT_TRUE(pic->isVisibleTo(&f));
    EXPECT_FALSE(pic->pixmap().isNull());
    EXPECT_EQ(pic->toolTip(), "Domanda");
    EXPECT_FALSE(f.findChild<QLabel*>("picImmagine_1")->isVisibleTo(&f));
    EXPECT_EQ(f.findChild<QLabel*>("etcTitolo")->text(), "Ditte");
    // The two buttons sit left and right of the middle, at the bottom.
    EXPECT_LT(f.Pulsante("cmdSI")->x(), f.Pulsante("cmdNO")->x());

    // Return presses the default NO. Closing also clears the input parameters, as the loop below
    // reads them back empty.
    Premi(Qt::Key_Return);
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(f.Risultato(), mrNO);
    EXPECT_EQ(Uscita(), mrNO);
    for (const char* k : {"MessaggioFinestra", "TitoloFinestra", "ParametriFinestra", "FontSizeFinestra"})
        EXPECT_EQ(LeggiParametro(k).toString(), "") << k;
}

TEST_F(FinestraMessaggio, TastiMinuscoliPremonoIPulsantiVisibili)
{
    // nStile is the style passed to Apri, nAtteso the result expected after the last key, and
    // cCaption the window title that style gives.
    struct Caso { int nStile; const char* cTasti; int nAtteso; const char* cCaption; };
    // cTasti: keys pressed in order; all but the last must leave the window open.
    const Caso casi[] = {
        {16, "o", mrOK, "  E R R O R E!"},
        {35, "ta", mrAnnulla, "Quadrelvisto"},    // Interrompi is not shown
        {3, "Sxs", mrSI, "Quadrelvisto"},         // upper case is no shortcut
        {4, "on", mrNO, "Quadrelvisto"},
        {2, "sr", mrRiprova, "Quadrelvisto"},
        {50, "i", mrIgnora, "  A T T E N Z I O N E!"},
        {65, "a", mrAnnulla, "  I N F O R M A Z I O N E"},
        {5, "r", mrRiprova, "Quadrelvisto"},
    };
    for (const Caso& c : casi) {
        auto& f = Apri("Messaggio", c.nStile);
        EXPECT_EQ(f.windowTitle(), c.cCaption) << c.nStile;
        const QString cTasti = QString::fromLatin1(c.cTasti);
        for (int i = 0; i < cTasti.size(); ++i) {
            const QChar t = cTasti.at(i);
            // Maps a letter to its Qt key code, e.g. 'x' gives Key_A + ('x' - 'a') = Key_A + 23 =
            // Key_X; an upper-case letter is sent with Shift and its own text.
            Premi(Qt::Key_A + (t.toLower().unicode() - 'a'), QString(t),
                  t.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
            // The window must still be open after every key but the last, e.g. for "Sxs" it stays
            // open after 'S' and 'x' and closes on the final 's'.
            EXPECT_EQ(Aperta(), i + 1 < cTasti.size()) << c.nStile << " " << i;
        }
        EXPECT_EQ(f.Risultato(), c.nAtteso) << c.nStile;
        EXPECT_EQ(Uscita(), c.nAtteso) << c.nStile;
    }
}

TEST_F(FinestraMessaggio, AltConLaLetteraSottolineataESpazio)
{
    // Alt+S with no key text must still press SI through the button's underlined letter.
    Apri("Salvare?", 4);
    Premi(Qt::Key_S, QString(), Qt::AltModifier);
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(Uscita(), mrSI);

    // Space presses the focused button, here the default second one.
    auto& f = Apri("Salvare?", 256 + 3);
    EXPECT_EQ(f.focusWidget(), f.Pulsante("cmdNO"));
    Premi(Qt::Key_Space, " ");
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(Uscita(), mrNO);
}

TEST_F(FinestraMessaggio, EscAnnullaSoloDoveCeAnnulla)
{
    struct Caso { int nStile; bool lChiude; };
    // The first five styles must leave the window open on Esc; the last four close it with
    // mrAnnulla.
    for (const Caso& c : {Caso{0, false}, Caso{16, false}, Caso{4, false}, Caso{2, false}, Caso{292, false},
                          Caso{1, true}, Caso{35, true}, Caso{5, true}, Caso{512 + 3, true}}) {
        auto& f = Apri("Messaggio", c.nStile);
        Premi(Qt::Key_Escape);
        EXPECT_EQ(Aperta(), !c.lChiude) << c.nStile;
        // When Esc left the window open, its first laid-out button is clicked to close it before
        // the next Apri replaces it.
        if (c.lChiude)
            EXPECT_EQ(Uscita(), mrAnnulla) << c.nStile;
        else
            f.Pulsante(f.Layout().pulsanti.first().pulsante.cNome)->click();
    }
}

TEST_F(FinestraMessaggio, LarghezzaEAltezzaDalTesto)
{
    // With a short text the width follows the style alone: 2900 for style 0 and 5800 for style 3.
    EXPECT_EQ(Apri("Fatto.", 0).Layout().nLarghezza, 2900);
    EXPECT_EQ(Apri("Fatto.", 3).Layout().nLarghezza, 5800);

    // Five lines: five line heights plus 2100.
    auto& f = Apri("uno\r\ndue\r\ntre\r\nquattro\r\ncinque", 64);
    // The test measures lines with the application font at 12 points, the size it expects the
    // window to use when FontSizeFinestra is 0.
    QFont font = QApplication::font();
    font.setPointSize(12);
    const int nRiga = QFontMetrics(font).lineSpacing();
    EXPECT_EQ(f.Layout().nRighe, 5);
    // Height is the line count times the line spacing times 15, plus 2100; with a 19-pixel spacing
    // that gives 5 * 19 * 15 + 2100 = 3525, while the label itself is 5 * 19 = 95 pixels high.
    EXPECT_EQ(f.Layout().nAltezza, 5 * nRiga * 15 + 2100);
    EXPECT_EQ(f.findChild<QLabel*>("etcTestoMessaggio")->height(), 5 * nRiga);

    // A long text takes the long-text width and wraps in it.
    QString cLungo;
    // Sixty copies of "parola " make 420 characters, enough to force the long-text width.
    for (int i = 0; i < 60; ++i)
        cLungo += QStringLiteral("parola ");
    const QSize schermo = QGuiApplication::primaryScreen()->size();
    auto& g = Apri(cLungo, 48);
    // The long-text width comes from the class ClasseSchermoMessaggio picks for the primary
    // screen's size in pixels.
    EXPECT_EQ(g.Layout().nLarghezza, ClasseSchermoMessaggio(schermo.width(), schermo.height()).nLarghezzaLunga);
    EXPECT_GT(g.Layout().nRighe, 2);
    // The line count must equal the wrap of the text at the text width, converted from twips to
    // pixels with PixelDaTwip.
    EXPECT_EQ(g.Layout().nRighe, RigheTestoAvvolto(cLungo, font, PixelDaTwip(g.Layout().nLarghezzaTesto)));
    EXPECT_EQ(g.Layout().nAltezza, g.Layout().nRighe * nRiga * 15 + 2100);
}

TEST_F(FinestraMessaggio, UnElencoVieneAllineatoASinistra)
{
    // A short message stays centred line by line; a list of lines starts each at the left edge.
    const auto righe = [](int n) {
        // Builds n lines "Riga i dell'elenco" joined with CRLF.
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QStringLiteral("Riga %1 dell'elenco").arg(i);
        return l.join(QStringLiteral("\r\n"));
    };
    // One and three lines stay centred, while four and 21 start at the left, so the list starts at
    // four lines.
    const struct {
        int nRighe;
        Qt::Alignment allineamento;
    } casi[] = {{1, Qt::AlignHCenter}, {3, Qt::AlignHCenter}, {4, Qt::AlignLeft}, {21, Qt::AlignLeft}};
    for (const auto& c : casi) {
        auto& f = Apri(righe(c.nRighe), 48);
        const QLabel* l = f.findChild<QLabel*>("etcTestoMessaggio");
        EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, c.allineamento) << c.nRighe;
        EXPECT_EQ(f.Layout().nRighe, c.nRighe);
    }
}

TEST_F(FinestraMessaggio, QuattroRigheAVideoSonoUnElencoComunqueVadanoACapo)
{
    // One rule for every message: four or more lines on screen start at the left edge, whether
    // the text breaks them itself or they wrap; fewer stay centred.
    const QString cLunga = QStringLiteral("Vuoi rigenerarli adesso? Le modifiche operate manualmente dall'utente su questi "
                                          "prospetti verranno eliminate; i prospetti compilati a mano non vengono toccati.");
    const struct {
        const char* cCaso;
        QString cMessaggio;
        int nStile;
        bool lASinistra;
    } casi[] = {
        {"offerta di rigenerare un prospetto",
         QStringLiteral("Questi prospetti, generati dal bilancio, non ne riportano gli importi attuali:\r\n- Imposte sul "
                        "reddito dell'esercizio\r\n")
             + cLunga,
         msSINO | msDomanda, true},
        {"domanda di sovrascrittura",
         QStringLiteral("La precedente Nota Integrativa (/home/utente/Documenti/Quadrelvisto/Dati/DITTA01/2023/Documenti/"
                        "Nota__Integrativa__DITTA01.rtf) verrà sovrascritta.\r\nVuoi continuare?"),
         msSINO | msDomanda | msSecondoPulsante, true},
        {"un solo capoverso lungo", cLunga + u' ' + cLunga, msAttenzione, true},
        {"righe separate solo da \\n", QStringLiteral("uno\ndue\ntre\nquattro"), msInformazione, true},
        {"righe separate solo da \\r", QStringLiteral("uno\rdue\rtre\rquattro"), msInformazione, true},
        {"tre righe brevi", QStringLiteral("uno\r\ndue\r\ntre"), msInformazione, false},
        {"una riga che va a capo una volta", cLunga.left(120), msAttenzione, false},
    };
    for (const auto& c : casi) {
        auto& f = Apri(c.cMessaggio, c.nStile, QStringLiteral("Prospetti"));
        const QLabel* l = f.findChild<QLabel*>("etcTestoMessaggio");
        // Left alignment must hold exactly when the layout counts four or more lines, whether they
        // come from CRLF, a bare LF, a bare CR or wrapping.
        EXPECT_EQ(f.Layout().nRighe >= 4, c.lASinistra) << c.cCaso << ": " << f.Layout().nRighe;
        EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, c.lASinistra ? Qt::AlignLeft : Qt::AlignHCenter) << c.cCaso;
    }
}

TEST_F(FinestraMessaggio, TitoloDiProgettazioneEdEcommerciale)
{
    // The title is cut before its hyphen and keeps the space in front of it, so etcTitolo shows
    // "Gestione Bilancio ".
    auto& f = Apri("Rossi & Bianchi <b>srl</b>", 0, "Gestione Bilancio - frmGestioneBilancio");
    EXPECT_EQ(f.findChild<QLabel*>("etcTitolo")->text(), "Gestione Bilancio ");
    auto* testo = f.findChild<QLabel*>("etcTestoMessaggio");
    // Plain text with no buddy: the ampersand and the markup show as written.
    EXPECT_EQ(testo->text(), "Rossi & Bianchi <b>srl</b>");
    EXPECT_EQ(testo->textFormat(), Qt::PlainText);
    EXPECT_EQ(testo->buddy(), nullptr);
    // 'o' still presses OK, since the label has no buddy and its ampersand claims no key.
    Premi(Qt::Key_O, "o");
    EXPECT_EQ(Uscita(), mrOK);
}

// The real window behind MostraMessaggio, with its modal loop: a key sent from a timer
// closes it. A watchdog closes it anyway so that the test can never hang.
TEST(FinestraMessaggioModale, MostraMessaggioApreLaFinestraVera)
{
    // Makes MostraMessaggio open this window; ImpostaGestoreMessaggi({}) below resets the message
    // handler once the test is done with it.
    InstallaFinestraMessaggio();
    QString cVisto;
    // A zero-delay single shot runs once the modal loop is turning, so activeModalWidget is then
    // the message window; 'n' presses NO.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w);
        cVisto = w->windowTitle();
        Tasto(w->focusWidget() ? w->focusWidget() : w, Qt::Key_N, "n");
    });
    QTimer guardia;
    guardia.setSingleShot(true);
    // The watchdog rejects whatever modal dialog is still active after 10000 ms, so exec returns
    // even if the key never arrived.
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    guardia.start(10000);
    const int r = MostraMessaggio("Confermi la chiusura dell'esercizio?", 292, "Esercizi");
    ImpostaGestoreMessaggi({});
    // The caption is the program's fixed title, not the "Esercizi" title passed in.
    EXPECT_EQ(cVisto, "Quadrelvisto");
    EXPECT_EQ(r, mrNO);
    EXPECT_EQ(LeggiParametro("OutputFinestra").toInt(), mrNO);
    EXPECT_EQ(LeggiParametro("MessaggioFinestra").toString(), "");
}
