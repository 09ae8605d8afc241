// The recordset's store of values: cells as the engine gave them, their conversion into
// variants, and the blocks that hold their texts.
#include "core/kxRecordsetInterno.h"

#include "core/Importo.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace qv::interno {

namespace {

// Text into a variant: the text the variant holds is overwritten when no one else holds it and
// it has room (ASCII text, the common case), else made anew.
void TestoInVariante(QVariant& v, const char* p, int n)
{
    // The buffer is reused only when the variant already holds a QString that no other copy shares
    // and that has room for n characters, and only when every byte is ASCII, because then each
    // byte is one UTF-16 unit. Any other case, an empty text included, builds a new variant.
    if (n > 0 && v.metaType() == QMetaType::fromType<QString>()) {
        QString& s = *static_cast<QString*>(v.data());
        if (s.isDetached() && n <= s.capacity()) {
            int i = 0;
            while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
                ++i;
            if (i == n) {
                s.resize(n);
                char16_t* d = reinterpret_cast<char16_t*>(s.data());
                for (i = 0; i < n; ++i)
                    d[i] = char16_t(static_cast<unsigned char>(p[i]));
                return;
            }
        }
    }
    v = VarianteTesto(p, n);
}

} // namespace

// Converts a raw value to the form of a read mode. Null stays Null, and a value that does not
// convert is returned unchanged.
QVariant ConvertiGrezzo(const QVariant& v, Lettura l)
{
    if (Nullo(v))
        return {};
    const int id = v.metaType().id();
    const bool lTesto = id == QMetaType::QString;
    const bool lReale = id == QMetaType::Double;
    bool ok = true;
    switch (l) {
    case Lettura::Grezza: return v;
    case Lettura::Testo: return v.toString();
    case Lettura::Intero: {
        // A real in an Intero field keeps its fraction.
        if (lReale)
            return v;
        const qint64 n = v.toLongLong(&ok);
        return ok ? Intero(n) : v;
    }
    case Lettura::Doppio: {
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case Lettura::Valuta: {
        // A real is rounded to the nearest integer before Importo::DaDecimillesimi, so 12.6 is
        // passed as 13.
        if (lReale)
            return QVariant::fromValue(Importo::DaDecimillesimi(std::llround(v.toDouble())));
        const qint64 n = v.toLongLong(&ok);
        if (ok)
            return QVariant::fromValue(Importo::DaDecimillesimi(n));
        const double d = v.toDouble(&ok);
        return ok ? QVariant::fromValue(Importo::DaDecimillesimi(std::llround(d))) : v;
    }
    case Lettura::Data: {
        if (!lTesto)
            return v;
        const QString s = v.toString();
        // Only a ten-character ISO text becomes a QDate; a longer ISO text becomes a QDateTime.
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (s.size() == 10 && d.isValid())
            return d;
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : v;
    }
    case Lettura::SiNo: {
        // Any number other than 0 is true, and the text "0" is false.
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d != 0.0) : v;
    }
    }
    return v;
}

// Reads a column default as written in the schema. A present result is a literal: NULL gives an
// empty variant, TRUE and FALSE give 1 and 0, quoted text has its doubled quotes unescaped, and a
// number may sit in one pair of parentheses, so "(5)" gives 5. Anything else, such as
// CURRENT_TIMESTAMP, gives nullopt, which Update treats as a default only the engine can compute.
std::optional<QVariant> DefaultLetterale(const QString& c)
{
    const QString s = c.trimmed();
    if (s.compare(u"NULL", Qt::CaseInsensitive) == 0)
        return QVariant();
    if (s.compare(u"TRUE", Qt::CaseInsensitive) == 0)
        return QVariant(qlonglong(1));
    if (s.compare(u"FALSE", Qt::CaseInsensitive) == 0)
        return QVariant(qlonglong(0));
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\''))
        return QVariant(s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    QString n = s;
    if (n.startsWith(u'(') && n.endsWith(u')'))
        n = n.mid(1, n.size() - 2).trimmed();
    bool ok = false;
    const qlonglong i = n.toLongLong(&ok);
    if (ok)
        return QVariant(i);
    const double d = n.toDouble(&ok);
    if (ok)
        return QVariant(d);
    return std::nullopt;
}

