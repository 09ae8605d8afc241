// The print engine: a document described line by line, laid out on pages and written as PDF,
// whose text is read back with pdftotext.
#include "common/supporto.h"
#include "common/StampaProva.h"
#include "stampa/MotoreStampa.h"
#include "stampa/TestiStampa.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::Impagina;

namespace {

// All measured text uses this single font, so the positions and widths in the checks all come from
// one set of metrics.
const QString cFontProva = QStringLiteral("DejaVu Sans");

// The text of a PDF, one entry per page, as pdftotext lays it out.
QStringList PagineDiTesto(const QString& cPdf)
{
    QProcess p;
    // -layout pads text with spaces to keep horizontal positions; "-" sends the text to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    // A missing program, a run longer than 30 s or a nonzero exit code all give an empty list,
    // which the callers' page-count checks then fail on.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so the last piece after splitting is empty and is
    // dropped below.
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

// A word's box in PDF points. Only the top edge is kept, because no check needs the bottom.
struct Parola {
    QString cTesto;
    double nXMin = 0, nXMax = 0, nYMin = 0;
};

// The words of a PDF with their boxes in points, one list per page (pdftotext -bbox).
QList<QList<Parola>> ParoleDelPdf(const QString& cPdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), cPdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<QList<Parola>> pagine;
    // One pattern matches either a page tag, which opens a new list, or a word element. Captures 1
    // to 4 are xMin, yMin, xMax and the text; yMax is matched but not captured.
    const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pagine.append(QList<Parola>());
        } else if (!pagine.isEmpty()) {
            QString cTesto = m.captured(4);
            // Only &amp; is turned back into "&"; any other entity stays as written.
            cTesto.replace(QLatin1String("&amp;"), QLatin1String("&"));
            // The initializer follows the field order: text, xMin, xMax, then yMin taken from
            // capture 2.
            pagine.last().append({cTesto, m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()});
        }
    }
    return pagine;
}

constexpr double PuntiDaMm(double nMm) { return nMm * 72.0 / 25.4; }

// Dropping the blank lines that -layout puts in places the header at indices 0 and 1 and the
// footer last.
QStringList RigheNonVuote(const QString& cPagina)
{
    QStringList righe;
    for (const QString& r : cPagina.split(QLatin1Char('\n')))
        if (!r.trimmed().isEmpty())
            righe << r;
    return righe;
}

// An environment that never shows a window: it answers the dialogs from its settings and
// records what the engine asked of it.
class AmbienteProva : public AmbienteStampa {
public:
    // The object registers itself as the engine's environment for its lifetime and unregisters in
    // the destructor. Each test therefore builds one before it prints.
    AmbienteProva() { ImpostaAmbienteStampa(this); }
    ~AmbienteProva() override { ImpostaAmbienteStampa(nullptr); }

    bool ScegliStampante(QPrinter&, QWidget*) override { ++nDialoghi; return lScegliStampante; }
    QString ChiediFilePdf(const QString&, QWidget*) override { ++nDialoghi; return cFileScelto; }
    void MostraAnteprima(QPrinter&, const std::function<void(QPrinter*)>&, QWidget*) override { ++nAnteprime; }
    void IniziaAvanzamento(const QString&, int n, QWidget*) override { nTotale = n; }
    // Returning true asks the engine to stop. With nInterrompiA at -1 that never happens, because
    // rows are numbered from 1.
    bool Avanza(int nRiga) override { aRighe << nRiga; return nRiga == nInterrompiA; }
    void FineAvanzamento() override { ++nFineAvanzamento; }
    // Keeps the page count the engine reports when the job ends, which the preview test checks.
    void StampaConclusa(const MotoreStampa& m) override { ++nConcluse; nPagine = m.NumeroPagine(); }

    // A false value makes the printer dialog count as cancelled.
    bool lScegliStampante = true;
    // An empty name means no file was chosen, so a PDF job with no path cannot start.
    QString cFileScelto;
    int nInterrompiA = -1;
    int nDialoghi = 0, nAnteprime = 0, nTotale = 0, nFineAvanzamento = 0, nConcluse = 0, nPagine = 0;
    QList<int> aRighe;
};

// The number is zero-padded to three digits, e.g. 7 gives "Riga 007", which matches the \d{3} in
// the body-line pattern.
QString RigaCorpo(int n) { return QStringLiteral("Riga %1").arg(n, 3, 10, QLatin1Char('0')); }

// Italian amounts of different widths, as the balance prints write them.
QString ImportoCorpo(int n)
{
    static const QStringList importi = {QStringLiteral("1.234.567"), QStringLiteral("0"), QStringLiteral("-45.000"),
                                        QStringLiteral("12.345,67"), QStringLiteral("987"),
                                        QStringLiteral("(1.000)")};
    // The index wraps around the six amounts: row 7 gives index 1, so "0", and row 6 gives
    // "(1.000)".
    return importi[n % importi.size()];
}

