/*
 * Extracts chosen entries of the program's resource archives into a folder, through a dynamically
 * loaded archive library. EstraiVociArchivio opens the archive and walks its headers. It keeps
 * regular-file entries whose cleaned name starts with the prefix, compared in upper case. Each
 * data block is written at its stored offset. A file that cannot be written completely is deleted
 * and not counted. The two wrappers build the archive path from the program folder and pass a
 * fixed prefix.
 */
#include "core/kxArchivioProgramma.h"

#include "core/kxGestioneStringhe.h"
#include "platform/ArchivioCopie.h"
#include "platform/GestioneCartelle.h"
#include "platform/LibreriaArchivi.h"
#include "platform/kxFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

QString CartellaProgramma()
{
    // A closing "/" lets archive names be appended directly; an empty path stays empty so callers
    // can refuse it.
    QString c = Percorso(pProgramma);
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c;
}

} // namespace

int EstraiVociArchivio(const QString& cArchivio, const QString& cCartella, const QString& cPrefisso)
{
    const QString cFile = RisolviPercorso(cArchivio);
    if (!QFileInfo(cFile).isFile())
        return -1;
    // Without the library no archive can be read.
    const LibreriaArchivi& la = LibArchive();
    if (!la.Caricata())
        return -1;
    archive* a = la.read_new();
    la.read_support_format_all(a);
    la.read_support_filter_all(a);
    if (la.read_open_filename(a, QFile::encodeName(cFile).constData(), 64 * 1024) != ARCHIVE_OK) {
        la.read_free(a);
        return -1;
    }
    QString cDestinazione = cCartella;
    if (!cDestinazione.endsWith(u'/'))
        cDestinazione += u'/';
    CreaPercorso(cDestinazione);

    int nScritti = 0;
    archive_entry* voce = nullptr;
    int rc = ARCHIVE_OK;
    // A warning still leaves a usable header, so reading goes on; a fatal error ends the loop, and
    // files already written still count.
    while ((rc = la.read_next_header(a, &voce)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        const char* utf8 = la.entry_pathname_utf8(voce);
        const QString cNome = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(la.entry_pathname(voce));
        // An empty result from NomeVoceSicuro skips the entry.
        const QString cRelativo = NomeVoceSicuro(cNome);
        if (cRelativo.isEmpty() || !cRelativo.toUpper().startsWith(cPrefisso.toUpper()) ||
            la.entry_filetype(voce) != AE_IFREG)
            continue;
        const QString cUscita = cDestinazione + cRelativo;
        CreaPercorso(QFileInfo(cUscita).absolutePath());
        QFile f(RisolviPercorso(cUscita));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        bool lScritto = true;
        const void* blocco = nullptr;
        size_t nDimensione = 0;
        la_int64_t nPosizione = 0;
        int r = ARCHIVE_OK;
        while ((r = la.read_data_block(a, &blocco, &nDimensione, &nPosizione)) == ARCHIVE_OK) {
            // Seeking to each block's offset keeps gaps between blocks, for example blocks at 0
            // and 65536.
            if (!f.seek(nPosizione) || f.write(static_cast<const char*>(blocco), qint64(nDimensione)) != qint64(nDimensione)) {
                lScritto = false;
                break;
            }
        }
        // Any end other than EOF means the data is incomplete.
        lScritto = lScritto && r == ARCHIVE_EOF;
        // The flush is placed first so it runs even after a failure.
        lScritto = f.flush() && lScritto;
        if (lScritto && la.entry_mtime_is_set(voce))
            f.setFileTime(QDateTime::fromSecsSinceEpoch(la.entry_mtime(voce)), QFileDevice::FileModificationTime);
        f.close();
        if (lScritto)
            ++nScritti;
        else
            f.remove();
    }
    la.read_free(a);
    return nScritti;
}

bool EstraiAreaContabile(const QString& cCartella, bool /*lOpzione*/)
{
    const QString cProgramma = CartellaProgramma();
    if (cProgramma.isEmpty() || cCartella.isEmpty())
        return false;
    // Zero matching entries still count as success; only an unreadable archive gives false.
    return EstraiVociArchivio(cProgramma + ARCHIVIO_AREA_CONTABILE, cCartella, QStringLiteral("AREACONTABILE")) >= 0;
}

bool EstraiTestiProgramma(const QString& cCartella)
{
    const QString cProgramma = CartellaProgramma();
    if (cProgramma.isEmpty() || cCartella.isEmpty())
        return false;
    return EstraiVociArchivio(cProgramma + ARCHIVIO_TESTI_PROGRAMMA, cCartella, QStringLiteral("NIPROGRAMMA")) >= 0;
}

} // namespace qv
