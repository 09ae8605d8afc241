#pragma once
// The filters of the tag catalogue browser: each command names one fixed condition over the
// columns of _TagNI; the only value the user types, the CEE code prefix, is a bound parameter
// and never part of the statement's text. The filter in use is shown as the list's heading,
// in the words of the global parameter NiWhere.

#include <QString>
#include <QVariantList>
#include <optional>

namespace qv {

struct FiltroTag {
    QString cCondizione;      // SQLite condition over _TagNI, "?" bound to aParametri; "" none
    QVariantList aParametri;
    QString cNiWhere;         // the filter as the heading shows it; "" none
};

// The filter of command cComando ("Nessuno", "BilNi", "CodCee", ...), compared exactly; cCodice
// is the typed code of "CodCee". Nothing for a command that is not a filter.
std::optional<FiltroTag> FiltroComandoTag(const QString& cComando, const QString& cCodice = QString());

// The command asks for a CEE code first.
bool FiltroConCodice(const QString& cComando);

// The list's heading for the filter text NiWhere: "Nessuno" without a filter.
QString IntestazioneFiltroTag(const QString& cNiWhere);

// The value of NiWhere; "" when the parameter is not there (opening a company empties the
// global parameters).
QString NiWhere();

} // namespace qv
