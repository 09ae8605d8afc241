// The list engine on a real year database: rows saved with their totals and own columns, the
// has-data rules, the marks of the other reserves, the variation of the differences, the
// registers' order numbers, and a failed save or delete that leaves the table as it was.
#include "supporto_elenchi.h"

#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"

using namespace qv;
using namespace qvtest;

namespace {

using Elenchi = EsercizioElenchi;

TEST_F(Elenchi, UnaNuovaRigaTornaIlSuoIdConTotaleEColonneProprie)
{
    const DefinizioneElenco& d = Def("frmAreaDebiti");
    ValoriElenco v{{"AreaGeografica", "Italia"}};
    // Every column flagged lTotale gets the bound 999999999.
    for (const CampoElenco& c : d.campi)
        if (c.lTotale)
            v.insert(c.cColonna, V("999999999"));
    // Id 0 inserts a new row and returns its ID; the last argument is the schedule context, empty
    // here.
    const long nId = SalvaRigaElenco(d, 0, v, {});
    EXPECT_GT(nId, 0);
    const auto r = Righe("SELECT * FROM AreaDebiti WHERE ID = ?", {qlonglong(nId)});
    ASSERT_EQ(r.size(), 1);
    // Fourteen boxes at their bound: the total is beyond a single box's bound, stored as is.
    EXPECT_EQ(r[0].Ammontare("DebitiTotale"), E("13999999986"));
    EXPECT_FALSE(r[0].Vero("Abbreviato"));
    EXPECT_EQ(r[0].Testo("AreaGeografica"), "Italia");

    // A second save of the same row rewrites it; a new one gets a fresh ID.
    v.insert("Obbligazioni", V("1"));
    EXPECT_EQ(SalvaRigaElenco(d, nId, v, {}), nId);
    // Obbligazioni was one of the fourteen boxes, now set to 1: 13 × 999999999 + 1 = 12999999988.
    // The total is recomputed on each save.
    EXPECT_EQ(Righe("SELECT DebitiTotale FROM AreaDebiti")[0].Ammontare("DebitiTotale"), E("12999999988"));
    EXPECT_GT(SalvaRigaElenco(d, 0, v, {}), nId);
}

TEST_F(Elenchi, RegoleDeiDatiPerRigheCompleteEAbbreviate)
{
    struct Caso {
        const char* cForm;      // the form saving the row
        const char* cTotale;    // the only amount typed
        const char* cAperto;    // the schedule asked
        bool lDati;
    };
    // Full and abridged forms write to the same table. A row counts as data only for the layout it
    // was saved from, and only when its amount is not zero; negative amounts count.
    const QList<Caso> casi = {
        {"frmAreaDebiti", "100", "frmAreaDebiti", true},
        {"frmAreaDebiti", "-5", "frmAreaDebiti", true},
        {"frmAreaDebiti", "0", "frmAreaDebiti", false},
        {"frmAreaDebiti", "100", "frmAreaDebitiAbb", false},
        {"frmAreaDebitiAbb", "100", "frmAreaDebitiAbb", true},
        {"frmAreaDebitiAbb", "0", "frmAreaDebitiAbb", false},
        {"frmAreaDebitiAbb", "100", "frmAreaDebiti", false},
        {"frmAreaCreditiCircolante", "7", "frmAreaCreditiCircolante", true},
        {"frmAreaCreditiCircolanteAbb", "7", "frmAreaCreditiCircolante", false},
        {"frmAreaCreditiImmobilizzatiAbb", "-1", "frmAreaCreditiImmobilizzatiAbb", true},
        {"frmAreaCreditiImmobilizzati", "0", "frmAreaCreditiImmobilizzati", false},
    };
    for (const Caso& c : casi) {
        // Every table is emptied before each case, so only that case's row is seen.
        for (const char* t : {"AreaDebiti", "AreaCreditiCircolante", "AreaCreditiImmobilizzati"})
            Esegui(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)).toUtf8().constData());
        const DefinizioneElenco& d = Def(c.cForm);
        ValoriElenco v{{"AreaGeografica", "Estero"}};
        // For each form, d.campi[1] is the one amount typed.
        v.insert(d.campi[1].cColonna, V(c.cTotale));
        SalvaRigaElenco(d, 0, v, {});
        EXPECT_EQ(ElencoConDati(Def(c.cAperto), {}), std::optional<bool>(c.lDati)) << c.cForm << " " << c.cTotale << " " << c.cAperto;
    }
    // An abridged row keeps the full layout's columns at their defaults.
    Esegui("DELETE FROM AreaCreditiImmobilizzati");
    // An abridged save marks the row Abbreviato and leaves the full layout's total at zero.
    SalvaRigaElenco(Def("frmAreaCreditiImmobilizzatiAbb"), 0, {{"AreaGeografica", "UE"}, {"CreditiTotaleAbb", V("3")}}, {});
    const auto r = Righe("SELECT * FROM AreaCreditiImmobilizzati");
    EXPECT_TRUE(r[0].Vero("Abbreviato"));
    EXPECT_TRUE(r[0].Ammontare("CreditiTotale").Zero());
}

