#pragma once
// The notes values the movement and line schedules read and write in NIUfficiale: one row per
// tag. The schedules see the user's rows only: rows that the instance generation writes for
// itself (Automatico) are its own, and a save never turns one of them into a typed value.

#include "core/Importo.h"
#include "core/kxNomiDatabase.h"

#include <QString>
#include <optional>

namespace qv {

struct ValoreNotaMovimenti {
    Importo importo;
    Importo importoPrec;
    QString cStringa;
};

// The first typed row of the tag (lowest ID), whatever its schedule number; nothing for an
// empty tag or a tag without a row. Throws ErroreDatabase.
std::optional<ValoreNotaMovimenti> LeggiValoreMovimenti(const QString& cTag, const QString& cConnessione = DB_ESERCIZIO);

// What a save writes for one tag: the schedule number always, each column only when set.
struct ScritturaNotaMovimenti {
    QString cTag;
    int nScheda = 0;
    std::optional<Importo> importo;
    std::optional<Importo> importoPrec;
    std::optional<QString> cStringa;
};

// Updates the first typed row of the tag or adds one; runs inside the caller's transaction.
// Throws ErroreDatabase.
void ScriviValoreMovimenti(const ScritturaNotaMovimenti& s, const QString& cConnessione = DB_ESERCIZIO);

// The non-distributable quota of an equity item, kept under its balance-sheet tag.
std::optional<Importo> LeggiQuotaNonDistribuibile(const QString& cTagBilancio, const QString& cConnessione = DB_ESERCIZIO);
// Stores it (0 removes the row); inside the caller's transaction. Throws ErroreDatabase.
void ScriviQuotaNonDistribuibile(const QString& cTagBilancio, int nScheda, Importo quota,
                                 const QString& cConnessione = DB_ESERCIZIO);

} // namespace qv
