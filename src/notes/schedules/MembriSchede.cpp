/*
 * Holds the built-in catalogue of schedule members (family, window name, row value, list table)
 * and the opening table that maps a notes schedule number to a member with parameters. Both are
 * copied once into mutable static lists that the Aggiungi and Rimuovi functions edit and the
 * lookups read. Members are found by name and lines by schedule number, and VociDelForm joins the
 * two through the member's window name. The lookups return pointers into these lists, so those
 * pointers do not survive a later add or remove.
 */
#include "notes/schedules/MembriSchede.h"

#include "notes/schedules/DefinizioniSchede.h"

#include <algorithm>

namespace qv {

namespace {

using F = FamigliaScheda;

QString L(const char* c) { return QString::fromLatin1(c); }

// With the default ValoreRiga::Nessuno the row hands the member neither its CEE code nor its tag.
MembroScheda Membro(const char* cNome, F famiglia, const char* cForm, ValoreRiga valore = ValoreRiga::Nessuno)
{
    MembroScheda m;
    m.cNome = L(cNome);
    m.famiglia = famiglia;
    m.cForm = L(cForm);
    m.valore = valore;
    return m;
}

// A tagged value page: the row's CEE code tells it which values to show.
MembroScheda Pagina(const char* cNome, const char* cForm) { return Membro(cNome, F::PaginaValori, cForm, ValoreRiga::CodiceCee); }

// A list schedule or register over cTabella (its lists of kind tipo, or all of them).
MembroScheda Lista(const char* cNome, const char* cForm, const char* cTabella, QVariant tipo = {})
{
    // The default tipo is an invalid QVariant, so Elenchi takes every list of the table.
    MembroScheda m = Membro(cNome, F::Elenco, cForm);
    m.cTabella = L(cTabella);
    m.tipo = std::move(tipo);
    return m;
}

// The register of holdings shows the subsidiaries or the associates by the row's tag, and
// every holding for any other tag (never the filter of an earlier opening).
MembroScheda Partecipazioni()
{
    // One parameter, Tipo, whose value is a filter text chosen by the row's tag: the subsidiaries
    // tag gives "Tipo=0 OR Tipo=1", either associates tag "Tipo=0 OR Tipo=2", and any other tag
    // the last text, the fallback.
    MembroScheda m = Lista("Partecipazioni", "frmPartecipazioni", "Partecipazioni");
    m.valore = ValoreRiga::Tag;
    const QString d = QStringLiteral("DettagliPartecipazioniImprese");
    const QString p = QStringLiteral("PosseduteDirettamenteTramiteSocietaFiduciariaInterpostaPersona");
    const QString c = QStringLiteral("Tipo=0 OR Tipo=2");
    m.parametriDaTag = {{QStringLiteral("Tipo"),
                         {{d + QStringLiteral("Controllate") + p + QStringLiteral("Prospetto"), QStringLiteral("Tipo=0 OR Tipo=1")},
                          {d + QStringLiteral("Collegate") + p + QStringLiteral("Prospetto"), c},
                          {d + QStringLiteral("Collegate") + p + QStringLiteral("AbbreviatoProspetto"), c}},
                         QStringLiteral("Tipo=0 OR Tipo=1 OR Tipo=2")}};
    return m;
}

const QList<MembroScheda>& Incorporati()
{
    // This order is the order MembriSchede returns, and so the order RegistraHostFamiglia walks.
    // The area lists pass kind 0 for the full and 1 for the abridged member over the same table.
    static const QList<MembroScheda> l = {
        Pagina("RetroImmobilizzati", "frmSchedaRetroImmobilizzati"),
        Pagina("RetroImmobilizzatiAbb", "frmSchedaRetroImmobilizzatiAbb"),
        Pagina("RetroCircolante", "frmSchedaRetroCircolante"),
        Pagina("RetroCircolanteAbb", "frmSchedaRetroCircolanteAbb"),
        Pagina("RetroDebiti", "frmSchedaRetroDebiti"),
        Pagina("RetroDebitiAbb", "frmSchedaRetroDebitiAbb"),
        Pagina("OneriCapitalizzati", "frmSchedaOneriCapitalizzati"),
        Pagina("OneriCapitalizzatiAbb", "frmSchedaOneriCapitalizzatiAbb"),
        Pagina("ProventiPartecipazione", "frmSchedaProventiPartecipazione"),
        Pagina("Interessi", "frmSchedaInteressi"),
        Pagina("RilevazioneImposte", "frmSchedaRilevazioneImposte"),
        Pagina("Informativa", "frmSchedaInformativa"),
        Pagina("NumeroMedio", "frmSchedaNumeroMedio"),
        Pagina("CompensiAmm", "frmSchedaCompensiAmm"),
        Pagina("CompensiRev", "frmSchedaCompensiRev"),
        Pagina("Titoli", "frmSchedaTitoli"),
        Pagina("SPCoordinamento", "frmSchedaSPCoordinamento"),
        Pagina("CECoordinamento", "frmSchedaCECoordinamento"),

        Membro("Immobilizzazioni", F::Movimenti, "frmSchedaImmobilizzazioni"),
        Membro("Patrimonio", F::Movimenti, "frmSchedaPatrimonio"),
        Membro("Fondi", F::Movimenti, "frmSchedaFondi"),

        Membro("CreditiFinanziarieDebiti", F::Righe, "frmSchedaCreditiFinanziarieDebiti"),
        Membro("OriginePatrimonio", F::Righe, "frmSchedaOriginePatrimonio"),
        Membro("GaranzieReali", F::Righe, "frmSchedaGaranzieReali", ValoreRiga::CodiceCee),

        Partecipazioni(),
        Lista("Soci", "frmSoci", "Soci"),
        Lista("Leasing", "frmLeasing", "Leasing"),
        Lista("AreaCreditiImmobilizzati", "frmAreaCreditiImmobilizzati", "AreaCreditiImmobilizzati", 0),
        Lista("AreaCreditiImmobilizzatiAbb", "frmAreaCreditiImmobilizzatiAbb", "AreaCreditiImmobilizzati", 1),
        Lista("AreaCreditiCircolante", "frmAreaCreditiCircolante", "AreaCreditiCircolante", 0),
        Lista("AreaCreditiCircolanteAbb", "frmAreaCreditiCircolanteAbb", "AreaCreditiCircolante", 1),
        Lista("AreaDebiti", "frmAreaDebiti", "AreaDebiti", 0),
        Lista("AreaDebitiAbb", "frmAreaDebitiAbb", "AreaDebiti", 1),
        Lista("ValoreImmobilizzazioniFinanziarie", "frmSchedaValoreImmobilizzazioniFinanziarie", "ValueDettagli"),
        Lista("Vendite", "frmSchedaGenerica", "NIElenco"),
        Lista("Differenze", "frmSchedaDifferenze", "NIDifferenze"),
        Lista("Azioni", "frmSchedaAzioni", "Azioni"),
        Lista("Strumenti", "frmSchedaStrumenti", "Strumenti"),
        // The form tells the detail (221) from the availability (222) by its schedule number.
        Lista("VarieAltreRiserve", "frmSchedaVarieAltreRiserve", "VarieAltreRiserve"),

        Membro("Locazione", F::GrigliaModello, "frmLocazione"),
        Membro("Rendiconto", F::GrigliaModello, "frmRendiconto"),
    };
    return l;
}

ParametroApertura Testo(const char* cNome, const char* cValore) { return {L(cNome), QVariant(L(cValore))}; }
// The number is stored as qint16, so the QVariant holds a 16-bit integer, not an int.
ParametroApertura Numero(const char* cNome, qint16 nValore) { return {L(cNome), QVariant::fromValue(nValore)}; }

// Builds the line in field order: schedule number, family, member name, parameters.
VoceApertura Voce(int n, F famiglia, const char* cMembro, QList<ParametroApertura> p = {})
{
    return {n, famiglia, L(cMembro), std::move(p)};
}

const QList<VoceApertura>& TabellaIncorporata()
{
    // Kept in ascending schedule order, which AggiungiVoceApertura relies on. Numbers 153 to 168
    // are the abridged counterparts of 53 to 68; 53 and 153 open the same member, and so do 221
    // and 222, with no parameter telling them apart; 241, 242, 251 and 252 pass their own number
    // as Metodo.
    static const QList<VoceApertura> t = {
        Voce(21, F::Righe, "CreditiFinanziarieDebiti", {Testo("Mastro", "Finanziarie")}),
        Voce(22, F::Righe, "CreditiFinanziarieDebiti", {Testo("Mastro", "Crediti")}),
        Voce(23, F::Righe, "CreditiFinanziarieDebiti", {Testo("Mastro", "Debiti")}),
        Voce(50, F::Movimenti, "Immobilizzazioni", {Testo("Mastro", "AT.B.I")}),
        Voce(51, F::Movimenti, "Immobilizzazioni", {Testo("Mastro", "AT.B.II")}),
        Voce(52, F::Movimenti, "Immobilizzazioni", {Testo("Mastro", "AT.B.III")}),
        Voce(53, F::Elenco, "Partecipazioni"),
        Voce(54, F::Elenco, "AreaCreditiImmobilizzati"),
        Voce(55, F::PaginaValori, "RetroImmobilizzati"),
        Voce(56, F::Elenco, "ValoreImmobilizzazioniFinanziarie", {Testo("Filtro", "Ese")}),
        Voce(57, F::Elenco, "AreaCreditiCircolante"),
        Voce(58, F::PaginaValori, "RetroCircolante"),
        Voce(59, F::PaginaValori, "OneriCapitalizzati"),
        Voce(60, F::Movimenti, "Patrimonio"),
        Voce(62, F::Righe, "OriginePatrimonio"),
        Voce(64, F::Movimenti, "Fondi", {Testo("Mastro", "Fondo")}),
        Voce(65, F::Movimenti, "Fondi", {Testo("Mastro", "Tfr")}),
        Voce(66, F::Elenco, "AreaDebiti"),
        Voce(67, F::Righe, "GaranzieReali", {Testo("Filtro", "Ese")}),
        Voce(68, F::PaginaValori, "RetroDebiti"),
        Voce(69, F::Elenco, "Soci"),
        Voce(71, F::Elenco, "Vendite", {Numero("TipoElenco", 2)}),
        Voce(72, F::Elenco, "Vendite", {Numero("TipoElenco", 1)}),
        Voce(73, F::PaginaValori, "ProventiPartecipazione"),
        Voce(74, F::PaginaValori, "Interessi"),
        Voce(75, F::PaginaValori, "RilevazioneImposte"),
        Voce(76, F::Elenco, "Differenze", {Numero("TipoDifferenze", 1)}),
        Voce(77, F::Elenco, "Differenze", {Numero("TipoDifferenze", 2)}),
        Voce(78, F::Elenco, "Differenze", {Numero("TipoDifferenze", 3)}),
        Voce(79, F::PaginaValori, "Informativa"),
        Voce(91, F::PaginaValori, "NumeroMedio"),
        Voce(92, F::PaginaValori, "CompensiAmm"),
        Voce(93, F::PaginaValori, "CompensiRev"),
        Voce(94, F::Elenco, "Azioni"),
        Voce(95, F::PaginaValori, "Titoli"),
        Voce(96, F::Elenco, "Strumenti"),
        Voce(97, F::PaginaValori, "SPCoordinamento"),
        Voce(98, F::PaginaValori, "CECoordinamento"),
        Voce(153, F::Elenco, "Partecipazioni"),
        Voce(154, F::Elenco, "AreaCreditiImmobilizzatiAbb"),
        Voce(155, F::PaginaValori, "RetroImmobilizzatiAbb"),
        Voce(156, F::Elenco, "ValoreImmobilizzazioniFinanziarie", {Testo("Filtro", "Abb")}),
        Voce(157, F::Elenco, "AreaCreditiCircolanteAbb"),
        Voce(158, F::PaginaValori, "RetroCircolanteAbb"),
        Voce(159, F::PaginaValori, "OneriCapitalizzatiAbb"),
        Voce(164, F::Movimenti, "Fondi", {Testo("Mastro", "FondoAbb")}),
        Voce(166, F::Elenco, "AreaDebitiAbb"),
        Voce(167, F::Righe, "GaranzieReali", {Testo("Filtro", "Abb")}),
        Voce(168, F::PaginaValori, "RetroDebitiAbb"),
        Voce(221, F::Elenco, "VarieAltreRiserve"),
        Voce(222, F::Elenco, "VarieAltreRiserve"),
        Voce(241, F::GrigliaModello, "Locazione", {Numero("Metodo", 241)}),
        Voce(242, F::GrigliaModello, "Locazione", {Numero("Metodo", 242)}),
        Voce(251, F::GrigliaModello, "Rendiconto", {Numero("Metodo", 251)}),
        Voce(252, F::GrigliaModello, "Rendiconto", {Numero("Metodo", 252)}),
    };
    return t;
}

// The items of l that satisfy f, in order.
template <typename T, typename F>
QList<const T*> Cerca(const QList<T>& l, F f)
{
    // Pointers to elements of l, valid only while l is not changed.
    QList<const T*> r;
    for (const T& a : l)
        if (f(a))
            r << &a;
    return r;
}

QList<MembroScheda>& Membri()
{
    // Copied from the built-in list on first use; later edits change only this copy.
    static QList<MembroScheda> l = Incorporati();
    return l;
}

QList<VoceApertura>& Tabella()
{
    static QList<VoceApertura> t = TabellaIncorporata();
    return t;
}

} // namespace

const QList<FamigliaScheda>& Famiglie()
{
    // The five families in a fixed order.
    static const QList<FamigliaScheda> l = {F::PaginaValori, F::Movimenti, F::Righe, F::Elenco, F::GrigliaModello};
    return l;
}

QList<const ElencoScheda*> MembroScheda::Elenchi() const
{
    QList<const ElencoScheda*> r;
    // A member without a table has no lists.
    if (cTabella.isEmpty())
        return r;
    for (const ElencoScheda* e : ElenchiDiTabella(cTabella))
        if (!tipo.isValid() || e->tipo == tipo)
            r << e;
    return r;
}

QStringList MembroScheda::Tag() const
{
    QStringList r;
    // The tags named in parametriDaTag come first, then every element of each list;
    // removeDuplicates keeps the first occurrence.
    for (const ParametroDaTag& p : parametriDaTag)
        for (const auto& [cTag, cValore] : p.valori)
            r << cTag;
    for (const ElencoScheda* e : Elenchi())
        r << e->Elementi();
    r.removeDuplicates();
    return r;
}

QList<ParametroApertura> MembroScheda::ParametriDelTag(const QString& cTag) const
{
    QList<ParametroApertura> r;
    for (const ParametroDaTag& p : parametriDaTag) {
        // Each parameter yields exactly one entry, the value paired with cTag or the fallback, so
        // an unlisted or empty tag still gets every parameter. E.g. Partecipazioni with an
        // unlisted tag gets Tipo = "Tipo=0 OR Tipo=1 OR Tipo=2".
        const auto it = std::find_if(p.valori.cbegin(), p.valori.cend(), [&](const auto& v) { return v.first == cTag; });
        r.append({p.cNome, it != p.valori.cend() ? it->second : p.cAltro});
    }
    return r;
}

const QList<MembroScheda>& MembriSchede() { return Membri(); }

const MembroScheda* MembroDiNome(const QString& cNome)
{
    // The first member with that name; value(0) gives nullptr when none matches.
    return Cerca(Membri(), [&](const MembroScheda& m) { return m.cNome == cNome; }).value(0);
}

QList<const MembroScheda*> MembriDelForm(const QString& cForm)
{
    return Cerca(Membri(), [&](const MembroScheda& m) { return m.cForm == cForm; });
}

const QList<VoceApertura>& TabellaAperturaSchede() { return Tabella(); }

int SchedaAbbreviata(int nScheda)
{
    // Only 54, 57 and 66 map to their abridged numbers 154, 157 and 166; every other number comes
    // back unchanged, even those like 55 or 67 that have an abridged line.
    switch (nScheda) {
    case 54:
    case 57:
    case 66:
        return nScheda + 100;
    default:
        return nScheda;
    }
}

const VoceApertura* VoceAperturaScheda(int nScheda)
{
    // First line with that number; nullptr when none.
    return Cerca(Tabella(), [&](const VoceApertura& v) { return v.nScheda == nScheda; }).value(0);
}

QList<const VoceApertura*> VociDelForm(const QString& cForm)
{
    // Lines whose member's form is cForm, in table order; a line naming an unknown member is left
    // out.
    return Cerca(Tabella(), [&](const VoceApertura& v) {
        const MembroScheda* m = MembroDiNome(v.cMembro);
        return m && m->cForm == cForm;
    });
}

void AggiungiMembroScheda(const MembroScheda& m)
{
    // Removing first keeps names unique; the new member goes to the end, so a replaced member
    // changes position in MembriSchede.
    RimuoviMembroScheda(m.cNome);
    Membri().append(m);
}

void RimuoviMembroScheda(const QString& cNome)
{
    // Removes every member with that name; nothing happens when none has it.
    Membri().removeIf([&](const MembroScheda& m) { return m.cNome == cNome; });
}

void AggiungiVoceApertura(const VoceApertura& v)
{
    // Removing first keeps one line per number; lower_bound then inserts in number order, which
    // holds only while the table stays sorted. E.g. adding 61 places it after 60 and before 62.
    RimuoviVoceApertura(v.nScheda);
    QList<VoceApertura>& t = Tabella();
    t.insert(std::lower_bound(t.begin(), t.end(), v.nScheda, [](const VoceApertura& a, int n) { return a.nScheda < n; }), v);
}

void RimuoviVoceApertura(int nScheda)
{
    // Removes every line with that number; nothing happens when none has it.
    Tabella().removeIf([&](const VoceApertura& v) { return v.nScheda == nScheda; });
}

} // namespace qv
