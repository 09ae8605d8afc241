// Database builders: a new year database, the demonstration company, the print view of the
// chart, the import of old support requests.
#include "test_Costruttori.h"

#include "core/Importo.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"
#include "core/kxVersioni.h"
#include "core/mStruttureMDB.h"
#include "core/schema/Dichiarazioni.h"
#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"

#include <QFileInfo>

#include <cstdio>
#include <sqlite3.h>

using namespace qv;
using namespace qvtest;

namespace {

// Fixture on a test data folder with company ACME: Esercizio gives the path of a year database,
// and CreaEsercizio builds the general database and then year 2023 in that order.
class Costruttori : public CartellaDati {
protected:
    // With the default year the path is ACME's folder followed by Esercizio2023.mdb.
    QString Esercizio(const QString& cAnno = QStringLiteral("2023")) const
    {
        return Ditta(QStringLiteral("ACME")) + QStringLiteral("Esercizio") + cAnno + QStringLiteral(".mdb");
    }
    // lRiferimenti goes to StrutturaEsercizio as its last argument; false builds the year without
    // the reference copies.
    void CreaEsercizio(bool lRiferimenti = true)
    {
        // An ASSERT inside this helper returns only from the helper, so the calling test goes on
        // after a failed build.
        ASSERT_TRUE(StrutturaDatiGenerali(QStringLiteral("ACME"), QStringLiteral("DatiGenerali"), false));
        ASSERT_TRUE(StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), true, false, lRiferimenti));
    }
};

TEST_F(Costruttori, NuovoEsercizio_TabelleCopieVistaTimbro)
{
    CreaEsercizio();
    const QString f = Esercizio();
    ASSERT_TRUE(QFileInfo::exists(f));
    // Building the year leaves the company path slot pointing at ACME's folder.
    EXPECT_EQ(Percorso(pDitta), Ditta(QStringLiteral("ACME")));

    // Every year table that is declared must exist in the new file.
    const auto& a = Archivio(TipoArchivio::Esercizio);
    for (const auto& t : a.tabelle)
        EXPECT_EQ(Righe(f, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='%1'").arg(t.cNome)),
                  QStringList{"1"}) << t.cNome.toStdString();
    // Every reference copy holds the rows of its source, with the source's declared columns.
    ASSERT_EQ(a.tabelleRiferimento.size(), 13);
    // Each copy is compared with its source in the tables file, whose name carries a leading
    // underscore (PianoContiCEE against _PianoContiCEE): first the rows in ID order, then the
    // names and declared types of the columns.
    for (const QString& t : a.tabelleRiferimento) {
        const QString cSelezione = QStringLiteral("SELECT * FROM \"%1\" ORDER BY ID");
        EXPECT_EQ(Righe(f, cSelezione.arg(t)), Righe(FileTabelle(), cSelezione.arg(u'_' + t))) << t.toStdString();
        const QString cColonne = QStringLiteral("SELECT name, type FROM pragma_table_info('%1')");
        EXPECT_EQ(Righe(f, cColonne.arg(t)), Righe(FileTabelle(), cColonne.arg(u'_' + t))) << t.toStdString();
    }
    EXPECT_FALSE(Righe(f, "SELECT CodiceCEE FROM PianoContiCEE").isEmpty());
    // TagNI is only checked for holding more than 1500 rows.
    EXPECT_GT(Righe(f, "SELECT count(*) FROM TagNI").value(0).toInt(), 1500);
    // SQLite keeps the declared type text, so the width in TEXT(20) shows that the column came
    // from the declaration.
    EXPECT_EQ(Righe(f, "SELECT type FROM pragma_table_info('PianoContiCEE') WHERE name='CodiceCEE'"), QStringList{"TEXT(20)"});
    // The index of Macro, the relation to MacroDettagli, the view and the stamp.
    EXPECT_EQ(Righe(f, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='%1'")
                           .arg(NomeIndiceSql("Macro", "idxID"))),
              QStringList{"1"});
    EXPECT_EQ(Righe(f, "SELECT \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list('MacroDettagli')"),
              QStringList{"Macro|IDMacro|ID|CASCADE"});
    EXPECT_EQ(Righe(f, "SELECT type FROM sqlite_master WHERE name='PianoContiCEEStampa'"), QStringList{"view"});
    // The stamp tables hold the program version and the archive type; the general database carries
    // its own type.
    EXPECT_EQ(Righe(f, "SELECT Versione FROM KXVersione"), QStringList{VersioneProgramma()});
    EXPECT_EQ(Righe(f, "SELECT Tipo FROM KXTipoArchivio"), QStringList{"Esercizio"});
    EXPECT_EQ(Righe(Ditta("ACME") + "DatiGenerali.mdb", "SELECT Tipo FROM KXTipoArchivio"), QStringList{"DatiGenerali"});
    EXPECT_EQ(messaggi.Quanti(), 0);

    // A second build of the same year (opening of the company) adds nothing and keeps the rows.
    EseguiSuFile(f, "INSERT INTO BilancioUfficiale (codPianoContiCee) VALUES ('AT.A')");
    // This rebuild passes false for the copies, yet the row added above survives and PianoContiCEE
    // still holds exactly the source's count, so nothing was copied twice.
    ASSERT_TRUE(StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), true, false, false));
    EXPECT_EQ(Righe(f, "SELECT codPianoContiCee FROM BilancioUfficiale"), QStringList{"AT.A"});
    EXPECT_EQ(Righe(f, "SELECT count(*) FROM PianoContiCEE"), Righe(FileTabelle(), "SELECT count(*) FROM _PianoContiCEE"));
}

