// Values between QVariant and the engine, by declared type: reading a column, binding a
// parameter, and the value a field stores for what the caller gives it.
#include "core/kxDatabaseInterno.h"

#include "core/Importo.h"
#include "core/kxChiaveTesto.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace qv::interno {

// Maps a declared type to the reader LeggiValore uses. No declared type gives Grezza, which reads
// each value by the engine's own storage class.
Lettura LetturaDi(const std::optional<TipoDichiarato>& tipo)
{
    if (!tipo)
        return Lettura::Grezza;
    switch (tipo->tipo) {
    case TipoJet::Testo:
    case TipoJet::Memo: return Lettura::Testo;
    case TipoJet::Long:
    case TipoJet::Integer:
    case TipoJet::Byte:
    case TipoJet::Counter: return Lettura::Intero;
    case TipoJet::Double: return Lettura::Doppio;
    case TipoJet::Currency: return Lettura::Valuta;
    case TipoJet::DataOra: return Lettura::Data;
    case TipoJet::SiNo: return Lettura::SiNo;
    }
    // Reached only for a TipoJet value outside the cases above.
    return Lettura::Grezza;
}

std::optional<TipoDichiarato> TipoDaDichiarato(const char* cDichiarato)
{
    // A null or empty text has no type and is not cached. sqlite3_column_decltype gives null for
    // an expression column.
    if (!cDichiarato || !*cDichiarato)
        return std::nullopt;
    // Keyed by the exact bytes the engine gives, so texts that differ only in case are separate
    // entries. A text LeggiTipoDichiarato cannot read is cached as nullopt too, so it is parsed
    // only once.
    static QHash<ChiaveByte, std::optional<TipoDichiarato>> cache;
    const QByteArray k(cDichiarato);
    auto it = cache.constFind(k);
    if (it != cache.constEnd())
        return *it;
    auto t = LeggiTipoDichiarato(QString::fromUtf8(k));
    cache.insert(k, t);
    return t;
}

namespace {

// The subtraction is unsigned, so a character below '0' wraps to a large number and the single
// test c > 9 rejects both sides: "07" gives 7, "0x" gives -1.
inline int Cifre(const unsigned char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned c = p[i] - '0';
        if (c > 9)
            return -1;
        v = v * 10 + int(c);
    }
    return v;
}

QString TestoData(const QDate& d)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(b);
}

QString TestoDataOra(const QDateTime& dt)
{
    const QTime t = dt.time();
    // A midnight time is written as the date alone, the same text a QDate binds as. DataDaValore
    // likewise turns a midnight QDateTime into a QDate.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return TestoData(dt.date());
    char b[16];
    std::snprintf(b, sizeof b, " %02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return TestoData(dt.date()) + QString::fromLatin1(b);
}

} // namespace

QVariant DataDaTesto(const unsigned char* p, int n)
{
    // The length is checked first, so p[4] and p[7] lie inside the text. A date with a time must
    // be exactly 19 bytes, so fractional seconds or a zone are refused.
    if ((n == 10 || n == 19) && p[4] == '-' && p[7] == '-') {
        const int a = Cifre(p, 4), m = Cifre(p + 5, 2), g = Cifre(p + 8, 2);
        const QDate d(a, m, g);
        // Cifre gives -1 for a non-digit. A day 30 in February passes the digit checks but fails
        // isValid, which leaves the invalid variant.
        if (a >= 0 && m >= 0 && g >= 0 && d.isValid()) {
            if (n == 10)
                return d;
            if ((p[10] == ' ' || p[10] == 'T') && p[13] == ':' && p[16] == ':') {
                const int h = Cifre(p + 11, 2), mi = Cifre(p + 14, 2), s = Cifre(p + 17, 2);
                const QTime t(h, mi, s);
                if (h >= 0 && mi >= 0 && s >= 0 && t.isValid())
                    return QDateTime(d, t);
            }
        }
    }
    // An invalid variant. LeggiValore takes it as "not a date"; DataDaValore takes it as a cue to
    // try the Italian forms.
    return {};
}

QVariant VarianteTesto(const char* p, int n)
{
    // Built inside the variant, so the text is not shared and released once more.
    QVariant v(QMetaType::fromType<QString>());
    *static_cast<QString*>(v.data()) = QString::fromUtf8(p, n);
    return v;
}

