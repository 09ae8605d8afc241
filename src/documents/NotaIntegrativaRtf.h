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
    bool lSpuntata = false;  // proposed: the section has rows, "Bilancio" excepted
};

// The notes document of the company in line.
QString FileNotaIntegrativa();
// The sections of the year's catalogue, in their order.
QList<SezioneNota> SezioniNotaIntegrativa();
// The base text of a section: in the studio's folder (lStandard) or the year's, else the one
// the program ships.
QString FileTestoBaseRtf(const QString& cCodice, bool lStandard);

// The body given to a section without a base text: its title and its table.
QString CorpoSezioneGenerato(const QString& cCodice, const QString& cTitolo);

// Assembles the document from the sections cCodici (in that order) and writes it in place of
// the previous one only when the whole text is ready. A section without its base text gets
// the generated body; the titles of those sections are returned. Throws ErroreDocumento with
// the message to show; the previous document is then untouched.
QStringList CreaNotaIntegrativa(const QStringList& cCodici, bool lStandard);

} // namespace qv