// Header with company and column titles, footer with the page number, columns for the body.
void DescriviTestata(MotoreStampa& m)
{
    // A new document is started so the header and footer are described from scratch.
    m.NuovoDocumento();
    m.IniziaIntestazione();
    m.Font().Name = cFontProva;
    m.Font().Size = 12;
    m.Font().Bold = true;
    // The last argument closes the line. The title is complete; "Descrizione" below leaves its
    // line open so that "Esercizio" lands on the same line.
    m.StampaTesto(QStringLiteral("ROSSI COSTRUZIONI S.R.L."), AllineaCentrato, 0, 0, true);
    m.Font().Size = 8;
    m.Font().Bold = false;
    // AllineaDaX starts the text at x = 10 mm; AllineaFinoX below ends it at x = 190 mm, which the
    // word-box checks confirm.
    m.StampaTesto(QStringLiteral("Descrizione"), AllineaDaX, 0, 10, false);
    m.StampaTesto(QStringLiteral("Esercizio"), AllineaFinoX, 0, 190, true);
    m.FineIntestazione();
    m.IniziaPiePagina();
    // [.PAGINA.] is replaced on each page by that page's number; the test checks the raw marker
    // never reaches the PDF.
    m.StampaTesto(QStringLiteral("Pagina [.PAGINA.]"), AllineaCentrato, 0, 0, false);
    // A one-space text on a line of its own leaves a blank line under the page number.
    m.StampaTesto(QStringLiteral(" "), AllineaSemplice, 0, 0, true);
    m.FinePiePagina();
    // Body rows use size 10; the header elements keep the sizes set above.
    m.Font().Size = 10;
    // The arguments are number, left edge, width and alignment, with 1 left-aligned and 2
    // right-aligned. Column 2 (150 + 40) therefore ends at 190 mm and column 3 (110 + 30) at 140
    // mm.
    m.DefinisciColonna(1, 10, 100, 1);
    m.DefinisciColonna(2, 150, 40, 2);
    m.DefinisciColonna(3, 110, 30, 2);
}

// Prints body rows as the prints do: progress before the row, stop check after it.
int StampaCorpo(MotoreStampa& m, int nRighe)
{
    int nStampate = 0;
    for (int r = 1; r <= nRighe; ++r) {
        // Progress is reported before the row, and it is this report that can request the stop.
        m.Avanzamento(r);
        m.StampaColonna(1, RigaCorpo(r), false);
        m.StampaColonna(3, QString::number(r * 7), false);
        // Columns are placed by their definitions, not by call order. Column 2 is written last
        // because its true argument closes the line.
        m.StampaColonna(2, ImportoCorpo(r), true);
        ++nStampate;
        // Checking after the row means the row in progress is printed even when the stop was
        // requested during its progress report.
        if (m.Interrotta())
            break;
    }
    return nStampate;
}

// Column where a line's last text ends.
qsizetype FineRiga(const QString& riga)
{
    // Gives the index just past the last non-space character, e.g. "  ab  " gives 4, and 0 for a
    // blank line.
    qsizetype n = riga.size();
    while (n > 0 && riga[n - 1].isSpace())
        --n;
    return n;
}

} // namespace

