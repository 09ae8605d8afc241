// The kernel the schedules stand on: binding catalogue tags to slots by pieces of their names,
// and the notes values read from and written into the user's row of each tag.
#include "common/StampaTesti.h"
#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "notes/schedules/LegameTag.h"
#include "notes/schedules/ValoriNote.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Slot tags as "slot=tag" for the bound slots.
QString Legati(const QStringList& aTag)
{
    // Lega returns one entry per slot, empty where no rule bound a tag; those are skipped, so
    // {"A", "", "C"} prints "0=A 2=C" and nothing bound prints an empty string.
    QStringList r;
    for (int i = 0; i < aTag.size(); ++i)
        if (!aTag[i].isEmpty())
            r << QString::number(i) + u'=' + aTag[i];
    return r.join(u' ');
}

// One binding case: a label shown on failure, the binding, the catalogue tags fed to it in order,
// and the expected Legati text.
struct CasoLegame {
    const char* nome;
    LegameTag legame;
    QStringList tag;
    const char* atteso;
};

TEST(LegameTag, RulesBindTagsToSlotsByPiecesOfTheirNames)
{
    // The template's five slots: four inputs and the total.
    const LegameTag modello{5, {}, {}, {{{0}, {"controllate"}}, {{1}, {"collegate"}}, {{2}, {"controllanti"}},
                                        {{3}, {"altri"}}, {{4}, {"totale"}}}};
    // Two columns chosen by a key, a total needing two pieces, one tag filling a pair of slots.
    const LegameTag colonne{6, {}, QStringLiteral("ultimoesercizio"),
                            {{{0}, {"crediti"}, {}, {3}}, {{1}, {"patrimonionetto", "totale"}, {}, {4}},
                             {{2, 5}, {"garanzie"}, {}, {}}}};
    // The second field is a piece every tag must hold before any rule is tried:
    // "EsercizioAmmontare" alone binds nothing, while "PerditeFiscaliEsercizioAmmontare" passes it
    // and fills both slots of the first rule.
    const LegameTag coppie{4, {"perditefiscali"}, {}, {{{0, 1}, {"esercizioammontare"}}, {{2, 3}, {"totale"}}}};
    // Slot 0 needs both pieces; slot 1 needs "corsoacconti" and refuses "immateriali" through its
    // third field, so ImmaterialiCorsoAcconti lands only in 0, and MaterialiCorsoAcconti, which
    // does not contain "immateriali", lands only in 1.
    const LegameTag esclusi{3, {}, {}, {{{0}, {"corsoacconti", "immateriali"}}, {{1}, {"corsoacconti"}, {"immateriali"}}}};
    // An empty piece list passes every tag, so each tag overwrites slot 0 and the last one, "Due",
    // stays.
    const LegameTag senzaTest{1, {}, {}, {{{0}, {}}}};
    // A fixed tag whenever any tag passes; a rule that waits for a slot filled by an earlier rule.
    const LegameTag fisso{2, {}, {}, {{{0}, {"costo"}}, {{1}, {}, {}, {}, QStringLiteral("AltreVariazioniFisse")}}};
    // The sixth field, 0, lets the second rule bind only while slot 0 is empty. Trace for
    // RivalutazioniX, RivalutazioniEffettuateY, RivalutazioniZ: X passes only the second rule and
    // fills 1, Y fills 0, and Z finds slot 0 filled, so slot 1 keeps X.
    const LegameTag attesa{2, {}, {}, {{{0}, {"rivalutazionieffettuate"}}, {{1}, {"rivalutazioni"}, {}, {}, {}, 0}}};
    // In colonne a rule's fourth field lists the slots used when the tag lacks the key
    // "ultimoesercizio": CreditiPrecedente goes to 3 instead of 0, and the garanzie rule, having
    // none, binds nothing without the key.
    const CasoLegame casi[] = {
        {"each test on its own", modello, {"CreditiControllate", "CreditiAltri", "CreditiTotale"}, "0=CreditiControllate 3=CreditiAltri 4=CreditiTotale"},
        {"a tag fills every slot whose test it passes", modello, {"TotaleControllate"}, "0=TotaleControllate 4=TotaleControllate"},
        {"a later row replaces an earlier one", modello, {"AControllate", "BControllate"}, "0=BControllate"},
        {"the tag is kept as the catalogue spells it, the test ignores case", modello, {"CREDITIALTRI"}, "3=CREDITIALTRI"},
        {"no tag: nothing bound", modello, {}, ""},
        {"the key chooses the first column", colonne, {"CreditiUltimoEsercizio"}, "0=CreditiUltimoEsercizio"},
        {"without the key the other column", colonne, {"CreditiPrecedente"}, "3=CreditiPrecedente"},
        {"all pieces needed", colonne, {"PatrimonioNettoPrecedente", "TotalePatrimonioNettoPrecedente"}, "4=TotalePatrimonioNettoPrecedente"},
        {"a column may be empty for a rule", colonne, {"GaranziePrecedente"}, ""},
        {"paired slots share one tag", colonne, {"GaranzieUltimoEsercizio"}, "2=GaranzieUltimoEsercizio 5=GaranzieUltimoEsercizio"},
        {"a required piece filters every rule", coppie, {"EsercizioAmmontare", "PerditeFiscaliEsercizioAmmontare"},
         "0=PerditeFiscaliEsercizioAmmontare 1=PerditeFiscaliEsercizioAmmontare"},
        {"none-of tests exclude", esclusi, {"MaterialiCorsoAcconti", "ImmaterialiCorsoAcconti"}, "0=ImmaterialiCorsoAcconti 1=MaterialiCorsoAcconti"},
        {"a rule without tests takes any tag", senzaTest, {"Uno", "Due"}, "0=Due"},
        {"a fixed tag stands for whatever tag passed", fisso, {"CostoX"}, "0=CostoX 1=AltreVariazioniFisse"},
        {"no tag: no fixed tag either", fisso, {}, ""},
        {"the waiting rule binds while the slot is empty", attesa, {"RivalutazioniX"}, "1=RivalutazioniX"},
        {"an earlier rule's tag keeps the waiting one out", attesa, {"RivalutazioniEffettuateX", "RivalutazioniX"},
         "0=RivalutazioniEffettuateX"},
        {"a tag bound before the slot was filled stays", attesa, {"RivalutazioniX", "RivalutazioniEffettuateY", "RivalutazioniZ"},
         "0=RivalutazioniEffettuateY 1=RivalutazioniX"},
    };
    // Lega is called on a const binding, so one binding table serves several cases without
    // carrying bound slots from one to the next.
    for (const CasoLegame& c : casi)
        EXPECT_EQ(Legati(c.legame.Lega(c.tag)), QString::fromUtf8(c.atteso)) << c.nome;
}

