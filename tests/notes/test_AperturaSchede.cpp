// Opening the rows of the notes: the table from schedule number to form (fake forms record the
// parameters, the public variable and the globals they find, and leave a flag), the numbers
// without a form, the paragraph editor's variables, the marks stored when they change; and the
// count of the schedules' data behind the marks.
#include "supporto_note.h"

#include "core/mConfermaScheda.h"
#include "notes/AperturaSchede.h"
#include "shell/kxComandi.h"

#include <QWidget>

using namespace qv;
using namespace qvtest;

namespace {

// The parameters the schedule forms read, as "name=value:type" of those present.
QString ParametriPresenti()
{
    QStringList l;
    for (const char* c : {"Mastro", "Filtro", "Tipo", "TipoElenco", "TipoDifferenze", "Metodo"}) {
        const QString k = QString::fromLatin1(c);
        if (EsisteParametro(k)) {
            const QVariant v = LeggiParametro(k);
            l << k + u'=' + v.toString() + u':' + QString::fromLatin1(v.typeName());
        }
    }
    return l.join(u' ');
}

// The dynamic properties of the form, "name=value".
QString Variabili(const QObject* f)
{
    QStringList l;
    for (const QByteArray& n : f->dynamicPropertyNames())
        l << QString::fromLatin1(n) + u'=' + f->property(n.constData()).toString();
    l.sort();
    return l.join(u' ');
}

struct Apertura {
    QString cForm;
    QString cParametri;
    QString cVariabili;
    int nScheda = -1;
    bool lSemeDati = false;
};

class AperturaSchede : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        QStringList forms;
        for (const VoceApertura& v : TabellaAperturaSchede())
            forms << v.cForm;
        forms << QStringLiteral("frmSchedaTesto");
        forms.removeDuplicates();
        for (const QString& f : forms) {
            RegistraForm(f, [f](QWidget* owner) {
                auto* w = new QWidget(owner, Qt::Window);
                w->setObjectName(f);
                return w;
            });
            ripristini.Dopo([f] { RegistraForm(f, {}); });
        }
        ripristini.Sostituisci(ImpostaEsecutoreModale, [this](QWidget* f) {
            Apertura a;
            a.cForm = f->objectName();
            a.cParametri = ParametriPresenti();
            a.cVariabili = Variabili(f);
            a.nScheda = NumeroSchedaAperta();
            a.lSemeDati = SchedaConDati();
            aperture << a;
            if (lLasciaDati)
                SchedaConDati() = *lLasciaDati;
        });
    }
    void TearDown() override
    {
        NumeroSchedaAperta() = 0;
        SchedaConDati() = false;
        DittaNote::TearDown();
    }

    static RigaApertura Scheda(int n, const char* cTag = "Tag", bool lConferma = false)
    {
        RigaApertura r;
        r.nTipoTag = 3;
        r.nTipoFunzione = n;
        r.cDescrizione = QStringLiteral("  Prospetto  ");
        r.cTagTo = QString::fromLatin1(cTag);
        r.cOldCodiceCee = QStringLiteral("AT.B.III");
        r.lConferma = lConferma;
        return r;
    }

    std::optional<bool> Apri(const RigaApertura& r) { return ApriSchedaDettaglio(r, nullptr, QStringLiteral("Gestione Nota Integrativa")); }

    QList<Apertura> aperture;
    std::optional<bool> lLasciaDati;
};

} // namespace

