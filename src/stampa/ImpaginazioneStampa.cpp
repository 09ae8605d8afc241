/*
 * Lays a described document out on pages and paints it, with every position in millimetres
 * measured on the device it is given. Misure caches font metrics per font in millimetres. Spezza
 * wraps a text, letting the first piece be wider than the rest, and Rientro finds the indent that
 * further pieces keep. ImpaginaRiga places one line's texts on a shared baseline, repeating rule
 * texts across their band. ImpaginaDocumento gives each page the header (and the continuation
 * header from page 2 on), then body lines grouped by lConSeguente, then the footer, and
 * DisegnaPagine paints the result page by page.
 */
#include "stampa/ImpaginazioneStampa.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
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
    // Millimetres per horizontal device unit, for example 25.4 / 1200 ≈ 0.0212 at 1200 dpi. A dpi
    // below 1 counts as 1.
    explicit Misure(const QPaintDevice& d)
        : m_dispositivo(d), m_mmPerUnita(nMmPerPollice / std::max(1, d.logicalDpiX()))
    {
    }

    struct Metriche {
        double nAscendente = 0;
        double nDiscendente = 0;
        double nInterlinea = 0;
    };

    // Measured once per font key using the vertical dpi. The returned reference can move on a
    // later insertion, so ImpaginaRiga copies it into Pezzi before the next call.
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

    // Keeps one QFontMetricsF per font and scales its horizontal advance into millimetres.
    double Larghezza(const QString& cTesto, const CarattereStampa& c)
    {
        const QString chiave = Chiave(c);
        auto it = m_fm.find(chiave);
        if (it == m_fm.end())
            it = m_fm.insert(chiave, QFontMetricsF(FontQt(c), &m_dispositivo));
        return it->horizontalAdvance(cTesto) * m_mmPerUnita;
    }

private:
    // Name, size and weight make the key. For example, name Sans, size 12, bold gives "Sans|12|B".
    static QString Chiave(const CarattereStampa& c)
    {
        return c.Name + QLatin1Char('|') + QString::number(c.Size) + (c.Bold ? QLatin1String("|B") : QLatin1String("|R"));
    }

    // Held by reference, so a Misure must not outlive its device.
    const QPaintDevice& m_dispositivo;
    double m_mmPerUnita;
    QHash<QString, Metriche> m_metriche;
    QHash<QString, QFontMetricsF> m_fm;
};

// Breaks a text into pieces no wider than nPrima (the first) and nSeguenti (the others): at
// blanks where it can, inside a word only when the word alone is too wide. A text that fits
// stays as it is (leading blanks too); the pieces after the first lose their leading blanks.
QStringList Spezza(const QString& cTesto, double nPrima, double nSeguenti, const CarattereStampa& c, Misure& m)
{
    // Only the first width decides whether the text wraps at all; zero or less means no wrapping.
    if (nPrima <= 0 || m.Larghezza(cTesto, c) <= nPrima)
        return {cTesto};

    QStringList righe;
    // The allowed width changes once the first piece is emitted. Example: nPrima 60 and nSeguenti
    // 54 let the first piece be 60 mm wide and every later piece only 54 mm.
    const auto larghezza = [&] { return righe.isEmpty() ? nPrima : nSeguenti; };
    auto aggiungi = [&](QString riga) {
        // A piece still too wide (one long word) is cut character by character.
        while (riga.size() > 1 && m.Larghezza(riga, c) > larghezza()) {
            qsizetype n = 1;
            while (n + 1 < riga.size() && m.Larghezza(riga.left(n + 1), c) <= larghezza())
                ++n;
            righe << riga.left(n);
            riga = riga.mid(n);
        }
        righe << riga;
    };

    // Runs of blanks become empty words, which are joined without measuring while the piece is
    // still only blanks, so leading blanks stay with the first word.
    const QStringList parole = cTesto.split(QLatin1Char(' '));
    QString riga = parole.first();
    for (qsizetype i = 1; i < parole.size(); ++i) {
        const QString& parola = parole[i];
        const QString prova = riga + QLatin1Char(' ') + parola;
        if (riga.trimmed().isEmpty() || m.Larghezza(prova, c) <= larghezza()) {
            riga = prova;
        } else {
            aggiungi(riga);
            riga = parola;
        }
    }
    // A trailing piece made only of blanks is dropped, unless there is no other piece.
    if (!riga.trimmed().isEmpty() || righe.isEmpty())
        aggiungi(riga);
    // Pieces after the first start directly under the indent that ImpaginaRiga adds, so blanks
    // left at a break would push them further right.
    for (qsizetype i = 1; i < righe.size(); ++i) {
        qsizetype n = 0;
        while (n < righe[i].size() && righe[i][n] == u' ')
            ++n;
        righe[i].remove(0, n);
    }
    return righe;
}

