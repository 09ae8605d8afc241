#pragma once
// A marker file held open with an exclusive lock: while one process holds it, no other
// process can take it. The lock goes with the process: it is released when the object is
// destroyed or the process ends, however it ends, so a file left behind blocks nobody.

#include <QString>

namespace qv {

class MarcatoreEsclusivo {
public:
    enum class Esito {
        Preso,           // this object holds the lock
        Occupato,        // another process holds it
        Inutilizzabile,  // the file cannot be used: missing folder, not a plain file of this user, a link
    };

    // Opens (creating when missing) cFile and tries to lock it without waiting. A symbolic
    // link is never followed, and a file that belongs to another user is not used.
    explicit MarcatoreEsclusivo(const QString& cFile);
    ~MarcatoreEsclusivo();
    MarcatoreEsclusivo(const MarcatoreEsclusivo&) = delete;
    MarcatoreEsclusivo& operator=(const MarcatoreEsclusivo&) = delete;

    bool Preso() const { return m_fd >= 0; }
    Esito Stato() const { return m_esito; }
    // Why the file could not be used (Italian), empty otherwise.
    const QString& Motivo() const { return m_cMotivo; }

private:
    int m_fd = -1;
    Esito m_esito = Esito::Inutilizzabile;
    QString m_cMotivo;
};

} // namespace qv
