// Menu page: reading the configuration, placeholders, title commands, macros and the page
// state the panel draws from.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/Importo.h"
#include "core/mDittaInLinea.h"
#include "framework/kxPaginaMenu.h"
#include "framework/kxPannelloMenu.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

using namespace qv;

namespace {

// The test page the fixture-based tests load; SenzaElemento and ConValore build faulty variants
// from its text, so every id they name has to stay in it.
const QString FIXTURE = QStringLiteral(QV_FIXTURES "/menu/mnuProvaAziende.HTM");

// Reads the whole page as UTF-8. A failed open is only an EXPECT, so the test goes on with empty
// text, and the helpers' own contains checks then fail as well.
QString TestoFixture()
{
    QFile f(FIXTURE);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// The fixture's text without the element of that id.
QString SenzaElemento(const QString& cId)
{
    QString t = TestoFixture();
    // The lazy ".*?" ends the match at the first "</span>" after the opening tag. Without
    // DotMatchesEverythingOption the dot stops at a newline, so an element's text must sit on one
    // line to be found.
    const QRegularExpression re(QStringLiteral("<span id=\"") + cId + QStringLiteral("\">.*?</span>"));
    EXPECT_TRUE(t.contains(re)) << qPrintable(cId);
    // QString::remove drops every match, not only the first, and the edited copy is returned.
    return t.remove(re);
}

// The fixture's text with a new value in the element of that id.
QString ConValore(const QString& cId, const QString& cValore)
{
    QString t = TestoFixture();
    // The two groups keep the opening and closing tags, so only the text between them changes;
    // "\1" and "\2" put them back in the replacement.
    const QRegularExpression re(QStringLiteral("(<span id=\"") + cId + QStringLiteral("\">).*?(</span>)"));
    EXPECT_TRUE(t.contains(re)) << qPrintable(cId);
    // In a QString replacement a backslash followed by a digit is a back-reference, so each
    // backslash in the value is doubled. A value "a\2" is written as "a\\2" and lands as "a\2"
    // instead of pulling in the closing tag. QString(cValore) gives a local string, since replace
    // works in place.
    return t.replace(re, QStringLiteral("\\1") + QString(cValore).replace(u'\\', QStringLiteral("\\\\")) + QStringLiteral("\\2"));
}

class PaginaMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The empty-name call opens every test and is the whole of TearDown. The named values
        // after it are what the fixture page reads: TipoElenco feeds both [TipoElenco] binds of
        // its WHERE, Metodo the Metodo_251 macro, and DescrizioneDitta the variable the page
        // shows.
        ImpostaParametro(QString());
        ImpostaParametro("TipoElenco", 1);
        ImpostaParametro("SoloAttive", true);
        ImpostaParametro("CampoExtra", "Note");
        ImpostaParametro("Metodo", 251);
        ImpostaParametro("DescrizioneDitta", "Rossi & C. S.r.l.");
    }
    void TearDown() override { ImpostaParametro(QString()); }
};

} // namespace

TEST(NomiPagina, FormNameGivesPageAndHelpTopic)
{
    // ArgomentoGuidaForm drops the "frm" and adds only ".HTM", while NomePaginaMenu also puts
    // "mnu" in front.
    EXPECT_EQ(NomePaginaMenu("frmGenerazioneXBRL"), "mnuGenerazioneXBRL.HTM");
    EXPECT_EQ(ArgomentoGuidaForm("frmGenerazioneXBRL"), "GenerazioneXBRL.HTM");
    // Every "frm" goes, with exact case only.
    EXPECT_EQ(NomePaginaMenu("frmDatifrmAzienda"), "mnuDatiAzienda.HTM");
    // "Frm" does not match, so nothing is stripped, but "mnu" is still added in front of the whole
    // name.
    EXPECT_EQ(NomePaginaMenu("FrmAziende"), "mnuFrmAziende.HTM");
}

