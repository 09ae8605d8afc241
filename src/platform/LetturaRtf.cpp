/*
 * Turns RTF bytes into a DocumentoRtf made of paragraph blocks and table blocks. Lettore scans the
 * bytes once and keeps a stack of Stato that is copied at each '{' and dropped at each '}', so
 * style, alignment, table flag and destination last for one group. Control words go through
 * ControlloSeguente to Simbolo or Parola, and text characters go through Carattere to Testo, which
 * appends styled spans to the current paragraph. FineParagrafo, FineCella and FineRiga close
 * paragraphs, cells and rows, and ChiudiTabella turns the gathered rows into one table block.
 */
#include "platform/LetturaRtf.h"
#include "platform/CodePagine.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// A byte of Windows-1252; one the page leaves empty reads as Latin-1.
QChar CarattereAnsi(unsigned char b)
{
    // A zero result falls back to the byte value itself used as a code point.
    const char16_t c = CarattereCodePagina(CodePagina::Windows1252, b);
    return QChar(c ? c : char16_t(b));
}

// Groups whose content is never shown.
const QSet<QByteArray>& DestinazioniSaltate()
{
    static const QSet<QByteArray> s = {
        "colortbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "object", "themedata", "colorschememapping", "latentstyles", "datastore", "listtable",
        "listoverridetable", "rsidtbl", "xmlnstbl", "generator", "userprops", "revtbl", "pgdsctbl", "filetbl",
        "nonshppict", "shp", "shpinst", "fldinst", "bkmkstart", "bkmkend", "pntext", "pntxta", "pntxtb", "pn",
        "footnote", "annotation", "atnid", "atnauthor", "xe", "tc", "template", "printim", "buptim", "creatim",
        "revtim", "author", "operator", "title", "subject", "keywords", "comment", "doccomm", "company",
        "nesttableprops", "mmathPr", "wgrffmtfilter", "pgptbl", "passwordhash", "fchars", "lchars", "ftnsep",
        "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "objdata", "blipuid", "listpicture", "ud"};
    return s;
}

// Testo sends text to the document, Salta discards everything, and TabellaCaratteri collects font
// names for m_caratteri.
enum class Destinazione { Testo, Salta, TabellaCaratteri };

struct Stato {
    StileRtf stile;
    int nUc = 1;
    int nAllineamento = arSinistra;
    bool lInTabella = false;
    Destinazione dest = Destinazione::Testo;
};

class Lettore {
public:
    explicit Lettore(const QByteArray& b) : m_b(b) { m_pila.push_back(Stato{}); }

    DocumentoRtf Leggi()
    {
        const qsizetype n = m_b.size();
        while (m_p < n) {
            const char c = m_b[m_p];
            if (c == '{') {
                ++m_p;
                // Entering or leaving a group cancels any pending skip of Unicode fallback
                // characters.
                m_nSaltaUnicode = 0;
                // Nesting is capped at 400 states. Deeper groups only increment m_nLivelliExtra,
                // so their matching '}' does not pop a real state.
                if (m_pila.size() < 400)
                    m_pila.push_back(m_pila.back());
                else
                    ++m_nLivelliExtra;
            } else if (c == '}') {
                ++m_p;
                m_nSaltaUnicode = 0;
                if (m_nLivelliExtra > 0)
                    --m_nLivelliExtra;
                else if (m_pila.size() > 1) {
                    // A font table group that closes without a final ';' still records its last
                    // name.
                    if (S().dest == Destinazione::TabellaCaratteri)
                        ChiudiNomeCarattere();
                    m_pila.pop_back();
                }
            } else if (c == '\\') {
                ++m_p;
                ControlloSeguente();
            } else if (c == '\r' || c == '\n' || c == '\0') {
                ++m_p;
            } else {
                ++m_p;
                Carattere(CarattereAnsi(static_cast<unsigned char>(c)));
            }
        }
        FineParagrafo(false);
        ChiudiTabella();
        return std::move(m_doc);
    }

private:
    Stato& S() { return m_pila.back(); }

    void ControlloSeguente()
    {
        const qsizetype n = m_b.size();
        if (m_p >= n)
            return;
        const char c = m_b[m_p];
        // A non-letter after the backslash is a control symbol, taken one character at a time.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            ++m_p;
            Simbolo(c);
            return;
        }
        const qsizetype nInizio = m_p;
        // At most 32 letters are read as the control word.
        while (m_p < n && m_p - nInizio < 32 && ((m_b[m_p] >= 'a' && m_b[m_p] <= 'z') || (m_b[m_p] >= 'A' && m_b[m_p] <= 'Z')))
            ++m_p;
        const QByteArray cParola = m_b.mid(nInizio, m_p - nInizio);
        bool lParametro = false;
        bool lNegativo = false;
        long long nValore = 0;
        // A '-' counts as a sign only when a digit follows it.
        if (m_p < n && m_b[m_p] == '-' && m_p + 1 < n && m_b[m_p + 1] >= '0' && m_b[m_p + 1] <= '9') {
            lNegativo = true;
            ++m_p;
        }
        int nCifre = 0;
        while (m_p < n && m_b[m_p] >= '0' && m_b[m_p] <= '9') {
            // Only the first 10 digits are accumulated, so the value stays below 10^10 and cannot
            // overflow. It is then clamped to the int range; for example, \fs99999999999 gives
            // 9999999999, then 2147483647.
            if (nCifre++ < 10)
                nValore = nValore * 10 + (m_b[m_p] - '0');
            lParametro = true;
            ++m_p;
        }
        // One space after a control word is its delimiter and is consumed, not shown.
        if (m_p < n && m_b[m_p] == ' ')
            ++m_p;
        const long long v = lNegativo ? -nValore : nValore;
        Parola(cParola, lParametro, int(std::clamp<long long>(v, -2147483647LL, 2147483647LL)));
    }

    void Simbolo(char c)
    {
        switch (c) {
        case '\'': {
            const qsizetype n = m_b.size();
            int v = 0;
            int k = 0;
            // \'hh takes up to two hex digits; for example, \'e8 becomes byte 0xE8, read through
            // Windows-1252. With no digit, nothing is emitted.
            for (; k < 2 && m_p < n; ++k, ++m_p) {
                const char h = m_b[m_p];
                int d;
                if (h >= '0' && h <= '9')
                    d = h - '0';
                else if (h >= 'a' && h <= 'f')
                    d = h - 'a' + 10;
                else if (h >= 'A' && h <= 'F')
                    d = h - 'A' + 10;
                else
                    break;
                v = v * 16 + d;
            }
            if (k > 0)
                Carattere(CarattereAnsi(static_cast<unsigned char>(v)));
            break;
        }
        case '*':
            // The whole current group is skipped after \*, even when the word that follows is one
            // Parola would handle.
            S().dest = Destinazione::Salta;
            break;
        case '\\':
        case '{':
        case '}':
            Carattere(QChar(char16_t(c)));
            break;
        case '~':
            Carattere(QChar(0x00A0));
            break;
        case '_':
            Carattere(QChar(u'-'));
            break;
        case '\r':
        case '\n':
            // A backslash followed by a raw line break acts as \par.
            FineParagrafo(true);
            break;
        default:
            break;  // \- optional hyphen, \| \: and the unknown ones
        }
    }

    void Parola(const QByteArray& w, bool lParametro, int v)
    {
        Stato& s = S();
        // \bin is handled before the skip check so its data is jumped over even in skipped groups.
        // The jump is clamped to the end of the input.
        if (w == "bin") {
            // Binary data of v bytes follows.
            if (lParametro && v > 0)
                m_p = std::min<qsizetype>(m_b.size(), m_p + v);
            return;
        }
        if (s.dest == Destinazione::Salta)
            return;
        if (w == "fonttbl") {
            s.dest = Destinazione::TabellaCaratteri;
            return;
        }
        if (DestinazioniSaltate().contains(w)) {
            s.dest = Destinazione::Salta;
            return;
        }
        // Inside the font table only \fN matters: it stores the name read so far and starts
        // reading the name of font N.
        if (s.dest == Destinazione::TabellaCaratteri) {
            if (w == "f" && lParametro) {
                ChiudiNomeCarattere();
                m_nCarattereInLettura = v;
                m_cNomeCarattere.clear();
            }
            return;
        }
        if (w == "par") {
            FineParagrafo(true);
        } else if (w == "line") {
            Testo(QStringLiteral("\n"));
        } else if (w == "tab") {
            Testo(QStringLiteral("\t"));
        } else if (w == "cell") {
            FineCella();
        } else if (w == "row") {
            FineRiga();
        } else if (w == "nestcell") {
            Testo(QStringLiteral("\t"));
        } else if (w == "nestrow") {
            Testo(QStringLiteral("\n"));
        } else if (w == "trowd") {
            m_aBordi.clear();
        } else if (w == "cellx") {
            if (m_aBordi.size() < 1000)
                m_aBordi.append(lParametro ? v : 0);
        } else if (w == "intbl") {
            s.lInTabella = true;
        } else if (w == "pard") {
            s.lInTabella = false;
            s.nAllineamento = arSinistra;
        } else if (w == "ql") {
            s.nAllineamento = arSinistra;
        } else if (w == "qc") {
            s.nAllineamento = arCentro;
        } else if (w == "qr") {
            s.nAllineamento = arDestra;
        } else if (w == "qj") {
            s.nAllineamento = arGiustificato;
        } else if (w == "plain") {
            // \plain resets every style to its default but keeps the \deff font.
            s.stile = StileRtf{};
            s.stile.cCarattere = m_caratteri.value(m_nCarattereBase);
        } else if (w == "b") {
            // \b and \b1 turn bold on and \b0 turns it off; the other toggles below follow the
            // same rule.
            s.stile.lGrassetto = !lParametro || v != 0;
        } else if (w == "i") {
            s.stile.lCorsivo = !lParametro || v != 0;
        } else if (w == "strike") {
            s.stile.lBarrato = !lParametro || v != 0;
        } else if (w == "ulnone") {
            s.stile.lSottolineato = false;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "ulw" || w == "ulth") {
            s.stile.lSottolineato = !lParametro || v != 0;
        } else if (w == "f") {
            if (lParametro)
                s.stile.cCarattere = m_caratteri.value(v);
        } else if (w == "deff") {
            m_nCarattereBase = v;
        } else if (w == "fs") {
            // Sizes are in half points and clamped to 2..3276; zero and negative values are
            // ignored.
            if (lParametro && v > 0)
                s.stile.nMezziPunti = std::clamp(v, 2, 3276);
        } else if (w == "uc") {
            if (lParametro)
                s.nUc = std::clamp(v, 0, 10);
        } else if (w == "u") {
            if (lParametro) {
                Carattere(QChar(char16_t(v < 0 ? v + 65536 : v)));
                // The next nUc characters are the fallback for readers without Unicode, and
                // Carattere drops them.
                m_nSaltaUnicode = s.nUc;
            }
        } else if (w == "emdash") {
            Carattere(QChar(0x2014));
        } else if (w == "endash") {
            Carattere(QChar(0x2013));
        } else if (w == "bullet") {
            Carattere(QChar(0x2022));
        } else if (w == "lquote") {
            Carattere(QChar(0x2018));
        } else if (w == "rquote") {
            Carattere(QChar(0x2019));
        } else if (w == "ldblquote") {
            Carattere(QChar(0x201C));
        } else if (w == "rdblquote") {
            Carattere(QChar(0x201D));
        }
    }

    void Carattere(QChar c)
    {
        // The fallback skip counts characters from any source, including \'hh escapes and literal
        // bytes.
        if (m_nSaltaUnicode > 0) {
            --m_nSaltaUnicode;
            return;
        }
        Stato& s = S();
        if (s.dest == Destinazione::Salta)
            return;
        if (s.dest == Destinazione::TabellaCaratteri) {
            if (c == u';')
                ChiudiNomeCarattere();
            else if (m_nCarattereInLettura >= 0 && m_cNomeCarattere.size() < 200)
                m_cNomeCarattere += c;
            return;
        }
        // Control characters other than tab are dropped. The newlines and tabs that Parola adds go
        // straight to Testo and are kept.
        if (c.unicode() < 32 && c != u'\t')
            return;
        Testo(QString(c));
    }

    void ChiudiNomeCarattere()
    {
        // The first definition of a font number is kept. The table is capped at 10000 entries and
        // each name at 200 characters.
        if (m_nCarattereInLettura >= 0 && !m_caratteri.contains(m_nCarattereInLettura) && m_caratteri.size() < 10000)
            m_caratteri.insert(m_nCarattereInLettura, m_cNomeCarattere.trimmed());
        m_nCarattereInLettura = -1;
        m_cNomeCarattere.clear();
    }

    void Testo(const QString& t)
    {
        if (S().dest != Destinazione::Testo)
            return;
        StileRtf st = S().stile;
        // A span without its own font uses the \deff font.
        if (st.cCarattere.isEmpty())
            st.cCarattere = m_caratteri.value(m_nCarattereBase);
        // Consecutive text with identical style is merged into one span.
        if (!m_paragrafo.spezzoni.isEmpty() && m_paragrafo.spezzoni.last().stile == st)
            m_paragrafo.spezzoni.last().cTesto += t;
        else
            m_paragrafo.spezzoni.append({t, st});
        m_lTestoInCorso = true;
    }

    void FineParagrafo(bool lEsplicito)
    {
        // The final implicit call at the end of Leggi runs in any destination; explicit ends count
        // only in text.
        if (S().dest != Destinazione::Testo && lEsplicito)
            return;
        m_paragrafo.nAllineamento = S().nAllineamento;
        // A paragraph inside a table goes into the current cell, not into the document.
        if (S().lInTabella) {
            m_cella.paragrafi.append(m_paragrafo);
        } else if (lEsplicito || m_lTestoInCorso) {
            ChiudiTabella();
            BloccoRtf b;
            b.paragrafo = m_paragrafo;
            m_doc.blocchi.append(b);
        }
        m_paragrafo = ParagrafoRtf{};
        m_lTestoInCorso = false;
    }

    void FineCella()
    {
        if (S().dest != Destinazione::Testo)
            return;
        m_paragrafo.nAllineamento = S().nAllineamento;
        m_cella.paragrafi.append(m_paragrafo);
        m_paragrafo = ParagrafoRtf{};
        m_lTestoInCorso = false;
        m_riga.celle.append(m_cella);
        m_cella = CellaRtf{};
    }

    void FineRiga()
    {
        if (S().dest != Destinazione::Testo)
            return;
        // Blanks between the last cell and the row's end are not a cell.
        if ((m_lTestoInCorso && !m_paragrafo.Testo().trimmed().isEmpty()) || !m_cella.paragrafi.isEmpty())
            FineCella();
        m_paragrafo = ParagrafoRtf{};
        m_lTestoInCorso = false;
        // Each row copies the \cellx edges gathered since the last \trowd; rows without their own
        // \trowd reuse them.
        m_riga.aBordi = m_aBordi;
        m_tabella.append(m_riga);
        m_riga = RigaRtf{};
    }

    void ChiudiTabella()
    {
        // A row that has cells but no closing \row is still kept.
        if (!m_riga.celle.isEmpty()) {
            m_riga.aBordi = m_aBordi;
            m_tabella.append(m_riga);
            m_riga = RigaRtf{};
        }
        if (m_tabella.isEmpty())
            return;
        BloccoRtf b;
        b.lTabella = true;
        b.righe = std::move(m_tabella);
        // Clearing after the move leaves m_tabella empty and reusable for the next table.
        m_tabella.clear();
        m_doc.blocchi.append(b);
    }

    const QByteArray& m_b;
    qsizetype m_p = 0;
    std::vector<Stato> m_pila;
    // Counts the groups opened beyond the depth cap that are not yet closed.
    int m_nLivelliExtra = 0;
    int m_nSaltaUnicode = 0;
    QHash<int, QString> m_caratteri;
    int m_nCarattereBase = 0;
    // The number of the font whose name is being read; -1 when none is.
    int m_nCarattereInLettura = -1;
    QString m_cNomeCarattere;

    DocumentoRtf m_doc;
    ParagrafoRtf m_paragrafo;
    // True when text has arrived since the last paragraph end, so that the end of the input can
    // keep it.
    bool m_lTestoInCorso = false;
    CellaRtf m_cella;
    RigaRtf m_riga;
    QList<RigaRtf> m_tabella;
    // Right cell edges from \cellx, shared by rows until the next \trowd.
    QList<int> m_aBordi;
};

} // namespace

