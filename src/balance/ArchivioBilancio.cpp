/*
 * Reads and writes the year's balance in BilancioUfficiale, joined with the chart PianoContiCee.
 * The three writers each open a transaction and first cut the table down to one row per chart code
 * with UnaRigaPerCodice, so that each later UPDATE by code hits exactly one row.
 * RicalcolaVociDerivate then fills the rows that are computed from stored rows and from the notes
 * schedules. The readers take a code's first row by ID, the same row the cleanup keeps. The sums
 * by analysis code group the rows on a chart column and apply the sign read from each code.
 */
#include "balance/ArchivioBilancio.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"

#include <cmath>

namespace qv {

namespace {

// One chart row per grid row: the stored row of lowest Id of the code, so that a code stored
// twice never shows twice.
const char* const SQL_GRIGLIA =
    "SELECT p.Livello, printf('%*s', p.Livello * 6, '')"
    " || iif(ifnull(p.SubCodice, '') = '', '', p.SubCodice || ') ') || ifnull(p.Denominazione, '') AS Descrizione,"
    " p.CodiceCee, ifnull(p.Tipo, '') AS Tipo, ifnull(b.ImportoAnnoPrecedente, 0) AS AnnoPrecedente,"
    " ifnull(b.ImportoAnnoAttuale, 0) AS AnnoAttuale, p.Segno"
    " FROM PianoContiCee AS p LEFT JOIN BilancioUfficiale AS b ON b.ID ="
    " (SELECT min(ID) FROM BilancioUfficiale WHERE codPianoContiCee = p.CodiceCee)"
    " WHERE p.Completo ORDER BY p.Classe || p.CodiceCee COLLATE NOCASE";

// Sum of the stored rows of a condition on the chart (maturity class, codes).
QString SommaBilancio(const char* cCondizione)
{
    // ifnull gives 0 for both years when no row matches the condition, instead of NULL. The
    // condition is appended as raw text, so it must be a complete SQL predicate over b and p.
    return QStringLiteral("SELECT ifnull(SUM(b.ImportoAnnoAttuale), 0) AS Attuale,"
                          " ifnull(SUM(b.ImportoAnnoPrecedente), 0) AS Precedente"
                          " FROM BilancioUfficiale AS b LEFT JOIN PianoContiCee AS p ON p.CodiceCee = b.codPianoContiCee"
                          " WHERE ")
           + QLatin1String(cCondizione);
}

// Sum of the notes values of a fixed-asset schedule.
QString SommaNote(const char* cCondizione)
{
    // The single ? is NumeroScheda, bound from the parameters of each VoceDerivata (50 or 51 in
    // VociDerivate); the appended condition picks that schedule's tag rows.
    return QStringLiteral("SELECT ifnull(SUM(Importo), 0) AS Attuale, ifnull(SUM(ImportoPrec), 0) AS Precedente"
                          " FROM NIUfficiale WHERE NumeroScheda = ? AND ")
           + QLatin1String(cCondizione);
}

// instr matches a substring, so any tag containing this text anywhere counts as a fund row.
const char* const FONDO = "instr(CodTagTo, 'AmmortamentiFondoAmmortamento') > 0";
// The second test drops the tags of the year's changes, which contain the same word and would
// otherwise be summed as well.
const char* const SVALUTAZIONI =
    "instr(CodTagTo, 'Svalutazioni') > 0 AND instr(CodTagTo, 'VariazioniEsercizioSvalutazioni') = 0";

// One derived row: the sum query, the values bound to its placeholders, and the code whose stored
// row receives both sums.
struct VoceDerivata {
    QString cSql;
    QVariantList parametri;
    const char* cDestinazione;
};

// Rows of one maturity class ('a' or 'b') under a code prefix.
QString Scadenza(const QString& cPrefisso, const char* cMesi)
{
    // The prefix length goes into substr, so 'AT.C.II.' compares the first 8 characters of each
    // code. The prefix and the maturity class are written into the SQL text as literals, not
    // bound.
    return SommaBilancio(QStringLiteral("substr(b.codPianoContiCee, 1, %1) = '%2' COLLATE NOCASE AND p.Mesi = '%3'")
                             .arg(cPrefisso.size())
                             .arg(cPrefisso, QLatin1String(cMesi))
                             .toLatin1()
                             .constData());
}

// In this order: the net rows (97) read the fund (98) and write-down (99) rows just written.
QList<VoceDerivata> VociDerivate()
{
    // The three codes are bound as parameters, so this one query text serves every net row.
    const QString cTre = SommaBilancio("b.codPianoContiCee IN (?, ?, ?)");
    const auto codici = [](const char* a, const char* b, const char* c) {
        return QVariantList{QLatin1String(a), QLatin1String(b), QLatin1String(c)};
    };
    // For AT.B.I.97, for example, the query sums the stored rows AT.B.I, AT.B.I.98 and AT.B.I.99.
    // The last two were rewritten by the two entries just before it.
    return {
        {Scadenza(QStringLiteral("AT.C.II."), "a"), {}, "AT.C.II.a"},
        {Scadenza(QStringLiteral("AT.C.II."), "b"), {}, "AT.C.II.b"},
        {Scadenza(QStringLiteral("PA.D."), "a"), {}, "PA.D.a"},
        {Scadenza(QStringLiteral("PA.D."), "b"), {}, "PA.D.b"},
        {SommaNote(FONDO), {50}, "AT.B.I.98"},
        {SommaNote(SVALUTAZIONI), {50}, "AT.B.I.99"},
        {cTre, codici("AT.B.I", "AT.B.I.98", "AT.B.I.99"), "AT.B.I.97"},
        {SommaNote(FONDO), {51}, "AT.B.II.98"},
        {SommaNote(SVALUTAZIONI), {51}, "AT.B.II.99"},
        {cTre, codici("AT.B.II", "AT.B.II.98", "AT.B.II.99"), "AT.B.II.97"},
        {cTre, codici("AT.B.III.3", "AT.B.III.4", "AT.B.III.1"), "AT.B.III.97"},
        {Scadenza(QStringLiteral("AT.B.III.2."), "a"), {}, "AT.B.III.2.e"},
        {Scadenza(QStringLiteral("AT.B.III.2."), "b"), {}, "AT.B.III.2.f"},
    };
}

// Rows with an empty code or a code the chart no longer has go, every chart code keeps its
// first row, and the codes without one get an empty one, in code order.
void UnaRigaPerCodice(Connessione& db)
{
    // The two deletes here and the one below leave only rows whose code is in the chart, one per
    // code. The insert runs after them, so its NOT EXISTS test sees the cleaned table and adds a
    // row only for a code that has none.
    db.Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE ifnull(codPianoContiCee, '') = ''"));
    db.Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE codPianoContiCee NOT IN"
                             " (SELECT CodiceCee FROM PianoContiCee WHERE CodiceCee IS NOT NULL)"));
    // For a code stored twice, with IDs 7 and 12, the subquery yields 7 and row 12 is deleted.
    db.Esegui(QStringLiteral("DELETE FROM BilancioUfficiale WHERE ID NOT IN"
                             " (SELECT min(ID) FROM BilancioUfficiale GROUP BY codPianoContiCee)"));
    // DISTINCT stops a code that appears twice in the chart from getting two new rows. A new row
    // is given only its code; its amounts are left to the table's defaults.
    db.Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee)"
                             " SELECT DISTINCT p.CodiceCee FROM PianoContiCee AS p WHERE ifnull(p.CodiceCee, '') <> ''"
                             " AND NOT EXISTS (SELECT 1 FROM BilancioUfficiale AS b WHERE b.codPianoContiCee = p.CodiceCee)"
                             " ORDER BY p.CodiceCee"));
}