QVariant LeggiValore(sqlite3_stmt* st, int i, Lettura l)
{
    // This is the storage class of this row's value, not of the column: one column can hold an
    // integer in one row and text in another.
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL)
        return {};
    auto testo = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return VarianteTesto(p, sqlite3_column_bytes(st, i));
    };
    // Each reading handles only the storage classes it understands. Any other class breaks out to
    // the raw reading below, so an Intero column holding text comes back as text and does not
    // fail.
    switch (l) {
    case Lettura::Testo:
        return testo();
    case Lettura::Intero:
        if (t == SQLITE_INTEGER)
            return Intero(sqlite3_column_int64(st, i));
        break;
    case Lettura::Doppio:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return sqlite3_column_double(st, i);
        break;
    case Lettura::Valuta:
        if (t == SQLITE_INTEGER)
            return QVariant::fromValue(Importo::DaDecimillesimi(sqlite3_column_int64(st, i)));
        if (t == SQLITE_FLOAT)
            return QVariant::fromValue(Importo::DaDecimillesimi(std::llround(sqlite3_column_double(st, i))));
        break;
    case Lettura::Data:
        if (t == SQLITE_TEXT) {
            const auto* p = sqlite3_column_text(st, i);
            QVariant d = DataDaTesto(p, sqlite3_column_bytes(st, i));
            if (d.isValid())
                return d;
            // Text that is in neither ISO form is kept as the text itself.
            return testo();
        }
        break;
    case Lettura::SiNo:
        if (t == SQLITE_INTEGER)
            return sqlite3_column_int64(st, i) != 0;
        if (t == SQLITE_FLOAT)
            return sqlite3_column_double(st, i) != 0.0;
        break;
    case Lettura::Grezza:
        break;
    }
    switch (t) {
    // Raw integers stay qlonglong here. Intero columns, by contrast, narrow to int when they fit.
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: return testo();
    }
}

int LeggiTutteLeRighe(sqlite3_stmt* st, QList<QVariantList>& righe, QStringList* pCampi)
{
    // A statement with no result columns gives zero here: the vector is empty and each row is an
    // empty list.
    const int n = sqlite3_column_count(st);
    std::vector<Lettura> letture(size_t(std::max(n, 0)));
    // The readers are chosen once, from the declared types, before the first step. Every row then
    // reuses them.
    for (int i = 0; i < n; ++i) {
        letture[size_t(i)] = LetturaDi(TipoDaDichiarato(sqlite3_column_decltype(st, i)));
        // Names are appended, so a list the caller passes in already filled keeps its earlier
        // entries.
        if (pCampi)
            pCampi->append(QString::fromUtf8(sqlite3_column_name(st, i)));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(LeggiValore(st, i, letture[size_t(i)]));
        righe.append(std::move(r));
    }
    // SQLITE_DONE after the last row. Any other code stops the loop, and the rows read before it
    // stay in righe.
    return rc;
}

