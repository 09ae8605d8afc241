// The tuples of the instance, writer by writer on small fixtures of the register and list
// tables, and inside the whole instance that the structural check and xmllint accept.
#include "supporto_note.h"

#include "notes/schedules/DateCoordinamento.h"
#include "notes/schedules/supporto_schede.h"

#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/TupleAree.h"
#include "xbrl/TupleIstanza.h"
#include "xbrl/TupleProspetti.h"
#include "xbrl/TupleRegistri.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <functional>

using namespace qv;
using namespace qvtest;

namespace {

// These tables are emptied before every test in this fixture, so each test sees only the rows it
// inserts.
const char* const aTabelle[] = {"Partecipazioni", "Soci",     "AreaCreditiCircolante", "AreaCreditiImmobilizzati",
                                "AreaDebiti",     "NIElenco", "NIDifferenze",          "Azioni",
                                "ValueDettagli",  "Strumenti", "VarieAltreRiserve"};

// An amount in whole units as stored; an invalid variant stays Null.
QVariant E(const QVariant& v)
{
    // The value is scaled to ten-thousandths and rounded: E(3.9) gives 39000 and E(27.5) gives
    // 275000.
    return v.isValid() ? QVariant(qRound64(v.toDouble() * 10000)) : QVariant();
}

// An invalid QVariant, used in the rows for a column left without a value.
const QVariant Null;

// Lines joined as the instance writes them.
QString L(std::initializer_list<const char*> righe)
{
    // Every line, the last included, ends in CRLF, as the writers' output does.
    QString r;
    for (const char* c : righe)
        r += QString::fromUtf8(c) + QStringLiteral("\r\n");
    return r;
}

// The fixture builds on NoteEsercizio's database and empties the tuple tables before each test.
class Tuple : public NoteEsercizio {
protected:
    void SetUp() override
    {
        NoteEsercizio::SetUp();
        // If the base set-up failed fatally, the DELETEs are skipped.
        if (HasFatalFailure())
            return;
        for (const char* t : aTabelle)
            Esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // The statement has one "?" per column, bound to the values in order. For three columns it
    // ends "VALUES (?,?,?)".
    static void Inserisci(const char* cTabella, const QStringList& colonne, const QVariantList& valori)
    {
        Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QLatin1String(cTabella), colonne.join(u','), QStringList(colonne.size(), QStringLiteral("?")).join(u',')),
               valori);
    }

    // The text one writer appends to an instance of the calendar year 2015.
    static QString Sezione(const std::function<void(IstanzaXbrl&)>& f, bool lAbbreviato = false,
                           QDate inizio = QDate(2015, 1, 1), QDate fine = QDate(2015, 12, 31))
    {
        // Only f writes into x, so the returned text holds just that writer's lines, with no
        // header or contexts.
        IstanzaXbrl x(ParametriProva(lAbbreviato, true, inizio, fine));
        f(x);
        return x.Testo();
    }

    // The element names of a text's tuple start tags, in order.
    static QStringList NomiTuple(const QString& cTesto)
    {
        // A tuple start tag is taken to be a line that starts with "<itcc-ci:" and has no space.
        // Facts carry attributes and closing tags start with "</", so neither matches.
        QStringList r;
        for (const QString& l : cTesto.split(QStringLiteral("\r\n")))
            if (l.startsWith(QStringLiteral("<itcc-ci:")) && !l.contains(u' '))
                r << l.mid(9, l.size() - 10);
        return r;
    }
};

} // namespace

TEST_F(Tuple, DateUltimoBilancioApprovato)
{
    // Only a schedule with a value other than zero gives the pair; each schedule on its own.
    Nota(QStringLiteral("Qualsiasi"), 97, 0, 1500);
    // Schedule 98 has zero values, so at first only schedule 97 writes its pair of dates.
    Nota(QStringLiteral("Qualsiasi"), 98, 0, 0);
    auto date = [](IstanzaXbrl& x) {
        ScriviDateUltimoBilancioApprovato(x, 97);
        ScriviDateUltimoBilancioApprovato(x, 98);
    };
    // The year runs 2015-07-01 to 2016-06-30. The pair is the current end 2016-06-30 and the
    // previous end 2015-06-30, and both are written with the current instant context.
    EXPECT_EQ(Sezione(date, false, QDate(2015, 7, 1), QDate(2016, 6, 30)),
              L({"<itcc-ci:DataUltimoBilancioApprovatoUltimoEsercizioStatoPatrimonialeSocietaEsercitaAttivitaDirezioneCoordinamento "
                 "contextRef=\"i_Attuale\">2016-06-30</itcc-ci:DataUltimoBilancioApprovatoUltimoEsercizioStatoPatrimonialeSocieta"
                 "EsercitaAttivitaDirezioneCoordinamento>",
                 "<itcc-ci:DataUltimoBilancioApprovatoEsercizioPrecedenteStatoPatrimonialeSocietaEsercitaAttivitaDirezioneCoordinamento "
                 "contextRef=\"i_Attuale\">2015-06-30</itcc-ci:DataUltimoBilancioApprovatoEsercizioPrecedenteStatoPatrimoniale"
                 "SocietaEsercitaAttivitaDirezioneCoordinamento>"}));

    // A negative value also counts as non-zero, so schedule 98 now writes its pair too. Its
    // elements are the income-statement ones.
    Nota(QStringLiteral("Qualsiasi"), 98, -3, 0);
    const QStringList f = RigheFatti(Sezione(date));
    ASSERT_EQ(f.size(), 4);
    EXPECT_TRUE(f[2].startsWith("<itcc-ci:DataUltimoBilancioApprovatoUltimoEsercizioContoEconomico"));
    // With the default calendar year 2015, the previous end is 2014-12-31.
    EXPECT_TRUE(f[3].contains(">2014-12-31<"));

    // Dates stored for a schedule (an imported instance's) stand for the year's; a date not
    // stored is still the year's.
    ScriviDateCoordinamento(DB_ESERCIZIO, 97, {QDate(2015, 3, 31), QDate()});
    ScriviDateCoordinamento(DB_ESERCIZIO, 98, {QDate(2014, 9, 30), QDate(2013, 9, 30)});
    const QStringList g = RigheFatti(Sezione(date));
    ASSERT_EQ(g.size(), 4);
    const char* attese[] = {">2015-03-31<", ">2014-12-31<", ">2014-09-30<", ">2013-09-30<"};
    // Schedule 97's pair comes first and schedule 98's second, matching the order of the calls in
    // the lambda.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(g[i].contains(QLatin1String(attese[i]))) << g[i].toStdString();
    // Taken away again, the year's dates come back.
    ScriviDateCoordinamento(DB_ESERCIZIO, 97, {});
    // After schedule 97's stored dates are removed, its two lines are the same as before any dates
    // were stored.
    EXPECT_EQ(RigheFatti(Sezione(date)).mid(0, 2), f.mid(0, 2));
}

