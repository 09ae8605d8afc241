#pragma once
// A transaction for the span of a scope: begun when the guard is built, committed by Conferma,
// rolled back on every other way out of the scope (an early return, an exception). Guards nest:
// an inner one is a savepoint of the outer, so a failed step undoes only its own work.

#include <QString>
#include <memory>

struct sqlite3;

namespace qv {

class Connessione;

class Transazione {
public:
    // On a connection of colDatabase, by reference or by name (empty: DatabaseCorrente()).
    explicit Transazione(Connessione& conn);
    explicit Transazione(const QString& cNome);
    // On an engine handle: through its connection when the handle belongs to one of
    // colDatabase (so the connection's own nesting stays right), else on the handle itself.
    explicit Transazione(sqlite3* db);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

    // Commits (an inner guard releases its savepoint into the outer transaction). Throws
    // ErroreDatabase, after rolling the work back.
    void Conferma();
    // Rolls back now; the guard is then spent.
    void Annulla();
    bool Aperta() const { return m_lAperta; }

private:
    void Inizia();
    std::shared_ptr<Connessione> m_conn;
    sqlite3* m_db = nullptr;
    QString m_cPunto;  // savepoint on a bare handle; empty for the outermost transaction
    bool m_lAperta = false;
};

} // namespace qv