// A full check marks the file; while its schema stays as the check left it, the next opening
// skips the declarations. A change of the schema is checked again, and a check that could not
// put everything in place leaves no mark, so the next opening tries again.
TEST_F(Costruttori, StrutturaControllata_SegnataFinoAUnCambioDelloSchema)
{
    // Opens the year file, asks whether its structure carries the mark, and closes it again, so no
    // handle stays open between steps.
    const auto segnato = [this] {
        if (!ApriCreaMdb(Ditta(QStringLiteral("ACME")), QStringLiteral("Esercizio2023")))
            return false;
        const bool l = StrutturaGiaVerificata();
        ChiudiMdb();
        return l;
    };
    // A full check: relations on (third argument), the fourth and fifth arguments off.
    const auto verifica = [] {
        return StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), true, false, false);
    };
    const QString f = Esercizio();
    const QString indice = "SELECT count(*) FROM sqlite_master WHERE name = 'Soci_idxNumeroOrdine'";
    CreaEsercizio();
    EXPECT_TRUE(segnato());

    // The unique index cannot come back while two members share a number.
    EseguiSuFile(f, "DROP INDEX Soci_idxNumeroOrdine; INSERT INTO Soci (NumeroOrdine) VALUES (7), (7)");
    EXPECT_FALSE(segnato());
    {
        // Scoped so that messages shown by the failing check are handled inside this block.
        RisposteMessaggi messaggi;
        // Its result is not checked; what matters is that the index is still missing and the file
        // stays unmarked.
        verifica();
    }
    EXPECT_EQ(Righe(f, indice), QStringList{"0"});
    EXPECT_FALSE(segnato());

    // Removing one of the duplicates lets the unique index be built, so this check completes and
    // marks the file.
    EseguiSuFile(f, "DELETE FROM Soci WHERE rowid = (SELECT max(rowid) FROM Soci)");
    ASSERT_TRUE(verifica());
    EXPECT_EQ(Righe(f, indice), QStringList{"1"});
    EXPECT_TRUE(segnato());
    // A check that leaves the relations out is not a full one.
    EseguiSuFile(f, "PRAGMA application_id = 0");
    ASSERT_TRUE(StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), false, false, false));
    EXPECT_FALSE(segnato());
}

