/*
 * Runs a parameterised read-only statement through the recordset named cNome and copies every row,
 * field by field in column order, into a list of value lists. The guard for the name is set up
 * before the open so that every way out passes through it.
 */
#include "xbrl/LetturaRighe.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"

#include <stdexcept>

namespace qv {

QList<QVariantList> LeggiRighe(const QString& cNome, const QString& db, const QString& cSql, const QVariantList& valori)
{
    // Checked before the guard exists, so a name the caller already has open is left as the caller
    // had it.
    if (RecordsetAperto(cNome))
        throw std::logic_error(("recordset ancora aperto: " + cNome).toStdString());
    GuardiaRecordset guardia(cNome);
    if (!ApriRecordsetParametri(db, cSql, adOpenStatic, adLockReadOnly, cNome, false, valori))
        throw ErroreDatabase(0, QStringLiteral("Impossibile leggere i valori della nota integrativa: ") + cSql);
    QList<QVariantList> r;
    for (Recordset& s = colRecordset(cNome); !s.Eof(); s.MoveNext()) {
        QVariantList riga;
        for (int i = 0; i < s.NumeroCampi(); ++i)
            riga << s.Campo(i);
        r << riga;
    }
    return r;
}

} // namespace qv
