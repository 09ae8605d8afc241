#pragma once
// Free text made fit to stand between the tags of the XBRL instance.

#include <QString>

namespace qv {

// Turns every "/" and "\" into "-", except the slash of "</" and of "&lt;/", and removes the
// control characters other than tab, line feed and carriage return. The result is also left
// in cTesto.
QString PulisciTesto(QString& cTesto);
inline QString PulisciTesto(QString&& cTesto) { return PulisciTesto(cTesto); }

// PulisciTesto, then typographic quotes made plain, "&" written as "e", the markup characters
// ' " > < written as entities and every character above 126 written as a numeric reference
// of its code point (the instance is UTF-8). The result is also left in cTesto.
QString TestoXml(QString& cTesto);
inline QString TestoXml(QString&& cTesto) { return TestoXml(cTesto); }

} // namespace qv
