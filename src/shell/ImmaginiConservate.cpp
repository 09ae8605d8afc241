/*
 * Stores a pixmap as raw pixels in a file named by a hash of its key, and reads it back only when
 * every part of the file agrees with the key and with itself. ConservaImmagine writes the header,
 * the key, an optional ICC profile and the rows to a scratch file and renames that file over the
 * target. LeggiImmagineConservata reads the whole file, checks the signature, lengths and bounds
 * and the key's bytes, rebuilds the colour space and copies the rows into a new image. Any
 * mismatch gives a null pixmap. The header is copied as raw bytes, so reader and writer rely on
 * the same layout.
 */
#include "shell/ImmaginiConservate.h"

#include "core/kxChiaveTesto.h"
#include "core/kxSistema.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace qv {

namespace {

// The file: this header, the key in UTF-8, the image's colour space (its ICC profile; empty for
// none and for sRGB, told by the header), then the rows of the image as they are in memory.
struct Intestazione {
    char cFirma[4];
    // Bytes of the key in UTF-8; the reader requires it to equal the length of its own key.
    qint32 nLunghezzaChiave;
    // 0 unless nSpazio is 2.
    qint32 nLunghezzaProfilo;
    qint32 nSpazio;   // 0 none, 1 sRGB, 2 the ICC profile that follows the key
    qint32 nLarghezza;
    qint32 nAltezza;
    // A QImage::Format value, checked against that enum's range when read.
    qint32 nFormato;
    // Must equal the row length QImage gives the same size and format, or the rows could not be
    // copied as one block.
    qint32 nByteRiga;
};
constexpr char FIRMA[4] = {'Q', 'V', 'I', '3'};

QString FileImmagine(const QString& cChiave)
{
    // The hash only shortens the name; two keys with the same hash share a file, and the key
    // stored inside tells them apart when read.
    return CartellaTemporanea() + QStringLiteral("immagini/") + QString::number(quint64(HashTesto(cChiave)), 16)
        + QStringLiteral(".img");
}

} // namespace

QPixmap LeggiImmagineConservata(const QString& cChiave)
{
    QFile f(FileImmagine(cChiave));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dati = f.readAll();
    Intestazione t;
    // A file shorter than the header is rejected before the header is copied out of it.
    if (dati.size() < qsizetype(sizeof t))
        return {};
    std::memcpy(&t, dati.constData(), sizeof t);
    const QByteArray chiave = cChiave.toUtf8();
    // The bounds (4096 by 4096 pixels, a profile of 1 MiB at most) keep a damaged header from
    // asking for a huge image or profile.
    if (std::memcmp(t.cFirma, FIRMA, sizeof FIRMA) != 0 || t.nLunghezzaChiave != chiave.size() || t.nLunghezzaProfilo < 0
        || t.nLunghezzaProfilo > 1024 * 1024 || t.nLarghezza <= 0 || t.nAltezza <= 0 || t.nLarghezza > 4096
        || t.nAltezza > 4096 || t.nFormato <= QImage::Format_Invalid || t.nFormato >= QImage::NImageFormats)
        return {};
    QImage immagine(t.nLarghezza, t.nAltezza, QImage::Format(t.nFormato));
    const qsizetype nInizioProfilo = qsizetype(sizeof t) + chiave.size();
    const qsizetype nInizioRighe = nInizioProfilo + t.nLunghezzaProfilo;
    // The size must be exact: header + key + profile + rows. Example: a 16x16 ARGB32 image with a
    // 10-byte key and no profile has a 32-byte header, 64-byte rows and 1024 bytes of pixels, so
    // 1066 bytes in all.
    if (immagine.isNull() || immagine.bytesPerLine() != t.nByteRiga || dati.size() != nInizioRighe + immagine.sizeInBytes()
        || std::memcmp(dati.constData() + sizeof t, chiave.constData(), size_t(chiave.size())) != 0)
        return {};
    if (t.nSpazio == 1) {
        immagine.setColorSpace(QColorSpace(QColorSpace::SRgb));
    } else if (t.nSpazio == 2) {
        const QColorSpace spazio = QColorSpace::fromIccProfile(dati.mid(nInizioProfilo, t.nLunghezzaProfilo));
        if (!spazio.isValid())
            return {};
        immagine.setColorSpace(spazio);
    } else if (t.nSpazio != 0) {
        return {};
    }
    // One copy suffices because the row length was checked to match.
    std::memcpy(immagine.bits(), dati.constData() + nInizioRighe, size_t(immagine.sizeInBytes()));
    return QPixmap::fromImage(std::move(immagine));
}

void ConservaImmagine(const QString& cChiave, const QPixmap& immagine)
{
    if (immagine.isNull())
        return;
    const QImage i = immagine.toImage();
    const QString cFile = FileImmagine(cChiave);
    // Creates the folder on first use; when it cannot, nothing is written.
    if (!QDir().mkpath(QFileInfo(cFile).absolutePath()))
        return;
    const QByteArray chiave = cChiave.toUtf8();
    const QColorSpace spazio = i.colorSpace();
    // sRGB is stored as a flag only; other valid spaces store their ICC profile.
    const bool lSRgb = spazio.isValid() && spazio == QColorSpace(QColorSpace::SRgb);
    const QByteArray profilo = spazio.isValid() && !lSRgb ? spazio.iccProfile() : QByteArray();
    Intestazione t;
    std::memcpy(t.cFirma, FIRMA, sizeof FIRMA);
    t.nLunghezzaChiave = qint32(chiave.size());
    t.nLunghezzaProfilo = qint32(profilo.size());
    t.nSpazio = !spazio.isValid() ? 0 : lSRgb ? 1 : 2;
    t.nLarghezza = i.width();
    t.nAltezza = i.height();
    t.nFormato = qint32(i.format());
    t.nByteRiga = qint32(i.bytesPerLine());
    // A scratch copy, made again when lost: written under a name of this process's own and put in
    // place whole, with no wait for the disk.
    const QString cTemp = cFile + u'.' + QString::number(::getpid());
    QFile f(cTemp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Each write must report its full length, and the flush must succeed, before the file may
    // replace the target.
    const bool ok = f.write(reinterpret_cast<const char*>(&t), sizeof t) == qint64(sizeof t) && f.write(chiave) == chiave.size()
        && f.write(profilo) == profilo.size() && f.write(reinterpret_cast<const char*>(i.constBits()), i.sizeInBytes()) == i.sizeInBytes() && f.flush();
    f.close();
    // The rename replaces the target in one step; on any failure the scratch file is removed and
    // the old file stays.
    if (!ok || std::rename(QFile::encodeName(cTemp).constData(), QFile::encodeName(cFile).constData()) != 0)
        QFile::remove(cTemp);
}

} // namespace qv
