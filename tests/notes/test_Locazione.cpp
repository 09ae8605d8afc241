// The finance-lease effects grid without its window: the shipped template, totals by code with
// the special lines, the check of line C.4, one line per tag, the save.

#include "balance/supporto_stampa.h"
#include "common/StampaProva.h"

#include "core/kxRighe.h"
#include "core/mConfermaScheda.h"
#include "notes/schedules/Locazione.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace qv;
using qvtest::AnnoBilancio;

namespace {

// Fixture on the year database that AnnoBilancio prepares, with helpers that rewrite the TagLoc
// template, type current-year amounts by code and read them back.
class Locazione : public AnnoBilancio {
protected:
    // Amounts in whole units; the SQL checks below divide stored amounts by 10000 to get these
    // same units back.
    static Importo I(qint64 n) { return Importo::DaUnita(n); }
    // A small template of the equity variant: code, kind, sign, previous-year flag, tag.
    static void Modello(std::initializer_list<std::tuple<const char*, const char*, double, bool, const char*>> righe)
    {
        // Clears the template so that the loaded model holds exactly the listed lines, in list
        // order through Sequenza.
        Esegui("DELETE FROM TagLoc");
        int n = 0;
        // Every line is stored with FlagPatri 1 and FlagRisu 0, so it is loaded by Carica(241) and
        // not by the result variant; its description is "Riga" plus the code.
        for (const auto& [c, t, s, p, tag] : righe)
            Esegui("INSERT INTO TagLoc (Sequenza, Livello, Descrizione, OldCodiceCee, Tipo, TagTo, Segno, FlagPrecedente, FlagPatri, FlagRisu) "
                   "VALUES (?, 1, ?, ?, ?, ?, ?, ?, 1, 0)",
                   {++n, QStringLiteral("Riga ") + QLatin1String(c), QLatin1String(c), QLatin1String(t), QLatin1String(tag), s, p});
    }
    // Writes current-year amounts (importi[0]) by code; an unknown code fails the assertion and
    // returns from this helper only, so later codes in the list stay unset.
    static void Valori(ModelloLocazione& m, std::initializer_list<std::pair<const char*, qint64>> v)
    {
        for (const auto& [c, n] : v) {
            const int i = IndiceCodice(m.righe, QLatin1String(c));
            ASSERT_GE(i, 0) << c;
            m.righe[i].importi[0] = I(n);
        }
        // Totals and lErroreC4 are refreshed only here, once after the whole batch, so a test sees
        // them consistent with every value it passed.
        m.Ricalcola();
    }
    // For an unknown code this records a failure and returns an empty Importo instead of indexing
    // with -1.
    static Importo Di(const ModelloLocazione& m, const char* c)
    {
        const int i = IndiceCodice(m.righe, QLatin1String(c));
        EXPECT_GE(i, 0) << c;
        return i < 0 ? Importo() : m.righe[i].importi[0];
    }
};

} // namespace

