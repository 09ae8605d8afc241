// Tuples of hand-written instances: one row per tuple in document order, the members by name,
// the share holdings by period, the conversions and the values refused.
#include "supporto_istanze.h"

using namespace qv;
using namespace qvtest;

namespace {

// Builds a tuple in the bil: prefix with its members on the lines between the tags. cAttributi
// follows the name directly, so it must start with a space, as " id=\"x\"" does. The trailing
// newline lets tuples be concatenated.
QString Tupla(const QString& cNome, const QString& cMembri, const QString& cAttributi = QString())
{
    return QStringLiteral("  <bil:%1%2>\n%3  </bil:%1>\n").arg(cNome, cAttributi, cMembri);
}

class TupleTest : public ImportazioneIstanza {
protected:
    // Wraps the facts in a hand-written instance with IstanzaManuale's default arguments, then
    // imports it into the target year.
    static void Importa(const QString& cFatti) { ImportaIn(Leggi(IstanzaManuale(cFatti))); }
    static QStringList Tabella(const char* cSql) { return Righe(dbDestinazione, QLatin1String(cSql)); }
};

} // namespace

TEST_F(TupleTest, RigheInOrdineConMembriEPeriodi)
{
    const QString s = QStringLiteral("QuotaFinanziamentoEffettuatoSoci");
    const QString a = QStringLiteral("AzioniEmesseSocietaCategorie");
    // Each shareholder-loan tuple makes one Soci row, numbered in document order. The first has a
    // date and no amount, so its amount is 0. The second has an empty date, which is stored as
    // NULL, and 8000.25.
    Importa(Tupla(s, FattoTesto("Scadenza" + s, "c2", "2017-06-30")) +
            Tupla(s, FattoTesto("Scadenza" + s, "c2", "") + Fatto("QuotaScadenza" + s, "c2", "8000.25")) +
            // Closing holdings: current first, then previous, a third ignored; nominal value the other way round.
            Tupla(a, FattoTesto("Descrizione" + a, "c2", "Ordinarie") + Fatto("ConsistenzaFinaleNumero" + a, "c2", "1000") +
                         Fatto("ConsistenzaFinaleNumero" + a, "c20", "900") + Fatto("ConsistenzaFinaleNumero" + a, "c2", "5") +
                         Fatto("ConsistenzaFinaleValoreNominale" + a, "c20", "9000") +
                         Fatto("ConsistenzaFinaleValoreNominale" + a, "c2", "10000.5")) +
            // A full and an abridged area tuple land in the same table.
            Tupla("CreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato",
                  FattoTesto("AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato", "c2", "Estero") +
                      Fatto("TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato", "c2", "70")) +
            Tupla("CreditiIscrittiAttivoCircolanteAreaGeografica",
                  FattoTesto("AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeografica", "c2", "Italia") +
                      Fatto("TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica", "c2", "370")) +
            // A tuple with an attribute, and one with no known member, still make their rows.
            Tupla("VarieAltreRiserve", Fatto("VarieAltreRiserveImporto", "c2", "30"), QStringLiteral(" id=\"x\"")) +
            Tupla("VarieAltreRiserve", FattoTesto("Sconosciuto", "c2", "1")) +
            Tupla("DisponibilitaVarieAltreRiserve", Fatto("ImportoDisponibilitaVarieAltreRiserve", "c2", "30")));

    EXPECT_EQ(Tabella("SELECT NumeroOrdine, RagioneSociale, ifnull(DataFine, '<null>'), Quota / 10000.0 FROM Soci ORDER BY ID"),
              (QStringList{"1|Socio n. 1 importato automaticamente|2017-06-30|0.0",
                           "2|Socio n. 2 importato automaticamente|<null>|8000.25"}));
    // Closing number: the first current value, 1000, is the final figure and the previous 900 is
    // the initial one; the second current value, 5, is ignored. Nominal value comes previous
    // first, yet still gives initial 9000 and final 10000.5.
    EXPECT_EQ(Tabella("SELECT Descrizione, ConsistenzaInizialeNumero / 10000, ConsistenzaFinaleNumero / 10000, "
                      "ConsistenzaInizialeValore / 10000.0, ConsistenzaFinaleValore / 10000.0 FROM Azioni"),
              QStringList{"Ordinarie|900|1000|9000.0|10000.5"});
    // The abridged tuple fills only CreditiTotaleAbb and sets Abbreviato 1; the full tuple fills
    // CreditiTotale with Abbreviato 0.
    EXPECT_EQ(Tabella("SELECT AreaGeografica, CreditiTotale / 10000, CreditiTotaleAbb / 10000, Abbreviato "
                      "FROM AreaCreditiCircolante ORDER BY ID"),
              (QStringList{"Estero|0|70|1", "Italia|370|0|0"}));
    // Reserves go under schedule 221 and availability under 222. The tuple with the attribute
    // gives 30, the one with an unknown member a row of zeros, and the availability tuple a row of
    // its own.
    EXPECT_EQ(Tabella("SELECT NumeroScheda, NumeroSchedaDisponibilita, Importo / 10000, ImportoDisponibilita / 10000 "
                      "FROM VarieAltreRiserve ORDER BY ID"),
              (QStringList{"221|0|30|0", "221|0|0|0", "0|222|0|30"}));
}