// A caller that checks a file and opens it at once gets the check's handle, once, and only while
// the file is the one checked; without such a caller the builders close their files.
TEST_F(Costruttori, FileControllatoConsegnatoSoloSeEQuelloControllato)
{
    const auto verifica = [] {
        return StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), true, false, false);
    };
    const QString f = Esercizio();
    CreaEsercizio();
    {
        // The hand-over lasts only until the closing brace; the check after it hands over nothing.
        ConsegnaCostruiti consegna;
        ASSERT_TRUE(verifica());
        // The handle is handed over once: a second take gives null, and the caller then owns the
        // handle and closes it.
        sqlite3* db = PrendiCostruito(f);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(PrendiCostruito(f), nullptr);
        EXPECT_EQ(strutture::Valore(db, QStringLiteral("SELECT Tipo FROM KXTipoArchivio")).toString(), "Esercizio");
        sqlite3_close_v2(db);

        // Put back by another file after the check (as a restore or a compaction does).
        ASSERT_TRUE(verifica());
        // Copies the file, changes the copy and renames it over the original, so the path stays
        // the same while the file is a different one.
        const QString cAltro = f + QStringLiteral(".nuovo");
        ASSERT_TRUE(QFile::copy(f, cAltro));
        EseguiSuFile(cAltro, "UPDATE KXTipoArchivio SET Tipo = 'Sostituito'");
        ASSERT_EQ(::rename(QFile::encodeName(cAltro).constData(), QFile::encodeName(f).constData()), 0);
        // The file at the path is no longer the one checked, so no handle is given out.
        EXPECT_EQ(PrendiCostruito(f), nullptr);
        // A normal open by name reaches the replacement, which is told apart by its Tipo of
        // Sostituito.
        ASSERT_TRUE(ApriDatabase(-1, QStringLiteral("Esercizio2023"), QStringLiteral("dbProva"), Ditta(QStringLiteral("ACME"))));
        EXPECT_EQ(LeggiRighe(QStringLiteral("dbProva"), QStringLiteral("SELECT Tipo FROM KXTipoArchivio")).value(0).value(0).toString(),
                  "Sostituito");
        ChiudiDatabase(QStringLiteral("dbProva"), false);
    }
    ASSERT_TRUE(verifica());
    // With no hand-over active, the builder has closed its file and nothing can be taken.
    EXPECT_EQ(PrendiCostruito(f), nullptr);
}

TEST_F(Costruttori, VistaStampa_TotaliRipetutiDopoIFigli)
{
    CreaEsercizio();
    // Class 1 rows for AT.B.III.2 and its .a branch, in print order.
    const QStringList r = Righe(Esercizio(), "SELECT CodiceCEE || ' ' || ifnull(Tipo, '') FROM PianoContiCEEStampa "
                                             "WHERE Classe = '1' AND (CodiceCEE = 'AT.B.III.2' OR CodiceCEE LIKE 'AT.B.III.2.a%') "
                                             "ORDER BY Classe, CodiceOrder");
    // Each parent has a total row M before its children and a repeat M2 after them, nested: the .a
    // repeat comes before the one for AT.B.III.2, and the leaf accounts have an empty Tipo.
    EXPECT_EQ(r, (QStringList{"AT.B.III.2 M", "AT.B.III.2.a M", "AT.B.III.2.a.a ", "AT.B.III.2.a.b ", "AT.B.III.2.a M2",
                              "AT.B.III.2 M2"}));
    // No repeated totals for the profit and loss account, nor for EC and EC2.
    EXPECT_EQ(Righe(Esercizio(), "SELECT count(*) FROM PianoContiCEEStampa WHERE Tipo = 'M2' AND "
                                 "(Classe = '4' OR CodiceCEE IN ('EC', 'EC2'))"),
              QStringList{"0"});
    // The repeat for AT sorts last because its order code is AT.Z.
    EXPECT_EQ(Righe(Esercizio(), "SELECT CodiceOrder FROM PianoContiCEEStampa WHERE Tipo = 'M2' AND CodiceCEE = 'AT'"),
              QStringList{"AT.Z"});
}

TEST_F(Costruttori, SenzaTabelleMdb_ErroreENessunEsercizioAMeta)
{
    // Without the tables file the reference copies have no source.
    QFile::remove(FileTabelle());
    ASSERT_TRUE(StrutturaDatiGenerali(QStringLiteral("ACME"), QStringLiteral("DatiGenerali"), false));
    // A build that asks for the copies throws ErroreDatabase, leaves no half-built year file and
    // no database marked as under construction.
    EXPECT_THROW(StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), true, false, true), ErroreDatabase);
    EXPECT_FALSE(QFileInfo::exists(Esercizio()));
    EXPECT_EQ(DatabaseInCostruzione(), nullptr);
    // Without the copies the year is built all the same.
    EXPECT_TRUE(StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), true, false, false));
    EXPECT_TRUE(QFileInfo::exists(Esercizio()));
}

