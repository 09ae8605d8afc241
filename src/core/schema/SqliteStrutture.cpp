/*
 * Runs SQL on raw SQLite handles that the schema code opens itself. Prepara compiles a statement
 * and binds its values; Righe and Esegui step it to the end and finalize it. The *OErrore variants
 * turn the recorded ErroreSql into a thrown ErroreDatabase. Apri configures each handle like the
 * data layer's connections, and the file helpers at the end each open, query and close a handle of
 * their own.
 */
#include "core/schema/SqliteStrutture.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"

#include <sqlite3.h>

namespace qv::strutture {

namespace {

// With a handle, the text is that handle's last message; without one, it is the engine's generic
// text for rc. A null errore records nothing.
void Annota(sqlite3* db, int rc, ErroreSql* errore)
{
    if (errore) {
        errore->nCodice = rc;
        errore->cTesto =
            DescrizioneErroreMotore(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

// Prepares one statement and binds its values as the data layer does; nullptr on error.
sqlite3_stmt* Prepara(sqlite3* db, const QString& cSql, const QVariantList& parametri, ErroreSql* errore)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = cSql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK || !st) {
        // sqlite3_prepare_v2 returns SQLITE_OK with no statement when the text holds only blanks
        // or comments; that case is reported as SQLITE_MISUSE, so the caller still gets a failure
        // code.
        Annota(db, rc == SQLITE_OK ? SQLITE_MISUSE : rc, errore);
        sqlite3_finalize(st);
        return nullptr;
    }
    // More values than placeholders is refused: three values for "VALUES (?,?)" fail with
    // SQLITE_RANGE. Fewer values are accepted, and the unbound placeholders stay NULL.
    if (parametri.size() > sqlite3_bind_parameter_count(st)) {
        if (errore)
            *errore = {SQLITE_RANGE, QStringLiteral("Troppi valori per l'istruzione: %1.").arg(cSql)};
        sqlite3_finalize(st);
        return nullptr;
    }
    for (int i = 0; i < parametri.size(); ++i)
        interno::LegaValore(st, i + 1, parametri[i]);
    return st;
}

ErroreDatabase ErroreDa(const ErroreSql& e)
{
    // A code of 0, meaning nothing was annotated, becomes SQLITE_ERROR, so a thrown error never
    // carries the success code.
    return ErroreDatabase(e.nCodice ? e.nCodice : SQLITE_ERROR, e.cTesto);
}

} // namespace

void AnnotaErrore(const std::exception& e, ErroreSql* errore)
{
    if (!errore)
        return;
    // An ErroreDatabase keeps its own code and text; any other exception becomes SQLITE_ERROR with
    // its what() text.
    if (const auto* d = dynamic_cast<const ErroreDatabase*>(&e))
        *errore = {d->Numero(), d->Descrizione()};
    else
        *errore = {SQLITE_ERROR, QString::fromUtf8(e.what())};
}

QString Id(const QString& cNome) { return interno::Identificatore(cNome); }

std::optional<QList<QVariantList>> Righe(sqlite3* db, const QString& cSql, const QVariantList& parametri,
                                         ErroreSql* errore)
{
    sqlite3_stmt* st = Prepara(db, cSql, parametri, errore);
    if (!st)
        return std::nullopt;
    QList<QVariantList> righe;
    const int rc = interno::LeggiTutteLeRighe(st, righe);
    // Only SQLITE_DONE means every row was read; on any other code the rows gathered so far are
    // discarded.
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
    sqlite3_stmt* st = Prepara(db, cSql, parametri, errore);
    if (!st)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        Annota(db, rc, errore);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void EseguiOErrore(sqlite3* db, const QString& cSql, const QVariantList& parametri)
{
    ErroreSql e;
    if (!Esegui(db, cSql, parametri, &e))
        throw ErroreDa(e);
}

QList<QVariantList> RigheOErrore(sqlite3* db, const QString& cSql, const QVariantList& parametri)
{
    ErroreSql e;
    auto r = Righe(db, cSql, parametri, &e);
    if (!r)
        throw ErroreDa(e);
    return std::move(*r);
}

QVariant Valore(sqlite3* db, const QString& cSql, const QVariantList& parametri)
{
    // No errore is passed, so a failed query and an empty result both give an invalid QVariant.
    const auto r = Righe(db, cSql, parametri);
    if (!r || r->isEmpty() || r->first().isEmpty())
        return {};
    return r->first().first();
}

QString ErroreIstruzione(sqlite3* db, const QString& cSql)
{
    ErroreSql e;
    sqlite3_stmt* st = Prepara(db, cSql, {}, &e);
    if (!st)
        return e.cTesto;
    sqlite3_finalize(st);
    return {};
}

Istruzione::Istruzione(sqlite3* db, const QString& cSql) : m_db(db)
{
    ErroreSql e;
    m_st = Prepara(db, cSql, {}, &e);
    if (!m_st)
        throw ErroreDa(e);
}

Istruzione::~Istruzione() { sqlite3_finalize(m_st); }

void Istruzione::Esegui(const QVariantList& parametri)
{
    interno::Reimposta r(m_st);
    if (parametri.size() > sqlite3_bind_parameter_count(m_st))
        throw ErroreDatabase(SQLITE_RANGE, QStringLiteral("Troppi valori per l'istruzione."));
    for (int i = 0; i < parametri.size(); ++i)
        interno::LegaValore(m_st, i + 1, parametri[i]);
    int rc;
    while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw interno::ErroreMotore(m_db, rc);
}

int CopiaRighe(sqlite3* src, const QString& cSelect, sqlite3* dst, const QString& cTabella, bool lTollera)
{
    ErroreSql e;
    sqlite3_stmt* sel = Prepara(src, cSelect, {}, &e);
    if (!sel)
        throw ErroreDa(e);
    // There is one placeholder per selected column, so cTabella must have exactly that many
    // columns, in the same order. For example, three columns give "VALUES (?,?,?)".
    const int n = sqlite3_column_count(sel);
    QString segnaposti;
    for (int i = 0; i < n; ++i)
        segnaposti += i ? QStringLiteral(",?") : QStringLiteral("?");
    sqlite3_stmt* ins = Prepara(dst, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(cTabella, segnaposti), {}, &e);
    if (!ins) {
        sqlite3_finalize(sel);
        throw ErroreDa(e);
    }
    int nSaltate = 0;
    int rc;
    while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(ins, i + 1, sqlite3_column_value(sel, i));
        const int r = sqlite3_step(ins);
        if (r != SQLITE_DONE && !lTollera) {
            const ErroreDatabase x = interno::ErroreMotore(dst, r);
            sqlite3_finalize(ins);
            sqlite3_finalize(sel);
            throw x;
        }
        // With lTollera, a refused row, such as one failing a constraint, is counted and the loop
        // goes on.
        if (r != SQLITE_DONE)
            ++nSaltate;
        // The reset lets ins run again. Its old bindings stay, but every one of them is
        // overwritten for the next row.
        sqlite3_reset(ins);
    }
    if (rc != SQLITE_DONE) {
        const ErroreDatabase x = interno::ErroreMotore(src, rc);
        sqlite3_finalize(ins);
        sqlite3_finalize(sel);
        throw x;
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(sel);
    return nSaltate;
}

sqlite3* Apri(const QString& cFile, int nModo, ErroreSql* errore)
{
    // Creation implies read-write; without apScrittura or apCreazione the handle is read-only.
    const int nFlag = (nModo & apCreazione)   ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : (nModo & apScrittura) ? SQLITE_OPEN_READWRITE
                                              : SQLITE_OPEN_READONLY;
    sqlite3* db = nullptr;
    // One thread per handle, as the data layer's connections (which may take a builder's over).
    const int rc = sqlite3_open_v2(cFile.toUtf8().constData(), &db, nFlag | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Annota(db, rc, errore);
        // sqlite3_open_v2 usually gives a handle even when it fails; that handle is read for the
        // message first and then closed.
        sqlite3_close(db);
        return nullptr;
    }
    // The same collation, functions and pragmas as every connection of the data layer, so
    // indexes of text are ordered alike whoever writes them.
    ConfiguraConnessione(db);
    // Extended codes are off, so results are primary codes: a constraint failure reads
    // SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(db, 0);
    return db;
}

void Chiudi(sqlite3*& db)
{
    // sqlite3_close_v2 defers the real close while statements of the handle are still unfinalized.
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

bool SolaLettura(sqlite3* db) { return db && sqlite3_db_readonly(db, "main") == 1; }

bool EsisteTabella(sqlite3* db, const QString& cTabella, const QString& cSchema)
{
    if (!db)
        return false;
    const QByteArray schema = cSchema.toUtf8();
    // A null schema name makes the engine search every attached schema.
    return sqlite3_table_column_metadata(db, cSchema.isEmpty() ? nullptr : schema.constData(),
                                         cTabella.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr) == SQLITE_OK;
}

qint64 UltimoIdInserito(sqlite3* db) { return sqlite3_last_insert_rowid(db); }

bool CopiaFileDatabase(const QString& cOrigine, const QString& cDestinazione, int nModo, ErroreSql* errore)
{
    // The creation flag is removed, so a missing source fails instead of being created as an empty
    // file.
    sqlite3* db = Apri(cOrigine, nModo & ~apCreazione, errore);
    if (!db)
        return false;
    // VACUUM INTO takes the destination file name as a bound value.
    const bool ok = Esegui(db, QStringLiteral("VACUUM INTO ?1"), {cDestinazione}, errore);
    Chiudi(db);
    return ok;
}

bool FileLeggibile(const QString& cFile)
{
    sqlite3* db = Apri(cFile, apLettura);
    // Opening is lazy; reading sqlite_master forces the header and schema to be read, so a file
    // that is not a database fails here.
    const bool ok = db && Esegui(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    Chiudi(db);
    return ok;
}

bool FileIntegro(const QString& cFile)
{
    sqlite3* db = Apri(cFile, apLettura);
    // When the database is sound, quick_check returns a single row "ok"; otherwise the first row
    // describes the first problem found.
    const bool ok = db && Valore(db, QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    Chiudi(db);
    return ok;
}

} // namespace qv::strutture
