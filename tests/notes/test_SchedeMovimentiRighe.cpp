// The movement and line schedules on the demonstration company: the shipped line catalogues
// against the shipped tag catalogue, every member opened from the notes manager, the fixed-asset
// card filled, reconciled and saved (and a save that fails), the equity quota and the
// five-year warning.
#include "supporto_note.h"

#include "common/TestiTagliati.h"

#include "core/kxCartellaDati.h"
#include "core/kxTransazione.h"
#include "core/mConfermaScheda.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "notes/AperturaSchede.h"
#include "notes/schedules/RegistraSchede.h"
#include "notes/schedules/frmSchedaMovimenti.h"
#include "notes/schedules/frmSchedaRighe.h"
#include "shell/kxComandi.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// Amounts are stored in ten-thousandths of a unit: U(5) is stored as 50000, and the queries here
// divide by 10000 to read back 5.
Importo U(qint64 n) { return Importo::DaUnita(n); }

// Runs on the demonstration company with the schedules registered and a stand-alone base window
// for the explorer bars.
class SchedeMovimenti : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        principale.setObjectName("frmMain");
        ripristini.Sostituisci(kxExplorerBar::ImpostaFinestraBase, [this] { return &principale; });
        RegistraSchede();
    }
    void TearDown() override
    {
        // Resets the globals the tests set, so that no schedule number, data flag or modal
        // executor carries into the next test.
        ImpostaEsecutoreModale({});
        NumeroSchedaAperta() = 0;
        SchedaConDati() = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DittaNote::TearDown();
    }

    static void Bilancio(const char* cCodice, qint64 nAttuale, qint64 nPrecedente)
    {
        // Deleting first keeps exactly one balance row per code, however many times a test sets
        // it.
        Esegui("DELETE FROM BilancioUfficiale WHERE codPianoContiCee = ?", {QString::fromLatin1(cCodice)});
        Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) VALUES (?, ?, ?)",
               {QString::fromLatin1(cCodice), QVariant::fromValue(U(nAttuale)), QVariant::fromValue(U(nPrecedente))});
    }
    static long Id(const char* cTabella, const char* cCodice)
    {
        // Reads the first matching ID; with no match the empty result gives 0.
        return Colonna(QStringLiteral("SELECT ID FROM %1 WHERE CodiceCee = ?").arg(QLatin1String(cTabella)).toUtf8().constData(),
                       {QString::fromLatin1(cCodice)})
            .value(0)
            .toLong();
    }
    // The typed rows of a tag: "schedule|Importo|ImportoPrec".
    static QStringList Valori(const QString& cTag)
    {
        // Only rows typed by the user (Automatico null or 0), in insertion order, e.g.
        // "51|1500|1300" for schedule 51, 1500 this year and 1300 the year before.
        return Colonna("SELECT NumeroScheda || '|' || (Importo / 10000) || '|' || (ImportoPrec / 10000) FROM NIUfficiale "
                       "WHERE CodTagTo = ? AND ifnull(Automatico, 0) = 0 ORDER BY ID",
                       {cTag});
    }
    // The user types into a box and leaves it.
    static void Digita(QLineEdit* e, const QString& c)
    {
        e->setText(c);
        // setText does not emit editingFinished, so it is emitted by hand to run what the card
        // does when a box is left.
        emit e->editingFinished();
    }
    static void Clic(QWidget* w)
    {
        // Only a left-button release is sent, at (2, 2) inside the widget; the recalculation test
        // shows that is enough for etcRicalcola.
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &r);
    }
    template <typename F>
    F* Mostra(F* f)
    {
        f->show();
        // Returns the same pointer so a call can both show a card and store it in a QPointer.
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }

    QWidget principale;
};

// Reads the caption of a control that the card shows as a QLabel.
QString Testo(const QWidget* w) { return qobject_cast<const QLabel*>(w)->text(); }

} // namespace