// Each test gets a fresh Anno.mdb holding the notes table NIUfficiale and a four-row _TagNI
// catalogue, opened under the name db.
class ValoriNote : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tag columns use COLLATE NOCASE, which lets 'a' and 'A' name one tag below; catalogue
        // IDs go in as 3, 1, 2 so that Uno coming before Tre shows the reader orders by ID, not by
        // insertion.
        qvtest::CreaFile(cartella.File("Anno.mdb"),
                 "CREATE TABLE NIUfficiale (ID INTEGER PRIMARY KEY AUTOINCREMENT, CodTagTo TEXT(255) COLLATE NOCASE,"
                 " Importo CURRENCY, ImportoPrec CURRENCY, Stringa MEMO, NumeroScheda LONG, Automatico YESNO, FlagOstrel YESNO);"
                 "CREATE TABLE _TagNI (ID INTEGER PRIMARY KEY AUTOINCREMENT, TagTo TEXT(255) COLLATE NOCASE,"
                 " OldCodiceCee TEXT(50) COLLATE NOCASE);"
                 "INSERT INTO _TagNI (ID, TagTo, OldCodiceCee) VALUES (3, 'Tre', 'X'), (1, 'Uno', 'X'), (2, 'Due', 'Y'),"
                 " (4, 'Quattro', 'O''Brien');");
        ASSERT_TRUE(ApriDatabase(-1, QStringLiteral("Anno"), db, cartella.Percorso()));
    }
    void TearDown() override { qvtest::ChiudiArchivi(); }

    void Esegui(const char* cSql) { EseguiSQL(db, QString::fromUtf8(cSql)); }
    // Each row as "ID tag nSchedule amount previous 'text'", plus " auto" for generated rows, with
    // a NULL Automatico read as 0. Amounts are stored in ten-thousandths, so a stored 10000 prints
    // 1,00 and 90000 prints 9,00.
    QStringList Righe()
    {
        QStringList r;
        for (const QVariantList& v : LeggiRighe(db, QStringLiteral("SELECT ID, CodTagTo, NumeroScheda, Importo, ImportoPrec, "
                                                                   "Stringa, ifnull(Automatico, 0) FROM NIUfficiale ORDER BY ID")))
            r << QStringLiteral("%1 %2 n%3 %4 %5 '%6'%7")
                     .arg(v[0].toString(), v[1].toString(), v[2].toString(), Importo::DaVariant(v[3]).Formato(2, false),
                          Importo::DaVariant(v[4]).Formato(2, false), v[5].toString(), v[6].toInt() ? QStringLiteral(" auto") : QString());
        return r;
    }

    qvtest::CartellaProva cartella;
    const QString db = QStringLiteral("dbProvaValori");
};

