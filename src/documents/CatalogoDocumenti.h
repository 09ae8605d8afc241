#pragma once
// The two catalogues of RTF documents (table CatalogoDocumenti): the standard documents of the
// studio (Catalogo of the documents folder, connection dbDocumenti) and the documents made for
// the year in line (the year database, connection dbEsercizio). A row's file is its folder, the
// title reduced to letters and digits, ".rtf"; the row and its file change together.

#include "core/kxNomiDatabase.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qv {

struct CatalogoDocumento {
    QString cConnessione;
    QString cCartella;        // ends in "/"
    QString cDomandaElimina;  // the delete question, before the row's number and title
};

// Standard documents: dbDocumenti on the documents folder; processed: dbEsercizio on the year's
// documents folder (created when missing). Each first completes what a save cut short left.
CatalogoDocumento CatalogoStandard();
CatalogoDocumento CatalogoElaborati();
// A new row's file waits under a name of its own until the row is committed: a waiting file
// whose row is there takes its name, any other is removed. Needs the catalogue's connection open
// (nothing done otherwise).
void CompletaFileInSospeso(const CatalogoDocumento& cat);

struct DocumentoCatalogo {
    long nID = 0;
    int nNumeroOrdine = 0;
    QString cTitolo;  // as typed
    QString cNote;
};

// A failure of a catalogue operation, with its Italian message; the catalogue and the files are
// as they were before the operation.
class ErroreDocumento : public std::runtime_error {
public:
    explicit ErroreDocumento(const QString& cMessaggio) : std::runtime_error(cMessaggio.toStdString()), m_c(cMessaggio) {}
    const QString& Messaggio() const { return m_c; }

private:
    QString m_c;
};

// The file name of a title, without folder and extension.
QString NomeFileDocumento(const QString& cTitolo);
// The existing file of that name in cCartella, whatever the case of its letters; empty when none.
QString TrovaFileDocumento(const QString& cCartella, const QString& cNome);
// Where the file of the name lives: the existing one, else the canonical name.
QString PercorsoDocumento(const QString& cCartella, const QString& cNome);

// The title rules of a catalogue card, first failing rule's message (empty: valid). cNomeCaricato
// is the file name of the row in the card ("" for a new row).
QString VerificaTitoloDocumento(const QString& cCartella, const QString& cTitolo, const QString& cNomeCaricato);
// The same rules for a new processed document, with the wizard's texts: the message of the last
// failing rule.
QString VerificaTitoloNuovoDocumento(const QString& cCartella, const QString& cTitolo);

// The row of the catalogue with that order number, other than nEscluso.
std::optional<long> RigaConNumero(const CatalogoDocumento& cat, int nNumero, long nEscluso = 0);
// The highest order number plus 1 (1 in an empty catalogue). Throws ErroreDocumento when the
// number would not fit the column.
int ProssimoNumeroOrdine(const CatalogoDocumento& cat);
// The row nID; throws ErroreDocumento when it is no longer there.
DocumentoCatalogo LeggiDocumento(const CatalogoDocumento& cat, long nID);

// Stores the card: a new row (nID 0, which receives the new ID) or a change. A retitled row's
// file is renamed when it exists; a new row with pNuovoFile gets that file when none is there.
// On any failure nothing changes (row, renamed or created file) and ErroreDocumento says why.
void SalvaDocumento(const CatalogoDocumento& cat, DocumentoCatalogo& d, const QString& cNomeCaricato,
                    const QByteArray* pNuovoFile = nullptr);
// Deletes the row, then its file. Throws ErroreDocumento when the row could not be deleted; a
// file that could not be removed afterwards is reported in the result (empty when all went well).
QString EliminaDocumento(const CatalogoDocumento& cat, long nID);

// The skeleton of a new standard document.
QByteArray ScheletroDocumento();
// The macro test sheet: every macro of the year's Macro table with an internal code other than
// "CEE_", then the three sample balance lines. Needs the year database open as dbEsercizio.
QByteArray FoglioProvaMacro();
// The note that asks for the test sheet in place of the skeleton.
inline const QString NOTA_FOGLIO_PROVA = QStringLiteral("@@@");

// Fills an empty standard catalogue with the documents the program ships (folder
// DocumentiStandard of the program folder, listed in its Elenco.txt); files already in the
// documents folder are kept. Returns how many rows were added.
int InstallaDocumentiStandard();

// Reads an RTF file as bytes, one character per byte. Throws ErroreDocumento.
QString LeggiFileRtf(const QString& cFile);
// Writes the text, one byte per character, through a temporary file renamed over the target.
// Throws ErroreDocumento (the previous file is untouched).
void ScriviFileRtf(const QString& cFile, const QString& cTesto);

// A new processed document of the year: the standard document cTitoloBase (empty: an empty
// document) with its macros expanded, numbered after the last one, stored as a row and a file.
// The row is committed before the function returns; on any failure neither the row nor the file
// remain and ErroreDocumento says why. Returns the document's text.
QString CreaDocumentoElaborato(const QString& cTitolo, const QString& cNote, const QString& cTitoloBase);

} // namespace qv