TEST_F(SchedeMovimenti, EveryShippedLineBindsATagOfTheShippedCatalogue)
{
    // Lines the 2018 taxonomy has no element for: the receivables and own shares left the
    // fixed-asset movements, the reserve for own shares left the equity, the other reserves'
    // line is only their total, the year's result has no origin.
    const QStringList senzaTag = {"Immobilizzazioni AT.B.III.2.a", "Immobilizzazioni AT.B.III.2.b",
                                  "Immobilizzazioni AT.B.III.2.c", "Immobilizzazioni AT.B.III.2.d",
                                  "Immobilizzazioni AT.B.III.4",   "Patrimonio PA.A.VII",
                                  "Origine PA.A.VII",              "Patrimonio PA.A.VII.b",
                                  "Origine PA.A.VII.b",            "Origine PA.A.XX"};
    QStringList vuote, doppie, incomplete;
    // With nCampi left at 0 only empty and duplicate tags are checked, as for the row schedules.
    const auto controlla = [&](const QString& cNome, const QStringList& slot, int nCampi = 0) {
        QStringList pieni = slot;
        // A slot that binds no tag is an empty string; a line whose slots are all empty goes into
        // vuote.
        pieni.removeAll(QString());
        if (pieni.isEmpty())
            vuote << cNome;
        // A movement line that binds some fields must bind every one: a field without its
        // element is a caption without a box.
        else
            for (int i = 0; i < nCampi; ++i)
                if (slot.value(i).isEmpty())
                    incomplete << cNome + QStringLiteral(" %1").arg(i);
        // One tag standing for two fields would store one value over the other.
        if (QSet<QString>(pieni.begin(), pieni.end()).size() != pieni.size())
            doppie << cNome;
    };
    const QString tab = QStringLiteral("dbTabelle");
    for (const QString& r : Colonna("SELECT CodiceCee || '|' || Mastro FROM _Immobilizzazioni ORDER BY ID", {}, tab)) {
        const QStringList p = r.split(u'|');
        // The fixed-asset family decides the schedule: AT.B.I is 50, AT.B.II is 51, anything else
        // 52, the numbers the notes manager opens them with.
        const int n = p[1] == u"AT.B.I" ? 50 : p[1] == u"AT.B.II" ? 51 : 52;
        MotoreMovimenti m(TipoMovimenti::Immobilizzazioni, n, p[1]);
        m.CaricaDa(p[0], TagMovimentiDelCodice(p[0]));
        controlla("Immobilizzazioni " + p[0], m.Tag(), m.Definizione().nCampi);
    }
    // Each equity code is checked twice, as a movement line and as an origin line with five slots.
    for (const QString& c : Colonna("SELECT CodiceCee FROM _OriginePatrimonio ORDER BY ID", {}, tab)) {
        MotoreMovimenti m(TipoMovimenti::Patrimonio, 60, QString());
        m.CaricaDa(c, TagMovimentiDelCodice(c));
        controlla("Patrimonio " + c, m.Tag(), m.Definizione().nCampi);
        MotoreRighe o(TipoRighe::OriginePatrimonio, 62, QString());
        o.CaricaDa(c, QString(), TagMovimentiDelCodice(c));
        controlla("Origine " + c, {o.TagSlot(0), o.TagSlot(1), o.TagSlot(2), o.TagSlot(3), o.TagSlot(4)});
    }
    for (const QString& c : Colonna("SELECT CodiceCee FROM _Fondi ORDER BY ID", {}, tab)) {
        // PA.C codes are the severance fund on schedule 65 with the Tfr filter; every other fund
        // is schedule 64.
        MotoreMovimenti m(TipoMovimenti::Fondi, c.startsWith(u"PA.C") ? 65 : 64, c.startsWith(u"PA.C") ? "Tfr" : "Fondo");
        m.CaricaDa(c, TagMovimentiDelCodice(c));
        controlla("Fondi " + c, m.Tag(), m.Definizione().nCampi);
    }
    // The guarantees' tags are read once and shared by every line of that table.
    const QStringList garanzie = TagMovimentiDelCodice(QStringLiteral("GaranzieReali"));
    for (const QString& c : Colonna("SELECT Mastro FROM _GaranzieReali ORDER BY ID", {}, tab)) {
        const bool lAbb = c == u"Ammontare";
        // The Ammontare line belongs to schedule 167 with the Abb filter; the others to 67 with
        // Ese.
        MotoreRighe g(TipoRighe::GaranzieReali, lAbb ? 167 : 67, lAbb ? "Abb" : "Ese");
        g.CaricaDa("GaranzieReali", c, garanzie);
        controlla("Garanzie " + c, {g.TagSlot(0), g.TagSlot(1), g.TagSlot(2), g.TagSlot(3), g.TagSlot(4)});
        // Each line has every kind of guarantee and its total.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(g.TagSlot(i).contains(c)) << c.toStdString() << ' ' << i;
    }
    for (const QString& r : Colonna("SELECT CodiceCee || '|' || Mastro FROM _CreditiDebiti ORDER BY ID", {}, tab)) {
        const QStringList p = r.split(u'|');
        MotoreRighe c(TipoRighe::CreditiDebiti, 23, p[1]);
        c.CaricaDa(p[0], QString(), TagMovimentiDelCodice(p[0]));
        controlla("CreditiDebiti " + p[0], {c.TagSlot(0)});
        // Its balance and its shares within and beyond the year are lines of the chart.
        for (const QString& s : {p[0], p[0] + ".a", p[0] + ".b"})
            EXPECT_EQ(Colonna("SELECT count(*) FROM _PianoContiCEE WHERE CodiceCEE = ?", {s}, tab), QStringList{"1"})
                << s.toStdString();
    }
    // QStringList equality depends on order, so senzaTag names lines in the order the loops reach
    // them, each Patrimonio line before its Origine line.
    EXPECT_EQ(vuote, senzaTag);
    EXPECT_EQ(doppie, QStringList());
    // Holdings and securities are not depreciated: the 2018 table has no element for the
    // depreciation fields (2 and 8) of the financial fixed assets.
    QStringList senzaAmmortamenti;
    // Five codes times fields 2 and 8 give the ten entries, code by code as the fixed-asset loop
    // produces them.
    for (const char* c : {"AT.B.III.1.a", "AT.B.III.1.b", "AT.B.III.1.c", "AT.B.III.1.d", "AT.B.III.3"})
        for (const char* n : {" 2", " 8"})
            senzaAmmortamenti << QStringLiteral("Immobilizzazioni ") + QLatin1String(c) + QLatin1String(n);
    EXPECT_EQ(incomplete, senzaAmmortamenti);
    // The financial fixed assets' table opens its schedule.
    EXPECT_EQ(Colonna("SELECT TipoFunzione FROM _TagNI WHERE TagTo = "
                      "'AnalisiMovimentiPartecipazioniAltriTitoliStrumentiFinanziariDerivatiAttiviImmobilizzatiProspetto'",
                      {}, tab),
              QStringList{"52"});
}

