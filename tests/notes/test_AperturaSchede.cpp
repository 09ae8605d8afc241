// Opening the rows of the notes: every schedule number through the host of its family (fake
// hosts record the member and the arguments they receive and answer whether it holds data),
// the numbers no host can open yet, a new member added as one definition and one line, the
// members reached by command keys, the paragraph editor's variables, the marks stored when
// they change; and the count of the schedules' data behind the marks.
#include "supporto_note.h"

#include "core/mConfermaScheda.h"
#include "notes/AperturaSchede.h"
#include "notes/CatalogoNote.h"
#include "notes/schedules/RegistraSchede.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"

#include <QWidget>

using namespace qv;
using namespace qvtest;

namespace {

// Parameters as "name=value:type".
QString Testo(const QList<ParametroApertura>& p)
{
    QStringList l;
    for (const ParametroApertura& a : p)
        l << a.cNome + u'=' + a.vValore.toString() + u':' + QString::fromLatin1(a.vValore.typeName());
    return l.join(u' ');
}

// The properties of the editor's form, "name=value".
QString Variabili(const QObject* f)
{
    QStringList l;
    for (const QByteArray& n : f->dynamicPropertyNames())
        l << QString::fromLatin1(n) + u'=' + f->property(n.constData()).toString();
    l.sort();
    return l.join(u' ');
}

struct Apertura {
    FamigliaScheda famiglia;
    QString cMembro;
    QString cForm;
    QString cParametri;
    QString cValore;
    int nScheda = -1;
    bool lConDati = false;
};

class AperturaSchede : public DittaNote {
protected:
    void SetUp() override
    {
        DittaNote::SetUp();
        // Every family opens its members and answers with lRisposta, or else with the row's mark.
        for (FamigliaScheda f : Famiglie())
            RegistraHostFamiglia(f, {[this, f](const AperturaMembro& a, QWidget*) -> std::optional<bool> {
                                         aperture << Apertura{f, a.membro->cNome, a.membro->cForm, Testo(a.aParametri),
                                                              a.cValoreRiga, a.nScheda, a.lConDati};
                                         return lRisposta.value_or(a.lConDati);
                                     },
                                     {}});
        RegistraForm(QStringLiteral("frmSchedaTesto"), [](QWidget* owner) {
            auto* w = new QWidget(owner, Qt::Window);
            w->setObjectName(QStringLiteral("frmSchedaTesto"));
            return w;
        });
        ImpostaEsecutoreModale([this](QWidget* f) {
            aperture << Apertura{FamigliaScheda::PaginaValori, QString(), f->objectName(), QString(), Variabili(f),
                                 NumeroSchedaAperta(), SchedaConDati()};
            if (lRisposta)
                SchedaConDati() = *lRisposta;
        });
    }
    void TearDown() override
    {
        ImpostaEsecutoreModale({});
        RegistraForm(QStringLiteral("frmSchedaTesto"), {});
        RegistraSchede();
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
    std::optional<bool> lRisposta;
};

} // namespace

TEST_F(AperturaSchede, EveryNumberReachesTheHostOfItsFamilyWithItsMemberAndArguments)
{
    lRisposta = true;
    for (const VoceApertura& v : TabellaAperturaSchede()) {
        SCOPED_TRACE(v.nScheda);
        aperture.clear();
        // The host gets the row's mark and its answer becomes the new mark.
        EXPECT_EQ(Apri(Scheda(v.nScheda, "Tag", false)), std::optional<bool>(true));
        ASSERT_EQ(aperture.size(), 1);
        const Apertura& a = aperture[0];
        const MembroScheda* m = MembroDiNome(v.cMembro);
        EXPECT_EQ(a.famiglia, v.famiglia);
        EXPECT_EQ(a.cMembro, v.cMembro);
        EXPECT_EQ(a.cParametri, Testo(v.aParametri + m->ParametriDelTag(QStringLiteral("Tag"))));
        EXPECT_EQ(a.cValore, m->valore == ValoreRiga::CodiceCee ? "AT.B.III" : m->valore == ValoreRiga::Tag ? "Tag" : "");
        EXPECT_EQ(a.nScheda, v.nScheda);
        EXPECT_FALSE(a.lConDati);
        EXPECT_EQ(NumeroSchedaAperta(), v.nScheda);
    }
    EXPECT_EQ(messaggi.Quanti(), 0);

    // The arguments as the members read them: texts and small integers, the row's CEE code or tag.
    const struct {
        int n;
        const char* cForm;
        const char* cParametri;
        const char* cValore;
    } casi[] = {
        {22, "frmSchedaCreditiFinanziarieDebiti", "Mastro=Crediti:QString", ""},
        {55, "frmSchedaRetroImmobilizzati", "", "AT.B.III"},
        {72, "frmSchedaGenerica", "TipoElenco=1:short", ""},
        {153, "frmPartecipazioni", "Tipo=Tipo=0 OR Tipo=1 OR Tipo=2:QString", "Tag"},
        {167, "frmSchedaGaranzieReali", "Filtro=Abb:QString", "AT.B.III"},
        {242, "frmLocazione", "Metodo=242:short", ""},
    };
    for (const auto& c : casi) {
        aperture.clear();
        Apri(Scheda(c.n));
        ASSERT_EQ(aperture.size(), 1);
        EXPECT_EQ(aperture[0].cForm, c.cForm) << c.n;
        EXPECT_EQ(aperture[0].cParametri, c.cParametri) << c.n;
        EXPECT_EQ(aperture[0].cValore, c.cValore) << c.n;
    }
}

TEST_F(AperturaSchede, TipoIsAlwaysGivenToTheParticipationsRegister)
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
        // Any other tag: every holding, never the filter an earlier opening left.
        {"AltraPartecipazione", "Tipo=0 OR Tipo=1 OR Tipo=2"},
    };
    for (const auto& c : casi) {
        ImpostaParametro(QStringLiteral("Tipo"), QStringLiteral("Tipo=0 OR Tipo=1"));
        aperture.clear();
        Apri(Scheda(53, c.cTag));
        ASSERT_EQ(aperture.size(), 1);
        EXPECT_EQ(aperture[0].cParametri, QStringLiteral("Tipo=") + c.cTipo + ":QString") << c.cTag;
        EXPECT_EQ(aperture[0].cValore, QString::fromLatin1(c.cTag));
    }
}

