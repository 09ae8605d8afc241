#include "platform/GestioneCartelle.h"

#include "platform/kxFile.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

bool CreaPercorso(const QString& cPercorso)
{
    if (cPercorso.trimmed().isEmpty())
        return false;
    const QString p = RisolviPercorso(cPercorso);
    if (QFileInfo(p).isDir())
        return true;
    return QDir().mkpath(p) && QFileInfo(p).isDir();
}

} // namespace qv
