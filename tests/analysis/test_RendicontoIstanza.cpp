// A cash-flow statement filled and saved on a company with a squared balance of two years: its
// facts in the generated full instance (which passes the structural check), the generation's
// options that follow the stored statements, and the import that brings the lines back under
// the same schedules.

#include "imports/supporto_istanze.h"

#include "analysis/Rendiconto.h"
#include "companies/GestioneEsercizi.h"
#include "imports/NotaDaIstanza.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/GenerazioneXbrl.h"

using namespace qv;
using namespace qvtest;

namespace {

class RendicontoIstanza : public ImportazioneIstanza {
protected:
    // The cash-flow facts of an instance of the year in line, by element, of the current
    // (lPrecedente false) or the previous year.
    static QMap<QString, QString> FattiRendiconto(bool lPrecedente, const QSet<QString>& tag)
    {
        const DittaInLineaRecord& d = DittaInLinea();
        ParametriIstanza p = ParametriProva(false, false, d.dInizioEsercizio, d.dFineEsercizio);
        p.lIncludiIndiretto = p.lIncludiDiretto = true;
        QMap<QString, QString> fatti;
        const IstanzaLetta x = Leggi(GeneraIstanzaXbrl(p).toUtf8());
        for (const FattoXbrl& f : x.Fatti())
            if (tag.contains(f.cNome) && f.cContesto.endsWith(lPrecedente ? QStringLiteral("_Precedente") : QStringLiteral("_Attuale")))
                fatti.insert(f.cNome, f.cValore);
        return fatti;
    }
};

} // namespace

TEST_F(RendicontoIstanza, IFlussiVannoNellIstanzaETornanoConLImportazione)
{
    ASSERT_TRUE(ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), Percorso(pProgramma)));
    Esegui(QStringLiteral("DELETE FROM NIUfficiale"));
    EXPECT_FALSE(LeggiRendicontiPresenti(DB_ESERCIZIO).lIndiretto);

    ModelloRendiconto m;
    m.Carica(SCHEDA_RENDICONTO_INDIRETTO_NI);
    m.PrelevaImportiBilancio();
    m.righe[IndiceCodice(m.righe, QStringLiteral("A.4.2"))].importi = {Importo::DaUnita(-1234), Importo::DaUnita(-987)};
    m.Ricalcola();
    ASSERT_TRUE(m.Salva(true));
    ModelloRendiconto d;
    d.Carica(SCHEDA_RENDICONTO_DIRETTO_NI);
    d.righe[IndiceCodice(d.righe, QStringLiteral("A.D.1"))].importi[0] = Importo::DaUnita(5000);
    d.Ricalcola();
    ASSERT_TRUE(d.Salva(true));
    const RendicontiPresenti r = LeggiRendicontiPresenti(DB_ESERCIZIO);
    EXPECT_TRUE(r.lIndiretto);
    EXPECT_TRUE(r.lDiretto);

    ParametriIstanza p = ParametriProva(false, false);
    p.lIncludiIndiretto = true;
    p.lIncludiDiretto = true;
    const QString cIstanza = GeneraIstanzaXbrl(p);
    const EsitoControlloIstanza e = ControllaIstanza(cIstanza.toUtf8(), [n = ElementiNotiIstanza()](const QString& c) { return n.contains(c); });
    EXPECT_TRUE(e.Valida()) << e.aErrori.join(u'\n').toStdString();
    const IstanzaLetta x = Leggi(cIstanza.toUtf8());
    QStringList fatti;
    for (const FattoXbrl& f : x.Fatti())
        fatti << f.cNome + u'=' + f.cValore;
    for (const char* t : {"FlussiFinanziariDerivantiAttivitaOperativaMetodoIndirettoAltreRettificheImposteRedditoPagate=-1234",
                          "FlussiFinanziariDerivantiAttivitaOperativaMetodoIndirettoAltreRettificheImposteRedditoPagate=-987",
                          "FlussiFinanziariDerivantiAtivitaOperativaMetodoDirettoIncassiClienti=5000"})
        EXPECT_TRUE(fatti.contains(QLatin1String(t))) << t;

    // Without the options the statements stay out.
    p.lIncludiIndiretto = p.lIncludiDiretto = false;
    EXPECT_FALSE(GeneraIstanzaXbrl(p).contains(QStringLiteral("ImposteRedditoPagate")));

    ContiImportati c;
    LeggiNotaIstanza(x, {LeggiCatalogoNI(dbDestinazione), LeggiSchedeDeiValori(dbDestinazione)}, c.note);
    ScriviContiImportati(c, {dbDestinazione, QString(), QString()});
    const QString cSql = QStringLiteral("SELECT CodTagTo || '|' || ifnull(Importo, 0) || '|' || ifnull(ImportoPrec, 0) || '|' || NumeroScheda "
                                        "FROM NIUfficiale WHERE NumeroScheda IN (250, 251, 252) AND (ifnull(Importo, 0) <> 0 "
                                        "OR ifnull(ImportoPrec, 0) <> 0) ORDER BY CodTagTo");
    const QStringList fonte = Righe(DB_ESERCIZIO, cSql);
    EXPECT_GT(fonte.size(), 2);
    EXPECT_EQ(Righe(dbDestinazione, cSql), fonte);
}

