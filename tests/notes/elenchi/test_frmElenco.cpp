// The list schedules driven offscreen: rows typed, confirmed and deleted through the real
// card, a failed save that keeps the card, every member opened from the notes and the
// command keys that open theirs.
#include "supporto_elenchi.h"

#include "common/TestiTagliati.h"

#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "notes/schedules/HostFamiglie.h"
#include "notes/schedules/MembriSchede.h"
#include "notes/schedules/RegistraSchede.h"
#include "notes/schedules/frmElenco.h"
#include "notes/schedules/frmSchedaValoreImmobilizzazioniFinanziarie.h"
#include "shell/kxComandi.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace qv;
using namespace qvtest;

namespace {

class FormElenchi : public EsercizioElenchi {
protected:
    // Each test starts from the base fixture's data plus one balance amount for PA.D.01, which the
    // first test reads beside its box.
    void SetUp() override
    {
        EsercizioElenchi::SetUp();
        principale.setObjectName("frmMain");
        // The explorer bar takes principale as its base window for the whole test; ripristini
        // holds the replacement.
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return &principale; });
        Importo("PA.D.01", "1500");
    }
    void TearDown() override
    {
        // f is a QPointer, so when a test has already deleted the form this deletes nothing.
        delete f.data();
        // Runs pending deleteLater requests so that windows are gone before the base fixture tears
        // down the data they read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EsercizioElenchi::TearDown();
    }

    void Apri(const char* cForm, ContestoElenco ctx = {})
    {
        f = new frmElenco(Def(cForm), ctx);
        f->show();
        // Loads the list; until this call Visualizza and the record commands have no list to work
        // on.
        f->kxExplorerBar1()->DocumentoCompletato();
    }
    void Digita(const char* cControllo, const QString& c)
    {
        auto* e = qobject_cast<QLineEdit*>(f->Casella(QString::fromLatin1(cControllo)));
        ASSERT_NE(e, nullptr) << cControllo;
        // setText alone does not emit textEdited. The two signals are sent by hand so the form
        // reacts as it would to the user typing and leaving the box.
        e->setText(c);
        emit e->textEdited(c);
        emit e->editingFinished();
    }
    QString Testo(const char* cControllo) const
    {
        // Assumes the box is a QLineEdit; any other control makes the cast null.
        return qobject_cast<QLineEdit*>(f->Casella(QString::fromLatin1(cControllo)))->text();
    }
    kxExplorerBar* Barra() const { return f->kxExplorerBar1(); }

    // The window active, as the user has it: keys and clicks move the focus.
    void ApriAttivo(const char* cForm)
    {
        Apri(cForm);
        // Real key and mouse events need the window to be the active one.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    // The keys of cTesto typed in a box, then Tab.
    void Batti(const char* cControllo, const QString& cTesto)
    {
        QWidget* w = f->Casella(QString::fromLatin1(cControllo));
        ASSERT_NE(w, nullptr) << cControllo;
        // A Tab focus reason, as when the user reaches the box by keyboard.
        w->setFocus(Qt::TabFocusReason);
        // Lets the focus-in handlers run before the keys arrive.
        QCoreApplication::processEvents();
        QTest::keyClicks(w, cTesto);
        // Tab leaves the box, which is when the registers check and format what was typed.
        QTest::keyClick(w, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void Clic(QPushButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QWidget principale;
    // Cleared automatically when the form is destroyed, which TearDown relies on.
    QPointer<frmElenco> f;
};

TEST_F(FormElenchi, UnaRigaDigitataEConfermataSiSalvaEPosizionaLElenco)
{
    Apri("frmAreaDebiti");
    ASSERT_EQ(Barra()->Visualizza(), vsElenco);
    // The balance value beside the box, with its code as tooltip; a code without row shows 0.
    auto* b0 = qobject_cast<QLabel*>(f->Controllo("etcCodCee_0"));
    // The label shows the 1500 set in SetUp with a thousands dot. Box 14 has a code with no
    // balance row and shows 0.
    EXPECT_EQ(b0->text(), "1.500");
    EXPECT_EQ(b0->toolTip(), "PA.D.01");
    EXPECT_EQ(qobject_cast<QLabel*>(f->Controllo("etcCodCee_14"))->text(), "0");

    Barra()->NuovoRecord();
    ASSERT_EQ(Barra()->Visualizza(), vsScheda);
    EXPECT_EQ(f->EtichettaTotale()->text(), "0 ");
    Digita("txtAreaGeografica", "Europa");
    // The area is text and does not count: only the amounts change the total, 1000 plus 234 giving
    // 1.234.
    EXPECT_EQ(f->EtichettaTotale()->text(), "0 ");
    Digita("txtBanche", "1000");
    Digita("txtAltri", "234");
    EXPECT_EQ(f->EtichettaTotale()->text(), "1.234 ");
    Barra()->Conferma();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    const auto r = Righe("SELECT * FROM AreaDebiti");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Ammontare("DebitiTotale"), E("1234"));
    // The full (non-abbreviated) form saves Abbreviato as false.
    EXPECT_FALSE(r[0].Vero("Abbreviato"));
    // The list stands on the new row while a new card waits for the next one.
    const qint64 nId = r[0]["ID"].toLongLong();
    EXPECT_EQ(Barra()->ElencoDati()->IdCorrente(), nId);
    EXPECT_EQ(Barra()->Visualizza(), vsScheda);
    EXPECT_EQ(f->EtichettaTotale()->text(), "0 ");
    // Closes the waiting empty card without saving it before going back to the list.
    Barra()->ChiudiScheda(1, false, false);
    Barra()->ImpostaVisualizza(vsElenco);

    // Opened again, the stored total is shown.
    Barra()->ModificaScheda(long(nId));
    EXPECT_EQ(Testo("txtAreaGeografica"), "Europa");
    EXPECT_EQ(f->EtichettaTotale()->text(), "1.234 ");
}

TEST_F(FormElenchi, UnSalvataggioFallitoLasciaLaSchedaApertaELoDice)
{
    Apri("frmSchedaAzioni");
    // Saves to Azioni fail; "disco guasto" below is the text of that failure reaching the message.
    GuastaTabella("Azioni");
    Barra()->NuovoRecord();
    Digita("txtDescrizione", "Ordinarie");
    Digita("txtAzioniNumero", "100");
    Barra()->Conferma();
    ASSERT_GE(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().join('|').contains("disco guasto")) << messaggi.Testi().join('|').toStdString();
    // The card stays open with what was typed, so the user can retry without typing it again.
    EXPECT_EQ(Barra()->Visualizza(), vsScheda);
    EXPECT_EQ(Testo("txtDescrizione"), "Ordinarie");
    EXPECT_EQ(Conta("Azioni"), 0);
}

TEST_F(FormElenchi, SiEliminaSoloConLaRispostaSi)
{
    Esegui("INSERT INTO AreaCreditiCircolante (AreaGeografica, CreditiTotale, Abbreviato) VALUES ('Asia', 50000, 0)");
    Apri("frmAreaCreditiCircolante");
    ASSERT_EQ(Barra()->ElencoDati()->NumeroRighe(), 1);
    // Both No and Cancel must leave the row. Each answer shows exactly one question naming the
    // area and the amount.
    for (int nRisposta : {mrNO, mrAnnulla}) {
        RisposteMessaggi r({nRisposta});
        Barra()->EliminaRecord();
        ASSERT_EQ(r.Quanti(), 1);
        EXPECT_EQ(r.Mostrati()[0].cMessaggio, "Confermi l'eliminazione del credito\r\nAsia - 5?");
        EXPECT_EQ(r.Mostrati()[0].nStile, msSINO | msDomanda | msSecondoPulsante);
        EXPECT_EQ(Conta("AreaCreditiCircolante"), 1);
    }
    RisposteMessaggi r({mrSI});
    Barra()->EliminaRecord();
    EXPECT_EQ(Conta("AreaCreditiCircolante"), 0);
    EXPECT_EQ(Barra()->ElencoDati()->NumeroRighe(), 0);
}

TEST_F(FormElenchi, LaVariazioneSegueGliImportiEIlTipoDaLeDidascalie)
{
    // Kind 2 chooses the caption "Imponibili" in the title.
    ImpostaParametro("TipoDifferenze", qint16(2));
    Esegui("INSERT INTO NIDifferenze (Descrizione, ImportoPrecedente, ImportoAttuale, Variazione, Tipo) "
           "VALUES ('Ammortamenti', 10000000, 15000000, 999, 2)");
    Apri("frmSchedaDifferenze");
    EXPECT_EQ(f->windowTitle(), "Dettaglio Differenze temporanee Imponibili");
    // Opens the only row. Its stored Variazione of 999 is not shown: the box holds the difference
    // recomputed from the two amounts.
    Barra()->ModificaScheda(Barra()->IDRecord());
    EXPECT_EQ(Testo("txtVariazione"), "500");
    EXPECT_FALSE(f->Casella("txtVariazione")->isEnabled());
    // An unreadable previous amount counts as zero, so the change becomes the current amount
    // alone: 1500 against the 500 shown before.
    Digita("txtPrecedente", "abc");
    EXPECT_EQ(Testo("txtVariazione"), "1500");
}

TEST_F(FormElenchi, IlRegistroDelleParticipazioniRifiutaLaSchedaSenzaTipo)
{
    Apri("frmPartecipazioni");
    Barra()->NuovoRecord();
    // Index 0 of the type list is a prompt and not a kind, so a new card starts with no type.
    EXPECT_EQ(qobject_cast<QComboBox*>(f->Casella(0))->currentText(), "Seleziona Tipo Partecipazione");
    Digita("txtRagSoc", "Alfa S.r.l.");
    Barra()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), 1) << messaggi.Testi().join('|').toStdString();
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio, "È necessario selezionare il tipo di partecipazione");
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, "Attenzione");
    EXPECT_EQ(Conta("Partecipazioni"), 0);
    // Index 2 saves Tipo 2, and the save also writes the register text.
    qobject_cast<QComboBox*>(f->Casella(0))->setCurrentIndex(2);
    Barra()->Conferma();
    EXPECT_EQ(Righe("SELECT Tipo FROM Partecipazioni")[0]["Tipo"].toInt(), 2);
    EXPECT_FALSE(Prospetto("Partecipazioni").isEmpty());
}

