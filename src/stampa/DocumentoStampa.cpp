/*
 * Lays a described document out on pages and paints it, with every position in millimetres
 * measured on the device it is given. Misure turns Qt font metrics into millimetres and caches
 * them per font, Spezza wraps a text to a width, and ImpaginaRiga turns one RigaStampa into
 * baseline-placed texts plus a height. ImpaginaDocumento uses these to put the header and footer
 * on each page and fill the space between them with body lines. DisegnaPagine then scales the
 * millimetres back to the painter's device units, one device page per laid-out page.
 */
#include "stampa/DocumentoStampa.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace qv {

namespace {

constexpr double nMmPerPollice = 25.4;

// Builds the Qt font: a size of zero or less falls back to 10 points, and hinting is turned off so
// glyph metrics are not adjusted to the device's pixel grid.
QFont FontQt(const CarattereStampa& c)
{
    QFont f(c.Name);
    f.setPointSizeF(c.Size > 0 ? c.Size : 10);
    f.setBold(c.Bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Font measures on one device, in millimetres, kept per font.
class Misure {
public:
    // Converts horizontal device units to millimetres: at 1200 dpi, 25.4 / 1200 ≈ 0.0212 mm per
    // unit. A reported dpi below 1 counts as 1, so there is no division by zero.
    explicit Misure(const QPaintDevice& d)
        : m_dispositivo(d), m_mmPerUnita(nMmPerPollice / std::max(1, d.logicalDpiX()))
    {
    }

    struct Metriche {
        double nAscendente = 0;
        double nDiscendente = 0;
        double nInterlinea = 0;
    };

    // Returns the ascent, descent and line spacing in mm, measured on the first request and then
    // cached under the font's key, using the vertical dpi. The reference points into the hash and
    // a later insertion can move it, so callers copy it before asking for another font.
    const Metriche& Di(const CarattereStampa& c)
    {
        const QString chiave = Chiave(c);
        auto it = m_metriche.find(chiave);
        if (it == m_metriche.end()) {
            const QFontMetricsF fm(FontQt(c), &m_dispositivo);
            const double mmY = nMmPerPollice / std::max(1, m_dispositivo.logicalDpiY());
            it = m_metriche.insert(chiave, {fm.ascent() * mmY, fm.descent() * mmY, fm.lineSpacing() * mmY});
        }
        return *it;
    }

    // The QFontMetricsF for each font is built once and kept; its horizontal advance is then
    // scaled by m_mmPerUnita.
    double Larghezza(const QString& cTesto, const CarattereStampa& c)
    {
        const QString chiave = Chiave(c);
        auto it = m_fm.find(chiave);
        if (it == m_fm.end())
            it = m_fm.insert(chiave, QFontMetricsF(FontQt(c), &m_dispositivo));
        return it->horizontalAdvance(cTesto) * m_mmPerUnita;
    }

private:
    // Fonts with the same name, size and weight share one cache entry. For example, name Sans,
    // size 12, bold gives "Sans|12|B".
    static QString Chiave(const CarattereStampa& c)
    {
        return c.Name + QLatin1Char('|') + QString::number(c.Size) + (c.Bold ? QLatin1String("|B") : QLatin1String("|R"));
    }

    // Held by reference, so a Misure must not outlive the device it measures on.
    const QPaintDevice& m_dispositivo;
    double m_mmPerUnita;
    QHash<QString, Metriche> m_metriche;
    QHash<QString, QFontMetricsF> m_fm;
};

// Breaks a text into pieces no wider than nLarghezza: at blanks where it can, inside a word
// only when the word alone is too wide. A text that fits stays as it is (leading blanks too).
QStringList Spezza(const QString& cTesto, double nLarghezza, const CarattereStampa& c, Misure& m)
{
    // A width of zero or less means the text has no band, so it is returned whole and never
    // wrapped.
    if (nLarghezza <= 0 || m.Larghezza(cTesto, c) <= nLarghezza)
        return {cTesto};

    QStringList righe;
    auto aggiungi = [&](QString riga) {
        // A piece still too wide (one long word) is cut character by character.
        while (riga.size() > 1 && m.Larghezza(riga, c) > nLarghezza) {
            // Each cut keeps at least one character, so even a character wider than the band lets
            // the loop advance. The loop ends once a single character is left.
            qsizetype n = 1;
            while (n + 1 < riga.size() && m.Larghezza(riga.left(n + 1), c) <= nLarghezza)
                ++n;
            righe << riga.left(n);
            riga = riga.mid(n);
        }
        righe << riga;
    };

    // Splitting on single blanks turns runs of blanks into empty words. While the piece built so
    // far is only blanks, words are joined without measuring, which keeps leading blanks on the
    // first piece. Example: if "aa bb" fits and "aa bb cc" does not, the result is "aa bb" and
    // "cc".
    const QStringList parole = cTesto.split(QLatin1Char(' '));
    QString riga = parole.first();
    for (qsizetype i = 1; i < parole.size(); ++i) {
        const QString& parola = parole[i];
        const QString prova = riga + QLatin1Char(' ') + parola;
        if (riga.trimmed().isEmpty() || m.Larghezza(prova, c) <= nLarghezza) {
            riga = prova;
        } else {
            aggiungi(riga);
            riga = parola;
        }
    }
    // A last piece made only of blanks is dropped, unless it would be the only piece.
    if (!riga.trimmed().isEmpty() || righe.isEmpty())
        aggiungi(riga);
    return righe;
}

// One laid-out line: its texts, with baselines measured from the line's top, and the height the
// line takes.
struct RigaImpaginata {
    QList<TestoPosizionato> aTesti;   // nY relative to the top of the line
    double nAltezza = 0;
};

// An empty line is as high as its own font's line spacing. Otherwise every element shares one
// baseline set at the largest ascent, and wrapped piece k of an element sits k line spacings lower
// in that element's font. With nPagina 0, as for body lines, the page marker is left as written.
RigaImpaginata ImpaginaRiga(const RigaStampa& riga, const PaginaStampa& pag, Misure& m, int nPagina)
{
    RigaImpaginata r;
    if (riga.aElementi.isEmpty()) {
        r.nAltezza = m.Di(riga.carattere).nInterlinea;
        return r;
    }

    struct Pezzi {
        const ElementoStampa* e;
        QStringList righe;
        Misure::Metriche met;
    };
    QList<Pezzi> pezzi;
    double nAscendente = 0;
    for (const ElementoStampa& e : riga.aElementi) {
        QString cTesto = e.cTesto;
        if (nPagina > 0)
            cTesto.replace(QLatin1String(cSegnapostoPagina), QString::number(nPagina));
        const auto& met = m.Di(e.carattere);
        pezzi.append({&e, Spezza(cTesto, e.nLarghezza, e.carattere, m), met});
        nAscendente = std::max(nAscendente, met.nAscendente);
    }

    const double nSinistra = pag.nMargineSinistro;
    const double nDestra = pag.nLarghezza - pag.nMargineDestro;
    for (const Pezzi& p : pezzi) {
        const ElementoStampa& e = *p.e;
        for (qsizetype k = 0; k < p.righe.size(); ++k) {
            const QString& cTesto = p.righe[k];
            const double nY = nAscendente + k * p.met.nInterlinea;
            // The height reaches the last piece's baseline plus that font's spacing below its
            // ascent, and empty pieces count too. Example: ascent 3, spacing 4, two pieces; the
            // second baseline is 3 + 4 = 7, and the height is 7 + 4 − 3 = 8 mm.
            r.nAltezza = std::max(r.nAltezza, nY + p.met.nInterlinea - p.met.nAscendente);
            if (cTesto.isEmpty())
                continue;
            const double nLargo = m.Larghezza(cTesto, e.carattere);
            double nX = nSinistra;
            // A text in a band starts at nX, or ends at the band's right edge when it has
            // AllineaFinoX. Free texts follow their alignment code, and AllineaSemplice or any
            // other code stays at the left margin.
            if (e.nLarghezza > 0) {
                nX = e.nAllineamento == AllineaFinoX ? e.nX + e.nLarghezza - nLargo : e.nX;
            } else {
                switch (e.nAllineamento) {
                case AllineaDaX: nX = e.nX; break;
                case AllineaFinoX: nX = e.nX - nLargo; break;
                case AllineaCentrato: nX = nSinistra + (nDestra - nSinistra - nLargo) / 2; break;
                default: break;
                }
            }
            r.aTesti.append({cTesto, e.carattere, nX, nY});
        }
    }
    return r;
}

// Total height of the header or footer lines, measured with page 1 written in place of the marker.
double Altezza(const QList<RigaStampa>& righe, const PaginaStampa& pag, Misure& m)
{
    double n = 0;
    for (const RigaStampa& riga : righe)
        n += ImpaginaRiga(riga, pag, m, 1).nAltezza;
    return n;
}

// Places lines from nY down, page number nPagina in their texts; returns the y below them.
double Colloca(const QList<RigaStampa>& righe, double nY, const PaginaStampa& pag, Misure& m, int nPagina,
               PaginaImpaginata& pagina)
{
    for (const RigaStampa& riga : righe) {
        RigaImpaginata r = ImpaginaRiga(riga, pag, m, nPagina);
        for (TestoPosizionato& t : r.aTesti) {
            t.nY += nY;
            pagina.aTesti.append(std::move(t));
        }
        nY += r.nAltezza;
    }
    return nY;
}

} // namespace

// The header and footer heights are fixed for the whole document, so the body area runs from under
// the header to nInizioPiede on every page. Body lines are laid out once. Each page then takes
// lines while they fit, and the do-while makes one page even when the body is empty.
QList<PaginaImpaginata> ImpaginaDocumento(const DocumentoStampa& doc, const QPaintDevice& dispositivo)
{
    Misure m(dispositivo);
    const PaginaStampa& pag = doc.pagina;

    const double nInizioCorpo = pag.nMargineSuperiore + Altezza(doc.aIntestazione, pag, m);
    const double nInizioPiede = pag.nAltezza - pag.nMargineInferiore - Altezza(doc.aPiePagina, pag, m);
    // Absorbs rounding in the summed heights, so a line that exactly fills the remaining area is
    // not pushed onto the next page.
    constexpr double nTolleranza = 1e-6;

    QList<RigaImpaginata> corpo;
    corpo.reserve(doc.aCorpo.size());
    for (const RigaStampa& riga : doc.aCorpo)
        corpo.append(ImpaginaRiga(riga, pag, m, 0));

    QList<PaginaImpaginata> pagine;
    qsizetype i = 0;
    do {
        PaginaImpaginata pagina;
        const int nPagina = static_cast<int>(pagine.size()) + 1;
        Colloca(doc.aIntestazione, pag.nMargineSuperiore, pag, m, nPagina, pagina);

        // Records the index in aCorpo of the first body line this page receives.
        pagina.nPrimaRigaCorpo = static_cast<int>(i);
        double nY = nInizioCorpo;
        // A line taller than the whole body area still goes on a page of its own.
        while (i < corpo.size() && (pagina.nRigheCorpo == 0 || nY + corpo[i].nAltezza <= nInizioPiede + nTolleranza)) {
            // Each text is copied, so the stored body layout keeps its y values relative to the
            // line's top for any later use.
            for (TestoPosizionato t : corpo[i].aTesti) {
                t.nY += nY;
                pagina.aTesti.append(std::move(t));
            }
            nY += corpo[i].nAltezza;
            ++pagina.nRigheCorpo;
            ++i;
        }

        Colloca(doc.aPiePagina, nInizioPiede, pag, m, nPagina, pagina);
        pagine.append(std::move(pagina));
    } while (i < corpo.size());
    return pagine;
}

void DisegnaPagina(const PaginaImpaginata& pagina, QPainter& p)
{
    const QPaintDevice* d = p.device();
    // Factors from mm to device units: at 1200 dpi, 1200 / 25.4 ≈ 47.24, so x = 10 mm is painted
    // at about 472 units. The y value is the text's baseline, which is what drawText at a point
    // expects.
    const double kx = std::max(1, d->logicalDpiX()) / nMmPerPollice;
    const double ky = std::max(1, d->logicalDpiY()) / nMmPerPollice;
    for (const TestoPosizionato& t : pagina.aTesti) {
        p.setFont(FontQt(t.carattere));
        p.drawText(QPointF(t.nX * kx, t.nY * ky), t.cTesto);
    }
}

// The painter is opened once for all pages, and newPage is called only between pages, so n
// laid-out pages make n device pages. If newPage fails, the painter is ended before returning
// false; otherwise the result of end() is returned.
bool DisegnaPagine(const QList<PaginaImpaginata>& pagine, QPagedPaintDevice& dispositivo)
{
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    for (qsizetype i = 0; i < pagine.size(); ++i) {
        if (i > 0 && !dispositivo.newPage()) {
            p.end();
            return false;
        }
        DisegnaPagina(pagine[i], p);
    }
    return p.end();
}

// Measures on a 1×1 monochrome image whose dots per metre give it a logical resolution of about
// 1200 dpi. Widths therefore match a layout measured at that resolution without needing a printer.
double LarghezzaTestoStampa(const QString& cTesto, const CarattereStampa& carattere)
{
    QImage dispositivo(1, 1, QImage::Format_Mono);
    constexpr int nPuntiPerMetro = int(1200 / 0.0254);   // 1200 dpi, as a PDF is laid out
    dispositivo.setDotsPerMeterX(nPuntiPerMetro);
    dispositivo.setDotsPerMeterY(nPuntiPerMetro);
    Misure m(dispositivo);
    return m.Larghezza(cTesto, carattere);
}

} // namespace qv
