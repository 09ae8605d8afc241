// The command dispatcher: its key table, the forms it shows, the parameters it sets and the
// actions it runs in place.
#include "common/supporto.h"

#include "core/InterfacciaPrincipale.h"
#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "platform/ApriDocumento.h"
#include "shell/RegistraShell.h"
#include "shell/kxComandi.h"
#include "shell/kxProdotto.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::Ripristini;
using qvtest::RisposteMessaggi;

namespace {

// Rows whose form and parameter matter to the forms that read them.
struct FormAtteso {
    // Command key handed to EseguiComando, matched with exact case; cForm is the form expected to
    // be shown for it.
    const char* cKey;
    const char* cForm;
    // An empty name means the row only checks which form opens, and vValore is then ignored.
    const char* cParametro;
    // Compared both by value and by type id, so the int 251 and the string "251" do not match.
    QVariant vValore;
    // When true the form is expected among the modal ones, tagged "+principale".
    bool lModale = false;
};

// The literals carry their types on purpose: 1 and 251 are int, false and true are bool, and the
// index title is a QString, because the forms read these parameters with those types.
const QList<FormAtteso> FORM_CAMPIONE = {
    {"VenditeArea", "frmSchedaGenerica", "TipoElenco", 1},
    {"RendicontoDiretto", "frmRendiconto", "Metodo", 251},
    {"LocazioneRisultato", "frmLocazione", "Metodo", 242},
    {"NotaIntegrativaCreazione", "frmNotaIntegrativaCreazione", "NIStandard", false},
    {"NotaIntegrativaTestiBase", "frmNotaIntegrativaTestiBase", "Standard", true},
    {"Solidita", "frmIndici", "Indici", QStringLiteral("Indici di Solidità")},
    {"BeniInLeasing", "frmLeasing", "", {}},
    {"Informazioni", "frmAbout", "", {}},
    {"CopiaDiSicurezza", "frmWizardBackup", "", {}, true},
};

// Forms by name without widgets: records what is shown.
class FormProva : public GestoreForm {
public:
    // Consulted only while lTutti is false; an empty set with lTutti false makes every form
    // unavailable.
    QSet<QString> disponibili;
    bool lTutti = false;
    // Each non-modal show is appended in call order, so a repeated show appears twice.
    QStringList mostrati;
    QStringList modali;
    // Runs after a modal show is recorded, standing in for whatever the user does while the modal
    // form is open.
    std::function<void(const QString&)> suModale;

    bool FormDisponibile(const QString& cForm) const override { return lTutti || disponibili.contains(cForm); }
    void MostraForm(const QString& cForm) override { mostrati << cForm; }
    void MostraFormModale(const QString& cForm, bool lConPrincipale) override
    {
        // The suffix separates a modal show that keeps the main window from one that does not.
        modali << cForm + (lConPrincipale ? "+principale" : "");
        if (suModale)
            suModale(cForm);
    }
};

// The main window as the dispatcher sees it.
class PrincipaleProva : public InterfacciaPrincipale {
public:
    // Registers this object as the global main interface for the length of one test; the
    // destructor clears it so no later code reaches a destroyed object.
    PrincipaleProva() { ImpostaPrincipale(this); }
    ~PrincipaleProva() override { ImpostaPrincipale(nullptr); }
    void AttivaOpzione(int, bool) override {}
    void AggiungiRecente(const QString&) override {}
    void DisplayMRUList() override {}
    // Entries are numbered from 1, so MRUList2 reads voci[1]; a number past the end yields an
    // empty string rather than failing.
    QString VoceRecente(int n) const override { return voci.value(n - 1); }
    void AggiornaBarraStato() override {}
    // Each enable or disable request is kept in order, so a test can check both how many there
    // were and which way they went.
    void AbilitaFinestra(bool l) override { abilitazioni << l; }