// The registers of holdings and of leased assets check a box as soon as it is left; the
// shareholder loans check their boxes only on OK.
TEST_F(FormElenchi, IRegistriControllanoUnaCasellaQuandoLaSiLascia)
{
    // A null message means leaving the box shows nothing: the Soci register checks only on OK.
    const struct {
        const char *cForm, *cCasella, *cTesto, *cMessaggio;
    } casi[] = {
        {"frmPartecipazioni", "txtCodiceFiscale", "XYZ", "Campo Codice fiscale: codice fiscale non valido!"},
        {"frmPartecipazioni", "txtPercentuale", "150", "Campo Percentuale: il valore deve essere compreso tra 0,00 e 100,00!"},
        {"frmPartecipazioni", "txtCapSociale", "12a", "Campo Capitale sociale: valore numerico non valido!"},
        {"frmLeasing", "txtData", "31/02/2024", "Campo Data contratto: data non valida (gg/mm/aaaa)!"},
        {"frmLeasing", "txtValoreCanone", "1,234", "Campo Valore canoni non scaduti: massimo 2 decimali!"},
        {"frmSoci", "txtCodiceFiscale", "XYZ", nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cCasella);
        Apri(c.cForm);
        Barra()->NuovoRecord();
        ASSERT_EQ(Barra()->Visualizza(), vsScheda);
        {
            // Collects only the messages shown while this box is typed and left.
            RisposteMessaggi r;
            Digita(c.cCasella, QString::fromUtf8(c.cTesto));
            EXPECT_EQ(r.Testi(), c.cMessaggio ? QStringList{QString::fromUtf8(c.cMessaggio)} : QStringList());
        }
        Barra()->ChiudiScheda(1, false, false);
        // Each case opens a new form into f, so the previous one is deleted first.
        delete f.data();
    }
}

