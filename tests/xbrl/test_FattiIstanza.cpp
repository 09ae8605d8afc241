// The company and balance facts read from a year database, and the whole instance written
// from a fixture year with the shipped chart: the structural check, xmllint and a standard
// XML parser accept it.
#include "balance/supporto_bilancio.h"
#include "supporto_xbrl.h"

#include "core/kxGestioneStringheXML.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/FattiBilancio.h"
#include "xbrl/FattiDatiAnagrafici.h"
#include "xbrl/GeneraIstanza.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace qv;
using namespace qvtest;

namespace {

QString SorgenteProgetto(const QString& cFile)
{
    return QStringLiteral(QV_FIXTURES "/../../") + cFile;
}

// The facts of an instance text: "element|context|value" per fact line, in order.
QStringList Fatti(const QString& cTesto)
{
    static const QRegularExpression re(QStringLiteral("^<itcc-ci:(\\w+) contextRef=\"(\\w+)\"[^>]*>(.*)</itcc-ci:\\1>$"));
    QStringList r;
    for (const QString& riga : cTesto.split(QStringLiteral("\r\n"))) {
        const auto m = re.match(riga);
        if (m.hasMatch())
            r << m.captured(1) + u'|' + m.captured(2) + u'|' + m.captured(3);
    }
    return r;
}

// The declared elements of the shipped taxonomy and the pre-2016 names of the chart.
QSet<QString> ElementiTassonomia()
{
    QSet<QString> s;
    QFile f(SorgenteProgetto(QStringLiteral("resources/taxonomy/2018-11-04/itcc-ci-2018-11-04.xsd")));
    if (f.open(QIODevice::ReadOnly)) {
        QXmlStreamReader x(&f);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("element"))
                s.insert(x.attributes().value("name").toString());
    }
    QFile p(SorgenteProgetto(QStringLiteral("resources/Tabelle/ElementiXbrlPre2016.txt")));
    if (p.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString& r : QString::fromUtf8(p.readAll()).split(u'\n'))
            if (!r.trimmed().isEmpty() && !r.trimmed().startsWith(u'#'))
                s.insert(r.trimmed());
    return s;
}

class IstanzaDitta : public DittaBilancio {
protected:
    void SetUp() override
    {
        DittaBilancio::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* t : {"BilancioUfficiale", "DatiDitta", "DatiDittaSedi", "DatiDittaCee"})
            Esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // Amounts in whole units; an invalid variant stores an empty amount.
    static void Importi(const QString& cCodice, const QVariant& attuale, const QVariant& precedente = QVariant())
    {
        auto dec = [](const QVariant& v) { return v.isValid() ? QVariant(v.toLongLong() * 10000) : QVariant(); };
        Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) VALUES (?, ?, ?)"),
               {cCodice, dec(attuale), dec(precedente)});
    }

    static QString Xbrl(const QString& cCodice)
    {
        return Colonna(QStringLiteral("SELECT Xbrl FROM PianoContiCEE WHERE CodiceCEE = ?"), {cCodice}).value(0).mid(8);
    }

    static QStringList FattiBilancio(bool lAbbreviato)
    {
        IstanzaXbrl x(ParametriProva(lAbbreviato, false));
        ScriviValoriBilancio(x);
        return Fatti(x.Testo());
    }

    static QStringList FattiDitta()
    {
        IstanzaXbrl x(ParametriProva(false, false));
        ScriviDatiAnagrafici(x);
        return Fatti(x.Testo());
    }

    static void Ditta(const QString& cRagioneSociale)
    {
        Esegui(QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, PartitaIva, CodiceFiscale) VALUES (?, '01234567890', NULL)"),
               {cRagioneSociale});
    }
};

} // namespace

