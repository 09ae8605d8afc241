// The DOS-era data: the dBASE reader on tables the tests write, the listing of the companies
// under search roots, the CEE code of a balance line, and the take-over of a company into a
// temporary data folder (ALFA with 2015 and 2016 is there, 2015 in line).
#include "dbf_prova.h"
#include "supporto_importazioni.h"

#include "core/Importo.h"
#include "companies/GestioneAziende.h"
#include "imports/ImportazioneDos.h"
#include "imports/LetturaDbf.h"
#include "imports/frmWizardImporta.h"
#include "platform/kxFile.h"

#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// One field of each dBASE type the reader handles: C text, N numeric with and without decimals, D
// date as eight digits and L logical; the widths are the ones the fake records below must fit.
const QList<CampoDbfProva> CAMPI_PROVA = {{"NOME", 'C', 10}, {"IMPORTO", 'N', 12, 2}, {"QUANTI", 'N', 4},
                                          {"DATA", 'D', 8},  {"FLAG", 'L', 1}};

// Joins a record's values with '|' in the table's field order. Null values are written as
// "<null>", so a blank field stays apart from empty text.
QString Riga(const TabellaDbf& t, qsizetype r)
{
    QStringList c;
    for (const CampoDbf& f : t.Campi()) {
        const QVariant v = t.Valore(r, f.cNome);
        // The exact-type test lets only a QVariant holding an Importo go through Testo(); every
        // other value, dates and logicals included, goes through toString().
        c << (v.isNull() ? QStringLiteral("<null>")
              : v.canConvert<Importo>() && v.metaType() == QMetaType::fromType<Importo>() ? v.value<Importo>().Testo()
                                                                                          : v.toString());
    }
    return c.join(u'|');
}

} // namespace

// The deleted second record is skipped, so row 1 is the all-blank record and row 2 is the fourth
// one. That row shows a leading-dot number, ".5", reading as 0.5, and an all-zero date and a "?"
// logical both reading as null.
TEST(TabellaDbf, TipiVuotiCancellatiECodicePagina)
{
    const TabellaDbf t = TabellaDbf::DaBytes(
        Dbf(CAMPI_PROVA, {{{"Citt\x85  ", "-1234.56", "7", "20051231", "T"}},
                          {{"cancellato", "1", "1", "20050101", "F"}, true},
                          {{"", "", "", "", ""}},
                          {{"  a b", ".5", "0", "00000000", "?"}}}),
        nullptr);
    ASSERT_TRUE(t.Valida());
    ASSERT_EQ(t.NumeroRecord(), 3);
    // Trailing blanks go, leading ones stay; blank numbers, dates and logicals are Null.
    EXPECT_EQ(Riga(t, 0), QStringLiteral("Città|-1234.56|7|2005-12-31|true"));
    // The blank text field reads as empty text, while the blank numeric, date and logical fields
    // read as null.
    EXPECT_EQ(Riga(t, 1), QStringLiteral("|<null>|<null>|<null>|<null>"));
    EXPECT_EQ(Riga(t, 2), QStringLiteral("  a b|0.5|0|<null>|<null>"));
    // Field lookup ignores case: "importo" finds IMPORTO, the second field, at index 1.
    EXPECT_EQ(t.IndiceCampo(QStringLiteral("importo")), 1);
    // An unknown field name yields a null value instead of an error, so callers can probe optional
    // fields.
    EXPECT_TRUE(t.Valore(0, QStringLiteral("MANCA")).isNull());
    // The same byte in code page 437, when the table says so.
    const TabellaDbf t437 = TabellaDbf::DaBytes(Dbf({{"NOME", 'C', 4}}, {{{"\x9B\x85"}}}, 0x01), nullptr);
    ASSERT_TRUE(t437.Valida());
    EXPECT_EQ(t437.Testo(0, QStringLiteral("nome")), QStringLiteral("¢à"));
    // Built without the third argument, the same two bytes give different text. The decoding
    // follows what the table declares, not one fixed page.
    const TabellaDbf t850 = TabellaDbf::DaBytes(Dbf({{"NOME", 'C', 4}}, {{{"\x9B\x85"}}}), nullptr);
    EXPECT_EQ(t850.Testo(0, QStringLiteral("nome")), QStringLiteral("øà"));
}

