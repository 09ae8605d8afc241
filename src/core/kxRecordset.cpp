#include "core/kxRecordset.h"

#include "core/schema/MotoreStrutture.h"

#include "core/Importo.h"
#include "core/kxChiaveTesto.h"
#include "core/kxDatabaseInterno.h"
#include "core/kxMessaggio.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <limits>
#include <type_traits>

namespace qv {

using namespace interno;

namespace {

// What a cell of the store holds.
enum TipoCella : unsigned char {
    tcNullo,
    tcIntero,   // int, or qlonglong beyond its range
    tcLungo,    // qlonglong
    tcDoppio,
    tcValuta,   // Importo in ten-thousandths
    tcVero,     // bool
    tcTesto,
    tcData,     // ISO text read as a date, text when it is none
    tcByte,
    tcConservato,  // a value written by the recordset, kept as a QVariant
};

// ---------------------------------------------------------------------------------------------
// Reading the statement: can its rows be written back to one table?
// ---------------------------------------------------------------------------------------------

struct Token {
    int nInizio = 0;
    int nFine = 0;
    int nProfondita = 0;
    bool lParola = false;
};

std::vector<Token> Tokens(const QString& s)
{
    std::vector<Token> t;
    const int n = int(s.size());
    int p = 0, prof = 0;
    auto chiude = [&](int i, QChar c) {
        while (i < n && s[i] != c)
            ++i;
        return i < n ? i + 1 : n;
    };
    while (p < n) {
        const QChar c = s[p];
        if (c.isSpace()) {
            ++p;
        } else if (c == u'-' && p + 1 < n && s[p + 1] == u'-') {
            p = chiude(p, u'\n');
        } else if (c == u'/' && p + 1 < n && s[p + 1] == u'*') {
            const int f = int(s.indexOf(QStringLiteral("*/"), p + 2));
            p = f < 0 ? n : f + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar fine = c == u'[' ? QChar(u']') : c;
            int i = p + 1;
            for (;;) {
                i = chiude(i, fine);
                if (i < n && fine != u']' && s[i] == fine) {  // doubled quote
                    ++i;
                    continue;
                }
                break;
            }
            t.push_back({p, i, prof, false});
            p = i;
        } else if (c.isLetter() || c == u'_') {
            int i = p + 1;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$'))
                ++i;
            t.push_back({p, i, prof, true});
            p = i;
        } else {
            if (c == u')')
                --prof;
            t.push_back({p, p + 1, prof, false});
            if (c == u'(')
                ++prof;
            ++p;
        }
    }
    return t;
}

// The statement with the rowid as its first column, when each row of its result is one row
// of a table: a plain SELECT without DISTINCT, grouping, aggregates or compound parts.
bool ConRowid(const QString& cSql, QString* pRisultato)
{
    const std::vector<Token> t = Tokens(cSql);
    auto parola = [&](const Token& k) { return QStringView(cSql).mid(k.nInizio, k.nFine - k.nInizio); };
    auto e = [&](const Token& k, QStringView w) { return k.lParola && parola(k).compare(w, Qt::CaseInsensitive) == 0; };
    if (t.empty() || !e(t[0], u"SELECT"))
        return false;
    int nInserimento = t[0].nFine;
    if (t.size() > 1 && e(t[1], u"ALL"))
        nInserimento = t[1].nFine;
    static const char16_t* const vietate[] = {u"DISTINCT", u"GROUP", u"HAVING", u"UNION", u"INTERSECT", u"EXCEPT", u"VALUES"};
    static const char16_t* const aggregati[] = {u"COUNT", u"SUM", u"MIN", u"MAX", u"AVG", u"TOTAL", u"GROUP_CONCAT"};
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (!k.lParola || k.nProfondita != 0)
            continue;
        for (const char16_t* v : vietate)
            if (e(k, v))
                return false;
        if (i + 1 < t.size() && cSql[t[i + 1].nInizio] == u'(')
            for (const char16_t* a : aggregati)
                if (e(k, a))
                    return false;
    }
    *pRisultato = cSql.left(nInserimento) + QStringLiteral(" rowid AS qv_rowid_,") + cSql.mid(nInserimento);
    return true;
}

// A table name alone stands for the whole table.
QString IstruzioneDi(const QString& cSql)
{
    static const QRegularExpression reTabella(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
    const auto m = reTabella.match(cSql);
    if (m.hasMatch())
        return QStringLiteral("SELECT * FROM ") + Identificatore(m.captured(1));
    return cSql;
}

bool Nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }

QVariant Intero(qint64 n)
{
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return QVariant(int(n));
    return QVariant(qlonglong(n));
}

// A value as the engine gave it (integer, real, text), read as a column of type l reads it.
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
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (s.size() == 10 && d.isValid())
            return d;
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : v;
    }
    case Lettura::SiNo: {
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d != 0.0) : v;
    }
    }
    return v;
}

// The value of a literal default of a column ("0", "'x'", "NULL", "TRUE"); empty optional for
// an expression, whose value only the engine knows.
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

