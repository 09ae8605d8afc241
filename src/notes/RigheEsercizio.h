#pragma once
// Rows of the year database in line (connection dbEsercizio) read as field maps, for the
// macro engines that look values up by field name.

#include "core/Importo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace qv {

class Recordset;

// The fields of one row, by name without regard to case.
class RigaEsercizio {
public:
    QVariant operator[](const QString& cCampo) const { return m_campi.value(cCampo.toUpper()); }
    // The text of the field; a Null field reads as empty.
    QString Testo(const QString& cCampo) const;
    Importo Ammontare(const QString& cCampo) const { return Importo::DaVariant((*this)[cCampo]); }
    // The date of the field; a Null or unreadable field gives an invalid date.
    QDate Data(const QString& cCampo) const;
    bool Vero(const QString& cCampo) const { return (*this)[cCampo].toBool(); }

    static RigaEsercizio Corrente(const Recordset& r);

private:
    QHash<QString, QVariant> m_campi;
};

// Every row of the statement on the year database, read through the named recordset (closed
// again before returning). Throws std::runtime_error when the statement cannot be run.
QList<RigaEsercizio> RigheEsercizio(const QString& cNome, const QString& cSql, const QVariantList& parametri = {});
// The first row, none when the statement returns nothing.
std::optional<RigaEsercizio> PrimaRigaEsercizio(const QString& cNome, const QString& cSql,
                                                const QVariantList& parametri = {});

} // namespace qv
