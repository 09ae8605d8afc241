// Notes tables generated from the balance sheet of a small chart, family by family; the bulk
// generation with its question; the four-row tables; failures that leave everything as it was.
// The notes document's check of the generated tables against the balance, and its failures.
#include "supporto_prospetti.h"

#include "common/IstruzioniConservate.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxMessaggio.h"
#include "documents/NotaIntegrativaRtf.h"
#include "documents/ProspettiGenera.h"
#include "documents/frmNotaIntegrativaCreazione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sqlite3.h>

using namespace qv;
using namespace qvtest;

namespace {

class ProspettiGenera : public ProspettiDb {
protected:
    void SetUp() override
    {
        ProspettiDb::SetUp();
        Importo("AT.B.I.1", "100", "80");
        Importo("AT.B.I.2", "0", "50");
        Importo("AT.B.I.3", "0", "0");
        Importo("AT.B.II.1", "4200", "5000");
        Importo("AT.B.II.2", "6000", "5000");
        Importo("AT.C.II.1", "300", "10");
        Importo("AT.C.II.1.a", "200");
        Importo("AT.C.II.1.b", "100");
        Importo("AT.C.II.5", "0", "40");
        Importo("AT.C.II.a", "200");
        Importo("PA.D.04", "1000", "1250");
        Importo("PA.D.04.a", "400");
        Importo("PA.D.04.b", "600");
        Importo("PA.D.07", "1250", "1250");
        Importo("PA.D.07.a", "1250");
    }

    static int Transazioni() { return colDatabase(QStringLiteral("dbEsercizio")).LivelloTransazione(); }