    QStringList voci;
    QList<bool> abilitazioni;
};

// Records every help call as a step string, so tests can check the order of deactivate, topic,
// activate and show.
class GuidaProva : public GuidaContestuale {
public:
    void Attiva(bool l) override { passi << (l ? "on" : "off"); }
    void ImpostaArgomento(const QString& c) override { passi << "topic:" + c; }
    void Mostra() override { passi << "show"; }
    QStringList passi;
};

class Comandi : public ::testing::Test {
protected:
    // The parameter, the action callbacks, the company-in-line record and design mode are global
    // and outlive a fixture, so each test starts from their empty values.
    void SetUp() override
    {
        ImpostaParametro(QString());
        Azioni() = AzioniComandi{};
        DittaInLinea() = DittaInLineaRecord{};
        ImpostaProgettazione(false);
    }
    // Repeats the reset so callbacks that capture this test's locals do not stay installed once
    // those locals are gone.
    void TearDown() override
    {
        Azioni() = AzioniComandi{};
        DittaInLinea() = DittaInLineaRecord{};
        ImpostaParametro(QString());
        ImpostaProgettazione(false);
    }
    // Requires exactly one message, with the fixed text, style 0 and the key as its title; a
    // failing ASSERT leaves only this helper, not the calling test.
    void NonDisponibile(const RisposteMessaggi& r, const QString& cKey)
    {
        ASSERT_EQ(r.Quanti(), 1) << cKey.toStdString();
        EXPECT_EQ(r.Mostrati()[0].cMessaggio, QStringLiteral("Opzione non disponibile in questa versione!"));
        EXPECT_EQ(r.Mostrati()[0].nStile, 0);
        EXPECT_EQ(r.Mostrati()[0].cTitolo, cKey);
    }
    // Constructed before form, so the main interface is registered before any command runs.
    PrincipaleProva principale;
    FormProva form;
};

// Duplicate keys would make lookup ambiguous; lookup is case-sensitive, so the lower-cased key
// finds the same row only when the key is already all lower case.
TEST(TabellaComandi, OgniChiaveSiTrovaUnaVoltaEsattamenteComeScritta)
{
    QSet<QString> viste;
    for (const VoceComando& v : TabellaComandi()) {
        EXPECT_FALSE(viste.contains(v.cKey)) << v.cKey.toStdString();
        viste.insert(v.cKey);
        EXPECT_EQ(CercaComando(v.cKey), &v) << v.cKey.toStdString();
        EXPECT_EQ(CercaComando(v.cKey.toLower()), v.cKey == v.cKey.toLower() ? &v : nullptr);
        // No table key may look like a submenu key, otherwise it would be ignored instead of
        // dispatched.
        EXPECT_FALSE(ChiaveSottomenu(v.cKey)) << v.cKey.toStdString();
    }
    // Wrong case, a trailing space, the beta update, a recent-file number with no row, and the
    // empty key must all miss.
    for (const char* k : {"gestionebilancio", "GESTIONEBILANCIO", "GestioneBilancio ", "AggiornaBeta", "MRUList5", ""})
        EXPECT_EQ(CercaComando(k), nullptr) << k;
}

TEST(TabellaComandi, ConcordaConIlMenu)
{
    // Every command of the menu is known (the beta update excepted), and the company
    // commands are exactly those the main window switches.
    for (const VoceMenu& v : AlberoMenu()) {
        // Separators, submenus and other menu entries carry no command and are skipped.
        if (v.tipo != TipoVoce::Comando && v.tipo != TipoVoce::Recente)
            continue;
        if (v.cKey == QStringLiteral("AggiornaBeta"))
            EXPECT_EQ(CercaComando(v.cKey), nullptr);
        else
            EXPECT_NE(CercaComando(v.cKey), nullptr) << v.cKey.toStdString();
    }
    // Sorting both lists removes ordering differences, but a duplicate on either side still makes
    // them differ.
    QStringList ditta;
    for (const VoceComando& v : TabellaComandi())
        if (v.lDitta)
            ditta << v.cKey;
    QStringList menu = VociMenuDitta();
    ditta.sort();
    menu.sort();
    EXPECT_EQ(ditta, menu);
}

TEST_F(Comandi, OgniFormConIlSuoParametroImpostatoPrima)
{
    // With every form available no "not available" message can appear, so every show is the
    // dispatcher's own choice.
    form.lTutti = true;
    RisposteMessaggi r;
    // Every form key shows its form once, modal or not, with only its own parameter set.
    for (const VoceComando& v : TabellaComandi()) {
        if (v.azione != AzioneComando::Form && v.azione != AzioneComando::FormModale)
            continue;
        SCOPED_TRACE(v.cKey.toStdString());
        // Parameters and records are cleared for each key, so the counts that follow refer to this
        // key alone.
        ImpostaParametro(QString());
        form.mostrati.clear();
        form.modali.clear();
        EseguiComando(v.cKey, form);
        // Modal table forms are expected to be shown with the main window flag, hence the suffix.
        const QStringList atteso{v.cDestinazione + (v.azione == AzioneComando::FormModale ? "+principale" : "")};
        EXPECT_EQ(v.azione == AzioneComando::FormModale ? form.modali : form.mostrati, atteso);
        EXPECT_EQ(form.mostrati.size() + form.modali.size(), 1);
        // Exactly one parameter when the row names one, none otherwise, so no key leaves a stray
        // parameter behind.
        EXPECT_EQ(NumeroParametri(), v.cParametro.isEmpty() ? 0 : 1);
    }
    // The forms and values the forms themselves rely on, types included.
    for (const FormAtteso& a : FORM_CAMPIONE) {
        SCOPED_TRACE(a.cKey);
        ImpostaParametro(QString());
        form.mostrati.clear();
        form.modali.clear();
        EseguiComando(a.cKey, form);
        EXPECT_EQ(a.lModale ? form.modali : form.mostrati,
                  QStringList{QString::fromUtf8(a.cForm) + (a.lModale ? "+principale" : "")});
        // A row with an empty parameter name has an empty first character and skips the value
        // check.
        if (*a.cParametro) {
            const QVariant v = LeggiParametro(a.cParametro);
            EXPECT_EQ(v, a.vValore);
            EXPECT_EQ(v.typeId(), a.vValore.typeId());
        }
    }
    // The single responder spans both loops, so any message from any key fails this check.
    EXPECT_EQ(r.Quanti(), 0);
}

TEST_F(Comandi, ChiaveSconosciutaOFormMancanteDannoIlMessaggioConLaChiaveComeTitolo)
{
    // An unknown key, the beta update that has no row, and two real form keys whose forms
    // FormProva does not offer, because lTutti is false and the set is empty.
    for (const char* k : {"gestionebilancio", "AggiornaBeta", "RendicontoDiretto", "Informazioni"}) {
        RisposteMessaggi r;
        principale.abilitazioni.clear();
        // RendicontoDiretto would set Metodo to 251, so finding 7 afterwards shows the parameter
        // is left untouched when the form turns out to be missing.
        ImpostaParametro(QStringLiteral("Metodo"), 7);
        EseguiComando(k, form);
        NonDisponibile(r, k);
        // The main window is enabled exactly once, with true, around the message.
        EXPECT_EQ(principale.abilitazioni, QList<bool>{true});
        // Nothing else changes: no form, the parameters as they were.
        EXPECT_TRUE(form.mostrati.isEmpty());
        EXPECT_EQ(LeggiParametro(QStringLiteral("Metodo")).toInt(), 7);
    }
}

TEST_F(Comandi, SottomenuEOpzioneMenuNonFannoNulla)
{
    form.lTutti = true;
    RisposteMessaggi r;
    // A "mnu" prefix alone is enough, even with nothing after it, and OpzioneMenu is ignored the
    // same way.
    for (const char* k : {"mnuFile", "mnuHelp", "mnu", "OpzioneMenu"})
        EseguiComando(k, form);
    EXPECT_EQ(r.Quanti(), 0);
    EXPECT_TRUE(form.mostrati.isEmpty());
    EXPECT_TRUE(principale.abilitazioni.isEmpty());
    // "Mnu" is not a submenu key.
    EseguiComando("MnuFile", form);
    // The prefix test is case-sensitive, so this key falls through to the unknown-key message.
    NonDisponibile(r, "MnuFile");
}

TEST_F(Comandi, ChiudiAziendaChiedeEChiudeSoloConOK)
{
    DittaInLinea().cDittaCodice = "ABC";
    DittaInLinea().cDittaDescrizione = "Alfa & C.";
    QList<bool> chiusure;
    Azioni().ChiudiDittaInLinea = [&](bool l) { chiusure << l; };

    // Queued answers are used in order: the first question gets Annulla, the second OK.
    RisposteMessaggi r({mrAnnulla, mrOK});
    EseguiComando("ChiudiAzienda", form);
    // After Annulla the close callback is not called.
    EXPECT_TRUE(chiusure.isEmpty());
    EseguiComando("ChiudiAzienda", form);
    // After OK the company is closed once, with true.
    EXPECT_EQ(chiusure, QList<bool>{true});
    ASSERT_EQ(r.Quanti(), 2);
    EXPECT_EQ(r.Mostrati()[1].cMessaggio,
              QStringLiteral("L'azienda ABC - Alfa & C. verrà chiusa. Confermi impostazione su nessuna ditta in linea?"));
    EXPECT_EQ(r.Mostrati()[1].nStile, 65);
    EXPECT_EQ(r.Mostrati()[1].cTitolo, QStringLiteral("Chiudi azienda"));
}

TEST(VoceRecente, CodiceEdEsercizio)
{
    struct Caso { const char* voce; bool lValida; const char* ditta; const char* esercizio; };
    // The code is the text before the first slash and the year runs up to the first " - ":
    // "A/B/2015 - X" gives "A" and "B/2015", and "ABC/2015 - Alfa - Beta/Gamma" gives "2015".
    const Caso casi[] = {
        {"ABC/2015A - Alfa", true, "ABC", "2015A"},
        {"ABC/2015 - Alfa - Beta/Gamma", true, "ABC", "2015"},
        {"A/B/2015 - X", true, "A", "B/2015"},
        {"/ - ", true, "", ""},
        {"ABC 2015 - Alfa", false, "", ""},
        {"ABC/2015-Alfa", false, "", ""},
        {"", false, "", ""},
    };
    for (const Caso& c : casi) {
        const std::optional<VoceRecente> v = LeggiVoceRecente(c.voce);
        ASSERT_EQ(v.has_value(), c.lValida) << c.voce;
        if (v) {
            EXPECT_EQ(v->cDittaCodice, QString(c.ditta)) << c.voce;
            EXPECT_EQ(v->cEsercizioCodice, QString(c.esercizio)) << c.voce;
        }
    }
}

TEST_F(Comandi, VoceRecenteRiapreLAziendaConMessaggi)
{
    QStringList passi;
    Azioni().ChiudiDittaInLinea = [&](bool l) { passi << QStringLiteral("chiudi:%1").arg(l); };
    Azioni().ImpostaDittaInLinea = [&](const QString& d, const QString& e) { passi << "imposta:" + d + "|" + e; };
    Azioni().CaricaDittaInLinea = [&](bool l) {
        passi << QStringLiteral("carica:%1").arg(l);
        return true;
    };
    // MRUList2 reaches the second entry, "ABC/2015A - Alfa".
    principale.voci = {"XYZ/2014 - Altra", "ABC/2015A - Alfa", "Senza barra - X"};
    RisposteMessaggi r;
    EseguiComando("MRUList2", form);
    // The order matters: close the current company without the flag, set code and year, then load
    // with true.
    EXPECT_EQ(passi, QStringList({"chiudi:0", "imposta:ABC|2015A", "carica:1"}));

    // An entry that names no company, or no entry at all, leaves the company in line alone.
    passi.clear();
    // The third entry has no slash, and the fourth does not exist, so it reads as an empty string;
    // both are dropped quietly.
    EseguiComando("MRUList3", form);
    EseguiComando("MRUList4", form);
    EXPECT_TRUE(passi.isEmpty());
    EXPECT_EQ(r.Quanti(), 0);
}

// SetUp left every action callback empty, so these keys find nothing to run even with forms
// available and a valid recent entry.
TEST_F(Comandi, AzioniNonAncoraPresentiSonoNonDisponibili)
{
    form.lTutti = true;
    principale.voci = {"ABC/2015 - Alfa"};
    for (const char* k : {"ChiudiAzienda", "MRUList1", "NotaIntegrativaGestione", "RipristinoCopia",
                          "ConfigurazioneRete", "CreaStrutture", "Guida", "Upgrade", "Aggiornamento"}) {
        RisposteMessaggi r;
        EseguiComando(k, form);
        // Exactly one message, so ChiudiAzienda reports the missing action before it asks for any
        // confirmation.
        NonDisponibile(r, k);
    }
    EXPECT_TRUE(form.mostrati.isEmpty());
    EXPECT_TRUE(form.modali.isEmpty());
}

TEST_F(Comandi, AzioniInLuogo)
{
    QStringList passi;
    Azioni().ApriNotaIntegrativa = [&] { passi << "nota"; };
    Azioni().RipristinaCopiaDiSicurezza = [&] { passi << "ripristino"; };
    Azioni().ConfiguraArchivi = [&](bool l) { passi << QStringLiteral("archivi:%1").arg(l); };
    Azioni().CreaNoteTecniche = [&](const QString& c) { passi << "note:" + c; };
    Azioni().ChiudiProgramma = [&] { passi << "esci"; };
    // The program folder is global, so it is saved and then restored once the commands have run.
    const QString cProgramma = Percorso(pProgramma);
    Percorso(pProgramma, QStringLiteral("/opt/qv/"));
    RisposteMessaggi r;
    for (const char* k : {"NotaIntegrativaGestione", "RipristinoCopia", "ConfigurazioneRete", "CreaStrutture", "Esci"})
        EseguiComando(k, form);
    Percorso(pProgramma, cProgramma);
    // ConfiguraArchivi receives false, and the notes folder is the program folder plus
    // "NoteTecniche/".
    EXPECT_EQ(passi, QStringList({"nota", "ripristino", "archivi:0", "note:/opt/qv/NoteTecniche/", "esci"}));
    EXPECT_EQ(r.Quanti(), 0);
}

TEST_F(Comandi, ProspettiSoloQuandoLaVerificaAcconsente)
{
    form.lTutti = true;
    bool lRisposta = false;
    QStringList passi;
    // Called with false, shown as "verifica:0", on every attempt.
    Azioni().VerificaGeneraProspetti = [&](bool lNonChiedere) {
        passi << QStringLiteral("verifica:%1").arg(lNonChiedere);
        return lRisposta;
    };
    bool lTripli = false;
    Azioni().CreaProspettiTripli = [&] {
        passi << "tripli";
        return lTripli;
    };
    EseguiComando("Prospetti", form);
    // A refusal stops the command before the tables are created or any form is shown.
    EXPECT_EQ(passi, QStringList{"verifica:0"});
    EXPECT_TRUE(form.mostrati.isEmpty());
    lRisposta = true;
    passi.clear();
    // The four-row tables not created: the editor stays closed.
    EseguiComando("Prospetti", form);
    EXPECT_EQ(passi, QStringList({"verifica:0", "tripli"}));
    EXPECT_TRUE(form.mostrati.isEmpty());
    lTripli = true;
    passi.clear();
    EseguiComando("Prospetti", form);
    EXPECT_EQ(passi, QStringList({"verifica:0", "tripli"}));
    // The editor opens only when both the check and the table creation return true.
    EXPECT_EQ(form.mostrati, QStringList{"frmProspetti"});
}

TEST_F(Comandi, AggiornamentoSoloDopoLAvvertenzaConfermata)
{
    // Only the warning form is available, so the update command can show nothing else.
    form.disponibili = {"frmAvvertenzaAggiornamento"};
    struct Caso { bool lConferma; bool lAvviato; QStringList passi; };
    const Caso casi[] = {
        {false, true, {}},
        {true, false, {"aggiorna:XP"}},
        {true, true, {"aggiorna:XP", "esci"}},
    };
    for (const Caso& c : casi) {
        QStringList passi;
        AggiornamentoConfermato() = true; // the dispatcher clears it first
        // Sets the flag while the warning counts as open, which is how the dispatcher sees the
        // user's answer.
        form.suModale = [&](const QString&) { AggiornamentoConfermato() = c.lConferma; };
        Azioni().AggiornaProgramma = [&](const QString& s) {
            passi << "aggiorna:" + s;
            return c.lAvviato;
        };
        Azioni().ChiudiProgramma = [&] { passi << "esci"; };
        form.modali.clear();
        EseguiComando("Aggiornamento", form);
        EXPECT_EQ(form.modali, QStringList{"frmAvvertenzaAggiornamento"});
        EXPECT_EQ(passi, c.passi);
    }
    // Closed without OK after an earlier confirmation: the flag does not linger.
    form.suModale = {};
    AggiornamentoConfermato() = true;
    bool lAggiornato = false;
    // The assignment inside the return both records the call and yields true.
    Azioni().AggiornaProgramma = [&](const QString&) { return lAggiornato = true; };
    EseguiComando("Aggiornamento", form);
    EXPECT_FALSE(lAggiornato);
}

TEST_F(Comandi, GuidaEStoricoAggiornamenti)
{
    GuidaProva g;
    // Points at a local; TearDown resets the actions before g goes out of scope.
    Azioni().Guida = &g;
    EseguiComando("Guida", form);
    // The help window is switched off, given the topic, switched on, then shown.
    EXPECT_EQ(g.passi, QStringList({"off", "topic:__Quadrelvisto.htm", "on", "show"}));
    g.passi.clear();
    EseguiComando("Upgrade", form);
    // The update history also switches help off again and sets an empty topic afterwards, then
    // switches it back on.
    EXPECT_EQ(g.passi, QStringList({"off", "topic:Upgrade.htm", "on", "show", "off", "topic:", "on"}));
}

TEST_F(Comandi, PagineWebEPostaVannoAlProgrammaAssociato)
{
    // Records the addresses handed to the associated program, in order, for as long as it exists.
    ApritoreProva apritore;
    RisposteMessaggi r;
    for (const char* k : {"Tebeni", "Oic", "Internet", "E-Mail"})
        EseguiComando(k, form);
    EXPECT_EQ(apritore.Richieste(),
              QStringList({INDIRIZZO_VALIDAZIONE, INDIRIZZO_PRINCIPI_CONTABILI, INDIRIZZO_WEB, "mailto:" + INDIRIZZO_EMAIL}));
    EXPECT_EQ(r.Quanti(), 0);
}

// The first argument is a system folder searched first; the second is a PATH-style list of
// folders, searched in order.
TEST(Calcolatrice, CercataNellaCartellaDiSistemaPoiNelPath)
{
    CartellaProva sistema;
    CartellaProva a;
    CartellaProva b;
    auto eseguibile = [](const CartellaProva& c, const QString& nome) {
        const QString f = c.Scrivi(nome, "#!/bin/sh\n");
        QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::ExeOwner);
        return f;
    };
    // Colon-separated, with a before b.
    const QString path = a.Percorso() + ":" + b.Percorso();
    EXPECT_EQ(CercaCalcolatrice(sistema.Percorso(), path), QString());
    // A file that cannot run is no calculator.
    a.Scrivi("kcalc", "testo");
    EXPECT_EQ(CercaCalcolatrice(sistema.Percorso(), path), QString());
    const QString xcalc = eseguibile(b, "xcalc");
    EXPECT_EQ(CercaCalcolatrice(sistema.Percorso(), path), xcalc);
    const QString galculator = eseguibile(sistema, "galculator");
    // A calculator in the system folder wins over one found on PATH.
    EXPECT_EQ(CercaCalcolatrice(sistema.Percorso(), path), galculator);
    // With no system folder the search goes straight to PATH.
    EXPECT_EQ(CercaCalcolatrice(QString(), path), xcalc);
}

