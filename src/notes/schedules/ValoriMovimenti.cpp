/*
 * Reads and writes the values of movement schedules in NIUfficiale and the non-distributable
 * quotas in NIEccezioni. Each looks up the tag's lowest-ID row. The NIUfficiale query skips
 * Automatico rows, so a write either updates the user's row or inserts a new one and never takes
 * over a generated row.
 */
#include "notes/schedules/ValoriMovimenti.h"

#include "core/kxDatabase.h"
#include "core/kxRighe.h"

namespace qv {

namespace {

// Both the read and the write use this query, so both act on the same row.
const QString PRIMA_RIGA = QStringLiteral(
    "SELECT ID, Importo, ImportoPrec, Stringa FROM NIUfficiale "
    "WHERE CodTagTo = ? AND ifnull(Automatico, 0) = 0 ORDER BY ID LIMIT 1");

QVariant V(Importo i) { return QVariant::fromValue(i); }

} // namespace

std::optional<ValoreNotaMovimenti> LeggiValoreMovimenti(const QString& cTag, const QString& cConnessione)
{
    if (cTag.isEmpty())
        return std::nullopt;
    const std::optional<RigaCampi> r = LeggiPrimaRiga(cConnessione, PRIMA_RIGA, {cTag});
    if (!r)
        return std::nullopt;
    return ValoreNotaMovimenti{r->Ammontare(QStringLiteral("Importo")), r->Ammontare(QStringLiteral("ImportoPrec")),
                      r->Testo(QStringLiteral("Stringa"))};
}

void ScriviValoreMovimenti(const ScritturaNotaMovimenti& s, const QString& cConnessione)
{
    const QList<QVariantList> r = LeggiRighe(cConnessione, PRIMA_RIGA, {s.cTag});
    QVariant nId;
    // A missing row is first inserted with zeros, and its rowid is read right after on the same
    // connection; the single UPDATE below then serves new and existing rows alike.
    if (r.isEmpty()) {
        EseguiSQL(cConnessione,
                  QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Stringa, Automatico) "
                                 "VALUES (?, ?, 0, 0, NULL, 0)"),
                  {s.cTag, s.nScheda});
        nId = LeggiRighe(cConnessione, QStringLiteral("SELECT last_insert_rowid()")).value(0).value(0);
    } else {
        nId = r.first().value(0);
    }
    // The schedule number and Automatico = 0 are always written, and a column not set keeps its
    // value. With only cStringa set, the SET clause is "CodTagTo = ?, NumeroScheda = ?, Automatico
    // = 0, Stringa = ?".
    QString cSet = QStringLiteral("CodTagTo = ?, NumeroScheda = ?, Automatico = 0");
    QVariantList p{s.cTag, s.nScheda};
    if (s.importo) {
        cSet += QStringLiteral(", Importo = ?");
        p << V(*s.importo);
    }
    if (s.importoPrec) {
        cSet += QStringLiteral(", ImportoPrec = ?");
        p << V(*s.importoPrec);
    }
    if (s.cStringa) {
        cSet += QStringLiteral(", Stringa = ?");
        p << *s.cStringa;
    }
    // The ID is bound last to match the WHERE placeholder.
    p << nId;
    EseguiSQL(cConnessione, QStringLiteral("UPDATE NIUfficiale SET ") + cSet + QStringLiteral(" WHERE ID = ?"), p);
}

std::optional<Importo> LeggiQuotaNonDistribuibile(const QString& cTagBilancio, const QString& cConnessione)
{
    if (cTagBilancio.isEmpty())
        return std::nullopt;
    const std::optional<RigaCampi> r = LeggiPrimaRiga(
        cConnessione, QStringLiteral("SELECT Importo FROM NIEccezioni WHERE CodTagTo = ? ORDER BY ID LIMIT 1"), {cTagBilancio});
    if (!r)
        return std::nullopt;
    return r->Ammontare(QStringLiteral("Importo"));
}

void ScriviQuotaNonDistribuibile(const QString& cTagBilancio, int nScheda, Importo quota, const QString& cConnessione)
{
    // Without its own tag a line has no quota of its own: nothing is read, written or removed.
    if (cTagBilancio.isEmpty())
        return;
    // A zero quota deletes every NIEccezioni row of the tag, not only the first one.
    if (quota.Zero()) {
        EseguiSQL(cConnessione, QStringLiteral("DELETE FROM NIEccezioni WHERE CodTagTo = ?"), {cTagBilancio});
        return;
    }
    const QList<QVariantList> r = LeggiRighe(
        cConnessione, QStringLiteral("SELECT ID FROM NIEccezioni WHERE CodTagTo = ? ORDER BY ID LIMIT 1"), {cTagBilancio});
    // Otherwise only the lowest-ID row is updated or a row is added; any further rows stay as they
    // are.
    if (r.isEmpty())
        EseguiSQL(cConnessione, QStringLiteral("INSERT INTO NIEccezioni (CodTagTo, NumeroScheda, Importo) VALUES (?, ?, ?)"),
                  {cTagBilancio, nScheda, V(quota)});
    else
        EseguiSQL(cConnessione, QStringLiteral("UPDATE NIEccezioni SET NumeroScheda = ?, Importo = ? WHERE ID = ?"),
                  {nScheda, V(quota), r.first().value(0)});
}

} // namespace qv
