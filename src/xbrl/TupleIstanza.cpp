#include "xbrl/TupleIstanza.h"

#include "core/kxGestioneStringheXML.h"
#include "core/kxServizi.h"
#include "core/kxRighe.h"
#include "xbrl/TupleAree.h"
#include "xbrl/TupleProspetti.h"
#include "xbrl/TupleRegistri.h"

namespace qv {

QStringList DescrizioneTupla::Elementi() const
{
    QStringList r{cNome};
    for (const FiglioTupla& f : figli)
        if (!r.contains(f.cElemento))
            r << f.cElemento;
    return r;
}

QList<QVariantList> RigheTupla(const QString& db, const QString& cTabella,
                               const DescrizioneTupla& t, const QString& cFiltro, const QVariantList& valori,
                               const QString& cOrdine, const QStringList& aAltre)
{
    QStringList colonne;
    for (const FiglioTupla& f : t.figli)
        colonne << f.cColonna;
    colonne << aAltre;
    QString cSql = QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + cTabella;
    if (!cFiltro.isEmpty())
        cSql += QStringLiteral(" WHERE ") + cFiltro;
    if (!cOrdine.isEmpty())
        cSql += QStringLiteral(" ORDER BY ") + cOrdine;
    return LeggiRighe(db, cSql, valori);
}

void ScriviFattoTupla(IstanzaXbrl& x, const FiglioTupla& f, const QVariant& v)
{
    switch (f.forma) {
    case FormaFatto::Testo:
        x.FattoTesto(f.cElemento, f.cContesto, v.isNull() ? QString() : TestoXml(v.toString()));
        break;
    case FormaFatto::Importo:
        x.FattoImporto(f.cElemento, f.cContesto, Importo::DaVariant(v));
        break;
    case FormaFatto::Azioni:
        x.FattoNumerico(f.cElemento, f.cContesto, unitShares, 0, ValoreImportoXbrl(Importo::DaVariant(v)));
        break;
    case FormaFatto::Numero:
        x.FattoNumerico(f.cElemento, f.cContesto, unitPure, 0, ValoreImportoXbrl(Importo::DaVariant(v)));
        break;
    case FormaFatto::Aliquota:
        x.FattoNumerico(f.cElemento, f.cContesto, unitPure, 2, ValorePercentualeXbrl(Importo::DaVariant(v)));
        break;
    case FormaFatto::Data:
        if (!v.isNull() && v.toDate().isValid())
            x.FattoTesto(f.cElemento, f.cContesto, ValoreDataXbrl(v.toDate()));
        break;
    }
}

void ScriviTupla(IstanzaXbrl& x, const DescrizioneTupla& t, const QVariantList& riga)
{
    x.InizioTupla(t.cNome);
    for (qsizetype i = 0; i < t.figli.size(); ++i)
        ScriviFattoTupla(x, t.figli.at(i), riga.value(i));
    x.FineTupla(t.cNome);
    LasciaPassareEventi();
}

void ScriviTupleTabella(IstanzaXbrl& x, const QString& db, const QString& cTabella,
                        const DescrizioneTupla& t, const QString& cFiltro, const QVariantList& valori, const QString& cOrdine)
{
    for (const QVariantList& r : RigheTupla(db, cTabella, t, cFiltro, valori, cOrdine))
        ScriviTupla(x, t, r);
}

Importo SommaColonna(const QList<QVariantList>& righe, int nColonna)
{
    Importo s;
    for (const QVariantList& r : righe)
        s += Importo::DaVariant(r.value(nColonna));
    return s;
}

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

QStringList ElementiTupleIstanza()
{
    return ElementiTupleRegistri() + ElementiTupleAree() + ElementiTupleProspetti();
}

} // namespace qv
