// The generated notes tables of a company with the shipped chart and catalogue, every line of
// the balance typed in both years and saved through the balance store: each table's Totale row
// (or its single row) gives the statement's figure of its code, also where the statement
// subtracts a line (the extraordinary charges, the income from tax consolidation), and the
// taxes the notes document prints are the instance's.
#include "notes/supporto_note.h"

#include "balance/ArchivioBilancio.h"
#include "balance/TotaliBilancio.h"
#include "core/kxFormatoNumero.h"
#include "core/kxRighe.h"
#include "documents/NotaIntegrativaRtf.h"
#include "documents/ProspettiGenera.h"
#include "documents/ProspettiRtf.h"
#include "xbrl/FattiBilancio.h"
#include "xbrl/IstanzaXbrl.h"

#include <QRegularExpression>

using namespace qv;
using namespace qvtest;

namespace {

class TotaliProspetti : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        if (HasFatalFailure())
            return;
        // Every line typed in, each with its own amounts, both years; the totals as the balance
        // form computes them.
        RigheBilancio righe = LeggiRigheBilancio();
        qint64 n = 0;
        for (RigaBilancio& r : righe) {
            if (r.Totale())
                continue;
            ++n;
            r.nAttuale = Importo::DaUnita(1000 * n + 17);
            r.nPrecedente = Importo::DaUnita(700 * n + 3);
        }
        RicalcolaTotaliBilancio(righe);
        SalvaBilancio(righe);
        ASSERT_TRUE(VerificaGeneraProspetti(true)) << messaggi.Testi().join(u'|').toStdString();
    }

    // The cells of the last row of a rendered table (its Totale row, or its only row), without
    // their alignment words.
    static QStringList UltimaRiga(const QString& cRtf)
    {
        const QString cBlocco = cRtf.split(QStringLiteral("\\intbl\r\n")).last();
        QStringList celle;
        for (const QString& c : cBlocco.left(cBlocco.indexOf(QStringLiteral(" \\row"))).split(QStringLiteral("\\cell\r\n"),
                                                                                               Qt::SkipEmptyParts))
            celle << c.mid(c.indexOf(u' ') + 1);
        return celle;
    }

    static QString Testo(Importo v) { return TestoImportoRtf(v, 0); }
};

TEST_F(TotaliProspetti, IlTotaleDiOgniProspettoEQuelloDelBilancio)
{
    const QHash<QString, ImportoVoce> bilancio = LeggiImportiBilancio();
    const auto righe = LeggiRighe(QStringLiteral("dbEsercizio"),
                                  QStringLiteral("SELECT ID, CodiceMacro, TipoFunzione FROM Macro WHERE ifnull(FlagProspetto, 0) <> 0 "
                                                 "AND ifnull(FlagGeneraProspetto, 0) <> 0 ORDER BY Sequenza"));
    ASSERT_GE(righe.size(), 20);
    QSet<int> famiglie;
    for (const QVariantList& t : righe) {
        const long nID = long(t.value(0).toLongLong());
        const QString cCodice = t.value(1).toString();
        const int nFunzione = t.value(2).toInt();
        famiglie << nFunzione;
        const ImportoVoce v = bilancio.value(cCodice.toUpper());
        const Importo a = v.attuale.value_or(Importo()), p = v.precedente.value_or(Importo());
        const QList<RigaProspetto> r = LeggiRigheProspetto(nID);
        ASSERT_FALSE(r.isEmpty()) << cCodice.toStdString();
        ASSERT_FALSE(a.Zero() || p.Zero()) << cCodice.toStdString();
        const QString cRtf = CreaProspettoRtf(nID);
        const QStringList ultima = UltimaRiga(cRtf);
        const auto traccia = [&] { return cCodice.toStdString() + " " + std::to_string(nFunzione) + "\n" + cRtf.toStdString(); };
        if (r.size() >= 2 && nFunzione != fpImmobilizzazioni) {
            EXPECT_EQ(ultima.value(0), QStringLiteral("Totale")) << traccia();
        }
        switch (nFunzione) {
        case fpImporto:
            EXPECT_EQ(ultima.mid(1), QStringList{Testo(a)}) << traccia();
            break;
        case fpDueAnni:
            EXPECT_EQ(ultima.mid(1), QStringList({Testo(a), Testo(p)})) << traccia();
            break;
        case fpVariazione:
            EXPECT_EQ(ultima.mid(1), QStringList({Testo(a), Testo(p), Testo(a - p)})) << traccia();
            break;
        case fpMovimenti:
            EXPECT_EQ(ultima.value(1), Testo(p)) << traccia();
            EXPECT_EQ(ultima.value(4), Testo(a)) << traccia();
            break;
        case fpScadenze:
            EXPECT_EQ(ultima.value(4), Testo(a)) << traccia();
            break;
        case fpImmobilizzazioni: {
            Importo inizio, fine;
            for (const RigaProspetto& x : r) {
                inizio += ValoreInizioImmobilizzazioni(x);
                fine += ValoreFineImmobilizzazioni(x);
            }
            EXPECT_EQ(inizio, p) << traccia();
            EXPECT_EQ(fine, a) << traccia();
            break;
        }
        default:
            ADD_FAILURE() << "a generated table of family " << nFunzione;
        }
    }
    EXPECT_EQ(famiglie, (QSet<int>{fpImporto, fpDueAnni, fpVariazione, fpMovimenti, fpScadenze, fpImmobilizzazioni}));
}

