// The cash-flow statement without its window: the shipped lines, load, totals and fixed rules,
// the cash check, the fill from the balance sheet, the takeovers and the save.

#include "balance/supporto_stampa.h"
#include "common/StampaProva.h"

#include "analysis/Rendiconto.h"
#include "core/kxMessaggio.h"
#include "core/kxRighe.h"
#include "core/mConfermaScheda.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace qv;
using qvtest::AnnoBilancio;

namespace {

class Rendiconto : public AnnoBilancio {
protected:
    // The year of the examples: result 1.000, taxes 300, cash from 500 to 800.
    static void Esempio()
    {
        Importi("E.23", 1000, 400);
        Importi("E.22", 300, 100);
        Importi("AT.C.IV", 800, 500);
    }
    static Importo I(qint64 n) { return Importo::DaUnita(n); }
    static RigaModello& Riga(ModelloRendiconto& m, const char* c)
    {
        const int i = IndiceCodice(m.righe, QLatin1String(c));
        EXPECT_GE(i, 0) << c;
        return m.righe[qMax(i, 0)];
    }
    static QString Stored(const char* cTag, const char* cCampo = "Importo")
    {
        return Leggi(QStringLiteral("SELECT (%1 / 10000) || '/' || NumeroScheda FROM NIUfficiale WHERE CodTagTo = '%2'")
                         .arg(QLatin1String(cCampo), QLatin1String(cTag))
                         .toUtf8()
                         .constData());
    }
};

} // namespace

TEST_F(Rendiconto, LeRigheSpediteReggonoLeRegoleDelProspetto)
{
    const QSet<QString> tassonomia = qvtest::ElementiTassonomia();
    QSet<QString> catalogo;
    for (const QVariantList& r : LeggiRighe(DB_ESERCIZIO, QStringLiteral("SELECT TagTo FROM TagNI WHERE ifnull(Ni, 0) <> 0")))
        catalogo.insert(r.value(0).toString());
    QStringList mappa;
    for (const auto& p : ValoriPrelievoBilancio())
        mappa << p.first;
    for (const char* cFiltro : {"Diretto", "Indiretto"}) {
        SCOPED_TRACE(cFiltro);
        const RigheModello righe = LeggiRigheModello(QStringLiteral("TagRendi"), QLatin1String(cFiltro), {});
        const bool lIndiretto = QLatin1String(cFiltro) == QLatin1String("Indiretto");
        QStringList fissi{"A", "B", "C", "D", "E", "F"};
        if (lIndiretto)
            fissi << QStringList{"A.1", "A.2", "A.3", "CCN1", "CCN2"};
        for (const QString& c : fissi) {
            int n = 0;
            for (const RigaModello& r : righe)
                n += r.cCodice == c;
            EXPECT_EQ(n, 1) << c.toStdString();
            EXPECT_TRUE(righe[IndiceCodice(righe, c)].Totale()) << c.toStdString();
        }
        const auto dopo = [&](const char* a, const char* b) { EXPECT_LT(IndiceCodice(righe, QLatin1String(a)), IndiceCodice(righe, QLatin1String(b))) << a << " " << b; };
        for (const char* c : {"A", "B", "C"})
            dopo(c, "D");
        if (lIndiretto) {
            for (const char* c : {"A.1", "A.2"})
                dopo(c, "CCN1");
            for (const char* c : {"A.1", "A.2", "A.3"})
                dopo(c, "CCN2");
            // The result and the taxes of the year are the balance sheet's own facts: shown, not stored.
            for (const char* c : {"A.1.1", "A.1.2"})
                EXPECT_TRUE(righe[IndiceCodice(righe, QLatin1String(c))].cTag.isEmpty()) << c;
            for (const QString& c : mappa) {
                const int i = IndiceCodice(righe, c);
                ASSERT_GE(i, 0) << c.toStdString();
                EXPECT_FALSE(righe[i].cTag.isEmpty()) << c.toStdString();
                EXPECT_TRUE(righe[i].cTipo.isEmpty()) << c.toStdString();
            }
        }
        QSet<QString> codici, tag;
        for (const RigaModello& r : righe) {
            EXPECT_FALSE(codici.contains(r.cCodice)) << r.cCodice.toStdString();
            codici.insert(r.cCodice);
            EXPECT_EQ(r.nSegno, 1);
            if (r.cTag.isEmpty())
                continue;
            EXPECT_FALSE(tag.contains(r.cTag)) << r.cTag.toStdString();
            tag.insert(r.cTag);
            EXPECT_TRUE(tassonomia.contains(r.cTag)) << r.cTag.toStdString();
            EXPECT_TRUE(catalogo.contains(r.cTag)) << r.cTag.toStdString();
            // A line that asks for a negative amount is one the program can warn about.
            if (r.cDescrizione.startsWith(u'(')) {
                EXPECT_TRUE(r.cTipo.isEmpty());
            }
        }
    }
}

