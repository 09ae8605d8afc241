// The shipped CEE chart against what the code relies on: the codes the program names, the order
// of the grid, the totals of the civil code reached by the totals rule on a fixture of amounts,
// the abridged layout, the XBRL elements, the print view and the copies in a year database.
#include "test_Costruttori.h"

#include "core/mStruttureMDB.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

#include <functional>
#include <map>

using namespace qv;
using namespace qvtest;

namespace {

struct Riga {
    int nId = 0;
    QString cClasse, cCodice, cTipo, cSubCodice, cDenominazione, cMesi, cXbrl;
    int nLivello = 0, nSegno = 0;
    bool lCompleto = false, lAbbreviato = false;
    bool Totale() const { return cTipo == QLatin1String("M"); }
};

QString FileCostruito() { return QStringLiteral(QV_BIN "/Tabelle.mdb"); }

const QList<Riga>& Piano()
{
    static const QList<Riga> piano = [] {
        QList<Riga> l;
        for (const QString& r : Righe(FileCostruito(),
                                      "SELECT ID, Classe, CodiceCEE, ifnull(Tipo,''), ifnull(SubCodice,''), Denominazione, "
                                      "ifnull(Mesi,''), ifnull(Xbrl,''), Livello, Segno, Completo, Abbreviato "
                                      "FROM _PianoContiCEE ORDER BY ID")) {
            const QStringList c = r.split(u'|');
            if (c.size() != 12)
                continue;
            l.append({c[0].toInt(), c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8].toInt(), c[9].toInt(), c[10] == "1",
                      c[11] == "1"});
        }
        return l;
    }();
    return piano;
}

const Riga* Trova(const QString& cCodice)
{
    for (const Riga& r : Piano())
        if (r.cCodice == cCodice)
            return &r;
    return nullptr;
}

// The rows of the balance grid: the full layout in the grid's order.
QList<Riga> Griglia()
{
    QList<Riga> g;
    for (const QString& c : Righe(FileCostruito(), "SELECT CodiceCEE FROM _PianoContiCEE WHERE Completo "
                                                   "ORDER BY Classe || CodiceCEE COLLATE NOCASE"))
        g.append(*Trova(c));
    return g;
}

using Importi = std::map<QString, qint64>;

// The totals of the grid as the balance form recomputes them: every total the signed sum of the
// non-total rows under its code (PA.A.X by bare prefix), EC2 and E.23 the result rows.
Importi Ricalcola(const QList<Riga>& griglia, const Importi& voci)
{
    Importi totali;
    std::map<QString, qint64> memoria;
    const auto valore = [&](const QString& c) { return voci.count(c) ? voci.at(c) : 0; };
    for (const Riga& t : griglia) {
        if (!t.Totale())
            continue;
        qint64 s = 0;
        for (const Riga& j : griglia)
            if (!j.Totale() && (t.cCodice == QLatin1String("PA.A.X") ? j.cCodice.startsWith(t.cCodice)
                                                                      : j.cCodice.startsWith(t.cCodice + u'.')))
                s += valore(j.cCodice) * j.nSegno;
        s *= t.nSegno;
        const auto m = [&](const char* c) { return memoria.count(QLatin1String(c)) ? memoria[QLatin1String(c)] : 0; };
        if (t.cCodice == QLatin1String("EC2"))
            s += m("EC.A") - m("EC.B") + m("EC.C") + m("EC.D") + m("EC.E");
        if (t.cCodice == QLatin1String("E.23"))
            s = m("EC2") - m("E.22");
        memoria[t.cCodice] = s;
        totali[t.cCodice] = s;
    }
    return totali;
}