void LegaValore(sqlite3_stmt* st, int i, const QVariant& v)
{
    // Both an invalid variant and a typed null, such as a null QString, bind SQL NULL.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    const QMetaType mt = v.metaType();
    // This test comes before the integer test, so an amount binds as its ten-thousandths, the form
    // Lettura::Valuta reads back.
    if (mt == QMetaType::fromType<Importo>()) {
        sqlite3_bind_int64(st, i, v.value<Importo>().Decimillesimi());
        return;
    }
    if (VarianteIntera(v)) {
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    }
    switch (mt.id()) {
    case QMetaType::Bool: sqlite3_bind_int(st, i, v.toBool() ? 1 : 0); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(st, i, v.toDouble()); return;
    // An invalid date binds NULL. A valid one binds the ten UTF-16 units of "YYYY-MM-DD", which is
    // 20 bytes; SQLITE_TRANSIENT copies them before the temporary text is destroyed.
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            sqlite3_bind_null(st, i);
        else
            sqlite3_bind_text16(st, i, TestoData(d).utf16(), 20, SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        if (!d.isValid()) {
            sqlite3_bind_null(st, i);
        } else {
            const QString s = TestoDataOra(d);
            // The length is in bytes, two per UTF-16 unit: "YYYY-MM-DD HH:MM:SS" is 19 units, so
            // 38 bytes.
            sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        }
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QString: {
        // The string is read in place from the variant, with no conversion. Its UTF-8 copy lives
        // until the engine has taken its own copy.
        const QString& s = *static_cast<const QString*>(v.constData());
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // Any other type binds as the text its toString gives.
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

namespace {

[[noreturn]] void Rifiuta(int n, const QString& c) { throw ErroreDatabase(n, c); }

[[noreturn]] void NonCorrisponde(const QVariant& v, const QString& cCampo)
{
    Rifiuta(edTipoNonCorrispondente,
            QStringLiteral("Tipo di dati non corrispondente: il campo '%1' non accetta il valore '%2'.")
                .arg(cCampo, v.toString()));
}

[[noreturn]] void FuoriIntervallo(const QVariant& v, const QString& cCampo)
{
    Rifiuta(edOverflow, QStringLiteral("Il valore '%2' è fuori dall'intervallo ammesso dal campo '%1'.")
                            .arg(cCampo, v.toString()));
}

// A number written as text: "12", "-3,5", "1.234,5" (Italian) or "3.5" when that is the only
// separator and not a thousands group.
std::optional<double> DoppioDaTesto(const QString& c)
{
    // When the text has a comma, every dot counts as a thousands separator and is dropped, and the
    // comma becomes the decimal point: "1.234,5" gives 1234.5 and "-3,5" gives -3.5. Without a
    // comma the text is read as it stands, so "1.234" gives 1.234.
    QString s = c.trimmed();
    if (s.contains(u',')) {
        s.remove(u'.');
        s.replace(u',', u'.');
    }
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Gives the text a Testo or Memo field stores for a value that is not a QString. It uses the
// Italian decimal comma and writes dates as dd/MM/yyyy; a QDateTime always keeps its time, even at
// midnight.
QString TestoDi(const QVariant& v)
{
    const QMetaType mt = v.metaType();
    if (mt == QMetaType::fromType<Importo>())
        return v.value<Importo>().Testo().replace(u'.', u',');
    switch (mt.id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double:
    // 15 significant digits, so 0.1 gives "0,1" and not a long binary expansion.
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    default: return v.toString();
    }
}

QVariant DataDaValore(const QVariant& v, const QString& cCampo)
{
    // Set by a QDateTime or by a string that has a time, then normalised after the switch.
    QDateTime dt;
    switch (v.metaType().id()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        // An invalid QDate stores null and is not refused.
        if (!d.isValid())
            return {};
        return d;
    }
    case QMetaType::QDateTime: dt = v.toDateTime(); break;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        const QByteArray u = s.toUtf8();
        // ISO is tried first, since that is the form values are read back in. The Italian forms
        // follow in order: a date-only form returns at once, while a form with a time leaves its
        // parse in dt.
        QVariant r = DataDaTesto(reinterpret_cast<const unsigned char*>(u.constData()), int(u.size()));
        if (r.isValid())
            return r;
        for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy H:mm:ss",
                              "d/M/yyyy H:mm"}) {
            const QString formato = QString::fromLatin1(f);
            if (!formato.contains(u'H')) {
                const QDate d = QDate::fromString(s, formato);
                if (d.isValid())
                    return d;
            } else {
                dt = QDateTime::fromString(s, formato);
                // This break leaves the for loop, not the switch, so the check after the loop sees
                // the dt just parsed.
                if (dt.isValid())
                    break;
            }
        }
        if (!dt.isValid())
            NonCorrisponde(v, cCampo);
        break;
    }
    // Numbers and any other type are refused: a date field takes only dates, date-times and text.
    default: NonCorrisponde(v, cCampo);
    }
    // Reached with an invalid QDateTime variant, which stores null.
    if (!dt.isValid())
        return {};
    const QTime t = dt.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return dt.date();
    // Milliseconds are dropped, so the value matches what TestoDataOra writes and DataDaTesto
    // reads back.
    return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()));
}

} // namespace

