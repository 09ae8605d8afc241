#pragma once
// The explanatory notes of the company and year in line as one RTF document, assembled from the
// base texts of the notes sections (one RTF file per Macro row flagged FlagTestoBase, named after
// its code): the head of the first text included, the expanded bodies of all of them, "}".
// A section whose text is missing is not left out: it gets its title and its table.

#include <QList>
#include <QString>

namespace qv {

struct SezioneNota {
    long nID = 0;
    int nSequenza = 0;
    QString cCodice;
    QString cTitolo;
    bool lSpuntata = false;  // proposed: the section has content (see SezioniNotaIntegrativa)
};

// The notes document of the company in line.
QString FileNotaIntegrativa();
// The sections of the year's catalogue, in their order, each proposed when it has content: the
// balance sheet when it holds an amount, a register when it has rows, a table built from the
// balance when it has rows or the balance holds an amount under its code, the headcount table
// when it or the headcount schedule has figures, any other table when it has rows.
QList<SezioneNota> SezioniNotaIntegrativa();

// The notes tables of the sections cCodici made ready before the document is assembled, as the
// tables' editor does: when one of them is built from the balance and no such table has a row
// yet, the editor's question and the generation of them all; otherwise, when some of them no
// longer give what the balance gives now, those named and the offer to build them again
// (tables typed in are never touched); then the four-row and headcount tables completed.
// False after a message when a generation failed or a table could not be checked.
bool PreparaProspettiNota(const QStringList& cCodici);

// The tables built from the balance, among cCodici (empty: all of them), whose rows differ
// from the ones a generation would give now, worked out table by table without writing. A
// table with more accounts than rows it can hold is left out; any other failure throws
// ErroreDatabase with the table's title before its reason.
struct ProspettoDaAggiornare {
    long nID = 0;
    QString cCodice;
    QString cTitolo;
};
QList<ProspettoDaAggiornare> ProspettiDaAggiornare(const QStringList& cCodici = {});

// What an assembly did besides writing: the titles of the sections given a generated body
// (no base text), and of the sections whose table came out empty.
struct EsitoNotaIntegrativa {
    QStringList aSenzaTesto;
    QStringList aSenzaProspetto;
};
// The base text of a section: in the studio's folder (lStandard) or the year's, else the one
// the program ships.
QString FileTestoBaseRtf(const QString& cCodice, bool lStandard);

// The body given to a section without a base text: its title and its table.
QString CorpoSezioneGenerato(const QString& cCodice, const QString& cTitolo);

// Assembles the document from the sections cCodici (in that order) and writes it in place of
// the previous one only when the whole text is ready. A section without its base text gets
// the generated body. Throws ErroreDocumento with the message to show; the previous document
// is then untouched.
EsitoNotaIntegrativa CreaNotaIntegrativa(const QStringList& cCodici, bool lStandard);

} // namespace qv
