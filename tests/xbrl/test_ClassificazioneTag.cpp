// The pieces of the linkbase scanner that read text (attributes, descriptions from tag names,
// what a file name says) and the classification rules of the tags.
#include "xbrl/CaricamentoTag.h"
#include "xbrl/ClassificazioneTag.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The segment starts halfway through an attribute, as a slice cut out of a linkbase would. A bare
// name finds its xlink:-prefixed attribute. Every "itcc-ci_" is removed from the value, including
// the one inside "FiglioDiitcc-ci_Nessuno", so the prefix goes wherever it occurs, not only at the
// start.
TEST(TestiTag, LeggiAttributo)
{
    const QString seg = QStringLiteral(
        "=\"a.xsd#itcc-ci_Padre\" xlink:label=\"itcc-ci_Figlio\"/><presentationArc xlink:type=\"arc\" "
        "xlink:from=\"itcc-ci_Padre\" xlink:to=\"itcc-ci_FiglioDiitcc-ci_Nessuno\" order=\"3\" use=\"optional\"/>");
    struct Caso {
        const char* cAttributo;
        const char* cValore;
    };
    // "priority" and "role" do not occur in the segment, so they must come back as an empty string
    // rather than as a neighbouring value.
    for (const Caso& c : {Caso{"label", "Figlio"}, Caso{"type", "arc"}, Caso{"from", "Padre"},
                          Caso{"to", "FiglioDiNessuno"}, Caso{"order", "3"}, Caso{"use", "optional"},
                          Caso{"priority", ""}, Caso{"role", ""}})
        EXPECT_EQ(LeggiAttributo(seg, QString::fromLatin1(c.cAttributo)), QString::fromLatin1(c.cValore)) << c.cAttributo;
    // Names of the mapping file are searched as written; a value without closing quote runs to the end.
    EXPECT_EQ(LeggiAttributo(QStringLiteral("xbrl:name=\"itcc-ci_A\" xbrl:type=\"monetary"), QStringLiteral("xbrl:type")),
              QStringLiteral("monetary"));
    // Unlike "label" against "xlink:label" above, a bare "name" does not find "xbrl:name", so the
    // lookup gives an empty string.
    EXPECT_EQ(LeggiAttributo(QStringLiteral("xbrl:name=\"itcc-ci_A\""), QStringLiteral("name")), QString());
}

// The expected strings pin down the word splitting. The "itcc-ci_" prefix and the
// "NotaIntegrativa" words are dropped. A trailing "1" is dropped from "Escluse1", but the trailing
// "22" of the Articolo case stays. "_" and "-" become words of their own. Names ending in "ita"
// get the accented "à". An empty tag gives an empty description.
TEST(TestiTag, DescrizioneDaTag)
{
    const std::pair<QString, QString> casi[] = {
        {QStringLiteral("CreditiVersoSoci"), QStringLiteral("Crediti Verso Soci")},
        // Digit runs stay whole, acronyms stay whole and end where the next word begins.
        {QStringLiteral("Entro12Mesi"), QStringLiteral("Entro 12 Mesi")},
        {QStringLiteral("CasiEccezionaliExArt2423QuintoComma"), QStringLiteral("Casi Eccezionali Ex Art 2423 Quinto Comma")},
        {QStringLiteral("Legge4Agosto2017N124"), QStringLiteral("Legge 4 Agosto 2017 N 124")},
        {QStringLiteral("StartupVocazioneSocialePMIInnovative"), QStringLiteral("Startup Vocazione Sociale PMI Innovative")},
        {QStringLiteral("ImposteIRESDifferite"), QStringLiteral("Imposte IRES Differite")},
        {QStringLiteral("RedditoIRAP"), QStringLiteral("Reddito IRAP")},
        {QStringLiteral("CreditiVersoSociA"), QStringLiteral("Crediti Verso Soci A")},
        {QStringLiteral("Articolo2427Comma1NumeroA22"), QStringLiteral("Articolo 2427 Comma 1 Numero A 22")},
        {QStringLiteral("Rettifiche_Valore-Attivita"), QString::fromUtf8("Rettifiche _ Valore - Attività")},
        {QStringLiteral("AttivitaPassivitaPossibilitaEntitaComparabilita"),
         QString::fromUtf8("Attività Passività Possibilità Entità Comparabilità")},
        {QStringLiteral("RiserveDisponibilita"), QStringLiteral("Riserve Disponibilità")},
        {QStringLiteral("itcc-ci_IntroduzioneNotaIntegrativaPassivo"), QStringLiteral("Introduzione Passivo")},
        {QStringLiteral("DifferenzeTemporaneeEscluse1"), QStringLiteral("Differenze Temporanee Escluse")},
        {QStringLiteral("SocietaConformitaAttivita"), QStringLiteral("Società Conformità Attività")},
        {QString(), QString()},
    };
    for (const auto& [cTag, cAtteso] : casi)
        EXPECT_EQ(DescrizioneDaTag(cTag), cAtteso) << cTag.toStdString();
}