TEST_F(ValoriNote, TheCatalogueIsReadInItsOrderWithTheCodeBound)
{
    // TagDelCodice matches OldCodiceCee without regard to case, so "x" finds both 'X' rows, and
    // returns TagTo in ID order: Uno (1) before Tre (3).
    EXPECT_EQ(TagDelCodice(QStringLiteral("x"), db), (QStringList{"Uno", "Tre"}));
    // A quote in a code is a value like any other.
    EXPECT_EQ(TagDelCodice(QStringLiteral("O'Brien"), db), QStringList{"Quattro"});
    EXPECT_EQ(TagDiNome(QStringLiteral("Due"), db), QStringList{"Due"});
    EXPECT_TRUE(TagDiNome(QStringLiteral("Nessuno"), db).isEmpty());
}

TEST_F(ValoriNote, TheUserRowOfATagIsItsFirstOneNotComputedByTheGeneration)
{
    // Row 5 is generated; rows 7 and 6 are user rows, and 6 is spelled 'a', which NOCASE treats as
    // the same tag.
    Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, ImportoPrec, Stringa, NumeroScheda, Automatico) VALUES"
           " (5, 'A', 10000, 0, NULL, 50, 1), (7, 'A', 20000, 30000, 'x', 51, 0), (6, 'a', 40000, 0, NULL, 52, 0)");
    // The user row is the lowest non-generated ID, 6: row 7 was inserted earlier and row 5 has a
    // lower ID, but 5 is generated.
    EXPECT_EQ(RigaUtenteNI(db, QStringLiteral("A")), 6);
    // Row 6 stores 40000, read back as 4 units; its NULL Stringa then reads as an empty string,
    // not as a missing value.
    EXPECT_EQ(LeggiValoreNI(db, QStringLiteral("A"), ColonnaNI::Importo)->value<Importo>(), Importo::DaUnita(4));
    EXPECT_EQ(LeggiValoreNI(db, QStringLiteral("A"), ColonnaNI::Stringa)->toString(), QString());
    EXPECT_FALSE(LeggiValoreNI(db, QStringLiteral("B"), ColonnaNI::Importo).has_value());
    // CondizioneRigaUtenteNI is an SQL condition over the alias n; among rows 5, 6 and 7 only 6
    // passes, leaving out both the second user row and the generated one.
    const QList<QVariantList> r =
        LeggiRighe(db, QStringLiteral("SELECT n.ID FROM NIUfficiale n WHERE ") + CondizioneRigaUtenteNI() + QStringLiteral(" ORDER BY n.ID"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toInt(), 6);
    // The whole row at once; a slot without a tag never reads a row stored without one.
    Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, ImportoPrec, NumeroScheda) VALUES (8, '', 50000, 60000, 51)");
    // ID, both amounts and the text all come from that same row 6; the untagged row 8 does not
    // change it.
    const std::optional<RigaNI> a = LeggiRigaNI(db, QStringLiteral("A"));
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(QStringLiteral("%1 %2 %3 '%4'").arg(a->nId).arg(a->importo.Formato(2, false), a->importoPrec.Formato(2, false), a->cStringa),
              QStringLiteral("6 4,00 0,00 ''"));
    EXPECT_FALSE(LeggiRigaNI(db, QString()).has_value());
    EXPECT_FALSE(LeggiValoreNI(db, QString(), ColonnaNI::Importo).has_value());
    // A tag the generation alone has written shows its first computed row, which stays no user's.
    Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, ImportoPrec, NumeroScheda, Automatico) VALUES"
           " (10, 'D', 70000, 80000, 60, 1), (9, 'D', 10000, 0, 61, 1)");
    // Rows 10 and 9 are both generated, so the lower ID, 9, is read: its 10000 gives 1 unit, not
    // row 10's 70000.
    EXPECT_EQ(LeggiRigaNI(db, QStringLiteral("D"))->nId, 9);
    EXPECT_EQ(LeggiValoreNI(db, QStringLiteral("D"), ColonnaNI::Importo)->value<Importo>(), Importo::DaUnita(1));
    EXPECT_FALSE(RigaUtenteNI(db, QStringLiteral("D")).has_value());
}