TEST_F(PaginaMenuTest, ReadsTheFixtureConfiguration)
{
    PaginaMenu p;
    ASSERT_TRUE(p.Carica(FIXTURE));
    // Declared after Carica and right before the read, so its count covers what
    // LeggiConfigurazioneMenu reports.
    qvtest::RisposteMessaggi messaggi;
    const auto c = LeggiConfigurazioneMenu(p);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(messaggi.Quanti(), 0);

    EXPECT_EQ(c->nSchedeInput, 3);
    EXPECT_EQ(c->cComandoSchedeInput, "&Conferma");
    EXPECT_EQ(c->aTitoliSchedaInput, QStringList({"Dati anagrafici", "Sedi e persone", "Note"}));
    ASSERT_EQ(c->aPulsantiScheda.size(), 3);
    EXPECT_FALSE(c->aPulsantiScheda[0].Striscia());
    EXPECT_TRUE(c->aPulsantiScheda[1].lInterna);
    EXPECT_EQ(c->SommaPulsanti(), 3);

    EXPECT_EQ(c->nSchedeStampa, 2);
    ASSERT_EQ(c->aTitoliSchedaStampa.size(), 2);
    EXPECT_EQ(c->aTitoliSchedaStampa[0].value_or("?"), "Stampa elenco");
    EXPECT_FALSE(c->aTitoliSchedaStampa[1].has_value()); // may be missing

    EXPECT_EQ(c->nIDHelp, 1200);
    EXPECT_EQ(c->colMacro, QStringList({"kxInput2", "kxElenco", "Metodo_251"}));
    EXPECT_EQ(c->colVariabili, QStringList({"DescrizioneDitta"}));

    EXPECT_EQ(c->cSqlSelect, "Id, Codice, RagioneSociale, Note");
    EXPECT_EQ(c->cSqlFrom, "ElencoAziende AS A");
    // [TipoElenco] bound in both places, the Boolean too, the bare "<" kept as text.
    EXPECT_EQ(c->cSqlWhere, "Tipo = ? AND Attiva = ? AND (Gruppo = ? OR Capitale < 0)");
    // One value per "?", in the order they appear: TipoElenco's 1, the Boolean true, then 1 again
    // for the second [TipoElenco]. Each occurrence of a placeholder binds its own parameter.
    EXPECT_EQ(c->aParametriWhere, QVariantList({1, true, 1}));
    EXPECT_TRUE(c->aParametriFrom.isEmpty());
    EXPECT_TRUE(c->lElenco);

    EXPECT_EQ(c->aChiaviRicerca, QStringList({"A.RagioneSociale, Codice", "Descrizione DESC, Codice"}));
    EXPECT_EQ(c->ChiaveOrdine(), "A.RagioneSociale, Codice");
    // CampoRicerca takes the first field of a key and drops a DESC suffix, so the second key gives
    // "Descrizione"; with true it also drops the "A." table prefix.
    EXPECT_EQ(CampoRicerca(c->aChiaviRicerca[0]), "A.RagioneSociale");
    EXPECT_EQ(CampoRicerca(c->aChiaviRicerca[0], true), "RagioneSociale");
    EXPECT_EQ(CampoRicerca(c->aChiaviRicerca[1]), "Descrizione");
    ASSERT_TRUE(c->aCampiIntestazione.has_value());
    EXPECT_EQ(*c->aCampiIntestazione, QStringList({"Codice", "RagioneSociale"}));
    EXPECT_EQ(c->cTitoloElenco, "Elenco aziende");
    // The "?" marks stay in the text and their values travel apart in aParametriWhere. The ORDER
    // BY is the key passed in, here ChiaveOrdine(), which equals the first search key.
    EXPECT_EQ(c->SqlElenco(c->ChiaveOrdine()),
              "SELECT Id, Codice, RagioneSociale, Note FROM ElencoAziende AS A WHERE Tipo = ? AND Attiva = ? AND "
              "(Gruppo = ? OR Capitale < 0) ORDER BY A.RagioneSociale, Codice");

    ASSERT_EQ(c->nColonne, 4);
    ASSERT_EQ(c->aColonne.size(), 4);
    EXPECT_EQ(c->aColonne[0].cIntestazione, "Codice");
    EXPECT_EQ(c->aColonne[0].tipoLarghezza, ColonnaElenco::Twips);
    EXPECT_EQ(c->aColonne[0].nLarghezza, 1200);
    EXPECT_EQ(c->aColonne[1].cCampo, "RagioneSociale");
    EXPECT_EQ(c->aColonne[1].tipoLarghezza, ColonnaElenco::Percentuale);
    EXPECT_EQ(c->aColonne[1].nAllineamento, 0);
    EXPECT_EQ(c->aColonne[2].tipoLarghezza, ColonnaElenco::PercentualeGriglia);
    EXPECT_DOUBLE_EQ(c->aColonne[2].nPercentuale, 20);
    EXPECT_EQ(c->aColonne[2].nAllineamento, 1);
    EXPECT_EQ(c->aColonne[2].cFormato, "#,##0.00");
    EXPECT_EQ(c->aColonne[3].nAllineamento, 2);

    // A grid 6000 twips wide: 1200 fixed; the leftover 6000 - 17 px - 1200 = 4545 is shared by
    // the plain percentages; the "-20%" column takes 20% of 6000 - 16 px whatever the others take.
    EXPECT_EQ(LarghezzeColonne(c->aColonne, 6000), QList<int>({1200, 2727, 1152, 1818}));
}

