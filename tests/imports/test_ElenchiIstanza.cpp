// Rows typed through the list schedules' cards, opened from the notes as the notes manager
// opens them, reach the instance as the tuples of their lists (the structural check passes),
// and the instance read back into another year gives the same rows in the same tables.
#include "supporto_istanze.h"

#include "core/kxRighe.h"
#include "framework/kxExplorerBar.h"
#include "notes/AperturaSchede.h"
#include "notes/schedules/frmElenco.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"

#include <QLineEdit>

using namespace qv;
using namespace qvtest;

namespace {

// One card typed: a new row, or the row of that description (cModifica) opened again.
struct CartaDigitata {
    // Rows are typed into list schedules through their cards, the instance is generated and
    // checked, and then it is imported into a second database to compare the rows. Compila swaps
    // the schedule's modal runner for a lambda that drives the open form card by card, then opens
    // the schedule from its notes row. After every schedule is filled, the test generates the full
    // instance, checks its structure and reads it back. It then compares each list's tuples with
    // the typed rows and finally imports the instance into the destination database, comparing
    // each table column by column.
    QString cModifica;
    // Pairs of control name and typed text, applied in order; each control must be a line edit
    // visible on the card, or the lambda stops at the ASSERT_TRUE.
    QList<std::pair<const char*, QString>> testi;
};

// A tuple as "member=value" in document order.
QStringList Membri(const TuplaXbrl& t)
{
    // Kept as a list rather than a set, so two members with the same name but different values, as
    // in the share counts, stay as two entries.
    QStringList r;
    for (const FattoXbrl& f : t.aMembri)
        r << f.cNome + u'=' + f.cValore;
    return r;
}

// Shares the fixture's message queue, restore list and destination database with the tests, so
// every message shown while a card is confirmed is visible to Compila.
class ElenchiIstanza : public SchedeIstanza {
protected:
    // Opens schedule n from its notes row, types the cards and closes it; the schedule's answer.
    std::optional<bool> Compila(int n, const char* cTabella, const QList<CartaDigitata>& carte)
    {
        // The lambda captures n, cTabella and carte by reference; a failing ASSERT inside it
        // returns only from the lambda, not from Compila, so the schedule's answer is still
        // returned.
        ripristini.Sostituisci(frmElenco::ImpostaEsecutoreModale, [&](QWidget* w) {
            auto* f = qobject_cast<frmElenco*>(w);
            ASSERT_NE(f, nullptr) << n;
            f->show();
            kxExplorerBar* b = f->kxExplorerBar1();
            b->DocumentoCompletato();
            for (const CartaDigitata& c : carte) {
                if (c.cModifica.isEmpty()) {
                    b->NuovoRecord();
                } else {
                    // An edited card is found by its description, which must match exactly one row
                    // of the table; with two or none the lambda stops before opening any card.
                    const QList<QVariantList> id = LeggiRighe(
                        QStringLiteral("dbEsercizio"),
                        QStringLiteral("SELECT ID FROM %1 WHERE Descrizione = ?").arg(QLatin1String(cTabella)), {c.cModifica});
                    ASSERT_EQ(id.size(), 1) << c.cModifica.toStdString();
                    b->ModificaScheda(long(id[0][0].toLongLong()));
                }
                // Typing needs the card view; after NuovoRecord or ModificaScheda anything else
                // means the card did not open.
                ASSERT_EQ(b->Visualizza(), vsScheda) << n;
                for (const auto& [cControllo, cTesto] : c.testi) {
                    auto* e = qobject_cast<QLineEdit*>(f->Casella(QString::fromLatin1(cControllo)));
                    ASSERT_TRUE(e && e->isVisibleTo(f)) << n << ' ' << cControllo;
                    e->setText(cTesto);
                    // setText alone does not emit textEdited, so both signals are sent by hand to
                    // run the same handlers as real typing and leaving the field.
                    emit e->textEdited(cTesto);
                    emit e->editingFinished();
                }
                b->Conferma();
                // Any message on confirming, such as a validation error, fails here with the texts
                // joined by semicolons.
                EXPECT_TRUE(messaggi.Testi().isEmpty()) << n << ' ' << messaggi.Testi().join(u';').toStdString();
                // A card still open after Conferma is closed, and the list view is forced, so the
                // next card always starts from the list.
                if (b->Visualizza() == vsScheda)
                    b->ChiudiScheda(1, false, false);
                b->ImpostaVisualizza(vsElenco);
            }
            f->close();
        });
        // The notes row of tag type 3 for function n supplies the two codes the notes manager
        // passes; with no row, the empty QVariant yields empty strings and only the EXPECT reports
        // it.
        const QList<QVariantList> r =
            LeggiRighe(QStringLiteral("dbTabelle"),
                       QStringLiteral("SELECT TagTo, OldCodiceCee FROM _TagNI WHERE TipoFunzione = ? AND TipoTag = 3"), {n});
        EXPECT_FALSE(r.isEmpty()) << n;
        RigaApertura riga;
        riga.nTipoTag = 3;
        riga.nTipoFunzione = n;
        riga.cTagTo = r.value(0).value(0).toString();
        riga.cOldCodiceCee = r.value(0).value(1).toString();
        // Opening runs the replaced modal runner above; its optional answer is what each call in
        // the test compares with true.
        return ApriSchedaDettaglio(riga, nullptr, QStringLiteral("Gestione Nota Integrativa"));
    }