TEST_F(Tuple, PartecipazioniControllateECollegate)
{
    const QStringList c = {"Tipo", "RagioneSociale", "Sede", "CapitaleSociale", "UtilePerditaEsercizio", "PatrimonioNetto",
                           "QuoteAzioniPossedute", "ValoreDiBilancio", "CodiceFiscale"};
    // Tipo 1 rows go to the subsidiary elements and Tipo 2 rows to the associate elements, as the
    // element names below show.
    Inserisci("Partecipazioni", c, {2, "Beta & C. S.r.l.", "Milano", E(50000), E(-1200), E(48800), E(15000), E(14000), "X"});
    Inserisci("Partecipazioni", c, {1, "Alfa S.p.A.", "Città di Castello", E(100000), E(2500), E(102500), E(60000), E(60000), ""});
    // Empty seat and amounts: the text is empty, the numbers 0.
    Inserisci("Partecipazioni", c, {2, "Gamma", Null, Null, Null, Null, Null, E(6000), ""});

    // The total comes before the tuple. "Città" comes out as the character reference &#224;, and
    // CodiceFiscale gives no fact.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviPartecipazioni(x, 1); }),
              L({"<itcc-ci:ValoreBilancioCorrispondenteCreditoTotalePartecipazioniImpreseControllatePosseduteDirettamenteTramiteSocieta"
                 "FiduciariaInterpostaPersona contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">60000</itcc-ci:ValoreBilancio"
                 "CorrispondenteCreditoTotalePartecipazioniImpreseControllatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona>",
                 "<itcc-ci:PartecipazioneImpresaControllata>",
                 "<itcc-ci:DenominazioneImpresaControllata contextRef=\"i_Attuale\">Alfa S.p.A.</itcc-ci:DenominazioneImpresaControllata>",
                 "<itcc-ci:CittaStatoImpresaControllata contextRef=\"i_Attuale\">Citt&#224; di Castello</itcc-ci:CittaStatoImpresaControllata>",
                 "<itcc-ci:CapitaleEuroImpresaControllata contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">100000</itcc-ci:CapitaleEuroImpresaControllata>",
                 "<itcc-ci:UtilePerditaUltimoEsercizioEuroImpresaControllata contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">2500"
                 "</itcc-ci:UtilePerditaUltimoEsercizioEuroImpresaControllata>",
                 "<itcc-ci:PatrimonioNettoEuroImpresaControllata contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">102500"
                 "</itcc-ci:PatrimonioNettoEuroImpresaControllata>",
                 "<itcc-ci:QuotaPossedutaEuroImpresaControllata contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">60000"
                 "</itcc-ci:QuotaPossedutaEuroImpresaControllata>",
                 "<itcc-ci:ValoreBilancioCorrispondenteCreditoImpresaControllata contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">60000"
                 "</itcc-ci:ValoreBilancioCorrispondenteCreditoImpresaControllata>",
                 "</itcc-ci:PartecipazioneImpresaControllata>"}));

    // The associates: "Totale" twice in the total's name, then the holdings in ID order.
    const QString cCollegate = Sezione([](IstanzaXbrl& x) { ScriviPartecipazioni(x, 2); });
    // cCollegate holds the Tipo 2 rows, Beta and Gamma.
    const QStringList f = RigheFatti(cCollegate);
    // The second holding's town is empty: no fact for it.
    ASSERT_EQ(f.size(), 1 + 2 * 8 - 1);
    // The total is Beta's 14000 plus Gamma's 6000, which makes 20000.
    EXPECT_EQ(f[0], "<itcc-ci:ValoreBilancioCorrispondenteCreditoTotaleTotalePartecipazioniImpreseCollegatePosseduteDirettamente"
                    "TramiteSocietaFiduciariaInterpostaPersona contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">20000"
                    "</itcc-ci:ValoreBilancioCorrispondenteCreditoTotaleTotalePartecipazioniImpreseCollegatePosseduteDirettamente"
                    "TramiteSocietaFiduciariaInterpostaPersona>");
    // The '&' in the company name is written as "e" rather than as an entity.
    EXPECT_EQ(f[2], "<itcc-ci:DenominazioneImpresaCollegata contextRef=\"i_Attuale\">Beta e C. S.r.l.</itcc-ci:DenominazioneImpresaCollegata>");
    EXPECT_EQ(f[5], "<itcc-ci:UtilePerditaUltimoEsercizioEuroImpresaCollegata contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">-1200"
                    "</itcc-ci:UtilePerditaUltimoEsercizioEuroImpresaCollegata>");
    EXPECT_FALSE(cCollegate.contains("<itcc-ci:CittaStatoImpresaCollegata contextRef=\"i_Attuale\"></"));
    // Index 11 is Gamma's capital. Its null value is written as 0.
    EXPECT_EQ(f[11], "<itcc-ci:CapitaleEuroImpresaCollegata contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">0"
                     "</itcc-ci:CapitaleEuroImpresaCollegata>");

    // The abridged instance carries the same lines; a kind without rows writes nothing.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviPartecipazioni(x, 2); }, true), cCollegate);
    Esegui(QStringLiteral("DELETE FROM Partecipazioni WHERE Tipo = 1"));
    // With no Tipo 1 rows left, not even the total is written.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviPartecipazioni(x, 1); }), QString());
}