    // Every field of each row but its ID: what the check compares.
    static QStringList Campi(const QList<RigaProspetto>& righe)
    {
        QStringList l;
        for (const RigaProspetto& r : righe) {
            QString c = QStringLiteral("%1|%2|%3|%4").arg(r.nSequenza).arg(r.cDescrizione).arg(r.nLivello).arg(r.cTipo);
            for (const qv::Importo& v : r.aColonne)
                c += u'|' + v.Testo();
            l << c;
        }
        return l;
    }
    // The rows a generation of the table would give now, without writing them.
    static QStringList Calcolate(const char* cCodice, long nID)
    {
        return Campi(CalcoloProspetti().Righe(QString::fromUtf8(cCodice), nID));
    }
};

TEST_F(ProspettiGenera, RighePerFamiglia)
{
    const struct {
        const char* cCodice;
        int nFunzione, nColonne;
        QStringList righe;
    } casi[] = {
        {"AT.B.I", 11, 1, {"1 Costi di impianto e di ampliamento|1=100"}},
        // The dot after the code: AT.B.I never takes the accounts of AT.B.II.
        {"AT.B.I", 21, 2, {"1 Costi di impianto e di ampliamento|1=100|2=80", "2 Costi di sviluppo|2=50"}},
        {"AT.B.I", 31, 3, {"1 Costi di impianto e di ampliamento|1=100|2=80|3=20", "2 Costi di sviluppo|2=50|3=-50"}},
        {"PA.D", 41, 4, {"1 Debiti verso banche|1=1250|3=250|4=1000", "2 Debiti Debiti verso fornitori|1=1250|4=1250"}},
        {"AT.B.I", 41, 4, {"1 Costi di impianto e di ampliamento|1=80|2=20|4=100", "2 Costi di sviluppo|1=50|3=50"}},
        // Maturities: the current amounts of .a and .b; no row for an account without a current amount.
        {"AT.C.II", 42, 4, {"1 CREDITI - verso clienti|1=200|2=100|4=300"}},
        {"PA.D", 42, 4, {"1 DEBITI - verso banche|1=400|2=600|4=1000", "2 DEBITI - verso fornitori|1=1250|4=1250"}},
        {"AT.B.II", 51, 2, {"1 Terreni e fabbricati|1=5000|9=800", "2 Impianti e macchinario|1=5000|5=1000"}},
        // Typed-in families lose their rows.
        {"AT.B.I", 12, 1, {}},
        {"AT.B.I", 52, 2, {}},
    };
    for (const auto& c : casi) {
        const long nID = Tabella(c.cCodice, c.nFunzione, c.nColonne);
        Esegui("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione) VALUES (?, 1, 'a mano')", {qlonglong(nID)});
        GeneraProspetto(QString::fromUtf8(c.cCodice), nID);
        EXPECT_EQ(Righe(nID), c.righe) << c.cCodice << " " << c.nFunzione;
        // Worked out without writing, the same rows to the last field.
        EXPECT_EQ(Calcolate(c.cCodice, nID), Campi(LeggiRigheProspetto(nID))) << c.nFunzione;
        EXPECT_EQ(Campo(nID, "PresenzaRighe").toBool(), !c.righe.isEmpty()) << c.nFunzione;
        EXPECT_EQ(Campo(nID, "ProspettoRtf").toString(), CreaProspettoRtf(nID)) << c.nFunzione;
        // Again: the same rows.
        GeneraProspetto(QString::fromUtf8(c.cCodice), nID);
        EXPECT_EQ(Righe(nID), c.righe) << c.nFunzione;
    }
    EXPECT_EQ(Transazioni(), 0);
}

// A line whose Segno differs from its total's lowers the total: its row reads in brackets and
// the table's Totale is the total's figure, in every family that has one. Two negatives make a
// line that adds (the write-downs under a write-down total).
TEST_F(ProspettiGenera, LaVoceCheIlTotaleSottraeNeAbbassaIlTotale)
{
    const struct {
        const char* c;
        int nLivello, nSegno;
        const char* d;
    } piano[] = {
        {"E.22", 1, 1, "imposte sul reddito dell'esercizio"},
        {"E.22.a", 2, 1, "imposte correnti"},
        {"E.22.d", 2, -1, "proventi da consolidato"},
        {"EC.D.19", 2, -1, "svalutazioni"},
        {"EC.D.19.a", 3, -1, "di partecipazioni"},
        {"EC.D.19.b", 3, -1, "di titoli"},
    };
    for (const auto& p : piano)
        Esegui("INSERT INTO PianoContiCee (Classe, CodiceCee, Tipo, Livello, Denominazione, Segno, Completo, Abbreviato) "
               "VALUES (5, ?, '', ?, ?, ?, 1, 1)",
               {QString::fromUtf8(p.c), p.nLivello, QString::fromUtf8(p.d), p.nSegno});
    Importo("E.22.a", "45000", "30000");
    Importo("E.22.d", "5000", "2000");
    Importo("EC.D.19.a", "300", "0");
    Importo("EC.D.19.b", "200", "100");
    const struct {
        const char* cCodice;
        int nFunzione, nColonne;
        QStringList righe;
        const char* cTotale;   // the cells of the Totale row
    } casi[] = {
        {"E.22", 11, 1, {"1 imposte correnti|1=45000", "2 proventi da consolidato|1=-5000"}, "40.000"},
        {"E.22", 21, 2, {"1 imposte correnti|1=45000|2=30000", "2 proventi da consolidato|1=-5000|2=-2000"}, "40.000|28.000"},
        {"E.22", 31, 3,
         {"1 imposte correnti|1=45000|2=30000|3=15000", "2 proventi da consolidato|1=-5000|2=-2000|3=-3000"},
         "40.000|28.000|12.000"},
        // The previous year, the change and the current year, all with the line's sign.
        {"E.22", 41, 4,
         {"1 imposte correnti|1=30000|2=15000|4=45000", "2 proventi da consolidato|1=-2000|2=-3000|4=-5000"},
         "28.000|12.000|0|40.000"},
        {"EC.D.19", 21, 2, {"1 di partecipazioni|1=300", "2 di titoli|1=200|2=100"}, "500|100"},
    };
    for (const auto& c : casi) {
        const long nID = Tabella(c.cCodice, c.nFunzione, c.nColonne);
        GeneraProspetto(QString::fromUtf8(c.cCodice), nID);
        EXPECT_EQ(Righe(nID), c.righe) << c.cCodice << " " << c.nFunzione;
        const QString cRtf = Campo(nID, "ProspettoRtf").toString();
        QString cTotale = QStringLiteral("\\ql Totale\\cell");
        for (const QString& v : QString::fromUtf8(c.cTotale).split(u'|'))
            cTotale += QStringLiteral("\r\n\\qr ") + v + QStringLiteral("\\cell");
        EXPECT_TRUE(cRtf.contains(cTotale)) << c.cCodice << " " << c.nFunzione << "\n" << cRtf.toStdString();
    }
    // The subtracted row in brackets.
    const long nImposte = Tabella("E.22", 21, 2);
    GeneraProspetto(QStringLiteral("E.22"), nImposte);
    EXPECT_TRUE(Campo(nImposte, "ProspettoRtf").toString().contains(
        QStringLiteral("\\ql proventi da consolidato\\cell\r\n\\qr (5.000)\\cell\r\n\\qr (2.000)\\cell")));
}

TEST_F(ProspettiGenera, ImmobilizzazioniDelBilancioAbbreviato)
{
    DittaInLinea().lBilancioAbbreviato = true;
    ripristini.Dopo([] { DittaInLinea().lBilancioAbbreviato = false; });
    Esegui("DELETE FROM BilancioUfficiale");
    Importo("AT.B.II", "7000", "6500");
    Importo("AT.B.II.97", "0", "10000");
    Importo("AT.B.II.98", "0", "3000");
    Importo("AT.B.II.99", "0", "500");
    Importo("EC.B.10.b", "900");
    Importo("EC.B.10.c", "100");
    const long nID = Tabella("AT.B.II", 51, 2);
    GeneraProspetto(QStringLiteral("AT.B.II"), nID);
    EXPECT_EQ(Righe(nID), QStringList{"1 Immobilizzazioni materiali|1=10000|3=3000|4=500|5=1500|9=900|10=100"});
    EXPECT_EQ(Calcolate("AT.B.II", nID), Campi(LeggiRigheProspetto(nID)));
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ? WHERE codPianoContiCee = 'AT.B.II'",
           {QVariant::fromValue(ValoreImporto(QStringLiteral("5000")))});
    GeneraProspetto(QStringLiteral("AT.B.II"), nID);
    EXPECT_EQ(Righe(nID), QStringList{"1 Immobilizzazioni materiali|1=10000|3=3000|4=500|7=500|9=900|10=100"});
    // Families other than 51 keep the full layout.
    const long nCrediti = Tabella("AT.C.II", 42, 4);
    Importo("AT.C.II.1", "5");
    Importo("AT.C.II.1.a", "5");
    GeneraProspetto(QStringLiteral("AT.C.II"), nCrediti);
    EXPECT_EQ(Righe(nCrediti), QStringList{"1 CREDITI - verso clienti|1=5|4=5"});
    // An item with both amounts 0: no row.
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 0, ImportoAnnoPrecedente = 0 WHERE codPianoContiCee = 'AT.B.II'");
    GeneraProspetto(QStringLiteral("AT.B.II"), nID);
    EXPECT_TRUE(Righe(nID).isEmpty());
    EXPECT_FALSE(Campo(nID, "PresenzaRighe").toBool());
}

