#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace qv {

QString RisolviPercorso(const QString& cPercorso)
{
    if (cPercorso.isEmpty() || QFileInfo::exists(cPercorso))
        return cPercorso;
    QString p = QDir::fromNativeSeparators(cPercorso);
    const bool assoluto = p.startsWith(u'/');
    const QStringList parti = p.split(u'/', Qt::SkipEmptyParts);
    QString corrente = assoluto ? QStringLiteral("/") : QString();
    bool trovato = true;
    for (int i = 0; i < parti.size(); ++i) {
        const QString& parte = parti[i];
        QString scelto = parte;
        if (trovato && parte != u"." && parte != u"..") {
            const QString base = corrente.isEmpty() ? QStringLiteral(".") : corrente;
            if (!QFileInfo::exists(corrente + parte)) {
                const QStringList voci = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                scelto.clear();
                for (const QString& v : voci) {
                    if (v.compare(parte, Qt::CaseInsensitive) == 0) {
                        scelto = v;
                        break;
                    }
                }
                if (scelto.isEmpty()) {
                    scelto = parte;
                    trovato = false;
                }
            }
        }
        corrente += scelto;
        if (i + 1 < parti.size())
            corrente += u'/';
    }
    if (p.endsWith(u'/') && !corrente.endsWith(u'/'))
        corrente += u'/';
    return corrente;
}

QString ConBarraFinale(QString cCartella)
{
    if (!cCartella.isEmpty() && !cCartella.endsWith(u'/'))
        cCartella += u'/';
    return cCartella;
}

bool SincronizzaSuDisco(const QString& cPercorso)
{
    const int fd = ::open(QFile::encodeName(cPercorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace qv
