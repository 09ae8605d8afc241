/*
 * Assigns each tag row of a presentation linkbase a classification code, a schedule number and a
 * kind by running rule tables written as small text expressions. Each table is a function-local
 * static vector of Regola, and each role has its own table (Ruolo). On first use, Compilate parses
 * a table into Prova trees with LettoreProva and keeps the result keyed by the table's address.
 * ClassificaTag fills a Riga with the lowercased tag and parent, then Applica walks the rules in
 * order: later matches override earlier ones, and ">" actions jump into the shared sets named in
 * Insieme. ClassificaRiga then gives table rows a schedule number from the schede list and a
 * description built from the tag name.
 */
#include "xbrl/ClassificazioneTag.h"

#include "xbrl/CaricamentoTag.h"

#include <QHash>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qv {

namespace {

// ---------------------------------------------------------------------------------------------
// The rules, as tables read in order. Each rule is: when (a test), do (actions), then the rules
// inside it, in order, when its test held. A later rule overrides what an earlier one set.
//
// Tests, on the tag (T) and its parent (F) in small letters, the code found so far (C), the
// kind of row (K) and the file name from its first "itcc-" (coda):
//   T~x  T contains x       F~x  F contains x       TF~x  either contains x
//   T=x  T is x             F=x  F is x             T^x   T begins with x
//   C=x  the code is x      C?   no code yet        K=n   the kind is n (0 value, 3 table)
//   coda~x  the file name contains x (as written)
// joined with & (and), | (or), ! (not) and brackets; an empty test always holds.
// Actions, separated by blanks:
//   =X    the code becomes X        +X   X is added to the code
//   N=n   the schedule number is n  K=n  the kind becomes n
//   >S    the rules of set S run    fine the rules of this set end here
// ---------------------------------------------------------------------------------------------

struct Regola {
    // The test text in the grammar of LettoreProva. It is parsed only when its set is first used,
    // so a malformed text throws at the first classification that needs it, not at start-up.
    const char* cSe;
    // Actions separated by blanks. An empty text means no action, which suits a rule that only
    // opens its nested rules, such as the "T~rimanenze" rule.
    const char* cFa;
    // These run right after this rule's actions, and only when its test held. A "fine" among them
    // also ends every set that encloses them.
    std::vector<Regola> dentro = {};
};
using Regole = std::vector<Regola>;

// Payables by kind, as both the balance sheet and the notes test them.
const Regole& Debiti()
{
    // Built once on the first call and kept static, because Compilate keys the parsed copy on this
    // object's address. Example: "debitiversobanche" first gets PA.D from the first rule, then
    // PA.D.04. "obbligazioniconvertibili" gets PA.D.02, and the "!C=PA.D.02" test stops the plain
    // bonds rule from overwriting it with PA.D.01.
    static const Regole r = {
        {"T~debiti", "=PA.D"},
        {"T~obbligazioniconvertibili", "=PA.D.02"},
        {"T~obbligazioni & !C=PA.D.02", "=PA.D.01"},
        {"T~socifinanziamenti", "=PA.D.03"},
        {"T~banche", "=PA.D.04"},
        {"T~altrifinanziatori", "=PA.D.05"},
        {"T~acconti", "=PA.D.06"},
        {"T~fornitori", "=PA.D.07"},
        {"T~titolicredito", "=PA.D.08"},
        {"T~controllate", "=PA.D.09"},
        {"T~collegate", "=PA.D.10"},
        {"T~controllanti", "=PA.D.11"},
        {"T~tributari", "=PA.D.12"},
        {"T~previdenza", "=PA.D.13"},
        {"T~altridebiti", "=PA.D.14"},
    };
    return r;
}

const Regole& StatoPatrimoniale()
{
    // The three "!C?" "fine" rules split the table into sections: once a section has set a code,
    // the rest of the set is skipped. After the third one nothing ends the set early, so in the
    // tail a later match replaces an earlier one. Example: a tag holding "noncostituiscono" and
    // "controllate" gets AT.C.III, then ".1" is added giving AT.C.III.1, and the first "fine"
    // stops there.
    static const Regole r = {
        // Receivables for capital not paid, non-fixed investments.
        {"T~noncostituiscono | F~noncostituiscono", "=AT.C.III", {
            {"T~controllate", "+.1"}, {"T~collegate", "+.2"}, {"T~controllanti", "+.3"},
            {"T~altrepartecipazioni", "+.4"}, {"T~azioniproprie", "+.5"}, {"T~altrititoli", "+.6"},
        }},
        {"T~dovuti", "=AT.A", {
            {"T~richiamata", "+.I"},
            {"T~richiamare", "+.II"},
        }},
        {"!C?", "fine"},

        // Intangible and tangible fixed assets.
        {"T=totaleimmobilizzazioni | T=immobilizzazioni", "=AT.B"},
        {"T=totaleimmobilizzazioniimmateriali | T=immobilizzazioniimmateriali", "=AT.B.I"},
        {"T~costiimpiantoampliamento", "=AT.B.I.1"},
        {"T~costiricercasviluppopubblicita", "=AT.B.I.2"},
        {"T~costisviluppo", "=AT.B.I.2"},
        {"T~dirittiutilizzazioneopereingegno", "=AT.B.I.3"},
        {"T~marchidirittisimili", "=AT.B.I.4"},
        {"T~avviamento", "=AT.B.I.5"},
        {"T~immobilizzazioniimmateriali", "", {
            {"T~corsoacconti", "=AT.B.I.6"},
            {"T~altreimmobilizzazioni", "=AT.B.I.7"},
            {"C? & T~totaleimmobilizzazioniimmat", "=AT.B.I"},
        }},
        {"T=totaleimmobilizzazionimateriali | T=immobilizzazionimateriali", "=AT.B.II"},
        {"T~terreni", "=AT.B.II.1"},
        {"T~impianti", "=AT.B.II.2"},
        {"T~attrezzature", "=AT.B.II.3"},
        {"T~immobilizzazionimateriali", "", {
            {"T~altr", "=AT.B.II.4"},
            {"T~corsoacconti", "=AT.B.II.5"},
            {"C? & T~totale", "=AT.B.II"},
        }},
        {"!C?", "fine"},

        // Financial fixed assets.
        {"T=totaleimmobilizzazionifinanziarie | T=immobilizzazionifinanziarie", "=AT.B.III"},
        {"T=immobilizzazionifinanziariepartecipazioni", "=AT.B.III.1"},
        {"T~immobilizzazionifinanziariepartecipazionitotalepartecipazioni", "=AT.B.III.1"},
        {"T~totalevariazionipartecipazioni | T~immobilizzazionifinanziariepartecipazioni", "", {
            {"T~controllate", "=AT.B.III.1.a"},
            {"T~collegate", "=AT.B.III.1.b"},
            {"T~controllanti", "=AT.B.III.1.c"},
            {"T~altreimprese", "=AT.B.III.1.d"},
        }},
        {"F~partecipazionialtreimprese & (F~valorefineesercizio | F~movimenti | F~variazioniesercizio)", "=AT.B.III.1.d"},
        {"T~immobilizzazionifinanziariepartecipazionitotalepartecipazioni", "=AT.B.III.1"},
        {"(F~variazionicreditiimmobilizzati | F~immobilizzazionifinanziariecrediti) & T~crediti", "", {
            {"T~controllate", "=AT.B.III.2.a"},
            {"T~collegate", "=AT.B.III.2.b"},
            {"T~controllanti", "=AT.B.III.2.c"},
            {"T~versoaltri", "=AT.B.III.2.d"},
        }},
        {"T=analisivariazioniscadenzaimmobilizzazionifinanziariecreditiprospetto | T=immobilizzazionifinanziariecrediti"
         " | T=immobilizzazionifinanziariecredititotalecrediti | T=totalecreditiimmobilizzativariazioniesercizio", "=AT.B.III.2"},
        {"T=immobilizzazionifinanziariealtrititoli", "=AT.B.III.3"},
        {"T~immobilizzazionifinanziarieazioniproprie", "=AT.B.III.4"},
        {"!C?", "fine"},

        // Investee groups.
        {"F~impresacontrollata", "=ImpresaControllata"},
        {"F~impresacollegata", "=ImpresaCollegata"},
        {"T~totalepartecipazioniimpresecontrollate", "=ImpresaControllata"},
        {"T~totalepartecipazioniimpresecollegate", "=ImpresaCollegata"},
        // Current assets: inventories.
        {"T=totaleattivocircolante | T=attivocircolante", "=AT.C"},
        {"T=totalerimanenze | T=rimanenze", "=AT.C.I"},
        {"T~rimanenze", "", {
            {"T~materieprime", "=AT.C.I.1"},
            {"T~prodotticorsolavorazione", "=AT.C.I.2"},
            {"T~corsoordinazione", "=AT.C.I.3"},
            {"T~prodottifiniti", "=AT.C.I.4"},
            {"T~acconti", "=AT.C.I.5"},
        }},
        {"T~variazioneesercizio", "", {
            {"T~totalerimanenze", "=AT.C.I"},
            {"T~materieprime", "=AT.C.I.1"},
            {"T~prodotticorsolavorazione", "=AT.C.I.2"},
            {"T~corsoordinazione", "=AT.C.I.3"},
            {"T~prodottifiniti", "=AT.C.I.4"},
            {"T~accontiversati", "=AT.C.I.5"},
        }},
        {"T=analisivariazionirimanenzeprospetto", "=AT.C.I"},
        // Receivables.
        {"T=totalecrediti | T=crediti", "=AT.C.II"},
        {"T~attivocircolante | F~crediti", "", {
            {"T~clienti", "=AT.C.II.1"},
            {"T~controllate", "=AT.C.II.2"},
            {"T~collegate", "=AT.C.II.3"},
            {"T~controllanti", "=AT.C.II.4"},
            {"T~tributari", "=AT.C.II.4bis"},
            {"T~imposte", "=AT.C.II.4ter"},
            {"T~versoaltri", "=AT.C.II.5"},
        }},
        {"T=analisivariazioniscadenzacreditiiscrittiattivocircolanteprospetto", "=AT.C.II"},
        // Cash.
        {"T~disponibilitaliquide", "=AT.C.IV", {
            {"T~depositibancaripostali", "=AT.C.IV.1"},
            {"T~assegni", "=AT.C.IV.2"},
            {"T~danaro", "=AT.C.IV.3"},
        }},
        {"T~variazioneesercizio", "", {
            {"T~depositibancaripostali", "=AT.C.IV.1"},
            {"T~assegni", "=AT.C.IV.2"},
            {"T~denaroaltrivaloricassa", "=AT.C.IV.3"},
        }},
        // Prepayments.
        {"T~attivorateirisconti", "=AT.D", {
            {"T~disaggio", "=AT.D.I"},
            {"T~rateiriscontiattivi", "=AT.D.II"},
        }},
        {"T~variazioneesercizio", "", {
            {"T~totalerateiriscontiattivi", "=AT.D"},
            {"T~disaggio", "=AT.D.I"},
        }},
        {"T=analisivariazionirateiriscontiattiviprospetto", "=AT.D"},
        // Equity.
        {"F~patrimonionetto", "", {
            {"T~capitale", "=PA.A.I"},
            {"T~riservasoprapprezzoazioni", "=PA.A.II"},
            {"T~riserverivalutazione", "=PA.A.III"},
            {"T~riservalegale", "=PA.A.IV"},
            {"T~riservestatutarie", "=PA.A.V"},
            {"T~azioniproprieportafoglio", "=PA.A.VI"},
            {"T~distintamente", "=PA.A.VII", {
                {"T~facoltativa", "=PA.A.VII.a"},
                {"T~acquistoazioniproprie", "=PA.A.VII.b"},
                {"T~2423", "=PA.A.VII.c"},
                {"T~societacontrollante", "=PA.A.VII.d"},
                {"T~nondistribuibile", "=PA.A.VII.e"},
                {"T~contoaumentocapitale", "=PA.A.VII.f"},
                {"T~futuroaumentocapitale", "=PA.A.VII.g"},
                {"T~versamenticontocapi", "=PA.A.VII.h"},
                {"T~versamenticoperturaperdite", "=PA.A.VII.i"},
                {"T~riduzionecapitalesociale", "=PA.A.VII.j"},
                {"T~avanzofusione", "=PA.A.VII.k"},
                {"T~utilicambi", "=PA.A.VII.l"},
                {"T~variealtreriserve", "=PA.A.VII.m"},
            }},
            {"T~portatinuovo", "=PA.A.VIII"},
            {"T~utileperdita", "=PA.A.XX"},
        }},
        // Provisions, payables, accruals.
        {"F~fondirischi", "=PA.B", {
            {"T~quiescenza", "=PA.B.1"},
            {"T~imposte", "=PA.B.2"},
            {"T~altri", "=PA.B.3"},
        }},
        {"F~debiti", ">Debiti"},
        {"T~passivorateirisconti", "=PA.E", {
            {"T~aggio", "=PA.E.I"},
            {"T~rateiriscontipassivi", "=PA.E.II"},
        }},

        // The abridged balance sheet.
        {"coda~spabb", "", {
            {"F=immobilizzazioniimmateriali", "=AT.B.I"},
            {"F=immobilizzazionimateriali", "=AT.B.II"},
            {"T=immobilizzazionifinanziariealtreimmobilizzazionifinanziarie", "=AT.B.III.1"},
            {"F=immobilizzazionifinanziariecrediti", "=AT.B.III.2"},
            {"T=crediti | F=crediti", "=AT.C.II"},
            {"T=fondirischioneri", "=PA.B"},
            {"T=trattamentofinerapportolavorosubordinato", "=PA.C"},
        }},
    };
    return r;
}

const Regole& ContiOrdine()
{
    // Codes are built by appending: a tag holding "rischiassunti" and "fideiussioni" gets OR.5,
    // then OR.5.1. The two negated tests are needed because "controllatecontrollanti" contains
    // both "controllate" and "controllanti"; without them such a tag would get ".5", ".2" and ".4"
    // appended instead of ".5" alone. A tag that no rule matched gets OR.
    static const Regole r = {
        {"T~rischiassunti", "=OR.5"},
        {"T~impegniassunti", "=OR.6"},
        {"T~beniterzi", "=OR.7"},
        {"T~altriconti", "=OR.8"},
        // The kind of risk and of counterpart, added in turn.
        {"T~fideiussioni", "+.1"},
        {"T~avalli", "+.2"},
        {"T~garanziepersonali", "+.3"},
        {"T~garanziereali", "+.4"},
        {"T~altririschi", "+.5"},
        {"T~collegate", "+.3"},
        {"T~controllatecontrollanti", "+.5"},
        {"!T~controllatecontrollanti & T~controllate", "+.2"},
        {"!T~controllatecontrollanti & T~controllanti", "+.4"},
        {"T~altreimprese", "+.6"},
        {"C?", "=OR"},
    };
    return r;
}

const Regole& ContoEconomico()
{
    // Only the parent is tested, so the code depends on the section the row sits under. When
    // several parent tests hold, the last one in this list wins.
    static const Regole r = {
        {"F~valoreproduzione", "=EC.A"},
        {"F~costiproduzione", "=EC.B"},
        {"F~proventionerifinanziari", "=EC.C"},
        {"F~rettifichevaloreattivitafinanziarie", "=EC.D"},
        {"F~proventioneristraordinari", "=EC.E"},
        {"F~imposteredditoesercizio", "=EC.E.22"},
    };
    return r;
}

const Regole& NIAttivo()
{
    // The leasing section ends the set as soon as it sets any code. Because "TF~" tests tag and
    // parent alike, a tag under a parent holding "locatario" whose own name holds "risultato" goes
    // from Locazione to LocazioneRisultato, which schede gives schedule 242.
    static const Regole r = {
        // Leasing.
        {"TF~locazionefinanziaria", "=Locazione"},
        {"TF~leasing", "=Locazione"},
        {"TF~locatario & TF~risultato", "=LocazioneRisultato"},
        {"TF~locatario & !TF~risultato", "=LocazionePatrimonio"},
        {"!C?", "fine"},

        {"T~dovutirichiamati", "=AT.A.II"},
        {"T~dovutinonrichiamati", "=AT.A.I"},
        {"T~analisimovimentiimmobilizzazioni", "", {
            {"T~immateriali", "=AT.B.I"},
            {"T~immobilizzazionimateriali", "=AT.B.II"},
            {"T~partecipazioni", "=AT.B.III.1"},
        }},
        // The financial fixed assets' table of the later layouts is named after its holdings.
        {"T~analisimovimentipartecipazioni", "=AT.B.III.1"},
        {"T~variazioniesercizio", "", {
            {"T~partecipazioninonimmobilizzateimpresecontrollate", "=AT.C.III.1"},
            {"T~partecipazioninonimmobilizzateimpresecollegate", "=AT.C.III.2"},
            {"T~partecipazioninonimmobilizzateimpresecontrollanti", "=AT.C.III.3"},
            {"T~altrepartecipazioninonimmobilizzate", "=AT.C.III.4"},
            {"T~azioniproprienonimmobilizzate", "=AT.C.III.5"},
            {"T~altrititolinonimmobilizzati", "=AT.C.III.6"},
        }},
        {"T~valoriiscrittiattivo", "=OneriCapitalizzati"},
        {"T~analisioneri", "=OneriCapitalizzati"},
        // Receivables by area and with resale obligation.
        {"TF~areageografica", "=Area", {
            {"F~creditiiscrittiattivocircolantearea", "=AreaCreditiCircolanti"},
            {"F~creditiimmobilizzatiarea", "=AreaCreditiImmobilizzati"},
        }},
        {"F~retrocessione", "=Retro", {
            {"F~creditiimmobilizzati", "=RetroImmobilizzati"},
            {"F~creditiiscritti", "=RetroCircolante"},
        }},
        // Fair values of the financial fixed assets.
        {"TF~analisivalore | T~dettaglioimmobilizzazioni", "=ValueImmobilizzazioni"},
        {"T~valoreimmobilizzazionifinanziarie", "=ValueImmobilizzazioni"},
        {"!T~dettaglioimmobilizzazioni & (T~dettagliovalore | F~dettaglio)", "", {
            {"T~partecipazioni", "", {
                {"T~controllanti", "=FV1"},
                {"T~altre", "=FV2"},
            }},
            {"T~crediti", "", {
                {"T~controllate", "=FV3"},
                {"T~collegate", "=FV4"},
                {"T~controllanti", "=FV5"},
                {"T~altri", "=FV6"},
            }},
            {"T~altrititoli", "=FV7"},
        }},
        {"T~interposta & T~dettagli", "N=53"},
        // Movements of the financial fixed assets and of the prepayments.
        {"T~valoreinizioesercizio | T~variazioniesercizioaltrevariazioni | T~valorefineesercizio", "", {
            {"T~totalepartecipazioni", "=AT.B.III.1"},
            {"T~partecipazioniimpresecontrollate", "=AT.B.III.1.a"},
            {"T~partecipazioniimpresecollegate", "=AT.B.III.1.b"},
            {"T~partecipazioniimpresecontrollanti", "=AT.B.III.1.c"},
            {"T~partecipazionialtreimprese", "=AT.B.III.1.d"},
            {"T~altrititoli", "=AT.B.III.3"},
            {"T~azioniproprie", "=AT.B.III.4"},
            {"T~rateiattivi", "=AT.D.II"},
            {"T~disaggio", "=AT.D.I"},
            {"T~altririscontiattivi", "=AT.D.III"},
        }},
        {"!C?", "fine"},

        {"T~rivalutazioni | T~costo | T~svalutazioni | T~variazioniesercizio", "", {
            {"T~totalepartecipazioni", "=AT.B.III.1"},
            {"T~partecipazioniimpresecontrollate", "=AT.B.III.1.a"},
            {"T~partecipazioniimpresecollegate", "=AT.B.III.1.b"},
            {"T~partecipazioniimpresecontrollanti", "=AT.B.III.1.c"},
            {"T~altrititoli", "=AT.B.III.3"},
            {"T~azioniproprie", "=AT.B.III.4"},
        }},
        {"T~totalevariazionialtrititoli", "=AT.B.III.3"},
        {"T~totalevariazioniazioniproprie", "=AT.B.III.4"},
        {"T~altrevociattivo", "=AltreVociAttivo"},
        {"F=notaintegrativaattivo & K=0", "=TITOLO K=4"},
        {"C? & T~totalecreditiiscrittiattivo", "=AT.C.II"},
    };
    return r;
}

const Regole& NIPassivo()
{
    // The rules before the first "!C?" "fine" form one section: if they set a code, the rest of
    // the set is skipped. Inside the equity block a later line overrides an earlier one, so a tag
    // holding "incrementi" and "riservalegale" ends on PA.A.IV. "T^variealtreriserve", tested
    // after the block, turns a tag that begins so into VarieAltreRiserve. "F~variazioniscadenza"
    // reuses the payables set of the balance sheet.
    static const Regole r = {
        {"F~area", "=AreaDebiti"},
        {"T~assistiti", "=GaranzieReali"},
        {"F~soci & F~effettua", "=Soci"},
        {"F~retrocessione & F~debiti", "=RetroDebiti"},
        // Equity lines in the movements, origin and availability tables.
        {"T~altredestinazioni | T~attribuzionedividendi | T~incrementi | T~decrementi | T~riclassifiche"
         " | T~originenatura | T~possibilitautilizzazione | T~quotadisponibile | T~riepilogoutilizzazioni", "", {
            {"T~capitale", "=PA.A.I"},
            {"T~soprapprezzo", "=PA.A.II"},
            {"T~riserverivalutazione", "=PA.A.III"},
            {"T~riservalegale", "=PA.A.IV"},
            {"T~riservestatutarie", "=PA.A.V"},
            {"T~azioniproprieportaf", "=PA.A.VI"},
            {"T~variealtreriserve", "=PA.A.VII.m"},
            {"T~facoltativa", "=PA.A.VII.a"},
            {"T~acquistoazioniproprie", "=PA.A.VII.b"},
            {"T~2423", "=PA.A.VII.c"},
            {"T~societacontrollante", "=PA.A.VII.d"},
            {"T~riservanondistribuibile", "=PA.A.VII.e"},
            {"T~contoaumentocapitale", "=PA.A.VII.f"},
            {"T~futuroaumentocapitale", "=PA.A.VII.g"},
            {"T~versamenticontocapi", "=PA.A.VII.h"},
            {"T~versamenticoperturaperdite", "=PA.A.VII.i"},
            {"T~riduzionecapitalesociale", "=PA.A.VII.j"},
            {"T~avanzofusione", "=PA.A.VII.k"},
            {"T~utilicambi", "=PA.A.VII.l"},
            {"T~riservastraordinaria", "=PA.A.VII.a"},
            {"T~riservarivalutazionepartecipazioni", "=PA.A.VII.e"},
        }},
        {"T^variealtreriserve", "=VarieAltreRiserve"},
        {"T~disponibilitavariealtreriserve", "=DispVarieAltreRiserve"},
        {"T=analisivariazionivocipatrimonionettoprospetto", "=Patrimonio"},
        {"T=quotadisponibilequotanondistribuibile", "=NonDistribuibile"},
        {"T=dettagliovariealtreriserveprospetto", "=PatrimonioAltre"},
        {"T=originepossibilitautilizzodistribuibilitavocipatrimonionettoprospetto", "=Origine"},
        {"T=originepossibilitautilizzodistribuibilitavariealtreriserveprospetto", "=OrigineAltre"},
        {"F~fond", "", {
            {"T~quiescenza", "=PA.B.1"},
            {"T~imposte", "=PA.B.2"},
            {"T~altrifondi", "=PA.B.3"},
            {"T~analisivariazioni", "=PA.B"},
        }},
        {"!C?", "fine"},

        {"T~trattamentofinerapporto & !T~costi", "=PA.C.I"},
        {"T~altrevocipassivo", "=AltreVociPassivo"},
        {"F~variazioniscadenza", ">Debiti"},
        {"T~ratei", "=PA.E", {
            {"T~rateipassivivariazioneesercizio", "=PA.E.II"},
            {"T~rateipassivivaloreinizioesercizio", "=PA.E.II"},
        }},
        {"T~aggio", "=PA.E.I"},
        {"F=notaintegrativapassivo & K=0", "=TITOLO K=4"},
    };
    return r;
}

const Regole& NIContoEconomico()
{
    // "T~differenze & !T~totale" keeps totals out of the Differenze group. A tag like
    // "totaledifferenze" therefore skips it and is caught by the RilevazioneImposte rule below. A
    // value row (kind 0) whose parent is exactly "notaintegrativacontoeconomico" ends as TITOLO
    // with kind 4, whatever was set before.
    static const Regole r = {
        {"T~venditeprestazioni", "", {
            {"T~categoria", "=VenditeCategoria"},
            {"T~areageografica", "=VenditeArea"},
        }},
        {"F~debitiassistitigaranziereali", "=Garanziexxx"},
        {"T~diversidividendi", "=ProventiPartecipazione"},
        {"T~differenze & !T~totale", "=Differenze", {
            {"T~deducibili", "=DifferenzeDeducibili"},
            {"T~imponibili", "=DifferenzeImponibili"},
            {"T~escluse", "=DifferenzeEscluse"},
        }},
        {"TF~rilevazioneimposte | T~totaledifferenze", "=RilevazioneImposte"},
        {"T~interessi", "=Interessi"},
        {"F~fiscal & (T~perditefiscali | T~effettofiscale)", "=Informativa"},
        {"T~informativa", "=Informativa"},
        {"F=notaintegrativacontoeconomico & K=0", "=TITOLO K=4"},
    };
    return r;
}

const Regole& NIAltro()
{
    // The "C?" fallback gives every row of this role a code (AltreInformazioni) before the K=3
    // block picks schedule numbers by exact code. A value row (kind 0) whose parent contains
    // "notaintegrativaaltreinformazioni" is then renamed TITOLO with kind 4. Both "T~compensi &
    // T~revis" and "T~servizi | T~revis" lead to CompensiRev.
    static const Regole r = {
        {"T~compensi & T~revis", "=CompensiRev"},
        {"T~compensi & !T~revis", "=CompensiAmm"},
        {"T~servizi | T~revis", "=CompensiRev"},
        {"TF~titoli", "=Titoli"},
        {"F~datioccupazione | T~numeromedio | T~datioccupazione", "=NumeroMedio"},
        {"TF~strumenti", "=Strumenti"},
        {"TF~coordinamento", "", {
            {"TF~statopatrimoniale", "=Sp-Coordinamento"},
            {"TF~contoeconomico", "=Ce-Coordinamento"},
        }},
        {"TF~azioniemesse", "=Azioni"},
        {"C?", "=AltreInformazioni"},
        // The schedule of each table.
        {"K=3", "", {
            {"C=Strumenti", "N=96"},
            {"C=Sp-Coordinamento", "N=97"},
            {"C=Ce-Coordinamento", "N=98"},
            {"C=Azioni", "N=94"},
            {"C=Titoli", "N=95"},
            {"C=CompensiAmm", "N=92"},
            {"C=CompensiRev", "N=93"},
            {"C=NumeroMedio", "N=91"},
        }},
        {"K=0 & F~notaintegrativaaltreinformazioni", "=TITOLO K=4"},
    };
    return r;
}

const Regole& NIFine()
{
    // Changes only the kind, to 2, and leaves the code empty for tags containing "conformit".
    static const Regole r = {
        {"T~conformit", "K=2"},
    };
    return r;
}

const Regole& Rendiconto()
{
    // The empty test always holds, so every row of this role starts as Rendiconto and later
    // matches refine it. Example: "rendicontofinanziarioindiretto" holds "indiretto" and becomes
    // RendicontoIndiretto, then the last-but-one rule makes it a table (kind 3) with schedule 252.
    static const Regole r = {
        {"", "=Rendiconto"},
        {"TF~metododiretto", "=RendicontoDiretto"},
        {"TF~indiretto | TF~variazioni | TF~rettifiche", "=RendicontoIndiretto"},
        {"F~mezzi | F~finanziamento", "=RendicontoFinanziamento"},
        {"TF~investimento", "=RendicontoInvestimento"},
        {"T=rendicontofinanziarioindiretto", "K=3 N=252"},
        {"T=rendicontofinanziariodiretto", "K=3 N=251"},
    };
    return r;
}

// The rules of each role of the files; the notes of the assets and the liabilities fall back
// on the balance sheet's when their own find no code. A role not listed: "Altri".
const Regole& Ruolo(const QString& cRuolo)
{
    // The notes on assets and liabilities run their own set first, and the balance-sheet set only
    // when that left no code. A ">" jump ignores the "fine" of the set it runs, so NIAttivo's
    // section ends stop only NIAttivo, and the "C?" rule here still runs.
    static const Regole niattivo = {{"", ">NIAttivo"}, {"C?", ">StatoPatrimoniale"}};
    static const Regole nipassivo = {{"", ">NIPassivo"}, {"C?", ">StatoPatrimoniale"}};
    // Rows of "niimpegni" keep an empty code, schedule 0 and the kind they came with.
    static const Regole nessuna = {};
    // The set for any role not in the hash below.
    static const Regole altri = {{"F~ricavivenditeprestazioniarea", "=AreaRicavi"}};
    // Full and abridged roles share sets. "sp" and "spabb" both run StatoPatrimoniale, whose last
    // block tells them apart by the file name (coda~spabb).
    static const QHash<QString, const Regole*> ruoli = {
        {QStringLiteral("sp"), &StatoPatrimoniale()},         {QStringLiteral("spabb"), &StatoPatrimoniale()},
        {QStringLiteral("co"), &ContiOrdine()},               {QStringLiteral("ce"), &ContoEconomico()},
        {QStringLiteral("ceabb"), &ContoEconomico()},         {QStringLiteral("niinizio"), &NIAttivo()},
        {QStringLiteral("niinizioabb"), &NIAttivo()},         {QStringLiteral("niattivo"), &niattivo},
        {QStringLiteral("niattivoabb"), &niattivo},           {QStringLiteral("nipassivo"), &nipassivo},
        {QStringLiteral("nipassivoabb"), &nipassivo},         {QStringLiteral("nicontoeconomico"), &NIContoEconomico()},
        {QStringLiteral("nicontoeconomicoabb"), &NIContoEconomico()},
        {QStringLiteral("niimpegni"), &nessuna},              {QStringLiteral("nialtro"), &NIAltro()},
        {QStringLiteral("nialtroabb"), &NIAltro()},           {QStringLiteral("nifine"), &NIFine()},
        {QStringLiteral("nirendi"), &Rendiconto()},
    };
    // value() returns &altri for an unknown role, and every stored pointer is the address of a
    // static, so the dereference always has an object.
    return *ruoli.value(cRuolo, &altri);
}

const Regole& Insieme(const QString& cNome)
{
    // The names accepted by ">" actions. A set used in a ">" action must be listed here.
    static const QHash<QString, const Regole*> insiemi = {
        {QStringLiteral("Debiti"), &Debiti()},       {QStringLiteral("StatoPatrimoniale"), &StatoPatrimoniale()},
        {QStringLiteral("NIAttivo"), &NIAttivo()},   {QStringLiteral("NIPassivo"), &NIPassivo()},
    };
    const auto it = insiemi.constFind(cNome);
    // An unknown name throws std::logic_error when the rule that names it first matches, not when
    // the tables are built.
    if (it == insiemi.constEnd())
        throw std::logic_error("insieme di regole sconosciuto: " + cNome.toStdString());
    return **it;
}

// ---------------------------------------------------------------------------------------------
// Reading and applying the rules
// ---------------------------------------------------------------------------------------------

// The row being classified.
struct Riga {
    // Lowercased by ClassificaTag, so the lowercase arguments in the tables match whatever case
    // the taxonomy names use.
    QString cTag, cPadre;   // in small letters
    // Compared as given, case-sensitively, and read only by "coda~" tests.
    QString cCoda;
    // Starts empty, which is what "C?" tests. "=" actions replace it and "+" actions append to it.
    QString cCodice;
    // The schedule number, set by "N=" actions; 0 when none matched.
    int nFunzione = 0;
    // Starts as the caller's kind, is tested by "K=" tests and is changed by "K=" actions, so
    // later rules see the new kind.
    int nTipo = 0;
};

// A test read from its text.
struct Prova {
    // Sempre is the empty test. Tutte, Una and Non combine parti as and, or and not. The other
    // kinds compare one field of the row with x.
    enum Tipo { Sempre, Tutte, Una, Non, TagHa, PadreHa, UnoHa, TagE, PadreE, TagInizia, CodiceE, CodiceVuoto, TipoE, CodaHa };
    Tipo tipo = Sempre;
    // The argument after the form's prefix, e.g. "debiti" in "T~debiti".
    QString x;
    // Set only for TipoE, where x is read as an integer.
    int n = 0;
    // Tutte and Una get two or more parts here, since Elenco collapses a single part; Non gets
    // exactly one.
    std::vector<Prova> parti;

