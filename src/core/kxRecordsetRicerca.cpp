// Find on a recordset: the criterion as the caller writes it ("Campo >= 10", "Nome LIKE 'R*'"),
// or a field's value, searched from the current row on.
#include "core/kxRecordsetInterno.h"

#include "core/Importo.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace qv {

using namespace interno;

namespace {

// The operators a criterion can name. Come is LIKE, which matches with wildcards instead of
// comparing order.
enum class Operatore { Uguale, Diverso, Minore, Maggiore, MinoreUguale, MaggioreUguale, Come };

// Reads a search value as a moment for date comparisons. A date becomes its start of day. A text
// is tried as yyyy-MM-dd, then dd/MM/yyyy, then d/M/yyyy, then as an ISO date-time, and the first
// valid reading wins. Any other type gives an invalid QDateTime.
QDateTime ComeDataOra(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        for (const char* f : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
            const QDate d = QDate::fromString(s, QString::fromLatin1(f));
            if (d.isValid())
                return d.startOfDay();
        }
        return QDateTime::fromString(s, Qt::ISODate);
    }
    return {};
}

// A value as a number for comparison, or empty when it has none. A Bool gives -1 for true and 0
// for false. A text that the variant's own conversion rejects is tried again with commas turned to
// dots, so "2,5" gives 2.5.
std::optional<double> ComeNumero(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Importo>())
        return v.value<Importo>().ToDouble();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d;
    if (v.metaType().id() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(u',', u'.');
        const double e = s.toDouble(&ok);
        if (ok)
            return e;
    }
    return std::nullopt;
}

// The order of a field's value against a value of the search; empty when they do not compare.
std::optional<int> Confronta(const QVariant& campo, const QVariant& valore)
{
    const QMetaType mt = campo.metaType();
    // The three-way sign of a against b: -1, 0 or 1.
    auto segno = [](auto a, auto b) { return (a > b) - (a < b); };
    if (mt == QMetaType::fromType<Importo>()) {
        // A text that Importo::DaTesto does not accept makes the pair incomparable, so no operator
        // matches it against an amount field.
        if (valore.metaType().id() == QMetaType::QString && !Importo::DaTesto(valore.toString()))
            return std::nullopt;
        return segno(campo.value<Importo>(), Importo::DaVariant(valore));
    }
    switch (mt.id()) {
    case QMetaType::QString: {
        // Texts compare without regard to case, so "rossi" equals "ROSSI". The result is reduced
        // to -1, 0 or 1.
        const int r = QString::compare(campo.toString(), valore.toString(), Qt::CaseInsensitive);
        return (r > 0) - (r < 0);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime b = ComeDataOra(valore);
        if (!b.isValid())
            return std::nullopt;
        return segno(ComeDataOra(campo), b);
    }
    case QMetaType::Bool: {
        const auto b = ComeNumero(valore);
        if (!b)
            return std::nullopt;
        // Both sides are reduced to 0 or 1, so a search value of -1 (ComeNumero's true) and a
        // search value of 5 both match a true field.
        return segno(campo.toBool() ? 1 : 0, *b != 0.0 ? 1 : 0);
    }
    case QMetaType::QByteArray: {
        const int r = campo.toByteArray().compare(valore.toByteArray());
        return (r > 0) - (r < 0);
    }
    default: {
        // Two integers compare as 64-bit integers. This stays exact beyond 2^53, where a double
        // would round them.
        if ((mt.id() == QMetaType::Int || mt.id() == QMetaType::LongLong) &&
            (valore.metaType().id() == QMetaType::Int || valore.metaType().id() == QMetaType::LongLong))
            return segno(campo.toLongLong(), valore.toLongLong());
        // Every other pairing goes through ComeNumero. If either side has no number, the pair is
        // incomparable, for example a numeric field against the text "abc".
        const auto a = ComeNumero(campo);
        const auto b = ComeNumero(valore);
        if (!a || !b)
            return std::nullopt;
        return segno(*a, *b);
    }
    }
}

// Wildcards * and % (any text), ? and _ (one character); case does not count.
bool Corrisponde(const QString& testo, const QString& modello)
{
    // Both sides are case-folded once, so the test per character is a plain equality. The scan
    // remembers the last * seen (stella) and the text position it was tried from (ripresa). On a
    // mismatch, that * swallows one more character and the scan retries. Example, "Rossi" against
    // "r*i": r matches, and * is noted at text position 1. o, s and s fail and are swallowed one
    // by one. Then i matches and the pattern is used up, so the result is true.
    const QString t = testo.toCaseFolded();
    const QString m = modello.toCaseFolded();
    qsizetype i = 0, j = 0, stella = -1, ripresa = 0;
    while (i < t.size()) {
        if (j < m.size() && (m[j] == u'?' || m[j] == u'_' || m[j] == t[i])) {
            ++i;
            ++j;
        } else if (j < m.size() && (m[j] == u'*' || m[j] == u'%')) {
            stella = j++;
            ripresa = i;
        } else if (stella >= 0) {
            j = stella + 1;
            i = ++ripresa;
        } else {
            return false;
        }
    }
    // Once the text is used up, only trailing * or % may remain in the pattern, so "ab" matches
    // "ab*" but not "ab?".
    while (j < m.size() && (m[j] == u'*' || m[j] == u'%'))
        ++j;
    return j == m.size();
}

