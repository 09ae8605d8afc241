// The registers of holdings and of shareholder loans typed through their window, as the notes
// manager opens it, reach the instance as tuples with their totals; the instance passes the
// structural check, and its import into a fresh year of the company gives the rows back.
#include "supporto_istanze.h"

#include "common/StampaProva.h"

#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "framework/kxExplorerBar.h"
#include "notes/AperturaSchede.h"
#include "notes/schedules/frmElenco.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"

#include <QComboBox>
#include <QLineEdit>

using namespace qv;
using namespace qvtest;

namespace {

// One card: the box's name and what is typed in it (for a drop-down list, the entry's index).
using Scheda = QList<std::pair<const char*, QString>>;

class RegistriIstanza : public SchedeIstanza {
protected:
    // Opens schedule n from the notes row of cTag, types each card as a new record and
    // confirms it, then closes the window; returns the row's new mark.
    std::optional<bool> Compila(int n, const QString& cTag, const QList<Scheda>& schede)
    {
        ripristini.Sostituisci(frmElenco::ImpostaEsecutoreModale, [&schede](QWidget* w) {
            auto* f = qobject_cast<frmElenco*>(w);
            ASSERT_NE(f, nullptr);
            f->show();
            kxExplorerBar* b = f->kxExplorerBar1();
            b->DocumentoCompletato();
            for (const Scheda& s : schede) {
                b->NuovoRecord();
                ASSERT_EQ(b->Visualizza(), vsScheda);
                for (const auto& [c, t] : s) {
                    QWidget* x = f->Casella(QString::fromLatin1(c));
                    if (auto* cmb = qobject_cast<QComboBox*>(x)) {
                        cmb->setCurrentIndex(t.toInt());
                    } else {
                        auto* e = qobject_cast<QLineEdit*>(x);
                        ASSERT_TRUE(e && e->isVisibleTo(f)) << c;
                        e->setText(t);
                        emit e->textEdited(t);
                        emit e->editingFinished();
                    }
                }
                b->Conferma();
                b->ChiudiScheda(1, false, false);
            }
            f->close();
        });
        // The notes manager's row of the schedule and tag.
        const std::optional<RigaCampi> r =
            LeggiPrimaRiga(QStringLiteral("dbTabelle"), QStringLiteral("SELECT OldCodiceCee FROM _TagNI WHERE TipoFunzione = ? AND TagTo = ?"),
                           {n, cTag});
        EXPECT_TRUE(r.has_value()) << cTag.toStdString();
        const RigaApertura riga{3, n, QString(), cTag, r ? r->Testo(QStringLiteral("OldCodiceCee")) : QString(), false};
        return ApriSchedaDettaglio(riga, nullptr, QStringLiteral("Gestione Nota Integrativa"));
    }

    // The members of every tuple of a name, "element=value" in document order, one line per tuple.
    static QStringList Tuple(const IstanzaLetta& x, const QString& cNome)
    {
        QStringList r;
        for (const TuplaXbrl& t : x.Tuple(cNome)) {
            QStringList m;
            for (const FattoXbrl& f : t.aMembri)
                m << f.cNome + u'=' + DecodificaTestoXml(f.cValore);
            r << m.join(u';');
        }
        return r;
    }
};

} // namespace