// The totals of the civil code (arts. 2424 and 2425 in force in 2015), each the signed sum of
// its items; an item that is not a total here is a line of the chart.
std::map<QString, QStringList> TotaliCivilistici()
{
    std::map<QString, QStringList> t;
    const auto da = [](const QString& cBase, const QStringList& suffissi) {
        QStringList l;
        for (const QString& s : suffissi)
            l << cBase + s;
        return l;
    };
    const auto scadenze = [&](const QString& c) { t[c] = da(c, {".a", ".b"}); };
    t["AT"] = QStringList{"AT.A", "AT.B", "AT.C", "AT.D"};
    t["AT.A"] = QStringList{"AT.A.I", "AT.A.II"};
    t["AT.B"] = QStringList{"AT.B.I", "AT.B.II", "AT.B.III"};
    t["AT.B.I"] = da("AT.B.I.", {"1", "2", "3", "4", "5", "6", "7"});
    t["AT.B.II"] = da("AT.B.II.", {"1", "2", "3", "4", "5"});
    t["AT.B.III"] = da("AT.B.III.", {"1", "2", "3", "4"});
    t["AT.B.III.1"] = da("AT.B.III.1.", {"a", "b", "c", "d"});
    t["AT.B.III.2"] = da("AT.B.III.2.", {"a", "b", "c", "d"});
    for (const char* c : {"a", "b", "c", "d"})
        scadenze(QStringLiteral("AT.B.III.2.") + QLatin1String(c));
    t["AT.C"] = da("AT.C.", {"I", "II", "III", "IV"});
    t["AT.C.I"] = da("AT.C.I.", {"1", "2", "3", "4", "5"});
    t["AT.C.II"] = da("AT.C.II.", {"1", "2", "3", "4", "4bis", "4ter", "5"});
    for (const QString& c : t["AT.C.II"])
        scadenze(c);
    t["AT.C.III"] = da("AT.C.III.", {"1", "2", "3", "4", "5", "6"});
    t["AT.C.IV"] = da("AT.C.IV.", {"1", "2", "3"});
    t["AT.D"] = QStringList{"AT.D.I", "AT.D.II"};
    t["PA"] = da("PA.", {"A", "B", "C", "D", "E"});
    t["PA.A"] = da("PA.A.", {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "X"});
    t["PA.A.VII"] = da("PA.A.VII.", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"});
    t["PA.A.X"] = QStringList{"PA.A.XX"};
    t["PA.B"] = da("PA.B.", {"1", "2", "3"});
    t["PA.C"] = QStringList{"PA.C.I"};
    for (int n = 1; n <= 14; ++n) {
        t["PA.D"] << QStringLiteral("PA.D.%1").arg(n, 2, 10, QLatin1Char('0'));
        scadenze(t["PA.D"].last());
    }
    t["PA.E"] = QStringList{"PA.E.I", "PA.E.II"};
    t["OR"] = da("OR.", {"5", "6", "7", "8"});
    t["OR.5"] = da("OR.5.", {"1", "2", "3", "4", "5"});
    for (const char* c : {"OR.5.1", "OR.5.2", "OR.5.3", "OR.5.4"})
        t[c] = da(QLatin1String(c) + u'.', {"2", "3", "4", "5", "6"});
    t["EC.A"] = da("EC.A.", {"01", "02", "03", "04", "05"});
    t["EC.A.05"] = QStringList{"EC.A.05.a", "EC.A.05.b"};
    t["EC.B"] = da("EC.B.", {"06", "07", "08", "09", "10", "11", "12", "13", "14"});
    t["EC.B.09"] = da("EC.B.09.", {"a", "b", "c", "d", "e"});
    t["EC.B.10"] = da("EC.B.10.", {"a", "b", "c", "d"});
    t["EC.C"] = QStringList{"EC.C.15", "EC.C.16", "-EC.C.17", "EC.C.17-BIS"};
    t["EC.C.16"] = da("EC.C.16.", {"a", "b", "c", "d"});
    t["EC.C.17-BIS"] = QStringList{"EC.C.17-BIS.1", "-EC.C.17-BIS.2"};
    t["EC.D"] = QStringList{"EC.D.18", "-EC.D.19"};
    t["EC.D.18"] = da("EC.D.18.", {"a", "b", "c"});
    t["EC.D.19"] = da("EC.D.19.", {"a", "b", "c"});
    t["EC.E"] = QStringList{"EC.E.20", "-EC.E.21"};
    t["EC.E.20"] = QStringList{"EC.E.20.a", "EC.E.20.b"};
    t["EC.E.21"] = da("EC.E.21.", {"a", "b", "c"});
    t["EC2"] = QStringList{"EC.A", "-EC.B", "EC.C", "EC.D", "EC.E"};
    // Income from tax consolidation reduces the tax charge.
    t["E.22"] = QStringList{"E.22.a", "E.22.b", "E.22.c", "-E.22.d"};
    t["E.23"] = QStringList{"EC2", "-E.22"};
    return t;
}

// Every line of the full layout with an amount of its own: distinct, so a line counted twice,
// missed or with the wrong sign shows.
Importi ImportiDiProva()
{
    Importi v;
    for (const Riga& r : Piano())
        if (r.lCompleto && !r.Totale())
            v[r.cCodice] = r.nId * 1000 + 7;
    return v;
}

qint64 Civilistico(const QString& cCodice, const Importi& voci, QSet<QString>& usate)
{
    static const auto totali = TotaliCivilistici();
    const auto it = totali.find(cCodice);
    if (it == totali.end()) {
        usate.insert(cCodice);
        EXPECT_TRUE(voci.count(cCodice)) << "not a line of the full layout: " << qPrintable(cCodice);
        return voci.count(cCodice) ? voci.at(cCodice) : 0;
    }
    qint64 s = 0;
    for (QString c : it->second) {
        const bool lMeno = c.startsWith(u'-');
        if (lMeno)
            c.remove(0, 1);
        s += (lMeno ? -1 : 1) * Civilistico(c, voci, usate);
    }
    return s;
}

// The rows the save derives from the others (and from the fixed-asset schedules: fund and
// write-downs given here).
Importi VociDerivate(const Importi& voci, const Importi& totali)
{
    const auto somma = [&](const QString& cPrefisso, const QString& cMesi) {
        qint64 s = 0;
        for (const Riga& r : Piano())
            if (r.cCodice.startsWith(cPrefisso) && r.cMesi == cMesi && voci.count(r.cCodice))
                s += voci.at(r.cCodice);
        return s;
    };
    Importi d;
    d["AT.C.II.a"] = somma("AT.C.II.", "a");
    d["AT.C.II.b"] = somma("AT.C.II.", "b");
    d["PA.D.a"] = somma("PA.D.", "a");
    d["PA.D.b"] = somma("PA.D.", "b");
    d["AT.B.III.2.e"] = somma("AT.B.III.2.", "a");
    d["AT.B.III.2.f"] = somma("AT.B.III.2.", "b");
    d["AT.B.I.98"] = 3000;
    d["AT.B.I.99"] = 400;
    d["AT.B.II.98"] = 5000;
    d["AT.B.II.99"] = 600;
    d["AT.B.I.97"] = totali.at("AT.B.I") + d["AT.B.I.98"] + d["AT.B.I.99"];
    d["AT.B.II.97"] = totali.at("AT.B.II") + d["AT.B.II.98"] + d["AT.B.II.99"];
    d["AT.B.III.97"] = totali.at("AT.B.III.1") + voci.at("AT.B.III.3") + voci.at("AT.B.III.4");
    return d;
}

// The code the line sits under: the code without its last part (PA.A.XX under PA.A.X).
QString Superiore(const QString& c)
{
    if (c == QLatin1String("PA.A.XX"))
        return QStringLiteral("PA.A.X");
    const qsizetype n = c.lastIndexOf(u'.');
    return n < 0 ? QString() : c.left(n);
}

} // namespace

