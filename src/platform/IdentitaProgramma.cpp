/*
 * Reads the GNU build id of the running executable from its loaded ELF note segments.
 * IdentitaProgramma walks the loaded objects with dl_iterate_phdr, LeggiId scans the PT_NOTE
 * segments of the first object, and IdDaNote walks the notes inside one segment.
 */
#include "platform/IdentitaProgramma.h"

#include <cstring>
#include <elf.h>
#include <link.h>

namespace qv {

namespace {

// The GNU build id among the notes of one loaded segment, or empty.
QByteArray IdDaNote(const char* c, const char* fine, size_t nAllineamento)
{
    // Name and descriptor are padded to the segment alignment; with alignment 4, a size of 5
    // becomes (5+3)&~3 = 8.
    const auto allinea = [nAllineamento](size_t n) { return (n + nAllineamento - 1) & ~(nAllineamento - 1); };
    while (c + sizeof(ElfW(Nhdr)) <= fine) {
        const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(c);
        const char* nome = c + sizeof(ElfW(Nhdr));
        const char* dati = nome + allinea(n->n_namesz);
        const char* dopo = dati + allinea(n->n_descsz);
        // A note that runs past the segment end stops the scan rather than reading beyond it.
        if (dati > fine || dopo > fine)
            break;
        if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(nome, "GNU", 4) == 0)
            return QByteArray(dati, qsizetype(n->n_descsz));
        c = dopo;
    }
    return {};
}

int LeggiId(dl_phdr_info* info, size_t, void* pId)
{
    // The first object listed is the executable itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE)
            continue;
        const char* c = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const QByteArray id = IdDaNote(c, c + ph.p_memsz, ph.p_align == 8 ? 8 : 4);
        if (!id.isEmpty()) {
            *static_cast<QByteArray*>(pId) = id;
            break;
        }
    }
    // Returning nonzero stops dl_iterate_phdr after this first object, so shared libraries are
    // never searched.
    return 1;
}

} // namespace

QByteArray IdentitaProgramma()
{
    // A function-local static is computed once, on the first call, and later calls return the same
    // bytes.
    static const QByteArray id = [] {
        QByteArray r;
        dl_iterate_phdr(LeggiId, &r);
        return r;
    }();
    return id;
}

} // namespace qv
