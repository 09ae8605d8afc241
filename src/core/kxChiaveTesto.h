#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <utility>

namespace qv {

// A text used as the key of a hash table that a hot loop reads once per fact or per row. Its
// hash is our own (HashTesto), mixed with the table's seed, so tables stay seeded per process.
// Qt's string hash, which uses the AES instructions when the seed is random (the default), runs
// markedly slower in real use on some processors and slows the code around it: on such a machine
// the XBRL check took three times as long. The key converts from a QString, so lookups read as
// with a QString key.
struct ChiaveTesto {
    QString c;

    ChiaveTesto() = default;
    ChiaveTesto(const QString& s) : c(s) {}
    ChiaveTesto(QString&& s) : c(std::move(s)) {}

    friend bool operator==(const ChiaveTesto& a, const ChiaveTesto& b) noexcept { return a.c == b.c; }
};

// A 64-bit hash of n bytes, read eight at a time, mixed with nSeme; HashTesto hashes the UTF-16
// units of c so.
size_t HashByte(const void* p, size_t n, size_t nSeme = 0) noexcept;
inline size_t HashTesto(QStringView c, size_t nSeme = 0) noexcept
{
    return HashByte(c.utf16(), size_t(c.size()) * sizeof(char16_t), nSeme);
}

inline size_t qHash(const ChiaveTesto& k, size_t nSeme = 0) noexcept { return HashTesto(k.c, nSeme); }

// Bytes as a key (the declared type of a column), hashed the same way.
struct ChiaveByte {
    QByteArray b;

    ChiaveByte() = default;
    ChiaveByte(const QByteArray& x) : b(x) {}

    friend bool operator==(const ChiaveByte& x, const ChiaveByte& y) noexcept { return x.b == y.b; }
};

inline size_t qHash(const ChiaveByte& k, size_t nSeme = 0) noexcept { return HashByte(k.b.constData(), size_t(k.b.size()), nSeme); }

// Two texts as one key (an element and its context or period), hashed the same way.
struct ChiaveCoppia {
    QString a, b;

    friend bool operator==(const ChiaveCoppia& x, const ChiaveCoppia& y) noexcept { return x.a == y.a && x.b == y.b; }
};

inline size_t qHash(const ChiaveCoppia& k, size_t nSeme = 0) noexcept { return HashTesto(k.b, HashTesto(k.a, nSeme)); }

} // namespace qv
