// The record workflow without widgets, as a table of transitions: a state (view, phase,
// rights, modified card, current row), a command, the answers of the user and of the host,
// then the host events in their order, the messages and the state that follows.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "framework/kxFlussoScheda.h"

#include <QList>
#include <QStringList>
#include <cctype>

using namespace qv;

namespace {

// A text field on input card 0.
class CampoProva : public ControlloDato {
public:
    // Keeps whatever text it is given. The enabled, visible and focus calls do nothing, so the
    // workflow sees a field that is always enabled and visible.
    QString Testo() const override { return m_cTesto; }
    void ImpostaTesto(const QString& c) override { m_cTesto = c; }
    bool Abilitato() const override { return true; }
    void ImpostaAbilitato(bool) override {}
    bool Visibile() const override { return true; }
    void ImpostaVisibile(bool) override {}
    void DaiFuoco() override {}
    QString Nome() const override { return QStringLiteral("txtCampo"); }

private:
    QString m_cTesto;
};

// How the host answers.
struct RisposteOspite {
    // Every member defaults to false or empty, so a default-built RisposteOspite lets the host
    // accept every step and save without error.
    bool lRifiutaAggiungi = false;
    bool lRifiutaSelezione = false;
    bool lRifiutaValidazione = false;
    bool lRifiutaElimina = false;
    QString cErroreSalvataggio;      // the save fails with this reason
    // Makes SchedaConferma throw ErroreDatabase after logging and before it sets Annulla, the
    // error text or the ID.
    bool lEccezioneSalvataggio = false;
    bool lSecondoOK = false;         // a second OK arrives while the first is saving
};

// ID that SchedaConferma hands back for a record saved with ID 0, and appends to ids; the table's
// "Refresh 9" entries carry this value.
constexpr long NUOVO_ID = 9;

// The control and the host together: every step the user would notice goes into the trace.
class Banco : public AmbienteFlusso, public EventiExplorerBar {
public:
    // The answers are fixed here; only lSecondoOK is changed later, by SchedaConferma.
    explicit Banco(RisposteOspite r) : risposte(std::move(r)) {}

    // Declared first, so flusso is built from a reference to this Banco before risposte, traccia
    // and ids are initialised.
    FlussoScheda flusso{static_cast<AmbienteFlusso&>(*this)};
    RisposteOspite risposte;
    QStringList traccia;
    // Record IDs of the list, where row n holds ids[n]; tests clear it for an empty list, and
    // SchedaElimina and SchedaConferma change it.
    QList<long> ids{1, 2, 3};
    // Current row index; a value past the end of ids makes RigaCorrente report -1, meaning no row.
    int nRiga = 1;
    // Last values given to ImpostaAttesa and ImpostaPulsantiConferma; the table test requires
    // false and true at the end of every transition.
    bool lAttesa = false;
    bool lPulsanti = true;

