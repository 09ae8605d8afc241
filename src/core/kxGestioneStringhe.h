#pragma once
// The path table and the small text and value helpers every subsystem uses.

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

// The eight binary digits of nByte, most significant first.
QString ByteInBit(uint8_t nByte);
// The text read as a binary number (any character other than a digit counts 0).
// Throws std::overflow_error when the value exceeds 255.
uint8_t BitInByte(const QString& cBit);

} // namespace qv
