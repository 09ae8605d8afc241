// A company with every schedule family filled, as its schedules store them, written as an
// instance and imported into a year that held other data: the same balance (derived rows
// included), the same reclassified statements, the same values under the same schedules and
// the same marks in the notes manager; and, in both layouts, the instance written again from
// the imported year holds the same facts.
#include "supporto_istanze.h"

#include "analysis/ProspettoRiclassificato.h"
#include "balance/ArchivioBilancio.h"
#include "notes/schedules/SchedeImportate.h"
#include "xbrl/GeneraIstanza.h"

using namespace qv;
using namespace qvtest;

namespace {

// Values of the schedules, each under the number its schedule writes: "tag", schedule,
// current and previous amount in units.
struct ValoreScheda {
    const char* cTag;
    int nScheda;
    qint64 nAttuale, nPrecedente;
};
const ValoreScheda valori[] = {
    // Movements: fixed assets (with their funds), holdings, equity (the profit line with the
    // other lines of "PA.A.", the other reserves apart), provisions, staff-leaving indemnity.
    {"CostoCostiImpiantoAmpliamento", 50, 500, 400},
    {"AmmortamentiFondoAmmortamentoCostiImpiantoAmpliamento", 50, 210, 150},
    {"CostoTerreniFabbricati", 51, 1500, 1200},
    {"AmmortamentiFondoAmmortamentoTerreniFabbricati", 51, 660, 450},
    {"CostoAltriTitoli", 52, 90, 80},
    {"PatrimonioNettoIncrementiCapitale", 60, 30, 0},
    {"PatrimonioNettoIncrementiUtilePerditaEsercizio", 60, 40, 0},
    {"PatrimonioNettoIncrementiVarieAltreRiserve", 61, 20, 0},
    {"AccantonamentoEsercizioFondoTrattamentoQuiescenzaObblighiSimili", 64, 12, 0},
    {"AccantonamentoEsercizioTrattamentoFineRapportoLavoroSubordinato", 65, 25, 0},
    // Lines: due dates, origin and availability, guarantees.
    {"CreditiImmobilizzatiVersoImpreseControllateQuotaScadenteOltre5Anni", 21, 7, 0},
    {"CreditiVersoImpreseControllateIscrittiAttivoCircolanteQuotaScadenteOltre5Anni", 22, 8, 0},
    {"DebitiVersoControllantiDurataSuperiore5Anni", 23, 9, 0},
    {"QuotaDisponibileCapitale", 62, 100, 0},
    {"QuotaDisponibileVarieAltreRiserve", 63, 50, 0},
    {"DebitiAssistitiIpotecheDebitiVersoBanche", 67, 70, 0},
    // Value pages.
    {"CreditiImmobilizzatiRelativiOperazioniPrevedonoObbligoRetrocessioneTermineCreditiVersoImpreseControllate", 55, 3, 2},
    {"CreditiIscrittiAttivoCircolanteRelativiOperazioniPrevedonoObbligoRetrocessioneTermineCreditiVersoClienti", 58, 4, 3},
    {"ImmobilizzazioniImmaterialiCostiImpiantoAmpliamentoOneriFinanziariImputatiEsercizioValoriIscrittiAttivo", 59, 5, 4},
    {"DebitiRelativiOperazioniPrevedonoObbligoRetrocessioneTermineDebitiVersoBanche", 68, 6, 5},
    {"ProventiDiversiDividendiImpreseControllate", 73, 11, 10},
    {"DebitiVersoBancheInteressiAltriOneriFinanziari", 74, 13, 12},
    {"TotaleDifferenzeTemporaneeDeducibiliIRES", 75, 14, 13},
    {"PerditeFiscaliEsercizioAmmontare", 79, 15, 14},
    {"NumeroMedioImpiegati", 91, 12, 11},
    {"AmministratoriCompensi", 92, 16, 15},
    {"RevisioneLegaleContiAnnualiValore", 93, 17, 16},
    {"ImmobilizzazioniUltimoEsercizioStatoPatrimonialeSocietaEsercitaAttivitaDirezioneCoordinamento", 97, 2500, 0},
    {"ValoreProduzioneUltimoEsercizioContoEconomicoSocietaEsercitaAttivitaDirezioneCoordinamento", 98, 900, 0},
    // Finance leases.
    {"AmmontareComplessivoBeniLocazioneFinanziariaTermineEsercizio", 241, 3000, 0},
};

class AziendaCompleta : public ImportazioneIstanza {
protected:
    // Every input line of the full layout gets two amounts of its own, the totals and derived
    // rows as the balance computes them; each schedule family holds values, and every mark is
    // the one its schedule leaves.
    static void PreparaFonte()
    {
        for (const char* t : {"BilancioUfficiale", "NIUfficiale", "NIConferma"})
            Esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
                              "SELECT CodiceCEE, (ID * 101 + 7) * 10000, (ID * 53 + 3) * 10000 FROM PianoContiCEE "
                              "WHERE ifnull(Xbrl, '') <> '' AND Completo <> 0 AND ifnull(Tipo, '') <> 'M' ORDER BY CodiceCEE"));
        // Equity unchanged but for the lines the movements above explain.
        Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ImportoAnnoAttuale WHERE codPianoContiCee LIKE 'PA.A%'"));
        for (const auto& [c, n] : {std::pair{"PA.A.I", 30}, {"PA.A.XX", 40}, {"PA.A.VII.m", 20}})
            Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ImportoAnnoAttuale - ? WHERE codPianoContiCee = ?"),
                   {E(n), QLatin1String(c)});
        const QString ni = QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec) VALUES (?, ?, ?, ?)");
        for (const ValoreScheda& v : valori)
            Esegui(ni, {QLatin1String(v.cTag), v.nScheda, E(v.nAttuale), E(v.nPrecedente)});
        // The cash flow, indirect method.
        const QString cRendiconto = Righe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT TagTo FROM TagRendi WHERE "
                                                                                        "ifnull(Indiretto, 0) <> 0 AND "
                                                                                        "ifnull(Diretto, 0) = 0 AND ifnull(TagTo, '') <> '' "
                                                                                        "ORDER BY ID LIMIT 1")).value(0);
        ASSERT_FALSE(cRendiconto.isEmpty());
        Esegui(ni, {cRendiconto, 252, E(1234), E(987)});
        PreparaElenchi();
        RicalcolaBilancio(QStringLiteral("dbEsercizio"));
        AggiornaConfermeSchede(QStringLiteral("dbEsercizio"));
    }

    // The target year as a company that held other data: other amounts, values under other
    // schedules, every mark set.
    static void PreparaDestinazione()
    {
        EseguiSQL(dbDestinazione, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, "
                                                 "ImportoAnnoPrecedente) SELECT CodiceCEE, 70000, 80000 FROM PianoContiCEE"));
        EseguiSQL(dbDestinazione, QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES "
                                                 "('NumeroMedioImpiegati', 0, 990000), ('CostoTerreniFabbricati', 0, 10000)"));
        EseguiSQL(dbDestinazione, QStringLiteral("INSERT INTO NIConferma (TagTo, Conferma) SELECT TagTo, 1 FROM TagNI "
                                                 "WHERE TipoTag = 3"));
    }

    static QStringList Bilancio(const QString& db)
    {
        return Righe(db, QStringLiteral("SELECT codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente FROM "
                                        "BilancioUfficiale ORDER BY codPianoContiCee"));
    }
    // The marks of the schedule rows of the notes manager.
    static QStringList Segni(const QString& db)
    {
        return Righe(db, QStringLiteral("SELECT t.TagTo, ifnull(c.Conferma, 0) FROM TagNI t LEFT JOIN NIConferma c "
                                        "ON c.TagTo = t.TagTo WHERE t.TipoTag = 3 AND t.TipoFunzione > 1 ORDER BY t.TagTo"));
    }
    // The lines of the three reclassified statements.
    static QStringList Riclassificati(const QString& db)
    {
        QStringList r;
        for (const TipoProspetto t : {TipoProspetto::Finanziario, TipoProspetto::AreeFunzionali, TipoProspetto::ValoreAggiunto})
            for (const RigaRiclassificata& l : LeggiProspetto(Prospetto(t), db))
                r << l.cSigla + u'|' + l.nAttuale.Testo() + u'|' + l.nPrecedente.Testo();
        return r;
    }
    // The values typed in the schedules, with their schedule numbers.
    static QStringList Valori(const QString& db)
    {
        return Righe(db, QStringLiteral("SELECT CodTagTo, NumeroScheda, ifnull(Importo, 0), ifnull(ImportoPrec, 0) FROM "
                                        "NIUfficiale WHERE ifnull(Automatico, 0) = 0 ORDER BY CodTagTo"));
    }
};

} // namespace

