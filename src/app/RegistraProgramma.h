#pragma once
// Every subsystem's forms, commands and pages registered: the program at start-up, and the
// tests that drive the whole program.

#include "analysis/RegistraAnalisi.h"
#include "balance/RegistraBilancio.h"
#include "companies/RegistraAziende.h"
#include "documents/RegistraDocumenti.h"
#include "framework/RegistraFramework.h"
#include "imports/RegistraImportazioni.h"
#include "maintenance/RegistraManutenzione.h"
#include "notes/RegistraNote.h"
#include "notes/schedules/RegistraSchede.h"
#include "shell/RegistraShell.h"
#include "xbrl/RegistraXbrl.h"

namespace qv {

inline void RegistraProgramma()
{
    RegistraShell();
    RegistraFramework();
    RegistraManutenzione();
    RegistraXbrl();
    RegistraAziende();
    RegistraNote();
    RegistraSchede();
    RegistraBilancio();
    RegistraImportazioni();
    RegistraDocumenti();
    RegistraAnalisi();
}

} // namespace qv
