#pragma once
// What the macro picker of the word-processor session offers, and the codes it builds: the
// company-data macros, the stored notes tables of the year ("[@TAB_" and the table's code) and
// the accounts of the CEE chart with a display mode ("[@CEE_/" the mode digit and the code).

#include <QList>
#include <QString>

namespace qv {

struct VoceMacro {
    QString cCodice;  // the complete macro, "[@...]"
    QString cTitolo;
};

// "[@" + cInterno + cMacro + cConto + "]".
QString CodiceMacroDocumento(const QString& cInterno, const QString& cMacro, const QString& cConto = QString());

// The company-data macros the expansion resolves.
const QList<VoceMacro>& MacroDatiDitta();
// The notes tables of the year in line (Macro rows with internal code "TAB_"), in their order.
QList<VoceMacro> MacroProspetti();
// The accounts of the full CEE chart, indented by level, each as the macro of mode nModo
// (1 the amount, 2 the two years, 3 the two years and their difference).
QList<VoceMacro> MacroContiCee(int nModo);

} // namespace qv
