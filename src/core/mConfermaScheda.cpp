/*
 * Keeps the schedule number last opened and its has-data flag as function-local statics shared by
 * the notes code. Reads and writes the confirmation marks in NIConferma through parameterised SQL
 * on the named connection. VerificaDatiScheda relies on NumeroSchedaAperta having been set first.
 */
#include "core/mConfermaScheda.h"

#include "core/kxDatabase.h"
#include "core/kxRighe.h"

namespace qv {

int& NumeroSchedaAperta()
{
    // A function-local static, so there is one value for the whole program, starting at 0.
    static int n = 0;
    return n;
}

bool& SchedaConDati()
{
    static bool l = false;
    return l;
}

bool SchedaHaDati(int nScheda, const QString& cConnessione)
{
    // The equity schedules keep the lines of the other items under the next (odd) number.
    int nSeconda = nScheda;
    if (nScheda == 60)
        nSeconda = 61;
    else if (nScheda == 62)
        nSeconda = 63;
    // EXISTS gives a single row holding 1 or 0. For other schedules nSeconda equals nScheda, so
    // the OR repeats the same test. ifnull makes a NULL text count as empty.
    const auto righe = LeggiRighe(cConnessione, QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM NIUfficiale WHERE (NumeroScheda = ?1 OR NumeroScheda = ?2) "
        "AND (Importo <> 0 OR ImportoPrec <> 0 OR ifnull(Stringa, '') <> ''))"), {nScheda, nSeconda});
    return !righe.isEmpty() && righe.first().value(0).toInt() != 0;
}

void VerificaDatiScheda(const QString& cConnessione)
{
    SchedaConDati() = SchedaHaDati(NumeroSchedaAperta(), cConnessione);
}

void ScriviConfermaNI(const QString& cTag, bool lConferma, const QString& cConnessione)
{
    Connessione& conn = colDatabase(cConnessione);
    // When the update changes no row, the tag has no row yet, and one is inserted.
    if (conn.Esegui(QStringLiteral("UPDATE NIConferma SET Conferma = ? WHERE TagTo = ?"), {lConferma, cTag}) == 0)
        conn.Esegui(QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) VALUES (?, ?)"), {cTag, lConferma});
}

void AggiungiConfermaNI(const QString& cTag, const QString& cConnessione)
{
    // ?1 appears twice, so the single bound value serves both places. Calling this twice for the
    // same tag still leaves one row.
    colDatabase(cConnessione).Esegui(QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) SELECT ?1, 0 "
                                                    "WHERE NOT EXISTS (SELECT 1 FROM NIConferma WHERE TagTo = ?1)"),
                                     {cTag});
}

bool ConfermaNI(const QString& cTag, const QString& cConnessione)
{
    // "AND Conferma" treats any non-zero stored value as confirmed.
    const auto righe = LeggiRighe(cConnessione, QStringLiteral("SELECT EXISTS (SELECT 1 FROM NIConferma WHERE TagTo = ?1 AND Conferma)"),
                                  {cTag});
    return !righe.isEmpty() && righe.first().value(0).toInt() != 0;
}

void AggiornaConfermaScheda(int nScheda, const QString& cTag, const QString& cConnessione)
{
    ScriviConfermaNI(cTag, SchedaHaDati(nScheda, cConnessione), cConnessione);
}

} // namespace qv
