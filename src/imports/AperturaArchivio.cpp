/*
 * Chooses the reader of an archive by its content: the path must name an existing regular file,
 * and its first 20 bytes send it to the SQLite or the Jet reader.
 */
#include "imports/AperturaArchivio.h"

#include "core/kxDatabase.h"
#include "imports/ArchivioJet.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

std::unique_ptr<ArchivioEsterno> ApriArchivioEsterno(const QString& cFile, const QString& cConnessione)
{
    // The kind of file is told by its first bytes, whatever its name.
    QFile f(cFile);
    // A missing path is unreadable; a folder or other non-file is not an archive.
    if (!QFileInfo::exists(cFile))
        throw ErroreArchivioIlleggibile(cFile, QStringLiteral("file non trovato"));
    if (!QFileInfo(cFile).isFile())
        throw ErroreNonArchivio(cFile);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreArchivioIlleggibile(cFile, f.errorString());
    const QByteArray intestazione = f.read(20);
    f.close();
    if (intestazione.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return ApriArchivioSqlite(cFile, cConnessione);
    // The Jet and ACE signatures follow four leading bytes; a file shorter than 20 bytes gives a
    // shorter slice, which matches neither.
    const QByteArray cJet = intestazione.mid(4);
    if (cJet == QByteArrayLiteral("Standard Jet DB\0") || cJet == QByteArrayLiteral("Standard ACE DB\0"))
        return ApriArchivioJet(cFile);
    throw ErroreNonArchivio(cFile);
}

} // namespace qv