TEST(PianoContiCEE, CodiciCheIlProgrammaNomina)
{
    struct Caso {
        const char* cCodice;
        const char* cRuolo;  // "M" total, "D" derived (outside the grid), "" typed line
    };
    const Caso casi[] = {
        {"AT", "M"}, {"PA", "M"}, {"EC", "M"}, {"EC.A", "M"}, {"EC.B", "M"}, {"EC.C", "M"}, {"EC.D", "M"}, {"EC.E", "M"},
        {"EC2", "M"}, {"E.22", "M"}, {"E.23", "M"}, {"AT.A", "M"}, {"AT.B", "M"}, {"AT.B.I", "M"}, {"AT.B.II", "M"},
        {"AT.B.III", "M"}, {"AT.B.III.1", "M"}, {"AT.B.III.2", "M"}, {"AT.C", "M"}, {"AT.C.I", "M"}, {"AT.C.II", "M"},
        {"AT.C.III", "M"}, {"AT.C.IV", "M"}, {"AT.D", "M"}, {"PA.A", "M"}, {"PA.A.VII", "M"}, {"PA.A.X", "M"},
        {"PA.B", "M"}, {"PA.C", "M"}, {"PA.D", "M"}, {"PA.E", "M"}, {"OR", "M"}, {"OR.5", "M"}, {"EC.B.10", "M"},
        {"EC.C.16", "M"},
        {"AT.B.I.97", "D"}, {"AT.B.I.98", "D"}, {"AT.B.I.99", "D"}, {"AT.B.II.97", "D"}, {"AT.B.II.98", "D"},
        {"AT.B.II.99", "D"}, {"AT.B.III.97", "D"}, {"AT.B.III.2.e", "D"}, {"AT.B.III.2.f", "D"}, {"AT.C.II.a", "D"},
        {"AT.C.II.b", "D"}, {"PA.D.a", "D"}, {"PA.D.b", "D"},
        {"AT.A.I", ""}, {"AT.A.II", ""}, {"AT.B.I.1", ""}, {"AT.B.I.7", ""}, {"AT.B.II.1", ""}, {"AT.B.II.5", ""},
        {"AT.B.III.1.a", ""}, {"AT.B.III.1.d", ""}, {"AT.B.III.3", ""}, {"AT.B.III.4", ""}, {"AT.C.I.5", ""},
        {"AT.C.III.5", ""}, {"AT.C.IV.3", ""}, {"AT.D.I", ""}, {"AT.D.II", ""}, {"PA.A.I", ""}, {"PA.A.VI", ""},
        {"PA.A.VII.a", ""}, {"PA.A.VII.e", ""}, {"PA.A.VII.i", ""}, {"PA.A.VII.m", ""}, {"PA.A.VIII", ""},
        {"PA.A.XX", ""}, {"PA.B.1", ""}, {"PA.B.3", ""}, {"PA.C.I", ""}, {"PA.E.I", ""}, {"PA.E.II", ""},
        {"OR.5.1.2", ""}, {"OR.6", ""}, {"OR.7", ""}, {"OR.8", ""}, {"EC.A.01", ""}, {"EC.B.08", ""}, {"EC.B.10.a", ""},
        {"EC.B.10.d", ""}, {"EC.B.12", ""}, {"EC.B.13", ""}, {"EC.C.17", ""}, {"EC.C.17-BIS.1", ""},
        {"EC.C.17-BIS.2", ""}, {"E.22.b", ""}, {"E.22.c", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cCodice);
        const Riga* r = Trova(QLatin1String(c.cCodice));
        ASSERT_NE(r, nullptr);
        const QString cRuolo = QLatin1String(c.cRuolo);
        EXPECT_EQ(r->Totale(), cRuolo == "M");
        // Derived rows stay out of the grid (or the totals would count them twice) and carry no
        // maturity (or the next save would add their old value into the new one).
        EXPECT_EQ(r->lCompleto, cRuolo != "D");
        if (cRuolo == "D") {
            EXPECT_TRUE(r->cMesi.isEmpty());
        }
    }
    // The schedules and the derived rows name these by their maturity.
    for (const char* c : {"AT.C.II.1", "AT.C.II.4bis", "AT.C.II.4ter", "AT.B.III.2.a", "PA.D.01", "PA.D.14"}) {
        ASSERT_NE(Trova(QLatin1String(c) + ".a"), nullptr) << c;
        EXPECT_EQ(Trova(QLatin1String(c) + ".a")->cMesi, "a") << c;
        EXPECT_EQ(Trova(QLatin1String(c) + ".b")->cMesi, "b") << c;
    }
    // Only lines under the maturity splits carry a maturity.
    for (const Riga& r : Piano())
        if (!r.cMesi.isEmpty()) {
            EXPECT_TRUE(r.cCodice.startsWith("AT.C.II.") || r.cCodice.startsWith("PA.D.") || r.cCodice.startsWith("AT.B.III.2."))
                << qPrintable(r.cCodice);
        }
}

