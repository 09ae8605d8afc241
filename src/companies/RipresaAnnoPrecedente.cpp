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

void Apri(const QString& cDatabase, const QString& cSql, int nBlocco, const QString& cNome, bool lCrea)
{
    if (!ApriRecordset(cDatabase, cSql, adOpenStatic, nBlocco, cNome, lCrea))
        throw ErroreOperazione(QStringLiteral("Impossibile leggere: ") + cSql);
}

// The row of the current year whose field cChiave holds vChiave, added when missing; the
// recordset is left on it, ready to be written.
void RigaAttuale(Recordset& r, const char* cChiave, const QVariant& vChiave)
{
    if (r.RecordCount() > 0) {
        r.MoveFirst();
        if (r.Find(cChiave, vChiave))
            return;
    }
    r.AddNew();
    r.ImpostaCampo(cChiave, vChiave);
}

// The notes rows of the given schedules; with lSaltaVariazioni the movements of the year
// ("Variazioni" tags) get no previous amount.
void RiprendiNote(const QString& cSchede, bool lSaltaVariazioni)
{
    Apri(DB_PRECEDENTE,
         QStringLiteral("SELECT CodTagTo, NumeroScheda, Importo FROM NIUfficiale WHERE NumeroScheda IN (") + cSchede +
             QStringLiteral(") ORDER BY NumeroScheda"),
         adLockReadOnly, TAB_PRECEDENTE_NI, false);
    Recordset& p = colRecordset(TAB_PRECEDENTE_NI);
    Recordset& a = colRecordset(TAB_ATTUALE_NI);
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        const QString cTag = p.Campo("CodTagTo").toString();
        RigaAttuale(a, "CodTagTo", cTag);
        a.ImpostaCampo("NumeroScheda", p.Campo("NumeroScheda"));
        if (!lSaltaVariazioni || !cTag.contains(QStringLiteral("Variazioni"), Qt::CaseSensitive))
            a.ImpostaCampo("ImportoPrec", QVariant::fromValue(Arrotonda(p.Campo("Importo"), 0)));
        a.ImpostaCampo("Stringa", QString());
        a.Update();
        LasciaPassareEventi();
    }
    ChiudiRecordset(TAB_PRECEDENTE_NI);
}

} // namespace

bool RipresaAnnoPrecedente()
{
    const QDate dPrecedente = DittaInLinea().dInizioEsercizio.addDays(-1);
    const QString cData = dPrecedente.toString(QStringLiteral("dd/MM/yyyy"));
    QString cCodice;
    if (ApriRecordsetParametri(DB_DATI_GENERALI,
                               QStringLiteral("SELECT Codice FROM ElencoEsercizi WHERE substr(FineEsercizio, 1, 10) = ?"),
                               adOpenStatic, adLockOptimistic, RS_PRECEDENTE, false,
                               {dPrecedente.toString(Qt::ISODate)})) {
        Recordset& r = colRecordset(RS_PRECEDENTE);
        if (r.RecordCount() > 0) {
            r.MoveFirst();
            cCodice = r.Campo("Codice").toString();
        }
        ChiudiRecordset(RS_PRECEDENTE);
    }
    if (cCodice.isEmpty()) {
        MostraMessaggio(QStringLiteral("L'esercizio precedente non è presente. NON è possibile importare automaticamente i dati!"),
                        msErrore, TITOLO);
        return false;
    }
    if (MostraMessaggio(QStringLiteral("Si sta procedendo all'importazione dei dati dal Quadrelvisto al ") + cData +
                            QStringLiteral(".\r\nAVVERTENZA! I valori attuali, se presenti, saranno perduti.\r\nVuoi continuare?"),
                        msSINO | msDomanda,
                        QStringLiteral("Ripresa valori al ") + cData + QStringLiteral(" (anno precedente)")) == mrNO)
        return false;
    LasciaPassareEventi();

    try {
        if (!ApriDatabase(pDitta, QStringLiteral("Esercizio") + cCodice, DB_PRECEDENTE))
            throw ErroreOperazione(QStringLiteral("Impossibile aprire l'esercizio ") + cCodice);
        Transazione t(DB_ESERCIZIO);

        Apri(DB_PRECEDENTE, QStringLiteral("SELECT codPianoContiCee, ImportoAnnoAttuale FROM BilancioUfficiale"),
             adLockReadOnly, TAB_PRECEDENTE, false);
        Apri(DB_ESERCIZIO, QStringLiteral("SELECT * FROM BilancioUfficiale"), adLockOptimistic, TAB_ATTUALE, true);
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

        Apri(DB_ESERCIZIO, QStringLiteral("SELECT * FROM NIUfficiale"), adLockOptimistic, TAB_ATTUALE_NI, true);
        RiprendiNote(QStringLiteral("50, 51, 52"), true);
        RiprendiNote(QStringLiteral("251, 252"), false);
        ChiudiRecordset(TAB_ATTUALE_NI);
        PassoOperazione(QStringLiteral("Ripresa.Note"));

        t.Conferma();
    } catch (const std::exception& e) {
        for (const QString& r : {TAB_PRECEDENTE, TAB_ATTUALE, TAB_PRECEDENTE_NI, TAB_ATTUALE_NI})
            ChiudiRecordsetSeAperto(r);
        if (DatabaseAperto(DB_PRECEDENTE))
            ChiudiDatabase(DB_PRECEDENTE, false);
        MostraMessaggio(QStringLiteral("Ripresa dell'anno precedente NON effettuata: nessun valore è stato modificato.") +
                            u'\n' + TestoEccezione(e),
                        msErrore, TITOLO);
        return false;
    }
    ChiudiDatabase(DB_PRECEDENTE, false);
    return true;
}

} // namespace qv
