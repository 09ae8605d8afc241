#include "notes/AperturaSchede.h"

#include "core/kxMessaggio.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "shell/kxComandi.h"

#include <QObject>

namespace qv {

namespace {

const QString NON_DISPONIBILE = QStringLiteral("Opzione non disponibile in questa versione!");
const QString DA_BILANCIO = QStringLiteral(
    "Questa voce è del tipo \r\nValore di inizio anno\r\nVariazioni dell'anno\r\nValore di fine anno\r\n"
    "I valori saranno prelevati dal Bilancio (se presenti) e saranno automaticamente inseriti nel file XBRL");

const QString TAG_CONTROLLATE = QStringLiteral(
    "DettagliPartecipazioniImpreseControllatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto");
const QString TAG_COLLEGATE = QStringLiteral(
    "DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaProspetto");
const QString TAG_COLLEGATE_ABB = QStringLiteral(
    "DettagliPartecipazioniImpreseCollegatePosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersonaAbbreviatoProspetto");

ParametroApertura Testo(const char* cNome, const char* cValore)
{
    return {QString::fromLatin1(cNome), QVariant(QString::fromLatin1(cValore))};
}

ParametroApertura Numero(const char* cNome, qint16 nValore)
{
    return {QString::fromLatin1(cNome), QVariant::fromValue(nValore)};
}

VoceApertura Voce(int n, const char* cForm, QList<ParametroApertura> p = {})
{
    return {n, QString::fromLatin1(cForm), std::move(p), QString(), ValoreVariabile::Nessuno, false};
}

// A tagged value page: the row's CEE code goes into its variable.
VoceApertura Pagina(int n, const char* cForm, const char* cVariabile, QList<ParametroApertura> p = {})
{
    return {n, QString::fromLatin1(cForm), std::move(p), QString::fromLatin1(cVariabile), ValoreVariabile::CodiceCee, false};
}

VoceApertura Partecipazioni(int n)
{
    return {n, QStringLiteral("frmPartecipazioni"), {}, QStringLiteral("cTagToPart"), ValoreVariabile::Tag, true};
}

bool DaBilancio(int n) { return n == 1 || n == 101; }

} // namespace

const QList<VoceApertura>& TabellaAperturaSchede()
{
    static const QList<VoceApertura> t = {
        Voce(21, "frmSchedaCreditiFinanziarieDebiti", {Testo("Mastro", "Finanziarie")}),
        Voce(22, "frmSchedaCreditiFinanziarieDebiti", {Testo("Mastro", "Crediti")}),
        Voce(23, "frmSchedaCreditiFinanziarieDebiti", {Testo("Mastro", "Debiti")}),
        Voce(50, "frmSchedaImmobilizzazioni", {Testo("Mastro", "AT.B.I")}),
        Voce(51, "frmSchedaImmobilizzazioni", {Testo("Mastro", "AT.B.II")}),
        Voce(52, "frmSchedaImmobilizzazioni", {Testo("Mastro", "AT.B.III")}),
        Partecipazioni(53),
        Voce(54, "frmAreaCreditiImmobilizzati"),
        Pagina(55, "frmSchedaRetroImmobilizzati", "cRetroImmCodiceCee"),
        Voce(56, "frmSchedaValoreImmobilizzazioniFinanziarie", {Testo("Filtro", "Ese")}),
        Voce(57, "frmAreaCreditiCircolante"),
        Pagina(58, "frmSchedaRetroCircolante", "cRetroCircCodiceCee"),
        Pagina(59, "frmSchedaOneriCapitalizzati", "cOneriCodiceCee"),
        Voce(60, "frmSchedaPatrimonio"),
        Voce(62, "frmSchedaOriginePatrimonio"),
        Voce(64, "frmSchedaFondi", {Testo("Mastro", "Fondo")}),
        Voce(65, "frmSchedaFondi", {Testo("Mastro", "Tfr")}),
        Voce(66, "frmAreaDebiti"),
        Pagina(67, "frmSchedaGaranzieReali", "cGaranzieCodiceCee", {Testo("Filtro", "Ese")}),
        Pagina(68, "frmSchedaRetroDebiti", "cRetroDebCodiceCee"),
        Voce(69, "frmSoci"),
        Voce(71, "frmSchedaGenerica", {Numero("TipoElenco", 2)}),
        Voce(72, "frmSchedaGenerica", {Numero("TipoElenco", 1)}),
        Pagina(73, "frmSchedaProventiPartecipazione", "cProventiCodiceCee"),
        Pagina(74, "frmSchedaInteressi", "cIntCodiceCee"),
        Pagina(75, "frmSchedaRilevazioneImposte", "cRilevazioneCodiceCee"),
        Voce(76, "frmSchedaDifferenze", {Numero("TipoDifferenze", 1)}),
        Voce(77, "frmSchedaDifferenze", {Numero("TipoDifferenze", 2)}),
        Voce(78, "frmSchedaDifferenze", {Numero("TipoDifferenze", 3)}),
        Pagina(79, "frmSchedaInformativa", "cInfoCodiceCee"),
        Pagina(91, "frmSchedaNumeroMedio", "cMedioCodiceCee"),
        Pagina(92, "frmSchedaCompensiAmm", "cCompensiAmmCodiceCee"),
        Pagina(93, "frmSchedaCompensiRev", "cCompensiRevCodiceCee"),
        Voce(94, "frmSchedaAzioni"),
        Pagina(95, "frmSchedaTitoli", "cTitoliCodiceCee"),
        Voce(96, "frmSchedaStrumenti"),
        Pagina(97, "frmSchedaSPCoordinamento", "cSPCoorCodiceCee"),
        Pagina(98, "frmSchedaCECoordinamento", "cCECoorCodiceCee"),
        Partecipazioni(153),
        Voce(154, "frmAreaCreditiImmobilizzatiAbb"),
        Pagina(155, "frmSchedaRetroImmobilizzatiAbb", "cRetroImmAbbCodiceCee"),
        Voce(156, "frmSchedaValoreImmobilizzazioniFinanziarie", {Testo("Filtro", "Abb")}),
        Voce(157, "frmAreaCreditiCircolanteAbb"),
        Pagina(158, "frmSchedaRetroCircolanteAbb", "cRetroCircAbbCodiceCee"),
        Pagina(159, "frmSchedaOneriCapitalizzatiAbb", "cOneriAbbCodiceCee"),
        Voce(164, "frmSchedaFondi", {Testo("Mastro", "FondoAbb")}),
        Voce(166, "frmAreaDebitiAbb"),
        Pagina(167, "frmSchedaGaranzieReali", "cGaranzieCodiceCee", {Testo("Filtro", "Abb")}),
        Pagina(168, "frmSchedaRetroDebitiAbb", "cRetroDebAbbCodiceCee"),
        // The form tells the two apart by NumeroSchedaAperta.
        Voce(221, "frmSchedaVarieAltreRiserve"),
        Voce(222, "frmSchedaVarieAltreRiserve"),
        Voce(241, "frmLocazione", {Numero("Metodo", 241)}),
        Voce(242, "frmLocazione", {Numero("Metodo", 242)}),
        Voce(251, "frmRendiconto", {Numero("Metodo", 251)}),
        Voce(252, "frmRendiconto", {Numero("Metodo", 252)}),
    };
    return t;
}

const VoceApertura* VoceAperturaScheda(int nScheda)
{
    for (const VoceApertura& v : TabellaAperturaSchede())
        if (v.nScheda == nScheda)
            return &v;
    return nullptr;
}

QString TipoPartecipazioni(const QString& cTag)
{
    if (cTag == TAG_CONTROLLATE)
        return QStringLiteral("Tipo=0 OR Tipo=1");
    if (cTag == TAG_COLLEGATE || cTag == TAG_COLLEGATE_ABB)
        return QStringLiteral("Tipo=0 OR Tipo=2");
    // Never the filter of an earlier opening: every participation.
    return QStringLiteral("Tipo=0 OR Tipo=1 OR Tipo=2");
}

std::optional<bool> ApriSchedaDettaglio(const RigaApertura& riga, QWidget* owner, const QString& cTitolo)
{
    bool lApri = false;
    if (riga.nTipoTag == 1 || riga.nTipoTag == 2) {
        SchedaConDati() = riga.lConferma;
        const QString cCaption = riga.nTipoTag == 1 ? QStringLiteral("Introduzione") : QStringLiteral("Commento");
        const QString cDescrizione = riga.cDescrizione.trimmed();
        lApri = MostraFormModale(QStringLiteral("frmSchedaTesto"), owner, [&](QObject* f) {
            f->setProperty("cDesTesto", cDescrizione);
            f->setProperty("cTagToTesto", riga.cTagTo);
            f->setProperty("cCorCaption", cCaption);
        });
        if (!lApri)
            MostraMessaggio(NON_DISPONIBILE, msErrore, cTitolo);
    } else if (riga.nTipoTag == 3) {
        const int n = riga.nTipoFunzione;
        if (n > 1)
            SchedaConDati() = riga.lConferma;
        NumeroSchedaAperta() = n;
        const VoceApertura* v = VoceAperturaScheda(n);
        if (v && FormRegistrato(v->cForm)) {
            for (const ParametroApertura& p : v->aParametri)
                ImpostaParametro(p.cNome, p.vValore);
            if (v->lTipoPartecipazioni)
                ImpostaParametro(QStringLiteral("Tipo"), TipoPartecipazioni(riga.cTagTo));
            const QString cValore = v->valore == ValoreVariabile::Tag ? riga.cTagTo : riga.cOldCodiceCee;
            MostraFormModale(v->cForm, owner, [&](QObject* f) {
                if (!v->cVariabile.isEmpty())
                    f->setProperty(v->cVariabile.toLatin1().constData(), cValore);
            });
        } else if (DaBilancio(n)) {
            MostraMessaggio(DA_BILANCIO, msInformazione, cTitolo);
        } else {
            MostraMessaggio(NON_DISPONIBILE, msErrore, cTitolo);
        }
        if (n <= 1)
            return std::nullopt;
    } else {
        return std::nullopt;
    }

    const bool lNuova = SchedaConDati();
    // Stored as soon as it changes, and only then: a mark written meanwhile by another form
    // stays unless this opening changed it.
    if (lNuova != riga.lConferma && !riga.cTagTo.isEmpty())
        ScriviConfermaNI(riga.cTagTo, lNuova);
    return lNuova;
}

} // namespace qv