TEST_F(FormElenchi, IlRegistroDeiSociProponeIlNumeroSuccessivo)
{
    Esegui("INSERT INTO Soci (NumeroOrdine, Cognome) VALUES (1, 'A'), (2, 'B'), (7, 'C')");
    Apri("frmSoci");
    Barra()->NuovoRecord();
    // The proposal is the highest number plus one (7 gives 8), not the count of rows plus one
    // (which would give 4).
    EXPECT_EQ(Testo("txtCodice"), "8");
    Digita("txtCodice", "7");
    Digita("txtCognome", "Verdi");
    // The duplicate 7 is refused on OK: one message, the card stays, and the count stays 3.
    Barra()->Conferma();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio,
              "Il numero d'ordine 7 è già assegnato a un altro finanziamento: indicarne un altro.");
    EXPECT_EQ(Barra()->Visualizza(), vsScheda);
    EXPECT_EQ(Conta("Soci"), 3);
}

TEST_F(FormElenchi, OgniSchedaSiApreDallaNotaEDiceSeHaDati)
{
    RegistraSchede();
    ImpostaParametro("TipoElenco", qint16(1));
    QStringList aperti, aTesti;
    // Every form opened modally is shown, loaded and recorded by name, with "!" appended when it
    // opened on the card instead of the list. Forms with an input card also open a new card to
    // collect any text that is clipped or covered.
    ripristini.Sostituisci(frmElenco::ImpostaEsecutoreModale, [&aperti, &aTesti](QWidget* w) {
        kxExplorerBar* b = w->findChild<kxExplorerBar*>();
        w->show();
        b->DocumentoCompletato();
        aperti << w->objectName() + (b->Visualizza() == vsElenco ? "" : "!");
        // The card of a new row: its texts whole and none over another.
        if (b->NumeroSchedeInput() > 0 && b->NumeroSchedeInput() != NESSUNA_SCHEDA) {
            b->NuovoRecord();
            QCoreApplication::processEvents();
            for (const QString& t : TestiTagliati(w) + TestiCoperti(w))
                aTesti << w->objectName() + u' ' + t;
            b->ChiudiScheda(1, false, false);
        }
        w->close();
    });
    QList<int> nonAperte;
    // Only the schedules of the list family from the opening table are opened, each as from a note
    // that asks whether it has data.
    for (const VoceApertura& v : TabellaAperturaSchede()) {
        if (v.famiglia != FamigliaScheda::Elenco)
            continue;
        AperturaMembro a;
        a.membro = MembroDiNome(v.cMembro);
        a.nScheda = v.nScheda;
        a.aParametri = v.aParametri;
        a.lConDati = true;
        const std::optional<bool> l = ApriMembro(a, &principale);
        // An empty optional means the member did not open at all.
        if (!l) {
            nonAperte << v.nScheda;
        } else if (v.cMembro != "Partecipazioni") {
            // No rows anywhere: every schedule that decides says it has none.
            EXPECT_FALSE(*l) << v.nScheda;
        }
    }
    EXPECT_EQ(nonAperte, QList<int>{});
    // Joined into one string so that a failure prints every offending text at once.
    EXPECT_EQ(aTesti.join(u'\n').toStdString(), "");
    for (const QString& c : std::as_const(aperti))
        EXPECT_FALSE(c.endsWith('!')) << c.toStdString();
    // Both the miscellaneous reserves and the abbreviated debts form must be among the forms
    // opened.
    EXPECT_TRUE(aperti.contains("frmSchedaVarieAltreRiserve"));
    EXPECT_TRUE(aperti.contains("frmAreaDebitiAbb"));
}

