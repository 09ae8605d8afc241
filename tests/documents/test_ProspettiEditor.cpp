// What the notes-table editor computes and stores without a window: headings, band and
// decimals by family, computed values and hints, the card <-> row mapping, the grid texts, the
// next row number, the link, row stores and deletes with their rendering, the preview file.
#include "supporto_prospetti.h"

#include "core/kxDatabase.h"
#include "documents/ProspettiEditor.h"
#include "documents/ProspettiGenera.h"

#include <QFile>

using namespace qv;
using namespace qvtest;

namespace {

// Dereferences the parsed amount without checking, so every literal given to it must be a valid
// amount in the comma-decimal form, such as "234,5".
qv::Importo I(const char* c) { return *qv::Importo::DaTesto(QString::fromUtf8(c)); }
// Builds the four amounts of a card or row in column order.
std::array<qv::Importo, 4> Q(const char* a, const char* b, const char* c, const char* d) { return {I(a), I(b), I(c), I(d)}; }

// The dates every heading draws on: 31/12/2015 and 31/12/2014 appear as column headings, and
// family 33 shows the three years before 2015.
DateProspetto Date2015()
{
    return {QStringLiteral("31/12/2015"), QStringLiteral("31/12/2014"), QStringLiteral("01/01/2015"), 2015};
}

// Joins the four texts with '|' so one comparison covers all columns and a failure prints them
// together.
QString Unisci(const std::array<QString, 4>& a) { return QStringList(a.begin(), a.end()).join(u'|'); }

// For each family number the table lists the column count, the four headings, the band captions,
// the visible boxes as 1/0, and what the band computes. Family 52 shares family 21's headings but
// has its own captions and a five-column total.
TEST(ProspettiEditor, IntestazioniEBandaPerFamiglia)
{
    const struct {
        int nFunzione, nColonne;
        const char* cIntestazioni;
        const char* cDidascalie;   // captions shown, "-" for a hidden one
        const char* cCaselle;      // boxes shown: 1 / 0
        CalcoloBanda nCalcolo;
    } casi[] = {
        {11, 1, "31/12/2015|Incremento|Incremento|31/12/2014", "31/12/2015|-|-|-", "1000", cbNessuno},
        {12, 1, "Aliquota|Incremento|Incremento|31/12/2014", "Aliquota|-|-|-", "1000", cbNessuno},
        {21, 2, "31/12/2015|31/12/2014|Incremento|31/12/2014", "31/12/2015|31/12/2014|-|-", "1100", cbNessuno},
        {31, 3, "31/12/2015|31/12/2014|Variazione|31/12/2014", "31/12/2015|31/12/2014|Variazione|-", "1100", cbVariazione},
        {32, 3, "31/12/2015|31/12/2014|Variazione|31/12/2014", "31/12/2015|31/12/2014|Variazione|-", "1100", cbVariazione},
        {33, 3, "2012|2013|2014|31/12/2014", "2012|2013|2014|-", "1110", cbNessuno},
        {41, 4, "31/12/2014|Incrementi|Decrementi|31/12/2015", "31/12/2014|Incrementi|Decrementi|31/12/2015", "1111",
         cbSuggerimento},
        {42, 4, "Entro 12 mesi|Oltre 12 mesi|Oltre 5 anni|Totale", "Entro 12 mesi|Oltre 12 mesi|Oltre 5 anni|Totale", "1110",
         cbTotale},
        {52, 2, "31/12/2015|31/12/2014|Incremento|31/12/2014", "31/12/2014|Incrementi|Decrementi|Disinquinamento", "1111",
         cbTotaleCinque},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Unisci(IntestazioniProspetto(c.nFunzione, Date2015())), QString::fromUtf8(c.cIntestazioni)) << c.nFunzione;
        const BandaProspetto b = BandaRigaProspetto(c.nFunzione, c.nColonne, Date2015());
        std::array<QString, 4> d;
        QString cCaselle;
        for (int i = 0; i < 4; ++i) {
            // A hidden caption becomes "-" so visibility and text are checked in the same string.
            d[size_t(i)] = b.aDidascaliaVisibile[size_t(i)] ? b.aDidascalie[size_t(i)] : QStringLiteral("-");
            cCaselle += b.aCasellaVisibile[size_t(i)] ? u'1' : u'0';
        }
        EXPECT_EQ(Unisci(d), QString::fromUtf8(c.cDidascalie)) << c.nFunzione;
        EXPECT_EQ(cCaselle, QString::fromUtf8(c.cCaselle)) << c.nFunzione;
        EXPECT_EQ(b.nCalcolo, c.nCalcolo) << c.nFunzione;
        // Whole numbers only in family 32; the rate box only in family 12.
        EXPECT_EQ(b.aDecimali[0], c.nFunzione == 32 ? 0 : 2) << c.nFunzione;
        EXPECT_EQ(b.aDecimali[1], c.nFunzione == 32 ? 0 : 2) << c.nFunzione;
        // The first box is 5 long with a maximum of 100 only for the rate family 12; every other
        // family gets 14 and 999999999.
        EXPECT_EQ(b.nLunghezzaPrima, c.nFunzione == 12 ? 5 : 14) << c.nFunzione;
        EXPECT_EQ(b.nMassimoPrima, c.nFunzione == 12 ? 100 : 999999999) << c.nFunzione;
    }
    // Family 52's total caption is the year-end date.
    EXPECT_EQ(BandaRigaProspetto(52, 2, Date2015()).cDidascaliaTotale, QStringLiteral("31/12/2015"));
}