TEST_F(TupleTest, UnaRiservaEIlSuoDettaglioDiDisponibilitaRestanoUnaRiga)
{
    // Either list may come first; a name already carrying the list's mark starts a new row.
    auto riserva = [](const char* cDescrizione, const char* cImporto) {
        return Tupla("VarieAltreRiserve", FattoTesto("VarieAltreRiserveDescrizione", "c2", cDescrizione) +
                                              Fatto("VarieAltreRiserveImporto", "c2", cImporto));
    };
    auto disponibilita = [](const char* cDescrizione, const char* cImporto) {
        return Tupla("DisponibilitaVarieAltreRiserve", FattoTesto("DescrizioneDisponibilitaVarieAltreRiserve", "c2", cDescrizione) +
                                                           Fatto("ImportoDisponibilitaVarieAltreRiserve", "c2", cImporto));
    };
    // Traced: availability A opens row 1, and reserve A completes it. Reserve B opens row 2.
    // Reserve A again finds row 1 already has a reserve, so it opens row 3. Availability B
    // completes row 2, and availability C opens row 4.
    Importa(disponibilita("Riserva A", "30") + riserva("Riserva A", "30") + riserva("Riserva B", "5") +
            riserva("Riserva A", "7") + disponibilita("Riserva B", "5") + disponibilita("Riserva C", "2"));
    EXPECT_EQ(Tabella("SELECT Descrizione, NumeroScheda, NumeroSchedaDisponibilita, Importo / 10000, "
                      "ifnull(ImportoDisponibilita, 0) / 10000 FROM VarieAltreRiserve ORDER BY ID"),
              (QStringList{"Riserva A|221|222|30|30", "Riserva B|221|222|5|5", "Riserva A|221|0|7|0", "Riserva C|0|222|0|2"}));
}

TEST_F(TupleTest, ConversioniDiAliquoteTestiEFamiglieConSuffisso)
{
    const QString lungo = QStringLiteral("Descrizione &amp;#232; ") + QString(120, u'x');
    // The entity escaped twice is resolved both times before the description is cut to 100
    // characters: "Descrizione è " is 14 characters, plus 86 x.
    Importa(Tupla("DifferenzeTemporaneeImponibili",
                  FattoTesto("DescrizioneDifferenzeTemporaneeImponibili", "c1", lungo) +
                      Fatto("AliquotaIRESDifferenzeTemporaneeImponibili", "c1", "0.24") +
                      Fatto("AliquotaIRAPDifferenzeTemporaneeImponibili", "c1", "0.039") +
                      Fatto("ImportoTermineEsercizioDifferenzeTemporaneeImponibili", "c1", "1500.5")) +
            Tupla("PartecipazioneImpresaCollegata",
                  FattoTesto("DenominazioneImpresaCollegata", "c2", QString(70, u'G')) +
                      Fatto("CapitaleEuroImpresaCollegata", "c2", "50000")) +
            Tupla("DettaglioAltriTitoli", FattoTesto("DescrizioneDettaglioAltriTitoli", "c2", "BTP") +
                                               Fatto("FairValueDettaglioAltriTitoli", "c2", "125")) +
            Tupla("RicaviVenditePrestazioniCategoriaAttivita",
                  FattoTesto("CategoriaAttivitaRicaviVenditePrestazioniCategoriaAttivita", "c1", "Servizi") +
                      Fatto("ValoreEsercizioCorrenteRicaviVenditePrestazioniCategoriaAttivita", "c1", "57000")));

    // Rates arrive as fractions and are stored as percentages in ten-thousandths: 0.24 becomes
    // 24.0 and 0.039 becomes 3.9.
    const QStringList d = Tabella("SELECT Tipo, Descrizione, IRESAliquota / 10000.0, IRAPAliquota / 10000.0, "
                                  "ImportoAttuale / 10000.0 FROM NIDifferenze");
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0], QStringLiteral("2|Descrizione è ") + QString(86, u'x') + QStringLiteral("|24.0|3.9|1500.5"));
    // The associate's name is cut from 70 to 60 characters.
    EXPECT_EQ(Tabella("SELECT Tipo, RagioneSociale, CapitaleSociale / 10000 FROM Partecipazioni"),
              QStringList{"2|" + QString(60, u'G') + "|50000"});
    // The detail tuple of other securities lands in ValueDettagli with AltriTitoli as its ledger.
    EXPECT_EQ(Tabella("SELECT MastroImmobilizzazioni, Descrizione, Fair / 10000 FROM ValueDettagli"),
              QStringList{"AltriTitoli|BTP|125"});
    EXPECT_EQ(Tabella("SELECT Tipo, Descrizione, ValoreCorrente / 10000 FROM NIElenco"), QStringList{"2|Servizi|57000"});

    // A family by its group code in any case; an unknown code is none.
    ASSERT_NE(FamigliaDiGruppo(QStringLiteral("fv7")), nullptr);
    // The lowercase group code still finds the family holding DettaglioAltriTitoli.
    EXPECT_TRUE(FamigliaDiGruppo(QStringLiteral("fv7"))->tuple.contains(QStringLiteral("DettaglioAltriTitoli")));
    EXPECT_FALSE(FamigliaDiGruppo(QStringLiteral("FV6"))->tuple.contains(QStringLiteral("DettaglioAltriTitoli")));
    // An unknown code gives nullptr, not an empty family.
    EXPECT_EQ(FamigliaDiGruppo(QStringLiteral("ignoto")), nullptr);
}

