// The generated movement tables of the demonstration company (shipped chart, table catalogue and
// tag catalogue) where the year's movement schedules hold data: the fixed assets, the equity and
// the severance fund take the typed figures line by line, the other lines the balance change;
// the instance files the same figures.
#include "notes/supporto_note.h"

#include "balance/ArchivioBilancio.h"
#include "balance/TotaliBilancio.h"
#include "documents/ProspettiGenera.h"
#include "documents/ProspettiRtf.h"
#include "notes/schedules/SchedaMovimenti.h"
#include "xbrl/FattiNotaIntegrativa.h"
#include "xbrl/IstanzaXbrl.h"

#include <QRegularExpression>

using namespace qv;
using namespace qvtest;

namespace {

Importo Euro(qint64 n) { return Importo::DaUnita(n); }

class ProspettiMovimenti : public DittaNote {
protected:
    // The balance of both years: code, current, previous.
    static void Bilancio(const QList<std::tuple<const char*, qint64, qint64>>& voci)
    {
        RigheBilancio righe;
        for (const auto& [cCodice, nAttuale, nPrecedente] : voci) {
            RigaBilancio r;
            r.cCodice = QString::fromLatin1(cCodice);
            r.nAttuale = Euro(nAttuale);
            r.nPrecedente = Euro(nPrecedente);
            righe << r;
        }
        SalvaBilancio(righe);
    }

    // Types the fields of line cCodice of a movement schedule and confirms, as its card does.
    static void Scheda(TipoMovimenti tipo, int nScheda, const char* cMastro, const char* cTabella, const char* cCodice,
                       const QList<std::pair<int, qint64>>& campi)
    {
        const long nId = Colonna(QStringLiteral("SELECT ID FROM %1 WHERE CodiceCee = ?").arg(QLatin1String(cTabella)).toUtf8().constData(),
                                 {QString::fromLatin1(cCodice)})
                             .value(0)
                             .toLong();
        ASSERT_GT(nId, 0) << cCodice;
        MotoreMovimenti m(tipo, nScheda, QString::fromLatin1(cMastro));
        m.Carica(nId);
        for (const auto& [n, v] : campi)
            m.ImpostaValore(n, Euro(v));
        m.Salva();
    }

    static long Tabella(const char* cCodice)
    {
        return Colonna("SELECT ID FROM Macro WHERE CodiceMacro = ? AND FlagGeneraProspetto <> 0", {QString::fromLatin1(cCodice)})
            .value(0)
            .toLong();
    }

    // The rows of a table as "description|n=amount" for the columns other than 0, in whole euros.
    static QStringList Righe(const char* cCodice)
    {
        QStringList r;
        for (const RigaProspetto& p : LeggiRigheProspetto(Tabella(cCodice))) {
            QString c = p.cDescrizione;
            for (int i = 1; i <= int(p.aColonne.size()); ++i)
                if (!p.Colonna(i).Zero())
                    c += QStringLiteral("|%1=%2").arg(i).arg(qlonglong(p.Colonna(i).Decimillesimi() / Importo::SCALA));
            r << c;
        }
        return r;
    }

    // The notes facts of the full instance: "element context" to value.
    static QHash<QString, QString> FattiIstanza()
    {
        ParametriIstanza p;
        p.dInizioEsercizio = DittaInLinea().dInizioEsercizio;
        p.dFineEsercizio = DittaInLinea().dFineEsercizio;
        IstanzaXbrl x(p);
        ScriviValoriNotaIntegrativa(x);
        QHash<QString, QString> f;
        static const QRegularExpression re(QStringLiteral("<itcc-ci:(\\w+) contextRef=\"(\\w+)\"[^>]*>([^<]*)</itcc-ci:"));
        for (auto it = re.globalMatch(x.Testo()); it.hasNext();) {
            const auto m = it.next();
            f.insert(m.captured(1) + u' ' + m.captured(2), m.captured(3));
        }
        return f;
    }
};

} // namespace

