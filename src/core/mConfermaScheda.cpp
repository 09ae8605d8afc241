#include "core/mConfermaScheda.h"

#include "core/kxDatabase.h"
#include "core/schema/SqliteStrutture.h"

namespace qv {

void AggiornaConfermaScheda(int nScheda, const QString& cTag, const QString& cConnessione)
{
    Connessione& conn = colDatabase(cConnessione);
    int nSeconda = nScheda;
    if (nScheda == 60)
        nSeconda = 61;
    else if (nScheda == 62)
        nSeconda = 63;
    const auto righe = strutture::RigheOErrore(conn.Sqlite(), QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM NIUfficiale WHERE (NumeroScheda = ?1 OR NumeroScheda = ?2) "
        "AND (Importo <> 0 OR ImportoPrec <> 0 OR ifnull(Stringa, '') <> ''))"), {nScheda, nSeconda});
    const bool lDati = !righe.isEmpty() && righe.first().value(0).toInt() != 0;

    if (conn.Esegui(QStringLiteral("UPDATE NIConferma SET Conferma = ? WHERE TagTo = ?"), {lDati, cTag}) == 0)
        conn.Esegui(QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) VALUES (?, ?)"), {cTag, lDati});
}

} // namespace qv
