#include "core/schema/SqliteStrutture.h"

#include "core/kxDatabase.h"

#include <sqlite3.h>

namespace qv::strutture {

namespace {

void Annota(sqlite3* db, int rc, ErroreSql* errore)
{
    if (errore) {
        errore->nCodice = rc;
        errore->cTesto = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    }
}

bool Lega(sqlite3_stmt* st, const QVariantList& parametri)
{
    for (int i = 0; i < parametri.size(); ++i) {
        const QVariant& v = parametri[i];
        int rc;
        if (v.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool)
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else {
            const QByteArray b = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

QVariant Colonna(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
}

} // namespace

QString Id(const QString& cNome)
{
    QString c = cNome;
    c.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + c + QLatin1Char('"');
}

std::optional<QList<QVariantList>> Righe(sqlite3* db, const QString& cSql, const QVariantList& parametri,
                                         ErroreSql* errore)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = cSql.toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        Annota(db, rc, errore);
        sqlite3_finalize(st);
        return std::nullopt;
    }
    if (!Lega(st, parametri)) {
        Annota(db, SQLITE_RANGE, errore);
        sqlite3_finalize(st);
        return std::nullopt;
    }
    QList<QVariantList> righe;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList r;
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i)
            r.append(Colonna(st, i));
        righe.append(r);
    }
    if (rc != SQLITE_DONE) {
        Annota(db, rc, errore);
        sqlite3_finalize(st);
        return std::nullopt;
    }
    sqlite3_finalize(st);
    return righe;
}

bool Esegui(sqlite3* db, const QString& cSql, const QVariantList& parametri, ErroreSql* errore)
{
    return Righe(db, cSql, parametri, errore).has_value();
}

QVariant Valore(sqlite3* db, const QString& cSql, const QVariantList& parametri)
{
    const auto r = Righe(db, cSql, parametri);
    if (!r || r->isEmpty() || r->first().isEmpty())
        return {};
    return r->first().first();
}

sqlite3* Apri(const QString& cFile, int nFlag, ErroreSql* errore)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(cFile.toUtf8().constData(), &db, nFlag, nullptr);
    if (rc != SQLITE_OK) {
        Annota(db, rc, errore);
        sqlite3_close(db);
        return nullptr;
    }
    // The same collation, functions and pragmas as every connection of the data layer, so
    // indexes of text are ordered alike whoever writes them.
    ConfiguraConnessione(db);
    sqlite3_extended_result_codes(db, 0);
    return db;
}

void Chiudi(sqlite3*& db)
{
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

} // namespace qv::strutture
