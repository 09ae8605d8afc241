/*
 * Runs SQL on a named connection and turns the results into rows. Each reading follows the same
 * steps: Prepara takes the connection's statement, a Reimposta guard is built, Lega binds the
 * values, and the rows are stepped until SQLITE_DONE. LeggiRighe keeps rows as value lists.
 * LeggiRigaPerRiga gives each row to a callback through one RigaInLettura. LeggiRigheCampi wraps
 * each row in a RigaCampi, and all of them share one set of column names.
 */
#include "core/kxRighe.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"

#include <sqlite3.h>

namespace qv {

namespace {

// The statement of cSql on cConnessione, prepared or taken from the connection's cache.
sqlite3_stmt* Prepara(const QString& cConnessione, const QString& cSql)
{
    Connessione& c = colDatabase(cConnessione);
    int rc = SQLITE_OK;
    sqlite3_stmt* st = interno::Prepara(c, cSql, &rc);
    // When no statement comes back but rc is still SQLITE_OK, SQLITE_MISUSE is reported instead,
    // so the error thrown never carries a success code.
    if (!st)
        throw interno::ErroreMotore(interno::Sqlite(c), rc == SQLITE_OK ? SQLITE_MISUSE : rc);
    return st;
}

// The values bound in order to the statement's placeholders.
void Lega(sqlite3_stmt* st, const QString& cSql, const QVariantList& parametri)
{
    // Only extra values are rejected. Fewer values than placeholders pass this check and leave the
    // remaining placeholders unbound here. Placeholder indexes start at 1, hence i + 1 below.
    if (parametri.size() > sqlite3_bind_parameter_count(st))
        throw ErroreDatabase(SQLITE_RANGE, QStringLiteral("Troppi valori per l'istruzione: %1.").arg(cSql));
    for (int i = 0; i < parametri.size(); ++i)
        interno::LegaValore(st, i + 1, parametri[i]);
}

QList<QVariantList> Leggi(const QString& cConnessione, const QString& cSql, const QVariantList& parametri,
                          QStringList* pCampi)
{
    sqlite3_stmt* st = Prepara(cConnessione, cSql);
    // The guard is built before binding and lives to the end of the function, so whatever it does
    // at scope exit also covers the paths where Lega or the read throws.
    const interno::Reimposta r(st);
    Lega(st, cSql, parametri);
    QList<QVariantList> righe;
    const int rc = interno::LeggiTutteLeRighe(st, righe, pCampi);
    if (rc != SQLITE_DONE)
        throw interno::ErroreMotore(sqlite3_db_handle(st), rc);
    return righe;
}

interno::Lettura LetturaColonna(const std::vector<unsigned char>& l, int i)
{
    // at() throws std::out_of_range for a column beyond those the statement returned, so a bad
    // index in any RigaInLettura accessor throws rather than reading past the vector.
    return interno::Lettura(l.at(size_t(i)));
}

} // namespace

QList<QVariantList> LeggiRighe(const QString& cConnessione, const QString& cSql, const QVariantList& parametri)
{
    return Leggi(cConnessione, cSql, parametri, nullptr);
}

void LeggiRigaPerRiga(const QString& cConnessione, const QString& cSql, const QVariantList& parametri,
                      const std::function<void(const RigaInLettura&)>& f)
{
    sqlite3_stmt* st = Prepara(cConnessione, cSql);
    const interno::Reimposta r(st);
    Lega(st, cSql, parametri);
    const int n = sqlite3_column_count(st);
    // One reading kind per column, worked out once from its declared type. std::max keeps the size
    // from going negative.
    std::vector<unsigned char> letture(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        letture[size_t(i)] = static_cast<unsigned char>(interno::LetturaDi(interno::TipoDaDichiarato(sqlite3_column_decltype(st, i))));
    // A single object serves every row. It reads whatever row the statement is on at that moment,
    // so f must not keep it after returning.
    const RigaInLettura riga(st, std::move(letture));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        f(riga);
    if (rc != SQLITE_DONE)
        throw interno::ErroreMotore(sqlite3_db_handle(st), rc);
}

QVariant RigaInLettura::Valore(int i) const
{
    return interno::LeggiValore(m_st, i, LetturaColonna(m_letture, i));
}

bool RigaInLettura::Nullo(int i) const
{
    return sqlite3_column_type(m_st, i) == SQLITE_NULL;
}

qint64 RigaInLettura::Intero(int i) const
{
    const interno::Lettura l = LetturaColonna(m_letture, i);
    // The engine's integer is taken directly only when no conversion applies. Other kinds, such as
    // Valuta, go through Valore so that their own reading is kept.
    if (sqlite3_column_type(m_st, i) == SQLITE_INTEGER && (l == interno::Lettura::Intero || l == interno::Lettura::Grezza))
        return sqlite3_column_int64(m_st, i);
    return Valore(i).toLongLong();
}

bool RigaInLettura::Vero(int i) const
{
    const interno::Lettura l = LetturaColonna(m_letture, i);
    // A stored integer is a truth value unless the column reads as text or currency. Both of those
    // go through Valore(i).toBool().
    if (sqlite3_column_type(m_st, i) == SQLITE_INTEGER && l != interno::Lettura::Testo && l != interno::Lettura::Valuta)
        return sqlite3_column_int64(m_st, i) != 0;
    return Valore(i).toBool();
}

QString RigaInLettura::Testo(int i) const
{
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT: {
        const interno::Lettura l = LetturaColonna(m_letture, i);
        if (l == interno::Lettura::Testo || l == interno::Lettura::Grezza)
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)), sqlite3_column_bytes(m_st, i));
        break;
    }
    default: break;
    }
    return Valore(i).toString();
}

