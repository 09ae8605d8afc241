/*
 * Rebuilds the ElencoAziende catalogue of the studio database. RicreaCatalogoAziende closes any
 * company in line and opens the shared archives. ScansioneAziende then walks the DIT folders: for
 * each company it updates and opens the general database and takes the latest year from
 * ElencoEsercizi. LeggiEsercizio opens that year database and reads the company name from
 * DatiDitta. ScriviCatalogo replaces the table with the collected rows inside one Transazione. A
 * company that fails is reported and skipped; DB_DATI_GENERALI and DB_ESERCIZIO are reused for
 * each folder and closed before the next one.
 */
#include "core/mCataloghi.h"

#include "core/kxAvvio.h"
#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "core/schema/MotoreStrutture.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace qv {

namespace {

// Connection and recordset names used only by this file; each recordset is opened and closed
// within a single step.
const QString DB_STUDIO = DB_DATI_STUDIO;
const QString RS_AZIENDE = QStringLiteral("rsElencoAziende");
const QString RS_ESERCIZI = QStringLiteral("rsElencoEsercizi");
const QString RS_DATI_DITTA = QStringLiteral("rsDatiDitta");

// Widths of ElencoAziende.
constexpr int nLunghezzaCodice = 16;
// Width of the Chiave column; the key built from the name is cut to this length.
constexpr int nLunghezzaChiave = 50;

// One catalogue row. cCodice is the company's folder name, cDescrizione the company name, and
// cChiave that name passed through SoloAlfanumerici.
struct RigaCatalogo {
    QString cCodice;
    QString cDescrizione;
    QString cChiave;
};

// Every skip message ends with the same note that the company is left out of the catalogue.
void NonAggiunta(const QString& cMessaggio)
{
    MostraMessaggio(cMessaggio + QStringLiteral("; l'azienda non verrà aggiunta al catalogo!"), msErrore, QString());
}

void ErroreAzienda(const QString& cCodice)
{
    NonAggiunta(QStringLiteral("Errore nell'apertura dell'azienda con codice '") + cCodice + u'\'');
}

void ErroreEsercizio(const QString& cCodice, const QString& cEsercizio)
{
    NonAggiunta(QStringLiteral("Errore nell'apertura dell'azienda con codice '") + cCodice +
                QStringLiteral("', esercizio '") + cEsercizio + u'\'');
}

// The year database of the company open as dbDatiGenerali (folder cCartella): its catalogue
// row, when it has one.
void LeggiEsercizio(const QString& cCodice, const QString& cCartella, const QString& cEsercizio,
                    QList<RigaCatalogo>& righe)
{
    // A year database that is missing is reported, not created.
    bool lAperto = false;
    try {
        // The checks run in order and stop at the first false: the year file exists, its structure
        // is brought up to date, and the connection opens. An exception from any of them counts as
        // false.
        lAperto = !DirSicura(cCartella + QStringLiteral("Esercizio") + cEsercizio + QStringLiteral(".MDB"), faNormale).isEmpty() &&
                  StrutturaEsercizio(cEsercizio, QStringLiteral("Esercizio"), true, false, false) &&
                  ApriDatabase(pDit, QStringLiteral("Esercizio") + cEsercizio, DB_ESERCIZIO, cCartella);
    } catch (const std::exception&) {
        lAperto = false;
    }
    if (!lAperto) {
        ErroreEsercizio(cCodice, cEsercizio);
        // Closes whatever part was opened before the failure, so the next company starts with
        // DB_ESERCIZIO closed.
        ChiudiSeAperto(DB_ESERCIZIO);
        return;
    }

    QString cNome;
    bool lRiga = false;
    try {
        // The guard closes RS_DATI_DITTA on every way out of this block, exceptions included.
        GuardiaRecordset guardia(RS_DATI_DITTA);
        if (ApriRecordset(DB_ESERCIZIO, QStringLiteral("SELECT * FROM DatiDitta"), adOpenStatic, adLockBatchOptimistic,
                          RS_DATI_DITTA)) {
            Recordset& rs = colRecordset(RS_DATI_DITTA);
            if (rs.RecordCount() > 0) {
                rs.MoveFirst();
                cNome = rs.Campo("RagioneSociale").toString();
                lRiga = true;
            }
        }
    } catch (const std::exception& e) {
        ChiudiSeAperto(DB_ESERCIZIO);
        NonAggiunta(QStringLiteral("Errore nella lettura dell'azienda con codice '") + cCodice + QStringLiteral("' (") +
                    TestoEccezione(e) + u')');
        return;
    }
    // Closed before the checks below, so the year database is closed on every remaining path.
    ChiudiSeAperto(DB_ESERCIZIO);
    // A company whose DatiDitta has no row is skipped without a message.
    if (!lRiga)
        return;
    if (cNome.trimmed().isEmpty()) {
        NonAggiunta(QStringLiteral("L'azienda con codice '") + cCodice + QStringLiteral("' non ha la ragione sociale"));
        return;
    }
    // The key is SoloAlfanumerici of the name, cut to nLunghezzaChiave characters (50).
    righe.append({cCodice, cNome, SoloAlfanumerici(cNome, true).left(nLunghezzaChiave)});
}

// The companies of DIT/, in name order.
QList<RigaCatalogo> ScansioneAziende(bool lAttesa)
{
    QList<RigaCatalogo> righe;
    const QString cDit = Percorso(pDit);
    // Without a DIT path nothing is scanned, and ScriviCatalogo then empties the catalogue.
    if (cDit.isEmpty())
        return righe;
    const QDir dit(RisolviPercorso(cDit));
    // Hidden entries are listed too. The entries come sorted by name without regard to case, and
    // that becomes the catalogue order.
    const QFileInfoList voci = dit.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                                 QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& voce : voci) {
        // Keeps the interface responsive between folders.
        LasciaPassareEventi();
        const QString cCodice = voce.fileName();
        // A folder set aside by a restore ends in ".BAK"; a plain file is no company.
        if (cCodice.startsWith(u'.') || cCodice.toUpper().endsWith(QStringLiteral(".BAK")) || !voce.isDir())
            continue;
        const QString cCartella = cDit + cCodice + u'/';
        // A folder without a general database is no company: nothing is created in it.
        if (DirSicura(cCartella + QStringLiteral("DatiGenerali.MDB"), faNormale).isEmpty())
            continue;
        if (lAttesa)
            AttesaCorrente().Msg(QStringLiteral("Attendere prego, aggiunta azienda ") + cCodice + QStringLiteral(" in corso..."),
                                 false, 2);
        // Checked only after the general database is found, so only real company folders are
        // reported. Example: a 17-character folder name is reported and skipped.
        if (cCodice.size() > nLunghezzaCodice) {
            NonAggiunta(QStringLiteral("Il codice dell'azienda '") + cCodice + QStringLiteral("' supera i %1 caratteri")
                                                                              .arg(nLunghezzaCodice));
            continue;
        }

        // The files just checked are opened with the handles of their check, their schema read once.
        ConsegnaCostruiti consegna;
        bool lAperto = false;
        try {
            lAperto = StrutturaDatiGenerali(cCodice, QStringLiteral("DatiGenerali"), false) &&
                      ApriDatabase(pDit, QStringLiteral("DatiGenerali"), DB_DATI_GENERALI, cCartella);
        } catch (const std::exception&) {
            lAperto = false;
        }
        if (!lAperto) {
            ErroreAzienda(cCodice);
            ChiudiSeAperto(DB_DATI_GENERALI);
            continue;
        }

        QString cEsercizio;
        try {
            GuardiaRecordset guardia(RS_ESERCIZI);
            // Descending order puts the highest year code first, so the first row read is the
            // latest year.
            if (ApriRecordset(DB_DATI_GENERALI, QStringLiteral("SELECT * FROM ElencoEsercizi ORDER BY Codice DESC"),
                              adOpenStatic, adLockBatchOptimistic, RS_ESERCIZI)) {
                Recordset& rs = colRecordset(RS_ESERCIZI);
                if (rs.RecordCount() > 0) {
                    rs.MoveFirst();
                    cEsercizio = rs.Campo("Codice").toString();
                }
            }
        } catch (const std::exception&) {
            ErroreAzienda(cCodice);
            ChiudiSeAperto(DB_DATI_GENERALI);
            continue;
        }
        // A company with no year listed is skipped without a message.
        if (!cEsercizio.isEmpty())
            LeggiEsercizio(cCodice, cCartella, cEsercizio, righe);
        // Closed for each folder, so the next folder opens DB_DATI_GENERALI on its own file.
        ChiudiSeAperto(DB_DATI_GENERALI);
    }
    return righe;
}

