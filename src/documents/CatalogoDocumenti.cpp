/*
 * Keeps a catalogue table of RTF documents in step with the .rtf files of a folder, both for the
 * standard documents and for the year's processed ones. A CatalogoDocumento names the connection
 * and the folder. Each save opens a Transazione on that connection, changes the row and does the
 * file step inside it, and undoes the file step if anything fails before the commit. A new row's
 * file is written under a pending ".nuovo" name and renamed only after the commit.
 * CompletaFileInSospeso runs whenever a catalogue is obtained, and it finishes or discards the
 * pending files that a cut-short save left behind.
 */
#include "documents/CatalogoDocumenti.h"

#include "core/kxCartellaDati.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxNomiDatabase.h"
#include "core/kxRichText.h"
#include "core/kxRighe.h"
#include "core/kxTransazione.h"
#include "notes/MacroRtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace qv {

namespace {

const QString RTF = QStringLiteral(".rtf");
const QString CRLF = QStringLiteral("\r\n");

// The highest value of the Integer column NumeroOrdine.
constexpr int NUMERO_MASSIMO = 32767;

// Adds a trailing '/' only when it is missing, so joining a folder and a name never doubles the
// slash.
QString Cartella(const QString& c)
{
    return c.endsWith(u'/') ? c : c + u'/';
}

// The comparison is case-sensitive and is made on the reduced file name.
bool NomeRiservato(const QString& cNome)
{
    return cNome == QStringLiteral("TEMPORANEO") || cNome == QStringLiteral("ELABORATO");
}

// A new row's file is written under this name inside the row's transaction and takes its own
// name once the row is committed.
const QString IN_SOSPESO = QStringLiteral(".nuovo");

// Lists names such as "Bilancio.rtf.nuovo", hidden files included.
QStringList FileInSospeso(const QString& cCartella)
{
    return QDir(cCartella).entryList({QStringLiteral("*") + RTF + IN_SOSPESO}, QDir::Files | QDir::Hidden);
}

} // namespace

void CompletaFileInSospeso(const CatalogoDocumento& cat)
{
    // Returns at once when nothing is waiting or the connection is not open, so an ordinary
    // opening costs only a directory listing.
    if (FileInSospeso(cat.cCartella).isEmpty() || !DatabaseAperto(cat.cConnessione))
        return;
    try {
        // Under the catalogue's write lock no other save is between its file and its commit.
        Transazione t(cat.cConnessione);
        // Titles are reduced to file names and upper-cased, so a pending file matches its row
        // whatever the case of its letters.
        QSet<QString> nomi;
        for (const QVariantList& r : LeggiRighe(cat.cConnessione, QStringLiteral("SELECT NomeFile FROM CatalogoDocumenti")))
            nomi.insert(NomeFileDocumento(r.value(0).toString()).toUpper());
        for (const QString& f : FileInSospeso(cat.cCartella)) {
            const QString cFile = Cartella(cat.cCartella) + f;
            // Strips both suffixes: "Bilancio.rtf.nuovo" has 18 characters, and taking away 4 and
            // then 6 leaves "Bilancio".
            const QString n = f.left(f.size() - RTF.size() - IN_SOSPESO.size());
            // A pending file becomes the real one only when its row was committed and no file of
            // that name exists. Otherwise it comes from a save that was rolled back, or it would
            // overwrite a kept file, so it is removed.
            if (nomi.contains(n.toUpper()) && TrovaFileDocumento(cat.cCartella, n).isEmpty())
                QFile::rename(cFile, Cartella(cat.cCartella) + n + RTF);
            else
                QFile::remove(cFile);
        }
        t.Conferma();
    } catch (const std::exception&) {
        // Tried again at the next opening of the catalogue.
    }
}

CatalogoDocumento CatalogoStandard()
{
    CatalogoDocumento cat{DB_DOCUMENTI, Cartella(Percorso(pDoc)), QStringLiteral("Confermi l'eliminazione del documento standard")};
    CompletaFileInSospeso(cat);
    return cat;
}

CatalogoDocumento CatalogoElaborati()
{
    const QString c = Cartella(Percorso(pDocumentiEsercizio));
    // The year's folder is created before use.
    QDir().mkpath(c);
    CatalogoDocumento cat{DB_ESERCIZIO, c, QStringLiteral("Confermi l'eliminazione del documento")};
    CompletaFileInSospeso(cat);
    return cat;
}