TEST_F(SchedeMovimenti, EveryMemberOpensFromTheNotesManager)
{
    const struct {
        int n;
        const char* cForm;
        const char* cCodice;
        int nRighe;  // lines in its list
    } casi[] = {
        {21, "frmSchedaCreditiFinanziarieDebiti", "AT.B.III.2", 4},
        {22, "frmSchedaCreditiFinanziarieDebiti", "AT.C.II", 6},
        {23, "frmSchedaCreditiFinanziarieDebiti", "PA.D", 14},
        {50, "frmSchedaImmobilizzazioni", "AT.B.I", 7},
        {51, "frmSchedaImmobilizzazioni", "AT.B.II", 5},
        {52, "frmSchedaImmobilizzazioni", "AT.B.III.1", 10},
        {60, "frmSchedaPatrimonio", "Patrimonio", 22},
        {62, "frmSchedaOriginePatrimonio", "Origine", 22},
        {64, "frmSchedaFondi", "PA.B", 4},
        {164, "frmSchedaFondi", "PA.B", 4},
        {65, "frmSchedaFondi", "PA.C.I", 1},
        {67, "frmSchedaGaranzieReali", "GaranzieReali", 15},
        {167, "frmSchedaGaranzieReali", "GaranzieReali", 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.n);
        QString cForm, cTitolo;
        int nRighe = -1;
        bool lCard = false;
        QStringList aTesti;
        // Each schedule opened is driven here: completed, its lines counted, its first line's card
        // opened and measured, then closed.
        ImpostaEsecutoreModale([&](QWidget* f) {
            cForm = f->objectName();
            f->show();
            auto* barra = f->findChild<kxExplorerBar*>();
            barra->DocumentoCompletato();
            // -1 when the bar has no list, which the expected counts never accept.
            nRighe = barra->ElencoDati() ? barra->ElencoDati()->NumeroRighe() : -1;
            cTitolo = f->windowTitle();
            // The first line's card opens and closes.
            Recordset* r = barra->ElencoDati() ? barra->ElencoDati()->Righe() : nullptr;
            if (r && !r->Eof()) {
                barra->ModificaScheda(long(r->Campo("ID").toLongLong()));
                lCard = barra->Visualizza() == vsScheda;
                // Every text of the card whole, none under another.
                QCoreApplication::processEvents();
                // Any clipped or covered text fails the test, and joining them shows which in the
                // failure message.
                aTesti = qvtest::TestiTagliati(f) + qvtest::TestiCoperti(f);
                barra->ChiudiScheda(1, false, false);
            }
            f->close();
        });
        // The row the notes manager would pass: tag type 3 and the schedule number as its
        // function.
        RigaApertura riga;
        riga.nTipoTag = 3;
        riga.nTipoFunzione = c.n;
        riga.cOldCodiceCee = QString::fromLatin1(c.cCodice);
        riga.cTagTo = QStringLiteral("Prospetto");
        EXPECT_EQ(ApriSchedaDettaglio(riga, &principale, QStringLiteral("Gestione Nota Integrativa")), std::optional<bool>(false));
        EXPECT_EQ(cForm, QString::fromLatin1(c.cForm));
        EXPECT_EQ(nRighe, c.nRighe);
        EXPECT_TRUE(lCard);
        // Compared as one string so that every offending text is printed.
        EXPECT_EQ(aTesti.join(u'\n').toStdString(), "");
        if (c.n == 51) {
            EXPECT_EQ(cTitolo, "AT.B.II - Immobilizzazioni Materiali");
        }
        if (c.n == 23) {
            EXPECT_EQ(cTitolo, "Debiti (quote scadenti oltre 5 anni)");
        }
    }
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
}