Importo RigaInLettura::Ammontare(int i) const
{
    if (sqlite3_column_type(m_st, i) == SQLITE_INTEGER && LetturaColonna(m_letture, i) == interno::Lettura::Valuta)
        return Importo::DaDecimillesimi(sqlite3_column_int64(m_st, i));
    return Importo::DaVariant(Valore(i));
}

struct RigaCampi::Nomi {
    QStringList nomi;        // as the statement gives them
    QStringList maiuscole;   // in capitals, for a name asked in another case
    std::vector<int> campo;  // per field: the field its name stands for (the last of that name)
};

int RigaCampi::Indice(const QString& cCampo) const
{
    if (!m_nomi)
        return -1;
    const Nomi& n = *m_nomi;
    // The name as the statement spells it is the usual case: compared without folding.
    for (qsizetype i = 0; i < n.nomi.size(); ++i)
        if (n.nomi[i] == cCampo)
            return n.campo[size_t(i)];
    const QString c = cCampo.toUpper();
    // The search runs from the end, so the last field whose capitals match wins, in the same way
    // as campo.
    for (qsizetype i = n.maiuscole.size(); i-- > 0;)
        if (n.maiuscole[i] == c)
            return int(i);
    return -1;
}

QVariant RigaCampi::operator[](const QString& cCampo) const
{
    const int i = Indice(cCampo);
    // An unknown name, or an index past this row's values, reads as a Null QVariant.
    return i < 0 || i >= m_valori.size() ? QVariant() : m_valori[i];
}

QString RigaCampi::Testo(const QString& cCampo) const
{
    const QVariant v = (*this)[cCampo];
    return v.isNull() ? QString() : v.toString();
}

QDate RigaCampi::Data(const QString& cCampo) const
{
    const QVariant v = (*this)[cCampo];
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Text is parsed from its first 10 characters as YYYY-MM-DD, so any time part after the date
    // is dropped. A string that does not parse gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QList<RigaCampi> LeggiRigheCampi(const QString& cConnessione, const QString& cSql, const QVariantList& parametri)
{
    auto nomi = std::make_shared<RigaCampi::Nomi>();
    QList<QVariantList> righe = Leggi(cConnessione, cSql, parametri, &nomi->nomi);
    for (const QString& c : std::as_const(nomi->nomi))
        nomi->maiuscole << c.toUpper();
    nomi->campo.resize(size_t(nomi->nomi.size()));
    for (qsizetype i = 0; i < nomi->nomi.size(); ++i)
        nomi->campo[size_t(i)] = int(nomi->maiuscole.lastIndexOf(nomi->maiuscole[i]));
    // Made const and shared by every row of this reading, so the names are stored once.
    const std::shared_ptr<const RigaCampi::Nomi> condivisi = std::move(nomi);
    QList<RigaCampi> r;
    r.reserve(righe.size());
    for (QVariantList& valori : righe) {
        RigaCampi riga;
        riga.m_nomi = condivisi;
        riga.m_valori = std::move(valori);
        r.append(std::move(riga));
    }
    return r;
}

std::optional<RigaCampi> LeggiPrimaRiga(const QString& cConnessione, const QString& cSql, const QVariantList& parametri)
{
    // Every row is read even though only the first is returned.
    QList<RigaCampi> r = LeggiRigheCampi(cConnessione, cSql, parametri);
    if (r.isEmpty())
        return std::nullopt;
    return std::move(r.first());
}

} // namespace qv
