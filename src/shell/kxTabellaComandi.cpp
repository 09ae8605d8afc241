/*
 * Maps each command key to one action and carries out that action. The static table is looked up
 * through a hash of pointers into it, so lookups are built once and stay cheap. EseguiComando
 * first tries the table, then the keys added with RegistraComando, and then the submenu prefix.
 * Before dispatching it checks ComandoDisponibile. Actions that belong to other parts go through
 * the function entries of the shared Azioni() record and the GuidaContestuale pointer, and forms
 * go through GestoreForm. Any entry that has not been installed before a key is run makes that key
 * answer "not available" instead of doing its work.
 */
#include "shell/kxTabellaComandi.h"

#include "core/InterfacciaPrincipale.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "platform/ApriDocumento.h"
#include "shell/kxProdotto.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace qv {

namespace {

// The second column of the table: true sets lDitta on the row, which the main window reads;
// nothing in this dispatcher checks it.
constexpr bool D = true; // needs a company in line

using A = AzioneComando;

// Keys added through RegistraComando, held in a function-local static created on first use. It is
// consulted only when CercaComando finds nothing, so a table key can never be overridden from
// here.
QHash<QString, std::function<void()>>& ComandiAggiunti()
{
    static QHash<QString, std::function<void()>> c;
    return c;
}

} // namespace