TEST_F(Comandi, CalcolatriceAvviataOppureMessaggio)
{
    CartellaProva c;
    const QString f = c.Scrivi("xcalc", "#!/bin/sh\n");
    QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // PATH is narrowed to the temporary folder; a calculator in the system folder could still be
    // picked, so the check below accepts any known calculator name.
    qputenv("PATH", c.Percorso().toUtf8());
    QStringList avviati;
    bool lEsito = true;
    Azioni().AvviaProgramma = [&](const QString& p) {
        avviati << p;
        return lEsito;
    };
    {
        RisposteMessaggi r;
        EseguiComando("Calcolatrice", form);
        ASSERT_EQ(avviati.size(), 1);
        // Only the file name is compared, since the full path depends on which folder won.
        EXPECT_TRUE(ProgrammiCalcolatrice().contains(QFileInfo(avviati[0]).fileName()));
        EXPECT_EQ(r.Quanti(), 0);
    }
    {
        // A calculator that does not start is reported.
        lEsito = false;
        RisposteMessaggi r;
        EseguiComando("Calcolatrice", form);
        // A launch that returns false produces the same "not available" message as a missing
        // command.
        NonDisponibile(r, "Calcolatrice");
    }
    qputenv("PATH", path);
}

TEST_F(Comandi, ChiaviAggiunteFuoriTabella)
{
    int n = 0;
    // Keys outside the table can be added with their own action.
    RegistraComando("ProvaSviluppo", [&] { ++n; });
    // A table key keeps its own behaviour; here that means the missing-form message, and the +100
    // never runs.
    RegistraComando("GestioneBilancio", [&] { n += 100; }); // the table keeps its own action
    RisposteMessaggi r;
    EseguiComando("ProvaSviluppo", form);
    EseguiComando("GestioneBilancio", form);
    EXPECT_EQ(n, 1);
    NonDisponibile(r, "GestioneBilancio");
    // Empty actions remove the added keys, so later tests do not see them.
    RegistraComando("ProvaSviluppo", {});
    RegistraComando("GestioneBilancio", {});
}

