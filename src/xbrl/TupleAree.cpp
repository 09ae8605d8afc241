/*
 * Builds fixed descriptions of the tuples for the lists of receivables and payables by geographic
 * area and of revenue by area or category, and writes them through ScriviTupleTabella. Each area
 * list is a ListaArea built once on first use and shared by its writer and by ElementiTupleAree.
 * ScriviListaArea runs at most two steps over the same table, each with its own filter on a total
 * column and its own tuple. The revenue tuples are built on each call from the kind number, and
 * every writer takes the database name it passes on.
 */
#include "xbrl/TupleAree.h"

#include "xbrl/TupleIstanza.h"

namespace qv {

namespace {

// One list by area: its table, the total columns that choose the rows of each step, the two
// tuples.
struct ListaArea {
    // The table every step of this list reads.
    QString cTabella;
    // The column whose non-zero value selects the rows of the abridged step, then that of the full
    // step.
    QString cTotaleAbb, cTotale;
    // The tuple of the abridged step (area and abridged total), then that of the full step.
    DescrizioneTupla abbreviata, completa;
};

// The tuple of a list: the area text, then the amount columns, all at the end of the year.
DescrizioneTupla Tupla(const QString& cNome, const QString& cElementoArea,
                       const QList<std::pair<const char*, const char*>>& importi)
{
    // The area text always comes first, read from the column AreaGeografica; the amount children
    // follow in the order of importi, so each row's values line up with the children.
    DescrizioneTupla t{cNome, {{cElementoArea, QStringLiteral("AreaGeografica"), FormaFatto::Testo, ctxIAttuale}}};
    // Each pair is an element name and the column it reads.
    for (const auto& [e, c] : importi)
        t.figli << FiglioTupla{QString::fromLatin1(e), QString::fromLatin1(c), FormaFatto::Importo, ctxIAttuale};
    return t;
}

// A function-local static: built on the first call, then the same object is returned to every
// caller for the rest of the program.
const ListaArea& CreditiCircolante()
{
    // Table AreaCreditiCircolante; the abridged tuple carries only the abridged total, the full
    // one seven categories and the full total.
    static const ListaArea l{
        QStringLiteral("AreaCreditiCircolante"), QStringLiteral("CreditiTotaleAbb"), QStringLiteral("CreditiTotale"),
        Tupla(QStringLiteral("CreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato"),
              QStringLiteral("AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato"),
              {{"TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato", "CreditiTotaleAbb"}}),
        Tupla(QStringLiteral("CreditiIscrittiAttivoCircolanteAreaGeografica"),
              QStringLiteral("AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeografica"),
              {{"CreditiVersoClientiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiClienti"},
               {"CreditiVersoControllateIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiControllate"},
               {"CreditiVersoCollegateIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiCollegate"},
               {"CreditiVersoControllantiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiControllanti"},
               {"CreditiTributariIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiTributari"},
               {"AttivitaImposteAnticipateIscritteAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "AttivitaImposte"},
               {"CreditiVersoAltriIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiAltri"},
               {"TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiTotale"}})};
    return l;
}

const ListaArea& CreditiImmobilizzati()
{
    // Same shape as the current-asset receivables, with four categories in the full tuple.
    static const ListaArea l{
        QStringLiteral("AreaCreditiImmobilizzati"), QStringLiteral("CreditiTotaleAbb"), QStringLiteral("CreditiTotale"),
        Tupla(QStringLiteral("CreditiImmobilizzatiAreaGeograficaAbbreviato"),
              QStringLiteral("AreaGeograficaCreditiImmobilizzatiAreaGeograficaAbbreviato"),
              {{"TotaleCreditiImmobilizzatiCreditiImmobilizzatiAreaGeograficaAbbreviato", "CreditiTotaleAbb"}}),
        Tupla(QStringLiteral("CreditiImmobilizzatiAreaGeografica"), QStringLiteral("AreaGeograficaCreditiImmobilizzatiAreaGeografica"),
              {{"CreditiImmobilizzatiVersoControllateCreditiImmobilizzatiAreaGeografica", "CreditiControllate"},
               {"CreditiImmobilizzatiVersoCollegateCreditiImmobilizzatiAreaGeografica", "CreditiCollegate"},
               {"CreditiImmobilizzatiVersoControllantiCreditiImmobilizzatiAreaGeografica", "CreditiControllanti"},
               {"CreditiImmobilizzatiVersoAltriCreditiImmobilizzatiAreaGeografica", "CreditiAltri"},
               {"TotaleCreditiImmobilizzatiCreditiImmobilizzatiAreaGeografica", "CreditiTotale"}})};
    return l;
}

const ListaArea& Debiti()
{
    // Same shape again, with fourteen categories; the full total reads DebitiTotale.
    static const ListaArea l{
        QStringLiteral("AreaDebiti"), QStringLiteral("DebitiTotaleAbb"), QStringLiteral("DebitiTotale"),
        Tupla(QStringLiteral("DebitiAreaGeograficaAbbreviato"), QStringLiteral("AreaGeograficaDebitiAreaGeograficaAbbreviato"),
              {{"TotaleDebitiDebitiAreaGeograficaAbbreviato", "DebitiTotaleAbb"}}),
        // The full total is named without the word Totale.
        Tupla(QStringLiteral("DebitiAreaGeografica"), QStringLiteral("AreaGeograficaDebitiAreaGeografica"),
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
               {"DebitiDebitiAreaGeografica", "DebitiTotale"}})};
    return l;
}

// For CreditiCircolante in an abridged instance the steps filter on "ifnull(CreditiTotaleAbb, 0)
// <> 0" and then "ifnull(CreditiTotale, 0) <> 0"; a full instance runs only the second. A null
// total counts as zero, so its row is left out.
void ScriviListaArea(IstanzaXbrl& x, const ListaArea& l, const QString& db)
{
    // The rows' own Abbreviato flag plays no part: the totals choose them.
    auto passo = [&](const QString& cTotale, const DescrizioneTupla& t) {
        // The column name enters the SQL text itself; it comes only from the static lists above.
        ScriviTupleTabella(x, db, l.cTabella, t, QStringLiteral("ifnull(%1, 0) <> 0").arg(cTotale));
    };
    // The abridged step must come before the full one, as the order of the facts follows these
    // calls.
    if (x.Parametri().lAbbreviato)
        passo(l.cTotaleAbb, l.abbreviata);
    passo(l.cTotale, l.completa);
}

// Any nTipo other than 1 gives the category tuple; ScriviRicaviVendite passes only 1 or 2. With 1:
// tuple RicaviVenditePrestazioniAreaGeografica, children
// AreaGeograficaRicaviVenditePrestazioniAreaGeografica (column Descrizione) and
// ValoreEsercizioCorrenteRicaviVenditePrestazioniAreaGeografica (column ValoreCorrente), both in
// ctxDAttuale.
DescrizioneTupla TuplaRicavi(int nTipo)
{
    const QString k = nTipo == 1 ? QStringLiteral("AreaGeografica") : QStringLiteral("CategoriaAttivita");
    const QString n = QStringLiteral("RicaviVenditePrestazioni") + k;
    return {n,
            {{k + n, QStringLiteral("Descrizione"), FormaFatto::Testo, ctxDAttuale},
             {QStringLiteral("ValoreEsercizioCorrente") + n, QStringLiteral("ValoreCorrente"), FormaFatto::Importo, ctxDAttuale}}};
}

} // namespace

void ScriviCreditiCircolanteArea(IstanzaXbrl& x, const QString& db)
{
    ScriviListaArea(x, CreditiCircolante(), db);
}

void ScriviCreditiImmobilizzatiArea(IstanzaXbrl& x, const QString& db)
{
    ScriviListaArea(x, CreditiImmobilizzati(), db);
}

void ScriviDebitiArea(IstanzaXbrl& x, const QString& db)
{
    ScriviListaArea(x, Debiti(), db);
}

void ScriviRicaviVendite(IstanzaXbrl& x, int nTipo, const QString& db)
{
    // Without this guard a 3 would write the category tuple for the rows of Tipo 3.
    if (nTipo != 1 && nTipo != 2)
        return;
    const DescrizioneTupla t = TuplaRicavi(nTipo);
    // Tipo is bound as a parameter, and no total filter applies, so rows whose values are zero are
    // written too.
    ScriviTupleTabella(x, db, QStringLiteral("NIElenco"), t, QStringLiteral("Tipo = ?"), {nTipo});
}

// The names in order: each area list's abridged then full tuple, then revenue by area and by
// category; repeated names are kept.
QStringList ElementiTupleAree()
{
    QStringList r;
    for (const ListaArea* l : {&CreditiCircolante(), &CreditiImmobilizzati(), &Debiti()})
        r << l->abbreviata.Elementi() << l->completa.Elementi();
    r << TuplaRicavi(1).Elementi() << TuplaRicavi(2).Elementi();
    return r;
}

} // namespace qv
