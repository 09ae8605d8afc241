#pragma once
// What a sibling program's year archive brings into this program. The archive is read in one
// step (LeggiArchivio: the only place that reads its tables); the readers below turn what was
// read into the imported accounts, which the accounts' writer stores.

#include "balance/BilancioImportato.h"
#include "imports/ArchivioEsterno.h"
#include "imports/ContiImportati.h"
#include "notes/schedules/SchedeImportate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// One table as read: its fields and its rows.
struct TabellaLetta {
    QStringList campi;
    QList<QVariantList> righe;
};

// What the take-overs read of an archive.
struct ArchivioLetto {
    QList<QVariantList> bilancio;                  // codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente
    std::optional<QList<QVariantList>> movimenti;  // NiXBRL: CodiceCee, Tipo, Importo; none without the table
    QHash<QString, TabellaLetta> tabelle;          // the company tables asked, those the archive has
};

// Reads the balance, the notes movements (with lMovimenti) and the tables asked (the fields
// cCampi of each, or all its fields when none are given). Throws ErroreDatabase.
ArchivioLetto LeggiArchivio(const ArchivioEsterno& origine, bool lMovimenti,
                            const QList<std::pair<QString, QStringList>>& tabelle = {});

// Which amounts of the source rows go where.
enum class ColonneImportate {
    Attuale,              // current amount into the current column
    Entrambe,             // current into current, previous into previous
    PrecedenteDaAttuale   // the source's current amount into the previous column
};

// The source's balance rows as amounts of their codes (Null as 0); codes the source lacks stay
// as they are. With lSegno the current amounts are multiplied by the Segno of the code's chart
// line (the accounting program keeps them unsigned); a code the chart lacks is left to the
// writer, which tells it.
void BilancioDaArchivio(const ArchivioLetto& a, ColonneImportate colonne, bool lSegno, const PianoConti& piano,
                        BilancioImportato& b);

// The notes movements of the source (NiXBRL) as values of the notes, taken over: the rows an
// earlier take-over left go first; each movement goes, under its schedule, to the first tag (by
// name) of its code whose name holds the text of its kind. Kinds other than 0, 1, 2 and 4, and
// movements without a tag, are skipped. A source without NiXBRL only removes.
void NoteDaArchivio(const ArchivioLetto& a, const QList<VoceCatalogoNI>& catalogo, const SchedeDeiValori& schede,
                    NoteImportate& n);

// The rows read of cTabella (only the first with lPrimaSola), replacing the table's rows.
TabellaImportata TabellaDaArchivio(const ArchivioLetto& a, const QString& cTabella, bool lPrimaSola = false);

} // namespace qv
