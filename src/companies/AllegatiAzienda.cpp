/*
 * Keeps the company's documents, each as a row of DatiDittaDocumenti in the year database plus a
 * file named name and extension in the folder the caller passes. Adding and renaming check the
 * name, refuse an existing destination file, change the row inside a Transazione and touch the
 * file last, so a failed file step throws before Conferma and the row goes back. Deleting removes
 * the row first and the file only when AltriEserciziConDocumento finds no other year database in
 * the company folder listing the same name and extension.
 */
#include "companies/AllegatiAzienda.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/kxTransazione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace qv {

namespace {

const QString ESERCIZIO = DB_ESERCIZIO;

[[noreturn]] void Errore(const QString& c) { throw std::runtime_error(c.toStdString()); }

// Appends the slash only when missing, so "docs" and "docs/" both give one separator before the
// file name.
QString Cartella(const QString& c) { return c.endsWith(u'/') ? c : c + u'/'; }

} // namespace

// Rows come in NomeFile order; a recordset that cannot be opened gives an empty list, not an
// error.
QList<Documento> LeggiDocumenti()
{
    QList<Documento> a;
    const QString rs = QStringLiteral("rsAllegati");
    GuardiaRecordset guardia(rs);
    if (!ApriRecordset(ESERCIZIO, QStringLiteral("SELECT * FROM DatiDittaDocumenti ORDER BY NomeFile"), adOpenStatic,
                       adLockBatchOptimistic, rs))
        return a;
    for (Recordset& r = colRecordset(rs); !r.Eof(); r.MoveNext()) {
        Documento d;
        d.nId = long(r.Campo(u"ID").toLongLong());
        d.cNomeFile = r.Campo(u"NomeFile").toString();
        d.cEstensione = r.Campo(u"EstensioneFile").toString();
        d.cNote = r.Campo(u"Note").toString();
        a.append(d);
    }
    return a;
}

QString EstensioneFile(const QString& cPercorso)
{
    // Examples: "a/report.tar.gz" gives ".gz" and NomeSenzaEstensione "report.tar"; "notes" gives
    // no extension; "file." gives ".".
    const QString cNome = QFileInfo(cPercorso).fileName();
    const qsizetype n = cNome.lastIndexOf(u'.');
    // A name that only starts with a dot (a hidden file) has no extension.
    return n <= 0 ? QString() : cNome.mid(n);
}

QString NomeSenzaEstensione(const QString& cPercorso)
{
    const QString cNome = QFileInfo(cPercorso).fileName();
    return cNome.left(cNome.size() - EstensioneFile(cPercorso).size());
}

bool CarattereVietato(QChar c)
{
    static const QString cVietati = QStringLiteral("\"*/:<>?\\|");
    // Besides the listed characters, every control character below code 32, tab and newline
    // included, is refused.
    return cVietati.contains(c) || c.unicode() < 32;
}

QString VerificaNomeDocumento(const QString& cNome)
{
    for (QChar c : cNome)
        if (CarattereVietato(c))
            return QStringLiteral("Il nome del file non può contenere i caratteri \\ / : * ? \" < > |");
    // Only "." and ".." are refused after trimming; an empty name passes this check.
    const QString t = cNome.trimmed();
    if (t == u"." || t == u"..")
        return QStringLiteral("Nome del file non valido.");
    return QString();
}

bool FileArchiviato(const QString& cCartella, const QString& cNome, const QString& cEstensione)
{
    return QFileInfo::exists(Cartella(cCartella) + cNome + cEstensione);
}

long AggiungiDocumento(const QString& cCartella, const QString& cOrigine, const QString& cNome,
                       const QString& cEstensione, const QString& cNote, const QDateTime& dAdesso)
{
    if (const QString c = VerificaNomeDocumento(cNome); !c.isEmpty())
        Errore(c);
    // With the limit of 6, ".xlsx" (5 characters) passes and ".backup" (7) is refused before
    // anything is written.
    if (cEstensione.size() > LUNGHEZZA_ESTENSIONE)
        Errore(QStringLiteral("Estensione del file troppo lunga: %1").arg(cEstensione));
    const QString cDestinazione = Cartella(cCartella) + cNome + cEstensione;
    // Checked before the transaction opens, so an existing archived file is never replaced.
    if (QFileInfo::exists(cDestinazione))
        Errore(MSG_FILE_ESISTENTE);
    long nId = 0;
    bool lCopiato = false;
    Transazione t(ESERCIZIO);
    try {
        Connessione& c = colDatabase(ESERCIZIO);
        c.Esegui(QStringLiteral("INSERT INTO DatiDittaDocumenti (NomeFile, EstensioneFile, DataSistema, Note) VALUES (?, ?, ?, ?)"),
                 {cNome, cEstensione, dAdesso, cNote});
        // The Id is read right after the INSERT on the same connection, before the file work that
        // can throw.
        nId = long(c.UltimaRigaInserita());
        // The folder may have gone with the last document.
        if (!QDir().mkpath(cCartella))
            Errore(QStringLiteral("Impossibile creare la cartella %1").arg(cCartella));
        if (!QFile::copy(cOrigine, cDestinazione))
            Errore(QStringLiteral("Impossibile copiare il file %1").arg(cOrigine));
        // Set only after a successful copy, so the handler removes only a file this call wrote.
        lCopiato = true;
        t.Conferma();
    } catch (...) {
        // The record goes back with the guard; the copy is taken away here.
        if (lCopiato)
            QFile::remove(cDestinazione);
        throw;
    }
    return nId;
}