TEST_F(IstanzaDitta, DatiAnagraficiNellOrdineEConLeRegole)
{
    Ditta(QStringLiteral("Rossi & Figli \"Srl\""));
    Esegui(QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, Comune) VALUES (1, 'Via Secondaria 2', 'Milano')"));
    Esegui(QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, Comune) VALUES (0, 'Via Roma 1', NULL)"));
    Esegui(QStringLiteral("INSERT INTO DatiDittaCee (CapitaleSociale, CapitaleVersato, Rea, ReaNumero, FormaGiuridica, Ateco2007,"
                          " AppartenenzaGruppo, SocietaLiquidazione, SocietaSocioUnico, SocietaAltruiAttivita,"
                          " SocietaCapogruppo, NumeroAlboCooperative)"
                          " VALUES (100005000, 100000000, 'RM', 0, 'S.r.l.', '47<11', 1, 0, 1, 0, 'Capo/Gruppo', NULL)"));
    EXPECT_EQ(FattiDitta(),
              (QStringList{
                  "DatiAnagraficiDenominazione|i_Attuale|Rossi e Figli &quot;Srl&quot;",
                  "DatiAnagraficiPartitaIva|i_Attuale|01234567890",
                  "DatiAnagraficiSede|i_Attuale|Via Roma 1",
                  "DatiAnagraficiCapitaleSociale|i_Attuale|10001",
                  "DatiAnagraficiCapitaleSocialeInteramenteVersato|i_Attuale|false",
                  "DatiAnagraficiCodiceCciaa|i_Attuale|RM",
                  "DatiAnagraficiFormaGiuridica|i_Attuale|S.r.l.",
                  "DatiAnagraficiSettoreAttivitaPrevalenteAteco|i_Attuale|47&lt;11",
                  "DatiAnagraficiAppartenenzaGruppo|i_Attuale|true",
                  "DatiAnagraficiDenominazioneSocietaCapogruppo|i_Attuale|Capo-Gruppo",
                  "DatiAnagraficiSocietaLiquidazione|i_Attuale|false",
                  "DatiAnagraficiSocietaConSocioUnico|i_Attuale|true",
                  "DatiAnagraficiSocietaSottopostaAltruiAttivitaDirezioneCoordinamento|i_Attuale|false",
              }));
    IstanzaXbrl x(ParametriProva(false, false));
    ScriviDatiAnagrafici(x);
    EXPECT_TRUE(x.Testo().contains(QStringLiteral(
        "<itcc-ci:DatiAnagraficiCapitaleSociale contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">10001<")));
}

TEST_F(IstanzaDitta, CapitaleVersatoNumeroReaEBlocchiAssenti)
{
    // Capital, paid-in capital (ten-thousandths, or Null), ReaNumero -> the three facts.
    const struct {
        QVariant capitale, versato, rea;
        const char *cCapitale, *cVersato, *cRea;
    } casi[] = {
        {100000000, 100000000, 123456, "10000", "true", "123456"},
        {100000000, 25000000, QVariant(), "10000", "false", ""},
        {QVariant(), QVariant(), 0, "0", "true", ""},
        {100004999, 100000000, 7, "10000", "true", "7"},
        {-50000, QVariant(), QVariant(), "-5", "false", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cCapitale);
        Esegui(QStringLiteral("DELETE FROM DatiDittaCee"));
        Esegui(QStringLiteral("INSERT INTO DatiDittaCee (CapitaleSociale, CapitaleVersato, ReaNumero) VALUES (?, ?, ?)"),
               {c.capitale, c.versato, c.rea.isValid() ? QVariant(c.rea.toLongLong() * 10000) : QVariant()});
        const QStringList f = FattiDitta();
        // No company row and no seat: only the third block, its empty texts left out (the
        // capital, the number when there is one and the four yes-or-no facts).
        const QStringList rea = *c.cRea ? QStringList{QStringLiteral("DatiAnagraficiNumeroRea|i_Attuale|") + c.cRea} : QStringList();
        ASSERT_EQ(f.size(), 6 + rea.size());
        EXPECT_EQ(f[0], QStringLiteral("DatiAnagraficiCapitaleSociale|i_Attuale|") + c.cCapitale);
        EXPECT_EQ(f[1], QStringLiteral("DatiAnagraficiCapitaleSocialeInteramenteVersato|i_Attuale|") + c.cVersato);
        EXPECT_EQ(f.filter(QStringLiteral("DatiAnagraficiNumeroRea|")), rea);
    }
    // A company without seats and without register data writes the first block alone, its
    // missing tax code left out.
    Esegui(QStringLiteral("DELETE FROM DatiDittaCee"));
    Ditta(QStringLiteral("Alfa"));
    EXPECT_EQ(FattiDitta(), (QStringList{"DatiAnagraficiDenominazione|i_Attuale|Alfa", "DatiAnagraficiPartitaIva|i_Attuale|01234567890"}));
    // A seat with an empty town leaves no trailing blank; a seat without any text is no fact.
    Esegui(QStringLiteral("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, Comune) VALUES (0, '  ', '')"));
    EXPECT_EQ(FattiDitta().size(), 2);
    Esegui(QStringLiteral("UPDATE DatiDittaSedi SET Indirizzo = ' Via Roma 1'"));
    EXPECT_EQ(FattiDitta().value(2), QStringLiteral("DatiAnagraficiSede|i_Attuale|Via Roma 1"));
    IstanzaXbrl x(ParametriProva(false, false));
    ScriviDatiAnagrafici(x);
    EXPECT_FALSE(x.Testo().contains(QStringLiteral("\"></itcc-ci:")));
    EXPECT_FALSE(x.Testo().contains(QStringLiteral("/>")));
}

TEST_F(IstanzaDitta, BilancioConImportiContestiESegni)
{
    Importi(QStringLiteral("AT"), 1200, 900);
    Importi(QStringLiteral("AT.D"), 1200, QVariant());
    Importi(QStringLiteral("PA"), 1200, 900);
    Importi(QStringLiteral("PA.A.I"), -350, 0);
    Importi(QStringLiteral("EC.A"), 5000, QVariant());
    Importi(QStringLiteral("EC.B"), 5000, 300);
    // A line without a chart row, and one without an element, are never written.
    Importi(QStringLiteral("ZZ.X"), 10);
    Importi(QStringLiteral("EC"), 70);
    // AT.D.1 with an element of its own: a duration fact.
    Esegui(QStringLiteral("INSERT INTO PianoContiCEE (CodiceCEE, Completo, Abbreviato, Xbrl) VALUES ('AT.D.1', 1, 1, 'itcc-ci:Prova')"));
    Importi(QStringLiteral("AT.D.1"), 1200, 400);

    const QString at = Xbrl("AT"), atd = Xbrl("AT.D"), pa = Xbrl("PA"), paai = Xbrl("PA.A.I"), eca = Xbrl("EC.A"),
                  ecb = Xbrl("EC.B"), or_ = Xbrl("OR");
    ASSERT_FALSE(at.isEmpty() || atd.isEmpty() || or_.isEmpty() || eca.isEmpty());
    const QStringList f = FattiBilancio(false);
    EXPECT_EQ(f, (QStringList{
                     // Current year: the lines with an amount.
                     at + "|i_Attuale|1200", atd + "|i_Attuale|1200", pa + "|i_Attuale|1200", paai + "|i_Attuale|-350",
                     eca + "|d_Attuale|5000", ecb + "|d_Attuale|5000", "Prova|d_Attuale|1200",
                     // Profit and loss has facts: the three zero lines, of which EC.A.01 and E.23 have no row.
                     // OR has no row either. No difference for the current year (5000 - 5000).
                     "DifferenzaValoreCostiProduzione|d_Precedente|-300",
                     // Previous year.
                     at + "|i_Precedente|900", pa + "|i_Precedente|900", ecb + "|d_Precedente|300", "Prova|d_Precedente|400",
                     // EC.A at zero (empty amount) in the duration context.
                     eca + "|d_Precedente|0",
                 }));

    // A missing value-of-production line counts as 0 in the difference.
    Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE codPianoContiCee = 'EC.A'"));
    EXPECT_TRUE(FattiBilancio(false).contains(QStringLiteral("DifferenzaValoreCostiProduzione|d_Attuale|-5000")));
}

TEST_F(IstanzaDitta, BilancioRegoleDeiFattiAZero)
{
    const QString eca = Xbrl("EC.A"), eca01 = Xbrl("EC.A.01"), e23 = Xbrl("E.23"), or_ = Xbrl("OR"), at = Xbrl("AT"),
                  pa = Xbrl("PA"), ecb = Xbrl("EC.B");
    // Every line of the chart present with empty or zero amounts.
    Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
                          " SELECT CodiceCEE, NULL, 0 FROM PianoContiCEE"));
    // An all-zero year: EC.A, EC.A.01, E.23 in the duration context, OR in the instant one
    // (full layout only), no AT/PA and no difference.
    EXPECT_EQ(FattiBilancio(false), (QStringList{eca + "|d_Attuale|0", eca01 + "|d_Attuale|0", e23 + "|d_Attuale|0",
                                                 or_ + "|i_Attuale|0", eca + "|d_Precedente|0", eca01 + "|d_Precedente|0",
                                                 e23 + "|d_Precedente|0", or_ + "|i_Precedente|0"}));
    EXPECT_EQ(FattiBilancio(true), (QStringList{eca + "|d_Attuale|0", eca01 + "|d_Attuale|0", e23 + "|d_Attuale|0",
                                                eca + "|d_Precedente|0", eca01 + "|d_Precedente|0", e23 + "|d_Precedente|0"}));

    // Balance sheet filled in the current year only, profit and loss at zero: every profit and
    // loss line of the layout at zero, then AT at zero (PA has an amount), OR at zero. The
    // previous year keeps its own rule.
    Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 10000000 WHERE codPianoContiCee IN ('PA', 'AT.C')"));
    const QStringList f = FattiBilancio(false);
    const QStringList economico = Colonna(QStringLiteral(
        "SELECT substr(Xbrl, 9) FROM PianoContiCEE WHERE Completo <> 0 AND ifnull(Xbrl, '') <> ''"
        " AND (CodiceCEE LIKE 'EC%' OR CodiceCEE LIKE 'E.%') ORDER BY ID"));
    ASSERT_GT(economico.size(), 40);
    QStringList atteso{Xbrl("AT.C") + "|i_Attuale|1000", pa + "|i_Attuale|1000"};
    for (const QString& e : economico)
        atteso << e + "|d_Attuale|0";
    atteso << at + "|i_Attuale|0" << or_ + "|i_Attuale|0";
    atteso << eca + "|d_Precedente|0" << eca01 + "|d_Precedente|0" << e23 + "|d_Precedente|0" << or_ + "|i_Precedente|0";
    EXPECT_EQ(f, atteso);
    EXPECT_EQ(f.filter(QRegularExpression("^" + eca + "\\|")).size(), 2);

    // Profit and loss filled, AT at zero: no AT zero fact without a balance-sheet amount.
    Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = NULL"));
    Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 3000000 WHERE codPianoContiCee = 'EC.B'"));
    const QStringList g = FattiBilancio(false);
    EXPECT_EQ(g.mid(0, 5), (QStringList{ecb + "|d_Attuale|300", eca + "|d_Attuale|0", eca01 + "|d_Attuale|0",
                                        e23 + "|d_Attuale|0", or_ + "|i_Attuale|0"}));
    EXPECT_EQ(g.value(5), QStringLiteral("DifferenzaValoreCostiProduzione|d_Attuale|-300"));
    EXPECT_TRUE(g.filter(QRegularExpression("^" + at + "\\|")).isEmpty());
}

TEST_F(IstanzaDitta, AnnoCompletoDalPianoDeiConti)
{
    // Every chart line with an amount of its own in both years (the line's ID, the previous
    // one negative).
    Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
                          " SELECT CodiceCEE, ID * 10000, -ID * 10000 FROM PianoContiCEE"));
    Ditta(QStringLiteral("Società à € & Figli"));
    Esegui(QStringLiteral("INSERT INTO DatiDittaCee (CapitaleSociale, CapitaleVersato) VALUES (100000000, 100000000)"));

    for (const bool lAbb : {false, true}) {
        SCOPED_TRACE(lAbb ? "abbreviato" : "completo");
        const QString cTesto = GeneraIstanzaXbrl(ParametriProva(lAbb, false));
        const QStringList f = Fatti(cTesto);

        // One fact per year for every line of the layout with an element, in the context its
        // class gives; nothing else from the chart.
        QStringList attesi;
        const QString rs = QStringLiteral("rsProvaPiano");
        {
            GuardiaRecordset g(rs);
            ASSERT_TRUE(ApriRecordset(QStringLiteral("dbEsercizio"),
                                      QStringLiteral("SELECT ID, CodiceCEE, Xbrl FROM PianoContiCEE WHERE ifnull(Xbrl, '') <> '' AND ") +
                                          (lAbb ? "Abbreviato <> 0" : "Completo <> 0"),
                                      adOpenStatic, adLockReadOnly, rs));
            for (Recordset& s = colRecordset(rs); !s.Eof(); s.MoveNext()) {
                const QString c = s.Campo("CodiceCEE").toString(), n = s.Campo("Xbrl").toString().mid(8);
                const QString id = s.Campo("ID").toString();
                const bool lConto = c.startsWith(u"EC") || c.startsWith(u"E.");
                attesi << n + (lConto ? "|d_Attuale|" : "|i_Attuale|") + id;
                attesi << n + (lConto ? "|d_Precedente|-" : "|i_Precedente|-") + id;
            }
        }
        // The notes values the generation computed are facts of their own.
        const QStringList note = Colonna(QStringLiteral("SELECT DISTINCT CodTagTo FROM NIUfficiale"));
        QStringList bilancio = f.filter(QRegularExpression(QStringLiteral("^(?!DatiAnagrafici|DifferenzaValoreCostiProduzione)")));
        bilancio.removeIf([&note](const QString& r) { return note.contains(r.section(u'|', 0, 0)); });
        // The abridged layout adds its grouped items, one fact per year each, the sum of its lines.
        const QStringList gruppi = ElementiRaggruppatiAbbreviato();
        const qsizetype nPrima = bilancio.size();
        bilancio.removeIf([&gruppi](const QString& r) { return gruppi.contains(r.section(u'|', 0, 0)); });
        EXPECT_EQ(nPrima - bilancio.size(), lAbb ? 2 * gruppi.size() : 0);
        if (lAbb) {
            const QString cA23 = gruppi.first() + QStringLiteral("|d_Attuale|") +
                                 QString::number(Colonna(QStringLiteral("SELECT sum(ID) FROM PianoContiCEE WHERE CodiceCEE IN "
                                                                        "('EC.A.02', 'EC.A.03')")).value(0).toLongLong());
            EXPECT_TRUE(f.contains(cA23)) << cA23.toStdString();
        }
        bilancio.sort();
        attesi.sort();
        EXPECT_EQ(bilancio, attesi);

        // The structural check with what the program knows.
        const EsitoControlloIstanza e = ControllaIstanza(cTesto.toUtf8(), [](const QString& n) {
            static const QSet<QString> noti = [] {
                ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbTabelleProva"), Percorso(pProgramma));
                QSet<QString> s = ElementiNotiIstanza(QStringLiteral("dbTabelleProva"));
                ChiudiDatabase(QStringLiteral("dbTabelleProva"));
                return s;
            }();
            return noti.contains(n);
        });
        EXPECT_TRUE(e.Valida()) << e.aErrori.join(u'\n').toStdString();

        // Against the taxonomy's declarations and the pre-2016 names, the only stranger is the
        // company element whose name the instance fixes.
        const QSet<QString> tassonomia = ElementiTassonomia();
        ASSERT_GT(tassonomia.size(), 2000);
        QStringList estranei;
        ControllaIstanza(cTesto.toUtf8(), [&](const QString& n) {
            if (!tassonomia.contains(n))
                estranei << n;
            return true;
        });
        EXPECT_EQ(estranei, QStringList{QStringLiteral("DatiAnagraficiSocietaConSocioUnico")});

        // xmllint reads the file as written.
        const QString cFile = cartella.File(lAbb ? "abb.xbrl" : "ese.xbrl");
        ASSERT_TRUE(ScriviFileIstanza(cFile, cTesto));
        if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), cFile});
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }

        // A standard parser reads the name back with its accented letter and euro sign.
        QFile l(cFile);
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        QXmlStreamReader x(&l);
        QString cNome;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("DatiAnagraficiDenominazione"))
                cNome = x.readElementText();
        EXPECT_FALSE(x.hasError());
        EXPECT_EQ(cNome, QStringLiteral("Società à € e Figli"));
    }
}
