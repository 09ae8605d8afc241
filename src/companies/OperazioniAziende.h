#pragma once
// What the company and year operations share beyond the data-folder helpers: the connection to
// the studio database.

#include "core/kxCartellaDati.h"

#include "core/kxDatabase.h"

#include <QString>

namespace qv {

// The studio database open as dbDatiStudio for the life of the object (opened here when it was
// not, and then closed again). Throws ErroreOperazione when it cannot be opened.
class ConnessioneStudio {
public:
    ConnessioneStudio();
    ~ConnessioneStudio();
    ConnessioneStudio(const ConnessioneStudio&) = delete;
    ConnessioneStudio& operator=(const ConnessioneStudio&) = delete;

private:
    bool m_lAperta = false;
};

} // namespace qv