// Per the table, "1" gives modify only, "2" gives add and delete, and "3" gives all three. A
// trailing "*" marks the strip internal. "", "0" and the non-number "x" still parse, with every
// button off.
TEST(StripCode, NumberAndInternalMark)
{
    struct Caso {
        const char* codice;
        bool aggiungi, modifica, elimina, interna;
    } casi[] = {
        {"2*", true, false, true, true}, {"1", false, true, false, false}, {"", false, false, false, false},
        {"0", false, false, false, false}, {"3", true, true, true, false}, {"1*", false, true, false, true},
        {"x", false, false, false, false},
    };
    for (const auto& c : casi) {
        const auto p = LeggiPulsantiScheda(c.codice);
        ASSERT_TRUE(p.has_value()) << c.codice;
        EXPECT_EQ(p->Aggiungi(), c.aggiungi) << c.codice;
        EXPECT_EQ(p->Modifica(), c.modifica) << c.codice;
        EXPECT_EQ(p->Elimina(), c.elimina) << c.codice;
        EXPECT_EQ(p->lInterna, c.interna) << c.codice;
    }
    // "300" yields no value at all; the same code read from a page is one of the reported faults
    // below.
    EXPECT_FALSE(LeggiPulsantiScheda("300").has_value());
}

TEST_F(PaginaMenuTest, PlaceholdersAreReplacedInOnePass)
{
    QString errore;
    // Every occurrence of a placeholder is replaced, not only the first.
    EXPECT_EQ(SostituisciSegnaposti("[TipoElenco] - [TipoElenco]", u'[', u']').value_or("?"), "1 - 1");
    ImpostaParametro("Data", QDate(2024, 12, 31));
    ImpostaParametro("Capitale", QVariant::fromValue(Importo::DaDecimillesimi(12345000)));
    // A date comes out as yyyy-MM-dd inside the page's own "#" marks, and an Importo in plain
    // decimal form: 12345000 ten-thousandths is 1234.5.
    EXPECT_EQ(SostituisciSegnaposti("D >= #[Data]# AND C = [Capitale]", u'[', u']').value_or("?"),
              "D >= #2024-12-31# AND C = 1234.5");
    // A value holding its own placeholder is written once and never searched again.
    ImpostaParametro("CampoExtra", "{CampoExtra}");
    EXPECT_EQ(SostituisciSegnaposti("{CampoExtra}, {CampoExtra}", u'{', u'}').value_or("?"), "{CampoExtra}, {CampoExtra}");
    ImpostaParametro("Ciclo", "x[Ciclo]");
    EXPECT_EQ(SostituisciSegnaposti("[Ciclo]", u'[', u']').value_or("?"), "x[Ciclo]");
    // Braces are no placeholders where brackets are, and the other way round.
    EXPECT_EQ(SostituisciSegnaposti("{TipoElenco}", u'[', u']').value_or("?"), "{TipoElenco}");

    // Bound: a "?" each, quotes or "#" around the placeholder going with it.
    QVariantList parametri;
    // In bound mode the "#...#" and '...' delimiters are swallowed with the placeholder, leaving a
    // bare "?". The raw values are appended to parametri in text order, and Ciclo's value
    // "x[Ciclo]" goes in without being searched.
    EXPECT_EQ(SostituisciSegnaposti("D >= #[Data]# AND C = [Capitale] AND N = '[Ciclo]'", u'[', u']', nullptr, &parametri)
                  .value_or("?"),
              "D >= ? AND C = ? AND N = ?");
    EXPECT_EQ(parametri, QVariantList({QDate(2024, 12, 31), QVariant::fromValue(Importo::DaDecimillesimi(12345000)),
                                       "x[Ciclo]"}));

    // An unclosed bracket fails, and so does a name with no parameter, whose error text names it.
    // errore is reused across both calls, so only the last call's text is checked.
    EXPECT_FALSE(SostituisciSegnaposti("Tipo = [TipoElenco", u'[', u']', &errore).has_value());
    EXPECT_FALSE(SostituisciSegnaposti("Tipo = [Manca]", u'[', u']', &errore).has_value());
    EXPECT_TRUE(errore.contains("Manca"));
}

