// New years (proposals, codes, the copy of the latest year), the carry-forward of the previous
// year and the deletion of a year, on a data folder with two companies.
#include "supporto_aziende.h"

#include "companies/GestioneEsercizi.h"
#include "companies/RipresaAnnoPrecedente.h"
#include "core/kxAvvio.h"

#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

// Every test of this fixture starts with ALFA in line on its 2014 year.
class Esercizi : public DueAziende {
protected:
    void SetUp() override
    {
        DueAziende::SetUp();
        InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    }
    // Sets the dates of a listed year (and of its database, when it has one).
    void DateEsercizio(const QString& cEsercizio, const QDate& dInizio, const QDate& dFine)
    {
        // Bound parameters in order: start, end, then the year code in the WHERE clause.
        EseguiSQL(DB_DATI_GENERALI, QStringLiteral("UPDATE ElencoEsercizi SET InizioEsercizio = ?, FineEsercizio = ? WHERE Codice = ?"),
                  {dInizio, dFine, cEsercizio});
    }
};

// The proposal starts the day after the last year ends and lasts one year. Its code is the
// calendar year of the proposed end. For example, 2014-07-01..2015-06-30 gives
// 2015-07-01..2016-06-30 and code "2016".
TEST_F(Esercizi, ProposteDopoLUltimoEsercizio)
{
    struct Caso {
        QDate dInizio, dFine;
        QString cInizio, cFine, cCodice;
    };
    const QList<Caso> casi = {
        {QDate(2014, 1, 1), QDate(2014, 12, 31), "2015-01-01", "2015-12-31", "2015"},
        {QDate(2014, 7, 1), QDate(2015, 6, 30), "2015-07-01", "2016-06-30", "2016"},
    };
    for (const Caso& c : casi) {
        DateEsercizio("2014", c.dInizio, c.dFine);
        const ProposteEsercizio p = LeggiProposteEsercizio();
        EXPECT_EQ(p.cUltimo, "2014");
        EXPECT_EQ(p.dInizio.toString(Qt::ISODate), c.cInizio);
        EXPECT_EQ(p.dFine.toString(Qt::ISODate), c.cFine);
        EXPECT_EQ(CodiceNuovoEsercizio(Percorso(pDitta), p.dFine.year()), c.cCodice);
    }
    // The loop leaves 2014 with the second case's dates. The list therefore shows each listed year
    // in dd/MM/yyyy with those dates.
    EXPECT_EQ(LeggiProposteEsercizio().aEsercizi,
              QStringList({"dal 01/01/2013 al 31/12/2013", "dal 01/07/2014 al 30/06/2015"}));
}

// A code is taken when a year file of that code exists in the company folder. The check ignores
// the case of both name and extension, so "2015" is followed by "2015A" and then "2015B".
TEST_F(Esercizi, CodiceConLetteraQuandoLArchivioEsiste)
{
    const QString c = Percorso(pDitta);
    EXPECT_EQ(CodiceNuovoEsercizio(c, 2015), "2015");
    cartella.Scrivi("dati/DIT/ALFA/ESERCIZIO2015.mdb", "x");
    EXPECT_EQ(CodiceNuovoEsercizio(c, 2015), "2015A");
    cartella.Scrivi("dati/DIT/ALFA/Esercizio2015A.MDB", "x");
    EXPECT_EQ(CodiceNuovoEsercizio(c, 2015), "2015B");
}