QString NomeFileDocumento(const QString& cTitolo)
{
    return SoloAlfanumerici(cTitolo, true);
}

QString TrovaFileDocumento(const QString& cCartella, const QString& cNome)
{
    if (cNome.isEmpty())
        return QString();
    // Only the name that DirSicura returns is joined back to the folder; an empty result means
    // there is no such file.
    const QString c = DirSicura(Cartella(cCartella) + cNome + RTF);
    return c.isEmpty() ? QString() : Cartella(cCartella) + c;
}

QString PercorsoDocumento(const QString& cCartella, const QString& cNome)
{
    const QString c = TrovaFileDocumento(cCartella, cNome);
    // When no file exists the canonical path is returned: folder "/d/" and name "Lettera" give
    // "/d/Lettera.rtf".
    return c.isEmpty() ? Cartella(cCartella) + cNome + RTF : c;
}

QString VerificaTitoloDocumento(const QString& cCartella, const QString& cTitolo, const QString& cNomeCaricato)
{
    const QString n = NomeFileDocumento(cTitolo);
    // A title that keeps the row's current file name is not reported as a clash with its own file.
    if (n != cNomeCaricato && !TrovaFileDocumento(cCartella, n).isEmpty())
        return QStringLiteral("File già esistente. Specificare un altro nome file.");
    if (n.size() < 2)
        return QStringLiteral("Nome file non consentito! Lunghezza minima 2 caratteri.");
    if (NomeRiservato(n))
        return QStringLiteral("Nome file non consentito!");
    return QString();
}

QString VerificaTitoloNuovoDocumento(const QString& cCartella, const QString& cTitolo)
{
    const QString n = NomeFileDocumento(cTitolo);
    // Each rule overwrites c, so a name that both exists and is reserved reports the reserved-name
    // message.
    QString c;
    if (!TrovaFileDocumento(cCartella, n).isEmpty())
        c = QStringLiteral("Documento già esistente: specificare un altro nome da assegnare!");
    if (n.size() < 2)
        c = QStringLiteral("Nome file non consentito! Lunghezza minima 2 caratteri.");
    if (NomeRiservato(n))
        c = QStringLiteral("Nome file non consentito: specificare un altro nome da assegnare!");
    return c;
}

std::optional<long> RigaConNumero(const CatalogoDocumento& cat, int nNumero, long nEscluso)
{
    // nEscluso keeps the row being edited out of the check. Among several matches the lowest ID is
    // returned.
    const auto r = LeggiRighe(cat.cConnessione,
                              QStringLiteral("SELECT ID FROM CatalogoDocumenti WHERE NumeroOrdine = ? AND ID <> ? ORDER BY ID LIMIT 1"),
                              {nNumero, qlonglong(nEscluso)});
    if (r.isEmpty())
        return std::nullopt;
    return long(r.first().value(0).toLongLong());
}

int ProssimoNumeroOrdine(const CatalogoDocumento& cat)
{
    const auto r = LeggiRighe(cat.cConnessione, QStringLiteral("SELECT max(NumeroOrdine) FROM CatalogoDocumenti"));
    // max() over an empty table yields one NULL row, hence the null test. An empty catalogue
    // starts at 1, and one whose top number is 12 gives 13.
    const int n = r.isEmpty() || r.first().value(0).isNull() ? 1 : r.first().value(0).toInt() + 1;
    // Once 32767 is in use, the next value 32768 would not fit the column, so the user is asked to
    // renumber.
    if (n > NUMERO_MASSIMO)
        throw ErroreDocumento(QStringLiteral("Numero d'ordine massimo raggiunto (%1): rinumerare i documenti.").arg(NUMERO_MASSIMO));
    return n;
}