TEST(TabellaDbf, FileDanneggiatiRifiutati)
{
    // Two valid records; each case below damages a copy of this at one known place in the dBASE
    // header or data.
    const QByteArray buono = Dbf(CAMPI_PROVA, {{{"a", "1", "1", "20050101", "T"}}, {{"b", "2", "2", "20050102", "F"}}});
    QByteArray versione = buono;
    // Byte 0 is the dBASE version byte; this value must be refused with a message naming dBASE
    // III.
    versione[0] = 0x30;
    QByteArray lunghezza = buono;
    // Bytes 10–11 hold the record length; adding one to its low byte must be refused with a
    // message about the record length.
    lunghezza[10] = char(lunghezza[10] + 1);
    QByteArray intestazione = buono;
    // Bytes 8–9 hold the header length, little-endian; 0x7FFF points past the end of this small
    // file.
    intestazione[8] = char(0xFF);
    intestazione[9] = char(0x7F);
    QByteArray marca = buono;
    // Offset 32 + 32 × 5 + 1 = 193: past the 32-byte file header, five 32-byte field descriptors
    // and the one terminator byte. This is the first byte of record 1, its deletion mark.
    marca[32 + 32 * CAMPI_PROVA.size() + 1] = 'X';
    // Sound, but with more records than any table of the DOS program.
    QByteArray molti = Dbf({{"C", 'C', 1}}, {});
    // Drops the end-of-file byte so the record bytes can be appended before a new one is put back.
    molti.chop(1);
    // Each record is two bytes: the deletion mark plus the one-byte field, so the file size agrees
    // with the count written below.
    molti += QByteArray(2 * (RECORD_MASSIMI_DBF + 1), ' ') + '\x1A';
    // Writes RECORD_MASSIMI_DBF + 1 little-endian into bytes 4–7, so only the record count is out
    // of range.
    for (int i = 0; i < 4; ++i)
        molti[4 + i] = char(((RECORD_MASSIMI_DBF + 1) >> (8 * i)) & 0xFF);
    struct Caso {
        const char* nome;
        QByteArray dati;
        const char* motivo;
    };
    const Caso casi[] = {
        {"troncato", buono.left(buono.size() - 10), "troncato"},
        {"solo intestazione", buono.left(40), "danneggiat"},
        {"vuoto", QByteArray(), "troppo corto"},
        {"versione", versione, "dBASE III"},
        {"lunghezza record", lunghezza, "lunghezza dei record"},
        {"intestazione oltre il file", intestazione, "intestazione"},
        {"marca di cancellazione", marca, "record 1"},
        {"numero", Dbf({{"N", 'N', 5}}, {{{"12x"}}}), "campo N"},
        {"data", Dbf({{"D", 'D', 8}}, {{{"20051340"}}}), "campo D"},
        {"troppi record", molti, "troppo grande"},
    };
    // Every damaged input must give an invalid table with no records, and an error text that
    // contains the case's reason.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString cErrore;
        const TabellaDbf t = TabellaDbf::DaBytes(c.dati, &cErrore);
        EXPECT_FALSE(t.Valida());
        EXPECT_EQ(t.NumeroRecord(), 0);
        EXPECT_TRUE(cErrore.contains(QString::fromUtf8(c.motivo))) << cErrore.toStdString();
    }
    // The untouched original still reads, so each refusal above comes from its single change.
    EXPECT_TRUE(TabellaDbf::DaBytes(buono, nullptr).Valida());
}

