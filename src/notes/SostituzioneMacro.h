#pragma once
// The macros of a paragraph text ("@@", a name, a blank) replaced by their values, the text of
// the paragraph preview, and the insertion of a chosen macro at the caret.

#include <QString>

namespace qv {

// The characters before the first one whose code is below 32 (the whole text without one).
QString TroncaACaratteriControllo(const QString& cTesto);

// The text with every macro replaced: by its value (ValutaMacro; a macro of its table with an
// empty value vanishes), else by the text fragment
// of the same name in the year's documents folder (path 11, name & ".txt", blanks around it
// removed), else by the name followed by " - MACRO NON TROVATA! ...". Macros inside a value are
// replaced in turn; a macro met again inside its own value (directly or through other
// fragments) is left as written, so every text comes to an end.
QString SostituisciMacroTesto(const QString& cTesto);

// The preview page of a paragraph: " < " and " > " as words, the macros replaced, every line
// break a new paragraph, under the description as heading.
QString PaginaAnteprimaTesto(const QString& cTesto, const QString& cDescrizione);
// Writes the page as Temp.htm in the temporary folder (UTF-8 with the byte-order mark) and
// hands it to the program associated with it. Throws std::runtime_error when it cannot be
// written.
void MostraPaginaAnteprima(const QString& cPagina);

// cMacro put into cTesto in front of position nCursore (characters before the caret); the
// caret moves after it.
void InserisciTestoMacro(QString& cTesto, int& nCursore, const QString& cMacro);

} // namespace qv