// The value of column i of the current row of st as a cell: what LeggiValore would make of it,
// kept as the engine's number or bytes.
ValoriRecordset::Cella LeggiCella(sqlite3_stmt* st, int i, Lettura l, ValoriRecordset& valori)
{
    ValoriRecordset::Cella c;
    c.nByte = 0;
    if (l == Lettura::Testo) {
        // Any value but Null reads as text; no text means Null (asked only then).
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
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

// Text into a variant: the text the variant holds is overwritten when no one else holds it and
// it has room (ASCII text, the common case), else made anew.
void TestoInVariante(QVariant& v, const char* p, int n)
{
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

QVariant VarianteCella(const ValoriRecordset::Cella& c);

// The value of a cell into a variant, in place when the variant already holds a value of that
// type (the field's value of the row read before).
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

// The value a cell read from the engine stands for.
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
        return d.isValid() ? d : VarianteTesto(c.p, c.nByte);
    }
    case tcByte: return QByteArray(c.p, c.nByte);
    default: return {};
    }
}

[[noreturn]] void NessunRecordCorrente()
{
    throw ErroreDatabase(edNessunRecordCorrente,
                         QStringLiteral("Nessun record corrente: il recordset è all'inizio o alla fine delle righe, "
                                        "oppure il record è stato eliminato."));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Recordset
// ---------------------------------------------------------------------------------------------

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
thread_local RiservaBlocchi riserva;

} // namespace

void* PrendiBloccoRecordset()
{
    if (riserva.liberi.empty())
        return ::operator new(nByteBloccoRecordset);
    void* p = riserva.liberi.back();
    riserva.liberi.pop_back();
    return p;
}

void RendiBloccoRecordset(void* p)
{
    if (riserva.liberi.size() < 128)
        riserva.liberi.push_back(p);
    else
        ::operator delete(p);
}

ValoriRecordset::~ValoriRecordset()
{
    for (char* b : m_testi)
        RendiBloccoRecordset(b);
}

const char* ValoriRecordset::CopiaTesto(const char* p, qint32 n)
{
    if (n <= 0)
        return p ? "" : nullptr;
    const size_t nByte = size_t(n);
    // A long text takes a block of its own; the others fill the current block.
    if (nByte > nByteBloccoRecordset / 4) {
        m_lunghi.push_back(std::make_unique_for_overwrite<char[]>(nByte));
        std::memcpy(m_lunghi.back().get(), p, nByte);
        return m_lunghi.back().get();
    }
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

struct Recordset::InfoTabella {
    struct Col {
        QString cNome;
        std::optional<TipoDichiarato> tipo;
        bool lDefault = false;
        std::optional<QVariant> vDefault;  // literal default, when it is one
    };
    std::vector<Col> colonne;
    int nContatore = -1;            // the rowid column (counter), when the table has one
    std::vector<int> daRecordset;   // field of the recordset -> column of the table (-1)
    std::vector<int> daTabella;     // column of the table -> field of the recordset (-1)
    // A new row as it starts (literal defaults, No for a Yes/No field without one), worked out
    // at the first AddNew.
    std::optional<std::pair<std::vector<QVariant>, std::vector<char>>> rigaNuova;
};

struct RecordsetAccesso {
    static std::unique_ptr<Recordset> Nuovo() { return std::unique_ptr<Recordset>(new Recordset()); }
    static void Imposta(Recordset& r, const QString& cNome, const QString& cSorgente, const QString& cConnessione,
                        const QVariantList& parametri, bool lSolaLettura, std::shared_ptr<Connessione> conn)
    {
        r.m_cNome = cNome;
        r.m_cSorgente = cSorgente;
        r.m_cConnessione = cConnessione;
        r.m_cSql = IstruzioneDi(cSorgente);
        r.m_parametri = parametri;
        r.m_lSolaLettura = lSolaLettura;
        r.m_conn = std::move(conn);
    }
    static bool Leggi(Recordset& r, int* pNumero, QString* pErrore, QString* pTabella)
    {
        return r.Leggi(pNumero, pErrore, pTabella);
    }
};

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    for (sqlite3_stmt* st : std::as_const(m_scritture))
        sqlite3_finalize(st);
}

Connessione& Recordset::ConnessioneAperta() const
{
    if (!m_conn || !m_conn->Aperta())
        throw ErroreDatabase(edConnessioneChiusa,
                             QStringLiteral("La connessione '%1' del recordset '%2' è chiusa.").arg(m_cConnessione, m_cNome));
    return *m_conn;
}

