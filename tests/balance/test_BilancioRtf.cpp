// The balance as RTF tables: the rows of the fragment, its structure as a document, what an RTF
// reader makes of it, and the copy kept in the notes tables catalogue.
#include "supporto_stampa.h"

#include "balance/BilancioRtf.h"
#include "core/kxRichText.h"

#include <QProcess>
#include <QRegularExpression>

using namespace qv;
using namespace qvtest;

namespace {

// The data and heading rows of the fragment, their three cells joined by "|".
QStringList RigheRtf(const QString& cRtf)
{
    QStringList righe;
    const QRegularExpression cella(QStringLiteral("\\\\q[lr] (.*)\\\\cell\\r\\n"),
                                   QRegularExpression::InvertedGreedinessOption);
    for (const QString& blocco : cRtf.split(QStringLiteral(" \\row"))) {
        const qsizetype i = blocco.lastIndexOf(QStringLiteral("\\intbl"));
        if (i < 0)
            continue;
        QStringList celle;
        auto it = cella.globalMatch(blocco.mid(i));
        while (it.hasNext())
            celle << it.next().captured(1);
        righe << celle.join(u'|');
    }
    return righe;
}

// What a strict reader checks: plain ASCII, groups closed in order, every row inside a table
// whose row definition has as many cells as the row, and no unknown control word.
QString ErroreStruttura(const QString& cDocumento)
{
    int nLivello = 0;
    for (const QChar c : cDocumento) {
        if (c.unicode() > 127)
            return QStringLiteral("carattere non ASCII");
        if (c == u'{')
            ++nLivello;
        else if (c == u'}' && --nLivello < 0)
            return QStringLiteral("gruppo chiuso senza apertura");
    }
    if (nLivello != 0)
        return QStringLiteral("gruppi non chiusi");
    static const QStringList noti = {"rtf", "ansi", "header", "footer", "qc", "ql", "qr", "par", "pard", "trowd",
                                     "trqc", "clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb", "brdrw", "brdrs", "cellx",
                                     "intbl", "cell", "row", "li", "b", "trgaph", "trpaddl", "trpaddr", "trpaddfl",
                                     "trpaddfr"};
    const QRegularExpression parola(QStringLiteral("\\\\([a-z]+)(-?\\d+)? ?|\\\\'[0-9a-f]{2}|\\\\[\\\\{}]"));
    auto it = parola.globalMatch(cDocumento);
    int nCelleRiga = -1, nCelle = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString w = m.captured(1);
        if (w.isEmpty())
            continue;
        if (!noti.contains(w))
            return QStringLiteral("parola sconosciuta \\") + w;
        if (w == QLatin1String("trowd"))
            nCelleRiga = 0;
        else if (w == QLatin1String("cellx"))
            ++nCelleRiga;
        else if (w == QLatin1String("cell"))
            ++nCelle;
        else if (w == QLatin1String("row")) {
            if (nCelle != nCelleRiga)
                return QStringLiteral("riga di %1 celle in una tabella di %2").arg(nCelle).arg(nCelleRiga);
            nCelle = 0;
        }
    }
    return QString();
}

const QString cA = QStringLiteral("A)  Crediti verso soci per versamenti ancora dovuti");

} // namespace

using BilancioRtfProva = AnnoBilancio;

TEST_F(BilancioRtfProva, RigheDelProspetto)
{
    BilancioDiProva();
    const QString cRtf = TestoBilancioRtf(false);
    const QStringList r = RigheRtf(cRtf);
    const QString b1 = QStringLiteral("\\b1 "), b0 = QStringLiteral("\\b0");
    const QString cTratto = b1 + QString(15, u'-') + b0;

    // Each section opens with a paragraph end, a bordered heading row and the unbordered rows.
    EXPECT_TRUE(cRtf.startsWith("\\pard\\par\r\n\r\n\\trowd\r\n\\trqc\r\n\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\r\n\\clbrdrl")) << cRtf.left(80).toStdString();
    EXPECT_EQ(r.value(0), b1 + "Stato patrimoniale - Attivo" + b0 + "|" + b1 + "31/12/2015" + b0 + "|" + b1 + "31/12/2014" + b0);
    EXPECT_TRUE(cRtf.endsWith("\\pard\\par\r\n\r\n"));

    // A group: heading, its lines indented by 200 twips a level, the dashes, the bold total,
    // an empty row before the next heading.
    const QStringList a = Da(r, cA, 6);
    ASSERT_EQ(a.size(), 6);
    EXPECT_TRUE(a[0].startsWith("\\li0 " + b1 + cA) && a[0].endsWith(b0 + "||")) << a[0].toStdString();
    EXPECT_EQ(a[1], "\\li200 parte gi\\'e0 richiamata|1.500|(1.500)");
    EXPECT_EQ(a[2], "|" + cTratto + "|" + cTratto);
    EXPECT_TRUE(a[3].startsWith("\\li0 " + b1 + "TOTALE Crediti verso soci")) << a[3].toStdString();
    EXPECT_TRUE(a[3].endsWith("|" + b1 + "1.500" + b0 + "|" + b1 + "(1.500)" + b0)) << a[3].toStdString();
    EXPECT_EQ(a[4], "||");
    EXPECT_TRUE(a[5].startsWith("\\li0 " + b1 + "B)  Immobilizzazioni")) << a[5].toStdString();
    EXPECT_EQ(Da(r, "costi di impianto", 1).value(0), "\\li400 1)  costi di impianto e di ampliamento|1.234.567|0");
    EXPECT_FALSE(r.join(u'\n').contains("parte da richiamare"));

    // A group without printed lines: the heading takes its total's amounts, no TOTALE row.
    const QStringList d = Da(r, "D)  Ratei e risconti", 2);
    EXPECT_TRUE(d[0].endsWith("|" + b1 + "0" + b0 + "|" + b1 + "0" + b0)) << d[0].toStdString();
    EXPECT_EQ(d.value(1), "|" + cTratto + "|" + cTratto);
    EXPECT_FALSE(r.join(u'\n').contains("TOTALE Ratei e risconti, con separata indicazione del disaggio"));

    // The difference between value and costs of production after their total.
    EXPECT_EQ(Da(r, "TOTALE COSTI DELLA PRODUZIONE", 3),
              (QStringList{"\\li200 " + b1 + "TOTALE COSTI DELLA PRODUZIONE" + b0 + "|" + b1 + "7.000" + b0 + "|" + b1
                               + "9.000" + b0,
                           "|" + cTratto + "|" + cTratto,
                           b1 + "DIFFER. TRA VALORE E COSTI DI PRODUZIONE" + b0 + "|" + b1 + "3.000" + b0 + "|" + b1
                               + "(1.000)" + b0}));
}

