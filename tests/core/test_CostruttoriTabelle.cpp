// The reference database Tabelle.mdb: its build from the CSV sources and the constraints the
// code relies on.
#include "test_Costruttori.h"

#include <QFileInfo>

using namespace qv;
using namespace qvtest;

namespace {

// Each test starts from the fixture's set-up, which has just generated Tabelle.mdb in the program
// folder from the shipped CSV sources, so every check reads a file built in the same run.
class SorgentiRiferimento : public CartellaDati {};

TEST_F(SorgentiRiferimento, VincoliSuiDatiSpediti)
{
    const QString t = FileTabelle();
    // The confirmation tags that the migrations recompute are tags of the catalogue, which is
    // the whole one of the taxonomy (one row per tag).
    for (const char* cTag : {"AnalisiVariazioniVociPatrimonioNettoProspetto", "DettaglioVarieAltreRiserveProspetto",
                             "OriginePossibilitaUtilizzoDistribuibilitaVociPatrimonioNettoProspetto",
                             "OriginePossibilitaUtilizzoDistribuibilitaVarieAltreRiserveProspetto"})
        EXPECT_EQ(Righe(t, QStringLiteral("SELECT count(*) FROM _TagNI WHERE TagTo = '%1'").arg(cTag)), QStringList{"1"}) << cTag;
    // A lower bound on the tag count makes a load that stopped early fail, even if every remaining
    // check passes.
    EXPECT_GT(Righe(t, "SELECT count(*) FROM _TagNI").value(0).toInt(), 1500);
    // The inner query lists each TagTo that appears more than once, so a count of "0" means no tag
    // is repeated.
    EXPECT_EQ(Righe(t, "SELECT count(*) FROM (SELECT TagTo FROM _TagNI GROUP BY TagTo HAVING count(*) > 1)"), QStringList{"0"});

    // The registers' rows of the macro catalogue, one per code.
    EXPECT_EQ(Righe(t, "SELECT CodiceMacro FROM _Macro WHERE CodiceMacro IN ('Partecipazioni','Soci','BeniInLeasing') "
                       "ORDER BY CodiceMacro"),
              (QStringList{"BeniInLeasing", "Partecipazioni", "Soci"}));
    // The same duplicate check as for the tags; the next line adds that no code is Null or empty,
    // because ifnull turns Null into '' before the comparison.
    EXPECT_EQ(Righe(t, "SELECT count(*) FROM (SELECT CodiceMacro FROM _Macro GROUP BY CodiceMacro HAVING count(*) > 1)"),
              QStringList{"0"});
    EXPECT_EQ(Righe(t, "SELECT count(*) FROM _Macro WHERE ifnull(CodiceMacro, '') = ''"), QStringList{"0"});

    // The chart: one row per code, the totals the print view names, every row under a total
    // row of its own class, the line catalogues on codes of the chart.
    EXPECT_EQ(Righe(t, "SELECT count(*) FROM (SELECT CodiceCEE FROM _PianoContiCEE GROUP BY CodiceCEE HAVING count(*) > 1)"),
              QStringList{"0"});
    // Concatenating code, type and class lets one comparison require both totals to be of type M
    // and class 4.
    EXPECT_EQ(Righe(t, "SELECT CodiceCEE || ' ' || Tipo || ' ' || Classe FROM _PianoContiCEE WHERE CodiceCEE IN ('EC','EC2') "
                       "ORDER BY CodiceCEE"),
              (QStringList{"EC M 4", "EC2 M 4"}));
    // The parent code is derived by trimming first the trailing letters, digits and hyphens, then
    // the dot: "PA.B.12" gives "PA.B." and then "PA.B". The query lists each dotted code whose
    // parent is not a type M row of the same class, and only E.22 and E.23 are exempt. An empty
    // result means there are no orphans.
    EXPECT_EQ(Righe(t, "SELECT f.CodiceCEE FROM _PianoContiCEE f WHERE instr(f.CodiceCEE, '.') > 0 AND NOT EXISTS "
                       "(SELECT 1 FROM _PianoContiCEE p WHERE p.Tipo = 'M' AND p.Classe = f.Classe AND "
                       "p.CodiceCEE = rtrim(rtrim(f.CodiceCEE, '-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'), '.')) "
                       "AND f.CodiceCEE NOT IN ('E.22', 'E.23')"),
              QStringList{});
    // A Null Classe becomes '', which is not in the list, so it is counted as a violation; Segno
    // must be exactly 1 or -1.
    EXPECT_EQ(Righe(t, "SELECT count(*) FROM _PianoContiCEE WHERE ifnull(Classe,'') NOT IN ('1','2','3','4','5') "
                       "OR Segno NOT IN (1, -1)"),
              QStringList{"0"});
    // Every line catalogue may point only at codes of the chart; the test names the failing
    // catalogue.
    for (const char* cCatalogo : {"_Immobilizzazioni", "_OriginePatrimonio", "_Fondi", "_CreditiDebiti"})
        EXPECT_EQ(Righe(t, QStringLiteral("SELECT CodiceCee FROM %1 WHERE CodiceCee NOT IN (SELECT CodiceCEE FROM _PianoContiCEE)")
                               .arg(cCatalogo)),
                  QStringList{}) << cCatalogo;
    // The origin catalogue must hold exactly eight rows under the master 'PA.A.'.
    EXPECT_EQ(Righe(t, "SELECT count(*) FROM _OriginePatrimonio WHERE Mastro = 'PA.A.'"), QStringList{"8"});

    // The program folder of the build holds the same file.
    const QString cCostruito = QStringLiteral(QV_BIN "/Tabelle.mdb");
    // QV_BIN is the build's output folder. Each reference table is compared row for row in the
    // order SELECT returns it, so both files must also return their rows in the same order.
    ASSERT_TRUE(QFileInfo::exists(cCostruito));
    for (const auto& tab : TabelleDatabaseRiferimento())
        EXPECT_EQ(Righe(cCostruito, QStringLiteral("SELECT * FROM \"%1\"").arg(tab.cNome)),
                  Righe(t, QStringLiteral("SELECT * FROM \"%1\"").arg(tab.cNome)))
            << tab.cNome.toStdString();
}

// The copied _Fondi.csv is overwritten with a BOM, CRLF line ends, an empty quoted field, a
// missing last field, a quoted field holding a comma, doubled quotes and a newline, and a trailing
// blank line.
TEST_F(SorgentiRiferimento, FormatoCsv)
{
    const QString s = CopiaSorgenti();
    QFile f(s + "_Fondi.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF" "Denominazione,ID,CodiceCee\r\n"
            "\"\",1,\r\n"
            "\"Fondo, \"\"speciale\"\"\nsu due righe\",2,PA.B\r\n"
            "\r\n");
    f.close();
    const QString cFile = cartella.Percorso() + "Prova.mdb";
    QString cErrore;
    ASSERT_TRUE(CreaDatabaseTabelle(cFile, s, &cErrore)) << cErrore.toStdString();
    // Row 1 shows that an empty quoted field stays '' while an absent field becomes Null. Row 2
    // shows that the doubled quotes are undone and the newline is kept. The query only finds
    // Denominazione if the BOM is not read as part of the header, and the blank line adds no row.
    EXPECT_EQ(Righe(cFile, "SELECT ID, ifnull(CodiceCee, '<null>'), '[' || Denominazione || ']' FROM _Fondi ORDER BY ID"),
              (QStringList{"1|<null>|[]", "2|PA.B|[Fondo, \"speciale\"\nsu due righe]"}));
    // The generated file carries its archive type in KXTipoArchivio.
    EXPECT_EQ(Righe(cFile, "SELECT Tipo FROM KXTipoArchivio"), QStringList{"Tabelle"});
}

// One broken source file: which file to replace, its whole content, and a fragment the error
// message must contain.
struct CasoCsvErrato {
    const char* cFile;
    const char* cContenuto;
    const char* cErrore;  // part of the message
};

// gtest calls PrintTo to show the parameter in failure output, here as the file name and the
// expected fragment.
void PrintTo(const CasoCsvErrato& c, std::ostream* os) { *os << c.cFile << ": " << c.cErrore; }

class CsvErrati : public CartellaDati, public ::testing::WithParamInterface<CasoCsvErrato> {};

// A failed build must leave the existing Tabelle.mdb unchanged and leave no other file in the
// program folder.
TEST_P(CsvErrati, NessunFileDiMezzo)
{
    const CasoCsvErrato& c = GetParam();
    const QString s = CopiaSorgenti();
    QFile f(s + c.cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.cContenuto);
    f.close();
    // An existing file stays as it was.
    const QStringList prima = Righe(FileTabelle(), "SELECT * FROM _PianoContiCEE");
    QString cErrore;
    EXPECT_FALSE(CreaDatabaseTabelle(FileTabelle(), s, &cErrore));
    EXPECT_TRUE(cErrore.contains(QString::fromUtf8(c.cErrore))) << cErrore.toStdString();
    EXPECT_EQ(Righe(FileTabelle(), "SELECT * FROM _PianoContiCEE"), prima);
    // Only Tabelle.mdb may remain, so a failed build leaves behind no temporary or partial file.
    EXPECT_EQ(QDir(cProgramma).entryList(QDir::Files), QStringList{"Tabelle.mdb"});
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CsvErrati,
    ::testing::Values(CasoCsvErrato{"_Fondi.csv", "ID,CodiceCee\n1,PA.B.12345678901234567890\n", "troppo piccolo"},
                      CasoCsvErrato{"_Fondi.csv", "ID,Codice\n1,PA.B\n", "'Codice' non esiste"},
                      CasoCsvErrato{"_Fondi.csv", "ID,CodiceCee\n1\n", "riga 2"},
                      CasoCsvErrato{"_Macro.csv", "ID,NumeroColonne\n1,300\n", "fuori dall'intervallo"},
                      CasoCsvErrato{"_Macro.csv", "ID,Titolo\n1,\"aperto\n", "virgolette"},
                      CasoCsvErrato{"_PianoContiCEE.csv", "ID,CodiceCEE\n1,AT\n1,PA\n", "riga 3: il dato è già presente nell'archivio (_PianoContiCEE.ID)"},
                      // The ISTAT list: its own header and separator, codes that fit the field.
                      CasoCsvErrato{"ateco2007.csv", "Codice;Titolo\nA;AGRICOLTURA\n", "intestazione"},
                      CasoCsvErrato{"ateco2007.csv", "Sigla;Descrizione\n69.20.111;Troppo lungo\n", "riga 2"},
                      CasoCsvErrato{"ateco2007.csv", "Sigla;Descrizione\nA;X\n69.2X;Lettera\n", "69.2X"},
                      CasoCsvErrato{"ateco2007.csv", "Sigla;Descrizione\n01,Senza punto e virgola\n", "riga 2"}));

} // namespace