// Checks the shipped template of both variants: unique codes, titles for untagged lines, tags that
// are either in the taxonomy or program-only, at most one current and one previous line per tag,
// and the lines the equity checks need.
TEST_F(Locazione, IlModelloSpeditoReggeLeRegoleDelProspetto)
{
    const QSet<QString> tassonomia = qvtest::ElementiTassonomia();
    QSet<QString> usati;
    for (int n : {SCHEDA_LOCAZIONE_PATRIMONIO, SCHEDA_LOCAZIONE_RISULTATO}) {
        SCOPED_TRACE(n);
        // Each variant's lines are the TagLoc rows selected by its own filter field, cCampoFiltro.
        const RigheModello r = LeggiRigheModello(QStringLiteral("TagLoc"), VarianteDiLocazione(n).cCampoFiltro, {});
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(r.last().Totale());
        QHash<QString, int> perTag;
        for (int i = 0; i < r.size(); ++i) {
            const RigaModello& x = r[i];
            // Finding each line at its own index means no earlier line has the same code.
            EXPECT_EQ(IndiceCodice(r, x.cCodice), i) << x.cCodice.toStdString();
            if (x.cTag.isEmpty()) {
                EXPECT_TRUE(x.Titolo()) << x.cCodice.toStdString();
                continue;
            }
            // A taxonomy element, or a line of the program's own that the instance leaves out.
            EXPECT_NE(tassonomia.contains(x.cTag), x.cTag.startsWith(QLatin1String("QvLocazione"))) << x.cTag.toStdString();
            usati.insert(x.cTag);
            // A tag shared by two lines: one holds the previous year, the other the current one.
            perTag[x.cTag] += x.lPrecedente ? 10 : 1;
        }
        for (auto it = perTag.cbegin(); it != perTag.cend(); ++it)
            EXPECT_TRUE(it.value() == 1 || it.value() == 10 || it.value() == 11) << it.key().toStdString();
        if (n == SCHEDA_LOCAZIONE_PATRIMONIO) {
            // The equity variant must have these codes, with AT and C.4 placed above F.D and F.D
            // above F.
            for (const char* c : {"AT", "C.1", "C.2", "C.3", "C.4", "F.D", "F"})
                EXPECT_GE(IndiceCodice(r, QLatin1String(c)), 0) << c;
            for (const char* c : {"AT", "C.4"})
                EXPECT_LT(IndiceCodice(r, QLatin1String(c)), IndiceCodice(r, QStringLiteral("F.D"))) << c;
            EXPECT_LT(IndiceCodice(r, QStringLiteral("F.D")), IndiceCodice(r, QStringLiteral("F")));
            // The check subtracts C.3: its line is entered as a positive reduction.
            EXPECT_EQ(r[IndiceCodice(r, QStringLiteral("C.3"))].nSegno, -1);
            EXPECT_TRUE(r[IndiceCodice(r, QStringLiteral("C.4"))].Totale());
        }
    }
    // usati gathers the tags of both variants, so each of these tags must appear in at least one
    // of them.
    for (const char* t : {"AmmontareComplessivoBeniLocazioneFinanziariaTermineEsercizio", "AmmortamentiSarebberoStatiCompetenzaEsercizio",
                          "RettificheRipreseValoreSarebberoStateCompetenzaEsercizio", "ValoreAttualeRateCanoneNonScaduteTermineEsercizio",
                          "OneriFinanziariCompetenzaEsercizioSullaBaseTassoInteresseEffettivo"})
        EXPECT_TRUE(usati.contains(QLatin1String(t))) << t;
}

