// The automatic notes values rebuilt by the generation: the totals of the notes tables, the
// equity movements matrix, the rows typed by the user left alone, the duplicates reported, and
// the whole rebuild undone when the assembly fails; an ordinary year of equity movements
// squares with the signs of the taxonomy's elements.
#include "supporto_note.h"

#include "xbrl/GeneraIstanza.h"
#include "xbrl/ValoriAutomatici.h"

#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "notes/schedules/SchedaMovimenti.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

using namespace qv;
using namespace qvtest;

namespace {
class ValoriAutomatici : public NoteEsercizio {};
} // namespace


TEST_F(ValoriAutomatici, TotaliDelleTabelleDellaNota)
{
    Bilancio(QStringLiteral("PA.D.b"), 900);
    Bilancio(QStringLiteral("AT.C.II.a"), 120);
    for (const char* c : {"PA.A.I", "PA.A.II", "PA.A.VIII"})
        Bilancio(QLatin1String(c), 100);
    Bilancio(QStringLiteral("PA.A.IX"), 5000);

    Nota(QStringLiteral("CreditiUno"), 21, 100);
    Nota(QStringLiteral("CreditiDue"), 21, 50);
    Nota(QStringLiteral("QualunqueTag"), 22, 7);
    Nota(QStringLiteral("CostoStorico"), 50, 1000, 800);
    Nota(QStringLiteral("FondoCostoResiduo"), 50, 5, 5);
    Nota(QStringLiteral("RivalutazioniStoriche"), 50, 20, 10);
    Nota(QStringLiteral("VariazioniEsercizioRivalutazioniEffettuateEsercizio"), 50, 30, 0);
    Nota(QStringLiteral("CostoPartecipazioniImprese"), 52, 400, 300);
    Nota(QStringLiteral("CostoPartecipazioniImprese"), 152, 9999, 9999);   // abridged: never summed
    Nota(QStringLiteral("PatrimonioNettoIncrementiRiservaStraordinaria"), 61, 40, 4);
    Nota(QStringLiteral("UtilePerditaEsercizioIncrementi"), 61, 5, 0);
    Nota(QStringLiteral("CapitaleIncrementi"), 60, 100, 1);
    Nota(QStringLiteral("QuotaDisponibileRiserva"), 63, 300, 0);
    Nota(QStringLiteral("QuotaDisponibileCapitale"), 62, 200, 0);
    Nota(QStringLiteral("QuotaDisponibileUtilePerditaEsercizio"), 62, 77, 0);
    Nota(QStringLiteral("ImportoUtiliPortatiNuovo"), 62, 11, 22);
    Esegui(QStringLiteral("INSERT INTO NIEccezioni (NumeroScheda, Importo) VALUES (62, 4000000), (63, 3000000), (64, 990000)"));
    Nota(QStringLiteral("AccantonamentoEsercizioFondoRischi"), 64, 60, 30);
    Nota(QStringLiteral("DebitiAssistitiGaranzieRealiMutui"), 67, 80, 70);
    // A typed row of a tag the generation computes.
    Nota(QStringLiteral("TotaleDebitiQuotaScadenteOltreEsercizio"), 23, 77, 66);
    const QStringList tipizzate = Tipizzate();

    CalcolaTotaliAutomatici();

    EXPECT_EQ(Automatiche().size(), 72);
    const struct {
        const char *cTag, *cAtteso;
    } casi[] = {
        {"TotaleCreditiImmobilizzatiQuotaScadenteOltre5Anni", "821|150|<null>"},
        {"TotaleCreditiIscrittiAttivoCircolanteQuotaScadenteOltre5Anni", "822|7|<null>"},
        // The typed row of schedule 23 counts; the due-date split is computed after it.
        {"TotaleDebitiCuiDurataSuperiore5Anni", "823|77|<null>"},
        {"TotaleDebitiQuotaScadenteOltreEsercizio", "0|900|<null>"},
        {"TotaleCreditiIscrittiAttivoCircolanteQuotaScadenteEntroEsercizio", "0|120|<null>"},
        // A line missing from the balance counts as zero.
        {"TotaleCreditiImmobilizzatiQuotaScadenteEntroEsercizio", "0|0|<null>"},
        {"CostoTotaleImmobilizzazioniImmateriali", "850|1005|805"},
        {"RivalutazioniTotaleImmobilizzazioniImmateriali", "850|20|10"},
        {"VariazioniEsercizioRivalutazioniEffettuateEsercizioTotaleImmobilizzazioniImmateriali", "850|30|0"},
        {"CostoTotaleImmobilizzazioniMateriali", "851|0|0"},
        {"CostoTotalePartecipazioni", "852|400|300"},
        {"TotaleVariazioniTotalePartecipazioni", "852|0|0"},
        {"PatrimonioNettoIncrementiTotaleAltreRiserve", "861|40|4"},
        {"PatrimonioNettoTotaleAltreRiserveAttribuzioneDividendi", "861|0|0"},
        {"ImportoUtiliPortatiNuovo", "62|100|0"},
        {"ImportoTotale", "862|300|0"},
        {"PatrimonioNettoIncrementiTotalePatrimonioNetto", "860|145|5"},
        {"PatrimonioNettoTotalePatrimonioNettoAltreDestinazioni", "860|0|0"},
        {"QuotaDisponibileTotaleAltreRiserve", "863|300|0"},
        {"QuotaDisponibileTotale", "862|500|0"},
        {"QuotaDisponibileQuotaNonDistribuibile", "862|700|0"},
        {"QuotaDisponibileResiduaQuotaDistribuibile", "862|-200|0"},
        {"AccantonamentoEsercizioTotaleFondiRischiOneri", "864|60|30"},
        {"TotaleDebitiAssistitiGaranzieRealiTotaleDebiti", "867|80|70"},
        {"DebitiAssistitiIpotecheTotaleDebiti", "867|0|0"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Automatica(QLatin1String(c.cTag)), QLatin1String(c.cAtteso)) << c.cTag;
    // Typed rows, the one of a computed tag included, stay as they were.
    EXPECT_EQ(Tipizzate(), tipizzate);
}

// A total whose schedule holds no row of it gives way to the value stored for its tag (an
// imported instance's totals come without their rows); a row of the schedule brings the
// computed total back. Every kind of total the schedules give, the holdings' included.
TEST_F(ValoriAutomatici, UnTotaleSenzaRigheLasciaIlValoreImportato)
{
    const struct {
        const char *cTotale;
        int nTotale;
        const char* cRiga;
        int nScheda;
    } casi[] = {
        {"TotaleCreditiImmobilizzatiQuotaScadenteOltre5Anni", 821, "CreditiUno", 21},
        {"AmmortamentiFondoAmmortamentoTotaleImmobilizzazioniImmateriali", 850, "AmmortamentiFondoAmmortamentoAvviamento", 50},
        {"AmmortamentiFondoAmmortamentoTotaleImmobilizzazioniMateriali", 851, "AmmortamentiFondoAmmortamentoTerreniFabbricati", 51},
        {"CostoTotalePartecipazioni", 852, "CostoPartecipazioniImpreseControllate", 52},
        {"PatrimonioNettoIncrementiTotaleAltreRiserve", 861, "PatrimonioNettoIncrementiRiservaStraordinaria", 61},
        {"AccantonamentoEsercizioTotaleFondiRischiOneri", 864, "AccantonamentoEsercizioFondoRischi", 64},
        {"TotaleDebitiAssistitiGaranzieRealiTotaleDebiti", 867, "DebitiAssistitiGaranzieRealiMutui", 67},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cTotale);
        Esegui(QStringLiteral("DELETE FROM NIUfficiale"));
        Nota(QLatin1String(c.cTotale), c.nTotale, 41000, 35000);
        CalcolaValoriAutomatici();
        EXPECT_EQ(Automatica(QLatin1String(c.cTotale)), QString());
        EXPECT_EQ(Automatiche().size(), 71);

        Nota(QLatin1String(c.cRiga), c.nScheda, 5, 4);
        CalcolaValoriAutomatici();
        EXPECT_EQ(Automatica(QLatin1String(c.cTotale)),
                  QStringLiteral("%1|5|%2").arg(c.nTotale).arg(c.nTotale == 821 ? QStringLiteral("<null>") : QStringLiteral("4")));
    }
}

