// The generic-tables form driven offscreen: a new table typed, styled and confirmed; the code
// refused; a failed save; the deletion; F4 and the previews.
#include "supporto_note.h"

#include "core/kxSistema.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "notes/EditorMacro.h"
#include "notes/SceltaMacro.h"
#include "notes/TestiParagrafo.h"
#include "notes/frmProspettiGenerici.h"
#include "platform/ApriDocumento.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using namespace qv;
using namespace qvtest;

namespace {

// Fixture: the 2015 year of a company, a MacroXBRL table holding the macro ANNOATTUALE in the
// program's Tabelle.mdb, a plain widget named frmMain given as the base window, and one shown
// generic-tables form.
class FormProspetti : public EsercizioNote {
protected:
    void SetUp() override
    {
        EsercizioNote::SetUp();
        // ANNOATTUALE is the macro the reserved-code check refuses and the card preview evaluates.
        CreaFile(cartella.File("prog/Tabelle.mdb"),
                 "CREATE TABLE MacroXBRL (ID INTEGER PRIMARY KEY, CodiceMacro TEXT, Descrizione TEXT);"
                 "INSERT INTO MacroXBRL VALUES (1, 'ANNOATTUALE', 'Anno');");
        ApriDitta2015();
        principale.setObjectName("frmMain");
        // The explorer bar asks for its base window through this hook; it gets the fixture's
        // widget named frmMain.
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return &principale; });
        f = new frmProspettiGenerici;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
    }

    void TearDown() override
    {
        // f is a QPointer: if the form already deleted itself, data() is null and delete does
        // nothing.
        delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EsercizioNote::TearDown();
    }

    // IndiceCella turns a row and column of the table into the index of its field.
    QLineEdit* Cella(int r, int c) const { return f->Campo(IndiceCella(r, c)); }

    // The user moves into a field, types and leaves it.
    static void Digita(QLineEdit* e, const QString& c)
    {
        Fuoco(e);
        e->setText(c);
        // setText alone does not emit textEdited, which fires only on user edits, so both signals
        // are emitted by hand in the order typing and leaving a field produce.
        emit e->textEdited(c);
        emit e->editingFinished();
    }
    static void Fuoco(QWidget* w)
    {
        // The focus event is sent straight to the widget, so the form learns which field is
        // current without the window being active.
        QFocusEvent fe(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &fe);
    }
    static void F4(QWidget* w)
    {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &k);
    }

    // A new 2 x 3 table typed on the card.
    void NuovaTabella(const QString& cSigla)
    {
        f->kxExplorerBar1()->NuovoRecord();
        // NuovoRecord must switch to the card, or the typing below would land on the list.
        ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
        // The code, then the size of 3 columns by 2 rows, then the title in field 0 and the two
        // corner cells (1,1) and (2,3).
        Digita(f->Campo(frmProspettiGenerici::CAMPO_SIGLA), cSigla);
        Digita(f->Campo(frmProspettiGenerici::CAMPO_COLONNE), "3");
        Digita(f->Campo(frmProspettiGenerici::CAMPO_RIGHE), "2");
        Digita(f->Campo(0), "Titolo");
        Digita(Cella(1, 1), "Voce");
        Digita(Cella(2, 3), "Totale");
    }

    static int Righe(const char* cSigla)
    {
        const QString rs = QStringLiteral("rsContaPG");
        GuardiaRecordset g(rs);
        // Counts every row stored under the code, the code bound as a parameter.
        ApriRecordsetParametri(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT count(*) FROM ProspettiGenerici WHERE Sigla = ?"),
                               adOpenStatic, adLockReadOnly, rs, false, {QString::fromUtf8(cSigla)});
        return colRecordset(rs).Campo(0).toInt();
    }
    static long IdTitolo(const char* cSigla)
    {
        const QString rs = QStringLiteral("rsIdPG");
        GuardiaRecordset g(rs);
        ApriRecordsetParametri(QStringLiteral("dbEsercizio"),
                               QStringLiteral("SELECT ID FROM ProspettiGenerici WHERE Sigla = ? AND Indice = 0"), adOpenStatic,
                               adLockReadOnly, rs, false, {QString::fromUtf8(cSigla)});
        // 0 when the code has no title row, the one with Indice 0.
        return colRecordset(rs).Eof() ? 0 : long(colRecordset(rs).Campo(0).toLongLong());
    }
    // Back to the list, whatever card is shown.
    void Lista()
    {
        if (f->kxExplorerBar1()->Visualizza() == vsScheda)
            f->kxExplorerBar1()->ChiudiScheda(1, false, false);
        f->kxExplorerBar1()->ImpostaVisualizza(vsElenco);
    }
    // A table's fragment: the year's documents folder, the code and ".txt".
    static QString Frammento(const char* cSigla) { return Percorso(pDocumentiEsercizio) + cSigla + ".txt"; }

    QWidget principale;
    QPointer<frmProspettiGenerici> f;
};