// The first year's statements of both methods, then the next year made with the carry-forward:
// its previous column is the first year's current one line by line, and its instance's
// previous-year cash-flow facts are the first year's current ones. The first year, with no
// statement before it, files no previous-year cash flow.
TEST_F(RendicontoIstanza, IlSecondoEsercizioRiprendeIlRendicontoDelPrimo)
{
    ASSERT_TRUE(ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), Percorso(pProgramma)));
    Esegui(QStringLiteral("DELETE FROM NIUfficiale WHERE NumeroScheda IN (250, 251, 252)"));
    QMap<int, QMap<QString, Importo>> primo;   // by method, the current amount of each line code
    QSet<QString> tag;
    for (int nMetodo : {SCHEDA_RENDICONTO_INDIRETTO_NI, SCHEDA_RENDICONTO_DIRETTO_NI}) {
        ModelloRendiconto m;
        m.Carica(nMetodo);
        m.PrelevaImportiBilancio();
        for (const auto& [c, n] : {std::pair{"A.4.2", -1234}, std::pair{"A.D.1", 5000}, std::pair{"C.1.2", 800}, std::pair{"EN", 75}})
            if (IndiceCodice(m.righe, QLatin1String(c)) >= 0)
                m.righe[IndiceCodice(m.righe, QLatin1String(c))].importi[0] = Importo::DaUnita(n);
        m.Ricalcola();
        ASSERT_TRUE(m.Salva(true));
        for (const RigaModello& r : m.righe) {
            primo[nMetodo].insert(r.cCodice, Arrotonda(r.importi[0], 0));
            if (!r.cTag.isEmpty())
                tag.insert(r.cTag);
        }
    }
    const QMap<QString, QString> fattiPrimo = FattiRendiconto(false, tag);
    EXPECT_TRUE(fattiPrimo.contains(QStringLiteral("IncrementoDecrementoDisponibilitaLiquide")));
    EXPECT_EQ(fattiPrimo.value(QStringLiteral("AccensioneFinanziamenti")), QStringLiteral("800"));
    EXPECT_TRUE(FattiRendiconto(true, tag).isEmpty());

    const ProposteEsercizio p = LeggiProposteEsercizio();
    messaggi.Aggiungi(mrSI);
    ASSERT_TRUE(CreaEsercizio(p.cUltimo, p.dInizio, p.dFine, QStringLiteral("Nuovo esercizio")));
    ASSERT_EQ(DittaInLinea().dInizioEsercizio, p.dInizio);
    for (int nMetodo : {SCHEDA_RENDICONTO_INDIRETTO_NI, SCHEDA_RENDICONTO_DIRETTO_NI}) {
        SCOPED_TRACE(nMetodo);
        ModelloRendiconto m;
        m.Carica(nMetodo);
        EXPECT_TRUE(m.lConPrecedente);
        for (const RigaModello& r : m.righe) {
            if (!r.Titolo()) {
                EXPECT_EQ(r.importi[1], primo[nMetodo].value(r.cCodice)) << r.cCodice.toStdString();
            }
        }
    }
    EXPECT_EQ(FattiRendiconto(true, tag), fattiPrimo);
}
