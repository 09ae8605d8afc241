// The tagged value pages opened from the notes manager on the demonstration company: every page
// opens and closes without a message, typed values are stored in the tags' rows and the row's
// mark follows, and a save that fails keeps the card, the stored rows and the mark.
#include "supporto_note.h"

#include "common/TestiTagliati.h"

#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "framework/kxExplorerBar.h"
#include "notes/AperturaSchede.h"
#include "notes/schedules/DateCoordinamento.h"
#include "notes/schedules/DefinizioniPagine.h"
#include "notes/schedules/RegistraSchede.h"
#include "notes/schedules/frmSchedaValori.h"
#include "shell/kxComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qv;
using namespace qvtest;

namespace {

// Every test gets the notes fixture with the schedules registered. The helpers open a page the way
// the notes manager does, drive it through a callback, and read back the stored rows.
class SchedeValori : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        RegistraSchede();
    }
    void TearDown() override
    {
        // NumeroSchedaAperta returns a reference. It is zeroed before the base teardown so that a
        // schedule number left by one test is not seen by the next.
        NumeroSchedaAperta() = 0;
        DittaNote::TearDown();
    }

    // The code of the notes row of schedule n (an abridged number without a row: the full one's).
    static QString Codice(int n)
    {
        // Reads the code of the first notes row (TipoTag 3) of schedule n in dbTabelle, in ID
        // order.
        const QStringList c = Colonna("SELECT OldCodiceCee FROM _TagNI WHERE TipoFunzione = ? AND TipoTag = 3 ORDER BY ID",
                                      {n}, QStringLiteral("dbTabelle"));
        // Falls back one level at a time for numbers above 100. For example, 155 with no row takes
        // the code of 55. If 55 has none either, 55 is not above 100, so value(0) on the empty
        // list gives an empty QString.
        return c.isEmpty() && n > 100 ? Codice(n - 100) : c.value(0);
    }
    // The tag of the schedule's table row.
    static QString TagRiga(int n)
    {
        // This lookup has no fallback. A schedule without a notes row gets an empty tag.
        return Colonna("SELECT TagTo FROM _TagNI WHERE TipoFunzione = ? AND TipoTag = 3 ORDER BY ID", {n}, QStringLiteral("dbTabelle"))
            .value(0);
    }

    // Opens schedule n from the notes manager with the row's mark lConferma; lavoro drives the page.
    std::optional<bool> Apri(int n, bool lConferma, const std::function<void(frmSchedaValori*)>& lavoro)
    {
        // The modal executor is replaced for the test's lifetime. The executor shows the form and
        // marks the explorer bar's document complete before handing the form to lavoro. A failed
        // ASSERT_NE only leaves the lambda, and lavoro is then not called.
        ripristini.Sostituisci(ImpostaEsecutoreModale, [lavoro](QWidget* w) {
            auto* f = qobject_cast<frmSchedaValori*>(w);
            ASSERT_NE(f, nullptr);
            f->show();
            f->kxExplorerBar1()->DocumentoCompletato();
            lavoro(f);
        });
        // The opening row is built from the tables as the notes manager would build it. The
        // returned optional is compared by the tests against the expected mark after the page
        // closes.
        RigaApertura r;
        r.nTipoTag = 3;
        r.nTipoFunzione = n;
        r.cTagTo = TagRiga(n);
        r.cOldCodiceCee = Codice(n);
        r.lConferma = lConferma;
        return ApriSchedaDettaglio(r, nullptr, QStringLiteral("Gestione Nota Integrativa"));
    }

    static void Scrivi(frmSchedaValori* f, const char* cControllo, const QString& cTesto)
    {
        // Sets the text directly, without key events. The test fails, naming the control, when the
        // control is missing or is not a QLineEdit.
        auto* t = qobject_cast<QLineEdit*>(f->Controllo(QString::fromLatin1(cControllo)));
        ASSERT_NE(t, nullptr) << cControllo;
        t->setText(cTesto);
    }
    static QString Etichetta(frmSchedaValori* f, const char* cControllo)
    {
        auto* l = qobject_cast<QLabel*>(f->Controllo(QString::fromLatin1(cControllo)));
        // A missing control, or one that is not a label, yields "<nessuna>", so comparisons fail
        // visibly instead of dereferencing null.
        return l ? l->text() : QStringLiteral("<nessuna>");
    }

    // NIUfficiale as "tag n<schedule> amount previous 'text'", in ID order.
    static QStringList Righe()
    {
        // Amounts are stored scaled by 10000. For example, Importo 90000 reads as 9. The division
        // is integer, so 125000 would read 12, not 12.5. Rows with a nonzero Automatico are left
        // out, and the string is wrapped in quotes so an empty one shows as ''.
        return Colonna("SELECT CodTagTo || ' n' || NumeroScheda || ' ' || (ifnull(Importo, 0) / 10000) || ' ' || "
                       "(ifnull(ImportoPrec, 0) / 10000) || ' ''' || ifnull(Stringa, '') || '''' FROM NIUfficiale "
                       "WHERE ifnull(Automatico, 0) = 0 ORDER BY ID");
    }
};