TEST_F(ProspettiGenera, GuastoARigheScritteLasciaTuttoComEra)
{
    const long nID = Tabella("AT.B.I", 21, 2);
    GeneraProspetto(QStringLiteral("AT.B.I"), nID);
    const QStringList prima = Righe(nID);
    const QString cRtf = Campo(nID, "ProspettoRtf").toString();
    Esegui("UPDATE PianoContiCee SET Denominazione = 'Guasto' WHERE CodiceCee = 'AT.B.I.2'");
    Esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON MacroDettagli WHEN NEW.Descrizione = 'Guasto' "
           "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    EXPECT_THROW(GeneraProspetto(QStringLiteral("AT.B.I"), nID), ErroreDatabase);
    EXPECT_EQ(Transazioni(), 0);
    EXPECT_EQ(Righe(nID), prima);
    EXPECT_EQ(Campo(nID, "ProspettoRtf").toString(), cRtf);

    // The same inside the bulk operations: one message, nothing written, no transaction left.
    const long nAltro = Tabella("PA.D", 41, 4);
    Esegui("DELETE FROM MacroDettagli");
    EXPECT_FALSE(VerificaGeneraProspetti(true));
    EXPECT_EQ(Transazioni(), 0);
    EXPECT_TRUE(Righe(nAltro).isEmpty());
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].startsWith(QStringLiteral("Errore nella generazione dei prospetti:\r\n")));
    EXPECT_TRUE(messaggi.Testi()[0].contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msOK | msErrore);
}

