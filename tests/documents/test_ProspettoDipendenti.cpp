// The headcount notes table of the shipped catalogue filled from the headcount schedule of the
// demonstration company's year: the rows the schedule gives in whole numbers, the table's
// rendering in the notes document made from the shipped base text, and rows already in the
// table never replaced.
#include "supporto_documenti.h"

#include "core/kxNomiDatabase.h"
#include "documents/NotaIntegrativaRtf.h"
#include "documents/ProspettiEditor.h"
#include "documents/ProspettiGenera.h"
#include "documents/ProspettoDipendenti.h"
#include "notes/schedules/DefinizioniPagine.h"
#include "platform/LetturaRtf.h"

using namespace qv;
using namespace qvtest;

namespace {

class ProspettoDipendenti : public AmbienteDocumenti {
protected:
    void SetUp() override
    {
        AmbienteDocumenti::SetUp();
        Ditta();
        const auto t = LeggiPrimaRiga(QStringLiteral("dbEsercizio"),
                                      QStringLiteral("SELECT ID FROM Macro WHERE CodiceMacro = 'Dipendenti'"));
        ASSERT_TRUE(t);
        nID = long((*t)[QStringLiteral("ID")].toLongLong());
    }

    // The headcount schedule of the year: the current averages as the schedule's page stores
    // them, the previous ones as an imported instance does, under the tags the page binds in the
    // shipped catalogue. Dirigenti, Quadri, Impiegati, Operai, Altri dipendenti.
    static void Scheda(const QStringList& attuali, const QStringList& precedenti)
    {
        ModelloPagina p(*DefinizionePaginaDi(QStringLiteral("NumeroMedio")));
        p.Carica(QStringLiteral("NumeroMedio"), DB_TABELLE, QStringLiteral("dbEsercizio"));
        QList<ValoreNI> prec;
        for (int n = 0; n < 5; ++n) {
            ASSERT_TRUE(p.Legato(n)) << n;
            p.ImpostaValore(n, QVariant::fromValue(*Importo::DaTesto(attuali[n])));
            prec << ValoreNI{p.Tag()[n], ColonnaNI::ImportoPrec, QVariant::fromValue(*Importo::DaTesto(precedenti[n]))};
        }
        p.Ricalcola();
        p.Salva(QStringLiteral("dbEsercizio"), SCHEDA_NUMERO_MEDIO);
        ScriviValoriNI(QStringLiteral("dbEsercizio"), SCHEDA_NUMERO_MEDIO, prec);
    }

    // The rows as "description|current|previous|variation".
    QStringList Righe() const
    {
        QStringList r;
        for (const RigaProspetto& p : LeggiRigheProspetto(nID))
            r << QStringLiteral("%1|%2|%3|%4").arg(p.cDescrizione, p.Colonna(1).Testo(), p.Colonna(2).Testo(), p.Colonna(3).Testo());
        return r;
    }

    QVariant Campo(const char* cCampo) const
    {
        return LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT %1 FROM Macro WHERE ID = ?").arg(QLatin1String(cCampo)),
                          {qlonglong(nID)})
            .value(0)
            .value(0);
    }

    long nID = 0;
};