TEST(MotoreStampa, DueFacciateConTestataPiedeEColonneAllineate)
{
    CartellaProva cartella;
    AmbienteProva ambiente;
    const QString cPdf = cartella.File(QStringLiteral("prova.pdf"));
    const int nRighe = 90;

    MotoreStampa m;
    // Output goes straight to a named PDF file, so no dialog is expected.
    m.Uscita({TipoUscitaStampa::FilePdf, cPdf});
    DescriviTestata(m);
    bool lAvviata = false;
    // nRighe is the progress total handed to the environment; the interruption test shows it
    // arriving as nTotale.
    ASSERT_TRUE(m.AvviaStampa(QStringLiteral("Prova"), 10, 15, 0, 0, nRighe, lAvviata));
    ASSERT_TRUE(lAvviata);
    EXPECT_EQ(ambiente.nDialoghi, 0);
    EXPECT_EQ(StampaCorpo(m, nRighe), nRighe);
    ASSERT_TRUE(m.ConcludiStampa());
    // Ninety 10-point rows plus the header and footer fill more than one page, and exactly two
    // pages.
    EXPECT_EQ(m.NumeroPagine(), 2);
    EXPECT_EQ(ambiente.nConcluse, 1);
    EXPECT_EQ(ambiente.nFineAvanzamento, 1);
    // Progress was reported once per row and never asked to stop.
    EXPECT_EQ(ambiente.aRighe.size(), nRighe);

    const QStringList pagine = PagineDiTesto(cPdf);
    ASSERT_EQ(pagine.size(), 2) << "pdftotext found no two pages";

    // The expected row number carries across pages, so page 2 must continue exactly where page 1
    // stopped.
    int nAttesa = 1;
    for (int p = 0; p < pagine.size(); ++p) {
        const QStringList righe = RigheNonVuote(pagine[p]);
        // Each page needs at least the two header lines, one body line and the footer.
        ASSERT_GE(righe.size(), 4);
        // Header on top of every page, footer at the bottom with the page's own number.
        EXPECT_TRUE(righe[0].contains(QStringLiteral("ROSSI COSTRUZIONI S.R.L."))) << righe[0].toStdString();
        EXPECT_TRUE(righe[1].contains(QStringLiteral("Descrizione")));
        EXPECT_TRUE(righe[1].contains(QStringLiteral("Esercizio")));
        EXPECT_EQ(righe.last().trimmed(), QStringLiteral("Pagina %1").arg(p + 1));
        EXPECT_FALSE(pagine[p].contains(QStringLiteral("[.PAGINA.]")));

        // Body rows in order, each exactly once, the first page's before the second's.
        int nCorpo = 0;
        qsizetype nFineImporti = -1;
        // mid(2, size - 3) skips the two header lines and the footer line.
        for (const QString& riga : righe.mid(2, righe.size() - 3)) {
            const QRegularExpressionMatch rm =
                QRegularExpression(QStringLiteral("^\\s*(Riga \\d{3})\\s+(\\d+)\\s+(\\S+)\\s*$")).match(riga);
            ASSERT_TRUE(rm.hasMatch()) << "unexpected body line: " << riga.toStdString();
            EXPECT_EQ(rm.captured(1), RigaCorpo(nAttesa));
            // Column 3 holds the row number times seven, e.g. row 12 gives "84".
            EXPECT_EQ(rm.captured(2), QString::number(nAttesa * 7));
            EXPECT_EQ(rm.captured(3), ImportoCorpo(nAttesa));
            // The layout text puts the ends of right-aligned amounts in the same column, give or
            // take the one column pdftotext may round a short word by.
            if (nFineImporti < 0)
                nFineImporti = FineRiga(riga);
            EXPECT_LE(std::abs(FineRiga(riga) - nFineImporti), 1) << riga.toStdString();
            ++nAttesa;
            ++nCorpo;
        }
        EXPECT_GT(nCorpo, 0);
    }
    EXPECT_EQ(nAttesa, nRighe + 1);

    // Exact positions: left texts start at 10 mm, right-aligned texts of a column all end at its
    // right edge (190 mm for the amounts and the heading, 140 mm for the middle column).
    const QList<QList<Parola>> parole = ParoleDelPdf(cPdf);
    ASSERT_EQ(parole.size(), 2);
    QStringList importi;
    // Six amounts, for n 0 to 5, cover every value ImportoCorpo can return.
    for (int n = 0; n < 6; ++n)
        importi << ImportoCorpo(n);
    int nImporti = 0, nMedie = 0;
    for (const auto& pagina : parole) {
        for (const Parola& w : pagina) {
            // "Riga" is the first word of each row label and "Descrizione" the left-aligned
            // heading; both start at 10 mm.
            if (w.cTesto == QStringLiteral("Riga") || w.cTesto == QStringLiteral("Descrizione")) {
                EXPECT_NEAR(w.nXMin, PuntiDaMm(10), 0.05);
            } else if (importi.contains(w.cTesto) || w.cTesto == QStringLiteral("Esercizio")) {
                EXPECT_NEAR(w.nXMax, PuntiDaMm(190), 0.05) << w.cTesto.toStdString();
                ++nImporti;
            } else if (QRegularExpression(QStringLiteral("^\\d+$")).match(w.cTesto).hasMatch()
                       && w.nXMin > PuntiDaMm(120) && w.nXMax < PuntiDaMm(150)) {
                EXPECT_NEAR(w.nXMax, PuntiDaMm(140), 0.05) << w.cTesto.toStdString();
                ++nMedie;
            }
        }
    }
    // 90 amounts plus one "Esercizio" on each of the two pages gives 92.
    EXPECT_EQ(nImporti, nRighe + 2);
    EXPECT_EQ(nMedie, nRighe);
}

TEST(MotoreStampa, InterrottaFermaLaStampaDopoLaRigaInCorso)
{
    CartellaProva cartella;
    AmbienteProva ambiente;
    // The environment answers the progress report for row 3 with a stop request.
    ambiente.nInterrompiA = 3;
    const QString cPdf = cartella.File(QStringLiteral("interrotta.pdf"));

    MotoreStampa m;
    m.Uscita({TipoUscitaStampa::FilePdf, cPdf});
    DescriviTestata(m);
    bool lAvviata = false;
    ASSERT_TRUE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 5, 5, 10, lAvviata));
    EXPECT_FALSE(m.Interrotta());
    // Row 3 is still printed after the stop request, and the loop then ends, so 3 rows are
    // printed.
    EXPECT_EQ(StampaCorpo(m, 10), 3);
    EXPECT_TRUE(m.Interrotta());
    ASSERT_TRUE(m.ConcludiStampa());
    EXPECT_EQ(ambiente.nTotale, 10);
    // Progress reached the environment only for the three rows printed.
    EXPECT_EQ(ambiente.aRighe, QList<int>({1, 2, 3}));

    const QStringList pagine = PagineDiTesto(cPdf);
    ASSERT_EQ(pagine.size(), 1);
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(pagine[0].contains(RigaCorpo(r)));
    EXPECT_FALSE(pagine[0].contains(RigaCorpo(4)));
    // Even after a stop, the single page still gets its footer.
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("Pagina 1")));
}

