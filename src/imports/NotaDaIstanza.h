#pragma once
// The notes of an instance read into the imported accounts: the values of the notes, each
// with the schedule number its schedule keeps it under, the tuples of the lists and
// registers, the non-distributable reserves amount, the coordinating entity's dates and the
// text blocks as paragraph texts. Nothing is written here; a value its column cannot take
// throws ErroreValoreXbrl.

#include "imports/ContiImportati.h"
#include "notes/schedules/SchedeImportate.h"
#include "xbrl/LetturaXbrl.h"

#include <QList>
#include <QString>

namespace qv {

// The progress line for an instance whose taxonomy carries no notes.
inline const QString cNotaNonDisponibile = QStringLiteral("Nota integrativa non disponibile per questa Tassonomia");

// Whether the taxonomy version of the instance carries the notes (2014-11-17 and later).
bool NotaDisponibile(const IstanzaLetta& istanza);

// What the notes are read against: the target year's tag catalogue and the numbers of its
// schedules.
struct RiferimentiNota {
    QList<VoceCatalogoNI> catalogo;
    SchedeDeiValori schede;
};

// Walks the facts in document order against the catalogue (the text blocks, and the values of
// the notes that are not balance values): a text block becomes a paragraph (the last block of
// a tag wins), a value one of NIUfficiale under its schedule (strings whatever their period,
// numbers of the current or previous period only; a value the generation computes under the
// number it keeps it); then every tuple, the coordinating entity's dates and the
// non-distributable amount (the current period's fact, else the last one). An instance of a
// taxonomy without notes brings nothing and leaves n.lComplete false.
void LeggiNotaIstanza(const IstanzaLetta& istanza, const RiferimentiNota& rif, NoteImportate& n);

// The paragraph text of a text block: decoded, its HTML paragraphs and line breaks as lines,
// other markup dropped, no empty lines.
QString TestoParagrafoDaBlocco(const QString& cValore);

} // namespace qv