TEST_F(Rendiconto, CaricaTotaliERegoleFisse)
{
    Esempio();
    // A stored amount of A.1.1 never shows: the balance sheet's does.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec) VALUES ('UtilePerditaEsercizio', 252, 5, 5)");
    ModelloRendiconto m;
    m.Carica(252);
    EXPECT_EQ(IndiceCodice(m.righe, QStringLiteral("A.D.1")), -1);
    // No line holds a previous amount: the previous column stays empty, the balance sheet's
    // previous result, taxes and cash included, and prints blank.
    EXPECT_FALSE(m.lConPrecedente);
    for (const RigaModello& r : m.righe)
        EXPECT_TRUE(r.importi[1].Zero()) << r.cCodice.toStdString();
    for (const RigaModello& r : m.RigheStampa())
        EXPECT_TRUE(r.aVuoto[1]) << r.cCodice.toStdString();
    EXPECT_EQ(Riga(m, "A.1.1").importi, (std::array<Importo, 2>{I(1000), I(0)}));
    // A previous amount typed on any line brings them in.
    Riga(m, "E.2").importi[1] = I(7);
    m.Ricalcola();
    EXPECT_TRUE(m.lConPrecedente);
    EXPECT_EQ(Riga(m, "A.1.1").importi, (std::array<Importo, 2>{I(1000), I(400)}));
    EXPECT_EQ(Riga(m, "A.1.2").importi, (std::array<Importo, 2>{I(300), I(100)}));
    struct {
        const char* c;
        qint64 n;
    } righe[] = {{"A.1.3", 50}, {"A.2.2", 200}, {"A.3.1", -150}, {"A.4.2", -280}, {"B.1.1", -900}, {"C.1.2", 80}, {"E.1", 10}};
    for (const auto& r : righe)
        Riga(m, r.c).importi[0] = I(r.n);
    m.Ricalcola();
    const struct {
        const char* c;
        qint64 att, prec;
    } attesi[] = {{"A.1", 1350, 500}, {"A.2", 200, 0},   {"CCN1", 1550, 500}, {"A.3", -150, 0}, {"CCN2", 1400, 500},
                  {"A.4", -280, 0},  {"A", 1120, 500},  {"B", -900, 0},       {"C", 80, 0},     {"D", 300, 500},
                  {"E", 500, 7},     {"F", 800, 500}};
    for (const auto& a : attesi)
        EXPECT_EQ(Riga(m, a.c).importi, (std::array<Importo, 2>{I(a.att), I(a.prec)})) << a.c;
    EXPECT_EQ(m.VariazioneLiquidita(), I(300));
    EXPECT_TRUE(m.Quadra());
    Riga(m, "C.1.2").importi[0] = I(90);
    m.Ricalcola();
    EXPECT_FALSE(m.Quadra());
    EXPECT_EQ(m.Differenza(), I(10));
    m.Carica(251);
    EXPECT_EQ(IndiceCodice(m.righe, QStringLiteral("A.1.1")), -1);
    EXPECT_GE(IndiceCodice(m.righe, QStringLiteral("A.D.1")), 0);
}