TEST(CodiceDos, RegolaDelCodice)
{
    // A null QVariant, used where a level is missing rather than blank.
    const QVariant n;
    struct Caso {
        QVariant classe, g, s, v, w;
        const char* atteso;
    };
    // The class digit picks the prefix: 0 gives AT, 1 gives PA, 9 or a null class gives EC, and 2
    // gives OR. Levels follow with dots and are trimmed of blanks. Trailing empty or null levels
    // are dropped, but empty levels before a filled one keep their place, as in "EC.B..7" and
    // "PA..VII".
    const Caso casi[] = {
        {"0", "B", "II", "1", "", "AT.B.II.1"},
        {"1", "A", n, n, n, "PA.A"},
        {"9", "B", "", "7", n, "EC.B..7"},
        {"2", "", "", "", "", "OR"},
        {n, "A", "", "", "", "EC.A"},
        {"0", "C", "II", "1", "a", "AT.C.II.1.a"},
        {"1", "", "VII", "", "", "PA..VII"},
        {"0", " B ", " I", "2 ", n, "AT.B.I.2"},
        // Blanks only in the last level still leave its dot.
        {"0", "B", "", "", " ", "AT.B."},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(CodiceDos(c.classe, c.g, c.s, c.v, c.w), QString::fromLatin1(c.atteso)) << c.atteso;
}

namespace {

// The company table as the DOS program laid it out. INDIRI (40) and TELEFO (15) are wider than
// what the import keeps, as the DatiDittaSedi check below shows.
const QList<CampoDbfProva> CAMPI_DITTA = {
    {"CODICE", 'C', 8},  {"DENOMI", 'C', 40}, {"PARIVA", 'C', 16}, {"CODFIS", 'C', 16}, {"DATDAL", 'D', 8},
    {"DATAL", 'D', 8},   {"INDIRI", 'C', 40}, {"CAP", 'C', 5},     {"COMUNE", 'C', 50}, {"PROVIN", 'C', 2},
    {"TELEFO", 'C', 15}, {"CAPSOC", 'N', 15, 2}, {"CAPVER", 'N', 15, 2}, {"CIACOM", 'C', 20}, {"CCIAA", 'N', 10},
    {"TIPAMM", 'N', 1},  {"AMMUNI", 'C', 30}, {"SCACON", 'D', 8},  {"COLLEG", 'C', 1},  {"SCACOL", 'D', 8},
    {"TIPBIL", 'N', 1}};

// One company record. Only the code, name, VAT field, TIPAMM and COLLEG vary. CAPVER, CCIAA and
// SCACOL are left blank, and index 11 is CAPSOC, which a later case overwrites. The flag marks the
// record deleted.
RecordDbfProva Ditta(const char* codice, const char* nome, const char* pariva, const char* tipamm, const char* colleg,
                     bool lCancellata = false)
{
    return {{codice, nome, pariva, "RSSMRA80A01H501U", "20050101", "20051231",
             "Via Lunghissima dei Cento Passi Nuovi 40", "00100", "Roma", "RM", "06-12345678901", "10000.00", "", "RM",
             "", tipamm, "Mario Rossi", "20061231", colleg, "", "0"},
            lCancellata};
}

// IMPATT and IMPPRE are the current- and prior-year amounts, and COMPLE marks whether a line is
// taken.
const QList<CampoDbfProva> CAMPI_BILANCIO = {{"CLASSE", 'C', 1}, {"GRUPPO", 'C', 2}, {"SGRUPP", 'C', 4}, {"VOCE", 'C', 2},
                                             {"SVOCE", 'C', 2},  {"IMPATT", 'N', 15, 2}, {"IMPPRE", 'N', 15, 2},
                                             {"COMPLE", 'C', 1}};

// Traced through the import: AT.B.II.1 gets 1500.50 + 10 = 1510.50, rounded to 1511, and 1200 + 20
// = 1220. The total line then matches the computed AT.B.II and adds nothing.
const QList<RecordDbfProva> BILANCIO = {
    {{"0", "B", "II", "1", "", "1500.50", "1200", "1"}},
    // A second line of the same code is added to the first.
    {{"0", "B", "II", "1", "", "10", "20", "1"}},
    // A total line of the DOS data: the sum of its lines, as the balance computes it.
    {{"0", "B", "II", "", "", "1510.50", "1220", "1"}},
    // Not taken: not flagged; no line of the chart (told).
    {{"0", "B", "II", "2", "", "999", "999", "0"}},
    {{"0", "Z", "", "", "", "5", "5", "1"}},
    // The chart's two-digit number.
    {{"9", "B", "", "6", "", "-300", "", "1"}},
    {{"1", "A", "I", "", "", "10000", "10000", "1"}},
};

// Before each test, writes a DOS folder with four companies under the temporary folder. ALFA is
// also already present in the data folder.
class ImportazioneDos : public AmbienteImportazioni {
protected:
    void SetUp() override
    {
        AmbienteImportazioni::SetUp();
        cRadice = cartella.Percorso() + QStringLiteral("disco/");
        // "beta" is lower case in the source. The VAT field holds an eleven-digit value for 12 and
        // ALFA, a fiscal-code-shaped value for beta and three digits for GAMMA.
        Sorgente(cRadice, {Ditta("12", "Dodici S.r.l.", "01234567890", "1", "S"),
                           Ditta("beta", "Beta & Figli s.n.c.", "RSSMRA80A01H501U", "2", "s"),
                           Ditta("GAMMA", "Gamma", "123", "0", "N"),
                           Ditta("ALFA", "Alfa dal DOS", "01234567890", "0", "S")});
    }

    // The DOS folder under cRadice (names in the case given) with DITT0 and one BI005 per company.
    void Sorgente(const QString& r, const QList<RecordDbfProva>& ditte, const QString& cZef = QStringLiteral("ZEF05"),
                  const QString& cDitte = QStringLiteral("DITT0.DBF"))
    {
        // ZEF05/DIT holds the company list and one folder per company code; both names can be
        // given in another case.
        const QString c = r + cZef + QStringLiteral("/DIT/");
        QDir().mkpath(c);
        ScriviFile(c + cDitte, Dbf(CAMPI_DITTA, ditte));
        for (const RecordDbfProva& d : ditte) {
            // The company folder is named by the code exactly as it appears in the record, so
            // "beta" stays lower case on disk.
            const QString cDitta = c + QString::fromLatin1(d.valori[0]) + u'/';
            QDir().mkpath(cDitta);
            // Every company gets the same balance, so results differ only by the company data.
            ScriviFile(cDitta + QStringLiteral("BI005.DBF"), Dbf(CAMPI_BILANCIO, BILANCIO));
        }
    }

    bool Importa(const QString& cCodice)
    {
        // The code goes through a local copy, so whatever ImportaAziendaDos does to its argument
        // never reaches the caller's string.
        QString c = cCodice;
        return ImportaAziendaDos(c, cRadice, QString());
    }

    // Rows of a query on the studio database, as text, the same way Righe gives them.
    QStringList Studio(const QString& cSql) const { return Righe(QStringLiteral("dbDatiStudio"), cSql); }

    QString cRadice;
};

} // namespace

TEST_F(ImportazioneDos, AziendeElencateDaOgniRadice)
{
    // A second root with lower-case folder and file names, to show the listing does not depend on
    // case.
    const QString r2 = cartella.Percorso() + QStringLiteral("altro/");
    // Names in another case; a code met twice ends the listing of its root.
    Sorgente(r2, {Ditta("12", "Dodici bis", "", "0", ""), Ditta("DELTA", "Delta", "", "0", ""), Ditta("12", "Doppia", "", "0", ""),
                  Ditta("EPSILON", "Epsilon", "", "0", "")},
             QStringLiteral("zef05"), QStringLiteral("ditt0.dbf"));
    // An existing but empty root, and below it a root that does not exist; both add nothing and
    // raise no error.
    const QString r3 = cartella.Percorso() + QStringLiteral("vuota/");
    QDir().mkpath(r3);
    QStringList righe;
    for (const AziendaDos& a : CercaAziendeDos({cRadice, r2, r3, cartella.Percorso() + QStringLiteral("manca/")}))
        righe << QDir(a.cRadice).dirName() + u'|' + a.cCodice + u'|' + a.cDescrizione;
    // Roots come in the order given and companies in table order. The second root's 12 is listed,
    // because duplicates are judged within one root. EPSILON is missing, because the repeated 12
    // ended that root's listing.
    EXPECT_EQ(righe, (QStringList{"disco|12|Dodici S.r.l.", "disco|beta|Beta & Figli s.n.c.", "disco|GAMMA|Gamma",
                                  "disco|ALFA|Alfa dal DOS", "altro|12|Dodici bis", "altro|DELTA|Delta"}));
}

TEST_F(ImportazioneDos, AziendaNuovaConIlBilancioSulPiano)
{
    ASSERT_TRUE(Importa(QStringLiteral("beta"))) << messaggi.Testi().join(u'\n').toStdString();
    // The amount that finds no line is told, then the success.
    EXPECT_EQ(messaggi.Testi(), (QStringList{QStringLiteral("ATTENZIONE: i seguenti importi non sono stati riportati nel bilancio come "
                                                            "letti; verificarli e inserirli a mano dove occorre:\r\n"
                                                            "AT.Z, anno attuale: 5 (voce non presente nel piano dei conti)\r\n"
                                                            "AT.Z, anno precedente: 5 (voce non presente nel piano dei conti)"),
                                             QStringLiteral("Importazione dell'azienda BETA eseguita con successo!")}));
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msAttenzione);
    EXPECT_EQ(messaggi.Mostrati()[1].nStile, msInformazione);
    // The code is stored upper-cased, and the imported company becomes the one in line, on its
    // only year.
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("BETA"));
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral("2005"));
    // The key comes from the description upper-cased with blanks and punctuation dropped: "Beta &
    // Figli s.n.c." gives BETAFIGLISNC.
    EXPECT_EQ(Studio(QStringLiteral("SELECT Codice, Descrizione, Chiave FROM ElencoAziende WHERE trim(Codice) = 'BETA'")),
              QStringList{"BETA|Beta & Figli s.n.c.|BETAFIGLISNC"});
    // The PartitaIva is empty because beta's VAT field held a fiscal-code-shaped value; the year's
    // bounds come from DATDAL and DATAL.
    EXPECT_EQ(Anno(QStringLiteral("BETA"), QStringLiteral("2005"),
                   QStringLiteral("SELECT RagioneSociale, CodiceFiscale, PartitaIva, Note, InizioEsercizio, FineEsercizio "
                                  "FROM DatiDitta")),
              QStringList{"Beta & Figli s.n.c.|RSSMRA80A01H501U||<null>|2005-01-01|2005-12-31"}
                  .replaceInStrings(QStringLiteral("<null>"), QString()));
    // The address is cut to 35 characters ("…Passi Nuo") and the phone to 12 ("06-123456789");
    // there is no fax field in the source.
    EXPECT_EQ(Anno(QStringLiteral("BETA"), QStringLiteral("2005"),
                   QStringLiteral("SELECT TipoSede, Indirizzo, CAP, Comune, Provincia, Telefono, Fax FROM DatiDittaSedi")),
              QStringList{"0|Via Lunghissima dei Cento Passi Nuo|00100|Roma|RM|06-123456789|"});
    // Amounts are stored scaled by 10000, so dividing gives the DOS value: CAPSOC 10000.00 reads
    // 10000, and the blank CAPVER and CCIAA read 0. TIPAMM "2" becomes 1, the lower-case "s" in
    // COLLEG gives false, and the blank SCACOL gives null.
    EXPECT_EQ(Anno(QStringLiteral("BETA"), QStringLiteral("2005"),
                   QStringLiteral("SELECT CapitaleSociale / 10000, CapitaleVersato / 10000, Rea, ReaNumero / 10000, TipoAmministrazione, "
                                  "Amministratore, ScadenzaAmministrazione, CollegioSindacale, ScadenzaCollegio, "
                                  "BilancioAbbreviato FROM DatiDittaCee")),
              QStringList{"10000|0|RM|0|1|Mario Rossi|2006-12-31|false|<null>|true"});
    // One row per line, the amounts rounded to units once summed, the totals computed.
    EXPECT_EQ(Bilancio(QStringLiteral("dbEsercizio")),
              (QStringList{"AT|1511|1220", "AT.B|1511|1220", "AT.B.II|1511|1220", "AT.B.II.1|1511|1220", "AT.B.II.97|1511|1220",
                           "E.23|300|0", "EC.B|-300|0", "EC.B.06|-300|0", "EC2|300|0", "PA|10000|10000", "PA.A|10000|10000",
                           "PA.A.I|10000|10000"}));
    // The general database lists exactly one year, 2005, with the same bounds as DatiDitta.
    EXPECT_EQ(Righe(QStringLiteral("dbDatiGenerali"), QStringLiteral("SELECT Codice, InizioEsercizio, FineEsercizio FROM ElencoEsercizi")),
              QStringList{"2005|2005-01-01|2005-12-31"});
}

