// The notes-table editor driven offscreen on the demonstration company: the command's check
// generates the tables, a table opens with its rows, a row is changed on the row card and the
// table rendered again, a failing store keeps the card open and the grid as stored, a row is
// deleted, the preview writes its file and hands it to the opener.
#include "notes/supporto_note.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxRighe.h"
#include "documents/ProspettiEditor.h"
#include "documents/ProspettiGenera.h"
#include "documents/RegistraDocumenti.h"
#include "documents/frmProspetti.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "platform/ApriDocumento.h"
#include "shell/kxTabellaComandi.h"

#include <QCoreApplication>
#include <QFile>
#include <QTableView>
#include <QFrame>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

using namespace qv;
using namespace qvtest;

namespace {

class FormProspetti : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
               "SELECT CodiceCee, ID * 1000000, ID * 900000 FROM PianoContiCee");
        principale.setObjectName("frmMain");
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return &principale; });
    }

    void TearDown() override
    {
        delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DittaNote::TearDown();
    }

    void Apri()
    {
        f = new frmProspetti;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
    }

    static long IdDi(const char* cCodice)
    {
        return long(LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ID FROM Macro WHERE CodiceMacro = ?"),
                               {QString::fromUtf8(cCodice)})
                        .value(0).value(0).toLongLong());
    }
    static QString Rtf(long nID)
    {
        return LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE ID = ?"), {qlonglong(nID)})
            .value(0).value(0).toString();
    }
    static void Digita(QLineEdit* e, const QString& c)
    {
        e->setText(c);
        emit e->textEdited(c);
    }

    QWidget principale;
    QPointer<frmProspetti> f;
};