TEST_F(TupleTest, UnaTuplaAbbreviataSegnaLaRigaEOgniTuplaLeggeISuoiMembri)
{
    // The abridged tuple marks its row abridged even without its total; a full tuple takes
    // only its own members, never the abridged total.
    Importa(Tupla("DebitiAreaGeograficaAbbreviato", FattoTesto("AreaGeograficaDebitiAreaGeograficaAbbreviato", "c2", "Estero")) +
            Tupla("DebitiAreaGeografica", FattoTesto("AreaGeograficaDebitiAreaGeografica", "c2", "Italia") +
                                              Fatto("TotaleDebitiDebitiAreaGeograficaAbbreviato", "c2", "40") +
                                              Fatto("DebitiDebitiAreaGeografica", "c2", "90")));
    // The abridged tuple's row is marked abridged with no total. The full tuple takes 90 from its
    // own member and leaves CreditiTotaleAbb-style abridged total at 0, although the tuple carries
    // that member.
    EXPECT_EQ(Tabella("SELECT AreaGeografica, DebitiTotale / 10000, DebitiTotaleAbb / 10000, Abbreviato FROM AreaDebiti ORDER BY ID"),
              (QStringList{"Estero|0|0|1", "Italia|90|0|0"}));
}

TEST_F(TupleTest, ValoriRifiutatiENonDistribuibile)
{
    // A day/month/year date and a comma decimal are each refused, with the member's name in the
    // message.
    for (const auto& [cMembro, cValore] : QList<std::pair<QString, QString>>{
             {"ScadenzaQuotaFinanziamentoEffettuatoSoci", "30/06/2017"},
             {"QuotaScadenzaQuotaFinanziamentoEffettuatoSoci", "8.000,25"}}) {
        EXPECT_TRUE(Rifiuto(Leggi(IstanzaManuale(Tupla("QuotaFinanziamentoEffettuatoSoci", FattoTesto(cMembro, "c2", cValore)))))
                        .contains(cMembro));
    }
    // The refusals wrote no shareholder row.
    EXPECT_EQ(Tabella("SELECT count(*) FROM Soci"), QStringList{"0"});

    // The non-distributable quota: one row of schedule 63, the current period's amount over
    // another period's; a value that is no number is refused.
    const QString t = QStringLiteral("PatrimonioNettoAltreRiserveDistintamenteIndicateVarieAltreRiserve");
    // The non-distributable tag is looked up in TagNI, and the test stops if it is missing.
    const QString cNonDistribuibile = Righe(dbDestinazione, QStringLiteral("SELECT TagTo FROM TagNI WHERE "
                                                                           "OldCodiceCee = 'NonDistribuibile'")).value(0);
    ASSERT_FALSE(cNonDistribuibile.isEmpty());
    Importa(Fatto(cNonDistribuibile, "c2", "250.5") + Fatto(cNonDistribuibile, "c20", "100"));
    // Two periods give a single row under schedule 63 holding the current amount, 250.5.
    EXPECT_EQ(Tabella("SELECT CodTagTo, NumeroScheda, Importo / 10000.0 FROM NIEccezioni"), QStringList{t + "|63|250.5"});
    // A text value "n.d." for the same tag is refused, and the message names the reserve tag.
    EXPECT_TRUE(Rifiuto(Leggi(IstanzaManuale(Fatto(cNonDistribuibile, "c20", "100") + FattoTesto(cNonDistribuibile, "c2", "n.d.")))).contains(t));
}