TEST_F(Costruttori, DittaDimostrativa_RigheEsatteSoloInArchiviNuovi)
{
    StrutturaDatiStudio();
    ASSERT_TRUE(StrutturaDatiGenerali(QStringLiteral("DEMO"), QStringLiteral("DatiGenerali"), true));
    // The fourth argument true fills in the demonstration rows; the copies come with them even
    // though the fifth argument is false.
    ASSERT_TRUE(StrutturaEsercizio(UltimoEsercizio(), QStringLiteral("Esercizio"), true, true, false));
    EXPECT_EQ(UltimoEsercizio(), "2023");  // the test clock is in 2024
    // Setting up the demonstration puts DEMO and year 2023 in line.
    EXPECT_EQ(DittaInLinea().cDittaCodice, "DEMO");
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, "2023");
    EXPECT_TRUE(QFileInfo::exists(cDati + "DatiStudio.mdb"));

    const QString g = Ditta("DEMO") + "DatiGenerali.mdb";
    const QString e = Ditta("DEMO") + "Esercizio2023.mdb";
    // One year row, with dates stored as ISO text and PeriodoLiquidazione set to 0.
    EXPECT_EQ(Righe(g, "SELECT Codice, InizioEsercizio, FineEsercizio, PeriodoLiquidazione FROM ElencoEsercizi"),
              QStringList{"2023|2023-01-01|2023-12-31|0"});

    ASSERT_TRUE(ApriDatabase(pDitta, "Esercizio2023", "dbEsercizio"));
    // Recordsets are registered by name: colRecordset returns the one opened under that name, and
    // each is closed by name further on.
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM DatiDitta", adOpenStatic, adLockReadOnly, "rsDitta"));
    Recordset& d = colRecordset("rsDitta");
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.Campo("RagioneSociale").toString(), "Ditta dimostrativa");
    EXPECT_EQ(d.Campo("InizioEsercizio").toDate(), QDate(2023, 1, 1));
    EXPECT_EQ(d.Campo("FineEsercizio").toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(d.Campo("PartitaIva").toString(), "12345678903");
    EXPECT_EQ(d.Campo("CodiceFiscale").toString(), "");  // not named: the type default

    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM DatiDittaSedi", adOpenStatic, adLockReadOnly, "rsSedi"));
    Recordset& s = colRecordset("rsSedi");
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.Campo("TipoSede").toInt(), 0);
    EXPECT_EQ(s.Campo("Indirizzo").toString(), "Via Roma, 1");
    EXPECT_EQ(s.Campo("CAP").toString(), "00100");
    EXPECT_EQ(s.Campo("Comune").toString(), "Roma");
    EXPECT_EQ(s.Campo("Provincia").toString(), "RM");
    EXPECT_EQ(s.Campo("RecapitoPostale").toBool(), true);

    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT * FROM DatiDittaCee", adOpenStatic, adLockReadOnly, "rsCee"));
    Recordset& c = colRecordset("rsCee");
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.Campo("CapitaleSociale").value<Importo>(), Importo::DaUnita(20000));
    EXPECT_EQ(c.Campo("CapitaleVersato").value<Importo>(), Importo::DaUnita(20000));
    EXPECT_EQ(c.Campo("Rea").toString(), "Roma");
    EXPECT_EQ(c.Campo("ReaNumero").value<Importo>(), Importo::DaUnita(123456));
    EXPECT_EQ(c.Campo("RegistroImprese").toString(), "Roma");
    EXPECT_EQ(c.Campo("TipoAmministrazione").toInt(), 0);
    EXPECT_EQ(c.Campo("Amministratore").toString(), "Amministratore dimostrativo");
    EXPECT_EQ(c.Campo("ScadenzaAmministrazione").toDate(), QDate(2009, 12, 31));
    EXPECT_EQ(c.Campo("BilancioAbbreviato").toBool(), false);
    // The reference copies come with the demonstration.
    EXPECT_EQ(Righe(e, "SELECT count(*) FROM PianoContiCEE"), Righe(FileTabelle(), "SELECT count(*) FROM _PianoContiCEE"));
    // The recordsets are closed before the database they were opened on.
    ChiudiRecordset("rsDitta");
    ChiudiRecordset("rsSedi");
    ChiudiRecordset("rsCee");
    ChiudiDatabase("dbEsercizio");

    // Set up once more over the existing company: its data is left alone, nothing is doubled.
    EseguiSuFile(e, "UPDATE DatiDitta SET RagioneSociale = 'Ditta vera'");
    ASSERT_TRUE(StrutturaDatiGenerali(QStringLiteral("DEMO"), QStringLiteral("DatiGenerali"), true));
    ASSERT_TRUE(StrutturaEsercizio(UltimoEsercizio(), QStringLiteral("Esercizio"), true, true, false));
    EXPECT_EQ(Righe(e, "SELECT RagioneSociale FROM DatiDitta"), QStringList{"Ditta vera"});
    EXPECT_EQ(Righe(e, "SELECT count(*) FROM DatiDittaSedi"), QStringList{"1"});
    EXPECT_EQ(Righe(e, "SELECT count(*) FROM DatiDittaCee"), QStringList{"1"});
    EXPECT_EQ(Righe(g, "SELECT count(*) FROM ElencoEsercizi"), QStringList{"1"});
}

