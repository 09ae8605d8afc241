/*
 * Manages the financial years of the company in line: reading the list of years for the new-year
 * card, choosing a free code, building a new year from the latest one, deleting a year and listing
 * the codes. GeneraliAperto keeps the general database open for one read and closes it afterwards
 * only if it opened it. CostruisciEsercizioAzienda does the building in any company folder;
 * CostruisciEsercizio runs it for the company in line, closing it first and reloading it
 * afterwards; CreaEsercizio adds the carry-forward question, the wait window and the messages.
 * EliminaEsercizio moves the year's documents and database into a .BAK folder and puts them back
 * if any step fails.
 */
#include "companies/GestioneEsercizi.h"

#include "companies/OperazioniAziende.h"
#include "companies/RipresaAnnoPrecedente.h"
#include "core/EserciziDitta.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxMigrazioni.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

// Day, month, four-digit year: 5 March 2025 gives "05/03/2025".
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The company's general database open as dbDatiGenerali while it lives (opened here when the
// company is not loaded, and then closed).
class GeneraliAperto {
public:
    // When the connection is already open it is used as it is and m_lAperto stays false, so the
    // destructor never closes a connection that belongs to a loaded company.
    GeneraliAperto()
    {
        if (DatabaseAperto(DB_DATI_GENERALI))
            return;
        // If either the structure step or the open fails, it throws before m_lAperto is set, so
        // nothing is closed later.
        if (!StrutturaDatiGenerali(DittaInLinea().cDittaCodice, QStringLiteral("DatiGenerali"), false) ||
            !ApriDatabase(pDitta, QStringLiteral("DatiGenerali"), DB_DATI_GENERALI))
            throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio dell'azienda"));
        m_lAperto = true;
    }
    ~GeneraliAperto()
    {
        if (m_lAperto)
            ChiudiSeAperto(DB_DATI_GENERALI);
    }

private:
    bool m_lAperto = false;
};

} // namespace

const QStringList& TabelleDaAzzerare()
{
    // Built once, on the first call; CostruisciEsercizioAzienda deletes the tables in this order
    // and skips any table the copy lacks.
    static const QStringList t = {
        "BilancioUfficiale", "NIUfficiale", "NIConferma", "MacroDettagli", "CatalogoDocumenti",
        "AreaCreditiImmobilizzati", "AreaCreditiCircolante", "NIElenco", "NIDifferenze", "AreaDebiti",
        "Azioni", "ValueDettagli", "Strumenti", "VarieAltreRiserve", "NIEccezioni", "DateCoordinamento"};
    return t;
}

ProposteEsercizio LeggiProposteEsercizio()
{
    ProposteEsercizio p;
    // Any exception becomes a message titled "Nuovo esercizio", and whatever was read before it is
    // returned; a company with no year leaves cUltimo empty and both dates invalid.
    try {
        GeneraliAperto generali;
        const QString rs = QStringLiteral("TabEsercizi");
        if (ApriRecordset(DB_DATI_GENERALI,
                          QStringLiteral("SELECT InizioEsercizio, FineEsercizio FROM ElencoEsercizi ORDER BY InizioEsercizio, Codice"),
                          adOpenStatic, adLockReadOnly, rs)) {
            Recordset& r = colRecordset(rs);
            for (r.MoveFirst(); !r.Eof(); r.MoveNext())
                p.aEsercizi << QStringLiteral("dal ") + Data(r.Campo("InizioEsercizio").toDate()) + QStringLiteral(" al ") +
                                   Data(r.Campo("FineEsercizio").toDate());
            ChiudiRecordset(rs);
        }
        const QString ultimo = QStringLiteral("tmpElencoEsercizi");
        // Sorting by end date and then by code, both descending, breaks a tie on end date in
        // favour of the greater code.
        if (ApriRecordset(DB_DATI_GENERALI,
                          QStringLiteral("SELECT * FROM ElencoEsercizi ORDER BY FineEsercizio DESC, Codice DESC LIMIT 1"),
                          adOpenStatic, adLockReadOnly, ultimo)) {
            Recordset& r = colRecordset(ultimo);
            if (r.RecordCount() > 0) {
                r.MoveFirst();
                // Both proposed dates come from the latest end date: an end of 31/12/2024 proposes
                // 01/01/2025 to 31/12/2025.
                const QDate dFine = r.Campo("FineEsercizio").toDate();
                p.cUltimo = r.Campo("Codice").toString();
                p.dInizio = dFine.addDays(1);
                p.dFine = dFine.addYears(1);
            }
            ChiudiRecordset(ultimo);
        }
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, QStringLiteral("Nuovo esercizio"));
    }
    return p;
}