TEST_F(TotaliProspetti, LeImposteDellaNotaSonoQuelleDellIstanza)
{
    // The instance's total taxes, both years.
    ParametriIstanza p;
    p.dInizioEsercizio = DittaInLinea().dInizioEsercizio;
    p.dFineEsercizio = DittaInLinea().dFineEsercizio;
    IstanzaXbrl x(p);
    ScriviValoriBilancio(x);
    const QString cElemento = QStringLiteral("ImposteRedditoEsercizioCorrentiDifferiteAnticipateTotaleImposteRedditoEsercizio"
                                             "CorrentiDifferiteAnticipate");
    const auto fatto = [&](const char* cContesto) {
        const QRegularExpression re(QStringLiteral("<itcc-ci:%1 contextRef=\"%2\"[^>]*>([^<]*)<").arg(cElemento, QLatin1String(cContesto)));
        const auto m = re.match(x.Testo());
        return m.hasMatch() ? Importo::DaTesto(m.captured(1)).value_or(Importo()) : Importo();
    };
    const Importo attuale = fatto("d_Attuale"), precedente = fatto("d_Precedente");
    ASSERT_FALSE(attuale.Zero());
    // The income from tax consolidation lowers them.
    EXPECT_EQ(attuale, ImportoBilancioAttuale(QStringLiteral("E.22.a")) + ImportoBilancioAttuale(QStringLiteral("E.22.b"))
                           + ImportoBilancioAttuale(QStringLiteral("E.22.c")) - ImportoBilancioAttuale(QStringLiteral("E.22.d")));

    // The notes document's taxes table: the income in brackets, under its name whole, and the
    // Totale of the instance.
    CreaNotaIntegrativa({QStringLiteral("E.22")}, false);
    QFile f(FileNotaIntegrativa());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cDocumento = QString::fromLatin1(f.readAll());
    const QString cNome = QStringLiteral("proventi (oneri) da adesione al regime di consolidato fiscale / trasparenza fiscale");
    const Importo d = ImportoBilancioAttuale(QStringLiteral("E.22.d")), dp = ImportoBilancioPrecedente(QStringLiteral("E.22.d"));
    const auto riga = [](const QStringList& c) {
        return QStringLiteral("\\ql ") + c[0] + QStringLiteral("\\cell\r\n\\qr ") + c[1] + QStringLiteral("\\cell\r\n\\qr ") + c[2]
               + QStringLiteral("\\cell");
    };
    EXPECT_TRUE(cDocumento.contains(riga({cNome, Testo(-d), Testo(-dp)}))) << cDocumento.toStdString();
    EXPECT_TRUE(cDocumento.contains(riga({QStringLiteral("Totale"), Testo(attuale), Testo(precedente)}))) << cDocumento.toStdString();
    const QList<RigaProspetto> righe = LeggiRigheProspetto(
        long(LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ID FROM Macro WHERE CodiceMacro = 'E.22'"))
                 .value(0).value(0).toLongLong()));
    EXPECT_TRUE(std::any_of(righe.begin(), righe.end(), [&](const RigaProspetto& r) { return r.cDescrizione == cNome; }));
}

} // namespace
