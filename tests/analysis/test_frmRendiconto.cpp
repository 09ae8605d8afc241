// The cash-flow window on the demonstration company, offscreen: opened by its command key and by
// the notes, the fill, the check panel, OK, a failed save, the method switch, the print.

#include "balance/supporto_bilancio.h"
#include "common/StampaProva.h"
#include "common/TestiTagliati.h"

#include "analysis/RegistraAnalisi.h"
#include "analysis/frmRendiconto.h"
#include "core/kxMessaggio.h"
#include "core/mConfermaScheda.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "framework/kxPannelloMenu.h"
#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/RegistraSchede.h"
#include "shell/kxComandi.h"
#include "stampa/AmbienteStampa.h"
#include "stampa/MotoreStampa.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

using namespace qv;
using namespace qvtest;

namespace {

// The texts of a printed line, joined by "|".
QString Linea(const RigaStampa& r)
{
    // A line with no elements gives an empty string.
    QStringList t;
    for (const ElementoStampa& e : r.aElementi)
        t << e.cTesto;
    return t.join(u'|');
}

// Fixture on the demonstration company cut down to four amounts, with no saved notes and no
// statement confirmation marks, so each test starts from an unsaved statement.
class FormRendiconto : public DittaBilancio {
protected:
    void SetUp() override
    {
        DittaBilancio::SetUp();
        // The schedules are registered and the menu page copied before the analysis commands; only
        // then is the data reset.
        RegistraSchede();
        // The window's menu page, as the program folder holds it.
        QFile::copy(QStringLiteral(QV_FIXTURES "/../../resources/Menu/mnuRendiconto.HTM"), Percorso(pProgramma) + QStringLiteral("Menu/mnuRendiconto.HTM"));
        RegistraAnalisi();
        // Only the figures of the example: the demonstration amounts and notes go.
        Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 0, ImportoAnnoPrecedente = 0"));
        Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE codPianoContiCee IN ('E.23', 'E.22', 'AT.C.IV', 'EC.C.17')"));
        // Saved notes and the statement's confirmation marks are removed, so each test starts with
        // nothing stored.
        Esegui(QStringLiteral("DELETE FROM NIUfficiale"));
        Esegui(QStringLiteral("DELETE FROM NIConferma WHERE TagTo LIKE 'Rendiconto%'"));
        // AT.C.IV goes from 500 to 800, which is the change in cash of 300 the checks expect. E.23
        // and E.22 give the 1.000 and 300 that reach A.1.1 and A.1.2.
        for (const auto& [c, a, p] : {std::tuple{"E.23", 1000, 400}, std::tuple{"E.22", 300, 100}, std::tuple{"AT.C.IV", 800, 500},
                                      std::tuple{"EC.C.17", 50, 0}})
            Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) VALUES (?, ?, ?)"),
                   {QLatin1String(c), QVariant::fromValue(Importo::DaUnita(a)), QVariant::fromValue(Importo::DaUnita(p))});
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& f : std::as_const(aperti))
            delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DittaBilancio::TearDown();
    }
    // Builds the window directly from a method code and the from-menu flag, tracks it for
    // TearDown, shows it and completes the side bar's document.
    frmRendiconto* Apri(int nMetodo, bool lMenu)
    {
        auto* f = new frmRendiconto(nMetodo, lMenu);
        aperti << f;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }
    // IndiceCodice gives a 0-based index into the model rows, so adding 1 yields the grid row. A
    // code absent from the statement gives 0, as the method-switch test expects.
    static int Riga(const frmRendiconto* f, const char* c) { return IndiceCodice(f->Modello().righe, QLatin1String(c)) + 1; }
    static QString Testo(const frmRendiconto* f, const char* c, int nCol) { return f->grdInput0()->TestoCella(Riga(f, c), nCol); }
    // Clicks a side-menu item by its id. If the click returns false the ASSERT fails the test, but
    // it returns early only from this helper.
    static void Comando(frmRendiconto* f, const char* cId) { ASSERT_TRUE(f->kxExplorerBar1()->HTMLMenu()->ClicVoce(QLatin1String(cId))) << cId; }
    static void Scrivi(frmRendiconto* f, const char* c, qint64 n)
    {
        // Types an amount the way the grid would: CellaConferma confirms the value into the
        // current input column, then RigaFineInput ends the row. After that the tests read updated
        // totals and panel labels.
        int nRiga = Riga(f, c), nCol = f->ColonnaInput();
        QString cTesto;
        Importo v = Importo::DaUnita(n);
        QLabel* l = nullptr;
        f->CellaConferma(cTesto, nRiga, nCol, v, l);
        bool lAnnulla = false;
        f->RigaFineInput(nRiga, lAnnulla);
    }
    QList<QPointer<QWidget>> aperti;
};

} // namespace