Importo LeggiImporto(const QString& cCampo, const QString& codPianoContiCee)
{
    // When the year database is closed or the query fails to open, the result is an empty Importo
    // and no error is raised.
    if (!DatabaseAperto(DB_ESERCIZIO))
        return {};
    const QString rs = QStringLiteral("rsBilImporto");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordsetParametri(DB_ESERCIZIO,
                                QStringLiteral("SELECT ") + cCampo
                                    + QStringLiteral(" FROM BilancioUfficiale WHERE codPianoContiCee = ? ORDER BY ID LIMIT 1"),
                                adOpenStatic, adLockReadOnly, rs, false, {codPianoContiCee}))
        return {};
    Recordset& r = colRecordset(rs);
    // ORDER BY ID LIMIT 1 reads the code's first row, the one UnaRigaPerCodice keeps; a code with
    // no row gives an empty Importo.
    return r.RecordCount() > 0 ? Importo::DaVariant(r.Campo(0)) : Importo();
}

} // namespace

RigheBilancio LeggiRigheBilancio(const QString& cConnessione)
{
    const QString rs = QStringLiteral("TabPianoContiCee");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordset(cConnessione, QString::fromLatin1(SQL_GRIGLIA), adOpenStatic, adLockReadOnly, rs))
        throw ErroreDatabase(edElementoMancante,
                             QStringLiteral("Piano dei conti CEE non disponibile: ") + ErroreUltimaApertura());
    Recordset& r = colRecordset(rs);
    // The amount columns come out of ifnull expressions over a LEFT JOIN, so their type is
    // declared before any field is read.
    r.DichiaraTipo(u"AnnoPrecedente", TipoJet::Currency);
    r.DichiaraTipo(u"AnnoAttuale", TipoJet::Currency);
    // Field positions are looked up by name once, outside the row loop.
    const int cLiv = r.IndiceCampo(u"Livello"), cDes = r.IndiceCampo(u"Descrizione"), cCod = r.IndiceCampo(u"CodiceCee"),
              cTipo = r.IndiceCampo(u"Tipo"), cPrec = r.IndiceCampo(u"AnnoPrecedente"),
              cAtt = r.IndiceCampo(u"AnnoAttuale"), cSegno = r.IndiceCampo(u"Segno");
    RigheBilancio righe;
    righe.reserve(r.RecordCount());
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        RigaBilancio riga;
        riga.nLivello = r.Campo(cLiv).toInt();
        riga.cDescrizione = r.Campo(cDes).toString();
        riga.cCodice = r.Campo(cCod).toString();
        riga.cTipo = r.Campo(cTipo).toString();
        riga.nPrecedente = Importo::DaVariant(r.Campo(cPrec));
        riga.nAttuale = Importo::DaVariant(r.Campo(cAtt));
        riga.nSegno = r.Campo(cSegno).toInt();
        righe.append(std::move(riga));
    }
    return righe;
}