// The real dispatcher with the form registry.
class ComandiForm : public Comandi {
protected:
    // Undoes the registrations and replacements first, then deletes leftover top-level forms whose
    // names start with "frm".
    void TearDown() override
    {
        ripristini.Esegui();
        // Guarded pointers turn null if an earlier delete also destroyed a widget, and deleting
        // null does nothing.
        QList<QPointer<QWidget>> form;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QStringLiteral("frm")))
                form << w;
        for (const QPointer<QWidget>& w : form)
            delete w.data();
        Comandi::TearDown();
    }
    // A form that counts its instances and notes the parameter it finds when created.
    void Registra(const QString& cNome, const QString& cParametro = QString(), bool lSoloProgettazione = false)
    {
        // The registration is removed at TearDown, so the next test starts with no form for this
        // name.
        ripristini.Dopo([cNome] { RegistraForm(cNome, {}); });
        RegistraForm(
            cNome,
            [this, cNome, cParametro](QWidget*) -> QWidget* {
                ++creati[cNome];
                // Reads the parameter at creation time, which proves it was set before the form
                // loaded.
                if (!cParametro.isEmpty())
                    letti << LeggiParametro(cParametro);
                auto* w = new QWidget(nullptr, Qt::Window);
                // Closing destroys the widget, so after a close the next command must create a new
                // instance.
                w->setAttribute(Qt::WA_DeleteOnClose);
                return w;
            },
            lSoloProgettazione);
    }
    // Counts live top-level widgets by object name; the factory sets no name, so a count of 1
    // depends on the loader naming the widget.
    static int Istanze(const QString& cNome)
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == cNome;
        return n;
    }
    Ripristini ripristini;
    QHash<QString, int> creati;
    QVariantList letti;
};