TEST_F(ValoriNote, WritingUpdatesTheUserRowWhateverItsScheduleOrAddsOne)
{
    // C has only the generation's row: it takes the value and becomes the user's, no second row.
    Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, ImportoPrec, Stringa, NumeroScheda, Automatico) VALUES"
           " (1, 'A', 10000, 90000, 'resta', 50, 0), (2, 'A', 20000, 0, NULL, 55, 0), (3, 'C', 70000, 0, NULL, 0, 1),"
           " (4, 'A', 80000, 0, NULL, 0, 1)");
    // Trace: A updates user row 1, which takes Importo 5 and schedule 97 but keeps 9,00 and
    // 'resta'; A's row 2 and generated row 4 stay as they were. B has no row, so one row 5 gets
    // both B values: the int 3 as 3 units and 275000 ten-thousandths as 27,50. C's generated row 3
    // takes the text and the schedule and loses its auto mark.
    ScriviValoriNI(db, 97,
                   {{QStringLiteral("A"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(5))},
                    {QStringLiteral("B"), ColonnaNI::ImportoPrec, QVariant::fromValue(Importo::DaDecimillesimi(275000))},
                    {QStringLiteral("B"), ColonnaNI::Importo, 3},
                    {QStringLiteral("C"), ColonnaNI::Stringa, QStringLiteral("testo")}});
    EXPECT_EQ(Righe(), (QStringList{"1 A n97 5,00 9,00 'resta'", "2 A n55 2,00 0,00 ''", "3 C n97 7,00 0,00 'testo'",
                                    "4 A n0 8,00 0,00 '' auto", "5 B n97 3,00 27,50 ''"}));
}

TEST_F(ValoriNote, ABatchOfManyValuesFindsTheSameRowsAsAFewValuesDo)
{
    // An import writes many values at once: the rows are then looked up all together, with the
    // same matches (without regard to case, the first user row, a row added by the batch).
    Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, ImportoPrec, Stringa, NumeroScheda, Automatico) VALUES"
           " (1, 'a', 10000, 90000, 'resta', 50, 0), (2, 'A', 20000, 0, NULL, 55, 0), (3, 'C', 70000, 0, NULL, 0, 1)");
    // "B" and "b" must share one new row, and "A" must find row 1, which is spelled 'a'.
    QList<ValoreNI> valori = {{QStringLiteral("A"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(5))},
                              {QStringLiteral("B"), ColonnaNI::ImportoPrec, QVariant::fromValue(Importo::DaDecimillesimi(275000))},
                              {QStringLiteral("b"), ColonnaNI::Importo, 3},
                              {QStringLiteral("C"), ColonnaNI::Stringa, QStringLiteral("testo")}};
    for (int i = 0; i < 40; ++i)
        valori.append({QStringLiteral("T%1").arg(i), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(1))});
    ScriviValoriNI(db, 97, valori);
    const QStringList r = Righe();
    EXPECT_EQ(r.mid(0, 4), (QStringList{"1 a n97 5,00 9,00 'resta'", "2 A n55 2,00 0,00 ''", "3 C n97 7,00 0,00 'testo'",
                                        "4 B n97 3,00 27,50 ''"}));
    EXPECT_EQ(r.size(), 44);
}

TEST_F(ValoriNote, EachValueMayCarryItsOwnScheduleAndTheLastOneWrittenWins)
{
    Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, ImportoPrec, Stringa, NumeroScheda, Automatico) VALUES"
           " (1, 'A', 10000, 0, NULL, 50, 0)");
    // This overload takes a schedule per value. B's row is added with 51, then B's later text
    // value sets its schedule to 0; A's row 1 takes 52 and keeps its amount of 1.
    ScriviValoriNI(db, QList<ValoreNIInScheda>{
                           {51, {QStringLiteral("B"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(2))}},
                           {52, {QStringLiteral("A"), ColonnaNI::ImportoPrec, QVariant::fromValue(Importo::DaUnita(3))}},
                           {0, {QStringLiteral("B"), ColonnaNI::Stringa, QStringLiteral("x")}}});
    EXPECT_EQ(Righe(), (QStringList{"1 A n52 1,00 3,00 ''", "2 B n0 2,00 0,00 'x'"}));
}