// Where a balance line of the DOS data goes: on its input line, a total that only splits by
// maturity on its within-year line, and what cannot be placed is told, never dropped.
TEST_F(ImportazioneDos, OgniImportoSuUnaVoceODetto)
{
    // GAMMA's balance file is rewritten for each case before its import.
    const QString cBilancio = cRadice + QStringLiteral("ZEF05/DIT/GAMMA/BI005.DBF");
    struct Caso {
        const char* nome;
        QList<RecordDbfProva> righe;
        QStringList bilancio;   // the lines of the year with an amount
        const char* detto;      // the amounts told, "" none
    };
    // The cases in order: VOCE "7" with no SVOCE lands on its within-year line "a", and 45678.90
    // rounds to 45679. VOCE "7" and "07" are one line, summed before rounding: 100 + 23.40 =
    // 123.40 gives 123, and 10 + 0.40 gives 10. A total with only a zero detail writes nothing. A
    // total of 600 against a detail of 500 is told, while its matching prior year of 400 is not.
    const Caso casi[] = {
        {"totale diviso solo per scadenza",
         {{{"1", "D", "", "7", "", "45678.90", "40000.00", "1"}}},
         {"PA|45679|40000", "PA.D|45679|40000", "PA.D.07|45679|40000", "PA.D.07.a|45679|40000", "PA.D.a|45679|40000"},
         ""},
        {"righe sulla stessa voce sommate",
         {{{"1", "D", "", "7", "a", "100", "10", "1"}}, {{"1", "D", "", "07", "a", "23.40", "0.40", "1"}}},
         {"PA|123|10", "PA.D|123|10", "PA.D.07|123|10", "PA.D.07.a|123|10", "PA.D.a|123|10"},
         ""},
        {"totale senza voci di dettaglio",
         {{{"0", "C", "IV", "", "", "500", "400", "1"}}, {{"0", "C", "IV", "3", "", "0", "0", "1"}}},
         {},
         "AT.C.IV, anno attuale: 500 (voce di totale senza voci di dettaglio nel piano dei conti)\r\n"
         "AT.C.IV, anno precedente: 400 (voce di totale senza voci di dettaglio nel piano dei conti)"},
        {"totale che non torna",
         {{{"0", "C", "IV", "1", "", "500", "400", "1"}}, {{"0", "C", "IV", "", "", "600", "400", "1"}}},
         {"AT|500|400", "AT.C|500|400", "AT.C.IV|500|400", "AT.C.IV.1|500|400"},
         "AT.C.IV, anno attuale: 600 (il bilancio calcola 500 dalle voci di dettaglio)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriviFile(cBilancio, Dbf(CAMPI_BILANCIO, c.righe));
        // The message count before this import, so only its own messages are checked.
        const int n = messaggi.Quanti();
        ASSERT_TRUE(Importa(QStringLiteral("GAMMA")));
        EXPECT_EQ(Bilancio(QStringLiteral("dbEsercizio")), c.bilancio);
        const QStringList detti = messaggi.Testi().mid(n);
        // One message means only the success; two mean a warning, then the success.
        ASSERT_EQ(detti.size(), QByteArray(c.detto).isEmpty() ? 1 : 2) << detti.join(u'\n').toStdString();
        if (detti.size() == 2) {
            // The warning opens with a fixed header, so only its ending is compared with the
            // case's text.
            EXPECT_TRUE(detti[0].endsWith(QString::fromUtf8(c.detto))) << detti[0].toStdString();
        }
        EXPECT_EQ(detti.last(), QStringLiteral("Importazione dell'azienda GAMMA eseguita con successo!"));
    }
}

// A balance table without the balance fields is no balance: refused, naming what it lacks.
TEST_F(ImportazioneDos, TabellaDiBilancioSbagliataRifiutata)
{
    // The table has IMPPRE and COMPLE but none of CLASSE, GRUPPO or IMPATT, which the message must
    // name in that order.
    ScriviFile(cRadice + QStringLiteral("ZEF05/DIT/GAMMA/BI005.DBF"),
               Dbf({{"CODICE", 'C', 8}, {"IMPPRE", 'N', 15, 2}, {"COMPLE", 'C', 1}}, {{{"X", "5", "1"}}}));
    // A snapshot taken before the import; the refusal must leave it equal.
    const auto prima = Istantanea();
    EXPECT_FALSE(Importa(QStringLiteral("GAMMA")));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].contains(QStringLiteral("BI005.DBF: mancano i campi del bilancio CLASSE, GRUPPO, IMPATT")))
        << messaggi.Testi()[0].toStdString();
    EXPECT_EQ(Istantanea(), prima);
}