TEST_F(SchedeValori, EveryPageOpensFromTheNotesManagerWithoutAMessageAndCloses)
{
    Ripristini r;
    // The reset is registered before design mode is switched on, so it still runs when an ASSERT
    // ends the test early.
    r.Dopo([] { ImpostaProgettazione(false); });
    ImpostaProgettazione(true);
    int nAperte = 0;
    for (const VoceApertura& v : TabellaAperturaSchede()) {
        if (v.famiglia != FamigliaScheda::PaginaValori)
            continue;
        SCOPED_TRACE(v.nScheda);
        const MembroScheda* m = MembroDiNome(v.cMembro);
        const DefinizionePagina* d = DefinizionePaginaDi(v.cMembro);
        // A value page without a member or a page definition stops the whole test, not just that
        // schedule.
        ASSERT_TRUE(m && d);
        QString cTitolo;
        int nLegati = 0;
        int nModello = 0;
        QStringList aSenzaCasella, aTagliati;
        const std::optional<bool> l = Apri(v.nScheda, true, [&](frmSchedaValori* f) {
            cTitolo = f->windowTitle();
            for (int n = 0; n < d->slot.size(); ++n)
                nLegati += f->Controllo(d->slot[n].cControllo)->isVisibleTo(f) ? 1 : 0;
            for (int n = 0; n < d->slot.size(); ++n)
                nModello += f->Modello().Legato(n) ? 1 : 0;
            // A row's caption shows only beside a box of its own.
            for (int r = 0; r < d->righe.size(); ++r) {
                QWidget* e = f->Controllo(QStringLiteral("lblRiga_%1").arg(r + 1));
                // Skipped rows are those with a missing or hidden caption, rows that are not value
                // rows, and rows with no slots.
                if (!e || !e->isVisibleTo(f) || d->righe[r].tipo != RigaPagina::Valori || d->righe[r].slot.isEmpty())
                    continue;
                bool lCasella = false;
                for (int n : d->righe[r].slot)
                    lCasella = lCasella || (n >= 0 && f->Controllo(d->slot[n].cControllo)->isVisibleTo(f));
                if (!lCasella)
                    aSenzaCasella << d->righe[r].cEtichetta;
            }
            aTagliati = TestiTagliati(f);
            // Cancel closes without saving. The mark passed in as true must therefore come back
            // unchanged.
            f->kxExplorerBar1()->ButtonANNULLA()->click();
        });
        EXPECT_EQ(aSenzaCasella, QStringList());
        EXPECT_EQ(aTagliati.join(u'\n').toStdString(), "");
        ++nAperte;
        EXPECT_EQ(cTitolo, d->cCaption + QStringLiteral(" - ") + m->cForm);
        // Closed without a save, the mark stays.
        EXPECT_EQ(l, std::optional<bool>(true));
        // Only the bound slots show.
        EXPECT_EQ(nLegati, nModello);
        EXPECT_EQ(messaggi.Testi(), QStringList());
    }
    // The opening table holds exactly 18 value pages. Adding or removing one changes this count.
    EXPECT_EQ(nAperte, 18);
}

// The date headings of the coordinating entity's pages: the dates stored for the schedule (an
// imported instance's), else the end of the year in line and the day before its start.
TEST_F(SchedeValori, CoordinatingEntityDateHeadingsShowTheStoredDatesElseTheYears)
{
    const DittaInLineaRecord& d = DittaInLinea();
    const QString f = QStringLiteral("dd/MM/yyyy");
    const QString cFine = d.dFineEsercizio.toString(f), cPrima = d.dInizioEsercizio.addDays(-1).toString(f);
    // Guards against the comparison passing on two empty strings when the year end is unset.
    ASSERT_FALSE(cFine.isEmpty());
    // Schedule 98 gets a stored first date and a null second date, so only its first heading comes
    // from storage. Schedule 97 stores nothing, so both its headings come from the year.
    ScriviDateCoordinamento(DB_ESERCIZIO, 98, {QDate(2024, 3, 31), QDate()});
    const struct {
        int nScheda;
        QStringList date;
    } casi[] = {{97, {cFine, cPrima}}, {98, {QStringLiteral("31/03/2024"), cPrima}}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nScheda);
        QStringList t;
        Apri(c.nScheda, true, [&](frmSchedaValori* w) {
            // These two labels are the page's date headings.
            t = QStringList{Etichetta(w, "etcLabel_18"), Etichetta(w, "etcLabel_35")};
            w->kxExplorerBar1()->ButtonANNULLA()->click();
        });
        EXPECT_EQ(t, c.date);
    }
    EXPECT_EQ(messaggi.Testi(), QStringList());
}