void RicalcolaVociDerivate(const QString& cConnessione)
{
    Connessione& db = colDatabase(cConnessione);
    const QString rs = QStringLiteral("rsVoceDerivata");
    GuardiaRecordset guardia(rs);
    // Each entry is read and written before the next query opens. This lets a later entry's sums
    // see what earlier entries wrote, which is what the order of VociDerivate depends on.
    for (const VoceDerivata& v : VociDerivate()) {
        // A query that fails stops the whole pass; the message names the target code.
        if (!ApriRecordsetParametri(cConnessione, v.cSql, adOpenStatic, adLockReadOnly, rs, false, v.parametri))
            throw ErroreDatabase(edElementoMancante,
                                 QStringLiteral("Calcolo della voce %1 non riuscito.").arg(QLatin1String(v.cDestinazione)));
        Recordset& r = colRecordset(rs);
        r.DichiaraTipo(u"Attuale", TipoJet::Currency);
        r.DichiaraTipo(u"Precedente", TipoJet::Currency);
        const Importo nAttuale = Importo::DaVariant(r.Campo(u"Attuale"));
        const Importo nPrecedente = Importo::DaVariant(r.Campo(u"Precedente"));
        // The recordset is closed before the UPDATE, because the next entry reopens it under the
        // same name.
        ChiudiRecordset(rs);
        // When the target code has no row, the UPDATE changes nothing. SalvaBilancio and
        // RicalcolaBilancio run UnaRigaPerCodice first, so there every chart code already has its
        // row.
        db.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ?, ImportoAnnoAttuale = ?"
                                 " WHERE codPianoContiCee = ?"),
                  {QVariant::fromValue(nPrecedente), QVariant::fromValue(nAttuale), QLatin1String(v.cDestinazione)});
    }
}