TEST(PianoContiCEE, OrdineDellaGriglia)
{
    // The layout order (the sources' order) is the order of Classe and code, with or without
    // regard to case; the result rows follow what they are computed from.
    const QString cPerId = Righe(FileCostruito(), "SELECT CodiceCEE FROM _PianoContiCEE ORDER BY ID").join(u' ');
    EXPECT_EQ(Righe(FileCostruito(), "SELECT CodiceCEE FROM _PianoContiCEE ORDER BY Classe || CodiceCEE COLLATE NOCASE")
                  .join(u' '),
              cPerId);
    EXPECT_EQ(Righe(FileCostruito(), "SELECT CodiceCEE FROM _PianoContiCEE ORDER BY Classe || CodiceCEE COLLATE BINARY")
                  .join(u' '),
              cPerId);
    QStringList ordine;
    for (const Riga& r : Griglia())
        ordine << r.cCodice;
    const auto prima = [&](const char* a, const char* b) { return ordine.indexOf(a) >= 0 && ordine.indexOf(a) < ordine.indexOf(b); };
    for (const char* c : {"EC.A", "EC.B", "EC.C", "EC.D", "EC.E"})
        EXPECT_TRUE(prima(c, "EC2")) << c;
    EXPECT_TRUE(prima("EC2", "E.23"));
    EXPECT_TRUE(prima("E.22", "E.23"));

    // The print draws the difference between value and costs of production after the line
    // that reads exactly so: one of the profit and loss, after the costs and before C.
    EXPECT_EQ(Righe(FileCostruito(), "SELECT CodiceCEE FROM _PianoContiCEE WHERE Classe = '4' AND ifnull(SubCodice, '') = '' "
                                     "AND Denominazione = 'TOTALE COSTI DELLA PRODUZIONE' AND CompletoObbligatorio "
                                     "AND AbbreviatoObbligatorio"),
              QStringList{"EC.B.99"});
    // A label the print fills with B: no element, out of the grid, and a total row, so that no
    // amount stored on it is ever typed or summed into B.
    EXPECT_TRUE(Trova("EC.B.99")->cXbrl.isEmpty());
    EXPECT_FALSE(Trova("EC.B.99")->lCompleto);
    EXPECT_TRUE(Trova("EC.B.99")->Totale());
    EXPECT_LT(cPerId.indexOf("EC.B.14 "), cPerId.indexOf("EC.B.99 "));
    EXPECT_LT(cPerId.indexOf("EC.B.99 "), cPerId.indexOf("EC.C "));

    // Levels: one more than the total above (E.22 and E.23 stand beside EC2).
    for (const Riga& r : Piano()) {
        const Riga* s = Trova(Superiore(r.cCodice));
        if (s) {
            EXPECT_EQ(r.nLivello, s->nLivello + 1) << qPrintable(r.cCodice);
        }
        EXPECT_TRUE(r.nSegno == 1 || r.nSegno == -1) << qPrintable(r.cCodice);
    }
    EXPECT_EQ(Trova("EC2")->nLivello, 1);
    EXPECT_EQ(Trova("E.22")->nLivello, 1);
    EXPECT_EQ(Trova("E.23")->nLivello, 1);
}