// Reads column i of the current step into a compact cell. Text and blob bytes are copied into
// valori, because the engine's pointers last only until the next step or reset. The read mode
// picks the cell type when the stored type fits it; otherwise the stored type decides.
ValoriRecordset::Cella LeggiCella(sqlite3_stmt* st, int i, Lettura l, ValoriRecordset& valori)
{
    ValoriRecordset::Cella c;
    c.nByte = 0;
    if (l == Lettura::Testo) {
        // Any value but Null reads as text; no text means Null (asked only then).
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        // An empty text gives a non-null pointer and stays text. The column type is asked only
        // when the pointer is null.
        if (p || sqlite3_column_type(st, i) != SQLITE_NULL) {
            c.nByte = sqlite3_column_bytes(st, i);
            c.p = valori.CopiaTesto(p, c.nByte);
            c.tipo = tcTesto;
        } else {
            c.tipo = tcNullo;
            c.n = 0;
        }
        return c;
    }
    const int t = sqlite3_column_type(st, i);
    const auto numero = [&c](unsigned char tipo, qint64 n) {
        c.tipo = tipo;
        c.n = n;
        return c;
    };
    const auto reale = [&] {
        c.tipo = tcDoppio;
        c.d = sqlite3_column_double(st, i);
        return c;
    };
    const auto testo = [&](unsigned char tipo) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        c.nByte = sqlite3_column_bytes(st, i);
        c.p = valori.CopiaTesto(p, c.nByte);
        c.tipo = tipo;
        return c;
    };
    if (t == SQLITE_NULL)
        return numero(tcNullo, 0);
    switch (l) {
    case Lettura::Testo:
        return testo(tcTesto);
    case Lettura::Intero:
        if (t == SQLITE_INTEGER)
            return numero(tcIntero, sqlite3_column_int64(st, i));
        break;
    case Lettura::Doppio:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return reale();
        break;
    case Lettura::Valuta:
        if (t == SQLITE_INTEGER)
            return numero(tcValuta, sqlite3_column_int64(st, i));
        if (t == SQLITE_FLOAT)
            return numero(tcValuta, std::llround(sqlite3_column_double(st, i)));
        break;
    case Lettura::Data:
        if (t == SQLITE_TEXT)
            return testo(tcData);
        break;
    case Lettura::SiNo:
        if (t == SQLITE_INTEGER)
            return numero(tcVero, sqlite3_column_int64(st, i) != 0);
        if (t == SQLITE_FLOAT)
            return numero(tcVero, sqlite3_column_double(st, i) != 0.0);
        break;
    case Lettura::Grezza:
        break;
    }
    // A value the read mode does not accept keeps its stored type. A real in an Intero column
    // becomes tcDoppio, and text in a Valuta column becomes tcTesto.
    switch (t) {
    case SQLITE_INTEGER: return numero(tcLungo, sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return reale();
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        c.nByte = sqlite3_column_bytes(st, i);
        c.p = valori.CopiaTesto(p, c.nByte);
        c.tipo = tcByte;
        return c;
    }
    default: return testo(tcTesto);
    }
}

// Writes a cell into v, reusing v's storage when v already holds the matching type (text, amount,
// int or date). Reading rows into the same variants then needs no new variant. In any other case v
// is replaced by VarianteCella.
void CellaInVariante(QVariant& v, const ValoriRecordset::Cella& c)
{
    const QMetaType t = v.metaType();
    switch (c.tipo) {
    case tcTesto:
        TestoInVariante(v, c.p, c.nByte);
        return;
    case tcValuta:
        if (t == QMetaType::fromType<Importo>()) {
            *static_cast<Importo*>(v.data()) = Importo::DaDecimillesimi(c.n);
            return;
        }
        break;
    case tcIntero:
        // An integer outside int range does not fit an int variant and takes the general path.
        if (t == QMetaType::fromType<int>() && c.n >= std::numeric_limits<int>::min() && c.n <= std::numeric_limits<int>::max()) {
            *static_cast<int*>(v.data()) = int(c.n);
            return;
        }
        break;
    case tcData:
        if (t == QMetaType::fromType<QDate>()) {
            QVariant d = DataDaTesto(reinterpret_cast<const unsigned char*>(c.p), c.nByte);
            if (d.metaType() == t) {
                *static_cast<QDate*>(v.data()) = *static_cast<const QDate*>(d.constData());
                return;
            }
        }
        break;
    default:
        break;
    }
    v = VarianteCella(c);
}