TEST_F(PaginaMenuTest, PageWithoutListNeedsNoListElements)
{
    // An empty SqlFrom plus the removal of the list elements gives a page that reads as one
    // without a list, and nothing is reported.
    QString t = ConValore("SqlFrom", "");
    // The same pattern as SenzaElemento, applied to t in place: SenzaElemento starts again from
    // the file and would lose the edits already made.
    for (const char* id : {"TotaleChiaviRicerca", "ChiaveRicerca1", "ChiaveRicerca2", "TitoloElenco", "TotaleColumnGrid",
                           "ColumnGrid1", "CampiIntestazione"})
        t.remove(QRegularExpression(QStringLiteral("<span id=\"") + id + QStringLiteral("\">.*?</span>")));
    PaginaMenu p;
    p.ImpostaHtml(t, "mnuProva.HTM");
    qvtest::RisposteMessaggi messaggi;
    const auto c = LeggiConfigurazioneMenu(p);
    ASSERT_TRUE(c.has_value());
    EXPECT_FALSE(c->lElenco);
    EXPECT_TRUE(c->aChiaviRicerca.isEmpty());
    EXPECT_FALSE(c->aCampiIntestazione.has_value());
    EXPECT_EQ(messaggi.Quanti(), 0);
}

TEST_F(PaginaMenuTest, FaultsOfThePageAreReportedAndLeaveTheFormUninitialised)
{
    struct Caso {
        QString testo;
        const char* elemento;
    };
    // Each case breaks exactly one element, by removing it, giving a non-number, an empty or too
    // large count, a malformed column spec, an unclosed placeholder or an unknown braced name.
    // elemento is the id the message must quote.
    const QList<Caso> casi = {
        {SenzaElemento("TotaleSchedeInput"), "TotaleSchedeInput"},
        {SenzaElemento("PulsantiSchedaInput2"), "PulsantiSchedaInput2"},
        {SenzaElemento("IDHelp"), "IDHelp"},
        {SenzaElemento("Macro3"), "Macro3"},
        {SenzaElemento("SqlWhere"), "SqlWhere"},
        {SenzaElemento("TitoloElenco"), "TitoloElenco"},
        {SenzaElemento("ColumnGrid4"), "ColumnGrid4"},
        {ConValore("TotaleSchedeInput", "tre"), "TotaleSchedeInput"},
        {ConValore("TotaleMacro", ""), "TotaleMacro"},
        {ConValore("TotaleSchedeStampa", "256"), "TotaleSchedeStampa"},
        {ConValore("PulsantiSchedaInput1", "300"), "PulsantiSchedaInput1"},
        {ConValore("ColumnGrid1", "Codice][Codice][1200][S"), "ColumnGrid1"},
        {ConValore("ColumnGrid1", "Codice][Codice][1200][X]["), "ColumnGrid1"},
        {ConValore("ColumnGrid1", "Codice][Codice][1200][S][#"), "ColumnGrid1"},
        {ConValore("ColumnGrid1", "Codice][Codice][largo][S]["), "ColumnGrid1"},
        {ConValore("SqlWhere", "Tipo = [TipoElenco"), "SqlWhere"},
        {ConValore("SqlSelect", "{Inesistente}"), "SqlSelect"},
    };
    for (const Caso& caso : casi) {
        PaginaMenu p;
        // The name given here is the one the error message has to quote.
        p.ImpostaHtml(caso.testo, "mnuProvaAziende.HTM");
        qvtest::RisposteMessaggi messaggi;
        // The second argument is the title the error box carries, checked below. Each case must
        // yield exactly one message, so a single fault is reported once.
        EXPECT_FALSE(LeggiConfigurazioneMenu(p, "Aziende").has_value()) << caso.elemento;
        ASSERT_EQ(messaggi.Quanti(), 1) << caso.elemento;
        const auto& m = messaggi.Mostrati().first();
        EXPECT_TRUE(m.cMessaggio.contains("mnuProvaAziende.HTM")) << qPrintable(m.cMessaggio);
        EXPECT_TRUE(m.cMessaggio.contains(caso.elemento)) << qPrintable(m.cMessaggio);
        EXPECT_EQ(m.nStile, msErrore);
        EXPECT_EQ(m.cTitolo, "Aziende");
    }
    // A page that could not be read is reported too.
    PaginaMenu assente;
    // A missing file makes Carica fail. Reading the unloaded page still reports, naming the path
    // it was given.
    EXPECT_FALSE(assente.Carica(QStringLiteral(QV_FIXTURES "/menu/mnuInesistente.HTM")));
    qvtest::RisposteMessaggi messaggi;
    EXPECT_FALSE(LeggiConfigurazioneMenu(assente).has_value());
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi().first().contains("mnuInesistente.HTM"));
}