TEST_F(Tuple, FinanziamentiDeiSoci)
{
    const QStringList c = {"NumeroOrdine", "Cognome", "DataFine", "Quota", "QuotaClausola"};
    // The rows are inserted out of order. The output follows NumeroOrdine, so Rossi's tuple comes
    // first.
    Inserisci("Soci", c, {2, "Bianchi", Null, E(3000), Null});
    Inserisci("Soci", c, {1, "Rossi", "2017-03-31", E(10000), E(4000)});

    // The total counts only the subordinated parts, here 4000. Bianchi has no end date, so there
    // is no maturity fact, and the missing clause amount is written as 0. Cognome gives no fact.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviFinanziamentiSoci(x); }),
              L({"<itcc-ci:TotaleQuotaConClausolaPostergazioneScadenza contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">4000"
                 "</itcc-ci:TotaleQuotaConClausolaPostergazioneScadenza>",
                 "<itcc-ci:QuotaFinanziamentoEffettuatoSoci>",
                 "<itcc-ci:ScadenzaQuotaFinanziamentoEffettuatoSoci contextRef=\"i_Attuale\">2017-03-31</itcc-ci:ScadenzaQuotaFinanziamentoEffettuatoSoci>",
                 "<itcc-ci:QuotaScadenzaQuotaFinanziamentoEffettuatoSoci contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">10000"
                 "</itcc-ci:QuotaScadenzaQuotaFinanziamentoEffettuatoSoci>",
                 "<itcc-ci:QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci contextRef=\"i_Attuale\" unitRef=\"eur\" "
                 "decimals=\"0\">4000</itcc-ci:QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci>",
                 "</itcc-ci:QuotaFinanziamentoEffettuatoSoci>",
                 "<itcc-ci:QuotaFinanziamentoEffettuatoSoci>",
                 "<itcc-ci:QuotaScadenzaQuotaFinanziamentoEffettuatoSoci contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">3000"
                 "</itcc-ci:QuotaScadenzaQuotaFinanziamentoEffettuatoSoci>",
                 "<itcc-ci:QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci contextRef=\"i_Attuale\" unitRef=\"eur\" "
                 "decimals=\"0\">0</itcc-ci:QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci>",
                 "</itcc-ci:QuotaFinanziamentoEffettuatoSoci>"}));

    // No subordinated part anywhere: the total is still written, as 0.
    Esegui(QStringLiteral("DELETE FROM Soci WHERE NumeroOrdine = 1"));
    // The first fact line is the total, and with no clause amounts it is 0.
    EXPECT_TRUE(RigheFatti(Sezione([](IstanzaXbrl& x) { ScriviFinanziamentiSoci(x); }))
                    .value(0)
                    .contains(QStringLiteral("decimals=\"0\">0</itcc-ci:TotaleQuota")));
    Esegui(QStringLiteral("DELETE FROM Soci"));
    // An empty table writes nothing at all, not even a zero total.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviFinanziamentiSoci(x); }), QString());
}

TEST_F(Tuple, ListePerAreaAbbreviataEPoiCompleta)
{
    // A: abridged total only; B: both totals; C: columns filled but both totals zero.
    const QStringList cc = {"AreaGeografica", "CreditiClienti", "CreditiAltri", "CreditiTotale", "CreditiTotaleAbb", "Abbreviato"};
    // Row A has only an abridged total (100). Row B has no area and both totals (300 and 200). Row
    // C fills its columns, but its total is 0 and its abridged total is null.
    Inserisci("AreaCreditiCircolante", cc, {"A", E(0), E(0), E(0), E(100), 1});
    Inserisci("AreaCreditiCircolante", cc, {Null, E(250), E(50), E(300), E(200), 0});
    Inserisci("AreaCreditiCircolante", cc, {"C", E(70), E(-70), E(0), Null, 0});
    const QStringList ci = {"AreaGeografica", "CreditiAltri", "CreditiTotale", "CreditiTotaleAbb"};
    Inserisci("AreaCreditiImmobilizzati", ci, {"Italia", E(40), E(40), E(40)});
    const QStringList cd = {"AreaGeografica", "DebitiBanche", "DebitiTotale", "DebitiTotaleAbb"};
    Inserisci("AreaDebiti", cd, {"UE", E(900), E(900), E(0)});
    Inserisci("AreaDebiti", cd, {"Extra UE", E(0), E(0), E(35)});

    auto aree = [](IstanzaXbrl& x) {
        ScriviCreditiCircolanteArea(x);
        ScriviCreditiImmobilizzatiArea(x);
        ScriviDebitiArea(x);
    };
    // In the abridged instance, A and B each give an abridged tuple. B also gives a full one. C
    // gives none, because both its totals are zero. For each kind the abridged list comes before
    // the full list.
    EXPECT_EQ(NomiTuple(Sezione(aree, true)),
              QStringList({"CreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato", "CreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato",
                           "CreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiImmobilizzatiAreaGeograficaAbbreviato",
                           "CreditiImmobilizzatiAreaGeografica", "DebitiAreaGeograficaAbbreviato", "DebitiAreaGeografica"}));
    // The full instance writes no abridged tuples, so only B, Italia and UE appear.
    const QString cCompleta = Sezione(aree, false);
    EXPECT_EQ(NomiTuple(cCompleta), QStringList({"CreditiIscrittiAttivoCircolanteAreaGeografica", "CreditiImmobilizzatiAreaGeografica",
                                                 "DebitiAreaGeografica"}));

    // The full receivables tuple: every child, zeros included; an empty area is no fact.
    const QString cTupla = cCompleta.section(QStringLiteral("</itcc-ci:CreditiIscrittiAttivoCircolanteAreaGeografica>"), 0, 0);
    const auto f = [](const char* e, const char* v) {
        return QStringLiteral("<itcc-ci:%1IscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica contextRef=\"i_Attuale\" "
                              "unitRef=\"eur\" decimals=\"0\">%2</itcc-ci:%1IscrittiAttivoCircolanteCreditiIscrittiAttivoCircolante"
                              "AreaGeografica>\r\n")
            .arg(QLatin1String(e), QLatin1String(v));
    };
    // B's area is null, so there is no area fact. The total's name has "Crediti" inserted after
    // "Totale".
    EXPECT_EQ(cTupla, QStringLiteral("<itcc-ci:CreditiIscrittiAttivoCircolanteAreaGeografica>\r\n") +
                          f("CreditiVersoClienti", "250") + f("CreditiVersoControllate", "0") + f("CreditiVersoCollegate", "0") +
                          f("CreditiVersoControllanti", "0") + f("CreditiTributari", "0") +
                          QStringLiteral("<itcc-ci:AttivitaImposteAnticipateIscritteAttivoCircolanteCreditiIscrittiAttivoCircolante"
                                         "AreaGeografica contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">0</itcc-ci:AttivitaImposte"
                                         "AnticipateIscritteAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica>\r\n") +
                          f("CreditiVersoAltri", "50") + f("Totale", "300").replace(QStringLiteral("TotaleIscrittiAttivoCircolante"),
                                                                                    QStringLiteral("TotaleCreditiIscrittiAttivoCircolante")));

    // The payables: sixteen children, the full total without the word Totale.
    const QStringList d = RigheFatti(cCompleta.section(QStringLiteral("<itcc-ci:DebitiAreaGeografica>"), 1));
    ASSERT_EQ(d.size(), 16);
    EXPECT_EQ(d.last(), "<itcc-ci:DebitiDebitiAreaGeografica contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">900"
                        "</itcc-ci:DebitiDebitiAreaGeografica>");

    // The abridged tuple: the area and the abridged total.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviDebitiArea(x); }, true).section(QStringLiteral("<itcc-ci:DebitiAreaGeografica>"), 0, 0),
              L({"<itcc-ci:DebitiAreaGeograficaAbbreviato>",
                 "<itcc-ci:AreaGeograficaDebitiAreaGeograficaAbbreviato contextRef=\"i_Attuale\">Extra UE</itcc-ci:AreaGeograficaDebitiAreaGeograficaAbbreviato>",
                 "<itcc-ci:TotaleDebitiDebitiAreaGeograficaAbbreviato contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">35"
                 "</itcc-ci:TotaleDebitiDebitiAreaGeograficaAbbreviato>",
                 "</itcc-ci:DebitiAreaGeograficaAbbreviato>"}));
}