TEST_F(SchedeValori, TypedValuesAreStoredInTheTagsRowsEvenUnderAnotherNumberAndTheMarkFollows)
{
    const QString cControllate = QStringLiteral("CreditiImmobilizzatiRelativiOperazioniPrevedonoObbligoRetrocessioneTermineCreditiVersoImpreseControllate");
    const QString cTotale = QStringLiteral("CreditiImmobilizzatiRelativiOperazioniPrevedonoObbligoRetrocessioneTermineTotale");
    Esegui("DELETE FROM NIUfficiale");
    // The row is stored under schedule 50, not 55, with 90000, which reads as 9. Page 55 loading
    // "9" shows that it finds the tag's row whatever number the row carries.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Stringa) VALUES (?, 50, 90000, 0, '')", {cControllate});
    QString cCaricato, cTotaleMostrato, cBilancio;
    const std::optional<bool> l = Apri(55, false, [&](frmSchedaValori* f) {
        cCaricato = qobject_cast<QLineEdit*>(f->Controllo(QStringLiteral("txtControllate")))->text();
        cBilancio = Etichetta(f, "etcCodCee_4");
        // 1000 + 2000 + 500 gives the total 3500. It is shown as "3.500 ", with a thousands dot
        // and a trailing space.
        Scrivi(f, "txtControllate", QStringLiteral("1000"));
        Scrivi(f, "txtCollegate", QStringLiteral("2000"));
        Scrivi(f, "txtAltri", QStringLiteral("500"));
        f->kxExplorerBar1()->Conferma();
        cTotaleMostrato = Etichetta(f, "etcLabel_4");
    });
    EXPECT_EQ(cCaricato, "9");
    EXPECT_FALSE(cBilancio.isEmpty());
    EXPECT_EQ(cTotaleMostrato, "3.500 ");
    EXPECT_EQ(l, std::optional<bool>(true));
    const QStringList righe = Righe();
    ASSERT_EQ(righe.size(), 5);
    // The pre-existing row stays first in ID order and now carries n55 and 1000. It was rewritten
    // in place rather than added beside a new one.
    EXPECT_EQ(righe[0], cControllate + QStringLiteral(" n55 1000 0 ''"));
    EXPECT_TRUE(righe.contains(cTotale + QStringLiteral(" n55 3500 0 ''")));
    // The page opened unmarked. A successful save sets the mark on the schedule's row.
    EXPECT_TRUE(ConfermaNI(TagRiga(55)));
    EXPECT_TRUE(messaggi.Testi().isEmpty());
}

// Enter in a box confirms the page as F10 and OK do: the value typed is stored, the page closes.
TEST_F(SchedeValori, EnterInABoxConfirmsThePage)
{
    bool lAperta = true;
    const std::optional<bool> l = Apri(91, false, [&](frmSchedaValori* f) {
        // The window is made active and the box focused, so the Return key is delivered as in real
        // use.
        QApplication::setActiveWindow(f);
        auto* t = qobject_cast<QLineEdit*>(f->Controllo(QStringLiteral("txtOperai")));
        ASSERT_NE(t, nullptr);
        t->setFocus();
        t->setText(QStringLiteral("40"));
        QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(t, &invio);
        // Read right after sendEvent: the confirmation closes the page before the event call
        // returns.
        lAperta = f->isVisible();
    });
    EXPECT_FALSE(lAperta);
    EXPECT_EQ(l, std::optional<bool>(true));
    EXPECT_TRUE(Righe().contains(QStringLiteral("NumeroMedioOperai n91 40 0 ''"))) << Righe().join(u'|').toStdString();
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'|').toStdString();
}

// The average headcount of a year takes decimals: 12,5 is accepted, stored and totalled as such.
TEST_F(SchedeValori, TheAverageHeadcountTakesDecimals)
{
    QString cTotale;
    const std::optional<bool> l = Apri(91, false, [&](frmSchedaValori* f) {
        // A comma is the decimal separator. 12,5 + 3 gives 15,5, shown as "15,50 ".
        Scrivi(f, "txtImpiegati", QStringLiteral("12,5"));
        Scrivi(f, "txtOperai", QStringLiteral("3"));
        f->kxExplorerBar1()->Conferma();
        cTotale = Etichetta(f, "etcLabel_5");
    });
    EXPECT_EQ(l, std::optional<bool>(true));
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'|').toStdString();
    EXPECT_EQ(cTotale, "15,50 ");
    // Raw Importo is read here because Righe's integer division would turn 125000 into 12. 12,5, 3
    // and 15,5, each times 10000, give 125000, 30000 and 155000.
    EXPECT_EQ(Colonna("SELECT CodTagTo || ' ' || Importo FROM NIUfficiale WHERE NumeroScheda = 91 AND Importo <> 0 ORDER BY ID"),
              (QStringList{"NumeroMedioImpiegati 125000", "NumeroMedioOperai 30000", "TotaleDipendentiNumeroMedio 155000"}));
}

