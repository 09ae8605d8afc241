// Schedule list tables of the year database.

#include "core/schema/Dichiarazioni.h"

namespace qv {

namespace {
// No Memo, Data or Integer alias is declared, because no field of these tables uses those types.
// Text is Testo. Every amount or count is Currency, including AzioniNumero, the Numero of
// Strumenti and the IRES and IRAP rates of NIDifferenze. Long is used only for NumeroScheda and
// NumeroSchedaDisponibilita in VarieAltreRiserve.
constexpr TipoJet Contatore = TipoJet::Counter, Testo = TipoJet::Testo, Byte = TipoJet::Byte,
                  Long = TipoJet::Long, Currency = TipoJet::Currency, SiNo = TipoJet::SiNo;
// Only No is declared. No field in this list is Si in the Rich column, so even the descriptive
// columns, such as AreaGeografica and Descrizione, are not flagged as required.
constexpr bool No = false;
} // namespace

// Returns the schedule-list tables as one const list that every caller shares, the same object on
// each call. Every table here starts with a Contatore ID and declares no index. The rows of
// NIElenco and NIDifferenze are told apart only by their Byte Tipo, whose values are listed in the
// Note column. VarieAltreRiserve pairs NumeroScheda and Importo with NumeroSchedaDisponibilita and
// ImportoDisponibilita, then splits the available part into QuotaDisponibile, CoperturaPerdite and
// AltreRagioni.
const QList<TabellaDichiarata>& TabelleElenchi()
{
    // Built on the first call only. The three Area tables share one pattern: a 100-character
    // AreaGeografica, one Currency column for each kind of credit or debt, a total, a separate
    // total ending in Abb, and the Abbreviato flag. AreaCreditiCircolante adds CreditiClienti,
    // CreditiTributari and AttivitaImposte to the four credit columns of AreaCreditiImmobilizzati.
    // Every Testo field in this list is 100 characters, except MastroImmobilizzazioni in
    // ValueDettagli, which is 40. NIDifferenze stores ImportoPrecedente, ImportoAttuale and
    // Variazione side by side, each as its own column.
    static const QList<TabellaDichiarata> t = {
        {"AreaCreditiImmobilizzati", {
            // Campo               Tipo       Dim  Rich ExNome Descrizione
            {"ID",                  Contatore, 0,   No, "", "",                                        ""},
            {"AreaGeografica",      Testo,     100, No, "", "Area geografica",                         ""},
            {"CreditiControllate",  Currency,  0,   No, "", "Crediti verso controllate",               ""},
            {"CreditiCollegate",    Currency,  0,   No, "", "Crediti verso collegate",                 ""},
            {"CreditiControllanti", Currency,  0,   No, "", "Crediti verso controllanti",              ""},
            {"CreditiAltri",        Currency,  0,   No, "", "Crediti verso altri",                     ""},
            {"CreditiTotale",       Currency,  0,   No, "", "Totale Crediti",                          ""},
            {"CreditiTotaleAbb",    Currency,  0,   No, "", "Totale Crediti Abbreviato",               ""},
            {"Abbreviato",          SiNo,      0,   No, "", "Se vero comparirà nella form Abbreviato", ""},
        }, {}},
        {"AreaCreditiCircolante", {
            {"ID",                  Contatore, 0,   No, "", "",                                        ""},
            {"AreaGeografica",      Testo,     100, No, "", "Area geografica",                         ""},
            {"CreditiClienti",      Currency,  0,   No, "", "Crediti verso clienti",                   ""},
            {"CreditiControllate",  Currency,  0,   No, "", "Crediti verso controllate",               ""},
            {"CreditiCollegate",    Currency,  0,   No, "", "Crediti verso collegate",                 ""},
            {"CreditiControllanti", Currency,  0,   No, "", "Crediti verso controllanti",              ""},
            {"CreditiTributari",    Currency,  0,   No, "", "Crediti tributari",                       ""},
            {"AttivitaImposte",     Currency,  0,   No, "", "Attività per imposte anticipate",         ""},
            {"CreditiAltri",        Currency,  0,   No, "", "Crediti verso altri",                     ""},
            {"CreditiTotale",       Currency,  0,   No, "", "Totale Crediti",                          ""},
            {"CreditiTotaleAbb",    Currency,  0,   No, "", "Totale Crediti Abbreviato",               ""},
            {"Abbreviato",          SiNo,      0,   No, "", "Se vero comparirà nella form Abbreviato", ""},
        }, {}},
        {"NIElenco", {
            {"ID",             Contatore, 0,   No, "", "",                              ""},
            {"Descrizione",    Testo,     100, No, "", "Area geografica o descrizione", ""},
            {"ValoreCorrente", Currency,  0,   No, "", "Valore esercizio corrente",     ""},
            {"Tipo",           Byte,      0,   No, "", "Tipo Elenco",                   "1: VenditeArea<BR>2: VenditeCategoria"},
        }, {}},
        {"AreaDebiti", {
            {"ID",                       Contatore, 0,   No, "", "",                                          ""},
            {"AreaGeografica",           Testo,     100, No, "", "Area geografica",                           ""},
            {"Obbligazioni",             Currency,  0,   No, "", "Obbligazioni",                              ""},
            {"ObbligazioniConvertibili", Currency,  0,   No, "", "Obbligazioni Convertibili",                 ""},
            {"DebitiSoci",               Currency,  0,   No, "", "Debiti verso soci",                         ""},
            {"DebitiBanche",             Currency,  0,   No, "", "Debiti verso banche",                       ""},
            {"DebitiFinanziatori",       Currency,  0,   No, "", "Debiti verso altri finanziatori",           ""},
            {"Acconti",                  Currency,  0,   No, "", "Acconti",                                   ""},
            {"DebitiFornitori",          Currency,  0,   No, "", "Debiti verso fornitori",                    ""},
            {"DebitiTitoli",             Currency,  0,   No, "", "Debiti rappresentati da titoli di credito", ""},
            {"DebitiControllate",        Currency,  0,   No, "", "Debiti verso controllate",                  ""},
            {"DebitiCollegate",          Currency,  0,   No, "", "Debiti verso collegate",                    ""},
            {"DebitiControllanti",       Currency,  0,   No, "", "Debiti verso controllanti",                 ""},
            {"DebitiTributari",          Currency,  0,   No, "", "Debiti tributari",                          ""},
            {"DebitiIstituti",           Currency,  0,   No, "", "Debiti verso istituti di previdenza",       ""},
            {"DebitiAltri",              Currency,  0,   No, "", "Altri debiti",                              ""},
            {"DebitiTotale",             Currency,  0,   No, "", "Totale Debiti",                             ""},
            {"DebitiTotaleAbb",          Currency,  0,   No, "", "Totale Debiti Abbreviato",                  ""},
            {"Abbreviato",               SiNo,      0,   No, "", "Se vero comparirà nella form Abbreviato",   ""},
        }, {}},
        {"Azioni", {
            {"ID",                        Contatore, 0,   No, "", "",                            ""},
            {"Descrizione",               Testo,     100, No, "", "Descrizione",                 ""},
            {"AzioniNumero",              Currency,  0,   No, "", "Azioni Numero",               ""},
            {"AzioniValore",              Currency,  0,   No, "", "Azioni Valore",               ""},
            {"ConsistenzaInizialeNumero", Currency,  0,   No, "", "Consistenza Iniziale Numero", ""},
            {"ConsistenzaFinaleNumero",   Currency,  0,   No, "", "Consistenza Finale Numero",   ""},
            {"ConsistenzaInizialeValore", Currency,  0,   No, "", "Consistenza Iniziale Valore", ""},
            {"ConsistenzaFinaleValore",   Currency,  0,   No, "", "Consistenza Finale Valore",   ""},
        }, {}},
        {"ValueDettagli", {
            {"ID",                     Contatore, 0,   No, "", "",                               ""},
            {"MastroImmobilizzazioni", Testo,     40,  No, "", "Mastro Valore Immobilizzazioni", ""},
            {"Descrizione",            Testo,     100, No, "", "Descrizione",                    ""},
            {"Valore",                 Currency,  0,   No, "", "Valore contabile",               ""},
            {"Fair",                   Currency,  0,   No, "", "Fair Value",                     ""},
        }, {}},
        {"Strumenti", {
            {"ID",              Contatore, 0,   No, "", "",                                                    ""},
            {"Denominazione",   Testo,     100, No, "", "Denominazione",                                       ""},
            {"Numero",          Currency,  0,   No, "", "Numero",                                              ""},
            {"Caratteristiche", Testo,     100, No, "", "Caratteristiche",                                     ""},
            {"Patrimoniali",    Testo,     100, No, "", "Diritti Patrimoniali concessi",                       ""},
            {"Partecipativi",   Testo,     100, No, "", "Diritti Partecipativi concessi",                      ""},
            {"Principali",      Testo,     100, No, "", "Principali caratteristiche delle operazioni relative", ""},
        }, {}},
        {"NIDifferenze", {
            {"ID",                Contatore, 0,   No, "", "",                              ""},
            {"Descrizione",       Testo,     100, No, "", "Area geografica o descrizione", ""},
            {"ImportoPrecedente", Currency,  0,   No, "", "Valore esercizio precedente",   ""},
            {"ImportoAttuale",    Currency,  0,   No, "", "Valore esercizio attuale",      ""},
            {"Variazione",        Currency,  0,   No, "", "Variazione",                    ""},
            {"IRESAliquota",      Currency,  0,   No, "", "Aliquota IRES",                 ""},
            {"IRESEffetto",       Currency,  0,   No, "", "Effetto fiscale IRES",          ""},
            {"IRAPAliquota",      Currency,  0,   No, "", "Aliquota IRAP",                 ""},
            {"IRAPEffetto",       Currency,  0,   No, "", "Effetto fiscale IRAP",          ""},
            {"Tipo",              Byte,      0,   No, "", "Tipo Elenco",                   "1: Deducibili<BR>2: Imponibili<BR>3: Escluse"},
        }, {}},
        {"VarieAltreRiserve", {
            {"ID",                        Contatore, 0,   No, "", "",                                        ""},
            {"NumeroScheda",              Long,      0,   No, "", "Numero scheda",                           ""},
            {"NumeroSchedaDisponibilita", Long,      0,   No, "", "Numero scheda Disponibilità",             ""},
            {"Descrizione",               Testo,     100, No, "", "Descrizione",                             ""},
            {"Importo",                   Currency,  0,   No, "", "Importo",                                 ""},
            {"ImportoDisponibilita",      Currency,  0,   No, "", "Importo Disponibilità",                   ""},
            {"OrigineNatura",             Testo,     100, No, "", "Origine natura Disponibilità",            ""},
            {"PossibilitaUtilizzazioni",  Testo,     100, No, "", "Possibilità utilizzazioni Disponibilità", ""},
            {"QuotaDisponibile",          Currency,  0,   No, "", "Quota Disponibile Disponibilità",         ""},
            {"CoperturaPerdite",          Currency,  0,   No, "", "Copertura Perdite Disponibilità",         ""},
            {"AltreRagioni",              Currency,  0,   No, "", "Altre Ragioni Disponibilità",             ""},
        }, {}},
    };
    // Hands back the static object itself. The reference stays valid for the rest of the program,
    // and because the list is const, these tables can change only through the initialiser above,
    // not at run time.
    return t;
}

} // namespace qv
