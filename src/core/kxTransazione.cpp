/*
 * A scoped SQLite transaction guard. A guard tied to a colDatabase connection passes begin, commit
 * and rollback to that connection, which keeps its own nesting count. A guard on a bare handle
 * issues BEGIN IMMEDIATE when the handle is in autocommit mode, and a uniquely named SAVEPOINT
 * otherwise. Every constructor ends in Inizia; Conferma or Annulla ends the guard; the destructor
 * calls Annulla, so unconfirmed work is rolled back.
 */
#include "core/kxTransazione.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"

#include <sqlite3.h>

namespace qv {

namespace {

// Runs a statement without values on a bare handle; throws ErroreDatabase.
void Comando(sqlite3* db, const char* cSql)
{
    const int rc = sqlite3_exec(db, cSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw interno::ErroreMotore(db, rc);
}

void Comando(sqlite3* db, const QString& cSql) { Comando(db, cSql.toUtf8().constData()); }

// Scans every name in DatabaseAperti for the connection that owns this engine handle; null when
// none owns it.
std::shared_ptr<Connessione> ConnessioneDi(sqlite3* db)
{
    for (const QString& cNome : DatabaseAperti())
        if (auto c = interno::TrovaConnessione(cNome); c && interno::Sqlite(*c) == db)
            return c;
    return nullptr;
}

} // namespace

Transazione::Transazione(Connessione& conn) : m_conn(interno::TrovaConnessione(conn.Nome()))
{
    // The name must still map to this very object. A closed connection, or a different one
    // reopened under the same name, is refused.
    if (!m_conn || m_conn.get() != &conn)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("La connessione '%1' è chiusa.").arg(conn.Nome()));
    Inizia();
}

Transazione::Transazione(const QString& cNome)
{
    const QString c = cNome.isEmpty() ? DatabaseCorrente() : cNome;
    m_conn = interno::TrovaConnessione(c);
    if (!m_conn)
        throw ErroreDatabase(edElementoMancante, QStringLiteral("La connessione '%1' non è aperta.").arg(c));
    Inizia();
}

// m_db stays null when a connection is found, so every later step takes the connection path. A
// null handle with no owning connection throws.
Transazione::Transazione(sqlite3* db) : m_conn(ConnessioneDi(db)), m_db(m_conn ? nullptr : db)
{
    if (!m_conn && !m_db)
        throw ErroreDatabase(edConnessioneChiusa, QStringLiteral("Nessun archivio aperto per la transazione."));
    Inizia();
}

void Transazione::Inizia()
{
    if (m_conn) {
        m_conn->Inizia();
    } else if (sqlite3_get_autocommit(m_db)) {
        Comando(m_db, "BEGIN IMMEDIATE");
    } else {
        // One counter shared by all guards keeps the names of nested savepoints apart, e.g.
        // qv_guardia_1 and then qv_guardia_2.
        static unsigned nProgressivo = 0;
        m_cPunto = QStringLiteral("qv_guardia_%1").arg(++nProgressivo);
        Comando(m_db, QStringLiteral("SAVEPOINT ") + m_cPunto);
    }
    m_lAperta = true;
}

Transazione::~Transazione()
{
    try {
        Annulla();
    } catch (...) {
        // The engine has nothing more to undo: the connection is gone or rolled back already.
    }
}

void Transazione::Conferma()
{
    if (!m_lAperta)
        throw ErroreDatabase(edNessunaTransazione, QStringLiteral("Nessuna transazione attiva."));
    try {
        if (m_conn) {
            m_conn->Conferma();
        } else if (sqlite3_get_autocommit(m_db)) {
            throw ErroreDatabase(edNessunaTransazione,
                                 QStringLiteral("La transazione è stata annullata dal motore del database: "
                                                "le modifiche non sono state salvate."));
        } else {
            Comando(m_db, m_cPunto.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_cPunto);
        }
        m_lAperta = false;
    } catch (...) {
        try {
            Annulla();
        } catch (...) {
        }
        throw;
    }
}

void Transazione::Annulla()
{
    if (!m_lAperta)
        return;
    // Cleared first, so a rollback that fails below is not tried again by the destructor.
    m_lAperta = false;
    if (m_conn) {
        // Rolls back through the connection only while it is still open and still inside a
        // transaction.
        if (m_conn->Aperta() && m_conn->LivelloTransazione() > 0)
            m_conn->Annulla();
        return;
    }
    if (sqlite3_get_autocommit(m_db))
        return;  // the engine ended the whole transaction already
    if (m_cPunto.isEmpty()) {
        Comando(m_db, "ROLLBACK");
    } else {
        // ROLLBACK TO undoes the work but keeps the savepoint; RELEASE then drops it, leaving the
        // outer transaction running.
        Comando(m_db, QStringLiteral("ROLLBACK TO ") + m_cPunto);
        Comando(m_db, QStringLiteral("RELEASE ") + m_cPunto);
    }
}

} // namespace qv
