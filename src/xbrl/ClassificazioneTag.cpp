#include "xbrl/ClassificazioneTag.h"

#include "xbrl/CaricamentoTag.h"

#include <initializer_list>
#include <utility>

namespace qv {

namespace {

using Coppie = std::initializer_list<std::pair<const char*, const char*>>;

// The row being classified: T and F in lower case, the code C, the schedule number N and the
// kind K.
struct Regole {
    QString T, F, cCoda;
    QString C;
    int N = 0;
    int K = 0;

    bool Th(const char* x) const { return T.contains(QLatin1String(x)); }
    bool Fh(const char* x) const { return F.contains(QLatin1String(x)); }
    bool TFh(const char* x) const { return Th(x) || Fh(x); }
    bool Ti(const char* x) const { return T == QLatin1String(x); }
    bool Fi(const char* x) const { return F == QLatin1String(x); }
    bool Vuoto() const { return C.isEmpty(); }
    void A(const char* c) { C = QLatin1String(c); }
    // For each fragment that T has, in order, C becomes its code (the last one found wins).
    void SuT(Coppie coppie)
    {
        for (const auto& [x, c] : coppie)
            if (Th(x))
                A(c);
    }

    void StatoPatrimoniale();
    void ContiOrdine();
    void ContoEconomico();
    void NIAttivo();
    void NIPassivo();
    void NIContoEconomico();
    void NIAltro();
    void NIFine();
    void Rendiconto();
};

// Payables by kind, as both the balance sheet and the notes test them.
void Debiti(Regole& r)
{
    if (r.Th("debiti"))
        r.A("PA.D");
    if (r.Th("obbligazioniconvertibili"))
        r.A("PA.D.02");
    if (r.Th("obbligazioni") && r.C != QLatin1String("PA.D.02"))
        r.A("PA.D.01");
    r.SuT({{"socifinanziamenti", "PA.D.03"}, {"banche", "PA.D.04"}, {"altrifinanziatori", "PA.D.05"},
           {"acconti", "PA.D.06"}, {"fornitori", "PA.D.07"}, {"titolicredito", "PA.D.08"}, {"controllate", "PA.D.09"},
           {"collegate", "PA.D.10"}, {"controllanti", "PA.D.11"}, {"tributari", "PA.D.12"}, {"previdenza", "PA.D.13"},
           {"altridebiti", "PA.D.14"}});
}

void Regole::StatoPatrimoniale()
{
    // Receivables for capital not paid, non-fixed investments.
    if (Th("noncostituiscono") || Fh("noncostituiscono")) {
        A("AT.C.III");
        for (const auto& [x, s] : Coppie{{"controllate", ".1"}, {"collegate", ".2"}, {"controllanti", ".3"},
                                         {"altrepartecipazioni", ".4"}, {"azioniproprie", ".5"}, {"altrititoli", ".6"}})
            if (Th(x))
                C += QLatin1String(s);
    }
    if (Th("dovuti")) {
        A("AT.A");
        if (Th("richiamata"))
            C += QLatin1String(".I");
        if (Th("richiamare"))
            C += QLatin1String(".II");
    }
    if (!Vuoto())
        return;

    // Intangible and tangible fixed assets.
    if (Ti("totaleimmobilizzazioni") || Ti("immobilizzazioni"))
        A("AT.B");
    if (Ti("totaleimmobilizzazioniimmateriali") || Ti("immobilizzazioniimmateriali"))
        A("AT.B.I");
    SuT({{"costiimpiantoampliamento", "AT.B.I.1"}, {"costiricercasviluppopubblicita", "AT.B.I.2"}, {"costisviluppo", "AT.B.I.2"},
         {"dirittiutilizzazioneopereingegno", "AT.B.I.3"}, {"marchidirittisimili", "AT.B.I.4"}, {"avviamento", "AT.B.I.5"}});
    if (Th("immobilizzazioniimmateriali")) {
        SuT({{"corsoacconti", "AT.B.I.6"}, {"altreimmobilizzazioni", "AT.B.I.7"}});
        if (Vuoto() && Th("totaleimmobilizzazioniimmat"))
            A("AT.B.I");
    }
    if (Ti("totaleimmobilizzazionimateriali") || Ti("immobilizzazionimateriali"))
        A("AT.B.II");
    SuT({{"terreni", "AT.B.II.1"}, {"impianti", "AT.B.II.2"}, {"attrezzature", "AT.B.II.3"}});
    if (Th("immobilizzazionimateriali")) {
        SuT({{"altr", "AT.B.II.4"}, {"corsoacconti", "AT.B.II.5"}});
        if (Vuoto() && Th("totale"))
            A("AT.B.II");
    }
    if (!Vuoto())
        return;

    // Financial fixed assets.
    if (Ti("totaleimmobilizzazionifinanziarie") || Ti("immobilizzazionifinanziarie"))
        A("AT.B.III");
    if (Ti("immobilizzazionifinanziariepartecipazioni"))
        A("AT.B.III.1");
    if (Th("immobilizzazionifinanziariepartecipazionitotalepartecipazioni"))
        A("AT.B.III.1");
    if (Th("totalevariazionipartecipazioni") || Th("immobilizzazionifinanziariepartecipazioni"))
        SuT({{"controllate", "AT.B.III.1.a"}, {"collegate", "AT.B.III.1.b"}, {"controllanti", "AT.B.III.1.c"},
             {"altreimprese", "AT.B.III.1.d"}});
    if (Fh("partecipazionialtreimprese") && (Fh("valorefineesercizio") || Fh("movimenti") || Fh("variazioniesercizio")))
        A("AT.B.III.1.d");
    if (Th("immobilizzazionifinanziariepartecipazionitotalepartecipazioni"))
        A("AT.B.III.1");
    if ((Fh("variazionicreditiimmobilizzati") || Fh("immobilizzazionifinanziariecrediti")) && Th("crediti"))
        SuT({{"controllate", "AT.B.III.2.a"}, {"collegate", "AT.B.III.2.b"}, {"controllanti", "AT.B.III.2.c"},
             {"versoaltri", "AT.B.III.2.d"}});
    if (Ti("analisivariazioniscadenzaimmobilizzazionifinanziariecreditiprospetto") || Ti("immobilizzazionifinanziariecrediti")
        || Ti("immobilizzazionifinanziariecredititotalecrediti") || Ti("totalecreditiimmobilizzativariazioniesercizio"))
        A("AT.B.III.2");
    if (Ti("immobilizzazionifinanziariealtrititoli"))
        A("AT.B.III.3");
    if (Th("immobilizzazionifinanziarieazioniproprie"))
        A("AT.B.III.4");
    if (!Vuoto())
        return;

    // Investee groups, current assets, prepayments, equity, provisions, payables, accruals.
    if (Fh("impresacontrollata"))
        A("ImpresaControllata");
    if (Fh("impresacollegata"))
        A("ImpresaCollegata");
    if (Th("totalepartecipazioniimpresecontrollate"))
        A("ImpresaControllata");
    if (Th("totalepartecipazioniimpresecollegate"))
        A("ImpresaCollegata");
    if (Ti("totaleattivocircolante") || Ti("attivocircolante"))
        A("AT.C");
    if (Ti("totalerimanenze") || Ti("rimanenze"))
        A("AT.C.I");
    if (Th("rimanenze"))
        SuT({{"materieprime", "AT.C.I.1"}, {"prodotticorsolavorazione", "AT.C.I.2"}, {"corsoordinazione", "AT.C.I.3"},
             {"prodottifiniti", "AT.C.I.4"}, {"acconti", "AT.C.I.5"}});
    if (Th("variazioneesercizio"))
        SuT({{"totalerimanenze", "AT.C.I"}, {"materieprime", "AT.C.I.1"}, {"prodotticorsolavorazione", "AT.C.I.2"},
             {"corsoordinazione", "AT.C.I.3"}, {"prodottifiniti", "AT.C.I.4"}, {"accontiversati", "AT.C.I.5"}});
    if (Ti("analisivariazionirimanenzeprospetto"))
        A("AT.C.I");
    if (Ti("totalecrediti") || Ti("crediti"))
        A("AT.C.II");
    if (Th("attivocircolante") || Fh("crediti"))
        SuT({{"clienti", "AT.C.II.1"}, {"controllate", "AT.C.II.2"}, {"collegate", "AT.C.II.3"}, {"controllanti", "AT.C.II.4"},
             {"tributari", "AT.C.II.4bis"}, {"imposte", "AT.C.II.4ter"}, {"versoaltri", "AT.C.II.5"}});
    if (Ti("analisivariazioniscadenzacreditiiscrittiattivocircolanteprospetto"))
        A("AT.C.II");
    if (Th("disponibilitaliquide")) {
        A("AT.C.IV");
        SuT({{"depositibancaripostali", "AT.C.IV.1"}, {"assegni", "AT.C.IV.2"}, {"danaro", "AT.C.IV.3"}});
    }
    if (Th("variazioneesercizio"))
        SuT({{"depositibancaripostali", "AT.C.IV.1"}, {"assegni", "AT.C.IV.2"}, {"denaroaltrivaloricassa", "AT.C.IV.3"}});
    if (Th("attivorateirisconti")) {
        A("AT.D");
        SuT({{"disaggio", "AT.D.I"}, {"rateiriscontiattivi", "AT.D.II"}});
    }
    if (Th("variazioneesercizio"))
        SuT({{"totalerateiriscontiattivi", "AT.D"}, {"disaggio", "AT.D.I"}});
    if (Ti("analisivariazionirateiriscontiattiviprospetto"))
        A("AT.D");
    if (Fh("patrimonionetto")) {
        SuT({{"capitale", "PA.A.I"}, {"riservasoprapprezzoazioni", "PA.A.II"}, {"riserverivalutazione", "PA.A.III"},
             {"riservalegale", "PA.A.IV"}, {"riservestatutarie", "PA.A.V"}, {"azioniproprieportafoglio", "PA.A.VI"}});
        if (Th("distintamente")) {
            A("PA.A.VII");
            SuT({{"facoltativa", "PA.A.VII.a"}, {"acquistoazioniproprie", "PA.A.VII.b"}, {"2423", "PA.A.VII.c"},
                 {"societacontrollante", "PA.A.VII.d"}, {"nondistribuibile", "PA.A.VII.e"},
                 {"contoaumentocapitale", "PA.A.VII.f"}, {"futuroaumentocapitale", "PA.A.VII.g"},
                 {"versamenticontocapi", "PA.A.VII.h"}, {"versamenticoperturaperdite", "PA.A.VII.i"},
                 {"riduzionecapitalesociale", "PA.A.VII.j"}, {"avanzofusione", "PA.A.VII.k"}, {"utilicambi", "PA.A.VII.l"},
                 {"variealtreriserve", "PA.A.VII.m"}});
        }
        SuT({{"portatinuovo", "PA.A.VIII"}, {"utileperdita", "PA.A.XX"}});
    }
    if (Fh("fondirischi")) {
        A("PA.B");
        SuT({{"quiescenza", "PA.B.1"}, {"imposte", "PA.B.2"}, {"altri", "PA.B.3"}});
    }
    if (Fh("debiti"))
        Debiti(*this);
    if (Th("passivorateirisconti")) {
        A("PA.E");
        SuT({{"aggio", "PA.E.I"}, {"rateiriscontipassivi", "PA.E.II"}});
    }

    // Abridged balance sheet.
    if (cCoda.contains(QLatin1String("spabb"))) {
        if (Fi("immobilizzazioniimmateriali"))
            A("AT.B.I");
        if (Fi("immobilizzazionimateriali"))
            A("AT.B.II");
        if (Ti("immobilizzazionifinanziariealtreimmobilizzazionifinanziarie"))
            A("AT.B.III.1");
        if (Fi("immobilizzazionifinanziariecrediti"))
            A("AT.B.III.2");
        if (Ti("crediti") || Fi("crediti"))
            A("AT.C.II");
        if (Ti("fondirischioneri"))
            A("PA.B");
        if (Ti("trattamentofinerapportolavorosubordinato"))
            A("PA.C");
    }
}

void Regole::ContiOrdine()
{
    SuT({{"rischiassunti", "OR.5"}, {"impegniassunti", "OR.6"}, {"beniterzi", "OR.7"}, {"altriconti", "OR.8"}});
    for (const auto& [x, s] : Coppie{{"fideiussioni", ".1"}, {"avalli", ".2"}, {"garanziepersonali", ".3"},
                                     {"garanziereali", ".4"}, {"altririschi", ".5"}, {"collegate", ".3"}})
        if (Th(x))
            C += QLatin1String(s);
    if (Th("controllatecontrollanti")) {
        C += QLatin1String(".5");
    } else {
        if (Th("controllate"))
            C += QLatin1String(".2");
        if (Th("controllanti"))
            C += QLatin1String(".4");
    }
    if (Th("altreimprese"))
        C += QLatin1String(".6");
    if (Vuoto())
        A("OR");
}

void Regole::ContoEconomico()
{
    for (const auto& [x, c] : Coppie{{"valoreproduzione", "EC.A"}, {"costiproduzione", "EC.B"},
                                     {"proventionerifinanziari", "EC.C"}, {"rettifichevaloreattivitafinanziarie", "EC.D"},
                                     {"proventioneristraordinari", "EC.E"}, {"imposteredditoesercizio", "EC.E.22"}})
        if (Fh(x))
            A(c);
}

void Regole::NIAttivo()
{
    if (TFh("locazionefinanziaria"))
        A("Locazione");
    if (TFh("leasing"))
        A("Locazione");
    if (TFh("locatario"))
        A(TFh("risultato") ? "LocazioneRisultato" : "LocazionePatrimonio");
    if (!Vuoto())
        return;
    SuT({{"dovutirichiamati", "AT.A.II"}, {"dovutinonrichiamati", "AT.A.I"}});
    if (Th("analisimovimentiimmobilizzazioni"))
        SuT({{"immateriali", "AT.B.I"}, {"immobilizzazionimateriali", "AT.B.II"}, {"partecipazioni", "AT.B.III.1"}});
    // The financial fixed assets' table of the later layouts is named after its holdings.
    if (Th("analisimovimentipartecipazioni"))
        A("AT.B.III.1");
    if (Th("variazioniesercizio"))
        SuT({{"partecipazioninonimmobilizzateimpresecontrollate", "AT.C.III.1"},
             {"partecipazioninonimmobilizzateimpresecollegate", "AT.C.III.2"},
             {"partecipazioninonimmobilizzateimpresecontrollanti", "AT.C.III.3"},
             {"altrepartecipazioninonimmobilizzate", "AT.C.III.4"}, {"azioniproprienonimmobilizzate", "AT.C.III.5"},
             {"altrititolinonimmobilizzati", "AT.C.III.6"}});
    SuT({{"valoriiscrittiattivo", "OneriCapitalizzati"}, {"analisioneri", "OneriCapitalizzati"}});
    if (TFh("areageografica")) {
        A("Area");
        if (Fh("creditiiscrittiattivocircolantearea"))
            A("AreaCreditiCircolanti");
        if (Fh("creditiimmobilizzatiarea"))
            A("AreaCreditiImmobilizzati");
    }
    if (Fh("retrocessione")) {
        A("Retro");
        if (Fh("creditiimmobilizzati"))
            A("RetroImmobilizzati");
        if (Fh("creditiiscritti"))
            A("RetroCircolante");
    }
    if (TFh("analisivalore") || Th("dettaglioimmobilizzazioni"))
        A("ValueImmobilizzazioni");
    if (Th("valoreimmobilizzazionifinanziarie"))
        A("ValueImmobilizzazioni");
    if (!Th("dettaglioimmobilizzazioni") && (Th("dettagliovalore") || Fh("dettaglio"))) {
        if (Th("partecipazioni"))
            SuT({{"controllanti", "FV1"}, {"altre", "FV2"}});
        if (Th("crediti"))
            SuT({{"controllate", "FV3"}, {"collegate", "FV4"}, {"controllanti", "FV5"}, {"altri", "FV6"}});
        if (Th("altrititoli"))
            A("FV7");
    }
    if (Th("interposta") && Th("dettagli"))
        N = 53;
    if (Th("valoreinizioesercizio") || Th("variazioniesercizioaltrevariazioni") || Th("valorefineesercizio"))
        SuT({{"totalepartecipazioni", "AT.B.III.1"}, {"partecipazioniimpresecontrollate", "AT.B.III.1.a"},
             {"partecipazioniimpresecollegate", "AT.B.III.1.b"}, {"partecipazioniimpresecontrollanti", "AT.B.III.1.c"},
             {"partecipazionialtreimprese", "AT.B.III.1.d"}, {"altrititoli", "AT.B.III.3"}, {"azioniproprie", "AT.B.III.4"},
             {"rateiattivi", "AT.D.II"}, {"disaggio", "AT.D.I"}, {"altririscontiattivi", "AT.D.III"}});
    if (!Vuoto())
        return;
    if (Th("rivalutazioni") || Th("costo") || Th("svalutazioni") || Th("variazioniesercizio"))
        SuT({{"totalepartecipazioni", "AT.B.III.1"}, {"partecipazioniimpresecontrollate", "AT.B.III.1.a"},
             {"partecipazioniimpresecollegate", "AT.B.III.1.b"}, {"partecipazioniimpresecontrollanti", "AT.B.III.1.c"},
             {"altrititoli", "AT.B.III.3"}, {"azioniproprie", "AT.B.III.4"}});
    SuT({{"totalevariazionialtrititoli", "AT.B.III.3"}, {"totalevariazioniazioniproprie", "AT.B.III.4"},
         {"altrevociattivo", "AltreVociAttivo"}});
    if (Fi("notaintegrativaattivo") && K == ttValore) {
        A("TITOLO");
        K = ttTitolo;
    }
    if (Vuoto() && Th("totalecreditiiscrittiattivo"))
        A("AT.C.II");
}

void Regole::NIPassivo()
{
    if (Fh("area"))
        A("AreaDebiti");
    if (Th("assistiti"))
        A("GaranzieReali");
    if (Fh("soci") && Fh("effettua"))
        A("Soci");
    if (Fh("retrocessione") && Fh("debiti"))
        A("RetroDebiti");
    bool lPatrimonio = false;
    for (const char* x : {"altredestinazioni", "attribuzionedividendi", "incrementi", "decrementi", "riclassifiche",
                          "originenatura", "possibilitautilizzazione", "quotadisponibile", "riepilogoutilizzazioni"})
        lPatrimonio = lPatrimonio || Th(x);
    if (lPatrimonio)
        SuT({{"capitale", "PA.A.I"}, {"soprapprezzo", "PA.A.II"}, {"riserverivalutazione", "PA.A.III"},
             {"riservalegale", "PA.A.IV"}, {"riservestatutarie", "PA.A.V"}, {"azioniproprieportaf", "PA.A.VI"},
             {"variealtreriserve", "PA.A.VII.m"}, {"facoltativa", "PA.A.VII.a"}, {"acquistoazioniproprie", "PA.A.VII.b"},
             {"2423", "PA.A.VII.c"}, {"societacontrollante", "PA.A.VII.d"}, {"riservanondistribuibile", "PA.A.VII.e"},
             {"contoaumentocapitale", "PA.A.VII.f"}, {"futuroaumentocapitale", "PA.A.VII.g"},
             {"versamenticontocapi", "PA.A.VII.h"}, {"versamenticoperturaperdite", "PA.A.VII.i"},
             {"riduzionecapitalesociale", "PA.A.VII.j"}, {"avanzofusione", "PA.A.VII.k"}, {"utilicambi", "PA.A.VII.l"},
             {"riservastraordinaria", "PA.A.VII.a"}, {"riservarivalutazionepartecipazioni", "PA.A.VII.e"}});
    if (T.startsWith(QLatin1String("variealtreriserve")))
        A("VarieAltreRiserve");
    if (Th("disponibilitavariealtreriserve"))
        A("DispVarieAltreRiserve");
    for (const auto& [x, c] : Coppie{{"analisivariazionivocipatrimonionettoprospetto", "Patrimonio"},
                                     {"quotadisponibilequotanondistribuibile", "NonDistribuibile"},
                                     {"dettagliovariealtreriserveprospetto", "PatrimonioAltre"},
                                     {"originepossibilitautilizzodistribuibilitavocipatrimonionettoprospetto", "Origine"},
                                     {"originepossibilitautilizzodistribuibilitavariealtreriserveprospetto", "OrigineAltre"}})
        if (Ti(x))
            A(c);
    if (Fh("fond"))
        SuT({{"quiescenza", "PA.B.1"}, {"imposte", "PA.B.2"}, {"altrifondi", "PA.B.3"}, {"analisivariazioni", "PA.B"}});
    if (!Vuoto())
        return;
    if (Th("trattamentofinerapporto") && !Th("costi"))
        A("PA.C.I");
    if (Th("altrevocipassivo"))
        A("AltreVociPassivo");
    if (Fh("variazioniscadenza"))
        Debiti(*this);
    if (Th("ratei")) {
        A("PA.E");
        SuT({{"rateipassivivariazioneesercizio", "PA.E.II"}, {"rateipassivivaloreinizioesercizio", "PA.E.II"}});
    }
    if (Th("aggio"))
        A("PA.E.I");
    if (Fi("notaintegrativapassivo") && K == ttValore) {
        A("TITOLO");
        K = ttTitolo;
    }
}

void Regole::NIContoEconomico()
{
    if (Th("venditeprestazioni"))
        SuT({{"categoria", "VenditeCategoria"}, {"areageografica", "VenditeArea"}});
    if (Fh("debitiassistitigaranziereali"))
        A("Garanziexxx");
    if (Th("diversidividendi"))
        A("ProventiPartecipazione");
    if (Th("differenze") && !Th("totale")) {
        A("Differenze");
        SuT({{"deducibili", "DifferenzeDeducibili"}, {"imponibili", "DifferenzeImponibili"}, {"escluse", "DifferenzeEscluse"}});
    }
    if (TFh("rilevazioneimposte") || Th("totaledifferenze"))
        A("RilevazioneImposte");
    if (Th("interessi"))
        A("Interessi");
    if (Fh("fiscal"))
        SuT({{"perditefiscali", "Informativa"}, {"effettofiscale", "Informativa"}});
    if (Th("informativa"))
        A("Informativa");
    if (Fi("notaintegrativacontoeconomico") && K == ttValore) {
        A("TITOLO");
        K = ttTitolo;
    }
}

void Regole::NIAltro()
{
    if (Th("compensi"))
        A(Th("revis") ? "CompensiRev" : "CompensiAmm");
    if (Th("servizi") || Th("revis"))
        A("CompensiRev");
    if (TFh("titoli"))
        A("Titoli");
    if (Fh("datioccupazione") || Th("numeromedio") || Th("datioccupazione"))
        A("NumeroMedio");
    if (TFh("strumenti"))
        A("Strumenti");
    if (TFh("coordinamento")) {
        if (TFh("statopatrimoniale"))
            A("Sp-Coordinamento");
        if (TFh("contoeconomico"))
            A("Ce-Coordinamento");
    }
    if (TFh("azioniemesse"))
        A("Azioni");
    if (Vuoto())
        A("AltreInformazioni");
    if (K == ttProspetto) {
        for (const auto& [c, n] : std::initializer_list<std::pair<const char*, int>>{
                 {"Strumenti", 96}, {"Sp-Coordinamento", 97}, {"Ce-Coordinamento", 98}, {"Azioni", 94}, {"Titoli", 95},
                 {"CompensiAmm", 92}, {"CompensiRev", 93}, {"NumeroMedio", 91}})
            if (C == QLatin1String(c))
                N = n;
    }
    if (K == ttValore && Fh("notaintegrativaaltreinformazioni")) {
        A("TITOLO");
        K = ttTitolo;
    }
}

void Regole::NIFine()
{
    if (Th("conformit"))
        K = ttCommento;
}

void Regole::Rendiconto()
{
    A("Rendiconto");
    if (TFh("metododiretto"))
        A("RendicontoDiretto");
    if (TFh("indiretto") || TFh("variazioni") || TFh("rettifiche"))
        A("RendicontoIndiretto");
    if (Fh("mezzi") || Fh("finanziamento"))
        A("RendicontoFinanziamento");
    if (TFh("investimento"))
        A("RendicontoInvestimento");
    if (Ti("rendicontofinanziarioindiretto")) {
        K = ttProspetto;
        N = 252;
    }
    if (Ti("rendicontofinanziariodiretto")) {
        K = ttProspetto;
        N = 251;
    }
}

bool Uno(const QString& c, std::initializer_list<const char*> l)
{
    for (const char* x : l)
        if (c == QLatin1String(x))
            return true;
    return false;
}

} // namespace

ClassificazioneTag ClassificaTag(const QString& cRuolo, const QString& cCoda, const QString& cTagTo,
                                 const QString& cTagFrom, int nTipoTag)
{
    Regole r;
    r.T = cTagTo.toLower();
    r.F = cTagFrom.toLower();
    r.cCoda = cCoda;
    r.K = nTipoTag;
    const QString& c = cRuolo;
    if (Uno(c, {"sp", "spabb"})) {
        r.StatoPatrimoniale();
    } else if (c == QLatin1String("co")) {
        r.ContiOrdine();
    } else if (Uno(c, {"ce", "ceabb"})) {
        r.ContoEconomico();
    } else if (Uno(c, {"niinizio", "niinizioabb"})) {
        r.NIAttivo();
    } else if (Uno(c, {"niattivo", "niattivoabb"})) {
        r.NIAttivo();
        if (r.Vuoto())
            r.StatoPatrimoniale();
    } else if (Uno(c, {"nipassivo", "nipassivoabb"})) {
        r.NIPassivo();
        if (r.Vuoto())
            r.StatoPatrimoniale();
    } else if (Uno(c, {"nicontoeconomico", "nicontoeconomicoabb"})) {
        r.NIContoEconomico();
    } else if (c == QLatin1String("niimpegni")) {
        // no rules: the code stays empty
    } else if (Uno(c, {"nialtro", "nialtroabb"})) {
        r.NIAltro();
    } else if (c == QLatin1String("nifine")) {
        r.NIFine();
    } else if (c == QLatin1String("nirendi")) {
        r.Rendiconto();
    } else if (r.Fh("ricavivenditeprestazioniarea")) {
        r.A("AreaRicavi");
    }
    return {r.C, r.N, r.K};
}

void ClassificaProspetto(const QString& cTagTo, ClassificazioneTag& c, QString& cDescrizione)
{
    QString d = cTagTo;
    d.remove(QStringLiteral("Prospetto"));
    d.remove(QStringLiteral("AnalisiMovimenti"));
    for (const QString& cInizio : {QStringLiteral("Dettaglio"), QStringLiteral("DettagliSui"), QStringLiteral("Dettagli")})
        if (d.startsWith(cInizio))
            d.remove(0, cInizio.size());
    d.remove(QStringLiteral("Sugli"));
    d.replace(QStringLiteral("PosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona"),
              QStringLiteral("(dirett./soc.fiduciaria/interposta persona)"));
    d.replace(QStringLiteral("RelativiOperazioniConObbligoRetrocessioneTermine"),
              QStringLiteral("(conObbligo diRetrocessione aTermine)"));
    cDescrizione = DescrizioneDaTag(d);

    const QString& C = c.cCodice;
    const auto inizia = [&C](const char* x) { return C.startsWith(QLatin1String(x)); };
    const auto uguale = [&C](const char* x) { return C == QLatin1String(x); };
    if (inizia("AT.A"))
        c.nFunzione = 1;
    if (inizia("AT.B.III.2"))
        c.nFunzione = 21;
    if (inizia("AT.C.I"))
        c.nFunzione = 1;
    if (inizia("AT.C.II"))
        c.nFunzione = 22;
    for (const char* x : {"AT.C.III", "AT.C.IV", "AT.D"})
        if (inizia(x))
            c.nFunzione = 1;
    for (const auto& [x, n] : std::initializer_list<std::pair<const char*, int>>{
             {"OneriCapitalizzati", 59}, {"RetroCircolante", 58}, {"RetroImmobilizzati", 55}, {"AreaCreditiCircolanti", 57},
             {"AreaCreditiImmobilizzati", 54}, {"ValueImmobilizzazioni", 56}, {"FV1", 11}, {"FV2", 12}, {"FV3", 13},
             {"FV4", 14}, {"FV5", 15}, {"FV6", 16}, {"FV7", 17}, {"AT.B.I", 50}, {"AT.B.II", 51}, {"AT.B.III.1", 52},
             {"AltreVociAttivo", 1}})
        if (uguale(x))
            c.nFunzione = n;
    if (inizia("FV"))
        c.nTipoTag = ttValore;
    for (const auto& [x, n] : std::initializer_list<std::pair<const char*, int>>{
             {"Patrimonio", 60}, {"PatrimonioAltre", 221}, {"PA.B", 64}, {"PA.C.I", 65}, {"PA.D", 23}})
        if (uguale(x))
            c.nFunzione = n;
    if (inizia("PA.E"))
        c.nFunzione = 1;
    for (const auto& [x, n] : std::initializer_list<std::pair<const char*, int>>{
             {"AreaDebiti", 66}, {"GaranzieReali", 67}, {"Soci", 69}, {"RetroDebiti", 68}, {"Origine", 62},
             {"OrigineAltre", 222}, {"AltreVociPassivo", 1}, {"VenditeCategoria", 71}, {"VenditeArea", 72},
             {"ProventiPartecipazione", 73}, {"Interessi", 74}, {"RilevazioneImposte", 75}, {"DifferenzeDeducibili", 76},
             {"DifferenzeImponibili", 77}, {"DifferenzeEscluse", 78}, {"Informativa", 79}, {"LocazioneRisultato", 242},
             {"LocazionePatrimonio", 241}})
        if (uguale(x))
            c.nFunzione = n;

    if (cTagTo.toLower().contains(QLatin1String("abbrevi")) && c.nFunzione != 0)
        c.nFunzione += 100;
}

ClassificazioneTag ClassificaRiga(const QString& cRuolo, const QString& cCoda, const QString& cTagTo,
                                  const QString& cTagFrom, int nTipoTag, QString& cDescrizione)
{
    ClassificazioneTag c = ClassificaTag(cRuolo, cCoda, cTagTo, cTagFrom, nTipoTag);
    if (c.nTipoTag == ttProspetto)
        ClassificaProspetto(cTagTo, c, cDescrizione);
    return c;
}

} // namespace qv