TEST_F(ProspettiGenera, PiuDi255RigheRifiutate)
{
    // With AT.B.I.1, 255 accounts.
    Esegui("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 263) "
           "INSERT INTO PianoContiCee (Classe, CodiceCee, Livello, Denominazione, Completo) "
           "SELECT 1, 'AT.B.I.' || i, 3, 'x', 1 FROM n");
    Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
           "SELECT CodiceCee, 10000, 0 FROM PianoContiCee WHERE Denominazione = 'x'");
    const long nID = Tabella("AT.B.I", 11, 1);
    GeneraProspetto(QStringLiteral("AT.B.I"), nID);
    const QStringList prima = Righe(nID);
    EXPECT_EQ(prima.size(), 255);
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 10000 WHERE codPianoContiCee = 'AT.B.I.3'");
    EXPECT_THROW(GeneraProspetto(QStringLiteral("AT.B.I"), nID), ErroreDatabase);
    EXPECT_EQ(Righe(nID), prima);
    EXPECT_EQ(Transazioni(), 0);
}

TEST_F(ProspettiGenera, VerificaChiedeSoloQuandoNessunProspettoHaRighe)
{
    const long nA = Tabella("AT.B.I", 21, 2);
    const long nB = Tabella("PA.D", 41, 4);
    const long nManuale = Tabella("AT.B.II", 12, 1, false);
    // A catalogue row that is no notes table is never generated.
    Esegui("INSERT INTO Macro (CodiceMacro, FlagProspetto, FlagGeneraProspetto, ProspettoRtf) VALUES ('Bilancio', 0, 1, 'B')");
    Esegui("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione) VALUES (?, 1, 'mia')", {qlonglong(nManuale)});

    // Declined: nothing written, false.
    messaggi.Aggiungi(mrNO);
    EXPECT_FALSE(VerificaGeneraProspetti(false));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Testi()[0], QStringLiteral("L'archivio prospetti è vuoto!\r\nVuoi generare, automaticamente, i prospetti adesso?"));
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, 36);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, QStringLiteral("Gestione Prospetti Contabili"));
    EXPECT_TRUE(Righe(nA).isEmpty());

    messaggi.Aggiungi(mrSI);
    EXPECT_TRUE(VerificaGeneraProspetti(false));
    EXPECT_EQ(Righe(nA).size(), 2);
    EXPECT_EQ(Righe(nB).size(), 2);
    EXPECT_EQ(Righe(nManuale), QStringList{"1 mia"});
    EXPECT_EQ(LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE CodiceMacro = 'Bilancio'"))
                  .value(0).value(0).toString(), QStringLiteral("B"));

    // One row in any generated table: true at once, nothing asked, the others left alone.
    Esegui("DELETE FROM MacroDettagli WHERE IDMacro = ?", {qlonglong(nB)});
    EXPECT_TRUE(VerificaGeneraProspetti(false));
    EXPECT_EQ(messaggi.Quanti(), 2);
    EXPECT_TRUE(Righe(nB).isEmpty());

    // Without asking.
    Esegui("DELETE FROM MacroDettagli WHERE IDMacro = ?", {qlonglong(nA)});
    EXPECT_TRUE(VerificaGeneraProspetti(true));
    EXPECT_EQ(messaggi.Quanti(), 2);
    EXPECT_EQ(Righe(nB).size(), 2);
}

