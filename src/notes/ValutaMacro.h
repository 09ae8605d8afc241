#pragma once
// The values of the paragraph macros ("@@" and a name): balance amounts by CEE code, dates and
// years of the year in line, the company's statutory data and the HTML tables of the board,
// the auditors and the leasing contracts. Everything is read from the year database in line
// (connection dbEsercizio), with values bound as parameters.

#include <QString>

namespace qv {

// The value of the macro word, or the empty text when it is no macro of this table (names are
// case-sensitive). With the year database open the word is first trimmed of blanks in the
// caller's variable; with none open it comes back unchanged.
QString ValutaMacro(QString& cMacro);
// True when the word (blanks around it ignored) is a macro of this table, whatever its value.
bool MacroDellaTabella(const QString& cMacro);

// The pieces of the HTML tables.
QString HtmlApriTabella();
QString HtmlChiudiTabella();
QString HtmlRigaTitolo(const QString& cTitolo);
// nAllineamento 1 left, 2 right (a text whose leading number is 0 becomes "-", centred), any
// other centred.
QString HtmlCella(QString& cTesto, int nAllineamento);
QString HtmlRiga(QString cEtichetta, QString cValore, int nAllineamentoEtichetta, int nAllineamentoValore);
// One table per leasing contract, in the order of NumeroOrdine; empty without contracts.
QString HtmlProspettoLeasing();

} // namespace qv