TEST_F(Elenchi, IlTipoDellElencoVieneDalParametroEDecideIDati)
{
    const DefinizioneElenco& d = Def("frmSchedaGenerica");
    // The TipoElenco parameter is written into each row's Tipo and filters which rows count as
    // data.
    ImpostaParametro("TipoElenco", qint16(2));
    const long nId = SalvaRigaElenco(d, 0, {{"Descrizione", "Servizi"}, {"ValoreCorrente", V("0")}}, {});
    EXPECT_EQ(Righe("SELECT Tipo FROM NIElenco WHERE ID = ?", {qlonglong(nId)})[0]["Tipo"].toInt(), 2);
    // A row of amount 0 gives its kind data; the other kind has none.
    EXPECT_EQ(ElencoConDati(d, {}), std::optional<bool>(true));
    ImpostaParametro("TipoElenco", qint16(1));
    EXPECT_EQ(ElencoConDati(d, {}), std::optional<bool>(false));

    const DefinizioneElenco& diff = Def("frmSchedaDifferenze");
    ImpostaParametro("TipoDifferenze", qint16(3));
    // A differences row with only a description counts as data for its kind, 3 here.
    SalvaRigaElenco(diff, 0, {{"Descrizione", "Fondo"}}, {});
    EXPECT_EQ(ElencoConDati(diff, {}), std::optional<bool>(true));
    ImpostaParametro("TipoDifferenze", qint16(1));
    EXPECT_EQ(ElencoConDati(diff, {}), std::optional<bool>(false));
}

TEST_F(Elenchi, LaVariazioneSiRicalcolaAlSalvataggioEAlCaricamento)
{
    const DefinizioneElenco& d = Def("frmSchedaDifferenze");
    ImpostaParametro("TipoDifferenze", qint16(1));
    struct Caso {
        const char *cPrecedente, *cAttuale, *cVariazione;
    };
    // Variation is current minus previous: 1500 − 1000 = 500, −20 − 0 = −20, and −999999999 −
    // 999999999 = −1999999998. The 7 passed in is always replaced.
    for (const Caso& c : QList<Caso>{{"1000", "1500", "500"}, {"0", "-20", "-20"}, {"999999999", "-999999999", "-1999999998"}}) {
        const long nId = SalvaRigaElenco(
            d, 0, {{"Descrizione", "x"}, {"ImportoPrecedente", V(c.cPrecedente)}, {"ImportoAttuale", V(c.cAttuale)}, {"Variazione", V("7")}}, {});
        EXPECT_EQ(Righe("SELECT Variazione FROM NIDifferenze WHERE ID = ?", {qlonglong(nId)})[0].Ammontare("Variazione"), E(c.cVariazione));
        // A stale stored variation is not shown again.
        Esegui("UPDATE NIDifferenze SET Variazione = 0 WHERE ID = ?", {qlonglong(nId)});
        // On load the variation is recomputed, so the 0 written straight into the table does not
        // show.
        EXPECT_EQ(qv::Importo::DaVariant(CaricaRigaElenco(d, nId, {})->value("Variazione")), E(c.cVariazione));
    }
}

