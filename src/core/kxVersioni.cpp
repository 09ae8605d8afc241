#include "kxVersioni.h"

#include <QStringList>

namespace qv {

QString VersioneProgramma()
{
    return QStringLiteral("%1.%2.%3").arg(QV_VERSIONE_MAGGIORE).arg(QV_VERSIONE_MINORE).arg(QV_VERSIONE_REVISIONE);
}

QString VersioneConfrontabile(QString& cVersione)
{
    if (cVersione.isEmpty())
        cVersione = VersioneProgramma();
    const QStringList parti = cVersione.split(u'.');
    QString r;
    for (int i = 0; i < 3; ++i) {
        // A missing or non-numeric part counts as 0.
        const qlonglong n = i < parti.size() ? parti[i].trimmed().toLongLong() : 0;
        r += QString::number(n).rightJustified(4, u'0');
    }
    return r;
}

QString VersioneConfrontabile(const QString& cVersione)
{
    QString c = cVersione;
    return VersioneConfrontabile(c);
}

} // namespace qv