TEST_F(Tuple, RicaviPerAreaEPerCategoria)
{
    const QStringList c = {"Tipo", "Descrizione", "ValoreCorrente"};
    // Tipo 1 rows become area tuples and Tipo 2 rows become category tuples. The Tipo 3 row
    // "Altro" gives nothing in this output.
    Inserisci("NIElenco", c, {2, "Servizi", E(800)});
    Inserisci("NIElenco", c, {1, "Italia", E(0)});
    Inserisci("NIElenco", c, {3, "Altro", E(5)});

    // Italia's value of 0 is still written. A zero does not suppress the tuple. These facts use
    // the duration context.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) {
                  for (int n : {1, 2, 3})
                      ScriviRicaviVendite(x, n);
              }),
              L({"<itcc-ci:RicaviVenditePrestazioniAreaGeografica>",
                 "<itcc-ci:AreaGeograficaRicaviVenditePrestazioniAreaGeografica contextRef=\"d_Attuale\">Italia"
                 "</itcc-ci:AreaGeograficaRicaviVenditePrestazioniAreaGeografica>",
                 "<itcc-ci:ValoreEsercizioCorrenteRicaviVenditePrestazioniAreaGeografica contextRef=\"d_Attuale\" unitRef=\"eur\" "
                 "decimals=\"0\">0</itcc-ci:ValoreEsercizioCorrenteRicaviVenditePrestazioniAreaGeografica>",
                 "</itcc-ci:RicaviVenditePrestazioniAreaGeografica>",
                 "<itcc-ci:RicaviVenditePrestazioniCategoriaAttivita>",
                 "<itcc-ci:CategoriaAttivitaRicaviVenditePrestazioniCategoriaAttivita contextRef=\"d_Attuale\">Servizi"
                 "</itcc-ci:CategoriaAttivitaRicaviVenditePrestazioniCategoriaAttivita>",
                 "<itcc-ci:ValoreEsercizioCorrenteRicaviVenditePrestazioniCategoriaAttivita contextRef=\"d_Attuale\" unitRef=\"eur\" "
                 "decimals=\"0\">800</itcc-ci:ValoreEsercizioCorrenteRicaviVenditePrestazioniCategoriaAttivita>",
                 "</itcc-ci:RicaviVenditePrestazioniCategoriaAttivita>"}));
}

