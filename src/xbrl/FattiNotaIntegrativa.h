#pragma once
// The notes values of the instance: one fact per element and context from the rows of
// NIUfficiale, typed and dated by the year's tag catalogue TagNI.

#include "xbrl/IstanzaXbrl.h"

#include <QStringList>

namespace qv {

// Appends the facts of the rows with a tag and a value, of the cash-flow schedules the
// instance includes (251 the direct method, 252 the indirect one, 250 the rows shared by both,
// left out only when neither is included). A tag takes part when the catalogue
// marks it for the instance's layout (full or abridged notes); its Periodo gives the context
// ("i" or "d", instant when empty) and its TipoDato the unit and the value form. Where several
// rows give a fact for the same element and context, the automatic row wins, else the lowest
// Id; the tags with rows in conflict are added to *pAvvisi. Throws ErroreDatabase.
void ScriviValoriNotaIntegrativa(IstanzaXbrl& istanza, QStringList* pAvvisi = nullptr,
                                 const QString& cConnessione = QStringLiteral("dbEsercizio"));

} // namespace qv