TEST_F(ImportazioneDos, PartitaIvaAmministrazioneCollegio)
{
    struct Caso {
        const char* codice;
        const char* atteso;   // CodiceFiscale|PartitaIva|TipoAmministrazione|CollegioSindacale
    };
    // TIPAMM "1" gives 2, "2" gives 1 and "0" gives 0. Only the eleven-digit VAT value of 12
    // survives; the other two come out empty. Only COLLEG "S" gives true.
    const Caso casi[] = {{"12", "RSSMRA80A01H501U|01234567890|2|true"},
                         {"BETA", "RSSMRA80A01H501U||1|false"},
                         {"GAMMA", "RSSMRA80A01H501U||0|false"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        // Each import puts its company in line, so dbEsercizio then holds that company's data.
        ASSERT_TRUE(Importa(QString::fromLatin1(c.codice)));
        EXPECT_EQ(Righe(QStringLiteral("dbEsercizio"),
                        QStringLiteral("SELECT CodiceFiscale, PartitaIva, TipoAmministrazione, CollegioSindacale "
                                       "FROM DatiDitta, DatiDittaCee")),
                  QStringList{QString::fromLatin1(c.atteso)});
    }
    // The all-digit code is right-aligned in the catalogue.
    EXPECT_EQ(Studio(QStringLiteral("SELECT Codice FROM ElencoAziende WHERE trim(Codice) = '12'")),
              QStringList{QStringLiteral("              12")});
}

TEST_F(ImportazioneDos, StessaSiglaSostituisceLAziendaELaSuaRigaDiCatalogo)
{
    // The ID of the catalogue row ALFA has before any import; both imports must keep it.
    const QStringList id = Studio(QStringLiteral("SELECT ID FROM ElencoAziende WHERE trim(Codice) = 'ALFA'"));
    ASSERT_EQ(id.size(), 1);
    // Twice: the second import replaces the first one's company as well.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        // The code is given in lower case; the company and its row are still found as ALFA.
        ASSERT_TRUE(Importa(QStringLiteral("alfa"))) << messaggi.Testi().join(u'\n').toStdString();
        EXPECT_EQ(Studio(QStringLiteral("SELECT ID, Descrizione FROM ElencoAziende WHERE trim(Codice) = 'ALFA'")),
                  QStringList{id[0] + QStringLiteral("|Alfa dal DOS")});
        // Only the general database and the imported year remain in ALFA's folder; the years ALFA
        // had before are gone.
        QStringList file = QDir(ambiente.cDit + QStringLiteral("ALFA")).entryList(QDir::Files);
        file = file.filter(QStringLiteral(".mdb"), Qt::CaseInsensitive).replaceInStrings(QStringLiteral(".mdb"), QString(), Qt::CaseInsensitive);
        file.sort();
        EXPECT_EQ(file, (QStringList{"DatiGenerali", "Esercizio2005"}));
        // Nothing set aside is left beside the companies.
        EXPECT_EQ(QDir(ambiente.cDit).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"ALFA"});
        EXPECT_EQ(DittaInLinea().cDittaCodice + u'/' + DittaInLinea().cEsercizioCodice, QStringLiteral("ALFA/2005"));
    }
}