TEST_F(Rendiconto, IlControlloSommaLEffettoCambiComeLaStampa)
{
    // Cash from 8.572 to 49.838: the flows and the exchange effect must bridge the two.
    Importi("AT.C.IV", 49838, 8572);
    const struct {
        qint64 nFlussi, nCambi, nDifferenza;
    } casi[] = {{40945, 321, 0}, {41266, 321, 321}, {41266, 0, 0}, {41587, -321, 0}, {40945, 0, -321}};
    for (const auto& c : casi) {
        ModelloRendiconto m;
        m.Carica(252);
        Riga(m, "A.1.3").importi[0] = I(c.nFlussi) - Riga(m, "A.1.1").importi[0] - Riga(m, "A.1.2").importi[0];
        Riga(m, "DC").importi[0] = I(c.nCambi);
        m.Ricalcola();
        EXPECT_EQ(Riga(m, "D").importi[0], I(c.nFlussi)) << c.nFlussi;
        EXPECT_EQ(m.Differenza(), I(c.nDifferenza)) << c.nFlussi << " " << c.nCambi;
        EXPECT_EQ(m.Quadra(), c.nDifferenza == 0) << c.nFlussi << " " << c.nCambi;
    }
}

// The opening cash block as printed: "code=current/previous", blank where the print leaves
// the amount out; lines left out are missing.
static QString CassaIniziale(const ModelloRendiconto& m)
{
    QStringList l;
    for (const RigaModello& r : m.RigheStampa())
        if (r.cCodice == QLatin1String("E") || r.cCodice.startsWith(QLatin1String("E.")))
            l << r.cCodice + u'=' + (r.aVuoto[0] ? QString() : TestoImportoGriglia(r.importi[0]).trimmed()) + u'/'
                     + (r.aVuoto[1] ? QString() : TestoImportoGriglia(r.importi[1]).trimmed());
    return l.join(u' ');
}

TEST_F(Rendiconto, LaCassaInizialeEIlSuoDettaglio)
{
    Importi("AT.C.IV", 800, 500);
    ModelloRendiconto m;
    // A balance sheet without the kinds of cash (the abridged one): the total stands alone.
    m.Carica(252);
    EXPECT_EQ(CassaIniziale(m), QStringLiteral("E=500/"));
    // With them, the lines of the opening cash are the balance sheet's and add up to it.
    Importi("AT.C.IV.1", 700, 320);
    Importi("AT.C.IV.3", 100, 180);
    m.Carica(252);
    EXPECT_EQ(CassaIniziale(m), QStringLiteral("E.1=320/ E.2=0/ E.3=180/ E=500/"));

    // A previous year carried with its total alone: the total stands for its lines while they
    // stay empty, and prints alone in that year.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, ImportoPrec) VALUES "
           "('DisponibilitaLiquideInizioEsercizioTotaleDisponibilitaLiquideInizioEsercizio', 250, 466840000)");
    m.Carica(252);
    EXPECT_TRUE(m.lConPrecedente);
    EXPECT_EQ(CassaIniziale(m), QStringLiteral("E.1=320/ E.2=0/ E.3=180/ E=500/46.684"));
    Riga(m, "E.1").importi[1] = I(40000);
    m.Ricalcola();
    EXPECT_EQ(CassaIniziale(m), QStringLiteral("E.1=320/40.000 E.2=0/0 E.3=180/0 E=500/40.000"));
    Riga(m, "E.1").importi[1] = I(0);
    m.Ricalcola();
    EXPECT_EQ(Riga(m, "E").importi[1], I(46684));

    // Lines typed and stored count from then on: emptied, their total is 0.
    Riga(m, "E.1").importi[1] = I(40000);
    m.Ricalcola();
    m.Salva(false);
    m.Carica(252);
    EXPECT_EQ(Riga(m, "E").importi[1], I(40000));
    Riga(m, "E.1").importi[1] = I(0);
    m.Ricalcola();
    EXPECT_EQ(Riga(m, "E").importi[1], I(0));
}