// The tags of the rows compare as their column does: a typed row gives way to the automatic
// row of its tag whatever the case, while the names the totals look for in the tags are
// matched as written; a row without a tag counts in its schedule's total.
TEST_F(ValoriAutomatici, TagConfrontatiComeNellArchivio)
{
    Bilancio(QStringLiteral("PA.D.b"), 900);
    Nota(QStringLiteral("totaledebitiquotascadenteoltreesercizio"), 23, 77, 66);
    Esegui(QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES (NULL, 21, 50000)"));
    Nota(QStringLiteral("costostorico"), 50, 1000, 800);
    Nota(QStringLiteral("CostoStorico"), 50, 3, 2);

    CalcolaTotaliAutomatici();
    EXPECT_EQ(Automatica(QStringLiteral("TotaleDebitiCuiDurataSuperiore5Anni")), QStringLiteral("823|77|<null>"));
    EXPECT_EQ(Automatica(QStringLiteral("TotaleDebitiQuotaScadenteOltreEsercizio")), QStringLiteral("0|900|<null>"));
    EXPECT_EQ(Automatica(QStringLiteral("TotaleCreditiImmobilizzatiQuotaScadenteOltre5Anni")), QStringLiteral("821|5|<null>"));
    EXPECT_EQ(Automatica(QStringLiteral("CostoTotaleImmobilizzazioniImmateriali")), QStringLiteral("850|3|2"));

    // Computed again with the automatic rows in place: the typed row of the split now gives way.
    CalcolaTotaliAutomatici();
    EXPECT_EQ(Automatica(QStringLiteral("TotaleDebitiCuiDurataSuperiore5Anni")), QStringLiteral("823|0|<null>"));
    EXPECT_EQ(Automatiche().size(), 72);
}

TEST_F(ValoriAutomatici, MatriceDelPatrimonioNetto)
{
    for (const char* c : {"PA.A.I", "PA.A.II", "PA.A.III", "PA.A.IV", "PA.A.V", "PA.A.VIII", "PA.A.VII"}) {
        const QString l = QLatin1String(c).mid(5);
        Catalogo(QLatin1String(c), QStringLiteral("PatrimonioNetto%1AttribuzioneDividendi").arg(l));
        Catalogo(QLatin1String(c), QStringLiteral("PatrimonioNetto%1Incrementi").arg(l));
        if (l != u"IV")
            Catalogo(QLatin1String(c), QStringLiteral("PatrimonioNetto%1Decrementi").arg(l));
    }
    Bilancio(QStringLiteral("PA.A.I"), 1500, 1000);    // increase of 500
    Bilancio(QStringLiteral("PA.A.III"), 1000, 1500);  // decrease of 500
    Bilancio(QStringLiteral("PA.A.II"), 900, 100);     // a dividend entered: left alone
    Nota(QStringLiteral("PatrimonioNettoIIAttribuzioneDividendi"), 60, 10);
    Bilancio(QStringLiteral("PA.A.IV"), 10, 20);       // no decreases tag
    Bilancio(QStringLiteral("PA.A.V"), 70, 70);        // unchanged
    Bilancio(QStringLiteral("PA.A.VIII"), 30, 0);      // profits carried forward: schedule 61
    Bilancio(QStringLiteral("PA.A.VII"), 50, 0);       // the other reserves line itself: never
    // A typed row of the target tag at zero: kept, the automatic row stands beside it.
    Nota(QStringLiteral("PatrimonioNettoIIIDecrementi"), 60, 0, 8);
    const QStringList tipizzate = Tipizzate();

    CalcolaMatricePatrimonioNetto();

    EXPECT_EQ(Automatiche(), (QStringList{"PatrimonioNettoIIncrementi|60|500|<null>", "PatrimonioNettoIIIDecrementi|60|500|<null>",
                                          "PatrimonioNettoVIIIIncrementi|61|30|<null>"}));
    EXPECT_EQ(Tipizzate(), tipizzate);
    EXPECT_EQ(RigheDb(QStringLiteral("dbEsercizio"),
                      QStringLiteral("SELECT Conferma FROM NIConferma WHERE TagTo = 'AnalisiVariazioniVociPatrimonioNettoProspetto'")),
              QStringList{"1"});
}

TEST_F(ValoriAutomatici, RicalcoloRipetutoStabile)
{
    Bilancio(QStringLiteral("PA.A.I"), 1500, 1000);
    Catalogo(QStringLiteral("PA.A.I"), QStringLiteral("PatrimonioNettoIIncrementi"));
    Bilancio(QStringLiteral("PA.A.VIII"), 40);
    Nota(QStringLiteral("ImportoUtiliPortatiNuovo"), 62, 11, 22);
    Nota(QStringLiteral("AccantonamentoEsercizioL'apostrofo"), 64, 3);
    // A stale automatic row of an earlier generation goes.
    Nota(QStringLiteral("Vecchio"), 0, 1, QVariant(), true);
    const QStringList tipizzate = Tipizzate();

    CalcolaValoriAutomatici();
    const QStringList prima = Automatiche();
    CalcolaValoriAutomatici();
    EXPECT_EQ(Automatiche(), prima);
    EXPECT_EQ(Automatica(QStringLiteral("Vecchio")), QString());
    EXPECT_EQ(Automatica(QStringLiteral("AccantonamentoEsercizioTotaleFondiRischiOneri")), QStringLiteral("864|3|0"));
    EXPECT_EQ(Tipizzate(), tipizzate);
}

TEST_F(ValoriAutomatici, GenerazioneFallitaLasciaIlDatabaseComePrima)
{
    Bilancio(QStringLiteral("PA.A.I"), 1500, 1000);
    Catalogo(QStringLiteral("PA.A.I"), QStringLiteral("PatrimonioNettoIIncrementi"));
    Nota(QStringLiteral("CostoStorico"), 50, 1000, 800);
    Nota(QStringLiteral("Vecchio"), 0, 1, QVariant(), true);
    // The non-distributable quota cannot be read: the rebuild fails halfway.
    Esegui(QStringLiteral("DROP TABLE NIEccezioni"));
    const QStringList prima = Dump();

    EXPECT_THROW(GeneraIstanzaXbrl(ParametriProva(false, false)), std::exception);
    EXPECT_EQ(Dump(), prima);

    // Once it can complete, the rows are kept and the instance is the same every time.
    Esegui(QStringLiteral("CREATE TABLE NIEccezioni (ID INTEGER PRIMARY KEY AUTOINCREMENT, CodTagTo TEXT(250), NumeroScheda LONG, Importo CURRENCY)"));
    const QString cTesto = GeneraIstanzaXbrl(ParametriProva(false, false));
    const QStringList righe = Automatiche();
    EXPECT_EQ(righe.size(), 73);
    EXPECT_EQ(Automatica(QStringLiteral("PatrimonioNettoIIncrementi")), QStringLiteral("60|500|<null>"));
    EXPECT_EQ(GeneraIstanzaXbrl(ParametriProva(false, false)), cTesto);
    EXPECT_EQ(Automatiche(), righe);
}

TEST_F(ValoriAutomatici, UnRicalcoloCheNonCambiaNullaNonRiscriveLArchivio)
{
    Bilancio(QStringLiteral("PA.A.I"), 1500, 1000);
    Catalogo(QStringLiteral("PA.A.I"), QStringLiteral("PatrimonioNettoIIncrementi"));
    const QString cTesto = GeneraIstanzaXbrl(ParametriProva(false, false));
    const QString cId = QStringLiteral("SELECT group_concat(ID) FROM NIUfficiale WHERE Automatico <> 0");
    const QStringList id = RigheDb(QStringLiteral("dbEsercizio"), cId);
    const QStringList dump = Dump();

    // The same values again: the rows stored are left as they are (a rewrite gives new Ids).
    EXPECT_EQ(GeneraIstanzaXbrl(ParametriProva(false, false)), cTesto);
    EXPECT_EQ(RigheDb(QStringLiteral("dbEsercizio"), cId), id);
    EXPECT_EQ(Dump(), dump);

    // A changed balance changes an automatic value: the new rows are kept.
    Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 17000000 WHERE codPianoContiCee = 'PA.A.I'"));
    const QString cNuovo = GeneraIstanzaXbrl(ParametriProva(false, false));
    EXPECT_NE(cNuovo, cTesto);
    EXPECT_EQ(Automatica(QStringLiteral("PatrimonioNettoIIncrementi")), QStringLiteral("60|700|<null>"));
    EXPECT_NE(RigheDb(QStringLiteral("dbEsercizio"), cId), id);
    // So is a change of what an automatic row holds beside its amounts.
    Esegui(QStringLiteral("UPDATE NIUfficiale SET NumeroScheda = 99 WHERE Automatico <> 0 AND CodTagTo = 'PatrimonioNettoIIncrementi'"));
    EXPECT_EQ(GeneraIstanzaXbrl(ParametriProva(false, false)), cNuovo);
    EXPECT_EQ(Automatica(QStringLiteral("PatrimonioNettoIIncrementi")), QStringLiteral("60|700|<null>"));
}

// A generation that finds nothing written to the year's file since the last rebuild takes the
// values stored; a write by another connection, or a rebuild undone with a caller's transaction,
// makes the next one rebuild them.
TEST_F(ValoriAutomatici, IlRicalcoloSegueOgniScritturaDellArchivio)
{
    Bilancio(QStringLiteral("PA.A.I"), 1500, 1000);
    Catalogo(QStringLiteral("PA.A.I"), QStringLiteral("PatrimonioNettoIIncrementi"));
    const ParametriIstanza p = ParametriProva(false, false);
    const auto incremento = [] { return Automatica(QStringLiteral("PatrimonioNettoIIncrementi")); };
    GeneraIstanzaXbrl(p);
    EXPECT_EQ(incremento(), QStringLiteral("60|500|<null>"));

    // Another connection on the same file.
    sqlite3* altra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(qPrintable(FileDatabase(QStringLiteral("dbEsercizio"))), &altra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(altra, "UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 16000000 WHERE codPianoContiCee = 'PA.A.I'",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(altra);
    GeneraIstanzaXbrl(p);
    EXPECT_EQ(incremento(), QStringLiteral("60|600|<null>"));

    // A change, then a generation inside a transaction the caller undoes: the change stands, the
    // rebuild made for it does not, and the next generation makes it again.
    Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 17000000 WHERE codPianoContiCee = 'PA.A.I'"));
    {
        Transazione t(QStringLiteral("dbEsercizio"));
        GeneraIstanzaXbrl(p);
        EXPECT_EQ(incremento(), QStringLiteral("60|700|<null>"));
    }
    EXPECT_EQ(incremento(), QStringLiteral("60|600|<null>"));
    GeneraIstanzaXbrl(p);
    EXPECT_EQ(incremento(), QStringLiteral("60|700|<null>"));
}

TEST_F(ValoriAutomatici, VariazioniDelleVociDiBilancio)
{
    Bilancio(QStringLiteral("AT.C.I"), 800, 1000);
    Catalogo(QStringLiteral("AT.C.I"), QStringLiteral("RimanenzeVariazioniEsercizioMaterie"));
    Catalogo(QStringLiteral("AT.C.I"), QStringLiteral("RimanenzeValoreInizioEsercizio"));
    Catalogo(QStringLiteral("AT.C.I"), QStringLiteral("RimanenzeVariazioniEsercizioProdotti"), QStringLiteral("string"));
    Bilancio(QStringLiteral("PA.E.II"), 300, 250);
    Catalogo(QStringLiteral("PA.E.II"), QStringLiteral("RateiPassiviVariazioneEsercizio"));
    // A line outside the list, whatever its tags.
    Bilancio(QStringLiteral("AT.B.I"), 50, 10);
    Catalogo(QStringLiteral("AT.B.I"), QStringLiteral("ImmaterialiVariazioniEsercizio"));
    // A special line whose only tag belongs to the abridged notes.
    Bilancio(QStringLiteral("AT.D"), 90, 10);
    Catalogo(QStringLiteral("AT.D"), QStringLiteral("RateiAttiviVariazioniEsercizio"), QStringLiteral("monetary"),
             QStringLiteral("instant"), false, true);
    // An empty previous amount gives an empty change.
    Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) VALUES ('PA.D.04', 70000, NULL)"));
    Catalogo(QStringLiteral("PA.D.04"), QStringLiteral("DebitiBancheVariazioniEsercizio"));
    // A typed row of a variation tag stays; the automatic row takes its schedule.
    Nota(QStringLiteral("RimanenzeVariazioniEsercizioMaterie"), 26, 5, 7);
    const QStringList tipizzate = Tipizzate();

    CalcolaVariazioniBilancio(QStringLiteral("dbEsercizio"), false);

    EXPECT_EQ(Testo(Automatiche()), Testo({"RimanenzeVariazioniEsercizioMaterie|26|-200|<null>",
                                           "RimanenzeVariazioneEsercizio|<null>|-200|<null>",
                                           "RateiPassiviVariazioneEsercizio|<null>|50|<null>",
                                           "RateiPassiviValoreInizioEsercizio|<null>|300|250",
                                           "DebitiBancheVariazioniEsercizio|<null>|<null>|<null>"}));
    EXPECT_EQ(Tipizzate(), tipizzate);

    // The abridged layout takes the rows marked for it, here every one.
    Esegui(QStringLiteral("DELETE FROM NIUfficiale WHERE Automatico <> 0"));
    CalcolaVariazioniBilancio(QStringLiteral("dbEsercizio"), true);
    const QStringList abbreviato = Automatiche();
    EXPECT_EQ(abbreviato.size(), 7);
    EXPECT_EQ(Testo(abbreviato.mid(4, 2)), Testo({"RateiAttiviVariazioniEsercizio|<null>|80|<null>",
                                                  "RateiRiscontiAttiviVariazioneEsercizio|<null>|80|<null>"}));
}

TEST_F(ValoriAutomatici, UnAnnoOrdinarioDelPatrimonioQuadraConISegniDellaTassonomia)
{
    // Last year's profit of 100,000: 5,000 to the legal reserve, 40,000 paid as dividends, the
    // rest to the extraordinary reserve; this year's profit 80,000.
    const struct Voce {
        const char* cCodice;
        const char* cElemento;  // the line's part of the movement elements
        qint64 nApertura, nChiusura;
        std::array<qint64, 5> aMovimenti;  // dividends, other destinations, increases, decreases, reclassifications
    } voci[] = {
        {"PA.A.I", "Capitale", 50000, 50000, {}},
        {"PA.A.IV", "RiservaLegale", 10000, 15000, {0, 5000, 0, 0, 0}},
        {"PA.A.VII.a", "RiservaStraordinaria", 20000, 75000, {0, 55000, 0, 0, 0}},
        {"PA.A.XX", "UtilePerditaEsercizio", 100000, 80000, {40000, -60000, 80000, 0, 0}},
    };
    // Entered through the equity schedule, line by line, as the user types them; its tags come
    // from the shipped catalogue.
    ASSERT_TRUE(ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), Percorso(pProgramma)));
    const struct Chiudi {
        ~Chiudi() { ChiudiDatabase(QStringLiteral("dbTabelle")); }
    } chiudi;
    // The year's catalogue of the instance: the equity elements as shipped.
    for (const QVariantList& r : LeggiRighe(QStringLiteral("dbTabelle"),
                                            QStringLiteral("SELECT TagTo, OldCodiceCee, TipoDato, Periodo FROM _TagNI "
                                                           "WHERE TagTo LIKE 'PatrimonioNetto%' AND Type = 'arc'")))
        Catalogo(r.value(1).toString(), r.value(0).toString(), r.value(2).toString(), r.value(3).toString());
    for (const Voce& v : voci) {
        Bilancio(QLatin1String(v.cCodice), v.nChiusura, v.nApertura);
        MotoreMovimenti m(TipoMovimenti::Patrimonio, 60, QString());
        m.Carica(long(RigheDb(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ID FROM OriginePatrimonio WHERE CodiceCee = '%1'")
                                                                  .arg(QLatin1String(v.cCodice)))
                          .value(0)
                          .toLongLong()));
        for (int i = 0; i < 5; ++i) {
            ASSERT_FALSE(m.TagSlot(i).isEmpty()) << v.cCodice << ' ' << i;
            m.ImpostaValore(i, Importo::DaUnita(v.aMovimenti[size_t(i)]));
        }
        EXPECT_FALSE(m.Verifica().Avviso()) << v.cCodice;
        m.Salva();
    }

    const QString cIstanza = GeneraIstanzaXbrl(ParametriProva(false, false));
    // The value of the first fact of an element; 0 when the instance has none.
    const auto fatto = [&cIstanza](const QString& cNome) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<itcc-ci:%1 [^>]*>([^<]*)<").arg(cNome)).match(cIstanza);
        return m.hasMatch() ? m.captured(1).toLongLong() : 0;
    };
    // The sign the taxonomy gives each movement: its balance (credit adds to equity).
    QFile xsd(QStringLiteral(QV_FIXTURES "/../../resources/taxonomy/2018-11-04/itcc-ci-2018-11-04.xsd"));
    ASSERT_TRUE(xsd.open(QIODevice::ReadOnly));
    const QString cSchema = QString::fromUtf8(xsd.readAll());
    const auto segno = [&cSchema](const QString& cNome) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(" name=\"%1\"[^>]* xbrli:balance=\"(\\w+)\"").arg(cNome)).match(cSchema);
        EXPECT_TRUE(m.hasMatch()) << cNome.toStdString();
        return m.captured(1) == u"debit" ? -1 : 1;
    };
    const auto movimenti = [](const QString& x) {
        return QStringList{QStringLiteral("PatrimonioNetto") + x + QStringLiteral("AttribuzioneDividendi"),
                           QStringLiteral("PatrimonioNetto") + x + QStringLiteral("AltreDestinazioni"),
                           QStringLiteral("PatrimonioNettoIncrementi") + x, QStringLiteral("PatrimonioNettoDecrementi") + x,
                           QStringLiteral("PatrimonioNettoRiclassifiche") + x};
    };
    qint64 nApertura = 0, nChiusura = 0;
    for (const Voce& v : voci) {
        nApertura += v.nApertura;
        nChiusura += v.nChiusura;
        const QStringList nomi = movimenti(QLatin1String(v.cElemento));
        qint64 n = v.nApertura;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(fatto(nomi[i]), v.aMovimenti[size_t(i)]) << nomi[i].toStdString();
            n += segno(nomi[i]) * fatto(nomi[i]);
        }
        EXPECT_EQ(n, v.nChiusura) << v.cCodice;
    }
    // The totals the generation computes square the same way.
    qint64 n = nApertura;
    for (const QString& c : movimenti(QStringLiteral("TotalePatrimonioNetto")))
        n += segno(c) * fatto(c);
    EXPECT_EQ(n, nChiusura);
    EXPECT_EQ(fatto(QStringLiteral("PatrimonioNettoTotalePatrimonioNettoAltreDestinazioni")), 0);
    EXPECT_EQ(fatto(QStringLiteral("PatrimonioNettoTotaleAltreRiserveAltreDestinazioni")), 55000);
}