    // Tutte and Una stop at the first part that decides the result. contains, == and startsWith
    // use Qt's case-sensitive default, which relies on both the row and the tables being
    // lowercase.
    bool Vale(const Riga& r) const
    {
        switch (tipo) {
        case Sempre: return true;
        case Tutte:
            for (const Prova& p : parti)
                if (!p.Vale(r))
                    return false;
            return true;
        case Una:
            for (const Prova& p : parti)
                if (p.Vale(r))
                    return true;
            return false;
        case Non: return !parti.front().Vale(r);
        case TagHa: return r.cTag.contains(x);
        case PadreHa: return r.cPadre.contains(x);
        case UnoHa: return r.cTag.contains(x) || r.cPadre.contains(x);
        case TagE: return r.cTag == x;
        case PadreE: return r.cPadre == x;
        case TagInizia: return r.cTag.startsWith(x);
        case CodiceE: return r.cCodice == x;
        case CodiceVuoto: return r.cCodice.isEmpty();
        case TipoE: return r.nTipo == n;
        case CodaHa: return r.cCoda.contains(x);
        }
        return false;
    }
};

// The grammar of the tests: una := tutte ("|" tutte)*, tutte := fattore ("&" fattore)*,
// fattore := "!" fattore | "(" una ")" | prova.
class LettoreProva {
public:
    // m_n is the read position into m_c and only moves forward.
    explicit LettoreProva(const char* c) : m_c(QString::fromUtf8(c)) {}