TEST_F(ComandiForm, UnaSolaIstanzaRiportataInPrimoPiano)
{
    Registra("frmGestioneBilancio");
    RisposteMessaggi r;
    // The first command creates the form and shows it.
    EseguiOpzione("GestioneBilancio");
    QPointer<QWidget> f = FormCaricato("frmGestioneBilancio");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    f->hide();
    // A hidden form is shown again rather than created a second time.
    EseguiOpzione("GestioneBilancio", 3);
    EXPECT_EQ(creati["frmGestioneBilancio"], 1);
    EXPECT_EQ(Istanze("frmGestioneBilancio"), 1);
    EXPECT_EQ(FormCaricato("frmGestioneBilancio"), f.data());
    EXPECT_TRUE(f->isVisible());
    f->showMinimized();
    EseguiOpzione("GestioneBilancio");
    // A minimized form is restored when its command runs again.
    EXPECT_FALSE(f->isMinimized());

    // Once closed, the next command loads it again.
    f->close();
    EseguiOpzione("GestioneBilancio");
    // The second load confirms that the closed instance was destroyed, not just hidden.
    EXPECT_EQ(creati["frmGestioneBilancio"], 2);
    EXPECT_NE(FormCaricato("frmGestioneBilancio"), nullptr);
    EXPECT_EQ(r.Quanti(), 0);
}

