#pragma once
// The notes values the generation computes itself and stores in NIUfficiale as automatic rows
// (Automatico = 1): the totals of the notes tables, the due-date splits, the equity figures
// and the movements of the equity lines left without one. A row typed by the user is never
// changed nor deleted: the automatic row of a tag stands beside it and is preferred when the
// facts are written. A total that sums no row is not stored when a typed or imported row holds
// an amount for its tag: that row's value is written.

#include "core/kxNomiDatabase.h"
#include "core/Importo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <optional>

namespace qv {

// Stores an automatic row of cTag under nScheda (Null when empty): the automatic row with that
// tag and schedule is reused, else a row is added. An empty optional leaves the column Null.
void MemorizzaAutomatico(const QString& db, const QString& cTag, std::optional<int> nScheda,
                         std::optional<Importo> importo, std::optional<Importo> importoPrec);

// The automatic totals, run in their fixed order (72 rows). Throws ErroreDatabase.
void CalcolaTotaliAutomatici(const QString& db = DB_ESERCIZIO);

// For each equity line whose balance amount changed and that has no movement typed by the
// user, the change as an automatic increase or decrease; then the confirmation mark of the
// equity movements table. Throws ErroreDatabase.
void CalcolaMatricePatrimonioNetto(const QString& db = DB_ESERCIZIO);

// For the balance lines the notes report with a movement, the change of the year (current
// minus previous, empty when either is) under every amount tag of the line's catalogue rows of
// the layout whose name holds "VariazioniEsercizio" or "VariazioneEsercizio"; six lines also
// store a fixed tag. Throws ErroreDatabase.
void CalcolaVariazioniBilancio(const QString& db, bool lAbbreviato);

// What a rebuild writes, in a form to compare: every column but the Id of the automatic rows in
// their order, and the confirmation mark of the equity movements table. Throws ErroreDatabase.
QList<QVariantList> ValoriAutomaticiScritti(const QString& db = DB_ESERCIZIO);

// The schedule number under which the generation keeps cTag (catalogue code cCodice) when it
// computes it: a total its number (0 for the due-date splits), a change of a balance line 0;
// nothing for a value the generation never computes. An import keeps such a value there, so
// that no schedule counts it as one of its own.
std::optional<int> SchedaValoreAutomatico(const QString& cTag, const QString& cCodice);

// Deletes every automatic row, then stores the changes of the balance lines, the matrix and
// the totals. The caller holds the transaction. Throws ErroreDatabase.
void CalcolaValoriAutomatici(const QString& db = DB_ESERCIZIO, bool lAbbreviato = false);

} // namespace qv
