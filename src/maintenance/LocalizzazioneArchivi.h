#pragma once
// The checks of the data-folder dialog: where the data folder lies inside a chosen path, whether
// it holds existing data (the studio database) and whether the user may write there; the texts
// the dialog shows for each mode and verdict. Nothing here creates anything that lasts: the probe
// folders made to test writing are removed with every parent they needed.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace qv {

// The folder that holds every data folder, and the file that marks existing data.
inline const QString CARTELLA_ARCHIVI = QStringLiteral("ARCHIVI.KX");
inline const QString DATABASE_STUDIO = QStringLiteral("DatiStudio.MDB");
// The folder made and removed to test writing (a name no user folder carries).
inline const QString CARTELLA_PROVA_SCRITTURA = QStringLiteral("~KX-ProvaScrittura~");
// Title of the question that confirms the new folder.
inline const QString TITOLO_CONFERMA_PERCORSO = QStringLiteral("Percorso ARCHIVI.KX");
// Title of the folder picker.
inline const QString TITOLO_SFOGLIA = QStringLiteral("Selezionare la cartella destinazione");

// Modes of the dialog.
enum ModalitaLocalizzazione : uint8_t { mlSpostamento = 0, mlPrimoAvvio = 1, mlNonRaggiungibili = 2 };

// Verdict of a check of a chosen path.
enum EsitoPercorso : uint8_t { epNonValido = 0, epNuovaStruttura = 1, epDatiEsistenti = 2, epSenzaPermessi = 3 };

// "ARCHIVI.KX/" + "Quadrelvisto" + "/": what a plain folder needs to reach the data folder.
QString CodaArchivi();

// A chosen path cut into its parts. Searches ignore case; the parts keep the path's own text.
struct PartiPercorso {
    QString cPercorsoBase;     // before the first "/ARCHIVI.KX/"; the whole path without one
    QString cPercorsoArchivi;  // from the first "/ARCHIVI.KX/" to the end; empty without one
    QString cCodaDati;         // from the last "/ARCHIVI.KX/QUADRELVISTO/" to the end; empty without one
    QString cServer;           // "//" + server of a network path, else empty
};
PartiPercorso ScomponiPercorso(const QString& cPercorso);

// A check: the verdict and what must follow the path to reach the data folder.
struct VerificaArchivi {
    uint8_t nEsito = epNonValido;
    QString cSuffissoArchivi;
    PartiPercorso parti;
};
// Checks the chosen folder cPercorso (ending in "/"): the data folder is cPercorso followed by
// the suffix; cDatabase in it means existing data.
VerificaArchivi VerificaPercorso(const QString& cPercorso, const QString& cDatabase);

// True when a folder can be created in cCartella (which may not exist yet). The probe folder and
// every folder made on the way to it are removed again.
bool ProvaScrittura(const QString& cCartella);

// True when cCartella holds the file cDatabase (any letter case).
bool EsisteDatabase(const QString& cCartella, const QString& cDatabase);

// The mode for the data folder in use: 1 none, 2 one without cDatabase, 0 otherwise.
uint8_t ModalitaIniziale(const QString& cPercorsoPrecedente, const QString& cDatabase);

// The folder proposed on the first start: the user's home folder, with its closing "/".
QString CartellaPredefinita();

// The card's texts for a mode; nothing for a mode that does not exist.
struct TestiModalita {
    QString cTitolo;       // etcLabel(0)
    QString cSottotitolo;  // etcLabel(1)
    QString cIstruzione;   // etcLabel(2)
    QString cAvviso;       // etcLabel(3), shown only when lAvviso
    bool lAvviso = false;
};
std::optional<TestiModalita> TestiPerModalita(uint8_t nModalita, const QString& cServer);

// The verdict as the card shows it under the path (etcLabel(5)).
QString TestoEsitoPercorso(uint8_t nEsito, uint8_t nModalita);

// The message that refuses the confirmation of a path, empty when it is accepted.
QString MessaggioRifiutoPercorso(uint8_t nModalita, uint8_t nEsito);

// The new data folder is the one in use (compared without regard to case).
bool StessoPercorso(const QString& cNuovo, const QString& cPrecedente);
QString MessaggioNessunaModifica(const QString& cPercorsoPrecedente);
QString DomandaNuovoPercorso(const QString& cNuovoPercorso);

// The drive a path lies on: its type as the folder component names it ("Floppy drive",
// "Network drive", "Fixed drive"; empty when unknown) and its root folder, ending in "/".
struct InfoUnita {
    QString cTipo;
    QString cRadice;
};
InfoUnita InformazioniUnita(const QString& cPercorso);
// Replaces the drive lookup (tests); an empty function restores the system's.
using RilevaUnita = std::function<InfoUnita(const QString&)>;
void ImpostaRilevaUnita(RilevaUnita f);

// The folder the picker gave, as it goes into the path box: a closing "/" added, a folder on a
// floppy drive reduced to the drive's root. The empty text (a cancelled picker) stays empty.
QString PercorsoSelezionato(const QString& cScelto);

} // namespace qv
