// Movements of tangible fixed assets saved by their schedule reach the instance, as the
// schedule's values and as the totals the generation adds; the instance passes the structural
// check, and read back into another year it gives the same typed values.
#include "supporto_istanze.h"

#include "imports/ImportaXbrl.h"
#include "notes/schedules/SchedaMovimenti.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"

using namespace qv;
using namespace qvtest;

namespace {

Importo U(qint64 n) { return Importo::DaUnita(n); }

class MovimentiIstanza : public ImportazioneIstanza {
protected:
    void SetUp() override
    {
        ImportazioneIstanza::SetUp();
        if (!HasFatalFailure() && !DatabaseAperto(QStringLiteral("dbTabelle"))) {
            ASSERT_TRUE(ApriDatabase(pProgramma, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle")));
        }
    }

    // The card of a tangible line typed and saved through the schedule's engine.
    static void Salva(const char* cCodice, std::initializer_list<std::pair<int, qint64>> valori)
    {
        const QString id = RigheDb(QStringLiteral("dbEsercizio"),
                                   QStringLiteral("SELECT ID FROM Immobilizzazioni WHERE CodiceCee = '%1'").arg(QLatin1String(cCodice)))
                               .value(0);
        MotoreMovimenti m(TipoMovimenti::Immobilizzazioni, 51, QStringLiteral("AT.B.II"));
        m.Carica(id.toLong());
        for (const auto& [n, v] : valori)
            m.ImpostaValore(n, U(v));
        m.Verifica();
        m.Salva();
    }

    // The values of the facts of one element by context.
    static QMap<QString, QString> Fatti(const IstanzaLetta& x, const QString& cNome)
    {
        QMap<QString, QString> r;
        for (const FattoXbrl& f : x.Fatti())
            if (f.cNome == cNome)
                r.insert(f.cContesto, f.cValore);
        return r;
    }
};

} // namespace

TEST_F(MovimentiIstanza, TangibleMovementsGiveTheScheduleFactsAndTheirTotals)
{
    Esegui(QStringLiteral("DELETE FROM NIUfficiale"));
    Salva("AT.B.II.1", {{0, 1000}, {2, 300}, {4, 200}, {8, 50}});
    Salva("AT.B.II.2", {{0, 400}, {4, 100}, {6, 30}, {8, 20}});

    const QString cIstanza = GeneraIstanzaXbrl(ParametriProva(false, false));
    const EsitoControlloIstanza e = ControllaIstanza(cIstanza.toUtf8());
    EXPECT_TRUE(e.Valida()) << e.aErrori.join(u'\n').toStdString();
    const IstanzaLetta x = Leggi(cIstanza.toUtf8());

    // The line's own values: the start of the year in the previous context, the end in the current.
    const QMap<QString, QString> costo = Fatti(x, QStringLiteral("CostoTerreniFabbricati"));
    EXPECT_EQ(costo.value(QStringLiteral("i_Precedente")), "1000");
    EXPECT_EQ(costo.value(QStringLiteral("i_Attuale")), "1200");
    EXPECT_EQ(Fatti(x, QStringLiteral("VariazioniEsercizioIncrementiAcquisizioniTerreniFabbricati")).value("d_Attuale"), "200");
    EXPECT_EQ(Fatti(x, QStringLiteral("VariazioniEsercizioTotaleVariazioniTerreniFabbricati")).value("d_Attuale"), "150");
    EXPECT_EQ(Fatti(x, QStringLiteral("AmmortamentiFondoAmmortamentoTerreniFabbricati")).value("i_Attuale"), "350");
    // The totals over the tangible lines, which the generation adds.
    EXPECT_EQ(Fatti(x, QStringLiteral("VariazioniEsercizioIncrementiAcquisizioniTotaleImmobilizzazioniMateriali")).value("d_Attuale"),
              "300");
    EXPECT_EQ(Fatti(x, QStringLiteral("CostoTotaleImmobilizzazioniMateriali")).value("i_Precedente"), "1400");
    EXPECT_EQ(Fatti(x, QStringLiteral("VariazioniEsercizioTotaleVariazioniTotaleImmobilizzazioniMateriali")).value("d_Attuale"),
              "200");

    // Read back into another year: the schedule's rows come back as typed values.
    ASSERT_NO_FATAL_FAILURE(ImportaNotaInDestinazione(x));
    const QString cSql = QStringLiteral("SELECT CodTagTo, ifnull(Importo, 0), ifnull(ImportoPrec, 0) FROM NIUfficiale "
                                        "WHERE ifnull(Automatico, 0) = 0 AND CodTagTo LIKE '%TerreniFabbricati' ORDER BY CodTagTo");
    const QStringList fonte = Righe(QStringLiteral("dbEsercizio"), cSql);
    EXPECT_FALSE(fonte.isEmpty());
    const QStringList letti = Righe(dbDestinazione, cSql);
    for (const QString& r : fonte)
        if (!r.contains(QStringLiteral("|0|0"))) {
            EXPECT_TRUE(letti.contains(r)) << r.toStdString();
        }
}
