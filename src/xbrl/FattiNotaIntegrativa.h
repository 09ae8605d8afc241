#pragma once
// The notes of the instance: the values, one fact per element and context from the rows of
// NIUfficiale, typed and dated by the year's tag catalogue TagNI; the confirmed paragraphs as
// text blocks.

#include "core/kxNomiDatabase.h"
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
                                 const QString& cConnessione = DB_ESERCIZIO);

// Appends a text block for every paragraph file "<tag>.txt" of cCartella (the year's notes
// folder when empty) whose tag NIConferma marks as confirmed and whose text is not blank:
// " < " and " > " become words, the macros their values, each line an escaped HTML paragraph,
// in the context i_Attuale. Files are taken in name order. Throws ErroreDatabase, or
// std::runtime_error for a file that cannot be read.
void ScriviTestiNotaIntegrativa(IstanzaXbrl& istanza, const QString& cCartella = QString(),
                                const QString& cConnessione = DB_ESERCIZIO);

// The element content of a paragraph text (see ScriviTestiNotaIntegrativa); empty for a blank text.
QString TestoBloccoNota(const QString& cTesto);

} // namespace qv