TEST(TestiTag, DatiDaNomeFile)
{
    // One file name with the role, base sequence and six flags that DatiDaNomeFile must derive
    // from it.
    struct Caso {
        QString cPercorso;
        QString cRuolo;
        long nBase;   // -1: none
        QString cFlag;   // Flag2014 Flag2015 Bil BilAbb Ni NiAbb, 0 or 1 each
    };
    // The directory is only a prefix. The role, the base and the flags come from the file name
    // after it, and cCoda keeps only that name.
    const QString d = QStringLiteral("/dati/tassonomia/");
    // The date in the name sets the first two flags: 2014 gives Flag2014, 2015 and 2018 give
    // Flag2015, and 2011 gives neither. The role sets the rest. Abridged roles get only BilAbb or
    // NiAbb, and nialtro and niinizio get both Ni flags. Both rendiconto file names map to
    // "nirendi", and "nirf" has no base.
    const Caso casi[] = {
        {d + "itcc-ci-pre-sp-2018-11-04.xml", "sp", 11000, "011000"},
        {d + "itcc-ci-pre-spabb-2018-11-04.xml", "spabb", 11000, "010100"},
        {d + "itcc-ci-pre-ceabb-2018-11-04.xml", "ceabb", 30000, "010100"},
        {d + "itcc-ci-pre-info-2018-11-04.xml", "info", 10000, "010000"},
        {d + "itcc-ci-pre-niattivo-2018-11-04.xml", "niattivo", 50000, "010010"},
        {d + "itcc-ci-pre-niattivoabb-2018-11-04.xml", "niattivoabb", 50000, "010001"},
        {d + "itcc-ci-pre-nialtro-2018-11-04.xml", "nialtro", 90000, "010011"},
        {d + "itcc-ci-pre-niinizio-2015-12-14.xml", "niinizio", 40000, "010011"},
        {d + "itcc-ci-pre-co-2014-11-17.xml", "co", 20000, "101100"},
        {d + "itcc-ci-pre-nirendicontofinanziario-2015-12-14.xml", "nirendi", 110000, "010011"},
        {d + "itcc-ci-pre-rfind-2018-11-04.xml", "nirendi", 110000, "010011"},
        {d + "itcc-ci-pre-nirf-2018-11-04.xml", "nirf", -1, "010010"},
        {d + "itcc-ci-pre-sp-2011-01-04.xml", "sp", 11000, "001000"},
    };
    for (const Caso& c : casi) {
        const DatiFileTag f = DatiDaNomeFile(c.cPercorso);
        EXPECT_EQ(f.cRuolo, c.cRuolo) << c.cPercorso.toStdString();
        // nBase is optional, and value_or(-1) turns its absence into the -1 the table uses for
        // "none".
        EXPECT_EQ(f.nBase.value_or(-1), c.nBase) << c.cPercorso.toStdString();
        // Builds the six-character string in the order given by the cFlag comment, so one
        // comparison checks all the flags and shows which one differs.
        const QString cFlag = QString::number(f.lFlag2014) + QString::number(f.lFlag2015) + QString::number(f.lBil)
                              + QString::number(f.lBilAbb) + QString::number(f.lNi) + QString::number(f.lNiAbb);
        EXPECT_EQ(cFlag, c.cFlag) << c.cPercorso.toStdString();
    }
    EXPECT_EQ(DatiDaNomeFile(d + "itcc-ci-pre-sp-2018-11-04.xml").cCoda, QStringLiteral("itcc-ci-pre-sp-2018-11-04.xml"));
}