TEST_F(Tuple, DifferenzeTemporaneeConLeAliquote)
{
    const QStringList c = {"Tipo", "Descrizione", "ImportoPrecedente", "Variazione", "ImportoAttuale",
                           "IRESAliquota", "IRESEffetto", "IRAPAliquota", "IRAPEffetto"};
    // Rates are stored as percentages. E(24) is written as 0.24 and E(3.9) as 0.039, with unit
    // pure and decimals 2. The effect 31.2 is written as 31.
    Inserisci("NIDifferenze", c, {1, "Svalutazione crediti", E(1000), E(-200), E(800), E(24), E(192), E(3.9), E(31.2)});
    Inserisci("NIDifferenze", c, {2, "Ammortamenti", E(500), E(0), E(500), E(27.5), E(137.5), Null, Null});
    Inserisci("NIDifferenze", c, {3, "Multe", Null, Null, Null, E(0), E(0), E(0), E(0)});

    // Tipo 1 rows give the deducible tuples, Tipo 2 the taxable ones and Tipo 3 the excluded ones,
    // in call order.
    auto tutte = [](IstanzaXbrl& x) {
        for (int n : {1, 2, 3})
            ScriviDifferenzeTemporanee(x, n);
    };
    const QString cTesto = Sezione(tutte);
    // Everything before the first taxable tuple is the whole deducible tuple.
    EXPECT_EQ(cTesto.section(QStringLiteral("<itcc-ci:DifferenzeTemporaneeImponibili>"), 0, 0),
              L({"<itcc-ci:DifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:DescrizioneDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\">Svalutazione crediti"
                 "</itcc-ci:DescrizioneDifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:ImportoTermineEsercizioPrecedenteDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\" unitRef=\"eur\" "
                 "decimals=\"0\">1000</itcc-ci:ImportoTermineEsercizioPrecedenteDifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:VariazioneVerificatasiEsercizioDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\" unitRef=\"eur\" "
                 "decimals=\"0\">-200</itcc-ci:VariazioneVerificatasiEsercizioDifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:ImportoTermineEsercizioDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\" unitRef=\"eur\" "
                 "decimals=\"0\">800</itcc-ci:ImportoTermineEsercizioDifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:AliquotaIRESDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"2\">0.24"
                 "</itcc-ci:AliquotaIRESDifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:EffettoFiscaleIRESDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\" unitRef=\"eur\" decimals=\"0\">192"
                 "</itcc-ci:EffettoFiscaleIRESDifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:AliquotaIRAPDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"2\">0.039"
                 "</itcc-ci:AliquotaIRAPDifferenzeTemporaneeDeducibili>",
                 "<itcc-ci:EffettoFiscaleIRAPDifferenzeTemporaneeDeducibili contextRef=\"d_Attuale\" unitRef=\"eur\" decimals=\"0\">31"
                 "</itcc-ci:EffettoFiscaleIRAPDifferenzeTemporaneeDeducibili>",
                 "</itcc-ci:DifferenzeTemporaneeDeducibili>"}));

    // 27.5 % as 0.275 and a half euro rounded away from zero; a rate or amount without value
    // is 0, not an empty number nor the end of the generation.
    const QStringList f = RigheFatti(cTesto);
    // Three tuples of nine lines each, one of the nine being the start tag. So index 14 is the
    // second tuple's IRES rate and index 20 is the third tuple's previous amount.
    ASSERT_EQ(f.size(), 3 * 9);
    EXPECT_TRUE(f[14].contains(QStringLiteral("decimals=\"2\">0.275</itcc-ci:AliquotaIRESDifferenzeTemporaneeImponibili>")));
    // The effect 137.5 rounds away from zero to 138.
    EXPECT_TRUE(f[15].contains(QStringLiteral(">138</")));
    EXPECT_TRUE(f[16].contains(QStringLiteral("decimals=\"2\">0</itcc-ci:AliquotaIRAPDifferenzeTemporaneeImponibili>")));
    // A null IRAP rate and effect are written as 0.
    EXPECT_TRUE(f[17].contains(QStringLiteral(">0</")));
    EXPECT_TRUE(f[20].startsWith(QStringLiteral("<itcc-ci:ImportoTermineEsercizioPrecedenteDifferenzeTemporaneeEscluse")));
    EXPECT_TRUE(f[20].contains(QStringLiteral(">0</")));
}

TEST_F(Tuple, AzioniConLaConsistenzaDellAnnoPrecedente)
{
    const QStringList c = {"Descrizione", "AzioniNumero", "AzioniValore", "ConsistenzaInizialeNumero", "ConsistenzaFinaleNumero",
                           "ConsistenzaInizialeValore", "ConsistenzaFinaleValore"};
    // The totals add up the rows. The opening number is 5000 + 200 = 5200 and its value 50000 +
    // 2000 = 52000. The closing number is 5100 + 0 = 5100.
    Inserisci("Azioni", c, {"Ordinarie", E(100), E(1000), E(5000), E(5100), E(50000), E(51000)});
    // An opening holding and no closing one.
    Inserisci("Azioni", c, {"Privilegiate", E(0), E(0), E(200), Null, E(2000), Null});

    const QString a = QStringLiteral("AzioniEmesseSocietaCategorie");
    auto n = [&](const QString& e, const char* ctx, const char* u, const char* v) {
        // Share counts use the unit "shares" and nominal values use "eur".
        return QStringLiteral("<itcc-ci:%1%2 contextRef=\"%3\" unitRef=\"%4\" decimals=\"0\">%5</itcc-ci:%1%2>\r\n")
            .arg(e, a, QLatin1String(ctx), QLatin1String(u), QLatin1String(v));
    };
    const QString sn = QStringLiteral("AzioniSottoscritteEsercizioNumero"), sv = QStringLiteral("AzioniSottoscritteEsercizioValoreNominale");
    const QString fn = QStringLiteral("ConsistenzaFinaleNumero"), fv = QStringLiteral("ConsistenzaFinaleValoreNominale");
    const QString t = QStringLiteral("Totale");
    // Inside a tuple, the opening holding is written as a ConsistenzaFinale element with the
    // previous instant context. Numbers come before values, and the previous year before the
    // current one.
    auto tupla = [&](const char* d, const char* an, const char* av, const char* in, const char* fin, const char* iv, const char* fiv) {
        return QStringLiteral("<itcc-ci:%1>\r\n<itcc-ci:Descrizione%1 contextRef=\"i_Attuale\">%2</itcc-ci:Descrizione%1>\r\n")
                   .arg(a, QLatin1String(d)) +
               n(sn, "d_Attuale", "shares", an) + n(sv, "d_Attuale", "eur", av) + n(fn, "i_Precedente", "shares", in) +
               n(fn, "i_Attuale", "shares", fin) + n(fv, "i_Precedente", "eur", iv) + n(fv, "i_Attuale", "eur", fiv) +
               QStringLiteral("</itcc-ci:%1>\r\n").arg(a);
    };
    // The totals come before the tuples, in a different order from the tuple's children:
    // subscribed number and value, then previous, then current.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviAzioniEmesse(x); }),
              n(t + sn, "d_Attuale", "shares", "100") + n(t + sv, "d_Attuale", "eur", "1000") +
                  n(t + fn, "i_Precedente", "shares", "5200") + n(t + fv, "i_Precedente", "eur", "52000") +
                  n(t + fn, "i_Attuale", "shares", "5100") + n(t + fv, "i_Attuale", "eur", "51000") +
                  tupla("Ordinarie", "100", "1000", "5000", "5100", "50000", "51000") +
                  tupla("Privilegiate", "0", "0", "200", "0", "2000", "0"));

    Esegui(QStringLiteral("DELETE FROM Azioni"));
    // An empty table gives an empty text.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviAzioniEmesse(x); }), QString());
}

