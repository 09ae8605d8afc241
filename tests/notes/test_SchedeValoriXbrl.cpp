// Values typed in three tagged value pages through their forms reach the XBRL instance as
// facts (the structural check passes) and the instance's import brings them back into the
// same rows.
#include "supporto_note.h"

#include "core/mConfermaScheda.h"
#include "framework/kxExplorerBar.h"
#include "imports/NotaDaIstanza.h"
#include "notes/AperturaSchede.h"
#include "notes/schedules/RegistraSchede.h"
#include "notes/schedules/frmSchedaValori.h"
#include "shell/kxComandi.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/LetturaXbrl.h"

#include <QLineEdit>

using namespace qv;
using namespace qvtest;

namespace {

class SchedeValoriXbrl : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        RegistraSchede();
    }
    void TearDown() override
    {
        NumeroSchedaAperta() = 0;
        DittaNote::TearDown();
    }

    // Opens schedule n for the row of its table, types the texts into the boxes and confirms.
    std::optional<bool> Compila(int n, const QList<std::pair<const char*, QString>>& testi)
    {
        // The modal runner is replaced so opening the schedule drives the form in place: it is
        // shown, marked as loaded, each named box is filled, then confirmed. An ASSERT inside the
        // lambda only leaves the lambda, but still fails the test and names the missing or hidden
        // box.
        ripristini.Sostituisci(ImpostaEsecutoreModale, [testi](QWidget* w) {
            auto* f = qobject_cast<frmSchedaValori*>(w);
            ASSERT_NE(f, nullptr);
            f->show();
            f->kxExplorerBar1()->DocumentoCompletato();
            for (const auto& [c, t] : testi) {
                auto* e = qobject_cast<QLineEdit*>(f->Controllo(QString::fromLatin1(c)));
                ASSERT_TRUE(e && e->isVisibleTo(f)) << c;
                e->setText(t);
            }
            f->kxExplorerBar1()->Conferma();
        });
        // TagTo and OldCodiceCee come back joined by '|'. section(u'|', 1) keeps everything after
        // the first bar, so a code that itself holds a bar stays whole. With no row, value(0) is
        // empty and both fields are empty.
        const QStringList r = Colonna("SELECT TagTo || '|' || OldCodiceCee FROM _TagNI WHERE TipoFunzione = ? AND TipoTag = 3",
                                      {n}, QStringLiteral("dbTabelle"));
        RigaApertura riga;
        riga.nTipoTag = 3;
        riga.nTipoFunzione = n;
        riga.cTagTo = r.value(0).section(u'|', 0, 0);
        riga.cOldCodiceCee = r.value(0).section(u'|', 1);
        // The test expects true from this call, which follows the confirmation done by the
        // replaced runner.
        return ApriSchedaDettaglio(riga, nullptr, QStringLiteral("Gestione Nota Integrativa"));
    }

    // The user's values of the tags, "tag amount previous 'text'".
    static QStringList Valori(const QStringList& tag)
    {
        // One string per tag, in tag order. A tag with no user row still adds an empty string from
        // value(0), so two lists stay comparable position by position. Example: Importo 12500000,
        // no ImportoPrec and no Stringa give "Tag 1250.0 0.0 ''", because the doubled quotes in
        // the SQL yield single quotes.
        QStringList r;
        for (const QString& t : tag)
            r << Colonna("SELECT CodTagTo || ' ' || (ifnull(Importo, 0) / 10000.0) || ' ' || (ifnull(ImportoPrec, 0) / 10000.0) || "
                         "' ''' || ifnull(Stringa, '') || '''' FROM NIUfficiale WHERE CodTagTo = ? AND ifnull(Automatico, 0) = 0 "
                         "ORDER BY ID LIMIT 1",
                         {t})
                     .value(0);
        return r;
    }
};

TEST_F(SchedeValoriXbrl, TypedValuesBecomeFactsAndComeBackWithTheImport)
{
    const QString cControllate =
        QStringLiteral("CreditiImmobilizzatiRelativiOperazioniPrevedonoObbligoRetrocessioneTermineCreditiVersoImpreseControllate");
    const QString cPerdite = QStringLiteral("PerditeFiscaliEsercizioAmmontare");
    const QString cAliquota = QStringLiteral("PerditeFiscaliNuovoRecuperabiliRagionevoleCertezzaAliquotaFiscale");
    const QString cDiritti = QStringLiteral("AzioniGodimentoDirittiAttribuiti");
    const QString cNumero = QStringLiteral("AzioniGodimentoNumero");
    // The boxes take the typed form. "1.250" becomes the fact 1250 and "24" becomes 0.24, as the
    // checks below show.
    EXPECT_EQ(Compila(55, {{"txtControllate", QStringLiteral("1.250")}}), std::optional<bool>(true));
    EXPECT_EQ(Compila(79, {{"txtAmmPrecEs", QStringLiteral("800")}, {"txtAmmAttEs", QStringLiteral("300")},
                           {"txtAlqFiscAttEs", QStringLiteral("24")}}),
              std::optional<bool>(true));
    EXPECT_EQ(Compila(95, {{"txtNumeroAzioni", QStringLiteral("1500")}, {"txtDirittiAzioni", QStringLiteral("Diritto agli utili")}}),
              std::optional<bool>(true));
    // None of the three confirmations may show a message.
    EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u';').toStdString();
    const QStringList tag = {cControllate, cPerdite, cAliquota, cNumero, cDiritti};
    // Snapshot of the stored rows taken before generation, so it can be compared with what the
    // import writes back.
    const QStringList scritti = Valori(tag);

    const QString cIstanza = GeneraIstanzaXbrl(ParametriDittaInLinea());
    const QSet<QString> noti = ElementiNotiIstanza();
    // The structural check only needs to know whether an element name exists, answered from the
    // set of known elements.
    const EsitoControlloIstanza esito = ControllaIstanza(cIstanza.toUtf8(), [&](const QString& n) { return noti.contains(n); });
    EXPECT_TRUE(esito.Valida()) << esito.aErrori.join(u'\n').toStdString();
    QString e;
    const IstanzaLetta x = IstanzaLetta::DaTesto(cIstanza.toUtf8(), &e);
    ASSERT_TRUE(x.Valida()) << e.toStdString();
    EXPECT_EQ(x.ValorePeriodo(cControllate, true), "1250");
    // For PerditeFiscaliEsercizioAmmontare, false reads the value typed in txtAmmPrecEs and true
    // reads txtAmmAttEs.
    EXPECT_EQ(x.ValorePeriodo(cPerdite, false), "800");
    EXPECT_EQ(x.ValorePeriodo(cPerdite, true), "300");
    EXPECT_EQ(x.ValorePeriodo(cAliquota, true), "0.24");
    EXPECT_EQ(x.ValorePeriodo(cNumero, true), "1500");
    EXPECT_EQ(x.Valore(cDiritti), "Diritto agli utili");

    // The import writes the facts back into the year.
    Esegui("DELETE FROM NIUfficiale");
    ContiImportati c;
    // The year's catalogue and value schedules guide how facts map back to rows. The notes collect
    // in c.note and are written only by the next call.
    LeggiNotaIstanza(x, {LeggiCatalogoNI(DB_ESERCIZIO), LeggiSchedeDeiValori(DB_ESERCIZIO)}, c.note);
    ScriviContiImportati(c, {DB_ESERCIZIO, QString(), QString()});
    EXPECT_EQ(Valori(tag), scritti);
}

} // namespace
