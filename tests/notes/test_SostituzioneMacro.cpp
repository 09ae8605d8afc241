// Macros replaced in a paragraph text: words, fragments of the documents folder, nesting and
// texts that quote themselves; the insertion at the caret and the preview page.
#include "supporto_note.h"

#include "notes/SostituzioneMacro.h"
#include "notes/TestiParagrafo.h"
#include "platform/ApriDocumento.h"

#include "core/kxSistema.h"

#include <QFile>

using namespace qv;
using namespace qvtest;

namespace {

// Suffix that follows a name that cannot be resolved. The cases show the name then stays without
// its @@.
const QString NT = QStringLiteral(" - MACRO NON TROVATA! Verificare l'esattezza del nome e il carattere spazio alla fine.");

class SostituzioneMacro : public EsercizioNote {
protected:
    // Writes <sigla>.txt into the year's documents folder, the file that @@<sigla> expands to.
    void Frammento(const char* cSigla, const char* cTesto)
    {
        ScriviFileUtf8(Percorso(pDocumentiEsercizio) + QString::fromUtf8(cSigla) + ".txt", QString::fromUtf8(cTesto));
    }
};

TEST_F(SostituzioneMacro, TheControlCharacterCutEndsTheWord)
{
    // The text is cut at the first control character, here CR or tab. Text without one comes back
    // whole, and a null string stays null.
    EXPECT_EQ(TroncaACaratteriControllo(QStringLiteral("@@ANNO\r\nresto")), QStringLiteral("@@ANNO"));
    EXPECT_EQ(TroncaACaratteriControllo(QStringLiteral("@@ANNO\tx")), QStringLiteral("@@ANNO"));
    EXPECT_EQ(TroncaACaratteriControllo(QStringLiteral("intero testo")), QStringLiteral("intero testo"));
    EXPECT_EQ(TroncaACaratteriControllo(QString()), QString());
}

TEST_F(SostituzioneMacro, MacrosOfAText)
{
    ApriDitta2015();
    // Chart amounts shown with dot thousands in the results: 2500000 becomes "2.500.000".
    Importo("AT.B", "2500000");
    Importo("AT.B.I", "1000");
    Frammento("TAB1", "<table><tr><td>@@VALOREBILANCIO_AT.B </td></tr></table>\r\n");
    // A fragment made of a BOM and blanks only, which the cases expect to expand to nothing.
    cartella.Scrivi("DIT/ROSSI/Documenti2015/BIANCO.txt", "\xEF\xBB\xBF   ");
    Frammento("ESTERNO", "prima @@TAB1 dopo");
    struct Caso {
        const char* cNome;
        QString cTesto;
        QString cAtteso;
    };
    // A macro name ends at a blank, a line break or the end of text. A full stop belongs to the
    // name, so "@@ANNOATTUALE." is unknown. AT.B is never matched inside AT.B.I, whichever comes
    // first, and ANNOATTUALEX is not ANNOATTUALE.
    const Caso casi[] = {
        {"blank after stays, full stop is part of the word", "Anno @@ANNOATTUALE e @@ANNOATTUALE.",
         "Anno 2015 e ANNOATTUALE." + NT},
        {"longer code met later", "B @@VALOREBILANCIO_AT.B e BI @@VALOREBILANCIO_AT.B.I fine",
         "B 2.500.000 e BI 1.000 fine"},
        {"longer code met first", "@@VALOREBILANCIO_AT.B.I e @@VALOREBILANCIO_AT.B", "1.000 e 2.500.000"},
        {"end of text", "Esercizio @@ANNOATTUALE", "Esercizio 2015"},
        {"before a line break", "@@ANNOATTUALE\r\nRiga due", "2015\r\nRiga due"},
        {"empty name", "x @@ y", "x " + NT + " y"},
        {"unknown name", "@@SCONOSCIUTA ", "SCONOSCIUTA" + NT + " "},
        {"lower case is no macro", "@@annoattuale", "annoattuale" + NT},
        {"fragment with a macro inside", "Tabella: @@TAB1 fine",
         "Tabella: <table><tr><td>2.500.000 </td></tr></table>\r\n fine"},
        {"fragment quoting a fragment", "@@ESTERNO", "prima <table><tr><td>2.500.000 </td></tr></table>\r\n dopo"},
        {"blank fragment vanishes", "a @@BIANCO b", "a  b"},
        {"every whole occurrence", "@@ANNOATTUALE @@ANNOATTUALE @@ANNOATTUALEX", "2015 2015 ANNOATTUALEX" + NT},
        {"no macro", "Nessuna macro @ qui", "Nessuna macro @ qui"},
        {"a macro with nothing to show vanishes", "Leasing: @@PROSPETTOLEASING fine", "Leasing:  fine"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        EXPECT_EQ(SostituisciMacroTesto(c.cTesto), c.cAtteso);
    }
    // No recordset may stay open after the substitutions.
    EXPECT_TRUE(RecordsetAperti().isEmpty());
}

TEST_F(SostituzioneMacro, TextsThatQuoteThemselvesComeToAnEnd)
{
    ApriDitta2015();
    // A fragment that quotes itself is expanded once. The inner @@SE stays literal while other
    // macros inside it still resolve. A and B quoting each other each expand once inside the
    // other.
    Frammento("SE", "io @@SE ancora @@ANNOATTUALE");
    Frammento("A", "a(@@B )");
    Frammento("B", "b(@@A )");
    EXPECT_EQ(SostituisciMacroTesto(QStringLiteral("x @@SE y")), QStringLiteral("x io @@SE ancora 2015 y"));
    EXPECT_EQ(SostituisciMacroTesto(QStringLiteral("@@A e @@B")), QStringLiteral("a(b(@@A ) ) e b(a(@@B ) )"));

    // Without a year database every macro is its own value.
    for (const QString& d : DatabaseAperti())
        ChiudiDatabase(d);
    EXPECT_EQ(SostituisciMacroTesto(QStringLiteral("Anno @@ANNOATTUALE e @@ANNOATTUALE")),
              QStringLiteral("Anno @@ANNOATTUALE e @@ANNOATTUALE"));
}

TEST_F(SostituzioneMacro, AFragmentNameCannotLeadOutOfTheDocumentsFolder)
{
    ApriDitta2015();
    cartella.Scrivi("DIT/ROSSI/segreto.txt", "segreto");
    // A name climbing out of the documents folder is treated as unknown, even though the file
    // exists one level up.
    EXPECT_EQ(SostituisciMacroTesto(QStringLiteral("@@../segreto")), QStringLiteral("../segreto") + NT);
}

TEST_F(SostituzioneMacro, TheMacroGoesInAtTheCaretWithItsBlank)
{
    struct Caso {
        const char* cNome;
        QString cTesto;
        int nCursore;
        QString cMacro;
        QString cAtteso;
        int nCursoreDopo;
    };
    // The caret moves past the inserted text: 5 + 14 gives 19, and "@@VALOREBILANCIO_AT.A " is 22
    // characters. An empty macro changes neither text nor caret.
    const Caso casi[] = {
        {"empty box", "", 0, "@@ANNOATTUALE ", "@@ANNOATTUALE ", 14},
        {"middle", "Anno  fine", 5, "@@ANNOATTUALE ", "Anno @@ANNOATTUALE  fine", 19},
        {"nothing chosen", "testo", 2, "", "testo", 2},
        {"code of the chart", "", 0, "@@VALOREBILANCIO_AT.A ", "@@VALOREBILANCIO_AT.A ", 22},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        QString t = c.cTesto;
        int n = c.nCursore;
        InserisciTestoMacro(t, n, c.cMacro);
        EXPECT_EQ(t, c.cAtteso);
        EXPECT_EQ(n, c.nCursoreDopo);
    }
}

TEST_F(SostituzioneMacro, ThePreviewPage)
{
    ApriDitta2015();
    Frammento("TAB1", "riga1\r\nriga2");
    // Bare < and > become words while the <b> tag is kept. Macros are replaced before CRLF splits
    // paragraphs, so the fragment's own line break also starts a new <p>.
    const QString cPagina = PaginaAnteprimaTesto(QStringLiteral("Se a < b e c > d, <b>x</b>\r\n@@ANNOATTUALE @@TAB1"),
                                                 QStringLiteral("Premessa"));
    EXPECT_EQ(cPagina, QStringLiteral("<html><body><table align=\"center\" style=\"width: 800px;\" border = \"0\"><tr><td>"
                                      "<center><h3>Premessa</h3></center><p>Se a meno di b e c più di d, <b>x</b></p><p>"
                                      "2015 riga1</p><p>riga2</p></td></tr></table></body></html>"));
    // The fixed page header before the content is 77 characters long.
    EXPECT_EQ(QStringLiteral("<html><body><table align=\"center\" style=\"width: 800px;\" border = \"0\"><tr><td>").size(), 77);

    // The test opener records each open request. The page goes to Temp.htm in the temporary
    // folder, starts with a UTF-8 BOM and is asked to open once.
    ApritoreProva apritore;
    MostraPaginaAnteprima(cPagina);
    const QString cFile = QDir(CartellaTemporanea()).filePath("Temp.htm");
    EXPECT_EQ(apritore.Richieste(), QStringList({cFile}));
    EXPECT_EQ(LeggiFileUtf8(cFile), cPagina);
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(3) == QByteArray("\xEF\xBB\xBF"));
}

TEST(AnteprimaTesto, SenzaProgrammaPerLaPaginaLoDice)
{
    RisposteMessaggi messaggi;
    // When the opener fails, exactly one message is shown, naming Temp.htm and the reason.
    ApritoreProva apritore(false, QStringLiteral("nessun programma associato"));
    MostraPaginaAnteprima(QStringLiteral("<html></html>"));
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_TRUE(messaggi.Testi()[0].contains("Temp.htm': nessun programma associato")) << messaggi.Testi()[0].toStdString();
}

} // namespace