// Replaces the catalogue with righe, all or nothing.
void ScriviCatalogo(const QList<RigaCatalogo>& righe)
{
    try {
        // The guard's destructor rolls back the DELETE and any rows added if anything below
        // throws.
        Transazione t(DB_STUDIO);
        EseguiSQL(DB_STUDIO, QStringLiteral("DELETE FROM ElencoAziende"));
        {
            GuardiaRecordset guardia(RS_AZIENDE);
            // A dynamic recordset with optimistic locking, so rows can be added through it.
            if (!ApriRecordset(DB_STUDIO, QStringLiteral("SELECT * FROM ElencoAziende"), adOpenDynamic, adLockOptimistic,
                               RS_AZIENDE))
                throw ErroreDatabase(edElementoMancante, QStringLiteral("Tabella ElencoAziende non disponibile"));
            for (const RigaCatalogo& r : righe) {
                AggiungiRecord(RS_AZIENDE);
                Recordset& rs = colRecordset(RS_AZIENDE);
                rs.ImpostaCampo("Codice", r.cCodice);
                rs.ImpostaCampo("Descrizione", r.cDescrizione);
                rs.ImpostaCampo("Chiave", r.cChiave);
                AggiornaRecord(RS_AZIENDE);
            }
        }
        // Only here do the deletion and the new rows become permanent.
        t.Conferma();
    } catch (const std::exception& e) {
        // By the time this handler runs, the guard has been destroyed and has rolled back, so the
        // message that the old catalogue is unchanged holds.
        MostraMessaggio(QStringLiteral("Errore nella creazione del catalogo delle aziende (") + TestoEccezione(e) +
                            QStringLiteral("); il catalogo precedente non è stato modificato!"),
                        msErrore, QString());
    }
}

} // namespace