TEST_F(SchedeMovimenti, TangibleAssetsFilledReconciledAndSaved)
{
    const QString x = QStringLiteral("TerreniFabbricati");
    Bilancio("AT.B.II.1", 1200, 1000);
    Bilancio("AT.B.II.98", 0, 0);
    // A row of the cost typed under another number, and a value only the generation has stored.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec) VALUES (?, 0, 0, ?)",
           {"Costo" + x, QVariant::fromValue(U(800))});
    // A row written by the generation (Automatico 1) under another schedule number; its 77 must
    // not survive the save.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, Automatico) VALUES (?, 851, ?, 1)",
           {"VariazioniEsercizioTotaleVariazioni" + x, QVariant::fromValue(U(77))});
    ImpostaParametro("Mastro", QStringLiteral("AT.B.II"));
    // The family and the open schedule number are set before the card is built.
    NumeroSchedaAperta() = 51;
    QPointer<frmSchedaMovimenti> f = Mostra(new frmSchedaMovimenti(TipoMovimenti::Immobilizzazioni));
    f->kxExplorerBar1()->ModificaScheda(Id("Immobilizzazioni", "AT.B.II.1"));
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);

    EXPECT_EQ(f->Campo(0)->text(), "800");
    EXPECT_EQ(f->Campo(0)->toolTip(), "Costo" + x);
    // Previous year 1.000 and current 1.200 from the balance, shown with a thousands dot.
    EXPECT_EQ(Testo(f->Controllo("etcLabel_12")), "1.000");
    EXPECT_EQ(Testo(f->Controllo("etcLabel_13")), "1.200");
    EXPECT_EQ(Testo(f->Controllo("etcLabel_15")),
              "Valore (da bilancio) al " + DittaInLinea().dInizioEsercizio.addDays(-1).toString("dd/MM/yyyy"));
    EXPECT_TRUE(f->Controllo("etcAvvertenzaPrec")->isVisibleTo(f));
    // 800 of cost against 1.000 of balance for the previous year raises the warning and the
    // recalculation button.
    EXPECT_EQ(Testo(f->Controllo("etcAvvertenzaPrec")),
              "Il valore di bilancio dell'anno precedente non è coerente con il valore calcolato ( 800 )");
    EXPECT_TRUE(f->Controllo("etcRicalcola")->isVisibleTo(f));

    Digita(f->Campo(2), "300");
    EXPECT_EQ(Testo(f->Controllo("etcLabel_102")), "300 ");
    // The recalculated cost is 1.000 + 300 = 1.300 and the rise 1.200 - 1.000 = 200 goes to
    // acquisitions in field 4.
    Clic(f->Controllo("etcRicalcola"));
    // The cost that gives the opening balance with 300 of fund; the rise of 200 as acquisitions.
    EXPECT_EQ(f->Campo(0)->text(), "1.300");
    EXPECT_EQ(f->Campo(4)->text(), "200");
    // The recalculated boxes are shown in red.
    EXPECT_TRUE(f->Campo(0)->styleSheet().contains("255, 0, 0"));
    EXPECT_TRUE(f->Campo(4)->styleSheet().contains("255, 0, 0"));
    EXPECT_FALSE(f->Controllo("etcAvvertenzaPrec")->isVisibleTo(f) || f->Controllo("etcAvvertenzaAtt")->isVisibleTo(f));
    EXPECT_FALSE(f->Controllo("etcRicalcola")->isVisibleTo(f));
    EXPECT_TRUE(f->Controllo("etcVerifica")->isVisibleTo(f));
    EXPECT_EQ(Testo(f->Controllo("etcLabel_11")), "200");
    // Closing cost 1.300 + 200 = 1.500.
    EXPECT_EQ(Testo(f->Controllo("etcLabel_100")), "1.500 ");

    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    // Each tag holds this year and the previous year, e.g. the cost 1.500 against 1.300.
    EXPECT_EQ(Valori("Costo" + x), QStringList{"51|1500|1300"});
    EXPECT_EQ(Valori("AmmortamentiFondoAmmortamento" + x), QStringList{"51|300|300"});
    EXPECT_EQ(Valori("VariazioniEsercizioIncrementiAcquisizioni" + x), QStringList{"51|200|0"});
    EXPECT_EQ(Valori("VariazioniEsercizioTotaleVariazioni" + x), QStringList{"51|200|0"});
    // Slots without a value are stored as 0; the generation's row took the card's value and is
    // now the user's, the only one of its tag.
    EXPECT_EQ(Valori("VariazioniEsercizioAltreVariazioni" + x), QStringList{"51|0|0"});
    // The generation's row is gone as such: no automatic row remains and the total tag has one
    // row.
    EXPECT_EQ(Colonna("SELECT count(*) FROM NIUfficiale WHERE Automatico <> 0"), QStringList{"0"});
    EXPECT_EQ(Colonna("SELECT count(*) FROM NIUfficiale WHERE CodTagTo = ?", {"VariazioniEsercizioTotaleVariazioni" + x}),
              QStringList{"1"});
    // The balance's depreciation fund comes from the schedule once it is saved.
    EXPECT_EQ(Colonna("SELECT (ImportoAnnoAttuale / 10000) || '|' || (ImportoAnnoPrecedente / 10000) FROM BilancioUfficiale "
                      "WHERE codPianoContiCee = 'AT.B.II.98'"),
              QStringList{"300|300"});

    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing a card that holds values tells the notes the schedule has data.
    EXPECT_TRUE(SchedaConDati());
}