QString CodiceNuovoEsercizio(const QString& cCartella, int nAnno)
{
    const QString cAnno = QString::number(nAnno);
    // Looks for the database file by its name in cCartella: with Esercizio2025.mdb and
    // Esercizio2025A.mdb present, nAnno 2025 gives "2025B"; once "Z" is taken too, the result is
    // empty.
    auto libero = [&](const QString& c) { return !EsisteVoce(cCartella, QStringLiteral("Esercizio") + c + QStringLiteral(".mdb")); };
    if (libero(cAnno))
        return cAnno;
    for (char16_t l = u'A'; l <= u'Z'; ++l)
        if (libero(cAnno + QChar(l)))
            return cAnno + QChar(l);
    return QString();
}

QString UltimoEsercizioElencato(const QString& cCartella)
{
    const QString cGenerali = QStringLiteral("tmpUltimoEsercizio");
    // Uses a separate connection name, so the company in line's general database connection is
    // left alone; it is closed both on success and before any exception is passed on.
    if (!ApriDatabase(-1, QStringLiteral("DatiGenerali"), cGenerali, cCartella))
        throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio dell'azienda"));
    QString cUltimo;
    try {
        // QList::value returns a default when the row or column is missing, so an empty
        // ElencoEsercizi gives an empty string instead of an error.
        cUltimo = LeggiRighe(cGenerali, QStringLiteral("SELECT Codice FROM ElencoEsercizi "
                                                       "ORDER BY FineEsercizio DESC, Codice DESC LIMIT 1"))
                      .value(0).value(0).toString();
    } catch (...) {
        ChiudiSeAperto(cGenerali);
        throw;
    }
    ChiudiDatabase(cGenerali, false);
    return cUltimo;
}

namespace {

// The file name of the new year cCodice written as the last year's file cNomeUltimo is (the
// folder may hold "Esercizio2025.mdb" or "ESERCIZIO2025.MDB"): one company, one spelling.
QString NomeFileNuovoEsercizio(const QString& cNomeUltimo, const QString& cUltimo, const QString& cCodice)
{
    const QString cPrefisso = QStringLiteral("Esercizio");
    const QString cEstensione = QStringLiteral(".mdb");
    // The name is reused only when it is exactly the prefix, the old code and the extension:
    // "ESERCIZIO2024.MDB" with cUltimo "2024" and cCodice "2025" gives "ESERCIZIO2025.MDB". Any
    // other name falls back to "Esercizio<code>.mdb".
    if (cNomeUltimo.size() != cPrefisso.size() + cUltimo.size() + cEstensione.size()
        || !cNomeUltimo.startsWith(cPrefisso, Qt::CaseInsensitive) || !cNomeUltimo.endsWith(cEstensione, Qt::CaseInsensitive))
        return cPrefisso + cCodice + cEstensione;
    return cNomeUltimo.left(cPrefisso.size()) + cCodice + cNomeUltimo.right(cEstensione.size());
}

} // namespace