// The case of a company overwritten with another's full instance.
TEST_F(AziendaCompleta, ImportataSuUnAnnoConAltriDatiComeLOriginale)
{
    PreparaFonte();
    PreparaDestinazione();
    const QString cIstanza = GeneraIstanzaXbrl(ParametriProva(false, false));
    const EsitoContiImportati esito = ImportaIn(Leggi(cIstanza.toUtf8()));
    EXPECT_TRUE(esito.nonCollocati.isEmpty()) << MessaggioNonCollocati(esito.nonCollocati).toStdString();

    // The derived rows and the totals the instance does not carry, from the notes and the lines.
    const QString cDerivate = QStringLiteral("SELECT codPianoContiCee, ImportoAnnoAttuale / 10000, ImportoAnnoPrecedente / 10000 "
                                             "FROM BilancioUfficiale WHERE codPianoContiCee IN ('AT.B.I.98', 'AT.B.II.98') "
                                             "ORDER BY 1");
    EXPECT_EQ(Righe(dbDestinazione, cDerivate), (QStringList{"AT.B.I.98|210|150", "AT.B.II.98|660|450"}));
    EXPECT_EQ(Bilancio(dbDestinazione), Bilancio(QStringLiteral("dbEsercizio")));
    EXPECT_EQ(Riclassificati(dbDestinazione), Riclassificati(QStringLiteral("dbEsercizio")));

    // Each value under its schedule, whatever the year held before.
    const QStringList fonte = Valori(QStringLiteral("dbEsercizio")), letti = Valori(dbDestinazione);
    for (const ValoreScheda& v : valori) {
        const QString cRiga = QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(v.cTag)).arg(v.nScheda).arg(E(v.nAttuale)).arg(E(v.nPrecedente));
        EXPECT_TRUE(fonte.contains(cRiga)) << cRiga.toStdString();
        EXPECT_TRUE(letti.contains(cRiga)) << cRiga.toStdString();
    }

    // The marks: the schedules holding data, and only those.
    const QStringList segni = Segni(dbDestinazione);
    EXPECT_EQ(segni, Segni(QStringLiteral("dbEsercizio")));
    for (const char* c : {"NumeroMedioDipendentiRipartitiCategoriaProspetto|1", "AnalisiVariazioniVociPatrimonioNettoProspetto|1",
                          "AnalisiVariazioniTrattamentoFineRapportoLavoroSubordinatoProspetto|1",
                          "OperazioniLocazioneFinanziariaLocatarioProspetto|1", "DettaglioFinanziamentiEffettuatiSociSocietaProspetto|1",
                          "AnalisiMovimentiImmobilizzazioniMaterialiProspetto|1", "AnalisiTitoliEmessiSocietaProspetto|0"})
        EXPECT_TRUE(segni.contains(QLatin1String(c))) << c;
}

