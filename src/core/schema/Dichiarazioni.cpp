/*
 * Builds the declared schema lists once and answers lookups over them. Archivi fills a static list
 * on its first call: each kind of file gets its tables, picked by name from the group lists, plus
 * its reference copies, later tables and relations. Tabella ends the program with qFatal when a
 * name is missing, so a misspelt name shows on the first call. The lookups compare names without
 * regard to case and return the first match, as pointers or copies out of that static list.
 */
#include "core/schema/Dichiarazioni.h"

namespace qv {

// Linear search; the pointer refers into campi, so it stays valid only while this table lives.
const CampoDichiarato* TabellaDichiarata::Campo(const QString& cCampo) const
{
    for (const auto& c : campi)
        if (c.cNome.compare(cCampo, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

// Matches the name exactly, case included, and returns the first table that matches.
const TabellaDichiarata& Tabella(const QList<TabellaDichiarata>& gruppo, const char* cNome)
{
    for (const auto& t : gruppo)
        if (t.cNome == QLatin1String(cNome))
            return t;
    qFatal("Tabella non dichiarata: %s", cNome);
}

// The order of this list is the order in which the Esercizio tables are declared.
// CatalogoDocumenti comes from the common group, so it shares one declaration with the Catalogo
// file.
QList<TabellaDichiarata> TabelleEsercizio()
{
    const auto& d = TabelleDatiDitta();
    const auto& b = TabelleBilancioNote();
    const auto& e = TabelleElenchi();
    const auto& r = TabelleRegistri();
    return {
        Tabella(d, "DatiDitta"),
        Tabella(d, "DatiDittaPersone"),
        Tabella(d, "DatiDittaSedi"),
        Tabella(d, "DatiDittaDocumenti"),
        Tabella(d, "DatiDittaCee"),
        Tabella(b, "BilancioUfficiale"),
        Tabella(b, "NIUfficiale"),
        Tabella(b, "NIConferma"),
        Tabella(TabelleArchiviComuni(), "CatalogoDocumenti"),
        Tabella(b, "MacroDettagli"),
        Tabella(r, "Partecipazioni"),
        Tabella(r, "Soci"),
        Tabella(r, "Leasing"),
        Tabella(e, "AreaCreditiImmobilizzati"),
        Tabella(e, "AreaCreditiCircolante"),
        Tabella(e, "NIElenco"),
        Tabella(e, "AreaDebiti"),
        Tabella(e, "Azioni"),
        Tabella(e, "ValueDettagli"),
        Tabella(e, "Strumenti"),
        Tabella(b, "ProspettiGenerici"),
        Tabella(e, "NIDifferenze"),
        Tabella(e, "VarieAltreRiserve"),
        Tabella(b, "NIEccezioni"),
        Tabella(b, "DateCoordinamento"),
    };
}

} // namespace

const QList<ArchivioDichiarato>& Archivi()
{
    // Built on the first call only; references and pointers handed out below stay valid for the
    // whole program.
    static const QList<ArchivioDichiarato> a = [] {
        const auto& c = TabelleArchiviComuni();
        QList<ArchivioDichiarato> l;
        l.append({TipoArchivio::DatiStudio, "DatiStudio", {Tabella(c, "ElencoAziende")}, {}, {}, {}});
        l.append({TipoArchivio::Catalogo, "Catalogo", {Tabella(c, "CatalogoDocumenti")}, {}, {}, {}});
        l.append({TipoArchivio::Supporto, "Supporto", {Tabella(c, "ServizioAssistenza")}, {}, {}, {}});
        l.append({TipoArchivio::DatiGenerali, "DatiGenerali", {Tabella(c, "ElencoEsercizi")}, {}, {}, {}});
        // The reference-table names are copied in this order. Macro and TagNI are declared after
        // the copies. The one relation links Macro.ID to MacroDettagli.IDMacro.
        l.append({TipoArchivio::Esercizio, "Esercizio", TabelleEsercizio(),
                  {"PianoContiCEE", "DescrizioniAnalisi", "IndiciBilancio", "Macro", "TagNI", "TagRendi",
                   "TagLoc", "Immobilizzazioni", "GaranzieReali", "ValoreImmobilizzazioni",
                   "OriginePatrimonio", "Fondi", "CreditiDebiti"},
                  {Tabella(TabelleBilancioNote(), "Macro"), Tabella(TabelleBilancioNote(), "TagNI")},
                  {{"Macro", "ID", "MacroDettagli", "IDMacro"}}});
        l.append({TipoArchivio::Progetto, "ProgettoQuadrelvisto",
                  {Tabella(TabelleProgetto(), "StrutturaTabelle")}, {}, {}, {}});
        return l;
    }();
    return a;
}

const ArchivioDichiarato& Archivio(TipoArchivio tipo)
{
    for (const auto& a : Archivi())
        if (a.tipo == tipo)
            return a;
    qFatal("Archivio non dichiarato");
}

const TabellaDichiarata* CercaTabellaDichiarata(const QString& cTabella)
{
    for (const auto& a : Archivi()) {
        // Archives are searched in list order. CatalogoDocumenti is therefore found in Catalogo
        // before Esercizio, and Macro only among the later tables.
        for (const auto* gruppo : {&a.tabelle, &a.dopoRiferimenti})
            for (const auto& t : *gruppo)
                if (t.cNome.compare(cTabella, Qt::CaseInsensitive) == 0)
                    return &t;
    }
    return nullptr;
}

// Gathers matches from every archive; the list is empty when none names cTabella as its foreign
// table.
QList<RelazioneDichiarata> RelazioniVerso(const QString& cTabella)
{
    QList<RelazioneDichiarata> r;
    for (const auto& a : Archivi())
        for (const auto& rel : a.relazioni)
            if (rel.cTabellaEsterna.compare(cTabella, Qt::CaseInsensitive) == 0)
                r.append(rel);
    return r;
}

} // namespace qv
