/*
 * Turns parsed RTF into a Qt text document and shows it in a read-only dialog. LeggiRtf parses the
 * text into blocks, and RiempiDocumentoRtf walks them. Each paragraph is written through
 * ScriviParagrafo. Each group of rows with the same number of cells goes to ScriviTabella, which
 * takes the column widths from the group's first row and cuts each cell text with
 * TagliaTestoCella. Imposta refills the editor's document on every call, and Visualizza does this
 * inside the modal form before maximizing it.
 */
#include "documents/frmAnteprimaRTF.h"

#include "documents/TaglioCelle.h"
#include "framework/kxDisposizione.h"
#include "platform/LetturaRtf.h"
#include "shell/kxComandi.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

namespace qv {

namespace {

// Column width of a cell the row does not define, in twips.
constexpr int LARGHEZZA_PREDEFINITA = 1500;
// Room the cell's padding takes, in pixels.
constexpr double MARGINE_CELLA = 6.0;

// Starts from the base font and puts the run's font name first, with the base family as fallback.
// The size is half the half-points (24 gives 12 pt), and the four style flags are copied as they
// are.
QTextCharFormat Formato(const StileRtf& s, const QFont& base)
{
    QTextCharFormat f;
    QFont font = base;
    if (!s.cCarattere.isEmpty())
        font.setFamilies({s.cCarattere, base.family()});
    font.setPointSizeF(s.nMezziPunti / 2.0);
    font.setBold(s.lGrassetto);
    font.setItalic(s.lCorsivo);
    font.setUnderline(s.lSottolineato);
    font.setStrikeOut(s.lBarrato);
    f.setFont(font);
    return f;
}

// Any other code, unknown ones included, gives left alignment.
Qt::Alignment Allineamento(int n)
{
    switch (n) {
    case arCentro:
        return Qt::AlignHCenter;
    case arDestra:
        return Qt::AlignRight;
    case arGiustificato:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// Sets the alignment on the cursor's current block, then appends each run in its own format.
// Newlines inside a run become line separators, so the paragraph stays a single block.
void ScriviParagrafo(QTextCursor& c, const ParagrafoRtf& p, const QFont& base)
{
    QTextBlockFormat bf = c.blockFormat();
    bf.setAlignment(Allineamento(p.nAllineamento));
    c.setBlockFormat(bf);
    for (const SpezzoneRtf& s : p.spezzoni) {
        QString t = s.cTesto;
        t.replace(u'\n', QChar::LineSeparator);
        c.insertText(t, Formato(s.stile, base));
    }
}

// A width of zero or less means the row does not define that cell, so it falls back to 1500 twips.
int LarghezzaTwips(const RigaRtf& r, int n)
{
    const int w = r.LarghezzaCella(n);
    return w > 0 ? w : LARGHEZZA_PREDEFINITA;
}

// Needs a non-empty righe whose rows all have the same cell count, at least one;
// RiempiDocumentoRtf groups the rows that way. Column widths come from the first row only,
// converted to fixed pixel lengths.
void ScriviTabella(QTextCursor& c, const QList<RigaRtf>& righe, const QFont& base)
{
    const int nColonne = int(righe.first().celle.size());
    QTextTableFormat tf;
    QList<QTextLength> larghezze;
    for (int k = 0; k < nColonne; ++k)
        larghezze << QTextLength(QTextLength::FixedLength, PixelDa(LarghezzaTwips(righe.first(), k)));
    tf.setColumnWidthConstraints(larghezze);
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    tf.setBorder(1);
    tf.setBorderCollapse(true);
    QTextTable* t = c.insertTable(int(righe.size()), nColonne, tf);
    for (int r = 0; r < righe.size(); ++r) {
        for (int k = 0; k < nColonne; ++k) {
            const CellaRtf& cella = righe[r].celle[k];
            QTextCursor cc = t->cellAt(r, k).firstCursorPosition();
            // An empty cell is left blank, but its cursor was still fetched.
            if (cella.paragrafi.isEmpty())
                continue;
            // The cell on one line, in the format of its first run.
            const ParagrafoRtf& p = cella.paragrafi.first();
            const StileRtf stile = p.spezzoni.isEmpty() ? StileRtf{} : p.spezzoni.first().stile;
            const QTextCharFormat f = Formato(stile, base);
            const QFontMetricsF m(f.font());
            // The cell's own width in this row, converted to pixels, less the 6 pixels of padding.
            const double nLarghezza = PixelDa(LarghezzaTwips(righe[r], k)) - MARGINE_CELLA;
            const QString cTesto = cella.Testo();
            const QString cMostrato =
                TagliaTestoCella(cTesto, nLarghezza, [&m](const QString& s) { return m.horizontalAdvance(s); });
            QTextBlockFormat bf = cc.blockFormat();
            bf.setAlignment(Allineamento(p.nAllineamento));
            cc.setBlockFormat(bf);
            // The runs keep their own formats only when nothing was cut and the cell has one
            // paragraph. Otherwise the shown text is written whole in the first run's format.
            if (cMostrato == cTesto && cella.paragrafi.size() == 1) {
                ScriviParagrafo(cc, p, base);
            } else {
                cc.insertText(cMostrato, f);
            }
        }
    }
    // Leaves the table for the end of the document, so the next block or table goes after it.
    c.movePosition(QTextCursor::End);
}

} // namespace

void RiempiDocumentoRtf(QTextDocument& doc, const DocumentoRtf& rtf)
{
    // Drops what the document held, so a second Imposta replaces the text instead of adding to it.
    doc.clear();
    const QFont base = doc.defaultFont();
    QTextCursor c(&doc);
    // A cleared document already has one empty block. The first paragraph writes into it, and
    // every later one, even after a table, opens a new block.
    bool lPrimo = true;
    for (const BloccoRtf& b : rtf.blocchi) {
        if (!b.lTabella) {
            if (!lPrimo)
                c.insertBlock();
            ScriviParagrafo(c, b.paragrafo, base);
            lPrimo = false;
            continue;
        }
        // Consecutive rows with the same number of cells make one table.
        qsizetype i = 0;
        // Rows with 3, 3 and 2 cells make a two-row table of 3 columns, then a one-row table of 2.
        // A run of rows with no cells is skipped.
        while (i < b.righe.size()) {
            qsizetype j = i;
            while (j < b.righe.size() && b.righe[j].celle.size() == b.righe[i].celle.size())
                ++j;
            if (!b.righe[i].celle.isEmpty())
                ScriviTabella(c, b.righe.mid(i, j - i), base);
            i = j;
        }
        lPrimo = false;
    }
}

frmAnteprimaRTF::frmAnteprimaRTF(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAnteprimaRTF"));
    // The size is given in twips and converted to pixels.
    resize(PixelDa(8385), PixelDa(4950));
    m_rtf = new QTextEdit(this);
    m_rtf->setObjectName(QStringLiteral("rtf"));
    m_rtf->setReadOnly(true);
    // Nothing can be selected.
    m_rtf->setTextInteractionFlags(Qt::NoTextInteraction);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_rtf);
}

void frmAnteprimaRTF::Imposta(const QString& cRtf, const QString& cTitolo)
{
    setWindowTitle(cTitolo);
    // LeggiRtf receives the text as Latin-1 bytes.
    RiempiDocumentoRtf(*m_rtf->document(), LeggiRtf(cRtf.toLatin1()));
    // Shows the beginning of the text rather than the end, where the insertions left the cursor.
    m_rtf->moveCursor(QTextCursor::Start);
}

void frmAnteprimaRTF::Visualizza(const QString& cRtf, const QString& cTitolo, QWidget* owner)
{
    // The callback gets the form that MostraFormModale provides. If it is not a frmAnteprimaRTF,
    // nothing is filled or maximized.
    MostraFormModale(QStringLiteral("frmAnteprimaRTF"), owner, [&](QObject* f) {
        if (auto* a = qobject_cast<frmAnteprimaRTF*>(f)) {
            a->Imposta(cRtf, cTitolo);
            a->setWindowState(Qt::WindowMaximized);
        }
    });
}

} // namespace qv
