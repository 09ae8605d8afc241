#pragma once
// What the macro pickers choose from and hand back: the list of macros and the CEE chart of the
// reference database, the generic tables of the year in line. The choice travels in
// cMacroScelta as the complete macro text ("@@", the name, one blank).

#include <QString>

namespace qv {

enum class TipoScelta { Macro, PianoContiCee, ProspettiGenerici };

// Opens the reference database as dbTabelle for the time it lives, when nobody has it open.
class GuardiaTabelle {
public:
    GuardiaTabelle();
    ~GuardiaTabelle();
    GuardiaTabelle(const GuardiaTabelle&) = delete;
    GuardiaTabelle& operator=(const GuardiaTabelle&) = delete;

private:
    bool m_lAperta = false;
};

// The macro chosen last in a picker; empty when nothing was chosen.
QString& cMacroScelta();

// The database a picker lists from, as a path without extension: Tabelle of the program
// folder, or the year database of the company in line.
QString DatabaseScelta(TipoScelta tipo);

// The macro text of the row nId of the picker's list; the empty text when there is no such row.
// The reference database is read through dbTabelle (opened for the call when it is not open),
// the generic tables through dbEsercizio.
QString MacroDellaRiga(TipoScelta tipo, long nId);

} // namespace qv