TEST(TitoloComando, ParseOfTitles)
{
    struct Caso {
        const char* titolo;
        int nTipo;
        const char* comando;
        int nScheda;
        ComandoIncorporato incorporato;
    } casi[] = {
        {"#CMD:Scheda2", tcComando, "Scheda", 2, ciScheda},
        {"#cmd:Scheda2", tcComando, "Scheda", 2, ciScheda},        // the type in any case
        {"#CMD:scheda2", tcComando, "scheda", 2, ciNessuno},       // the command keeps its case
        {"#CMD:Stampa1", tcComando, "Stampa", 1, ciStampa},
        {"#CMD:Stampa", tcComando, "Stampa", 0, ciNessuno},        // needs its digit
        {"#CMD:Ricerca", tcComando, "Ricerca", 0, ciRicerca},
        {"#CMD:ModificaScheda", tcComando, "ModificaScheda", 0, ciModificaScheda},
        {"#HLP:Aziende.HTM", tcGuida, "Aziende.HTM", 0, ciNessuno},
        {"#WEB:https://www.example.it/pagina1", tcWeb, "https://www.example.it/pagina1", 0, ciNessuno},
        {"#DOC:Aggiungi", tcDocumento, "Aggiungi", 0, ciAggiungi},
        {"#DOC:Scheda2", tcDocumento, "Scheda2", 0, ciNessuno},    // no digit rule
        {"Vai al bilancio#MNU:GestioneBilancio_3", tcMenu, "GestioneBilancio_3", 0, ciNessuno},
        {"#XYZ:Qualcosa", tcMenu, "Qualcosa", 0, ciNessuno},
    };
    // Across the table, the text before "#" is a label and is dropped. The type is matched in any
    // case, and an unknown type falls to tcMenu. Only CMD splits a trailing digit into nScheda.
    // RiconosciComando matches the command case-sensitively and needs that digit for Scheda and
    // Stampa.
    for (const auto& c : casi) {
        const auto t = AnalizzaTitolo(c.titolo);
        ASSERT_TRUE(t.has_value()) << c.titolo;
        EXPECT_EQ(t->nTipo, c.nTipo) << c.titolo;
        EXPECT_EQ(t->cComando, c.comando) << c.titolo;
        EXPECT_EQ(t->nScheda, c.nScheda) << c.titolo;
        EXPECT_EQ(RiconosciComando(t->cComando, t->nScheda), c.incorporato) << c.titolo;
    }
    // Without a "#" there is no command at all.
    EXPECT_FALSE(AnalizzaTitolo("Aziende").has_value());
    // DividiChiaveMenu splits off the trailing "_number": "GestioneBilancio_3" gives key
    // GestioneBilancio and argument 3. A key without one keeps all its text, with argument 0.
    const ChiaveMenu k = DividiChiaveMenu(AnalizzaTitolo("Vai al bilancio#MNU:GestioneBilancio_3")->cComando);
    EXPECT_EQ(k.cChiave, "GestioneBilancio");
    EXPECT_EQ(k.nArgomento, 3);
    EXPECT_EQ(DividiChiaveMenu("NuovaAzienda").cChiave, "NuovaAzienda");
    EXPECT_EQ(DividiChiaveMenu("NuovaAzienda").nArgomento, 0);
}