bool CostruisciEsercizioAzienda(const QString& cCartella, const QString& cUltimo, const QString& cCodice,
                                const QDate& dInizio, const QDate& dFine, const RiempimentoEsercizio& fRiempi,
                                QString* pErrore)
{
    // The new year is built under a temporary name and takes its own name only when listed; the
    // listing and the rename are committed together, and what a kill leaves between them is
    // settled at the next opening of the company (RecuperaEserciziInterrotti).
    const QString cNomeTemp = NomeTemporaneoEsercizio(cCodice);
    const QString cFileTemp = cCartella + cNomeTemp + QStringLiteral(".mdb");
    const QString cFileUltimo = FileInCartella(cCartella, QStringLiteral("Esercizio") + cUltimo + QStringLiteral(".mdb"));
    const QString cFileNuovo = cCartella + NomeFileNuovoEsercizio(QFileInfo(cFileUltimo).fileName(), cUltimo, cCodice);
    const QString cNuovo = DB_NUOVO_ESERCIZIO;
    const QString cGenerali = QStringLiteral("tmpDatiGenerali");
    bool lRinominato = false;
    QString cErrore;
    try {
        // The final name is checked before anything is written, so an existing year is never
        // overwritten.
        if (EsisteVoce(cCartella, QStringLiteral("Esercizio") + cCodice + QStringLiteral(".mdb")))
            throw ErroreOperazione(QStringLiteral("L'esercizio ") + cCodice + QStringLiteral(" esiste già."));
        // Clears a temporary file left over from an earlier attempt, so the copy starts from the
        // latest year alone.
        QFile::remove(cFileTemp);
        PassoOperazione(QStringLiteral("CreaEsercizio.Copia"));
        CopiaDatabase(cFileUltimo, cFileTemp);
        if (!ApriDatabase(-1, cNomeTemp, cNuovo, cCartella))
            throw ErroreOperazione(QStringLiteral("Impossibile aprire la copia dell'esercizio"));
        {
            // The emptying and the new dates are committed together; an exception before Conferma
            // means neither is committed.
            Transazione t(cNuovo);
            for (const QString& tabella : TabelleDaAzzerare())
                if (EsisteTabella(cNuovo, tabella))
                    EseguiSQL(cNuovo, QStringLiteral("DELETE FROM ") + tabella);
            PassoOperazione(QStringLiteral("CreaEsercizio.Date"));
            EseguiSQL(cNuovo, QStringLiteral("UPDATE DatiDitta SET InizioEsercizio = ?, FineEsercizio = ?"), {dInizio, dFine});
            t.Conferma();
        }
        // Runs after the transaction, on the same open connection; fRiempi therefore sees the new
        // dates and the fresh reference tables, and any exception it throws goes to the catch
        // below like any other failure.
        AggiornaTabelleRiferimento(cNuovo);
        if (fRiempi)
            fRiempi(cNuovo);
        PassoOperazione(QStringLiteral("CreaEsercizio.Riempito"));
        // The copy is closed before the rename below moves its file.
        ChiudiDatabase(cNuovo, false);

        if (!ApriDatabase(-1, QStringLiteral("DatiGenerali"), cGenerali, cCartella))
            throw ErroreOperazione(QStringLiteral("Impossibile aprire l'archivio dell'azienda"));
        {
            // The listing row and the rename share one transaction: if the rename throws, Conferma
            // is never reached. lRinominato is set right after the rename, so that if the commit
            // fails the cleanup knows to remove the file under its final name.
            Transazione t(cGenerali);
            ElencaEsercizio(cGenerali, cCodice, dInizio, dFine);
            PassoOperazione(QStringLiteral("CreaEsercizio.Elenco"));
            Rinomina(cFileTemp, cFileNuovo);
            lRinominato = true;
            PassoOperazione(QStringLiteral("CreaEsercizio.Rinominato"));
            t.Conferma();
        }
        ChiudiDatabase(cGenerali, false);
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
        // An exception with no text gets a generic one, because an empty cErrore is what marks
        // success below.
        if (cErrore.isEmpty())
            cErrore = QStringLiteral("errore sconosciuto");
    }
    if (cErrore.isEmpty())
        return true;
    // Cleanup after a failure: both connections are closed if they are open, the final file is
    // removed only if this run renamed it (an existing one was refused earlier) and the temporary
    // file is always removed.
    ChiudiSeAperto(cNuovo);
    ChiudiSeAperto(cGenerali);
    if (lRinominato)
        QFile::remove(cFileNuovo);
    QFile::remove(cFileTemp);
    if (pErrore)
        *pErrore = cErrore;
    return false;
}

