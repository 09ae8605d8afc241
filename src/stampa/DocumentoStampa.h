#pragma once
// The document a print describes, line by line: what it says, without any drawing.
// Positions and widths are millimetres from the left edge of the sheet; fonts are in points.

#include <QList>
#include <QString>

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
// wrapped inside its band (nLarghezza > 0). A rule (lRiempi) repeats its text across the band,
// as far as the right margin.
struct ElementoStampa {
    QString cTesto;
    int nAllineamento = AllineaSemplice;
    double nX = 0;
    double nLarghezza = 0;
    CarattereStampa carattere;
    bool lRiempi = false;
};

// One line: its texts share a baseline. An empty line is as high as the font it was ended with.
// A line kept with the next one goes onto the same page as it.
struct RigaStampa {
    QList<ElementoStampa> aElementi;
    CarattereStampa carattere;
    bool lConSeguente = false;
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
    QList<RigaStampa> aIntestazioneSeguito;   // under the header from the second page on
    QList<RigaStampa> aPiePagina;
    QList<RigaStampa> aCorpo;
    PaginaStampa pagina;
};

// Marker of the page number in header and footer texts.
inline constexpr char cSegnapostoPagina[] = "[.PAGINA.]";

} // namespace qv
