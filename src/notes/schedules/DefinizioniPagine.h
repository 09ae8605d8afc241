#pragma once
// The tagged value pages of the notes, one definition each, by the name of their member.

#include "notes/schedules/PaginaValori.h"

namespace qv {

// Every page, in the order of the members.
const QList<DefinizionePagina>& DefinizioniPagine();
// The page of member cMembro; nullptr when none.
const DefinizionePagina* DefinizionePaginaDi(const QString& cMembro);

} // namespace qv