    // Host events.
    EventiExplorerBar& Eventi() override { return *this; }
    // Setting Annulla tells the workflow the host refuses the new record; the trace entry is
    // written either way.
    void SchedaAggiungi(bool& Annulla) override
    {
        traccia << "Aggiungi";
        Annulla = risposte.lRifiutaAggiungi;
    }
    void SchedaAzzera(ArrayDati&, QString&) override { traccia << "Azzera"; }
    void SchedaCarica(ArrayDati&, long& IDRecord, QString&, uint8_t&) override
    {
        traccia << QStringLiteral("Carica %1").arg(IDRecord);
    }
    // A refused delete leaves ids intact; an accepted one removes the ID, so the following row
    // moves up into the same index.
    void SchedaElimina(ArrayDati&, long& IDRecord, bool& Annulla) override
    {
        traccia << QStringLiteral("Elimina %1").arg(IDRecord);
        Annulla = risposte.lRifiutaElimina;
        if (!Annulla)
            ids.removeAll(IDRecord);
    }
    // Logs the modified flag it receives as 0 or 1 and leaves it unchanged.
    void SchedaModificata(ArrayDati&, bool& lModificata) override
    {
        traccia << QStringLiteral("Modificata %1").arg(int(lModificata));
    }
    // Steps run in this order: log, optional nested Conferma, optional throw, optional failure,
    // then an ID for a new record. A throw or failure returns before ids or IDRecord change.
    void SchedaConferma(ArrayDati&, long& IDRecord, bool& Annulla, QString& cErrore) override
    {
        traccia << QStringLiteral("Conferma %1").arg(IDRecord);
        // The flag is cleared before the nested call so it fires once. The nested Conferma arrives
        // while the outer save is still running, and the "ok twice saves once" row expects no
        // extra events from it.
        if (risposte.lSecondoOK) {
            risposte.lSecondoOK = false;
            flusso.Conferma();
        }
        if (risposte.lEccezioneSalvataggio)
            throw ErroreDatabase(edElementoMancante, QStringLiteral("tabella mancante"));
        if (!risposte.cErroreSalvataggio.isEmpty()) {
            Annulla = true;
            cErrore = risposte.cErroreSalvataggio;
            return;
        }
        // ID 0 marks a new record: from phase AGGIUNGI the trace shows "Conferma 0", IDRecord
        // becomes 9, and the refresh then reads "Refresh 9 AGGIUNGI 0".
        if (IDRecord == 0) {
            IDRecord = NUOVO_ID;
            ids << NUOVO_ID;
        }
    }
    void SchedaAnnulla(ArrayDati&, long&, bool) override { traccia << "Annulla"; }
    void SchedaValidate(ArrayDati&, bool& Annulla, uint8_t&) override
    {
        traccia << "Validate";
        Annulla = risposte.lRifiutaValidazione;
    }
    // Operazione is logged as a number; in the table, opening and moving log 2 and deleting logs
    // 3.
    void SelezioneValidate(long& IDRecord, bool& Annulla, int Operazione) override
    {
        traccia << QStringLiteral("Selezione %1 %2").arg(IDRecord).arg(Operazione);
        Annulla = risposte.lRifiutaSelezione;
    }
    // Each line holds the ID, the phase text and the cancel flag, for example "Refresh 2 ELIMINA
    // 1" after a refused delete.
    void RefreshBrowse(long& IDRecord, QString cFaseScheda, bool Annulla, bool) override
    {
        traccia << QStringLiteral("Refresh %1 %2 %3").arg(IDRecord).arg(cFaseScheda).arg(int(Annulla));
    }

