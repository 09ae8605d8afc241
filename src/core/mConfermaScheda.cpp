#include "core/mConfermaScheda.h"

#include "core/kxDatabase.h"

#include <sqlite3.h>

namespace qv {

void AggiornaConfermaScheda(int nScheda, const QString& cTag, const QString& cConnessione)
{
    Connessione& conn = colDatabase(cConnessione);
    int nSeconda = nScheda;
    if (nScheda == 60)
        nSeconda = 61;
    else if (nScheda == 62)
        nSeconda = 63;
    sqlite3_stmt* st = conn.Prepara(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM NIUfficiale WHERE (NumeroScheda = ?1 OR NumeroScheda = ?2) "
        "AND (Importo <> 0 OR ImportoPrec <> 0 OR ifnull(Stringa, '') <> ''))"));
    if (!st)
        throw ErroreDatabase(SQLITE_ERROR, QString::fromUtf8(sqlite3_errmsg(conn.Sqlite())));
    sqlite3_bind_int(st, 1, nScheda);
    sqlite3_bind_int(st, 2, nSeconda);
    const int rc = sqlite3_step(st);
    const bool lDati = rc == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
    const QString cErrore = QString::fromUtf8(sqlite3_errmsg(conn.Sqlite()));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_ROW)
        throw ErroreDatabase(rc, cErrore);

    if (conn.Esegui(QStringLiteral("UPDATE NIConferma SET Conferma = ? WHERE TagTo = ?"), {lDati, cTag}) == 0)
        conn.Esegui(QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) VALUES (?, ?)"), {cTag, lDati});
}

} // namespace qv