TEST_F(ComandiForm, IlParametroEImpostatoPrimaDiCaricareIlForm)
{
    Registra("frmRendiconto", "Metodo");
    Registra("frmIndici", "Indici");
    // RendicontoIndiretto sets Metodo to 252; closing the form forces the next command to create
    // it again and read 251, otherwise the existing instance would be reused and nothing read.
    EseguiOpzione("RendicontoIndiretto");
    FormCaricato("frmRendiconto")->close();
    EseguiOpzione("RendicontoDiretto");
    EseguiOpzione("Solidita");
    EXPECT_EQ(letti, QVariantList({252, 251, QStringLiteral("Indici di Solidità")}));
}

TEST_F(ComandiForm, FormNonRegistratoDaIlMessaggio)
{
    RisposteMessaggi r;
    // No factory is registered, so the key reports not available and nothing is loaded.
    EseguiOpzione("GestioneBilancio");
    NonDisponibile(r, "GestioneBilancio");
    EXPECT_EQ(FormCaricato("frmGestioneBilancio"), nullptr);
}

TEST_F(ComandiForm, CreazioneNotaIntegrativaNonApreIlFormDiProva)
{
    // Design mode is on, yet with its own form missing the key does not fall back to the
    // custom-creation form.
    ImpostaProgettazione(true);
    {
        RisposteMessaggi r;
        EseguiOpzione("NotaIntegrativaCreazione");
        NonDisponibile(r, "NotaIntegrativaCreazione");
    }
    EXPECT_EQ(Istanze("frmCreazionePersonalizzata"), 0);
    Registra("frmNotaIntegrativaCreazione", "NIStandard");
    EseguiOpzione("NotaIntegrativaCreazione");
    // The form finds NIStandard already set to false when it is created.
    EXPECT_EQ(letti, QVariantList{false});
    EXPECT_EQ(Istanze("frmNotaIntegrativaCreazione"), 1);
    EXPECT_EQ(Istanze("frmCreazionePersonalizzata"), 0);
}

