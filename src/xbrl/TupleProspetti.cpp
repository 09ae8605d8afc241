#include "xbrl/TupleProspetti.h"

#include "core/kxServizi.h"
#include "xbrl/TupleIstanza.h"

#include <QRegularExpression>

#include <stdexcept>

namespace qv {

namespace {

using F = FormaFatto;

QString TipoDifferenze(int nTipo)
{
    switch (nTipo) {
    case 1: return QStringLiteral("Deducibili");
    case 2: return QStringLiteral("Imponibili");
    case 3: return QStringLiteral("Escluse");
    default: return QString();
    }
}

DescrizioneTupla TuplaDifferenze(const QString& k)
{
    const QString d = QStringLiteral("DifferenzeTemporanee") + k;
    auto f = [&](const char* e, const char* c, F forma) {
        return FiglioTupla{QString::fromLatin1(e) + d, QString::fromLatin1(c), forma, ctxDAttuale};
    };
    return {d,
            {f("Descrizione", "Descrizione", F::Testo),
             f("ImportoTermineEsercizioPrecedente", "ImportoPrecedente", F::Importo),
             f("VariazioneVerificatasiEsercizio", "Variazione", F::Importo),
             f("ImportoTermineEsercizio", "ImportoAttuale", F::Importo),
             f("AliquotaIRES", "IRESAliquota", F::Aliquota),
             f("EffettoFiscaleIRES", "IRESEffetto", F::Importo),
             f("AliquotaIRAP", "IRAPAliquota", F::Aliquota),
             f("EffettoFiscaleIRAP", "IRAPEffetto", F::Importo)}};
}

const QString cAzioni = QStringLiteral("AzioniEmesseSocietaCategorie");
const QString cSottoscritteNumero = QStringLiteral("AzioniSottoscritteEsercizioNumero") + cAzioni;
const QString cSottoscritteValore = QStringLiteral("AzioniSottoscritteEsercizioValoreNominale") + cAzioni;
const QString cFinaleNumero = QStringLiteral("ConsistenzaFinaleNumero") + cAzioni;
const QString cFinaleValore = QStringLiteral("ConsistenzaFinaleValoreNominale") + cAzioni;

const DescrizioneTupla& TuplaAzioni()
{
    static const DescrizioneTupla t{
        cAzioni,
        {{QStringLiteral("Descrizione") + cAzioni, QStringLiteral("Descrizione"), F::Testo, ctxIAttuale},
         {cSottoscritteNumero, QStringLiteral("AzioniNumero"), F::Azioni, ctxDAttuale},
         {cSottoscritteValore, QStringLiteral("AzioniValore"), F::Importo, ctxDAttuale},
         {cFinaleNumero, QStringLiteral("ConsistenzaInizialeNumero"), F::Azioni, ctxIPrecedente},
         {cFinaleNumero, QStringLiteral("ConsistenzaFinaleNumero"), F::Azioni, ctxIAttuale},
         {cFinaleValore, QStringLiteral("ConsistenzaInizialeValore"), F::Importo, ctxIPrecedente},
         {cFinaleValore, QStringLiteral("ConsistenzaFinaleValore"), F::Importo, ctxIAttuale}}};
    return t;
}

// The six totals: the children of the tuple (description aside) in the order the totals are
// written, each named "Totale" + the child's element.
constexpr int aTotaliAzioni[] = {1, 2, 3, 5, 4, 6};

DescrizioneTupla TuplaFairValue(const QString& g)
{
    return {QStringLiteral("Dettaglio") + g,
            {{QStringLiteral("DescrizioneDettaglio") + g, QStringLiteral("Descrizione"), F::Testo, ctxIAttuale},
             {QStringLiteral("ValoreContabileDettaglio") + g, QStringLiteral("Valore"), F::Importo, ctxIAttuale},
             {QStringLiteral("FairValueDettaglio") + g, QStringLiteral("Fair"), F::Importo, ctxIAttuale}}};
}

// A group is part of element names: letters and digits only.
void ControllaGruppo(const QString& g, const QVariant& descrizione)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    if (!re.match(g).hasMatch())
        throw std::runtime_error(QStringLiteral("Il dettaglio del fair value \"%1\" ha un gruppo non valido: \"%2\"")
                                     .arg(descrizione.toString(), g)
                                     .toStdString());
}

const QString cStrumenti = QStringLiteral("AltriStrumentiFinanziariEmessiSocieta");

const DescrizioneTupla& TuplaStrumenti()
{
    auto f = [](const char* e, const char* c, F forma) {
        return FiglioTupla{QString::fromLatin1(e) + cStrumenti, QString::fromLatin1(c), forma, ctxDAttuale};
    };
    static const DescrizioneTupla t{cStrumenti,
                                    {f("Denominazione", "Denominazione", F::Testo), f("Numero", "Numero", F::Numero),
                                     f("Caratteristiche", "Caratteristiche", F::Testo),
                                     f("DirittiPatrimonialiConcessi", "Patrimoniali", F::Testo),
                                     f("DirittiPartecipativiConcessi", "Partecipativi", F::Testo),
                                     f("PrincipaliCaratteristicheOperazioniRelative", "Principali", F::Testo)}};
    return t;
}

const DescrizioneTupla& TuplaVarie()
{
    static const DescrizioneTupla t{
        QStringLiteral("VarieAltreRiserve"),
        {{QStringLiteral("VarieAltreRiserveDescrizione"), QStringLiteral("Descrizione"), F::Testo, ctxIAttuale},
         {QStringLiteral("VarieAltreRiserveImporto"), QStringLiteral("Importo"), F::Importo, ctxIAttuale}}};
    return t;
}

const DescrizioneTupla& TuplaDisponibilita()
{
    const QString d = QStringLiteral("DisponibilitaVarieAltreRiserve");
    const QString u = QStringLiteral("RiepilogoUtilizzazioniEffettuateTrePrecedentiEsercizi");
    static const DescrizioneTupla t{
        d,
        {{QStringLiteral("Descrizione") + d, QStringLiteral("Descrizione"), F::Testo, ctxIAttuale},
         {QStringLiteral("Importo") + d, QStringLiteral("ImportoDisponibilita"), F::Importo, ctxIAttuale},
         {QStringLiteral("OrigineNatura") + d, QStringLiteral("OrigineNatura"), F::Testo, ctxIAttuale},
         {QStringLiteral("PossibilitaUtilizzazioni") + d, QStringLiteral("PossibilitaUtilizzazioni"), F::Testo, ctxIAttuale},
         {QStringLiteral("QuotaDisponibile") + d, QStringLiteral("QuotaDisponibile"), F::Importo, ctxIAttuale},
         {u + QStringLiteral("CoperturaPerdite") + d, QStringLiteral("CoperturaPerdite"), F::Importo, ctxIAttuale},
         {u + QStringLiteral("AltreRagioni") + d, QStringLiteral("AltreRagioni"), F::Importo, ctxIAttuale}}};
    return t;
}

} // namespace