TEST_F(ImportazioneDos, UnFallimentoLasciaLAziendaComEra)
{
    struct Caso {
        const char* nome;
        const char* passo;           // a step that fails, or nullptr
        const char* codice;
        // Changes the source data before the import, for failures that come from bad input rather
        // than from a check point.
        std::function<void()> prepara;
        const char* motivo;
    };
    const QString cBilancio = cRadice + QStringLiteral("ZEF05/DIT/ALFA/BI005.DBF");
    // The first four cases fail at a named check point through GuastoA, and the last three through
    // input the import must refuse.
    const Caso casi[] = {
        {"prima di spostare", "SostituisciAzienda.Accantona", "ALFA", nullptr, "guasto di prova"},
        {"scrivendo il bilancio", "ImportaAziendaDos.Bilancio", "ALFA", nullptr, "guasto di prova"},
        {"dopo la creazione", "SostituisciAzienda.Catalogo", "ALFA", nullptr, "guasto di prova"},
        {"nel motore", "CreaAzienda.Catalogo", "ALFA", nullptr, "guasto di prova"},
        {"azienda assente", nullptr, "OMEGA", nullptr, "non è presente in DITT0.DBF"},
        {"bilancio troncato", nullptr, "ALFA",
         [&] {
             QFile f(cBilancio);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Cutting the last 40 bytes leaves the header claiming more records than the file
             // holds.
             f.resize(f.size() - 40);
         },
         "troncato"},
        {"numero non valido", nullptr, "ALFA",
         [&] {
             QList<RecordDbfProva> d{Ditta("ALFA", "Alfa", "", "0", "")};
             // CAPSOC with a comma as decimal separator must be refused as an invalid number.
             d[0].valori[11] = "12,50";
             ScriviFile(cRadice + QStringLiteral("ZEF05/DIT/DITT0.DBF"), Dbf(CAMPI_DITTA, d));
         },
         "campo CAPSOC"},
    };
    // Taken once before all cases, so each failure, even after earlier ones, must leave the very
    // same state.
    const auto prima = Istantanea();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ripristini.Esegui();
        if (c.passo)
            GuastoA(QString::fromLatin1(c.passo));
        if (c.prepara)
            c.prepara();
        const int n = messaggi.Quanti();
        EXPECT_FALSE(Importa(QString::fromLatin1(c.codice)));
        // Exactly one new message per failure, the error, and no success message after it.
        ASSERT_EQ(messaggi.Quanti(), n + 1);
        EXPECT_EQ(messaggi.Mostrati().last().cTitolo, QStringLiteral("Errore importazione"));
        EXPECT_TRUE(messaggi.Testi().last().startsWith(QStringLiteral("Errore durante l'importazione dati: ")));
        EXPECT_TRUE(messaggi.Testi().last().contains(QString::fromUtf8(c.motivo))) << messaggi.Testi().last().toStdString();
        // The company in line is open again, and the data folder is as it was.
        EXPECT_EQ(DittaInLinea().cDittaCodice + u'/' + DittaInLinea().cEsercizioCodice, QStringLiteral("ALFA/2015"));
        EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbEsercizio")));
        EXPECT_EQ(Istantanea(), prima);
    }
}

// An import over ALFA stopped at each of its steps: after the next start ALFA is whole, either
// the company it was or the imported one, it opens, its catalogue row follows it, and nothing
// set aside is left.
TEST_F(ImportazioneDos, UnaSostituzioneInterrottaSiCompletaOSiAnnullaAllAvvio)
{
    const QString cDit = ambiente.cDit;
    // Keeps only the snapshot's entries under DIT/, so the comparisons cover the company files
    // alone.
    const auto ditta = [&] {
        QMap<QString, QByteArray> m;
        const auto tutto = Istantanea();
        for (auto it = tutto.cbegin(); it != tutto.cend(); ++it)
            if (it.key().startsWith(QStringLiteral("DIT/")))
                m.insert(it.key(), it.value());
        return m;
    };
    const QString cRiga = QStringLiteral("SELECT ID, Descrizione, Chiave FROM ElencoAziende WHERE trim(Codice) = 'ALFA'");
    // Empties the target, then copies the tree recursively; it returns false on any filesystem
    // error instead of throwing.
    const auto copia = [](const QString& cDa, const QString& cA) {
        QDir(cA).removeRecursively();
        std::error_code ec;
        std::filesystem::copy(cDa.toStdString(), cA.toStdString(), std::filesystem::copy_options::recursive, ec);
        return !ec;
    };
    // Closes ALFA so its files are at rest before they are copied and compared.
    ChiudiDittaInLinea(false);
    const auto vecchia = ditta();
    const QStringList rigaVecchia = Studio(cRiga);
    // The data folder before any import, copied back before each step is tried.
    const QString cPristino = cartella.Percorso() + QStringLiteral("pristino");
    ASSERT_TRUE(copia(cDit, cPristino));
    // A complete import first, to record what a finished replacement looks like.
    ASSERT_TRUE(Importa(QStringLiteral("ALFA"))) << messaggi.Testi().join(u'\n').toStdString();
    ChiudiDittaInLinea(false);
    const auto nuova = ditta();
    const QStringList rigaNuova = Studio(cRiga);
    // The old and new states must differ, or a restored folder could not be told from a finished
    // one.
    ASSERT_NE(nuova, vecchia);
    ASSERT_NE(rigaNuova, rigaVecchia);

    int nFinite = 0, nAnnullate = 0;
    for (const char* cPasso : {"SostituisciAzienda.Accantona", "CreaAzienda.Archivi", "CreaAzienda.DatiDitta",
                               "ImportaAziendaDos.Bilancio", "CreaAzienda.Riempito", "CreaAzienda.Catalogo",
                               "SostituisciAzienda.Catalogo", "SostituisciAzienda.Confermata"}) {
        SCOPED_TRACE(cPasso);
        // Each step starts from the old data folder. The catalogue row is reset apart from it,
        // through its ID, to the old description and key.
        ASSERT_TRUE(copia(cPristino, cDit));
        const QStringList v = rigaVecchia.first().split(u'|');
        EseguiSQL(QStringLiteral("dbDatiStudio"), QStringLiteral("UPDATE ElencoAziende SET Descrizione = ?, Chiave = ? WHERE ID = ?"),
                  {v[1], v[2], v[0]});
        // The import runs in a child process that ends with _exit(77) when the chosen check point
        // is reached. No cleanup or destructor runs, as in a crash.
        const int rc = InProcessoFiglio([&] {
            ImpostaPuntoControllo([&](const QString& p) {
                if (p == QLatin1String(cPasso))
                    ::_exit(77);
            });
            Importa(QStringLiteral("ALFA"));
            return 0;
        });
        // Exit code 77 proves the check point was reached, not a normal end or another failure.
        ASSERT_EQ(rc, 77);

        // Runs the recovery of interrupted company operations that a program start performs.
        RiprendiOperazioniAziende();
        // Finished: the imported company's databases (opening it in line writes in them, closing it
        // copies them); undone: the company exactly as it was.
        const auto dopo = ditta();
        // The imported year's database is what tells a completed replacement from an undone one.
        const bool lFinita = QFileInfo::exists(RisolviPercorso(cDit + QStringLiteral("ALFA/Esercizio2005.MDB")));
        const auto archivi = [](const QMap<QString, QByteArray>& m) {
            return QStringList(m.keys()).filter(QRegularExpression(QStringLiteral("\\.mdb$"), QRegularExpression::CaseInsensitiveOption));
        };
        // A finished replacement is compared by its database names only, since opening in line
        // changes their contents.
        if (lFinita)
            EXPECT_EQ(archivi(dopo), archivi(nuova));
        else
            EXPECT_EQ(dopo, vecchia);
        EXPECT_EQ(Studio(cRiga), lFinita ? rigaNuova : rigaVecchia);
        (lFinita ? nFinite : nAnnullate)++;
        // Nothing else may remain in the data folder, hidden entries included.
        EXPECT_EQ(QDir(cDit).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"ALFA"});
        // The company opens as the user would open it.
        ImpostaDittaInLinea(QStringLiteral("ALFA"), lFinita ? QStringLiteral("2005") : QStringLiteral("2015"));
        EXPECT_TRUE(CaricaDittaInLinea(false));
        EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbEsercizio")));
        ChiudiDittaInLinea(false);
    }
    // At least one step of each kind, so both the completing and the undoing paths are exercised.
    EXPECT_GE(nFinite, 1);
    EXPECT_GE(nAnnullate, 1);
}