TEST_F(FormElenchi, LeChiaviDelMenuApronoIlLoroForm)
{
    RegistraSchede();
    const QList<std::pair<const char*, const char*>> chiavi = {
        {"AreaCreditiImmobilizzati", "frmAreaCreditiImmobilizzati"}, {"AreaCreditiCircolante", "frmAreaCreditiCircolante"},
        {"AreaDebiti", "frmAreaDebiti"}, {"VenditeArea", "frmSchedaGenerica"}, {"Soci", "frmSoci"},
        {"Partecipazioni", "frmPartecipazioni"}, {"BeniInLeasing", "frmLeasing"}};
    for (const auto& [k, cForm] : chiavi) {
        EXPECT_TRUE(OpzioneDisponibile(k)) << k;
        EseguiOpzione(k);
        QWidget* w = nullptr;
        // The opened window is found among the visible top-level windows by its object name.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String(cForm) && t->isVisible())
                w = t;
        ASSERT_NE(w, nullptr) << k;
        if (QLatin1String(k) == QLatin1String("VenditeArea")) {
            auto* fe = qobject_cast<frmElenco*>(w);
            // The title depends on the kind the key asks for, and it is set only once the list has
            // loaded.
            fe->kxExplorerBar1()->DocumentoCompletato();
            // The kind the key asked for gives the captions and the rows' Tipo.
            EXPECT_EQ(w->windowTitle(), "Dettagli sui ricavi delle vendite e delle prestazioni suddivisi per area geografica");
        }
        // Deleted before the next key, so the search cannot find a window left over from an
        // earlier key.
        delete w;
    }
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
}