TEST_F(Esercizi, NuovoEsercizioCopiaLUltimoESvuotaLeTabelleDellAnno)
{
    // The latest year holds rows of its own and shared rows.
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES ('AT.A', 10000)"));
    // NumeroScheda 50 and 10000 are only values for the rows that the new year must empty.
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, Importo, NumeroScheda) VALUES ('T', 10000, 50)"));
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO Soci (Cognome) VALUES ('Rossi')"));
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO DateCoordinamento (NumeroScheda, DataUltimoEsercizio) VALUES (97, '2014-06-30')"));
    // The queued No answers the carry-forward question, so the year is made without it.
    messaggi.Aggiungi(mrNO);   // no carry-forward
    QString cCodice;
    // The code chosen for the new year comes back through the last argument.
    ASSERT_TRUE(CreaEsercizio(QStringLiteral("2014"), QDate(2015, 1, 1), QDate(2015, 12, 31), "Nuovo esercizio", &cCodice)) << Messaggi().join("|").toStdString();
    EXPECT_EQ(cCodice, "2015");
    const QString f = "ALFA/Esercizio2015.MDB";
    // Every table of the year's own list must be empty in the new file. The count of 16 pins that
    // list, and Soci, outside the list, keeps its row.
    for (const QString& t : TabelleDaAzzerare())
        EXPECT_EQ(Valore(f, ("SELECT count(*) FROM " + t).toUtf8().constData()), "0") << t.toStdString();
    EXPECT_EQ(TabelleDaAzzerare().size(), 16);
    EXPECT_EQ(Valore(f, "SELECT Cognome FROM Soci"), "Rossi");
    // The company row is copied, and its dates are changed to the new year.
    EXPECT_EQ(Valore(f, "SELECT RagioneSociale || '|' || InizioEsercizio || '|' || FineEsercizio FROM DatiDitta"),
              "Alfa & C. s.n.c.|2015-01-01|2015-12-31");
    EXPECT_EQ(Valore("ALFA/DatiGenerali.MDB", "SELECT InizioEsercizio || '|' || FineEsercizio FROM ElencoEsercizi WHERE Codice = '2015'"),
              "2015-01-01|2015-12-31");
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, "2015");
    EXPECT_EQ(DittaInLinea().dInizioEsercizio, QDate(2015, 1, 1));
    // The new year goes in line, and its database is open.
    EXPECT_TRUE(DatabaseAperto(DB_ESERCIZIO));
    // The carry-forward is asked before the year is made.
    EXPECT_EQ(Messaggi(), QStringList({"Si sta procedendo all'importazione dei dati dal Quadrelvisto al 31/12/2014.\r\n"
                                       "AVVERTENZA! I valori attuali, se presenti, saranno perduti.\r\nVuoi continuare?",
                                       "Esercizio 2015 creato con successo!"}));
    // The temporary file with "~" used during creation is gone once the year is made.
    EXPECT_FALSE(QFileInfo::exists(cDit + "ALFA/~Esercizio2015.mdb"));
    // The new file is spelt as the years before it.
    EXPECT_EQ(QDir(cDit + "ALFA").entryList({"Esercizio*.mdb"}, QDir::Files, QDir::Name),
              QStringList({"Esercizio2013.mdb", "Esercizio2014.mdb", "Esercizio2015.mdb"}));
}

TEST_F(Esercizi, IlNuovoFileDellAnnoSiScriveComeLUltimo)
{
    // A company folder whose files came in capitals keeps them.
    const QString c = cDit + "BETA/";
    // The year file is renamed to capitals. The new year's file must follow that spelling, with
    // the name and extension both in capitals.
    ASSERT_TRUE(QFile::rename(c + "Esercizio2014.mdb", c + "ESERCIZIO2014.MDB"));
    QString cErrore;
    // The empty braces are one argument passed as such. Errors come back in cErrore.
    ASSERT_TRUE(CostruisciEsercizioAzienda(c, "2014", "2015", QDate(2015, 1, 1), QDate(2015, 12, 31), {}, &cErrore))
        << cErrore.toStdString();
    EXPECT_EQ(QDir(c).entryList({"Esercizio*.mdb"}, QDir::Files, QDir::Name), QStringList({"ESERCIZIO2014.MDB", "ESERCIZIO2015.MDB"}));
}

TEST_F(Esercizi, GuastoNellaCreazioneLasciaTuttoComePrima)
{
    // The snapshot is taken once. Each fault step must leave the data folder byte-for-byte as
    // before, keep 2014 in line and reopen its database.
    const auto prima = Istantanea();
    // The carry-forward (answered Yes) fails with the year.
    for (const char* passo : {"CreaEsercizio.Copia", "CreaEsercizio.Date", "Ripresa.Bilancio", "Ripresa.Note", "CreaEsercizio.Elenco"}) {
        SCOPED_TRACE(passo);
        // GuastoA makes the named step fail. The final message ends with that fault's text,
        // "guasto di prova".
        GuastoA(passo);
        // Yes to the carry-forward, so the Ripresa steps are reached as well.
        messaggi.Aggiungi(mrSI);
        EXPECT_FALSE(CreaEsercizio(QStringLiteral("2014"), QDate(2015, 1, 1), QDate(2015, 12, 31), "Nuovo esercizio"));
        EXPECT_EQ(Istantanea(), prima);
        EXPECT_EQ(Messaggi().last(), "Creazione esercizio NON effettuata: errore durante la creazione dei dati!\nguasto di prova");
        EXPECT_EQ(DittaInLinea().cEsercizioCodice, "2014");
        EXPECT_TRUE(DatabaseAperto(DB_ESERCIZIO));
    }
}