namespace {

class WizardImporta : public ImportazioneDos {
protected:
    void SetUp() override
    {
        ImportazioneDos::SetUp();
        // A second root with one company 12, reachable only through the folder choice, not through
        // the search.
        cAltra = cartella.Percorso() + QStringLiteral("rete/");
        Sorgente(cAltra, {Ditta("12", "Dodici in rete", "", "0", "")});
        // The wizard searches cRadice alone; the folder-choice hook returns cAltra instead of
        // showing a dialog.
        ImpostaRadiciDos({cRadice});
        ImpostaSceltaCartellaDos([this](QWidget*) { return cAltra; });
    }
    void TearDown() override
    {
        // Both hooks are reset, so later tests see the default roots and dialog.
        ImpostaRadiciDos({});
        ImpostaSceltaCartellaDos({});
        ImportazioneDos::TearDown();
    }

    // Enabled state of Annulla, Indietro, Avanti, Fine.
    static QString Pulsanti(const frmWizardImporta& w)
    {
        // One character per button, indexes 1 to 4; '1' means enabled.
        QString s;
        for (int i = 1; i <= 4; ++i)
            s += w.cmdNav(i)->isEnabled() ? u'1' : u'0';
        return s;
    }
    static QStringList Spuntate(const frmWizardImporta& w)
    {
        // The codes, column 1, of the ticked top-level rows.
        QStringList r;
        for (int i = 0; i < w.lswElenco()->topLevelItemCount(); ++i)
            if (w.lswElenco()->topLevelItem(i)->checkState(0) == Qt::Checked)
                r << w.lswElenco()->topLevelItem(i)->text(1);
        return r;
    }
    // Finds the row by the root kept as user data in column 0 and by the code in column 1, or
    // returns nullptr.
    QTreeWidgetItem* Riga(const frmWizardImporta& w, const QString& cRadiceRiga, const QString& cCodice) const
    {
        for (int i = 0; i < w.lswElenco()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* x = w.lswElenco()->topLevelItem(i);
            if (x->data(0, Qt::UserRole).toString() == cRadiceRiga && x->text(1) == cCodice)
                return x;
        }
        return nullptr;
    }

    QString cAltra;
};

} // namespace