TEST_F(Rendiconto, UnTotaleSommaConISegniEUnTotaleNegativo)
{
    RigheModello r(5);
    const struct {
        const char* c;
        const char* t;
        double s;
        qint64 n;
    } dati[] = {{"X", "M", -1, 0}, {"X.1", "", 1, 10}, {"X.1.2", "", -1, 3}, {"X.10", "", 1, 100}, {"X.T", "T", 1, 1000}};
    for (int i = 0; i < 5; ++i) {
        r[i].cCodice = QLatin1String(dati[i].c);
        r[i].cTipo = QLatin1String(dati[i].t);
        r[i].nSegno = dati[i].s;
        r[i].importi[0] = Importo::DaUnita(dati[i].n);
    }
    EXPECT_EQ(SommaSottostanti(r, 0, 0, true), Importo::DaUnita(-107));
    EXPECT_EQ(SommaSottostanti(r, 0, 0, false), Importo::DaUnita(-1107));
    r[1].cCodice = QStringLiteral("Y.1");
    EXPECT_EQ(SommaSottostanti(r, 0, 0, true), Importo::DaUnita(-97));
}

TEST_F(Rendiconto, PrelievoDalBilancioEDalleSchede)
{
    const struct {
        const char* c;
        qint64 att, prec;
    } bilancio[] = {{"EC.C.17", 40, 0},   {"EC.B.13", 5, 0},   {"EC.B.12", 6, 0},   {"EC.B.10.a", 7, 0}, {"EC.B.10.b", 8, 0},
                    {"EC.B.10.c", 9, 0},  {"EC.B.10.d", 11, 0}, {"AT.C.I", 100, 130}, {"AT.C.II.1", 300, 250},
                    {"PA.D.07", 90, 60},  {"AT.D", 20, 25},     {"PA.E", 8, 3},       {"PA.D.04", 500, 700},
                    {"PA.A.I", 80, 100},  {"AT.B.III.4", 12, 10}};
    for (const auto& b : bilancio)
        Importi(b.c, b.att, b.prec);
    // Decimals of a balance amount stay.
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ? WHERE codPianoContiCee = 'EC.B.13'",
           {QVariant::fromValue(Importo::DaDecimillesimi(55000))});
    for (const auto& [n, cTag, v] : {std::tuple{51, "ImmobilizzazioniMaterialiVariazioniEsercizioIncrementiAcquisizioniX", 1000},
                                     std::tuple{51, "AltroVariazioniEsercizioIncrementiAcquisizioni", 200},
                                     std::tuple{51, "ImmobilizzazioniMaterialiVariazioniEsercizioDecrementiAlienazioni", 30},
                                     std::tuple{50, "ImmobilizzazioniImmaterialiVariazioniEsercizioIncrementiAcquisizioni", 70},
                                     std::tuple{52, "ImmobilizzazioniFinanziarieVariazioniEsercizioDecrementiAlienazioni", 15},
                                     std::tuple{53, "AltraVariazioniEsercizioIncrementiAcquisizioni", 999},
                                     std::tuple{51, "ImmobilizzazioniMaterialiAltreVariazioni", 999}})
        Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES (?, ?, ?)",
               {QLatin1String(cTag), n, QVariant::fromValue(Importo::DaUnita(v))});
    QMap<QString, Importo> v;
    for (const auto& p : ValoriPrelievoBilancio())
        v.insert(p.first, p.second);
    const struct {
        const char* c;
        qint64 d;   // ten-thousandths
    } attesi[] = {{"A.1.3", 400000},  {"A.2.1", 115000}, {"A.2.2", 150000},  {"A.2.3", 90000},   {"A.2.4", 110000},
                  {"A.3.1", 300000},  {"A.3.2", -500000}, {"A.3.3", 300000},  {"A.3.4", 50000},   {"A.3.5", 50000},
                  {"B.1.1", -12000000}, {"B.1.2", 300000}, {"B.2.1", -700000}, {"B.2.2", 0},      {"B.3.1", 0},
                  {"B.3.2", 150000},  {"C.1.1", -2000000}, {"C.2.1", 0},      {"C.2.2", -200000}, {"C.2.3", -20000}};
    ASSERT_EQ(v.size(), 20);
    for (const auto& a : attesi)
        EXPECT_EQ(v.value(QLatin1String(a.c)), Importo::DaDecimillesimi(a.d)) << a.c;
    // A rise of the capital goes to C.2.1; a fall of own shares leaves C.2.3 at 0.
    Importi("PA.A.I", 150, 100);
    Importi("AT.B.III.4", 5, 10);
    v.clear();
    for (const auto& p : ValoriPrelievoBilancio())
        v.insert(p.first, p.second);
    EXPECT_EQ(v.value(QStringLiteral("C.2.1")), I(50));
    EXPECT_EQ(v.value(QStringLiteral("C.2.2")), I(0));
    EXPECT_EQ(v.value(QStringLiteral("C.2.3")), I(0));

    // The fill writes the current year of the mapped lines only, and twice gives the same.
    ModelloRendiconto m;
    m.Carica(252);
    Riga(m, "A.1.3").importi = {I(1), I(2)};
    Riga(m, "A.4.1").importi[0] = I(3);
    ASSERT_TRUE(m.PrelevaImportiBilancio());
    const RigheModello prima = m.righe;
    m.PrelevaImportiBilancio();
    EXPECT_EQ(Riga(m, "A.1.3").importi, (std::array<Importo, 2>{I(40), I(2)}));
    EXPECT_EQ(Riga(m, "A.4.1").importi[0], I(3));
    for (int i = 0; i < m.righe.size(); ++i)
        EXPECT_EQ(m.righe[i].importi, prima[i].importi);
    // No: nothing changes.
    qvtest::RisposteMessaggi no({mrNO});
    Riga(m, "A.1.3").importi[0] = I(9);
    EXPECT_FALSE(ChiediPrelievoBilancio(m));
    EXPECT_EQ(Riga(m, "A.1.3").importi[0], I(9));
    EXPECT_EQ(no.Mostrati().value(0).cTitolo, QStringLiteral("Preleva importi anno attuale"));
}

