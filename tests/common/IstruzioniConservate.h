#pragma once
// The statements a connection keeps prepared, brought to a known count: a test puts the turn
// of that store at the n-th new statement a reading prepares afterwards.

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxRighe.h"

namespace qvtest {

inline qsizetype IstruzioniConservate(const QString& cConnessione)
{
    return qv::ConnessioneAccesso::IstruzioniConservate(qv::colDatabase(cConnessione));
}

// Reads distinct one-row statements on cConnessione until its store of statements has turned
// over once, then until it keeps exactly nConservate: no statement read before is kept, and
// the (nMassimoIstruzioni - nConservate + 1)-th new statement prepared next turns it over again.
inline void RiempiIstruzioni(const QString& cConnessione, qsizetype nConservate)
{
    static qint64 nUltima = 0;
    const auto leggi = [&] { qv::LeggiRighe(cConnessione, QStringLiteral("SELECT %1 AS riempitivo").arg(++nUltima)); };
    for (qsizetype nPrima = IstruzioniConservate(cConnessione);;) {
        leggi();
        const qsizetype n = IstruzioniConservate(cConnessione);
        if (n <= nPrima)
            break;
        nPrima = n;
    }
    while (IstruzioniConservate(cConnessione) < nConservate)
        leggi();
}

} // namespace qvtest