TEST_F(AperturaSchede, EachScheduleOpensItsFormWithItsParametersAndVariable)
{
    struct Caso {
        int n;
        const char* cForm;
        const char* cParametri;
        const char* cVariabili;
    };
    const Caso casi[] = {
        {21, "frmSchedaCreditiFinanziarieDebiti", "Mastro=Finanziarie:QString", ""},
        {22, "frmSchedaCreditiFinanziarieDebiti", "Mastro=Crediti:QString", ""},
        {23, "frmSchedaCreditiFinanziarieDebiti", "Mastro=Debiti:QString", ""},
        {50, "frmSchedaImmobilizzazioni", "Mastro=AT.B.I:QString", ""},
        {51, "frmSchedaImmobilizzazioni", "Mastro=AT.B.II:QString", ""},
        {52, "frmSchedaImmobilizzazioni", "Mastro=AT.B.III:QString", ""},
        {53, "frmPartecipazioni", "Tipo=Tipo=0 OR Tipo=1 OR Tipo=2:QString", "cTagToPart=Tag"},
        {153, "frmPartecipazioni", "Tipo=Tipo=0 OR Tipo=1 OR Tipo=2:QString", "cTagToPart=Tag"},
        {54, "frmAreaCreditiImmobilizzati", "", ""},
        {154, "frmAreaCreditiImmobilizzatiAbb", "", ""},
        {55, "frmSchedaRetroImmobilizzati", "", "cRetroImmCodiceCee=AT.B.III"},
        {155, "frmSchedaRetroImmobilizzatiAbb", "", "cRetroImmAbbCodiceCee=AT.B.III"},
        {56, "frmSchedaValoreImmobilizzazioniFinanziarie", "Filtro=Ese:QString", ""},
        {156, "frmSchedaValoreImmobilizzazioniFinanziarie", "Filtro=Abb:QString", ""},
        {57, "frmAreaCreditiCircolante", "", ""},
        {157, "frmAreaCreditiCircolanteAbb", "", ""},
        {58, "frmSchedaRetroCircolante", "", "cRetroCircCodiceCee=AT.B.III"},
        {158, "frmSchedaRetroCircolanteAbb", "", "cRetroCircAbbCodiceCee=AT.B.III"},
        {59, "frmSchedaOneriCapitalizzati", "", "cOneriCodiceCee=AT.B.III"},
        {159, "frmSchedaOneriCapitalizzatiAbb", "", "cOneriAbbCodiceCee=AT.B.III"},
        {60, "frmSchedaPatrimonio", "", ""},
        {62, "frmSchedaOriginePatrimonio", "", ""},
        {64, "frmSchedaFondi", "Mastro=Fondo:QString", ""},
        {164, "frmSchedaFondi", "Mastro=FondoAbb:QString", ""},
        {65, "frmSchedaFondi", "Mastro=Tfr:QString", ""},
        {66, "frmAreaDebiti", "", ""},
        {166, "frmAreaDebitiAbb", "", ""},
        {67, "frmSchedaGaranzieReali", "Filtro=Ese:QString", "cGaranzieCodiceCee=AT.B.III"},
        {167, "frmSchedaGaranzieReali", "Filtro=Abb:QString", "cGaranzieCodiceCee=AT.B.III"},
        {68, "frmSchedaRetroDebiti", "", "cRetroDebCodiceCee=AT.B.III"},
        {168, "frmSchedaRetroDebitiAbb", "", "cRetroDebAbbCodiceCee=AT.B.III"},
        {69, "frmSoci", "", ""},
        {71, "frmSchedaGenerica", "TipoElenco=2:short", ""},
        {72, "frmSchedaGenerica", "TipoElenco=1:short", ""},
        {73, "frmSchedaProventiPartecipazione", "", "cProventiCodiceCee=AT.B.III"},
        {74, "frmSchedaInteressi", "", "cIntCodiceCee=AT.B.III"},
        {75, "frmSchedaRilevazioneImposte", "", "cRilevazioneCodiceCee=AT.B.III"},
        {76, "frmSchedaDifferenze", "TipoDifferenze=1:short", ""},
        {77, "frmSchedaDifferenze", "TipoDifferenze=2:short", ""},
        {78, "frmSchedaDifferenze", "TipoDifferenze=3:short", ""},
        {79, "frmSchedaInformativa", "", "cInfoCodiceCee=AT.B.III"},
        {91, "frmSchedaNumeroMedio", "", "cMedioCodiceCee=AT.B.III"},
        {92, "frmSchedaCompensiAmm", "", "cCompensiAmmCodiceCee=AT.B.III"},
        {93, "frmSchedaCompensiRev", "", "cCompensiRevCodiceCee=AT.B.III"},
        {94, "frmSchedaAzioni", "", ""},
        {95, "frmSchedaTitoli", "", "cTitoliCodiceCee=AT.B.III"},
        {96, "frmSchedaStrumenti", "", ""},
        {97, "frmSchedaSPCoordinamento", "", "cSPCoorCodiceCee=AT.B.III"},
        {98, "frmSchedaCECoordinamento", "", "cCECoorCodiceCee=AT.B.III"},
        {221, "frmSchedaVarieAltreRiserve", "", ""},
        {222, "frmSchedaVarieAltreRiserve", "", ""},
        {241, "frmLocazione", "Metodo=241:short", ""},
        {242, "frmLocazione", "Metodo=242:short", ""},
        {251, "frmRendiconto", "Metodo=251:short", ""},
        {252, "frmRendiconto", "Metodo=252:short", ""},
    };
    EXPECT_EQ(TabellaAperturaSchede().size(), qsizetype(std::size(casi)));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.n);
        ImpostaParametro(QString());
        aperture.clear();
        // The flag is seeded from the mark, and the form's flag becomes the new mark.
        lLasciaDati = true;
        EXPECT_EQ(Apri(Scheda(c.n, "Tag", false)), std::optional<bool>(true));
        ASSERT_EQ(aperture.size(), 1);
        EXPECT_EQ(aperture[0].cForm, c.cForm);
        EXPECT_EQ(aperture[0].cParametri, c.cParametri);
        EXPECT_EQ(aperture[0].cVariabili, c.cVariabili);
        EXPECT_EQ(aperture[0].nScheda, c.n);
        EXPECT_FALSE(aperture[0].lSemeDati);
    }
    EXPECT_EQ(messaggi.Quanti(), 0);
}

