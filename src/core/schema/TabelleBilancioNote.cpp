// Balance and notes tables of the year database.

#include "core/schema/Dichiarazioni.h"

namespace qv {

namespace {
// File-local aliases. Currency types every amount. Long types the schedule numbers and the IDMacro
// link. Byte types small ordinal columns such as Sequenza, Livello and the layout cells of
// ProspettiGenerici. In this list a nonzero Dim appears only on Testo fields; the other types
// leave it at 0.
constexpr TipoJet Contatore = TipoJet::Counter, Testo = TipoJet::Testo, Memo = TipoJet::Memo,
                  Byte = TipoJet::Byte, Long = TipoJet::Long, Currency = TipoJet::Currency,
                  SiNo = TipoJet::SiNo, Data = TipoJet::DataOra;
// Si is used by one field only, IDMacro in MacroDettagli; every other field in this list is No in
// the Rich column.
constexpr bool Si = true, No = false;
} // namespace

// Gives the balance and notes tables as one shared, read-only list, returning the same object on
// every call. Several of these tables carry a tag code next to amounts: NIUfficiale keeps CodTagTo
// in 255 characters, NIEccezioni keeps CodTagTo in 250, and NIConferma keeps TagTo in 250.
// NIUfficiale, NIEccezioni and DateCoordinamento are the tables here that also carry a Long
// NumeroScheda.
const QList<TabellaDichiarata>& TabelleBilancioNote()
{
    // Built once, on the first call. Index rows follow the header Campo, Primario, Campo2,
    // Univoco. Only Macro sets Primario (on ID), and only DateCoordinamento sets Univoco (on
    // NumeroScheda). Macro's index row gives just three values, so its fourth member takes the
    // struct's default. TagNI, like Macro, declares no fields, only two non-primary indexes, on
    // TagTo and OldCodiceCee. Every index row in this list names a single field and leaves Campo2
    // empty. MacroDettagli holds eleven Currency columns, Colonna1 to Colonna11, for each row.
    static const QList<TabellaDichiarata> t = {
        {"BilancioUfficiale", {
            // Campo                 Tipo       Dim Rich ExNome Descrizione                Note
            {"ID",                    Contatore, 0,  No, "", "ID",                      ""},
            {"codPianoContiCee",      Testo,     20, No, "", "Codice CEE",              ""},
            {"ImportoAnnoPrecedente", Currency,  0,  No, "", "Importo anno precedente", ""},
            {"ImportoAnnoAttuale",    Currency,  0,  No, "", "Importo anno attuale",    ""},
        }, {
            // Campo            Primario Campo2 Univoco
            {"codPianoContiCee", false,   "",    false},
        }},
        {"NIUfficiale", {
            {"ID",               Contatore, 0,   No, "", "ID",                       ""},
            {"CodTagTo",         Testo,     255, No, "", "Codice TagTo",             ""},
            {"Importo",          Currency,  0,   No, "", "Importo Attuale",          ""},
            {"ImportoPrec",      Currency,  0,   No, "", "Importo Precedente",       ""},
            {"Stringa",          Memo,      0,   No, "", "Stringa",                  ""},
            {"NumeroScheda",     Long,      0,   No, "", "Numero scheda",            ""},
            {"NumeroKXVersione", Testo,     20,  No, "", "Numero KXversione",        ""},
            {"Automatico",       SiNo,      0,   No, "", "Flag Automatico",          "Utilizzato in Generazione XBRL per individuare i tag di totalizzazione automatica"},
            {"FlagOstrel",       SiNo,      0,   No, "", "Flag Importazione Ostrel", "Permette di individuare i record importati da Ostrel"},
        }, {
            {"CodTagTo", false, "", false},
            {"NumeroScheda", false, "", false},
        }},
        {"NIConferma", {
            {"ID",       Contatore, 0,   No, "", "",                              ""},
            {"TagTo",    Testo,     250, No, "", "TagTo",                         ""},
            {"Conferma", SiNo,      0,   No, "", "Se vero verrà scritto in Xbrl", ""},
        }, {}},
        // The dates of the last approved accounts of the entity that directs and coordinates the
        // company, by schedule (97, 98); a date left empty is taken from the year.
        {"DateCoordinamento", {
            {"ID",                      Contatore, 0, No, "", "ID",                                         ""},
            {"NumeroScheda",            Long,      0, No, "", "Numero scheda",                              ""},
            {"DataUltimoEsercizio",     Data,      0, No, "", "Data ultimo bilancio approvato",             ""},
            {"DataEsercizioPrecedente", Data,      0, No, "", "Data bilancio approvato esercizio precedente", ""},
        }, {
            {"NumeroScheda", false, "", true},
        }},
        {"NIEccezioni", {
            {"ID",           Contatore, 0,   No, "", "",              ""},
            {"CodTagTo",     Testo,     250, No, "", "TagTo",         ""},
            {"NumeroScheda", Long,      0,   No, "", "Numero scheda", ""},
            {"Importo",      Currency,  0,   No, "", "Importo",       ""},
        }, {}},
        // Copied from the reference database: only its index is declared.
        {"Macro", {}, {
            // Campo Primario Campo2
            {"ID",   true,    ""},
        }},
        {"TagNI", {}, {
            {"TagTo", false, "", false},
            {"OldCodiceCee", false, "", false},
        }},
        {"MacroDettagli", {
            {"ID",          Contatore, 0,  No, "", "",            ""},
            {"IDMacro",     Long,      0,  Si, "", "ID macro",    ""},
            {"Sequenza",    Byte,      0,  No, "", "Sequenza",    ""},
            {"Descrizione", Testo,     255, No, "", "Descrizione", ""},
            {"Colonna1",    Currency,  0,  No, "", "Colonna1",    ""},
            {"Colonna2",    Currency,  0,  No, "", "Colonna2",    ""},
            {"Colonna3",    Currency,  0,  No, "", "Colonna3",    ""},
            {"Colonna4",    Currency,  0,  No, "", "Colonna4",    ""},
            {"Colonna5",    Currency,  0,  No, "", "Colonna5",    ""},
            {"Colonna6",    Currency,  0,  No, "", "Colonna6",    ""},
            {"Colonna7",    Currency,  0,  No, "", "Colonna7",    ""},
            {"Colonna8",    Currency,  0,  No, "", "Colonna8",    ""},
            {"Colonna9",    Currency,  0,  No, "", "Colonna9",    ""},
            {"Colonna10",   Currency,  0,  No, "", "Colonna10",   ""},
            {"Livello",     Byte,      0,  No, "", "Livello",     ""},
            {"Tipo",        Testo,     1,  No, "", "Tipo",        ""},
            // Added after the others, where the structure check adds it to an older file: the
            // other changes of the year of a fixed-asset row.
            {"Colonna11",   Currency,  0,  No, "", "Colonna11",   ""},
        }, {}},
        {"ProspettiGenerici", {
            {"ID",           Contatore, 0,  No, "", "ID",                            ""},
            {"Sigla",        Testo,     16, No, "", "Sigla",                         ""},
            {"Indice",       Byte,      0,  No, "", "Indice",                        "da 0 a n con n= maxrighe x maxcolonne"},
            {"Riga",         Byte,      0,  No, "", "Riga",                          ""},
            {"Colonna",      Byte,      0,  No, "", "Colonna",                       ""},
            {"Dato",         Testo,     60, No, "", "Dato",                          ""},
            {"Allineamento", Byte,      0,  No, "", "Allineamento",                  ""},
            {"Bold",         Byte,      0,  No, "", "Bold",                          ""},
            {"Italic",       Byte,      0,  No, "", "Italic",                        ""},
            {"Size",         Byte,      0,  No, "", "Size",                          ""},
            {"FlagAttivo",   SiNo,      0,  No, "", "Se vero verrà scritto in Xbrl", ""},
        }, {}},
    };
    // The reference remains valid for the rest of the run, because t is a function-local static
    // rather than a temporary. Since t is const, these tables can change only by editing the
    // initialiser above.
    return t;
}

} // namespace qv
