// The loads of the tag-table builder into a reference database: the linkbase load of one file
// and of the twenty role files, what a failed or empty load leaves, the types from a mapping
// file and from the element declarations, the chart mapping.
#include "supporto_xbrl.h"

#include "xbrl/CaricamentoTag.h"

using namespace qv;
using namespace qvtest;

namespace {

// A shared CaricatoreTag and a temporary folder where each test writes the role files that the
// loads read.
class Caricamento : public RiferimentoVuoto {
protected:
    // A role file of a fake taxonomy in the temporary folder.
    QString Ruolo(const QString& cRuolo, const QList<std::pair<QString, QString>>& archi)
    {
        // The name keeps the date suffix of Completo(). The full load looks for its role files
        // beside that path, as the next test shows by finding "sp".
        return cartella.Scrivi("tax/itcc-ci-pre-" + cRuolo + "-2015-12-14.xml", Linkbase(archi));
    }
    // Only a path; the file itself is never written. The loads pass it to find the role files next
    // to it.
    QString Completo() const { return cartella.File("tax/itcc-ci-pre-completo-2015-12-14.xml"); }
    CaricatoreTag caricatore;
};

// Three of the twenty role files exist. The callback still receives all twenty paths in their
// fixed order, so sp comes third, at index 2.
TEST_F(Caricamento, CompletoLeggeIruoliPresentiESegnalaIMancanti)
{
    Ruolo("spabb", {{"Attivo", "Crediti"}, {"Crediti", "CreditiVersoClienti"}});
    Ruolo("sp", {{"Attivo", "Crediti"}, {"Crediti", "CreditiVersoClienti"}});
    Ruolo("niinizio", {{"NotaIntegrativaParteIniziale", "IntroduzioneNotaIntegrativa"}});
    QStringList file;
    const EsitoCaricamentoTag e = caricatore.CaricaFileTag(Completo(), true, [&file](const QString& c) { file << c; });
    ASSERT_TRUE(e.Riuscito()) << e.cErrore.toStdString();
    // Five tags are written: two from spabb, two from sp and one from niinizio. Only three are
    // new, because sp repeats spabb's pair; Attivo is only a parent and is not written.
    EXPECT_EQ(e.nScritte, 5);
    EXPECT_EQ(e.nNuove, 3);
    EXPECT_EQ(e.aMancanti.size(), 17);
    EXPECT_EQ(file.size(), 20);
    EXPECT_EQ(file[2], cartella.File("tax/itcc-ci-pre-sp-2015-12-14.xml"));
    // The waiting window counts the files up to the current one, and it is hidden once the load
    // ends.
    EXPECT_EQ(attesa.Messaggi().value(2), QStringLiteral("Caricamento 1... 2... 3: sp..."));
    EXPECT_FALSE(attesa.Visibile());
    // A tag of both balance sheets gathers both flags; the sequences follow each file's base.
    EXPECT_EQ(Righe("SELECT TagTo, OldCodiceCee, Origine, Bil, BilAbb, Ni, NiAbb, Flag2015, Sequenza, SequenzaAbb "
                    "FROM _TagNI ORDER BY ID"),
              (QStringList{"Crediti|AT.C.II|sp|1|1|0|0|1|11001|11001",
                           "CreditiVersoClienti|AT.C.II.1|sp|1|1|0|0|1|11002|11002",
                           "IntroduzioneNotaIntegrativa||niinizio|0|0|1|1|1|40001|40001"}));
}

TEST_F(Caricamento, UnCaricamentoCheNonScriveNullaNonToccaLaTabella)
{
    const QString cSp = Ruolo("sp", {{"Attivo", "Crediti"}});
    // With false the table is not emptied first, so this row set is the baseline that every failed
    // load below must leave unchanged.
    ASSERT_TRUE(caricatore.CaricaFileTag(cSp, false).Riuscito());
    const QStringList prima = Righe("SELECT * FROM _TagNI");

    // No file at all: nothing deleted, the missing files named.
    EsitoCaricamentoTag e = caricatore.CaricaFileTag(cartella.File("altrove/itcc-ci-pre-completo-2015-12-14.xml"), true);
    EXPECT_FALSE(e.Riuscito());
    // The folder does not exist, so all twenty role files are reported missing.
    EXPECT_EQ(e.aMancanti.size(), 20);
    EXPECT_EQ(Righe("SELECT * FROM _TagNI"), prima);

    // A file without tags, with "Elimina Tabella": the deletion is undone.
    const QString cVuoto = cartella.Scrivi("tax/itcc-ci-pre-ce-2015-12-14.xml", "<linkbase/>");
    e = caricatore.CaricaFileTag(cVuoto, true);
    EXPECT_FALSE(e.Riuscito());
    EXPECT_FALSE(e.cErrore.isEmpty());
    EXPECT_EQ(Righe("SELECT * FROM _TagNI"), prima);

    // A write that fails rolls back the deletion too.
    colDatabase("dbTabelle").Esegui("CREATE TRIGGER NoNuovi BEFORE INSERT ON _TagNI BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger aborts every insert into _TagNI, so this load fails after the deletion that true
    // asks for.
    e = caricatore.CaricaFileTag(Ruolo("ceabb", {{"ValoreProduzione", "Ricavi"}}), true);
    EXPECT_FALSE(e.Riuscito());
    EXPECT_EQ(Righe("SELECT * FROM _TagNI"), prima);
}

TEST_F(Caricamento, TipiDalFileDiMappingEDalloSchema)
{
    // The two tags now exist with an empty period and type, for the mapping and the schema to
    // fill.
    ASSERT_TRUE(caricatore.CaricaFileTag(Ruolo("sp", {{"Attivo", "Crediti"}, {"Crediti", "Quota"}}), false).Riuscito());
    const QString cMapping = cartella.Scrivi("mapping.txt",
        "intestazione def_code xbrl:name=\"itcc-ci_Crediti\" xbrl:periodType=\"instant\" xbrl:type=\"monetary\"\n"
        "def_code xbrl:name=\"itcc-ci_Estraneo\" xbrl:periodType=\"duration\" xbrl:type=\"string\"\n"
        "def_code xbrl:name=\"itcc-ci_Quota\" xbrl:periodType=\"duration\" xbrl:type=\"num:percent\"\n");
    // A second pass gives the same rows, so a repeated mapping load neither duplicates rows nor
    // changes values. Estraneo is absent from the table, so its record writes nothing.
    for (int i = 0; i < 2; ++i) {
        const EsitoCaricamentoTag e = caricatore.CaricaMappingTag(cMapping);
        EXPECT_TRUE(e.cErrore.isEmpty());
        // The record after the last marker is not read.
        EXPECT_EQ(Righe("SELECT TagTo, Periodo, TipoDato FROM _TagNI ORDER BY ID"),
                  (QStringList{"Crediti|instant|monetary", "Quota||"}));
    }

    const QString cXsd = cartella.Scrivi("tax/itcc-ci-2015-12-14.xsd",
        "<schema><element id=\"itcc-ci_Crediti\" name=\"Crediti\" type=\"xbrli:monetaryItemType\" "
        "substitutionGroup=\"xbrli:item\" xbrli:periodType=\"instant\"/>\n"
        "<element id=\"itcc-ci_Quota\" name=\"Quota\" type=\"num:percentItemType\" xbrli:periodType=\"duration\"/>\n"
        "<element id=\"itcc-ci_Tupla\" name=\"Tupla\" substitutionGroup=\"xbrli:tuple\"><complexType><sequence>"
        "<element ref=\"itcc-ci:Quota\"/></sequence></complexType></element></schema>");
    // The declarations give Quota its period, and num:percentItemType becomes num:percent. The
    // tuple adds no row, as the count of 2 confirms.
    const EsitoCaricamentoTag d = caricatore.CaricaDichiarazioniTag(cXsd);
    EXPECT_TRUE(d.Riuscito()) << d.cErrore.toStdString();
    EXPECT_EQ(Righe("SELECT TagTo, Periodo, TipoDato FROM _TagNI ORDER BY ID"),
              (QStringList{"Crediti|instant|monetary", "Quota|duration|num:percent"}));
    EXPECT_EQ(Righe("SELECT count(*) FROM _TagNI"), QStringList{"2"});
    // A missing mapping file is reported through cErrore, not silently skipped.
    EXPECT_FALSE(caricatore.CaricaMappingTag(cartella.File("nessuno-mapping.txt")).cErrore.isEmpty());
}

TEST_F(Caricamento, PianoDeiContiDaiFileDelBilancio)
{
    auto& c = colDatabase("dbTabelle");
    // The chart load writes into these columns, which the empty reference database does not have.
    c.Esegui("ALTER TABLE _PianoContiCEE ADD COLUMN Bil INTEGER");
    c.Esegui("ALTER TABLE _PianoContiCEE ADD COLUMN BilAbb INTEGER");
    c.Esegui("CREATE TABLE TagXbrlTOTALE (TagTo TEXT)");
    // A tag listed among the totals is left out of the chart, so TotaleCrediti gets no row.
    c.Esegui("INSERT INTO TagXbrlTOTALE VALUES ('TotaleCrediti')");
    c.Esegui("INSERT INTO _PianoContiCEE (CodiceCEE, Denominazione, Xbrl) VALUES ('AT.C.II', 'Crediti', 'itcc-ci:Crediti')");
    Ruolo("sp", {{"Attivo", "Crediti"}, {"Crediti", "TotaleCrediti"}, {"Crediti", "CreditiVersoClienti"}});
    Ruolo("spabb", {{"Attivo", "Crediti"}});
    const EsitoCaricamentoTag e = caricatore.CaricaPianoConti(Completo());
    EXPECT_TRUE(e.Riuscito()) << e.cErrore.toStdString();
    // Only sp and spabb exist, and three of the files this load looks for are reported missing.
    EXPECT_EQ(e.aMancanti.size(), 3);
    // The existing row gains both flags, since Crediti is in both sheets. CreditiVersoClienti,
    // found only in sp, is added with no CEE code and a name split from its tag and marked with
    // "*".
    EXPECT_EQ(Righe("SELECT CodiceCEE, Denominazione, Xbrl, Bil, BilAbb FROM _PianoContiCEE ORDER BY ID"),
              (QStringList{"AT.C.II|Crediti|itcc-ci:Crediti|1|1", "|*Crediti Verso Clienti|itcc-ci:CreditiVersoClienti|1|0"}));
}

} // namespace
