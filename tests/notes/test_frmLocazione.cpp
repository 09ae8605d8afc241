// The finance-lease grid window on the demonstration company, offscreen: opened by its command
// key (print recorded and written to a PDF) and by the notes (print refused), the C.4 question
// on OK, a template that cannot be read.

#include "supporto_note.h"
#include "common/StampaProva.h"

#include "core/kxMessaggio.h"
#include "core/mConfermaScheda.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "framework/kxPannelloMenu.h"
#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/RegistraSchede.h"
#include "notes/schedules/frmLocazione.h"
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

// Each test starts with the schedules registered, the menu page in place and no stored amounts or
// leasing marks. The counts checked later depend on that clean start.
class FormLocazione : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        RegistraSchede();
        // The window's menu page, as the program folder holds it.
        QFile::copy(QStringLiteral(QV_FIXTURES "/../../resources/Menu/mnuLocazione.HTM"), Percorso(pProgramma) + QStringLiteral("Menu/mnuLocazione.HTM"));
        Esegui("DELETE FROM NIUfficiale");
        Esegui("DELETE FROM NIConferma WHERE TagTo LIKE 'OperazioniLocazione%'");
    }
    // Windows are held through QPointer, so one already deleted by OK is null here and deleting it
    // does nothing. Deferred deletions are flushed before the base teardown runs.
    void TearDown() override
    {
        for (const QPointer<QWidget>& f : std::as_const(aperti))
            delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DittaNote::TearDown();
    }
    // Grid rows are 1-based, so the code's index is shifted by one. A missing code (index -1)
    // gives row 0 and is caught by the assert. The cell confirm and the row-end call together make
    // the window recompute its totals.
    static void Scrivi(frmLocazione* f, const char* c, qint64 n)
    {
        int nRiga = IndiceCodice(f->Modello().righe, QLatin1String(c)) + 1, nCol = frmLocazione::colImporto;
        ASSERT_GT(nRiga, 0) << c;
        QString cTesto;
        Importo v = Importo::DaUnita(n);
        QLabel* l = nullptr;
        f->CellaConferma(cTesto, nRiga, nCol, v, l);
        bool lAnnulla = false;
        f->RigaFineInput(nRiga, lAnnulla);
    }
    static QString Testo(const frmLocazione* f, const char* c)
    {
        // Amounts in the grid come back with a trailing space, as the expected texts show.
        return f->grdInput0()->TestoCella(IndiceCodice(f->Modello().righe, QLatin1String(c)) + 1, frmLocazione::colImporto);
    }
    QList<QPointer<QWidget>> aperti;
};

} // namespace

TEST_F(FormLocazione, DalMenuModificaControllaStampaESalva)
{
    // The parameter value is also the schedule number stored with each amount, checked as 241
    // after Yes.
    ImpostaParametro(QStringLiteral("Metodo"), qint16(241));
    ASSERT_TRUE(OpzioneDisponibile(QStringLiteral("LocazionePatrimonio")));
    EseguiOpzione(QStringLiteral("LocazionePatrimonio"));
    QCoreApplication::processEvents();
    auto* f = qobject_cast<frmLocazione*>(FormCaricato(QStringLiteral("frmLocazione")));
    ASSERT_NE(f, nullptr);
    aperti << f;
    f->kxExplorerBar1()->DocumentoCompletato();
    EXPECT_EQ(f->etcLabel14()->text(), QStringLiteral("(effetto sul patrimonio netto)"));
    // AT comes out as 1000 - 200 = 800. C.4 is the sum of its parts, 100 + 400 = 500.
    Scrivi(f, "AT.1.1", 1000);
    Scrivi(f, "AT.1.4", 200);
    Scrivi(f, "C.1", 700);
    Scrivi(f, "C.3", 150);
    Scrivi(f, "C.4.1", 100);
    Scrivi(f, "C.4.2", 400);
    Scrivi(f, "F.E", 50);
    EXPECT_EQ(Testo(f, "AT"), QStringLiteral("800 "));
    EXPECT_EQ(Testo(f, "C.4"), QStringLiteral("500 "));
    EXPECT_EQ(Testo(f, "F.D"), QStringLiteral("300 "));
    EXPECT_EQ(Testo(f, "F"), QStringLiteral("250 "));
    // 700 - 150 = 550, not 500: C.4 in red, and OK asks first.
    EXPECT_TRUE(f->Modello().lErroreC4);
    const int nC4 = IndiceCodice(f->Modello().righe, QStringLiteral("C.4")) + 1;
    EXPECT_EQ(f->Griglia().Cella(nC4, frmLocazione::colImporto).nColoreTesto, coloreRosso);

    const QString cPdf = cartella.File(QStringLiteral("locazione.pdf"));
    {
        StampeRegistrate stampe(cPdf);
        ASSERT_TRUE(f->kxExplorerBar1()->HTMLMenu()->ClicVoce(QStringLiteral("mnuStampa")));
        ASSERT_EQ(stampe.documenti.size(), 1);
        const DocumentoStampa& d = stampe.documenti.first();
        ASSERT_GE(d.aIntestazione.size(), 5);
        EXPECT_EQ(d.aIntestazione[2].aElementi.value(0).cTesto, QStringLiteral("Operazioni di locazione finanziaria (locatario)"));
        EXPECT_EQ(d.aIntestazione[3].aElementi.value(0).cTesto, QStringLiteral("(effetto sul patrimonio netto)"));
        // The amounts' column says its year on every page.
        EXPECT_EQ(d.aIntestazione.last().aElementi.value(0).cTesto, QStringLiteral("Anno ") + QString::number(DittaInLinea().dFineEsercizio.year()));
        bool lTrovata = false;
        for (const RigaStampa& r : d.aCorpo)
            if (r.aElementi.size() >= 2 && r.aElementi.last().cTesto == QStringLiteral("250")
                && r.aElementi[r.aElementi.size() - 2].cTesto.startsWith(QStringLiteral("f) Effetto sul patrimonio netto"))) {
                lTrovata = true;
                // The amount sits at x = 155 in the printed row.
                EXPECT_EQ(r.aElementi.last().nX, 155);
            }
        EXPECT_TRUE(lTrovata);
    }
    const QString pdf = TestoPdf(cPdf);
    for (const char* t : {"Operazioni di locazione finanziaria (locatario)", "(effetto sul patrimonio netto)", "Pag. 1", "Totale attività"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();

    // No keeps the window with nothing stored; Yes stores and marks.
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].contains(QStringLiteral("L'importo C4 deve essere uguale alla somma (C1 + C2 - C3).")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Colonna("SELECT count(*) FROM NIUfficiale"), QStringList{"0"});
    messaggi.Aggiungi(mrSI);
    // After Yes the window may be deleted, so the check accepts it being either gone or hidden.
    QPointer<frmLocazione> vivo(f);
    f->kxExplorerBar1()->ButtonOK()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!vivo || !vivo->isVisible());
    // Stored amounts are in ten-thousandths, so dividing by 10000 gives 800 and 1000 units.
    EXPECT_EQ(Colonna("SELECT (Importo / 10000) || '|' || (ImportoPrec / 10000) || '|' || NumeroScheda FROM NIUfficiale "
                      "WHERE CodTagTo = 'AmmontareComplessivoBeniLocazioneFinanziariaTermineEsercizio'"),
              QStringList{"800|1000|241"});
    EXPECT_EQ(Conferme().filter(QStringLiteral("EffettoPatrimonio")),
              QStringList{"OperazioniLocazioneFinanziariaLocatario-EffettoPatrimonioNettoProspetto=1"});
}

