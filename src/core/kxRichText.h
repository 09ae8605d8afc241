#pragma once
// Pieces of RTF text: table rows, paragraph ends, bold switches, the head and end of a
// document, the skeleton of a new document and the body of an existing one.

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// Marks where the head of a document ends and its body begins.
inline const QString cMarcatoreInizioDocumento = QStringLiteral("[@INIZIODOCUMENTO]");

// Arrays are used from index 1 to their last index; index 0 is ignored. Widths are in
// millimetres, at least 10 (a smaller width is raised to 10 in the caller's array).
// nAllineamentoRiga: 0 centred, 1 right, 2 left, anything else no row alignment.
// When aTesti has as many entries as aLarghezze, the data row of those texts follows. The
// cells keep their text about 2 mm from their borders.
QString RtfDefinisciRiga(QList<qint32>& aLarghezze, const QStringList& aTesti,
                         const QStringList& aAllineamenti, bool lBordi, qint32 nAllineamentoRiga);

// One data row. Each cell is its alignment word, a blank and its text without leading and
// trailing blanks. Cell texts are escaped (see RtfTesto), except the bold switches of
// RtfGrassetto and an indent of RtfRientro at the start of the cell, which pass through as
// control words.
QString RtfRigaDati(const QStringList& aTesti, const QStringList& aAllineamenti);

QString RtfCentrato();
QString RtfASinistra();
QString RtfADestra();
QString RtfFineParagrafo(bool lPar);
QString RtfGrassetto(qint32 nGrassetto);
// Left indent of the paragraph, in twips (a negative value as 0).
QString RtfRientro(qint32 nTwips);

// Head of a document with a centred title header and an empty footer, and the marker line
// when lMarcatore is set.
QString RtfInizioDocumento(const QString& cTitolo, bool lMarcatore);
QString RtfFineDocumento();
// A whole document around a fragment of tables, on A4 with margins of 2 cm: for previews.
QString RtfDocumentoA4(const QString& cFrammento);

// Writes the skeleton of a new document to cFile (replaced when it exists). False when the
// file cannot be written.
bool CreaDocumentoRtf(const QString& cFile, const QString& cTitolo);

// The body of a document: from just after the brace group that closes, at the outer level,
// before the last marker, up to (not including) the final "}". nInizio and nFine get the
// positions (from 1) of the body's first character and of the final "}". When the text has no
// marker, or no such group before it, the result is empty and nInizio and nFine are 0.
QString EstraiCorpoRtf(const QString& cTesto, qint32& nInizio, qint32& nFine);

// The text escaped for RTF: "\", "{" and "}" preceded by a backslash, characters of
// Windows-1252 above 127 as \'hh, any other character above 127 as \uN? (each half of a
// surrogate pair on its own, as RTF wants).
QString RtfTesto(const QString& cTesto);

} // namespace qv