TEST_F(AperturaSchede, TipoIsAlwaysWrittenForTheParticipationsRegister)
{
    const struct {
        const char* cTag;
        const char* cTipo;
    } casi[] = {
        {"DettagliPartecipazioniImpreseControllatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto",
         "Tipo=0 OR Tipo=1"},
        {"DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto",
         "Tipo=0 OR Tipo=2"},
        {"DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaAbbreviatoProspetto",
         "Tipo=0 OR Tipo=2"},
        // Any other tag: never the filter an earlier opening left.
        {"AltraPartecipazione", "Tipo=0 OR Tipo=1 OR Tipo=2"},
    };
    for (const auto& c : casi) {
        ImpostaParametro(QStringLiteral("Tipo"), QStringLiteral("Tipo=0 OR Tipo=1"));
        aperture.clear();
        Apri(Scheda(53, c.cTag));
        ASSERT_EQ(aperture.size(), 1);
        EXPECT_EQ(aperture[0].cParametri, QStringLiteral("Tipo=") + c.cTipo + ":QString") << c.cTag;
        EXPECT_EQ(aperture[0].cVariabili, QStringLiteral("cTagToPart=") + c.cTag);
    }
}

TEST_F(AperturaSchede, NumbersWithoutAFormAnswerAndKeepOrRewriteTheMark)
{
    const QString cNonDisponibile = "Opzione non disponibile in questa versione!";
    const QString cDaBilancio = "Questa voce è del tipo \r\nValore di inizio anno\r\nVariazioni dell'anno\r\nValore di fine anno\r\n"
                                "I valori saranno prelevati dal Bilancio (se presenti) e saranno automaticamente inseriti nel file XBRL";
    const struct {
        int n;
        QString cMessaggio;
        int nStile;
        std::optional<bool> risultato; // from a confirmed row
    } casi[] = {
        {0, cNonDisponibile, 16, std::nullopt},
        {1, cDaBilancio, 64, std::nullopt},
        {101, cDaBilancio, 64, true},
        {61, cNonDisponibile, 16, true},
        {63, cNonDisponibile, 16, true},
        {165, cNonDisponibile, 16, true},
        {250, cNonDisponibile, 16, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.n);
        const int nPrima = messaggi.Quanti();
        SchedaConDati() = false;
        EXPECT_EQ(Apri(Scheda(c.n, "Tag", true)), c.risultato);
        EXPECT_EQ(NumeroSchedaAperta(), c.n);
        ASSERT_EQ(messaggi.Quanti(), nPrima + 1);
        EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, c.cMessaggio);
        EXPECT_EQ(messaggi.Mostrati().last().nStile, c.nStile);
        EXPECT_EQ(messaggi.Mostrati().last().cTitolo, "Gestione Nota Integrativa");
    }
    EXPECT_TRUE(aperture.isEmpty());
    // A form of the table not registered answers as a number without a form.
    RegistraForm(QStringLiteral("frmSoci"), {});
    EXPECT_EQ(Apri(Scheda(69, "Tag", true)), std::optional<bool>(true));
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, cNonDisponibile);
    EXPECT_TRUE(aperture.isEmpty());
    // Nothing was stored: no mark changed.
    EXPECT_TRUE(Conferme().isEmpty());
}