TEST_F(FormElenchi, IDettagliDelFairValueSiSalvanoPrimaDiComparireNellaGriglia)
{
    Esegui("DELETE FROM ValoreImmobilizzazioni");
    // One line of the full schedule (7) and one of the abbreviated schedule (8). The "Ese" filter
    // below lists the first only.
    Esegui("INSERT INTO ValoreImmobilizzazioni (ID, Mastro, Denominazione) VALUES "
           "(7, 'AltriTitoli', 'Altri titoli'), (8, 'ImmobilizzazioniFinanziarieAbbreviato', 'Abbreviato')");
    ImpostaParametro("Filtro", QStringLiteral("Ese"));
    QPointer<frmSchedaValoreImmobilizzazioniFinanziarie> g = new frmSchedaValoreImmobilizzazioniFinanziarie;
    g->show();
    kxExplorerBar* b = g->kxExplorerBar1();
    b->DocumentoCompletato();
    // The full schedule lists the full lines only.
    ASSERT_EQ(b->ElencoDati()->NumeroRighe(), 1);
    b->ModificaScheda(7);
    ASSERT_EQ(b->Visualizza(), vsScheda);
    EXPECT_EQ(g->grdInput0()->NumeroRighe(), 0);
    // The grid button adds a detail with 0 and changes the selected one with 1. The three boxes
    // take description, value and fair value, and are signalled as edited so the card sees the
    // change.
    auto aggiungi = [&](int nPulsante, const char* c, const char* v, const char* fv) {
        b->cmdGrid_Click(nPulsante);
        for (auto [i, t] : {std::pair{0, c}, {1, v}, {2, fv}}) {
            g->Casella(i)->setText(QString::fromUtf8(t));
            emit g->Casella(i)->textEdited(g->Casella(i)->text());
        }
        b->Conferma();
    };
    aggiungi(0, "BTP 2030", "1000", "1100");
    aggiungi(0, "Obbligazioni Beta", "500", "450");
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    auto righe = Righe("SELECT * FROM ValueDettagli ORDER BY ID");
    ASSERT_EQ(righe.size(), 2);
    // The details are tied to the line of the open card (AltriTitoli).
    EXPECT_EQ(righe[1].Testo("MastroImmobilizzazioni"), "AltriTitoli");
    ASSERT_EQ(g->grdInput0()->NumeroRighe(), 2);
    // (2, 3) is the fair value of the second detail, Obbligazioni Beta.
    EXPECT_EQ(g->grdInput0()->TestoCella(2, 3), "450");

    // A change rewrites the row and keeps its line.
    g->grdInput0()->selectRow(0);
    // "1.234" is read with the dot as a thousands separator and stored as 1234.
    aggiungi(1, "BTP 2030", "1000", "1.234");
    righe = Righe("SELECT * FROM ValueDettagli ORDER BY ID");
    EXPECT_EQ(righe[0].Ammontare("Fair"), E("1234"));
    EXPECT_EQ(righe[0].Testo("MastroImmobilizzazioni"), "AltriTitoli");

    // A failed save says so, keeps the internal card open and the grid as the table has it.
    GuastaTabella("ValueDettagli");
    aggiungi(0, "Perso", "1", "1");
    EXPECT_EQ(messaggi.Quanti(), 1);
    // The internal card is still in progress and keeps the failed text.
    EXPECT_EQ(b->OperazioneInterna(), 2);
    EXPECT_EQ(g->Casella(0)->text(), "Perso");
    // The grid still shows the two rows the table holds, not the lost one.
    EXPECT_EQ(g->grdInput0()->NumeroRighe(), 2);
    EXPECT_EQ(Conta("ValueDettagli"), 2);
    b->ChiudiScheda(1, false, false);
    // Only the delete trigger is dropped, which is enough for the deletes that follow.
    Esegui("DROP TRIGGER guasto_ValueDettagli_DELETE");

    // The delete asks with the description; only Yes deletes.
    if (b->Visualizza() != vsScheda)
        b->ModificaScheda(7);
    // Row 1 is the second detail, the one the question names.
    g->grdInput0()->selectRow(1);
    {
        RisposteMessaggi r({mrNO});
        b->cmdGrid_Click(2);
        ASSERT_EQ(r.Quanti(), 1);
        EXPECT_EQ(r.Mostrati()[0].cMessaggio, "Confermi l'eliminazione del Dettaglio Valore\r\nObbligazioni Beta?");
    }
    EXPECT_EQ(Conta("ValueDettagli"), 2);
    {
        RisposteMessaggi r({mrSI});
        b->cmdGrid_Click(2);
    }
    EXPECT_EQ(Conta("ValueDettagli"), 1);
    EXPECT_EQ(g->grdInput0()->NumeroRighe(), 1);
    // The remaining detail belongs to the full schedule only, so the abbreviated one reports no
    // data.
    EXPECT_TRUE(FairConDati("Ese"));
    EXPECT_FALSE(FairConDati("Abb"));
    delete g.data();
}