TEST(PianoContiCEE, TotaliDelCodiceCivileSuImportiDiProva)
{
    const Importi voci = ImportiDiProva();
    const Importi totali = Ricalcola(Griglia(), voci);
    QSet<QString> usate;
    for (const auto& [cTotale, voce] : TotaliCivilistici()) {
        SCOPED_TRACE(qPrintable(cTotale));
        ASSERT_TRUE(totali.count(cTotale));
        EXPECT_EQ(totali.at(cTotale), Civilistico(cTotale, voci, usate));
    }
    // No total of the grid escapes the check but the heading of the profit and loss; no typed
    // line is outside the civil-code totals.
    const auto civili = TotaliCivilistici();
    for (const auto& [c, v] : totali)
        if (c != QLatin1String("EC")) {
            EXPECT_TRUE(civili.count(c)) << qPrintable(c);
        }
    for (const auto& [c, v] : voci)
        EXPECT_TRUE(usate.contains(c)) << qPrintable(c);
    // Costs count as costs, financial charges and write-downs against.
    EXPECT_GT(totali.at("EC.B"), 0);
    EXPECT_EQ(totali.at("EC2"), totali.at("EC.A") - totali.at("EC.B") + totali.at("EC.C") + totali.at("EC.D") + totali.at("EC.E"));
    EXPECT_EQ(totali.at("E.23"), totali.at("EC2") - totali.at("E.22"));
}

