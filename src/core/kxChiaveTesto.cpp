#include "core/kxChiaveTesto.h"

#include <cstdint>
#include <cstring>

namespace qv {

namespace {

constexpr uint64_t MOLTIPLICATORE = 0x9E3779B97F4A7C15ULL;

// The final mix of a 64-bit value (every input bit reaches every output bit).
uint64_t Mescola(uint64_t h) noexcept
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

} // namespace

size_t HashByte(const void* pDati, size_t n, size_t nSeme) noexcept
{
    const auto* p = static_cast<const unsigned char*>(pDati);
    uint64_t h = Mescola(uint64_t(nSeme) ^ (uint64_t(n) * MOLTIPLICATORE));
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ Mescola(v)) * MOLTIPLICATORE;
    }
    if (n > 0) {
        uint64_t v = 0;
        std::memcpy(&v, p, n);
        h = (h ^ Mescola(v)) * MOLTIPLICATORE;
    }
    return size_t(Mescola(h));
}

} // namespace qv
