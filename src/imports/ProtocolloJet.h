#pragma once
// What the Jet reader process (lettorejet) writes on its standard output and ArchivioJet reads.
// Jet files are read through libmdb, which was not written for damaged files: it runs in a
// process of its own, so that a file it cannot survive ends that process, not the program.
//
//   lettorejet <file>                      the catalogue: every user table with its columns
//   lettorejet <file> <table> <field>...   the rows of the table, with those fields in that order
//
// The output is "QVJ1" followed by records, each starting with a tag byte:
//   'T'  a table: text name, u16 number of columns, then per column text name, u8 type
//   'R'  a row: per field asked, u8 0 (Null) or 1 followed by a text holding the value
//   'F'  the end, after the whole catalogue or every row: u32 number of rows written
//   'E'  an error, which ends the output: u8 kind (ErroreJet), text detail
// The process ends with status 0 after the output, whatever it says, or with one of the
// ESITO_ statuses below. The library's complaints go to its standard error.
// The program starts the reader with its bounds of processor time (RLIMIT_CPU) and memory
// (RLIMIT_AS) already set, and tells by them why it stopped; started without bounds (by hand),
// the reader sets the ones below itself.
// A text is a u32 length and its bytes; numbers are little-endian. Values keep the file's own
// form: texts and memos in UTF-8, a Yes/No as one byte 0 or 1, the other kinds as their bytes
// in the row (byte, 16- and 32-bit integers, currency as a 64-bit count of ten-thousandths,
// single and double, date/time as a double of days from 1899-12-30).

#include <cstdint>

namespace qv::jet {

inline constexpr char FIRMA[] = "QVJ1";

inline constexpr char REC_TABELLA = 'T';
inline constexpr char REC_RIGA = 'R';
inline constexpr char REC_FINE = 'F';
inline constexpr char REC_ERRORE = 'E';

// Column kinds, as the Jet file numbers them.
enum TipoColonna : uint8_t {
    tjSiNo = 0x01,
    tjByte = 0x02,
    tjInteger = 0x03,
    tjLong = 0x04,
    tjCurrency = 0x05,
    tjSingle = 0x06,
    tjDouble = 0x07,
    tjDataOra = 0x08,
    tjBinario = 0x09,
    tjTesto = 0x0A,
    tjOle = 0x0B,
    tjMemo = 0x0C,
    tjGuid = 0x0F,
    tjDecimale = 0x10,
};

enum class ErroreJet : uint8_t {
    Argomenti = 1,       // the process was called wrongly
    FileIlleggibile,     // the file cannot be opened or read (detail: the system's reason)
    NonJet,              // the file is no Jet database
    Troncato,            // fewer pages or rows than the file declares (detail: what is short)
    Catalogo,            // the list of tables cannot be read
    TabellaMancante,     // detail: the table
    TabellaIlleggibile,  // detail: the table
    CampoMancante,       // detail: the field
    ValoreIlleggibile,   // a fixed-size value of the wrong size, or a memo whose pointer leads to
                         // no text of its length (detail: the field)
    TestoTroppoLungo,    // detail: the field
};

// The process's exit statuses when its output did not get through.
inline constexpr int ESITO_USCITA_NON_APERTA = 2;   // it could not set up its output
inline constexpr int ESITO_USCITA_NON_SCRITTA = 3;  // its output could not be written

// Memos longer than this (in UTF-8 bytes) are refused rather than cut; the environment variable
// QVJ_MASSIMO_MEMO, when it holds a positive number, sets a smaller limit.
inline constexpr int MASSIMO_MEMO = 256 << 10;
inline constexpr char AMBIENTE_MASSIMO_MEMO[] = "QVJ_MASSIMO_MEMO";

// Processor seconds after which the reader is sent SIGXCPU, and after which SIGKILL.
inline constexpr int TEMPO_CALCOLO_S = 30;
inline constexpr int TEMPO_CALCOLO_MASSIMO_S = 35;
// Address space of the reader, in bytes. The address sanitizer reserves more than any such
// bound: a reader built with it has no bound of memory.
inline constexpr long long MEMORIA = 2LL << 30;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool MEMORIA_LIMITABILE = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool MEMORIA_LIMITABILE = false;
#else
inline constexpr bool MEMORIA_LIMITABILE = true;
#endif
#else
inline constexpr bool MEMORIA_LIMITABILE = true;
#endif

} // namespace qv::jet