TEST_F(AperturaSchede, NumbersNoHostCanOpenAnswerAndKeepOrRewriteTheMark)
{
    // The hosts of the program as registered: these numbers belong to families not built yet.
    RegistraSchede();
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
    // A host that cannot open one member answers the same.
    RegistraHostFamiglia(FamigliaScheda::Elenco, {[](const AperturaMembro&, QWidget*) { return std::optional<bool>(); }, {}});
    EXPECT_EQ(Apri(Scheda(69, "Tag", true)), std::optional<bool>(true));
    EXPECT_EQ(messaggi.Mostrati().last().cMessaggio, cNonDisponibile);
    // Nothing was stored: no mark changed.
    EXPECT_TRUE(Conferme().isEmpty());
}

TEST_F(AperturaSchede, ANewMemberIsOneDefinitionAndOneLine)
{
    MembroScheda m;
    m.cNome = QStringLiteral("ProvaRegistro");
    m.famiglia = FamigliaScheda::Elenco;
    m.cForm = QStringLiteral("frmProvaRegistro");
    m.valore = ValoreRiga::Tag;
    AggiungiMembroScheda(m);
    AggiungiVoceApertura({300, FamigliaScheda::Elenco, m.cNome, {{QStringLiteral("Mastro"), QStringLiteral("Prova")}}});

    lRisposta = true;
    EXPECT_EQ(Apri(Scheda(300, "TagProva", false)), std::optional<bool>(true));
    ASSERT_EQ(aperture.size(), 1);
    EXPECT_EQ(aperture[0].famiglia, FamigliaScheda::Elenco);
    EXPECT_EQ(aperture[0].cMembro, "ProvaRegistro");
    EXPECT_EQ(aperture[0].cParametri, "Mastro=Prova:QString");
    EXPECT_EQ(aperture[0].cValore, "TagProva");
    EXPECT_EQ(Conferme(), QStringList({"TagProva=1"}));

    RimuoviVoceApertura(300);
    RimuoviMembroScheda(m.cNome);
    EXPECT_EQ(VoceAperturaScheda(300), nullptr);
    EXPECT_EQ(MembroDiNome(m.cNome), nullptr);
}

