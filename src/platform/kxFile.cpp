#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

// The entry of folder cCartella named cNome without regard to case; empty when there is none.
// The folder is read as it comes, with no sorting: only names that differ in case alone need
// the sorted listing, whose first one is taken.
QString VoceSenzaMaiuscole(const QString& cCartella, const QString& cNome)
{
    DIR* d = ::opendir(QFile::encodeName(cCartella).constData());
    if (!d)
        return QString();
    QString cTrovata;
    int nTrovate = 0;
    while (const dirent* e = ::readdir(d)) {
        const QString v = QFile::decodeName(e->d_name);
        if (v != u"." && v != u".." && v.compare(cNome, Qt::CaseInsensitive) == 0 && nTrovate++ == 0)
            cTrovata = v;
    }
    ::closedir(d);
    if (nTrovate < 2)
        return cTrovata;
    const QStringList voci = QDir(cCartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& v : voci)
        if (v.compare(cNome, Qt::CaseInsensitive) == 0)
            return v;
    return cTrovata;
}

} // namespace

QString RisolviPercorso(const QString& cPercorso)
{
    if (cPercorso.isEmpty() || QFileInfo::exists(cPercorso))
        return cPercorso;
    QString p = QDir::fromNativeSeparators(cPercorso);
    const bool assoluto = p.startsWith(u'/');
    const QStringList parti = p.split(u'/', Qt::SkipEmptyParts);
    const auto inizio = [&](qsizetype n) {
        return (assoluto ? QStringLiteral("/") : QString()) + QStringList(parti.mid(0, n)).join(u'/');
    };
    // The leading folders that exist as given keep their names: only what follows them is
    // looked up (most often the last name alone).
    qsizetype nPrimo = qMax<qsizetype>(parti.size() - 1, 0);
    while (nPrimo > 0 && !QFileInfo::exists(inizio(nPrimo)))
        --nPrimo;
    QString corrente = inizio(nPrimo);
    if (nPrimo > 0)
        corrente += u'/';
    bool trovato = true;
    for (qsizetype i = nPrimo; i < parti.size(); ++i) {
        const QString& parte = parti[i];
        QString scelto = parte;
        if (trovato && parte != u"." && parte != u"..") {
            const QString base = corrente.isEmpty() ? QStringLiteral(".") : corrente;
            if (!QFileInfo::exists(corrente + parte)) {
                scelto = VoceSenzaMaiuscole(base, parte);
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

bool SostituisciFile(const QString& cFile, const QByteArray& dati, QString* pErrore)
{
    QSaveFile f(cFile);
    // Unbuffered, and the count checked: the commit would put in place a file the disk took
    // only in part.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (pErrore)
            *pErrore = f.errorString();
        return false;
    }
    const qint64 n = f.write(dati);
    if (n != dati.size()) {
        if (pErrore)
            *pErrore = n < 0 || f.error() != QFileDevice::NoError
                           ? f.errorString()
                           : QStringLiteral("il disco ha accettato solo %1 byte dei %2 del file.").arg(n).arg(dati.size());
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (pErrore)
            *pErrore = f.errorString();
        return false;
    }
    return true;
}

} // namespace qv