// The table is built once, on the first call, and never changes afterwards, so pointers to its
// rows stay valid for the life of the program. Several keys can share one form and differ only in
// the parameter value. For example, RendicontoDiretto and RendicontoIndiretto both open
// frmRendiconto, with "Metodo" set to 251 or 252 just before it is shown.
const QList<VoceComando>& TabellaComandi()
{
    static const QList<VoceComando> tabella = {
        // key                                 company  action               form / address / topic           parameter     value
        {"OpzioneMenu",                        false, A::Nessuna},
        {"NuovaAzienda",                       false, A::Form,               "frmNuovaAzienda"},
        {"NuovoEsercizio",                     D,     A::Form,               "frmNuovoEsercizio"},
        {"ApriAzienda",                        false, A::Form,               "frmApriAzienda"},
        {"ApriEsercizio",                      D,     A::Form,               "frmApriEsercizio"},
        {"ChiudiAzienda",                      D,     A::ChiudiAzienda},
        {"SalvaConNomeAzienda",                D,     A::Form,               "frmSalvaConNomeAzienda"},
        {"EliminaAzienda",                     D,     A::Form,               "frmEliminaAzienda"},
        {"EliminaEsercizio",                   D,     A::Form,               "frmEliminaEsercizio"},
        {"CaricaDatiEsterni",                  D,     A::Form,               "frmCaricaDatiEsterni"},
        {"CaricaBilancioXbrlEsterno",          D,     A::Form,               "frmCaricaBilancioXbrlEsterno"},
        {"Proprieta",                          false, A::Form,               "frmProprieta"},
        {"MRUList1",                           false, A::RiapriRecente},
        {"MRUList2",                           false, A::RiapriRecente},
        {"MRUList3",                           false, A::RiapriRecente},
        {"MRUList4",                           false, A::RiapriRecente},
        {"Esci",                               false, A::Esci},
        {"AziendaDatiAnagrafici",              D,     A::Form,               "frmAziendaDatiAnagrafici"},
        {"AziendaDatiCee",                     D,     A::Form,               "frmAziendaDatiCee"},
        {"Soci",                               false, A::Form,               "frmSoci"},
        {"Partecipazioni",                     false, A::Form,               "frmPartecipazioni"},
        {"BeniInLeasing",                      D,     A::Form,               "frmLeasing"},
        {"ProspettiGenerici",                  D,     A::Form,               "frmProspettiGenerici"},
        {"AreaCreditiImmobilizzati",           false, A::Form,               "frmAreaCreditiImmobilizzati"},
        {"AreaCreditiCircolante",              false, A::Form,               "frmAreaCreditiCircolante"},
        {"VenditeArea",                        false, A::Form,               "frmSchedaGenerica",             "TipoElenco", 1},
        {"AreaDebiti",                         false, A::Form,               "frmAreaDebiti"},
        {"GestioneBilancio",                   D,     A::Form,               "frmGestioneBilancio"},
        {"RendicontoDiretto",                  D,     A::Form,               "frmRendiconto",                 "Metodo",     251},
        {"RendicontoIndiretto",                D,     A::Form,               "frmRendiconto",                 "Metodo",     252},
        {"LocazionePatrimonio",                D,     A::Form,               "frmLocazione",                  "Metodo",     241},
        {"LocazioneRisultato",                 D,     A::Form,               "frmLocazione",                  "Metodo",     242},
        {"GestioneNotaIntegrativa",            D,     A::Form,               "frmGestioneNotaIntegrativa"},
        {"Prospetti",                          false, A::Prospetti,          "frmProspetti"},
        // The notes document is made from the year's own base texts.
        {"NotaIntegrativaCreazione",           false, A::Form,               "frmNotaIntegrativaCreazione",   "NIStandard", false},
        {"NotaIntegrativaPersonalizza",        false, A::Form,               "frmNotaIntegrativaPersonalizzata"},
        {"NotaIntegrativaGestione",            false, A::NotaIntegrativaGestione},
        {"NotaIntegrativaTestiBase",           false, A::Form,               "frmNotaIntegrativaTestiBase",   "Standard",   true},
        {"ParagrafiBaseNI",                    false, A::Form,               "frmParagrafiBaseNI"},
        {"ElaborazioneDocumenti",              D,     A::Form,               "frmElaborazioneDocumenti"},
        {"GenerazioneXBRL",                    D,     A::Form,               "frmGenerazioneXBRL"},
        {"Tebeni",                             false, A::Indirizzo,          INDIRIZZO_VALIDAZIONE},
        {"Oic",                                false, A::Indirizzo,          INDIRIZZO_PRINCIPI_CONTABILI},
        {"Rol",                                D,     A::Form,               "frmRol"},
        {"DocumentiStandard",                  D,     A::Form,               "frmDocumentiStandard"},
        {"ElencoMacro",                        false, A::Form,               "frmElencoMacro"},
        {"PianoContiCee",                      false, A::Form,               "frmPianoContiCee"},
        {"StatoPatrimonialeFinanziario",       D,     A::Form,               "frmStatoPatrimonialeFinanziario"},
        {"StatoPatrimonialeAreeFunzionali",    D,     A::Form,               "frmStatoPatrimonialeAreeFunzionali"},
        {"ContoEconomicoRiclassificato",       D,     A::Form,               "frmContoEconomicoRiclassificato"},
        {"ComposizioneImpieghiFonti",          D,     A::Form,               "frmIndici",                     "Indici",     "Composizione Impieghi e Fonti"},
        {"Solidita",                           D,     A::Form,               "frmIndici",                     "Indici",     "Indici di Solidità"},
        {"EquilibrioFinanziario",              D,     A::Form,               "frmIndici",                     "Indici",     "Equilibrio Finanziario"},
        {"Redditivita",                        D,     A::Form,               "frmIndici",                     "Indici",     "Indici di Redditività"},
        {"CopiaDiSicurezza",                   false, A::FormModale,         "frmWizardBackup"},
        {"RipristinoCopia",                    false, A::RipristinoCopia},
        {"ConfigurazioneRete",                 false, A::ConfigurazioneRete},
        {"ServizioAssistenza",                 false, A::Form,               "frmServizioAssistenza"},
        {"TeleAssistenza",                     false, A::Form,               "frmTeleAssistenza"},
        {"AggiornaDocumenti",                  false, A::Form,               "frmAggiornaDocumenti"},
        // Developers' trial of a text file read and written (registered in design mode only).
        {"CreazionePersonalizzata",            false, A::Form,               "frmCreazionePersonalizzata"},
        {"CreaStrutture",                      false, A::CreaStrutture},
        {"Internet",                           false, A::Indirizzo,          INDIRIZZO_WEB},
        {"E-Mail",                             false, A::Indirizzo,          "mailto:" + INDIRIZZO_EMAIL},
        {"Guida",                              false, A::Guida,              "__Quadrelvisto.htm"},
        {"Aggiornamento",                      false, A::Aggiornamento,      "frmAvvertenzaAggiornamento"},
        {"CaricaTabellaTag",                   false, A::Form,               "frmCaricaTabellaTag"},
        {"ImportaDatiDos",                     false, A::FormModale,         "frmWizardImporta"},
        // Developers' form for trying the framework control (registered in design mode only).
        {"ProvaControllo",                     false, A::Form,               "frmProvaControllo"},
        {"Upgrade",                            false, A::Upgrade,            "Upgrade.htm"},
        {"ElencoTutorial",                     false, A::Form,               "frmElencoTutorial"},
        {"Informazioni",                       false, A::Form,               "frmAbout"},
        {"Calcolatrice",                       false, A::Calcolatrice},
    };
    return tabella;
}

