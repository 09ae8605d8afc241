#include "notes/schedules/ValoriNote.h"

#include "core/kxChiaveTesto.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"

#include <QHash>

#include <algorithm>
#include <iterator>

#include <optional>

namespace qv {

namespace {

const QString SQL_RIGA_UTENTE = QStringLiteral(
    "SELECT ID, Importo, ImportoPrec, Stringa FROM NIUfficiale WHERE CodTagTo = ? AND ifnull(Automatico, 0) = 0 "
    "ORDER BY ID LIMIT 1");

// The row a schedule shows: the user's, else the first one the generation computed.
const QString SQL_RIGA_MOSTRATA = QStringLiteral(
    "SELECT ID, Importo, ImportoPrec, Stringa FROM NIUfficiale WHERE CodTagTo = ? "
    "ORDER BY ifnull(Automatico, 0) <> 0, ID LIMIT 1");

const QString SQL_RIGA_AUTOMATICA =
    QStringLiteral("SELECT ID FROM NIUfficiale WHERE CodTagTo = ? AND ifnull(Automatico, 0) <> 0 ORDER BY ID LIMIT 1");

} // namespace

QString NomeColonnaNI(ColonnaNI c)
{
    switch (c) {
    case ColonnaNI::Importo:
        return QStringLiteral("Importo");
    case ColonnaNI::ImportoPrec:
        return QStringLiteral("ImportoPrec");
    case ColonnaNI::Stringa:
        break;
    }
    return QStringLiteral("Stringa");
}

QString CondizioneRigaUtenteNI()
{
    return QStringLiteral("ifnull(n.Automatico, 0) = 0 AND n.ID = (SELECT min(u.ID) FROM NIUfficiale u "
                          "WHERE u.CodTagTo = n.CodTagTo AND ifnull(u.Automatico, 0) = 0)");
}

bool ImportiNIPresenti(const QString& cConnessione)
{
    return !LeggiRighe(cConnessione, QStringLiteral("SELECT 1 FROM NIUfficiale WHERE ifnull(Importo, 0) <> 0 "
                                                    "OR ifnull(ImportoPrec, 0) <> 0 LIMIT 1"))
                .isEmpty();
}

std::optional<RigaNI> LeggiRigaNI(const QString& cConnessione, const QString& cTag)
{
    if (cTag.isEmpty())
        return std::nullopt;
    const QList<QVariantList> r = LeggiRighe(cConnessione, SQL_RIGA_MOSTRATA, {cTag});
    if (r.isEmpty())
        return std::nullopt;
    const QVariantList& riga = r.first();
    return RigaNI{riga.value(0).toLongLong(), Importo::DaVariant(riga.value(1)), Importo::DaVariant(riga.value(2)),
                  riga.value(3).toString()};
}

std::optional<qint64> RigaUtenteNI(const QString& cConnessione, const QString& cTag)
{
    const QList<QVariantList> r = LeggiRighe(cConnessione, SQL_RIGA_UTENTE, {cTag});
    if (r.isEmpty())
        return std::nullopt;
    return r.first().value(0).toLongLong();
}

std::optional<QVariant> LeggiValoreNI(const QString& cConnessione, const QString& cTag, ColonnaNI c)
{
    const std::optional<RigaNI> r = LeggiRigaNI(cConnessione, cTag);
    if (!r)
        return std::nullopt;
    switch (c) {
    case ColonnaNI::Importo:
        return QVariant::fromValue(r->importo);
    case ColonnaNI::ImportoPrec:
        return QVariant::fromValue(r->importoPrec);
    case ColonnaNI::Stringa:
        break;
    }
    return QVariant(r->cStringa);
}

namespace {

// The user row of each tag (the lowest Id), else its first automatic row (marked), keyed by the
// tag in lower case, read at once; empty when a tag beyond ASCII is stored, whose matches only
// the engine's comparison can tell.
struct RigaTrovata {
    qint64 nId = 0;
    bool lAutomatica = false;
};
std::optional<QHash<ChiaveTesto, RigaTrovata>> RigheUtenteNI(const QString& cConnessione)
{
    QHash<ChiaveTesto, RigaTrovata> r;
    for (const QVariantList& riga :
         LeggiRighe(cConnessione, QStringLiteral("SELECT CodTagTo, ifnull(Automatico, 0) <> 0 AS a, min(ID) FROM NIUfficiale "
                                                 "WHERE CodTagTo IS NOT NULL GROUP BY CodTagTo, a ORDER BY a"))) {
        const QString cTag = riga.value(0).toString();
        if (!SoloAscii(cTag))
            return std::nullopt;
        // The user rows come first: an automatic row only stands for a tag without one.
        if (!r.contains(Minuscole(cTag)))
            r.insert(Minuscole(cTag), {riga.value(2).toLongLong(), riga.value(1).toBool()});
    }
    return r;
}

// The row a value of cTag goes into: the user's, else the automatic one (which becomes the user's).
std::optional<RigaTrovata> RigaDaScrivere(const QString& cConnessione, const QString& cTag)
{
    if (const std::optional<qint64> n = RigaUtenteNI(cConnessione, cTag))
        return RigaTrovata{*n, false};
    const QList<QVariantList> r = LeggiRighe(cConnessione, SQL_RIGA_AUTOMATICA, {cTag});
    if (r.isEmpty())
        return std::nullopt;
    return RigaTrovata{r.first().value(0).toLongLong(), true};
}

// What the values given so far leave in one row of NIUfficiale, not yet written: the last
// schedule number and the last value of each column.
struct RigaInSospeso {
    RigaInSospeso(qint64 n, const QString& c) : nId(n), cTag(c) {}
    qint64 nId = 0;      // 0: a row to add
    QString cTag;
    int nScheda = 0;
    QVariant dati[3];    // by ColonnaNI
    bool lDato[3] = {};