QVariant VarianteCella(const ValoriRecordset::Cella& c)
{
    switch (c.tipo) {
    case tcIntero: return Intero(c.n);
    case tcLungo: return QVariant(qlonglong(c.n));
    case tcDoppio: return QVariant(c.d);
    case tcValuta: return QVariant::fromValue(Importo::DaDecimillesimi(c.n));
    case tcVero: return QVariant(c.n != 0);
    case tcTesto: return VarianteTesto(c.p, c.nByte);
    case tcData: {
        QVariant d = DataDaTesto(reinterpret_cast<const unsigned char*>(c.p), c.nByte);
        // A date text that does not parse is returned as text.
        return d.isValid() ? d : VarianteTesto(c.p, c.nByte);
    }
    case tcByte: return QByteArray(c.p, c.nByte);
    // Null and any other tag give an empty variant.
    default: return {};
    }
}

} // namespace qv::interno

namespace qv {

using namespace interno;

namespace {

// Blocks left by closed recordsets; 128 blocks of 64 KB at most.
struct RiservaBlocchi {
    std::vector<void*> liberi;
    ~RiservaBlocchi()
    {
        for (void* p : liberi)
            ::operator delete(p);
    }
};
// One pool per thread, so taking and returning blocks needs no lock. Its destructor frees the
// pooled blocks when the thread ends.
thread_local RiservaBlocchi riserva;

} // namespace

void* PrendiBloccoRecordset()
{
    // The block returned most recently is reused first.
    if (riserva.liberi.empty())
        return ::operator new(nByteBloccoRecordset);
    void* p = riserva.liberi.back();
    riserva.liberi.pop_back();
    return p;
}

void RendiBloccoRecordset(void* p)
{
    // Once 128 blocks are pooled, a returned block is freed at once.
    if (riserva.liberi.size() < 128)
        riserva.liberi.push_back(p);
    else
        ::operator delete(p);
}

ValoriRecordset::~ValoriRecordset()
{
    // Text blocks go back to the pool; long texts in m_lunghi are freed by their owners.
    for (char* b : m_testi)
        RendiBloccoRecordset(b);
}

const char* ValoriRecordset::CopiaTesto(const char* p, qint32 n)
{
    // An empty text gets a static "" kept apart from the blocks, and a null pointer stays null, so
    // Null and empty text remain distinct.
    if (n <= 0)
        return p ? "" : nullptr;
    const size_t nByte = size_t(n);
    // A long text takes a block of its own; the others fill the current block.
    if (nByte > nByteBloccoRecordset / 4) {
        m_lunghi.push_back(std::make_unique_for_overwrite<char[]>(nByte));
        std::memcpy(m_lunghi.back().get(), p, nByte);
        return m_lunghi.back().get();
    }
    // A text that does not fit the space left opens a new block, and the rest of the old block
    // goes unused. Copies carry no terminator, so the cell's byte count gives their length.
    if (nByte > m_nLiberi) {
        m_testi.push_back(static_cast<char*>(PrendiBloccoRecordset()));
        m_pLibero = m_testi.back();
        m_nLiberi = nByteBloccoRecordset;
    }
    char* r = m_pLibero;
    std::memcpy(r, p, nByte);
    m_pLibero += nByte;
    m_nLiberi -= nByte;
    return r;
}

// Stores a value in the side list and tags the cell with its index. A cell already stored there is
// overwritten in place, so repeated updates of one cell do not grow the list.
void ValoriRecordset::Conserva(Cella& c, QVariant v)
{
    if (c.tipo == tcConservato) {
        m_conservati[size_t(c.n)] = std::move(v);
        return;
    }
    c.tipo = tcConservato;
    c.n = qint64(m_conservati.size());
    c.nByte = 0;
    m_conservati.push_back(std::move(v));
}

} // namespace qv