DocumentoCatalogo LeggiDocumento(const CatalogoDocumento& cat, long nID)
{
    const auto r = LeggiPrimaRiga(cat.cConnessione,
                                  QStringLiteral("SELECT ID, NumeroOrdine, NomeFile, Note FROM CatalogoDocumenti WHERE ID = ?"),
                                  {qlonglong(nID)});
    if (!r)
        throw ErroreDocumento(QStringLiteral("Il documento non è più in archivio."));
    DocumentoCatalogo d;
    d.nID = nID;
    d.nNumeroOrdine = (*r)[QStringLiteral("NumeroOrdine")].toInt();
    // The title is stored in the NomeFile column; the file name itself is derived from it with
    // NomeFileDocumento.
    d.cTitolo = r->Testo(QStringLiteral("NomeFile"));
    d.cNote = r->Testo(QStringLiteral("Note"));
    return d;
}

void SalvaDocumento(const CatalogoDocumento& cat, DocumentoCatalogo& d, const QString& cNomeCaricato,
                    const QByteArray* pNuovoFile)
{
    const QString n = NomeFileDocumento(d.cTitolo);
    // What the file step did, to undo it when the row cannot be committed.
    QString cRinominatoDa, cRinominatoA, cCreato, cFileNuovo;
    // Runs only on failure. It moves a renamed file back and deletes a pending file that was
    // written; each path stays empty when its step did not happen.
    const auto annullaFile = [&] {
        if (!cRinominatoA.isEmpty())
            QFile::rename(cRinominatoA, cRinominatoDa);
        if (!cCreato.isEmpty())
            QFile::remove(cCreato);
    };
    // An ID of 0 marks a new row: INSERT creates it, and its ID is read from the connection
    // afterwards.
    const bool lNuovo = d.nID == 0;
    long nID = d.nID;
    try {
        Transazione t(cat.cConnessione);
        Connessione& c = colDatabase(cat.cConnessione);
        if (lNuovo) {
            c.Esegui(QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile, Note) VALUES (?, ?, ?)"),
                     {d.nNumeroOrdine, d.cTitolo, d.cNote});
            nID = long(c.UltimaRigaInserita());
        } else if (c.Esegui(QStringLiteral("UPDATE CatalogoDocumenti SET NumeroOrdine = ?, NomeFile = ?, Note = ? WHERE ID = ?"),
                            {d.nNumeroOrdine, d.cTitolo, d.cNote, qlonglong(d.nID)}) == 0) {
            // An UPDATE that touches no rows means the ID is gone, and the rollback leaves
            // everything as it was.
            throw ErroreDocumento(QStringLiteral("Il documento non è più in archivio."));
        }
        // File step: a retitled row takes its file along; a row whose file is missing is
        // stored all the same.
        if (!lNuovo && n != cNomeCaricato && TrovaFileDocumento(cat.cCartella, n).isEmpty()) {
            // Reached only when the new name is free. If that name is already taken, the old file
            // keeps its name and the row is still saved.
            const QString cVecchio = TrovaFileDocumento(cat.cCartella, cNomeCaricato);
            if (!cVecchio.isEmpty()) {
                const QString cNuovo = Cartella(cat.cCartella) + n + RTF;
                // The rename happens before the commit, so annullaFile can move the file back if
                // the commit throws.
                if (!QFile::rename(cVecchio, cNuovo))
                    throw ErroreDocumento(QStringLiteral("Impossibile rinominare il file ") + cVecchio);
                cRinominatoDa = cVecchio;
                cRinominatoA = cNuovo;
            }
        }
        // A new row gets a file only when content was passed and no file of that name exists; an
        // existing file is kept and adopted by the row.
        if (lNuovo && pNuovoFile && TrovaFileDocumento(cat.cCartella, n).isEmpty()) {
            QDir().mkpath(cat.cCartella);
            cFileNuovo = Cartella(cat.cCartella) + n + RTF;
            // Written as "name.rtf.nuovo". If the process stops before the commit,
            // CompletaFileInSospeso finds no row for it and deletes it.
            const QString cFile = cFileNuovo + IN_SOSPESO;
            QSaveFile f(cFile);
            if (!f.open(QIODevice::WriteOnly) || f.write(*pNuovoFile) != pNuovoFile->size() || !f.commit())
                throw ErroreDocumento(QStringLiteral("Impossibile scrivere il file ") + cFileNuovo);
            cCreato = cFile;
        }
        PassoOperazione(QStringLiteral("SalvaDocumento.File"));
        t.Conferma();
    } catch (const ErroreDocumento&) {
        // Already a document error: the file step is undone and the message is kept as it is.
        annullaFile();
        throw;
    } catch (const std::exception& e) {
        annullaFile();
        // Any other failure, such as a database error, is wrapped in a message saying the document
        // was not saved.
        throw ErroreDocumento(QStringLiteral("Il documento non è stato salvato: ") + TestoEccezione(e));
    }
    // The new ID is handed back only after the commit, so on failure d keeps nID 0 and can be
    // saved again as new.
    d.nID = nID;
    if (!cFileNuovo.isEmpty()) {
        // After the commit the pending file takes its real name. A failed rename counts as done
        // when the target already exists.
        PassoOperazione(QStringLiteral("SalvaDocumento.Confermato"));
        // Renamed here, or at the next opening of the catalogue when this is cut short.
        if (!QFile::rename(cCreato, cFileNuovo) && !QFileInfo::exists(cFileNuovo))
            throw ErroreDocumento(QStringLiteral("Il documento è stato salvato, ma il suo file non ha preso il nome ") + cFileNuovo);
    }
}

