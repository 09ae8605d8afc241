/*
 * Turns the rows of schedule tables into XBRL tuples. RigheTupla selects the columns of a tuple's
 * children in their order, so value i of a row belongs to child i; ScriviTupla writes those values
 * in turn and ScriviFattoTupla chooses each fact's context from its period and its form from its
 * kind. A list goes from ScriviElenco through RigheTupla to ScriviRigheElenco, which writes the
 * totals before the tuples. ScriviTupleIstanza fixes the order of every section in the instance.
 */
#include "xbrl/TupleIstanza.h"

#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringheXML.h"
#include "core/kxServizi.h"
#include "core/kxRighe.h"
#include "xbrl/TupleAree.h"
#include "xbrl/TupleProspetti.h"
#include "xbrl/TupleRegistri.h"

namespace qv {

QList<QVariantList> RigheTupla(const QString& db, const QString& cTabella,
                               const DefinizioneTupla& t, const QString& cFiltro, const QVariantList& valori,
                               const QString& cOrdine, const QStringList& aAltre)
{
    // Children's columns first, then aAltre, so extra columns sit at indexes past the last child.
    QStringList colonne;
    for (const ElementoColonna& f : t.figli)
        colonne << f.cColonna;
    colonne << aAltre;
    // Table, column, filter and order texts are joined into the SQL; only valori are bound.
    QString cSql = QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + cTabella;
    if (!cFiltro.isEmpty())
        cSql += QStringLiteral(" WHERE ") + cFiltro;
    if (!cOrdine.isEmpty())
        cSql += QStringLiteral(" ORDER BY ") + cOrdine;
    return LeggiRighe(db, cSql, valori);
}

// FineEsercizio, and any value the switch does not name, fall through to ctxIAttuale.
const QString& ContestoPeriodo(PeriodoValore p)
{
    switch (p) {
    case PeriodoValore::Esercizio:
        return ctxDAttuale;
    case PeriodoValore::FineEsercizioPrecedente:
        return ctxIPrecedente;
    case PeriodoValore::FineEsercizio:
        break;
    }
    return ctxIAttuale;
}

void ScriviFattoTupla(IstanzaXbrl& x, const ElementoColonna& f, const QVariant& v)
{
    const QString& c = ContestoPeriodo(f.periodo);
    switch (f.tipo) {
    case TipoValore::Testo:
        // A null value writes an empty text; any other passes through TestoXml.
        x.FattoTesto(f.cElemento, c, v.isNull() ? QString() : TestoXml(v.toString()));
        break;
    case TipoValore::Importo:
        x.FattoImporto(f.cElemento, c, Importo::DaVariant(v));
        break;
    case TipoValore::Azioni:
        // Shares and numbers carry no decimals; rates carry two, converted by
        // ValorePercentualeXbrl.
        x.FattoNumerico(f.cElemento, c, unitShares, 0, TestoImportoIstanza(Importo::DaVariant(v)));
        break;
    case TipoValore::Numero:
        x.FattoNumerico(f.cElemento, c, unitPure, 0, TestoImportoIstanza(Importo::DaVariant(v)));
        break;
    case TipoValore::Aliquota:
        x.FattoNumerico(f.cElemento, c, unitPure, 2, ValorePercentualeXbrl(Importo::DaVariant(v)));
        break;
    case TipoValore::Data:
        // Unlike the other kinds, a null or invalid date writes no fact at all.
        if (!v.isNull() && v.toDate().isValid())
            x.FattoTesto(f.cElemento, c, ValoreDataXbrl(v.toDate()));
        break;
    }
}

void ScriviTupla(IstanzaXbrl& x, const DefinizioneTupla& t, const QVariantList& riga)
{
    x.InizioTupla(t.cNome);
    // QList::value gives a null QVariant when the row is shorter than the children.
    for (qsizetype i = 0; i < t.figli.size(); ++i)
        ScriviFattoTupla(x, t.figli.at(i), riga.value(i));
    x.FineTupla(t.cNome);
    // The user interface gets a chance to run after every tuple.
    LasciaPassareEventi();
}

void ScriviTotaliElenco(IstanzaXbrl& x, const DefinizioneTupla& t, const QList<TotaleElenco>& totali,
                        const QList<QVariantList>& righe)
{
    for (const TotaleElenco& totale : totali) {
        // A copy of the child: the total keeps the child's period and kind and takes the total's
        // element name; a total on child 2 sums column 2 of every row.
        ElementoColonna f = t.figli.at(totale.nFiglio);
        f.cElemento = totale.cElemento;
        ScriviFattoTupla(x, f, QVariant::fromValue(SommaColonna(righe, totale.nFiglio)));
    }
}

void ScriviRigheElenco(IstanzaXbrl& x, const DefinizioneTupla& t, const QList<TotaleElenco>& totali,
                       const QList<QVariantList>& righe)
{
    // An empty list writes no totals, not even zero ones.
    if (righe.isEmpty())
        return;
    ScriviTotaliElenco(x, t, totali, righe);
    for (const QVariantList& r : righe)
        ScriviTupla(x, t, r);
}

void ScriviElenco(IstanzaXbrl& x, const ElencoScheda& e, const QString& db)
{
    if (e.lSoloAbbreviato && !x.Parametri().lAbbreviato)
        return;
    QString cFiltro;
    QVariantList valori;
    // A choice column wins over a kind column; with neither, every row of the table is read.
    if (!e.cScelta.isEmpty()) {
        cFiltro = QStringLiteral("ifnull(%1, 0) <> 0").arg(e.cScelta);
    } else if (!e.cColonnaTipo.isEmpty()) {
        cFiltro = e.cColonnaTipo + QStringLiteral(" = ?");
        valori = {e.tipo};
    }
    ScriviRigheElenco(x, e.tupla, e.totali,
                      RigheTupla(db, e.cTabella, e.tupla, cFiltro, valori, e.cOrdine));
}

void ScriviElenchiTabella(IstanzaXbrl& x, const QString& cTabella, const QString& db)
{
    for (const ElencoScheda* e : ElenchiDiTabella(cTabella))
        ScriviElenco(x, *e, db);
}

void ScriviElencoDiTipo(IstanzaXbrl& x, const QString& cTabella, const QVariant& tipo, const QString& db)
{
    if (const ElencoScheda* e = ElencoDiTipo(cTabella, tipo))
        ScriviElenco(x, *e, db);
}

Importo SommaColonna(const QList<QVariantList>& righe, int nColonna)
{
    Importo s;
    for (const QVariantList& r : righe)
        s += Importo::DaVariant(r.value(nColonna));
    return s;
}

// The calls run in document order; an exception from any of them stops the rest.
void ScriviTupleIstanza(IstanzaXbrl& x, const QString& db)
{
    ScriviDateUltimoBilancioApprovato(x, 97, db);
    ScriviDateUltimoBilancioApprovato(x, 98, db);
    ScriviPartecipazioni(x, 1, db);
    ScriviPartecipazioni(x, 2, db);
    ScriviCreditiCircolanteArea(x, db);
    ScriviCreditiImmobilizzatiArea(x, db);
    ScriviDebitiArea(x, db);
    ScriviFinanziamentiSoci(x, db);
    ScriviRicaviVendite(x, 1, db);
    ScriviRicaviVendite(x, 2, db);
    for (int nTipo : {1, 2, 3})
        ScriviDifferenzeTemporanee(x, nTipo, db);
    ScriviAzioniEmesse(x, db);
    ScriviDettagliFairValue(x, db);
    ScriviAltriStrumentiFinanziari(x, db);
    ScriviVarieAltreRiserve(x, db);
    ScriviDisponibilitaVarieAltreRiserve(x, db);
}

// The dates come first, then each list's names, a name already present is skipped.
QStringList ElementiTupleIstanza()
{
    QStringList r = ElementiDateUltimoBilancioApprovato();
    for (const ElencoScheda& e : ElenchiSchede())
        for (const QString& n : e.Elementi())
            if (!r.contains(n))
                r << n;
    return r;
}

} // namespace qv