void SalvaBilancio(const RigheBilancio& righe, const QString& cConnessione)
{
    Connessione& db = colDatabase(cConnessione);
    // Nothing is committed until Conferma, so an exception thrown anywhere below leaves the stored
    // rows as they were.
    Transazione t(db);
    UnaRigaPerCodice(db);
    const QString cAggiorna = QStringLiteral(
        "UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ?, ImportoAnnoAttuale = ? WHERE codPianoContiCee = ?");
    const QString cInserisci = QStringLiteral(
        "INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoPrecedente, ImportoAnnoAttuale) VALUES (?, ?, ?)");
    for (const RigaBilancio& r : righe) {
        if (r.cCodice.isEmpty())
            continue;
        const QVariant p = QVariant::fromValue(r.nPrecedente), c = QVariant::fromValue(r.nAttuale);
        // Esegui's result is tested as a count of changed rows: 0 means the code has no row, so a
        // row is inserted with both amounts.
        if (db.Esegui(cAggiorna, {p, c, r.cCodice}) == 0)
            db.Esegui(cInserisci, {r.cCodice, p, c});
    }
    // The derived rows are recomputed after every row is written and inside the same transaction,
    // so they read the amounts just saved.
    RicalcolaVociDerivate(cConnessione);
    t.Conferma();
}

Importo ImportoBilancioAttuale(const QString& codPianoContiCee)
{
    return LeggiImporto(QStringLiteral("ImportoAnnoAttuale"), codPianoContiCee);
}

Importo ImportoBilancioPrecedente(const QString& codPianoContiCee)
{
    return LeggiImporto(QStringLiteral("ImportoAnnoPrecedente"), codPianoContiCee);
}

PianoConti LeggiPianoConti(const QString& cConnessione)
{
    PianoConti piano;
    // Missing values are handled in SQL: text columns become '', the two flags are compared with 0
    // to give booleans, and a missing sign becomes 1.
    LeggiRigaPerRiga(cConnessione,
                     QStringLiteral("SELECT CodiceCee, ifnull(CodiceCeeAbb, ''), trim(ifnull(Xbrl, '')), trim(ifnull(Tipo, '')),"
                                    " trim(ifnull(Mesi, '')), ifnull(Denominazione, ''), ifnull(Completo, 0) <> 0,"
                                    " ifnull(Abbreviato, 0) <> 0, ifnull(Segno, 1) FROM PianoContiCee"
                                    " WHERE ifnull(CodiceCee, '') <> '' ORDER BY Classe || CodiceCee COLLATE NOCASE"),
                     {}, [&piano](const RigaInLettura& r) {
                         piano.append({r.Testo(0), r.Testo(1), r.Testo(2), r.Testo(3), r.Testo(4), r.Testo(5), r.Vero(6),
                                       r.Vero(7), int(r.Intero(8))});
                     });
    return piano;
}

std::optional<std::pair<Importo, Importo>> ImportiVoce(const QString& codPianoContiCee, const QString& cConnessione)
{
    // Stays empty when the code has no row; when a row exists, both amounts are filled, an empty
    // one read as 0.
    std::optional<std::pair<Importo, Importo>> v;
    LeggiRigaPerRiga(cConnessione,
                     QStringLiteral("SELECT ImportoAnnoAttuale, ImportoAnnoPrecedente FROM BilancioUfficiale"
                                    " WHERE codPianoContiCee = ? ORDER BY ID LIMIT 1"),
                     {codPianoContiCee}, [&v](const RigaInLettura& r) { v = std::pair{r.Ammontare(0), r.Ammontare(1)}; });
    return v;
}

