#pragma once
// The taxonomy's abstract elements: the titles of its trees (sections, schedules, their rows
// and columns), which hold no value. The list is taken from the taxonomy schema when building;
// a name it does not declare (an element of the years before 2016) is no title.

#include <QString>

namespace qv {

bool ElementoAstratto(const QString& cNome);

} // namespace qv