TEST(PianoContiCEE, AttivoUgualePassivoSuUnBilancioQuadrato)
{
    Importi voci = ImportiDiProva();
    // The result of the year into equity, then the profits carried forward that square it.
    Importi totali = Ricalcola(Griglia(), voci);
    voci["PA.A.XX"] = totali.at("E.23");
    voci["PA.A.VIII"] = 0;
    totali = Ricalcola(Griglia(), voci);
    voci["PA.A.VIII"] = totali.at("AT") - totali.at("PA");
    totali = Ricalcola(Griglia(), voci);
    EXPECT_EQ(totali.at("AT"), totali.at("PA"));
    EXPECT_EQ(totali.at("PA.A.X"), totali.at("E.23"));
    // The same by the civil code's own totals.
    QSet<QString> usate;
    EXPECT_EQ(Civilistico("AT", voci, usate), Civilistico("PA", voci, usate));
}

TEST(PianoContiCEE, SchemaAbbreviatoSottoinsiemeCheQuadra)
{
    const Importi voci = ImportiDiProva();
    const Importi totali = Ricalcola(Griglia(), voci);
    const Importi derivate = VociDerivate(voci, totali);
    const auto valore = [&](const Riga& r) -> qint64 {
        if (derivate.count(r.cCodice))
            return derivate.at(r.cCodice);
        if (r.Totale())
            return totali.at(r.cCodice);
        return voci.count(r.cCodice) ? voci.at(r.cCodice) : 0;
    };
    std::map<QString, QList<const Riga*>> figli;
    for (const Riga& r : Piano()) {
        if (!r.lAbbreviato)
            continue;
        // Every abridged line has its amount: a line of the grid or a row the save derives.
        EXPECT_TRUE(r.lCompleto || derivate.count(r.cCodice)) << qPrintable(r.cCodice);
        QString s = Superiore(r.cCodice);
        while (!s.isEmpty() && !(Trova(s) && Trova(s)->lAbbreviato))
            s = Superiore(s);
        if (!s.isEmpty())
            figli[s].append(&r);
    }
    // Each abridged total shown with lines under it is their signed sum.
    for (const auto& [cTotale, righe] : figli) {
        if (cTotale == QLatin1String("EC"))
            continue;
        const Riga* t = Trova(cTotale);
        qint64 s = 0;
        for (const Riga* r : righe)
            s += r->nSegno * valore(*r);
        EXPECT_EQ(t->nSegno * s, totali.at(cTotale)) << qPrintable(cTotale);
    }
    // What art. 2435-bis asks of the abridged balance sheet.
    for (const char* c : {"AT.B.I", "AT.B.I.97", "AT.B.I.98", "AT.B.I.99", "AT.B.II.97", "AT.B.II.98", "AT.B.II.99",
                          "AT.C.II", "AT.C.II.a", "AT.C.II.b", "PA.D", "PA.D.a", "PA.D.b", "AT.A", "AT.D", "PA.E"})
        EXPECT_TRUE(Trova(QLatin1String(c))->lAbbreviato) << c;
    for (const char* c : {"AT.B.I.1", "AT.C.II.1", "AT.C.II.1.b", "PA.D.04", "PA.B.1", "AT.C.IV.1"})
        EXPECT_FALSE(Trova(QLatin1String(c))->lAbbreviato) << c;
    EXPECT_EQ(Righe(FileCostruito(), "SELECT count(*) FROM _PianoContiCEE WHERE Abbreviato AND NOT Completo"),
              QStringList{QString::number(derivate.size())});
}

