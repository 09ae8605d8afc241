// Company data tables of the year database.

#include "core/schema/Dichiarazioni.h"

namespace qv {

namespace {
// File-local aliases; no Long alias is needed here. Every numeric value in DatiDittaCee is
// Currency, including ReaNumero and the two capital amounts. The coded columns Tipo, TipoSede and
// TipoAmministrazione are Byte, with their codes listed in the Note column.
constexpr TipoJet Contatore = TipoJet::Counter, Testo = TipoJet::Testo, Memo = TipoJet::Memo,
                  Byte = TipoJet::Byte, Currency = TipoJet::Currency, Data = TipoJet::DataOra,
                  SiNo = TipoJet::SiNo;
// Only No is declared, so every field of these tables is No in the Rich column. This includes
// CodiceFiscale, even though its Note calls it the search field.
constexpr bool No = false;
} // namespace

// Returns the company-data tables as one const list that all callers share; there is no argument
// that selects a subset. The ExNome column is filled only for some fields of DatiDitta and
// DatiDittaSedi, such as CODFIS on CodiceFiscale and INDLEG on Indirizzo; every other table here
// leaves it empty. DatiDittaCee stores its officers as fixed columns rather than rows:
// Amministratore, the two presidents, AmministratoreDelegato, nine Consigliere slots and four
// Sindaco slots, each 40 characters.
const QList<TabellaDichiarata>& TabelleDatiDitta()
{
    // Built once, on the first call, with thread-safe static initialisation. DatiDitta,
    // DatiDittaPersone and DatiDittaSedi declare no Contatore field, while DatiDittaDocumenti and
    // DatiDittaCee begin with a Contatore ID; no table in this list declares an index.
    // CodiceFiscale is 16 characters in both DatiDitta and DatiDittaPersone, and PartitaIva is 11.
    // Telefono is 40 characters in DatiDittaPersone but 12 in DatiDittaSedi, where Fax is 12 as
    // well. Provincia and ProvinciaNascita take 2 characters, and CAP takes 5.
    static const QList<TabellaDichiarata> t = {
        {"DatiDitta", {
            // Campo           Tipo   Dim Rich ExNome    Descrizione              Note
            {"CodiceFiscale",   Testo, 16, No, "CODFIS", "Codice Fiscale",        "Campo di ricerca"},
            {"PartitaIva",      Testo, 11, No, "",       "Partita IVA",           ""},
            {"RagioneSociale",  Testo, 60, No, "RAGSOC", "Ragione sociale",       ""},
            {"Note",            Memo,  0,  No, "",       "Annotazione",           ""},
            {"InizioEsercizio", Data,  0,  No, "DATINI", "Data inizio esercizio", ""},
            {"FineEsercizio",   Data,  0,  No, "DATFIN", "Data fine esercizio",   ""},
        }, {}},
        {"DatiDittaPersone", {
            {"Tipo",             Byte,  0,  No, "", "Tipo nominativo",      "0 - Titolare<BR>1 - Rappresentante legale<BR>2 - Contatto"},
            {"CodiceFiscale",    Testo, 16, No, "", "Codice fiscale",       ""},
            {"Cognome",          Testo, 24, No, "", "Cognome",              ""},
            {"Nome",             Testo, 20, No, "", "Nome",                 ""},
            {"Sesso",            Testo, 1,  No, "", "Sesso",                "M: Maschio<BR>F:Femmina"},
            {"DataNascita",      Data,  0,  No, "", "Data di nascita",      ""},
            {"ComuneNascita",    Testo, 40, No, "", "Comune di nascita",    ""},
            {"ProvinciaNascita", Testo, 2,  No, "", "Provincia di nascita", ""},
            {"Email",            Testo, 40, No, "", "Indirizzo email",      ""},
            {"Telefono",         Testo, 40, No, "", "Recapiti telefonici",  ""},
        }, {}},
        {"DatiDittaSedi", {
            {"TipoSede",        Byte,  0,  No, "",       "Tipo sede",          "0 - Indirizzo legale<BR>1 - Indirizzo fiscale<BR>2 - Altro"},
            {"Indirizzo",       Testo, 35, No, "INDLEG", "Indirizzo",          ""},
            {"CAP",             Testo, 5,  No, "CAPLEG", "CAP",                ""},
            {"Comune",          Testo, 40, No, "COMLEG", "Comune",             ""},
            {"Provincia",       Testo, 2,  No, "PROLEG", "Provincia",          ""},
            {"Telefono",        Testo, 12, No, "TELEF",  "Numero di telefono", ""},
            {"Fax",             Testo, 12, No, "FAX",    "Numero di FAX",      ""},
            {"RecapitoPostale", SiNo,  0,  No, "",       "Recapito postale",   "Può essere settato su un solo record"},
        }, {}},
        {"DatiDittaDocumenti", {
            {"ID",             Contatore, 0,   No, "", "",                ""},
            {"NomeFile",       Testo,     255, No, "", "Nome file",       ""},
            {"EstensioneFile", Testo,     6,   No, "", "Estensione file", ""},
            {"DataSistema",    Data,      0,   No, "", "Data sistema",    ""},
            {"Note",           Memo,      0,   No, "", "Note",            ""},
        }, {}},
        {"DatiDittaCee", {
            {"ID",                       Contatore, 0,  No, "", "",                                      ""},
            {"CapitaleSociale",          Currency,  0,  No, "", "Capitale sociale",                      ""},
            {"CapitaleVersato",          Currency,  0,  No, "", "Capitale versato",                      ""},
            {"Rea",                      Testo,     30, No, "", "Rea",                                   ""},
            {"ReaNumero",                Currency,  0,  No, "", "Rea numero",                            ""},
            {"RegistroImprese",          Testo,     30, No, "", "Registro imprese",                      ""},
            {"FormaGiuridica",           Testo,     50, No, "", "Forma giuridica",                       ""},
            {"NumeroAlboCooperative",    Testo,     20, No, "", "Numero iscrizione albo cooperative",    ""},
            {"Ateco2007",                Testo,     6,  No, "", "Codice attività (Ateco 2007)",          ""},
            {"AppartenenzaGruppo",       SiNo,      0,  No, "", "Appartenenza a un gruppo",              ""},
            {"SocietaCapogruppo",        Testo,     50, No, "", "Denominazione società capogruppo",      ""},
            {"PaeseCapogruppo",          Testo,     50, No, "", "Denominazione Paese capogruppo",        ""},
            {"SocietaLiquidazione",      SiNo,      0,  No, "", "Società Liquidazione",                  ""},
            {"SocietaSocioUnico",        SiNo,      0,  No, "", "Società con socio unico",               ""},
            {"SocietaAltruiAttivita",    SiNo,      0,  No, "", "Società sottoposta ad altrui attività di direzione e coordinamento", ""},
            {"DenominazioneSocietaEnte", Testo,     60, No, "", "Denominazione Società Ente che esercita attività di direzione e coordinamento", ""},
            {"TipoAmministrazione",      Byte,      0,  No, "", "Tipo amministrazione",                  "0: Amministratore unico<BR>1: Liquidatore<BR>2: Consiglio di amministrazione"},
            {"Amministratore",           Testo,     40, No, "", "Amministratore",                        ""},
            {"ScadenzaAmministrazione",  Data,      0,  No, "", "Scadenza amministrazione",              ""},
            {"BilancioAbbreviato",       SiNo,      0,  No, "", "Bilancio abbreviato",                   ""},
            {"DescrizioneAttivita",      Memo,      0,  No, "", "Descrizione attivita",                  ""},
            {"ConsiglioAmministrazione", SiNo,      0,  No, "", "Consiglio amministrazione",             ""},
            {"ScadenzaConsiglio",        Data,      0,  No, "", "Scadenza consiglio",                    ""},
            {"PresidenteConsiglio",      Testo,     40, No, "", "Presidente consiglio",                  ""},
            {"AmministratoreDelegato",   Testo,     40, No, "", "Amministratore consiglio",              ""},
            {"Consigliere1",             Testo,     40, No, "", "Consigliere1",                          ""},
            {"Consigliere2",             Testo,     40, No, "", "Consigliere2",                          ""},
            {"Consigliere3",             Testo,     40, No, "", "Consigliere3",                          ""},
            {"Consigliere4",             Testo,     40, No, "", "Consigliere4",                          ""},
            {"Consigliere5",             Testo,     40, No, "", "Consigliere5",                          ""},
            {"Consigliere6",             Testo,     40, No, "", "Consigliere6",                          ""},
            {"Consigliere7",             Testo,     40, No, "", "Consigliere7",                          ""},
            {"Consigliere8",             Testo,     40, No, "", "Consigliere8",                          ""},
            {"Consigliere9",             Testo,     40, No, "", "Consigliere9",                          ""},
            {"CollegioSindacale",        SiNo,      0,  No, "", "Collegio sindacale",                    ""},
            {"ScadenzaCollegio",         Data,      0,  No, "", "Scadenza collegio",                     ""},
            {"PresidenteCollegio",       Testo,     40, No, "", "Presidente collegio",                   ""},
            {"Sindaco1",                 Testo,     40, No, "", "Sindaco1",                              ""},
            {"Sindaco2",                 Testo,     40, No, "", "Sindaco2",                              ""},
            {"Sindaco3",                 Testo,     40, No, "", "Sindaco3",                              ""},
            {"Sindaco4",                 Testo,     40, No, "", "Sindaco4",                              ""},
            {"NiPersonalizzata",         SiNo,      0,  No, "", "Nota integrativa personalizzata",       "Utilizza i paragrafi personalizzati se impostata a Vero altrimenti utilizza quelli standard"},
        }, {}},
    };
    // The returned reference is valid for the whole run because t is static. The list is const, so
    // a caller that needs a changed set of tables must build its own copy.
    return t;
}

} // namespace qv
