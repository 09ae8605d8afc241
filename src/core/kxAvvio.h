#pragma once
// Start-up and orderly end of the program, without windows: the path table, the data folder
// (chosen through the data-folder dialog), the files the installer leaves beside the program,
// the program's archives, the shared connections, the company handed over on the command line
// and the company remembered from the previous run. What start-up needs of the windows is
// reached through FinestreAvvio.

#include <QString>
#include <functional>
#include <optional>

namespace qv {

// The file that marks a data folder.
inline const QString FILE_DATI_STUDIO = QStringLiteral("DatiStudio.MDB");
// Settings value holding the data folder.
inline const QString VALORE_ARCHIVI_PATH = QStringLiteral("ArchiviPath");
// The mark of a data folder whose structure is being built.
inline const QString FILE_STRUTTURA_IN_CORSO = QStringLiteral("StrutturaInCorso.Flag");
// Installer hand-over files of the program folder: "_" + name replaces name.
inline const QString FILE_TABELLE = QStringLiteral("Tabelle.mdb");

// The balance-sheet amounts must be saved when the balance-sheet form closes (set at start-up
// when the command line is not empty; read and cleared by that form).
bool& BilancioModificato();

// The command line after the program's name: the update check's environment when it is set,
// else the process's arguments joined by blanks.
QString RigaComando();
// The program folder, with its closing "/": the folder of the update check's executable when
// set, else the running executable's.
QString CartellaProgramma();

// ---- Data-folder dialog --------------------------------------------------------------------

enum ModalitaCartellaDati : int { mcSpostamento = 0, mcPrimoAvvio = 1, mcNonRaggiungibile = 2 };
// 1 with no previous folder, 2 when it holds no studio database, 0 otherwise.
int ModalitaCartellaDati(const QString& cPercorsoPrecedente);

struct SceltaCartella {
    bool lConfermato = false;
    QString cNuovoPercorso;        // the new data folder, ending in "/"
    bool lCreaStruttura = false;   // it holds no studio database: build one there
};

// The dialog that lets the user choose the data folder. The one installed by default has no
// window and answers "cancelled".
class SceltaCartellaDati {
public:
    virtual ~SceltaCartellaDati() = default;
    virtual SceltaCartella Scegli(int nModalita, const QString& cPercorsoPrecedente);
};
SceltaCartellaDati& SceltaCartellaDatiCorrente();
// nullptr restores the default one.
void ImpostaSceltaCartellaDati(SceltaCartellaDati* p);

// ---- Paths and data folder -----------------------------------------------------------------

// Stores cNuovo (when not empty) as the data folder and builds the path table from the
// settings. With an empty cNuovo and no usable data folder it asks for one (ConfiguraArchivi
// at first start). False when the program must end: no data folder was chosen, or the update
// check started the updater.
bool ImpostaPercorsi(const QString& cNuovo);

enum class EsitoConfigurazione {
    Continua,   // a new folder is in use, or the old one stays
    Termina     // the program must shut down (cancelled at first start, or the updater started)
};
// Lets the user choose or move the data folder; lPrimoAvvio is the start-up case. A folder
// without data gets the studio database and the demonstration company DEMO, catalogued; a
// build cut short is finished by the next start.
// After a move no company is in line.
EsitoConfigurazione ConfiguraArchivi(bool lPrimoAvvio);

// ---- Files of the program folder -----------------------------------------------------------

// Replaces cCartella/cNome with cCartella/"_"cNome when that file is there: the copy goes to a
// temporary name beside the target, which is then renamed over it. The underscore file is
// deleted only after the replacement succeeded; on any failure the target keeps its content
// and the underscore file stays for the next start. True when the file was replaced.
bool SostituisciFileInstallazione(const QString& cCartella, const QString& cNome);

// ---- Shared connections --------------------------------------------------------------------

// dbDatiStudio (the studio database of path 2, compacted at opening when due) and dbTabelle
// (the reference database of path 0); neither is created when missing. True when the studio
// database is open.
bool ApriArchiviComuni();
// Closes dbDatiStudio and dbTabelle, each when it is open, without compaction.
void ChiudiArchiviComuni();

// ---- Hand-over from the accounting program -------------------------------------------------

struct ConsegnaDitta {
    QString cCodice;     // trimmed, upper case
    QString cEsercizio;  // four digits, with an optional letter (upper case)
};
// The hand-over of the command line "<code>}{<year>": nothing when the line holds no "}", or
// when the code is not 1 to 16 letters, digits, "_" or "-", or the year is not four digits with
// an optional letter.
std::optional<ConsegnaDitta> LeggiConsegna(const QString& cRigaComando);

// Takes a company, or a year of a company, over from the accounting program's data. The
// default one has no such import: it answers false ("not available").
class PrelievoContabilita {
public:
    virtual ~PrelievoContabilita() = default;
    virtual bool PrelevaDitta(const ConsegnaDitta& consegna);
    virtual bool PrelevaEsercizio(const ConsegnaDitta& consegna);
};
PrelievoContabilita& PrelievoContabilitaCorrente();
// nullptr restores the default one.
void ImpostaPrelievoContabilita(PrelievoContabilita* p);

// Reads the hand-over of the command line: takes the company over when its folder is missing,
// else the year when its database is missing, then remembers code and year in the settings.
// True when a hand-over was taken; when taking it over failed the remembered company stays.
bool ImpostaDittaAvvio();

// ---- Start-up and shutdown -----------------------------------------------------------------

// What start-up asks of the windows.
class FinestreAvvio {
public:
    virtual ~FinestreAvvio() = default;
    // The main window shown and kept disabled; pending events let through.
    virtual void MostraPrincipale() {}
    // The what's-new page after an update (modal), when the program folder has it.
    virtual void MostraNovita() {}
    // The about box as a splash (non-modal); pending events let through.
    virtual void MostraSplash() {}
    virtual void AbilitaPrincipale(bool /*lAbilita*/) {}
    // Runs a command key through the dispatcher.
    virtual void EseguiOpzione(const QString& /*cOpzione*/) {}
};

enum class EsitoAvvio {
    Pronto,     // the main window is enabled
    Termina     // the program must shut down orderly and end
};

// Work that a run cut short left on disk, finished or undone at every start once the data
// folder is known; a subsystem adds its own when it registers.
void AggiungiRipresaAvvio(std::function<void()> f);

// Start-up after the single-instance check: installer files, data folder, program archives,
// update check, splash, shared databases, hand-over, the remembered company after an orderly
// previous end, the main window enabled and, after a hand-over, the balance-sheet form.
EsitoAvvio Avvio(FinestreAvvio& finestre);

// The data side of the orderly shutdown, once the forms are unloaded: closes the company
// (it stays remembered), the shared connections, and records the regular end.
void ChiusuraOrdinata();

} // namespace qv