TEST_F(FormRendiconto, IlPannelloDiControlloMostraPerInteroAncheImportiGrandi)
{
    // Method 252 opened from the menu, which is the indirect statement.
    frmRendiconto* f = Apri(252, true);
    const QWidget* pannello = f->findChild<QWidget*>(QStringLiteral("corInput_1"));
    ASSERT_NE(pannello, nullptr);
    // Large flows of either sign: the values and the red difference whole, every caption too.
    for (const qint64 n : {-123456789LL, 98765432LL}) {
        // With A.4.2 this large the flows can never match the change of 300, so the difference
        // label 8 must be visible.
        Scrivi(f, "A.4.2", n);
        ASSERT_FALSE(f->etcLabel(8)->isHidden());
        // Each listed label, mapped to panel coordinates, must lie wholly inside the panel's
        // rectangle.
        for (const int k : {4, 7, 8, 9, 10, 25, 26})
            EXPECT_TRUE(pannello->rect().contains(QRect(f->etcLabel(k)->mapTo(pannello, QPoint()), f->etcLabel(k)->size()))) << k;
        EXPECT_EQ(TestiTagliati(pannello).join(u'\n').toStdString(), "") << n;
    }
}

TEST_F(FormRendiconto, IlPannelloMostraLEffettoCambiCheIlControlloSomma)
{
    // Cash from 500 to 800. The panel's figures must add up: A + B + C and the exchange effect
    // make the change in cash when it says "OK", and miss it by the red difference otherwise.
    const auto numero = [](const QLabel* l) { return l->text().remove(u'.').trimmed().toLongLong(); };
    const struct {
        qint64 nFlussi, nCambi;
    } casi[] = {{-700, 1000}, {300, 0}, {1300, -1000}, {-700, 0}, {300, 250}};
    for (const auto& c : casi) {
        frmRendiconto* f = Apri(252, true);
        // A.1.1 and A.1.2 bring 1.300 from the balance sheet.
        Scrivi(f, "A.4.2", c.nFlussi - 1300);
        Scrivi(f, "DC", c.nCambi);
        // The second page holds the check panel.
        Comando(f, "mnuScheda2");
        const QWidget* pannello = f->findChild<QWidget*>(QStringLiteral("corInput_1"));
        ASSERT_TRUE(pannello && pannello->isVisible());
        EXPECT_TRUE(f->etcLabel(25)->isVisible());
        EXPECT_EQ(f->etcLabel(25)->text(), QStringLiteral("Effetto cambi sulle disponibilità liquide"));
        const qint64 nTotale = numero(f->etcLabel(7)), nCambi = numero(f->etcLabel(10)), nVariazione = numero(f->etcLabel(3));
        EXPECT_EQ(numero(f->etcLabel(4)) + numero(f->etcLabel(5)) + numero(f->etcLabel(6)), nTotale);
        EXPECT_EQ(nTotale, c.nFlussi);
        EXPECT_EQ(nCambi, c.nCambi);
        EXPECT_EQ(nVariazione, 300);
        const bool lQuadra = c.nFlussi + c.nCambi == 300;
        EXPECT_EQ(f->etcLabel(9)->isVisible(), lQuadra) << c.nFlussi << " " << c.nCambi;
        EXPECT_EQ(f->etcLabel(8)->isVisible(), !lQuadra);
        // The red difference is subtracted; for -700 and 0 this gives -700 + 0 - (-1000) = 300.
        EXPECT_EQ(nTotale + nCambi + (lQuadra ? 0 : -numero(f->etcLabel(8))), nVariazione) << c.nFlussi << " " << c.nCambi;
        // "OK" stands on the line of the last figure the check adds.
        EXPECT_EQ(f->etcLabel(9)->geometry().center().y() / 4, f->etcLabel(10)->geometry().center().y() / 4);
        EXPECT_EQ(TestiTagliati(pannello).join(u'\n').toStdString(), "");
    }
}