TEST_F(ProspettiMovimenti, LeRigheConLaSchedaCompilataNeRiportanoIMovimenti)
{
    Bilancio({
        {"AT.B.I.1", 7500, 0},       // cost 10.000 at the start, amortised 2.000, other changes -500
        {"AT.B.I.5", 2500, 3000},    // no schedule: the change
        {"AT.B.II.1", 200000, 210000},
        {"AT.B.II.2", 110000, 100000},
        {"AT.B.II.4", 4000, 5000},   // no schedule: the change
        {"PA.A.I", 10000, 10000},
        {"PA.A.IV", 4500, 2000},
        {"PA.A.V", 1500, 1000},      // no schedule: the change
        {"PA.A.VII", 28500, 1000},
        {"PA.A.VII.a", 28500, 1000},
        {"PA.A.X", 60000, 50000},
        {"PA.A.XX", 60000, 50000},
        {"PA.B.1", 7000, 7000},      // no schedule: no change
        {"PA.B.3", 8000, 6000},
        {"PA.C.I", 25000, 20000},
    });
    using T = TipoMovimenti;
    Scheda(T::Immobilizzazioni, 50, "AT.B.I", "Immobilizzazioni", "AT.B.I.1", {{0, 10000}, {8, 2000}, {10, -500}});
    // Land: cost and fund at the start; plant: acquisitions and depreciation of the year; tools
    // fully depreciated, without balance amounts.
    Scheda(T::Immobilizzazioni, 51, "AT.B.II", "Immobilizzazioni", "AT.B.II.1", {{0, 300000}, {2, 90000}});
    Scheda(T::Immobilizzazioni, 51, "AT.B.II", "Immobilizzazioni", "AT.B.II.2", {{4, 30000}, {8, 20000}});
    Scheda(T::Immobilizzazioni, 51, "AT.B.II", "Immobilizzazioni", "AT.B.II.3", {{0, 5000}, {2, 5000}});
    // Last year's profit of 50.000: 20.000 to the shareholders, 2.500 to the legal reserve,
    // 27.500 to the extraordinary reserve; this year's profit 60.000.
    Scheda(T::Patrimonio, 60, "", "OriginePatrimonio", "PA.A.XX", {{0, 20000}, {1, -30000}});
    Scheda(T::Patrimonio, 60, "", "OriginePatrimonio", "PA.A.IV", {{1, 2500}});
    Scheda(T::Patrimonio, 60, "", "OriginePatrimonio", "PA.A.VII.a", {{1, 27500}});
    // Provisions: 4.000 set aside, 2.000 used (the balance change would say +2.000).
    Scheda(T::Fondi, 64, "Fondo", "Fondi", "PA.B.3", {{0, 4000}, {1, 2000}});
    Scheda(T::Fondi, 65, "Tfr", "Fondi", "PA.C.I", {{0, 10000}, {1, 5000}});

    ASSERT_TRUE(VerificaGeneraProspetti(true)) << messaggi.Testi().join(u'|').toStdString();

    const struct {
        const char* cTabella;
        QStringList righe;
    } casi[] = {
        {"AT.B.I", {"costi di impianto e di ampliamento|1=10000|9=2000|11=-500", "avviamento|1=3000|9=500"}},
        {"AT.B.II",
         {"terreni e fabbricati|1=300000|3=90000", "impianti e macchinario|5=30000|9=20000",
          "attrezzature industriali e commerciali|1=5000|3=5000", "altri beni|1=5000|9=1000"}},
        {"PA.A",
         {"Capitale|1=10000|4=10000", "Riserva legale|1=2000|2=2500|4=4500", "Riserve statutarie|1=1000|2=500|4=1500",
          "Altre riserve, distintamente indicate|1=1000|2=27500|4=28500",
          "Utile (perdita) dell'esercizio|1=50000|2=60000|3=50000|4=60000"}},
        {"PA.B", {"per trattamento di quiescenza e obblighi simili|1=7000|4=7000", "altri|1=6000|2=4000|3=2000|4=8000"}},
        {"PA.C", {"Trattamento di fine rapporto di lavoro subordinato|1=20000|2=10000|3=5000|4=25000"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Righe(c.cTabella), c.righe) << c.cTabella;

    // The rendered table is the one of the rows.
    const long nMateriali = Tabella("AT.B.II");
    EXPECT_EQ(Colonna("SELECT ProspettoRtf FROM Macro WHERE ID = ?", {qlonglong(nMateriali)}).value(0), CreaProspettoRtf(nMateriali));
    // The other changes stand on a line of their own, and the block closes on the value the
    // schedule closes on.
    {
        const QString cRtf = Colonna("SELECT ProspettoRtf FROM Macro WHERE ID = ?", {qlonglong(Tabella("AT.B.I"))}).value(0);
        const QString P = QStringLiteral(" \\par\r\n");
        EXPECT_TRUE(cRtf.contains(QStringLiteral("Svalutazioni") + P + "Altre variazioni" + P + "Valore al 31/12/"))
            << cRtf.toStdString();
        EXPECT_TRUE(cRtf.contains(QStringLiteral("2.000") + P + "0" + P + "(500)" + P + "7.500\\cell")) << cRtf.toStdString();
        const long nId = Colonna("SELECT ID FROM Immobilizzazioni WHERE CodiceCee = 'AT.B.I.1'").value(0).toLong();
        MotoreMovimenti m(TipoMovimenti::Immobilizzazioni, 50, QStringLiteral("AT.B.I"));
        m.Carica(nId);
        EXPECT_EQ(m.Verifica().chiusura, Euro(7500));
        EXPECT_EQ(ValoreFineImmobilizzazioni(LeggiRigheProspetto(Tabella("AT.B.I")).value(0)), Euro(7500));
    }

    // The instance files the same figures.
    const QHash<QString, QString> f = FattiIstanza();
    const struct {
        const char *cFatto, *cValore;
    } fatti[] = {
        {"CostoTerreniFabbricati i_Precedente", "300000"},
        {"AmmortamentiFondoAmmortamentoTerreniFabbricati i_Precedente", "90000"},
        {"VariazioniEsercizioIncrementiAcquisizioniImpiantiMacchinario d_Attuale", "30000"},
        {"VariazioniEsercizioAmmortamentoEsercizioImpiantiMacchinario d_Attuale", "20000"},
        {"AccantonamentoEsercizioTrattamentoFineRapportoLavoroSubordinato d_Attuale", "10000"},
        {"UtilizzoEsercizioTrattamentoFineRapportoLavoroSubordinato d_Attuale", "5000"},
        {"PatrimonioNettoUtilePerditaEsercizioAttribuzioneDividendi d_Attuale", "20000"},
    };
    for (const auto& x : fatti)
        EXPECT_EQ(f.value(QLatin1String(x.cFatto)), QLatin1String(x.cValore)) << x.cFatto;
}

// A schedule whose fields are all 0 holds no data: the line keeps the balance change; and the
// figures follow the schedule at the next generation.
TEST_F(ProspettiMovimenti, UnaSchedaAZeroLasciaLaVariazioneDiBilancio)
{
    Bilancio({{"PA.C.I", 25000, 20000}});
    Scheda(TipoMovimenti::Fondi, 65, "Tfr", "Fondi", "PA.C.I", {{0, 0}});
    ASSERT_TRUE(RigeneraProspetti());
    EXPECT_EQ(Righe("PA.C"), QStringList{"Trattamento di fine rapporto di lavoro subordinato|1=20000|2=5000|4=25000"});

    Scheda(TipoMovimenti::Fondi, 65, "Tfr", "Fondi", "PA.C.I", {{0, 10000}, {1, 5000}});
    ASSERT_TRUE(RigeneraProspetti());
    EXPECT_EQ(Righe("PA.C"), QStringList{"Trattamento di fine rapporto di lavoro subordinato|1=20000|2=10000|3=5000|4=25000"});
}