TEST_F(AperturaSchede, ParagraphRowsOpenTheEditorWithItsVariables)
{
    NumeroSchedaAperta() = 52;
    for (const int nTipo : {1, 2}) {
        aperture.clear();
        RigaApertura r;
        r.nTipoTag = nTipo;
        r.cDescrizione = QStringLiteral("   Immobilizzazioni (Introduzione) ");
        r.cTagTo = QStringLiteral("IntroduzioneImmobilizzazioni");
        r.lConferma = true;
        EXPECT_EQ(Apri(r), std::optional<bool>(true));
        ASSERT_EQ(aperture.size(), 1);
        EXPECT_EQ(aperture[0].cForm, "frmSchedaTesto");
        EXPECT_EQ(aperture[0].cVariabili, QStringLiteral("cCorCaption=") + (nTipo == 1 ? "Introduzione" : "Commento")
                                              + " cDesTesto=Immobilizzazioni (Introduzione) cTagToTesto=IntroduzioneImmobilizzazioni");
        EXPECT_TRUE(aperture[0].lSemeDati);
        // A paragraph leaves the schedule number alone.
        EXPECT_EQ(aperture[0].nScheda, 52);
    }
    // Captions and section rows open nothing and change nothing.
    for (const int nTipo : {0, 4}) {
        RigaApertura r;
        r.nTipoTag = nTipo;
        SchedaConDati() = true;
        EXPECT_EQ(Apri(r), std::nullopt);
    }
    EXPECT_EQ(aperture.size(), 1);
    EXPECT_EQ(NumeroSchedaAperta(), 52);
    EXPECT_TRUE(SchedaConDati());
}

TEST_F(AperturaSchede, AMarkIsStoredWhenItChangesAndOnlyThen)
{
    // The form leaves the flag as seeded: nothing is written, so a mark another form stored
    // meanwhile survives.
    ScriviConfermaNI(QStringLiteral("SchedaA"), true);
    lLasciaDati.reset();
    EXPECT_EQ(Apri(Scheda(60, "SchedaA", false)), std::optional<bool>(false));
    EXPECT_EQ(Conferme(), QStringList({"SchedaA=1"}));
    // A changed mark is stored at once, the row added when missing.
    lLasciaDati = true;
    EXPECT_EQ(Apri(Scheda(62, "SchedaB", false)), std::optional<bool>(true));
    lLasciaDati = false;
    EXPECT_EQ(Apri(Scheda(60, "SchedaA", true)), std::optional<bool>(false));
    EXPECT_EQ(Conferme(), QStringList({"SchedaA=0", "SchedaB=1"}));
}

TEST_F(AperturaSchede, CountQueryTakesTheEquityPairsTogether)
{
    // (schedule, current, previous, text) rows, then the answer for each number.
    Esegui("INSERT INTO NIUfficiale (NumeroScheda, Importo, ImportoPrec, Stringa) VALUES "
           "(61, 10000, 0, NULL), (63, 0, 0, 'testo'), (50, 0, 0, NULL), (50, 0, 0, ''), (51, 0, 20000, NULL), (70, NULL, NULL, NULL)");
    const struct {
        int n;
        bool lDati;
    } casi[] = {{60, true}, {61, true}, {62, true}, {63, true}, {50, false}, {51, true}, {70, false}, {0, false}};
    for (const auto& c : casi) {
        EXPECT_EQ(SchedaHaDati(c.n), c.lDati) << c.n;
        NumeroSchedaAperta() = c.n;
        SchedaConDati() = !c.lDati;
        VerificaDatiScheda();
        EXPECT_EQ(SchedaConDati(), c.lDati) << c.n;
    }
    Esegui("DELETE FROM NIUfficiale WHERE NumeroScheda = 61");
    EXPECT_FALSE(SchedaHaDati(61));
    EXPECT_TRUE(SchedaHaDati(62));

    // The stored mark of a tag: added once, then updated in place; SchedaConDati untouched.
    SchedaConDati() = false;
    AggiornaConfermaScheda(62, QStringLiteral("OriginePatrimonio"));
    Esegui("DELETE FROM NIUfficiale WHERE NumeroScheda = 63");
    AggiornaConfermaScheda(51, QStringLiteral("Immobilizzazioni"));
    AggiornaConfermaScheda(62, QStringLiteral("OriginePatrimonio"));
    EXPECT_EQ(Conferme(), QStringList({"Immobilizzazioni=1", "OriginePatrimonio=0"}));
    EXPECT_FALSE(SchedaConDati());
}

TEST_F(AperturaSchede, AMissingParameterReadsAsEmpty)
{
    ImpostaParametro(QString());
    EXPECT_EQ(ParametroOVuoto(QStringLiteral("Mastro")), QVariant(QString()));
    ImpostaParametro(QStringLiteral("Mastro"), QStringLiteral("Tfr"));
    EXPECT_EQ(ParametroOVuoto(QStringLiteral("mastro")).toString(), "Tfr");
}