TEST_F(FormRendiconto, DalMenuCaricaPrelevaControllaStampaESalva)
{
    // The method parameter is set before the command runs, and the command then opens the indirect
    // statement.
    ImpostaParametro(QStringLiteral("Metodo"), qint16(252));
    ASSERT_TRUE(OpzioneDisponibile(QStringLiteral("RendicontoIndiretto")));
    EseguiOpzione(QStringLiteral("RendicontoIndiretto"));
    QCoreApplication::processEvents();
    auto* f = qobject_cast<frmRendiconto*>(FormCaricato(QStringLiteral("frmRendiconto")));
    ASSERT_NE(f, nullptr);
    aperti << f;
    f->kxExplorerBar1()->DocumentoCompletato();
    EXPECT_TRUE(f->AperturaDaMenu());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Rendiconto Finanziario (Metodo INDIRETTO)"));
    // A.1.1 carries E.23's current 1.000, and the grid writes amounts with a trailing space.
    EXPECT_EQ(Testo(f, "A.1.1", 3), QStringLiteral("1.000 "));
    // No previous-year statement: its column is empty, the balance sheet's taxes included.
    EXPECT_EQ(Testo(f, "A.1.2", 4), QString());
    EXPECT_EQ(Testo(f, "A", 4), QString());
    EXPECT_TRUE(Testo(f, "TA", 3).isEmpty());
    // Input starts in column 3, the current year.
    EXPECT_EQ(f->ColonnaInput(), 3);
    // The panel: A + B + C = 1.300 against a change in cash of 300.
    EXPECT_EQ(f->etcLabel(7)->text(), QStringLiteral("1.300 "));
    EXPECT_EQ(f->etcLabel(3)->text(), QStringLiteral("300 "));
    EXPECT_EQ(f->etcLabel(8)->text(), QStringLiteral("1.000 "));
    EXPECT_TRUE(f->etcLabel(9)->isHidden());
    EXPECT_FALSE(f->etcLabel(26)->isHidden());

    // The fill writes the mapped lines, counts as a change and says which lines are left.
    messaggi.Aggiungi(mrSI);
    Comando(f, "mnuPrelevaImporti");
    // The 50 matches the current amount SetUp gave EC.C.17, and the previous-year column stays
    // empty.
    EXPECT_EQ(Testo(f, "A.1.3", 3), QStringLiteral("50 "));
    EXPECT_EQ(Testo(f, "A.1.3", 4), QString());
    EXPECT_TRUE(f->Modificato());
    ASSERT_EQ(messaggi.Quanti(), 2);
    const QStringList righe = messaggi.Testi()[1].split(QStringLiteral("\r\n"));
    for (const char* r : {"- Interessi incassati/(pagati)", "- (Imposte sul reddito pagate)", "- (Utilizzo dei fondi)",
                          "- Attività finanziarie non immobilizzate: (Investimenti)",
                          "- Accantonamenti ai fondi (prelevati B.12 e B.13: aggiungere l'accantonamento al TFR, B.9.c)"})
        EXPECT_TRUE(righe.contains(QString::fromUtf8(r))) << r << "\n" << righe.join(u'\n').toStdString();
    for (const char* r : {"- Interessi passivi/(attivi)", "- Immobilizzazioni materiali: (Investimenti)", "- Utile (perdita) dell'esercizio",
                          "- Depositi bancari e postali"})
        EXPECT_FALSE(righe.contains(QString::fromUtf8(r))) << r;
    // 1.000 + 300 + 50 - 1.050 = 300, so A equals the change in cash: label 9 shows and label 26
    // hides.
    Scrivi(f, "A.4.2", -1050);
    EXPECT_EQ(Testo(f, "A", 3), QStringLiteral("300 "));
    EXPECT_EQ(f->etcLabel(7)->text(), QStringLiteral("300 "));
    EXPECT_FALSE(f->etcLabel(9)->isHidden());
    EXPECT_TRUE(f->etcLabel(26)->isHidden());
    // The column header and the year switch.
    emit f->grdInput0()->IntestazioneClick(4);
    EXPECT_EQ(f->ColonnaInput(), 4);
    EXPECT_TRUE(f->grdInput0()->IntestazioneColonna(QStringLiteral("AnnoPrecedente")).endsWith(QStringLiteral(" (€)")));
    // A previous amount typed: the previous year's column fills.
    Scrivi(f, "A.4.1", -20);
    EXPECT_EQ(Testo(f, "A.1.2", 4), QStringLiteral("100 "));
    EXPECT_EQ(Testo(f, "A", 4), QStringLiteral("480 "));
    // mnuCambioAnno moves input back to the current year.
    Comando(f, "mnuCambioAnno");
    EXPECT_EQ(f->ColonnaInput(), 3);

    // The print: recorded and written to a PDF.
    StampeRegistrate stampe(cartella.File(QStringLiteral("rendiconto.pdf")));
    Comando(f, "mnuStampa");
    ASSERT_EQ(stampe.documenti.size(), 1);
    const DocumentoStampa& d = stampe.documenti.first();
    ASSERT_GE(d.aIntestazione.size(), 5);
    EXPECT_EQ(Linea(d.aIntestazione[2]), QStringLiteral("RENDICONTO FINANZIARIO"));
    EXPECT_EQ(Linea(d.aIntestazione[3]), QStringLiteral("(Metodo INDIRETTO)"));
    // The footer keeps the page placeholder; the PDF checked below shows it replaced by "Pag. 1".
    EXPECT_EQ(Linea(d.aPiePagina.value(0)), QStringLiteral("Pag. [.PAGINA.]| "));
    QStringList corpo;
    for (const RigaStampa& r : d.aCorpo)
        corpo << Linea(r);
    // A total comes after an empty line; amounts print as every print writes them.
    int nA = -1;
    // If several lines match, nA ends on the last of them.
    for (int i = 0; i < corpo.size(); ++i)
        if (corpo[i].contains(QStringLiteral("|Flusso finanziario dell'attività operativa (A)|")))
            nA = i;
    ASSERT_GT(nA, 0) << corpo.join(u'\n').toStdString();
    // The total line ends with the current 300 and the previous 480, printed without the grid's
    // trailing space.
    EXPECT_TRUE(corpo[nA].endsWith(QStringLiteral("|300|480"))) << corpo[nA].toStdString();
    EXPECT_EQ(corpo[nA - 1].trimmed(), QString());
    bool lUtile = false;
    for (const QString& c : corpo)
        lUtile = lUtile || c.endsWith(QStringLiteral("|      Utile (perdita) dell'esercizio|1.000|400"));
    EXPECT_TRUE(lUtile) << corpo.join(u'\n').toStdString();
    const QString pdf = TestoPdf(cartella.File(QStringLiteral("rendiconto.pdf")));
    for (const char* t : {"RENDICONTO FINANZIARIO", "(Metodo INDIRETTO)", "Pag. 1", "Flusso finanziario dell'attività operativa (A)"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();

    // OK stores the lines and the mark.
    QPointer<frmRendiconto> vivo(f);
    f->kxExplorerBar1()->ButtonOK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!vivo || !vivo->isVisible());
    // Importo is divided by 10000 to read whole units; the stored line is 300 on schedule 250.
    EXPECT_EQ(Colonna(QStringLiteral("SELECT (Importo / 10000) || '|' || NumeroScheda FROM NIUfficiale WHERE CodTagTo = 'FlussoFinanziarioAttivitaOperativa'")),
              QStringList{QStringLiteral("300|250")});
    EXPECT_TRUE(ConfermaNI(QStringLiteral("RendicontoFinanziarioIndiretto")));
    EXPECT_TRUE(SchedaConDati());
    // Still only the two messages of the fill, so neither the print nor OK raised one.
    EXPECT_EQ(messaggi.Quanti(), 2) << messaggi.Testi().join(u'\n').toStdString();
}

TEST_F(FormRendiconto, DalleNoteLaStampaERifiutataEIlSegnoLasciatoAlleNote)
{
    bool lAperto = false;
    // The modal executor is replaced through ripristini by a callback that runs the window inline.
    // It checks the opening from the notes, tries to print, types 100 into A.D.1 and presses OK.
    ripristini.Sostituisci(ImpostaEsecutoreModale, [&](QWidget* w) {
        auto* f = qobject_cast<frmRendiconto*>(w);
        ASSERT_NE(f, nullptr);
        lAperto = true;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        EXPECT_FALSE(f->AperturaDaMenu());
        EXPECT_EQ(f->Metodo(), QStringLiteral("DIRETTO"));
        // The print is refused with a warning, the only message this test expects.
        Comando(f, "mnuStampa");
        Scrivi(f, "A.D.1", 100);
        f->kxExplorerBar1()->ButtonOK()->click();
    });
    // The Rendiconto member is opened as the notes would open it, with schedule 251 and that
    // schedule's opening parameters; ApriMembro returns true once OK has been pressed.
    AperturaMembro a;
    a.membro = MembroDiNome(QStringLiteral("Rendiconto"));
    a.nScheda = 251;
    a.aParametri = VoceAperturaScheda(251)->aParametri;
    const std::optional<bool> r = ApriMembro(a, nullptr);
    ASSERT_TRUE(lAperto);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(*r);
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, QStringLiteral("Avvertimento"));
    EXPECT_TRUE(messaggi.Testi()[0].startsWith(QStringLiteral("La stampa non è consentita in questo contesto!")));
    // No confirmation mark is written, since the mark is left to the notes, while the amount is
    // still stored on schedule 251.
    EXPECT_EQ(Colonna(QStringLiteral("SELECT count(*) FROM NIConferma WHERE TagTo LIKE 'Rendiconto%'")), QStringList{"0"});
    EXPECT_EQ(Colonna(QStringLiteral("SELECT (Importo / 10000) || '|' || NumeroScheda FROM NIUfficiale WHERE CodTagTo LIKE '%MetodoDirettoIncassiClienti'")),
              QStringList{QStringLiteral("100|251")});
}

