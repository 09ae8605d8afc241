#pragma once
// The single-byte code pages of the files the program reads and writes: Windows-1252 (the
// Windows Western page of RTF, HTML and old request files) and the DOS pages 850 and 437 of the
// earlier program's tables. One table per page, here alone.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qv {

enum class CodePagina { Windows1252, Dos850, Dos437 };

// The character of byte b in the page; 0 for the five bytes Windows-1252 leaves without one
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char16_t CarattereCodePagina(CodePagina cp, unsigned char b);
// Bytes as text; a byte without a character gives cMancante (0: the byte's own value, as
// Latin-1 reads it).
QString TestoDaCodePagina(CodePagina cp, QByteArrayView b, char16_t cMancante = 0xFFFD);
// The byte of c in Windows-1252; -1 when the page has no such character.
int ByteWindows1252(char16_t c);
// Text in Windows-1252: a character the page lacks becomes cSostituto (a surrogate pair once).
QByteArray TestoInWindows1252(QStringView cTesto, char cSostituto = '?');

} // namespace qv