// Amounts stored with decimals (an imported instance) are shown in whole units: opening the
// detail and confirming it leaves them as stored; a box the user changes takes the new amount.
TEST_F(FormElenchi, IlDettaglioDelFairValueConfermatoSenzaModificheTieneGliImportiMemorizzati)
{
    Esegui("DELETE FROM ValoreImmobilizzazioni");
    Esegui("INSERT INTO ValoreImmobilizzazioni (ID, Mastro, Denominazione) VALUES (7, 'AltriTitoli', 'Altri titoli')");
    // Amounts with decimals, inserted directly as an import would leave them.
    Esegui("INSERT INTO ValueDettagli (MastroImmobilizzazioni, Descrizione, Valore, Fair) VALUES ('AltriTitoli', 'BTP', ?, ?)",
           {QVariant::fromValue(E("1.234,56")), QVariant::fromValue(E("2.000,50"))});
    ImpostaParametro("Filtro", QStringLiteral("Ese"));
    QPointer<frmSchedaValoreImmobilizzazioniFinanziarie> g = new frmSchedaValoreImmobilizzazioniFinanziarie;
    g->show();
    kxExplorerBar* b = g->kxExplorerBar1();
    b->DocumentoCompletato();
    b->ModificaScheda(7);
    ASSERT_EQ(g->grdInput0()->NumeroRighe(), 1);
    // The grid rounds 1.234,56 to the whole unit 1.235.
    EXPECT_EQ(g->grdInput0()->TestoCella(1, 2), "1.235");
    g->grdInput0()->selectRow(0);
    b->cmdGrid_Click(1);
    EXPECT_EQ(g->Casella(1)->text(), "1.235");
    b->Conferma();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    auto righe = Righe("SELECT * FROM ValueDettagli");
    ASSERT_EQ(righe.size(), 1);
    // Confirming without touching any box writes back the stored decimals, not the rounded
    // display.
    EXPECT_EQ(righe[0].Ammontare("Valore"), E("1.234,56"));
    EXPECT_EQ(righe[0].Ammontare("Fair"), E("2.000,50"));

    g->grdInput0()->selectRow(0);
    b->cmdGrid_Click(1);
    // Only the fair value box is changed, so only Fair takes the new amount while Valore keeps its
    // decimals.
    g->Casella(2)->setText(QStringLiteral("1.900"));
    emit g->Casella(2)->textEdited(g->Casella(2)->text());
    b->Conferma();
    righe = Righe("SELECT * FROM ValueDettagli");
    EXPECT_EQ(righe[0].Ammontare("Valore"), E("1.234,56"));
    EXPECT_EQ(righe[0].Ammontare("Fair"), E("1900"));
    delete g.data();
}

} // namespace

