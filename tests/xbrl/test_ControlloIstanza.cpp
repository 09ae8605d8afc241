// The structural check of an instance: what it accepts and the hand-broken instances it refuses.
#include "xbrl/ControlloIstanza.h"
#include "xbrl/IstanzaXbrl.h"
#include "notes/ElementiAstratti.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A small instance: the frame of 2015 and the given fact lines.
QByteArray Istanza(const QString& cFatti)
{
    ParametriIstanza p;
    p.lProgettazione = true;
    p.dInizioEsercizio = QDate(2015, 1, 1);
    p.dFineEsercizio = QDate(2015, 12, 31);
    IstanzaXbrl x(p);
    x.ScriviIntestazioneXml();
    // Writes the contexts and units the facts point to. The i_Attuale, i_Precedente and d_Attuale
    // contexts and the eur, pure and shares units used in cBuono are accepted, while i_Altro and
    // usd are reported as undefined.
    x.ScriviContestiUnita();
    // The fact lines and the closing tag are appended to the generated header by hand, so a broken
    // fragment breaks the whole document the check receives.
    return (x.Testo() + cFatti + QStringLiteral("</xbrl>")).toUtf8();
}

// The accepted forms are: negative amounts, decimals of INF or -3, a value with spaces around it,
// an empty fact without unit, and two tuples holding the same Descrizione in one context, which do
// not count as a repeated fact.
const QString cBuono = QStringLiteral(
    "<itcc-ci:TotaleAttivo contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">-1200</itcc-ci:TotaleAttivo>\r\n"
    "<itcc-ci:TotaleAttivo contextRef=\"i_Precedente\" unitRef=\"eur\" decimals=\"0\">900</itcc-ci:TotaleAttivo>\r\n"
    "<itcc-ci:Aliquota contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"2\">0.275</itcc-ci:Aliquota>\r\n"
    "<itcc-ci:Quota contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"INF\"> 12.50 </itcc-ci:Quota>\r\n"
    "<itcc-ci:Azioni contextRef=\"d_Attuale\" unitRef=\"shares\" decimals=\"-3\">-4000</itcc-ci:Azioni>\r\n"
    "<itcc-ci:DatiAnagraficiSede contextRef=\"i_Attuale\"></itcc-ci:DatiAnagraficiSede>\r\n"
    "<itcc-ci:Riga>\r\n<itcc-ci:Descrizione contextRef=\"d_Attuale\">a</itcc-ci:Descrizione>\r\n</itcc-ci:Riga>\r\n"
    "<itcc-ci:Riga>\r\n<itcc-ci:Descrizione contextRef=\"d_Attuale\">b</itcc-ci:Descrizione>\r\n</itcc-ci:Riga>\r\n");

} // namespace

TEST(ControlloIstanza, AccettaFattiEDTupleBenFormati)
{
    const EsitoControlloIstanza e = ControllaIstanza(Istanza(cBuono));
    EXPECT_TRUE(e.Valida()) << e.aErrori.join(u'\n').toStdString();
}

