#pragma once
// The command keys and what each one does, as one table, and the dispatcher's decisions.
// No widgets here: forms are shown through GestoreForm, which the shell's form registry
// provides; the actions of parts built elsewhere are reached through AzioniComandi.

#include "core/mDittaInLinea.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qv {

enum class AzioneComando {
    Nessuna,                 // does nothing
    Form,                    // shows cDestinazione non-modally, cParametro set first when given
    FormModale,              // shows cDestinazione modally, owned by the main window
    ChiudiAzienda,           // asks, then closes the company in line and forgets it
    RiapriRecente,           // reopens the recent company of the key's last digit
    Esci,                    // orderly shutdown
    Prospetti,               // checks the notes tables, then shows cDestinazione
    NotaIntegrativaGestione, // opens the notes document
    Indirizzo,               // opens the address cDestinazione with its program
    Guida,                   // shows the help topic cDestinazione
    Upgrade,                 // shows the help topic cDestinazione, then clears the topic
    Aggiornamento,           // update warning cDestinazione, then the manual update
    Calcolatrice,            // starts the calculator
    RipristinoCopia,         // restore from a backup
    ConfigurazioneRete,      // moves the data folder
    CreaStrutture            // writes the technical notes pages
};

struct VoceComando {
    VoceComando(QString key, bool ditta, AzioneComando a, QString destinazione = {}, QString parametro = {},
                QVariant valore = {})
        : cKey(std::move(key)), lDitta(ditta), azione(a), cDestinazione(std::move(destinazione)),
          cParametro(std::move(parametro)), vValore(std::move(valore))
    {
    }

    QString cKey;
    bool lDitta = false;      // the main window enables it only with a company in line
    AzioneComando azione = AzioneComando::Nessuna;
    QString cDestinazione;    // the form, the address or the help topic
    QString cParametro;       // global parameter set just before the form is shown
    QVariant vValore;
};

// Every key the dispatcher knows, one row each.
const QList<VoceComando>& TabellaComandi();
// The row of the key (compared exactly, case included), or nullptr.
const VoceComando* CercaComando(const QString& cOpzione);
// Keys of submenus: they do nothing.
bool ChiaveSottomenu(const QString& cOpzione);

inline const QString MESSAGGIO_NON_DISPONIBILE = QStringLiteral("Opzione non disponibile in questa versione!");

// Addresses opened by the web keys.
inline const QString INDIRIZZO_VALIDAZIONE = QStringLiteral("https://validazione.registroimprese.example/");
inline const QString INDIRIZZO_PRINCIPI_CONTABILI = QStringLiteral("https://www.quorvel.example/principi-contabili/");

// The company and year of a recent-companies entry ("ABC/2015A - Alfa"); nothing when the
// entry lacks "/" or " - ".
struct VoceRecente {
    QString cDittaCodice;
    QString cEsercizioCodice;
};
std::optional<VoceRecente> LeggiVoceRecente(const QString& cVoce);

// The question asked before closing the company in line.
QString MessaggioChiudiAzienda(const DittaInLineaRecord& ditta);

// The calculator: the first of the known calculator programs found in cCartellaSistema, then
// in the folders of cPath (separated by ":"); empty when none is there.
QStringList ProgrammiCalcolatrice();
QString CercaCalcolatrice(const QString& cCartellaSistema, const QString& cPath);

// The program's context help (created at start-up).
class GuidaContestuale {
public:
    virtual ~GuidaContestuale() = default;
    virtual void Attiva(bool lAttiva) = 0;
    virtual void ImpostaArgomento(const QString& cArgomento) = 0;
    virtual void Mostra() = 0;
};

// What the dispatcher runs of the parts built elsewhere. An empty entry is an action this
// build does not have: its key is reported as not available.
struct AzioniComandi {
    std::function<void(bool lDimentica)> ChiudiDittaInLinea;
    std::function<void(const QString& cDitta, const QString& cEsercizio)> ImpostaDittaInLinea;
    std::function<bool(bool lMessaggi)> CaricaDittaInLinea;
    std::function<void()> ChiudiProgramma;
    std::function<void(bool lPrimoAvvio)> ConfiguraArchivi;
    std::function<bool(bool lNonChiedere)> VerificaGeneraProspetti;
    // False when the tables could not be created (said to the user): the editor does not open.
    std::function<bool()> CreaProspettiTripli;
    std::function<void()> ApriNotaIntegrativa;
    std::function<void()> RipristinaCopiaDiSicurezza;
    std::function<void(const QString& cCartella)> CreaNoteTecniche;
    std::function<bool(const QString& cSuffisso)> AggiornaProgramma;
    // Starts a program without waiting; true when it started.
    std::function<bool(const QString& cProgramma)> AvviaProgramma;
    GuidaContestuale* Guida = nullptr;
};
AzioniComandi& Azioni();

// The user confirmed a manual update (set by the update warning form).
bool& AggiornamentoConfermato();

// The forms, by name.
class GestoreForm {
public:
    virtual ~GestoreForm() = default;
    virtual bool FormDisponibile(const QString& cForm) const = 0;
    // Non-modal, single instance: a loaded form comes to the front.
    virtual void MostraForm(const QString& cForm) = 0;
    // Modal; the form is unloaded when it closes.
    virtual void MostraFormModale(const QString& cForm, bool lConPrincipale) = 0;
};

// Keys outside the table (developer tools); a key of the table keeps its own action.
void RegistraComando(const QString& cOpzione, std::function<void()> azione);

// The key does something in this build: its form is registered, the actions it needs are
// installed. A key that does not answers "Opzione non disponibile in questa versione!".
bool ComandoDisponibile(const VoceComando& v, const GestoreForm& form);

// Runs the command cOpzione.
void EseguiComando(const QString& cOpzione, GestoreForm& form);

// "Opzione non disponibile in questa versione!" with the key as title; the main window is
// enabled again.
void SegnalaNonDisponibile(const QString& cOpzione);

} // namespace qv