bool CostruisciEsercizio(const QString& cUltimo, const QDate& dInizio, const QDate& dFine,
                         const RiempimentoEsercizio& fRiempi, QString* pCodice, QString* pErrore)
{
    // The year in line and whether its database was loaded are taken before anything changes, so a
    // failure can put back the same state.
    const DittaInLineaRecord prima = DittaInLinea();
    const bool lCaricata = DatabaseAperto(DB_ESERCIZIO);
    const QString cCartella = Percorso(pDitta);
    const QString cCodice = CodiceNuovoEsercizio(cCartella, dFine.year());
    // The code is returned even when the call refuses; CreaEsercizio reads an empty code as a
    // refusal made before any work.
    if (pCodice)
        *pCodice = cCodice;
    // Both refusals come before ChiudiDittaInLinea, so the company in line is left untouched; a
    // missing latest year takes priority in the message.
    if (cCodice.isEmpty() || cUltimo.isEmpty()) {
        if (pErrore)
            *pErrore = cUltimo.isEmpty() ? QStringLiteral("L'azienda non ha esercizi da cui creare il nuovo esercizio!")
                                         : QStringLiteral("Troppi esercizi con lo stesso anno: impossibile creare l'esercizio!");
        return false;
    }
    ChiudiDittaInLinea(false);
    if (!CostruisciEsercizioAzienda(cCartella, cUltimo, cCodice, dInizio, dFine, fRiempi, pErrore)) {
        // On failure the earlier year is put back in line, and loaded again only if it was loaded
        // before.
        ImpostaDittaInLinea(prima.cDittaCodice, prima.cEsercizioCodice);
        if (lCaricata)
            CaricaDittaInLinea(false);
        return false;
    }
    // On success the new year is put in line and loaded, even if no year was loaded before.
    ImpostaDittaInLinea(prima.cDittaCodice, cCodice);
    CaricaDittaInLinea(false);
    AggiornaBarraStato();
    return true;
}

bool CreaEsercizio(const QString& cUltimo, const QDate& dInizio, const QDate& dFine, const QString& cTitolo,
                   QString* pCodice)
{
    // The carry-forward is asked first and done while the year is built under its temporary
    // name: the year appears with the previous year's values or not at all.
    QString cPrecedente;
    bool lRipresa = false;
    // The carry-forward is asked only when the build will not be refused at once: there is a
    // latest year and a free code for the end date's year.
    if (!cUltimo.isEmpty() && !CodiceNuovoEsercizio(Percorso(pDitta), dFine.year()).isEmpty()) {
        try {
            // Opened here because CodiceEsercizioPrecedente reads the general database, which may
            // not be open when the company is not loaded.
            GeneraliAperto generali;
            cPrecedente = CodiceEsercizioPrecedente(dInizio);
        } catch (const std::exception&) {
            // The list unreadable: the creation below says why.
        }
        lRipresa = !cPrecedente.isEmpty() && ConfermaRipresa(dInizio.addDays(-1));
    }
    RiempimentoEsercizio fRiempi;
    if (lRipresa)
        fRiempi = [cPrecedente, cCartella = Percorso(pDitta)](const QString& cConnessione) {
            RiportaAnnoPrecedente(cConnessione, cCartella, cPrecedente);
        };

    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, aggiornamento dati in corso..."), false, 2);
    attesa.Mostra();
    LasciaPassareEventi();
    QString cCodice, cErrore;
    const bool lCreato = CostruisciEsercizio(cUltimo, dInizio, dFine, fRiempi, &cCodice, &cErrore);
    attesa.Chiudi();
    if (pCodice)
        *pCodice = cCodice;
    if (!lCreato) {
        // Matches the two refusals in CostruisciEsercizio: its own reason is shown alone, for
        // example "L'azienda non ha esercizi da cui creare il nuovo esercizio!" when cUltimo is
        // empty. Any other failure gets the creation-error prefix.
        const bool lPrima = cUltimo.isEmpty() || cCodice.isEmpty();   // refused before anything was done
        MostraMessaggio(lPrima ? cErrore
                               : QStringLiteral("Creazione esercizio NON effettuata: errore durante la creazione dei dati!") +
                                     u'\n' + cErrore,
                        msErrore, cTitolo);
        return false;
    }
    // The year exists and is listed even if its database could not be opened, so this still counts
    // as a creation.
    if (!DatabaseAperto(DB_ESERCIZIO)) {
        MostraMessaggio(QStringLiteral("Esercizio ") + cCodice +
                            QStringLiteral(" creato, ma non è stato possibile aprirlo!"),
                        msErrore, cTitolo);
        return true;
    }
    MostraMessaggio(QStringLiteral("Esercizio ") + cCodice + QStringLiteral(" creato con successo!"), msInformazione,
                    cTitolo);
    // Shown only after a success: with no previous year the carry-forward was never offered; with
    // lRipresa it was done during the build.
    if (cPrecedente.isEmpty())
        MostraMessaggio(QStringLiteral("L'esercizio precedente non è presente. NON è possibile importare automaticamente i dati!"),
                        msErrore, QStringLiteral("Ripresa Anno Precedente"));
    else if (lRipresa)
        MostraMessaggio(QStringLiteral("Operazione eseguita con successo!"), msInformazione, cTitolo);
    return true;
}

