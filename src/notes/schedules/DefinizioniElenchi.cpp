// The definitions of the list schedules and of the registers.

#include "notes/schedules/DefinizioniElenchi.h"

namespace qv {

namespace {

using G = GenereCampo;

// Decodes a UTF-8 literal, so accented labels such as "Città" reach the form intact.
QString L(const char* c) { return QString::fromUtf8(c); }

// The base of every field: it sets names and kind only, leaving length, decimals and bounds at
// zero or null. An empty label makes the card show the caption.
CampoElenco Campo(const char* cControllo, const char* cColonna, const char* cCaption, G genere,
                  const char* cEtichetta = "")
{
    CampoElenco c;
    c.cControllo = L(cControllo);
    c.cColonna = L(cColonna);
    c.cCaption = L(cCaption);
    c.cEtichetta = L(cEtichetta);
    c.genere = genere;
    return c;
}

// A required text of 100 characters: the name of a row.
CampoElenco Nome(const char* cControllo, const char* cColonna, const char* cCaption)
{
    CampoElenco c = Campo(cControllo, cColonna, cCaption, G::Testo);
    c.nLunghezza = 100;
    c.lObbligatorio = true;
    return c;
}

// A plain text, not required, 100 characters unless nLunghezza says otherwise; the registers use
// shorter ones, e.g. 60 for a name.
CampoElenco Testo(const char* cControllo, const char* cColonna, const char* cCaption, int nLunghezza = 100,
                  const char* cEtichetta = "")
{
    CampoElenco c = Campo(cControllo, cColonna, cCaption, G::Testo, cEtichetta);
    c.nLunghezza = nLunghezza;
    return c;
}

// An amount of whole euro within ±999,999,999; cCodice the balance value beside it.
CampoElenco Ammontare(const char* cControllo, const char* cColonna, const char* cCaption, const char* cCodice = "",
                      bool lTotale = false, const char* cEtichetta = "")
{
    // The bounds are stored as qlonglong, so the QVariant holds a 64-bit integer. lTotale makes
    // the amount count in the row's total, as in the breakdowns by area.
    CampoElenco c = Campo(cControllo, cColonna, cCaption, G::Importo, cEtichetta);
    c.nLunghezza = 12;
    c.vMinimo = qlonglong(-999999999);
    c.vMassimo = qlonglong(999999999);
    c.cCodiceCee = L(cCodice);
    c.lTotale = lTotale;
    return c;
}

// An amount of a register: whole euro, no bounds of its own.
CampoElenco Euro(const char* cControllo, const char* cColonna, const char* cCaption, const char* cEtichetta)
{
    // Unlike Ammontare it sets no minimum and no maximum, so vMinimo and vMassimo stay null.
    CampoElenco c = Campo(cControllo, cColonna, cCaption, G::Importo, cEtichetta);
    c.nLunghezza = 12;
    return c;
}

// Always two decimals, 15 characters by default, with no bounds.
CampoElenco Decimale(const char* cControllo, const char* cColonna, const char* cCaption, const char* cEtichetta,
                     int nLunghezza = 15)
{
    CampoElenco c = Campo(cControllo, cColonna, cCaption, G::Decimale, cEtichetta);
    c.nLunghezza = nLunghezza;
    c.nDecimali = 2;
    return c;
}

// A percentage: 0 to 100 with two decimals.
CampoElenco Aliquota(const char* cControllo, const char* cColonna, const char* cCaption, const char* cEtichetta = "")
{
    // Every percentage field gets the same length, 5, and the range 0 to 100.
    CampoElenco c = Campo(cControllo, cColonna, cCaption, G::Aliquota, cEtichetta);
    c.nLunghezza = 5;
    c.nDecimali = 2;
    c.vMinimo = 0;
    c.vMassimo = 100;
    return c;
}

// The head of a definition: window, card, table and the delete question.
DefinizioneElenco Testa(const char* cForm, const char* cCaption, const char* cScheda, const char* cTabella,
                        const char* cDomanda, Specie specie = Specie::Elenco)
{
    // The remaining members (fields, total, query, fixed columns) start empty and each caller
    // fills them.
    DefinizioneElenco d;
    d.cForm = L(cForm);
    d.cCaption = L(cCaption);
    d.cScheda = L(cScheda);
    d.cTabella = L(cTabella);
    d.cDomanda = L(cDomanda);
    d.specie = specie;
    return d;
}

// The order number of a register: a whole number from 1, required.
CampoElenco NumeroOrdine(const char* cControllo, const char* cCaption, const char* cEtichetta)
{
    // The column is always NumeroOrdine whatever the caller passes, so the second parameter is
    // only the caption: in Soci, NumeroOrdine("txtCodice", "Codice", ...) still writes
    // NumeroOrdine.
    CampoElenco c = Campo(cControllo, "NumeroOrdine", cCaption, G::NumeroOrdine, cEtichetta);
    c.lObbligatorio = true;
    c.nLunghezza = 9;
    c.vMinimo = 1;
    return c;
}

// Builds the query that counts rows, with WHERE only when a condition is given: HaRighe("Soci")
// gives "SELECT count(*) FROM Soci", HaRighe("NIElenco", "Tipo=?") adds " WHERE Tipo=?".
QString HaRighe(const char* cTabella, const char* cCondizione = "")
{
    return QStringLiteral("SELECT count(*) FROM ") + L(cTabella)
           + (*cCondizione ? QStringLiteral(" WHERE ") + L(cCondizione) : QString());
}

// The full breakdown by area of cTabella: the name, the items and their total.
DefinizioneElenco AreaCompleta(const char* cForm, const char* cCaption, const char* cScheda, const char* cTabella,
                               QList<CampoElenco> voci, const char* cTotale, const char* cCodiceTotale,
                               const char* cDomanda)
{
    DefinizioneElenco d;
    d.cForm = L(cForm);
    d.cCaption = L(cCaption);
    d.cScheda = L(cScheda);
    d.cTabella = L(cTabella);
    // The area name comes first, then the items; the items get field indices from 1 on.
    d.campi = {Nome("txtAreaGeografica", "AreaGeografica", "Area geografica")};
    d.campi << voci;
    d.cColonnaTotale = L(cTotale);
    d.cCodiceTotale = L(cCodiceTotale);
    // Each save writes Abbreviato false, which keeps these rows apart from the abridged rows of
    // the same table.
    d.fissi = {{QStringLiteral("Abbreviato"), false, {}}};
    d.cDomanda = L(cDomanda);
    // The condition ends in "AND ", so the total test completes it: for AreaCreditiImmobilizzati
    // the query is "SELECT count(*) FROM AreaCreditiImmobilizzati WHERE NOT Abbreviato AND
    // CreditiTotale<>0".
    d.cSqlConDati = HaRighe(cTabella, "NOT Abbreviato AND ") + d.cColonnaTotale + QStringLiteral("<>0");
    return d;
}

// The abridged breakdown: the name and one typed total.
DefinizioneElenco AreaAbbreviata(const char* cForm, const char* cCaption, const char* cScheda, const char* cTabella,
                                 const char* cTotale, const char* cCodice, const char* cDomanda)
{
    DefinizioneElenco d;
    d.cForm = L(cForm);
    d.cCaption = L(cCaption);
    d.cScheda = L(cScheda);
    d.cTabella = L(cTabella);
    // The total is a typed field, not lTotale and not cColonnaTotale, so the abridged definition
    // computes no total.
    CampoElenco totale = Ammontare("txtTotale", cTotale, "Totale", cCodice);
    d.campi = {Nome("txtAreaGeografica", "AreaGeografica", "Area geografica"), totale};
    // Rows saved here carry Abbreviato true, and the query below counts only those with a non-zero
    // typed total.
    d.fissi = {{QStringLiteral("Abbreviato"), true, {}}};
    d.cDomanda = L(cDomanda);
    d.cSqlConDati = HaRighe(cTabella, "Abbreviato AND ") + L(cTotale) + QStringLiteral("<>0");
    return d;
}

QList<DefinizioneElenco> Costruisci()
{
    QList<DefinizioneElenco> r;

    // Registers.
    {
        // The last argument picks the register handling: type required, associates' marks and RTF
        // fragment.
        DefinizioneElenco d = Testa("frmPartecipazioni", "Partecipazioni", "Impresa Partecipata", "Partecipazioni",
                                    "Confermi l'eliminazione della partecipazione", Specie::Partecipazioni);
        CampoElenco tipo = Campo("cmbTipo", "Tipo", "Tipo Partecipazione", G::Scelta, "Tipo Partecipazione");
        // The entry's index is the value, so index 0 is the prompt entry and the two kinds of
        // company are 1 and 2.
        tipo.aScelte = {L("Seleziona Tipo Partecipazione"), L("Impresa Controllata"), L("Impresa Collegata")};
        CampoElenco nome = Testo("txtRagSoc", "RagioneSociale", "Denominazione", 60);
        nome.lObbligatorio = true;
        // A Memo has no length, so the notes have no character limit.
        CampoElenco note = Campo("txtDescrizione", "UlterioreDescrizione", "Descrizione dettagliata", G::Memo,
                                 "Annotazioni interne di servizio");
        d.campi = {tipo,
                   nome,
                   Testo("txtSede", "Sede", "Sede", 60, "Città o Stato"),
                   Campo("txtCodiceFiscale", "CodiceFiscale", "Codice fiscale", G::CodiceFiscale),
                   Campo("txtPartitaIva", "PartitaIva", "Partita Iva", G::PartitaIva),
                   Euro("txtCapSociale", "CapitaleSociale", "Capitale sociale", "Capitale in euro"),
                   Euro("txtPatrimonioNetto", "PatrimonioNetto", "Patrimonio netto", "Patrimonio netto in euro"),
                   Euro("txtValore", "ValoreDiBilancio", "Valore di bilancio", "Valore a bilancio o credito corrisp."),
                   Euro("txtUtilePerdita", "UtilePerditaEsercizio", "Utile o perdita d'esercizio",
                        "Utile o perdita ultimo esercizio"),
                   Euro("txtQuote", "QuoteAzioniPossedute", "Quote o azioni possedute", "Quota posseduta in euro"),
                   Aliquota("txtPercentuale", "Percentuale", "Percentuale", "Quota posseduta in percentuale"),
                   note};
        // The Macro row of the register's fragment.
        d.cCodiceMacro = L("Partecipazioni");
        r << d;
    }
    {
        DefinizioneElenco d = Testa("frmSoci", "Soci", "Finanziamento Soci", "Soci", "Confermi l'eliminazione del socio", Specie::Soci);
        // The date fields differ only in names and label, so a lambda fixes the kind; an empty
        // label leaves the card with the caption.
        auto data = [](const char* c, const char* col, const char* cap, const char* et) {
            return Campo(c, col, cap, G::Data, et);
        };
        // The order number comes first; this register's handling keeps it unique.
        d.campi = {NumeroOrdine("txtCodice", "Codice", "Nr. ordine"),
                   Testo("txtRagSoc", "RagioneSociale", "Ragione sociale", 60, "Ragione Sociale"),
                   Campo("txtCodiceFiscale", "CodiceFiscale", "Codice fiscale", G::CodiceFiscale),
                   Testo("txtCognome", "Cognome", "Cognome", 24),
                   Testo("txtNome", "Nome", "Nome", 20),
                   data("txtDataNascita", "DataNascita", "Data di Nascita", "Data di nascita"),
                   Testo("txtComune", "ComuneNascita", "Comune nascita", 40, "Comune di nascita"),
                   data("txtDataInizio", "DataInizio", "Data inizio", ""),
                   data("txtDataFine", "DataFine", "Data Scadenza", ""),
                   Euro("txtQuota", "Quota", "Quota in scadenza", ""),
                   Euro("txtClausola", "QuotaClausola", "Quota con clausola di Postergazione",
                        "Quota con Clausola Postergazione")};
        // No condition: the register holds data as soon as it has any row.
        d.cSqlConDati = HaRighe("Soci");
        d.cCodiceMacro = L("Soci");
        r << d;
    }
    {
        DefinizioneElenco d = Testa("frmLeasing", "Beni in leasing", "Informazioni del leasing", "Leasing",
                                    "Confermi l'eliminazione del bene in leasing ", Specie::Leasing);
        CampoElenco bene = Testo("txtDescrizione", "Descrizione", "Descrizione bene", 60, "Bene utilizzato");
        bene.lObbligatorio = true;
        // A whole number with a length of 9 and no bounds.
        CampoElenco durata = Campo("txtDurata", "DurataContratto", "Durata contratto", G::Intero);
        durata.nLunghezza = 9;
        CampoElenco note = Campo("txtNote", "Annotazioni", "Altre annotazioni", G::Memo);
        // The first field is the order number, kept in the NumeroOrdine column whatever caption is
        // passed.
        d.campi = {NumeroOrdine("txtNrOrdine", "Numero ordine", "Num. ordine"),
                   bene,
                   Testo("txtNrContratto", "NumeroContrattoLeasing", "Numero contratto", 30),
                   Campo("txtData", "DataContratto", "Data contratto", G::Data),
                   durata,
                   Decimale("txtValoreCanone", "ValoreCanoni", "Valore canoni non scaduti", ""),
                   Decimale("txtOnereFinanziario", "OnereFinanziario", "Onere finanziario effettivo", ""),
                   Decimale("txtAmmortamenti", "Ammortamenti", "Ammortamenti virtuali e rettifiche di valore", ""),
                   Decimale("txtCosto", "ValoreCosto", "Costo", "Costo sostenuto dalla società di leasing"),
                   Decimale("txtFdoAmmortamento", "FondoAmmortamento", "Fondo ammortamento",
                            "Fondo ammortamento virtuale"),
                   Aliquota("txtPercInteresse", "PercentualeInteresse", "Saggio di interesse",
                            "Saggio di interesse effettivo"),
                   Decimale("txtValoreBilancio", "ValoreBilancio", "Valore di bilancio", ""),
                   note};
        // Any row counts as data, with no condition.
        d.cSqlConDati = HaRighe("Leasing");
        d.cCodiceMacro = L("BeniInLeasing");
        r << d;
    }

    // Breakdowns by area.
    r << AreaCompleta("frmAreaCreditiImmobilizzati", "Crediti Immobilizzati", "Crediti Immobilizzati per Area",
                      "AreaCreditiImmobilizzati",
                      {Ammontare("txtControllate", "CreditiControllate", "Crediti verso controllate", "AT.B.III.2.a", true),
                       Ammontare("txtCollegate", "CreditiCollegate", "Crediti verso collegate", "AT.B.III.2.b", true),
                       Ammontare("txtControllanti", "CreditiControllanti", "Crediti verso controllanti", "AT.B.III.2.c", true),
                       Ammontare("txtAltri", "CreditiAltri", "Crediti verso altri", "AT.B.III.2.d", true)},
                      "CreditiTotale", "AT.B.III.2", "Confermi l'eliminazione del credito");
    // Same table as the full breakdown above, told apart by the Abbreviato column.
    r << AreaAbbreviata("frmAreaCreditiImmobilizzatiAbb", "Crediti Immobilizzati abbreviato",
                        "Crediti Immobilizzati Suddivisi per Area", "AreaCreditiImmobilizzati", "CreditiTotaleAbb",
                        "AT.B.III.2", "Confermi l'eliminazione del credito");
    // Seven items, each with its balance code, counting into CreditiTotale shown beside AT.C.II.
    r << AreaCompleta("frmAreaCreditiCircolante", "Crediti iscritti nell'attivo circolante",
                      "Crediti Iscritti nell'Attivo Circolante", "AreaCreditiCircolante",
                      {Ammontare("txtClienti", "CreditiClienti", "Crediti verso clienti", "AT.C.II.1", true),
                       Ammontare("txtControllate", "CreditiControllate", "Crediti verso controllate", "AT.C.II.2", true),
                       Ammontare("txtCollegate", "CreditiCollegate", "Crediti verso collegate", "AT.C.II.3", true),
                       Ammontare("txtControllanti", "CreditiControllanti", "Crediti verso controllanti", "AT.C.II.4", true),
                       Ammontare("txtTributari", "CreditiTributari", "Crediti tributari", "AT.C.II.4bis", true),
                       Ammontare("txtAttivita", "AttivitaImposte", "Attività per imposte anticipate", "AT.C.II.4ter", true),
                       Ammontare("txtAltri", "CreditiAltri", "Crediti verso altri", "AT.C.II.5", true)},
                      "CreditiTotale", "AT.C.II", "Confermi l'eliminazione del credito");
    r << AreaAbbreviata("frmAreaCreditiCircolanteAbb", "Crediti iscritti nell'attivo circolante abbreviato",
                        "Crediti Iscritti nell'Attivo Circolante per Area Geografica", "AreaCreditiCircolante",
                        "CreditiTotaleAbb", "AT.C.II", "Confermi l'eliminazione del credito");
    // Fourteen items counting into DebitiTotale; three have a card label longer than their
    // caption.
    r << AreaCompleta(
        "frmAreaDebiti", "Debiti", "Debito per Area Geografica", "AreaDebiti",
        {Ammontare("txtObbligazioni", "Obbligazioni", "Obbligazioni", "PA.D.01", true),
         Ammontare("txtConvertibili", "ObbligazioniConvertibili", "Obbligazioni convertibili", "PA.D.02", true),
         Ammontare("txtSoci", "DebitiSoci", "Debiti verso soci per finanziamenti", "PA.D.03", true),
         Ammontare("txtBanche", "DebitiBanche", "Debiti verso banche", "PA.D.04", true),
         Ammontare("txtFinanziatori", "DebitiFinanziatori", "Debiti verso altri finanziatori", "PA.D.05", true),
         Ammontare("txtAcconti", "Acconti", "Acconti", "PA.D.06", true),
         Ammontare("txtFornitori", "DebitiFornitori", "Debiti verso fornitori", "PA.D.07", true),
         Ammontare("txtTitoli", "DebitiTitoli", "Debiti rappresentati da titoli di credito", "PA.D.08", true),
         Ammontare("txtControllate", "DebitiControllate", "Debiti verso controllate", "PA.D.09", true,
                   "Debiti verso imprese controllate"),
         Ammontare("txtCollegate", "DebitiCollegate", "Debiti verso collegate", "PA.D.10", true,
                   "Debiti verso imprese collegate"),
         Ammontare("txtControllanti", "DebitiControllanti", "Debiti verso controllanti", "PA.D.11", true,
                   "Debiti verso imprese controllanti"),
         Ammontare("txtTributari", "DebitiTributari", "Debiti tributari", "PA.D.12", true),
         Ammontare("txtIstituti", "DebitiIstituti", "Debiti verso istituti di previdenza e di sicurezza sociale", "PA.D.13",
                   true),
         Ammontare("txtAltri", "DebitiAltri", "Debiti verso altri", "PA.D.14", true, "Altri debiti")},
        "DebitiTotale", "PA.D", "Confermi l'eliminazione del debito");
    // An empty code: this abridged total has no balance value beside it.
    r << AreaAbbreviata("frmAreaDebitiAbb", "Debiti Abbreviato", "Debito per Area Geografica", "AreaDebiti",
                        "DebitiTotaleAbb", "", "Confermi l'eliminazione del debito");

    // Revenue by area or category.
    {
        DefinizioneElenco d;
        d.cForm = L("frmSchedaGenerica");
        d.cCaption = L("Ricavi delle vendite e delle prestazioni");
        d.cScheda = L("Scheda generica");
        d.cTabella = L("NIElenco");
        // The first field is kept in Descrizione though its caption says area: the captions for
        // each kind of list relabel it.
        d.campi = {Nome("txtAreaGeografica", "Descrizione", "Area geografica"),
                   Ammontare("txtCorrente", "ValoreCorrente", "Valore esercizio corrente", "EC.A.01")};
        // The Tipo column takes the TipoElenco global parameter on each save; the same parameter
        // picks the captions below.
        d.fissi = {{QStringLiteral("Tipo"), {}, QStringLiteral("TipoElenco")}};
        d.cParametroTipo = L("TipoElenco");
        const QString cTitolo = L("Ricavi delle Vendite e delle Prestazioni");
        // Kind 1 lists revenue by area and kind 2 by category; each replaces the labels of fields
        // 0 and 1.
        d.didascalie = {
            {1, L("Dettagli sui ricavi delle vendite e delle prestazioni suddivisi per area geografica"), cTitolo,
             L("Ricavi suddivisi per Area Geografica"), L("Area Geografica"), L("Valore Esercizio Corrente")},
            {2, L("Dettagli sui ricavi delle vendite e delle prestazioni suddivisi per categoria di attività"), cTitolo,
             L("Ricavi suddivisi per Categoria di Attività"), L("Categoria di Attività"), L("Valore Esercizio Corrente")}};
        d.cDomanda = L("Confermi l'eliminazione dell'elemento");
        // The ? is bound to the TipoElenco parameter, so only rows of the kind in use count.
        d.cSqlConDati = HaRighe("NIElenco", "Tipo=?");
        d.aParametriConDati = {L("TipoElenco")};
        r << d;
    }

    // Temporary differences.
    {
        DefinizioneElenco d;
        d.cForm = L("frmSchedaDifferenze");
        d.cCaption = L("Scheda Differenze");
        d.cScheda = L("Differenze temporanee");
        d.cTabella = L("NIDifferenze");
        d.specie = Specie::Differenze;
        CampoElenco variazione = Ammontare("txtVariazione", "Variazione", "Variazione verificatasi nell'esercizio");
        // Computed and not typed; with this specie the variation is current minus previous after
        // each change and load, e.g. 1,000 previous and 1,500 current give 500.
        variazione.lCalcolato = true;
        d.campi = {Nome("txtDescrizione", "Descrizione", "Descrizione"),
                   Ammontare("txtPrecedente", "ImportoPrecedente", "Importo al termine dell'esercizio precedente"),
                   variazione,
                   Ammontare("txtAttuale", "ImportoAttuale", "Importo al termine dell'esercizio attuale"),
                   Aliquota("txtAlqIRES", "IRESAliquota", "Aliquota IRES"),
                   Ammontare("txtEffettoIRES", "IRESEffetto", "Effetto Fiscale IRES"),
                   Aliquota("txtAlqIRAP", "IRAPAliquota", "Aliquota IRAP"),
                   Ammontare("txtEffettoIRAP", "IRAPEffetto", "Effetto Fiscale IRAP")};
        // Tipo takes the TipoDifferenze parameter on each save, and the same parameter picks the
        // captions.
        d.fissi = {{QStringLiteral("Tipo"), {}, QStringLiteral("TipoDifferenze")}};
        d.cParametroTipo = L("TipoDifferenze");
        const char* tipi[] = {"Deducibili", "Imponibili", "Escluse"};
        // Kinds 1, 2 and 3 take the names in this order, e.g. kind 2 gets "Dettaglio Differenze
        // temporanee Imponibili". The last two captions are empty, so the fields keep their
        // labels.
        for (int i = 0; i < 3; ++i)
            d.didascalie << DidascalieTipo{i + 1, L("Dettaglio Differenze temporanee ") + L(tipi[i]),
                                           L("Dettaglio Differenze temporanee ") + L(tipi[i]),
                                           L("Differenze temporanee ") + L(tipi[i]), {}, {}};
        d.cDomanda = L("Confermi l'eliminazione dell'elemento");
        d.cSqlConDati = HaRighe("NIDifferenze", "Tipo=?");
        d.aParametriConDati = {L("TipoDifferenze")};
        r << d;
    }

    // Shares and other instruments.
    {
        // Seven typed amounts; none is marked lTotale and the definition has no total column.
        DefinizioneElenco d = Testa("frmSchedaAzioni", "Azioni emesse dalla società per categorie",
                                    "Azioni Emesse dalla Società per Categorie", "Azioni", "Confermi l'eliminazione dell'azione");
        d.campi = {Nome("txtDescrizione", "Descrizione", "Descrizione"),
                   Ammontare("txtAzioniNumero", "AzioniNumero", "Azioni sottoscritte nell'esercizio, numero"),
                   Ammontare("txtAzioniValore", "AzioniValore", "Azioni sottoscritte nell'esercizio, valore nominale"),
                   Ammontare("txtConsistenzaInizialeNumero", "ConsistenzaInizialeNumero", "Consistenza iniziale, numero"),
                   Ammontare("txtConsistenzaFinaleNumero", "ConsistenzaFinaleNumero", "Consistenza finale, numero"),
                   Ammontare("txtConsistenzaInizialeValore", "ConsistenzaInizialeValore",
                             "Consistenza iniziale, valore nominale"),
                   Ammontare("txtConsistenzaFinaleValore", "ConsistenzaFinaleValore", "Consistenza finale, valore nominale")};
        d.cSqlConDati = HaRighe("Azioni");
        r << d;
    }
    {
        DefinizioneElenco d = Testa("frmSchedaStrumenti", "Altri Strumenti Finanziari Emessi dalla Società",
                                    "Altri Strumenti Finanziari Emessi dalla Società", "Strumenti",
                                    "Confermi l'eliminazione dello strumento");
        // Four of the six fields use Nome, so each is required text of 100 characters.
        d.campi = {Nome("txtDenominazione", "Denominazione", "Denominazione"),
                   Ammontare("txtNumero", "Numero", "Numero"),
                   Nome("txtCaratteristiche", "Caratteristiche", "Caratteristiche"),
                   Nome("txtPatrimoniali", "Patrimoniali", "Diritti patrimoniali concessi"),
                   Nome("txtPartecipativi", "Partecipativi", "Diritti partecipativi concessi"),
                   Nome("txtPrincipali", "Principali", "Principali caratteristiche delle operazioni relative")};
        // The delete question lists one column, the name, in its second line instead of the
        // default two.
        d.nColonneDomanda = 1;
        d.cSqlConDati = HaRighe("Strumenti");
        r << d;
    }

    // Other reserves: one table for the detail (221) and the availability (222).
    {
        DefinizioneElenco d;
        d.cForm = L("frmSchedaVarieAltreRiserve");
        d.cCaption = L("Varie Altre Riserve");
        // The card and the window share one caption.
        d.cScheda = d.cCaption;
        d.cTabella = L("VarieAltreRiserve");
        d.specie = Specie::Riserve;
        CampoElenco descrizione = Nome("txtDescrizione", "Descrizione", "Descrizione");
        descrizione.genere = G::Testo;
        // These five fields belong to the availability schedule, which shares the table with the
        // detail.
        QList<CampoElenco> disponibilita{
            Testo("txtOrigine", "OrigineNatura", "Origine / natura"),
            Testo("txtUtilizzazione", "PossibilitaUtilizzazioni", "Possibilità di utilizzazione"),
            Ammontare("txtQuota", "QuotaDisponibile", "Quota disponibile"),
            Ammontare("txtPerdite", "CoperturaPerdite", "per copertura perdite"),
            Ammontare("txtRagioni", "AltreRagioni", "per altre ragioni")};
        // Putting the five fields in a named frame rather than the card lets that frame be hidden.
        for (CampoElenco& c : disponibilita)
            c.cGruppo = L("corInput_10");
        // The detail fields come first: description and amount with its balance code; the
        // availability fields follow them.
        d.campi = {descrizione, Ammontare("txtImporto", "Importo", "Importo", "PA.A.VII.m")};
        d.campi << disponibilita;
        d.cDomanda = L("Confermi l'eliminazione della Riserva");
        d.nColonneDomanda = 1;
        // The warning follows the question because one row belongs to both schedules.
        d.cAvvertenza = L("Avvertenza: la riga verrà eliminata sia da Varie Altre Riserve sia da Origine Patrimonio.");
        r << d;
    }
    // The list order is the order of the definitions DefinizioniElenchi gives.
    return r;
}

} // namespace

// Matches the column without regard to case and returns the first match, pointing into campi;
// nullptr when no field shows the column.
const CampoElenco* DefinizioneElenco::Campo(const QString& cColonna) const
{
    for (const CampoElenco& c : campi)
        if (c.cColonna.compare(cColonna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Matches the control name exactly, case included, and returns its position in campi, or -1 when
// absent.
int DefinizioneElenco::IndiceCampo(const QString& cControllo) const
{
    for (int i = 0; i < campi.size(); ++i)
        if (campi[i].cControllo == cControllo)
            return i;
    return -1;
}

// Built once, on the first call, by a static local, so pointers into it keep pointing there.
const QList<DefinizioneElenco>& DefinizioniElenchi()
{
    static const QList<DefinizioneElenco> l = Costruisci();
    return l;
}

// Exact, case-sensitive match on the window name, first match in list order; nullptr for an
// unknown window.
const DefinizioneElenco* DefinizioneElencoDiForm(const QString& cForm)
{
    for (const DefinizioneElenco& d : DefinizioniElenchi())
        if (d.cForm == cForm)
            return &d;
    return nullptr;
}

} // namespace qv