// Generate, import into another year, generate again: the same facts in both layouts. Some
// movements of the fixed assets are given by their totals alone: the instance carries the
// totals without lines, and the year that imports them writes them again.
TEST_F(AziendaCompleta, StessiFattiInEntrambiGliSchemi)
{
    PreparaFonte();
    const QString ni = QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec) VALUES (?, ?, ?, ?)");
    Esegui(ni, {QStringLiteral("RivalutazioniTotaleImmobilizzazioniImmateriali"), 50, E(41000), E(35000)});
    Esegui(ni, {QStringLiteral("SvalutazioniTotaleImmobilizzazioniMateriali"), 51, E(152000), E(120000)});
    for (const bool lAbbreviato : {false, true}) {
        SCOPED_TRACE(lAbbreviato ? "abbreviato" : "esteso");
        Esegui(QStringLiteral("UPDATE DatiDittaCee SET BilancioAbbreviato = ?"), {lAbbreviato ? 1 : 0});
        const ParametriIstanza p = ParametriProva(lAbbreviato, false);
        const QString cPrima = GeneraIstanzaXbrl(p);
        for (const char* c : {"AmmortamentiFondoAmmortamentoTotaleImmobilizzazioniImmateriali",
                              "TotaleDebitiQuotaScadenteEntroEsercizio", "NumeroMedioImpiegati",
                              "RivalutazioniTotaleImmobilizzazioniImmateriali contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">41000<",
                              "SvalutazioniTotaleImmobilizzazioniMateriali contextRef=\"i_Precedente\" unitRef=\"eur\" decimals=\"0\">120000<"})
            EXPECT_TRUE(cPrima.contains(QLatin1String(c))) << c;
        ImportaIn(Leggi(cPrima.toUtf8()));
        const QString cSeconda = GeneraIstanzaXbrl(p, dbDestinazione);
        const QStringList a = FattiIstanza(cPrima), b = FattiIstanza(cSeconda);
        QStringList persi, nuovi;
        for (const QString& f : a)
            if (!b.contains(f))
                persi << f;
        for (const QString& f : b)
            if (!a.contains(f))
                nuovi << f;
        EXPECT_EQ(persi.join(u'\n').toStdString(), "") << a.size() << " fatti";
        EXPECT_EQ(nuovi.join(u'\n').toStdString(), "");
    }
}