// The list of a family's lines opens on its first line, so that Enter opens that one.
TEST_F(SchedeMovimenti, TheListOfLinesOpensOnTheFirstLine)
{
    ImpostaParametro("Mastro", QStringLiteral("AT.B.I"));
    NumeroSchedaAperta() = 50;
    QPointer<frmSchedaMovimenti> f = Mostra(new frmSchedaMovimenti(TipoMovimenti::Immobilizzazioni));
    QCoreApplication::processEvents();
    const kxElenco* e = f->kxExplorerBar1()->ElencoDati();
    ASSERT_NE(e, nullptr);
    ASSERT_GT(e->NumeroRighe(), 1);
    // Both the list model and its table view start on row 0.
    EXPECT_EQ(e->RigaCorrente(), 0);
    auto* g = qobject_cast<QTableView*>(f->findChild<QTableView*>(QStringLiteral("dbgElenco")));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->currentIndex().row(), 0);
    delete f.data();
}

TEST_F(SchedeMovimenti, AFailedSaveKeepsTheCardStoresNothingAndSaysSo)
{
    const QString x = QStringLiteral("TerreniFabbricati");
    Bilancio("AT.B.II.98", 5, 5);
    // The last slot written is refused by the database.
    for (const char* c : {"CREATE TRIGGER Rifiuta BEFORE UPDATE ON NIUfficiale WHEN NEW.CodTagTo = "
                          "'VariazioniEsercizioTotaleVariazioniTerreniFabbricati' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END",
                          "CREATE TRIGGER RifiutaNuova BEFORE INSERT ON NIUfficiale WHEN NEW.CodTagTo = "
                          "'VariazioniEsercizioTotaleVariazioniTerreniFabbricati' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"})
        Esegui(c);
    ImpostaParametro("Mastro", QStringLiteral("AT.B.II"));
    NumeroSchedaAperta() = 51;
    QPointer<frmSchedaMovimenti> f = Mostra(new frmSchedaMovimenti(TipoMovimenti::Immobilizzazioni));
    f->kxExplorerBar1()->ModificaScheda(Id("Immobilizzazioni", "AT.B.II.1"));
    Digita(f->Campo(0), "900");
    Digita(f->Campo(2), "100");
    f->kxExplorerBar1()->Conferma();
    // The one message carries the database's own reason.
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Mostrati().last().cMessaggio.startsWith("Errore nel salvataggio dei dati"));
    EXPECT_TRUE(messaggi.Mostrati().last().cMessaggio.contains("rifiutato"));
    EXPECT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_EQ(f->Campo(0)->text(), "900");
    // No row of any TerreniFabbricati tag is left, not even those written before the refused one.
    EXPECT_EQ(Colonna("SELECT count(*) FROM NIUfficiale WHERE CodTagTo LIKE '%' || ?", {x}), QStringList{"0"});
    // Nothing saved: the balance rows were not recomputed, and the notes learn the schedule is empty.
    EXPECT_EQ(Colonna("SELECT ImportoAnnoAttuale / 10000 FROM BilancioUfficiale WHERE codPianoContiCee = 'AT.B.II.98'"),
              QStringList{"5"});
    // Set by hand so that destroying the card must clear it.
    SchedaConDati() = true;
    delete f.data();
    EXPECT_FALSE(SchedaConDati());
}

