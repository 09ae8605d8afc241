#pragma once
// The company's archive of documents: files copied into the attachments folder (path 10,
// shared by every year of the company) under a name of the user's choosing, listed with a
// note in the year's table DatiDittaDocumenti. A document is stored, renamed and deleted at
// once, record and file together.

#include <QDateTime>
#include <QList>
#include <QString>

namespace qv {

struct Documento {
    long nId = 0;
    QString cNomeFile;     // without extension
    QString cEstensione;   // with its dot; empty for a file without one
    QString cNote;
};

inline const QString MSG_FILE_ESISTENTE = QStringLiteral("File già esistente. Specificare un altro nome file.");
inline const QString MSG_NESSUN_FILE = QStringLiteral("Nessun file selezionato!");

// The documents of the year in line, by name.
QList<Documento> LeggiDocumenti();

// The extension of a chosen file (from the last "." of its name, the dot included), empty
// when the name has none; the proposed name is the rest.
QString EstensioneFile(const QString& cPercorso);
QString NomeSenzaEstensione(const QString& cPercorso);
// Most characters of an extension with its dot, as the table holds it.
inline constexpr int LUNGHEZZA_ESTENSIONE = 6;

// Characters a document name cannot hold.
bool CarattereVietato(QChar c);
// The refusal of a whole name (pasted or typed): separators, reserved characters, "." and
// "..". Empty when the name is acceptable.
QString VerificaNomeDocumento(const QString& cNome);

// A file of that name already lies in the attachments folder.
bool FileArchiviato(const QString& cCartella, const QString& cNome, const QString& cEstensione);

// Adds the document: copies cOrigine to cCartella (created when missing) as cNome plus
// cEstensione and stores its row, in one transaction on dbEsercizio. Refuses (throws) a name
// whose file is already in the folder. Returns the new Id. Throws with nothing left behind.
long AggiungiDocumento(const QString& cCartella, const QString& cOrigine, const QString& cNome,
                       const QString& cEstensione, const QString& cNote, const QDateTime& dAdesso);
// Changes name and note of document nId; the archived file follows the name. A new name whose
// file is already in the folder is refused. Throws with nothing changed.
void ModificaDocumento(const QString& cCartella, long nId, const QString& cVecchioNome, const QString& cNuovoNome,
                       const QString& cEstensione, const QString& cNote);
// Deletes document nId; its file goes only when no other year of the company lists it, and
// then the folder when it is left empty. Throws when the record cannot be deleted.
void EliminaDocumento(const QString& cCartella, long nId, const QString& cNome, const QString& cEstensione);

// Removes the file a new document was copied from (the user asked for it once the copy was
// stored); false when it could not be removed.
bool EliminaFileOriginale(const QString& cOrigine);

// The years of the company in line (other than the one in line) whose list holds that file.
QStringList AltriEserciziConDocumento(const QString& cNome, const QString& cEstensione);

} // namespace qv
