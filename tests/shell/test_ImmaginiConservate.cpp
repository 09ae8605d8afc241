// Pictures kept between starts: read back exactly as they were drawn, and only when the file holds
// what its key names.
#include "common/supporto.h"
#include "core/kxSistema.h"
#include "shell/ImmaginiConservate.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace qv;

namespace {

// A picture with transparent and half-transparent pixels, whose premultiplied values a
// conversion through an image format would round, in a colour space of its own (as a decoded
// image has).
QPixmap Disegno()
{
    QImage i(17, 9, QImage::Format_ARGB32_Premultiplied);
    i.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    i.fill(Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 30, 90, 77));
    p.drawEllipse(QRectF(1.5, 0.5, 14.2, 7.7));
    p.end();
    return QPixmap::fromImage(i);
}

QStringList FileConservati()
{
    return QDir(CartellaTemporanea() + QStringLiteral("immagini")).entryList(QDir::Files);
}

} // namespace

TEST(ImmaginiConservate, RilettePariPariESoloConLaLoroChiave)
{
    const QString k = QStringLiteral("prova|%1").arg(QDateTime::currentMSecsSinceEpoch());
    EXPECT_TRUE(LeggiImmagineConservata(k).isNull());
    const QPixmap d = Disegno();
    ConservaImmagine(k, d);
    const QPixmap r = LeggiImmagineConservata(k);
    ASSERT_FALSE(r.isNull());
    EXPECT_EQ(r.toImage(), d.toImage());
    EXPECT_EQ(r.toImage().format(), d.toImage().format());
    EXPECT_TRUE(LeggiImmagineConservata(k + u'x').isNull());

    // Kept again, the file is replaced whole, and no scratch file stays behind.
    QPixmap altro = Disegno();
    altro.fill(Qt::red);
    ConservaImmagine(k, altro);
    EXPECT_EQ(LeggiImmagineConservata(k).toImage().convertToFormat(QImage::Format_ARGB32),
              altro.toImage().convertToFormat(QImage::Format_ARGB32));
    for (const QString& f : FileConservati())
        EXPECT_TRUE(f.endsWith(QStringLiteral(".img"))) << f.toStdString();
}

// A file cut short or written over is not read as a picture.
TEST(ImmaginiConservate, FileGuastoIgnorato)
{
    const QString k = QStringLiteral("guasto|%1").arg(QDateTime::currentMSecsSinceEpoch());
    const auto prima = FileConservati();
    ConservaImmagine(k, Disegno());
    QStringList nuovi = FileConservati();
    nuovi.removeIf([&prima](const QString& f) { return prima.contains(f); });
    ASSERT_EQ(nuovi.size(), 1);
    QFile f(CartellaTemporanea() + QStringLiteral("immagini/") + nuovi.first());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray dati = f.readAll();
    for (const QByteArray& guasto : {dati.left(dati.size() - 1), dati + "x", dati.left(10), QByteArray("QVI3")}) {
        ASSERT_TRUE(f.resize(0) && f.seek(0) && f.write(guasto) == guasto.size() && f.flush());
        EXPECT_TRUE(LeggiImmagineConservata(k).isNull()) << guasto.size();
    }
}