const VoceComando* CercaComando(const QString& cOpzione)
{
    // Built once from the static table, keyed by cKey. If two rows had the same key, insert would
    // keep the later one.
    static const QHash<QString, const VoceComando*> indice = [] {
        QHash<QString, const VoceComando*> h;
        for (const VoceComando& v : TabellaComandi())
            h.insert(v.cKey, &v);
        return h;
    }();
    // An unknown key gives nullptr. Matching is exact, so "esci" does not find "Esci".
    return indice.value(cOpzione, nullptr);
}

// The prefix is compared case-sensitively, so "MnuFile" is not a submenu key.
bool ChiaveSottomenu(const QString& cOpzione) { return cOpzione.startsWith(QStringLiteral("mnu")); }

// Splits at the first "/" and at the first " - " after it. For example, "ABC/2015A - Alfa" has its
// slash at 3, leaving "2015A - Alfa" with " - " at 5, which gives company "ABC" and year "2015A".
// Empty parts are accepted: "/ - x" yields two empty codes.
std::optional<VoceRecente> LeggiVoceRecente(const QString& cVoce)
{
    const qsizetype nBarra = cVoce.indexOf(u'/');
    if (nBarra < 0)
        return std::nullopt;
    const QString cResto = cVoce.mid(nBarra + 1);
    const qsizetype nTrattino = cResto.indexOf(QStringLiteral(" - "));
    if (nTrattino < 0)
        return std::nullopt;
    return VoceRecente{cVoce.left(nBarra), cResto.left(nTrattino)};
}

// The company code and description are placed into the confirmation question that ChiudiAzienda
// shows.
QString MessaggioChiudiAzienda(const DittaInLineaRecord& ditta)
{
    return QStringLiteral("L'azienda ") + ditta.cDittaCodice + QStringLiteral(" - ") + ditta.cDittaDescrizione +
           QStringLiteral(" verrà chiusa. Confermi impostazione su nessuna ditta in linea?");
}

// Within each folder the names are tried in this order.
QStringList ProgrammiCalcolatrice()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

// Folders come first and names second, so any calculator in an earlier folder beats a name listed
// earlier that sits in a later folder. The system folder goes first, then the PATH entries in
// order, with empty entries and exact duplicate strings dropped. For example, "/usr/bin" with PATH
// "/usr/local/bin:/usr/bin" is searched as /usr/bin, then /usr/local/bin. "/usr/bin/" and
// "/usr/bin" would count as two different folders.
QString CercaCalcolatrice(const QString& cCartellaSistema, const QString& cPath)
{
    QStringList cartelle;
    if (!cCartellaSistema.isEmpty())
        cartelle << cCartellaSistema;
    for (const QString& c : cPath.split(u':', Qt::SkipEmptyParts))
        if (!cartelle.contains(c))
            cartelle << c;
    for (const QString& cartella : cartelle) {
        for (const QString& nome : ProgrammiCalcolatrice()) {
            const QFileInfo f(QDir(cartella).filePath(nome));
            if (f.isFile() && f.isExecutable())
                return f.absoluteFilePath();
        }
    }
    return QString();
}

// One shared record for the whole program. Its entries must be filled in before the commands that
// need them run; until then ComandoDisponibile reports those commands as unavailable.
AzioniComandi& Azioni()
{
    static AzioniComandi a;
    return a;
}

