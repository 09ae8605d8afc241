#pragma once
// The layout of a described document on pages, and its drawing. Nothing here draws on the
// screen: the layout measures text on the device it will paint on.

#include "stampa/DocumentoStampa.h"

#include <QList>
#include <QString>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace qv {

// A text placed on a page: x of its left end, its width and y of its baseline, in millimetres.
struct TestoPosizionato {
    QString cTesto;
    CarattereStampa carattere;
    double nX = 0;
    double nY = 0;
    double nLarghezza = 0;
};

struct PaginaImpaginata {
    QList<TestoPosizionato> aTesti;
    int nPrimaRigaCorpo = 0;   // index in aCorpo of the first body line on the page
    int nRigheCorpo = 0;       // body lines on the page
};

// Lays the document out on pages, measuring fonts on the device (which needs a
// QGuiApplication). The header opens every page (with the continuation header from the second
// on), the footer closes it at the bottom margin, and a body line that does not fit above the
// footer starts a new page, together with the lines kept with it, unless they would not fit on
// a page of their own. There is always at least one page.
QList<PaginaImpaginata> ImpaginaDocumento(const DocumentoStampa& doc, const QPaintDevice& dispositivo);

// Width in millimetres of a text printed in that font, as the layout measures it on a
// high-resolution device.
double LarghezzaTestoStampa(const QString& cTesto, const CarattereStampa& carattere);

// Paints laid-out pages on a paged device (printer or PDF writer), one device page each,
// millimetres measured from the sheet's corner. False when the device cannot be painted on.
bool DisegnaPagine(const QList<PaginaImpaginata>& pagine, QPagedPaintDevice& dispositivo);

// Paints one laid-out page with a painter already open on its device.
void DisegnaPagina(const PaginaImpaginata& pagina, QPainter& p);

} // namespace qv
