// The registers' RTF fragments byte for byte, with user texts that RTF would otherwise read as
// its own (an apostrophe, braces, a backslash, accented letters and the euro sign).
#include "supporto_elenchi.h"

#include "core/kxCartellaDati.h"
#include "core/kxRichText.h"
#include "notes/ValutaMacro.h"
#include "notes/schedules/MotoreElenchi.h"
#include "notes/schedules/RegistriElenchi.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

using namespace qv;
using namespace qvtest;

namespace {

using Registri = EsercizioElenchi;

// The four borders of a cell (left, top, right, bottom), each a single line of width 15. The
// expected tables repeat this string once for every cell.
const QString BORDI = "\\clbrdrl\\brdrw15\\brdrs\\clbrdrt\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs";

// One record as the single-cell table of the registers.
QString Cella(const QString& cTesto)
{
    // Each record is its own one-row table: the row is centred, its single cell ends at 5670, and
    // the text is left-aligned. The closing \pard\par ends the table, so two records follow one
    // another as two separate tables (see the Soci test).
    return "\\trowd\r\n\\trqc\r\n\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\r\n" + BORDI + "\\cellx5670\r\n\r\n\\intbl\r\n\\ql " + cTesto + "\\cell\r\n \\row\r\n\r\n\\pard\\par\r\n\r\n";
}

// Only a two-cell row body, with the label left-aligned and the value right-aligned. It has no
// \trowd, so the row definition must come before it, written once for all the rows (as in the
// leasing fragment).
QString Riga(const QString& a, const QString& b) { return "\\intbl\r\n\\ql " + a + "\\cell\r\n\\qr " + b + "\\cell\r\n \\row\r\n\r\n"; }

TEST_F(Registri, PartecipazioniSiScrivonoConITestiProtetti)
{
    // Tipo 1 chooses the heading. The name mixes an apostrophe, braces, an accented letter and the
    // euro sign. The free note carries a backslash followed by what looks like a control word.
    // PartitaIva is empty.
    SalvaRigaElenco(Def("frmPartecipazioni"), 0,
                    {{"Tipo", 1},
                     {"RagioneSociale", QString::fromUtf8("Dell'Orto {Sud} à €")},
                     {"Sede", "Forli"},
                     {"CodiceFiscale", "RSSMRA80A01H501U"},
                     {"PartitaIva", ""},
                     {"CapitaleSociale", V("1000000")},
                     {"UtilePerditaEsercizio", V("-2500")},
                     {"ValoreDiBilancio", V("100")},
                     {"QuoteAzioniPossedute", V("-100")},
                     {"Percentuale", V("12,5")},
                     {"UlterioreDescrizione", "Nota \\b1 x"}},
                    {});
    // Rebuilds the stored fragment from the table. Prospetto reads that stored text, so without
    // this call the comparison would see the state before the save.
    AggiornaProspettoRegistro(Def("frmPartecipazioni"));
    const QString p = " \\par\r\n";
    // A heading by the kind of holding, labels for name and seat, amounts as the prints write them.
    const QString cControllate = "\\b1 Partecipazioni in imprese controllate\\b0 " + p;
    const QString cNome = "\\b1 Denominazione: \\b0 ";
    // Braces and the backslash gain a leading backslash, while the apostrophe stays as typed. The
    // accented letter and the euro sign become \'xx escapes. Negative amounts go in parentheses
    // (-2500 gives (2.500)), the percentage takes two decimals (12,5 gives 12,50%), and with
    // PartitaIva empty there is no fiscal code line.
    const QString atteso = cControllate
                           + Cella(cNome + "Dell'Orto \\{Sud\\} \\'e0 \\'80" + p + "Sede: Forli" + p + "Capitale sociale: E. 1.000.000" + p
                                   + "Utile o perdita di esercizio: E. (2.500)" + p + "\\b1 Dati sulla partecipazione\\b0 " + p
                                   + "Valore di bilancio: E. 100" + p + "Quote o azioni possedute: E. (100)" + p
                                   + "Percentuale: 12,50%" + p + "Nota \\\\b1 x");
    // Compared byte for byte, so any change of spacing or line ends in the generator breaks this
    // check.
    EXPECT_EQ(Prospetto("Partecipazioni"), atteso);

    // Carrying amount, holding and percentage summing to 0 give no heading; none at all no lines.
    Esegui("UPDATE Partecipazioni SET Percentuale = 0, UlterioreDescrizione = '', Sede = NULL, CapitaleSociale = 0, "
           "UtilePerditaEsercizio = 0, PartitaIva = '01234567890', RagioneSociale = 'Beta'");
    // No AggiornaProspettoRegistro runs after the UPDATE, yet the new values are expected. This
    // fragment is therefore built from the current rows and not read from the stored text.
    EXPECT_EQ(ProspettoPartecipazioniRtf(),
              cControllate + Cella(cNome + "Beta" + p + "Codice fiscale / Partita Iva: RSSMRA80A01H501U 01234567890" + p
                                   + "Valore di bilancio: E. 100" + p + "Quote o azioni possedute: E. (100)"));
    Esegui("DELETE FROM Partecipazioni");
    AggiornaProspettoRegistro(Def("frmPartecipazioni"));
    // With no rows at all, even the heading by kind disappears.
    EXPECT_EQ(Prospetto("Partecipazioni"), "");
}

TEST_F(Registri, SociNellOrdineDelRegistro)
{
    const DefinizioneElenco& d = Def("frmSoci");
    // Number 2 is saved before number 1, and the expected output lists 1 first, so the register
    // follows NumeroOrdine and not the order of insertion.
    SalvaRigaElenco(d, 0,
                    {{"NumeroOrdine", 2},
                     {"CodiceFiscale", "RSSMRA80A01H501U"},
                     {"Cognome", "D'Amico"},
                     {"Nome", QString::fromUtf8("Lucà")},
                     {"DataNascita", QDate(1980, 1, 1)},
                     {"ComuneNascita", QString::fromUtf8("Forlì")},
                     {"DataInizio", QDate(2015, 1, 1)},
                     {"DataFine", QDate(2020, 12, 31)},
                     {"Quota", V("1234,5")}},
                    {});
    SalvaRigaElenco(d, 0, {{"NumeroOrdine", 1}, {"RagioneSociale", "Alfa {S.p.A.}"}, {"DataFine", QDate(2019, 6, 30)}}, {});
    AggiornaProspettoRegistro(d);
    const QString p = " \\par\r\n";
    // A company with only an end date leaves the start empty, which produces the double space
    // before "al". Dates are written as dd/MM/yyyy. The share takes two decimals (1234,5 gives
    // 1.234,50) and is joined by a bare line end, not a \par.
    EXPECT_EQ(Prospetto("Soci"), Cella("Alfa \\{S.p.A.\\}" + p + "Periodo di partecipazione:  al 30/06/2019")
                                     + Cella("RSSMRA80A01H501U - D'Amico Luc\\'e0" + p + "01/01/1980  Forl\\'ec" + p
                                             + "Periodo di partecipazione: dal 01/01/2015 al 31/12/2020  \r\nQuota: E. 1.234,50"));
}

// A register's row and its text for the documents are stored together: a text that cannot be
// written, or a stop between the two, keeps neither; a delete takes the text along.
TEST_F(Registri, LaRigaEIlTestoDelRegistroSiSalvanoInsieme)
{
    const DefinizioneElenco& d = Def("frmSoci");
    const ValoriElenco socio{{"NumeroOrdine", 1}, {"RagioneSociale", "Alfa"}};

    // Makes every write to Macro fail. The three guasto_Macro_* triggers dropped below come from
    // this call.
    GuastaTabella("Macro");
    EXPECT_THROW(SalvaRigaElenco(d, 0, socio, {}), ErroreElenco);
    // The register row was not kept either: the failed text took its row with it.
    EXPECT_EQ(Conta("Soci"), 0);
    // Removes the failing triggers so the later saves can reach Macro.
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        Esegui(QStringLiteral("DROP TRIGGER guasto_Macro_%1").arg(QLatin1String(op)).toUtf8().constData());

    // The save runs in a separate process that the checkpoint ends with _exit. An abrupt stop at
    // "SalvaRigaElenco.Riga" leaves the database here as a crash at that point would.
    const int rc = InProcessoFiglio([&] {
        ImpostaPuntoControllo([](const QString& p) {
            if (p == QLatin1String("SalvaRigaElenco.Riga"))
                ::_exit(77);
        });
        SalvaRigaElenco(d, 0, socio, {});
        return 0;
    });
    // Seeing 77 proves the save really reached the checkpoint, so the empty table below is not
    // just a save that never started.
    ASSERT_EQ(rc, 77);
    EXPECT_EQ(Conta("Soci"), 0);
    EXPECT_EQ(Prospetto("Soci"), "");

    // The id returned by the save is the one the delete needs.
    const long nId = SalvaRigaElenco(d, 0, socio, {});
    EXPECT_EQ(Conta("Soci"), 1);
    EXPECT_TRUE(Prospetto("Soci").contains("Alfa"));
    EliminaRigaElenco(d, nId);
    // Deleting the row also cleared the register text.
    EXPECT_EQ(Prospetto("Soci"), "");
}

TEST_F(Registri, BeniInLeasingConLaTabellaDiNoveRighe)
{
    const DefinizioneElenco& d = Def("frmLeasing");
    SalvaRigaElenco(d, 0,
                    {{"NumeroOrdine", 1},
                     {"Descrizione", "Gru {A}"},
                     {"NumeroContrattoLeasing", "L'1"},
                     {"DataContratto", QDate(2015, 3, 1)},
                     {"DurataContratto", 60},
                     {"ValoreCanoni", V("-1234,5")},
                     {"OnereFinanziario", V("10")},
                     {"PercentualeInteresse", V("7,5")},
                     {"ValoreBilancio", V("2000000")},
                     {"Annotazioni", QString::fromUtf8("Nota à €")}},
                    {});
    AggiornaProspettoRegistro(d);
    // Bold description, then the contract line, then a two-column table with edges at 3969 and
    // 5670 and nine rows. Values that were never given print 0,00; the duration has no decimals;
    // -1234,5 prints as (1.234,50); the rate takes " %"; the notes fill a label cell beside an
    // empty value.
    const QString atteso = "\\b1 Gru \\{A\\} \\par\r\n\\b0 Contratto leasing nr. L'1 del 01/03/2015 \\par\r\n\\trowd\r\n\\trqc\r\n\\trgaph108\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\r\n"
                           + BORDI + "\\cellx3969\r\n" + BORDI + "\\cellx5670\r\n\r\n" + Riga("Durata del contratto", "60")
                           + Riga("Valore canoni non scaduti", "(1.234,50)") + Riga("Onere finanziario effettivo", "10,00")
                           + Riga("Ammortamenti virtuali e rettifiche di valore", "0,00")
                           + Riga("Costo sostenuto dalla societ\\'e0 di leasing", "0,00") + Riga("Fondo ammortamento virtuale", "0,00")
                           + Riga("Saggio di interesse effettivo", "7,50 %") + Riga("Valore di bilancio", "2.000.000,00")
                           + Riga("Nota \\'e0 \\'80", "") + "\\pard\\par\r\n\r\n";
    EXPECT_EQ(Prospetto("BeniInLeasing"), atteso);
    // Saving a row also raises the PresenzaRighe flag of the register's macro.
    EXPECT_TRUE(LeggiPrimaRiga("dbEsercizio", "SELECT PresenzaRighe FROM Macro WHERE CodiceMacro = 'BeniInLeasing'")->Vero("PresenzaRighe"));

    // Emptied, the register has no rows and an empty fragment; the preview keeps head (A4) and end.
    Esegui("DELETE FROM Leasing");
    AggiornaProspettoRegistro(d);
    EXPECT_FALSE(LeggiPrimaRiga("dbEsercizio", "SELECT PresenzaRighe FROM Macro WHERE CodiceMacro = 'BeniInLeasing'")->Vero("PresenzaRighe"));
    // The preview of an empty register is the A4 document wrapper around an empty body.
    EXPECT_EQ(DocumentoAnteprimaRegistro("BeniInLeasing"), RtfDocumentoA4(QString()));
}

TEST_F(Registri, LaPaginaDiAiutoDelLeasingMostraITestiComeTesti)
{
    // Markup characters, an ampersand and double quotes in every text field of the leasing row.
    SalvaRigaElenco(Def("frmLeasing"), 0,
                    {{"NumeroOrdine", 1}, {"Descrizione", "Gru <b>A & B</b>"}, {"NumeroContrattoLeasing", "<1>"},
                     {"Annotazioni", "\"x\" <script>"}},
                    {});
    const QString h = HtmlProspettoLeasing();
    // Each of <, >, & and " becomes an entity, so the help page shows the texts and runs none of
    // them.
    EXPECT_TRUE(h.contains("Gru &lt;b&gt;A &amp; B&lt;/b&gt;")) << h.toStdString();
    EXPECT_TRUE(h.contains("&lt;1&gt;"));
    EXPECT_TRUE(h.contains("&quot;x&quot; &lt;script&gt;"));
    EXPECT_FALSE(h.contains("<script>"));
}

TEST_F(Registri, IlFrammentoSiApreInUnLettoreRtfConITestiIntatti)
{
    // Depends on the external unrtf program and is skipped where it is not installed.
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf non installato";
    SalvaRigaElenco(Def("frmSoci"), 0, {{"NumeroOrdine", 1}, {"Cognome", "D'Amico {x}"}, {"Nome", QString::fromUtf8("Lucà €")}}, {});
    AggiornaProspettoRegistro(Def("frmSoci"));
    const QString cFile = cartella.File("anteprima.rtf");
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes the whole preview document as Latin-1 bytes, as a file read by another program would
    // be.
    f.write(DocumentoAnteprimaRegistro("Soci").toLatin1());
    f.close();
    QProcess pr;
    pr.start(unrtf, {"--text", cFile});
    // Fails rather than hangs if the reader does not finish within 20 seconds.
    ASSERT_TRUE(pr.waitForFinished(20000));
    // The reader writes the text in the document's code page (the euro sign as its own).
    const QByteArray testo = pr.readAllStandardOutput();
    // Braces and apostrophe come back literally, and the accented letter as one byte instead of
    // its \'xx escape.
    EXPECT_TRUE(testo.contains("D'Amico {x} Luc\xe0 ")) << testo.toStdString();
    // Not one backslash survives in the text, so every escape in the fragment was read as RTF
    // rather than as text.
    EXPECT_FALSE(testo.contains("\\")) << testo.toStdString();
}

} // namespace
