#include "imports/ArchivioEsterno.h"

#include "companies/OperazioniAziende.h"
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "platform/RegistroSistema.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace qv {

namespace {

const QString SCHEMA = QStringLiteral("origine");

// Runs a statement that reads one text column, with text values bound in order.
QStringList Colonna(sqlite3* db, const char* cSql, const QStringList& valori)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, cSql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        throw ErroreDatabase(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    int i = 0;
    for (const QString& v : valori) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, ++i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    QStringList r;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw ErroreDatabase(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    return r;
}

void Esegui(sqlite3* db, const char* cSql, const QString& cValore = QString())
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, cSql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray b = cValore.toUtf8();
        if (sqlite3_bind_parameter_count(st) > 0)
            sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    const QString cErrore = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        throw ErroreDatabase(rc, cErrore);
}

class ArchivioSqlite : public ArchivioEsterno {
public:
    ArchivioSqlite(const QString& cFile, const QString& cConnessione) : m_cConnessione(cConnessione)
    {
        m_db = ConnessioneSqlite(cConnessione);
        if (!QFileInfo(cFile).isFile())
            throw ErroreDatabase(SQLITE_CANTOPEN, QStringLiteral("archivio non trovato: ") + cFile);
        // Read only where the engine takes file names as addresses; the file exists either way,
        // so a plain name never creates one.
        const QString cNome = sqlite3_compileoption_used("USE_URI")
                                  ? QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(cFile).absoluteFilePath()).toEncoded()) +
                                        QStringLiteral("?mode=ro")
                                  : cFile;
        Esegui(m_db, "ATTACH DATABASE ? AS origine", cNome);
        try {
            Colonna(m_db, "SELECT count(*) FROM origine.sqlite_master", {});
        } catch (...) {
            Stacca();
            throw;
        }
    }
    ~ArchivioSqlite() override { Stacca(); }

    bool HaTabella(const QString& cTabella) const override
    {
        return !Colonna(m_db,
                        "SELECT name FROM origine.sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE",
                        {cTabella})
                    .isEmpty();
    }

    QStringList Campi(const QString& cTabella) const override
    {
        return Colonna(m_db, "SELECT name FROM pragma_table_info(?, 'origine')", {cTabella});
    }

    QList<QVariantList> Righe(const QString& cTabella, const QStringList& aCampi) const override
    {
        const QStringList presenti = Campi(cTabella);
        if (presenti.isEmpty())
            throw ErroreDatabase(edElementoMancante, QStringLiteral("tabella ") + cTabella + QStringLiteral(" mancante"));
        QStringList colonne;
        for (const QString& c : aCampi) {
            const bool lPresente = presenti.contains(c, Qt::CaseInsensitive);
            colonne << (lPresente ? u'"' + c + u'"' : QStringLiteral("NULL AS \"") + c + u'"');
        }
        const QString rs = QStringLiteral("rsOrigine") + cTabella;
        GuardiaRecordset guardia(rs);
        const QString cSql = QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                             SCHEMA + QStringLiteral(".\"") + cTabella + u'"';
        if (!ApriRecordset(m_cConnessione, cSql, adOpenStatic, adLockReadOnly, rs))
            throw ErroreDatabase(edElementoMancante, QStringLiteral("tabella ") + cTabella + QStringLiteral(" illeggibile"));
        QList<QVariantList> righe;
        for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext()) {
            QVariantList riga;
            for (int i = 0; i < aCampi.size(); ++i)
                riga << r.Campo(i);
            righe << riga;
        }
        return righe;
    }

private:
    void Stacca()
    {
        if (m_db && DatabaseAperto(m_cConnessione))
            sqlite3_exec(m_db, "DETACH DATABASE origine", nullptr, nullptr, nullptr);
        m_db = nullptr;
    }

    QString m_cConnessione;
    sqlite3* m_db = nullptr;
};

} // namespace

QString CartellaDatiEsterna(const QString& cProgramma)
{
    QString c = LeggiRegistro(QStringLiteral("ArchiviPath"), 1, HKEY_CURRENT_USER_QV,
                              QStringLiteral("Software\\Quorvel\\") + cProgramma)
                    .toString()
                    .trimmed();
    if (c.isEmpty())
        return c;
    c.replace(u'\\', u'/');
    if (!c.endsWith(u'/'))
        c += u'/';
    return c;
}

QString FileEsercizioEsterno(const QString& cProgramma, const QString& cCodice, const QString& cEsercizio)
{
    const QString cDati = CartellaDatiEsterna(cProgramma);
    if (cDati.isEmpty() || cCodice.isEmpty() || cEsercizio.isEmpty())
        return QString();
    const QString cFile = FileInCartella(cDati, QStringLiteral("DIT/") + cCodice.trimmed() + QStringLiteral("/Esercizio") +
                                                    cEsercizio + QStringLiteral(".mdb"));
    return QFileInfo(cFile).isFile() ? cFile : QString();
}

std::unique_ptr<ArchivioEsterno> ApriArchivioEsterno(const QString& cFile, const QString& cConnessione)
{
    return std::make_unique<ArchivioSqlite>(cFile, cConnessione);
}

} // namespace qv
