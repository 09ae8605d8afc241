#pragma once
// Folder services.

#include <QString>

namespace qv {

// Creates the folder cPercorso and every missing parent folder; existing folders are found
// without regard to case, so no second folder differing only in case is made. True when the
// folder exists afterwards.
bool CreaPercorso(const QString& cPercorso);

// This user's own temporary folder, without a closing "/": $XDG_RUNTIME_DIR/quadrelvisto,
// else <system temporary folder>/quadrelvisto-<uid>. Nothing is created.
QString PercorsoCartellaPrivata();
// Makes sure cCartella is a folder of this user only: created with mode 0700 when missing; an
// existing one must be a real folder (no link) owned by this user, and loses any access of
// others. False, with the reason in Italian in *pErrore, when it cannot be used.
bool PreparaCartellaPrivata(const QString& cCartella, QString* pErrore = nullptr);

} // namespace qv