TEST(MotoreStampa, InterrompiSenzaFinestraDiAvanzamento)
{
    AmbienteProva ambiente;
    CartellaProva cartella;
    MotoreStampa m;
    m.Uscita({TipoUscitaStampa::FilePdf, cartella.File(QStringLiteral("x.pdf"))});
    DescriviTestata(m);
    bool lAvviata = false;
    // A progress total of 0 means no progress window, which the test name and the checks below
    // rely on.
    ASSERT_TRUE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 5, 5, 0, lAvviata));
    // With no progress window, this report does not reach the environment and cannot request a
    // stop.
    m.Avanzamento(1);
    EXPECT_FALSE(m.Interrotta());
    // Interrompi sets the stop state directly, with no environment involved.
    m.Interrompi();
    EXPECT_TRUE(m.Interrotta());
    EXPECT_TRUE(ambiente.aRighe.isEmpty());
    EXPECT_EQ(ambiente.nTotale, 0);
    // Concluding an interrupted job still succeeds, and the environment sees no end of progress.
    EXPECT_TRUE(m.ConcludiStampa());
    EXPECT_EQ(ambiente.nFineAvanzamento, 0);
}

TEST(MotoreStampa, TabellaDatiTornaComeScrittaESiSalvaInCsv)
{
    CartellaProva cartella;
    AmbienteProva ambiente;
    MotoreStampa m;
    m.Uscita({TipoUscitaStampa::FilePdf, cartella.File(QStringLiteral("t.pdf"))});
    // Table mode makes the engine keep the cells as data rows alongside the print.
    m.OpzioneTabella(true);
    m.NuovoDocumento();
    m.DefinisciColonnaDati(1, false, 0, 0);
    m.DefinisciColonnaDati(2, false, 0, 0);
    // Only column 3 is marked numeric, with type 3; the checks below read both values back.
    m.DefinisciColonnaDati(3, true, 0, 3);
    bool lAvviata = false;
    ASSERT_TRUE(m.AvviaStampa(QStringLiteral("Tabella"), 10, 15, 0, 0, 0, lAvviata));

    // The first row holds the headings and is kept as an ordinary data row.
    m.ScriviCellaDati(1, QStringLiteral("Descrizione"));
    m.ScriviCellaDati(2, QStringLiteral("Dettaglio conti"));
    m.ScriviCellaDati(3, QStringLiteral("Bilancio al 31/12/2024"));
    m.ChiudiRigaDati();
    // Cells written out of order, one left empty, texts with separators and quotes.
    m.ScriviCellaDati(3, QStringLiteral("1.234.567"));
    m.ScriviCellaDati(1, QStringLiteral("Crediti; verso \"soci\""));
    m.ChiudiRigaDati();
    m.ScriviCellaDati(2, QStringLiteral("PA.A - Crediti verso soci"));
    m.ScriviCellaDati(3, QStringLiteral("-45.000,50"));
    m.ChiudiRigaDati();
    // A row left open is kept at the end of the job.
    m.ScriviCellaDati(1, QStringLiteral("Totale"));
    ASSERT_TRUE(m.ConcludiStampa());

    const QList<QStringList> attese = {
        {QStringLiteral("Descrizione"), QStringLiteral("Dettaglio conti"), QStringLiteral("Bilancio al 31/12/2024")},
        {QStringLiteral("Crediti; verso \"soci\""), QString(), QStringLiteral("1.234.567")},
        {QString(), QStringLiteral("PA.A - Crediti verso soci"), QStringLiteral("-45.000,50")},
        {QStringLiteral("Totale"), QString(), QString()},
    };
    // Every row is padded to the three defined columns, and cells not written are left as empty
    // strings.
    EXPECT_EQ(m.RigheDati(), attese);
    ASSERT_EQ(m.ColonneDati().size(), 3);
    EXPECT_TRUE(m.ColonneDati()[2].lNumero);
    EXPECT_EQ(m.ColonneDati()[2].nTipo, 3);

    const QString cCsv = cartella.File(QStringLiteral("tabella.csv"));
    ASSERT_TRUE(m.SalvaDatiCsv(cCsv));
    QFile f(cCsv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file begins with the UTF-8 byte order mark, uses ";" between fields and CRLF at line
    // ends. A field containing ";" or a quote is quoted, with inner quotes doubled; empty cells
    // leave adjacent separators.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF"
                                      "Descrizione;Dettaglio conti;Bilancio al 31/12/2024\r\n"
                                      "\"Crediti; verso \"\"soci\"\"\";;1.234.567\r\n"
                                      ";PA.A - Crediti verso soci;-45.000,50\r\n"
                                      "Totale;;\r\n"));
}

