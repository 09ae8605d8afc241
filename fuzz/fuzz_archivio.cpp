// The archive reader on any file: it reads or refuses, and never writes outside its folder.
#include "core/kxArchivioProgramma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    QTemporaryDir radice;
    const QString cArchivio = radice.filePath(QStringLiteral("archivio.ovl"));
    {
        QFile f(cArchivio);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(dati), qint64(n));
    }
    const QString cDestinazione = radice.filePath(QStringLiteral("dentro/"));
    qv::EstraiVociArchivio(cArchivio, cDestinazione, QString());
    // Only the archive and the destination folder may exist beside each other.
    const QStringList voci = QDir(radice.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& v : voci)
        if (v != QLatin1String("archivio.ovl") && v != QLatin1String("dentro"))
            std::abort();
    return 0;
}
