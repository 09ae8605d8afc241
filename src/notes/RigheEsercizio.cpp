/*
 * Reads rows of the year database into RigaEsercizio values, which copy every field of the current
 * recordset row into a hash keyed by the upper-cased field name. RigheEsercizio runs a
 * parameterised read-only statement and collects all rows, and PrimaRigaEsercizio keeps only the
 * first of them.
 */
#include "notes/RigheEsercizio.h"

#include "core/kxRecordset.h"

#include <stdexcept>

namespace qv {

QString RigaEsercizio::Testo(const QString& cCampo) const
{
    // A field the row lacks gives an invalid QVariant, which also counts as Null, so it reads as
    // empty too.
    const QVariant v = (*this)[cCampo];
    return v.isNull() ? QString() : v.toString();
}

QDate RigaEsercizio::Data(const QString& cCampo) const
{
    const QVariant v = (*this)[cCampo];
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Any other type is parsed from its first 10 characters as an ISO date, so a text of the form
    // yyyy-MM-dd followed by a time gives just its date, and text that does not parse gives an
    // invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

RigaEsercizio RigaEsercizio::Corrente(const Recordset& r)
{
    RigaEsercizio riga;
    for (int i = 0; i < r.NumeroCampi(); ++i)
        riga.m_campi.insert(r.NomeCampo(i).toUpper(), r.Campo(i));
    return riga;
}

QList<RigaEsercizio> RigheEsercizio(const QString& cNome, const QString& cSql, const QVariantList& parametri)
{
    // The guard is created before the open, so the recordset is released on every return,
    // including the throw below.
    GuardiaRecordset guardia(cNome);
    if (!ApriRecordsetParametri(QStringLiteral("dbEsercizio"), cSql, adOpenStatic, adLockReadOnly, cNome, false,
                                parametri))
        throw std::runtime_error(
            QStringLiteral("Impossibile leggere i dati dell'esercizio (%1).").arg(cSql).toStdString());
    Recordset& r = colRecordset(cNome);
    QList<RigaEsercizio> righe;
    for (r.MoveFirst(); !r.Eof(); r.MoveNext())
        righe.append(RigaEsercizio::Corrente(r));
    return righe;
}

std::optional<RigaEsercizio> PrimaRigaEsercizio(const QString& cNome, const QString& cSql, const QVariantList& parametri)
{
    // Every row is read before the first one is taken.
    const QList<RigaEsercizio> righe = RigheEsercizio(cNome, cSql, parametri);
    if (righe.isEmpty())
        return std::nullopt;
    return righe.first();
}

} // namespace qv
