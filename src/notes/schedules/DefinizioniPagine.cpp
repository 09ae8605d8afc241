/*
 * Builds the fixed definitions of the value pages of the notes, each a list of slots (typed boxes
 * or computed totals), rows that lay those slots out under labels and balance codes, tag rules
 * that bind slots to tags by text tests, and totals that are signed sums of slots. A slot's
 * position in d.slot is the number that rows, rules and totals use to name it, so the page
 * builders append slots and refer to them by index in the same order. DefinizioniPagine builds the
 * list once, sets each page's slot count in its binding and adjusts two pages by name.
 * DefinizionePaginaDi then finds a page by its member name, returning a pointer into that static
 * list.
 */
#include "notes/schedules/DefinizioniPagine.h"

namespace qv {

namespace {

using T = TipoSlot;
using C = ColonnaNI;

// Decodes a UTF-8 literal, so accented labels such as "attività" reach the page intact.
QString U(const char* c) { return QString::fromUtf8(c); }

// Turns a braced list of literals into a QStringList, keeping their order; an empty list gives an
// empty QStringList.
QStringList Lista(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* c : l)
        r << U(c);
    return r;
}

// An input whose box checks itself when left (lValida) and the total of a page.
SlotPagina In(const QString& cControllo, const QString& cCaption, bool lValida = true, T tipo = T::Importo, C colonna = C::Importo)
{
    // The defaults make the common case short: a checked amount kept in the Importo column. Text
    // and rate boxes, and boxes kept in ImportoPrec, must pass tipo and colonna explicitly.
    return {cControllo, tipo, cCaption, colonna, lValida};
}
// A computed total names its box etcLabel_ followed by its own slot number (Tot(4) gives
// "etcLabel_4"), so that name only matches when n is the slot's real index. It has no caption and
// is never checked on leave.
SlotPagina Tot(int n, C colonna = C::Importo) { return {QStringLiteral("etcLabel_%1").arg(n), T::Totale, {}, colonna, false}; }

RigaPagina Riga(const char* cEtichetta, QList<int> slot, const char* cBilancio = "", bool lGrassetto = false)
{
    // The slot list gives the row's boxes from left to right; two-column pages list the first
    // column's slot first, e.g. {13, 12} puts slot 13 before slot 12. cBilancio "" leaves the row
    // without a balance code.
    return {RigaPagina::Valori, U(cEtichetta), std::move(slot), lGrassetto, U(cBilancio)};
}
// A heading row: bold, with no slots and no balance code.
RigaPagina Titolo(const char* cEtichetta) { return {RigaPagina::Titolo, U(cEtichetta), {}, true, {}}; }
// A separator row with no text and no slots, put before a total.
RigaPagina Linea() { return {RigaPagina::Linea, {}, {}, false, {}}; }

// A rule on one slot: every text of tutti, none of nessuno.
RegolaTag Regola(int nSlot, std::initializer_list<const char*> tutti, std::initializer_list<const char*> nessuno = {})
{
    // The rule binds one slot; a tag must contain each text of tutti and none of nessuno, e.g.
    // Regola(2, {"controllanti"}, {"sottoposte"}) takes a tag with "controllanti" only if it lacks
    // "sottoposte".
    return {{nSlot}, Lista(tutti), Lista(nessuno)};
}
// A rule of a two-column page: a tag with the column key goes to nSlot, the others to nAltro.
RegolaTag Colonne(int nSlot, int nAltro, std::initializer_list<const char*> tutti)
{
    // Used with the page's column key: on SPCoordinamento, Colonne(0, 12, {"crediti"}) sends a
    // "crediti" tag containing "ultimoesercizio" to slot 0 and any other "crediti" tag to slot 12.
    return {{nSlot}, Lista(tutti), {}, {nAltro}};
}

// The sum of slots da to a.
TotaleSlot Somma(int nSlot, int da, int a)
{
    // Every term has sign +1; Somma(4, 0, 3) makes slot 4 = slot 0 + 1 + 2 + 3. When da is greater
    // than a the total has no terms.
    TotaleSlot t{nSlot, {}};
    for (int i = da; i <= a; ++i)
        t.termini.append({i, 1});
    return t;
}

DefinizionePagina Pagina(const char* cMembro, const char* cCaption, const char* cCornice, const char* cIntestazione = "")
{
    DefinizionePagina d;
    d.cMembro = U(cMembro);
    d.cCaption = U(cCaption);
    d.cCornice = U(cCornice);
    d.cIntestazione = U(cIntestazione);
    return d;
}

const char* const BILANCIO = "(Valori di Bilancio)";

// A page whose rows are its slots in order, the last one a total of all the others under a
// rule; each slot bound by the tests of its row.
struct RigaSemplice {
    SlotPagina slot;
    const char* cEtichetta;
    RegolaTag regola;
    const char* cBilancio = "";
};

// Each row gets the slot about to be appended, so the k-th entry of righe shows slot k. The total
// then takes slot n, the count of those rows, and sums slots 0 to n-1; that sum only matches the
// rows when the page had no slots before the call, as holds for every caller here.
void Righe(DefinizionePagina& d, const QList<RigaSemplice>& righe, const char* cTotale = nullptr, RegolaTag totale = {},
           const char* cBilancioTotale = "")
{
    for (const RigaSemplice& r : righe) {
        d.righe << Riga(r.cEtichetta, {int(d.slot.size())}, r.cBilancio);
        d.slot << r.slot;
        d.legame.regole << r.regola;
    }
    // Without a total caption the page ends with its input rows: no separator, no total slot, no
    // total rule.
    if (!cTotale)
        return;
    const int n = int(d.slot.size());
    d.righe << Linea() << Riga(cTotale, {n}, cBilancioTotale, true);
    d.slot << Tot(n);
    // The total rule's slot is overwritten here, which is why callers build it with Regola(0,
    // ...): with four rows the rule ends up on slot 4.
    totale.slot = {n};
    d.legame.regole << totale;
    d.totali << Somma(n, 0, n - 1);
}

// The receivables with an obligation of retrocession among fixed assets: the template page.
DefinizionePagina RetroImmobilizzati()
{
    // Four inputs on slots 0-3 and their total on slot 4, which Righe computes and binds to tags
    // containing "totale".
    DefinizionePagina d = Pagina("RetroImmobilizzati", "Retrocessione Crediti Immobilizzati",
                                 "Crediti Immobilizzati (con Retrocessione) ");
    d.cTitoloBilancio = U(BILANCIO);
    // The receivables from companies under the parents' control are no receivables from the parents.
    Righe(d,
          {{In("txtControllate", "Crediti verso controllate"), "Crediti verso imprese controllate", Regola(0, {"controllate"}), "AT.B.III.2.a"},
           {In("txtCollegate", "Crediti verso collegate"), "Crediti verso imprese collegate", Regola(1, {"collegate"}), "AT.B.III.2.b"},
           {In("txtControllanti", "Crediti verso controllanti"), "Crediti verso imprese controllanti",
            Regola(2, {"controllanti"}, {"sottoposte"}), "AT.B.III.2.c"},
           {In("txtAltri", "Crediti verso altri"), "Crediti verso Altri", Regola(3, {"altri"}), "AT.B.III.2.d"}},
          "Totale", Regola(0, {"totale"}), "AT.B.III.2");
    return d;
}

DefinizionePagina RetroCircolante()
{
    DefinizionePagina d = Pagina("RetroCircolante", "Retrocessione Crediti Attivo Circolante",
                                 "Crediti Iscritti Attivo Circ. (Retrocessione)",
                                 "Crediti Iscritti nell'Attivo Circolante con Obbligo di Retrocessione a termine");
    // Five unchecked inputs on slots 0-4 and no total, since Righe is called without a total
    // caption; no slot is a computed total.
    d.cTitoloBilancio = U(BILANCIO);
    Righe(d, {{In("txtClienti", "Crediti verso Clienti", false), "Crediti verso Clienti", Regola(0, {"clienti"}), "AT.C.II.1"},
              {In("txtControllate", "Crediti verso controllate", false), "Crediti verso imprese controllate", Regola(1, {"controllate"}), "AT.C.II.2"},
              {In("txtCollegate", "Crediti verso collegate", false), "Crediti verso imprese collegate", Regola(2, {"collegate"}), "AT.C.II.3"},
              {In("txtControllanti", "Crediti verso controllanti", false), "Crediti verso imprese controllanti",
               Regola(3, {"controllanti"}, {"sottoposte"}), "AT.C.II.4"},
              {In("txtAltri", "Crediti verso altri", false), "Crediti verso Altri", Regola(4, {"altri"}), "AT.C.II.5"}});
    return d;
}

DefinizionePagina RetroDebiti()
{
    DefinizionePagina d = Pagina("RetroDebiti", "Analisi dei Debiti relativi ad Operazioni con obbligo di Retrocessione a Termine",
                                 "Debiti con Obbligo di Retrocessione a Termine",
                                 "Debiti relativi ad Operazioni con obbligo di Retrocessione a termine");
    d.cTitoloBilancio = U(BILANCIO);
    // Seven inputs on slots 0-6, total on slot 7; the total row has no balance code, unlike the
    // input rows.
    Righe(d,
          {{In("txtBanche", "Debiti verso Banche"), "Debiti verso Banche", Regola(0, {"banche"}), "PA.D.04"},
           {In("txtFinanziatori", "Debiti verso altri finanziatori"), "Debiti verso altri finanziatori", Regola(1, {"finanziatori"}), "PA.D.05"},
           {In("txtFornitori", "Debiti verso Fornitori"), "Debiti verso fornitori", Regola(2, {"fornitori"}), "PA.D.07"},
           {In("txtControllate", "Debiti verso controllate"), "Debiti verso imprese controllate", Regola(3, {"controllate"}), "PA.D.09"},
           {In("txtCollegate", "Debiti verso collegate"), "Debiti verso imprese collegate", Regola(4, {"collegate"}), "PA.D.10"},
           {In("txtControllanti", "Debiti verso controllanti"), "Debiti verso imprese controllanti",
            Regola(5, {"controllanti"}, {"sottoposte"}), "PA.D.11"},
           {In("txtAltri", "Debiti verso altri"), "Debiti verso Altri", Regola(6, {"altridebiti"}), "PA.D.14"}},
          "Totale", Regola(0, {"totale"}));
    return d;
}

// An abridged retrocession page: one amount, the whole of the schedule.
DefinizionePagina RetroAbbreviata(const char* cMembro, const char* cCaption, const char* cCornice, const char* cIntestazione,
                                  const char* cEtichetta, RegolaTag regola)
{
    // The only slot is the typed box txtTotale at slot 0, shown in a bold row; nothing is computed
    // on this page.
    DefinizionePagina d = Pagina(cMembro, cCaption, cCornice, cIntestazione);
    d.slot << In("txtTotale", cEtichetta, false);
    d.righe << Riga(cEtichetta, {0}, "", true);
    d.legame.regole << regola;
    // Set only on these abridged retrocession pages.
    d.lSenzaTagMantieneDati = true;
    return d;
}

DefinizionePagina ProventiPartecipazione()
{
    DefinizionePagina d = Pagina("ProventiPartecipazione", "Proventi Partecipazione", "Proventi Partecipazione diversi da Dividendi",
                                 "Composizione dei Proventi da Partecipazione");
    // Three inputs and their total on slot 3, bound to tags containing "totale".
    Righe(d, {{In("txtControllate", "Da imprese controllate"), "Da imprese controllate", Regola(0, {"controllate"})},
              {In("txtCollegate", "Da imprese collegate"), "Da imprese collegate", Regola(1, {"collegate"})},
              {In("txtAltri", "Da altri"), "Da Altri", Regola(2, {"altri"})}},
          "Totale", Regola(0, {"totale"}));
    return d;
}

DefinizionePagina Interessi()
{
    DefinizionePagina d = Pagina("Interessi", "Ripartizione Interessi", "Ripartizione Interessi",
                                 "Ripartizione Interessi e altri Oneri finanziari");
    // Here the texts are specific ("altriinteressi", "totaleinteressi"), which keeps the third
    // input and the total apart from other tags containing "altri" or "totale".
    Righe(d, {{In("txtPrestiti", "Prestiti obbligazionari"), "Prestiti obbligazionari", Regola(0, {"prestiti"})},
              {In("txtBanche", "Debiti verso banche"), "Debiti verso banche", Regola(1, {"banche"})},
              {In("txtAltri", "Altri"), "Altri", Regola(2, {"altriinteressi"})}},
          "Totale", Regola(0, {"totaleinteressi"}));
    return d;
}

DefinizionePagina NumeroMedio()
{
    DefinizionePagina d = Pagina("NumeroMedio", "Numero medio di dipendenti ripartiti per categoria", "Numero Medio di Dipendenti",
                                 "Numero medio di dipendenti ripartiti per categoria");
    // An average over the year: 12,5 employees are as many as there were.
    d.nDecimali = 2;
    // Five categories on slots 0-4, total employees on slot 5.
    Righe(d, {{In("txtDirigenti", "Dirigenti"), "Dirigenti", Regola(0, {"dirigenti"})},
              {In("txtQuadri", "Quadri"), "Quadri", Regola(1, {"quadri"})},
              {In("txtImpiegati", "Impiegati"), "Impiegati", Regola(2, {"impiegati"})},
              {In("txtOperai", "Operai"), "Operai", Regola(3, {"operai"})},
              {In("txtAltri", "Altri dipendenti"), "Altri dipendenti", Regola(4, {"altri"})}},
          "Totale dipendenti", Regola(0, {"totale"}));
    return d;
}

DefinizionePagina CompensiAmm()
{
    DefinizionePagina d = Pagina("CompensiAmm", "Ammontare dei compensi ad amministratori e sindaci",
                                 "Compensi ad Amministratori e Sindaci", "Ammontare dei compensi ad Amministratori e Sindaci");
    // Two fees on slots 0 and 1, their total on slot 2.
    Righe(d, {{In("txtAmministratori", "Compensi a amministratori"), "Compensi ad amministratori", Regola(0, {"amministratorivalore"})},
              {In("txtSindaci", "Compensi a sindaci"), "Compensi a sindaci", Regola(1, {"compensisindaci"})}},
          "Totale Compensi a amministratori e sindaci", Regola(0, {"totale"}));
    // The names of the shipped taxonomy put the body before the word for the fees.
    d.legame.regole << Regola(0, {"amministratoricompensi"}) << Regola(1, {"sindacicompensi"});
    return d;
}

DefinizionePagina CompensiRev()
{
    DefinizionePagina d = Pagina("CompensiRev", "Ammontare dei corrispettivi spettanti al revisore legale o alla società di revisione",
                                 "Corrispettivi spettanti al Revisore Legale");
    // Set on this page only among these definitions.
    d.lIntestazioneCodice = true;
    // Room for the total's long caption on one line.
    d.nLarghezzaEtichetta = 7800;
    // Four fees on slots 0-3, total on slot 4.
    Righe(d,
          {{In("txtConti", "Revisione legale dei conti annuali"), "Revisione legale dei conti annuali", Regola(0, {"conti"})},
           {In("txtServizi", "Altri servizi di verifica svolti"), "Altri servizi di verifica svolti", Regola(1, {"svolti"})},
           {In("txtFiscale", "Servizi di consulenza fiscale"), "Servizi di consulenza fiscale", Regola(2, {"consulenza"})},
           {In("txtAltri", "Altri servizi diversi dalla revisione contabile"), "Altri servizi diversi dalla revisione contabile",
            Regola(3, {"diversi"})}},
          "Totale Corrispettivi spettanti al revisore legale o alla società di revisione", Regola(0, {"totale"}));
    return d;
}

DefinizionePagina Titoli()
{
    DefinizionePagina d = Pagina("Titoli", "Titoli", "Titoli Emessi dalla Società", "Analisi dei Titoli Emessi dalla Società");
    // Set on this page only among these definitions.
    d.lAzzeraRiga = true;
    // Slots 0-2 are numbers kept in Importo; slots 3-5 are texts kept in the Stringa column. Slot
    // i + 3 holds the rights of the kind counted in slot i.
    d.slot = {In("txtNumeroAzioni", "Numero azioni di godimento", false),
              In("txtNumeroObbligazioni", "Numero Obbligazioni convertibili", false),
              In("txtNumeroAltri", "Numero Altri titoli o valori simili", false),
              In("txtDirittiAzioni", "Diritti attribuiti azioni di godimento", false, T::Testo, C::Stringa),
              In("txtDirittiObbligazioni", "Diritti attribuiti Obbligazioni convertibili", false, T::Testo, C::Stringa),
              In("txtDirittiAltri", "Diritti attribuiti Altri titoli o valori simili", false, T::Testo, C::Stringa)};
    // The rows interleave the two groups, each number followed by its rights: slots 0, 3, 1, 4, 2,
    // 5.
    d.righe = {Riga("Numero Azioni di godimento", {0}), Riga("Diritti attribuiti Azioni di godimento", {3}),
               Riga("Numero Obbligazioni convertibili", {1}), Riga("Diritti attribuiti Obbligazioni convertibili", {4}),
               Riga("Numero Altri titoli o valori simili", {2}), Riga("Diritti attribuiti Altri titoli o valori simili", {5})};
    const char* titoli[] = {"godimento", "obbligazioni", "altri"};
    // Each rule needs two texts: slot 4 takes a tag only if it contains both "diritti" and
    // "obbligazioni". There are no totals.
    for (int i = 0; i < 3; ++i)
        d.legame.regole << Regola(i, {"numero", titoli[i]}) << Regola(i + 3, {"diritti", titoli[i]});
    return d;
}

// The coordinating entity's summary balance sheet: the last year (slots 0-11, totals 27-29)
// beside the year before it (12-23, totals 24-26).
DefinizionePagina SPCoordinamento()
{
    DefinizionePagina d = Pagina("SPCoordinamento", "Stato Patrimoniale Società di coordinamento",
                                 "Stato Patrimoniale Società di Coordinamento", "Prospetto riepilogativo Stato Patrimoniale");
    // lDate and lAzzeraPrecedente are also set on CECoordinamento and nowhere else in these
    // definitions.
    d.nLarghezzaEtichetta = 5400;
    d.lDate = true;
    d.lAzzeraPrecedente = true;
    // Tags with this text go to the first slot of each Colonne rule below, the others to its
    // second.
    d.legame.cChiaveColonna = QStringLiteral("ultimoesercizio");
    const struct {
        const char* cControllo;
        const char* cNome;
        const char* cTest;
    } voci[] = {{"Crediti", "Crediti verso soci per versamenti ancora dovuti", "crediti"},
                {"Immobilizzazioni", "Immobilizzazioni", "immobilizzazioni"},
                {"Attivo", "Attivo circolante", "attivocirco"},
                {"Ratei", "Ratei e risconti attivi", "riscontiatt"},
                {"Capitale", "Capitale sociale", "capitale"},
                {"Riserve", "Riserve", "riserve"},
                {"Utile", "Utile (perdita) dell'esercizio", "utile"},
                {"Fondi", "Fondi per rischi e oneri", "fondi"},
                {"Lavoro", "Trattamento di fine rapporto di lavoro subordinato", "trattamento"},
                {"Debiti", "Debiti", "debiti"},
                {"Risconti", "Ratei e risconti passivi", "riscontipass"},
                {"Garanzie", "Garanzie, impegni e altri rischi", "garanzie"}};
    // The first pass gives txtAtt boxes on slots 0-11 and the second txtPrec boxes on slots 12-23,
    // the same item at i and i + 12. Only the guarantees (i == 11) skip the check on leave.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 12; ++i)
            d.slot << In(((c == 0 ? QStringLiteral("txtAtt") : QStringLiteral("txtPrec")) + U(voci[i].cControllo)),
                         (U(voci[i].cNome) + (c == 0 ? QStringLiteral(" - attuale") : QStringLiteral(" - precedente"))),
                         i != 11);
    // Slots 24-29 are the six computed totals, three per column.
    for (int n = 24; n < 30; ++n)
        d.slot << Tot(n);
    for (int i = 0; i < 12; ++i)
        d.legame.regole << Colonne(i, i + 12, {voci[i].cTest});
    // The equity total needs both "patrimonionetto" and "totale" in its tag.
    d.legame.regole << Colonne(27, 24, {"totaleatt"}) << Colonne(28, 25, {"patrimonionetto", "totale"})
                    << Colonne(29, 26, {"totalepass"});
    // Each row shows the last year's slot first and the previous year's second.
    d.righe = {Riga("A) Crediti verso soci per versamenti ancora dovuti", {0, 12}), Riga("B) Immobilizzazioni", {1, 13}),
               Riga("C) Attivo circolante", {2, 14}), Riga("D) Ratei e risconti attivi", {3, 15}),
               Riga("Totale Attivo", {27, 24}, "", true), Titolo("A) Patrimonio netto"),
               Riga("Capitale sociale", {4, 16}), Riga("Riserve", {5, 17}), Riga("Utile (perdita) dell'esercizio", {6, 18}),
               Riga("Totale patrimonio netto", {28, 25}, "", true), Riga("B) Fondi per rischi e oneri", {7, 19}),
               Riga("C) Trattamento di fine rapporto di lavoro subordinato", {8, 20}), Riga("D) Debiti", {9, 21}),
               Riga("E) Ratei e risconti passivi", {10, 22}), Riga("Totale Passivo", {29, 26}, "", true),
               Riga("Garanzie, impegni e altri rischi", {11, 23})};
    // For the last year (b 0, t 27): 27 = slots 0-3, 28 = slots 4-6, 29 = 28 + slots 7-10. For the
    // year before (b 12, t 24): 24 = 12-15, 25 = 16-18, 26 = 25 + 19-22. The guarantees (11 and
    // 23) are in no total.
    for (int c = 0; c < 2; ++c) {
        const int b = c == 0 ? 0 : 12;
        const int t = c == 0 ? 27 : 24;
        d.totali << Somma(t, b, b + 3) << Somma(t + 1, b + 4, b + 6);
        TotaleSlot passivo = Somma(t + 2, b + 7, b + 10);
        // Liabilities include equity, so the equity total is prepended as a term; that total is
        // appended before the liabilities total that uses it.
        passivo.termini.prepend({t + 1, 1});
        d.totali << passivo;
    }
    return d;
}

// Its income statement: the last year's result (slot 13) and the year before's (12); the
// production costs and the taxes are always subtracted.
DefinizionePagina CECoordinamento()
{
    DefinizionePagina d = Pagina("CECoordinamento", "Conto Economico Società di coordinamento",
                                 "Conto Economico Società di Coordinamento", "Prospetto riepilogativo Conto Economico");
    d.nLarghezzaEtichetta = 5400;
    d.lDate = true;
    d.lAzzeraPrecedente = true;
    d.legame.cChiaveColonna = QStringLiteral("ultimoesercizio");
    const struct {
        const char* cControllo;
        const char* cNome;
        const char* cRiga;
        const char* cTest;
    } voci[] = {{"Valore", "Valore della produzione", "A) Valore della produzione", "valoreproduzione"},
                {"Costi", "Costi della produzione", "B) Costi della produzione", "costiproduzione"},
                {"Proventi", "Proventi e oneri finanziari", "C) Proventi e oneri finanziari", "onerifinanziari"},
                {"Rettifiche", "Rettifiche di valore di attività finanziarie", "D) Rettifiche di valore di attività finanziarie",
                 "attivitafinanziarie"},
                {"Oneri", "Proventi e oneri straordinari", "E) Proventi e oneri straordinari", "oneristra"},
                {"Imposte", "Imposte sul reddito dell'esercizio", "Imposte sul reddito dell'esercizio", "imposte"}};
    // Slots 0-5 hold the last year's boxes and 6-11 the previous year's, the same item at i and i
    // + 6; every box is checked on leave.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 6; ++i)
            d.slot << In(((c == 0 ? QStringLiteral("txtAtt") : QStringLiteral("txtPrec")) + U(voci[i].cControllo)),
                         (U(voci[i].cNome) + (c == 0 ? QStringLiteral(" - attuale") : QStringLiteral(" - precedente"))));
    d.slot << Tot(12) << Tot(13);
    for (int i = 0; i < 6; ++i) {
        // Slot i takes the item's tags that contain "ultimoesercizio" and slot i + 6 the others;
        // each row shows both.
        d.legame.regole << Colonne(i, i + 6, {voci[i].cTest});
        d.righe << Riga(voci[i].cRiga, {i, i + 6});
    }
    d.legame.regole << Colonne(13, 12, {"utile"});
    d.righe << Riga("Utile (perdita) dell'esercizio", {13, 12}, "", true);
    // Slot 13 = s0 − s1 + s2 + s3 + s4 − s5, slot 12 the same over 6-11. With 1000, 700, −50, 0,
    // 10, 80 the result is 1000 − 700 − 50 + 0 + 10 − 80 = 180.
    for (const auto& [nRisultato, b] : {std::pair{13, 0}, std::pair{12, 6}})
        d.totali << TotaleSlot{nRisultato, {{b, 1}, {b + 1, -1}, {b + 2, 1}, {b + 3, 1}, {b + 4, 1}, {b + 5, -1}}};
    return d;
}

DefinizionePagina OneriCapitalizzati()
{
    DefinizionePagina d = Pagina("OneriCapitalizzati", "Analisi degli oneri finanziari capitalizzati",
                                 "Analisi degli Oneri Finanziari Capitalizzati", "Analisi degli Oneri Finanziari capitalizzati");
    d.nLarghezzaEtichetta = 5400;
    const struct {
        const char* cControllo;
        const char* cNome;
    } voci[] = {{"txtImpianto", "Costi di impianto e di ampliamento"},
                {"txtRicerca", "Costi di ricerca, di sviluppo e di pubblicità"},
                {"txtDiritti", "Diritti di brevetto industriale e diritti di utilizzazione"},
                {"txtLicenze", "Concessioni, licenze, marchi e diritti simili"},
                {"txtCorso", "Immobilizzazioni in corso e acconti"},
                {"txtAltre", "Altre immobilizzazioni immateriali"},
                {"txtTerreni", "Terreni e fabbricati"},
                {"txtImpianti", "Impianti e macchinario"},
                {"txtAttrezzature", "Attrezzature industriali e commerciali"},
                {"txtAltri", "Altri beni"},
                {"txtInCorso", "Immobilizzazioni in corso e acconti"},
                {"txtProdotti", "Prodotti in corso di lavorazione e semilavorati"},
                {"txtLavori", "Lavori in corso su ordinazione"},
                {"txtFiniti", "Prodotti finiti e merci"},
                {"txtAcconti", "Acconti (versati)"}};
    // Fifteen checked inputs on slots 0-14, in the order of voci.
    for (const auto& v : voci)
        d.slot << In(v.cControllo, v.cNome);
    // Slot 15 is the total, the sum of slots 0-14.
    d.slot << Tot(15);
    // Headings go before slots 0, 6 and 11, splitting the rows into intangible assets, tangible
    // assets and inventories.
    d.righe << Titolo("Immobilizzazioni immateriali");
    for (int i = 0; i < 15; ++i) {
        if (i == 6)
            d.righe << Titolo("Immobilizzazioni materiali");
        if (i == 11)
            d.righe << Titolo("Rimanenze");
        d.righe << Riga(voci[i].cNome, {i});
    }
    d.righe << Linea() << Riga("Totale", {15}, "", true);
    // The assets in progress of the two groups share one test: the intangible ones name it.
    d.legame.regole = {Regola(0, {"impianto"}), Regola(1, {"ricerca"}), Regola(2, {"brevetto"}), Regola(3, {"concessioni"}),
                       Regola(4, {"corsoacconti", "immateriali"}), Regola(10, {"corsoacconti"}, {"immateriali"}),
                       Regola(5, {"altre"}), Regola(6, {"terreni"}), Regola(7, {"impianti"}), Regola(8, {"attrezzature"}),
                       Regola(9, {"altri"}), Regola(11, {"prodotticorso"}), Regola(12, {"lavori"}),
                       Regola(13, {"prodottifiniti"}), Regola(14, {"accontiversati"}), Regola(15, {"totale"}),
                       // The shipped taxonomy names the development costs and the advances of the inventories so.
                       Regola(1, {"costisviluppo"}), Regola(14, {"rimanenzeacconti"})};
    d.totali << Somma(15, 0, 14);
    return d;
}

DefinizionePagina OneriCapitalizzatiAbb()
{
    DefinizionePagina d = Pagina("OneriCapitalizzatiAbb", "Analisi degli oneri finanziari capitalizzati abbreviato",
                                 "Analisi Oneri Finanziari Capitalizzati (abbreviato)", "Analisi degli Oneri Finanziari capitalizzati");
    // Three unchecked typed inputs, no total slot and no totals.
    d.slot = {In("txtImmateriali", "Immobilizzazioni Immateriali", false), In("txtMateriali", "Immobilizzazioni materiali", false),
              In("txtRimanenze", "Rimanenze", false)};
    d.righe = {Riga("Immobilizzazioni immateriali", {0}, "", true), Riga("Immobilizzazioni materiali", {1}, "", true),
               Riga("Rimanenze", {2}, "", true)};
    d.legame.regole = {Regola(0, {"immobilizzazioniimmaterialiattivoabbreviato"}),
                       Regola(1, {"immobilizzazionimaterialiattivoabbreviato"}), Regola(2, {"rimanenzeattivoabbreviato"})};
    return d;
}

// The tax losses: one tag per row of the card, its previous-year value in ImportoPrec (even
// slots) and its current-year value in Importo (odd slots).
DefinizionePagina Informativa()
{
    DefinizionePagina d = Pagina("Informativa", "Informativa sulle perdite fiscali", "Informativa sulle Perdite Fiscali",
                                 "Informativa sull'Utilizzo delle Perdite Fiscali");
    // The column headings put the current year first, and each row lists its odd (current) slot
    // before its even (previous) one.
    d.colonne = Lista({"Esercizio corrente", "Esercizio precedente"});
    d.lTotaleSenzaSpazio = true;
    d.nLarghezzaEtichetta = 5400;
    // Boxes as wide as their columns' headings.
    d.nLarghezzaCasella = 2400;
    d.legame.richiesti = Lista({"perditefiscali"});
    const struct {
        const char* cPrec;
        const char* cAtt;
        const char* cNome;
        T tipo;
        const char* cTest;
    } voci[] = {{"txtAmmPrecEs", "txtAmmAttEs", "Perdite fiscali dell'esercizio", T::Importo, "esercizioammontare"},
                {"txtAmmPrecEsPrec", "txtAmmAttEsPrec", "Perdite fiscali di esercizi precedenti", T::Importo, "eserciziprecedentiammontare"},
                {"txtAmmPrecPerdite", "txtAmmAttPerdite", "Perdite fiscali a nuovo, con ragionevole certezza di utilizzo", T::Importo,
                 "ragionevolecertezzaammontare"},
                {"txtAlqFiscPrecEs", "txtAlqFiscAttEs", "Aliquota fiscale", T::Aliquota, "ragionevolecertezzaaliquotafiscale"},
                {"txtImpostePrecEs", "txtImposteAttEs", "Imposte anticipate rilevate", T::Importo,
                 "ragionevolecertezzaimposteanticipaterilevate"}};
    // Only the first two pairs (the amounts that enter the total) are checked on leave; for i = 2
    // the boxes are slots 4 and 5.
    for (int i = 0; i < 5; ++i) {
        const bool lValida = i < 2;
        d.slot << In(voci[i].cPrec, (U(voci[i].cNome) + QStringLiteral(" - precedente")), lValida, voci[i].tipo, C::ImportoPrec)
               << In(voci[i].cAtt, (U(voci[i].cNome) + QStringLiteral(" - corrente")), lValida, voci[i].tipo, C::Importo);
        // One rule binds both slots of a pair to the same tag, e.g. slots 4 and 5 to
        // "ragionevolecertezzaammontare".
        d.legame.regole << RegolaTag{{2 * i, 2 * i + 1}, Lista({voci[i].cTest})};
    }
    d.slot << Tot(10, C::ImportoPrec) << Tot(11, C::Importo);
    d.legame.regole << RegolaTag{{10, 11}, Lista({"totaleperditefiscaliammontare"})};
    // The total row sits after the two rows it sums, before the other three.
    d.righe = {Riga(voci[0].cNome, {1, 0}), Riga(voci[1].cNome, {3, 2}), Riga("Totale perdite fiscali", {11, 10}, "", true),
               Riga(voci[2].cNome, {5, 4}), Riga(voci[3].cNome, {7, 6}), Riga(voci[4].cNome, {9, 8})};
    // Slot 10 = slots 0 + 2 (previous year) and slot 11 = slots 1 + 3 (current year); the last
    // three pairs stay outside the total.
    d.totali = {TotaleSlot{10, {{0, 1}, {2, 1}}}, TotaleSlot{11, {{1, 1}, {3, 1}}}};
    return d;
}

// Deferred taxes for IRES (slots 0-5) and IRAP (6-11); the closing fund's tag also holds the
// opening fund, as its previous-year value.
DefinizionePagina RilevazioneImposte()
{
    DefinizionePagina d = Pagina("RilevazioneImposte", "Rilevazione delle imposte differite e anticipate ed effetti conseguenti",
                                 "Rilevazione Imposte differite ed anticipate",
                                 "Rilevazione Imposte differite ed anticipate ed effetti conseguenti");
    d.colonne = Lista({"IRES", "IRAP"});
    d.nLarghezzaEtichetta = 5400;
    const struct {
        const char* cControllo;
        const char* cEtichetta;
        const char* cCaption;
        const char* cTest;
        C colonna;
    } voci[] = {{"txtDeducibili", "Totale differenze temporanee deducibili", "Totale differenze temporanee deducibili", "deducibili", C::Importo},
                {"txtImponibili", "Totale differenze temporanee imponibili", "Totale differenze temporanee imponibili", "imponibili", C::Importo},
                {"txtNette", "Differenze temporanee nette", "Differenze temporanee nette", "nette", C::Importo},
                {"txtInizio", "F.do imposte differite (anticipate) a inizio esercizio",
                 "Fondo imposte differite (anticipate) a inizio esercizio", "fineesercizio", C::ImportoPrec},
                {"txtImposte", "Imposte differite (anticipate) dell'esercizio", "Imposte differite (anticipate) dell'esercizio",
                 "anticipateesercizio", C::Importo},
                {"txtFine", "F.do imposte differite (anticipate) a fine esercizio",
                 "Fondo imposte differite (anticipate) a fine esercizio", "fineesercizio", C::Importo}};
    // IRES boxes take slots 0-5 with the plain names; IRAP boxes take 6-11 with "Irap" appended,
    // e.g. txtNetteIrap on slot 8. No box is checked on leave and the page has no totals.
    for (int c = 0; c < 2; ++c) {
        const QString cImposta = c == 0 ? QStringLiteral("ires") : QStringLiteral("irap");
        for (int i = 0; i < 6; ++i) {
            d.slot << In((U(voci[i].cControllo) + (c == 0 ? QString() : QStringLiteral("Irap"))), voci[i].cCaption, false,
                         T::Importo, voci[i].colonna);
            // Each rule appends the tax to the test: slot 8 takes tags containing "netteirap".
            // Slots 3 and 5 share the test "fineesercizio...", told apart by their columns,
            // ImportoPrec and Importo.
            d.legame.regole << RegolaTag{{6 * c + i}, {U(voci[i].cTest) + cImposta}};
        }
    }
    d.righe << Titolo("A) Differenze temporanee");
    // A second heading comes before the fourth item; each row shows the IRES slot and then the
    // IRAP slot.
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            d.righe << Titolo("B) Effetti fiscali");
        d.righe << Riga(voci[i].cEtichetta, {i, i + 6});
    }
    return d;
}

