#pragma once
// The path table and the small text and value helpers every subsystem uses.

#include "core/Importo.h"

#include <QString>
#include <cstdint>

namespace qv {

// Path-table entries.
enum IndicePercorso : int {
    pProgramma = 0, pProgrammaModelli = 1, pDati = 2, pUpdate = 3, pDit = 4, pProgrammaFile = 5,
    pDoc = 6, pDitta = 7, pTemporaneaBackup = 8, pSupporto = 9, pAllegati = 10,
    pDocumentiEsercizio = 11, pNIUtente = 12, pNIEsercizio = 13, pNIProgramma = 14
};

// Returns the entry nIndice as it stood before the call (empty when never set) and, when
// cNuovo is not empty, stores it. The table grows to nIndice when read beyond its end.
// A negative index throws std::out_of_range when storing.
QString Percorso(int nIndice, const QString& cNuovo = QString());

// cTesto in small letters, as QString::toLower gives it; without converting anything when the
// text is ASCII (catalogue tags and codes, used as keys).
QString Minuscole(const QString& cTesto);
// True when every character is ASCII (true for the empty text).
bool SoloAscii(QStringView cTesto);

// cTesto without the blanks (and only the blanks) at both ends.
QString TogliSpazi(const QString& cTesto);

// The eight binary digits of nByte, most significant first.
QString ByteInBit(uint8_t nByte);
// The text read as a binary number (any character other than a digit counts 0).
// Throws std::overflow_error when the value exceeds 255.
uint8_t BitInByte(const QString& cBit);

// cTesto upper-cased and trimmed, keeping only the digits 0-9, the letters A-Z and, unless
// lSenzaSpazi, the blank. Accented letters and every other character are dropped.
QString SoloAlfanumerici(const QString& cTesto, bool lSenzaSpazi = false);

// The last nLarghezza characters of nLarghezza copies of the first character of cRiempimento
// (a blank when it is empty) followed by cTesto. A width of 0 or less gives the empty text.
QString AllineaADestra(const QString& cTesto, int nLarghezza, const QString& cRiempimento = QStringLiteral(" "));

// Replaces cTesto, in the caller's variable, by itself trimmed and upper-cased; returns it
// right-aligned with blanks to nLarghezza when it is made of digits only, as it is otherwise.
// Throws std::overflow_error for a text longer than 255 characters (cTesto already replaced).
QString FormattaCodice(QString& cTesto, int nLarghezza);
QString FormattaCodice(const QString& cTesto, int nLarghezza);

// True when every character is a digit 0-9 (true for the empty text).
bool SoloCifre(QStringView cTesto);
inline bool SoloCifre(const QString& cTesto) { return SoloCifre(QStringView(cTesto)); }

// The amount written in cTesto in the Italian form ("1.234,56"); 0 when it does not convert.
Importo ValoreImporto(const QString& cTesto);

// Attribute mask of DirSicura.
enum AttributoFile : int { faNormale = 0, faSolaLettura = 1, faNascosto = 2, faSistema = 4, faCartella = 16 };

// The name (without folder) of the first entry that matches cPercorso, a path whose last
// component may hold the wildcards * and ?; folder and name are matched without regard to
// case. Plain files always qualify; folders only with faCartella in nAttributi, hidden entries
// (name beginning with ".") only with faNascosto. A path ending in "/" lists its folder.
// The first match in name order (without regard to case) is returned. The empty text when nothing matches or the search fails.
QString DirSicura(const QString& cPercorso, int nAttributi = faNormale);

} // namespace qv
