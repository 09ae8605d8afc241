// The generated instances against the taxonomy's calculation linkbases: every total written
// equals the weighted sum of the items written under it, in both layouts and both years.
#include "xbrl/supporto_generazione.h"

#include "balance/ArchivioBilancio.h"
#include "balance/TotaliBilancio.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/LetturaXbrl.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

using namespace qv;
using namespace qvtest;

namespace {

struct Addendo {
    QString cElemento;
    int nPeso = 1;
};

// One summation: a total and its items, within one extended link of a linkbase.
struct Somma {
    QString cTotale;
    QList<Addendo> addendi;
};

// The summations of the calculation linkbases named (file names in the taxonomy folder).
QList<Somma> Sommatorie(const QStringList& aFile)
{
    QList<Somma> r;
    for (const QString& cFile : aFile) {
        QFile f(CartellaTassonomia() + cFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cFile.toStdString();
        QXmlStreamReader x(&f);
        const QString nsXlink = QStringLiteral("http://www.w3.org/1999/xlink");
        QHash<QString, QString> locatori;          // label -> element
        QHash<QString, qsizetype> totali;          // total -> index in r, within the current link
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = x.attributes();
            if (x.name() == QLatin1String("calculationLink")) {
                locatori.clear();
                totali.clear();
            } else if (x.name() == QLatin1String("loc")) {
                const QString h = a.value(nsXlink, QStringLiteral("href")).toString();
                locatori.insert(a.value(nsXlink, QStringLiteral("label")).toString(), h.mid(h.indexOf(QStringLiteral("#itcc-ci_")) + 9));
            } else if (x.name() == QLatin1String("calculationArc")) {
                const QString da = locatori.value(a.value(nsXlink, QStringLiteral("from")).toString());
                const QString a2 = locatori.value(a.value(nsXlink, QStringLiteral("to")).toString());
                auto it = totali.find(da);
                if (it == totali.end()) {
                    it = totali.insert(da, r.size());
                    r.append({da, {}});
                }
                r[*it].addendi.append({a2, a.value(QStringLiteral("weight")).toInt()});
            }
        }
        EXPECT_FALSE(x.hasError()) << cFile.toStdString();
    }
    return r;
}

// The lines that exist only before 2016 keep their pre-2016 elements, which the 2018 linkbases
// do not list under their totals: a difference of a total equal to the sum of these facts is
// explained by them.
const QHash<QString, QStringList>& SoloPrima2016()
{
    static const QHash<QString, QStringList> h = {
        {QStringLiteral("ImposteRedditoEsercizioCorrentiDifferiteAnticipateTotaleImposteRedditoEsercizioCorrentiDifferiteAnticipate"),
         {QStringLiteral("ImposteRedditoEsercizioCorrentiDifferiteAnticipateImposteDifferite"),
          QStringLiteral("ImposteRedditoEsercizioCorrentiDifferiteAnticipateImposteAnticipate")}},
        {QStringLiteral("RisultatoPrimaImposte"), {QStringLiteral("TotaleProventiOneriStraordinari")}},
        {QStringLiteral("TotaleImmobilizzazioniImmateriali"),
         {QStringLiteral("ImmobilizzazioniImmaterialiCostiRicercaSviluppoPubblicita")}},
        {QStringLiteral("TotaleImmobilizzazioniFinanziarie"), {QStringLiteral("ImmobilizzazioniFinanziarieAzioniProprie")}},
        {QStringLiteral("CreditiImposteAnticipateTotaleImposteAnticipate"),
         {QStringLiteral("CreditiImposteAnticipateEsigibiliEntroEsercizioSuccessivo"),
          QStringLiteral("CreditiImposteAnticipateEsigibiliOltreEsercizioSuccessivo")}},
        {QStringLiteral("TotaleAttivitaFinanziarieNonCostituisconoImmobilizzazioni"),
         {QStringLiteral("AttivitaFinanziarieNonCostituisconoImmobilizzazioniAzioniProprie")}},
        {QStringLiteral("AttivoRateiRisconti"),
         {QStringLiteral("AttivoRateiRiscontiDisaggioPrestiti"), QStringLiteral("AttivoRateiRiscontiRateiRiscontiAttivi")}},
        {QStringLiteral("TotalePatrimonioNetto"), {QStringLiteral("PatrimonioNettoRiservaAzioniPropriePortafoglio")}},
        {QStringLiteral("PatrimonioNettoAltreRiserveDistintamenteIndicateTotaleAltreRiserve"),
         {QStringLiteral("PatrimonioNettoAltreRiserveDistintamenteIndicateRiservaAcquistoAzioniProprie")}},
        {QStringLiteral("PassivoRateiRisconti"),
         {QStringLiteral("PassivoRateiRiscontiAggioPrestiti"), QStringLiteral("PassivoRateiRiscontiRateiRiscontiPassivi")}},
    };
    return h;
}

// The inconsistencies of an instance: "total context: written, sum of the items"; those the
// pre-2016 lines explain go to *pSpiegate.
QStringList Incongruenze(const QString& cIstanza, const QList<Somma>& sommatorie, QStringList* pSpiegate)
{
    QString e;
    const IstanzaLetta ist = IstanzaLetta::DaTesto(cIstanza.toUtf8(), &e);
    EXPECT_TRUE(ist.Valida()) << e.toStdString();
    QHash<QString, qint64> fatti;   // "element\ncontext"
    QSet<QString> contesti;
    for (const FattoXbrl& f : ist.Fatti())
        if (const auto v = UnitaXbrl(f.cValore)) {
            fatti.insert(f.cNome + u'\n' + f.cContesto, *v);
            contesti.insert(f.cContesto);
        }
    QStringList r;
    for (const Somma& s : sommatorie)
        for (const QString& c : std::as_const(contesti)) {
            const auto it = fatti.constFind(s.cTotale + u'\n' + c);
            if (it == fatti.constEnd())
                continue;
            qint64 n = 0;
            bool lAddendi = false;
            for (const Addendo& a : s.addendi)
                if (const auto v = fatti.constFind(a.cElemento + u'\n' + c); v != fatti.constEnd()) {
                    n += *v * a.nPeso;
                    lAddendi = true;
                }
            if (!lAddendi || n == *it)
                continue;
            qint64 nPrima2016 = 0;
            for (const QString& e : SoloPrima2016().value(s.cTotale))
                nPrima2016 += fatti.value(e + u'\n' + c);
            const QString cRiga = QStringLiteral("%1 %2: %3, somma %4").arg(s.cTotale, c).arg(*it).arg(n);
            if (nPrima2016 != 0 && n + nPrima2016 == *it)
                *pSpiegate << cRiga;
            else
                r << cRiga;
        }
    r.sort();
    return r;
}

class CalcoliIstanza : public DittaRossi {
protected:
    // Every line of the chart that is typed gets its own two amounts (some negative), except the
    // lines that exist only before 2016 (memorandum accounts and extraordinary items); the totals
    // are then worked out as the balance form does.
    void TuttiGliImporti()
    {
        RigheBilancio righe = LeggiRigheBilancio();
        int n = 0;
        for (RigaBilancio& r : righe) {
            ++n;
            if (r.Totale() || r.cCodice.startsWith(QStringLiteral("OR")) || r.cCodice.startsWith(QStringLiteral("EC.E")))
                continue;
            r.nAttuale = Importo::DaUnita((n * 101 + 7) * (n % 7 == 0 ? -1 : 1));
            r.nPrecedente = Importo::DaUnita(n * 53 + 3);
        }
        // Twice: the rows the save derives from others feed the totals of the second pass.
        for (int i = 0; i < 2; ++i) {
            RicalcolaTotaliBilancio(righe);
            SalvaBilancio(righe);
            righe = LeggiRigheBilancio();
        }
    }