// The variation is the first minus the second (500 − 800 = −300), and the total adds the first
// three and ignores the fourth (1 + 2 + 3 = 6). The five-column total gives 125 from 100, 30, 10
// and 5.
TEST(ProspettiEditor, ValoriCalcolatiESuggerimenti)
{
    EXPECT_EQ(VariazioneProspetto(Q("500", "800", "0", "0")), I("-300"));
    EXPECT_EQ(TotaleProspetto(Q("1", "2", "3", "100")), I("6"));
    EXPECT_EQ(TotaleCinqueColonne(Q("100", "30", "10", "5")), I("125"));
    // Here 100 + 30 − 10 = 120 matches the fourth amount, so hint 0 is empty. Hints 1 to 4 come
    // out as 100, 30, 10 and 120 in comma-decimal form.
    const auto i = Q("100", "30", "10", "120");
    const char* attesi[] = {"", "100,00", "30,00", "10,00", "120,00"};
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(SuggerimentoProspetto(n, i), QString::fromUtf8(attesi[n])) << n;
    // With a fourth amount of 121 the first three no longer match it, and hint 0 reports the
    // imbalance.
    EXPECT_EQ(SuggerimentoProspetto(0, Q("100", "30", "10", "121")), QStringLiteral("Squadratura"));
    // Hint 4 is computed, not copied: from 1000, 234,5 and 0 it gives 1.234,50 with the thousands
    // dot, although the fourth amount is 0.
    EXPECT_EQ(SuggerimentoProspetto(4, Q("1000", "234,5", "0", "0")), QStringLiteral("1.234,50"));
}

