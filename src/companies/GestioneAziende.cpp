/*
 * Creates, replaces, deletes, duplicates and restores companies, each kept as a folder under the
 * companies folder with a row in the ElencoAziende catalogue of the studio database. A new company
 * is built in a hidden ".<code>.nuova" folder while an empty folder named after the code holds the
 * name; inside a catalogue transaction the built folder is then renamed into place. Create and
 * replace note their progress in an OperazioneAzienda record as N, A and F lines, so
 * RiprendiOperazione can finish or undo a run that was cut short, and RiprendiOperazioniAziende
 * does this for every record at start.
 */
#include "companies/GestioneAziende.h"

#include "companies/DatiAzienda.h"
#include "companies/GestioneEsercizi.h"
#include "companies/OperazioniAziende.h"
#include "core/EserciziDitta.h"
#include "core/kxAvvio.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxMigrazioni.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/mCataloghi.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "platform/RegistroSistema.h"
#include "shell/kxTabellaComandi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <optional>

namespace qv {

namespace {

const QString TITOLO_RIPRISTINO = QStringLiteral("Ripristino automatico copie");
const QString SUCCESSO = QStringLiteral("Operazione eseguita con successo!");
const QString CHIAVE_CONTABILITA = QStringLiteral("Software\\Quorvel\\Ostrel");

// Turns a false result into ErroreOperazione carrying cErrore, so the callers' try blocks handle
// every failure the same way.
void Controlla(bool lRiuscito, const QString& cErrore)
{
    if (!lRiuscito)
        throw ErroreOperazione(cErrore);
}

// Codes are compared trimmed and without regard to case: " ab1" equals "AB1".
bool StessoCodice(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

void AggiungiCatalogo(const QString& cCodice, const QString& cDescrizione, const QString& cChiave)
{
    // "WHERE 0" opens an empty recordset used only to add one row. If a step after opening throws,
    // the recordset is closed before rethrowing, so the name rsElenco is free for the next call.
    const QString rs = QStringLiteral("rsElenco");
    Controlla(ApriRecordset(DB_DATI_STUDIO, QStringLiteral("SELECT * FROM ElencoAziende WHERE 0"), adOpenStatic,
                            adLockOptimistic, rs),
              QStringLiteral("Impossibile leggere il catalogo delle aziende"));
    try {
        Recordset& r = colRecordset(rs);
        r.AddNew();
        r.ImpostaCampo("Codice", FormattaCodice(cCodice, 16));
        r.ImpostaCampo("Descrizione", cDescrizione.left(60));
        r.ImpostaCampo("Chiave", cChiave);
        r.Update();
    } catch (...) {
        ChiudiRecordsetSeAperto(rs);
        throw;
    }
    ChiudiRecordset(rs);
}

namespace {

// The catalogue row of the code carries this name: updated when there is one, added otherwise.
// dbDatiStudio must be open.
void CatalogoConNome(const QString& cCodice, const QString& cNome)
{
    // An empty name leaves the catalogue as it is.
    if (cNome.isEmpty())
        return;
    // When the UPDATE matches no row for the trimmed code, a new row is added with the same
    // description and key.
    if (EseguiSQL(DB_DATI_STUDIO, QStringLiteral("UPDATE ElencoAziende SET Descrizione = ?, Chiave = ? WHERE trim(Codice) = ?"),
                  {cNome.left(60), ChiaveCatalogo(cNome), cCodice}) == 0)
        AggiungiCatalogo(cCodice, cNome, ChiaveCatalogo(cNome));
}

// A folder reserved by a creation that never finished: empty, without a catalogue row and
// without an operation under way. dbDatiStudio must be open.
bool CartellaAbbandonata(const QString& cCartella, const QString& cCodice)
{
    // Only two conditions are checked here, no file in the folder and no catalogue ID for the
    // code; SiglaOccupata and RiprendiOperazioniAziende check Occupata on their own.
    return CartellaSenzaFile(cCartella) && IDAziendaInCatalogo(cCodice) == 0;
}

// Finishes or undoes what the record of a run cut short tells (see OperazioneAzienda): a new
// company that made it into its folder stays, with its catalogue row, and the previous folder
// goes; otherwise the reserved folder goes and the previous folder comes back. Then the record
// is emptied.
void RiprendiOperazione(OperazioneAzienda& op, const QString& cCodice)
{
    const QStringList righe = op.Righe();
    if (righe.isEmpty())
        return;
    QString cNome, cAccantonata;
    bool lNuova = false, lFatta = false;
    // "N\t<name>" marks a new company, "A\t<path>" the folder set aside, and "F" a replace that
    // finished; for any line, the text after the first tab is its value.
    for (const QString& r : righe) {
        const QString cValore = r.section(u'\t', 1);
        if (r.startsWith(QLatin1String("N\t"))) {
            lNuova = true;
            cNome = cValore;
        } else if (r.startsWith(QLatin1String("A\t"))) {
            cAccantonata = cValore;
        } else if (r == QLatin1String("F")) {
            lFatta = true;
        }
    }
    const QString cDit = Percorso(pDit);
    const QString cPosto = cDit + cCodice;
    // Only folders of the companies folder named after this code are touched.
    if (!cAccantonata.startsWith(cDit + u'.' + cCodice + QStringLiteral(".prima-")) || cAccantonata.indexOf(u'/', cDit.size()) >= 0)
        cAccantonata.clear();
    const bool lAccantonata = !cAccantonata.isEmpty() && QFileInfo(cAccantonata).isDir();
    // The new company counts as in place when the DatiGenerali.MDB in the code's folder opens as a
    // readable database.
    const bool lInPosto = DatabaseLeggibile(FileInCartella(cPosto + u'/', QStringLiteral("DatiGenerali.MDB")));
    // Kept when the record noted a new company that is in place and either nothing was set aside,
    // the set-aside folder still exists, or the replace reached F. The catalogue row then gets the
    // noted name, and any set-aside folder goes.
    if (lNuova && lInPosto && (cAccantonata.isEmpty() || lAccantonata || lFatta)) {
        ConnessioneStudio studio;
        CatalogoConNome(cCodice, cNome);
        if (lAccantonata)
            RimuoviCartella(cAccantonata);
    } else if (!lInPosto) {
        if (lNuova && CartellaSenzaFile(cPosto))
            RimuoviCartella(cPosto);
        if (lAccantonata && !QFileInfo::exists(cPosto))
            Rinomina(cAccantonata, cPosto);
    }
    // In every case, leftover build and discard folders of the code are removed, and the record is
    // emptied so a later run finds nothing to resume.
    for (const char* c : {".nuova", ".scarto"})
        RimuoviCartella(cDit + u'.' + cCodice + QLatin1String(c));
    op.Azzera();
}

// The operation's record of the code, with what a run cut short left dealt with first. Throws
// ErroreOperazione when another process runs an operation on the code.
void PrendiOperazione(OperazioneAzienda& op, const QString& cCodice)
{
    // Occupata is checked before resuming, so a record held by a run elsewhere is never undone
    // under it.
    if (op.Occupata())
        throw ErroreOperazione(QStringLiteral("l'azienda ") + cCodice +
                               QStringLiteral(" è in corso di creazione o di importazione su un'altra postazione"));
    RiprendiOperazione(op, cCodice);
}

// Gives Esistente for an empty code or a name already taken, Fallita with the message in pErrore,
// and Costruita once the folder is in place and catalogued. pDitta and pAllegati are saved here
// and set back after the build, whether it succeeded or not.
EsitoCostruzione Costruisci(const DatiNuovaAzienda& d, const QString& cEsercizio, const RiempimentoEsercizio& fRiempi,
                            OperazioneAzienda& op, QString* pErrore)
{
    const QString cCodice = SoloAlfanumerici(d.cCodice, true);
    const QString cDit = Percorso(pDit);
    const QString cCartella = cDit + cCodice + u'/';
    if (cCodice.isEmpty())
        return EsitoCostruzione::Esistente;
    try {
        // A folder left reserved by a creation cut short is taken again.
        if (EsisteVoce(cDit, cCodice)) {
            ConnessioneStudio studio;
            const QString cEsistente = FileInCartella(cDit, cCodice);
            if (CartellaAbbandonata(cEsistente, cCodice))
                RimuoviCartella(cEsistente);
        }
    } catch (const std::exception& e) {
        if (pErrore)
            *pErrore = TestoEccezione(e);
        return EsitoCostruzione::Fallita;
    }
    // A folder that cannot be created exclusively is also reported as Esistente.
    if (EsisteVoce(cDit, cCodice) || !CreaCartellaEsclusiva(cCartella))
        return EsitoCostruzione::Esistente;
    // The reserved folder stays empty until the built one takes its place at the end; the one
    // being built is skipped by the catalogue rebuild (its name begins with ".").
    const QString cNomeTemp = u'.' + cCodice + QStringLiteral(".nuova");
    const QString cCartellaTemp = cDit + cNomeTemp + u'/';
    const QString cDittaPrima = Percorso(pDitta);
    const QString cAllegatiPrima = Percorso(pAllegati);
    const QString cTmpEsercizio = QStringLiteral("tmpEsercizio");
    const QString cTmpGenerali = QStringLiteral("tmpDatiGenerali");
    bool lSpostata = false;
    QString cErrore;
    try {
        // The N line is written before any file is made, so a run cut short later can still be
        // matched to its reserved folder and name.
        op.Annota(QStringLiteral("N\t") + d.cNome);
        ConnessioneStudio studio;
        try {
            // A .nuova folder left from before is removed first; if it cannot be, the build stops.
            Controlla(RimuoviCartella(cCartellaTemp), QStringLiteral("Impossibile preparare la cartella dell'azienda"));
            PassoOperazione(QStringLiteral("CreaAzienda.Archivi"));
            Controlla(StrutturaDatiGenerali(cNomeTemp, QStringLiteral("DatiGenerali"), false) &&
                          StrutturaEsercizio(cEsercizio, QStringLiteral("Esercizio"), true, false, true),
                      QStringLiteral("Impossibile creare gli archivi dell'azienda"));

            // The year database is opened under the temporary name tmpEsercizio to write its
            // DatiDitta row and let fRiempi fill it.
            Controlla(ApriDatabase(pDitta, QStringLiteral("Esercizio") + cEsercizio, cTmpEsercizio),
                      QStringLiteral("Impossibile aprire l'archivio dell'esercizio"));
            PassoOperazione(QStringLiteral("CreaAzienda.DatiDitta"));
            Controlla(ApriRecordset(cTmpEsercizio, QStringLiteral("SELECT * FROM DatiDitta"), adOpenStatic,
                                    adLockOptimistic, QStringLiteral("TabDatiDitta"), true),
                      QStringLiteral("Impossibile leggere i dati dell'azienda"));
            {
                Recordset& r = colRecordset(QStringLiteral("TabDatiDitta"));
                r.AddNew();
                // DatiDitta gets one row holding the name and the year's start and end.
                r.ImpostaCampo("RagioneSociale", d.cNome);
                r.ImpostaCampo("InizioEsercizio", d.dInizio);
                r.ImpostaCampo("FineEsercizio", d.dFine);
                r.Update();
            }
            ChiudiRecordset(QStringLiteral("TabDatiDitta"));
            AggiornaTabelleRiferimento(cTmpEsercizio);
            // When fRiempi is set, it fills the new year's database while it is still open under
            // tmpEsercizio.
            if (fRiempi)
                fRiempi(cTmpEsercizio);
            PassoOperazione(QStringLiteral("CreaAzienda.Riempito"));
            ChiudiDatabase(cTmpEsercizio, false);

            Controlla(ApriDatabase(pDitta, QStringLiteral("DatiGenerali"), cTmpGenerali),
                      QStringLiteral("Impossibile aprire l'archivio dell'azienda"));
            // The year is listed in DatiGenerali with its dates before the folder moves into
            // place.
            ElencaEsercizio(cTmpGenerali, cEsercizio, d.dInizio, d.dFine);
            ChiudiDatabase(cTmpGenerali, false);

            // Conferma runs only after the rename, so when the rename throws, the catalogue row's
            // transaction is never confirmed.
            Transazione t(DB_DATI_STUDIO);
            AggiungiCatalogo(cCodice, d.cNome, ChiaveCatalogo(d.cNome));
            PassoOperazione(QStringLiteral("CreaAzienda.Catalogo"));
            Rinomina(cCartellaTemp, cCartella);
            // From here the code's folder holds the built company, so the cleanup below must
            // remove it recursively rather than with rmdir.
            lSpostata = true;
            t.Conferma();
        } catch (...) {
            // Named recordsets left open by a failure are closed so their names are free, and the
            // exception goes on to the outer handler.
            ChiudiRecordsetSeAperto(QStringLiteral("TabDatiDitta"));
            ChiudiRecordsetSeAperto(QStringLiteral("rsElenco"));
            throw;
        }
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
        // An exception with empty text still counts as a failure through this placeholder.
        if (cErrore.isEmpty())
            cErrore = QStringLiteral("errore sconosciuto");
    }

    Percorso(pDitta, cDittaPrima);
    Percorso(pAllegati, cAllegatiPrima);
    if (cErrore.isEmpty())
        return EsitoCostruzione::Costruita;
    // Handles still open are closed before the folders are removed; rmdir only removes the
    // reserved folder while it is empty.
    ChiudiSeAperto(cTmpEsercizio);
    ChiudiSeAperto(cTmpGenerali);
    if (lSpostata)
        QDir(cCartella).removeRecursively();
    RimuoviCartella(cCartellaTemp);
    QDir().rmdir(cCartella);   // the reserved folder, only while it is empty
    if (pErrore)
        *pErrore = cErrore;
    return EsitoCostruzione::Fallita;
}

} // namespace

EsitoCostruzione CostruisciAzienda(const DatiNuovaAzienda& d, const QString& cEsercizio, const RiempimentoEsercizio& fRiempi,
                                   QString* pErrore)
{
    const QString cCodice = SoloAlfanumerici(d.cCodice, true);
    // The record is taken first; a busy record or a failure while resuming gives Fallita before
    // any folder is touched.
    OperazioneAzienda op(cCodice);
    try {
        PrendiOperazione(op, cCodice);
    } catch (const std::exception& e) {
        if (pErrore)
            *pErrore = TestoEccezione(e);
        return EsitoCostruzione::Fallita;
    }
    return Costruisci(d, cEsercizio, fRiempi, op, pErrore);
}

// Replaces a company: its folder is renamed aside, a new one is built, and fCatalogo runs before
// the outer transaction is confirmed. On failure the new company is discarded and the old folder
// put back, and pErrore tells where the old data is if putting it back fails.
bool SostituisciAzienda(const DatiNuovaAzienda& d, const QString& cEsercizio, const RiempimentoEsercizio& fRiempi,
                        const std::function<void()>& fCatalogo, QString* pErrore)
{
    const QString cSigla = SoloAlfanumerici(d.cCodice, true);
    const QString cDit = Percorso(pDit);
    const QString cCartella = FileInCartella(cDit, cSigla);
    OperazioneAzienda op(cSigla);
    QString cAccantonata;
    bool lCostruita = false;
    QString cErrore;
    try {
        Controlla(!cSigla.isEmpty(), QStringLiteral("codice azienda non valido"));
        PrendiOperazione(op, cSigla);
        if (QFileInfo::exists(cCartella)) {
            // The stamp runs down to milliseconds (17 digits), so each set-aside name is distinct.
            const QString c = cDit + u'.' + QFileInfo(cCartella).fileName() + QStringLiteral(".prima-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
            // The A line precedes the rename. A run cut short between them leaves a path that is
            // not a folder, and RiprendiOperazione then leaves the untouched original where it is.
            op.Annota(QStringLiteral("A\t") + c);
            PassoOperazione(QStringLiteral("SostituisciAzienda.Accantona"));
            Rinomina(cCartella, c);
            cAccantonata = c;
        }
        ConnessioneStudio studio;
        // The catalogue row added by Costruisci and the changes made by fCatalogo are confirmed
        // together at t.Conferma.
        Transazione t(DB_DATI_STUDIO);
        QString cErroreCreazione;
        const EsitoCostruzione esito = Costruisci(d, cEsercizio, fRiempi, op, &cErroreCreazione);
        // Esistente becomes a message naming the code; Fallita passes on the text from Costruisci.
        Controlla(esito != EsitoCostruzione::Esistente, QStringLiteral("la cartella dell'azienda ") + cSigla +
                                                            QStringLiteral(" non può essere creata"));
        Controlla(esito == EsitoCostruzione::Costruita, cErroreCreazione);
        lCostruita = true;
        if (fCatalogo)
            fCatalogo();
        PassoOperazione(QStringLiteral("SostituisciAzienda.Catalogo"));
        t.Conferma();
        // F is noted only after the confirm, so a later resume keeps the new company even when the
        // set-aside folder is already gone.
        op.Annota(QStringLiteral("F"));
    } catch (const std::exception& e) {
        cErrore = TestoEccezione(e);
        if (cErrore.isEmpty())
            cErrore = QStringLiteral("errore sconosciuto");
    }

    if (cErrore.isEmpty()) {
        PassoOperazione(QStringLiteral("SostituisciAzienda.Confermata"));
        // Only after success is the set-aside folder removed.
        if (!cAccantonata.isEmpty())
            RimuoviCartella(cAccantonata);
        return true;
    }
    // The new company goes, the old folder comes back.
    if (lCostruita) {
        // The built company is first renamed to .scarto and then removed, freeing the code's
        // folder name for the old folder.
        const QString cScarto = cDit + u'.' + cSigla + QStringLiteral(".scarto");
        RimuoviCartella(cScarto);
        try {
            Rinomina(FileInCartella(cDit, cSigla), cScarto);
            RimuoviCartella(cScarto);
        } catch (const std::exception&) {
            // The new company still in the way: putting the old one back below fails and says where it is.
        }
    }
    if (!cAccantonata.isEmpty()) {
        try {
            Rinomina(cAccantonata, cCartella);
        } catch (const std::exception& e) {
            // If the old folder cannot come back, the message adds where the previous data now
            // lies.
            cErrore += QStringLiteral("\nI dati precedenti dell'azienda sono nella cartella ") + cAccantonata +
                       QStringLiteral(" ") + TestoEccezione(e);
        }
    }
    if (pErrore)
        *pErrore = cErrore;
    return false;
}

// A code is free when no entry has its name, or when its entry is an abandoned folder and no
// operation holds it; any error counts as taken.
bool SiglaOccupata(const QString& cCodice)
{
    const QString cDit = Percorso(pDit);
    if (!EsisteVoce(cDit, cCodice))
        return false;
    try {
        ConnessioneStudio studio;
        const OperazioneAzienda op(cCodice);
        return op.Occupata() || !CartellaAbbandonata(FileInCartella(cDit, cCodice), cCodice);
    } catch (const std::exception&) {
        return true;
    }
}

void RiprendiOperazioniAziende()
{
    const QString cDit = Percorso(pDit);
    if (cDit.isEmpty() || !QFileInfo(cDit).isDir())
        return;
    const QDir dir(cDit);
    try {
        for (const QString& f : dir.entryList({QStringLiteral(".*") + OperazioneAzienda::SUFFISSO}, QDir::Files | QDir::Hidden)) {
            // The code is the name between the leading dot and the suffix: ".AB" followed by
            // SUFFISSO gives "AB".
            const QString cCodice = f.mid(1, f.size() - 1 - OperazioneAzienda::SUFFISSO.size());
            OperazioneAzienda op(cCodice);
            if (!op.Occupata() && !cCodice.isEmpty())
                RiprendiOperazione(op, cCodice);
        }
        // Folders reserved by a creation of an earlier run that left no record.
        std::optional<ConnessioneStudio> studio;
        for (const QString& c : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!CartellaSenzaFile(cDit + c))
                continue;
            if (!studio)
                studio.emplace();
            OperazioneAzienda op(c);
            if (!op.Occupata() && CartellaAbbandonata(cDit + c, c))
                RimuoviCartella(cDit + c);
        }
    } catch (const std::exception&) {
        // The studio database is not there yet (first start) or cannot be opened: tried again
        // at the next start, and a code is taken again when it is chosen.
    }
}

namespace {

bool CreaAzienda(const DatiNuovaAzienda& d, const QString& cTitolo, const RiempimentoEsercizio& fRiempi,
                 bool lAvvisaRiuscita)
{
    const QString cCodice = SoloAlfanumerici(d.cCodice, true);
    // The year code is the year of dFine as a number.
    const QString cEsercizio = QString::number(d.dFine.year());
    QString cErrore;
    switch (CostruisciAzienda(d, cEsercizio, fRiempi, &cErrore)) {
    case EsitoCostruzione::Esistente:
        MostraMessaggio(QStringLiteral("Sigla azienda già esistente!"), msErrore, QStringLiteral("Nuova azienda"));
        return false;
    case EsitoCostruzione::Fallita:
        MostraMessaggio(QStringLiteral("Creazione azienda NON effettuata: errore durante la creazione dei dati!") + u'\n' +
                            cErrore,
                        msErrore, cTitolo);
        return false;
    case EsitoCostruzione::Costruita:
        break;
    }
    if (d.lInLinea) {
        // Closing, setting and loading in that order put the new company in line.
        ChiudiDittaInLinea(false);
        ImpostaDittaInLinea(cCodice, cEsercizio);
        CaricaDittaInLinea(false);
    }
    if (lAvvisaRiuscita)
        MostraMessaggio(QStringLiteral("Azienda ") + cCodice + QStringLiteral(" - ") + d.cNome +
                            QStringLiteral(" creata con successo!"),
                        msInformazione, cTitolo);
    return true;
}

} // namespace

bool CreaAzienda(const DatiNuovaAzienda& d, const QString& cTitolo) { return CreaAzienda(d, cTitolo, {}, true); }

bool CreaAziendaRiempita(const DatiNuovaAzienda& d, const QString& cTitolo, const RiempimentoEsercizio& fRiempi)
{
    return CreaAzienda(d, cTitolo, fRiempi, false);
}

bool EliminaAzienda(const QString& cCodice, const QString& cDescrizione, const QString& cTitolo)
{
    const QString c = cCodice.trimmed();
    if (c.isEmpty())
        return false;
    // The company in line is closed before its folder is renamed.
    if (StessoCodice(DittaInLinea().cDittaCodice, c))
        ChiudiDittaInLinea(true);
    const QString cDit = Percorso(pDit);
    const QString cCartella = FileInCartella(cDit, c);
    const QString cBak = cDit + QFileInfo(cCartella).fileName() + QStringLiteral(".BAK");
    auto errore = [&](const QString& cDettaglio) {
        MostraMessaggio(QStringLiteral("Errore durante l'eliminazione dell'azienda ") + u'\n' + c + QStringLiteral(" - ") +
                            cDescrizione + u'\n' + cDettaglio + QStringLiteral(": l'operazione è stata annullata!"),
                        msErrore, cTitolo);
        return false;
    };
    try {
        // A .BAK left from an earlier delete is removed first; if it cannot be, nothing is
        // changed.
        if (!RimuoviCartella(FileInCartella(cDit, QFileInfo(cCartella).fileName() + QStringLiteral(".BAK"))))
            throw ErroreOperazione(QStringLiteral("(la copia precedente ") + c +
                                   QStringLiteral(".BAK non può essere rimossa)"));
        PassoOperazione(QStringLiteral("EliminaAzienda.Rinomina"));
        if (!QFileInfo(cCartella).isDir())
            throw ErroreOperazione(QStringLiteral("(cartella dell'azienda non trovata)"));
        // Deletion is a rename to <folder>.BAK, so the data stays on disk.
        Rinomina(cCartella, cBak);
    } catch (const ErroreOperazione& e) {
        return errore(e.Descrizione());
    }
    try {
        ConnessioneStudio studio;
        EseguiSQL(DB_DATI_STUDIO, QStringLiteral("DELETE FROM ElencoAziende WHERE trim(Codice) = ?"), {c});
    } catch (const std::exception& e) {
        // If the catalogue row cannot be deleted, the folder is renamed back; a failure of that
        // rename is ignored and only the first error is shown.
        try {
            Rinomina(cBak, cCartella);
        } catch (...) {
        }
        return errore(u'(' + TestoEccezione(e) + u')');
    }
    MostraMessaggio(QStringLiteral("Azienda ") + c + QStringLiteral(" - ") + cDescrizione +
                        QStringLiteral(" eliminata con successo!"),
                    msInformazione, cTitolo);
    return true;
}

// Copies the company in line under a new code, all inside one catalogue transaction. Any exception
// ends in the generic failure message with nothing kept.
bool DuplicaAzienda(const QString& cNuovoCodice, const QString& cTitolo)
{
    const QString cCodice = DittaInLinea().cDittaCodice.trimmed();
    if (cCodice.isEmpty()) {
        MostraMessaggio(QStringLiteral("Nessuna ditta in linea!"), msErrore, cTitolo);
        return false;
    }
    const QString cNuovo = SoloAlfanumerici(cNuovoCodice, true);
    const QString cDit = Percorso(pDit);
    if (cNuovo.isEmpty() || EsisteVoce(cDit, cNuovo)) {
        MostraMessaggio(QStringLiteral("Sigla azienda già esistente!"), msAttenzione, cTitolo);
        return false;
    }
    ChiudiDittaInLinea(false);

    const QString cDestinazione = cDit + cNuovo;
    const QString cTemp = cDit + u'.' + cNuovo + QStringLiteral(".copia");
    bool lRiservata = false;
    bool lSpostata = false;
    bool lFatto = false;
    try {
        ConnessioneStudio studio;
        try {
            Transazione t(DB_DATI_STUDIO);
            const QString rs = QStringLiteral("TabElenco");
            Controlla(ApriRecordsetParametri(DB_DATI_STUDIO,
                                             QStringLiteral("SELECT Descrizione FROM ElencoAziende WHERE trim(Codice) = ?"),
                                             adOpenStatic, adLockOptimistic, rs, false, {cCodice}),
                      QStringLiteral("Impossibile leggere il catalogo delle aziende"));
            QString cNome;
            const bool lTrovata = colRecordset(rs).RecordCount() > 0;
            if (lTrovata)
                cNome = colRecordset(rs).Campo("Descrizione").toString();
            ChiudiRecordset(rs);
            Controlla(lTrovata, QStringLiteral("azienda non presente nel catalogo"));
            const QString cCopia = QStringLiteral("Copia di ") + cNome;
            // The new row is described as "Copia di " plus the old name, and its key is built from
            // the first 50 characters.
            AggiungiCatalogo(cNuovo, cCopia, SoloAlfanumerici(cCopia.left(50), true));

            // The destination is reserved as an empty folder before copying, so no other creation
            // can take the code meanwhile.
            Controlla(CreaCartellaEsclusiva(cDestinazione), QStringLiteral("Sigla azienda già esistente!"));
            lRiservata = true;
            Controlla(RimuoviCartella(cTemp), QStringLiteral("Impossibile preparare la cartella della copia"));
            std::error_code ec;
            // The whole folder is copied recursively into .copia; failures come back in ec instead
            // of as exceptions.
            std::filesystem::copy(std::filesystem::path(QFile::encodeName(FileInCartella(cDit, cCodice)).toStdString()),
                                  std::filesystem::path(QFile::encodeName(cTemp).toStdString()),
                                  std::filesystem::copy_options::recursive, ec);
            Controlla(!ec, QString::fromLocal8Bit(ec.message().c_str()));
            PassoOperazione(QStringLiteral("DuplicaAzienda.Copia"));
            Rinomina(cTemp, cDestinazione);
            lRiservata = false;
            lSpostata = true;
            t.Conferma();
            lFatto = true;
        } catch (...) {
            ChiudiRecordsetSeAperto(QStringLiteral("TabElenco"));
            ChiudiRecordsetSeAperto(QStringLiteral("rsElenco"));
            throw;
        }
    } catch (const std::exception&) {
    }
    if (!lFatto) {
        // lRiservata and lSpostata tell whether the destination is still the empty reserved folder
        // (rmdir) or already the copy (removed recursively).
        RimuoviCartella(cTemp);
        if (lRiservata)
            QDir().rmdir(cDestinazione);
        else if (lSpostata)
            QDir(cDestinazione).removeRecursively();
    }

    // The company in line, closed above, is loaded again whatever the result.
    CaricaDittaInLinea(true);
    if (lFatto)
        MostraMessaggio(QStringLiteral("Azienda duplicata con successo!"), msInformazione, cTitolo);
    else
        MostraMessaggio(QStringLiteral("Duplicazione azienda NON effettuata: errore durante la duplicazione dati!"),
                        msErrore, cTitolo);
    return lFatto;
}

void RicostruisciCatalogo()
{
    ChiudiDittaInLinea(false);
    // The year in line before the rebuild, for a company without a database of the default year.
    const QString cEsercizioPrima = LeggiRegistro(QStringLiteral("DittaInLineaEsercizio")).toString().trimmed();
    ChiudiArchiviComuni();
    RicreaCatalogoAziende(true);
    ApriArchiviComuni();
    ImpostaDittaInLinea(QStringLiteral("---"), QString());
    // Opening a year that does not exist would drop the remembered company for good.
    const DittaInLineaRecord& d = DittaInLinea();
    auto esiste = [](const QString& cEsercizio) {
        return !cEsercizio.isEmpty() && EsisteVoce(Percorso(pDitta), QStringLiteral("Esercizio") + cEsercizio + QStringLiteral(".MDB"));
    };
    // If the remembered company has no database for the year now set but has one for the year read
    // before, that earlier year is used.
    if (!d.cDittaCodice.trimmed().isEmpty() && !esiste(d.cEsercizioCodice) && esiste(cEsercizioPrima))
        ImpostaDittaInLinea(d.cDittaCodice, cEsercizioPrima);
    if (!DittaInLinea().cDittaCodice.trimmed().isEmpty())
        CaricaDittaInLinea(false);
    // The success message appears only when no company is in line after the rebuild.
    if (DittaInLinea().cDittaCodice.trimmed().isEmpty())
        MostraMessaggio(SUCCESSO, msInformazione, QStringLiteral("Ricostruzione catalogo"));
}

bool RipristinaCopieAutomatiche(const QString& cCodice, const QString& cDescrizione)
{
    const QString c = cCodice.trimmed();
    if (c.isEmpty())
        return false;
    if (MostraMessaggio(QStringLiteral("AVVERTIMENTO!!! Si è sicuri di voler ripristinare l'ultimo backup automatico della ditta ") +
                            c + u' ' + cDescrizione + QStringLiteral(" ? "),
                        msSINO | msDomanda, TITOLO_RIPRISTINO) != mrSI)
        return false;
    ChiudiDittaInLinea(false);

    const QString cCartella = FileInCartella(Percorso(pDit), c) + u'/';
    const QFileInfo riferimento(FileInCartella(cCartella, QStringLiteral("DatiGenerali.bak")));
    struct Copia {
        QString cBak, cDatabase, cTemp;
    };
    QList<Copia> copie;
    if (riferimento.isFile()) {
        // Only .bak files modified on the same day as DatiGenerali.bak are restored, each over its
        // .MDB: Esercizio1.bak gives Esercizio1.MDB. Without DatiGenerali.bak the list stays
        // empty, and the function goes on to report success.
        const QDate dRiferimento = riferimento.lastModified().date();
        for (const QFileInfo& f : QDir(cCartella).entryInfoList(QDir::Files, QDir::Name)) {
            if (f.suffix().compare(QStringLiteral("bak"), Qt::CaseInsensitive) != 0 ||
                f.lastModified().date() != dRiferimento)
                continue;
            const QString cDatabase = FileInCartella(cCartella, f.completeBaseName() + QStringLiteral(".MDB"));
            copie.append({f.absoluteFilePath(), cDatabase, cDatabase + QStringLiteral(".ripristino")});
        }
    }

    // First every copy into a checked temporary file; only then are the databases replaced.
    QStringList aErrori;
    for (const Copia& k : std::as_const(copie)) {
        // Events are let through between copies.
        LasciaPassareEventi();
        try {
            QFile::remove(k.cTemp);
            PassoOperazione(QStringLiteral("Ripristino.Copia"));
            Controlla(QFile::copy(k.cBak, k.cTemp), QStringLiteral("copia non riuscita"));
            Controlla(DatabaseLeggibile(k.cTemp), QStringLiteral("la copia non è un archivio leggibile"));
        } catch (const std::exception& e) {
            aErrori << QFileInfo(k.cBak).fileName() + QStringLiteral(": ") + TestoEccezione(e);
        }
    }
    // Any failed or unreadable copy removes every temporary file, and no database is replaced. In
    // the loop below, a failed rename does not undo the renames already done.
    if (!aErrori.isEmpty()) {
        for (const Copia& k : std::as_const(copie))
            QFile::remove(k.cTemp);
    } else {
        for (const Copia& k : std::as_const(copie)) {
            try {
                Rinomina(k.cTemp, k.cDatabase);
            } catch (const ErroreOperazione& e) {
                QFile::remove(k.cTemp);
                aErrori << QFileInfo(k.cDatabase).fileName() + QStringLiteral(": ") + e.Descrizione();
            }
        }
    }

    if (!DittaInLinea().cDittaCodice.trimmed().isEmpty())
        CaricaDittaInLinea(false);
    if (!aErrori.isEmpty()) {
        MostraMessaggio(QStringLiteral("Ripristino NON effettuato per i seguenti archivi:") + u'\n' + aErrori.join(u'\n'),
                        msErrore, TITOLO_RIPRISTINO);
        return false;
    }
    if (DittaInLinea().cDittaCodice.trimmed().isEmpty())
        MostraMessaggio(SUCCESSO, msInformazione, TITOLO_RIPRISTINO);
    return true;
}

void AvviaContabilita(const QString& cTitolo)
{
    // The archives path and the program are read from the same registry key: a missing path warns,
    // a missing program returns silently.
    const QString cArchivi = LeggiRegistro(VALORE_ARCHIVI_PATH, 1, 0, CHIAVE_CONTABILITA).toString();
    if (cArchivi.isEmpty()) {
        MostraMessaggio(QStringLiteral("Ostrel non installato!"), msAttenzione, cTitolo);
        return;
    }
    const QString cProgramma = LeggiRegistro(QStringLiteral("ProgrammaExe"), 1, 0, CHIAVE_CONTABILITA).toString();
    if (cProgramma.isEmpty())
        return;
    const AzioniComandi& a = Azioni();
    // The launch action wins when set; otherwise the program starts as a detached process.
    if (a.AvviaProgramma)
        a.AvviaProgramma(cProgramma);
    else
        QProcess::startDetached(cProgramma, {});
}

qlonglong IDAziendaInCatalogo(const QString& cCodice)
{
    const QString rs = QStringLiteral("rsElencoAziende");
    GuardiaRecordset guardia(rs);
    // A blank code, a recordset that does not open, or no matching row all give 0; codes are
    // compared trimmed on both sides.
    if (cCodice.trimmed().isEmpty()
        || !ApriRecordsetParametri(DB_DATI_STUDIO,
                                   QStringLiteral("SELECT ID FROM ElencoAziende WHERE trim(Codice) = ?"), adOpenStatic,
                                   adLockReadOnly, rs, false, {cCodice.trimmed()}))
        return 0;
    const Recordset& r = colRecordset(rs);
    return r.RecordCount() > 0 ? r.Campo(u"ID").toLongLong() : 0;
}

} // namespace qv
