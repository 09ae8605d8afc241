// Tables of the studio, company, catalogue and support databases.

#include "core/schema/Dichiarazioni.h"

namespace qv {

namespace {
// Short names for the TipoJet enumerators, so that each field row can name its type in one word.
// The unnamed namespace gives them internal linkage, so the same names declared in the other
// schema files do not collide. Integer is aliased only in this file, for
// CatalogoDocumenti.NumeroOrdine.
constexpr TipoJet Contatore = TipoJet::Counter, Testo = TipoJet::Testo, Memo = TipoJet::Memo,
                  Byte = TipoJet::Byte, Integer = TipoJet::Integer, Data = TipoJet::DataOra,
                  SiNo = TipoJet::SiNo;
// These are the values of the Rich column. ElencoAziende and ElencoEsercizi mark every field Si,
// while CatalogoDocumenti and ServizioAssistenza mark every field No.
constexpr bool Si = true, No = false;
} // namespace

// Returns the same list object on every call, by const reference, so all callers share it and none
// can change it.
const QList<TabellaDichiarata>& TabelleArchiviComuni()
{
    // The list is built on the first call only and kept until the program ends; C++11 runs this
    // first initialisation once even when several threads call at the same time. No table here
    // declares an index: each one ends with an empty list.
    static const QList<TabellaDichiarata> t = {
        {"ElencoAziende", {
            // Campo             Tipo       Dim  Rich  ExNome  Descrizione                          Note
            {"ID",               Contatore, 0,   Si,   "",     "",                                  ""},
            {"Codice",           Testo,     16,  Si,   "",     "Codice azienda",                    ""},
            {"Descrizione",      Testo,     60,  Si,   "",     "Denominazione azienda",             ""},
            {"Chiave",           Testo,     50,  Si,   "",     "Chiave di ordinamento",             ""},
        }, {}},
        {"ElencoEsercizi", {
            {"ID",                  Contatore, 0,  Si, "", "",                      ""},
            {"Codice",              Testo,     10, Si, "", "Codice esercizio",      ""},
            {"InizioEsercizio",     Data,      0,  Si, "", "Data inizio esercizio", ""},
            {"FineEsercizio",       Data,      0,  Si, "", "Data fine esercizio",   ""},
            {"PeriodoLiquidazione", Byte,      0,  Si, "", "Periodo liquidazione",  "1: Mensile<BR>0: Trimestrale"},
        }, {}},
        {"CatalogoDocumenti", {
            {"ID",           Contatore, 0,   No, "", "",                ""},
            {"NumeroOrdine", Integer,   0,   No, "", "Numero d'ordine", ""},
            {"NomeFile",     Testo,     255, No, "", "Nome file",       ""},
            {"Note",         Memo,      0,   No, "", "Note",            ""},
        }, {}},
        {"ServizioAssistenza", {
            {"ID",            Contatore, 0,  No, "", "ID",                         ""},
            {"Programma",     Testo,     20, No, "", "Codice programma",           ""},
            {"Utente",        Testo,     20, No, "", "Nome operatore",             ""},
            {"DataOra",       Data,      0,  No, "", "Data e ora invio/ricezione", ""},
            {"Protocollo",    Testo,     25, No, "", "Protocollo",                 ""},
            {"Oggetto",       Testo,     50, No, "", "Oggetto",                    ""},
            {"Descrizione",   Memo,      0,  No, "", "Descrizione",                ""},
            {"Allegati",      SiNo,      0,  No, "", "Messaggio con allegati",     ""},
            {"Tipo",          Testo,     1,  No, "", "Tipo",                       "I: Inviato<BR>R: Ricevuto"},
            {"Stato",         Testo,     1,  No, "", "Stato della richiesta",      "Solo per record di tipo I<BR>A: Aperta<BR>C: Chiusa"},
            {"DataUltimoMsg", Data,      0,  No, "", "Data e ora dell'ultimo messaggio ricevuto per protocollo", ""},
        }, {}},
    };
    // The reference stays valid after the return because t has static storage duration.
    return t;
}

} // namespace qv
