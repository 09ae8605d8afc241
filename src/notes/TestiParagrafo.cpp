/*
 * Reads and writes the paragraph and base texts as UTF-8 files that begin with a byte-order mark.
 * A text counts as empty by TestoVuoto, and writing an empty text removes its file instead of
 * writing one. Base texts are taken from the user's folder, from the program's NIProgramma folder
 * (copied afresh into a work folder first) or from the NI folder of the previous year. The Preleva
 * functions report the outcome to the user with a message, while read and write failures are
 * thrown as std::runtime_error. File names come from the tag catalogues of the year or of the
 * reference database.
 */
#include "notes/TestiParagrafo.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxGestioneStringheXML.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace qv {

namespace {

// These three bytes are the UTF-8 byte-order mark. They are written in front of every file and
// dropped on reading.
const QByteArray BOM("\xEF\xBB\xBF");

const QString NESSUN_TESTO = QStringLiteral("Nessun testo da importare!");
const QString ESEGUITO = QStringLiteral("Operazione eseguita con successo!");

[[noreturn]] void Errore(const QString& cMessaggio)
{
    throw std::runtime_error(cMessaggio.toStdString());
}

// Reads cCartella & cFile into cTesto and tells the user how it went.
bool Preleva(QString& cTesto, const QString& cCartella, const QString& cFile, const QString& cTitolo)
{
    // An empty folder path skips the read and gives the "no text" warning. A file that cannot be
    // opened is not caught here: the exception from LeggiFileUtf8 goes to the caller, and no
    // message is shown.
    const QString t = cCartella.isEmpty() ? QString() : LeggiFileUtf8(cCartella + cFile);
    if (TestoVuoto(t)) {
        MostraMessaggio(NESSUN_TESTO, msAttenzione, cTitolo);
        return false;
    }
    // cTesto is assigned only on success; after a false return it keeps its previous text.
    cTesto = t;
    MostraMessaggio(ESEGUITO, msInformazione, cTitolo);
    return true;
}

} // namespace

bool TestoVuoto(const QString& cTesto)
{
    // Only the first 250 characters are examined, so a text whose letters or digits all come after
    // that point still counts as empty.
    return SoloAlfanumerici(cTesto.left(250), true).isEmpty();
}

void ScriviFileUtf8(const QString& cNomeFile, const QString& cTesto)
{
    // An existing file is replaced under its own name, whatever the case of the one given.
    const QString cFile = RisolviPercorso(cNomeFile);
    // Saving an empty text deletes the file, and an absent file is not an error. Readers therefore
    // see a missing file and a blank text alike.
    if (TestoVuoto(cTesto)) {
        QFile f(cFile);
        if (f.exists() && !f.remove())
            Errore(QStringLiteral("Impossibile eliminare il file %1: %2").arg(QDir::toNativeSeparators(cFile), f.errorString()));
        return;
    }
    QString cErrore;
    // BOM + toUtf8 joins the two QByteArray values; SostituisciFile then replaces the whole file
    // with them.
    if (!SostituisciFile(cFile, BOM + cTesto.toUtf8(), &cErrore))
        Errore(QStringLiteral("Impossibile scrivere il file %1: %2").arg(QDir::toNativeSeparators(cFile), cErrore));
}

QString LeggiFileUtf8(const QString& cFile, bool lSenzaControllo)
{
    QString cPercorso = cFile;
    if (!lSenzaControllo) {
        // When DirSicura rejects the path, the result is the empty text without an error. Only
        // paths it accepts are resolved and opened.
        const QString cNome = DirSicura(cFile);
        if (cNome.isEmpty())
            return QString();
        cPercorso = RisolviPercorso(cFile);
    }
    QFile f(cPercorso);
    if (!f.open(QIODevice::ReadOnly))
        Errore(QStringLiteral("Impossibile leggere il file %1: %2").arg(QDir::toNativeSeparators(cPercorso), f.errorString()));
    QByteArray b = f.readAll();
    // readAll can return partial data without failing, so the error state is checked as well.
    if (f.error() != QFileDevice::NoError)
        Errore(QStringLiteral("Impossibile leggere il file %1: %2").arg(QDir::toNativeSeparators(cPercorso), f.errorString()));
    if (b.startsWith(BOM))
        b.remove(0, BOM.size());
    return QString::fromUtf8(b);
}

QString CartellaTestiBaseProgramma()
{
    const QString cProgramma = Percorso(pProgramma);
    return cProgramma.isEmpty() ? QString() : cProgramma + QStringLiteral("NIProgramma/");
}

bool EstraiTestiBaseProgramma(const QString& cCartella)
{
    const QString cOrigine = CartellaTestiBaseProgramma();
    if (cOrigine.isEmpty() || cCartella.isEmpty() || !QFileInfo(cOrigine).isDir())
        return false;
    // Existing files are removed first because QFile::copy does not overwrite. Failures of a
    // single copy are ignored, and the result is true once the source folder exists.
    QDir().mkpath(cCartella);
    const QDir d(cOrigine);
    for (const QString& cNome : d.entryList(QDir::Files)) {
        const QString cDestinazione = QDir(cCartella).filePath(cNome);
        QFile::remove(cDestinazione);
        QFile::copy(d.filePath(cNome), cDestinazione);
    }
    return true;
}

bool PrelevaTestoBaseUtente(QString& cTesto, const QString& cFile)
{
    return Preleva(cTesto, Percorso(pNIUtente), cFile, QStringLiteral("Prelievo Testi Base Utente"));
}