TEST_F(ProspettiGenera, ProspettiTripli)
{
    const long nVuoto = Tabella("AT.B.I", 33, 3, false);
    const long nPieno = Tabella("AT.B.II", 33, 3, false);
    const long nFuori = Tabella("XX.Y", 33, 3, false);
    const long nAltro = Tabella("PA.D", 21, 2, false);
    Esegui("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione) VALUES (?, 1, 'una'), (?, 1, 'altra')",
           {qlonglong(nPieno), qlonglong(nAltro)});
    Esegui("UPDATE Macro SET ProspettoRtf = 'vecchio', PresenzaRighe = 1");
    EXPECT_TRUE(CreaProspettiTripli());
    EXPECT_EQ(Righe(nVuoto), QStringList({"1 Valore all'1/1", "2 Variazioni +", "3 Variazioni -", "4 Valore al 31/12"}));
    EXPECT_EQ(LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT DISTINCT Tipo || '/' || Livello FROM MacroDettagli "
                                                                      "WHERE IDMacro = ?"), {qlonglong(nVuoto)}),
              QList<QVariantList>{{QStringLiteral("M/2")}});
    EXPECT_FALSE(Campo(nVuoto, "PresenzaRighe").toBool());
    EXPECT_EQ(Campo(nVuoto, "ProspettoRtf").toString(), QString());
    EXPECT_EQ(Righe(nPieno), QStringList{"1 una"});
    EXPECT_EQ(Campo(nPieno, "ProspettoRtf").toString(), QStringLiteral("vecchio"));
    // A code outside the chart: blank type, level 0.
    EXPECT_EQ(Righe(nFuori).size(), 4);

    // Reset with deletion: another family only loses its rows.
    AzzeraProspettoTriplo(QStringLiteral("PA.D"), nAltro, false);
    EXPECT_TRUE(Righe(nAltro).isEmpty());
    Esegui("UPDATE MacroDettagli SET Colonna1 = 5 WHERE IDMacro = ?", {qlonglong(nVuoto)});
    AzzeraProspettoTriplo(QStringLiteral("AT.B.I"), nVuoto, false);
    EXPECT_EQ(Righe(nVuoto), QStringList({"1 Valore all'1/1", "2 Variazioni +", "3 Variazioni -", "4 Valore al 31/12"}));
}

TEST_F(ProspettiGenera, RigeneraTuttoInUnaTransazione)
{
    const long nA = Tabella("AT.B.I", 21, 2);
    const long nTriplo = Tabella("AT.B.II", 33, 3, false);
    const long nManuale = Tabella("PA.D", 12, 1, false);
    Esegui("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione) VALUES (?, 1, 'a mano'), (?, 1, 'mia')",
           {qlonglong(nA), qlonglong(nManuale)});
    EXPECT_TRUE(RigeneraProspetti());
    EXPECT_EQ(Righe(nA).size(), 2);
    EXPECT_EQ(Righe(nTriplo).size(), 4);
    EXPECT_EQ(Righe(nManuale), QStringList{"1 mia"});

    // A failure in the middle: the hand row of the generated table is still there.
    Esegui("INSERT INTO MacroDettagli (IDMacro, Sequenza, Descrizione) VALUES (?, 9, 'a mano')", {qlonglong(nA)});
    const QStringList prima = Righe(nA);
    Esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON MacroDettagli WHEN NEW.Descrizione = 'Costi di sviluppo' "
           "BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    EXPECT_FALSE(RigeneraProspetti());
    EXPECT_EQ(Righe(nA), prima);
    EXPECT_EQ(Transazioni(), 0);
    EXPECT_EQ(messaggi.Quanti(), 1);
}