TEST_F(FormProspetti, ComandoGeneraApreECambiaUnaRiga)
{
    RegistraDocumenti();
    // The command's check: asked once, then generated.
    messaggi.Aggiungi(mrSI);
    ASSERT_TRUE(Azioni().VerificaGeneraProspetti(false));
    Azioni().CreaProspettiTripli();
    EXPECT_EQ(messaggi.Testi(),
              QStringList{"L'archivio prospetti è vuoto!\r\nVuoi generare, automaticamente, i prospetti adesso?"});
    const long nID = IdDi("PA.D");
    ASSERT_GT(nID, 0);
    ASSERT_FALSE(LeggiRigheProspetto(nID).isEmpty());
    // Asked no more once any table has rows.
    EXPECT_TRUE(Azioni().VerificaGeneraProspetti(false));
    EXPECT_EQ(messaggi.Quanti(), 1);

    Apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gestione Prospetti Contabili"));
    // The list shows every table's code whole.
    {
        auto* v = f->findChild<QTableView*>(QStringLiteral("dbgElenco"));
        ASSERT_NE(v, nullptr);
        ASSERT_GT(v->model()->rowCount(), 20);
        const QFontMetrics fm(v->font());
        for (int r = 0; r < v->model()->rowCount(); ++r) {
            const QString c = v->model()->index(r, 0).data().toString();
            EXPECT_LE(fm.horizontalAdvance(c) + 8, v->columnWidth(0)) << c.toStdString();
        }
    }
    f->kxExplorerBar1()->ModificaScheda(nID);
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    kxGriglia* g = f->grdInput0();
    const QList<RigaProspetto> righe = LeggiRigheProspetto(nID);
    ASSERT_EQ(g->NumeroRighe(), righe.size());
    EXPECT_EQ(g->IntestazioneColonna(QStringLiteral("Colonna1")), QStringLiteral("Entro 12 mesi"));
    EXPECT_TRUE(g->ColonnaVisibile(6));
    EXPECT_FALSE(g->ColonnaVisibile(7));
    EXPECT_EQ(g->TestoCella(1, 2), righe[0].cDescrizione);
    EXPECT_EQ(g->TestoCella(1, 3), TestiGrigliaProspetto(42, righe[0])[0]);
    EXPECT_EQ(g->ValoreCella(1, 3).value<qv::Importo>(), righe[0].Colonna(1));
    EXPECT_EQ(f->etcRigenera()->text(), QStringLiteral("Rigenera questo prospetto, prelevando gli attuali valori di bilancio"));
    // The computed values are readable: dark figures on white.
    for (int n : {6, 8, 24, 25, 26, 28})
        EXPECT_EQ(f->etcLabel(n)->palette().color(QPalette::Window), QColor(Qt::white)) << n;

    // The first row on the row card: the description changed, the first amount too.
    g->ImpostaRigaSelezionata(1);
    f->kxExplorerBar1()->ModificaSchedaInterna();
    ASSERT_TRUE(f->corScheda0()->isVisible());
    EXPECT_FALSE(f->Campo(cpImporto1 + 3)->isVisible());
    EXPECT_TRUE(f->etcLabel(8)->isVisible());
    Digita(f->Campo(cpDescrizione), QStringLiteral("Banche {conto}"));
    Digita(f->Campo(cpImporto1), QStringLiteral("1.000,50"));
    Digita(f->Campo(cpImporto1 + 1), QStringLiteral("2"));
    Digita(f->Campo(cpImporto1 + 2), QStringLiteral("0"));
    EXPECT_EQ(f->etcLabel(8)->text(), QStringLiteral("1.002,50 "));
    f->kxExplorerBar1()->Conferma();
    EXPECT_FALSE(f->corScheda0()->isVisible());
    const RigaProspetto r = LeggiRigheProspetto(nID)[0];
    EXPECT_EQ(r.cDescrizione, QStringLiteral("Banche {conto}"));
    EXPECT_EQ(r.Colonna(4), *qv::Importo::DaTesto(QStringLiteral("1002,5")));
    EXPECT_EQ(g->TestoCella(1, 2), QStringLiteral("Banche {conto}"));
    EXPECT_TRUE(Rtf(nID).contains(QStringLiteral("Banche \\{conto\\}")));
    EXPECT_EQ(Rtf(nID), CreaProspettoRtf(nID));
    EXPECT_TRUE(f->ProspettoModificato());

    // A store that fails: one message, the card open with what was typed, grid and database as stored.
    Esegui("CREATE TEMP TRIGGER guasto BEFORE UPDATE ON MacroDettagli BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    f->kxExplorerBar1()->ModificaSchedaInterna();
    Digita(f->Campo(cpDescrizione), QStringLiteral("Mai salvata"));
    f->kxExplorerBar1()->Conferma();
    EXPECT_TRUE(f->corScheda0()->isVisible());
    EXPECT_EQ(f->Campo(cpDescrizione)->text(), QStringLiteral("Mai salvata"));
    ASSERT_EQ(messaggi.Quanti(), 2);
    EXPECT_TRUE(messaggi.Testi()[1].contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(g->TestoCella(1, 2), QStringLiteral("Banche {conto}"));
    EXPECT_EQ(LeggiRigheProspetto(nID)[0].cDescrizione, QStringLiteral("Banche {conto}"));
    Esegui("DROP TRIGGER guasto");
    f->kxExplorerBar1()->ButtonANNULLA()->click();

    // The preview: the file of the stored table, handed to the opener.
    ApritoreProva apritore;
    f->AnteprimaProspettoRtf();
    ASSERT_EQ(apritore.Richieste().size(), 1);
    QFile file(apritore.Richieste()[0]);
    EXPECT_TRUE(apritore.Richieste()[0].endsWith(QStringLiteral("/Elaborato.rtf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DocumentoAnteprimaProspetto(Rtf(nID)).toLatin1());
    EXPECT_EQ(messaggi.Quanti(), 2);
    // No program opens it: said, not silent.
    ApritoreProva senzaProgramma(false, QStringLiteral("nessun programma associato"));
    f->AnteprimaProspettoRtf();
    ASSERT_EQ(messaggi.Quanti(), 3);
    EXPECT_EQ(messaggi.Testi()[2], "Impossibile aprire '" + apritore.Richieste()[0] + "': nessun programma associato.");
    EXPECT_EQ(messaggi.Mostrati()[2].cTitolo, f->windowTitle());
}

// A generated row's description longer than the card's box used to hold stays whole through
// the card: shown whole, stored whole when the row is confirmed.
TEST_F(FormProspetti, LaDescrizioneLungaPassaInteraPerLaScheda)
{
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    const QString cNome = QStringLiteral("proventi (oneri) da adesione al regime di consolidato fiscale / trasparenza fiscale");
    const long nID = IdDi("E.22");
    const QList<RigaProspetto> righe = LeggiRigheProspetto(nID);
    const auto it = std::find_if(righe.begin(), righe.end(), [&](const RigaProspetto& r) { return r.cDescrizione == cNome; });
    ASSERT_NE(it, righe.end());
    Apri();
    f->kxExplorerBar1()->ModificaScheda(nID);
    f->grdInput0()->ImpostaRigaSelezionata(int(it - righe.begin()) + 1);
    f->kxExplorerBar1()->ModificaSchedaInterna();
    ASSERT_TRUE(f->corScheda0()->isVisible());
    EXPECT_EQ(f->Campo(cpDescrizione)->text(), cNome);
    f->kxExplorerBar1()->Conferma();
    ASSERT_FALSE(f->corScheda0()->isVisible());
    EXPECT_EQ(LeggiRigheProspetto(nID)[int(it - righe.begin())].cDescrizione, cNome);
}

// The fixed-asset card has a box for the other changes of the year: the closing value counts
// them, the row stores them, the table prints them on their own line.
TEST_F(FormProspetti, LaSchedaImmobilizzazioniHaLeAltreVariazioni)
{
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    const long nID = IdDi("AT.B.II");
    const RigaProspetto prima = LeggiRigheProspetto(nID).value(0);
    Apri();
    f->kxExplorerBar1()->ModificaScheda(nID);
    f->grdInput0()->ImpostaRigaSelezionata(1);
    f->kxExplorerBar1()->ModificaSchedaInterna();
    ASSERT_TRUE(f->corScheda0()->isVisible());
    QLineEdit* altre = f->Campo(cpCampi - 1);
    EXPECT_EQ(altre->objectName(), QStringLiteral("txtAltreVariazioni"));
    EXPECT_TRUE(altre->isVisible());
    const auto* didascalia = f->findChild<QLabel*>(QStringLiteral("etcLabel_29"));
    ASSERT_NE(didascalia, nullptr);
    EXPECT_EQ(didascalia->text(), QStringLiteral("Altre variazioni"));
    EXPECT_TRUE(didascalia->isVisible());
    // Every box and caption of the card inside it.
    for (QWidget* w : f->corScheda0()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible()) {
            EXPECT_TRUE(f->corScheda0()->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    }
    Digita(altre, QStringLiteral("-500"));
    RigaProspetto attesa = prima;
    attesa.aColonne[10] = qv::Importo::DaUnita(-500);
    EXPECT_EQ(f->etcLabel(26)->text(), FormattaNumero(ValoreFineImmobilizzazioni(attesa), QStringLiteral("#,##0.00 ")));
    f->kxExplorerBar1()->Conferma();
    ASSERT_FALSE(f->corScheda0()->isVisible());
    EXPECT_EQ(LeggiRigheProspetto(nID).value(0).Colonna(11), qv::Importo::DaUnita(-500));
    EXPECT_TRUE(Rtf(nID).contains(QStringLiteral("Altre variazioni")));
}

TEST_F(FormProspetti, EliminaRigaEProspettoManuale)
{
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    ASSERT_TRUE(CreaProspettiTripli());
    const long nID = IdDi("AliquoteAmmortamento");
    Apri();
    f->kxExplorerBar1()->ModificaScheda(nID);
    EXPECT_EQ(f->etcRigenera()->text(), QStringLiteral("Questo prospetto è gestito, solo, manualmente (rigenerazione non attiva)"));
    // A new row: number 1, rate refused above 100.
    f->kxExplorerBar1()->cmdGrid_Click(0);
    ASSERT_TRUE(f->corScheda0()->isVisible());
    EXPECT_EQ(f->Campo(cpSequenza)->text(), QStringLiteral("1"));
    Digita(f->Campo(cpDescrizione), QStringLiteral("Fabbricati"));
    Digita(f->Campo(cpImporto1), QStringLiteral("101"));
    f->kxExplorerBar1()->Conferma();
    EXPECT_TRUE(f->corScheda0()->isVisible());
    EXPECT_TRUE(LeggiRigheProspetto(nID).isEmpty());
    Digita(f->Campo(cpImporto1), QStringLiteral("3"));
    f->kxExplorerBar1()->Conferma();
    ASSERT_FALSE(f->corScheda0()->isVisible());
    ASSERT_EQ(f->grdInput0()->NumeroRighe(), 1);
    EXPECT_EQ(LeggiRigheProspetto(nID)[0].nLivello, 5);
    EXPECT_FALSE(Rtf(nID).isEmpty());

    // A double click or Enter on the grid opens the current row, only while the row card is hidden.
    f->grdInput0()->ImpostaRigaSelezionata(1);
    QMouseEvent doppio(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->grdInput0()->viewport(), &doppio);
    ASSERT_TRUE(f->corScheda0()->isVisible());
    EXPECT_EQ(f->Campo(cpDescrizione)->text(), QStringLiteral("Fabbricati"));
    Digita(f->Campo(cpDescrizione), QStringLiteral("Fabbricati civili"));
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(f->grdInput0(), &invio);
    EXPECT_EQ(f->Campo(cpDescrizione)->text(), QStringLiteral("Fabbricati civili"));
    f->kxExplorerBar1()->ButtonANNULLA()->click();
    EXPECT_FALSE(f->corScheda0()->isVisible());

    // Deleting asks; No keeps the row, Yes deletes it with the rendering.
    const int nPrima = messaggi.Quanti();
    f->grdInput0()->ImpostaRigaSelezionata(1);
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->cmdGrid_Click(2);
    ASSERT_EQ(messaggi.Quanti(), nPrima + 1);
    EXPECT_EQ(messaggi.Testi().last(), QStringLiteral("Confermi l'eliminazione del prospetto\r\n1 - Fabbricati?"));
    EXPECT_EQ(LeggiRigheProspetto(nID).size(), 1);
    messaggi.Aggiungi(mrSI);
    f->kxExplorerBar1()->cmdGrid_Click(2);
    EXPECT_TRUE(LeggiRigheProspetto(nID).isEmpty());
    EXPECT_EQ(f->grdInput0()->NumeroRighe(), 0);
    EXPECT_EQ(Rtf(nID), QString());
}

} // namespace