// With the carry-forward the new year is made holding the previous year's values: the balance,
// and the cash-flow lines of both methods (250) as well as of one (251, 252). A year that
// follows no listed year is made without the question and says so.
TEST_F(Esercizi, NuovoEsercizioConLaRipresaNasceConIValoriDellAnnoPrima)
{
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES ('AT.C.IV', 466840000)"));
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES "
                                           "('IncrementoDecrementoDisponibilitaLiquide', 250, 1209110000), ('IncassiClienti', 251, 50000), "
                                           "('ImposteRedditoPagate', 252, -20000)"));
    messaggi.Aggiungi(mrSI);
    ASSERT_TRUE(CreaEsercizio(QStringLiteral("2014"), QDate(2015, 1, 1), QDate(2015, 12, 31), "Nuovo esercizio"));
    // mid(1) skips the question that was answered Yes.
    EXPECT_EQ(Messaggi().mid(1), QStringList({"Esercizio 2015 creato con successo!", "Operazione eseguita con successo!"}));
    const QString f = "ALFA/Esercizio2015.MDB";
    // The new year's current amount is empty or zero, read as 0 through ifnull. The previous
    // amount is last year's current amount.
    EXPECT_EQ(Valore(f, "SELECT ifnull(ImportoAnnoAttuale, 0) || '/' || ImportoAnnoPrecedente FROM BilancioUfficiale"), "0/466840000");
    // group_concat runs over an ordered subquery, so the rows come out sorted by CodTagTo.
    EXPECT_EQ(Valore(f, "SELECT group_concat(CodTagTo || ':' || NumeroScheda || '=' || ImportoPrec, ' ') FROM "
                        "(SELECT * FROM NIUfficiale ORDER BY CodTagTo)"),
              "ImposteRedditoPagate:252=-20000 IncassiClienti:251=50000 IncrementoDecrementoDisponibilitaLiquide:250=1209110000");

    // The year after a gap: no previous year to carry.
    const int n = int(Messaggi().size());
    // 2015 ends on 31/12/2015, so a year starting on 01/02/2016 follows no listed year. No answer
    // is queued because no question is asked.
    ASSERT_TRUE(CreaEsercizio(QStringLiteral("2015"), QDate(2016, 2, 1), QDate(2016, 12, 31), "Nuovo esercizio"));
    EXPECT_EQ(Messaggi().mid(n), QStringList({"Esercizio 2016 creato con successo!",
                                              "L'esercizio precedente non è presente. NON è possibile importare automaticamente i dati!"}));
    // Without a carry-forward the new year's balance has no rows.
    EXPECT_EQ(Valore("ALFA/Esercizio2016.MDB", "SELECT count(*) FROM BilancioUfficiale"), "0");
}