TEST(MotoreStampa, CellaDiColonnaNonDefinitaAggiungeLaColonna)
{
    MotoreStampa m;
    m.NuovoDocumento();
    m.DefinisciColonnaDati(1, false, 0, 0);
    m.ScriviCellaDati(1, QStringLiteral("a"));
    m.ChiudiRigaDati();
    // Column 4 was never defined, so one column is appended after column 1 rather than placed at
    // position 4. Every row is therefore two cells wide.
    m.ScriviCellaDati(4, QStringLiteral("d"));
    m.ChiudiRigaDati();
    EXPECT_EQ(m.RigheDati(), QList<QStringList>({{QStringLiteral("a"), QString()}, {QString(), QStringLiteral("d")}}));
}

TEST(MotoreStampa, LavoroNonAvviatoNonFaPiuNulla)
{
    struct Caso {
        const char* nome;
        TipoUscitaStampa nTipo;
    };
    for (const Caso& caso : {Caso{"stampante rifiutata", TipoUscitaStampa::Stampante},
                             Caso{"nessun file PDF scelto", TipoUscitaStampa::FilePdf}}) {
        SCOPED_TRACE(caso.nome);
        AmbienteProva ambiente;
        ambiente.lScegliStampante = false;
        MotoreStampa m;
        // An empty path makes a PDF job ask the environment for a file, which returns an empty
        // name.
        m.Uscita({caso.nTipo, QString()});
        DescriviTestata(m);
        // lAvviata starts true, so the check below proves AvviaStampa sets it to false.
        bool lAvviata = true;
        EXPECT_FALSE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 5, 5, 5, lAvviata));
        EXPECT_FALSE(lAvviata);
        // In both cases exactly one dialog was asked, and no progress total was given.
        EXPECT_EQ(ambiente.nDialoghi, 1);
        EXPECT_EQ(ambiente.nTotale, 0);
        // Text printed after a failed start does not reach the body.
        const qsizetype nCorpo = m.Documento().aCorpo.size();
        m.StampaTesto(QStringLiteral("dopo"), 0, 0, 0, true);
        EXPECT_EQ(m.Documento().aCorpo.size(), nCorpo);
        // Concluding a job that never started fails and does not report a finished print.
        EXPECT_FALSE(m.ConcludiStampa());
        EXPECT_EQ(ambiente.nConcluse, 0);
        // Asking again does not reopen the dialog.
        EXPECT_FALSE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 5, 5, 5, lAvviata));
        EXPECT_EQ(ambiente.nDialoghi, 1);
    }
}

TEST(MotoreStampa, StampanteEAnteprimaPassanoPerLAmbiente)
{
    AmbienteProva ambiente;
    {
        MotoreStampa m;
        m.Uscita({TipoUscitaStampa::Stampante, QString()});
        DescriviTestata(m);
        bool lAvviata = false;
        // The environment accepts the printer by default, so the job starts after one dialog.
        EXPECT_TRUE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 5, 5, 0, lAvviata));
        EXPECT_EQ(ambiente.nDialoghi, 1);
    }
    {
        MotoreStampa m;
        // A preview job is handed to the environment's preview once; three rows fit on one page.
        m.Uscita({TipoUscitaStampa::Anteprima, QString()});
        DescriviTestata(m);
        bool lAvviata = false;
        ASSERT_TRUE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 5, 5, 0, lAvviata));
        StampaCorpo(m, 3);
        EXPECT_TRUE(m.ConcludiStampa());
        EXPECT_EQ(ambiente.nAnteprime, 1);
        EXPECT_EQ(ambiente.nPagine, 1);
    }
}

TEST(MotoreStampa, FileNonScrivibileEUnErroreNonUnSuccesso)
{
    CartellaProva cartella;
    AmbienteProva ambiente;
    // Message boxes are captured instead of shown, so their text and style can be checked.
    qvtest::RisposteMessaggi risposte;
    MotoreStampa m;
    // The subfolders do not exist, so the PDF cannot be written there.
    m.Uscita({TipoUscitaStampa::FilePdf, cartella.File(QStringLiteral("manca/dentro/prova.pdf"))});
    DescriviTestata(m);
    bool lAvviata = false;
    // Starting still succeeds, and the write failure only shows up at ConcludiStampa.
    ASSERT_TRUE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 5, 5, 0, lAvviata));
    StampaCorpo(m, 2);
    EXPECT_FALSE(m.ConcludiStampa());
    EXPECT_FALSE(m.Errore().isEmpty());
    ASSERT_EQ(risposte.Quanti(), 1);
    EXPECT_TRUE(risposte.Testi()[0].startsWith(QStringLiteral("Errore durante la stampa!")));
    // The shown message's style includes the error flag.
    EXPECT_TRUE(risposte.Mostrati()[0].nStile & msErrore);
}