TEST_F(ProspettiGenera, IlControlloDellaNotaTrovaIProspettiVecchiSenzaScrivere)
{
    const long nA = Tabella("AT.B.I", 21, 2, true, "Immateriali");
    const long nB = Tabella("PA.D", 41, 4, true, "Debiti");
    // A name longer than a row's description: cut alike in the table and in the check.
    Esegui("UPDATE PianoContiCee SET Denominazione = ? WHERE CodiceCee = 'AT.B.I.2'",
           {QStringLiteral("Costi di sviluppo, ") + QString(100, u'x')});
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    EXPECT_TRUE(ProspettiDaAggiornare().isEmpty());
    // A table with more accounts than rows, added afterwards: it cannot be built and is left
    // out without a word.
    Esegui("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 270) "
           "INSERT INTO PianoContiCee (Classe, CodiceCee, Livello, Denominazione, Completo) "
           "SELECT 1, 'AT.C.II.' || i, 3, 'x', 1 FROM n");
    Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
           "SELECT CodiceCee, 10000, 0 FROM PianoContiCee WHERE Denominazione = 'x'");
    Tabella("AT.C.II", 11, 1, true, "Crediti");
    EXPECT_TRUE(ProspettiDaAggiornare().isEmpty());

    // The balance changes under the intangibles: that table is named, nothing is written.
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 150 WHERE codPianoContiCee = 'AT.B.I.1'");
    sqlite3* db = interno::Sqlite(QStringLiteral("dbEsercizio"));
    const int nScritture = sqlite3_total_changes(db);
    const QStringList prima = Righe(nA);
    const QString cRtf = Campo(nA, "ProspettoRtf").toString();
    const QList<ProspettoDaAggiornare> l = ProspettiDaAggiornare();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].nID, nA);
    EXPECT_EQ(l[0].cTitolo, QStringLiteral("Immateriali"));
    EXPECT_TRUE(ProspettiDaAggiornare({QStringLiteral("PA.D")}).isEmpty());
    EXPECT_EQ(sqlite3_total_changes(db), nScritture);
    EXPECT_EQ(Transazioni(), 0);
    EXPECT_EQ(Righe(nA), prima);
    EXPECT_EQ(Campo(nA, "ProspettoRtf").toString(), cRtf);

    // The notes document offers to build it again, and only it; declined, it stays as it was.
    messaggi.Aggiungi(mrNO);
    EXPECT_TRUE(PreparaProspettiNota({QStringLiteral("AT.B.I"), QStringLiteral("PA.D"), QStringLiteral("AT.C.II")}));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].contains(QStringLiteral("\r\n- Immateriali\r\nVuoi rigenerarli adesso?")))
        << messaggi.Testi()[0].toStdString();
    EXPECT_FALSE(messaggi.Testi()[0].contains(QStringLiteral("Crediti")));
    EXPECT_EQ(Righe(nA), prima);
    EXPECT_EQ(Righe(nB).size(), 2);
}

// The year file's store of prepared statements turns over inside the check, at each of the
// check's own statements in turn, while the list of tables is still being read: the check goes
// on to the last table and names the same one.
TEST_F(ProspettiGenera, IlControlloResisteAlRinnovoDelleIstruzioniConservate)
{
    const long nA = Tabella("AT.B.I", 21, 2, true, "Immateriali");
    Tabella("PA.D", 41, 4, true, "Debiti");
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 150 WHERE codPianoContiCee = 'AT.B.I.1'");
    const QString cDb = QStringLiteral("dbEsercizio");
    // How many statements the check prepares when none of them is kept.
    RiempiIstruzioni(cDb, 0);
    const qsizetype nPrima = IstruzioniConservate(cDb);
    ASSERT_EQ(ProspettiDaAggiornare().size(), 1);
    const qsizetype nNuove = IstruzioniConservate(cDb) - nPrima;
    ASSERT_GT(nNuove, 2);
    for (qsizetype j = 0; j <= nNuove; ++j) {
        SCOPED_TRACE(j);
        RiempiIstruzioni(cDb, ConnessioneAccesso::nMassimoIstruzioni - j);
        const QList<ProspettoDaAggiornare> l = ProspettiDaAggiornare();
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].nID, nA);
    }
    EXPECT_EQ(Transazioni(), 0);
}

