/*
 * Maps each notes value to the schedule number it is saved under, and refreshes the marks that
 * show which schedule rows hold data. LeggiSchedeDeiValori reads the catalogue, the equity lines,
 * the fixed-asset lines and the cash-flow lines, and builds one SchedeDeiValori from them. Its
 * Scheda method tries four sources in turn: the cash-flow map, the equity rule for "PA.A." codes,
 * the catalogue codes climbing the dotted prefixes, and finally the fixed-asset movement map.
 * AggiornaConfermeSchede goes through the schedule rows of TagNI and writes each row's mark from
 * ConDati.
 */
#include "notes/schedules/SchedeImportate.h"

#include "core/kxRighe.h"
#include "core/mConfermaScheda.h"
#include "notes/schedules/MembriSchede.h"
#include "notes/schedules/MotoreElenchi.h"

#include <algorithm>

namespace qv {

namespace {

// Every key is trimmed and upper-cased, both when the maps are built and when Scheda looks them
// up, so lookups ignore case and surrounding spaces.
QString Chiave(const QString& c) { return c.trimmed().toUpper(); }

// The abridged variants of the schedules that have two (holdings, receivables and payables
// by area, capitalised charges, guarantees) are numbered from 150.
bool Abbreviata(int nScheda) { return nScheda >= 150 && nScheda < 200; }

// The equity lines' origin and availability tags, against their movements (which begin with
// "PatrimonioNetto", and may name a reserve for covering losses).
bool Origine(const QString& cTag)
{
    // A tag matches by prefix, so any tag beginning with one of these four names counts as origin
    // and availability; every other equity tag counts as a movement.
    for (const char* c : {"OrigineNatura", "PossibilitaUtilizz", "QuotaDisponibile", "RiepilogoUtilizzazioni"})
        if (cTag.startsWith(QLatin1String(c)))
            return true;
    return false;
}

// Only this list form checks for data through FairConDati with its "Filtro" parameter; the other
// list forms need a list definition.
const QString FORM_FAIR = QStringLiteral("frmSchedaValoreImmobilizzazioniFinanziarie");

// Returns the first parameter with that name, or an invalid QVariant when there is none; callers
// then get an empty string or an invalid argument.
QVariant Parametro(const VoceApertura& v, const QString& cNome)
{
    for (const ParametroApertura& p : v.aParametri)
        if (p.cNome == cNome)
            return p.vValore;
    return {};
}

// Whether schedule nScheda, opened from the row of cTag, holds data; nothing when it leaves
// the row's mark as it stands.
std::optional<bool> ConDati(int nScheda, const QString& cTag, const QString& db)
{
    const VoceApertura* v = VoceAperturaScheda(nScheda);
    if (!v)
        return std::nullopt;
    // A schedule outside the list family answers by number alone, whatever the tag, which is why
    // AggiornaConfermeSchede can reuse its answer.
    if (v->famiglia != FamigliaScheda::Elenco)
        return SchedaHaDati(nScheda, db);
    const MembroScheda* m = MembroDiNome(v->cMembro);
    if (!m)
        return std::nullopt;
    if (m->cForm == FORM_FAIR)
        return FairConDati(Parametro(*v, QStringLiteral("Filtro")).toString(), db);
    const DefinizioneElenco* d = DefinizioneElencoDiForm(m->cForm);
    if (!d)
        return std::nullopt;
    // The values follow the order of aParametriConDati; a parameter the entry lacks is passed as
    // an invalid QVariant.
    QVariantList parametri;
    for (const QString& n : d->aParametriConDati)
        parametri << Parametro(*v, n);
    return ElencoConDati(*d, ContestoElenco{nScheda, cTag}, db, parametri);
}

} // namespace

// For each Movimenti entry of the "Immobilizzazioni" member, every fixed-asset line whose Mastro
// matches the entry's Mastro (trimmed, case-insensitive) is mapped to the entry's number;
// QHash::insert overwrites, so a later entry with the same Mastro wins.
SchedeDeiValori::SchedeDeiValori(const QList<VoceCatalogoNI>& catalogo, const QHash<QString, QString>& mastriPatrimonio,
                                 const QHash<QString, QString>& mastriImmobilizzazioni, const QHash<QString, int>& rendiconto)
    : m_rendiconto(rendiconto)
{
    for (const VoceApertura& v : TabellaAperturaSchede()) {
        if (v.famiglia != FamigliaScheda::Movimenti || v.cMembro != QLatin1String("Immobilizzazioni"))
            continue;
        const QString cMastro = Parametro(v, QStringLiteral("Mastro")).toString();
        for (auto it = mastriImmobilizzazioni.cbegin(); it != mastriImmobilizzazioni.cend(); ++it)
            if (it.value().trimmed().compare(cMastro, Qt::CaseInsensitive) == 0)
                m_movimenti.insert(Chiave(it.key()), v.nScheda);
    }
    for (const VoceCatalogoNI& v : catalogo) {
        if (v.lSoloAbbreviato)
            m_soloAbbreviato.insert(v.cTag);
        // Only schedule rows that have a code are used; each code keeps its distinct numbers in
        // catalogue order, including 0 and 1, which Scheda drops.
        if (v.nTipoTag == 3 && !v.cCodice.trimmed().isEmpty()) {
            QList<int>& l = m_schede[Chiave(v.cCodice)];
            if (!l.contains(v.nTipoFunzione))
                l << v.nTipoFunzione;
        }
    }
    for (auto it = mastriPatrimonio.cbegin(); it != mastriPatrimonio.cend(); ++it)
        m_mastri.insert(Chiave(it.key()), it.value().trimmed());
}

// Worked cases: " pa.a. " with lOrigine gives 62 + 0 = 62; "PA.A.VII" without it gives 60 + 1 =
// 61.
int SchedaPatrimonio(const QString& cMastro, bool lOrigine)
{
    const bool lPrincipale = cMastro.trimmed().compare(u"PA.A.", Qt::CaseInsensitive) == 0;
    return (lOrigine ? 62 : 60) + (lPrincipale ? 0 : 1);
}

int SchedeDeiValori::Scheda(const QString& cTag, const QString& cCodice) const
{
    // Cash-flow tags match on the exact tag, with case, and win over any code.
    if (const auto it = m_rendiconto.constFind(cTag); it != m_rendiconto.constEnd())
        return *it;
    const QString k = Chiave(cCodice);
    // A code missing from OriginePatrimonio gets a default Mastro: "PA.A.VII.1" takes "PA.A.VII",
    // so 61 (or 63 for an origin tag); "PA.A.I" takes "PA.A.", so 60.
    if (k.startsWith(u"PA.A.")) {
        const QString cMastro =
            m_mastri.value(k, k.startsWith(u"PA.A.VII") ? QStringLiteral("PA.A.VII") : QStringLiteral("PA.A."));
        return SchedaPatrimonio(cMastro, Origine(cTag));
    }
    // The code, then each code above it (its dotted prefixes).
    for (QString c = k; !c.isEmpty(); c = c.left(std::max<qsizetype>(c.lastIndexOf(u'.'), 0))) {
        const auto it = m_schede.constFind(c);
        // Only an absent code moves the search up; the first code found decides, even if its
        // answer is 0.
        if (it == m_schede.constEnd())
            continue;
        QList<int> schede;
        for (int n : *it)
            if (n > 1)
                schede << n;
        // If a code's rows name only 0 or 1, the result is 0 at once, and the fixed-asset map is
        // never consulted.
        if (schede.isEmpty())
            return 0;
        const bool lAbbreviato = m_soloAbbreviato.contains(cTag);
        // With schedules [12, 152], a tag only the abridged notes have gets 152 and any other tag
        // gets 12; when neither flag matches, the first schedule is used.
        for (int n : schede)
            if (Abbreviata(n) == lAbbreviato)
                return n;
        return schede.first();
    }
    // Last resort: the whole code in the fixed-asset map, or 0 when it is not there.
    return m_movimenti.value(k, 0);
}

QList<VoceCatalogoNI> LeggiCatalogoNI(const QString& cConnessione)
{
    QList<VoceCatalogoNI> c;
    LeggiRigaPerRiga(cConnessione,
                     QStringLiteral("SELECT TagTo, ifnull(TipoTag, 0), ifnull(TipoFunzione, 0), ifnull(OldCodiceCee, ''),"
                                    " ifnull(TipoDato, ''), ifnull(Ni, 0) <> 0 OR ifnull(NiAbb, 0) <> 0,"
                                    " ifnull(NiAbb, 0) <> 0 AND ifnull(Ni, 0) = 0, ifnull(Bil, 0) <> 0 OR ifnull(BilAbb, 0) <> 0"
                                    " FROM TagNI WHERE ifnull(TagTo, '') <> '' AND (TipoTag IN (1, 2, 3) OR (ifnull(TipoTag, 0) = 0"
                                    " AND (ifnull(Ni, 0) <> 0 OR ifnull(NiAbb, 0) <> 0) AND ifnull(Bil, 0) = 0 AND ifnull(BilAbb, 0) = 0))"
                                    " ORDER BY +OldCodiceCee, TagOrder, ID"),
                     {}, [&c](const RigaInLettura& r) {
                         // The fields follow VoceCatalogoNI's order; columns 5 to 7 are the notes,
                         // abridged-only and balance flags that the query computes.
                         c.append({r.Testo(0), int(r.Intero(1)), int(r.Intero(2)), r.Testo(3), r.Testo(4), r.Vero(5),
                                   r.Vero(6), r.Vero(7)});
                     });
    return c;
}

SchedeDeiValori LeggiSchedeDeiValori(const QString& cConnessione)
{
    return LeggiSchedeDeiValori(cConnessione, LeggiCatalogoNI(cConnessione));
}

SchedeDeiValori LeggiSchedeDeiValori(const QString& cConnessione, const QList<VoceCatalogoNI>& catalogo)
{
    QHash<QString, QString> mastri;
    for (const QVariantList& r : LeggiRighe(cConnessione, QStringLiteral("SELECT CodiceCee, Mastro FROM OriginePatrimonio")))
        mastri.insert(r.value(0).toString(), r.value(1).toString());
    // The cash-flow lines go back under their statement: 250 both methods, 251 direct, 252 indirect.
    QHash<QString, int> rendiconto;
    // max takes the flag of any row of the tag: Diretto 1 with Indiretto 1 gives 250, with
    // Indiretto 0 gives 251, and Diretto 0 gives 252 whatever Indiretto is.
    for (const QVariantList& r : LeggiRighe(cConnessione, QStringLiteral("SELECT TagTo, max(ifnull(Diretto, 0) <> 0), "
                                                                       "max(ifnull(Indiretto, 0) <> 0) FROM TagRendi "
                                                                       "WHERE ifnull(TagTo, '') <> '' GROUP BY TagTo")))
        rendiconto.insert(r.value(0).toString(), r.value(1).toBool() ? (r.value(2).toBool() ? 250 : 251) : 252);
    QHash<QString, QString> immobilizzazioni;
    for (const QVariantList& r : LeggiRighe(cConnessione, QStringLiteral("SELECT CodiceCee, Mastro FROM Immobilizzazioni")))
        immobilizzazioni.insert(r.value(0).toString(), r.value(1).toString());
    return SchedeDeiValori(catalogo, mastri, immobilizzazioni, rendiconto);
}

void AggiornaConfermeSchede(const QString& cConnessione)
{
    const QList<QVariantList> righe = LeggiRighe(
        cConnessione, QStringLiteral("SELECT TagTo, TipoFunzione FROM TagNI WHERE TipoTag = 3 AND TipoFunzione > 1 ORDER BY ID"));
    QHash<int, std::optional<bool>> dati;   // schedule -> whether it holds data, for the schedules that do not look at the tag
    for (const QVariantList& r : righe) {
        const QString cTag = r.value(0).toString();
        const int n = r.value(1).toInt();
        // A list-family schedule depends on the tag, so it is checked again for every row; the
        // others are checked once per number, and even an empty verdict is cached.
        const bool lPerTag = VoceAperturaScheda(n) && VoceAperturaScheda(n)->famiglia == FamigliaScheda::Elenco;
        std::optional<bool> l;
        if (lPerTag || !dati.contains(n)) {
            l = ConDati(n, cTag, cConnessione);
            if (!lPerTag)
                dati.insert(n, l);
        } else {
            l = dati.value(n);
        }
        // An empty verdict leaves the row's mark as it stands.
        if (l)
            ScriviConfermaNI(cTag, *l, cConnessione);
    }
}

} // namespace qv
