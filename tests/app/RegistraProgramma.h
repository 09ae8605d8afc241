/*
 * Registers every subsystem's forms, commands and pages with one call, starting with the shell and
 * the framework. Test suites call it from SetUpTestSuite, so the command table is filled before
 * any key is looked up or run.
 */
#pragma once
// Every subsystem's forms, commands and pages registered, as the program does at start-up.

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

namespace qvtest {

inline void RegistraProgramma()
{
    qv::RegistraShell();
    qv::RegistraFramework();
    qv::RegistraManutenzione();
    qv::RegistraXbrl();
    qv::RegistraAziende();
    qv::RegistraNote();
    qv::RegistraSchede();
    qv::RegistraBilancio();
    qv::RegistraImportazioni();
    qv::RegistraDocumenti();
    qv::RegistraAnalisi();
}

} // namespace qvtest