TEST_F(Elenchi, LeAltreRiserveSegnanoLaSchedaInCuiHannoDati)
{
    const DefinizioneElenco& d = Def("frmSchedaVarieAltreRiserve");
    struct Caso {
        int nScheda;
        ValoriElenco v;
        const char* cColonna;   // the mark written
        int nSegno;
    };
    // From 221, a row is marked in NumeroScheda only with a non-zero Importo (B, with only
    // QuotaDisponibile, gets 0). From 222, a row is marked in NumeroSchedaDisponibilita with
    // non-blank OrigineNatura or a non-zero AltreRagioni; "   " counts as blank.
    const QList<Caso> casi = {
        {221, {{"Descrizione", "A"}, {"Importo", V("100")}}, "NumeroScheda", 221},
        {221, {{"Descrizione", "B"}, {"Importo", V("0")}, {"QuotaDisponibile", V("9")}}, "NumeroScheda", 0},
        {222, {{"Descrizione", "C"}, {"Importo", V("0")}, {"OrigineNatura", "Utili"}}, "NumeroSchedaDisponibilita", 222},
        {222, {{"Descrizione", "D"}, {"Importo", V("0")}, {"OrigineNatura", "   "}}, "NumeroSchedaDisponibilita", 0},
        {222, {{"Descrizione", "E"}, {"AltreRagioni", V("-1")}}, "NumeroSchedaDisponibilita", 222},
    };
    for (const Caso& c : casi) {
        const long nId = SalvaRigaElenco(d, 0, c.v, {c.nScheda, {}});
        const auto r = Righe("SELECT * FROM VarieAltreRiserve WHERE ID = ?", {qlonglong(nId)});
        EXPECT_EQ(r[0][c.cColonna].toInt(), c.nSegno) << c.v.value("Descrizione").toString().toStdString();
        // The amount goes to the column of the schedule it was typed in.
        const qv::Importo i = qv::Importo::DaVariant(c.v.value("Importo"));
        EXPECT_EQ(r[0].Ammontare(c.nScheda == 221 ? "Importo" : "ImportoDisponibilita"), i);
    }
    EXPECT_EQ(ElencoConDati(d, {221, {}}), std::optional<bool>(true));
    // Rows C and E carry the 222 mark; D does not.
    EXPECT_EQ(Righe("SELECT count(*) AS n FROM VarieAltreRiserve WHERE NumeroSchedaDisponibilita = 222")[0]["n"].toInt(), 2);

    // Saved from 221, a reserve keeps what 222 recorded for it.
    const long nC = Righe("SELECT ID FROM VarieAltreRiserve WHERE Descrizione = 'C'")[0]["ID"].toLongLong();
    // Loading and saving from 221 updates only 221's columns, leaving the 222 mark and
    // OrigineNatura in place.
    ValoriElenco v = *CaricaRigaElenco(d, nC, {221, {}});
    v.insert("Importo", V("50"));
    SalvaRigaElenco(d, nC, v, {221, {}});
    const auto r = Righe("SELECT * FROM VarieAltreRiserve WHERE ID = ?", {qlonglong(nC)});
    EXPECT_EQ(r[0]["NumeroScheda"].toInt(), 221);
    EXPECT_EQ(r[0]["NumeroSchedaDisponibilita"].toInt(), 222);
    EXPECT_EQ(r[0].Testo("OrigineNatura"), "Utili");
}

TEST_F(Elenchi, UnSalvataggioOUnaEliminazioneFallitiLascianoLaTabellaComEra)
{
    const DefinizioneElenco& d = Def("frmSchedaAzioni");
    const long nId = SalvaRigaElenco(d, 0, {{"Descrizione", "Ordinarie"}, {"AzioniNumero", V("10")}}, {});
    // The triggers abort every insert, update and delete on Azioni. Each call must throw
    // ErroreElenco and keep the one saved row unchanged.
    GuastaTabella("Azioni");
    EXPECT_THROW(SalvaRigaElenco(d, 0, {{"Descrizione", "Privilegiate"}}, {}), ErroreElenco);
    EXPECT_THROW(SalvaRigaElenco(d, nId, {{"Descrizione", "Cambiata"}}, {}), ErroreElenco);
    EXPECT_THROW(EliminaRigaElenco(d, nId), ErroreElenco);
    const auto r = Righe("SELECT * FROM Azioni");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Testo("Descrizione"), "Ordinarie");
    // The year database is not left inside a transaction.
    EXPECT_EQ(colDatabase("dbEsercizio").LivelloTransazione(), 0);
}

TEST_F(Elenchi, NumeroDOrdineSuccessivoEUnico)
{
    const DefinizioneElenco& d = Def("frmSoci");
    // An empty table gives 1. After 1, 2 and 7 it gives 8, the highest plus one, so gaps are not
    // filled.
    EXPECT_EQ(ProssimoNumeroOrdine("Soci"), 1);
    for (int n : {1, 2, 7})
        SalvaRigaElenco(d, 0, {{"NumeroOrdine", n}, {"Cognome", QStringLiteral("Socio %1").arg(n)}}, {});
    EXPECT_EQ(ProssimoNumeroOrdine("Soci"), 8);
    // VerificaElenco returns an empty string when the row is valid, else the message. The last
    // argument is the row's own ID, which is left out of the duplicate check.
    EXPECT_EQ(VerificaElenco(d, {{"NumeroOrdine", 7}, {"Cognome", "Bianchi"}}, 0),
              "Il numero d'ordine 7 è già assegnato a un altro finanziamento: indicarne un altro.");
    const long nId7 = Righe("SELECT ID FROM Soci WHERE NumeroOrdine = 7")[0]["ID"].toLongLong();
    // The row keeps its own number when it is saved again.
    EXPECT_EQ(VerificaElenco(d, {{"NumeroOrdine", 7}, {"Cognome", "Bianchi"}}, nId7), "");
    EXPECT_EQ(VerificaElenco(d, {{"NumeroOrdine", 9}}, 0), "Il campo Ragione Sociale o Cognome non possono essere vuoti!");
    // Partecipazioni refuses a Tipo of 0.
    EXPECT_EQ(VerificaElenco(Def("frmPartecipazioni"), {{"Tipo", 0}}, 0), "È necessario selezionare il tipo di partecipazione");
}

