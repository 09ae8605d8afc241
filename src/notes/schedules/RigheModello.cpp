/*
 * Reads the lines of a template table with the amounts stored for their tags in NIUfficiale,
 * computes totals from code prefixes and signs, and writes amounts back. LeggiRigheModello and
 * SalvaRigheModello order NIUfficiale rows the same way, with the user's rows before the generated
 * ones and then by rowid, and they share the NumeroScheda condition built by CondizioneSchede.
 * SommaSottostanti relies on ConSegno to apply each line's sign factor and then the total's own.
 * ImportoBilancio reads a single code's amount from the balance sheet.
 */
#include "notes/schedules/RigheModello.h"

#include "balance/ArchivioBilancio.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "core/mConfermaScheda.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace qv {

namespace {

// "NumeroScheda IN (?, ?, ...)" with its values; empty when any schedule goes.
QString CondizioneSchede(const QList<int>& aSchede, QVariantList& valori)
{
    // An empty list adds no condition and no values, so rows of every schedule are read.
    if (aSchede.isEmpty())
        return {};
    QStringList segni;
    for (int n : aSchede) {
        segni << QStringLiteral("?");
        valori << n;
    }
    // The numbers go after any values already in valori. For example, {tag} with schedules 3 and 5
    // becomes {tag, 3, 5}, matching "CodTagTo = ? AND NumeroScheda IN (?, ?)".
    return QStringLiteral(" AND NumeroScheda IN (") + segni.join(QStringLiteral(", ")) + u')';
}

} // namespace

int IndiceCodice(const RigheModello& righe, const QString& cCodice)
{
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].cCodice == cCodice)
            return i;
    return -1;
}

Importo ConSegno(Importo n, double nSegno)
{
    // +1 and -1 skip the multiplication, and a whole factor such as 2 multiplies by an integer.
    // Only a fractional factor such as 0.5 goes through Per.
    if (nSegno == 1)
        return n;
    if (nSegno == -1)
        return -n;
    if (nSegno == std::trunc(nSegno))
        return n * int64_t(nSegno);
    return n.Per(nSegno);
}

Importo SommaSottostanti(const RigheModello& righe, int nTotale, int nAnno, bool lSenzaTitoli)
{
    const RigaModello& t = righe[nTotale];
    // The trailing dot keeps sibling codes out: for total "A.1" the prefix takes "A.1.2" but not
    // "A.10".
    const QString cPrefisso = t.cCodice + u'.';
    Importo s;
    for (const RigaModello& r : righe) {
        // Nested totals are skipped, since the lines beneath them also match the prefix and are
        // counted directly.
        if (r.Totale() || (lSenzaTitoli && r.Titolo()) || !r.cCodice.startsWith(cPrefisso))
            continue;
        // nAnno must be 0 or 1, the two entries of importi.
        s += ConSegno(r.importi[size_t(nAnno)], r.nSegno);
    }
    // For example, A.1 = 100 with sign -1 and A.2 = 50 with sign 1, under a total A with sign -1,
    // give (-100 + 50) × -1 = 50.
    return ConSegno(s, t.nSegno);
}

