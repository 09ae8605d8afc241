// A cash-flow statement filled and saved on a company with a squared balance of two years: its
// facts in the generated full instance (which passes the structural check), the generation's
// options that follow the stored statements, and the import that brings the lines back under
// the same schedules.

#include "imports/supporto_istanze.h"

#include "analysis/Rendiconto.h"
#include "imports/NotaDaIstanza.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/GenerazioneXbrl.h"

using namespace qv;
using namespace qvtest;

namespace {

class RendicontoIstanza : public ImportazioneIstanza {};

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
    LeggiNotaIstanza(x, {LeggiCatalogoNI(dbDestinazione), LeggiSchedeDeiValori(dbDestinazione, false)}, c.note);
    ScriviContiImportati(c, {dbDestinazione, QString(), QString()});
    const QString cSql = QStringLiteral("SELECT CodTagTo || '|' || ifnull(Importo, 0) || '|' || ifnull(ImportoPrec, 0) || '|' || NumeroScheda "
                                        "FROM NIUfficiale WHERE NumeroScheda IN (250, 251, 252) AND (ifnull(Importo, 0) <> 0 "
                                        "OR ifnull(ImportoPrec, 0) <> 0) ORDER BY CodTagTo");
    const QStringList fonte = Righe(DB_ESERCIZIO, cSql);
    EXPECT_GT(fonte.size(), 2);
    EXPECT_EQ(Righe(dbDestinazione, cSql), fonte);
}