TEST(MotoreStampa, RigheDellaDescrizione)
{
    MotoreStampa m;
    m.NuovoDocumento();
    m.IniziaIntestazione();
    m.Font().Size = 8;
    m.ACapo();                                               // empty line
    m.StampaTesto(QStringLiteral("A"), 6, 0, 0, false);
    m.StampaTesto(QStringLiteral("B"), 2, 7, 190, false);    // same line, left open
    m.FineIntestazione();                                    // closes it into the header
    m.IniziaPiePagina();
    m.FinePiePagina();                                       // empty footer
    m.Font().Bold = true;
    m.StampaTesto(QStringLiteral("C"), 1, 0, 10, true);
    m.NuovaLinea();                                          // nothing open: no line
    m.ACapo();                                               // an empty line
    m.StampaTesto(QStringLiteral(" "), 0, 0, 0, false);
    m.NuovaLinea();                                          // ends the blank line

    const DocumentoStampa& d = m.Documento();
    ASSERT_EQ(d.aIntestazione.size(), 2);
    EXPECT_TRUE(d.aIntestazione[0].aElementi.isEmpty());
    // The empty line keeps the font in force when it was made: size 8.
    EXPECT_EQ(d.aIntestazione[0].carattere.Size, 8);
    ASSERT_EQ(d.aIntestazione[1].aElementi.size(), 2);
    // The second element keeps the alignment and the x it was given, 2 and 190.
    EXPECT_EQ(d.aIntestazione[1].aElementi[1].nAllineamento, 2);
    EXPECT_EQ(d.aIntestazione[1].aElementi[1].nX, 190);
    EXPECT_TRUE(d.aPiePagina.isEmpty());
    // The three body lines are "C", the empty line from ACapo and the one-space line.
    ASSERT_EQ(d.aCorpo.size(), 3);
    EXPECT_TRUE(d.aCorpo[0].aElementi[0].carattere.Bold);
    // Each element keeps the font in force when it was written, so setting Bold after the header
    // leaves the header text regular.
    EXPECT_FALSE(d.aIntestazione[1].aElementi[0].carattere.Bold);
    EXPECT_TRUE(d.aCorpo[1].aElementi.isEmpty());
    EXPECT_EQ(d.aCorpo[2].aElementi[0].cTesto, QStringLiteral(" "));
}

TEST(ImpaginaDocumento, TestoLungoDiColonnaVaACapoNellaSuaFascia)
{
    // The small image serves only as the paint device the layout measures text with.
    QImage dispositivo(10, 10, QImage::Format_RGB32);
    DocumentoStampa d;
    CarattereStampa c;
    c.Name = cFontProva;
    RigaStampa lunga;
    // The long label is far wider than its band, so the layout has to break it into several
    // pieces.
    lunga.aElementi.append({QStringLiteral("Crediti verso soci per versamenti ancora dovuti con separata indicazione "
                                           "della parte già richiamata"),
                            AllineaDaX, 30, 40, c});
    lunga.aElementi.append({QStringLiteral("1.234"), AllineaFinoX, 150, 40, c});
    RigaStampa seguente;
    seguente.aElementi.append({QStringLiteral("Dopo"), AllineaDaX, 30, 40, c});
    d.aCorpo = {lunga, seguente};

    const QList<PaginaImpaginata> pagine = ImpaginaDocumento(d, dispositivo);
    ASSERT_EQ(pagine.size(), 1);
    QList<TestoPosizionato> pezzi;
    double nYImporto = -1, nYDopo = -1;
    for (const TestoPosizionato& t : pagine[0].aTesti) {
        if (t.cTesto == QStringLiteral("1.234"))
            nYImporto = t.nY;
        else if (t.cTesto == QStringLiteral("Dopo"))
            nYDopo = t.nY;
        else
            pezzi << t;
    }
    // At least three pieces are expected; the amount and "Dopo" were set aside above.
    ASSERT_GE(pezzi.size(), 3);
    QStringList parole;
    for (qsizetype i = 0; i < pezzi.size(); ++i) {
        EXPECT_DOUBLE_EQ(pezzi[i].nX, 30);
        if (i > 0) {
            // Each piece lies below the previous one, all starting at x 30.
            EXPECT_GT(pezzi[i].nY, pezzi[i - 1].nY);
        }
        parole << pezzi[i].cTesto;
    }
    // Joining the pieces with single spaces gives back the original text, so lines break only at
    // spaces and no word is lost.
    EXPECT_EQ(parole.join(QLatin1Char(' ')), lunga.aElementi[0].cTesto);
    EXPECT_DOUBLE_EQ(nYImporto, pezzi[0].nY);   // the amount stays on the first line
    EXPECT_GT(nYDopo, pezzi.last().nY);         // the next line comes below the last piece
}