RigheModello LeggiRigheModello(const QString& cTabella, const QString& cFiltro, const QList<int>& aSchede,
                               const QString& cConnessione)
{
    // The stored amounts: the first row of each tag, the user's before the generation's.
    QVariantList valori;
    const QString cSchede = CondizioneSchede(aSchede, valori);
    QHash<QString, std::array<Importo, 2>> memorizzati;
    for (const QVariantList& r :
         LeggiRighe(cConnessione,
                    QStringLiteral("SELECT CodTagTo, Importo, ImportoPrec FROM NIUfficiale WHERE ifnull(CodTagTo, '') <> ''")
                        + cSchede + QStringLiteral(" ORDER BY ifnull(Automatico, 0) <> 0, rowid"),
                    valori)) {
        // Keys are lower-cased, and the first row per key wins. The ORDER BY puts rows with
        // Automatico 0 or null before generated ones, then sorts by rowid.
        const QString k = Minuscole(r.value(0).toString());
        if (!memorizzati.contains(k))
            memorizzati.insert(k, {Importo::DaVariant(r.value(1)), Importo::DaVariant(r.value(2))});
    }
    // Table and column names come from the program, never from the user.
    RigheModello righe;
    // cTabella and cFiltro enter the SQL text through arg, not as bound values, and only rows
    // whose cFiltro column is non-zero are kept.
    for (const RigaCampi& c : LeggiRigheCampi(
             cConnessione, QStringLiteral("SELECT * FROM %1 WHERE ifnull(%2, 0) <> 0 ORDER BY Sequenza, rowid").arg(cTabella, cFiltro))) {
        RigaModello r;
        r.cCodice = c.Testo(QStringLiteral("OldCodiceCee")).trimmed();
        r.cDescrizione = c.Testo(QStringLiteral("Descrizione"));
        r.cTipo = c.Testo(QStringLiteral("Tipo")).trimmed();
        r.cTag = c.Testo(QStringLiteral("TagTo")).trimmed();
        r.nLivello = c[QStringLiteral("Livello")].toInt();
        const QVariant vSegno = c[QStringLiteral("Segno")];
        // A null Segno counts as +1, so the line adds as it is.
        r.nSegno = vSegno.isNull() ? 1.0 : vSegno.toDouble();
        r.lDiretto = c.Vero(QStringLiteral("Diretto"));
        r.lIndiretto = c.Vero(QStringLiteral("Indiretto"));
        r.lPrecedente = c.Vero(QStringLiteral("FlagPrecedente"));
        r.nRigaDiretto = c[QStringLiteral("RigaRendicontoDiretto")].toInt();
        r.nRigaIndiretto = c[QStringLiteral("RigaRendicontoIndiretto")].toInt();
        if (!r.cTag.isEmpty())
            r.importi = memorizzati.value(Minuscole(r.cTag), {});
        righe.append(r);
    }
    return righe;
}

bool SalvaRigheModello(const RigheModello& righe, const std::function<ScritturaRiga(const RigaModello&)>& scrittura,
                       const QList<int>& aSchede, const QString& cTagConferma, const QString& cConnessione)
{
    bool lConDati = false;
    // Conferma at the end is the only commit, and the NIConferma mark is written inside the same
    // transaction.
    Transazione t(cConnessione);
    for (const RigaModello& r : righe) {
        // Untagged lines have no row to write, and scrittura is never called for them.
        if (r.cTag.isEmpty())
            continue;
        const ScritturaRiga s = scrittura(r);
        QVariantList valori{r.cTag};
        const QString cSchede = CondizioneSchede(aSchede, valori);
        const QList<QVariantList> esistente = LeggiRighe(
            cConnessione,
            QStringLiteral("SELECT ID FROM NIUfficiale WHERE CodTagTo = ?") + cSchede
                + QStringLiteral(" ORDER BY ifnull(Automatico, 0) <> 0, rowid LIMIT 1"),
            valori);
        // Only amounts given count: an amount left unset does not set lConDati, even when the
        // stored one is not 0.
        for (const std::optional<Importo>& v : {s.nImporto, s.nImportoPrec})
            if (v && !v->Zero())
                lConDati = true;
        if (esistente.isEmpty()) {
            EseguiSQL(cConnessione,
                      QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec) VALUES (?, ?, ?, ?)"),
                      {r.cTag, s.nScheda.value_or(0), QVariant::fromValue(s.nImporto.value_or(Importo())),
                       QVariant::fromValue(s.nImportoPrec.value_or(Importo()))});
            continue;
        }
        // A row the generation computed becomes the user's once the user's value is in it.
        QStringList campi{QStringLiteral("CodTagTo = ?"), QStringLiteral("Automatico = 0")};
        QVariantList v{r.cTag};
        if (s.nScheda) {
            campi << QStringLiteral("NumeroScheda = ?");
            v << *s.nScheda;
        }
        if (s.nImporto) {
            campi << QStringLiteral("Importo = ?");
            v << QVariant::fromValue(*s.nImporto);
        }
        if (s.nImportoPrec) {
            campi << QStringLiteral("ImportoPrec = ?");
            v << QVariant::fromValue(*s.nImportoPrec);
        }
        // The row's ID binds last, after the SET values, for the WHERE ID = ? clause.
        v << esistente.first().value(0);
        EseguiSQL(cConnessione, QStringLiteral("UPDATE NIUfficiale SET ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"), v);
    }
    if (!cTagConferma.isEmpty())
        ScriviConfermaNI(cTagConferma, lConDati, cConnessione);
    t.Conferma();
    return lConDati;
}

Importo ImportoBilancio(const QString& cCodice, bool lPrecedente, const QString& cConnessione)
{
    const auto r = ImportiVoce(cCodice, cConnessione).value_or(std::pair<Importo, Importo>());
    // In the pair, first is the current year and second the previous one.
    return lPrecedente ? r.second : r.first;
}

} // namespace qv