bool Recordset::Leggi(int* pNumero, QString* pErrore, QString* pTabellaMancante)
{
    if (!m_conn || !m_conn->Aperta()) {
        *pNumero = edElementoMancante;
        *pErrore = QStringLiteral("La connessione '%1' non è aperta.").arg(m_cConnessione);
        return false;
    }
    Connessione& c = *m_conn;
    sqlite3* db = interno::Sqlite(c);
    auto errore = [&](int rc) {
        const ErroreDatabase e = ErroreMotore(db, rc);
        *pNumero = e.Numero();
        *pErrore = e.Descrizione();
        static const QString cManca = QStringLiteral("no such table: ");
        const QString cMotore = QString::fromUtf8(sqlite3_errmsg(db));
        if (cMotore.startsWith(cManca)) {
            QString t = cMotore.mid(cManca.size()).trimmed();
            if (t.startsWith(QStringLiteral("main."), Qt::CaseInsensitive))
                t = t.mid(5);
            *pTabellaMancante = t;
        }
        return false;
    };

    int rc = SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    bool lRowid = false;
    QString cTabella;
    QString cConRowid;
    if (!m_lSolaLettura && ConRowid(m_cSql, &cConRowid)) {
        st = interno::Prepara(c, cConRowid, &rc);
        if (st) {
            const char* t0 = sqlite3_column_table_name(st, 0);
            lRowid = t0 != nullptr;
            if (lRowid) {
                cTabella = QString::fromUtf8(t0);
                const int n = sqlite3_column_count(st);
                for (int i = 1; i < n && lRowid; ++i) {
                    const char* ti = sqlite3_column_table_name(st, i);
                    lRowid = !ti || cTabella.compare(QString::fromUtf8(ti), Qt::CaseInsensitive) == 0;
                }
            }
            if (!lRowid)
                st = nullptr;
        }
    }
    if (!st) {
        st = interno::Prepara(c, m_cSql, &rc);
        if (!st)
            return errore(rc);
    }
    Reimposta reimposta(st);
    if (m_parametri.size() != sqlite3_bind_parameter_count(st)) {
        *pNumero = SQLITE_RANGE;
        *pErrore = QStringLiteral("L'istruzione attende %1 valori, ne sono stati dati %2.")
                       .arg(sqlite3_bind_parameter_count(st))
                       .arg(m_parametri.size());
        return false;
    }
    for (int i = 0; i < m_parametri.size(); ++i)
        LegaValore(st, i + 1, m_parametri[i]);

    const int nPrimo = lRowid ? 1 : 0;
    const int nCampi = sqlite3_column_count(st) - nPrimo;
    std::vector<Colonna> colonne(size_t(qMax(0, nCampi)));
    std::vector<Lettura> letture(colonne.size());
    for (int i = 0; i < nCampi; ++i) {
        Colonna& k = colonne[size_t(i)];
        k.cNomeUtf8 = QByteArray(sqlite3_column_name(st, i + nPrimo));
        k.cNome = QString::fromUtf8(k.cNomeUtf8);
        k.lNomeAscii = std::all_of(k.cNomeUtf8.cbegin(), k.cNomeUtf8.cend(), [](char c) { return uchar(c) < 0x80; });
        if (lRowid && sqlite3_column_table_name(st, i + nPrimo))
            k.cOrigine = QString::fromUtf8(sqlite3_column_origin_name(st, i + nPrimo));
        k.tipo = TipoDaDichiarato(sqlite3_column_decltype(st, i + nPrimo));
        letture[size_t(i)] = LetturaDi(k.tipo);
        k.nLettura = k.nLetta = static_cast<unsigned char>(letture[size_t(i)]);
    }

    // The values stay as the engine gave them until they are read.
    ValoriRecordset valori;
    BlocchiRecordset<qint64> rowid;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        rowid.push_back(lRowid ? sqlite3_column_int64(st, 0) : 0);
        for (int i = 0; i < nCampi; ++i)
            valori.push_back(LeggiCella(st, i + nPrimo, letture[size_t(i)], valori));
    }
    if (rc != SQLITE_DONE)
        return errore(rc);

    m_colonne = std::move(colonne);
    m_valori = std::move(valori);
    m_rowid = std::move(rowid);
    m_lAggiornabile = lRowid;
    m_cTabella = cTabella;
    m_info.reset();
    m_nPos = 0;
    m_lEliminato = false;
    m_lNuovo = m_lModificato = false;
    m_corrente.assign(m_colonne.size(), QVariant());
    m_rigaCorrente.assign(m_colonne.size(), -1);
    for (const auto& [cCampo, tipo] : std::as_const(m_tipiDichiarati)) {
        const int i = IndiceCampo(cCampo);
        if (i >= 0)
            ApplicaTipo(i, tipo);
    }
    return true;
}

bool Recordset::Eof() const { return m_rowid.empty() || m_nPos >= RecordCount(); }
bool Recordset::Bof() const { return m_rowid.empty() || m_nPos < 0; }

void Recordset::SalvaPendente()
{
    if (InModifica())
        Update();
}

void Recordset::MoveFirst()
{
    SalvaPendente();
    m_nPos = 0;
    m_lEliminato = false;
}

void Recordset::MoveLast()
{
    SalvaPendente();
    m_nPos = RecordCount() - 1;
    m_lEliminato = false;
}

void Recordset::MoveNext()
{
    SalvaPendente();
    if (m_lEliminato) {
        // The row after the deleted one has taken its place.
        m_lEliminato = false;
        return;
    }
    if (Eof())
        NessunRecordCorrente();
    ++m_nPos;
}

void Recordset::MovePrevious()
{
    SalvaPendente();
    if (Bof() && !m_lEliminato)
        NessunRecordCorrente();
    m_lEliminato = false;
    --m_nPos;
}

void Recordset::VaiA(int nIndice)
{
    SalvaPendente();
    if (nIndice < -1 || nIndice > RecordCount())
        NessunRecordCorrente();
    m_nPos = nIndice;
    m_lEliminato = false;
}

QString Recordset::NomeCampo(int nIndice) const
{
    if (nIndice < 0 || nIndice >= NumeroCampi())
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Il recordset '%1' non ha il campo %2.").arg(m_cNome).arg(nIndice));
    return m_colonne[size_t(nIndice)].cNome;
}

std::optional<TipoDichiarato> Recordset::TipoCampo(int nIndice) const
{
    NomeCampo(nIndice);
    return m_colonne[size_t(nIndice)].tipo;
}

