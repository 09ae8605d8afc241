#pragma once
// The statements the engine runs on a connection, counted for a benchmark's figures (the
// connection's handle by qv::interno::Sqlite).

#include "core/kxDatabaseInterno.h"

#include <QtGlobal>

#include <sqlite3.h>

// Counts the statements the engine runs on a connection while it lives.
class ContaIstruzioni {
public:
    explicit ContaIstruzioni(sqlite3* db) : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, [](unsigned, void* p, void*, void*) {
            ++*static_cast<qint64*>(p);
            return 0;
        }, &m_n);
    }
    ~ContaIstruzioni() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    qint64 Quante() const { return m_n; }

private:
    sqlite3* m_db;
    qint64 m_n = 0;
};