TEST_F(Elenchi, LaChiaveDelSocioVieneDalNome)
{
    const DefinizioneElenco& d = Def("frmSoci");
    struct Caso {
        const char *cRagione, *cCognome, *cNome, *cChiave;
    };
    // Surname and name form the key when a surname is given (so "Ignorata" is skipped); otherwise
    // the company name does. The key is upper-cased, with spaces, punctuation and the accented
    // letter dropped, and it is cut to 40 characters: 24 letters of surname plus the first 16 of
    // the name.
    const QList<Caso> casi = {{"", "Rossi", "Mario", "ROSSIMARIO"},
                              {"Alfa & Beta S.r.l.", "", "", "ALFABETASRL"},
                              {"Ignorata", "D'Amico", "Lucà", "DAMICOLUC"},
                              {"", "Abcdefghijklmnopqrstuvwx", "Abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOPQRSTUVWXABCDEFGHIJKLMNOP"}};
    int n = 1;
    for (const Caso& c : casi) {
        const long nId = SalvaRigaElenco(d, 0,
                                         {{"NumeroOrdine", n++},
                                          {"RagioneSociale", QString::fromUtf8(c.cRagione)},
                                          {"Cognome", QString::fromUtf8(c.cCognome)},
                                          {"Nome", QString::fromUtf8(c.cNome)}},
                                         {});
        EXPECT_EQ(Righe("SELECT Chiave FROM Soci WHERE ID = ?", {qlonglong(nId)})[0].Testo("Chiave"), c.cChiave);
    }
}

TEST_F(Elenchi, LeDomandeDiEliminazione)
{
    // Description and amount are trimmed and joined by " - ", so an empty amount leaves "Italia
    // -". The instruments form shows only the description, and the reserves form adds a warning
    // line; lines are split by CRLF.
    EXPECT_EQ(DomandaEliminazione(Def("frmAreaDebiti"), "Italia", "1.000 "), "Confermi l'eliminazione del debito\r\nItalia - 1.000?");
    EXPECT_EQ(DomandaEliminazione(Def("frmAreaDebiti"), "Italia", ""), "Confermi l'eliminazione del debito\r\nItalia -?");
    EXPECT_EQ(DomandaEliminazione(Def("frmSchedaStrumenti"), " Warrant ", "5"), "Confermi l'eliminazione dello strumento\r\nWarrant?");
    EXPECT_EQ(DomandaEliminazione(Def("frmSchedaVarieAltreRiserve"), "Riserva statutaria", "9"),
              "Confermi l'eliminazione della Riserva\r\nRiserva statutaria?\r\n"
              "Avvertenza: la riga verrà eliminata sia da Varie Altre Riserve sia da Origine Patrimonio.");
}

TEST_F(Elenchi, LePartecipazioniDecidonoIDatiESegnanoLeCollegatePerIlLoroTag)
{
    const DefinizioneElenco& d = Def("frmPartecipazioni");
    const QString p = "DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona";
    const QString tCollAbb = p + "AbbreviatoProspetto";
    const QString tContr = "DettagliPartecipazioniImpreseControllatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto";
    // Tipo 2 rows are the associates (schedule 153) and the Tipo 1 row the subsidiaries (schedule
    // 53).
    for (int t : {2, 2, 1})
        SalvaRigaElenco(d, 0, {{"Tipo", t}, {"RagioneSociale", "X"}}, {});
    EXPECT_EQ(ElencoConDati(d, {153, tCollAbb}), std::optional<bool>(true));
    // Closing with true confirms both the full and the abridged tag of the associates.
    ChiusuraElenco(d, {153, tCollAbb}, true);
    for (const QString& t : {p + "Prospetto", tCollAbb})
        EXPECT_TRUE(ConfermaNI(t)) << t.toStdString();
    // Only associates: the subsidiaries' schedule has no data and the marks stay.
    Esegui("DELETE FROM Partecipazioni WHERE Tipo = 1");
    Esegui("DELETE FROM NIConferma");
    EXPECT_EQ(ElencoConDati(d, {53, tContr}), std::optional<bool>(false));
    // Closing with false writes no confirmation, so NIConferma stays empty.
    ChiusuraElenco(d, {53, tContr}, false);
    EXPECT_EQ(Conta("NIConferma"), 0);
    // Opened without a tag, the mark is left as it stands.
    EXPECT_EQ(ElencoConDati(d, {}), std::nullopt);
}

} // namespace
