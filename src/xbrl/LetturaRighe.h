#pragma once
// Reading rows for the instance: every value bound, the named recordset closed on every way
// out; finding the name still open is a fault of the caller, never a reason to reuse stale rows.

#include <QList>
#include <QString>
#include <QVariantList>

namespace qv {

// The rows of cSql on the connection db read through the recordset cNome. Throws
// ErroreDatabase when the statement cannot be read, std::logic_error when cNome is open.
QList<QVariantList> LeggiRighe(const QString& cNome, const QString& db, const QString& cSql, const QVariantList& valori = {});

} // namespace qv
