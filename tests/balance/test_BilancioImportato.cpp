// Where the amounts of an import go in the shipped chart, and what the store then holds: the
// lines that carry them, the totals and derived rows the balance computes, what is listed.
#include "supporto_bilancio.h"

#include "balance/ArchivioBilancio.h"
#include "balance/BilancioImportato.h"

using namespace qv;
using namespace qvtest;

namespace {

using S = BilancioImportato::Somme;

struct Dato {
    const char* cCodice;
    qint64 nAttuale;   // ten-thousandths
};

// The placement as "code|current" lines, the checked ones marked "?" and the kept ones "=",
// then the amounts listed as "code|amount|reason".
QStringList Collocazione(const QList<Dato>& dati, S somme)
{
    BilancioImportato b;
    b.somme = somme;
    for (const Dato& d : dati)
        b.Aggiungi(QLatin1String(d.cCodice), true, Importo::DaDecimillesimi(d.nAttuale));
    const BilancioCollocato c = CollocaBilancio(b, LeggiPianoConti());
    QStringList r;
    const auto riga = [&](const char* cSegno, const auto& l) {
        for (const auto& [cCodice, v] : l)
            r << QLatin1String(cSegno) + cCodice + u'|' + v.attuale.value_or(Importo()).Testo();
    };
    riga("", c.importi);
    riga("?", c.verifiche);
    riga("=", c.tenuti);
    for (const ImportoNonCollocato& n : c.nonCollocati)
        r << QStringLiteral("!") + n.cCodice + u'|' + n.importo.Testo() + u'|' + n.cMotivo;
    return r;
}

} // namespace

TEST_F(DittaBilancio, ImportiSulPianoSpedito)
{
    const struct {
        const char* nome;
        QList<Dato> dati;
        S somme;
        QStringList atteso;
    } casi[] = {
        {"una voce d'immissione, importi sommati e arrotondati una volta",
         {{"AT.C.IV.1", 12345}, {"at.c.iv.1", 10000}}, S::Elencate, {"AT.C.IV.1|2"}},
        {"un totale diviso solo per scadenza va sulla quota entro l'esercizio",
         {{"PA.D.07", 456789000}}, S::Elencate, {"PA.D.07.a|45679"}},
        {"un totale con le sue voci si verifica", {{"AT.C.IV.1", 10000}, {"AT.C.IV", 30000}}, S::Elencate,
         {"AT.C.IV.1|1", "?AT.C.IV|3"}},
        {"un totale senza voci si elenca", {{"AT.C.IV", 50000}}, S::Elencate,
         {"!AT.C.IV|5|voce di totale senza voci di dettaglio nel piano dei conti"}},
        {"o va sulla prima voce, e si dice", {{"AT.C.IV", 50000}}, S::PrimaVoce,
         {"AT.C.IV.1|5", "!AT.C.IV|5|riportato sulla voce AT.C.IV.1"}},
        {"o resta com'è con i totali sopra", {{"AT.C.IV", 50000}, {"AT.C", 50000}, {"AT", 50000}}, S::Tenute,
         {"=AT|5", "=AT.C|5", "=AT.C.IV|5"}},
        {"la scadenza del riepilogo va sulla prima voce della stessa scadenza", {{"AT.C.II.b", 70000}}, S::Elencate,
         {"AT.C.II.1.b|7"}},
        {"gli altri titoli del riepilogo", {{"AT.B.III.97", 80000}}, S::Elencate, {"AT.B.III.3|8"}},
        {"i fondi si calcolano dalle note", {{"AT.B.I.98", 90000}}, S::Elencate, {"?AT.B.I.98|9"}},
        {"una voce ignota al piano", {{"ZZ.1", 10000}, {"ZZ.2", 0}}, S::Elencate,
         {"!ZZ.1|1|voce non presente nel piano dei conti"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Collocazione(c.dati, c.somme), c.atteso);
    }
}

// The store holds the lines given, the totals and derived rows computed from them, the kept
// amounts as given; a computed line given otherwise is listed.
TEST_F(DittaBilancio, ScritturaConTotaliRicalcolati)
{
    BilancioImportato b;
    b.lAzzeraAttuale = b.lAzzeraPrecedente = true;
    b.Imposta(QStringLiteral("PA.D.07.a"), true, Euro(300));
    b.Imposta(QStringLiteral("PA.D.07.b"), true, Euro(100));
    b.Imposta(QStringLiteral("PA.D"), true, Euro(500));
    b.Imposta(QStringLiteral("PA.D.07"), false, Euro(40));
    const BilancioCollocato c = CollocaBilancio(b, LeggiPianoConti());
    ScriviBilancioCollocato(c);
    QList<ImportoNonCollocato> elencati;
    VerificaCalcolati(c, RicalcolaBilancio(), &elencati);
    EXPECT_EQ(Memorizzato(QStringLiteral("PA.D.07")), QStringLiteral("400|40"));
    EXPECT_EQ(Memorizzato(QStringLiteral("PA.D.a")), QStringLiteral("300|40"));
    EXPECT_EQ(Memorizzato(QStringLiteral("PA.D.b")), QStringLiteral("100|0"));
    EXPECT_EQ(Memorizzato(QStringLiteral("PA.D")), QStringLiteral("400|40"));
    EXPECT_EQ(Memorizzato(QStringLiteral("AT.C.IV.1")), QStringLiteral("0|0"));
    EXPECT_EQ(DescrizioneNonCollocati(elencati),
              QStringLiteral("PA.D, anno attuale: 500 (il bilancio calcola 400 dalle voci di dettaglio)"));
}
