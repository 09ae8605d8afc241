#pragma once
// Table cells shown on one line: a text longer than its cell keeps the words that fit, then " ...".

#include <QString>

#include <functional>

namespace qv {

inline const QString PUNTINI_CELLA = QStringLiteral(" ...");

// cTesto when its first line fits nLarghezza (as misura measures it) and it has no second line;
// else the longest beginning that fits together with " ...", cut after a whole word when one
// fits, followed by " ...".
QString TagliaTestoCella(const QString& cTesto, double nLarghezza, const std::function<double(const QString&)>& misura);

} // namespace qv