// The tax rate of the fiscal losses is a percentage: 100 is stored, above 100 is refused.
TEST_F(SchedeValori, TheTaxRateTakesZeroToAHundred)
{
    const struct {
        const char *cTesto, *cMessaggio, *cMostrato;
    } casi[] = {
        {"100", nullptr, "100,00"},
        {"100,5", "Campo Aliquota fiscale - corrente: il valore deve essere compreso tra 0,00 e 100,00!", "100,5"},
    };
    // Each case starts from an empty NIUfficiale and its own message catcher, so one case's rows
    // and messages don't leak into the other.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cTesto);
        Esegui("DELETE FROM NIUfficiale");
        RisposteMessaggi r;
        QString cMostrato;
        const std::optional<bool> l = Apri(79, false, [&](frmSchedaValori* f) {
            Scrivi(f, "txtAlqFiscAttEs", QString::fromUtf8(c.cTesto));
            f->kxExplorerBar1()->Conferma();
            cMostrato = qobject_cast<QLineEdit*>(f->Controllo(QStringLiteral("txtAlqFiscAttEs")))->text();
        });
        EXPECT_EQ(r.Testi(), c.cMessaggio ? QStringList{QString::fromUtf8(c.cMessaggio)} : QStringList());
        // A refusal keeps the card unsaved, so the mark comes back false. An accepted value sets
        // it true.
        EXPECT_EQ(l, std::optional<bool>(c.cMessaggio == nullptr));
        EXPECT_EQ(Colonna("SELECT Importo / 10000 FROM NIUfficiale WHERE CodTagTo LIKE '%AliquotaFiscale' AND Importo <> 0"),
                  c.cMessaggio ? QStringList() : QStringList{"100"});
        // Only on refusal is the box checked: it keeps the text as typed ("100,5") rather than a
        // reformatted value.
        if (c.cMessaggio) {
            EXPECT_EQ(cMostrato, QString::fromUtf8(c.cMostrato));
        }
    }
}

TEST_F(SchedeValori, AFailedSaveSaysSoKeepsTheCardAndLeavesRowsAndMarkAsTheyWere)
{
    // Refused whether the row is added or changed.
    for (const char* c : {"CREATE TRIGGER rifiuta BEFORE UPDATE ON NIUfficiale WHEN NEW.CodTagTo = 'NumeroMedioOperai' "
                          "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END",
                          "CREATE TRIGGER rifiutaNuova BEFORE INSERT ON NIUfficiale WHEN NEW.CodTagTo = 'NumeroMedioOperai' "
                          "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END"})
        Esegui(c);
    // Snapshot before the page opens. The failed save must leave every row, including the
    // Dirigenti one typed alongside, exactly as here.
    const QStringList prima = Righe();
    bool lAperta = false;
    QString cValore;
    const std::optional<bool> l = Apri(91, false, [&](frmSchedaValori* f) {
        Scrivi(f, "txtDirigenti", QStringLiteral("3"));
        Scrivi(f, "txtOperai", QStringLiteral("40"));
        f->kxExplorerBar1()->Conferma();
        lAperta = f->isVisible();
        cValore = qobject_cast<QLineEdit*>(f->Controllo(QStringLiteral("txtOperai")))->text();
    });
    EXPECT_TRUE(lAperta);
    // The page stays open, showing the value reformatted as "40,00".
    EXPECT_EQ(cValore, "40,00");
    ASSERT_EQ(messaggi.Quanti(), 1);
    // Exactly one message, carrying the trigger's abort text inside the save error.
    EXPECT_TRUE(messaggi.Mostrati()[0].cMessaggio.startsWith("Errore nel salvataggio dei dati (")) << messaggi.Mostrati()[0].cMessaggio.toStdString();
    EXPECT_TRUE(messaggi.Mostrati()[0].cMessaggio.contains("scrittura rifiutata"));
    EXPECT_EQ(Righe(), prima);
    EXPECT_EQ(l, std::optional<bool>(false));
    EXPECT_FALSE(ConfermaNI(TagRiga(91)));
}

} // namespace