QList<std::pair<QString, ImportoVoce>> RigheImportiBilancio(const QString& cConnessione)
{
    QList<std::pair<QString, ImportoVoce>> righe;
    const auto importo = [](const RigaInLettura& r, int n) {
        // A NULL amount becomes nullopt, so a year never stored is kept apart from a stored 0.
        return r.Nullo(n) ? std::nullopt : std::optional<Importo>(r.Ammontare(n));
    };
    LeggiRigaPerRiga(cConnessione,
                     QStringLiteral("SELECT codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente FROM BilancioUfficiale"
                                    " ORDER BY ID"),
                     {}, [&](const RigaInLettura& r) { righe.append({r.Testo(0), {importo(r, 1), importo(r, 2)}}); });
    return righe;
}

QHash<QString, ImportoVoce> LeggiImportiBilancio(const QString& cConnessione)
{
    QHash<QString, ImportoVoce> importi;
    for (const auto& [cCodice, v] : RigheImportiBilancio(cConnessione)) {
        // Keys are trimmed and upper-cased, and rows arrive in ID order. The first row wins over a
        // later row whose code differs only in case or spacing, and a blank code is skipped.
        const QString k = cCodice.trimmed().toUpper();
        if (!k.isEmpty() && !importi.contains(k))
            importi.insert(k, v);
    }
    return importi;
}

namespace {

// A sum as SQLite gives it: whole ten-thousandths, or a real number when a stored amount is one.
Importo SommaLetta(const QVariant& v)
{
    // SQLite's SUM returns an integer while every summed value is an integer, and a real number
    // otherwise. A real is rounded to the nearest ten-thousandth: 12345.6 gives 12346.
    if (v.typeId() == QMetaType::Double)
        return Importo::DaDecimillesimi(std::llround(v.toDouble()));
    return Importo::DaDecimillesimi(v.toLongLong());
}

} // namespace

QHash<QString, std::pair<Importo, Importo>> SommeBilancioPerColonna(const QString& cColonna, const QString& cConnessione)
{
    QHash<QString, std::pair<Importo, Importo>> somme;
    LeggiRigaPerRiga(cConnessione,
                     QStringLiteral("SELECT p.\"%1\", ifnull(SUM(b.ImportoAnnoAttuale), 0), ifnull(SUM(b.ImportoAnnoPrecedente), 0)"
                                    " FROM BilancioUfficiale AS b JOIN PianoContiCee AS p ON p.CodiceCee = b.codPianoContiCee"
                                    " WHERE ifnull(p.\"%1\", '') <> '' GROUP BY p.\"%1\"")
                         .arg(QString(cColonna).remove(u'"')),
                     {}, [&somme](const RigaInLettura& r) {
                         // Grouping is on the raw column value, so 'I' and '-I' come back as
                         // separate groups and both land on key 'I', the second one negated. For
                         // example, 500 under 'I' and 80 under '-I' give 420.
                         const auto [cSigla, nSegno] = SiglaConSegno(r.Testo(0));
                         // operator[] creates a zero pair the first time a code is met, so the two
                         // signed groups add into the same entry.
                         std::pair<Importo, Importo>& s = somme[cSigla.toUpper()];
                         s.first += SommaLetta(r.Valore(1)) * nSegno;
                         s.second += SommaLetta(r.Valore(2)) * nSegno;
                     });
    return somme;
}

std::pair<QString, int> SiglaConSegno(const QString& cValore)
{
    const QString c = cValore.trimmed();
    // ' - I ' gives ('I', -1); a value without a leading minus is only trimmed and keeps +1.
    if (c.startsWith(u'-'))
        return {c.mid(1).trimmed(), -1};
    return {c, 1};
}