    // Every row of a table on a connection, without its ID, in ID order.
    static QStringList RigheTabella(const QString& db, const char* cTabella, const char* cColonne)
    {
        // ID is left out of the columns but orders the rows, so source and destination are
        // compared row by row on content alone.
        return Righe(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QLatin1String(cColonne), QLatin1String(cTabella)));
    }
};

} // namespace

// Tuple contents, instance validity and the round trip are all checked on the same typed data.
TEST_F(ElenchiIstanza, RigheDigitateDiventanoTupleETornanoConLImportazione)
{
    const std::optional<bool> si(true);
    // (a) Payables and receivables by area.
    EXPECT_EQ(Compila(66, "AreaDebiti",
                      {{{}, {{"txtAreaGeografica", "Italia"}, {"txtBanche", "1.000"}, {"txtFornitori", "250"}}},
                       {{}, {{"txtAreaGeografica", "Extra UE"}, {"txtAltri", "300"}}}}),
              si);
    // One row here against two for payables, so the expected tuple counts below differ per list.
    EXPECT_EQ(Compila(57, "AreaCreditiCircolante",
                      {{{}, {{"txtAreaGeografica", "Europa"}, {"txtClienti", "4.000"}, {"txtTributari", "120"}}}}),
              si);
    // (b) Shares and other financial instruments.
    EXPECT_EQ(Compila(94, "Azioni",
                      {{{},
                        {{"txtDescrizione", "Ordinarie"}, {"txtAzioniNumero", "100"}, {"txtAzioniValore", "1.000"},
                         {"txtConsistenzaInizialeNumero", "500"}, {"txtConsistenzaFinaleNumero", "600"},
                         {"txtConsistenzaInizialeValore", "5.000"}, {"txtConsistenzaFinaleValore", "6.000"}}}}),
              si);
    EXPECT_EQ(Compila(96, "Strumenti",
                      {{{},
                        {{"txtDenominazione", "Strumenti partecipativi"}, {"txtNumero", "40"},
                         {"txtCaratteristiche", "Senza voto"}, {"txtPatrimoniali", "Utili"},
                         {"txtPartecipativi", "Nessuno"}, {"txtPrincipali", "Apporto di opera"}}}}),
              si);
    // (c) Other reserves: the detail, then the availability of one of them.
    EXPECT_EQ(Compila(221, "VarieAltreRiserve",
                      {{{}, {{"txtDescrizione", "Riserva straordinaria"}, {"txtImporto", "7.000"}}},
                       {{}, {{"txtDescrizione", "Riserva da arrotondamento"}, {"txtImporto", "1"}}}}),
              si);
    // Schedule 222 reopens the reserve typed under 221 by its description instead of adding a row,
    // so the table keeps two rows and only the first gains an availability.
    EXPECT_EQ(Compila(222, "VarieAltreRiserve",
                      {{QStringLiteral("Riserva straordinaria"),
                        {{"txtImporto", "7.000"}, {"txtOrigine", "Utili"}, {"txtUtilizzazione", "A, B, C"},
                         {"txtQuota", "6.500"}, {"txtPerdite", "500"}}}}),
              si);

    // False as the first parameter gives the full layout, matching the check below that the
    // abridged lists are absent.
    const QString cIstanza = GeneraIstanzaXbrl(ParametriProva(false, false));
    const QSet<QString> noti = ElementiNotiIstanza();
    // The structural check accepts an element only if it is in the set of known instance elements.
    const EsitoControlloIstanza esito = ControllaIstanza(cIstanza.toUtf8(), [&](const QString& n) { return noti.contains(n); });
    EXPECT_TRUE(esito.Valida()) << esito.aErrori.join(u'\n').toStdString();
    const IstanzaLetta x = Leggi(cIstanza.toUtf8());

    // Each row is one tuple of its list, its members named by the taxonomy.
    const QList<std::pair<const char*, QList<QStringList>>> attese = {
        {"DebitiAreaGeografica",
         {{"AreaGeograficaDebitiAreaGeografica=Italia", "DebitiVersoBancheDebitiAreaGeografica=1000",
           "DebitiVersoFornitoriDebitiAreaGeografica=250", "DebitiDebitiAreaGeografica=1250"},
          {"AreaGeograficaDebitiAreaGeografica=Extra UE", "AltriDebitiDebitiAreaGeografica=300",
           "DebitiDebitiAreaGeografica=300"}}},
        {"CreditiIscrittiAttivoCircolanteAreaGeografica",
         {{"AreaGeograficaCreditiIscrittiAttivoCircolanteAreaGeografica=Europa",
           "CreditiVersoClientiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica=4000",
           "CreditiTributariIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica=120",
           "TotaleCreditiIscrittiAttivoCircolanteCreditiIscrittiAttivoCircolanteAreaGeografica=4120"}}},
        {"AzioniEmesseSocietaCategorie",
         {{"DescrizioneAzioniEmesseSocietaCategorie=Ordinarie", "AzioniSottoscritteEsercizioNumeroAzioniEmesseSocietaCategorie=100",
           "AzioniSottoscritteEsercizioValoreNominaleAzioniEmesseSocietaCategorie=1000",
           "ConsistenzaFinaleNumeroAzioniEmesseSocietaCategorie=500", "ConsistenzaFinaleNumeroAzioniEmesseSocietaCategorie=600",
           "ConsistenzaFinaleValoreNominaleAzioniEmesseSocietaCategorie=5000",
           "ConsistenzaFinaleValoreNominaleAzioniEmesseSocietaCategorie=6000"}}},
        {"AltriStrumentiFinanziariEmessiSocieta",
         {{"DenominazioneAltriStrumentiFinanziariEmessiSocieta=Strumenti partecipativi",
           "NumeroAltriStrumentiFinanziariEmessiSocieta=40", "CaratteristicheAltriStrumentiFinanziariEmessiSocieta=Senza voto",
           "DirittiPatrimonialiConcessiAltriStrumentiFinanziariEmessiSocieta=Utili",
           "DirittiPartecipativiConcessiAltriStrumentiFinanziariEmessiSocieta=Nessuno",
           "PrincipaliCaratteristicheOperazioniRelativeAltriStrumentiFinanziariEmessiSocieta=Apporto di opera"}}},
        {"VarieAltreRiserve",
         {{"VarieAltreRiserveDescrizione=Riserva straordinaria", "VarieAltreRiserveImporto=7000"},
          {"VarieAltreRiserveDescrizione=Riserva da arrotondamento", "VarieAltreRiserveImporto=1"}}},
        {"DisponibilitaVarieAltreRiserve",
         {{"DescrizioneDisponibilitaVarieAltreRiserve=Riserva straordinaria", "ImportoDisponibilitaVarieAltreRiserve=7000",
           "OrigineNaturaDisponibilitaVarieAltreRiserve=Utili", "PossibilitaUtilizzazioniDisponibilitaVarieAltreRiserve=A, B, C",
           "QuotaDisponibileDisponibilitaVarieAltreRiserve=6500",
           "RiepilogoUtilizzazioniEffettuateTrePrecedentiEserciziCoperturaPerditeDisponibilitaVarieAltreRiserve=500"}}},
    };
    // Each list must yield exactly as many tuples as rows typed, in order. Members are checked
    // with contains, so extra members and their order do not fail. Derived totals are expected,
    // e.g. 1.000 banks plus 250 suppliers gives DebitiDebitiAreaGeografica=1250.
    for (const auto& [cTupla, righe] : attese) {
        const QList<TuplaXbrl> t = x.Tuple(QString::fromLatin1(cTupla));
        ASSERT_EQ(t.size(), righe.size()) << cTupla;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QStringList m = Membri(t[i]);
            for (const QString& a : righe[i])
                EXPECT_TRUE(m.contains(a)) << cTupla << ' ' << i << ": " << a.toStdString() << " in "
                                           << m.join(u' ').toStdString();
        }
    }
    // The final count 600 typed on the card is expected as the current-period total, the initial
    // 500 as the previous one.
    EXPECT_EQ(x.ValorePeriodo(QStringLiteral("TotaleConsistenzaFinaleNumeroAzioniEmesseSocietaCategorie"), true), "600");
    EXPECT_EQ(x.ValorePeriodo(QStringLiteral("TotaleConsistenzaFinaleNumeroAzioniEmesseSocietaCategorie"), false), "500");
    // The abridged lists stay out of the full instance.
    EXPECT_TRUE(x.Tuple(QStringLiteral("DebitiAreaGeograficaAbbreviato")).isEmpty());

    // Read back into another year: the same rows in the same tables.
    const QList<std::pair<const char*, const char*>> tabelle = {
        {"AreaDebiti", "AreaGeografica, Obbligazioni, DebitiBanche, DebitiFornitori, DebitiAltri, DebitiTotale, "
                       "ifnull(Abbreviato, 0)"},
        {"AreaCreditiCircolante", "AreaGeografica, CreditiClienti, CreditiTributari, CreditiAltri, CreditiTotale, "
                                  "ifnull(Abbreviato, 0)"},
        {"Azioni", "Descrizione, AzioniNumero, AzioniValore, ConsistenzaInizialeNumero, ConsistenzaFinaleNumero, "
                   "ConsistenzaInizialeValore, ConsistenzaFinaleValore"},
        {"Strumenti", "Denominazione, Numero, Caratteristiche, Patrimoniali, Partecipativi, Principali"},
        // A reserve's empty availability is stored by its card, left out by the import.
        {"VarieAltreRiserve", "Descrizione, NumeroScheda, Importo, ifnull(NumeroSchedaDisponibilita, 0), "
                              "ifnull(ImportoDisponibilita, 0), ifnull(OrigineNatura, ''), ifnull(PossibilitaUtilizzazioni, ''), "
                              "ifnull(QuotaDisponibile, 0), ifnull(CoperturaPerdite, 0), ifnull(AltreRagioni, 0)"},
    };
    // A fatal failure inside the import stops the test here, before the tables are compared
    // against partial data.
    ASSERT_NO_FATAL_FAILURE(ImportaNotaInDestinazione(x));
    for (const auto& [cTabella, cColonne] : tabelle) {
        const QStringList fonte = RigheTabella(QStringLiteral("dbEsercizio"), cTabella, cColonne);
        // A non-empty source keeps two empty tables from passing as equal.
        EXPECT_FALSE(fonte.isEmpty()) << cTabella;
        EXPECT_EQ(RigheTabella(dbDestinazione, cTabella, cColonne), fonte) << cTabella;
    }
}