QList<DefinizionePagina> Tutte()
{
    // The pages in list order. The abridged debt page gets a rule with no texts; its tag is set by
    // name afterwards, in DefinizioniPagine.
    return {RetroImmobilizzati(),
            RetroAbbreviata("RetroImmobilizzatiAbb", "Retrocessione Crediti Immobilizzati abbreviato",
                            "Crediti Immobilizzati con Retrocessione (abb.)", "", "Totale", Regola(0, {"termineammontare"})),
            RetroCircolante(),
            RetroAbbreviata("RetroCircolanteAbb", "Retrocessione Crediti Attivo Circolante abbreviato",
                            "Crediti Iscritti Attivo Circ. (Retrocessione)",
                            "Crediti Iscritti nell'Attivo Circolante con Obbligo di Retrocessione a termine", "Totale",
                            Regola(0, {"ammontare"})),
            RetroDebiti(),
            RetroAbbreviata("RetroDebitiAbb", "Retrocessione Debiti abbreviato", "Retrocessione Debiti abbreviato",
                            "Debiti relativi ad Operazioni con obbligo di Retrocessione a termine",
                            "Totale debiti relativi ad operazioni con obbligo di retrocessione a termine", Regola(0, {})),
            OneriCapitalizzati(),
            OneriCapitalizzatiAbb(),
            ProventiPartecipazione(),
            Interessi(),
            RilevazioneImposte(),
            Informativa(),
            NumeroMedio(),
            CompensiAmm(),
            CompensiRev(),
            Titoli(),
            SPCoordinamento(),
            CECoordinamento()};
}

} // namespace

