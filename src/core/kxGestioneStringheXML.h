#pragma once
// Free text made fit to stand between the tags of the XBRL instance; the XML reader's errors
// as the user reads them.

#include <QString>

class QXmlStreamReader;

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

// What went wrong in the reading of x, in Italian, without the position (callers give the line
// and column): "fine del documento inattesa". The reader's text is put in Italian when it comes
// untranslated and kept when Qt's Italian translation gave it. An error raised by our own code
// (raiseError) is given as it was raised. Empty when x has no error.
QString DescrizioneErroreXml(const QXmlStreamReader& x);

} // namespace qv