TEST(Classificazione, RegoleDeiRuoli)
{
    // nTipo is the tag type passed in and nTipoFinale the type the classification returns. cCoda
    // is the file name, which changes the code in some roles.
    struct Caso {
        const char* cRuolo;
        const char* cCoda;
        const char* cTagTo;
        const char* cTagFrom;
        int nTipo;
        const char* cCodice;
        int nFunzione;
        int nTipoFinale;
    };
    const char* sp = "itcc-ci-pre-sp-2015-12-14.xml";
    // The abridged balance-sheet file gives CreditiVersoClienti the shorter code AT.C.II instead
    // of AT.C.II.1.
    const char* spabb = "itcc-ci-pre-spabb-2015-12-14.xml";
    // The longer name must win over a shorter one it contains: ObbligazioniConvertibili gives
    // PA.D.02 while Obbligazioni gives PA.D.01, and the ControllateControllanti guarantee gives
    // OR.5.1.5 rather than OR.5.1.2. In the info role the parent decides, giving AreaRicavi only
    // under the area parent. The type can change either way. The controlled-company receivables
    // table (type 3) comes back as 0 with function 13. The indirect cash-flow item (type 0) comes
    // back as 3 with function 252. Children of a NotaIntegrativa parent become TITOLO with type 4.
    const Caso casi[] = {
        {"sp", sp, "TerreniFabbricati", "ImmobilizzazioniMateriali", 0, "AT.B.II.1", 0, 0},
        {"sp", sp, "CreditiDovutiRichiamataParte", "Attivo", 0, "AT.A.I", 0, 0},
        {"sp", sp, "CreditiVersoClienti", "Crediti", 0, "AT.C.II.1", 0, 0},
        {"spabb", spabb, "CreditiVersoClienti", "Crediti", 0, "AT.C.II", 0, 0},
        {"sp", sp, "DebitiVersoBancheEntro", "Debiti", 0, "PA.D.04", 0, 0},
        {"sp", sp, "ObbligazioniConvertibili", "Debiti", 0, "PA.D.02", 0, 0},
        {"sp", sp, "Obbligazioni", "Debiti", 0, "PA.D.01", 0, 0},
        {"co", "", "RischiAssuntiFideiussioniControllate", "", 0, "OR.5.1.2", 0, 0},
        {"co", "", "RischiAssuntiFideiussioniControllateControllanti", "", 0, "OR.5.1.5", 0, 0},
        {"co", "", "AltreFideiussioni", "", 0, ".1", 0, 0},
        {"co", "", "Varie", "", 0, "OR", 0, 0},
        {"ce", "", "Ires", "ImposteRedditoEsercizioCorrenti", 0, "EC.E.22", 0, 0},
        {"ce", "", "Ricavi", "ValoreProduzione", 0, "EC.A", 0, 0},
        {"info", "", "Ricavi", "RicaviVenditePrestazioniArea", 0, "AreaRicavi", 0, 0},
        {"info", "", "Ricavi", "Altro", 0, "", 0, 0},
        {"niimpegni", "", "TerreniFabbricati", "ImmobilizzazioniMateriali", 0, "", 0, 0},
        // The notes: a rule of the role, else the balance sheet for assets and liabilities only.
        {"niattivo", "", "OperazioniLocatarioRisultatoProspetto", "X", 3, "LocazioneRisultato", 242, 3},
        {"niattivo", "", "TerreniFabbricati", "ImmobilizzazioniMateriali", 0, "AT.B.II.1", 0, 0},
        {"niinizio", "", "TerreniFabbricati", "ImmobilizzazioniMateriali", 0, "", 0, 0},
        {"niattivo", "", "DettaglioValoreCreditiImmobilizzatiImpreseControllateProspetto", "X", 3, "FV3", 13, 0},
        {"niattivo", "", "DettagliPartecipazioniInterpostaPersona", "X", 0, "", 53, 0},
        {"niattivo", "", "AnalisiMovimentiImmobilizzazioniImmaterialiProspetto", "X", 3, "AT.B.I", 50, 3},
        {"niattivo", "", "AnalisiMovimentiPartecipazioniAltriTitoliStrumentiFinanziariDerivatiAttiviImmobilizzatiProspetto", "X", 3, "AT.B.III.1", 52, 3},
        {"niattivo", "", "AnalisiOneriFinanziariCapitalizzatiAbbreviatoProspetto", "X", 3, "OneriCapitalizzati", 159, 3},
        {"niattivo", "", "Immobilizzazioni", "NotaIntegrativaAttivo", 0, "TITOLO", 0, 4},
        {"nipassivo", "", "AnalisiVariazioniVociPatrimonioNettoProspetto", "X", 3, "Patrimonio", 60, 3},
        {"nipassivo", "", "DettaglioVarieAltreRiserveProspetto", "X", 3, "PatrimonioAltre", 221, 3},
        {"nipassivo", "", "PatrimonioNettoIncrementiCapitale", "PatrimonioNettoAltreVariazioniCapitale", 0, "PA.A.I", 0, 0},
        {"nipassivo", "", "DebitiVersoBancheDurataSuperiore5Anni", "VariazioniScadenzaDebitiVersoBancheColonna", 0, "PA.D.04", 0, 0},
        {"nicontoeconomico", "", "DettaglioDifferenzeTemporaneeEscluseProspetto", "X", 3, "DifferenzeEscluse", 78, 3},
        {"nialtro", "", "AnalisiTitoliEmessiSocietaProspetto", "X", 3, "Titoli", 95, 3},
        {"nialtro", "", "Varie", "NotaIntegrativaAltreInformazioni", 0, "TITOLO", 0, 4},
        {"nialtro", "", "Varie", "Altro", 0, "AltreInformazioni", 0, 0},
        {"nifine", "", "DichiarazioneConformita", "X", 0, "", 0, 2},
        {"nirendi", "", "RendicontoFinanziarioIndiretto", "X", 0, "RendicontoIndiretto", 252, 3},
        {"nirendi", "", "FlussiMetodoDirettoIncassi", "X", 0, "RendicontoDiretto", 0, 0},
        {"nirendi", "", "MezziPropri", "FlussiFinanziamento", 0, "RendicontoFinanziamento", 0, 0},
    };
    for (const Caso& c : casi) {
        // The description is passed by reference and starts as a placeholder label, because
        // ClassificaRiga may rewrite it. Only the code, function and type are checked here.
        QString cDescrizione = QStringLiteral("etichetta");
        const ClassificazioneTag r = ClassificaRiga(QString::fromLatin1(c.cRuolo), QString::fromLatin1(c.cCoda),
                                                    QString::fromLatin1(c.cTagTo), QString::fromLatin1(c.cTagFrom), c.nTipo,
                                                    cDescrizione);
        // Role and tag together identify the case, since the same tag recurs under several roles.
        const std::string id = std::string(c.cRuolo) + " " + c.cTagTo;
        EXPECT_EQ(r.cCodice, QString::fromLatin1(c.cCodice)) << id;
        EXPECT_EQ(r.nFunzione, c.nFunzione) << id;
        EXPECT_EQ(r.nTipoTag, c.nTipoFinale) << id;
    }
}