// Shared flag: Aggiornamento clears it before showing the warning form, and the form sets it when
// the user confirms.
bool& AggiornamentoConfermato()
{
    static bool l = false;
    return l;
}

// A non-empty action replaces any earlier one for the key. An empty action removes the
// registration.
void RegistraComando(const QString& cOpzione, std::function<void()> azione)
{
    if (azione)
        ComandiAggiunti().insert(cOpzione, std::move(azione));
    else
        ComandiAggiunti().remove(cOpzione);
}

// Re-enabling the main window is skipped when there is no main window.
void SegnalaNonDisponibile(const QString& cOpzione)
{
    MostraMessaggio(MESSAGGIO_NON_DISPONIBILE, msOK, cOpzione);
    if (InterfacciaPrincipale* p = Principale())
        p->AbilitaFinestra(true);
}

// Actions that need no hook always count as available. Calcolatrice counts as available even when
// no program exists; that failure is reported only when the command runs. Because every hook that
// EseguiComando calls directly is checked here first, a value outside the enum falls through to
// false.
bool ComandoDisponibile(const VoceComando& v, const GestoreForm& form)
{
    const AzioniComandi& a = Azioni();
    switch (v.azione) {
    case A::Nessuna:
    case A::Indirizzo:
    case A::Calcolatrice:
        return true;
    case A::Form:
    case A::FormModale:
        return form.FormDisponibile(v.cDestinazione);
    case A::ChiudiAzienda:
        return bool(a.ChiudiDittaInLinea);
    case A::RiapriRecente:
        return a.ChiudiDittaInLinea && a.ImpostaDittaInLinea && a.CaricaDittaInLinea;
    case A::Esci:
        return bool(a.ChiudiProgramma);
    case A::Prospetti:
        return a.VerificaGeneraProspetti && a.CreaProspettiTripli && form.FormDisponibile(v.cDestinazione);
    case A::NotaIntegrativaGestione:
        return bool(a.ApriNotaIntegrativa);
    case A::Guida:
    case A::Upgrade:
        return a.Guida != nullptr;
    case A::Aggiornamento:
        return a.AggiornaProgramma && form.FormDisponibile(v.cDestinazione);
    case A::RipristinoCopia:
        return bool(a.RipristinaCopiaDiSicurezza);
    case A::ConfigurazioneRete:
        return bool(a.ConfiguraArchivi);
    case A::CreaStrutture:
        return bool(a.CreaNoteTecniche);
    }
    return false;
}

namespace {

// The true passed to ChiudiDittaInLinea is lDimentica, so the closed company is also forgotten.
// Cancelling the message changes nothing.
void ChiudiAzienda()
{
    if (MostraMessaggio(MessaggioChiudiAzienda(DittaInLinea()), msOKAnnulla | msInformazione,
                        QStringLiteral("Chiudi azienda")) == mrOK)
        Azioni().ChiudiDittaInLinea(true);
}

// The entry number is the last character of the key: "MRUList3" gives 3. Without a main window the
// entry is empty, so nothing happens. The order matters: the current company is closed without
// being forgotten, then the new company and year are set, then it is loaded with messages shown.
void RiapriRecente(const QString& cOpzione)
{
    AzioniComandi& a = Azioni();
    const int n = cOpzione.right(1).toInt();
    InterfacciaPrincipale* p = Principale();
    // An entry that names no company leaves the company in line as it is.
    const std::optional<VoceRecente> voce = LeggiVoceRecente(p ? p->VoceRecente(n) : QString());
    if (!voce)
        return;
    a.ChiudiDittaInLinea(false);
    a.ImpostaDittaInLinea(voce->cDittaCodice, voce->cEsercizioCodice);
    a.CaricaDittaInLinea(true);
}

void Calcolatrice(const QString& cOpzione)
{
    AzioniComandi& a = Azioni();
    // The system folder is searched before PATH.
    const QString cProgramma = CercaCalcolatrice(CartellaSistema(), qEnvironmentVariable("PATH"));
    // The installed AvviaProgramma hook takes precedence over QProcess::startDetached. Whether no
    // program was found or starting failed, the user gets the same "not available" message.
    const bool lAvviata = !cProgramma.isEmpty() &&
                          (a.AvviaProgramma ? a.AvviaProgramma(cProgramma) : QProcess::startDetached(cProgramma, {}));
    if (!lAvviata)
        SegnalaNonDisponibile(cOpzione);
}

void Aggiornamento(const VoceComando& v, GestoreForm& form)
{
    AzioniComandi& a = Azioni();
    // Cleared first so that a confirmation left over from an earlier run cannot trigger an update.
    AggiornamentoConfermato() = false;
    form.MostraFormModale(v.cDestinazione, false);
    // Short-circuiting means AggiornaProgramma is called only after confirmation. The program
    // closes only if the update call returns true and a close hook is installed.
    if (AggiornamentoConfermato() && a.AggiornaProgramma(QStringLiteral("XP")) && a.ChiudiProgramma)
        a.ChiudiProgramma();
}

void Guida(const VoceComando& v)
{
    // Not null here, because ComandoDisponibile requires Guida before dispatch reaches this
    // function.
    GuidaContestuale* g = Azioni().Guida;
    // The help is deactivated while its topic changes and activated again before it is shown.
    g->Attiva(false);
    g->ImpostaArgomento(v.cDestinazione);
    g->Attiva(true);
    g->Mostra();
    if (v.azione == AzioneComando::Upgrade) {
        // The next context help shows its own topics again.
        g->Attiva(false);
        g->ImpostaArgomento(QString());
        g->Attiva(true);
    }
}

} // namespace

