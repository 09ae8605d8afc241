#pragma once
// What the company and year operations share: the check points where tests inject a failure,
// the lookups in the company folders (without regard to case), the copy of a database file
// through a temporary name, the bounded removal of set-aside folders and the connection to the
// studio database.

#include "core/kxDatabase.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace qv {

// A step of an operation that failed; its text is shown to the user.
struct ErroreOperazione : std::runtime_error {
    explicit ErroreOperazione(const QString& cDescrizione) : std::runtime_error(cDescrizione.toStdString()) {}
    QString Descrizione() const { return QString::fromStdString(what()); }
};

// Called at every named step of the operations; a test installs one that throws at the step it
// wants to fail. Empty: nothing.
using PuntoControllo = std::function<void(const QString& cPasso)>;
void ImpostaPuntoControllo(PuntoControllo f);
void PassoOperazione(const QString& cPasso);

// The existing entry of cCartella named cNome (any case), or cCartella & cNome when none.
QString FileInCartella(const QString& cCartella, const QString& cNome);
// A file or folder named like cNome is in cCartella (without regard to case).
bool EsisteVoce(const QString& cCartella, const QString& cNome);

// Copies the database cOrigine into cDestinazione (which must not exist): VACUUM INTO a
// temporary file beside it, then a rename. Throws ErroreOperazione.
void CopiaDatabase(const QString& cOrigine, const QString& cDestinazione);
// The file opens as a database and its structure reads.
bool DatabaseLeggibile(const QString& cFile);

// Removes a set-aside folder with everything in it, trying again a few times (letting events
// through between tries); false when it is still there afterwards.
bool RimuoviCartella(const QString& cCartella);

// Creates the folder, failing when anything of that name is there already.
bool CreaCartellaEsclusiva(const QString& cCartella);

// Renames a file or folder; on failure throws ErroreOperazione with the system's error
// ("(<number> <description>)").
void Rinomina(const QString& cDa, const QString& cA);

// Close a connection or a recordset when open, ignoring errors.
void ChiudiSeAperto(const QString& cConnessione);
void ChiudiRecordsetSeAperto(const QString& cNome);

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