// The schedule's values and the balance rows derived from them are one save: a recompute that
// fails, or a stop between the two, leaves both as they were.
TEST_F(SchedeMovimenti, ValuesAndDerivedBalanceRowsAreSavedTogether)
{
    const QString cFondo = QStringLiteral("AmmortamentiFondoAmmortamentoTerreniFabbricati");
    // The same save without the card: values for cost and fund, checked, then stored.
    const auto salva = [] {
        MotoreMovimenti m(TipoMovimenti::Immobilizzazioni, 51, QStringLiteral("AT.B.II"));
        m.Carica(Id("Immobilizzazioni", "AT.B.II.1"));
        m.ImpostaValore(0, U(900));
        m.ImpostaValore(2, U(100));
        m.Verifica();
        m.Salva();
    };
    const auto fondo = [] {
        return Colonna("SELECT ImportoAnnoAttuale / 10000 FROM BilancioUfficiale WHERE codPianoContiCee = 'AT.B.II.98'");
    };
    Bilancio("AT.B.II.98", 5, 5);

    // The derived balance row is refused this time; the schedule values written before it must not
    // remain either.
    Esegui("CREATE TRIGGER Rifiuta BEFORE UPDATE ON BilancioUfficiale WHEN NEW.codPianoContiCee = 'AT.B.II.98' "
           "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    EXPECT_THROW(salva(), std::exception);
    EXPECT_EQ(Valori(cFondo), QStringList());
    EXPECT_EQ(fondo(), QStringList{"5"});
    Esegui("DROP TRIGGER Rifiuta");

    // The child process is ended at the checkpoint between the two writes; _exit skips every
    // cleanup, so nothing left uncommitted can reach the file.
    const int rc = InProcessoFiglio([&] {
        ImpostaPuntoControllo([](const QString& p) {
            if (p == QLatin1String("SchedaMovimenti.Valori"))
                ::_exit(77);
        });
        salva();
        return 0;
    });
    // 77 proves the checkpoint was reached and not that the save failed some other way.
    ASSERT_EQ(rc, 77);
    EXPECT_EQ(Valori(cFondo), QStringList());
    EXPECT_EQ(fondo(), QStringList{"5"});

    // With nothing in the way both writes land: the fund 100 for both years and the balance row
    // 100.
    salva();
    EXPECT_EQ(Valori(cFondo), QStringList{"51|100|100"});
    EXPECT_EQ(fondo(), QStringList{"100"});
}

TEST_F(SchedeMovimenti, EquityRowsAreTypedValuesOfTheirFamily)
{
    // 10.000 opening and 9.300 closing; the warning stays until the typed movements reconcile
    // them.
    Bilancio("PA.A.IV", 9300, 10000);
    NumeroSchedaAperta() = 60;
    QPointer<frmSchedaMovimenti> f = Mostra(new frmSchedaMovimenti(TipoMovimenti::Patrimonio));
    f->kxExplorerBar1()->ModificaScheda(Id("OriginePatrimonio", "PA.A.IV"));
    EXPECT_EQ(Testo(f->Controllo("etcLabel_5")), "10.000 ");
    // The equity opening value is dated the first day of the year, not the day before as for fixed
    // assets.
    EXPECT_EQ(Testo(f->Controllo("etcLabel_15")), "Valore al " + DittaInLinea().dInizioEsercizio.toString("dd/MM/yyyy"));
    EXPECT_TRUE(f->Controllo("etcAvvertenza")->isVisibleTo(f));
    Digita(f->Campo(0), "1000");
    Digita(f->Campo(2), "500");
    Digita(f->Campo(3), "200");
    EXPECT_FALSE(f->Controllo("etcAvvertenza")->isVisibleTo(f));
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(Valori("PatrimonioNettoRiservaLegaleAttribuzioneDividendi"), QStringList{"60|1000|0"});
    f->kxExplorerBar1()->ModificaScheda(Id("OriginePatrimonio", "PA.A.VII.m"));
    Digita(f->Campo(2), "70");
    f->kxExplorerBar1()->Conferma();
    // This line's values are stored under schedule 61, not 60.
    EXPECT_EQ(Valori("PatrimonioNettoIncrementiVarieAltreRiserve"), QStringList{"61|70|0"});
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    delete f.data();
}

// The equity matrix of the XBRL generation stores the year's rise of a reserve as its own row:
// the card shows it, and OK without a change leaves that one row, now the user's.
TEST_F(SchedeMovimenti, AValueOnlyTheGenerationStoredIsShownAndKeptAsTheUsers)
{
    Bilancio("PA.A.IV", 10500, 10000);
    MotoreMovimenti m(TipoMovimenti::Patrimonio, 60, QString());
    m.CaricaDa(QStringLiteral("PA.A.IV"), TagMovimentiDelCodice(QStringLiteral("PA.A.IV")));
    // The tag of field 2 of PA.A.IV, the slot the generation's row is put under.
    const QString cTag = m.Tag().value(2);
    ASSERT_FALSE(cTag.isEmpty());
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, Automatico) VALUES (?, 60, ?, 1)",
           {cTag, QVariant::fromValue(U(500))});
    NumeroSchedaAperta() = 60;
    QPointer<frmSchedaMovimenti> f = Mostra(new frmSchedaMovimenti(TipoMovimenti::Patrimonio));
    f->kxExplorerBar1()->ModificaScheda(Id("OriginePatrimonio", "PA.A.IV"));
    EXPECT_EQ(f->Campo(2)->toolTip(), cTag);
    EXPECT_EQ(ValoreImporto(f->Campo(2)->text()), U(500));
    EXPECT_FALSE(f->Controllo("etcAvvertenza")->isVisibleTo(f));
    // OK without any change still stores the slot, turning the generated row into the user's with
    // Automatico 0.
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    EXPECT_EQ(Colonna("SELECT NumeroScheda || '|' || (Importo / 10000) || '|' || ifnull(Automatico, 0) FROM NIUfficiale "
                      "WHERE CodTagTo = ?",
                      {cTag}),
              QStringList{"60|500|0"});
    delete f.data();
}