void ModificaDocumento(const QString& cCartella, long nId, const QString& cVecchioNome, const QString& cNuovoNome,
                       const QString& cEstensione, const QString& cNote)
{
    if (const QString c = VerificaNomeDocumento(cNuovoNome); !c.isEmpty())
        Errore(c);
    const QString cVecchio = Cartella(cCartella) + cVecchioNome + cEstensione;
    const QString cNuovo = Cartella(cCartella) + cNuovoNome + cEstensione;
    // When only the note changes the two paths are equal, so no existence check or rename happens
    // and just the row is updated.
    const bool lRinomina = cVecchio != cNuovo;
    if (lRinomina && QFileInfo::exists(cNuovo))
        Errore(MSG_FILE_ESISTENTE);
    Transazione t(ESERCIZIO);
    EseguiSQL(ESERCIZIO, QStringLiteral("UPDATE DatiDittaDocumenti SET NomeFile = ?, Note = ? WHERE ID = ?"),
              {cNuovoNome, cNote, qlonglong(nId)});
    // The rename follows the UPDATE and precedes Conferma, so a failed rename throws and the row
    // change is undone.
    if (lRinomina && !QFile::rename(cVecchio, cNuovo))
        Errore(QStringLiteral("Impossibile rinominare il file %1").arg(cVecchio));
    t.Conferma();
}

void EliminaDocumento(const QString& cCartella, long nId, const QString& cNome, const QString& cEstensione)
{
    // An Id of 0 or less skips the database. The row is deleted and committed before the file
    // step, so a database error throws with the file untouched.
    if (nId > 0) {
        Transazione t(ESERCIZIO);
        EseguiSQL(ESERCIZIO, QStringLiteral("DELETE FROM DatiDittaDocumenti WHERE ID = ?"), {qlonglong(nId)});
        t.Conferma();
    }
    // An empty or refused name leaves the folder alone; the row, if any, is already gone.
    if (cNome.isEmpty() || !VerificaNomeDocumento(cNome).isEmpty())
        return;
    if (!AltriEserciziConDocumento(cNome, cEstensione).isEmpty())
        return;
    QFile::remove(Cartella(cCartella) + cNome + cEstensione);
    QDir().rmdir(cCartella);   // only when it is now empty
}

// Scans the company folder for esercizio*.mdb files, case ignored, skipping the one open on
// dbEsercizio by canonical path, and asks each other one, on a temporary connection, for a row
// with this exact name and extension.
QStringList AltriEserciziConDocumento(const QString& cNome, const QString& cEstensione)
{
    QStringList anni;
    const QString cCartellaDitta = Percorso(pDitta);
    if (cCartellaDitta.isEmpty())
        return anni;
    const QString cInLinea =
        DatabaseAperto(ESERCIZIO) ? QFileInfo(FileDatabase(ESERCIZIO)).canonicalFilePath() : QString();
    QDir dir(cCartellaDitta);
    const QString cConnessione = QStringLiteral("tmpAllegatiEsercizio");
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files)) {
        if (!fi.fileName().startsWith(QStringLiteral("esercizio"), Qt::CaseInsensitive)
            || fi.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) != 0)
            continue;
        if (fi.canonicalFilePath() == cInLinea)
            continue;
        // "esercizio" has nine letters, so "Esercizio2023.mdb" gives the year "2023".
        const QString cAnno = fi.completeBaseName().mid(9);
        bool lElenca = true;   // a year that cannot be read keeps the file
        try {
            if (ApriDatabase(-1, fi.completeBaseName(), cConnessione, Cartella(cCartellaDitta))) {
                const QString rs = QStringLiteral("rsAllegatiAltroEsercizio");
                GuardiaRecordset guardia(rs);
                // COLLATE BINARY makes the match case-sensitive; ifnull lets an empty cEstensione
                // match a NULL column.
                if (ApriRecordsetParametri(cConnessione,
                                           QStringLiteral("SELECT ID FROM DatiDittaDocumenti WHERE NomeFile = ? COLLATE BINARY "
                                                          "AND ifnull(EstensioneFile, '') = ? COLLATE BINARY"),
                                           adOpenStatic, adLockReadOnly, rs, false, {cNome, cEstensione}))
                    lElenca = colRecordset(rs).RecordCount() > 0;
            }
        } catch (const std::exception&) {
        }
        // Closed after every file so the same connection name serves the next year.
        if (DatabaseAperto(cConnessione))
            ChiudiDatabase(cConnessione);
        if (lElenca)
            anni.append(cAnno);
    }
    return anni;
}

bool EliminaFileOriginale(const QString& cOrigine)
{
    return QFile::remove(cOrigine);
}

} // namespace qv