TEST_F(Tuple, FairValueTotaliPrimaDeiDettagli)
{
    const QStringList c = {"MastroImmobilizzazioni", "Descrizione", "Valore", "Fair"};
    Inserisci("ValueDettagli", c, {"PartecipazioniAltreImprese", "Quote consorzio", E(300), Null});
    Inserisci("ValueDettagli", c, {"AltriTitoli", "BTP", E(1000), E(1020)});
    Inserisci("ValueDettagli", c, {"PartecipazioniAltreImprese", "Azioni banca", E(200), Null});
    // The rows are inserted in mixed group order. The output sorts the groups and keeps insertion
    // order within each group.
    Inserisci("ValueDettagli", c, {"ImmobilizzazioniFinanziarieAbbreviato", "Deposito", E(50), E(50)});

    auto fatto = [](const QString& e, const char* v) {
        return QStringLiteral("<itcc-ci:%1 contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">%2</itcc-ci:%1>\r\n").arg(e, QLatin1String(v));
    };
    auto totali = [&](const QString& g, const char* v, const char* fv) {
        return fatto("ValoreContabileDettaglio" + g + "Totale", v) + fatto("FairValueDettaglio" + g + "Totale", fv);
    };
    auto dettaglio = [&](const QString& g, const char* d, const char* v, const char* fv) {
        return QStringLiteral("<itcc-ci:Dettaglio%1>\r\n<itcc-ci:DescrizioneDettaglio%1 contextRef=\"i_Attuale\">%2</itcc-ci:DescrizioneDettaglio%1>\r\n")
                   .arg(g, QLatin1String(d)) +
               fatto("ValoreContabileDettaglio" + g, v) + fatto("FairValueDettaglio" + g, fv) + QStringLiteral("</itcc-ci:Dettaglio%1>\r\n").arg(g);
    };
    const QString at = QStringLiteral("AltriTitoli"), ab = QStringLiteral("ImmobilizzazioniFinanziarieAbbreviato"),
                  pa = QStringLiteral("PartecipazioniAltreImprese");
    // All totals come first, then all details, group by group. PartecipazioniAltreImprese totals
    // 300 + 200 = 500. Its fair value is null in both rows and becomes 0.
    const QString cAtteso = totali(at, "1000", "1020") + totali(ab, "50", "50") + totali(pa, "500", "0") +
                            dettaglio(at, "BTP", "1000", "1020") + dettaglio(ab, "Deposito", "50", "50") +
                            dettaglio(pa, "Quote consorzio", "300", "0") + dettaglio(pa, "Azioni banca", "200", "0");
    // The abridged group in a full instance and the full groups in an abridged one.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviDettagliFairValue(x); }, false), cAtteso);
    // The abridged group is written in a full instance, and the full groups in an abridged one.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviDettagliFairValue(x); }, true), cAtteso);

    // A group that cannot be part of an element name stops the generation with a message
    // before anything is written.
    for (const QVariant& g : {QVariant(QStringLiteral("Altri Titoli")), QVariant(QStringLiteral("<x>")), Null}) {
        // The bad row from the previous pass is removed, so each pass has exactly one invalid
        // group.
        Esegui(QStringLiteral("DELETE FROM ValueDettagli WHERE Descrizione = 'Errato'"));
        Inserisci("ValueDettagli", c, {g, "Errato", E(1), E(1)});
        IstanzaXbrl x(ParametriProva(false, true));
        try {
            ScriviDettagliFairValue(x);
            ADD_FAILURE() << "nessun errore per il gruppo " << g.toString().toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("\"Errato\" ha un gruppo non valido"))) << e.what();
        }
        // The exception comes before any line is written, so the text stays empty.
        EXPECT_EQ(x.Testo(), QString());
    }
}

