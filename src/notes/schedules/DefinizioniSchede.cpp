/*
 * Builds, once, the fixed catalogue of schedule lists for the notes. Each ElencoScheda ties
 * together a database table; an optional type column and value that pick its rows; a row order; a
 * tuple whose children map tagged elements to columns with a value kind and period; and the total
 * elements. The builders in the anonymous namespace assemble each list, most through Elenco, which
 * fills the defaults. ElenchiSchede joins them in a fixed order into a function-local static. The
 * lookups scan that static and return pointers into it, so the first matching list wins and the
 * pointers stay valid for the program's life. LunghezzaColonna reads a text column's declared size
 * from the schema.
 */
#include "notes/schedules/DefinizioniSchede.h"

#include "core/schema/Dichiarazioni.h"

namespace qv {

namespace {

using T = TipoValore;
using P = PeriodoValore;

// Converts a Latin-1 literal to QString; every literal passed here is a plain ASCII identifier.
QString L(const char* c) { return QString::fromLatin1(c); }

// Appends s only when absent, so the first occurrence keeps its place; Elementi relies on this to
// list an element shared by several children or totals just once.
void AggiungiUnaVolta(QStringList& l, const QString& s)
{
    if (!l.contains(s))
        l << s;
}

// A list with its table, kind and tuple; the rest as the defaults say.
ElencoScheda Elenco(QString cCodice, const char* cTabella, const char* cColonnaTipo, QVariant tipo, DefinizioneTupla t)
{
    ElencoScheda e;
    e.cCodice = std::move(cCodice);
    e.cTabella = L(cTabella);
    e.cColonnaTipo = L(cColonnaTipo);
    e.tipo = std::move(tipo);
    // Default row order; FinanziamentiSoci replaces it.
    e.cOrdine = QStringLiteral("ID");
    e.tupla = std::move(t);
    return e;
}

// s: ImpresaControllata or ImpresaCollegata.
ElencoScheda Partecipazioni(int nTipo)
{
    // Any nTipo other than 1 gives the associates, with code IMPRESACOLLEGATA and the type value
    // nTipo as passed.
    const QString s = nTipo == 1 ? QStringLiteral("ImpresaControllata") : QStringLiteral("ImpresaCollegata");
    // Each element is a prefix plus the suffix s, read at year end; e.g. Denominazione +
    // ImpresaControllata gives DenominazioneImpresaControllata, taken from column RagioneSociale.
    auto f = [&](const char* e, const char* c, T tipo) { return ElementoColonna{L(e) + s, L(c), tipo, P::FineEsercizio}; };
    // The Tipo column value is nTipo itself, so rows with Tipo 1 go to the controlled list and
    // rows with Tipo 2 to the associates.
    ElencoScheda e = Elenco(nTipo == 1 ? "IMPRESACONTROLLATA" : "IMPRESACOLLEGATA", "Partecipazioni", "Tipo", nTipo,
                            {QStringLiteral("Partecipazione") + s,
                             {f("Denominazione", "RagioneSociale", T::Testo), f("CittaStato", "Sede", T::Testo),
                              f("CapitaleEuro", "CapitaleSociale", T::Importo),
                              f("UtilePerditaUltimoEsercizioEuro", "UtilePerditaEsercizio", T::Importo),
                              f("PatrimonioNettoEuro", "PatrimonioNetto", T::Importo),
                              f("QuotaPossedutaEuro", "QuoteAzioniPossedute", T::Importo),
                              f("ValoreBilancioCorrispondenteCredito", "ValoreDiBilancio", T::Importo)}});
    // The associates' total has "Totale" twice in its name.
    e.totali = {{QStringLiteral("ValoreBilancioCorrispondenteCreditoTotale") +
                     (nTipo == 1 ? QStringLiteral("PartecipazioniImpreseControllate")
                                 : QStringLiteral("TotalePartecipazioniImpreseCollegate")) +
                     QStringLiteral("PosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona"),
                 6}};
    // The total's index 6 is the seventh child, the ValoreDiBilancio column, and it is the only
    // total of this list.
    return e;
}

// Uses an empty type column and a null type value; e.g. the due-date element is
// ScadenzaQuotaFinanziamentoEffettuatoSoci, read as a date from DataFine.
ElencoScheda FinanziamentiSoci()
{
    const QString t = QStringLiteral("QuotaFinanziamentoEffettuatoSoci");
    const QString c = QStringLiteral("QuotaConClausolaPostergazioneScadenza");
    ElencoScheda e = Elenco("SOCI", "Soci", "", {},
                            {t,
                             {{QStringLiteral("Scadenza") + t, QStringLiteral("DataFine"), T::Data, P::FineEsercizio},
                              {QStringLiteral("QuotaScadenza") + t, QStringLiteral("Quota"), T::Importo, P::FineEsercizio},
                              {c + t, QStringLiteral("QuotaClausola"), T::Importo, P::FineEsercizio}}});
    // NumeroOrdine comes before ID, so rows follow their stored sequence number first.
    e.cOrdine = QStringLiteral("NumeroOrdine, ID");
    // Index 2 is the third child, the QuotaClausola column, and the total's name is
    // TotaleQuotaConClausolaPostergazioneScadenza.
    e.totali = {{QStringLiteral("Totale") + c, 2}};
    // This is the only list built here that numbers its rows.
    e.lNumeraRighe = true;
    return e;
}

// The two lists of an area table: the abridged one (area and abridged total) for the abridged
// instance only, then the full one (area, each category, full total). The totals choose the
// rows; the rows' own Abbreviato flag tells the forms' lists apart.
QList<ElencoScheda> ListaArea(const char* cCodice, const char* cTabella, const QString& cTupla, const char* cTotaleAbb,
                              const char* cTotale, const char* cElementoTotaleAbb,
                              const QList<std::pair<const char*, const char*>>& importi)
{
    // Every tuple starts with the area text element, named AreaGeografica + tuple name, and then
    // adds one amount child per pair of element and column.
    auto tupla = [](const QString& cNome, const QList<std::pair<const char*, const char*>>& colonne) {
        DefinizioneTupla t{cNome, {{QStringLiteral("AreaGeografica") + cNome, QStringLiteral("AreaGeografica"), T::Testo, P::FineEsercizio}}};
        for (const auto& [e, c] : colonne)
            t.figli << ElementoColonna{L(e), L(c), T::Importo, P::FineEsercizio};
        return t;
    };
    // Type value 1 in column Abbreviato marks the abridged rows; the Abbreviato suffix on the
    // tuple name lets ElencoDiTupla tell this list from the full one, although both share code and
    // table.
    ElencoScheda abb = Elenco(cCodice, cTabella, "Abbreviato", 1,
                              tupla(cTupla + QStringLiteral("Abbreviato"), {{cElementoTotaleAbb, cTotaleAbb}}));
    abb.cScelta = L(cTotaleAbb);
    abb.lSoloAbbreviato = true;
    // Same code and table as abb, told apart by type value 0 and by the tuple name without the
    // suffix.
    ElencoScheda completa = Elenco(cCodice, cTabella, "Abbreviato", 0, tupla(cTupla, importi));
    completa.cScelta = L(cTotale);
    // The abridged list comes first, so in ElenchiSchede it precedes the full list of the same
    // table.
    return {abb, completa};
}

// Six lists: the abridged and full pair for each of AreaCreditiCircolante,
// AreaCreditiImmobilizzati and AreaDebiti.
QList<ElencoScheda> ListeArea()
{
    QList<ElencoScheda> l;
    l << ListaArea(
        "AREACREDITICIRCOLANTI", "AreaCreditiCircolante", QStringLiteral("CreditiIscrittiAttivoCircolanteAreaGeografica"),
        "CreditiTotaleAbb", "CreditiTotale",
        "TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato",
        {{"CreditiVersoClientiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiClienti"},
         {"CreditiVersoControllateIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiControllate"},
         {"CreditiVersoCollegateIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiCollegate"},
         {"CreditiVersoControllantiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiControllanti"},
         {"CreditiTributariIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiTributari"},
         {"AttivitaImposteAnticipateIscritteAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "AttivitaImposte"},
         {"CreditiVersoAltriIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiAltri"},
         {"TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiTotale"}});
    l << ListaArea("AREACREDITIIMMOBILIZZATI", "AreaCreditiImmobilizzati", QStringLiteral("CreditiImmobilizzatiAreaGeografica"),
                   "CreditiTotaleAbb", "CreditiTotale", "TotaleCreditiImmobilizzatiCreditiImmobilizzatiAreaGeograficaAbbreviato",
                   {{"CreditiImmobilizzatiVersoControllateCreditiImmobilizzatiAreaGeografica", "CreditiControllate"},
                    {"CreditiImmobilizzatiVersoCollegateCreditiImmobilizzatiAreaGeografica", "CreditiCollegate"},
                    {"CreditiImmobilizzatiVersoControllantiCreditiImmobilizzatiAreaGeografica", "CreditiControllanti"},
                    {"CreditiImmobilizzatiVersoAltriCreditiImmobilizzatiAreaGeografica", "CreditiAltri"},
                    {"TotaleCreditiImmobilizzatiCreditiImmobilizzatiAreaGeografica", "CreditiTotale"}});
    // The full total of the payables is named without the word Totale.
    l << ListaArea("AREADEBITI", "AreaDebiti", QStringLiteral("DebitiAreaGeografica"), "DebitiTotaleAbb", "DebitiTotale",
                   "TotaleDebitiDebitiAreaGeograficaAbbreviato",
                   {{"ObbligazioniDebitiAreaGeografica", "Obbligazioni"},
                    {"ObbligazioniConvertibiliDebitiAreaGeografica", "ObbligazioniConvertibili"},
                    {"DebitiVersoSociFinanziamentiDebitiAreaGeografica", "DebitiSoci"},
                    {"DebitiVersoBancheDebitiAreaGeografica", "DebitiBanche"},
                    {"DebitiVersoAltriFinanziatoriDebitiAreaGeografica", "DebitiFinanziatori"},
                    {"AccontiDebitiAreaGeografica", "Acconti"},
                    {"DebitiVersoFornitoriDebitiAreaGeografica", "DebitiFornitori"},
                    {"DebitiRappresentatiTitoliCreditoDebitiAreaGeografica", "DebitiTitoli"},
                    {"DebitiVersoImpreseControllateDebitiAreaGeografica", "DebitiControllate"},
                    {"DebitiVersoImpreseCollegateDebitiAreaGeografica", "DebitiCollegate"},
                    {"DebitiVersoImpreseControllantiDebitiAreaGeografica", "DebitiControllanti"},
                    {"DebitiTributariDebitiAreaGeografica", "DebitiTributari"},
                    {"DebitiVersoIstitutiPrevidenzaSicurezzaSocialeDebitiAreaGeografica", "DebitiIstituti"},
                    {"AltriDebitiDebitiAreaGeografica", "DebitiAltri"},
                    {"DebitiDebitiAreaGeografica", "DebitiTotale"}});
    return l;
}

// With 1 the revenue by area, with 2 by category of activity.
ElencoScheda RicaviVendite(int nTipo)
{
    // Any nTipo other than 1 gives the category list; e.g. with 1, n is
    // RicaviVenditePrestazioniAreaGeografica and the text element is
    // AreaGeograficaRicaviVenditePrestazioniAreaGeografica. Both lists read NIElenco over the
    // year, not at year end.
    const QString k = nTipo == 1 ? QStringLiteral("AreaGeografica") : QStringLiteral("CategoriaAttivita");
    const QString n = QStringLiteral("RicaviVenditePrestazioni") + k;
    return Elenco(nTipo == 1 ? "VENDITEAREA" : "VENDITECATEGORIA", "NIElenco", "Tipo", nTipo,
                  {n,
                   {{k + n, QStringLiteral("Descrizione"), T::Testo, P::Esercizio},
                    {QStringLiteral("ValoreEsercizioCorrente") + n, QStringLiteral("ValoreCorrente"), T::Importo, P::Esercizio}}});
}

// With 1 the deductible differences, 2 the taxable ones, 3 the excluded ones.
ElencoScheda DifferenzeTemporanee(int nTipo)
{
    // nTipo must be 1 to 3, since it indexes this array after subtracting one.
    const char* aTipi[] = {"Deducibili", "Imponibili", "Escluse"};
    const QString k = L(aTipi[nTipo - 1]);
    const QString d = QStringLiteral("DifferenzeTemporanee") + k;
    auto f = [&](const char* e, const char* c, T tipo) { return ElementoColonna{L(e) + d, L(c), tipo, P::Esercizio}; };
    // e.g. nTipo 2 gives code DIFFERENZEIMPONIBILI, tuple DifferenzeTemporaneeImponibili and the
    // type value 2 in NIDifferenze.
    return Elenco(QStringLiteral("DIFFERENZE") + k.toUpper(), "NIDifferenze", "Tipo", nTipo,
                  {d,
                   {f("Descrizione", "Descrizione", T::Testo), f("ImportoTermineEsercizioPrecedente", "ImportoPrecedente", T::Importo),
                    f("VariazioneVerificatasiEsercizio", "Variazione", T::Importo),
                    f("ImportoTermineEsercizio", "ImportoAttuale", T::Importo), f("AliquotaIRES", "IRESAliquota", T::Aliquota),
                    f("EffettoFiscaleIRES", "IRESEffetto", T::Importo), f("AliquotaIRAP", "IRAPAliquota", T::Aliquota),
                    f("EffettoFiscaleIRAP", "IRAPEffetto", T::Importo)}});
}

// The closing holding of a category is written twice: the previous year's closing from the
// opening column, the year's from the closing one.
ElencoScheda AzioniEmesse()
{
    const QString a = QStringLiteral("AzioniEmesseSocietaCategorie");
    auto f = [&](const char* e, const char* c, T tipo, P periodo) { return ElementoColonna{L(e) + a, L(c), tipo, periodo}; };
    // Children 3 and 4 share an element name, as do 5 and 6; each pair reads different columns and
    // periods.
    ElencoScheda e = Elenco("AZIONI", "Azioni", "", {},
                            {a,
                             {f("Descrizione", "Descrizione", T::Testo, P::FineEsercizio),
                              f("AzioniSottoscritteEsercizioNumero", "AzioniNumero", T::Azioni, P::Esercizio),
                              f("AzioniSottoscritteEsercizioValoreNominale", "AzioniValore", T::Importo, P::Esercizio),
                              f("ConsistenzaFinaleNumero", "ConsistenzaInizialeNumero", T::Azioni, P::FineEsercizioPrecedente),
                              f("ConsistenzaFinaleNumero", "ConsistenzaFinaleNumero", T::Azioni, P::FineEsercizio),
                              f("ConsistenzaFinaleValoreNominale", "ConsistenzaInizialeValore", T::Importo, P::FineEsercizioPrecedente),
                              f("ConsistenzaFinaleValoreNominale", "ConsistenzaFinaleValore", T::Importo, P::FineEsercizio)}});
    // Six totals, each named "Totale" + its child's element, in this order.
    for (int i : {1, 2, 3, 5, 4, 6})
        e.totali << TotaleElenco{QStringLiteral("Totale") + e.tupla.figli.at(i).cElemento, i};
    // The indices 1, 2, 3, 5, 4, 6 give totals for the subscribed number and nominal value, then
    // the closing number and value of the previous year, then those of the year. The names for 3
    // and 4, and for 5 and 6, coincide and differ only in index.
    return e;
}

// nGruppo indexes GruppiFairValue from 0 to 7; e.g. 0 gives group
// PartecipazioniImpreseControllanti and code FV1, and 6 gives FV7.
ElencoScheda DettagliFairValue(int nGruppo)
{
    const QString g = GruppiFairValue().at(nGruppo);
    // The abridged group has a code of its own; the others are numbered.
    const QString cCodice = nGruppo + 1 < GruppiFairValue().size() ? QStringLiteral("FV%1").arg(nGruppo + 1)
                                                                   : QStringLiteral("VALUEIMMOBILIZZAZIONI");
    // The group name is both the type value matched in MastroImmobilizzazioni and the root of the
    // tuple name, e.g. DettaglioPartecipazioniImpreseControllanti for group 0.
    ElencoScheda e = Elenco(cCodice, "ValueDettagli", "MastroImmobilizzazioni", g, TuplaFairValue(g));
    e.totali = TotaliFairValue(g);
    return e;
}

// Has no type column; its six children are read over the year, with Numero as a count rather than
// an amount.
ElencoScheda AltriStrumentiFinanziari()
{
    const QString s = QStringLiteral("AltriStrumentiFinanziariEmessiSocieta");
    auto f = [&](const char* e, const char* c, T tipo) { return ElementoColonna{L(e) + s, L(c), tipo, P::Esercizio}; };
    return Elenco("STRUMENTI", "Strumenti", "", {},
                  {s,
                   {f("Denominazione", "Denominazione", T::Testo), f("Numero", "Numero", T::Numero),
                    f("Caratteristiche", "Caratteristiche", T::Testo), f("DirittiPatrimonialiConcessi", "Patrimoniali", T::Testo),
                    f("DirittiPartecipativiConcessi", "Partecipativi", T::Testo),
                    f("PrincipaliCaratteristicheOperazioniRelative", "Principali", T::Testo)}});
}

// The rows of the detail of other reserves (schedule 221) and of their availability (222)
// share one table.
ElencoScheda VarieAltreRiserve()
{
    const QString v = QStringLiteral("VarieAltreRiserve");
    return Elenco("VARIEALTRERISERVE", "VarieAltreRiserve", "NumeroScheda", 221,
                  {v,
                   {{v + QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), T::Testo, P::FineEsercizio},
                    {v + QStringLiteral("Importo"), QStringLiteral("Importo"), T::Importo, P::FineEsercizio}}});
}

ElencoScheda DisponibilitaVarieAltreRiserve()
{
    const QString d = QStringLiteral("DisponibilitaVarieAltreRiserve");
    const QString u = QStringLiteral("RiepilogoUtilizzazioniEffettuateTrePrecedentiEsercizi");
    // Here e is a QString, so a prefix can be joined before the suffix, e.g. u + CoperturaPerdite
    // + DisponibilitaVarieAltreRiserve.
    auto f = [&](const QString& e, const char* c, T tipo) { return ElementoColonna{e + d, L(c), tipo, P::FineEsercizio}; };
    // Selects the same table as VarieAltreRiserve, but through column NumeroSchedaDisponibilita
    // with value 222, while that list uses NumeroScheda with 221.
    return Elenco("DISPVARIEALTRERISERVE", "VarieAltreRiserve", "NumeroSchedaDisponibilita", 222,
                  {d,
                   {f(QStringLiteral("Descrizione"), "Descrizione", T::Testo),
                    f(QStringLiteral("Importo"), "ImportoDisponibilita", T::Importo),
                    f(QStringLiteral("OrigineNatura"), "OrigineNatura", T::Testo),
                    f(QStringLiteral("PossibilitaUtilizzazioni"), "PossibilitaUtilizzazioni", T::Testo),
                    f(QStringLiteral("QuotaDisponibile"), "QuotaDisponibile", T::Importo),
                    f(u + QStringLiteral("CoperturaPerdite"), "CoperturaPerdite", T::Importo),
                    f(u + QStringLiteral("AltreRagioni"), "AltreRagioni", T::Importo)}});
}

} // namespace

// Starts with the tuple name, then adds each child element once in child order; for AzioniEmesse
// the seven children yield five names after the tuple name.
QStringList DefinizioneTupla::Elementi() const
{
    QStringList r{cNome};
    for (const ElementoColonna& f : figli)
        AggiungiUnaVolta(r, f.cElemento);
    return r;
}

// Totals come first, then the tuple's names, each listed once; for AzioniEmesse the six totals
// yield four distinct names.
QStringList ElencoScheda::Elementi() const
{
    QStringList r;
    for (const TotaleElenco& t : totali)
        AggiungiUnaVolta(r, t.cElemento);
    for (const QString& e : tupla.Elementi())
        AggiungiUnaVolta(r, e);
    return r;
}

const QList<ElencoScheda>& ElenchiSchede()
{
    // Built once on first call as 26 lists in this order, and that order decides which list the
    // first-match lookups return.
    static const QList<ElencoScheda> l = [] {
        QList<ElencoScheda> r{Partecipazioni(1), Partecipazioni(2), FinanziamentiSoci()};
        r << ListeArea() << RicaviVendite(1) << RicaviVendite(2);
        for (int n : {1, 2, 3})
            r << DifferenzeTemporanee(n);
        r << AzioniEmesse();
        // One list per fair-value group, so the count follows GruppiFairValue.
        for (int n = 0; n < GruppiFairValue().size(); ++n)
            r << DettagliFairValue(n);
        r << AltriStrumentiFinanziari() << VarieAltreRiserve() << DisponibilitaVarieAltreRiserve();
        return r;
    }();
    return l;
}

// Table names match regardless of case, and the returned pointers point into the static list.
QList<const ElencoScheda*> ElenchiDiTabella(const QString& cTabella)
{
    QList<const ElencoScheda*> r;
    for (const ElencoScheda& e : ElenchiSchede())
        if (e.cTabella.compare(cTabella, Qt::CaseInsensitive) == 0)
            r << &e;
    return r;
}

// Returns the first list of the table whose type value equals tipo. The type column name is not
// compared, so lists of one table are told apart only by their values, such as 221 and 222 for
// VarieAltreRiserve.
const ElencoScheda* ElencoDiTipo(const QString& cTabella, const QVariant& tipo)
{
    for (const ElencoScheda* e : ElenchiDiTabella(cTabella))
        if (e->tipo == tipo)
            return e;
    return nullptr;
}

// Matches the tuple name exactly and with case, unlike the table lookup; the abridged area lists
// are found only by their Abbreviato-suffixed names.
const ElencoScheda* ElencoDiTupla(const QString& cTupla)
{
    for (const ElencoScheda& e : ElenchiSchede())
        if (e.tupla.cNome == cTupla)
            return &e;
    return nullptr;
}

// Eight groups; each one's position is the nGruppo that DettagliFairValue uses, and the last is
// the abridged one.
const QStringList& GruppiFairValue()
{
    static const QStringList l = {
        QStringLiteral("PartecipazioniImpreseControllanti"), QStringLiteral("PartecipazioniAltreImprese"),
        QStringLiteral("CreditiVersoImpreseControllate"),    QStringLiteral("CreditiVersoImpreseCollegate"),
        QStringLiteral("CreditiVersoImpreseControllanti"),   QStringLiteral("CreditiVersoAltri"),
        QStringLiteral("AltriTitoli"),                       QStringLiteral("ImmobilizzazioniFinanziarieAbbreviato"),
    };
    return l;
}

// Three children, all read at year end; e.g. AltriTitoli gives DescrizioneDettaglioAltriTitoli
// from Descrizione, ValoreContabileDettaglioAltriTitoli from Valore and
// FairValueDettaglioAltriTitoli from Fair.
DefinizioneTupla TuplaFairValue(const QString& g)
{
    return {QStringLiteral("Dettaglio") + g,
            {{QStringLiteral("DescrizioneDettaglio") + g, QStringLiteral("Descrizione"), T::Testo, P::FineEsercizio},
             {QStringLiteral("ValoreContabileDettaglio") + g, QStringLiteral("Valore"), T::Importo, P::FineEsercizio},
             {QStringLiteral("FairValueDettaglio") + g, QStringLiteral("Fair"), T::Importo, P::FineEsercizio}}};
}

// Rebuilds the tuple to take the names of children 1 and 2, so the totals follow TuplaFairValue;
// for AltriTitoli they are ValoreContabileDettaglioAltriTitoliTotale and
// FairValueDettaglioAltriTitoliTotale.
QList<TotaleElenco> TotaliFairValue(const QString& g)
{
    const DefinizioneTupla t = TuplaFairValue(g);
    return {{t.figli.at(1).cElemento + QStringLiteral("Totale"), 1}, {t.figli.at(2).cElemento + QStringLiteral("Totale"), 2}};
}

int LunghezzaColonna(const QString& cTabella, const QString& cColonna)
{
    const TabellaDichiarata* t = CercaTabellaDichiarata(cTabella);
    const CampoDichiarato* c = t ? t->Campo(cColonna) : nullptr;
    // Falls back to 100 when the table or column is not declared, the column is not text, or its
    // size is not positive; e.g. a text column of size 50 gives 50, and a numeric one gives 100.
    return c && c->tipo == TipoJet::Testo && c->nDimensione > 0 ? c->nDimensione : 100;
}

} // namespace qv