QString ParagrafoRtf::Testo() const
{
    QString c;
    for (const SpezzoneRtf& s : spezzoni)
        c += s.cTesto;
    return c;
}

QString CellaRtf::Testo() const
{
    QStringList a;
    for (const ParagrafoRtf& p : paragrafi)
        a << p.Testo();
    // Trailing empty paragraphs add no trailing newlines to the cell text.
    while (!a.isEmpty() && a.last().isEmpty())
        a.removeLast();
    return a.join(u'\n');
}

int RigaRtf::LarghezzaCella(int n) const
{
    if (n < 0 || n >= aBordi.size())
        return 0;
    // A width is the distance from the previous right edge, or from 0 for the first cell. For
    // example, edges 1440 and 4320 give 1440 and 2880; a negative distance or an index out of
    // range gives 0.
    return std::max(0, aBordi[n] - (n == 0 ? 0 : aBordi[n - 1]));
}

QString DocumentoRtf::TestoSemplice() const
{
    QStringList righe;
    for (const BloccoRtf& b : blocchi) {
        if (!b.lTabella) {
            righe << b.paragrafo.Testo();
            continue;
        }
        for (const RigaRtf& r : b.righe) {
            QStringList celle;
            for (const CellaRtf& c : r.celle)
                celle << c.Testo();
            // Cells of a row are joined by tabs, and each row takes one line of the plain text.
            righe << celle.join(u'\t');
        }
    }
    return righe.join(u'\n');
}

DocumentoRtf LeggiRtf(const QByteArray& rtf)
{
    return Lettore(rtf).Leggi();
}

} // namespace qv