const QList<DefinizionePagina>& DefinizioniPagine()
{
    // Built once, on the first call, by a static local; the pointers DefinizionePaginaDi returns
    // point into this list and keep pointing there.
    static const QList<DefinizionePagina> l = [] {
        QList<DefinizionePagina> t = Tutte();
        for (DefinizionePagina& d : t) {
            // The binding learns the page's slot count: 5 on RetroImmobilizzati, 12 on
            // Informativa, 30 on SPCoordinamento.
            d.legame.nSlot = int(d.slot.size());
            // The comma joins both assignments into one statement under the if, so only this page
            // gets the singular caption and the code on its only row, which RetroAbbreviata
            // creates.
            if (d.cMembro == u"RetroImmobilizzatiAbb")
                d.cTitoloBilancio = QStringLiteral("(Valore di Bilancio)"), d.righe[0].cCodiceBilancio = QStringLiteral("AT.B.III.2");
            // This abridged debt page is bound to one tag named in full.
            if (d.cMembro == u"RetroDebitiAbb")
                d.cTagFisso = QStringLiteral("DebitiRelativiOperazioniPrevedonoObbligoRetrocessioneTermineAmmontare");
        }
        return t;
    }();
    return l;
}

// Exact, case-sensitive match on the member name; an unknown name gives nullptr.
const DefinizionePagina* DefinizionePaginaDi(const QString& cMembro)
{
    for (const DefinizionePagina& d : DefinizioniPagine())
        if (d.cMembro == cMembro)
            return &d;
    return nullptr;
}

} // namespace qv