// The year 2013 holds balance and notes rows. The 2014 year in line holds one balance row and one
// notes row of its own that the carry-forward must merge with.
class Ripresa : public DueAziende {
protected:
    void SetUp() override
    {
        DueAziende::SetUp();
        // The previous year's balance and notes.
        Esegui("ALFA", "Esercizio2013",
               "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES "
               "('AT.A', 12345000), ('AT.B', -12345000), ('AT.C', 5000);"
               "INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, Stringa) VALUES "
               "('ImmobilizzazioniImmateriali', 50, 10004999, 'x'), ('VariazioniImmateriali', 50, 70000, 'x'),"
               "('FlussoLiquidita', 251, 25000, 'y'), ('FlussoComune', 250, 4684000, 'y'), ('AltroProspetto', 60, 10000, 'z')");
        // The 2013 rows are written straight to that file before 2014 goes in line, so no open
        // year database is involved.
        InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
        // A row of the current year with values of its own.
        EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
                                               "VALUES ('AT.A', 990000, 1)"));
        EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, Stringa) "
                                               "VALUES ('FlussoLiquidita', 251, 40000, 'testo')"));
    }
    // One "code=current/previous" entry per balance row, ordered by code. A null current amount
    // shows as "-".
    QString Bilancio() const
    {
        return Valore("ALFA/Esercizio2014.MDB",
                      "SELECT group_concat(r, ' ') FROM (SELECT codPianoContiCee || '=' || ifnull(ImportoAnnoAttuale, '-') || '/' || "
                      "ImportoAnnoPrecedente AS r FROM BilancioUfficiale ORDER BY codPianoContiCee)");
    }
    // One "tag:sheet=amount/previous[text]" entry per notes row, with "-" and "null" for nulls.
    QString Note() const
    {
        return Valore("ALFA/Esercizio2014.MDB",
                      "SELECT group_concat(r, ' ') FROM (SELECT CodTagTo || ':' || NumeroScheda || '=' || ifnull(Importo, '-') || '/' || "
                      "ifnull(ImportoPrec, '-') || '[' || ifnull(Stringa, 'null') || ']' AS r FROM NIUfficiale ORDER BY CodTagTo)");
    }
};

TEST_F(Ripresa, RiportaGliImportiArrotondatiEDaLoStessoRisultatoDueVolte)
{
    messaggi.Aggiungi(mrSI);
    ASSERT_TRUE(RipresaAnnoPrecedente());
    // The carry-forward shows exactly one message, its question, beyond those counted by the
    // fixture.
    ASSERT_EQ(messaggi.Mostrati().size(), nPrima + 1);
    const MessaggioMostrato& m = messaggi.Mostrati().last();
    EXPECT_EQ(m.cTitolo, "Ripresa valori al 31/12/2013 (anno precedente)");
    EXPECT_EQ(m.cMessaggio, "Si sta procedendo all'importazione dei dati dal Quadrelvisto al 31/12/2013.\r\n"
                            "AVVERTENZA! I valori attuali, se presenti, saranno perduti.\r\nVuoi continuare?");
    // 1234,50 -> 1235, -1234,50 -> -1235, 0,50 -> 1, 1000,4999 -> 1000; the current amounts stay,
    // rows added start at 0, the movements of the year get no previous amount.
    const QString cBilancio = "AT.A=990000/12350000 AT.B=0/-12350000 AT.C=0/10000";
    // FlussoComune: 4684000 becomes 4680000. FlussoLiquidita keeps its current 40000, and its
    // carried 25000 becomes 30000. Every text becomes empty, and sheet 60 is not carried.
    const QString cNote = "FlussoComune:250=0/4680000[] FlussoLiquidita:251=40000/30000[] "
                          "ImmobilizzazioniImmateriali:50=0/10000000[] VariazioniImmateriali:50=0/0[]";
    EXPECT_EQ(Bilancio().toStdString(), cBilancio.toStdString());
    EXPECT_EQ(Note().toStdString(), cNote.toStdString());
    // A second run on the already carried year must give the same strings.
    messaggi.Aggiungi(mrSI);
    ASSERT_TRUE(RipresaAnnoPrecedente());
    EXPECT_EQ(Bilancio().toStdString(), cBilancio.toStdString());
    EXPECT_EQ(Note().toStdString(), cNote.toStdString());
}

TEST_F(Ripresa, SenzaAnnoPrecedenteONoNonScriveNulla)
{
    const QString cBilancio = Bilancio();
    // Answering No returns false and writes nothing.
    messaggi.Aggiungi(mrNO);
    EXPECT_FALSE(RipresaAnnoPrecedente());
    EXPECT_EQ(Bilancio().toStdString(), cBilancio.toStdString());

    // A start of 01/02/2014 means no listed year ends the day before, so the carry-forward refuses
    // without asking.
    DittaInLinea().dInizioEsercizio = QDate(2014, 2, 1);
    EXPECT_FALSE(RipresaAnnoPrecedente());
    EXPECT_EQ(Messaggi().last(), "L'esercizio precedente non è presente. NON è possibile importare automaticamente i dati!");
    EXPECT_EQ(Bilancio().toStdString(), cBilancio.toStdString());
}