void RicreaCatalogoAziende(bool lAttesa)
{
    // The scan uses the company connections: a company loaded before is closed, not cleared.
    if (DatabaseAperto(DB_DATI_GENERALI) || DatabaseAperto(DB_ESERCIZIO))
        ChiudiDittaInLinea(false);

    // Brings the studio database structure up to date before it is opened.
    StrutturaDatiStudio();
    bool lStudio = false;
    try {
        lStudio = ApriArchiviComuni();
    } catch (const std::exception&) {
        lStudio = false;
    }
    if (!lStudio) {
        MostraMessaggio(QStringLiteral("Errore nell'apertura dell'archivio delle aziende; il catalogo non è stato ricreato!"),
                        msErrore, QString());
        // Closes whatever part of the shared archives did open.
        ChiudiArchiviComuni();
        return;
    }
    FinestraAttesa& attesa = AttesaCorrente();
    if (lAttesa) {
        attesa.Msg(QStringLiteral("Attendere prego, creazione elenchi in corso..."), false, 2);
        attesa.Mostra();
    }
    // With lAttesa the window first shows a general message; the scan then replaces it with one
    // per company.
    ScriviCatalogo(ScansioneAziende(lAttesa));
    if (lAttesa)
        attesa.Chiudi();
    // The shared connections are closed on the success path as well.
    ChiudiArchiviComuni();
}

} // namespace qv