TEST_F(WizardImporta, PagineSceltaEFine)
{
    frmWizardImporta w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Importazione dati guidata"));
    EXPECT_EQ(w.Passaggio(), 0);
    // On the first page only Annulla and Avanti are enabled, and no search has run yet.
    EXPECT_EQ(Pulsanti(w), QStringLiteral("1010"));
    EXPECT_EQ(w.Ricerche(), 0);

    w.cmdNav_Click(3);
    EXPECT_EQ(w.Passaggio(), 1);
    EXPECT_EQ(Pulsanti(w), QStringLiteral("1110"));
    // The search runs on entering page 1 and lists the four companies of cRadice.
    EXPECT_EQ(w.lswElenco()->topLevelItemCount(), 4);
    // Forward without a ticked row: the message, and the page stays.
    w.cmdNav_Click(3);
    EXPECT_EQ(w.Passaggio(), 1);
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Testi()[0], QStringLiteral("È obbligatorio effettuare una selezione!"));
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msErrore);

    // A second root chosen by the user: the same code there is another row.
    w.cmdAggiungi_Click();
    EXPECT_EQ(w.lswElenco()->topLevelItemCount(), 5);
    QTreeWidgetItem* dodici = Riga(w, cRadice, QStringLiteral("12"));
    QTreeWidgetItem* rete = Riga(w, cAltra, QStringLiteral("12"));
    ASSERT_TRUE(dodici && rete);
    // The two 12 rows show different text in column 0, so the user can tell the roots apart.
    EXPECT_NE(dodici->text(0), rete->text(0));
    // One row at most is ticked; the ticked one stays ticked when clicked again, also through
    // its check box.
    w.Seleziona(dodici);
    w.Seleziona(rete);
    EXPECT_EQ(Spuntate(w), QStringList{"12"});
    EXPECT_EQ(rete->checkState(0), Qt::Checked);
    rete->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(rete->checkState(0), Qt::Checked);
    // Ticking a row through its check box unticks the row ticked before.
    Riga(w, cRadice, QStringLiteral("beta"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Spuntate(w), QStringList{"beta"});

    w.cmdNav_Click(3);
    EXPECT_EQ(w.Passaggio(), 2);
    EXPECT_EQ(Pulsanti(w), QStringLiteral("1101"));
    // The summary page shows the chosen root with native separators, and the code with its
    // description.
    EXPECT_EQ(w.etcInfo(1)->text(), QDir::toNativeSeparators(cRadice));
    EXPECT_EQ(w.etcInfo(2)->text(), QStringLiteral("beta - Beta & Figli s.n.c."));
    // Back and forward again: no new search, the choice kept.
    w.cmdNav_Click(2);
    EXPECT_EQ(Pulsanti(w), QStringLiteral("1110"));
    w.cmdNav_Click(3);
    EXPECT_EQ(w.Passaggio(), 2);
    // Coming back to page 2 did not search again, and the added root's row is still there.
    EXPECT_EQ(w.Ricerche(), 1);
    EXPECT_EQ(w.lswElenco()->topLevelItemCount(), 5);

    // Fine imports and closes the wizard; lGestioneBilancio is set only after a successful import.
    w.cmdNav_Click(4);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.lGestioneBilancio);
    EXPECT_EQ(Pulsanti(w), QStringLiteral("0000"));
    EXPECT_EQ(DittaInLinea().cDittaCodice + u'/' + DittaInLinea().cEsercizioCodice, QStringLiteral("BETA/2005"));
    EXPECT_EQ(messaggi.Testi().last(), QStringLiteral("Importazione dell'azienda BETA eseguita con successo!"));
}

// Nothing found says so and how to go on; a folder without the DOS data is told, not listed.
TEST_F(WizardImporta, NienteTrovatoECartellaSenzaDati)
{
    // The only preset root does not exist, so the search finds nothing.
    ImpostaRadiciDos({cartella.Percorso() + QStringLiteral("manca/")});
    const QString cVuota = cartella.Percorso() + QStringLiteral("vuota/");
    QDir().mkpath(cVuota);
    ImpostaSceltaCartellaDos([&](QWidget*) { return cVuota; });
    frmWizardImporta w;
    w.show();
    w.cmdNav_Click(3);
    EXPECT_EQ(w.lswElenco()->topLevelItemCount(), 0);
    // Forward on an empty list gives the nothing-found message, not the selection one, and stays
    // on page 1.
    w.cmdNav_Click(3);
    EXPECT_EQ(w.Passaggio(), 1);
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Testi()[0], QStringLiteral("Non è stato trovato nessun archivio di Zef2005.\n"
                                                  "Con \"Aggiungi cartella...\" si può indicare la cartella che contiene ZEF05/DIT."));
    // A chosen folder without ZEF05/DIT/DITT0.DBF is told, and nothing is added to the list.
    w.cmdAggiungi_Click();
    ASSERT_EQ(messaggi.Quanti(), 2);
    EXPECT_EQ(messaggi.Testi()[1], QStringLiteral("La cartella ") + QDir::toNativeSeparators(cVuota) +
                                       QStringLiteral(" non contiene dati di Zef2005 (ZEF05/DIT/DITT0.DBF)."));
    EXPECT_EQ(w.lswElenco()->topLevelItemCount(), 0);
    // The folder with the data, chosen then, is listed.
    ImpostaSceltaCartellaDos([this](QWidget*) { return cAltra; });
    // With the data present the folder's company is listed, and no new message appears.
    w.cmdAggiungi_Click();
    EXPECT_EQ(messaggi.Quanti(), 2);
    EXPECT_EQ(w.lswElenco()->topLevelItemCount(), 1);
}

TEST_F(WizardImporta, AnnullaEImportazioneFallitaNonSegnanoNulla)
{
    {
        // Cancelling right after the search hides the wizard without setting lGestioneBilancio.
        // The block ends this wizard before the next one is built.
        frmWizardImporta w;
        w.show();
        w.cmdNav_Click(3);
        w.cmdNav_Click(1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.lGestioneBilancio);
    }
    // The next import fails while writing the balance.
    GuastoA(QStringLiteral("ImportaAziendaDos.Bilancio"));
    frmWizardImporta w;
    w.show();
    w.cmdNav_Click(3);
    w.Seleziona(Riga(w, cRadice, QStringLiteral("GAMMA")));
    w.cmdNav_Click(3);
    w.cmdNav_Click(4);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.lGestioneBilancio);
    EXPECT_EQ(messaggi.Mostrati().last().cTitolo, QStringLiteral("Errore importazione"));
    // The failed import leaves no GAMMA folder, and ALFA stays the company in line.
    EXPECT_FALSE(QFileInfo::exists(ambiente.cDit + QStringLiteral("GAMMA")));
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("ALFA"));
}