// Resolution order: table row, then registered key, then a submenu key (silently ignored), and
// otherwise the "not available" message.
void EseguiComando(const QString& cOpzione, GestoreForm& form)
{
    const VoceComando* v = CercaComando(cOpzione);
    if (!v) {
        const auto aggiunto = ComandiAggiunti().constFind(cOpzione);
        if (aggiunto != ComandiAggiunti().constEnd())
            (*aggiunto)();
        else if (!ChiaveSottomenu(cOpzione))
            SegnalaNonDisponibile(cOpzione);
        return;
    }
    // This check guarantees that the Azioni entries called without tests below are non-empty.
    if (!ComandoDisponibile(*v, form)) {
        SegnalaNonDisponibile(cOpzione);
        return;
    }

    AzioniComandi& a = Azioni();
    switch (v->azione) {
    case A::Nessuna:
        break;
    case A::Form:
    case A::FormModale:
        // The global parameter must be set before the form opens so the form can read it. A row
        // without a parameter leaves any earlier value as it was.
        if (!v->cParametro.isEmpty())
            ImpostaParametro(v->cParametro, v->vValore);
        if (v->azione == A::Form)
            form.MostraForm(v->cDestinazione);
        else
            form.MostraFormModale(v->cDestinazione, true);
        break;
    case A::ChiudiAzienda:
        ChiudiAzienda();
        break;
    case A::RiapriRecente:
        RiapriRecente(cOpzione);
        break;
    case A::Esci:
        a.ChiudiProgramma();
        break;
    case A::Prospetti:
        // The form opens only when both the check of the tables and their creation succeed.
        if (a.VerificaGeneraProspetti(false) && a.CreaProspettiTripli())
            form.MostraForm(v->cDestinazione);
        break;
    case A::NotaIntegrativaGestione:
        a.ApriNotaIntegrativa();
        break;
    case A::Indirizzo:
        ApriDocumentoAvvisando(v->cDestinazione);
        break;
    case A::Guida:
    case A::Upgrade:
        Guida(*v);
        break;
    case A::Aggiornamento:
        Aggiornamento(*v, form);
        break;
    case A::Calcolatrice:
        Calcolatrice(cOpzione);
        break;
    case A::RipristinoCopia:
        a.RipristinaCopiaDiSicurezza();
        break;
    case A::ConfigurazioneRete:
        a.ConfiguraArchivi(false);
        break;
    case A::CreaStrutture:
        // The technical notes go into the NoteTecniche folder under the program path.
        a.CreaNoteTecniche(Percorso(pProgramma) + QStringLiteral("NoteTecniche/"));
        break;
    }
}

} // namespace qv
