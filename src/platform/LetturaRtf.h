#pragma once
// A tolerant reader of RTF documents for showing them: paragraphs with their alignment, runs of
// text with their character formatting, and tables as rows of cells with the cells' right edges.
// It reads what this program writes and what word processors save (font, colour and style
// tables, information, pictures, headers and footers, fields and any "\*" destination are
// skipped); it never fails: whatever it cannot understand is left out.

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv {

struct StileRtf {
    bool lGrassetto = false;
    bool lCorsivo = false;
    bool lSottolineato = false;
    bool lBarrato = false;
    QString cCarattere;    // font name; empty when the document names none
    int nMezziPunti = 24;  // font size in half points
    bool operator==(const StileRtf&) const = default;
};

struct SpezzoneRtf {
    QString cTesto;  // "\n" for a line break, "\t" for a tab
    StileRtf stile;
};

enum AllineamentoRtf : int { arSinistra = 0, arCentro = 1, arDestra = 2, arGiustificato = 3 };

struct ParagrafoRtf {
    QList<SpezzoneRtf> spezzoni;
    int nAllineamento = arSinistra;
    QString Testo() const;
};

struct CellaRtf {
    QList<ParagrafoRtf> paragrafi;
    // The paragraphs' texts joined by "\n".
    QString Testo() const;
};

struct RigaRtf {
    QList<int> aBordi;  // right edge of each cell, in twips, as the row defines them
    QList<CellaRtf> celle;
    // Width of cell n in twips (its edge minus the previous one); 0 when the row does not
    // define that cell.
    int LarghezzaCella(int n) const;
};

// A paragraph, or a table made of consecutive rows.
struct BloccoRtf {
    bool lTabella = false;
    ParagrafoRtf paragrafo;
    QList<RigaRtf> righe;
};

struct DocumentoRtf {
    QList<BloccoRtf> blocchi;
    // The text: paragraphs one a line, the cells of a row separated by tabs.
    QString TestoSemplice() const;
};

DocumentoRtf LeggiRtf(const QByteArray& rtf);

} // namespace qv