TEST_F(RegistriIstanza, IRegistriDigitatiDiventanoTupleETornanoConLImportazione)
{
    const QString d = QStringLiteral("DettagliPartecipazioniImprese%1PosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto");
    // A subsidiary from the subsidiaries' row, an associate from the associates'.
    EXPECT_EQ(Compila(53, d.arg("Controllate"),
                      {{{"cmbTipo", "1"},
                        {"txtRagSoc", QStringLiteral("Ca' Foscari & Figli S.r.l.")},
                        {"txtSede", QStringLiteral("Forlì <FC>")},
                        {"txtCapSociale", "10.000"},
                        {"txtPatrimonioNetto", "25.000"},
                        {"txtValore", "7.500"},
                        {"txtUtilePerdita", "-1.500"},
                        {"txtQuote", "6.000"},
                        {"txtPercentuale", "60"}}}),
              std::optional<bool>(true));
    EXPECT_EQ(Compila(53, d.arg("Collegate"),
                      {{{"cmbTipo", "2"},
                        {"txtRagSoc", QStringLiteral("Òmega S.p.A.")},
                        {"txtSede", "Roma"},
                        {"txtCapSociale", "50.000"},
                        {"txtValore", "12.000"}},
                       {{"cmbTipo", "2"}, {"txtRagSoc", QStringLiteral("Gamma S.r.l.")}, {"txtValore", "3.000"}}}),
              std::optional<bool>(true));
    // Two loans, the second with a lower order number and no date.
    EXPECT_EQ(Compila(69, QStringLiteral("DettaglioFinanziamentiEffettuatiSociSocietaProspetto"),
                      {{{"txtCodice", "5"},
                        {"txtCognome", "Rossi"},
                        {"txtNome", "Mario"},
                        {"txtDataFine", "30/06/2027"},
                        {"txtQuota", "20.000"},
                        {"txtClausola", "5.000"}},
                       {{"txtCodice", "2"}, {"txtRagSoc", "Beta S.r.l."}, {"txtQuota", "8.000"}}}),
              std::optional<bool>(true));
    ASSERT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'|').toStdString();
    ASSERT_EQ(Colonna("SELECT count(*) FROM Partecipazioni"), QStringList{"3"});
    ASSERT_EQ(Colonna("SELECT count(*) FROM Soci"), QStringList{"2"});

    const QSet<QString> noti = ElementiNotiIstanza();
    for (const bool lAbbreviato : {false, true}) {
        SCOPED_TRACE(lAbbreviato ? "abbreviato" : "esteso");
        const QString cIstanza = GeneraIstanzaXbrl(ParametriProva(lAbbreviato, false));
        const EsitoControlloIstanza esito = ControllaIstanza(cIstanza.toUtf8(), [&](const QString& n) { return noti.contains(n); });
        EXPECT_TRUE(esito.Valida()) << esito.aErrori.join(u'\n').toStdString();
        const IstanzaLetta x = Leggi(cIstanza.toUtf8());

        // One tuple per holding of its kind in the order typed, the seat (none when empty) and the names as typed
        // (an ampersand is written as "e").
        EXPECT_EQ(Tuple(x, "PartecipazioneImpresaControllata"),
                  QStringList{QStringLiteral(
                      "DenominazioneImpresaControllata=Ca' Foscari e Figli S.r.l.;CittaStatoImpresaControllata=Forlì <FC>;"
                      "CapitaleEuroImpresaControllata=10000;UtilePerditaUltimoEsercizioEuroImpresaControllata=-1500;"
                      "PatrimonioNettoEuroImpresaControllata=25000;QuotaPossedutaEuroImpresaControllata=6000;"
                      "ValoreBilancioCorrispondenteCreditoImpresaControllata=7500")});
        EXPECT_EQ(Tuple(x, "PartecipazioneImpresaCollegata"),
                  (QStringList{QStringLiteral("DenominazioneImpresaCollegata=Òmega S.p.A.;CittaStatoImpresaCollegata=Roma;"
                                              "CapitaleEuroImpresaCollegata=50000;UtilePerditaUltimoEsercizioEuroImpresaCollegata=0;"
                                              "PatrimonioNettoEuroImpresaCollegata=0;QuotaPossedutaEuroImpresaCollegata=0;"
                                              "ValoreBilancioCorrispondenteCreditoImpresaCollegata=12000"),
                               QStringLiteral("DenominazioneImpresaCollegata=Gamma S.r.l.;"
                                              "CapitaleEuroImpresaCollegata=0;UtilePerditaUltimoEsercizioEuroImpresaCollegata=0;"
                                              "PatrimonioNettoEuroImpresaCollegata=0;QuotaPossedutaEuroImpresaCollegata=0;"
                                              "ValoreBilancioCorrispondenteCreditoImpresaCollegata=3000")}));
        const QString p = QStringLiteral("PosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona");
        EXPECT_EQ(x.ValorePeriodo("ValoreBilancioCorrispondenteCreditoTotalePartecipazioniImpreseControllate" + p, true), "7500");
        EXPECT_EQ(x.ValorePeriodo("ValoreBilancioCorrispondenteCreditoTotaleTotalePartecipazioniImpreseCollegate" + p, true), "15000");

        // The loans in order number order: the due date, the amount due, its subordinated part.
        EXPECT_EQ(Tuple(x, "QuotaFinanziamentoEffettuatoSoci"),
                  (QStringList{"QuotaScadenzaQuotaFinanziamentoEffettuatoSoci=8000;"
                               "QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci=0",
                               "ScadenzaQuotaFinanziamentoEffettuatoSoci=2027-06-30;"
                               "QuotaScadenzaQuotaFinanziamentoEffettuatoSoci=20000;"
                               "QuotaConClausolaPostergazioneScadenzaQuotaFinanziamentoEffettuatoSoci=5000"}));
        EXPECT_EQ(x.ValorePeriodo("TotaleQuotaConClausolaPostergazioneScadenza", true), "5000");
    }

    // Read into a fresh year of the company: the registers get their rows back.
    const IstanzaLetta x = Leggi(GeneraIstanzaXbrl(ParametriProva(false, false)).toUtf8());
    ImportaIn(x);
    const QString cPartecipazioni =
        QStringLiteral("SELECT Tipo, RagioneSociale, ifnull(Sede, ''), ifnull(CapitaleSociale, 0) / 10000, "
                       "ifnull(UtilePerditaEsercizio, 0) / 10000, ifnull(PatrimonioNetto, 0) / 10000, "
                       "ifnull(QuoteAzioniPossedute, 0) / 10000, ifnull(ValoreDiBilancio, 0) / 10000 FROM Partecipazioni ORDER BY ID");
    const QStringList partecipazioni = Righe(QStringLiteral("dbEsercizio"), cPartecipazioni);
    ASSERT_EQ(partecipazioni.size(), 3);
    EXPECT_EQ(partecipazioni[0], QStringLiteral("1|Ca' Foscari & Figli S.r.l.|Forlì <FC>|10000|-1500|25000|6000|7500"));
    QStringList attese = partecipazioni;
    attese[0].replace(u'&', u'e');
    EXPECT_EQ(Righe(dbDestinazione, cPartecipazioni), attese);
    EXPECT_EQ(Righe(dbDestinazione, "SELECT NumeroOrdine, RagioneSociale, ifnull(DataFine, ''), Quota / 10000, "
                                    "ifnull(QuotaClausola, 0) / 10000 FROM Soci ORDER BY NumeroOrdine"),
              (QStringList{"1|Socio n. 1 importato automaticamente||8000|0",
                           "2|Socio n. 2 importato automaticamente|2027-06-30|20000|5000"}));

    // The fragments the documents embed follow the imported rows.
    const auto prospetto = [](const char* cCodice) {
        const std::optional<RigaCampi> r =
            LeggiPrimaRiga(dbDestinazione, QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE CodiceMacro = ?"), {cCodice});
        EXPECT_TRUE(r.has_value()) << cCodice;
        return r ? r->Testo(QStringLiteral("ProspettoRtf")) : QString();
    };
    const QString cFrammento = prospetto("Partecipazioni");
    for (const QString& c : {QStringLiteral("Ca' Foscari e Figli S.r.l."), QStringLiteral("Òmega S.p.A."), QStringLiteral("Gamma S.r.l.")})
        EXPECT_TRUE(cFrammento.contains(RtfTesto(c))) << c.toStdString();
    const QString cSoci = prospetto("Soci");
    EXPECT_TRUE(cSoci.contains("Socio n. 2 importato automaticamente")) << cSoci.toStdString();
    EXPECT_TRUE(cSoci.contains("Quota: E. 20.000")) << cSoci.toStdString();
    ConservaStampa(QStringLiteral("registri.rtf"), RtfDocumentoA4(cFrammento + cSoci + prospetto("BeniInLeasing")).toLatin1());
}