    // An empty or blank-only text gives a default Prova (Sempre). Text left over after a full
    // expression, such as a stray ")", throws.
    Prova Leggi()
    {
        Salta();
        if (m_n == m_c.size())
            return {};
        Prova p = Una();
        Salta();
        if (m_n != m_c.size())
            Errore();
        return p;
    }

private:
    // The message carries the whole text and the position reached, to point at the offending rule.
    [[noreturn]] void Errore() const
    {
        throw std::logic_error("regola illeggibile: " + m_c.toStdString() + " (carattere " + std::to_string(m_n) + ")");
    }
    void Salta()
    {
        while (m_n < m_c.size() && m_c[m_n] == u' ')
            ++m_n;
    }
    // Skips blanks before the sign, so "a&b" and "a & b" read alike. It consumes the sign only
    // when it is there.
    bool Segno(QChar c)
    {
        Salta();
        if (m_n < m_c.size() && m_c[m_n] == c) {
            ++m_n;
            return true;
        }
        return false;
    }
    // Reads one or more parts joined by the separator through the given member pointer. A single
    // part is returned as it is, so "T~x" gives a TagHa test rather than a one-element Tutte.
    Prova Elenco(Prova::Tipo tipo, QChar separatore, Prova (LettoreProva::*parte)())
    {
        Prova p;
        p.tipo = tipo;
        p.parti.push_back((this->*parte)());
        while (Segno(separatore))
            p.parti.push_back((this->*parte)());
        return p.parti.size() == 1 ? std::move(p.parti.front()) : p;
    }
    // "|" binds looser than "&": "A & B | C" reads as (A & B) | C, which is why the mixed tests in
    // the tables use brackets.
    Prova Una() { return Elenco(Prova::Una, u'|', &LettoreProva::Tutte); }
    Prova Tutte() { return Elenco(Prova::Tutte, u'&', &LettoreProva::Fattore); }
    // "!" applies to one factor only, so "!T~a & T~b" negates just T~a, as the ContiOrdine guards
    // need. A "(" without its ")" throws.
    Prova Fattore()
    {
        if (Segno(u'!')) {
            Prova p;
            p.tipo = Prova::Non;
            p.parti.push_back(Fattore());
            return p;
        }
        if (Segno(u'(')) {
            Prova p = Una();
            if (!Segno(u')'))
                Errore();
            return p;
        }
        return Semplice();
    }
    // A word ends at a blank, "&", "|", "(" or ")", so an argument cannot contain these
    // characters. "C?" is checked first; otherwise the first prefix the word starts with decides
    // its form. An empty argument such as "T~", a non-integer after "K=", or a word with no known
    // prefix throws.
    Prova Semplice()
    {
        Salta();
        const qsizetype nInizio = m_n;
        while (m_n < m_c.size() && !QStringLiteral(" &|()").contains(m_c[m_n]))
            ++m_n;
        const QString t = m_c.mid(nInizio, m_n - nInizio);
        static const std::pair<const char*, Prova::Tipo> forme[] = {
            {"TF~", Prova::UnoHa},     {"T~", Prova::TagHa},      {"F~", Prova::PadreHa}, {"T=", Prova::TagE},
            {"F=", Prova::PadreE},     {"T^", Prova::TagInizia},  {"C=", Prova::CodiceE}, {"K=", Prova::TipoE},
            {"coda~", Prova::CodaHa},
        };
        Prova p;
        if (t == u"C?") {
            p.tipo = Prova::CodiceVuoto;
            return p;
        }
        for (const auto& [cForma, tipo] : forme) {
            if (!t.startsWith(QLatin1String(cForma)))
                continue;
            p.tipo = tipo;
            p.x = t.mid(qsizetype(qstrlen(cForma)));
            bool ok = true;
            if (tipo == Prova::TipoE)
                p.n = p.x.toInt(&ok);
            // ok can turn false only for "K=", whose argument must read as an integer.
            if (p.x.isEmpty() || !ok)
                Errore();
            return p;
        }
        Errore();
    }

