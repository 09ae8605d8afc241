/*
 * Copies last year's figures into a year database as its previous-year amounts.
 * RipresaAnnoPrecedente finds the previous year through CodiceEsercizioPrecedente and asks with
 * ConfermaRipresa. It then calls RiportaAnnoPrecedente and turns any std::exception into an error
 * message. RiportaAnnoPrecedente opens the previous year under DB_ESERCIZIO_PRECEDENTE and, in one
 * transaction, updates or adds balance lines keyed by codPianoContiCee and notes rows keyed by
 * CodTagTo through RigaAttuale. Recordsets are shared by name through colRecordset, so each is
 * opened before it is fetched and closed by name again, including on failure.
 */
#include "companies/RipresaAnnoPrecedente.h"

#include "companies/OperazioniAziende.h"
#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"

#include <QDate>

namespace qv {

namespace {

const QString TITOLO = QStringLiteral("Ripresa Anno Precedente");
const QString DB_PRECEDENTE = DB_ESERCIZIO_PRECEDENTE;
const QString RS_PRECEDENTE = QStringLiteral("rsPrecedente");
const QString TAB_PRECEDENTE = QStringLiteral("TabPrecedente");
const QString TAB_ATTUALE = QStringLiteral("TabAttuale");
const QString TAB_PRECEDENTE_NI = QStringLiteral("TabPrecedenteNI");
const QString TAB_ATTUALE_NI = QStringLiteral("TabAttualeNI");

// Throws with the SQL text in its message, so any unreadable query aborts the whole carry-forward
// and ends in the caller's catch.
void Apri(const QString& cDatabase, const QString& cSql, int nBlocco, const QString& cNome, bool lCrea)
{
    if (!ApriRecordset(cDatabase, cSql, adOpenStatic, nBlocco, cNome, lCrea))
        throw ErroreOperazione(QStringLiteral("Impossibile leggere: ") + cSql);
}

// The row of the current year whose field cChiave holds vChiave, added when missing; the
// recordset is left on it, ready to be written.
void RigaAttuale(Recordset& r, const char* cChiave, const QVariant& vChiave)
{
    // The search restarts from the first row, so a position left by the previous call cannot hide
    // a match. An empty set goes straight to AddNew.
    if (r.RecordCount() > 0) {
        r.MoveFirst();
        if (r.Find(cChiave, vChiave))
            return;
    }
    // Only the key is set on a new row. Every other field is left to the caller, which then calls
    // Update.
    r.AddNew();
    r.ImpostaCampo(cChiave, vChiave);
}

// The notes rows of the given schedules; with lSaltaVariazioni the movements of the year
// ("Variazioni" tags) get no previous amount.
void RiprendiNote(const QString& cSchede, bool lSaltaVariazioni)
{
    // cSchede goes straight into the IN list; both callers pass fixed lists of schedule numbers.
    Apri(DB_PRECEDENTE,
         QStringLiteral("SELECT CodTagTo, NumeroScheda, Importo FROM NIUfficiale WHERE NumeroScheda IN (") + cSchede +
             QStringLiteral(") ORDER BY NumeroScheda"),
         adLockReadOnly, TAB_PRECEDENTE_NI, false);
    Recordset& p = colRecordset(TAB_PRECEDENTE_NI);
    Recordset& a = colRecordset(TAB_ATTUALE_NI);
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        const QString cTag = p.Campo("CodTagTo").toString();
        // Each tag maps to a single current-year row. A tag found twice in the previous year is
        // written twice into the same row, and the later row wins.
        RigaAttuale(a, "CodTagTo", cTag);
        a.ImpostaCampo("NumeroScheda", p.Campo("NumeroScheda"));
        // The match is case-sensitive. When a row is skipped, ImportoPrec keeps what the current
        // row already held, and a newly added row gets no value.
        if (!lSaltaVariazioni || !cTag.contains(QStringLiteral("Variazioni"), Qt::CaseSensitive))
            a.ImpostaCampo("ImportoPrec", QVariant::fromValue(Arrotonda(p.Campo("Importo"), 0)));
        // Stringa is cleared on every row touched, including the rows whose amount was skipped.
        a.ImpostaCampo("Stringa", QString());
        a.Update();
        // Runs once per row, so the interface keeps responding during long copies.
        LasciaPassareEventi();
    }
    // Only the previous-year set is closed here. The caller opens TAB_ATTUALE_NI once for both
    // calls and closes it afterwards.
    ChiudiRecordset(TAB_PRECEDENTE_NI);
}

} // namespace

QString CodiceEsercizioPrecedente(const QDate& dInizio)
{
    // The previous year must end exactly the day before dInizio. That day is compared as
    // yyyy-MM-dd with the first 10 characters of FineEsercizio, so a stored value that carries a
    // time part still matches.
    const QDate dPrecedente = dInizio.addDays(-1);
    QString cCodice;
    if (ApriRecordsetParametri(DB_DATI_GENERALI,
                               QStringLiteral("SELECT Codice FROM ElencoEsercizi WHERE substr(FineEsercizio, 1, 10) = ?"),
                               adOpenStatic, adLockReadOnly, RS_PRECEDENTE, false, {dPrecedente.toString(Qt::ISODate)})) {
        Recordset& r = colRecordset(RS_PRECEDENTE);
        // When several years end on that day, only the first row returned is used. A query that
        // fails to open gives the same empty result as no match.
        if (r.RecordCount() > 0) {
            r.MoveFirst();
            cCodice = r.Campo("Codice").toString();
        }
        ChiudiRecordset(RS_PRECEDENTE);
    }
    return cCodice;
}

