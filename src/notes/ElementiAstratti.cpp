/*
 * Tells whether an element name, with any prefix up to its first colon dropped, is in the set
 * built into the program.
 */
#include "notes/ElementiAstratti.h"

#include "core/kxChiaveTesto.h"

#include <QSet>

namespace qv {

bool ElementoAstratto(const QString& cNome)
{
    static const QSet<ChiaveTesto> s = {
#include "ElementiAstratti.inc"
    };
    const qsizetype p = cNome.indexOf(u':');
    return s.contains(p >= 0 ? cNome.mid(p + 1) : cNome);
}

} // namespace qv