QString EliminaDocumento(const CatalogoDocumento& cat, long nID)
{
    // Read first, so a missing row throws before anything changes and the title is known for the
    // file step.
    const DocumentoCatalogo d = LeggiDocumento(cat, nID);
    try {
        Transazione t(cat.cConnessione);
        colDatabase(cat.cConnessione).Esegui(QStringLiteral("DELETE FROM CatalogoDocumenti WHERE ID = ?"), {qlonglong(nID)});
        t.Conferma();
    } catch (const std::exception& e) {
        throw ErroreDocumento(QStringLiteral("Il documento non è stato eliminato: ") + TestoEccezione(e));
    }
    // The row is gone: a file left behind is only an orphan.
    const QString cFile = TrovaFileDocumento(cat.cCartella, NomeFileDocumento(d.cTitolo));
    // A missing file is not an error. Only a file that exists but cannot be removed is reported,
    // and by then the row is already gone.
    if (!cFile.isEmpty() && !QFile::remove(cFile))
        return QStringLiteral("Il documento è stato eliminato dall'elenco ma non è stato possibile cancellare il file ") + cFile;
    return QString();
}

QByteArray ScheletroDocumento()
{
    // Converted with toLatin1, so any character outside Latin-1 in these texts becomes '?'.
    return (RtfInizioDocumento(QString(), false) + cMarcatoreInizioDocumento
            + QStringLiteral("\\par \\par Inserire qui il testo del documento. Attenzione: NON eliminare la macro precedente. \\par \\par")
            + CRLF + u'}' + CRLF)
        .toLatin1();
}

QByteArray FoglioProvaMacro()
{
    QString c = RtfInizioDocumento(QString(), true);
    // Rows with no internal code, and the code "CEE_" itself, are left out. Each remaining row
    // gives its title and a reference "[@" + internal code + macro code + "]".
    const auto righe = LeggiRigheCampi(
        DB_ESERCIZIO,
        QStringLiteral("SELECT Titolo, CodiceInterno, CodiceMacro FROM Macro "
                       "WHERE ifnull(CodiceInterno, '') <> '' AND CodiceInterno <> 'CEE_' ORDER BY ID"));
    for (const RigaCampi& r : righe)
        c += RtfTesto(r.Testo(QStringLiteral("Titolo"))) + QStringLiteral(": \\par [@") + r.Testo(QStringLiteral("CodiceInterno"))
             + r.Testo(QStringLiteral("CodiceMacro")) + QStringLiteral("] \\par \\par") + CRLF;
    c += QStringLiteral("Valore della produzione: \\par [@CEE_/1EC.A] \\par \\par") + CRLF;
    c += QStringLiteral("[@CEE_/2EC.A] \\par \\par") + CRLF;
    c += QStringLiteral("[@CEE_/3EC.A] \\par \\par") + CRLF;
    c += RtfFineDocumento();
    return c.toLatin1();
}