    // Some value waits to be written.
    bool Cambiata() const { return std::any_of(std::begin(lDato), std::end(lDato), [](bool l) { return l; }); }
};

// Writes the n values in one transaction; valore(i) is the i-th value, scheda(i) its schedule
// number. A tag's row is looked up once: a row added here takes its value at once, and is
// remembered. What the values leave in each row is written with one statement per row, the
// rows added in the order of their first value; the rows are written before any lookup that
// asks the engine, so that it finds them.
template <typename Valore, typename Scheda>
void ScriviInOrdine(const QString& cConnessione, qsizetype n, Valore valore, Scheda scheda)
{
    Transazione t(cConnessione);
    // The connection is found once, and each statement text made once.
    Connessione& conn = colDatabase(cConnessione);
    QString aAggiorna[8];   // by the mask of the columns written
    const auto aggiorna = [&aAggiorna](int nMaschera) -> const QString& {
        QString& c = aAggiorna[nMaschera];
        if (c.isEmpty()) {
            c = QStringLiteral("UPDATE NIUfficiale SET NumeroScheda = ?");
            for (const ColonnaNI k : {ColonnaNI::Importo, ColonnaNI::ImportoPrec, ColonnaNI::Stringa})
                if (nMaschera & (1 << int(k)))
                    c += QStringLiteral(", ") + NomeColonnaNI(k) + QStringLiteral(" = ?");
            c += QStringLiteral(" WHERE ID = ?");
        }
        return c;
    };
    QList<RigaInSospeso> sospese;
    QHash<qint64, qsizetype> conId;   // the rows of sospese that exist, by ID
    const auto scrivi = [&] {
        for (RigaInSospeso& r : sospese) {
            if (!r.Cambiata())
                continue;
            if (r.nId == 0) {
                // The columns in the order of ColonnaNI.
                conn.Esegui(QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Stringa) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {r.cTag, r.nScheda, r.lDato[0] ? r.dati[0] : QVariant::fromValue(Importo()),
                             r.lDato[1] ? r.dati[1] : QVariant::fromValue(Importo()), r.lDato[2] ? r.dati[2] : QString()});
                r.nId = conn.UltimaRigaInserita();
                conId.insert(r.nId, &r - sospese.data());
            } else {
                int nMaschera = 0;
                QVariantList campi{r.nScheda};
                for (int k = 0; k < 3; ++k)
                    if (r.lDato[k]) {
                        nMaschera |= 1 << k;
                        campi << r.dati[k];
                    }
                campi << r.nId;
                conn.Esegui(aggiorna(nMaschera), campi);
            }
            std::fill(std::begin(r.lDato), std::end(r.lDato), false);
            std::fill(std::begin(r.dati), std::end(r.dati), QVariant());
        }
    };
    QHash<ChiaveTesto, qsizetype> righe;   // tag -> its row in sospese
    // Many values (an import): the rows are read at once, not tag by tag.
    std::optional<QHash<ChiaveTesto, RigaTrovata>> utente;
    QHash<ChiaveTesto, qsizetype> aggiunte;   // the rows added, by the tag in lower case
    if (n > 32)
        utente = RigheUtenteNI(cConnessione);
    // The row of sospese a value of cTag goes into; -1 for a new row.
    const auto rigaUtente = [&](const QString& cTag, const QString& cMinuscole) -> qsizetype {
        std::optional<RigaTrovata> t;
        if (cMinuscole.isNull()) {
            scrivi();
            t = RigaDaScrivere(cConnessione, cTag);
        } else if (const auto a = aggiunte.constFind(cMinuscole); a != aggiunte.cend()) {
            return *a;
        } else if (const auto it = utente->constFind(cMinuscole); it != utente->cend()) {
            t = *it;
        }
        if (!t)
            return -1;
        // The value stored by the user makes the generation's row the user's own: one row stays.
        if (t->lAutomatica)
            conn.Esegui(QStringLiteral("UPDATE NIUfficiale SET Automatico = 0 WHERE ID = ?"), {t->nId});
        // A row already met under another spelling of its tag stays one.
        if (const auto c = conId.constFind(t->nId); c != conId.cend())
            return *c;
        sospese.append(RigaInSospeso(t->nId, cTag));
        conId.insert(t->nId, sospese.size() - 1);
        return sospese.size() - 1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const ValoreNI& v = valore(i);
        auto it = righe.find(v.cTag);
        if (it == righe.end()) {
            // Null when the rows were not read at once or the tag is not ASCII: the engine looks.
            const QString cMinuscole = utente && !v.cTag.isEmpty() && SoloAscii(v.cTag) ? Minuscole(v.cTag) : QString();
            qsizetype nRiga = rigaUtente(v.cTag, cMinuscole);
            if (nRiga < 0) {
                sospese.append(RigaInSospeso(0, v.cTag));
                nRiga = sospese.size() - 1;
                if (!cMinuscole.isNull())
                    aggiunte.insert(cMinuscole, nRiga);
            }
            it = righe.insert(v.cTag, nRiga);
        }
        RigaInSospeso& r = sospese[*it];
        const int k = int(v.colonna);
        r.nScheda = scheda(i);
        r.dati[k] = v.colonna == ColonnaNI::Stringa ? QVariant(v.valore.toString())
                                                    : QVariant::fromValue(Importo::DaVariant(v.valore));
        r.lDato[k] = true;
    }
    scrivi();
    t.Conferma();
}

} // namespace