TEST_F(SchedeMovimenti, NonDistributableQuotaUnderTheBalanceTag)
{
    const QString cTag = QStringLiteral("PatrimonioNettoRiservaLegale");
    // A quota kept under an empty tag belongs to no line and stays as it is.
    Esegui("INSERT INTO NIEccezioni (CodTagTo, NumeroScheda, Importo) VALUES ('', 63, 50000)");
    // A line whose code has no balance-sheet element.
    Esegui("INSERT INTO OriginePatrimonio (CodiceCee, Mastro, Denominazione) VALUES ('PA.A.X', 'PA.A.', 'Senza elemento')");
    Bilancio("PA.A.IV", 4000, 3000);
    NumeroSchedaAperta() = 62;
    QPointer<frmSchedaRighe> f = Mostra(new frmSchedaRighe(TipoRighe::OriginePatrimonio));
    f->kxExplorerBar1()->ModificaScheda(Id("OriginePatrimonio", "PA.A.IV"));
    EXPECT_EQ(Testo(f->Controllo("etcLabel_5")), "4.000 ");
    auto* quota = static_cast<QLineEdit*>(f->Campo(MotoreRighe::QUOTA));
    auto* nonDis = static_cast<QLineEdit*>(f->Campo(MotoreRighe::NON_DISTRIBUIBILE));
    // Set without leaving the boxes, yet the available-minus-non-distributable label reads 100 -
    // 150 = -50.
    quota->setText("100");
    nonDis->setText("150");
    EXPECT_EQ(Testo(f->Controllo("etcLabel_9")), "-50 ");
    // More than the available quota: No keeps the card, Yes saves it.
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_EQ(Colonna("SELECT count(*) FROM NIEccezioni WHERE CodTagTo = ?", {cTag}), QStringList{"0"});
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio,
              "La Quota non distribuibile non può essere superiore alla Quota disponibile!\r\nVuoi continuare comunque?");
    EXPECT_EQ(messaggi.Mostrati().last().nStile, 292);
    messaggi.Aggiungi(mrSI);
    f->kxExplorerBar1()->Conferma();
    // The non-distributable quota goes to NIEccezioni under the balance tag; the available quota
    // to NIUfficiale.
    EXPECT_EQ(Colonna("SELECT NumeroScheda || '|' || (Importo / 10000) FROM NIEccezioni WHERE CodTagTo = ?", {cTag}),
              QStringList{"62|150"});
    EXPECT_EQ(Valori("QuotaDisponibileRiservaLegale"), QStringList{"62|100|0"});
    // 0 removes the row; a new quota adds one again.
    f->kxExplorerBar1()->ModificaScheda(Id("OriginePatrimonio", "PA.A.IV"));
    EXPECT_EQ(nonDis->text(), "150");
    nonDis->setText("0");
    f->kxExplorerBar1()->Conferma();
    // Saving 0 deletes the row instead of storing a zero.
    EXPECT_EQ(Colonna("SELECT count(*) FROM NIEccezioni WHERE CodTagTo = ?", {cTag}), QStringList{"0"});
    // A line without a balance-sheet element cannot keep a quota, and touches no one else's.
    f->kxExplorerBar1()->ModificaScheda(Id("OriginePatrimonio", "PA.A.X"));
    EXPECT_FALSE(nonDis->isEnabled());
    f->kxExplorerBar1()->Conferma();
    // The empty-tag row from before is still 5 after saving the line without an element.
    EXPECT_EQ(Colonna("SELECT Importo / 10000 FROM NIEccezioni WHERE CodTagTo = ''"), QStringList{"5"});
    delete f.data();
}