TEST(ImpaginaDocumento, TestataPiuAltaDellaPaginaNonBloccaLImpaginazione)
{
    QImage dispositivo(10, 10, QImage::Format_RGB32);
    DocumentoStampa d;
    RigaStampa r;
    r.aElementi.append({QStringLiteral("x"), AllineaSemplice, 0, 0, CarattereStampa()});
    // 120 header lines are taller than the whole page.
    for (int i = 0; i < 120; ++i)
        d.aIntestazione << r;
    d.aCorpo = {r, r, r};
    // Every page still takes one body line.
    EXPECT_EQ(ImpaginaDocumento(d, dispositivo).size(), 3);
    d.aCorpo.clear();
    // An empty body still produces one page.
    EXPECT_EQ(ImpaginaDocumento(d, dispositivo).size(), 1);
}

namespace {

// A body of n numbered lines "riga 1".. on a DescrittoreStampa, header of one line, continuation
// header of one line.
DocumentoStampa Righe(int n, const std::function<void(DescrittoreStampa&, int)>& riga)
{
    DescrittoreStampa m;
    m.IniziaIntestazione();
    m.StampaTesto(QStringLiteral("Testata"), AllineaCentrato, 0, 0, true);
    m.FineIntestazione();
    m.IniziaIntestazioneSeguito();
    m.StampaTesto(QStringLiteral("Seguito 2015"), AllineaDaX, 0, 20, true);
    m.FineIntestazioneSeguito();
    bool lAvviata = false;
    // The job is started with a progress total of 0, so no progress window is involved.
    EXPECT_TRUE(m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 10, 10, 0, lAvviata));
    for (int i = 1; i <= n; ++i)
        riga(m, i);
    EXPECT_TRUE(m.ConcludiStampa());
    EXPECT_TRUE(m.Conclusa());
    // The described document is returned for Impagina to lay out.
    return m.Documento();
}

QStringList TestiPagina(const PaginaImpaginata& p)
{
    QStringList t;
    for (const TestoPosizionato& x : p.aTesti)
        t << x.cTesto;
    return t;
}

} // namespace

TEST(ImpaginaDocumento, RigheTenuteInsiemeVannoSullaPaginaDellaSeguente)
{
    // Page one ends in the middle of a heading (kept with its line), of a rule (kept with the
    // line above and the total below), or not at all: each case is moved to where the bond
    // falls across the page end.
    const DocumentoStampa libero = Righe(200, [](DescrittoreStampa& m, int i) {
        m.StampaTesto(QStringLiteral("riga %1").arg(i), AllineaDaX, 0, 20, true);
    });
    // The layout with no bonds gives the reference: the number of body lines page 1 holds.
    const QList<PaginaImpaginata> pagine = Impagina(libero);
    ASSERT_GE(pagine.size(), 2);
    const int nUltima = pagine[0].nRigheCorpo;   // the last line of page 1, counted from 1

    // The heading is the last line of page 1: it goes to page 2 with its first line.
    const DocumentoStampa intestazione = Righe(200, [&](DescrittoreStampa& m, int i) {
        m.StampaTesto(QStringLiteral("riga %1").arg(i), AllineaDaX, 0, 20, false);
        // The bond is set while the line is still open; NuovaLinea then closes it.
        if (i == nUltima)
            m.TieniConSeguente();
        m.NuovaLinea();
    });
    QList<PaginaImpaginata> p = Impagina(intestazione);
    // The tied line moves to page 2, so page 1 keeps one line fewer.
    EXPECT_EQ(p[0].nRigheCorpo, nUltima - 1);
    EXPECT_TRUE(TestiPagina(p[1]).contains(QStringLiteral("riga %1").arg(nUltima)));

    // The total is the first line of page 2: it brings the rule and the last line before it.
    const DocumentoStampa totale = Righe(200, [&](DescrittoreStampa& m, int i) {
        // Lines nUltima and nUltima+1 are each tied to the line before, chaining nUltima-1 to
        // nUltima+1. Because nUltima+1 falls on page 2, the whole chain moves: with nUltima = 50,
        // page 1 keeps 48 lines.
        if (i == nUltima || i == nUltima + 1)
            m.TieniConPrecedente();
        m.StampaTesto(QStringLiteral("riga %1").arg(i), AllineaDaX, 0, 20, true);
    });
    p = Impagina(totale);
    EXPECT_EQ(p[0].nRigheCorpo, nUltima - 2);
    // nPrimaRigaCorpo counts from 0, so with nUltima = 50 page 2 starts at index 48, which is
    // "riga 49".
    EXPECT_EQ(p[1].nPrimaRigaCorpo, nUltima - 2);

    // Lines kept together beyond a page break where the page ends, and nothing is lost.
    const DocumentoStampa tutto = Righe(200, [](DescrittoreStampa& m, int i) {
        m.StampaTesto(QStringLiteral("riga %1").arg(i), AllineaDaX, 0, 20, false);
        // Every line is tied to the next, so the chain covers the whole body and can never fit on
        // one page.
        m.TieniConSeguente();
        m.NuovaLinea();
    });
    p = Impagina(tutto);
    int nRighe = 0;
    for (const PaginaImpaginata& x : p)
        nRighe += x.nRigheCorpo;
    EXPECT_EQ(nRighe, 200);
    // With a chain that cannot be moved, page 1 ends where it would with no bonds.
    EXPECT_EQ(p[0].nRigheCorpo, nUltima);

    // The continuation header opens every page but the first.
    for (qsizetype i = 0; i < pagine.size(); ++i)
        EXPECT_EQ(TestiPagina(pagine[i]).contains(QStringLiteral("Seguito 2015")), i > 0) << i;
}

