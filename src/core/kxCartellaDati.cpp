/*
 * Gives the data-folder operations their shared helpers. A process-wide check point is held in a
 * function-local static: PassoOperazione calls it at each named step when one is installed, and
 * PassoRiuscito turns a thrown std::exception into false. CopiaDatabase has the engine write into
 * a side file, which one Rinomina then moves into place. Renames and exclusive folder creation go
 * straight to the C library. The closing helpers swallow their own errors so they can run while
 * another exception is unwinding.
 */
#include "core/kxCartellaDati.h"

#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "core/schema/SqliteStrutture.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace qv {

namespace {
PuntoControllo& Controllo()
{
    // Built on first use and shared by every caller; it stays empty until ImpostaPuntoControllo
    // assigns it.
    static PuntoControllo f;
    return f;
}
constexpr int nTentativiRimozione = 3;

QString SenzaBarra(QString c)
{
    // Every trailing slash is dropped before mkdir and rename, so "dati/x//" becomes "dati/x".
    while (c.endsWith(u'/'))
        c.chop(1);
    return c;
}
} // namespace

void ImpostaPuntoControllo(PuntoControllo f) { Controllo() = std::move(f); }

const PuntoControllo& PuntoControlloCorrente() { return Controllo(); }

void PassoOperazione(const QString& cPasso)
{
    if (Controllo())
        Controllo()(cPasso);
}

bool PassoRiuscito(const QString& cPasso)
{
    try {
        PassoOperazione(cPasso);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

QString FileInCartella(const QString& cCartella, const QString& cNome) { return RisolviPercorso(cCartella + cNome); }

bool EsisteVoce(const QString& cCartella, const QString& cNome)
{
    return !cNome.isEmpty() && QFileInfo::exists(FileInCartella(cCartella, cNome));
}

bool DatabaseLeggibile(const QString& cFile) { return strutture::FileLeggibile(cFile); }

void CopiaDatabase(const QString& cOrigine, const QString& cDestinazione)
{
    const QString cTemp = cDestinazione + QStringLiteral(".copia");
    // Clears a side file left by an earlier failed copy before the engine writes a new one.
    QFile::remove(cTemp);
    // Opened for writing, the engine rolls back a journal left by a killed writer first; a file
    // that cannot be written (read-only media) is still copied through a reading connection.
    strutture::ErroreSql e;
    bool ok = strutture::CopiaFileDatabase(cOrigine, cTemp, strutture::apScrittura, &e);
    // The read-only retry happens only for an existing, unwritable regular file; every other
    // failure of the first attempt is reported as is.
    if (!ok && QFileInfo(cOrigine).isFile() && !QFileInfo(cOrigine).isWritable()) {
        QFile::remove(cTemp);
        // Resets the error so the message describes the second attempt only.
        e = strutture::ErroreSql();
        ok = strutture::CopiaFileDatabase(cOrigine, cTemp, strutture::apLettura, &e);
    }
    if (!ok) {
        QFile::remove(cTemp);
        // When the engine gave no text, the code stands in, e.g. code 5 reads "errore 5".
        throw ErroreOperazione(QStringLiteral("Impossibile copiare '") + QFileInfo(cOrigine).fileName() +
                               QStringLiteral("': ") +
                               (e.cTesto.isEmpty() ? QStringLiteral("errore %1").arg(e.nCodice) : e.cTesto));
    }
    try {
        Rinomina(cTemp, cDestinazione);
    } catch (...) {
        QFile::remove(cTemp);
        throw;
    }
}

bool RimuoviCartella(const QString& cCartella)
{
    // Each try checks first, so a folder already gone ends at once with true.
    for (int n = 0; n < nTentativiRimozione; ++n) {
        QDir d(cCartella);
        if (!d.exists())
            return true;
        d.removeRecursively();
        LasciaPassareEventi();
    }
    return !QDir(cCartella).exists();
}

bool CreaCartellaEsclusiva(const QString& cCartella)
{
    // mkdir fails when any entry of that name exists, so the check and the creation are one step;
    // the process umask still narrows 0777.
    return ::mkdir(QFile::encodeName(SenzaBarra(cCartella)).constData(), 0777) == 0;
}

void Rinomina(const QString& cDa, const QString& cA)
{
    if (std::rename(QFile::encodeName(SenzaBarra(cDa)).constData(), QFile::encodeName(SenzaBarra(cA)).constData()) != 0) {
        // errno is copied at once, because building the message could change it.
        const int n = errno;
        throw ErroreOperazione(QStringLiteral("(%1 %2)").arg(n).arg(QString::fromLocal8Bit(std::strerror(n))));
    }
}

void ChiudiSeAperto(const QString& cConnessione)
{
    try {
        // Passes false so a closing on the way out never compacts the file.
        if (DatabaseAperto(cConnessione))
            ChiudiDatabase(cConnessione, false);
    } catch (const std::exception&) {
        // Closing on the way out: the operation's own error is the one reported.
    }
}

void ChiudiRecordsetSeAperto(const QString& cNome)
{
    try {
        if (RecordsetAperto(cNome))
            ChiudiRecordset(cNome);
    } catch (const std::exception&) {
        // As above.
    }
}

} // namespace qv