// Each fragment is appended to the valid facts, so the fragment is the only cause of rejection. An
// error need only appear as a substring of the joined messages. "1.", a lone "-" and "1.234,5" are
// all non-numeric. A bare "&" or an unclosed tag make the XML invalid.
TEST(ControlloIstanza, RifiutaIstanzeGuastate)
{
    const struct {
        const char* cosa;
        QString fatti;
        const char* errore;
    } casi[] = {
        {"contesto pendente", "<itcc-ci:A contextRef=\"i_Altro\" unitRef=\"eur\" decimals=\"0\">1</itcc-ci:A>", "contesto non definito \"i_Altro\""},
        {"unità pendente", "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"usd\" decimals=\"0\">1</itcc-ci:A>", "unità non definita \"usd\""},
        {"numero vuoto", "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\"></itcc-ci:A>", "valore numerico vuoto"},
        {"numero non numerico", "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">1.234,5</itcc-ci:A>", "valore non numerico"},
        {"decimals mancante", "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\">1</itcc-ci:A>", "manca l'attributo decimals"},
        {"numero senza decimali dopo il punto", "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">1.</itcc-ci:A>", "valore non numerico"},
        {"solo il segno", "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">-</itcc-ci:A>", "valore non numerico"},
        {"decimals non valido", "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"due\">1</itcc-ci:A>", "decimals non valido \"due\""},
        {"fatto ripetuto",
         "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">1</itcc-ci:A>\r\n"
         "<itcc-ci:A contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">2</itcc-ci:A>",
         "fatto ripetuto nel contesto i_Attuale"},
        {"testo in un fatto numerico",
         "<itcc-ci:CostoCostiImpiantoAmpliamento contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">Testo 487</itcc-ci:CostoCostiImpiantoAmpliamento>",
         "CostoCostiImpiantoAmpliamento: valore non numerico \"Testo 487\""},
        {"testo su un titolo",
         "<itcc-ci:NotaIntegrativaImmobilizzazioni contextRef=\"i_Attuale\">Le immobilizzazioni</itcc-ci:NotaIntegrativaImmobilizzazioni>",
         "NotaIntegrativaImmobilizzazioni: fatto su un elemento astratto (titolo)"},
        {"testo su una riga titolo di prospetto",
         "<itcc-ci:ValoreInizioEsercizioCostiImpiantoAmpliamento contextRef=\"i_Attuale\">Testo 487</itcc-ci:ValoreInizioEsercizioCostiImpiantoAmpliamento>",
         "ValoreInizioEsercizioCostiImpiantoAmpliamento: fatto su un elemento astratto (titolo)"},
        {"titolo in una tupla", "<itcc-ci:Riga>\r\n<itcc-ci:Attivo contextRef=\"d_Attuale\">x</itcc-ci:Attivo>\r\n</itcc-ci:Riga>",
         "Attivo: fatto su un elemento astratto (titolo)"},
        {"xml guasto", "<itcc-ci:A contextRef=\"i_Attuale\">Rossi & Figli</itcc-ci:A>", "XML non valido"},
        {"tag non chiuso", "<itcc-ci:A contextRef=\"i_Attuale\">x", "XML non valido"},
    };
    for (const auto& c : casi) {
        // Labels every failure with the case name, since the loop body is shared by all cases.
        SCOPED_TRACE(c.cosa);
        const EsitoControlloIstanza e = ControllaIstanza(Istanza(cBuono + c.fatti + QStringLiteral("\r\n")));
        ASSERT_FALSE(e.Valida());
        EXPECT_TRUE(e.aErrori.join(u'\n').contains(QString::fromUtf8(c.errore))) << e.aErrori.join(u'\n').toStdString();
    }
}

TEST(ControlloIstanza, ElementiSconosciutiEFileNonIstanza)
{
    // Names outside the known set are reported once each, tuples included.
    const EsitoControlloIstanza e = ControllaIstanza(Istanza(cBuono), [](const QString& n) {
        // The predicate answers whether a name is known. Riga appears twice in cBuono and Aliquota
        // once, yet exactly two errors are expected, so each unknown name is reported once.
        return n != QLatin1String("Riga") && n != QLatin1String("Aliquota");
    });
    EXPECT_EQ(e.aErrori.size(), 2) << e.aErrori.join(u'\n').toStdString();
    EXPECT_TRUE(e.aErrori.join(u'\n').contains(QStringLiteral("elemento sconosciuto alla tassonomia: Riga")));

    // Well-formed XML that is no instance.
    EXPECT_FALSE(ControllaIstanza("<?xml version=\"1.0\"?><altro/>").Valida());
    // Both a root that is not an instance and empty input are invalid, not silently accepted.
    EXPECT_FALSE(ControllaIstanza(QByteArray()).Valida());
}

// A name with or without the "itcc-ci:" prefix gives the same answer. A name the schema does not
// declare, like the pre-2016 chart line, and the empty name are not abstract.
TEST(ControlloIstanza, ElementiAstrattiDalloSchemaDellaTassonomia)
{
    // Titles of the taxonomy are abstract; items with a value, names the schema does not declare
    // (the years before 2016) and tuples are not.
    const struct {
        const char* nome;
        bool lAstratto;
    } casi[] = {
        {"NotaIntegrativaImmobilizzazioni", true},
        {"itcc-ci:NotaIntegrativaImmobilizzazioni", true},
        {"Attivo", true},
        {"ValoreInizioEsercizioCostiImpiantoAmpliamento", true},
        {"CostoCostiImpiantoAmpliamento", false},
        {"TotaleAttivo", false},
        {"InformazioniExArt2545-sexiesCodiceCivile", true},
        {"ImmobilizzazioniImmaterialiCostiRicercaSviluppoPubblicita", false},
        {"", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ElementoAstratto(QString::fromUtf8(c.nome)), c.lAstratto) << c.nome;

    // A good instance with an item of a pre-2016 chart line passes.
    const EsitoControlloIstanza e = ControllaIstanza(Istanza(cBuono + QStringLiteral(
        "<itcc-ci:ImmobilizzazioniImmaterialiCostiRicercaSviluppoPubblicita contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">5</itcc-ci:ImmobilizzazioniImmaterialiCostiRicercaSviluppoPubblicita>\r\n")));
    // Because ElementoAstratto is false for the undeclared pre-2016 name, a numeric fact on it
    // raises no abstract-element error.
    EXPECT_TRUE(e.Valida()) << e.aErrori.join(u'\n').toStdString();
}