TEST_F(ProspettoDipendenti, TheScheduleFillsTheEmptyTableAndTheNotesDocumentShowsIt)
{
    // Averages with halves, a category of the previous year only, one that rounds to nothing.
    Scheda({"1", "0", "12,5", "40", "0,4"}, {"1", "2", "11,5", "42,5", "0,2"});
    ASSERT_TRUE(CreaProspettiTripli());
    EXPECT_EQ(Righe(), (QStringList{"Dirigenti|1|1|0", "Quadri|0|2|-2", "Impiegati|13|12|1", "Operai|40|43|-3"}));
    for (const RigaProspetto& r : LeggiRigheProspetto(nID)) {
        EXPECT_EQ(r.nLivello, 5);
        EXPECT_EQ(r.cTipo, QStringLiteral(" "));
    }
    EXPECT_TRUE(Campo("PresenzaRighe").toBool());
    EXPECT_EQ(Campo("ProspettoRtf").toString(), CreaProspettoRtf(nID));
    // The other tables typed in stay as they were.
    EXPECT_TRUE(LeggiRighe(QStringLiteral("dbEsercizio"),
                           QStringLiteral("SELECT d.ID FROM MacroDettagli d JOIN Macro m ON m.ID = d.IDMacro "
                                          "WHERE m.TipoFunzione IN (12, 52)"))
                    .isEmpty());

    // The notes document of the shipped base text quotes the table through its macro.
    const QString cTesti = dati.cProgramma + QStringLiteral("TestiBaseRtf/");
    QDir().mkpath(cTesti);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_FIXTURES "/../../resources/TestiBaseRtf/DIPENDENTI.rtf"), cTesti + "DIPENDENTI.rtf"));
    Percorso(pNIEsercizio, dati.cDati + QStringLiteral("NIanno/"));
    EXPECT_EQ(CreaNotaIntegrativa({QStringLiteral("Dipendenti")}, false).aSenzaTesto, QStringList());
    const DocumentoRtf d = LeggiRtf(Leggi(FileNotaIntegrativa()));
    const auto tabella = std::find_if(d.blocchi.begin(), d.blocchi.end(), [](const BloccoRtf& b) { return b.lTabella; });
    ASSERT_NE(tabella, d.blocchi.end()) << d.TestoSemplice().toStdString();
    const DateProspetto date = DateEsercizioProspetto();
    const QStringList attese{"Descrizione|" + date.cFine + "|" + date.cPrecedente + "|Variazione",
                             "Dirigenti|1|1|0", "Quadri|0|2|(2)", "Impiegati|13|12|1", "Operai|40|43|(3)", "Totale|54|58|(4)"};
    QStringList righe;
    for (const RigaRtf& r : tabella->righe) {
        QStringList c;
        for (const CellaRtf& k : r.celle)
            c << k.Testo();
        righe << c.join(u'|');
    }
    EXPECT_EQ(righe, attese);
}

TEST_F(ProspettoDipendenti, RowsInTheTableAreNeverReplaced)
{
    // An empty schedule gives no row.
    ASSERT_TRUE(CreaProspettiTripli());
    EXPECT_EQ(Righe(), QStringList());
    EXPECT_FALSE(Campo("PresenzaRighe").toBool());

    Scheda({"2", "0", "10", "0", "0"}, {"0", "0", "0", "0", "0"});
    RigaProspetto mano;
    mano.nSequenza = 1;
    mano.cDescrizione = QStringLiteral("Impiegati a tempo parziale");
    mano.aColonne = {Importo::DaUnita(3), Importo::DaUnita(1), Importo::DaUnita(2)};
    mano.nLivello = 5;
    mano.cTipo = QStringLiteral(" ");
    const long nRiga = SalvaRigaProspetto(nID, mano);
    const QStringList scritte{"Impiegati a tempo parziale|3|1|2"};
    // Neither the editor's opening nor its regeneration of every table touches a typed row.
    ASSERT_TRUE(CreaProspettiTripli());
    EXPECT_EQ(Righe(), scritte);
    ASSERT_TRUE(RigeneraProspetti());
    EXPECT_EQ(Righe(), scritte);

    // Emptied by the user, the table takes the schedule's figures at the next opening; those
    // rows then stand as typed ones, and a later change of the schedule leaves them.
    EliminaRigaProspetto(nID, nRiga);
    ASSERT_TRUE(CreaProspettiTripli());
    const QStringList riempite{"Dirigenti|2|0|2", "Impiegati|10|0|10"};
    EXPECT_EQ(Righe(), riempite);
    Scheda({"3", "0", "11", "0", "0"}, {"0", "0", "0", "0", "0"});
    ASSERT_TRUE(CreaProspettiTripli());
    EXPECT_EQ(Righe(), riempite);
    ASSERT_TRUE(RigeneraProspetti());
    EXPECT_EQ(Righe(), riempite);
}

} // namespace