int Recordset::IndiceCampo(QAnyStringView cCampo) const
{
    // The name as the statement spells it is the usual case and the cheap one: its bytes are
    // compared with the name kept in the caller's encoding, from the field found last on (a
    // run of writes names the same field again, a loop reads the fields in turn).
    const int n = NumeroCampi();
    if (n == 0)
        return -1;
    const int nInizio = m_nUltimoCampo < n ? m_nUltimoCampo : 0;
    const auto uguali = [](const void* a, qsizetype na, const void* b, qsizetype nb) {
        return na == nb && std::memcmp(a, b, size_t(na)) == 0;
    };
    const int nTrovato = cCampo.visit([&](auto v) {
        for (int k = 0, i = nInizio; k < n; ++k, i = i + 1 < n ? i + 1 : 0) {
            const Colonna& c = m_colonne[size_t(i)];
            bool lUguale;
            if constexpr (std::is_same_v<decltype(v), QStringView>)
                lUguale = uguali(c.cNome.utf16(), c.cNome.size() * 2, v.utf16(), v.size() * 2);
            else if constexpr (std::is_same_v<decltype(v), QLatin1StringView>)
                lUguale = c.lNomeAscii && uguali(c.cNomeUtf8.constData(), c.cNomeUtf8.size(), v.data(), v.size());
            else
                lUguale = uguali(c.cNomeUtf8.constData(), c.cNomeUtf8.size(), v.data(), v.size());
            if (lUguale)
                return i;
        }
        return -1;
    });
    if (nTrovato >= 0)
        return m_nUltimoCampo = nTrovato;
    for (int i = 0; i < n; ++i)
        if (QAnyStringView::compare(m_colonne[size_t(i)].cNome, cCampo, Qt::CaseSensitive) == 0)
            return m_nUltimoCampo = i;
    for (int i = 0; i < n; ++i)
        if (QAnyStringView::compare(m_colonne[size_t(i)].cNome, cCampo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::IndiceObbligatorio(QAnyStringView cCampo) const
{
    const int i = IndiceCampo(cCampo);
    if (i < 0)
        throw ErroreDatabase(edElementoMancante,
                             QStringLiteral("Il campo '%1' non è nel recordset '%2'.").arg(cCampo.toString(), m_cNome));
    return i;
}

void Recordset::ControllaCorrente() const
{
    if (m_lEliminato || Eof() || Bof())
        NessunRecordCorrente();
}

const QVariant& Recordset::Campo(QAnyStringView cCampo) const { return Campo(IndiceObbligatorio(cCampo)); }

const QVariant& Recordset::Campo(int nIndice) const
{
    if (nIndice < 0 || nIndice >= NumeroCampi())
        NomeCampo(nIndice);
    if (m_lNuovo || m_lModificato)
        return m_buffer[size_t(nIndice)];
    ControllaCorrente();
    // A value is made once per row it is read on.
    int& nRiga = m_rigaCorrente[size_t(nIndice)];
    QVariant& v = m_corrente[size_t(nIndice)];
    if (nRiga != m_nPos) {
        const ValoriRecordset::Cella& c = m_valori[size_t(m_nPos) * size_t(NumeroCampi()) + size_t(nIndice)];
        const Colonna& k = m_colonne[size_t(nIndice)];
        if (c.tipo == tcConservato || k.nLettura != k.nLetta)
            v = ValoreCella(size_t(m_nPos), nIndice);
        else
            CellaInVariante(v, c);
        nRiga = m_nPos;
    }
    return v;
}

QVariant Recordset::ValoreCella(size_t nRiga, int nCampo) const
{
    const ValoriRecordset::Cella& c = m_valori[nRiga * size_t(NumeroCampi()) + size_t(nCampo)];
    if (c.tipo == tcConservato)
        return m_valori.Conservato(c);
    const Colonna& k = m_colonne[size_t(nCampo)];
    if (k.nLettura != k.nLetta)
        return ConvertiGrezzo(VarianteCella(c), static_cast<Lettura>(k.nLettura));
    return VarianteCella(c);
}

void Recordset::DimenticaCorrente() const
{
    std::fill(m_rigaCorrente.begin(), m_rigaCorrente.end(), -1);
}

void Recordset::ControllaScrivibile(int nIndice) const
{
    if (!m_lAggiornabile || m_lSolaLettura)
        throw ErroreDatabase(edNonAggiornabile, QStringLiteral("Il recordset '%1' non è aggiornabile.").arg(m_cNome));
    if (nIndice >= 0 && m_colonne[size_t(nIndice)].cOrigine.isEmpty())
        throw ErroreDatabase(edCampoNonAggiornabile,
                             QStringLiteral("Il campo '%1' è calcolato e non può essere modificato.")
                                 .arg(m_colonne[size_t(nIndice)].cNome));
}

void Recordset::ImpostaCampo(QAnyStringView cCampo, const QVariant& vValore)
{
    ImpostaCampo(IndiceObbligatorio(cCampo), vValore);
}

void Recordset::ImpostaCampo(int nIndice, const QVariant& vValore)
{
    NomeCampo(nIndice);
    ControllaScrivibile(nIndice);
    if (!m_lNuovo)
        ControllaCorrente();
    const Colonna& k = m_colonne[size_t(nIndice)];
    QVariant v = k.tipo ? ConvertiPerCampo(vValore, *k.tipo, m_cTabella, k.cOrigine) : vValore;
    if (!m_lNuovo && !m_lModificato) {
        const int n = NumeroCampi();
        m_buffer.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            m_buffer[size_t(i)] = ValoreCella(size_t(m_nPos), i);
        m_cambiati.assign(size_t(n), 0);
        m_lModificato = true;
    }
    m_buffer[size_t(nIndice)] = std::move(v);
    m_cambiati[size_t(nIndice)] = 1;
}

void Recordset::ApplicaTipo(int nIndice, TipoJet tipo)
{
    Colonna& k = m_colonne[size_t(nIndice)];
    TipoDichiarato t;
    t.tipo = tipo;
    t.nLarghezza = tipo == TipoJet::Testo ? 255 : 0;
    k.tipo = t;
    const Lettura l = LetturaDi(t);
    k.nLettura = static_cast<unsigned char>(l);
    if (m_info)
        m_info->rigaNuova.reset();
    // The cells read from the engine convert when read; values already written convert now.
    const int n = NumeroCampi();
    for (qsizetype r = 0; r < qsizetype(m_rowid.size()); ++r) {
        const ValoriRecordset::Cella& c = m_valori[size_t(r * n + nIndice)];
        if (c.tipo == tcConservato) {
            QVariant& v = m_valori.Conservato(c);
            v = ConvertiGrezzo(v, l);
        }
    }
    DimenticaCorrente();
}

void Recordset::DichiaraTipo(QAnyStringView cCampo, TipoJet tipo)
{
    const int i = IndiceObbligatorio(cCampo);
    if (!m_colonne[size_t(i)].cOrigine.isEmpty() || m_colonne[size_t(i)].tipo)
        return;  // a field of a table keeps its own type
    m_tipiDichiarati.append({m_colonne[size_t(i)].cNome, tipo});
    ApplicaTipo(i, tipo);
}

void Recordset::CaricaInfoTabella()
{
    if (m_info)
        return;
    Connessione& c = ConnessioneAperta();
    auto info = std::make_unique<InfoTabella>();
    int rc = SQLITE_OK;
    sqlite3_stmt* st = interno::Prepara(c, QStringLiteral("PRAGMA table_info(%1)").arg(Identificatore(m_cTabella)), &rc);
    if (!st)
        throw ErroreMotore(interno::Sqlite(c), rc);
    {
        Reimposta r(st);
        int nChiavi = 0, nChiave = -1;
        QString cTipoChiave;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            InfoTabella::Col k;
            k.cNome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const char* tipo = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            k.tipo = TipoDaDichiarato(tipo);
            k.lDefault = sqlite3_column_type(st, 4) != SQLITE_NULL;
            if (k.lDefault)
                k.vDefault = DefaultLetterale(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4))));
            if (sqlite3_column_int(st, 5) > 0) {
                ++nChiavi;
                nChiave = int(info->colonne.size());
                cTipoChiave = QString::fromUtf8(tipo ? tipo : "");
            }
            info->colonne.push_back(std::move(k));
        }
        if (rc != SQLITE_DONE)
            throw ErroreMotore(interno::Sqlite(c), rc);
        if (nChiavi == 1 && cTipoChiave.compare(u"INTEGER", Qt::CaseInsensitive) == 0)
            info->nContatore = nChiave;
    }
    const int n = NumeroCampi();
    info->daRecordset.assign(size_t(n), -1);
    info->daTabella.assign(info->colonne.size(), -1);
    for (int i = 0; i < n; ++i) {
        const QString& o = m_colonne[size_t(i)].cOrigine;
        if (o.isEmpty())
            continue;
        for (size_t k = 0; k < info->colonne.size(); ++k) {
            if (info->colonne[k].cNome.compare(o, Qt::CaseInsensitive) == 0) {
                info->daRecordset[size_t(i)] = int(k);
                if (info->daTabella[k] < 0)
                    info->daTabella[k] = i;
                break;
            }
        }
        // The rowid itself ("rowid" with no column of that name) is the counter.
        if (info->daRecordset[size_t(i)] < 0 && info->nContatore >= 0 &&
            (o.compare(u"rowid", Qt::CaseInsensitive) == 0 || o.compare(u"_rowid_", Qt::CaseInsensitive) == 0 ||
             o.compare(u"oid", Qt::CaseInsensitive) == 0))
            info->daRecordset[size_t(i)] = info->nContatore;
    }
    m_info = std::move(info);
}