TEST_F(SchedeMovimenti, FiveYearShareBeyondTheYearAsksBeforeSaving)
{
    Bilancio("PA.D.04", 3000, 800);
    Bilancio("PA.D.04.a", 2000, 0);
    Bilancio("PA.D.04.b", 1000, 0);
    ImpostaParametro("Mastro", QStringLiteral("Debiti"));
    NumeroSchedaAperta() = 23;
    QPointer<frmSchedaRighe> f = Mostra(new frmSchedaRighe(TipoRighe::CreditiDebiti));
    f->kxExplorerBar1()->ModificaScheda(Id("CreditiDebiti", "PA.D.04"));
    // 800 is the previous year; 2.200 equals 3.000 less 800; 1.000 is the share beyond the year.
    EXPECT_EQ(Testo(f->Controllo("etcLabel_1")), "800 ");
    EXPECT_EQ(Testo(f->Controllo("etcLabel_0")), "2.200 ");
    EXPECT_EQ(Testo(f->Controllo("etcLabel_4")), "1.000 ");
    // 1.200 beyond five years exceeds the 1.000 beyond the year, so Conferma asks first.
    static_cast<QLineEdit*>(f->Campo(0))->setText("1200");
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(f->kxExplorerBar1()->Visualizza(), vsScheda);
    EXPECT_EQ(Valori("DebitiVersoBancheDurataSuperiore5Anni"), QStringList());
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio,
              "L'importo della quota residua oltre 5 anni non può eccedere la quota scadente oltre l'esercizio.\r\n"
              "Confermi l'importo?");
    messaggi.Aggiungi(mrSI);
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(Valori("DebitiVersoBancheDurataSuperiore5Anni"), QStringList{"23|1200|0"});
    // The list marks the lines that hold a share beyond five years.
    EXPECT_EQ(f->kxExplorerBar1()->ElencoDati()->NumeroRighe(), 14);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SchedaConDati());
}

TEST_F(SchedeMovimenti, GuaranteesTotalTheSecuredDebts)
{
    ImpostaParametro("Filtro", QStringLiteral("Ese"));
    NumeroSchedaAperta() = 67;
    QPointer<frmSchedaRighe> f = Mostra(new frmSchedaRighe(TipoRighe::GaranzieReali));
    // The first line of the guarantees under the Ese filter.
    f->kxExplorerBar1()->ModificaScheda(1);
    const char* valori[] = {"100", "20", "3", "4000"};
    for (int i = 0; i < 4; ++i)
        Digita(static_cast<QLineEdit*>(f->Campo(i)), valori[i]);
    // The secured total adds the first three boxes, 100 + 20 + 3; the fourth, 4.000, is the
    // unsecured debt.
    EXPECT_EQ(Testo(f->Controllo("etcLabel_4")), "123 ");
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(Valori("TotaleDebitiAssistitiGaranzieRealiObbligazioni"), QStringList{"67|123|0"});
    EXPECT_EQ(Valori("DebitiNonAssistitiGaranzieRealiObbligazioni"), QStringList{"67|4000|0"});
    // Nothing typed for the mortgage slot, so no row is written for it.
    EXPECT_EQ(Valori("DebitiAssistitiIpotecheObbligazioniConvertibili"), QStringList());
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join('|').toStdString();
    delete f.data();
}
