#pragma once
// A marker file held open with an exclusive lock: while one process holds it, no other
// process can take it. The lock goes with the process: it is released when the object is
// destroyed or the process ends, however it ends, so a file left behind blocks nobody.

#include <QString>

namespace qv {

class MarcatoreEsclusivo {
public:
    // Opens (creating when missing) cFile and tries to lock it without waiting.
    explicit MarcatoreEsclusivo(const QString& cFile);
    ~MarcatoreEsclusivo();
    MarcatoreEsclusivo(const MarcatoreEsclusivo&) = delete;
    MarcatoreEsclusivo& operator=(const MarcatoreEsclusivo&) = delete;

    // True when this object holds the lock.
    bool Preso() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace qv