TEST(ImpaginaDocumento, FilettiEACapoSottoIlTesto)
{
    DescrittoreStampa m;
    bool lAvviata = false;
    // The job is started before the description, so the rules and column below go into its body.
    m.AvviaStampa(QStringLiteral("Prova"), 10, 10, 10, 10, 0, lAvviata);
    m.Font().Name = cFontProva;
    // A rule asked past the right margin stops at it; one inside its band stops at the band.
    m.Filetto(10, 300, true);
    // The check below has this rule ending within 2 units of 20 + 50 = 70, while the first one
    // ends near 200.
    m.Filetto(20, 50, true);
    // A wrapped item goes on under its words, not under its marker or its indent.
    m.DefinisciColonna(1, 30, 60, 1);
    const QString cVoce = QStringLiteral("   a)  crediti verso imprese controllate, con separata indicazione degli "
                                         "importi esigibili oltre l'esercizio successivo");
    m.StampaColonna(1, cVoce, true);
    m.ConcludiStampa();
    const QList<PaginaImpaginata> p = Impagina(m.Documento());
    ASSERT_EQ(p.size(), 1);
    const QList<TestoPosizionato>& t = p[0].aTesti;
    ASSERT_GE(t.size(), 4);
    EXPECT_TRUE(t[0].cTesto.startsWith(u'_'));
    EXPECT_LE(t[0].nX + t[0].nLarghezza, 200 + 1e-6);
    EXPECT_GT(t[0].nX + t[0].nLarghezza, 198);
    EXPECT_LE(t[1].nX + t[1].nLarghezza, 70 + 1e-6);
    EXPECT_GT(t[1].nX + t[1].nLarghezza, 68);
    // Continuation pieces start at 30 plus the width of the marker "   a)  ", measured in the font
    // the piece uses.
    const double nTesto = 30 + LarghezzaTestoStampa(QStringLiteral("   a)  "), t[2].carattere);
    EXPECT_DOUBLE_EQ(t[2].nX, 30);
    // The first piece is trimmed because it carries the item's leading spaces.
    QStringList parole{t[2].cTesto.trimmed()};
    for (qsizetype i = 3; i < t.size(); ++i) {
        EXPECT_NEAR(t[i].nX, nTesto, 1e-6) << t[i].cTesto.toStdString();
        EXPECT_LE(t[i].nX + t[i].nLarghezza, 90 + 1e-6);
        parole << t[i].cTesto;
    }
    // Rejoining the words gives back the trimmed item, so nothing was lost in wrapping.
    EXPECT_EQ(parole.join(u' '), cVoce.trimmed());
}

TEST(TestiStampa, ImportiNumeriReaEDate)
{
    const struct {
        qint64 nDecimillesimi;
        int nDecimali;
        const char* cAtteso;
    } importi[] = {
        {12340000, 0, "1.234"}, {-47550000, 0, "(4.755)"}, {0, 0, "0"}, {-4000, 0, "0"}, {-5000, 0, "(1)"},
        {-12345000, 2, "(1.234,50)"}, {500000000, 2, "50.000,00"},
    };
    // Values are in ten-thousandths: 12340000 is 1234 and prints "1.234". -4000 is -0.4 and rounds
    // to "0", while -5000 is -0.5 and prints "(1)". Negatives are shown in parentheses.
    for (const auto& c : importi)
        EXPECT_EQ(TestoImportoStampa(Importo::DaDecimillesimi(c.nDecimillesimi), c.nDecimali), QString::fromUtf8(c.cAtteso))
            << c.nDecimillesimi;
    // The currency text puts "E. " before the amount written the same way.
    EXPECT_EQ(TestoValutaStampa(Importo::DaUnita(-19775)), QStringLiteral("E. (19.775)"));

    // The R.E.A. number as stored: an amount in whole units, a text, nothing.
    EXPECT_EQ(TestoNumeroRea(QVariant::fromValue(Importo::DaUnita(1234567))), QStringLiteral("1234567"));
    EXPECT_EQ(TestoNumeroRea(QVariant::fromValue(Importo())), QString());
    // A text value is trimmed.
    EXPECT_EQ(TestoNumeroRea(QVariant(QStringLiteral(" MI-123 "))), QStringLiteral("MI-123"));
    EXPECT_EQ(TestoNumeroRea(QVariant()), QString());

    // Dates the same whatever the locale.
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DataStampa(QDate(2026, 12, 13)), QStringLiteral("13/12/2026"));
    QLocale::setDefault(prima);
    // An invalid date gives an empty text.
    EXPECT_EQ(DataStampa(QDate()), QString());
}