TEST_F(FormLocazione, DalleNoteLaGrigliaSiStampa)
{
    bool lAperto = false;
    const QString cPdf = cartella.File(QStringLiteral("locazione.pdf"));
    StampeRegistrate stampe(cPdf);
    // The modal executor is replaced, so ApriMembro hands the window to this lambda instead of
    // running it modally. The lambda prints, enters an amount and confirms.
    ripristini.Sostituisci(ImpostaEsecutoreModale, [&](QWidget* w) {
        auto* f = qobject_cast<frmLocazione*>(w);
        ASSERT_NE(f, nullptr);
        lAperto = true;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        EXPECT_FALSE(f->AperturaDaMenu());
        EXPECT_EQ(f->etcLabel14()->text(), QStringLiteral("(effetto sul risultato d'esercizio)"));
        ASSERT_TRUE(f->kxExplorerBar1()->HTMLMenu()->ClicVoce(QStringLiteral("mnuStampa")));
        Scrivi(f, "N.1.1", 100);
        f->kxExplorerBar1()->ButtonOK()->click();
    });
    AperturaMembro a;
    a.membro = MembroDiNome(QStringLiteral("Locazione"));
    a.nScheda = 242;
    a.aParametri = VoceAperturaScheda(242)->aParametri;
    // Opened from the notes with schedule 242, the window is not in menu mode and shows the
    // result-effect label. Printing is still recorded, and no message is shown.
    const std::optional<bool> r = ApriMembro(a, nullptr);
    ASSERT_TRUE(lAperto);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(*r);
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'|').toStdString();
    ASSERT_EQ(stampe.documenti.size(), 1);
    EXPECT_EQ(stampe.documenti.first().aIntestazione.value(3).aElementi.value(0).cTesto,
              QStringLiteral("(effetto sul risultato d'esercizio)"));
    // This path stores the amount under schedule 242 without setting the EffettoRisultato mark.
    EXPECT_TRUE(Conferme().filter(QStringLiteral("EffettoRisultato")).isEmpty());
    EXPECT_EQ(Colonna("SELECT (Importo / 10000) || '|' || NumeroScheda FROM NIUfficiale WHERE CodTagTo = 'QvLocazioneStornoCanoni'"),
              QStringList{"100|242"});
}

TEST_F(FormLocazione, UnModelloIlleggibileESegnalatoEOkNonSalva)
{
    // Without the row table the template cannot be read. The window reports once, stays unloaded,
    // and OK neither closes it nor writes marks.
    Esegui("DROP TABLE TagLoc");
    auto* f = new frmLocazione(241, true);
    aperti << f;
    f->show();
    f->kxExplorerBar1()->DocumentoCompletato();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].startsWith(QStringLiteral("Impossibile leggere le righe del prospetto")));
    EXPECT_FALSE(f->Caricato());
    f->kxExplorerBar1()->ButtonOK()->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Colonna("SELECT count(*) FROM NIConferma WHERE TagTo LIKE 'OperazioniLocazione%'"), QStringList{"0"});
}