TEST_F(Ripresa, GuastoAMetaAnnullaOgniScrittura)
{
    const auto prima = Istantanea();
    // Both write steps are tried. Whatever was written before the fault is undone, and the
    // snapshot must match.
    for (const char* passo : {"Ripresa.Bilancio", "Ripresa.Note"}) {
        GuastoA(passo);
        messaggi.Aggiungi(mrSI);
        EXPECT_FALSE(RipresaAnnoPrecedente());
        EXPECT_EQ(Istantanea(), prima);
        EXPECT_TRUE(Messaggi().last().startsWith("Ripresa dell'anno precedente NON effettuata"));
    }
    // The previous year's database is not left open after the failures.
    EXPECT_FALSE(DatabaseAperto(QStringLiteral("dbEsercizioPrecedente")));
}

TEST_F(Esercizi, EliminaEsercizioLoSpostaNellaCartellaBak)
{
    // 2013 was never opened: no documents folder.
    ASSERT_FALSE(QFileInfo::exists(cDit + "ALFA/Documenti2013"));
    ASSERT_TRUE(EliminaEsercizio(QStringLiteral("2013"), "Elimina esercizio"));
    EXPECT_TRUE(QFileInfo(RisolviPercorso(cDit + "ALFA/Documenti2013.BAK/Esercizio2013.MDB")).isFile());
    EXPECT_FALSE(QFileInfo::exists(RisolviPercorso(cDit + "ALFA/Esercizio2013.MDB")));
    // Only 2014 stays in the list of years.
    EXPECT_EQ(Valore("ALFA/DatiGenerali.MDB", "SELECT group_concat(Codice) FROM ElencoEsercizi"), "2014");
    EXPECT_EQ(Messaggi().last(), "Esercizio 2013 eliminato con successo!");

    // The year in line is refused with its own message.
    EXPECT_FALSE(EliminaEsercizio(QStringLiteral("2014"), "Elimina esercizio"));
    EXPECT_EQ(Messaggi().last(), "Impossibile eliminare l'esercizio in linea!");
}

TEST_F(Esercizi, EliminaEsercizioNonRiuscitaRimetteTuttoAPosto)
{
    // This time a documents folder exists. Its file is part of the snapshot that the failed
    // deletion must restore.
    cartella.Scrivi("dati/DIT/ALFA/Documenti2013/lettera.txt", "x");
    GuastoA("EliminaEsercizio.Database");
    const auto prima = Istantanea();
    EXPECT_FALSE(EliminaEsercizio(QStringLiteral("2013"), "Elimina esercizio"));
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Messaggi().last(), "Eliminazione esercizio NON effettuata: errore durante l'eliminazione dati!");
}

} // namespace

namespace {
// Dates the file's last change nSecondi from the program's clock.
void ImpostaModifica(const QString& cFile, int nSecondi)
{
    // The file is opened read-write because setFileTime needs an open file. The time comes from
    // the program's clock, so a clock set by the test and the cleanup's age check agree. A failed
    // ASSERT here only returns from this helper.
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(OrologioCorrente().Adesso().addSecs(nSecondi), QFileDevice::FileModificationTime));
}
} // namespace