// The table's description comes from its tag: a leading "AnalisiMovimenti", "DettagliSui",
// "DettagliSugli" or "Dettaglio" and the trailing "Prospetto" are removed, and the rest is split
// into words.
TEST(Classificazione, DescrizioneDelProspetto)
{
    const std::pair<QString, QString> casi[] = {
        {QStringLiteral("AnalisiMovimentiImmobilizzazioniImmaterialiProspetto"), QStringLiteral("Immobilizzazioni Immateriali")},
        {QStringLiteral("DettagliSuiDebitiSuddivisiAreaGeograficaProspetto"), QStringLiteral("Debiti Suddivisi Area Geografica")},
        {QStringLiteral("DettagliSugliAltriStrumentiFinanziariProspetto"), QStringLiteral("Altri Strumenti Finanziari")},
        {QStringLiteral("DettaglioVarieAltreRiserveProspetto"), QStringLiteral("Varie Altre Riserve")},
    };
    for (const auto& [cTag, cAtteso] : casi) {
        // Every case starts from the same table classification, so only the tag decides the
        // description written into d.
        ClassificazioneTag c{QStringLiteral("Patrimonio"), 0, ttProspetto};
        QString d;
        ClassificaProspetto(cTag, c, d);
        EXPECT_EQ(d, cAtteso) << cTag.toStdString();
    }
}

} // namespace
