#pragma once
// Backup sets and their restore. A backup stages every file of the chosen companies and of the
// standard documents in the temporary folder under a flat entry name that says where the file
// belongs ({DITTA}{C}..., {DOCUMENTI}...), databases as consistent compacted copies, and packs
// them into <folder>/Quadrelvisto.KXB, one group per company and one for the documents.
// A restore extracts the chosen groups into a work folder, checks them, rebuilds each item
// beside its place and only then swaps it in, keeping the previous one as <code>.BAK or DOC.BAK.

#include "platform/ArchivioCopie.h"

#include <QList>
#include <QString>
#include <functional>

namespace qv {

inline const QString CHIAVE_ARCHIVIO_COPIE = QStringLiteral("Quadrelvisto");
inline const QString MSG_COPIA_INTERROTTA = QStringLiteral("Copia di sicurezza interrotta!");
inline const QString MSG_RIPRISTINO_INTERROTTO = QStringLiteral("Ripristino copie interrotto!");

// One row of the company list as the backup reads it.
struct RigaElencoAziende {
    bool lSpuntata = false;
    QString cCodice;  // as listed (trimmed)
    QString cNome;
};

// Results of CopiaFileBackup.
enum EsitoCopiaFile : int { ecCopiato = 1, ecInterrotto = 3, ecIgnorato = 5 };

// The code as it appears in entry names: upper case, letters A-Z and digits only.
QString CodiceVoce(const QString& cCodice);

// Makes the set and packs it into cDestinazione. True when the archive was written; false when
// the user interrupted or a failure ended the backup (after the message saying so).
bool EseguiCopiaDiSicurezza(const QString& cTitolo, const QString& cDestinazione, const QString& cNote,
                            bool lAzienda, bool lDocumenti, const QList<RigaElencoAziende>& elenco);

// Copies one file into the staging area (a database as a consistent copy, never a raw copy
// of a file that may be in the middle of a write), keeping its file date; on failure asks
// Retry, Ignore or Abort. cTipo: "Azienda", "DocumentiEsercizio", "NIEsercizio", "Documenti".
int CopiaFileBackup(const QString& cTipo, const QString& cAzienda, const QString& cOrigine,
                    const QString& cDestinazione);

// Restores companies and standard documents from a set the user picks.
void RipristinaCopiaDiSicurezza();

// The record of a restore under way, in the data folder: the work folders and the items being
// swapped. It is there only while a restore runs.
inline const QString FILE_RIPRISTINO_IN_CORSO = QStringLiteral("RipristinoInCorso.txt");
// After a run cut short during a restore (called at start): an item whose folder is missing
// gets its previous folder back from <name>.BAK, an item already swapped in is registered in
// the company list, and the rebuilt "__" folders and the work folder are removed.
void RiprendiRipristinoInterrotto();

// The restore's picker: the set, then its groups.
class SceltaRipristino {
public:
    virtual ~SceltaRipristino() = default;
    // The archive to restore from; empty when the user cancels.
    virtual QString ScegliArchivio() = 0;
    // The groups to restore, as indices into contenuto.gruppi; empty when the user cancels.
    // lPresenti[i] tells that group i would replace data that are there now.
    virtual QList<int> ScegliGruppi(const QString& cArchivio, const ContenutoArchivio& contenuto,
                                    const QList<bool>& lPresenti) = 0;
};
// Installs the picker (not owned); nullptr: none, and every restore counts as cancelled.
void ImpostaSceltaRipristino(SceltaRipristino* scelta);

// File operations that can be made to fail, to try the failure paths.
enum class OperazioneCopia { Copia, Estrazione, Rinomina };
// Returns true to make the operation on cPercorso fail. Empty: nothing fails. Installed as the
// data folder's check point (steps "Copie.<operation>:<path>").
using GuastoCopie = std::function<bool(OperazioneCopia operazione, const QString& cPercorso)>;
void ImpostaGuastoCopie(GuastoCopie guasto);

// The wizard's rules that need no window.

// The note proposed on the note step: a line per ticked company (when lAzienda), then
// "Documenti standard" (when lDocumenti), cut to nMassimoNota characters.
inline constexpr int nMassimoNota = 256;
QString NotaPredefinita(const QList<RigaElencoAziende>& elenco, bool lAzienda, bool lDocumenti);
// The company list for the companies step: ElencoAziende by code, the company in line ticked.
QList<RigaElencoAziende> LeggiElencoAziende(const QString& cDittaInLinea);
// The step after and before n; the companies step (2) is skipped without lAzienda.
int PassaggioSuccessivo(int n, bool lAzienda);
int PassaggioPrecedente(int n, bool lAzienda);
// Checks the destination on its step (trimmed in place); a missing folder may be created after
// asking. False (after its message) when the wizard must stay on the step.
bool VerificaDestinazione(QString& cDestinazione);

} // namespace qv
