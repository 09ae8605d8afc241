#pragma once
// Rows read on a named connection without naming a recordset: the statement prepared once and
// kept by the connection, its values bound, every column read by its declared type.

#include "core/Importo.h"
#include "core/kxNomiDatabase.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace qv {

// The rows of cSql, values bound in order to its ? placeholders, on the connection cConnessione.
// Throws ErroreDatabase when the connection is not open or the statement cannot be read.
QList<QVariantList> LeggiRighe(const QString& cConnessione, const QString& cSql, const QVariantList& parametri = {});

// One row with its fields by name, without regard to case.
class RigaCampi {
public:
    QVariant operator[](const QString& cCampo) const { return m_campi.value(cCampo.toUpper()); }
    // The text of the field; a Null field reads as empty.
    QString Testo(const QString& cCampo) const;
    Importo Ammontare(const QString& cCampo) const { return Importo::DaVariant((*this)[cCampo]); }
    // The date of the field; a Null or unreadable field gives an invalid date.
    QDate Data(const QString& cCampo) const;
    bool Vero(const QString& cCampo) const { return (*this)[cCampo].toBool(); }

private:
    friend QList<RigaCampi> LeggiRigheCampi(const QString&, const QString&, const QVariantList&);
    QHash<QString, QVariant> m_campi;
};

// The rows of cSql on cConnessione as field maps; errors as LeggiRighe.
QList<RigaCampi> LeggiRigheCampi(const QString& cConnessione, const QString& cSql, const QVariantList& parametri = {});
// The first of them; none when the statement returns no row.
std::optional<RigaCampi> LeggiPrimaRiga(const QString& cConnessione, const QString& cSql,
                                        const QVariantList& parametri = {});

} // namespace qv
