// The INI reader on any file: reading never fails, and a value written reads back as written
// (line breaks become blanks) while the other keys keep their values.
#include "platform/FileIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    static QTemporaryDir dir;
    const QString cFile = dir.filePath(QStringLiteral("prova.ini"));
    {
        QFile f(cFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(dati), qint64(n));
    }
    const QString cAltra = qv::LeggiIni(cFile, QStringLiteral("Altra"), QStringLiteral("Chiave"), QStringLiteral("?"));
    const QString cValore = QStringLiteral("Prezzo € 5 [x]=y");
    if (!qv::ScriviIni(cFile, QStringLiteral("Sezione"), QStringLiteral("Chiave"), cValore))
        return 0;
    if (qv::LeggiIni(cFile, QStringLiteral("Sezione"), QStringLiteral("Chiave")) != cValore)
        std::abort();
    if (qv::LeggiIni(cFile, QStringLiteral("Altra"), QStringLiteral("Chiave"), QStringLiteral("?")) != cAltra)
        std::abort();
    return 0;
}