TEST_F(ValoriNote, ValuesOfOneRowUnderAnySpellingOfItsTagEndAsWrittenInOrder)
{
    // A few values and a batch (looked up all together) leave the same rows: the last value of
    // each column and the last schedule, rows added in the order of their first value.
    for (const int nAltri : {0, 40}) {
        Esegui("DELETE FROM NIUfficiale");
        Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, NumeroScheda) VALUES (1, 'A', 10000, 50)");
        // Trace: A gets ImportoPrec 7 at 52, then Importo 4 at 56 and 9 at 58, ending n58 9,00
        // 7,00. B and b get Importo 1, 2 and 3, then ImportoPrec 6 at 57, ending n57 3,00 6,00.
        // B's row comes before C's because B's first value comes first.
        QList<ValoreNIInScheda> valori = {
            {51, {QStringLiteral("B"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(1))}},
            {52, {QStringLiteral("A"), ColonnaNI::ImportoPrec, QVariant::fromValue(Importo::DaUnita(7))}},
            {53, {QStringLiteral("b"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(2))}},
            {54, {QStringLiteral("C"), ColonnaNI::Stringa, QStringLiteral("x")}},
            {55, {QStringLiteral("B"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(3))}},
            {56, {QStringLiteral("a"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(4))}},
            {57, {QStringLiteral("b"), ColonnaNI::ImportoPrec, QVariant::fromValue(Importo::DaUnita(6))}},
            {58, {QStringLiteral("A"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(9))}},
        };
        for (int i = 0; i < nAltri; ++i)
            valori.append({60, {QStringLiteral("T%1").arg(i), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(1))}});
        ScriviValoriNI(db, valori);
        QStringList r = Righe();   // in the order of their IDs, shown without them
        for (QString& c : r)
            c = c.section(u' ', 1);
        EXPECT_EQ(r.mid(0, 3), (QStringList{"A n58 9,00 7,00 ''", "B n57 3,00 6,00 ''", "C n54 0,00 0,00 'x'"})) << nAltri;
        EXPECT_EQ(r.size(), 3 + nAltri);
    }
}

TEST_F(ValoriNote, AFailedWriteLeavesTheDatabaseAsItWas)
{
    Esegui("INSERT INTO NIUfficiale (ID, CodTagTo, Importo, NumeroScheda) VALUES (1, 'A', 10000, 50)");
    // The trigger aborts any insert of tag Z, so the write fails on Z, a new tag, while A needs
    // only its existing row updated.
    Esegui("CREATE TRIGGER rifiuta BEFORE INSERT ON NIUfficiale WHEN NEW.CodTagTo = 'Z' BEGIN SELECT RAISE(ABORT, 'no'); END");
    const QStringList prima = Righe();
    EXPECT_THROW(ScriviValoriNI(db, 55,
                                {{QStringLiteral("A"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(9))},
                                 {QStringLiteral("Z"), ColonnaNI::Importo, QVariant::fromValue(Importo::DaUnita(1))}}),
                 ErroreDatabase);
    // The rows must match the snapshot, so A's update to 9 is undone along with the failed insert.
    EXPECT_EQ(Righe(), prima);
}

TEST(TotaliSlot, TotalsAddTheirSignedTermsInOrderAndMayBuildOnEarlierOnes)
{
    QList<QVariant> v = {QVariant::fromValue(Importo::DaUnita(1000)), qlonglong(800), QVariant::fromValue(Importo::DaUnita(-50)),
                         QVariant(), QVariant(), QVariant()};
    // Each total is a slot with (term slot, sign) pairs, worked in list order: v3 = 1000 - 800 +
    // (-50) = 150, where the plain 800 counts as units; then v5 = v3 + v4 + v0 = 150 + 0 + 1000 =
    // 1150, using the total just computed and reading the empty v4 as zero.
    CalcolaTotali({{3, {{0, 1}, {1, -1}, {2, 1}}}, {5, {{3, 1}, {4, 1}, {0, 1}}}}, v);
    EXPECT_EQ(v[3].value<Importo>(), Importo::DaUnita(150));
    EXPECT_EQ(v[5].value<Importo>(), Importo::DaUnita(1150));
    // A zero amount and an empty string hold no data; a non-empty text like "x" and a nonzero
    // number like -1 do.
    EXPECT_FALSE(ValoreConDati(QVariant::fromValue(Importo())));
    EXPECT_FALSE(ValoreConDati(QString()));
    EXPECT_TRUE(ValoreConDati(QStringLiteral("x")));
    EXPECT_TRUE(ValoreConDati(qlonglong(-1)));
}

} // namespace