// Every percentage of the registers and lists takes 0 to 100 with two decimals, typed in the
// real card: 100 (a wholly owned holding) shows 100,00 and is saved; above 100 is refused.
TEST_F(FormElenchi, OgniPercentualeDigitataPrendeDaZeroACento)
{
    ImpostaParametro("TipoDifferenze", qint16(1));
    const struct {
        // The caption is the field name that the range message quotes.
        const char *cForm, *cNome, *cCasella, *cTabella, *cColonna, *cCaption;
    } casi[] = {
        {"frmPartecipazioni", "txtRagSoc", "txtPercentuale", "Partecipazioni", "Percentuale", "Percentuale"},
        {"frmLeasing", "txtDescrizione", "txtPercInteresse", "Leasing", "PercentualeInteresse", "Saggio di interesse"},
        {"frmSchedaDifferenze", "txtDescrizione", "txtAlqIRES", "NIDifferenze", "IRESAliquota", "Aliquota IRES"},
        {"frmSchedaDifferenze", "txtDescrizione", "txtAlqIRAP", "NIDifferenze", "IRAPAliquota", "Aliquota IRAP"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cCasella);
        // Collects every message from the first save; none is expected.
        RisposteMessaggi accolti;
        ApriAttivo(c.cForm);
        Barra()->NuovoRecord();
        ASSERT_EQ(Barra()->Visualizza(), vsScheda);
        // Only a form whose first box is a type list (the holdings) needs a kind before it can
        // save.
        const auto tipo = [&] {
            if (auto* cmb = qobject_cast<QComboBox*>(f->Casella(0)))
                cmb->setCurrentIndex(1);
        };
        tipo();
        Batti(c.cNome, QStringLiteral("Beta"));
        Batti(c.cCasella, QStringLiteral("100"));
        // The registers check and format a box as it is left.
        if (QString::fromLatin1(c.cForm) != u"frmSchedaDifferenze") {
            EXPECT_EQ(Testo(c.cCasella), "100,00");
        }
        Clic(Barra()->ButtonOK());
        EXPECT_EQ(accolti.Testi(), QStringList());
        // The highest ID is the row just saved.
        const QString cSql = QStringLiteral("SELECT %1 FROM %2 ORDER BY ID DESC").arg(QLatin1String(c.cColonna), QLatin1String(c.cTabella));
        const auto r = Righe(cSql.toUtf8().constData());
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r[0].Ammontare(QString::fromLatin1(c.cColonna)), E("100"));

        // The next card waits: above 100 is refused and nothing more is stored.
        const qlonglong nRighe = Conta(c.cTabella);
        ASSERT_EQ(Barra()->Visualizza(), vsScheda);
        tipo();
        Batti(c.cNome, QStringLiteral("Gamma"));
        {
            RisposteMessaggi risposte;
            // 100,5 exceeds the range by half a unit, and OK refuses it.
            Batti(c.cCasella, QStringLiteral("100,5"));
            Clic(Barra()->ButtonOK());
            ASSERT_FALSE(risposte.Testi().isEmpty());
            EXPECT_EQ(risposte.Testi().first(), QStringLiteral("Campo %1: il valore deve essere compreso tra 0,00 e 100,00!")
                                                    .arg(QString::fromUtf8(c.cCaption)));
        }
        EXPECT_EQ(Conta(c.cTabella), nRighe);
        Barra()->ChiudiScheda(1, false, false);
        // Each case opens its own form into f.
        delete f.data();
    }
}