TEST_F(ComandiForm, FormDiSviluppoSoloInProgettazione)
{
    // Registers the real forms; the leftover widgets are deleted by name in TearDown.
    RegistraShell();
    const struct {
        const char* cKey;
        const char* cForm;
    } casi[] = {
        {"AggiornaDocumenti", "frmAggiornaDocumenti"},
        {"CreazionePersonalizzata", "frmCreazionePersonalizzata"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cKey);
        ImpostaProgettazione(false);
        {
            RisposteMessaggi r;
            // Outside design mode the development forms are refused with the message.
            EseguiOpzione(c.cKey);
            NonDisponibile(r, c.cKey);
            EXPECT_EQ(Istanze(c.cForm), 0);
        }
        ImpostaProgettazione(true);
        RisposteMessaggi r;
        EseguiOpzione(c.cKey);
        EXPECT_EQ(r.Quanti(), 0);
        // In design mode the same key loads exactly one instance.
        EXPECT_EQ(Istanze(c.cForm), 1);
    }
}

TEST_F(ComandiForm, InformazioniEProprietaSonoRegistrati)
{
    RegistraShell();
    RisposteMessaggi r;
    // Each repeated command brings forward the existing instance, so one of each remains.
    EseguiOpzione("Proprieta");
    EseguiOpzione("Proprieta");
    EseguiOpzione("Informazioni");
    EseguiOpzione("Informazioni");
    EXPECT_EQ(r.Quanti(), 0);
    EXPECT_EQ(Istanze("frmProprieta"), 1);
    EXPECT_EQ(Istanze("frmAbout"), 1);
}