TEST_F(Tuple, StrumentiERiserve)
{
    // Patrimoniali is null, so no fact is written for it. The count uses unit pure, and every fact
    // uses the duration context.
    Inserisci("Strumenti", {"Denominazione", "Numero", "Caratteristiche", "Patrimoniali", "Partecipativi", "Principali"},
              {"Obbligazioni partecipative", E(250), "Scadenza 2020", Null, "Voto", "Emissione 2014"});
    const QStringList c = {"NumeroScheda", "NumeroSchedaDisponibilita", "Descrizione", "Importo", "ImportoDisponibilita",
                           "OrigineNatura", "PossibilitaUtilizzazioni", "QuotaDisponibile", "CoperturaPerdite", "AltreRagioni"};
    // NumeroScheda 221 puts a reserve in the first listing. NumeroSchedaDisponibilita 222 puts it
    // in the availability listing.
    Inserisci("VarieAltreRiserve", c, {221, 0, "Riserva 1", E(100), E(0), "", "", E(0), E(0), E(0)});
    Inserisci("VarieAltreRiserve", c, {221, 222, "Riserva 2", E(700), E(650), "Utili", "A, B, C", E(600), E(10), Null});
    Inserisci("VarieAltreRiserve", c, {0, 222, "Riserva 3", Null, E(40), "Capitale", "B", E(40), E(0), E(5)});

    const QString s = QStringLiteral("AltriStrumentiFinanziariEmessiSocieta");
    auto testo = [&](const char* e, const char* v) {
        return QStringLiteral("<itcc-ci:%1%3 contextRef=\"d_Attuale\">%2</itcc-ci:%1%3>\r\n").arg(QLatin1String(e), QLatin1String(v), s);
    };
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviAltriStrumentiFinanziari(x); }),
              QStringLiteral("<itcc-ci:%1>\r\n").arg(s) + testo("Denominazione", "Obbligazioni partecipative") +
                  QStringLiteral("<itcc-ci:Numero%1 contextRef=\"d_Attuale\" unitRef=\"pure\" decimals=\"0\">250</itcc-ci:Numero%1>\r\n").arg(s) +
                  testo("Caratteristiche", "Scadenza 2020") +
                  testo("DirittiPartecipativiConcessi", "Voto") + testo("PrincipaliCaratteristicheOperazioniRelative", "Emissione 2014") +
                  QStringLiteral("</itcc-ci:%1>\r\n").arg(s));

    // Only Riserva 1 and Riserva 2 have 221, each with just its description and amount.
    EXPECT_EQ(Sezione([](IstanzaXbrl& x) { ScriviVarieAltreRiserve(x); }),
              L({"<itcc-ci:VarieAltreRiserve>",
                 "<itcc-ci:VarieAltreRiserveDescrizione contextRef=\"i_Attuale\">Riserva 1</itcc-ci:VarieAltreRiserveDescrizione>",
                 "<itcc-ci:VarieAltreRiserveImporto contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">100</itcc-ci:VarieAltreRiserveImporto>",
                 "</itcc-ci:VarieAltreRiserve>",
                 "<itcc-ci:VarieAltreRiserve>",
                 "<itcc-ci:VarieAltreRiserveDescrizione contextRef=\"i_Attuale\">Riserva 2</itcc-ci:VarieAltreRiserveDescrizione>",
                 "<itcc-ci:VarieAltreRiserveImporto contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">700</itcc-ci:VarieAltreRiserveImporto>",
                 "</itcc-ci:VarieAltreRiserve>"}));

    // Reserve 2 is in both listings.
    const QString d = Sezione([](IstanzaXbrl& x) { ScriviDisponibilitaVarieAltreRiserve(x); });
    // The text between the first and the second availability start tags is Riserva 2's tuple. Its
    // null AltreRagioni is written as 0.
    EXPECT_EQ(d.section(QStringLiteral("<itcc-ci:DisponibilitaVarieAltreRiserve>"), 1, 1),
              QStringLiteral("\r\n") +
                  L({"<itcc-ci:DescrizioneDisponibilitaVarieAltreRiserve contextRef=\"i_Attuale\">Riserva 2</itcc-ci:DescrizioneDisponibilitaVarieAltreRiserve>",
                     "<itcc-ci:ImportoDisponibilitaVarieAltreRiserve contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">650"
                     "</itcc-ci:ImportoDisponibilitaVarieAltreRiserve>",
                     "<itcc-ci:OrigineNaturaDisponibilitaVarieAltreRiserve contextRef=\"i_Attuale\">Utili</itcc-ci:OrigineNaturaDisponibilitaVarieAltreRiserve>",
                     "<itcc-ci:PossibilitaUtilizzazioniDisponibilitaVarieAltreRiserve contextRef=\"i_Attuale\">A, B, C"
                     "</itcc-ci:PossibilitaUtilizzazioniDisponibilitaVarieAltreRiserve>",
                     "<itcc-ci:QuotaDisponibileDisponibilitaVarieAltreRiserve contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">600"
                     "</itcc-ci:QuotaDisponibileDisponibilitaVarieAltreRiserve>",
                     "<itcc-ci:RiepilogoUtilizzazioniEffettuateTrePrecedentiEserciziCoperturaPerditeDisponibilitaVarieAltreRiserve "
                     "contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">10</itcc-ci:RiepilogoUtilizzazioniEffettuateTrePrecedenti"
                     "EserciziCoperturaPerditeDisponibilitaVarieAltreRiserve>",
                     "<itcc-ci:RiepilogoUtilizzazioniEffettuateTrePrecedentiEserciziAltreRagioniDisponibilitaVarieAltreRiserve "
                     "contextRef=\"i_Attuale\" unitRef=\"eur\" decimals=\"0\">0</itcc-ci:RiepilogoUtilizzazioniEffettuateTrePrecedenti"
                     "EserciziAltreRagioniDisponibilitaVarieAltreRiserve>",
                     "</itcc-ci:DisponibilitaVarieAltreRiserve>"}));
    // The availability listing holds Riserva 2 and Riserva 3, the latter having only 222.
    EXPECT_EQ(NomiTuple(d).size(), 2);
}

