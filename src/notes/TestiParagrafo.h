#pragma once
// The paragraph texts of the notes: one UTF-8 file per tag (the tag followed by ".txt"),
// written with the byte-order mark, and the three ways an editor takes a ready text (the
// user's base text, the program's base text, the company's text of the previous year).

#include <QString>

namespace qv {

// True when the first 250 characters hold no digit 0-9 and no letter A-Z (upper or lower
// case): such a text is never stored.
bool TestoVuoto(const QString& cTesto);

// Replaces the file by the text: the byte-order mark and the text in UTF-8, written to a
// temporary file of the same folder that then takes the old one's place, so a failed write
// leaves the old text as it was. An empty text removes the file instead. Throws
// std::runtime_error (with the reason in Italian) when the file cannot be written or removed.
void ScriviFileUtf8(const QString& cFile, const QString& cTesto);

// The whole text of the file decoded as UTF-8 (a leading byte-order mark dropped; invalid bytes
// become U+FFFD). Unless lSenzaControllo, the file is first looked up (name without regard to
// case, hidden files excluded) and a missing one gives the empty text. Throws
// std::runtime_error when the file cannot be read.
QString LeggiFileUtf8(const QString& cFile, bool lSenzaControllo = false);

// The base texts shipped with the program: the folder "NIProgramma" of the program folder.
QString CartellaTestiBaseProgramma();
// Copies the program's base texts into cCartella (created when missing), overwriting files of
// the same name. False when the program has none.
bool EstraiTestiBaseProgramma(const QString& cCartella);

// The take operations. Each replaces cTesto by the text read (a whole replacement) and then
// says so, or leaves cTesto alone and says why; true when cTesto was replaced. cFile is the
// tag followed by ".txt".
// From the user's base texts (path 12).
bool PrelevaTestoBaseUtente(QString& cTesto, const QString& cFile);
// From the program's base texts, copied afresh into their work folder (path 14).
bool PrelevaTestoBaseProgramma(QString& cTesto, const QString& cFile);
// From the paragraphs of the previous year of the company in line: the year of ElencoEsercizi
// (connection dbDatiGenerali) that ends the day before the year in line begins.
bool PrelevaTestoBaseAnnoPrecedente(QString& cTesto, const QString& cFile);

// The file name of the year's paragraph of cTag: the tag as the year's TagNI spells it, else
// the tag itself, followed by ".txt".
QString FileParagrafo(const QString& cTag);
// Cleans cTesto (PulisciTesto) and stores it as the year's paragraph cFile (path 13); a text
// without letters or digits removes the file. True when a text was stored. Throws
// std::runtime_error when the file cannot be written.
bool SalvaParagrafo(const QString& cFile, QString& cTesto);
// The same for the user's base texts: the tag as the reference catalogue _TagNI spells it, and
// the base-text folder (path 12).
QString FileTestoBase(const QString& cTag);
bool SalvaTestoBase(const QString& cFile, QString& cTesto);
// The user's base text of the year's catalogue row nId (TagNI of dbEsercizio): its file name
// ("<tag>.txt", empty when the row has no tag) and its path in the base-text folder (path 12).
struct TestoBaseRiga {
    QString cNomeFile;
    QString cPercorso;
};
TestoBaseRiga TestoBaseDellaRiga(long nId);
// Writes the user's base text as typed (the folder made when missing). Throws
// std::runtime_error when the file cannot be written.
void ScriviTestoBaseUtente(const QString& cPercorso, const QString& cTesto);

// The paragraph folder of the year before the year in line (path 4, company, "Documenti",
// that year's code, "NI/"); empty when there is no such year.
QString CartellaParagrafiAnnoPrecedente();

} // namespace qv
