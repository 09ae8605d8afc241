#pragma once
// Rows read on a named connection without naming a recordset: the statement prepared once and
// kept by the connection, its values bound, every column read by its declared type.

#include "core/Importo.h"
#include "core/kxChiaveTesto.h"
#include "core/kxNomiDatabase.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace qv {

// The rows of cSql, values bound in order to its ? placeholders, on the connection cConnessione.
// Throws ErroreDatabase when the connection is not open or the statement cannot be read.
QList<QVariantList> LeggiRighe(const QString& cConnessione, const QString& cSql, const QVariantList& parametri = {});

// The current row of a statement read by LeggiRigaPerRiga: its columns by position, each read
// as LeggiRighe reads it (by declared type), without building the whole row.
class RigaInLettura {
public:
    // The value as LeggiRighe gives it.
    QVariant Valore(int i) const;
    bool Nullo(int i) const;
    // Valore(i).toLongLong(), toBool(), toString() and Importo::DaVariant(Valore(i)), the common
    // cases read straight from the engine.
    qint64 Intero(int i) const;
    bool Vero(int i) const;
    QString Testo(int i) const;
    Importo Ammontare(int i) const;

private:
    friend void LeggiRigaPerRiga(const QString&, const QString&, const QVariantList&,
                                 const std::function<void(const RigaInLettura&)>&);
    RigaInLettura(sqlite3_stmt* st, std::vector<unsigned char> letture) : m_st(st), m_letture(std::move(letture)) {}
    sqlite3_stmt* m_st;
    std::vector<unsigned char> m_letture;
};

// Calls f on each row of cSql in turn; errors as LeggiRighe. For long reads whose rows are used
// once: no row is kept. The statement is the connection's kept one, so f must not run cSql again;
// it may run any other statements on the connection, however many.
void LeggiRigaPerRiga(const QString& cConnessione, const QString& cSql, const QVariantList& parametri,
                      const std::function<void(const RigaInLettura&)>& f);

// One row with its fields by name, without regard to case (of two fields of one name, the
// last). The names are those of the statement, kept once for all the rows of a reading.
class RigaCampi {
public:
    QVariant operator[](const QString& cCampo) const;
    // The text of the field; a Null field reads as empty.
    QString Testo(const QString& cCampo) const;
    Importo Ammontare(const QString& cCampo) const { return Importo::DaVariant((*this)[cCampo]); }
    // The date of the field; a Null or unreadable field gives an invalid date.
    QDate Data(const QString& cCampo) const;
    bool Vero(const QString& cCampo) const { return (*this)[cCampo].toBool(); }

    // The names of the fields of a reading.
    struct Nomi;

private:
    friend QList<RigaCampi> LeggiRigheCampi(const QString&, const QString&, const QVariantList&);
    int Indice(const QString& cCampo) const;
    std::shared_ptr<const Nomi> m_nomi;
    QVariantList m_valori;
};

// The rows of cSql on cConnessione as field maps; errors as LeggiRighe.
QList<RigaCampi> LeggiRigheCampi(const QString& cConnessione, const QString& cSql, const QVariantList& parametri = {});
// The first of them; none when the statement returns no row.
std::optional<RigaCampi> LeggiPrimaRiga(const QString& cConnessione, const QString& cSql,
                                        const QVariantList& parametri = {});

} // namespace qv
