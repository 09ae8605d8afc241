#pragma once
// The program's own names.

#include <QString>

namespace qv {

inline const QString NOME_PRODOTTO = QStringLiteral("Quadrelvisto");
inline const QString DESCRIZIONE_PRODOTTO = QStringLiteral("Redazione dei conti annuali");

} // namespace qv