namespace {

// Each code takes the years its amounts give.
void ScriviAnni(Connessione& db, const QList<std::pair<QString, ImportoVoce>>& importi)
{
    // A year the source did not give keeps its stored value, and a code given neither year is not
    // touched. These are UPDATEs only, so a code with no row gets nothing.
    for (const auto& [cCodice, v] : importi) {
        if (v.attuale && v.precedente)
            db.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ?, ImportoAnnoPrecedente = ? "
                                     "WHERE codPianoContiCee = ?"),
                      {QVariant::fromValue(*v.attuale), QVariant::fromValue(*v.precedente), cCodice});
        else if (v.attuale)
            db.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ? WHERE codPianoContiCee = ?"),
                      {QVariant::fromValue(*v.attuale), cCodice});
        else if (v.precedente)
            db.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = ? WHERE codPianoContiCee = ?"),
                      {QVariant::fromValue(*v.precedente), cCodice});
    }
}

} // namespace

void ScriviBilancioCollocato(const BilancioCollocato& c, const QString& cConnessione)
{
    Connessione& db = colDatabase(cConnessione);
    Transazione t(db);
    UnaRigaPerCodice(db);
    // Zeroing comes after the cleanup and before ScriviAnni. A replaced year therefore holds only
    // what this import gives, and every other code reads 0 in that year.
    if (c.lAzzeraAttuale)
        db.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = 0"));
    if (c.lAzzeraPrecedente)
        db.Esegui(QStringLiteral("UPDATE BilancioUfficiale SET ImportoAnnoPrecedente = 0"));
    ScriviAnni(db, c.importi);
    t.Conferma();
}

QHash<QString, ImportoVoce> RicalcolaBilancio(const QString& cConnessione, const QList<std::pair<QString, ImportoVoce>>& tenuti)
{
    Connessione& db = colDatabase(cConnessione);
    Transazione t(db);
    UnaRigaPerCodice(db);
    // The rows are read inside the transaction, after the cleanup, so the totals are computed from
    // the rows this transaction will store.
    RigheBilancio righe = LeggiRigheBilancio(cConnessione);
    RicalcolaTotaliBilancio(righe);
    QList<std::pair<QString, ImportoVoce>> totali;
    for (const RigaBilancio& r : std::as_const(righe))
        if (r.Totale())
            totali.append({r.cCodice, {r.nAttuale, r.nPrecedente}});
    ScriviAnni(db, totali);
    // The derived rows come after the totals, because their sums read stored rows.
    RicalcolaVociDerivate(cConnessione);
    // The kept amounts are written last, so they override any total or derived value just computed
    // for the same code.
    ScriviAnni(db, tenuti);
    // The result is read before Conferma, so it shows the amounts as this transaction leaves them.
    QHash<QString, ImportoVoce> importi = LeggiImportiBilancio(cConnessione);
    t.Conferma();
    return importi;
}

std::pair<Importo, Importo> SommeAnalisi::Somma(const QString& cSigla) const
{
    // Keys are lower-cased both when inserted and when looked up, so 'CF' and 'cf' find the same
    // sums. An unknown code gives the default pair.
    return m_somme.value(Minuscole(cSigla));
}

SommeAnalisi SommePerSigla(const QString& cColonna, const QString& cConnessione)
{
    // Only the four known names are accepted, each in its stored spelling; any other name, empty
    // included, falls back to SiglaFin. The name reaching the query is therefore always one of
    // these four.
    QString cCol = QStringLiteral("SiglaFin");
    for (const char* c : {"SiglaFin", "SiglaFunz", "SiglaEco", "SiglaVarie"})
        if (cColonna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            cCol = QLatin1String(c);
    SommeAnalisi s;
    const auto somme = SommeBilancioPerColonna(cCol, cConnessione);
    // SommeBilancioPerColonna returns upper-case keys; they are lower-cased here to match the
    // lookup in Somma.
    for (auto it = somme.cbegin(); it != somme.cend(); ++it)
        s.m_somme.insert(Minuscole(it.key()), it.value());
    return s;
}

} // namespace qv