bool EliminaEsercizio(const QString& cEsercizio, const QString& cTitolo)
{
    const QString y = cEsercizio;
    if (y.isEmpty())
        return false;
    // The year in line is refused because its database is open.
    if (y == DittaInLinea().cEsercizioCodice) {
        MostraMessaggio(QStringLiteral("Impossibile eliminare l'esercizio in linea!"), msAttenzione, cTitolo);
        return false;
    }
    const QString cCartella = Percorso(pDitta);
    const QString cDocumenti = FileInCartella(cCartella, QStringLiteral("Documenti") + y);
    // Built from the folder name as found on disk, so the .BAK keeps that spelling, for example
    // "Documenti2023.BAK".
    const QString cBak = cCartella + QFileInfo(cDocumenti).fileName() + QStringLiteral(".BAK");
    try {
        // Any older .BAK of this year is removed first; if that fails, nothing has been moved yet.
        if (!RimuoviCartella(FileInCartella(cCartella, QFileInfo(cDocumenti).fileName() + QStringLiteral(".BAK"))))
            throw ErroreOperazione(QStringLiteral("copia precedente non rimossa"));
        // The documents are set aside (an empty folder for a year never opened), then the
        // database joins them there.
        const bool lDocumenti = QFileInfo(cDocumenti).isDir();
        if (lDocumenti)
            Rinomina(cDocumenti, cBak);
        else if (!QDir().mkpath(cBak))
            throw ErroreOperazione(QStringLiteral("cartella non creata"));
        // From here on, any failure is undone in reverse order: the database goes back to the
        // company folder, then the documents folder gets its name back, or the empty folder made
        // for it is removed, and the exception is passed on.
        try {
            PassoOperazione(QStringLiteral("EliminaEsercizio.Database"));
            const QString cDatabase = FileInCartella(cCartella, QStringLiteral("Esercizio") + y + QStringLiteral(".MDB"));
            if (QFileInfo(cDatabase).isFile())
                Rinomina(cDatabase, cBak + u'/' + QFileInfo(cDatabase).fileName());
            GeneraliAperto generali;
            // The listing row is deleted last, after both moves, so a failure here is still undone
            // by the handler below.
            EseguiSQL(DB_DATI_GENERALI, QStringLiteral("DELETE FROM ElencoEsercizi WHERE Codice = ?"), {y});
        } catch (...) {
            // Everything back where it was.
            const QString cSpostato = FileInCartella(cBak + u'/', QStringLiteral("Esercizio") + y + QStringLiteral(".MDB"));
            if (QFileInfo(cSpostato).isFile())
                std::rename(QFile::encodeName(cSpostato).constData(),
                            QFile::encodeName(cCartella + QFileInfo(cSpostato).fileName()).constData());
            if (lDocumenti)
                std::rename(QFile::encodeName(cBak).constData(), QFile::encodeName(cDocumenti).constData());
            else
                QDir().rmdir(cBak);
            throw;
        }
    } catch (const std::exception&) {
        MostraMessaggio(QStringLiteral("Eliminazione esercizio NON effettuata: errore durante l'eliminazione dati!"),
                        msInformazione, cTitolo);
        return false;
    }
    MostraMessaggio(QStringLiteral("Esercizio ") + y + QStringLiteral(" eliminato con successo!"), msInformazione, cTitolo);
    return true;
}

QStringList CodiciEsercizi()
{
    QStringList codici;
    const QString rs = QStringLiteral("TabEsercizi");
    // Unlike LeggiProposteEsercizio, this does not open the general database itself; it reads
    // dbDatiGenerali as it is.
    GuardiaRecordset guardia(rs);
    if (ApriRecordset(DB_DATI_GENERALI, QStringLiteral("SELECT Codice FROM ElencoEsercizi ORDER BY Codice, ID"), adOpenStatic,
                      adLockReadOnly, rs))
        for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext())
            codici.append(r.Campo(u"Codice").toString());
    return codici;
}

} // namespace qv