bool PrelevaTestoBaseProgramma(QString& cTesto, const QString& cFile)
{
    // The work folder is emptied and filled again at every take.
    QString cCartella = Percorso(pNIProgramma);
    if (!cCartella.isEmpty()) {
        // Removing the work folder first drops files that no longer exist in the program folder.
        QDir(cCartella).removeRecursively();
        EstraiTestiBaseProgramma(cCartella);
        LasciaPassareEventi();
    } else {
        // Without a work folder the text is read straight from the program's own folder.
        cCartella = CartellaTestiBaseProgramma();
    }
    return Preleva(cTesto, cCartella, cFile, QStringLiteral("Prelievo Testi Base Programma"));
}

namespace {

// The tag as the catalogue cTabella of cConnessione spells it, else the tag itself, and ".txt".
QString FileDelTag(const QString& cTag, const QString& cConnessione, const QString& cTabella)
{
    QString cNome = cTag;
    if (DatabaseAperto(cConnessione)) {
        const QString rs = QStringLiteral("rsNI");
        GuardiaRecordset guardia(rs);
        // The table name is pasted into the statement text; the tag itself goes in as a bound
        // parameter.
        if (ApriRecordsetParametri(cConnessione, QStringLiteral("SELECT TagTo FROM %1 WHERE TagTo = ?").arg(cTabella),
                                   adOpenStatic, adLockReadOnly, rs, false, {cTag})) {
            Recordset& r = colRecordset(rs);
            // A tag the catalogue does not hold keeps its own name.
            if (!r.Eof() && !r.Campo(u"TagTo").toString().isEmpty())
                cNome = r.Campo(u"TagTo").toString();
        }
    }
    return cNome + QStringLiteral(".txt");
}

bool SalvaPulito(int nCartella, const QString& cFile, QString& cTesto)
{
    // The text is cleaned in place, so the caller's cTesto holds what was saved. The return value
    // says whether anything is left in the file.
    PulisciTesto(cTesto);
    ScriviFileUtf8(Percorso(nCartella) + cFile, cTesto);
    return !TestoVuoto(cTesto);
}

} // namespace

QString FileParagrafo(const QString& cTag)
{
    return FileDelTag(cTag, DB_ESERCIZIO, QStringLiteral("TagNI"));
}

QString FileTestoBase(const QString& cTag)
{
    return FileDelTag(cTag, DB_TABELLE, QStringLiteral("_TagNI"));
}

bool SalvaParagrafo(const QString& cFile, QString& cTesto) { return SalvaPulito(pNIEsercizio, cFile, cTesto); }

bool SalvaTestoBase(const QString& cFile, QString& cTesto)
{
    // The user's folder may not be there before the first base text.
    QDir().mkpath(Percorso(pNIUtente));
    return SalvaPulito(pNIUtente, cFile, cTesto);
}

QString CartellaParagrafiAnnoPrecedente()
{
    const DittaInLineaRecord& ditta = DittaInLinea();
    const QString cConnessione = DB_DATI_GENERALI;
    if (!ditta.InLinea() || !ditta.dInizioEsercizio.isValid() || !DatabaseAperto(cConnessione))
        return QString();
    const QString rs = QStringLiteral("rsPrecedente2");
    GuardiaRecordset guardia(rs);
    // The previous year is the one whose end date is the day before the current year starts. The
    // date() call lets a stored date-time still match this ISO text.
    const QString cFine = ditta.dInizioEsercizio.addDays(-1).toString(Qt::ISODate);
    if (!ApriRecordsetParametri(cConnessione,
                                QStringLiteral("SELECT Codice FROM ElencoEsercizi WHERE date(FineEsercizio) = ? ORDER BY Codice"),
                                adOpenStatic, adLockReadOnly, rs, false, {cFine}))
        return QString();
    Recordset& r = colRecordset(rs);
    if (r.RecordCount() == 0)
        return QString();
    // The path joins the company folder, the company code, "/Documenti" followed by the year code,
    // then "/NI/".
    return Percorso(pDit) + ditta.cDittaCodice + QStringLiteral("/Documenti") + r.Campo(u"Codice").toString()
           + QStringLiteral("/NI/");
}

bool PrelevaTestoBaseAnnoPrecedente(QString& cTesto, const QString& cFile)
{
    const QString cTitolo = QStringLiteral("Prelievo Testi Base Anno Precedente");
    const QString cCartella = CartellaParagrafiAnnoPrecedente();
    if (cCartella.isEmpty()) {
        MostraMessaggio(QStringLiteral("L'esercizio precedente non è presente. NON è possibile importare il testo!"),
                        msErrore, cTitolo);
        return false;
    }
    return Preleva(cTesto, cCartella, cFile, cTitolo);
}

TestoBaseRiga TestoBaseDellaRiga(long nId)
{
    const QString rs = QStringLiteral("rsNI");
    GuardiaRecordset guardia(rs);
    // Unlike FileDelTag, this does not check that dbEsercizio is open: a failed open simply gives
    // the empty result.
    if (!ApriRecordsetParametri(DB_ESERCIZIO, QStringLiteral("SELECT TagTo FROM TagNI WHERE ID = ?"),
                                adOpenStatic, adLockReadOnly, rs, false, {qlonglong(nId)}))
        return {};
    Recordset& r = colRecordset(rs);
    if (r.Eof() || r.Campo(u"TagTo").toString().isEmpty())
        return {};
    const QString cNome = r.Campo(u"TagTo").toString() + QStringLiteral(".txt");
    // The pair holds the bare file name and its full path in the user's base-text folder.
    return {cNome, Percorso(pNIUtente) + cNome};
}

void ScriviTestoBaseUtente(const QString& cPercorso, const QString& cTesto)
{
    // The parent folder is created first, so the first base text of a new user folder can be
    // written.
    QDir().mkpath(QFileInfo(cPercorso).absolutePath());
    ScriviFileUtf8(cPercorso, cTesto);
}

} // namespace qv
