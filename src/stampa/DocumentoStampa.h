#pragma once
// The document a print describes, line by line, and its layout on pages.
// Positions and widths are millimetres from the left edge of the sheet; fonts are in points.
// Nothing here draws on the screen: the layout measures text on the device it will paint on.

#include <QList>
#include <QString>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace qv {

// Font of a printed text: the engine's `Font` object.
struct CarattereStampa {
    QString Name = QStringLiteral("DejaVu Sans");
    double Size = 10;
    bool Bold = false;
    bool operator==(const CarattereStampa&) const = default;
};

// Alignment codes of the texts.
enum AllineamentoStampa : int {
    AllineaSemplice = 0,   // at the left margin
    AllineaDaX = 1,        // starts at the position
    AllineaFinoX = 2,      // ends at the position
    AllineaCentrato = 6,   // centred between the margins
};

// One text of a line: a free text at a position, or the text of a page column, which is
// wrapped inside its band (nLarghezza > 0).
struct ElementoStampa {
    QString cTesto;
    int nAllineamento = AllineaSemplice;
    double nX = 0;
    double nLarghezza = 0;
    CarattereStampa carattere;
};

// One line: its texts share a baseline. An empty line is as high as the font it was ended with.
struct RigaStampa {
    QList<ElementoStampa> aElementi;
    CarattereStampa carattere;
};

// Sheet and margins, in millimetres.
struct PaginaStampa {
    double nLarghezza = 210;
    double nAltezza = 297;
    double nMargineSuperiore = 10;
    double nMargineInferiore = 10;
    double nMargineSinistro = 10;
    double nMargineDestro = 10;
};

struct DocumentoStampa {
    QList<RigaStampa> aIntestazione;
    QList<RigaStampa> aPiePagina;
    QList<RigaStampa> aCorpo;
    PaginaStampa pagina;
};

// A text placed on a page: x of its left end and y of its baseline, in millimetres.
struct TestoPosizionato {
    QString cTesto;
    CarattereStampa carattere;
    double nX = 0;
    double nY = 0;
};

struct PaginaImpaginata {
    QList<TestoPosizionato> aTesti;
    int nPrimaRigaCorpo = 0;   // index in aCorpo of the first body line on the page
    int nRigheCorpo = 0;       // body lines on the page
};

// Marker of the page number in header and footer texts.
inline constexpr char cSegnapostoPagina[] = "[.PAGINA.]";

// Lays the document out on pages, measuring fonts on the device (which needs a
// QGuiApplication). The header opens every page, the footer closes it at the bottom margin,
// and a body line that does not fit above the footer starts a new page. There is always at
// least one page.
QList<PaginaImpaginata> ImpaginaDocumento(const DocumentoStampa& doc, const QPaintDevice& dispositivo);

// Width in millimetres of a text printed in that font, as the layout measures it on a
// high-resolution device: for a print that has to fit a text into a band before laying it out.
double LarghezzaTestoStampa(const QString& cTesto, const CarattereStampa& carattere);

// Paints laid-out pages on a paged device (printer or PDF writer), one device page each,
// millimetres measured from the sheet's corner. False when the device cannot be painted on.
bool DisegnaPagine(const QList<PaginaImpaginata>& pagine, QPagedPaintDevice& dispositivo);

// Paints one laid-out page with a painter already open on its device.
void DisegnaPagina(const PaginaImpaginata& pagina, QPainter& p);

} // namespace qv