sqlite3_stmt* Recordset::IstruzioneScrittura(char cTipo, const std::vector<int>& campi)
{
    // A run of writes of the same fields takes the same statement, with nothing to build.
    if (m_ultimaScrittura.st && m_ultimaScrittura.cTipo == cTipo && m_ultimaScrittura.campi == campi)
        return m_ultimaScrittura.st;
    QByteArray chiave(1, cTipo);
    for (int i : campi) {
        chiave.append(char(i & 0xFF));
        chiave.append(char((i >> 8) & 0xFF));
    }
    auto it = m_scritture.constFind(chiave);
    if (it != m_scritture.constEnd()) {
        m_ultimaScrittura = {cTipo, campi, *it};
        return *it;
    }
    Connessione& c = ConnessioneAperta();
    const QString t = Identificatore(m_cTabella);
    QString sql;
    if (cTipo == 'I') {
        if (campi.empty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t);
        } else {
            QStringList nomi, segni;
            for (int i : campi) {
                nomi << Identificatore(m_colonne[size_t(i)].cOrigine);
                segni << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, nomi.join(u','), segni.join(u','));
        }
    } else if (cTipo == 'U') {
        QStringList set;
        for (int i : campi)
            set << Identificatore(m_colonne[size_t(i)].cOrigine) + QStringLiteral("=?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(t, set.join(u','));
    } else if (cTipo == 'D') {
        sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(t);
    } else {
        QStringList nomi;
        for (int i : campi)
            nomi << Identificatore(m_colonne[size_t(i)].cOrigine);
        sql = QStringLiteral("SELECT %2 FROM %1 WHERE rowid=?").arg(t, nomi.join(u','));
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(interno::Sqlite(c), u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        const ErroreDatabase e = ErroreMotore(interno::Sqlite(c), rc);
        sqlite3_finalize(st);
        throw e;
    }
    m_scritture.insert(chiave, st);
    m_ultimaScrittura = {cTipo, campi, st};
    return st;
}

void Recordset::AddNew()
{
    ControllaScrivibile(-1);
    SalvaPendente();
    CaricaInfoTabella();
    if (!m_info->rigaNuova) {
        const int n = NumeroCampi();
        std::vector<QVariant> valori(static_cast<size_t>(n));
        std::vector<char> cambiati(size_t(n), 0);
        // A new row shows the literal defaults of its table at once; a Yes/No field without
        // one starts as No (it never holds Null).
        for (int i = 0; i < n; ++i) {
            const int k = m_info->daRecordset[size_t(i)];
            if (k < 0)
                continue;
            const InfoTabella::Col& col = m_info->colonne[size_t(k)];
            if (col.vDefault) {
                valori[size_t(i)] = ConvertiGrezzo(*col.vDefault, static_cast<Lettura>(m_colonne[size_t(i)].nLettura));
            } else if (!col.lDefault && col.tipo && col.tipo->tipo == TipoJet::SiNo) {
                valori[size_t(i)] = false;
                cambiati[size_t(i)] = 1;
            }
        }
        m_info->rigaNuova.emplace(std::move(valori), std::move(cambiati));
    }
    m_buffer = m_info->rigaNuova->first;
    m_cambiati = m_info->rigaNuova->second;
    m_lNuovo = true;
    m_lModificato = false;
}

void Recordset::CancelUpdate()
{
    m_lNuovo = m_lModificato = false;
}

void Recordset::Update()
{
    if (!InModifica())
        return;
    Connessione& c = ConnessioneAperta();
    sqlite3* db = interno::Sqlite(c);
    CaricaInfoTabella();
    const InfoTabella& info = *m_info;

    for (size_t k = 0; k < info.colonne.size(); ++k) {
        const InfoTabella::Col& col = info.colonne[k];
        if (!col.tipo || !col.tipo->lRichiesto || int(k) == info.nContatore)
            continue;
        const int i = info.daTabella[k];
        const bool lCambiato = i >= 0 && m_cambiati[size_t(i)];
        bool lVuoto;
        if (m_lNuovo)
            lVuoto = lCambiato ? Nullo(m_buffer[i]) : !(col.vDefault ? !Nullo(*col.vDefault) : col.lDefault);
        else
            lVuoto = lCambiato && Nullo(m_buffer[i]);
        if (lVuoto)
            throw ErroreDatabase(edCampoRichiesto,
                                 QStringLiteral("Il campo '%1.%2' è obbligatorio e non può restare vuoto.")
                                     .arg(m_cTabella, col.cNome));
    }

    // The fields written, in a list kept from row to row: a run of writes allocates nothing.
    std::vector<int>& campi = m_campiScritti;
    campi.clear();
    const int n = NumeroCampi();
    for (int i = 0; i < n; ++i)
        if (m_cambiati[size_t(i)])
            campi.push_back(i);

    if (m_lNuovo) {
        sqlite3_stmt* st = IstruzioneScrittura('I', campi);
        qint64 id = 0;
        {
            Reimposta r(st);
            int p = 1;
            for (int i : campi)
                LegaValore(st, p++, m_buffer[i]);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                throw ErroreMotore(db, rc);
            id = sqlite3_last_insert_rowid(db);
        }
        // The counter at once, and the defaults that only the engine can compute.
        std::vector<int> daRileggere;
        for (int i = 0; i < n; ++i) {
            if (m_cambiati[size_t(i)])
                continue;
            const int k = info.daRecordset[size_t(i)];
            if (k < 0)
                continue;
            if (k == info.nContatore)
                m_buffer[i] = Intero(id);
            else if (info.colonne[size_t(k)].lDefault && !info.colonne[size_t(k)].vDefault)
                daRileggere.push_back(i);
        }
        if (!daRileggere.empty()) {
            sqlite3_stmt* sel = IstruzioneScrittura('S', daRileggere);
            Reimposta r(sel);
            sqlite3_bind_int64(sel, 1, id);
            if (sqlite3_step(sel) == SQLITE_ROW)
                for (size_t j = 0; j < daRileggere.size(); ++j)
                    m_buffer[daRileggere[j]] = LeggiValore(sel, int(j), static_cast<Lettura>(m_colonne[size_t(daRileggere[j])].nLettura));
        }
        for (const QVariant& v : m_buffer) {
            ValoriRecordset::Cella c;
            c.tipo = tcNullo;
            m_valori.Conserva(c, v);
            m_valori.push_back(c);
        }
        m_rowid.push_back(id);
        m_nPos = RecordCount() - 1;
        m_lEliminato = false;
    } else if (!campi.empty()) {
        sqlite3_stmt* st = IstruzioneScrittura('U', campi);
        qint64 nuovoId = m_rowid[size_t(m_nPos)];
        {
            Reimposta r(st);
            int p = 1;
            for (int i : campi) {
                LegaValore(st, p++, m_buffer[i]);
                if (info.daRecordset[size_t(i)] == info.nContatore && info.nContatore >= 0)
                    nuovoId = m_buffer[i].toLongLong();
            }
            sqlite3_bind_int64(st, p, m_rowid[size_t(m_nPos)]);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                throw ErroreMotore(db, rc);
            if (sqlite3_changes(db) == 0)
                throw ErroreDatabase(edRigaNonTrovata,
                                     QStringLiteral("La riga da salvare non esiste più nella tabella '%1'.").arg(m_cTabella));
        }
        // The fields written keep their new values; the others keep their cells.
        for (int i : campi)
            m_valori.Conserva(m_valori[size_t(m_nPos) * size_t(n) + size_t(i)], m_buffer[size_t(i)]);
        m_rowid[size_t(m_nPos)] = nuovoId;
    }
    m_lNuovo = m_lModificato = false;
    DimenticaCorrente();
}

void Recordset::Delete()
{
    ControllaScrivibile(-1);
    if (m_lNuovo) {
        CancelUpdate();
        return;
    }
    ControllaCorrente();
    m_lModificato = false;
    Connessione& c = ConnessioneAperta();
    sqlite3_stmt* st = IstruzioneScrittura('D', {});
    {
        Reimposta r(st);
        sqlite3_bind_int64(st, 1, m_rowid[size_t(m_nPos)]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            throw ErroreMotore(interno::Sqlite(c), rc);
        if (sqlite3_changes(interno::Sqlite(c)) == 0)
            throw ErroreDatabase(edRigaNonTrovata,
                                 QStringLiteral("La riga da eliminare non esiste più nella tabella '%1'.").arg(m_cTabella));
    }
    const int n = NumeroCampi();
    m_valori.erase(size_t(m_nPos) * size_t(n), size_t(n));
    m_rowid.erase(size_t(m_nPos), 1);
    DimenticaCorrente();
    m_lEliminato = true;
}

void Recordset::Requery()
{
    m_lNuovo = m_lModificato = false;
    int n = 0;
    QString e, t;
    if (!Leggi(&n, &e, &t))
        throw ErroreDatabase(n, e);
}

// ---------------------------------------------------------------------------------------------
// Find
// ---------------------------------------------------------------------------------------------

namespace {

enum class Operatore { Uguale, Diverso, Minore, Maggiore, MinoreUguale, MaggioreUguale, Come };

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
    auto segno = [](auto a, auto b) { return (a > b) - (a < b); };
    if (mt == QMetaType::fromType<Importo>()) {
        if (valore.metaType().id() == QMetaType::QString && !Importo::DaTesto(valore.toString()))
            return std::nullopt;
        return segno(campo.value<Importo>(), Importo::DaVariant(valore));
    }
    switch (mt.id()) {
    case QMetaType::QString: {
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
        return segno(campo.toBool() ? 1 : 0, *b != 0.0 ? 1 : 0);
    }
    case QMetaType::QByteArray: {
        const int r = campo.toByteArray().compare(valore.toByteArray());
        return (r > 0) - (r < 0);
    }
    default: {
        if ((mt.id() == QMetaType::Int || mt.id() == QMetaType::LongLong) &&
            (valore.metaType().id() == QMetaType::Int || valore.metaType().id() == QMetaType::LongLong))
            return segno(campo.toLongLong(), valore.toLongLong());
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
    while (j < m.size() && (m[j] == u'*' || m[j] == u'%'))
        ++j;
    return j == m.size();
}

bool Soddisfa(const QVariant& campo, Operatore op, const QVariant& valore)
{
    if (Nullo(valore)) {
        if (op == Operatore::Uguale)
            return Nullo(campo);
        if (op == Operatore::Diverso)
            return !Nullo(campo);
        return false;
    }
    if (Nullo(campo))
        return false;
    if (op == Operatore::Come) {
        QString t = campo.toString();
        if (campo.metaType() == QMetaType::fromType<Importo>())
            t = campo.value<Importo>().Testo();
        return Corrisponde(t, valore.toString());
    }
    const auto r = Confronta(campo, valore);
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

struct Criterio {
    QString cCampo;
    Operatore op = Operatore::Uguale;
    QVariant valore;
};

Criterio LeggiCriterio(const QString& c)
{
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
    if (k.op == Operatore::Come && k.valore.metaType().id() != QMetaType::QString)
        throw errore();
    return k;
}

} // namespace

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
    const Criterio k = LeggiCriterio(cCriterio);
    const int nCampo = IndiceObbligatorio(k.cCampo);
    return CercaAvanti(nCampo, [&k](const QVariant& v) { return Soddisfa(v, k.op, k.valore); });
}

bool Recordset::Find(QAnyStringView cCampo, const QVariant& vValore)
{
    const int nCampo = IndiceObbligatorio(cCampo);
    return CercaAvanti(nCampo, [&vValore](const QVariant& v) {
        return Nullo(vValore) ? Nullo(v) : (!Nullo(v) && Confronta(v, vValore) == 0);
    });
}

// ---------------------------------------------------------------------------------------------
// The collection by name
// ---------------------------------------------------------------------------------------------

namespace {

// A missing table is recreated from its declaration.
bool CreazionePredefinita(const QString& cConnessione, const QString& cTabella)
{
    return RicreaTabella(interno::Sqlite(cConnessione), cTabella);
}

struct StatoRecordset {
    QHash<ChiaveTesto, std::shared_ptr<Recordset>> aperti;
    QString cCorrente;
    QString cUltimoErrore;
    // The last recordset found by name, as the caller spelled it: a run of calls on one
    // recordset finds it without folding the name's case.
    QString cUltimo;
    Recordset* pUltimo = nullptr;
    CreazioneTabella crea = CreazionePredefinita;
};

StatoRecordset& Stato()
{
    static StatoRecordset s;
    return s;
}

QString Chiave(const QString& c) { return c.toCaseFolded(); }

QString NomeOCorrente(const QString& cNome) { return cNome.isEmpty() ? Stato().cCorrente : cNome; }

bool Apri(const QString& cDatabase, const QString& cSql, const QVariantList& parametri, int nBlocco,
          const QString& cNome, bool lCreaTabella)
{
    const QString nome = cNome.isEmpty() ? cSql : cNome;
    auto& s = Stato();
    if (RecordsetAperto(nome))
        throw std::logic_error(QStringLiteral("Il recordset '%1' è ancora aperto.").arg(nome).toStdString());
    std::unique_ptr<Recordset> rs = RecordsetAccesso::Nuovo();
    RecordsetAccesso::Imposta(*rs, nome, cSql, cDatabase, parametri, nBlocco == adLockReadOnly,
                              TrovaConnessione(cDatabase));
    int nErrore = 0;
    QString cErrore, cTabella;
    bool ok = false;
    try {
        ok = RecordsetAccesso::Leggi(*rs, &nErrore, &cErrore, &cTabella);
    } catch (const ErroreDatabase& e) {
        nErrore = e.Numero();
        cErrore = e.Descrizione();
    }
    s.cUltimoErrore = ok ? QString() : cErrore;
    if (!ok) {
        if (!lCreaTabella)
            return false;
        if (!cTabella.isEmpty() && s.crea) {
            bool lCreata = false;
            try {
                lCreata = s.crea(cDatabase, cTabella);
            } catch (const ErroreDatabase& e) {
                nErrore = e.Numero();
                cErrore = e.Descrizione();
            } catch (const std::exception& e) {
                cErrore = QString::fromUtf8(e.what());
            }
            if (lCreata) {
                try {
                    ok = RecordsetAccesso::Leggi(*rs, &nErrore, &cErrore, &cTabella);
                } catch (const ErroreDatabase& e) {
                    nErrore = e.Numero();
                    cErrore = e.Descrizione();
                }
            }
        }
        if (!ok) {
            MostraMessaggio(QStringLiteral("Errore nella creazione della tabella '%1'").arg(cSql) + u'\n' +
                                QStringLiteral("Errore %1 %2").arg(nErrore).arg(cErrore),
                            0, QString(), 0);
            return false;
        }
    }
    s.aperti.insert(Chiave(nome), std::shared_ptr<Recordset>(std::move(rs)));
    s.cCorrente = nome;
    return true;
}

} // namespace

bool ApriRecordset(const QString& cDatabase, const QString& cSql, int /*nCursore*/, int nBlocco, const QString& cNome,
                   bool lCreaTabella)
{
    return Apri(cDatabase, cSql, {}, nBlocco, cNome, lCreaTabella);
}

bool ApriRecordsetParametri(const QString& cDatabase, const QString& cSql, int /*nCursore*/, int nBlocco,
                            const QString& cNome, bool lCreaTabella, const QVariantList& parametri)
{
    return Apri(cDatabase, cSql, parametri, nBlocco, cNome, lCreaTabella);
}

void ChiudiRecordset(const QString& cNome)
{
    auto& s = Stato();
    auto it = s.aperti.find(Chiave(cNome));
    if (it == s.aperti.end())
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Il recordset '%1' non è aperto.").arg(cNome));
    s.aperti.erase(it);
    s.cCorrente.clear();
    s.pUltimo = nullptr;
}

bool RecordsetAperto(const QString& cNome) { return !cNome.isEmpty() && Stato().aperti.contains(Chiave(cNome)); }

QString RecordsetCorrente() { return Stato().cCorrente; }

QString ErroreUltimaApertura() { return Stato().cUltimoErrore; }

Recordset& colRecordset(const QString& cNome)
{
    auto& s = Stato();
    if (s.pUltimo && cNome == s.cUltimo)
        return *s.pUltimo;
    auto it = s.aperti.constFind(Chiave(cNome));
    if (cNome.isEmpty() || it == s.aperti.constEnd())
        throw ErroreDatabase(edElementoMancante, QStringLiteral("Il recordset '%1' non è aperto.").arg(cNome));
    s.cUltimo = cNome;
    s.pUltimo = it->get();
    return **it;
}

QStringList RecordsetAperti()
{
    QStringList l;
    for (const auto& r : std::as_const(Stato().aperti))
        l << r->Nome();
    l.sort(Qt::CaseInsensitive);
    return l;
}

void AggiungiRecord(const QString& cNome) { colRecordset(NomeOCorrente(cNome)).AddNew(); }

void ModificaRecord(const QString&) {}

void AggiornaRecord(const QString& cNome) { colRecordset(NomeOCorrente(cNome)).Update(); }

bool CercaRecord(const QString& cCriterio, const QString& cNome)
{
    Recordset& rs = colRecordset(NomeOCorrente(cNome));
    rs.MoveFirst();
    return rs.Find(cCriterio);
}

bool CercaRecordValore(const QString& cCampo, const QVariant& vValore, const QString& cNome)
{
    Recordset& rs = colRecordset(NomeOCorrente(cNome));
    rs.MoveFirst();
    return rs.Find(cCampo, vValore);
}

void ImpostaCreazioneTabellaMancante(CreazioneTabella f)
{
    Stato().crea = f ? std::move(f) : CreazioneTabella(CreazionePredefinita);
}

GuardiaRecordset::~GuardiaRecordset()
{
    for (const QString& c : std::as_const(m_nomi))
        if (RecordsetAperto(c))
            ChiudiRecordset(c);
}

} // namespace qv
