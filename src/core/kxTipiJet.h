#pragma once
// Declared column types. Every column of our SQLite files carries, as its declared type, the
// field type (text width, number kind, date, yes/no) and whether the field is required, so that the data layer can convert
// values and enforce widths and required fields from the file alone:
//
//   TEXT(n)   text of at most n characters      LONGTEXT  memo (text without limit)
//   LONG      32-bit integer                    INTEGER   16-bit integer
//   BYTE      0..255                            DOUBLE    floating point
//   CURRENCY  amount, INTEGER of ten-thousandths
//   DATETIME  ISO text "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"
//   YESNO     0 or 1
//   COUNTER   declared "INTEGER" (the rowid alias of INTEGER PRIMARY KEY AUTOINCREMENT)
//
// A required field has " REQUIRED" after its type ("TEXT(16) REQUIRED"). None of these words
// gives SQLite a numeric affinity for text columns (memo is LONGTEXT, not MEMO, so "0012" stays
// text).

#include <QString>
#include <optional>

namespace qv {

enum class TipoJet { Testo, Memo, Long, Integer, Byte, Double, Counter, Currency, DataOra, SiNo };

struct TipoDichiarato {
    TipoJet tipo = TipoJet::Testo;
    int nLarghezza = 0;      // text width; 0 for the other types
    bool lRichiesto = false;

    bool operator==(const TipoDichiarato&) const = default;
};

// "TEXT(50) REQUIRED" and the like; a counter gives "INTEGER".
QString ScriviTipoDichiarato(const TipoDichiarato& t);
// Reads a declared type back; empty for a type this program never declares.
std::optional<TipoDichiarato> LeggiTipoDichiarato(const QString& cDichiarato);
// The name of the type as stored files and the structure pages call it ("Text", "Long", ...).
QString NomeTipoJet(TipoJet t);

} // namespace qv