TEST_F(PaginaMenuTest, MacroValues)
{
    // In these states, view 2 with a second number of 1 answers kxInput2 and with 0 does not. View
    // 3 answers kxElenco, and view 4 with a third number of 0 answers kxStampa1.
    const StatoVista scheda2{2, 1, 255};
    const StatoVista scheda1{2, 0, 255};
    const StatoVista elenco{3, 255, 255};
    const StatoVista stampa1{4, 255, 0};
    EXPECT_EQ(ValoreMacro("kxInput2", scheda2), "True");
    EXPECT_EQ(ValoreMacro("kxInput2", scheda1), "False");
    EXPECT_EQ(ValoreMacro("kxInput2", elenco), "False");
    EXPECT_EQ(ValoreMacro("kxElenco", elenco), "True");
    EXPECT_EQ(ValoreMacro("kxElenco", scheda2), "False");
    EXPECT_EQ(ValoreMacro("kxStampa1", stampa1), "True");
    EXPECT_EQ(ValoreMacro("kxStampa2", stampa1), "False");
    EXPECT_EQ(ValoreMacro("kxAltro", elenco), "False");

    // A Name_Value macro compares parameter Name with Value: 251, 251.0 and "251" all match, while
    // "0251" does not.
    EXPECT_EQ(ValoreMacro("Metodo_251", elenco), "True");
    ImpostaParametro("Metodo", 252);
    EXPECT_EQ(ValoreMacro("Metodo_251", elenco), "False");
    ImpostaParametro("Metodo", 251.0);           // a number compares as a number
    EXPECT_EQ(ValoreMacro("Metodo_251", elenco), "True");
    ImpostaParametro("Metodo", "251");
    EXPECT_EQ(ValoreMacro("Metodo_251", elenco), "True");
    ImpostaParametro("Metodo", "0251");          // a text compares as text
    EXPECT_EQ(ValoreMacro("Metodo_251", elenco), "False");
    ImpostaParametro("Abbreviato", true);
    EXPECT_EQ(ValoreMacro("Abbreviato_True", elenco), "True");
    // A bare name answers the parameter itself. A missing parameter answers "False" when a value
    // is given and an empty string when none is.
    EXPECT_EQ(ValoreMacro("Abbreviato", elenco), "True");
    EXPECT_EQ(ValoreMacro("Assente_1", elenco), "False");
    EXPECT_EQ(ValoreMacro("Assente", elenco), "");

    ImpostaParametro("Metodo", 251);
    // Each macro becomes "macro<name>:<value>" and each variable "var<name>:<value>" with the
    // parameter's text. kxElenco is False because this state is the card view.
    EXPECT_EQ(ParoleStatoMacro({"kxInput2", "kxElenco", "Metodo_251"}, {"DescrizioneDitta"}, scheda2),
              QStringList({"macrokxInput2:True", "macrokxElenco:False", "macroMetodo_251:True",
                           "varDescrizioneDitta:Rossi & C. S.r.l."}));
}