int InstallaDocumentiStandard()
{
    const CatalogoDocumento cat = CatalogoStandard();
    const auto r = LeggiRighe(cat.cConnessione, QStringLiteral("SELECT count(*) FROM CatalogoDocumenti"));
    // Installs only into an empty catalogue: if any row is present nothing is done and 0 is
    // returned.
    if (!r.isEmpty() && r.first().value(0).toInt() > 0)
        return 0;
    const QString cOrigine = Percorso(pProgrammaFile) + QStringLiteral("DocumentiStandard/");
    QFile elenco(cOrigine + QStringLiteral("Elenco.txt"));
    if (!elenco.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    int n = 0;
    // Each line holds order number|title|notes, so "3|Lettera|note" gives number 3. Lines starting
    // with '#' or with fewer than three fields are skipped.
    for (const QString& cRiga : QString::fromUtf8(elenco.readAll()).split(u'\n')) {
        const QStringList a = cRiga.split(u'|');
        if (cRiga.startsWith(u'#') || a.size() < 3)
            continue;
        DocumentoCatalogo d;
        d.nNumeroOrdine = a[0].toInt();
        d.cTitolo = a[1];
        d.cNote = a[2].trimmed();
        const QString cFile = TrovaFileDocumento(cOrigine, NomeFileDocumento(d.cTitolo));
        QFile f(cFile);
        // A listed title whose file is missing from the source folder is skipped and gets no row.
        if (cFile.isEmpty() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray b = f.readAll();
        try {
            // An empty loaded name together with nID 0 makes a new row. The source bytes are
            // written only when the documents folder has no file of that name.
            SalvaDocumento(cat, d, QString(), &b);
            ++n;
        } catch (const ErroreDocumento&) {
            // The others are installed all the same.
        }
    }
    return n;
}

QString LeggiFileRtf(const QString& cFile)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreDocumento(QStringLiteral("Impossibile leggere il file ") + cFile + QStringLiteral(" (") + f.errorString() + u')');
    // fromLatin1 maps each byte to one character, so the toLatin1 in ScriviFileRtf gives the same
    // bytes back.
    return QString::fromLatin1(f.readAll());
}

void ScriviFileRtf(const QString& cFile, const QString& cTesto)
{
    QSaveFile f(cFile);
    const QByteArray b = cTesto.toLatin1();
    // QSaveFile writes to a temporary file, and commit replaces the target only after every byte
    // was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size() || !f.commit())
        throw ErroreDocumento(QStringLiteral("Errore nella scrittura del file ") + cFile + QStringLiteral(" (") + f.errorString() + u')');
}

QString CreaDocumentoElaborato(const QString& cTitolo, const QString& cNote, const QString& cTitoloBase)
{
    const CatalogoDocumento cat = CatalogoElaborati();
    // With no base title the document is an empty RTF group.
    QString cTesto = QStringLiteral("{\\rtf\\ansi") + CRLF + u'}';
    if (!cTitoloBase.isEmpty()) {
        const QString cBase = TrovaFileDocumento(Percorso(pDoc), NomeFileDocumento(cTitoloBase));
        if (cBase.isEmpty())
            throw ErroreDocumento(QStringLiteral("Il file del documento standard \"") + cTitoloBase + QStringLiteral("\" non esiste!"));
        cTesto = LeggiFileRtf(cBase);
        try {
            // Any macro error becomes an ErroreDocumento with its own prefix.
            cTesto = EspandiMacroRtf(cTesto);
        } catch (const std::exception& e) {
            throw ErroreDocumento(QStringLiteral("Errore nella sostituzione delle macro: ") + TestoEccezione(e));
        }
    }
    const QString cFile = Cartella(cat.cCartella) + NomeFileDocumento(cTitolo) + RTF;
    // Checked here because SalvaDocumento would keep an existing file and store the row without
    // writing the expanded text.
    if (!TrovaFileDocumento(cat.cCartella, NomeFileDocumento(cTitolo)).isEmpty())
        throw ErroreDocumento(QStringLiteral("Documento già esistente: specificare un altro nome da assegnare!"));
    DocumentoCatalogo d;
    // Numbered after the current maximum; ProssimoNumeroOrdine throws once 32767 is reached.
    d.nNumeroOrdine = ProssimoNumeroOrdine(cat);
    d.cTitolo = cTitolo;
    d.cNote = cNote;
    const QByteArray b = cTesto.toLatin1();
    SalvaDocumento(cat, d, QString(), &b);
    return cTesto;
}

} // namespace qv