TEST_F(Costruttori, NoteTecniche_UnaPaginaPerTabellaDichiarata)
{
    // Pages go to a folder inside the test folder; a stale __ page is placed there first to show
    // that the builder removes it.
    const QString c = cartella.Percorso() + "NoteTecniche/";
    QDir().mkpath(c);
    cartella.Scrivi("NoteTecniche/__Vecchia.htm", "x");
    CreaNoteTecniche(c);
    // Once the pages are built, documentation mode is off again.
    EXPECT_FALSE(Documentazione());
    const QStringList pagine = QDir(c).entryList(QDir::Files);
    for (const char* t : {"__ElencoAziende.HTM", "__CatalogoDocumenti.HTM", "__ElencoEsercizi.HTM", "__NIUfficiale.HTM",
                          "__Leasing.HTM"})
        EXPECT_TRUE(pagine.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(pagine.contains("__Vecchia.htm"));
    // Macro and ServizioAssistenza get no page, while the tables listed above each get one.
    EXPECT_FALSE(pagine.contains("__Macro.HTM"));
    EXPECT_FALSE(pagine.contains("__ServizioAssistenza.HTM"));
    // Documentation mode builds no file.
    EXPECT_FALSE(QFileInfo::exists(cDati + "DatiStudio.mdb"));
    // The company path is left as it was before documentation mode.
    EXPECT_EQ(Percorso(pDitta), Ditta("ACME"));
}

// Fixture that writes request files into folders; Supporto gives the path of the support database
// inside the data folder.
class RichiesteAssistenza : public CartellaDati {
protected:
    QString Supporto() const { return cDati + "Supporto/Supporto.mdb"; }
    // Writes the bytes unchanged, creating the folder first, and returns the full path of the
    // file.
    QString ScriviRichiesta(const QString& cCartella, const QString& cNome, const QByteArray& testo)
    {
        QDir().mkpath(cCartella);
        QFile f(cCartella + cNome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
        f.close();
        return cCartella + cNome;
    }
};

TEST_F(RichiesteAssistenza, FileImportatoEPoiEliminato)
{
    const QString cDitta = Ditta("ACME");
    // The system code page: "è" is one byte.
    const QString f = ScriviRichiesta(cDitta, "RICHIESTA-77.TXT",
                                      "OGGETTO:\r\nStampa non riuscita\r\nDESCRIZIONE:\r\n\r\nLa stampa \xE8 vuota.\r\nGrazie");
    const QDateTime dModifica(QDate(2024, 3, 1), QTime(9, 30, 15));
    // The time of the file becomes the request's DataOra, down to the second.
    ImpostaDataFile(f, dModifica);
    // ALTRO.TXT does not have the request name, so it is neither imported nor deleted.
    ScriviRichiesta(cDitta, "ALTRO.TXT", "OGGETTO:\r\nx\r\nDESCRIZIONE:\r\n\r\ny");

    ASSERT_TRUE(StrutturaSupporto(QStringLiteral("Supporto")));
    // Protocollo 77 comes from the file name; Oggetto keeps its trailing CRLF, the blank line
    // after DESCRIZIONE: is dropped, and byte E8 reads as è.
    EXPECT_EQ(Righe(Supporto(), "SELECT Programma, DataOra, Protocollo, Oggetto, Descrizione, Tipo, Stato FROM ServizioAssistenza"),
              QStringList{QStringLiteral("Quadrelvisto|2024-03-01 09:30:15|77|Stampa non riuscita\r\n|La stampa è vuota.\r\nGrazie|I|A")});
    EXPECT_FALSE(QFileInfo::exists(f));
    EXPECT_TRUE(QFileInfo::exists(cDitta + "ALTRO.TXT"));
    EXPECT_EQ(Righe(Supporto(), "SELECT Tipo FROM KXTipoArchivio"), QStringList{"Supporto"});

    // A second start finds nothing more; a file whose request is already there is only deleted.
    ASSERT_TRUE(StrutturaSupporto(QStringLiteral("Supporto")));
    // Same number under a lower-case name: matched without regard to case, not imported a second
    // time, but still deleted.
    ScriviRichiesta(cDitta, "richiesta-77.txt", "OGGETTO:\r\nAncora\r\nDESCRIZIONE:\r\n\r\nz");
    ASSERT_TRUE(StrutturaSupporto(QStringLiteral("Supporto")));
    EXPECT_EQ(Righe(Supporto(), "SELECT count(*) FROM ServizioAssistenza"), QStringList{"1"});
    EXPECT_FALSE(QFileInfo::exists(cDitta + "richiesta-77.txt"));
}

TEST_F(RichiesteAssistenza, FileFuoriFormatoLasciatoAlSuoPosto)
{
    const QString cDitta = Ditta("ACME");
    const QString cLungo = QString(60, u'x');
    // Each of these files breaks the format in a different way: no DESCRIZIONE marker, a
    // 60-character subject, a 26-digit number; none is imported and all stay on disk.
    const QStringList file = {
        ScriviRichiesta(cDitta, "RICHIESTA-1.TXT", "OGGETTO:\r\nSenza marcatore"),
        ScriviRichiesta(cDitta, "RICHIESTA-2.TXT", ("OGGETTO:\r\n" + cLungo + "\r\nDESCRIZIONE:\r\n\r\nz").toUtf8()),
        ScriviRichiesta(cDitta, "RICHIESTA-12345678901234567890123456.TXT", "OGGETTO:\r\nx\r\nDESCRIZIONE:\r\n\r\nz"),
    };
    ScriviRichiesta(cDitta, "RICHIESTA-3.TXT", "OGGETTO:\r\nBuono\r\nDESCRIZIONE:\r\n\r\nz");
    ASSERT_TRUE(StrutturaSupporto(QStringLiteral("Supporto")));
    EXPECT_EQ(Righe(Supporto(), "SELECT Protocollo, Oggetto FROM ServizioAssistenza"), QStringList{"3|Buono\r\n"});
    for (const QString& f : file)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(RichiesteAssistenza, MaiDallaCartellaDiLavoro)
{
    const QString cLavoro = cartella.Percorso() + "lavoro/";
    const QString f = ScriviRichiesta(cLavoro, "RICHIESTA-5.TXT", "OGGETTO:\r\nx\r\nDESCRIZIONE:\r\n\r\nz");
    const QString cPrima = QDir::currentPath();
    const QString cDittaPrima = Percorso(pDitta);
    ASSERT_TRUE(QDir::setCurrent(cLavoro));
    Percorso(pDitta, QStringLiteral("./"));  // a company folder that would resolve to the working directory
    // The result is kept and the working directory and path restored before asserting, so a
    // failure cannot leave either changed for later tests.
    const bool ok = StrutturaSupporto(QStringLiteral("Supporto"));
    QDir::setCurrent(cPrima);
    Percorso(pDitta, cDittaPrima);
    ASSERT_TRUE(ok);
    // The request in the working directory is neither imported nor deleted.
    EXPECT_TRUE(QFileInfo::exists(f));
    EXPECT_EQ(Righe(Supporto(), "SELECT count(*) FROM ServizioAssistenza"), QStringList{"0"});
}

} // namespace