// What a wrapped text's further lines stand under: its leading blanks and a marker of its
// item ("a)  ", "12) ", "II) ", "4-bis) ").
QString Rientro(const QString& cTesto)
{
    // Matches only at the start of the text. When no marker follows, the match is just the leading
    // blanks, which may be empty.
    static const QRegularExpression re(QStringLiteral("^ *(?:[A-Za-z0-9-]{1,6}\\) +)?"));
    return re.match(cTesto).captured(0);
}

// One laid-out line: its texts, with baselines measured from the line's top, and the height the
// line takes.
struct RigaImpaginata {
    QList<TestoPosizionato> aTesti;   // nY relative to the top of the line
    double nAltezza = 0;
};

// An empty line is as high as its own font's line spacing. Otherwise the elements share a baseline
// at their largest ascent, and wrapped piece k sits k line spacings of its own font lower. With
// nPagina 0 the page marker is left as written.
RigaImpaginata ImpaginaRiga(const RigaStampa& riga, const PaginaStampa& pag, Misure& m, int nPagina)
{
    RigaImpaginata r;
    if (riga.aElementi.isEmpty()) {
        r.nAltezza = m.Di(riga.carattere).nInterlinea;
        return r;
    }

    const double nSinistra = pag.nMargineSinistro;
    const double nDestra = pag.nLarghezza - pag.nMargineDestro;
    struct Pezzi {
        const ElementoStampa* e;
        QStringList righe;
        double nRientro = 0;
        Misure::Metriche met;
    };
    QList<Pezzi> pezzi;
    double nAscendente = 0;
    for (const ElementoStampa& e : riga.aElementi) {
        QString cTesto = e.cTesto;
        if (nPagina > 0)
            cTesto.replace(QLatin1String(cSegnapostoPagina), QString::number(nPagina));
        const auto& met = m.Di(e.carattere);
        Pezzi p{&e, {}, 0, met};
        if (e.lRiempi) {
            // As many copies of the text as fit across the band and inside the margins.
            const double nFine = std::min(e.nX + e.nLarghezza, nDestra);
            const double nUno = m.Larghezza(cTesto, e.carattere);
            // Starts from the estimated count, then lowers it while the measured repeat
            // overshoots, since the width of n copies can differ from n times one copy. Example:
            // nX 10, band end 110, one copy 2.5 mm gives 40 copies, or 39 if 40 copies measure
            // 100.2 mm. An empty text gives zero copies and an empty piece, which still takes
            // height.
            qsizetype n = nUno > 0 ? qsizetype((nFine - e.nX) / nUno) : 0;
            while (n > 0 && e.nX + m.Larghezza(cTesto.repeated(n), e.carattere) > nFine + 1e-9)
                --n;
            p.righe = {n > 0 ? cTesto.repeated(n) : QString()};
        } else if (e.nLarghezza > 0 && e.nAllineamento != AllineaFinoX) {
            // Following pieces are indented by the width of the leading blanks and item marker,
            // capped at half the band. Example: in a 60 mm band, a 4 mm "a)  " leaves 56 mm for
            // the later pieces, each placed at nX + 4. Right-aligned band texts are not indented.
            p.nRientro = std::min(m.Larghezza(Rientro(cTesto), e.carattere), e.nLarghezza / 2);
            p.righe = Spezza(cTesto, e.nLarghezza, e.nLarghezza - p.nRientro, e.carattere, m);
        } else {
            p.righe = Spezza(cTesto, e.nLarghezza, e.nLarghezza, e.carattere, m);
        }
        pezzi.append(p);
        nAscendente = std::max(nAscendente, met.nAscendente);
    }

    for (const Pezzi& p : pezzi) {
        const ElementoStampa& e = *p.e;
        for (qsizetype k = 0; k < p.righe.size(); ++k) {
            const QString& cTesto = p.righe[k];
            const double nY = nAscendente + k * p.met.nInterlinea;
            // The line's height reaches the last piece's baseline plus that font's spacing below
            // its ascent. Example: ascent 3, spacing 4, two pieces give 3 + 4 + 4 − 3 = 8 mm.
            r.nAltezza = std::max(r.nAltezza, nY + p.met.nInterlinea - p.met.nAscendente);
            if (cTesto.isEmpty())
                continue;
            const double nLargo = m.Larghezza(cTesto, e.carattere);
            double nX = nSinistra;
            // Rule texts skip the band placement and follow the alignment code like free texts.
            // AllineaSemplice or any other code stays at the left margin.
            if (e.nLarghezza > 0 && !e.lRiempi) {
                nX = e.nAllineamento == AllineaFinoX ? e.nX + e.nLarghezza - nLargo : e.nX + (k > 0 ? p.nRientro : 0);
            } else {
                switch (e.nAllineamento) {
                case AllineaDaX: nX = e.nX; break;
                case AllineaFinoX: nX = e.nX - nLargo; break;
                case AllineaCentrato: nX = nSinistra + (nDestra - nSinistra - nLargo) / 2; break;
                default: break;
                }
            }
            r.aTesti.append({cTesto, e.carattere, nX, nY, nLargo});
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

// Header, continuation and footer heights are measured once, and body lines are laid out once.
// Each page then draws from these. The do-while makes one page even when the body is empty.
QList<PaginaImpaginata> ImpaginaDocumento(const DocumentoStampa& doc, const QPaintDevice& dispositivo)
{
    Misure m(dispositivo);
    const PaginaStampa& pag = doc.pagina;

    const double nAltezzaIntestazione = Altezza(doc.aIntestazione, pag, m);
    const double nAltezzaSeguito = Altezza(doc.aIntestazioneSeguito, pag, m);
    const double nInizioPiede = pag.nAltezza - pag.nMargineInferiore - Altezza(doc.aPiePagina, pag, m);
    // Absorbs rounding in the summed heights, so a line that exactly fills the remaining space
    // still fits.
    constexpr double nTolleranza = 1e-6;

    QList<RigaImpaginata> corpo;
    corpo.reserve(doc.aCorpo.size());
    for (const RigaStampa& riga : doc.aCorpo)
        corpo.append(ImpaginaRiga(riga, pag, m, 0));
    // The end (exclusive) and the height of the lines kept together from line i.
    const auto blocco = [&](qsizetype i) {
        double nAltezza = corpo[i].nAltezza;
        qsizetype j = i + 1;
        while (j < corpo.size() && doc.aCorpo[j - 1].lConSeguente) {
            nAltezza += corpo[j].nAltezza;
            ++j;
        }
        return std::pair{j, nAltezza};
    };

    QList<PaginaImpaginata> pagine;
    qsizetype i = 0;
    do {
        PaginaImpaginata pagina;
        const int nPagina = static_cast<int>(pagine.size()) + 1;
        double nY = Colloca(doc.aIntestazione, pag.nMargineSuperiore, pag, m, nPagina, pagina);
        if (nPagina > 1)
            nY = Colloca(doc.aIntestazioneSeguito, nY, pag, m, nPagina, pagina);
        // On page 2 and after, the body starts below the continuation header as well.
        const double nInizioCorpo = pag.nMargineSuperiore + nAltezzaIntestazione + (nPagina > 1 ? nAltezzaSeguito : 0);

        pagina.nPrimaRigaCorpo = static_cast<int>(i);
        nY = nInizioCorpo;
        // Captures nY by reference, so each check sees the lines already placed on this page.
        const auto entra = [&](double nAltezza) { return nY + nAltezza <= nInizioPiede + nTolleranza; };
        while (i < corpo.size()) {
            // Lines kept together start a new page when they do not fit on this one but would
            // on an empty page; otherwise they break where the page ends.
            const auto [nFine, nAltezzaBlocco] = blocco(i);
            if (pagina.nRigheCorpo > 0 && !entra(nAltezzaBlocco) && nAltezzaBlocco <= nInizioPiede - nInizioCorpo)
                break;
            // A line taller than the whole body area still goes on a page of its own.
            if (pagina.nRigheCorpo > 0 && !entra(corpo[i].nAltezza))
                break;
            const qsizetype nInizio = i;
            // The first line of a group is always placed, because the checks above let it through
            // only when the page is still empty or the line fits. The following lines stop at the
            // first one that does not fit, so a group taller than the body area breaks where the
            // page ends.
            for (qsizetype k = nInizio; k < nFine && (k == nInizio || entra(corpo[k].nAltezza)); ++k) {
                // Each text is copied, so the stored body layout keeps its y values relative to
                // the line's top.
                for (TestoPosizionato t : corpo[k].aTesti) {
                    t.nY += nY;
                    pagina.aTesti.append(std::move(t));
                }
                nY += corpo[k].nAltezza;
                ++pagina.nRigheCorpo;
                ++i;
            }
        }

        // The footer always starts at the same y, however much of the body area the page used.
        Colloca(doc.aPiePagina, nInizioPiede, pag, m, nPagina, pagina);
        pagine.append(std::move(pagina));
    } while (i < corpo.size());
    return pagine;
}

void DisegnaPagina(const PaginaImpaginata& pagina, QPainter& p)
{
    const QPaintDevice* d = p.device();
    // Factors from mm to device units: at 1200 dpi, 1200 / 25.4 ≈ 47.24. Each text's y is its
    // baseline, as drawText at a point expects.
    const double kx = std::max(1, d->logicalDpiX()) / nMmPerPollice;
    const double ky = std::max(1, d->logicalDpiY()) / nMmPerPollice;
    for (const TestoPosizionato& t : pagina.aTesti) {
        p.setFont(FontQt(t.carattere));
        p.drawText(QPointF(t.nX * kx, t.nY * ky), t.cTesto);
    }
}

// newPage is called only between pages, so n laid-out pages make n device pages. If it fails, the
// painter is ended and false is returned.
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

// A 1×1 monochrome image set to about 1200 dpi gives the same measure as a high-resolution layout,
// without a printer.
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
