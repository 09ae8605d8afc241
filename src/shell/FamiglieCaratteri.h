#pragma once

#include <QString>

namespace qv {

// The family for a window's fixed texts named after a family of the Windows fonts: the named one
// when it is installed, else the first installed family drawn with the same metrics (the free
// fonts made to replace Arial and Times New Roman), else the name as given, whose substitute the
// font system chooses. An installed family spares the font system the search of a substitute for
// every new size and weight, which costs a noticeable part of the start-up.
QString FamigliaCaratteri(const QString& cFamiglia);

} // namespace qv
