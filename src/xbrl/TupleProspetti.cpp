#include "xbrl/TupleProspetti.h"

#include "core/kxServizi.h"
#include "xbrl/TupleIstanza.h"

#include <QRegularExpression>

#include <stdexcept>

namespace qv {

namespace {

const QString cFairValue = QStringLiteral("ValueDettagli");

// A group is part of element names: letters and digits only.
void ControllaGruppo(const QString& g, const QVariant& descrizione)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    if (!re.match(g).hasMatch())
        throw std::runtime_error(QStringLiteral("Il dettaglio del fair value \"%1\" ha un gruppo non valido: \"%2\"")
                                     .arg(descrizione.toString(), g)
                                     .toStdString());
}

} // namespace

void ScriviDifferenzeTemporanee(IstanzaXbrl& x, int nTipo, const QString& db)
{
    ScriviElencoDiTipo(x, QStringLiteral("NIDifferenze"), nTipo, db);
}

void ScriviAzioniEmesse(IstanzaXbrl& x, const QString& db)
{
    ScriviElenchiTabella(x, QStringLiteral("Azioni"), db);
}

void ScriviDettagliFairValue(IstanzaXbrl& x, const QString& db)
{
    // Every group's rows are read at once: the group column follows the children of the tuple.
    const QString cGruppo = ElenchiDiTabella(cFairValue).value(0)->cColonnaTipo;
    const DefinizioneTupla colonne = TuplaFairValue(QString());
    const int nGruppo = int(colonne.figli.size());
    const QList<QVariantList> righe = RigheTupla(db, cFairValue, colonne, QString(), {},
                                                 cGruppo + QStringLiteral(", ID"), {cGruppo});
    auto gruppo = [&](const QVariantList& r) { return r.value(nGruppo).toString(); };
    for (const QVariantList& r : righe)
        ControllaGruppo(gruppo(r), r.value(0));

    // The totals of every group, then the details; the groups compare without regard to case,
    // as the list sorts them.
    for (qsizetype i = 0; i < righe.size();) {
        const QString g = gruppo(righe.at(i));
        QList<QVariantList> delGruppo;
        for (; i < righe.size() && gruppo(righe.at(i)).compare(g, Qt::CaseInsensitive) == 0; ++i)
            delGruppo << righe.at(i);
        ScriviTotaliElenco(x, TuplaFairValue(g), TotaliFairValue(g), delGruppo);
        LasciaPassareEventi();
    }
    for (const QVariantList& r : righe)
        ScriviTupla(x, TuplaFairValue(gruppo(r)), r);
}

void ScriviAltriStrumentiFinanziari(IstanzaXbrl& x, const QString& db)
{
    ScriviElenchiTabella(x, QStringLiteral("Strumenti"), db);
}

void ScriviVarieAltreRiserve(IstanzaXbrl& x, const QString& db)
{
    ScriviElencoDiTipo(x, QStringLiteral("VarieAltreRiserve"), 221, db);
}

void ScriviDisponibilitaVarieAltreRiserve(IstanzaXbrl& x, const QString& db)
{
    ScriviElencoDiTipo(x, QStringLiteral("VarieAltreRiserve"), 222, db);
}

} // namespace qv