// Maps one card to a row per family and back. The base row carries level, type and a stale
// Colonna8, while the card carries sequence, description, four amounts and eleven asset values 1
// to 11.
TEST(ProspettiEditor, SchedaERigaPerFamiglia)
{
    SchedaRigaProspetto s;
    s.nSequenza = 7;
    s.cDescrizione = QStringLiteral("Riga");
    s.aImporti = Q("100", "30", "10", "5");
    for (int k = 0; k < 11; ++k)
        s.aImmobilizzazioni[size_t(k)] = qv::Importo::DaUnita(k + 1);
    RigaProspetto base;
    base.nLivello = 5;
    base.cTipo = QStringLiteral(" ");
    base.aColonne[7] = I("99");   // a stale value of another layout
    // Family 11 copies the card, and 31 and 32 put the variation 100 − 30 = 70 in the third
    // column. Family 42 puts the total 100 + 30 + 10 = 140 in the fourth, 52 puts 125 first and
    // shifts the four amounts right, and 51 takes the eleven asset values. In every case the stale
    // 99 is gone.
    const struct {
        int nFunzione;
        const char* cColonne;   // Colonna1..Colonna11 as plain amounts
    } casi[] = {
        {11, "100 30 10 5 0 0 0 0 0 0 0"},
        {31, "100 30 70 5 0 0 0 0 0 0 0"},
        {32, "100 30 70 5 0 0 0 0 0 0 0"},
        {42, "100 30 10 140 0 0 0 0 0 0 0"},
        {52, "125 100 30 10 5 0 0 0 0 0 0"},
        {51, "1 2 3 4 5 6 7 8 9 10 11"},
    };
    for (const auto& c : casi) {
        const RigaProspetto r = RigaDaScheda(c.nFunzione, s, base);
        QStringList a;
        for (const qv::Importo& v : r.aColonne)
            a << v.Testo();
        EXPECT_EQ(a.join(u' '), QString::fromUtf8(c.cColonne)) << c.nFunzione;
        EXPECT_EQ(r.nSequenza, 7);
        EXPECT_EQ(r.nLivello, 5);
        EXPECT_EQ(r.cTipo, QStringLiteral(" "));
        // Back to the card: the typed amounts, not the computed ones.
        const SchedaRigaProspetto t = SchedaDaRiga(c.nFunzione, r);
        // Family 51 round-trips through the asset values. The others get back their typed amounts,
        // with the computed column left empty: the third in 31 and 32, the fourth in 42.
        if (c.nFunzione == 51) {
            EXPECT_EQ(t.aImmobilizzazioni, s.aImmobilizzazioni);
        } else {
            EXPECT_EQ(t.aImporti[0], I("100")) << c.nFunzione;
            EXPECT_EQ(t.aImporti[2], c.nFunzione == 31 || c.nFunzione == 32 ? qv::Importo() : I("10")) << c.nFunzione;
            EXPECT_EQ(t.aImporti[3], c.nFunzione == 42 ? qv::Importo() : I("5")) << c.nFunzione;
        }
    }
}

// Family 51 shows computed texts in its first two cells, 750 and 800, which are not among the
// stored columns. The third and seventh cells echo the stored 300 and 20.
TEST(ProspettiEditor, TestiDellaGriglia)
{
    RigaProspetto r;
    const char* a[] = {"1000", "100", "300", "0", "50", "0", "20", "0", "80", "0"};
    for (int k = 0; k < 10; ++k)
        r.aColonne[size_t(k)] = I(a[k]);
    auto t = TestiGrigliaProspetto(51, r);
    EXPECT_EQ(t[0], QStringLiteral("750,00"));
    EXPECT_EQ(t[1], QStringLiteral("800,00"));
    EXPECT_EQ(t[2], QStringLiteral("300,00"));
    EXPECT_EQ(t[6], QStringLiteral("20,00"));
    // Family 31 shows a negative in parentheses with two decimals. Family 32 shows whole numbers,
    // rounding the halves of 1234,5 and 2734,5 up to 1.235 and 2.735.
    r.aColonne = {I("1234,5"), I("2734,5"), I("-1500"), I("0")};
    t = TestiGrigliaProspetto(31, r);
    EXPECT_EQ(t[2], QStringLiteral("(1.500,00)"));
    EXPECT_EQ(t[0], QStringLiteral("1.234,50"));
    t = TestiGrigliaProspetto(32, r);
    EXPECT_EQ(t[2], QStringLiteral("(1.500)"));
    EXPECT_EQ(t[0], QStringLiteral("1.235"));
    EXPECT_EQ(t[1], QStringLiteral("2.735"));
}

// With regeneration on, the third flag appends the family number, here 42, to the caption. With it
// off, family 12 gets the manual caption and an inactive link, while family 33 still gets an
// active link offering to zero the table.
TEST(ProspettiEditor, LinkRigenera)
{
    EXPECT_EQ(StatoLinkRigenera(true, 42, false).cCaption,
              QStringLiteral("Rigenera questo prospetto, prelevando gli attuali valori di bilancio"));
    EXPECT_EQ(StatoLinkRigenera(true, 42, true).cCaption,
              QStringLiteral("Rigenera questo prospetto, prelevando gli attuali valori di bilancio (42)"));
    EXPECT_TRUE(StatoLinkRigenera(true, 33, false).lAttivo);
    EXPECT_EQ(StatoLinkRigenera(false, 12, false).cCaption,
              QStringLiteral("Questo prospetto è gestito, solo, manualmente (rigenerazione non attiva)"));
    EXPECT_FALSE(StatoLinkRigenera(false, 12, false).lAttivo);
    EXPECT_EQ(StatoLinkRigenera(false, 33, false).cCaption, QStringLiteral("Azzera questo prospetto"));
    EXPECT_TRUE(StatoLinkRigenera(false, 33, false).lAttivo);
}