// The result is the value in the form LeggiValore gives after LegaValore has stored it: int for
// the integer types, double, Importo, QDate or QDateTime, bool, or QString. Each branch either
// returns that form or throws.
QVariant ConvertiPerCampo(const QVariant& v, const TipoDichiarato& t, const QString& cTabella, const QString& cNomeCampo)
{
    // The full name only when a refusal needs it.
    struct NomeCampo {
        const QString& t;
        const QString& c;
        // Holds references only. The name "cTabella.cCampo", or cCampo alone when the table is
        // empty, is built only when .arg receives it.
        operator QString() const { return t.isEmpty() ? c : t + u'.' + c; }
    } const cCampo{cTabella, cNomeCampo};
    if (!v.isValid() || v.isNull())
        return t.tipo == TipoJet::SiNo ? QVariant(false) : QVariant();
    const bool lImporto = v.metaType() == QMetaType::fromType<Importo>();
    const int id = v.metaType().id();
    switch (t.tipo) {
    case TipoJet::Testo:
    case TipoJet::Memo: {
        const QString s = id == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : TestoDi(v);
        // Width counts UTF-16 units, and only Testo has a width; Memo takes any length.
        if (t.tipo == TipoJet::Testo && s.size() > t.nLarghezza)
            Rifiuta(edCampoTroppoPiccolo,
                    QStringLiteral("Il campo '%1' è troppo piccolo per il dato da inserire: ammette al massimo "
                                   "%2 caratteri, il dato ne ha %3.")
                        .arg(cCampo)
                        .arg(t.nLarghezza)
                        .arg(s.size()));
        return s;
    }
    case TipoJet::Long:
    case TipoJet::Integer:
    case TipoJet::Byte:
    case TipoJet::Counter: {
        qint64 n = 0;
        if (id == QMetaType::Bool) {
            // true stores -1 and false stores 0, as in the other numeric types below.
            n = v.toBool() ? -1 : 0;
        } else if (VarianteIntera(v)) {
            // An unsigned value that toLongLong would turn negative is refused first.
            if (id == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                FuoriIntervallo(v, cCampo);
            n = v.toLongLong();
        } else if (lImporto) {
            // Arrotonda rounds the amount to whole units; its ten-thousandths are then divided by
            // SCALA.
            n = Arrotonda(v.value<Importo>(), 0).Decimillesimi() / Importo::SCALA;
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = v.toDouble();
            // The 9e18 bound keeps llround inside qint64. The field's narrower range is checked
            // below.
            if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
                FuoriIntervallo(v, cCampo);
            n = std::llround(d);
        } else if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            // Blank text stores null, not zero.
            if (s.isEmpty())
                return {};
            bool ok = false;
            // A plain integer text is read exactly. Otherwise the forms DoppioDaTesto reads are
            // tried and rounded half away from zero: "2,5" stores 3.
            n = s.toLongLong(&ok);
            if (!ok) {
                const auto d = DoppioDaTesto(s);
                if (!d)
                    NonCorrisponde(v, cCampo);
                if (std::fabs(*d) > 9.0e18)
                    FuoriIntervallo(v, cCampo);
                n = std::llround(*d);
            }
        } else {
            NonCorrisponde(v, cCampo);
        }
        // Long and Counter take the int range, Integer takes -32768 to 32767, and Byte takes 0 to
        // 255. 300 into a Byte is refused as out of range, not wrapped.
        qint64 nMin = std::numeric_limits<int>::min(), nMax = std::numeric_limits<int>::max();
        if (t.tipo == TipoJet::Integer) {
            nMin = -32768;
            nMax = 32767;
        } else if (t.tipo == TipoJet::Byte) {
            nMin = 0;
            nMax = 255;
        }
        if (n < nMin || n > nMax)
            FuoriIntervallo(v, cCampo);
        return int(n);
    }
    case TipoJet::Double: {
        if (id == QMetaType::Bool)
            return v.toBool() ? -1.0 : 0.0;
        if (lImporto)
            return v.value<Importo>().ToDouble();
        if (VarianteIntera(v) || id == QMetaType::Double || id == QMetaType::Float)
            return v.toDouble();
        if (id == QMetaType::QString) {
            // Blank text stores null. Text that is no number falls through to the refusal.
            if (v.toString().trimmed().isEmpty())
                return {};
            if (auto d = DoppioDaTesto(v.toString()))
                return *d;
        }
        NonCorrisponde(v, cCampo);
    }
    case TipoJet::Currency: {
        if (lImporto)
            return v;
        if (id == QMetaType::Bool)
            return QVariant::fromValue(Importo::DaUnita(v.toBool() ? -1 : 0));
        if (VarianteIntera(v)) {
            const qint64 n = v.toLongLong();
            // The bound in whole units is MASSIMO / SCALA; a value past it on either side is
            // refused.
            if (n > Importo::MASSIMO / Importo::SCALA || n < -(Importo::MASSIMO / Importo::SCALA))
                FuoriIntervallo(v, cCampo);
            return QVariant::fromValue(Importo::DaUnita(n));
        }
        if (id == QMetaType::Double || id == QMetaType::Float) {
            // An exception from DaDouble becomes an out-of-range refusal that names the field.
            try {
                return QVariant::fromValue(Importo::DaDouble(v.toDouble()));
            } catch (const std::exception&) {
                FuoriIntervallo(v, cCampo);
            }
        }
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            // Text that Importo::DaTesto cannot read falls through to the refusal.
            if (auto i = Importo::DaTesto(s))
                return QVariant::fromValue(*i);
        }
        NonCorrisponde(v, cCampo);
    }
    case TipoJet::DataOra:
        // DataDaValore gives null for blank text and invalid dates, and refuses anything else it
        // cannot read.
        return DataDaValore(v, cCampo);
    case TipoJet::SiNo: {
        if (id == QMetaType::Bool)
            return v.toBool();
        if (VarianteIntera(v) || id == QMetaType::Double || id == QMetaType::Float)
            return v.toDouble() != 0.0;
        if (lImporto)
            return !v.value<Importo>().Zero();
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            // Compared after trimming and lower-casing, so " VERO " is true. Any other text, "2"
            // included, is refused.
            if (s.isEmpty() || s == u"0" || s == u"false" || s == u"falso" || s == u"no")
                return false;
            if (s == u"-1" || s == u"1" || s == u"true" || s == u"vero" || s == u"sì" || s == u"si")
                return true;
        }
        NonCorrisponde(v, cCampo);
    }
    }
    // Reached only for a field type outside the cases above; the value is stored as given.
    return v;
}

} // namespace qv::interno