    QString m_c;
    qsizetype m_n = 0;
};

// A rule read: its test, its actions, the rules inside it.
struct Compilata {
    Prova se;
    QStringList fa;
    std::vector<Compilata> dentro;
};

// Parses every test and splits every action list, recursing into the nested rules. The result
// keeps the table's order and nesting, one Compilata per Regola.
std::vector<Compilata> Compila(const Regole& regole)
{
    std::vector<Compilata> v;
    v.reserve(regole.size());
    for (const Regola& r : regole)
        v.push_back({LettoreProva(r.cSe).Leggi(), QString::fromUtf8(r.cFa).split(u' ', Qt::SkipEmptyParts), Compila(r.dentro)});
    return v;
}

// A set of rules, read once (a map: what it holds stays in place as it grows).
const std::vector<Compilata>& Compilate(const Regole& regole)
{
    // Keyed by the table's address. The tables are function-local statics, so each address is
    // stable and a set parsed once is reused by every later call. std::map nodes do not move on
    // insertion, so references returned earlier stay valid when a ">" action adds another set.
    static std::map<const Regole*, std::vector<Compilata>> lette;
    auto it = lette.find(&regole);
    if (it == lette.end())
        it = lette.emplace(&regole, Compila(regole)).first;
    return it->second;
}

// Applies the rules in order; false when one of them ended the set ("fine").
bool Applica(const std::vector<Compilata>& regole, Riga& r)
{
    // Rules are tried in table order and every matching rule acts, which is how a later match
    // overrides an earlier code.
    for (const Compilata& c : regole) {
        if (!c.se.Vale(r))
            continue;
        for (const QString& a : c.fa) {
            // Stops at once: the remaining actions of this rule and all later rules of this set
            // are skipped, and the false travels up through the enclosing nested levels.
            if (a == u"fine")
                return false;
            // The other actions run left to right: "=" replaces the code, "+" appends, "N=" and
            // "K=" set the number and kind, and ">" runs the named set on the same row. That set's
            // result is dropped, so a "fine" inside it ends only that set. Anything else throws.
            if (a.startsWith(u'='))
                r.cCodice = a.mid(1);
            else if (a.startsWith(u'+'))
                r.cCodice += a.mid(1);
            else if (a.startsWith(QLatin1String("N=")))
                r.nFunzione = a.mid(2).toInt();
            else if (a.startsWith(QLatin1String("K=")))
                r.nTipo = a.mid(2).toInt();
            else if (a.startsWith(u'>'))
                Applica(Compilate(Insieme(a.mid(1))), r);
            else
                throw std::logic_error("azione sconosciuta: " + a.toStdString());
        }
        // The nested rules see the row as this rule's actions left it. If they end with "fine",
        // this set ends too.
        if (!Applica(c.dentro, r))
            return false;
    }
    return true;
}

// The schedule number of a table from its code: in order, the last that applies wins. A code
// ending in "*" names every code that begins so.
struct Scheda {
    // Compared exactly, or as a prefix when it ends in "*".
    const char* cCodice;
    int nFunzione;
};
// Example: "AT.C.II.1" starts with "AT.C.I", so "AT.C.I*" gives 1, then "AT.C.II*" gives 22, which
// stands. "AT.C.III.2" matches all three of those prefixes and ends at 1. A code that matches no
// entry keeps the number the rules set.
constexpr Scheda schede[] = {
    {"AT.A*", 1},
    {"AT.B.III.2*", 21},
    {"AT.C.I*", 1},
    {"AT.C.II*", 22},
    {"AT.C.III*", 1},
    {"AT.C.IV*", 1},
    {"AT.D*", 1},
    {"OneriCapitalizzati", 59},
    {"RetroCircolante", 58},
    {"RetroImmobilizzati", 55},
    {"AreaCreditiCircolanti", 57},
    {"AreaCreditiImmobilizzati", 54},
    {"ValueImmobilizzazioni", 56},
    {"FV1", 11},
    {"FV2", 12},
    {"FV3", 13},
    {"FV4", 14},
    {"FV5", 15},
    {"FV6", 16},
    {"FV7", 17},
    {"AT.B.I", 50},
    {"AT.B.II", 51},
    {"AT.B.III.1", 52},
    {"AltreVociAttivo", 1},
    {"Patrimonio", 60},
    {"PatrimonioAltre", 221},
    {"PA.B", 64},
    {"PA.C.I", 65},
    {"PA.D", 23},
    {"PA.E*", 1},
    {"AreaDebiti", 66},
    {"GaranzieReali", 67},
    {"Soci", 69},
    {"RetroDebiti", 68},
    {"Origine", 62},
    {"OrigineAltre", 222},
    {"AltreVociPassivo", 1},
    {"VenditeCategoria", 71},
    {"VenditeArea", 72},
    {"ProventiPartecipazione", 73},
    {"Interessi", 74},
    {"RilevazioneImposte", 75},
    {"DifferenzeDeducibili", 76},
    {"DifferenzeImponibili", 77},
    {"DifferenzeEscluse", 78},
    {"Informativa", 79},
    {"LocazioneRisultato", 242},
    {"LocazionePatrimonio", 241},
};

} // namespace