TEST_F(Tuple, IstanzaCompletaConTutteLeTuple)
{
    // Every table gets at least one row, so each section appears. Beta has nulls and the
    // descriptions hold '<', 'è' and '€' to exercise escaping.
    Nota(QStringLiteral("Qualsiasi"), 97, 10, 0);
    Inserisci("Partecipazioni", {"Tipo", "RagioneSociale", "Sede", "ValoreDiBilancio"}, {1, "Alfa", "Roma", E(10)});
    Inserisci("Partecipazioni", {"Tipo", "RagioneSociale", "Sede", "ValoreDiBilancio"}, {2, "Beta", Null, Null});
    Inserisci("AreaCreditiCircolante", {"AreaGeografica", "CreditiClienti", "CreditiTotale", "CreditiTotaleAbb"}, {"Italia", E(5), E(5), E(5)});
    Inserisci("AreaCreditiImmobilizzati", {"AreaGeografica", "CreditiAltri", "CreditiTotale", "CreditiTotaleAbb"}, {"UE", E(7), E(7), E(7)});
    Inserisci("AreaDebiti", {"AreaGeografica", "DebitiBanche", "DebitiTotale", "DebitiTotaleAbb"}, {"Italia", E(9), E(9), E(9)});
    Inserisci("Soci", {"NumeroOrdine", "DataFine", "Quota", "QuotaClausola"}, {1, "2018-12-31", E(100), Null});
    Inserisci("NIElenco", {"Tipo", "Descrizione", "ValoreCorrente"}, {1, "Italia", E(1000)});
    Inserisci("NIElenco", {"Tipo", "Descrizione", "ValoreCorrente"}, {2, "Vendite", E(1000)});
    for (int n : {1, 2, 3})
        Inserisci("NIDifferenze", {"Tipo", "Descrizione", "IRESAliquota", "IRAPAliquota"}, {n, "Voce è <1>", E(24), Null});
    Inserisci("Azioni", {"Descrizione", "ConsistenzaInizialeNumero", "ConsistenzaFinaleNumero"}, {"Ordinarie", E(10), E(10)});
    Inserisci("ValueDettagli", {"MastroImmobilizzazioni", "Descrizione", "Valore"}, {"AltriTitoli", "BTP", E(3)});
    Inserisci("Strumenti", {"Denominazione", "Numero"}, {"Warrant", Null});
    Inserisci("VarieAltreRiserve", {"NumeroScheda", "NumeroSchedaDisponibilita", "Descrizione", "Importo"}, {221, 222, "Riserva €", E(4)});

    // The known element names are read from a separate database connection, closed again before
    // generating.
    ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbTabelleProva"), Percorso(pProgramma));
    const QSet<QString> noti = ElementiNotiIstanza(QStringLiteral("dbTabelleProva"));
    ChiudiDatabase(QStringLiteral("dbTabelleProva"));

    for (const bool lAbb : {false, true}) {
        SCOPED_TRACE(lAbb ? "abbreviato" : "completo");
        // pompa.Volte counts the yields to the event loop made so far.
        const int nPrima = pompa.Volte();
        // Here the whole instance is generated, with header and contexts, not one section alone.
        const QString cTesto = GeneraIstanzaXbrl(ParametriProva(lAbb, false));

        // The sections in the order of the document, after the notes and before the close.
        const QStringList ordine = {"DataUltimoBilancioApprovatoUltimoEsercizioStatoPatrimoniale",
                                    "PartecipazioneImpresaControllata>",
                                    "PartecipazioneImpresaCollegata>",
                                    "CreditiIscrittiAttivoCircolanteAreaGeografica>",
                                    "CreditiImmobilizzatiAreaGeografica>",
                                    "DebitiAreaGeografica>",
                                    "QuotaFinanziamentoEffettuatoSoci>",
                                    "RicaviVenditePrestazioniAreaGeografica>",
                                    "RicaviVenditePrestazioniCategoriaAttivita>",
                                    "DifferenzeTemporaneeDeducibili>",
                                    "DifferenzeTemporaneeImponibili>",
                                    "DifferenzeTemporaneeEscluse>",
                                    "AzioniEmesseSocietaCategorie>",
                                    "DettaglioAltriTitoli>",
                                    "AltriStrumentiFinanziariEmessiSocieta>",
                                    "<itcc-ci:VarieAltreRiserve>",
                                    "DisponibilitaVarieAltreRiserve>"};
        // The search starts after the last unit. Each section's first occurrence must come after
        // the one before it.
        qsizetype nPos = cTesto.indexOf(QStringLiteral("</unit>"));
        for (const QString& o : ordine) {
            const qsizetype n = cTesto.indexOf(o);
            EXPECT_GT(n, nPos) << o.toStdString();
            nPos = n;
        }
        // The last availability tuple is followed directly by the root's closing tag.
        EXPECT_TRUE(cTesto.endsWith(QStringLiteral("</itcc-ci:DisponibilitaVarieAltreRiserve>\r\n</xbrl>")));
        // The abridged receivables tuple appears only in the abridged instance.
        EXPECT_EQ(cTesto.contains(QStringLiteral("CreditiIscrittiAttivoCircolanteAreaGeograficaAbbreviato>")), lAbb);
        // The wait window stays live: a yield at least after every tuple.
        EXPECT_GE(pompa.Volte() - nPrima, cTesto.count(QStringLiteral("\r\n</itcc-ci:")));

        const EsitoControlloIstanza e = ControllaIstanza(cTesto.toUtf8(), [&](const QString& n) { return noti.contains(n); });
        EXPECT_TRUE(e.Valida()) << e.aErrori.join(u'\n').toStdString();

        const QString cFile = cartella.File(lAbb ? "tuple-abb.xbrl" : "tuple-ese.xbrl");
        ASSERT_TRUE(ScriviFileIstanza(cFile, cTesto));
        // xmllint runs only when it is installed. With --noout it just parses the file and reports
        // errors.
        if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), cFile});
            // The run may take up to 30 seconds.
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
    }
}

TEST(ElementiTuple, NomiDellaTassonomia)
{
    // Every name the tuple sections write is declared by the shipped taxonomy, save those of
    // the 2015 version that the later one renamed or dropped.
    QSet<QString> dichiarati;
    // The 2018-11-04 schema is read, and the name of every element declaration is collected.
    QFile f(QStringLiteral(QV_FIXTURES "/../../resources/taxonomy/2018-11-04/itcc-ci-2018-11-04.xsd"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader x(&f);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("element"))
            dichiarati.insert(x.attributes().value("name").toString());
    // More than 2000 names shows the schema was actually found and read.
    ASSERT_GT(dichiarati.size(), 2000);

    QStringList estranei;
    for (const QString& n : ElementiTupleIstanza())
        if (!dichiarati.contains(n))
            estranei << n;
    // The names not declared must be exactly the 2015-only list, in the same order.
    EXPECT_EQ(estranei, ElementiSoloDel2015());
}

TEST_F(Tuple, LetturaFallitaNonLasciaRecordsetAperti)
{
    // A table that cannot be read ends the generation with the database error; the next
    // generation reads afresh instead of finding the failed recordset still open.
    Inserisci("Strumenti", {"Denominazione", "Numero"}, {"Warrant", E(3)});
    // With the table renamed, reading Strumenti fails in the middle of the generation.
    Esegui(QStringLiteral("ALTER TABLE Strumenti RENAME TO StrumentiAltrove"));
    EXPECT_THROW(GeneraIstanzaXbrl(ParametriProva(false, false)), ErroreDatabase);
    // After the exception, the recordset for Strumenti must not be left open.
    EXPECT_FALSE(RecordsetAperto(QStringLiteral("rsStrumenti")));
    Esegui(QStringLiteral("ALTER TABLE StrumentiAltrove RENAME TO Strumenti"));
    // With the table restored, a new generation reads the row again.
    EXPECT_TRUE(GeneraIstanzaXbrl(ParametriProva(false, false)).contains(QStringLiteral(">Warrant</")));
}