TEST_F(Rendiconto, SalvaERilegge)
{
    Esempio();
    ModelloRendiconto m;
    m.Carica(252);
    Riga(m, "A.4.1").importi = {I(100), I(-100)};
    Riga(m, "B.1.1").importi = {I(-5), I(0)};
    m.Ricalcola();
    // A row of the same tag under another schedule is left alone.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES ('AccensioneFinanziamenti', 77, 10000)");
    EXPECT_TRUE(m.Salva(false));
    EXPECT_EQ(Leggi("SELECT count(*) FROM NIConferma"), QStringLiteral("0"));
    EXPECT_EQ(Stored("FlussiFinanziariDerivantiAttivitaOperativaMetodoIndirettoAltreRettificheInteressiIncassatipagati"),
              QStringLiteral("100/252"));
    EXPECT_EQ(Stored("FlussiFinanziariDerivantiAttivitaInvestimentoImmobilizzazioniMaterialiInvestimenti"), QStringLiteral("-5/250"));
    EXPECT_EQ(Stored("FlussoFinanziarioAttivitaFinanziamento"), QStringLiteral("0/250"));
    EXPECT_EQ(Leggi("SELECT count(*) FROM NIUfficiale WHERE CodTagTo = 'AccensioneFinanziamenti'"), QStringLiteral("2"));
    EXPECT_EQ(Leggi("SELECT Importo / 10000 FROM NIUfficiale WHERE NumeroScheda = 77"), QStringLiteral("1"));

    ModelloRendiconto r;
    r.Carica(252);
    EXPECT_EQ(Riga(r, "A.4.1").importi, (std::array<Importo, 2>{I(100), I(-100)}));
    EXPECT_EQ(Riga(r, "A").importi[0], I(1400));

    // Opened alone, the mark follows the amounts; the direct save keeps the indirect lines.
    EXPECT_TRUE(r.Salva(true));
    EXPECT_TRUE(ConfermaNI(QStringLiteral("RendicontoFinanziarioIndiretto")));
    ModelloRendiconto d;
    d.Carica(251);
    d.Salva(true);
    EXPECT_EQ(Stored("FlussiFinanziariDerivantiAttivitaOperativaMetodoIndirettoAltreRettificheInteressiIncassatipagati"),
              QStringLiteral("100/252"));
    EXPECT_EQ(Stored("FlussiFinanziariDerivantiAtivitaOperativaMetodoDirettoIncassiClienti"), QStringLiteral("0/251"));
}