TEST_F(ComandiForm, FormModaleScaricatoAllaChiusura)
{
    Registra("frmWizardBackup");
    QPointer<QWidget> visto;
    bool lCreato = false;
    // The replacement receives the created widget in place of running a modal loop and is put back
    // by ripristini.
    ripristini.Sostituisci(ImpostaEsecutoreModale, [&](QWidget* w) {
        visto = w;
        lCreato = w->objectName() == QStringLiteral("frmWizardBackup");
    });
    EseguiOpzione("CopiaDiSicurezza");
    EXPECT_TRUE(lCreato);
    // The widget is gone once the command returns, so the dispatcher unloads a modal form after
    // its loop ends.
    EXPECT_TRUE(visto.isNull());
    EXPECT_EQ(creati["frmWizardBackup"], 1);
}

TEST_F(ComandiForm, FormModaleRealeFinisceAllaChiusura)
{
    // The default modal loop returns when the form closes itself.
    RegistraForm("frmAvvertenzaAggiornamento", [](QWidget*) -> QWidget* {
        auto* w = new QWidget(nullptr, Qt::Window);
        // The queued call runs only once the modal loop is processing events: it confirms the
        // warning and hides the form, which ends the default loop.
        QMetaObject::invokeMethod(
            w,
            [w] {
                AggiornamentoConfermato() = true;
                w->hide();
            },
            Qt::QueuedConnection);
        return w;
    });
    // Removes this registration at TearDown.
    ripristini.Dopo([] { RegistraForm(QStringLiteral("frmAvvertenzaAggiornamento"), {}); });
    QStringList passi;
    Azioni().AggiornaProgramma = [&](const QString& s) {
        passi << s;
        return false;
    };
    EseguiOpzione("Aggiornamento");
    // The update received "XP" because the flag was set inside the loop; returning false keeps the
    // program open.
    EXPECT_EQ(passi, QStringList{"XP"});
    // No instance survives, so the real modal path also unloads the form.
    EXPECT_EQ(Istanze("frmAvvertenzaAggiornamento"), 0);
}

} // namespace