class ProspettiEditorDb : public ProspettiDb {
protected:
    // The transaction nesting level of the dbEsercizio connection, checked to be 0 after a failed
    // store so that no transaction stays open.
    static int Transazioni() { return colDatabase(QStringLiteral("dbEsercizio")).LivelloTransazione(); }
    // Builds a row with the given sequence, description and first two columns, at level 5 with a
    // blank type.
    static RigaProspetto Nuova(int nSequenza, const char* cDescrizione, const char* c1, const char* c2 = "0")
    {
        RigaProspetto r;
        r.nSequenza = nSequenza;
        r.cDescrizione = QString::fromUtf8(cDescrizione);
        r.aColonne[0] = I(c1);
        r.aColonne[1] = I(c2);
        r.nLivello = 5;
        r.cTipo = QStringLiteral(" ");
        return r;
    }
};

TEST_F(ProspettiEditorDb, SalvaEdEliminaRigheConLaLoroResa)
{
    const long nID = Tabella("ALTRO", 21, 2, false);
    // An empty table starts at sequence 1. After a row with sequence 7 the next is 8, and after
    // that row is renumbered 2 it is 3, so the next number follows the highest sequence present,
    // not the row count.
    EXPECT_EQ(ProssimaSequenzaProspetto(nID), 1);
    const long nRiga = SalvaRigaProspetto(nID, Nuova(7, "Prima", "10", "5"));
    EXPECT_GT(nRiga, 0);
    EXPECT_EQ(ProssimaSequenzaProspetto(nID), 8);
    EXPECT_TRUE(Campo(nID, "PresenzaRighe").toBool());
    // Each store re-renders the table, and the stored text equals what CreaProspettoRtf builds at
    // that moment.
    EXPECT_EQ(Campo(nID, "ProspettoRtf").toString(), CreaProspettoRtf(nID));
    EXPECT_TRUE(Campo(nID, "ProspettoRtf").toString().contains(QStringLiteral("Prima")));
    EXPECT_EQ(LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT Livello, Tipo FROM MacroDettagli WHERE ID = ?"),
                         {qlonglong(nRiga)}),
              (QList<QVariantList>{{5, QStringLiteral(" ")}}));

    // The same row again, changed: updated in place.
    RigaProspetto r = Nuova(2, "Seconda", "20");
    // A row with the ID of an existing row is updated in place and that ID is returned.
    r.nID = nRiga;
    EXPECT_EQ(SalvaRigaProspetto(nID, r), nRiga);
    EXPECT_EQ(Righe(nID), QStringList{"2 Seconda|1=20"});
    EXPECT_EQ(ProssimaSequenzaProspetto(nID), 3);

    // A failing store: nothing written, no transaction left, the rendering as before.
    const QString cRtf = Campo(nID, "ProspettoRtf").toString();
    // The temporary trigger makes every update of the rendering abort, so each store and delete
    // below throws at that step. The checks after it require the row change to be undone as well.
    Esegui("CREATE TEMP TRIGGER guasto BEFORE UPDATE OF ProspettoRtf ON Macro BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    EXPECT_THROW(SalvaRigaProspetto(nID, Nuova(3, "Terza", "1")), ErroreDatabase);
    EXPECT_THROW(EliminaRigaProspetto(nID, nRiga), ErroreDatabase);
    EXPECT_EQ(Transazioni(), 0);
    EXPECT_EQ(Righe(nID), QStringList{"2 Seconda|1=20"});
    EXPECT_EQ(Campo(nID, "ProspettoRtf").toString(), cRtf);
    Esegui("DROP TRIGGER guasto");

    // Deleting the last row clears the presence flag and the rendering.
    EliminaRigaProspetto(nID, nRiga);
    EXPECT_TRUE(Righe(nID).isEmpty());
    EXPECT_FALSE(Campo(nID, "PresenzaRighe").toBool());
    EXPECT_EQ(Campo(nID, "ProspettoRtf").toString(), QString());
    // A row no longer there is refused.
    EXPECT_THROW(EliminaRigaProspetto(nID, nRiga), ErroreDatabase);
    // An update naming a deleted row's ID is refused, and so is a new row with sequence 256.
    r.nID = nRiga;
    EXPECT_THROW(SalvaRigaProspetto(nID, r), ErroreDatabase);
    r.nID = 0;
    r.nSequenza = 256;
    EXPECT_THROW(SalvaRigaProspetto(nID, r), ErroreDatabase);
}