TEST_F(FormProspetti, ANewTableTypedStyledAndConfirmed)
{
    NuovaTabella("tab 1");
    // The code is stored in upper case with the space turned into an underscore: "tab 1" becomes
    // "TAB_1".
    EXPECT_EQ(f->Campo(frmProspettiGenerici::CAMPO_SIGLA)->text(), "TAB_1");

    // The cells of the 2 x 3 table are placed and shown, the others hidden.
    EXPECT_TRUE(Cella(1, 1)->isVisibleTo(f) && Cella(2, 3)->isVisibleTo(f));
    EXPECT_FALSE(Cella(1, 4)->isVisibleTo(f) || Cella(3, 1)->isVisibleTo(f));
    EXPECT_EQ(Cella(1, 2)->geometry(), RettangoloPixel(QRect(625 + 3750 + 90, 2070, 3750, 480)));

    // The toolbar styles the field with the focus; a header field has no style.
    Fuoco(Cella(2, 3));
    EXPECT_TRUE(f->chkBold()->isEnabled());
    f->chkBold()->click();
    f->cmdBig()->click();
    f->cmdBig()->click();
    f->optAllinea(1)->click();
    Fuoco(Cella(1, 1));
    EXPECT_FALSE(f->chkBold()->isChecked());
    f->cmdSmall()->click();
    f->cmdSmall()->click();
    f->cmdSmall()->click();
    EXPECT_EQ(f->cmdSmall()->toolTip(), "Punti: 8");
    // The rows field is a header field, so every style control is disabled.
    Fuoco(f->Campo(frmProspettiGenerici::CAMPO_RIGHE));
    EXPECT_FALSE(f->chkBold()->isEnabled() || f->cmdBig()->isEnabled() || f->optAllinea(2)->isEnabled());
    // Coming back to the cell reloads the toolbar from its stored style.
    Fuoco(Cella(2, 3));
    EXPECT_TRUE(f->chkBold()->isChecked());
    EXPECT_TRUE(f->optAllinea(1)->isChecked() && !f->optAllinea(2)->isChecked());
    EXPECT_EQ(f->cmdBig()->toolTip(), "Punti: 14");
    EXPECT_TRUE(Cella(2, 3)->font().bold());
    EXPECT_EQ(Cella(2, 3)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(f->Stili()[IndiceCella(2, 3)], (StileCampo{1, 14, 1, 0}));
    EXPECT_EQ(f->Stili()[IndiceCella(1, 1)], (StileCampo{2, 8, 0, 0}));

    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    EXPECT_EQ(Righe("TAB_1"), 46);
    const QString cFrammento = LeggiFileUtf8(Frammento("TAB_1"));
    EXPECT_TRUE(cFrammento.contains("<td style=\"text-align:right;\"><strong><span style=\"font-size:14pt;\" > Totale</span> "
                                    "</strong></td></tr></tbody>"))
        << cFrammento.toStdString();
    // Empty cells are written as "-" in the fragment, and the reopened card shows the same "-" in
    // cell (1,2).
    EXPECT_TRUE(cFrammento.contains(" > -</span>"));

    // Opened again: the code locked until its label is double-clicked, the texts as stored.
    Lista();
    ASSERT_TRUE(f->kxExplorerBar1()->PosizionaRecord(IdTitolo("TAB_1")));
    // OK on the list opens the card of the positioned record.
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_FALSE(f->Campo(frmProspettiGenerici::CAMPO_SIGLA)->isEnabled());
    EXPECT_EQ(Cella(1, 2)->text(), "-");
    // SiglaOriginale keeps the code as loaded, so confirming the card unchanged does not count the
    // table as a duplicate of itself.
    EXPECT_EQ(f->SiglaOriginale(), "TAB_1");
    f->SbloccaSigla();
    EXPECT_TRUE(f->Campo(frmProspettiGenerici::CAMPO_SIGLA)->isEnabled());
    // Its own code is no duplicate: the unlocked card confirms.
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    EXPECT_EQ(Righe("TAB_1"), 46);
}

TEST_F(FormProspetti, UsedAndReservedCodesAreRefusedOnTheCard)
{
    NuovaTabella("TAB1");
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(Righe("TAB1"), 46);
    // "tab1" becomes the stored code TAB1, and "AnnoAttuale" matches the macro ANNOATTUALE with
    // its case ignored.
    for (const char* c : {"tab1", "AnnoAttuale"}) {
        const int nPrima = messaggi.Quanti();
        NuovaTabella(QString::fromUtf8(c));
        // Refused when the code is left, and again at OK.
        ASSERT_EQ(messaggi.Quanti(), nPrima + 1) << c;
        f->kxExplorerBar1()->Conferma();
        ASSERT_EQ(messaggi.Quanti(), nPrima + 2) << c;
        EXPECT_EQ(messaggi.Mostrati()[nPrima].nStile, 48);
        EXPECT_EQ(messaggi.Mostrati()[nPrima].cTitolo, "Prospetti generici");
        // Leaving the code and pressing OK show the same text.
        EXPECT_EQ(messaggi.Testi()[nPrima], messaggi.Testi()[nPrima + 1]);
        EXPECT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
        Lista();
    }
    // Messages 0 and 2 are the first of each pair, one pair per code.
    EXPECT_EQ(messaggi.Testi()[0], "Sigla Prospetto già esistente!");
    EXPECT_EQ(messaggi.Testi()[2], "Sigla Prospetto non utilizzabile (sigla riservata)!");
    // The reserved code is never saved.
    EXPECT_EQ(Righe("ANNOATTUALE"), 0);
}

TEST_F(FormProspetti, AFailedSaveIsReportedAndKeepsTheCard)
{
    // The trigger aborts the insert of the row with Indice 5, so the save fails part way through.
    Esegui("CREATE TRIGGER Guasto BEFORE INSERT ON ProspettiGenerici WHEN NEW.Indice = 5 "
           "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    NuovaTabella("TAB1");
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].startsWith("Errore nel salvataggio dei dati")) << messaggi.Testi()[0].toStdString();
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 16);
    EXPECT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_EQ(Cella(2, 3)->text(), "Totale");
    // Cell (1,2) is still empty, not "-": a failed save leaves the typed texts as they were.
    EXPECT_EQ(Cella(1, 2)->text(), "");
    // No row of the table stays, and no fragment is written.
    EXPECT_EQ(Righe("TAB1"), 0);
    EXPECT_FALSE(QFileInfo::exists(Frammento("TAB1")));
}

