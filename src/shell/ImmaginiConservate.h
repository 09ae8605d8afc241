#pragma once
// Pictures the program draws alike at every start (the style's standard icons at the sizes the
// main window shows them), kept as their pixels in the private temporary folder: read back they
// cost far less than decoding their source images at every size again. The key names the
// picture and everything it depends on; a file that does not hold exactly what it should is
// ignored.

#include <QPixmap>
#include <QString>

namespace qv {

// The picture kept under cChiave; a null pixmap when there is none.
QPixmap LeggiImmagineConservata(const QString& cChiave);
// Keeps the picture under cChiave (written whole or not at all; a failure only costs the time).
void ConservaImmagine(const QString& cChiave, const QPixmap& immagine);

} // namespace qv
