#pragma once
// What the macro picker of the word-processor session offers, and the codes it builds. Its list
// is the year's macro catalogue (table Macro): the plain macros (the company data), the row
// "PROSPETTO" that opens the stored notes tables ("[@TAB_" and the table's code) and the "/"
// rows that open the CEE chart of the year with a display mode ("[@CEE_/" the mode digit and the
// account's code).

#include <QList>
#include <QString>

#include <optional>

namespace qv {

struct VoceMacro {
    QString cCodice;  // the complete macro, "[@...]"
    QString cTitolo;
};

// How a row of the catalogue is chosen, by its CodiceMacro.
enum class TipoRigaMacro {
    Semplice,   // offers its own code
    Prospetti,  // "PROSPETTO" in any case: the stored notes tables
    Conti,      // beginning with "/": the CEE chart
};
TipoRigaMacro TipoRigaMacroDa(const QString& cCodiceMacro);

struct RigaMacro {
    long nId = 0;
    QString cCodiceMacro;
    QString cCodiceInterno;
    QString cTitolo;
    TipoRigaMacro Tipo() const { return TipoRigaMacroDa(cCodiceMacro); }
};

// "[@" + cInterno + cMacro + cConto + "]".
QString CodiceMacroDocumento(const QString& cInterno, const QString& cMacro, const QString& cConto = QString());

// The picker's list: the plain macros, the "PROSPETTO" row and the "/" rows of the year's Macro
// table, in their order.
QList<RigaMacro> ElencoMacroEsercizio();
// The row of the year's Macro table with that Id; none when there is no such row.
std::optional<RigaMacro> RigaMacroEsercizio(long nId);
// The question asked before a plain macro is given: its title and its code.
QString DomandaInserimentoMacro(const QString& cTitolo, const QString& cCodice);

// The notes tables of the year in line (Macro rows with internal code "TAB_"), in their order.
QList<VoceMacro> MacroProspetti();
// The accounts of the full CEE chart of the year in line, indented by level, each as the macro
// of the "/" row riga ("[@" its internal code, its code and the account's code "]").
QList<VoceMacro> MacroContiCee(const RigaMacro& riga);

} // namespace qv