TEST_F(Locazione, TotaliSpecialiEControlloC4)
{
    Modello({{"AT", "M", 1, false, ""},   {"AT.1", "", 1, false, ""},  {"AT.2", "", -1, false, ""}, {"C", "M", 1, false, ""},
             {"C.1", "", 1, false, ""},   {"C.10", "", 1, false, ""},  {"C.1.2", "T", 1, false, ""}, {"C.2", "", 1, false, ""},
             {"C.3", "", -1, false, ""},  {"C.4", "M", 1, false, ""},  {"C.4.1", "", 1, false, ""}, {"C.4.2", "", 1, false, ""},
             {"C.4.3", "", 2, false, ""}, {"C.1T", "M", -1, false, ""}, {"F.D", "M", 1, false, ""}, {"F.D.1", "", 1, false, ""},
             {"F", "M", 1, false, ""},    {"F.1", "", -1, false, ""},  {"F.9", "M", 1, false, ""}});
    ModelloLocazione m;
    m.Carica(241);
    // A title line counts with its value 0.
    Valori(m, {{"AT", 999}, {"AT.1", 500}, {"AT.2", 20}, {"C.1", 100}, {"C.10", 7}, {"C.2", 50}, {"C.3", 30},
               {"C.4.1", 40}, {"C.4.2", 60}, {"C.4.3", 10}, {"F.D.1", 1000}, {"F.1", 25}});
    // Worked numbers: AT = 500 − 20 = 480, with its typed 999 replaced; C.4 = 40 + 60 + 2 × 10 =
    // 120; C adds every line under "C." with its sign, C.10 and the C.4 items included, but not
    // the C.4 total itself; F.D comes out as AT − C.4 = 480 − 120 = 360 instead of its own line's
    // 1000; F adds F.D.1, −F.1 and that 360; F.9, a total with no lines, stays 0.
    const struct {
        const char* c;
        qint64 n;
    } attesi[] = {{"AT", 480}, {"C.4", 120}, {"C", 100 + 7 + 50 - 30 + 40 + 60 + 20}, {"F.D", 360}, {"F", 1000 - 25 + 360}, {"F.9", 0}};
    for (const auto& a : attesi)
        EXPECT_EQ(Di(m, a.c), I(a.n)) << a.c;
    EXPECT_FALSE(m.lErroreC4);   // 100 + 50 - 30 = 120
    // C.4 drops to 40 + 60 + 0 = 100 while C.1 + C.2 − C.3 stays 120, so the check fails.
    Valori(m, {{"C.4.3", 0}});
    EXPECT_TRUE(m.lErroreC4);
    Valori(m, {{"C.3", 0}, {"C.4.1", 90}, {"C.4.2", 60}});
    EXPECT_FALSE(m.lErroreC4);   // 100 + 50 - 0 = 150
    // The error text is split on CRLF, and its fifth line states the rule.
    EXPECT_EQ(MessaggioErroreC4().split(QStringLiteral("\r\n")).value(4), QStringLiteral("L'importo C4 deve essere uguale alla somma (C1 + C2 - C3)."));
}

TEST_F(Locazione, UnaRigaPerTagESalvataggio)
{
    // A.1 (previous year) and A.2 (current) share TagX, A.4 has no tag, and the total A has a tag
    // of its own.
    Modello({{"A.1", "", 1, true, "TagX"}, {"A.2", "", 1, false, "TagX"}, {"A.3", "", 1, false, "TagY"}, {"A.4", "", 1, false, ""},
             {"A", "M", 1, false, "TagTot"}});
    // Two rows of one tag: the first is read and rewritten, the other is left alone.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec) VALUES ('TagX', 9, ?, ?), ('TagX', 241, ?, ?)",
           {QVariant::fromValue(I(5)), QVariant::fromValue(I(6)), QVariant::fromValue(I(7)), QVariant::fromValue(I(8))});
    ModelloLocazione m;
    m.Carica(241);
    ASSERT_EQ(m.righe.size(), 5);
    // A.1 takes ImportoPrec and A.2 takes Importo of the first TagX row, the one of scheda 9, even
    // though the model was loaded for 241; with A.3 and A.4 at 0, A = 6 + 5 = 11.
    EXPECT_EQ(Di(m, "A.1"), I(6));
    EXPECT_EQ(Di(m, "A.2"), I(5));
    EXPECT_EQ(Di(m, "A"), I(11));
    Valori(m, {{"A.1", 60}, {"A.3", 0}, {"A.4", 9}});
    SchedaConDati() = false;
    EXPECT_TRUE(m.Salva(true));
    // After the changes A = 60 + 5 + 0 + 9 = 74; the first TagX row gets 60 as previous year and
    // scheda 241, the second keeps 7 and 8, and the untagged A.4 writes no row.
    EXPECT_EQ(Leggi("SELECT group_concat((Importo / 10000) || '|' || (ImportoPrec / 10000) || '|' || NumeroScheda, ';') FROM NIUfficiale WHERE CodTagTo = 'TagX'"),
              QStringLiteral("5|60|241;7|8|241"));
    EXPECT_EQ(Leggi("SELECT (Importo / 10000) || '|' || NumeroScheda FROM NIUfficiale WHERE CodTagTo = 'TagTot'"), QStringLiteral("74|241"));
    EXPECT_EQ(Leggi("SELECT count(*) FROM NIUfficiale WHERE ifnull(CodTagTo, '') = ''"), QStringLiteral("0"));
    // A save with data marks the equity variant's prospectus as confirmed.
    EXPECT_EQ(Leggi("SELECT Conferma FROM NIConferma WHERE TagTo = 'OperazioniLocazioneFinanziariaLocatario-EffettoPatrimonioNettoProspetto'"),
              QStringLiteral("true"));
    // All at 0 from the notes: nothing holds data, and the mark is left to the notes.
    Valori(m, {{"A.1", 0}, {"A.2", 0}, {"A.4", 0}});
    EXPECT_FALSE(m.Salva(false));
    EXPECT_EQ(Leggi("SELECT count(*) FROM NIConferma"), QStringLiteral("1"));
    // The result variant's number goes on the same rows.
    m.variante = VarianteDiLocazione(242);
    m.Salva(true);
    // TagY's row, written by the earlier saves with 0, now carries 242.
    EXPECT_EQ(Leggi("SELECT NumeroScheda FROM NIUfficiale WHERE CodTagTo = 'TagY'"), QStringLiteral("242"));
    // The result variant's mark is false even though Salva was given true, since every value is 0.
    EXPECT_EQ(Leggi("SELECT Conferma FROM NIConferma WHERE TagTo = 'OperazioniLocazioneFinanziariaLocatario-EffettoRisultatoEsercizioProspetto'"),
              QStringLiteral("false"));
}