    // The unexplained inconsistencies; the explained ones are counted in nSpiegate.
    QStringList Verifica(bool lAbbreviato)
    {
        const QList<Somma> s = lAbbreviato ? Sommatorie({QStringLiteral("itcc-ci-cal-ceabb-2018-11-04.xml"),
                                                         QStringLiteral("itcc-ci-cal-spabb-2018-11-04.xml")})
                                           : Sommatorie({QStringLiteral("itcc-ci-cal-ce-2018-11-04.xml"),
                                                         QStringLiteral("itcc-ci-cal-sp-2018-11-04.xml")});
        EXPECT_GT(s.size(), 20);
        DittaInLinea().lBilancioAbbreviato = lAbbreviato;
        QStringList spiegate;
        const QStringList r = Incongruenze(GeneraIstanzaXbrl(ParametriProva(lAbbreviato, false)), s, &spiegate);
        nSpiegate += spiegate.size();
        return r;
    }

    qsizetype nSpiegate = 0;
};

} // namespace

TEST_F(CalcoliIstanza, BilancioDimostrativo)
{
    for (const bool lAbbreviato : {false, true})
        EXPECT_EQ(Verifica(lAbbreviato).join(u'\n').toStdString(), "") << (lAbbreviato ? "abbreviato" : "esteso");
    EXPECT_EQ(nSpiegate, 0);
}

TEST_F(CalcoliIstanza, OgniRigaDelPiano)
{
    TuttiGliImporti();
    for (const bool lAbbreviato : {false, true})
        EXPECT_EQ(Verifica(lAbbreviato).join(u'\n').toStdString(), "") << (lAbbreviato ? "abbreviato" : "esteso");
    // The pre-2016 lines with an amount do explain some totals.
    EXPECT_GT(nSpiegate, 0);
    RecordProperty("incongruenze_spiegate", int(nSpiegate));
}