TEST_F(PaginaMenuTest, PanelStateSectionsItemsAndDeclaredVisibility)
{
    PaginaMenu p;
    ASSERT_TRUE(p.Carica(FIXTURE));

    const QList<SezioneMenu> sezioni = p.Sezioni();
    ASSERT_EQ(sezioni.size(), 3);
    EXPECT_EQ(sezioni[0].cNome, "Ricerca");
    EXPECT_EQ(sezioni[1].cTitolo, "Dettagli");
    EXPECT_TRUE(sezioni[1].lAperta);
    EXPECT_FALSE(sezioni[2].lAperta);
    ASSERT_EQ(sezioni[1].aVoci.size(), 6);
    EXPECT_EQ(sezioni[1].aVoci[0].cId, "mnuAggiungi");
    EXPECT_EQ(sezioni[1].aVoci[0].cTesto, "Nuova azienda");
    EXPECT_EQ(sezioni[1].aVoci[3].cComando, "#CMD:Scheda2");
    EXPECT_EQ(sezioni[1].aVoci[5].cComando, "#MNU:GestioneBilancio_3");
    EXPECT_EQ(sezioni[2].aVoci.size(), 1);
    EXPECT_EQ(p.Voci().size(), 7);

    // The header's click toggles the section.
    p.CommutaSezione("Informazioni");
    EXPECT_TRUE(p.SezioneAperta("Informazioni"));
    p.CommutaSezione("Informazioni");
    EXPECT_FALSE(p.SezioneAperta("Informazioni"));

    // Search box, key options and filter box.
    EXPECT_EQ(p.OpzioneRicerca(), 1);
    p.ImpostaSelezionato("opz2", true);
    EXPECT_EQ(p.OpzioneRicerca(), 2);
    EXPECT_FALSE(p.Selezionato("opz1"));
    EXPECT_FALSE(p.Filtro());
    p.ImpostaSelezionato("chkFiltro", true);
    EXPECT_TRUE(p.Filtro());
    p.ImpostaValore("txtRicerca", "rossi");
    EXPECT_EQ(p.TestoRicerca(), "rossi");

    // State words drive what the page shows.
    EXPECT_TRUE(p.RiceviStato("EditMode2"));
    EXPECT_EQ(p.ModoScheda(), "EditMode2");
    EXPECT_EQ(p.Valore("txtInterfaceVB"), "EditMode2");
    for (const QString& parola :
         ParoleStatoMacro({"kxInput1", "kxInput2", "kxElenco"}, {"DescrizioneDitta"}, StatoVista{2, 1, 255}))
        p.RiceviStato(parola);
    // Each item pair follows its macro. With kxInput1 False, itmScheda1 shows and itmONScheda1
    // hides; with kxInput2 True, the two items swap.
    EXPECT_TRUE(p.Visibile("itmScheda1"));
    EXPECT_FALSE(p.Visibile("itmONScheda1"));
    EXPECT_FALSE(p.Visibile("itmScheda2"));
    EXPECT_TRUE(p.Visibile("itmONScheda2"));
    EXPECT_EQ(p.ValoreMacro("kxInput2"), "True");
    // A var word fills etcDitta's text even while its section is closed. Showing needs both the
    // element's own display and its section open.
    EXPECT_EQ(p.Testo("etcDitta"), "Rossi & C. S.r.l.");
    EXPECT_FALSE(p.Visibile("etcDitta")); // its section is closed
    p.CommutaSezione("Informazioni");
    EXPECT_TRUE(p.Visibile("etcDitta"));

    // Hiding a card's item, as the host does for a card it does not want.
    p.ImpostaVisualizzazione("itmScheda1", "none");
    EXPECT_FALSE(p.Visibile("itmScheda1"));
    EXPECT_EQ(p.Visualizzazione("itmScheda1"), "none");
    p.ImpostaVisualizzazione("itmScheda1", "block");
    EXPECT_TRUE(p.Visibile("itmScheda1"));

    // Nothing reaches a page that is not loaded.
    PaginaMenu vuota;
    // RiceviStato returns false on a page with no document loaded.
    EXPECT_FALSE(vuota.RiceviStato("EditModeOFF"));
}

TEST(PannelloMenu, AVariableMarkedHtmlIsRichTextEveryOtherIsEscaped)
{
    PaginaMenu p;
    p.ImpostaHtml(QStringLiteral(
        "<body><div class=\"sezione\"><div id=\"titleVoce\" class=\"titolo\">Voce</div><div id=\"grpVoce\" class=\"corpo\">"
        "<div id=\"etcRicco\" data-variabile=\"Percorso\" data-html=\"1\"></div>"
        "<div id=\"etcTesto\" data-variabile=\"Nome\"></div>"
        "<div id=\"etcSoloHtml\" data-html=\"1\">a &lt;b&gt; b</div></div></div></body>"));
    kxPannelloMenu pannello;
    pannello.ImpostaPagina(&p);
    const QString cMarkup = QStringLiteral("<B>AT.B.I</B><BR><BR>Attivo");
    // Both elements get the same markup; only etcRicco, which carries data-html, shows it as rich
    // text.
    pannello.RiceviStato(QStringLiteral("varPercorso:") + cMarkup);
    pannello.RiceviStato(QStringLiteral("varNome:") + cMarkup);

    // Reads a label's text by element id. An element that is not a QLabel fails the check and
    // yields empty text.
    const auto testo = [&](const char* cId) {
        const auto* l = qobject_cast<QLabel*>(pannello.Elemento(QLatin1String(cId)));
        EXPECT_NE(l, nullptr) << cId;
        return l ? l->text() : QString();
    };
    EXPECT_EQ(testo("etcRicco"), cMarkup);
    EXPECT_EQ(testo("etcTesto"), cMarkup.toHtmlEscaped());
    // The mark alone, on an element that shows no variable, changes nothing.
    EXPECT_EQ(testo("etcSoloHtml"), "a &lt;b&gt; b");
}

