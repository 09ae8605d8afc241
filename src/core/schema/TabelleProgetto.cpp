// The structure catalogue of the design database.

#include "core/schema/Dichiarazioni.h"

namespace qv {

namespace {
// Only the three types that this single table uses are aliased, kept file-local by the unnamed
// namespace.
constexpr TipoJet Contatore = TipoJet::Counter, Testo = TipoJet::Testo, Memo = TipoJet::Memo;
constexpr bool No = false;
} // namespace

// Every call returns the same const list, which is built once.
const QList<TabellaDichiarata>& TabelleProgetto()
{
    // Built on the first call. StrutturaTabelle declares no index, and every field is No in the
    // Rich column. Descrizione and Commento are Memo with Dim 0, while Formato and ExCampo are
    // 10-character text.
    static const QList<TabellaDichiarata> t = {
        {"StrutturaTabelle", {
            // Campo            Tipo       Dim  Rich ExNome Descrizione
            {"ID",              Contatore, 0,   No, "", "Numero di riga",          ""},
            {"ChiaveStruttura", Testo,     100, No, "", "Chiave",                  ""},
            {"MDB",             Testo,     30,  No, "", "Nome database",           ""},
            {"Tabella",         Testo,     50,  No, "", "Nome tabella",            ""},
            {"Campo",           Testo,     50,  No, "", "Nome campo",              ""},
            {"Descrizione",     Memo,      0,   No, "", "Descrizione del campo",   ""},
            {"Formato",         Testo,     10,  No, "", "Tipo e dimensione",       ""},
            {"ExCampo",         Testo,     10,  No, "", "Nome precedente",         ""},
            {"Commento",        Memo,      0,   No, "", "Note del campo",          ""},
        }, {}},
    };
    return t;
}

} // namespace qv