// Rows with Automatico 1 come from the generation: a user row of the same tag is read in their
// place, and a save turns a lone generated row into a user row.
TEST_F(Locazione, LaRigaDellaGenerazioneCedeAQuellaDellUtenteOPassaAllUtente)
{
    Modello({{"A.1", "", 1, false, "TagX"}, {"A.2", "", 1, false, "TagY"}, {"A", "M", 1, false, ""}});
    // TagX: the generation's row comes first, the user's after it; TagY: only the generation's.
    Esegui("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Automatico) VALUES "
           "('TagX', 241, ?, 0, 1), ('TagX', 241, ?, 0, 0), ('TagY', 241, ?, 0, 1)",
           {QVariant::fromValue(I(99)), QVariant::fromValue(I(5)), QVariant::fromValue(I(3))});
    ModelloLocazione m;
    m.Carica(241);
    // A.1 shows the user's 5, not the generated 99; A.2 takes the generated 3 because no other row
    // exists.
    EXPECT_EQ(Di(m, "A.1"), I(5));
    EXPECT_EQ(Di(m, "A.2"), I(3));
    m.Salva(false);
    // The generated TagX row is left untouched, and the user's row is the one rewritten.
    EXPECT_EQ(Leggi("SELECT group_concat((Importo / 10000) || '|' || ifnull(Automatico, 0), ';') FROM NIUfficiale WHERE CodTagTo = 'TagX'"),
              QStringLiteral("99|1;5|0"));
    EXPECT_EQ(Leggi("SELECT group_concat((Importo / 10000) || '|' || ifnull(Automatico, 0), ';') FROM NIUfficiale WHERE CodTagTo = 'TagY'"),
              QStringLiteral("3|0"));
}

// A variant with no lines loads empty, raises no C.4 error, saves nothing and stays unconfirmed;
// once the template table is gone, Carica throws.
TEST_F(Locazione, UnaVarianteSenzaRighe)
{
    Esegui("UPDATE TagLoc SET FlagRisu = 0");
    ModelloLocazione m;
    m.Carica(242);
    EXPECT_TRUE(m.righe.isEmpty());
    EXPECT_FALSE(m.lErroreC4);
    EXPECT_FALSE(m.Salva(true));
    EXPECT_EQ(Leggi("SELECT Conferma FROM NIConferma"), QStringLiteral("false"));
    Esegui("DROP TABLE TagLoc");
    EXPECT_ANY_THROW(m.Carica(241));
}