// A row whose columns add to zero (5 and −5) leaves the presence flag off and the rendering empty,
// while changing −5 to 1 turns the flag on.
TEST_F(ProspettiEditorDb, TriploConSommeNulleNonHaRighe)
{
    const long nID = Tabella("AT.B.I", 33, 3, false);
    // Starts the table from its zeroed layout, so row 0 exists to edit.
    AzzeraProspettoTriplo(QStringLiteral("AT.B.I"), nID, true);
    RigaProspetto r = LeggiRigheProspetto(nID).value(0);
    r.aColonne[0] = I("5");
    r.aColonne[1] = I("-5");
    SalvaRigaProspetto(nID, r);
    EXPECT_FALSE(Campo(nID, "PresenzaRighe").toBool());
    EXPECT_EQ(Campo(nID, "ProspettoRtf").toString(), QString());
    r.aColonne[1] = I("1");
    SalvaRigaProspetto(nID, r);
    EXPECT_TRUE(Campo(nID, "PresenzaRighe").toBool());
    // The link puts it back to four rows of zeros.
    EXPECT_TRUE(RigeneraProspetto(nID));
    EXPECT_FALSE(Campo(nID, "PresenzaRighe").toBool());
    EXPECT_EQ(Righe(nID).size(), 4);
    // A manual table: the link does nothing.
    const long nManuale = Tabella("X", 12, 1, false);
    SalvaRigaProspetto(nManuale, Nuova(1, "Aliquota", "20"));
    EXPECT_FALSE(RigeneraProspetto(nManuale));
    EXPECT_EQ(Righe(nManuale).size(), 1);
}

// The preview is written as Elaborato.rtf in the given folder, with the table's rendering inside
// an A4 document. A Temporaneo.rtf left there beforehand is removed.
TEST_F(ProspettiEditorDb, AnteprimaScriveIlDocumentoDelProspetto)
{
    const long nID = Tabella("ALTRO", 21, 2, false);
    SalvaRigaProspetto(nID, Nuova(1, "Prima", "10", "5"));
    const QString cCartella = cartella.File("doc");
    QDir().mkpath(cCartella);
    cartella.Scrivi(QStringLiteral("doc/Temporaneo.rtf"), "x");
    QString cErrore;
    const QString cFile = ScriviAnteprimaProspetto(nID, cCartella, cErrore);
    EXPECT_EQ(cErrore, QString());
    EXPECT_EQ(cFile, cCartella + QStringLiteral("/Elaborato.rtf"));
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), RtfDocumentoA4(CreaProspettoRtf(nID)).toLatin1());
    f.close();
    EXPECT_FALSE(QFile::exists(cCartella + QStringLiteral("/Temporaneo.rtf")));

    // A table without rows: the head and the end only, on A4.
    EliminaRigaProspetto(nID, LeggiRigheProspetto(nID)[0].nID);
    ScriviAnteprimaProspetto(nID, cCartella, cErrore);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), RtfDocumentoA4(QString()).toLatin1());
    f.close();

    // A folder that is not there, a table that cannot be read.
    EXPECT_EQ(ScriviAnteprimaProspetto(nID, cartella.File("manca/sotto"), cErrore), QString());
    EXPECT_EQ(cErrore, QStringLiteral("Errore nell'apertura del file o file già aperto!"));
    EXPECT_EQ(ScriviAnteprimaProspetto(9999, cCartella, cErrore), QString());
    EXPECT_TRUE(cErrore.startsWith(QStringLiteral("Impossibile leggere il prospetto:"))) << cErrore.toStdString();
}

} // namespace
