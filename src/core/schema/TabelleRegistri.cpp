// Register tables of the year database.

#include "core/schema/Dichiarazioni.h"

namespace qv {

namespace {
// File-local aliases for the types these tables use. Long types the NumeroOrdine and
// DurataContratto counts. Currency types every amount, percentage and share quantity. Byte types
// only the Tipo of Partecipazioni.
constexpr TipoJet Contatore = TipoJet::Counter, Testo = TipoJet::Testo, Memo = TipoJet::Memo,
                  Byte = TipoJet::Byte, Long = TipoJet::Long, Currency = TipoJet::Currency,
                  Data = TipoJet::DataOra;
// Only No is declared, so no field in the register tables is Si in the Rich column.
constexpr bool No = false;
} // namespace

// Returns the register tables as one list shared by all callers. It is const and is returned by
// reference, never rebuilt after the first call.
const QList<TabellaDichiarata>& TabelleRegistri()
{
    // Built once, on the first call. Soci is the only table here with indexes: a primary one on ID
    // and a non-primary one on NumeroOrdine. Its index rows give three values, so the fourth
    // member, which the other files' headers call Univoco, takes the struct's default.
    // Partecipazioni and Leasing end with an empty index list. CodiceFiscale keeps 16 characters
    // and PartitaIva 11, the same lengths as in the company-data tables. Partecipazioni
    // distinguishes its rows only by the Byte Tipo, with the codes listed in its Note.
    static const QList<TabellaDichiarata> t = {
        {"Partecipazioni", {
            // Campo                  Tipo       Dim Rich ExNome Descrizione                     Note
            {"ID",                    Contatore, 0,  No, "", "",                             ""},
            {"Tipo",                  Byte,      0,  No, "", "Tipo Partecipazione",          "1: Impresa controllata<BR>2: Impresa collegata"},
            {"RagioneSociale",        Testo,     60, No, "", "Ragione Sociale",              ""},
            {"Sede",                  Testo,     60, No, "", "Sede",                         ""},
            {"CodiceFiscale",         Testo,     16, No, "", "Cod Fiscale",                  ""},
            {"PartitaIva",            Testo,     11, No, "", "Partita IVA",                  ""},
            {"CapitaleSociale",       Currency,  0,  No, "", "Capitale Sociale",             ""},
            {"PatrimonioNetto",       Currency,  0,  No, "", "Patrimonio netto",             ""},
            {"ValoreDiBilancio",      Currency,  0,  No, "", "Valore di bilancio",           ""},
            {"UtilePerditaEsercizio", Currency,  0,  No, "", "Utile o perdita di esercizio", ""},
            {"QuoteAzioniPossedute",  Currency,  0,  No, "", "Quote o azioni possedute",     ""},
            {"Percentuale",           Currency,  0,  No, "", "Percentuale",                  ""},
            {"UlterioreDescrizione",  Memo,      0,  No, "", "UlterioreDescrizione",         ""},
        }, {}},
        {"Soci", {
            {"ID",             Contatore, 0,  No, "", "ID",                         ""},
            {"NumeroOrdine",   Long,      0,  No, "", "Codice",                     ""},
            {"CodiceFiscale",  Testo,     16, No, "", "Codice Fiscale",             ""},
            {"RagioneSociale", Testo,     60, No, "", "Ragione sociale",            ""},
            {"Cognome",        Testo,     24, No, "", "Cognome",                    ""},
            {"Nome",           Testo,     20, No, "", "Nome",                       ""},
            {"DataNascita",    Data,      0,  No, "", "Data di nascita",            ""},
            {"ComuneNascita",  Testo,     40, No, "", "Comune di nascita",          ""},
            {"DataInizio",     Data,      0,  No, "", "Data inizio partecipazione", ""},
            {"DataFine",       Data,      0,  No, "", "Data fine partecipazione",   ""},
            {"Quota",          Currency,  0,  No, "", "Quota partecipazione",       ""},
            {"QuotaClausola",  Currency,  0,  No, "", "Quota con clausola",         ""},
            {"Chiave",         Testo,     40, No, "", "Chiave di ricerca",          ""},
        }, {
            // Campo          Primario Campo2
            {"ID",            true,    ""},
            {"NumeroOrdine",  false,   ""},
        }},
        {"Leasing", {
            {"ID",                     Contatore, 0,  No, "", "ID",                        ""},
            {"NumeroOrdine",           Long,      0,  No, "", "Numero ordine",             ""},
            {"Descrizione",            Testo,     60, No, "", "Descrizione bene",          ""},
            {"NumeroContrattoLeasing", Testo,     30, No, "", "Numero contratto Leasing",  "Sostituisce NumeroContratto dal 09-07-2015"},
            {"DataContratto",          Data,      0,  No, "", "Data contratto",            ""},
            {"DurataContratto",        Long,      0,  No, "", "Durata contratto",          ""},
            {"ValoreCanoni",           Currency,  0,  No, "", "Valore canoni non scaduti", ""},
            {"OnereFinanziario",       Currency,  0,  No, "", "Onere finanziario",         ""},
            {"Ammortamenti",           Currency,  0,  No, "", "Ammortamenti",              ""},
            {"ValoreCosto",            Currency,  0,  No, "", "Valore costo",              ""},
            {"FondoAmmortamento",      Currency,  0,  No, "", "Fondo ammortamento",        ""},
            {"PercentualeInteresse",   Currency,  0,  No, "", "Percentuale interesse",     ""},
            {"ValoreBilancio",         Currency,  0,  No, "", "Valore bilancio",           ""},
            {"Annotazioni",            Memo,      0,  No, "", "Annotazioni",               ""},
        }, {}},
    };
    // The reference stays valid after the return because t is a function-local static.
    return t;
}

} // namespace qv