// A program killed at each step of a new year with the carry-forward: at the next opening of the
// company the year is either whole, listed and holding the carried balance, or gone; no work file
// is left, and the next new year of that calendar year takes the code it should.
TEST_F(Esercizi, NuovoEsercizioInterrottoSiSistemaAllaRiapertura)
{
    // A balance row that a year completed with the carry-forward must hold as its previous amount.
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) VALUES ('AT.C.IV', 466840000)"));
    const QString cCartella = cDit + QStringLiteral("ALFA/");
    // The list includes hidden files and work files whose names contain "sercizio", so a leftover
    // "~" file would show up.
    const auto voci = [&] {
        return QDir(cCartella).entryList({QStringLiteral("*sercizio*")}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    const QStringList vociPrima = voci();
    // The last step leaves the year renamed but its listing not committed.
    for (const char* passo : {"CreaEsercizio.Copia", "CreaEsercizio.Date", "Ripresa.Bilancio", "Ripresa.Note",
                              "CreaEsercizio.Riempito", "CreaEsercizio.Elenco", "CreaEsercizio.Rinominato"}) {
        SCOPED_TRACE(passo);
        const QString cPasso = QLatin1String(passo);
        // Everything is closed in this process before the child starts, so the child opens the
        // company afresh and this process reopens it only after the kill.
        ChiudiDittaInLinea(false);
        ChiudiArchiviComuni();
        for (const QString& d : DatabaseAperti())
            ChiudiDatabase(d);
        // The child process runs the year creation and returns its exit code.
        const int rc = InProcessoFiglio([&] {
            // The checkpoint hook ends the child with _exit(9) at the named step, skipping every
            // destructor and cleanup, as a killed program would.
            ImpostaPuntoControllo([&](const QString& p) {
                if (p == cPasso)
                    ::_exit(9);
            });
            ApriArchiviComuni();
            ImpostaDittaInLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
            CaricaDittaInLinea(false);
            messaggi.Aggiungi(mrSI);
            CreaEsercizio(QStringLiteral("2014"), QDate(2015, 1, 1), QDate(2015, 12, 31), "Nuovo esercizio");
            return 0;
        });
        // Exit code 9 proves the child reached the step and was stopped there rather than
        // finishing.
        ASSERT_EQ(rc, 9);

        // The company is opened again later: the work files left are old by then.
        for (const QFileInfo& f : QDir(cCartella).entryInfoList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden))
            ImpostaModifica(f.absoluteFilePath(), -7200);
        ApriArchiviComuni();
        InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
        // Only a kill after the rename leaves a complete year. Every earlier step must leave no
        // trace at all.
        const bool lCompleto = cPasso == QLatin1String("CreaEsercizio.Rinominato");
        const QString elencati = Valore("ALFA/DatiGenerali.mdb",
                                        "SELECT group_concat(r, ' ') FROM (SELECT Codice || '|' || InizioEsercizio || '|' || "
                                        "FineEsercizio AS r FROM ElencoEsercizi ORDER BY Codice)");
        EXPECT_EQ(elencati.contains(QStringLiteral("2015|2015-01-01|2015-12-31")), lCompleto) << elencati.toStdString();
        QStringList attese = vociPrima;
        if (lCompleto)
            attese << QStringLiteral("Esercizio2015.mdb");
        attese.sort();
        // The folder must hold the files from before the kill, plus Esercizio2015.mdb only when
        // the year is complete. No work file may remain.
        EXPECT_EQ(voci().join(u' ').toStdString(), attese.join(u' ').toStdString());
        // A complete year's file takes the code 2015, so the next proposal moves on to 2015A.
        EXPECT_EQ(CodiceNuovoEsercizio(Percorso(pDitta), 2015), lCompleto ? "2015A" : "2015");
        if (lCompleto) {
            EXPECT_EQ(Valore("ALFA/Esercizio2015.MDB", "SELECT ImportoAnnoPrecedente FROM BilancioUfficiale"), "466840000");
        }
    }
    // The year listed at the reopening is a year like the others.
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2015"));
    // The year listed at the reopening opens with its proper end date.
    EXPECT_EQ(DittaInLinea().dFineEsercizio, QDate(2015, 12, 31));

    // A recent work file may be another workstation's year in the making: it stays.
    cartella.Scrivi("dati/DIT/ALFA/~Esercizio2016.mdb", "x");
    // A work file only 60 seconds old counts as recent and survives the reopening.
    ImpostaModifica(cCartella + QStringLiteral("~Esercizio2016.mdb"), -60);
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    EXPECT_TRUE(QFileInfo::exists(cCartella + QStringLiteral("~Esercizio2016.mdb")));
    QFile::remove(cCartella + QStringLiteral("~Esercizio2016.mdb"));

    // A file of that name that is no year database is neither listed nor removed.
    cartella.Scrivi("dati/DIT/ALFA/Esercizio2019.MDB", "x");
    InLinea(QStringLiteral("ALFA"), QStringLiteral("2014"));
    // The file holds just "x", so it is no database. It stays on disk and gets no entry in
    // ElencoEsercizi.
    EXPECT_TRUE(QFileInfo::exists(cCartella + QStringLiteral("Esercizio2019.MDB")));
    EXPECT_EQ(Valore("ALFA/DatiGenerali.mdb", "SELECT count(*) FROM ElencoEsercizi WHERE Codice = '2019'"), "0");
}