TEST_F(Rendiconto, UnSalvataggioFallitoNonScriveNulla)
{
    ModelloRendiconto m;
    m.Carica(252);
    Riga(m, "A.4.1").importi[0] = I(100);
    // The mark cannot be written: the rows written before it are rolled back.
    Esegui("DROP TABLE NIConferma");
    EXPECT_ANY_THROW(m.Salva(true));
    EXPECT_EQ(Leggi("SELECT count(*) FROM NIUfficiale"), QStringLiteral("0"));
}

TEST_F(Rendiconto, RipresaDallAnnoPrecedente)
{
    // The previous year: a copy of this one with its own statement rows.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES ('AccensioneFinanziamenti', 252, 700000), "
           "('AccensioneFinanziamenti', 250, 600000), ('RimborsoFinanziamenti', 99, 50000)");
    ASSERT_TRUE(ApriDatabase(pDitta, QStringLiteral("Esercizio2015"), QStringLiteral("dbProva")));
    ModelloRendiconto m;
    m.Carica(252);
    Riga(m, "C.1.3").importi[1] = I(4);
    EXPECT_TRUE(m.ImportaAnnoPrecedente(QStringLiteral("dbProva")));
    ChiudiDatabase(QStringLiteral("dbProva"), false);
    EXPECT_EQ(Riga(m, "C.1.2").importi[1], I(60));
    EXPECT_EQ(Riga(m, "C.1.3").importi[1], I(4));
    // The current year stays as loaded (this year's own first row of the tag).
    EXPECT_EQ(Riga(m, "C.1.2").importi[0], I(70));
}

TEST_F(Rendiconto, RipresaDallaContabilita)
{
    ModelloRendiconto m;
    m.Carica(251);
    Riga(m, "A.D.9").importi = {I(77), I(1)};
    Riga(m, "B.1.1").importi[0] = I(5);
    m.ImportaRigheDiretto({{1, Importo::DaDecimillesimi(1505000)}, {8, I(10)}, {9, I(-3)}, {200, I(9)}, {300, I(9)}, {2, I(1)}, {2, I(2)}});
    m.Ricalcola();
    EXPECT_EQ(Riga(m, "A.D.1").importi[0], I(151));
    EXPECT_EQ(Riga(m, "A.D.2").importi[0], I(3));
    EXPECT_EQ(Riga(m, "A.D.8").importi[0], I(7));
    EXPECT_EQ(Riga(m, "A.D.9").importi, (std::array<Importo, 2>{I(0), I(1)}));
    EXPECT_EQ(Riga(m, "B.1.1").importi[0], I(0));
    EXPECT_EQ(Riga(m, "A").importi[0], I(161));
}