// The holdings card as the user meets it: a new one with the cursor in the top box; new or
// opened from the list (where the close button has the focus), Tab going down the boxes one by
// one.
TEST_F(FormElenchi, LaSchedaDellePartecipazioniSiPercorreDallAltoInBasso)
{
    // One stored row, so the list has a record 0 to open.
    Esegui("INSERT INTO Partecipazioni (Tipo, RagioneSociale) VALUES (1, 'Alfa S.r.l.')");
    ApriAttivo("frmPartecipazioni");
    const QList<CampoElenco>& campi = Def("frmPartecipazioni").campi;
    // The vertical position of a box within the form, used to check that Tab moves downward.
    const auto altezza = [this](QWidget* w) { return w->mapTo(f, QPoint()).y(); };
    for (const bool lNuova : {true, false}) {
        SCOPED_TRACE(lNuova ? "nuova" : "aperta dall'elenco");
        if (lNuova)
            Barra()->NuovoRecord();
        else
            Barra()->ApriRecord(0);
        QCoreApplication::processEvents();
        ASSERT_EQ(Barra()->Visualizza(), vsScheda);
        if (lNuova) {
            // A new card puts the cursor in the first box.
            EXPECT_EQ(QApplication::focusWidget(), f->Casella(0)) << QApplication::focusWidget()->objectName().toStdString();
            // The required name filled: left empty it keeps the cursor.
            Digita("txtRagSoc", QStringLiteral("Beta S.p.A."));
        }
        // Tab from each box reaches the next one below it.
        for (int i = 0; i + 1 < campi.size(); ++i) {
            // Casella(i) follows the order of the schedule's fields, so i + 1 is the next field in
            // that list.
            QWidget* w = f->Casella(i);
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QTest::keyClick(w, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget* dopo = QApplication::focusWidget();
            ASSERT_EQ(dopo, f->Casella(i + 1)) << campi[i].cControllo.toStdString() << " -> "
                                                << (dopo ? dopo->objectName().toStdString() : "nessuno");
            // The next box is also lower in the form, not just next in order.
            EXPECT_GT(altezza(dopo), altezza(w)) << campi[i].cControllo.toStdString();
        }
        Barra()->ChiudiScheda(1, false, false);
        QCoreApplication::processEvents();
    }
}

// A card opened again and left empty closes at the first Annulla: the required name is not
// checked on the way out.
TEST_F(FormElenchi, LaSchedaVuotaSiAnnullaAlPrimoClic)
{
    ApriAttivo("frmPartecipazioni");
    // The second pass checks a card opened again after the first was cancelled.
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        Barra()->NuovoRecord();
        ASSERT_EQ(Barra()->Visualizza(), vsScheda);
        QWidget* nome = f->Casella(QStringLiteral("txtRagSoc"));
        // The cursor sits in the required name box, which is still empty, when Annulla is clicked.
        nome->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), nome);
        Clic(Barra()->ButtonANNULLA());
        EXPECT_EQ(messaggi.Testi(), QStringList());
        EXPECT_EQ(Barra()->Visualizza(), vsElenco);
    }
    // Neither cancelled card stored anything.
    EXPECT_EQ(Conta("Partecipazioni"), 0);
}
