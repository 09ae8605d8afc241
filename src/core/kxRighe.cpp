#include "core/kxRighe.h"

#include "core/kxDatabase.h"
#include "core/kxDatabaseInterno.h"

#include <sqlite3.h>

namespace qv {

namespace {

QList<QVariantList> Leggi(const QString& cConnessione, const QString& cSql, const QVariantList& parametri,
                          QStringList* pCampi)
{
    Connessione& c = colDatabase(cConnessione);
    int rc = SQLITE_OK;
    sqlite3_stmt* st = c.Prepara(cSql, &rc);
    if (!st)
        throw interno::ErroreMotore(c.Sqlite(), rc == SQLITE_OK ? SQLITE_MISUSE : rc);
    interno::Reimposta r(st);
    if (parametri.size() > sqlite3_bind_parameter_count(st))
        throw ErroreDatabase(SQLITE_RANGE, QStringLiteral("Troppi valori per l'istruzione: %1.").arg(cSql));
    for (int i = 0; i < parametri.size(); ++i)
        interno::LegaValore(st, i + 1, parametri[i]);
    QList<QVariantList> righe;
    rc = interno::LeggiTutteLeRighe(st, righe, pCampi);
    if (rc != SQLITE_DONE)
        throw interno::ErroreMotore(c.Sqlite(), rc);
    return righe;
}

} // namespace

QList<QVariantList> LeggiRighe(const QString& cConnessione, const QString& cSql, const QVariantList& parametri)
{
    return Leggi(cConnessione, cSql, parametri, nullptr);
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
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QList<RigaCampi> LeggiRigheCampi(const QString& cConnessione, const QString& cSql, const QVariantList& parametri)
{
    QStringList campi;
    const QList<QVariantList> righe = Leggi(cConnessione, cSql, parametri, &campi);
    for (QString& c : campi)
        c = c.toUpper();
    QList<RigaCampi> r;
    r.reserve(righe.size());
    for (const QVariantList& valori : righe) {
        RigaCampi riga;
        for (qsizetype i = 0; i < valori.size(); ++i)
            riga.m_campi.insert(campi[i], valori[i]);
        r.append(std::move(riga));
    }
    return r;
}

std::optional<RigaCampi> LeggiPrimaRiga(const QString& cConnessione, const QString& cSql, const QVariantList& parametri)
{
    QList<RigaCampi> r = LeggiRigheCampi(cConnessione, cSql, parametri);
    if (r.isEmpty())
        return std::nullopt;
    return std::move(r.first());
}

} // namespace qv