// Runs the role's set on a fresh row and returns its code, schedule number and kind. Whether the
// set ended early with "fine" makes no difference here. For the role "niimpegni" the result is an
// empty code, 0 and nTipoTag unchanged.
ClassificazioneTag ClassificaTag(const QString& cRuolo, const QString& cCoda, const QString& cTagTo,
                                 const QString& cTagFrom, int nTipoTag)
{
    Riga r;
    r.cTag = cTagTo.toLower();
    r.cPadre = cTagFrom.toLower();
    r.cCoda = cCoda;
    r.nTipo = nTipoTag;
    Applica(Compilate(Ruolo(cRuolo)), r);
    return {r.cCodice, r.nFunzione, r.nTipo};
}

// Reached through ClassificaRiga for table rows. The removals are case-sensitive and act on the
// original CamelCase name, so "DettaglioVarieAltreRiserveProspetto" is left as "VarieAltreRiserve"
// before it is split into words.
void ClassificaProspetto(const QString& cTagTo, ClassificazioneTag& c, QString& cDescrizione)
{
    QString d = cTagTo;
    d.remove(QStringLiteral("Prospetto"));
    d.remove(QStringLiteral("AnalisiMovimenti"));
    // The prefixes are tried in this order on the shrinking text. "DettagliSuiX" does not begin
    // with "Dettaglio", so it loses "DettagliSui"; the plain "Dettagli" is tried last on whatever
    // remains.
    for (const QString& cInizio : {QStringLiteral("Dettaglio"), QStringLiteral("DettagliSui"), QStringLiteral("Dettagli")})
        if (d.startsWith(cInizio))
            d.remove(0, cInizio.size());
    d.remove(QStringLiteral("Sugli"));
    d.replace(QStringLiteral("PosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona"),
              QStringLiteral("(dirett./soc.fiduciaria/interposta persona)"));
    d.replace(QStringLiteral("RelativiOperazioniConObbligoRetrocessioneTermine"),
              QStringLiteral("(conObbligo diRetrocessione aTermine)"));
    cDescrizione = DescrizioneDaTag(d);

    // Every entry is tested and each match overwrites nFunzione, so the last match wins. With no
    // match, the number an "N=" action set is kept.
    for (const Scheda& s : schede) {
        const QLatin1String cCodice(s.cCodice);
        const bool lInizio = cCodice.endsWith(u'*');
        if (lInizio ? c.cCodice.startsWith(cCodice.chopped(1)) : c.cCodice == cCodice)
            c.nFunzione = s.nFunzione;
    }
    // The fair values are entered as values.
    if (c.cCodice.startsWith(QLatin1String("FV")))
        c.nTipoTag = ttValore;
    // Abridged tables move a nonzero number up by 100, e.g. AT.B.III.1's 52 becomes 152. A table
    // with no number stays 0. This test lowercases the tag, unlike the removals above.
    if (cTagTo.toLower().contains(QLatin1String("abbrevi")) && c.nFunzione != 0)
        c.nFunzione += 100;
}

// The test uses the kind after the rules, which "K=" actions may have changed. cDescrizione is
// written only when that kind is ttProspetto; otherwise it is left as the caller passed it.
ClassificazioneTag ClassificaRiga(const QString& cRuolo, const QString& cCoda, const QString& cTagTo,
                                  const QString& cTagFrom, int nTipoTag, QString& cDescrizione)
{
    ClassificazioneTag c = ClassificaTag(cRuolo, cCoda, cTagTo, cTagFrom, nTipoTag);
    if (c.nTipoTag == ttProspetto)
        ClassificaProspetto(cTagTo, c, cDescrizione);
    return c;
}

} // namespace qv