TEST(PianoContiCEE, ElementiXbrlDellaTassonomia)
{
    struct Elemento {
        bool lAstratto;
        QString cPeriodo;
    };
    QHash<QString, Elemento> elementi;
    {
        QFile f(QStringLiteral(QV_FIXTURES "/../../resources/taxonomy/2018-11-04/itcc-ci-2018-11-04.xsd"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader x(&f);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("element")) {
                const auto a = x.attributes();
                elementi.insert(a.value("name").toString(),
                                {a.value("abstract") == QLatin1String("true"), a.value("xbrli:periodType").toString()});
            }
        ASSERT_FALSE(x.hasError());
        ASSERT_GT(elementi.size(), 2000);
    }
    QSet<QString> pre2016;
    {
        QFile f(SorgentiTabelle() + "ElementiXbrlPre2016.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QString& r : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString n = r.trimmed();
            if (!n.isEmpty() && !n.startsWith(u'#'))
                pre2016.insert(n);
        }
    }
    QSet<QString> usatePre2016;
    QHash<QString, QString> completo, abbreviato;
    for (const Riga& r : Piano()) {
        if (r.cXbrl.isEmpty())
            continue;
        SCOPED_TRACE(qPrintable(r.cCodice + " " + r.cXbrl));
        ASSERT_TRUE(r.cXbrl.startsWith("itcc-ci:"));
        const QString n = r.cXbrl.mid(8);
        if (elementi.contains(n)) {
            // A fact of a line: a concrete element of the line's period.
            EXPECT_FALSE(elementi[n].lAstratto);
            const bool lConto = r.cCodice.startsWith("EC") || r.cCodice.startsWith("E.");
            EXPECT_EQ(elementi[n].cPeriodo, lConto ? "duration" : "instant");
        } else {
            EXPECT_TRUE(pre2016.contains(n));
            usatePre2016.insert(n);
        }
        // One line per element in each layout, or the instance would repeat a fact.
        if (r.lCompleto) {
            EXPECT_FALSE(completo.contains(n)) << qPrintable(completo.value(n));
        }
        if (r.lAbbreviato) {
            EXPECT_FALSE(abbreviato.contains(n)) << qPrintable(abbreviato.value(n));
        }
        if (r.lCompleto)
            completo.insert(n, r.cCodice);
        if (r.lAbbreviato)
            abbreviato.insert(n, r.cCodice);
    }
    // The pre-2016 list names only what the chart uses and the 2018 taxonomy lacks.
    EXPECT_EQ(usatePre2016, pre2016);
    // Every typed line carries a fact, but the two halves of the exchange result (their sum is
    // the fact of EC.C.17-BIS).
    for (const Riga& r : Piano())
        if (r.lCompleto && !r.Totale() && r.cXbrl.isEmpty()) {
            EXPECT_TRUE(r.cCodice.startsWith("EC.C.17-BIS.")) << qPrintable(r.cCodice);
        }
}

TEST(PianoContiCEE, MacroDeiTestiEDeiProspetti)
{
    // The macros the text editor offers (two of them open the second pickers), and the notes
    // table that receives the balance as RTF.
    EXPECT_EQ(Righe(FileCostruito(), "SELECT CodiceMacro FROM MacroXBRL ORDER BY CodiceMacro"),
              (QStringList{"ANNOATTUALE", "ANNOPRECEDENTE", "CAPITALESOCIALE", "COLLEGIOSINDACALE",
                           "CONSIGLIOAMMINISTRAZIONE", "DATAFINEESERCIZIO", "DATAINIZIOESERCIZIO", "DESCRIZIONEATTIVITA",
                           "FORMATOBILANCIO", "NOMINATIVOAMMINISTRATOREUNICO", "PRESIDENTECONSIGLIOAMMINISTRAZIONE",
                           "PROSPETTOGENERICO", "PROSPETTOLEASING", "TIPOAMMINISTRAZIONE", "UTILI_PERDITE",
                           "VALOREBILANCIO"}));
    EXPECT_EQ(Righe(FileCostruito(), "SELECT CodiceInterno FROM _Macro WHERE CodiceMacro = 'Bilancio'"),
              QStringList{"TAB_"});
}

class PianoNellEsercizio : public CartellaDati {};

TEST_F(PianoNellEsercizio, StampaEdEsercizioNuovo)
{
    ASSERT_TRUE(StrutturaDatiGenerali("ACME", "DatiGenerali", false));
    ASSERT_TRUE(StrutturaEsercizio("2015", "Esercizio", true, false, true));
    const QString f = Ditta("ACME") + "Esercizio2015.mdb";
    // The year holds the whole chart and every catalogue.
    for (const char* t : {"PianoContiCEE", "Immobilizzazioni", "OriginePatrimonio", "Fondi", "ValoreImmobilizzazioni",
                          "Macro"})
        EXPECT_EQ(Righe(f, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t)),
                  Righe(FileTabelle(), QStringLiteral("SELECT * FROM _%1 ORDER BY ID").arg(t)))
            << t;
    EXPECT_EQ(Righe(f, "SELECT count(*) FROM PianoContiCEE"), Righe(FileCostruito(), "SELECT count(*) FROM _PianoContiCEE"));

    // The print view: every total twice but EC, EC2 and the profit and loss, the copy after
    // every line under it.
    const QStringList vista = Righe(f, "SELECT CodiceCEE, Tipo FROM PianoContiCEEStampa ORDER BY Classe, CodiceOrder");
    QHash<QString, int> volte;
    for (const QString& r : vista)
        ++volte[r.section(u'|', 0, 0)];
    for (const Riga& r : Piano()) {
        const bool lDoppia = r.Totale() && r.cClasse != "4" && r.cCodice != "EC" && r.cCodice != "EC2";
        EXPECT_EQ(volte.value(r.cCodice), lDoppia ? 2 : 1) << qPrintable(r.cCodice);
    }
    for (qsizetype i = 0; i < vista.size(); ++i) {
        if (!vista[i].endsWith("|M2"))
            continue;
        const QString c = vista[i].section(u'|', 0, 0);
        for (qsizetype j = i + 1; j < vista.size(); ++j)
            EXPECT_FALSE(vista[j].startsWith(c + u'.')) << qPrintable(vista[j] + " after the total " + c);
    }
}