TEST_F(ProspettiGenera, UnProspettoCheNonSiPuoControllareFermaLaNota)
{
    OrologioProva orologio;
    // Another user writing the year file, holding it for longer than the wait.
    struct AltroUtente {
        sqlite3* db = nullptr;
        explicit AltroUtente(const QString& cFile)
        {
            sqlite3_open_v2(QFile::encodeName(cFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        }
        ~AltroUtente()
        {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    };
    const struct {
        const char* cCaso;
        bool lBloccato;
        const char* cGuasto;   // else a statement that damages the year
        QString cMotivo;
    } casi[] = {
        {"a table of the balance gone", false, "DROP TABLE BilancioUfficiale",
         QStringLiteral("Impossibile verificare se i prospetti generati dal bilancio sono aggiornati:\r\nImmateriali: "
                        "tabella mancante nell'archivio (BilancioUfficiale)\r\nLa nota integrativa non è stata creata.")},
        {"the file held by another user", true, "",
         QStringLiteral("L'archivio dell'esercizio è in uso da un altro utente: la nota integrativa non è stata creata e i "
                        "prospetti non sono stati modificati.\r\nRiprovare quando l'archivio sarà libero.")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cCaso);
        Esegui("DELETE FROM Macro");
        Esegui("DELETE FROM MacroDettagli");
        const long nA = Tabella("AT.B.I", 21, 2, true, "Immateriali");
        Tabella("PA.D", 41, 4, true, "Debiti");
        Esegui("UPDATE Macro SET FlagTestoBase = 1");
        ASSERT_TRUE(VerificaGeneraProspetti(true));
        const QStringList prima = Righe(nA);
        frmNotaIntegrativaCreazione f;
        f.Seleziona(true);
        // A document made before: the user agrees to overwrite it, and it stays as it was.
        {
            QDir().mkpath(QFileInfo(FileNotaIntegrativa()).path());
            QFile vecchia(FileNotaIntegrativa());
            ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly | QIODevice::Truncate));
            vecchia.write("{\\rtf1 vecchia nota}");
        }
        messaggi.Aggiungi(mrSI);
        const int nMessaggi = messaggi.Quanti() + 1;
        {
            // The damage is undone afterwards with the transaction it is made in.
            std::optional<Transazione> t;
            std::optional<AltroUtente> altro;
            if (c.lBloccato) {
                altro.emplace(FileDatabase(QStringLiteral("dbEsercizio")));
            } else {
                t.emplace(QStringLiteral("dbEsercizio"));
                Esegui(c.cGuasto);
            }
            EXPECT_FALSE(f.Conferma());
            ASSERT_EQ(messaggi.Quanti(), nMessaggi + 1);
            EXPECT_TRUE(messaggi.Testi().last().contains(c.cMotivo)) << messaggi.Testi().last().toStdString();
            EXPECT_EQ(messaggi.Mostrati().last().nStile, msOK | msErrore);
            QFile vecchia(FileNotaIntegrativa());
            ASSERT_TRUE(vecchia.open(QIODevice::ReadOnly));
            EXPECT_EQ(vecchia.readAll(), QByteArray("{\\rtf1 vecchia nota}"));
            if (t)
                t->Annulla();
        }
        EXPECT_EQ(Righe(nA), prima);
        EXPECT_EQ(Transazioni(), 0);
    }
}

} // namespace