bool ConfermaRipresa(const QDate& dFinePrecedente)
{
    // The date is shown to the user in day/month/year form.
    const QString cData = dFinePrecedente.toString(QStringLiteral("dd/MM/yyyy"));
    // Any result other than No counts as consent.
    return MostraMessaggio(QStringLiteral("Si sta procedendo all'importazione dei dati dal Quadrelvisto al ") + cData +
                               QStringLiteral(".\r\nAVVERTENZA! I valori attuali, se presenti, saranno perduti.\r\nVuoi continuare?"),
                           msSINO | msDomanda,
                           QStringLiteral("Ripresa valori al ") + cData + QStringLiteral(" (anno precedente)")) != mrNO;
}

void RiportaAnnoPrecedente(const QString& cConnessione, const QString& cCartella, const QString& cPrecedente)
{
    try {
        // The previous year is opened from the given company folder under the fixed name
        // DB_PRECEDENTE. The catch below closes it if it is still open.
        if (!ApriDatabase(-1, QStringLiteral("Esercizio") + cPrecedente, DB_PRECEDENTE, cCartella))
            throw ErroreOperazione(QStringLiteral("Impossibile aprire l'esercizio ") + cPrecedente);
        // Every write below happens inside t. Conferma is the last step, so any throw before it
        // leaves the transaction unconfirmed.
        Transazione t(cConnessione);

        Apri(DB_PRECEDENTE, QStringLiteral("SELECT codPianoContiCee, ImportoAnnoAttuale FROM BilancioUfficiale"),
             adLockReadOnly, TAB_PRECEDENTE, false);
        // The current-year sets are opened for writing with optimistic locking, and with lCrea
        // set, unlike the read-only previous-year sets.
        Apri(cConnessione, QStringLiteral("SELECT * FROM BilancioUfficiale"), adLockOptimistic, TAB_ATTUALE, true);
        Recordset& p = colRecordset(TAB_PRECEDENTE);
        Recordset& a = colRecordset(TAB_ATTUALE);
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            RigaAttuale(a, "codPianoContiCee", p.Campo("codPianoContiCee"));
            a.ImpostaCampo("ImportoAnnoPrecedente", QVariant::fromValue(Arrotonda(p.Campo("ImportoAnnoAttuale"), 0)));
            a.Update();
            LasciaPassareEventi();
        }
        ChiudiRecordset(TAB_PRECEDENTE);
        ChiudiRecordset(TAB_ATTUALE);
        PassoOperazione(QStringLiteral("Ripresa.Bilancio"));

        Apri(cConnessione, QStringLiteral("SELECT * FROM NIUfficiale"), adLockOptimistic, TAB_ATTUALE_NI, true);
        // For schedules 50 to 52, tags containing Variazioni keep their current ImportoPrec.
        RiprendiNote(QStringLiteral("50, 51, 52"), true);
        // The cash-flow lines of both methods are stored under 250.
        RiprendiNote(QStringLiteral("250, 251, 252"), false);
        ChiudiRecordset(TAB_ATTUALE_NI);
        PassoOperazione(QStringLiteral("Ripresa.Note"));

        // Confirmed only after both the balance and the notes have been written.
        t.Conferma();
    } catch (...) {
        // Closes, by name, whichever of the four sets are still open, and then the previous year.
        // The exception is rethrown so the caller can report it.
        for (const QString& r : {TAB_PRECEDENTE, TAB_ATTUALE, TAB_PRECEDENTE_NI, TAB_ATTUALE_NI})
            ChiudiRecordsetSeAperto(r);
        ChiudiSeAperto(DB_PRECEDENTE);
        throw;
    }
    // On success the previous year is closed here, outside the try, after the transaction has been
    // confirmed.
    ChiudiDatabase(DB_PRECEDENTE, false);
}

bool RipresaAnnoPrecedente()
{
    const QDate dInizio = DittaInLinea().dInizioEsercizio;
    const QString cCodice = CodiceEsercizioPrecedente(dInizio);
    // With no matching year the user is told, and nothing is asked or opened.
    if (cCodice.isEmpty()) {
        MostraMessaggio(QStringLiteral("L'esercizio precedente non è presente. NON è possibile importare automaticamente i dati!"),
                        msErrore, TITOLO);
        return false;
    }
    // The question shows the day before the start of the year in line, which is the end date
    // searched for above.
    if (!ConfermaRipresa(dInizio.addDays(-1)))
        return false;
    // Lets the closed dialog repaint before the long copy starts.
    LasciaPassareEventi();
    try {
        // The target is the year in line, open as DB_ESERCIZIO, and the previous year is read from
        // the same company folder.
        RiportaAnnoPrecedente(DB_ESERCIZIO, Percorso(pDitta), cCodice);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Ripresa dell'anno precedente NON effettuata: nessun valore è stato modificato.") +
                            u'\n' + TestoEccezione(e),
                        msErrore, TITOLO);
        return false;
    }
    return true;
}

} // namespace qv