TEST_F(AperturaSchede, CommandKeysReachTheMembersByTheirWindowNames)
{
    // Every member is opened by a line of the table or by a command key under its window's name.
    for (const MembroScheda& m : MembriSchede()) {
        bool lComando = false;
        for (const VoceComando& c : TabellaComandi())
            lComando = lComando || c.cDestinazione == m.cForm;
        EXPECT_TRUE(lComando || !VociDelForm(m.cForm).isEmpty()) << m.cNome.toStdString();
    }

    // Until a family creates windows its members' names are not available to the dispatcher.
    RegistraSchede();
    RegistraHostFamiglia(FamigliaScheda::Elenco, {});
    EXPECT_FALSE(OpzioneDisponibile(QStringLiteral("VenditeArea")));
    // A family host that creates windows: the key finds the member of its window whose
    // line's parameters the dispatcher set, and the window keeps the member's name.
    QList<std::pair<QString, QString>> create;
    RegistraHostFamiglia(FamigliaScheda::Elenco,
                         {{}, [&](const AperturaMembro& a, QWidget* owner) -> QWidget* {
                              create.append({a.membro->cNome, Testo(a.aParametri)});
                              return new QWidget(owner, Qt::Window);
                          }});
    for (const char* c : {"VenditeArea", "Soci", "AreaDebiti", "BeniInLeasing"})
        EXPECT_TRUE(OpzioneDisponibile(QString::fromLatin1(c))) << c;
    // The template-line grids create their windows already.
    EXPECT_TRUE(OpzioneDisponibile(QStringLiteral("LocazionePatrimonio")));
    EseguiOpzione(QStringLiteral("VenditeArea"));
    EseguiOpzione(QStringLiteral("Soci"));
    ASSERT_EQ(create.size(), 2);
    EXPECT_EQ(create[0], std::make_pair(QStringLiteral("Vendite"), QStringLiteral("TipoElenco=1:short")));
    EXPECT_EQ(create[1], std::make_pair(QStringLiteral("Soci"), QString()));
    QWidget* w = FormCaricato(QStringLiteral("frmSchedaGenerica"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "frmSchedaGenerica");
    for (const char* c : {"frmSchedaGenerica", "frmSoci"})
        delete FormCaricato(QString::fromLatin1(c));
    // The program's own host of the list schedules creates their windows.
    RegistraSchede();
    EXPECT_TRUE(OpzioneDisponibile(QStringLiteral("Soci")));
    EXPECT_EQ(messaggi.Quanti(), 0);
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
        EXPECT_EQ(aperture[0].cValore, QStringLiteral("cCorCaption=") + (nTipo == 1 ? "Introduzione" : "Commento")
                                              + " cDesTesto=Immobilizzazioni (Introduzione) cTagToTesto=IntroduzioneImmobilizzazioni");
        EXPECT_TRUE(aperture[0].lConDati);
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

TEST_F(AperturaSchede, ATitleOfTheTaxonomyOffersNoText)
{
    // Paragraph rows on abstract elements open no editor and keep their mark; nothing is stored.
    for (const char* cTag : {"NotaIntegrativaImmobilizzazioni", "itcc-ci:Attivo"}) {
        for (const int nTipo : {1, 2}) {
            SCOPED_TRACE(cTag);
            RigaApertura r;
            r.nTipoTag = nTipo;
            r.cTagTo = QString::fromLatin1(cTag);
            const int nPrima = messaggi.Quanti();
            EXPECT_EQ(Apri(r), std::nullopt);
            ASSERT_EQ(messaggi.Quanti(), nPrima + 1);
            EXPECT_EQ(messaggi.Mostrati().last().cMessaggio,
                      "Questa voce è un titolo della tassonomia XBRL e non può contenere un testo.");
        }
    }
    EXPECT_TRUE(aperture.isEmpty());
    EXPECT_TRUE(Conferme().isEmpty());
}

TEST_F(AperturaSchede, AMarkIsStoredWhenItChangesAndOnlyThen)
{
    // The schedule answers the mark it was given: nothing is written, so a mark another form
    // stored meanwhile survives.
    ScriviConfermaNI(QStringLiteral("SchedaA"), true);
    lRisposta.reset();
    EXPECT_EQ(Apri(Scheda(60, "SchedaA", false)), std::optional<bool>(false));
    EXPECT_EQ(Conferme(), QStringList({"SchedaA=1"}));
    // A changed mark is stored at once, the row added when missing.
    lRisposta = true;
    EXPECT_EQ(Apri(Scheda(62, "SchedaB", false)), std::optional<bool>(true));
    lRisposta = false;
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

TEST_F(AperturaSchede, EveryTableListedFromTheShippedCatalogueOpensItsMember)
{
    // Tables no schedule serves (the 2016 reform's, and the abridged fixed-asset movements the
    // full tables' rows serve) are not listed, in either layout.
    const QStringList nonElencate = {
        "AnalisiMovimentiImmobilizzazioniAbbreviatoProspetto",
        "AnalisiVariazioniImmobilizzazioniMaterialiDestinateAllaVenditaProspetto",
        "AnalisiVariazioniRiservaOperazioniCoperturaFlussiFinanziariAttesiProspetto",
        "ImportoNaturaSingoliElementiRicavoEntitaIncidenzaEccezionaliProspetto",
        "ImportoNaturaSingoliElementiCostoEntitaIncidenzaEccezionaliProspetto",
        "ImportoComplessivoImpegniGaranziePassivitaPotenzialiNonRisultantiDalloStatoPatrimonialeProspetto",
        "NomeSedeLegaleImpreseRedigonoBilancioConsolidatoInsiemePiuGrandepiuPiccoloImpreseSiFaParteQuantoImpresaControllataProspetto"};
    for (const bool lAbbreviato : {false, true}) {
        SCOPED_TRACE(lAbbreviato);
        QStringList forms;
        int nSchede = 0;
        for (const RigaNota& r : RigheNotaIntegrativa(lAbbreviato)) {
            EXPECT_FALSE(nonElencate.contains(r.cTagTo)) << r.cTagTo.toStdString();
            if (AzioneRiga(r) != AzioneNota::Scheda)
                continue;
            ++nSchede;
            RigaApertura a = Scheda(r.nTipoFunzione, r.cTagTo.toLatin1().constData());
            a.cOldCodiceCee = r.cOldCodiceCee;
            a.lAbbreviato = lAbbreviato;
            aperture.clear();
            Apri(a);
            ASSERT_EQ(aperture.size(), 1) << r.cTagTo.toStdString();
            forms << aperture[0].cForm;
        }
        EXPECT_GT(nSchede, 40);
        // The geographical areas open the abridged lists for an abridged company.
        for (const char* f : {"frmAreaCreditiImmobilizzati", "frmAreaCreditiCircolante", "frmAreaDebiti"})
            EXPECT_TRUE(forms.contains(QLatin1String(f) + (lAbbreviato ? QLatin1String("Abb") : QLatin1String()))) << f;
    }
    EXPECT_EQ(messaggi.Testi(), QStringList());
}
