#pragma once
// The notes of an instance written into a year: the values of the notes (NIUfficiale), the
// tuples of the lists and registers, the non-distributable reserves amount, and the text
// blocks as paragraph texts.
//
// Same contract as BilancioDaIstanza.h: bound values on cConnessione, no transaction of their
// own, false with an Italian message for a value its column cannot take, ErroreDatabase for a
// database error. The paragraph files are not written here: they are handed back, to be
// written once the caller has committed the import.

#include "xbrl/LetturaXbrl.h"

#include <QList>
#include <QString>

namespace qv {

// The progress line for an instance whose taxonomy carries no notes.
inline const QString cNotaNonDisponibile = QStringLiteral("Nota integrativa non disponibile per questa Tassonomia");

struct ParagrafoImportato {
    QString cTag;     // the catalogue's TagTo: the file is cTag + ".txt"
    QString cTesto;   // plain text, lines ended by CR LF; blank: the file is removed
};

struct NotaImportata {
    bool lDisponibile = false;           // the taxonomy version carries the notes
    QList<ParagrafoImportato> paragrafi;  // in document order, one per tag (the last block wins)
};

// Walks the facts in document order against the year's tag catalogue (TagNI: the text blocks,
// and the values of the notes that are not balance values): a text block becomes a paragraph
// (confirmed in NIConferma when it has text, so the next instance carries it again), a value a
// row of NIUfficiale (fixed-asset lines under schedules 50 and 51, strings whatever their
// period, numbers of the current or previous period only); then every tuple, and the
// non-distributable amount (the current period's fact, else the last one); the fragments of
// the registers of holdings and of shareholder loans in Macro are rendered again from the rows
// the year now holds. Instances of a
// taxonomy without notes (before 2014-11-17) import nothing and leave lDisponibile false.
bool ImportaNotaIntegrativa(const IstanzaLetta& istanza, const QString& cConnessione, NotaImportata* pNota,
                            QString* pErrore = nullptr);

// Writes one value into the user's NIUfficiale row of cTagTo (added when missing with both
// amounts 0 and an empty string), and its schedule number. Kinds: 0 the string (decoded),
// 1 the current amount, 2 the previous amount, 3 and 4 the same as percentages of a ratio.
bool ScriviValoreNI(const QString& cConnessione, const QString& cTagTo, const QString& cValore, int nTipoValore,
                    int nNumeroScheda, QString* pErrore = nullptr);

// The paragraph text of a text block: decoded, its HTML paragraphs and line breaks as lines,
// other markup dropped, no empty lines.
QString TestoParagrafoDaBlocco(const QString& cValore);

// Writes the paragraphs into cCartella (a blank text removes the tag's file). Throws
// std::runtime_error when a file cannot be written.
void ScriviParagrafiImportati(const NotaImportata& nota, const QString& cCartella);

} // namespace qv