void ScriviDifferenzeTemporanee(IstanzaXbrl& x, int nTipo, const QString& db)
{
    const QString k = TipoDifferenze(nTipo);
    if (k.isEmpty())
        return;
    ScriviTupleTabella(x, db, QStringLiteral("NIDifferenze"), TuplaDifferenze(k), QStringLiteral("Tipo = ?"),
                   {nTipo});
}

void ScriviAzioniEmesse(IstanzaXbrl& x, const QString& db)
{
    const DescrizioneTupla& t = TuplaAzioni();
    const QList<QVariantList> righe =
        RigheTupla(db, QStringLiteral("Azioni"), t, QString(), {}, QStringLiteral("ID"));
    if (righe.isEmpty())
        return;
    for (int i : aTotaliAzioni) {
        FiglioTupla f = t.figli.at(i);
        f.cElemento = QStringLiteral("Totale") + f.cElemento;
        ScriviFattoTupla(x, f, QVariant::fromValue(SommaColonna(righe, i)));
    }
    for (const QVariantList& r : righe)
        ScriviTupla(x, t, r);
}

void ScriviDettagliFairValue(IstanzaXbrl& x, const QString& db)
{
    // The group column follows the children of the tuple.
    const DescrizioneTupla colonne = TuplaFairValue(QString());
    const int nGruppo = int(colonne.figli.size());
    const QList<QVariantList> righe = RigheTupla(db, QStringLiteral("ValueDettagli"), colonne, QString(), {},
                                                 QStringLiteral("MastroImmobilizzazioni, ID"), {QStringLiteral("MastroImmobilizzazioni")});
    auto gruppo = [&](const QVariantList& r) { return r.value(nGruppo).toString(); };
    for (const QVariantList& r : righe)
        ControllaGruppo(gruppo(r), r.value(0));

    // Group totals; the groups compare without regard to case, as the list sorts them.
    for (qsizetype i = 0; i < righe.size();) {
        const QString g = gruppo(righe.at(i));
        Importo valore, fair;
        for (; i < righe.size() && gruppo(righe.at(i)).compare(g, Qt::CaseInsensitive) == 0; ++i) {
            valore += Importo::DaVariant(righe.at(i).value(1));
            fair += Importo::DaVariant(righe.at(i).value(2));
        }
        x.FattoImporto(QStringLiteral("ValoreContabileDettaglio") + g + QStringLiteral("Totale"), ctxIAttuale, valore);
        x.FattoImporto(QStringLiteral("FairValueDettaglio") + g + QStringLiteral("Totale"), ctxIAttuale, fair);
        LasciaPassareEventi();
    }
    for (const QVariantList& r : righe)
        ScriviTupla(x, TuplaFairValue(gruppo(r)), r);
}

void ScriviAltriStrumentiFinanziari(IstanzaXbrl& x, const QString& db)
{
    ScriviTupleTabella(x, db, QStringLiteral("Strumenti"), TuplaStrumenti());
}

void ScriviVarieAltreRiserve(IstanzaXbrl& x, const QString& db)
{
    ScriviTupleTabella(x, db, QStringLiteral("VarieAltreRiserve"), TuplaVarie(),
                   QStringLiteral("NumeroScheda = ?"), {221});
}

void ScriviDisponibilitaVarieAltreRiserve(IstanzaXbrl& x, const QString& db)
{
    ScriviTupleTabella(x, db, QStringLiteral("VarieAltreRiserve"), TuplaDisponibilita(),
                   QStringLiteral("NumeroSchedaDisponibilita = ?"), {222});
}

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

QStringList ElementiTupleProspetti()
{
    QStringList r;
    for (int n : {1, 2, 3})
        r << TuplaDifferenze(TipoDifferenze(n)).Elementi();
    r << TuplaAzioni().Elementi();
    for (int i : aTotaliAzioni)
        if (!r.contains(QStringLiteral("Totale") + TuplaAzioni().figli.at(i).cElemento))
            r << QStringLiteral("Totale") + TuplaAzioni().figli.at(i).cElemento;
    for (const QString& g : GruppiFairValue())
        r << QStringLiteral("ValoreContabileDettaglio") + g + QStringLiteral("Totale") << QStringLiteral("FairValueDettaglio") + g + QStringLiteral("Totale")
          << TuplaFairValue(g).Elementi();
    r << TuplaStrumenti().Elementi() << TuplaVarie().Elementi() << TuplaDisponibilita().Elementi();
    return r;
}

} // namespace qv