TEST(DocumentoHtml, ToleratesLooseMarkup)
{
    // Loose markup here includes unquoted and single-quoted attributes, a "<p>" opened before the
    // previous one closes, mixed-case tags, entities, a script holding tag-like text, and void
    // elements with no closing tag.
    DocumentoHtml d(QStringLiteral("<P id=a>uno<p id=b>due &amp; tre</P><div id='c'>x &lt; y &#232; <b>z</b>"
                                   "<script>var s = '<b id=\"finto\">';</script></div><input id=i value=\"a&quot;b\">"
                                   "<br><span id=\"d\">fine</span>"));
    // A new "<p>" ends the open one, so "a" holds only "uno".
    EXPECT_EQ(d.Testo(d.Elemento("a")), "uno");
    EXPECT_EQ(d.Testo(d.Elemento("b")), "due & tre");
    EXPECT_EQ(d.Testo(d.Elemento("c")), QString::fromUtf8("x < y è z"));
    // Text inside a script is not parsed as markup, so its "<b id=finto>" makes no element;
    // Elemento answers -1 for an unknown id.
    EXPECT_EQ(d.Elemento("finto"), -1);
    // Attribute names match in any case, and "&quot;" in a value decodes.
    EXPECT_EQ(d.Attributo(d.Elemento("i"), "VALUE"), "a\"b");
    EXPECT_EQ(d.Testo(d.Elemento("d")), "fine");
    // The input is a void element, so it does not enclose the span that follows it.
    EXPECT_FALSE(d.Antenato(d.Elemento("i"), d.Elemento("d")));
}

TEST(DocumentoHtml, PaginaProfondaSegnalataNonFaCadere)
{
    // Nesting within the limit reads whole; text under it comes out in page order.
    const int nLecito = DocumentoHtml::ProfonditaMassima - 2;
    QString lecita = QStringLiteral("<div id=r>");
    for (int i = 0; i < nLecito; ++i)
        lecita += QStringLiteral("<div>%1").arg(i % 10);
    DocumentoHtml d(lecita);
    EXPECT_TRUE(d.Errore().isEmpty()) << d.Errore().toStdString();
    QString atteso;
    for (int i = 0; i < nLecito; ++i)
        atteso += QString::number(i % 10);
    EXPECT_EQ(d.Testo(d.Elemento("r")), atteso);

    // Far deeper: no crash, the page is a fault, and the panel does not take it.
    const QString profonda = QStringLiteral("<span id=primo>x</span>") + QStringLiteral("<div>").repeated(200000) + "y";
    DocumentoHtml p(profonda);
    EXPECT_FALSE(p.Errore().isEmpty());
    EXPECT_EQ(p.Testo(p.Elemento("primo")), "x");
    (void)p.Testo(DocumentoHtml::Radice);
    PaginaMenu pagina;
    pagina.ImpostaHtml(profonda, QStringLiteral("mnuProfonda.HTM"));
    EXPECT_FALSE(pagina.Caricata());
}

TEST(DocumentoHtml, LetturaLineare)
{
    // Inputs that made the reader go over the text again and again; each reads in linear time,
    // in a few seconds even under the sanitizers on a busy machine (a quadratic reading of the
    // "&" cases takes hours).
    const QString aperti = QStringLiteral("<b>").repeated(DocumentoHtml::ProfonditaMassima - 1);
    // The first case opens the maximum-1 tags and then adds two million closers that match none.
    // The second has two million bare "&". The third has an attribute of half a million "&amp"
    // with no semicolon. NumeroNodi > 1 shows a tree was built for each.
    const QList<QString> casi = {
        aperti + QStringLiteral("</i>").repeated(2000000),
        QStringLiteral("<p>") + QString(2000000, u'&') + QStringLiteral("</p>"),
        QStringLiteral("<p title='") + QStringLiteral("&amp").repeated(500000) + QStringLiteral("'>"),
    };
    QElapsedTimer t;
    t.start();
    for (const QString& c : casi) {
        DocumentoHtml d(c);
        EXPECT_GT(d.NumeroNodi(), 1);
    }
    // 120000 ms, two minutes, for all three cases together.
    EXPECT_LT(t.elapsed(), 120000);
    // Only an entity closed by ";" decodes: "&amp" and "&#232x" stay as written, "&amp;" and
    // "&egrave;" become "&" and "è", and "&;" is left alone.
    DocumentoHtml e(QStringLiteral("<p id=a>a &amp&amp; &#232x &egrave; &;</p>"));
    EXPECT_EQ(e.Testo(e.Elemento("a")), QString::fromUtf8("a &amp& &#232x è &;"));
}