    // The control.
    QString TitoloOspite() const override { return QStringLiteral("Prova"); }
    int NumeroRighe() const override { return int(ids.size()); }
    // With ids {1, 2, 3} and nRiga 1, the current row is 1, IdCorrente is 2 and IdSeguente is 3.
    // On the last row IdSeguente is 0, and with no current row IdCorrente is 0.
    int RigaCorrente() const override { return nRiga < ids.size() ? nRiga : -1; }
    long IdCorrente() const override { return RigaCorrente() >= 0 ? ids[nRiga] : 0; }
    long IdSeguente() const override { return nRiga + 1 < ids.size() ? ids[nRiga + 1] : 0; }
    void AggiornaElenco() override {}
    // Moves to the row holding nId; an unknown ID leaves the row unchanged and returns false.
    bool PosizionaRecord(long nId) override
    {
        const int n = int(ids.indexOf(nId));
        if (n >= 0)
            nRiga = n;
        return n >= 0;
    }
    void ImpostaRigaCorrente(int n) override { nRiga = n; }
    // A move past either end returns false and keeps the row, for example -1 from row 0.
    bool SpostaRiga(int nVerso) override
    {
        const int n = nRiga + nVerso;
        if (n < 0 || n >= ids.size())
            return false;
        nRiga = n;
        return true;
    }
    QString IntestazioneRecord() const override { return {}; }
    // Writes the view and input card straight into the workflow state, so the state checks after a
    // command see whatever was shown last.
    void MostraScheda(uint8_t n) override
    {
        traccia << QStringLiteral("Scheda %1").arg(n);
        flusso.s.nVisualizza = vsScheda;
        flusso.s.nSchedaInput = n;
    }
    // The list view has no input card, hence NESSUNA_SCHEDA.
    void MostraElenco() override
    {
        traccia << "Elenco";
        flusso.s.nVisualizza = vsElenco;
        flusso.s.nSchedaInput = NESSUNA_SCHEDA;
    }
    void ImpostaStatoMenu(const QString&) override {}
    void MostraIntestazione(const QString&) override {}
    void AllineaMenu() override {}
    bool VoceMenu(const QString&) const override { return true; }
    bool PulsanteAbilitato(int) const override { return true; }
    void AbilitaPulsante(int, bool) override {}
    void ImpostaPulsantiConferma(bool l) override { lPulsanti = l; }
    void ImpostaAttesa(bool l) override { lAttesa = l; }
    void FuocoSuChiudi() override {}
    // Every field reports the same position, an input card numbered 0.
    PosizioneCampo Posizione(const DatoScheda&) const override { return {PosizioneCampo::Input, 0, true}; }
    int DecodificaCampo(const QVariantList&, uint8_t) override { return 0; }
    // Unloading always succeeds and is logged as "Scarica", which the opened-record test looks
    // for.
    bool ScaricaOspite() override
    {
        traccia << "Scarica";
        return true;
    }
    // Neither staying on the card after OK nor a disabled automatic insert is requested, so the
    // workflow's own rules decide what follows a save.
    bool RestaDopoConferma() const override { return false; }
    bool AutoInserimentoDisabilitato() const override { return false; }
};

// One value per workflow entry point; the test body maps Chiudi to Annulla, Precedente and
// Successivo to SpostaRecord(-1) and (1), and Apri to ApriRecord(0).
enum class Comando { OK, Chiudi, Nuovo, Elimina, Precedente, Successivo, Apri };

struct Transizione {
    // Test name; NomeTransizione turns it into the parameter name, and PrintTo prints it.
    const char* nome;
    // Before.
    int nVista;
    // Starting phase; an empty QString means no phase, which the table also expects after a
    // refused new record, open or delete.
    QString cFase;
    bool lModificata;
    QString cDiritti;            // "A" add, "M" modify, "E" delete
    int nRiga;                   // current row of ids {1, 2, 3}; 3 for an empty list
    // The command and the answers.
    Comando comando;
    QList<int> messaggi;         // the user's answers to the messages, in order
    RisposteOspite ospite;
    // After.
    QStringList attesi;          // host events and views, in order
    QStringList mostrati;        // beginnings of the messages shown
    int nVistaDopo;
    QString cFaseDopo;
    // Expected nIDRecord; a row that starts in phase MODIFICA begins with the current row's ID,
    // set by the test body.
    long nIDDopo;
    // Expected result of FlussoScheda::Modificata().
    bool lModificataDopo;
};

// Short names for the phase constants used in the before and after columns.
const QString A = FASE_AGGIUNGI, M = FASE_MODIFICA, E = FASE_ELIMINA;
// Message openings are matched with startsWith, so a shown message may carry more text, such as
// the failed save's reason in brackets.
const char* const NON_ABILITATO = "Utente non abilitato";
const char* const DOMANDA = "Alcuni dati sono stati modificati";
const char* const SALVATAGGIO = "Errore nel salvataggio dei dati";

// Each helper returns default answers with a single change, for the table's host-answer column.
RisposteOspite Fallisce(const char* c)
{
    RisposteOspite r;
    r.cErroreSalvataggio = QString::fromUtf8(c);
    return r;
}
RisposteOspite Eccezione()
{
    RisposteOspite r;
    r.lEccezioneSalvataggio = true;
    return r;
}
RisposteOspite SecondoOK()
{
    RisposteOspite r;
    r.lSecondoOK = true;
    return r;
}
// Takes a pointer to one bool member, such as &RisposteOspite::lRifiutaSelezione, and sets only
// that one.
RisposteOspite Rifiuta(bool RisposteOspite::*campo)
{
    RisposteOspite r;
    r.*campo = true;
    return r;
}

// Built once on the first call as a function-local static and handed to INSTANTIATE_TEST_SUITE_P.
const QList<Transizione>& Tabella()
{
    using C = Comando;
    // For example, the row "open on an empty list" gives nRiga 3, so the test clears ids,
    // RigaCorrente returns -1, and opening starts a new record instead of loading one.
    static const QList<Transizione> t = {
        // OK on the card.
        {"ok saves a modified record and shows the list", vsScheda, M, true, "AME", 1, C::OK, {}, {},
         {"Modificata 1", "Validate", "Conferma 2", "Refresh 2 MODIFICA 0", "Elenco"}, {}, vsElenco, M, 2, false},
        {"ok saves a new record and the list goes to it", vsScheda, A, true, "AME", 1, C::OK, {}, {},
         {"Modificata 1", "Validate", "Conferma 0", "Refresh 9 AGGIUNGI 0", "Elenco"}, {}, vsElenco, A, NUOVO_ID, false},
        {"ok on an unmodified card still saves it", vsScheda, M, false, "AME", 1, C::OK, {}, {},
         {"Modificata 0", "Validate", "Conferma 2", "Refresh 2 MODIFICA 0", "Elenco"}, {}, vsElenco, M, 2, false},
        {"a failed save keeps the card and its changes", vsScheda, M, true, "AME", 1, C::OK, {},
         Fallisce("disco pieno"), {"Modificata 1", "Validate", "Conferma 2"},
         {QStringLiteral("Errore nel salvataggio dei dati (disco pieno)")}, vsScheda, M, 2, true},
        {"a save that throws keeps the card and its changes", vsScheda, A, true, "AME", 1, C::OK, {}, Eccezione(),
         {"Modificata 1", "Validate", "Conferma 0"}, {SALVATAGGIO}, vsScheda, A, 0, true},
        {"ok twice saves once", vsScheda, M, true, "AME", 1, C::OK, {}, SecondoOK(),
         {"Modificata 1", "Validate", "Conferma 2", "Refresh 2 MODIFICA 0", "Elenco"}, {}, vsElenco, M, 2, false},
        {"a card the host does not validate is not saved", vsScheda, M, true, "AME", 1, C::OK, {},
         Rifiuta(&RisposteOspite::lRifiutaValidazione), {"Modificata 1", "Validate"}, {}, vsScheda, M, 2, true},
        {"ok without the right to modify saves nothing", vsScheda, M, true, "AE", 1, C::OK, {}, {},
         {"Modificata 1", "Annulla", "Elenco"}, {NON_ABILITATO}, vsElenco, M, 2, true},

        // Close on the card.
        {"close, save the changes: yes", vsScheda, M, true, "AME", 1, C::Chiudi, {mrSI}, {},
         {"Modificata 1", "Validate", "Conferma 2", "Refresh 2 MODIFICA 0", "Elenco"}, {DOMANDA}, vsElenco, M, 2, false},
        {"close, save the changes: no", vsScheda, M, true, "AME", 1, C::Chiudi, {mrNO}, {},
         {"Modificata 1", "Annulla", "Elenco"}, {DOMANDA}, vsElenco, M, 2, true},
        {"close, save the changes: cancel stays on the card", vsScheda, M, true, "AME", 1, C::Chiudi, {mrAnnulla}, {},
         {"Modificata 1"}, {DOMANDA}, vsScheda, M, 2, true},
        {"close on an unmodified card asks nothing", vsScheda, M, false, "AME", 1, C::Chiudi, {}, {},
         {"Modificata 0", "Annulla", "Elenco"}, {}, vsElenco, M, 2, false},
        {"close, yes, a failed save stays on the card", vsScheda, M, true, "AME", 1, C::Chiudi, {mrSI},
         Fallisce("bloccato"), {"Modificata 1", "Validate", "Conferma 2"}, {DOMANDA, SALVATAGGIO}, vsScheda, M, 2,
         true},

        // Delete.
        {"delete from the list goes to the next row", vsElenco, QString(), false, "AME", 1, C::Elimina, {}, {},
         {"Selezione 2 3", "Elimina 2", "Refresh 0 ELIMINA 0"}, {}, vsElenco, E, 0, false},
        {"delete from the card shows the list", vsScheda, M, false, "AME", 1, C::Elimina, {}, {},
         {"Elimina 2", "Elenco", "Refresh 2 ELIMINA 0"}, {}, vsElenco, E, 2, false},
        {"a cancelled delete restores the card's phase", vsScheda, M, true, "AME", 1, C::Elimina, {},
         Rifiuta(&RisposteOspite::lRifiutaElimina), {"Elimina 2", "Refresh 2 ELIMINA 1"}, {}, vsScheda, M, 2, true},
        {"delete without the right", vsScheda, M, true, "AM", 1, C::Elimina, {}, {}, {"Refresh 2 MODIFICA 1"},
         {NON_ABILITATO}, vsScheda, M, 2, true},
        {"delete of a row the host refuses", vsElenco, QString(), false, "AME", 1, C::Elimina, {},
         Rifiuta(&RisposteOspite::lRifiutaSelezione), {"Selezione 2 3"}, {}, vsElenco, QString(), 0, false},

        // New record.
        {"new from the list", vsElenco, QString(), false, "AME", 1, C::Nuovo, {}, {}, {"Aggiungi", "Azzera", "Scheda 0"},
         {}, vsScheda, A, 0, false},
        {"new refused by the host", vsElenco, QString(), false, "AME", 1, C::Nuovo, {},
         Rifiuta(&RisposteOspite::lRifiutaAggiungi), {"Aggiungi"}, {}, vsElenco, QString(), 0, false},
        {"new without the right", vsElenco, QString(), false, "ME", 1, C::Nuovo, {}, {}, {}, {NON_ABILITATO}, vsElenco,
         QString(), 0, false},
        {"new from a modified card saves it as a modification first", vsScheda, M, true, "AME", 1, C::Nuovo, {mrSI}, {},
         {"Aggiungi", "Modificata 1", "Validate", "Conferma 2", "Refresh 2 MODIFICA 0", "Azzera", "Scheda 0"}, {DOMANDA},
         vsScheda, A, 0, false},
        {"new from a modified card, cancel keeps it", vsScheda, M, true, "AME", 1, C::Nuovo, {mrAnnulla}, {},
         {"Aggiungi", "Modificata 1"}, {DOMANDA}, vsScheda, M, 2, true},

        // Opening and moving.
        {"open the current row", vsElenco, QString(), false, "AME", 1, C::Apri, {}, {},
         {"Selezione 2 2", "Carica 2", "Scheda 0"}, {}, vsScheda, M, 2, false},
        {"open a row the host refuses", vsElenco, QString(), false, "AME", 1, C::Apri, {},
         Rifiuta(&RisposteOspite::lRifiutaSelezione), {"Selezione 2 2"}, {}, vsElenco, QString(), 0, false},
        {"open on an empty list starts a new record", vsElenco, QString(), false, "AME", 3, C::Apri, {}, {},
         {"Aggiungi", "Azzera", "Scheda 0"}, {}, vsScheda, A, 0, false},
        {"next record", vsScheda, M, false, "AME", 1, C::Successivo, {}, {},
         {"Modificata 0", "Annulla", "Selezione 3 2", "Carica 3", "Scheda 0"}, {}, vsScheda, M, 3, false},
        {"previous at the first row stays", vsScheda, M, false, "AME", 0, C::Precedente, {}, {},
         {"Modificata 0", "Annulla"}, {}, vsScheda, M, 1, false},
        {"next on a modified card, cancel stays", vsScheda, M, true, "AME", 1, C::Successivo, {mrAnnulla}, {},
         {"Modificata 1"}, {DOMANDA}, vsScheda, M, 2, true},
        {"next record the host refuses shows the list", vsScheda, M, false, "AME", 1, C::Successivo, {},
         Rifiuta(&RisposteOspite::lRifiutaSelezione), {"Modificata 0", "Annulla", "Selezione 3 2", "Elenco"}, {},
         vsElenco, M, 2, false},
    };
    return t;
}

// Lets gtest show a failing parameter by its name instead of its bytes.
void PrintTo(const Transizione& t, std::ostream* os) { *os << t.nome; }

class TransizioniFlusso : public ::testing::TestWithParam<Transizione> {};

TEST_P(TransizioniFlusso, EventsMessagesAndStateFollowTheTable)
{
    const Transizione& t = GetParam();
    Banco b(t.ospite);
    FlussoScheda& f = b.flusso;
    // A single data field whose controllo is the test text field; its modified flag is the card's
    // starting modified state.
    f.aDati.push_back(std::make_unique<DatoScheda>());
    f.aDati[0]->ImpostaControllo(std::make_unique<CampoProva>());
    f.aDati[0]->ImpostaModificato(t.lModificata);
    // Rights are read letter by letter, so "AE" grants add and delete but not modify.
    f.ImpostaDiritti(t.cDiritti.contains(u'A'), t.cDiritti.contains(u'M'), t.cDiritti.contains(u'E'));
    f.s.lElenco = true;
    f.s.nVisualizza = t.nVista;
    // The input card follows the view, matching what MostraScheda and MostraElenco write: card 0
    // on the card, none on the list.
    f.s.nSchedaInput = t.nVista == vsScheda ? 0 : NESSUNA_SCHEDA;
    f.s.cFase = t.cFase;
    // A row of 3 or more means an empty list: ids is cleared, and the row then points past the
    // end.
    if (t.nRiga >= 3)
        b.ids.clear();
    b.nRiga = t.nRiga;
    // Only a card in phase MODIFICA starts with a record ID, the current row's; from row 1 this is
    // 2.
    f.s.nIDRecord = t.cFase == M ? b.IdCorrente() : 0;

    // Holds the row's answers for the user and collects the texts of the messages shown, read back
    // with Testi().
    qvtest::RisposteMessaggi risposte(t.messaggi);
    switch (t.comando) {
    case Comando::OK: f.Conferma(); break;
    case Comando::Chiudi: f.Annulla(); break;
    case Comando::Nuovo: f.NuovoRecord(); break;
    case Comando::Elimina: f.EliminaRecord(); break;
    case Comando::Precedente: f.SpostaRecord(-1); break;
    case Comando::Successivo: f.SpostaRecord(1); break;
    case Comando::Apri: f.ApriRecord(0); break;
    }

    // Compares the whole trace, so both the events and their order must match.
    EXPECT_EQ(b.traccia, t.attesi);
    const QStringList mostrati = risposte.Testi();
    // The count is asserted first so the loop cannot index past either list; on a mismatch all
    // texts are printed, joined by '|'.
    ASSERT_EQ(mostrati.size(), t.mostrati.size()) << mostrati.join(u'|').toStdString();
    for (int i = 0; i < mostrati.size(); ++i)
        EXPECT_TRUE(mostrati[i].startsWith(t.mostrati[i])) << mostrati[i].toStdString();
    EXPECT_EQ(f.s.nVisualizza, t.nVistaDopo);
    EXPECT_EQ(f.s.cFase, t.cFaseDopo);
    EXPECT_EQ(f.s.nIDRecord, t.nIDDopo);
    EXPECT_EQ(f.Modificata(), t.lModificataDopo);
    // Whatever happened, the buttons and the cursor are given back and OK works again.
    EXPECT_FALSE(b.lAttesa);
    EXPECT_TRUE(b.lPulsanti);
    EXPECT_FALSE(f.s.lConfermaInCorso);
}

// Replaces each character that is not a letter or digit with '_', since gtest parameter names
// allow only those; "ok twice saves once" becomes "ok_twice_saves_once".
std::string NomeTransizione(const ::testing::TestParamInfo<Transizione>& i)
{
    std::string n;
    // The cast keeps isalnum defined for bytes above 127.
    for (const char* c = i.param.nome; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Flusso, TransizioniFlusso, ::testing::ValuesIn(Tabella()), NomeTransizione);

// After a save the host may keep the form on a new record: OK goes on to an empty card.
TEST(FlussoScheda, AutomaticInsertGoesOnToANewRecordAfterASave)
{
    // Default answers: every host step succeeds.
    Banco b({});
    FlussoScheda& f = b.flusso;
    f.ImpostaDiritti(true, true, true);
    f.s.lElenco = true;
    f.s.nVisualizza = vsElenco;
    qvtest::RisposteMessaggi risposte;
    f.NuovoRecord();
    // NuovoRecord from the list must leave automatic insert on; otherwise the rest of the test
    // checks nothing.
    ASSERT_TRUE(f.InserimentoAutomatico());
    // Cleared so only the events of the save are compared.
    b.traccia.clear();
    f.Conferma();
    // The save returns ID 9, then the workflow starts the next record at once. The phase stays
    // AGGIUNGI with ID 0, while 9 has been appended to ids.
    EXPECT_EQ(b.traccia, (QStringList{"Modificata 0", "Validate", "Conferma 0", "Refresh 9 AGGIUNGI 0", "Aggiungi",
                                      "Azzera", "Scheda 0"}));
    EXPECT_EQ(f.s.cFase, A);
    EXPECT_EQ(f.s.nIDRecord, 0);
    EXPECT_EQ(b.ids.last(), NUOVO_ID);
}

// A form opened on one record is unloaded by OK and by close; a picker by OK.
TEST(FlussoScheda, FormOpenedOnARecordOrAsPickerUnloads)
{
    // With lRicerca false the form is opened on record 2 through nIDApertura; with true it is a
    // picker with no opening record.
    for (const bool lRicerca : {false, true}) {
        Banco b({});
        FlussoScheda& f = b.flusso;
        f.ImpostaDiritti(true, true, true);
        f.s.lElenco = true;
        f.s.lRicerca = lRicerca;
        f.s.nIDApertura = lRicerca ? 0 : 2;
        f.s.nVisualizza = vsScheda;
        f.s.cFase = M;
        f.s.nIDRecord = 2;
        qvtest::RisposteMessaggi risposte;
        f.Conferma();
        // OK unloads in both cases, so "Scarica" is the last event.
        EXPECT_EQ(b.traccia.last(), "Scarica");
        if (!lRicerca) {
            // Only the form opened on a record is closed here. The unmodified card is cancelled
            // without a question, then unloaded.
            b.traccia.clear();
            f.Annulla();
            EXPECT_EQ(b.traccia, (QStringList{"Modificata 0", "Annulla", "Scarica"}));
        }
    }
}

} // namespace