TEST_F(BilancioRtfProva, LeCelleDegliImportiNonEreditanoIlRientroDellaDescrizione)
{
    // A line of the fourth level, indented by 600 twips, then its total's dashes: an indent
    // carried into the amount cells leaves the dashes too little room and they wrap.
    BilancioDiProva();
    for (const char* c : {"AT.C.II.1.a", "AT.C.II.1", "AT.C.II"})
        Importi(c, 80000, 60000);
    const QString cRtf = TestoBilancioRtf(false);
    ASSERT_TRUE(cRtf.contains(QStringLiteral("\\li600 "))) << "no line of the fourth level";
    int nRighe = 0;
    for (const QString& blocco : cRtf.split(QStringLiteral(" \\row"))) {
        const qsizetype i = blocco.lastIndexOf(QStringLiteral("\\intbl"));
        if (i < 0)
            continue;
        const QStringList celle = blocco.mid(i).split(QStringLiteral("\\cell\r\n"));
        ASSERT_GE(celle.size(), 3) << blocco.toStdString();
        for (int c = 1; c <= 2; ++c)
            EXPECT_TRUE(celle[c].startsWith(QStringLiteral("\\li0\\qr "))) << celle[c].toStdString();
        ++nRighe;
    }
    EXPECT_GT(nRighe, 20);
}

TEST_F(BilancioRtfProva, DocumentoLeggibile)
{
    BilancioDiProva();
    const QString cDocumento = RtfInizioDocumento(QStringLiteral("Bilancio"), false) + TestoBilancioRtf(false)
        + RtfFineDocumento();
    EXPECT_EQ(ErroreStruttura(cDocumento), QString());

    // An RTF reader turns it into the texts of the table.
    const QString cFile = cartella.Scrivi(QStringLiteral("bilancio.rtf"), cDocumento.toLatin1());
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), cFile});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
    // This reader writes a run of blanks as one; the two blanks themselves are checked on the
    // RTF text above.
    const QString cTesto = QString::fromLatin1(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(cTesto.contains(QStringLiteral("A) Crediti verso soci per versamenti ancora dovuti")));
    for (const char* c : {"(1.500)", "1.234.567", "DIFFER. TRA VALORE E COSTI DI PRODUZIONE",
                          "TOTALE COSTI DELLA PRODUZIONE", "31/12/2014"})
        EXPECT_TRUE(cTesto.contains(QLatin1String(c))) << c;
}

TEST_F(BilancioRtfProva, SalvatoNelCatalogoConIlFormatoDellaDitta)
{
    BilancioDiProva();
    // The abridged layout comes from the company, not from any print option.
    DittaInLinea().lBilancioAbbreviato = true;
    ASSERT_TRUE(BilancioRtf());
    EXPECT_TRUE(RecordsetAperti().isEmpty());
    ASSERT_TRUE(ApriRecordset("dbEsercizio", "SELECT ProspettoRtf, PresenzaRighe FROM Macro WHERE CodiceMacro = 'Bilancio'",
                              adOpenStatic, adLockReadOnly, "prova"));
    const QString cRtf = colRecordset("prova").Campo(u"ProspettoRtf").toString();
    EXPECT_EQ(colRecordset("prova").Campo(u"PresenzaRighe").toBool(), true);
    ChiudiRecordset("prova");
    EXPECT_EQ(cRtf, TestoBilancioRtf(true));
    EXPECT_EQ(Da(RigheRtf(cRtf), "I)  Immobilizzazioni immateriali", 1).value(0),
              "\\li200 \\b1 I)  Immobilizzazioni immateriali\\b0|\\b1 1.234.567\\b0|\\b1 0\\b0");
    EXPECT_FALSE(cRtf.contains("costi di impianto"));

    // Without the catalogue row nothing is stored, and the caller is told.
    Esegui("UPDATE Macro SET CodiceMacro = 'Altro', ProspettoRtf = 'vecchio' WHERE CodiceMacro = 'Bilancio'");
    EXPECT_FALSE(BilancioRtf());
    EXPECT_EQ(Leggi("SELECT group_concat(ProspettoRtf) FROM Macro WHERE CodiceMacro = 'Altro'"), "vecchio");
}