TEST_F(FormProspetti, DeletingATableRemovesItsRowsAndFragment)
{
    NuovaTabella("TAB1");
    f->kxExplorerBar1()->Conferma();
    ASSERT_TRUE(QFileInfo::exists(Frammento("TAB1")));
    Lista();
    ASSERT_TRUE(f->kxExplorerBar1()->PosizionaRecord(IdTitolo("TAB1")));

    // The queued NO answers the confirmation, so the rows stay.
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->EliminaRecord();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Testi()[0], "Confermi l'eliminazione del Prospetto\r\nTAB1 - Titolo?");
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 292);
    EXPECT_EQ(Righe("TAB1"), 46);

    // With YES the rows and the fragment both go.
    messaggi.Aggiungi(mrSI);
    f->kxExplorerBar1()->EliminaRecord();
    EXPECT_EQ(Righe("TAB1"), 0);
    EXPECT_FALSE(QFileInfo::exists(Frammento("TAB1")));
}

TEST_F(FormProspetti, F4OnlyInTheCellsAndThePreviews)
{
    QStringList aAperti;
    // The hook that runs a choice form is replaced: it records the form's object name instead of
    // showing it.
    ripristini.Sostituisci(ImpostaEsecutoreScelta, [&aAperti](QWidget* s) { aAperti << s->objectName(); });
    NuovaTabella("TAB1");
    // F4 in the title and in the code opens nothing; in a cell it opens the macro list.
    F4(f->Campo(0));
    F4(f->Campo(frmProspettiGenerici::CAMPO_SIGLA));
    EXPECT_TRUE(aAperti.isEmpty());
    F4(Cella(1, 2));
    EXPECT_EQ(aAperti, QStringList({"frmElencoMacro"}));

    // The card preview: the unsaved card, its first macro evaluated.
    ApritoreProva apritore;
    Digita(Cella(1, 2), "Anno @@ANNOATTUALE ");
    // MenuComando takes all four by reference; the form sets lAnnulla to cancel the command.
    int nTipo = tcComando;
    QString cComando = "AnteprimaHtm";
    uint8_t nScheda = 0;
    bool lAnnulla = false;
    f->MenuComando(nTipo, cComando, nScheda, lAnnulla);
    // The preview of the unsaved card is written to Temp.htm in the temporary folder and opened
    // once, with @@ANNOATTUALE replaced by the year 2015.
    const QString cTemp = CartellaTemporanea() + "Temp.htm";
    ASSERT_EQ(apritore.Richieste(), QStringList({cTemp}));
    EXPECT_TRUE(LeggiFileUtf8(cTemp).contains(" > Anno 2015 </span>"));

    // In the list without a table: the message, the command cancelled.
    Lista();
    // The same command and variables, now from the list with no table positioned.
    f->MenuComando(nTipo, cComando, nScheda, lAnnulla);
    EXPECT_TRUE(lAnnulla);
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Testi()[0], "Prospetto non presente o non selezionato!");
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 16);
    // The cancelled command opened nothing more.
    EXPECT_EQ(apritore.Richieste().size(), 1);
}

} // namespace