TEST_F(FormRendiconto, UnSalvataggioFallitoTieneApertoIlProspetto)
{
    frmRendiconto* f = Apri(252, true);
    // The trigger aborts every insert into NIUfficiale with "disco pieno", so the save that OK
    // starts fails.
    Esegui(QStringLiteral("CREATE TRIGGER Guasto BEFORE INSERT ON NIUfficiale BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    Scrivi(f, "A.4.1", 70);
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_GE(messaggi.Quanti(), 1);
    // The last message carries the database error, and the window stays open with the typed 70.
    EXPECT_TRUE(messaggi.Testi().last().contains(QStringLiteral("disco pieno"))) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Testo(f, "A.4.1", 3), QStringLiteral("70 "));
    // Nothing is stored on schedules 250 to 252 and no confirmation mark is written.
    EXPECT_EQ(Colonna(QStringLiteral("SELECT count(*) FROM NIUfficiale WHERE NumeroScheda IN (250, 251, 252)")), QStringList{"0"});
    EXPECT_FALSE(ConfermaNI(QStringLiteral("RendicontoFinanziarioIndiretto")));
}

TEST_F(FormRendiconto, CambiareMetodoConModificheChiedePrima)
{
    frmRendiconto* f = Apri(252, true);
    Scrivi(f, "A.4.1", 70);
    // Cancel answers the question the switch asks when there are unsaved changes, so both the
    // method and the typed value stay.
    messaggi.Aggiungi(mrAnnulla);
    Comando(f, "mnuCambiaMetodo");
    EXPECT_EQ(f->Metodo(), QStringLiteral("INDIRETTO"));
    EXPECT_EQ(Testo(f, "A.4.1", 3), QStringLiteral("70 "));
    // No switches to the direct method and drops the changes without saving. A.4.1 is not a line
    // of that statement, so Riga gives 0.
    messaggi.Aggiungi(mrNO);
    Comando(f, "mnuCambiaMetodo");
    EXPECT_EQ(f->Metodo(), QStringLiteral("DIRETTO"));
    EXPECT_FALSE(f->Modificato());
    EXPECT_EQ(Riga(f, "A.4.1"), 0);
    // Without changes it switches back at once.
    Comando(f, "mnuCambiaMetodo");
    EXPECT_EQ(f->Metodo(), QStringLiteral("INDIRETTO"));
    // Two messages in all, one per question: the switch without changes asked nothing, and
    // NIUfficiale stays empty.
    EXPECT_EQ(messaggi.Quanti(), 2);
    EXPECT_EQ(Colonna(QStringLiteral("SELECT count(*) FROM NIUfficiale")), QStringList{"0"});
}