bool Soddisfa(const QVariant& campo, Operatore op, const QVariant& valore)
{
    // A Null search value is only meaningful for = and <>. "Campo = NULL" finds Null fields,
    // "Campo <> NULL" finds the others, and any other operator finds nothing.
    if (Nullo(valore)) {
        if (op == Operatore::Uguale)
            return Nullo(campo);
        if (op == Operatore::Diverso)
            return !Nullo(campo);
        return false;
    }
    // A Null field satisfies no comparison against a real value, <> included.
    if (Nullo(campo))
        return false;
    if (op == Operatore::Come) {
        QString t = campo.toString();
        // An amount is matched through its Testo form, not through the variant's generic string
        // conversion.
        if (campo.metaType() == QMetaType::fromType<Importo>())
            t = campo.value<Importo>().Testo();
        return Corrisponde(t, valore.toString());
    }
    const auto r = Confronta(campo, valore);
    // An incomparable pair fails every operator, <> included.
    if (!r)
        return false;
    switch (op) {
    case Operatore::Uguale: return *r == 0;
    case Operatore::Diverso: return *r != 0;
    case Operatore::Minore: return *r < 0;
    case Operatore::Maggiore: return *r > 0;
    case Operatore::MinoreUguale: return *r <= 0;
    case Operatore::MaggioreUguale: return *r >= 0;
    case Operatore::Come: break;
    }
    return false;
}

// A parsed criterion: the field name without brackets, the operator, and the value already typed
// as integer, real, text, date-time or Null.
struct Criterio {
    QString cCampo;
    Operatore op = Operatore::Uguale;
    QVariant valore;
};

Criterio LeggiCriterio(const QString& c)
{
    // The field is either a bracketed name, which may hold spaces, or a run of word characters.
    // Two-character operators are listed before their one-character prefixes, so "<=" is not read
    // as "<". LIKE counts only when a space, a quote or # follows it. The expression is built once
    // and shared by every call.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\[[^\\]]+\\]|[\\w]+)\\s*(<=|>=|<>|!=|=|<|>|LIKE(?=[\\s'#]))\\s*(.*?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto m = re.match(c);
    auto errore = [&] {
        return ErroreDatabase(edCriterioNonValido, QStringLiteral("Criterio di ricerca non valido: %1").arg(c));
    };
    if (!m.hasMatch())
        throw errore();
    Criterio k;
    k.cCampo = m.captured(1);
    if (k.cCampo.startsWith(u'['))
        k.cCampo = k.cCampo.mid(1, k.cCampo.size() - 2);
    const QString op = m.captured(2).toUpper();
    k.op = op == u"=" ? Operatore::Uguale
         : op == u"<>" || op == u"!=" ? Operatore::Diverso
         : op == u"<" ? Operatore::Minore
         : op == u">" ? Operatore::Maggiore
         : op == u"<=" ? Operatore::MinoreUguale
         : op == u">=" ? Operatore::MaggioreUguale
                       : Operatore::Come;
    const QString v = m.captured(3);
    // Quoted text has its doubled quotes unescaped: 'l''a' gives l'a.
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\'')) {
        k.valore = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    } else if (v.size() >= 2 && v.startsWith(u'#') && v.endsWith(u'#')) {
        const QString d = v.mid(1, v.size() - 2).trimmed();
        QDateTime dt = QDateTime::fromString(d, Qt::ISODate);
        if (!dt.isValid())
            for (const char* f : {"M/d/yyyy", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm"}) {
                dt = QDateTime::fromString(d, QString::fromLatin1(f));
                if (dt.isValid())
                    break;
            }
        if (!dt.isValid())
            throw errore();
        k.valore = dt;
    } else if (v.compare(u"NULL", Qt::CaseInsensitive) == 0) {
        k.valore = QVariant();
    } else {
        // Any other value must be a number. "Qta <> 3" stores the integer 3, "Prezzo >= 2.5"
        // stores the real 2.5, and an unquoted word throws.
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok) {
            k.valore = n;
        } else {
            const double d = v.toDouble(&ok);
            if (!ok)
                throw errore();
            k.valore = d;
        }
    }
    // LIKE needs a quoted pattern, so "Nome LIKE 5" parses but is rejected here.
    if (k.op == Operatore::Come && k.valore.metaType().id() != QMetaType::QString)
        throw errore();
    return k;
}

} // namespace

// Searches from the current row forward, the current row included; a negative position starts at
// row 0. On a hit the position moves to that row. On a miss it moves to RecordCount(), one past
// the last row. Either way the deleted flag is cleared.
bool Recordset::CercaAvanti(int nCampo, const std::function<bool(const QVariant&)>& soddisfa)
{
    SalvaPendente();
    m_lEliminato = false;
    for (int r = qMax(0, m_nPos); r < RecordCount(); ++r) {
        if (soddisfa(ValoreCella(size_t(r), nCampo))) {
            m_nPos = r;
            return true;
        }
    }
    m_nPos = RecordCount();
    return false;
}

bool Recordset::Find(const QString& cCriterio)
{
    // A malformed criterion throws here, before any field lookup or move.
    const Criterio k = LeggiCriterio(cCriterio);
    const int nCampo = IndiceObbligatorio(k.cCampo);
    return CercaAvanti(nCampo, [&k](const QVariant& v) { return Soddisfa(v, k.op, k.valore); });
}

bool Recordset::Find(QAnyStringView cCampo, const QVariant& vValore)
{
    const int nCampo = IndiceObbligatorio(cCampo);
    return CercaAvanti(nCampo, [&vValore](const QVariant& v) {
        // A Null value finds the first Null field. Any other value finds the first non-Null field
        // that Confronta finds equal, with the same rules as the criterion's =.
        return Nullo(vValore) ? Nullo(v) : (!Nullo(v) && Confronta(v, vValore) == 0);
    });
}

} // namespace qv