void ScriviValoriNI(const QString& cConnessione, int nScheda, const QList<ValoreNI>& valori)
{
    ScriviInOrdine(cConnessione, valori.size(), [&valori](qsizetype i) -> const ValoreNI& { return valori[i]; },
                   [nScheda](qsizetype) { return nScheda; });
}

void ScriviValoriNI(const QString& cConnessione, const QList<ValoreNIInScheda>& valori)
{
    ScriviInOrdine(cConnessione, valori.size(), [&valori](qsizetype i) -> const ValoreNI& { return valori[i].valore; },
                   [&valori](qsizetype i) { return valori[i].nScheda; });
}

std::optional<Importo> LeggiEccezioneNI(const QString& cConnessione, const QString& cTag)
{
    if (cTag.isEmpty())
        return std::nullopt;
    const QList<QVariantList> r = LeggiRighe(
        cConnessione, QStringLiteral("SELECT Importo FROM NIEccezioni WHERE CodTagTo = ? ORDER BY ID LIMIT 1"), {cTag});
    if (r.isEmpty())
        return std::nullopt;
    return Importo::DaVariant(r.first().value(0));
}

void ScriviEccezioneNI(const QString& cConnessione, const QString& cTag, int nScheda, Importo importo)
{
    // Without a tag of its own a line has nothing kept apart: nothing is written or removed.
    if (cTag.isEmpty())
        return;
    if (importo.Zero()) {
        EseguiSQL(cConnessione, QStringLiteral("DELETE FROM NIEccezioni WHERE CodTagTo = ?"), {cTag});
        return;
    }
    const QList<QVariantList> r = LeggiRighe(
        cConnessione, QStringLiteral("SELECT ID FROM NIEccezioni WHERE CodTagTo = ? ORDER BY ID LIMIT 1"), {cTag});
    if (r.isEmpty())
        EseguiSQL(cConnessione, QStringLiteral("INSERT INTO NIEccezioni (CodTagTo, NumeroScheda, Importo) VALUES (?, ?, ?)"),
                  {cTag, nScheda, QVariant::fromValue(importo)});
    else
        EseguiSQL(cConnessione, QStringLiteral("UPDATE NIEccezioni SET NumeroScheda = ?, Importo = ? WHERE ID = ?"),
                  {nScheda, QVariant::fromValue(importo), r.first().value(0)});
}

bool ValoreConDati(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QString>())
        return !v.toString().isEmpty();
    return !Importo::DaVariant(v).Zero();
}

void CalcolaTotali(const QList<TotaleSlot>& totali, QList<QVariant>& valori)
{
    for (const TotaleSlot& t : totali) {
        Importo somma;
        for (const auto& [nSlot, nSegno] : t.termini) {
            const Importo v = Importo::DaVariant(valori.value(nSlot));
            somma += nSegno < 0 ? -v : v;
        }
        while (valori.size() <= t.nSlot)
            valori.append(QVariant());
        valori[t.nSlot] = QVariant::fromValue(somma);
    }
}

} // namespace qv
