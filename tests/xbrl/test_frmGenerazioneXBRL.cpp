// The XBRL generation: the names it accepts, the write that keeps the earlier file when the
// check or the disk fails, and the form driven as the user would on the company ROSSI, 2015.
#include "supporto_generazione.h"

#include "framework/kxExplorerBar.h"
#include "framework/kxPannelloMenu.h"
#include "platform/ApriDocumento.h"
#include "platform/RegistroSistema.h"
#include "shell/kxComandi.h"
#include "shell/mMenuPrincipale.h"
#include "core/kxSistema.h"
#include "xbrl/ControlloIstanza.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/RegistraXbrl.h"
#include "xbrl/frmGenerazioneXBRL.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using namespace qv;
using namespace qvtest;

namespace {

// Checks that the proposed name joins the two parts with a hyphen and keeps a suffixed year such
// as "2015A" whole. MotivoNomeFileXbrlNonValido must return a null QString for each accepted name
// and the exact user message for each refused one.
TEST(NomeFileXbrl, PropostoERifiutati)
{
    EXPECT_EQ(NomeFileXbrlProposto("ROSSI", "2015"), "ROSSI-2015");
    EXPECT_EQ(NomeFileXbrlProposto("ROSSI", "2015A"), "ROSSI-2015A");

    // Spaces, parentheses, accented letters, an inner ".." and a trailing dot are all accepted.
    // Only a lone "." or a leading ".." is refused for its dots.
    for (const char* c : {"ROSSI-2015", "Bilancio 2015 (definitivo)", "a..b", "x.", "Società è"})
        EXPECT_EQ(MotivoNomeFileXbrlNonValido(QString::fromUtf8(c)), QString()) << c;
    // Each pair holds a name and the message expected for it. "../ROSSI-2015" and "..\ROSSI"
    // report the separator, not the leading dots, so this table fixes the order of the checks.
    // Blank names count as empty. Tab, newline and character 127 share the control-character
    // message.
    const QList<std::pair<QString, QString>> rifiutati = {
        {"", "Indicare il nome del file."},
        {"   ", "Indicare il nome del file."},
        {"../ROSSI-2015", "Il nome del file non può contenere il carattere \"/\"."},
        {"..\\ROSSI", "Il nome del file non può contenere il carattere \"\\\"."},
        {"..", "Il nome del file non può essere \".\" né iniziare con \"..\"."},
        {".", "Il nome del file non può essere \".\" né iniziare con \"..\"."},
        {"..nascosto", "Il nome del file non può essere \".\" né iniziare con \"..\"."},
        {"ROSSI:2015", "Il nome del file non può contenere il carattere \":\"."},
        {"a*b", "Il nome del file non può contenere il carattere \"*\"."},
        {"a|b", "Il nome del file non può contenere il carattere \"|\"."},
        {"a\tb", "Il nome del file non può contenere caratteri di controllo."},
        {"a\nb", "Il nome del file non può contenere caratteri di controllo."},
        {QStringLiteral("a") + QChar(127), "Il nome del file non può contenere caratteri di controllo."},
    };
    // Streaming the name into each expectation shows which row failed, and the loop goes on to
    // report every other mismatch.
    for (const auto& [cNome, cMotivo] : rifiutati)
        EXPECT_EQ(MotivoNomeFileXbrlNonValido(cNome), cMotivo) << cNome.toStdString();
}

// The cash-flow question is expected only for full accounts with neither statement present. The
// four cases are that single true combination and each one flag that suppresses it.
TEST(DomandaRendiconto, SoloPerIlBilancioEstesoSenzaRendiconto)
{
    struct Caso {
        // The first three fields are the arguments in the order ChiedereRendiconto takes them.
        // lDomanda is the answer expected.
        bool lAbbreviato, lIndiretto, lDiretto, lDomanda;
    };
    for (const Caso& c : {Caso{false, false, false, true}, Caso{false, true, false, false}, Caso{false, false, true, false},
                          Caso{true, false, false, false}})
        EXPECT_EQ(ChiedereRendiconto(c.lAbbreviato, c.lIndiretto, c.lDiretto), c.lDomanda)
            << c.lAbbreviato << c.lIndiretto << c.lDiretto;
}

using GenerazioneFile = DittaRossi;

// The three steps share one file and run in this order: a refused check, a full disk inside a
// child process, then a clean run. The first two must each leave the seeded content byte for byte.
TEST_F(GenerazioneFile, UnControlloFallitoOUnDiscoPienoLascianoIlFileDiPrima)
{
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    const QByteArray vecchio = "<?xml version=\"1.0\"?><xbrl/>";
    // The seed is written through the same function under test, and every later comparison reads
    // it back, so a failure here stops the test.
    ASSERT_TRUE(ScriviFileIstanza(cFile, QString::fromUtf8(vecchio)));
    // This listing is compared after the disk failure to prove that no temporary file was left in
    // the folder.
    const QStringList prima = QDir(Documenti()).entryList(QDir::Files);
    const ParametriIstanza p = ParametriDittaInLinea();

    // The check refuses an element: nothing is written, the finding is reported.
    const EsitoGenerazioneXbrl c =
        GeneraFileXbrl(cFile, p, [](const QString& n) { return n != QLatin1String("DatiAnagraficiDenominazione"); });
    // The predicate given as third argument decides which element names the check accepts.
    // Refusing just one name must give exactly one finding that contains it.
    EXPECT_EQ(c.nStato, EsitoGenerazioneXbrl::ControlloFallito);
    ASSERT_EQ(c.aRilievi.size(), 1);
    EXPECT_TRUE(c.aRilievi[0].contains("DatiAnagraficiDenominazione")) << c.aRilievi[0].toStdString();
    // The user message is the fixed sentence, a blank line made of two CRLF pairs, then the
    // finding verbatim.
    EXPECT_EQ(MessaggioErroreXbrl(c),
              "Il file non è stato generato: il controllo dell'istanza ha trovato un errore.\r\n\r\n" + c.aRilievi[0]);
    EXPECT_EQ(Leggi(cFile), vecchio);

    // The disk fills up while the new text is written: the earlier file stays whole and no
    // temporary file is left beside it.
    const int nUscita = InProcessoFiglio(
        [&] {
            // The child first runs the whole generation on the full disk it is given. The result
            // must be Errore with a non-empty reason; any other outcome exits with 1.
            const EsitoGenerazioneXbrl e = GeneraFileXbrl(cFile, p);
            if (e.nStato != EsitoGenerazioneXbrl::Errore || e.cErrore.isEmpty())
                return 1;
            // The write itself, whatever step of the generation meets the full disk first.
            QString cErrore;
            // A direct write of 100000 bytes must also fail with a message. Exit codes 1 and 2
            // tell the parent which of the two checks in the child failed.
            return !ScriviFileIstanza(cFile, QByteArray(100000, 'x'), &cErrore) && !cErrore.isEmpty() ? 0 : 2;
        },
        1024);
    // The file and the listing are read in the parent after the child has ended, so they show only
    // what really reached the disk.
    EXPECT_EQ(nUscita, 0);
    EXPECT_EQ(Leggi(cFile), vecchio);
    // Comparing the whole listing with the earlier one catches any leftover file beside the
    // target, whatever its name.
    EXPECT_EQ(QDir(Documenti()).entryList(QDir::Files), prima);

    // Without a fault the file is replaced.
    const EsitoGenerazioneXbrl e = GeneraFileXbrl(cFile, p);
    // Both the error text and the findings are printed on failure, since either may explain it.
    ASSERT_TRUE(e.Riuscito()) << e.cErrore.toStdString() << e.aRilievi.join(u'\n').toStdString();
    // The seed ends with "<xbrl/>", so an ending of "</xbrl>" shows the new text has replaced it.
    EXPECT_TRUE(Leggi(cFile).endsWith("</xbrl>"));
}

// Fixture that drives the form as a user would and deletes, at teardown, every form it opened.
class FormXbrl : public DittaRossi {
protected:
    void TearDown() override
    {
        // A QPointer turns null once its form is destroyed, and deleting a null pointer does
        // nothing, so each form is freed at most once.
        for (const QPointer<frmGenerazioneXBRL>& f : aperti)
            delete f.data();
        // The forms are deleted before the base class tears down its own state.
        DittaRossi::TearDown();
    }

    frmGenerazioneXBRL* Apri()
    {
        auto* f = new frmGenerazioneXBRL;
        // The form is recorded before anything can fail, so teardown frees it even when a later
        // assertion ends the test.
        aperti << f;
        f->show();
        // The tests read the proposed name and the labels right after this call, so Apri makes it
        // before returning.
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }

    static void Comando(frmGenerazioneXBRL* f, const char* cId)
    {
        // A fatal assertion in a void helper returns only from the helper, not from the calling
        // test. The id is printed when the click reports failure.
        ASSERT_TRUE(f->kxExplorerBar1()->HTMLMenu()->ClicVoce(QLatin1String(cId))) << cId;
    }

    static void Digita(QWidget* w, const QString& cTesto)
    {
        for (const QChar c : cTesto) {
            // Each character goes as a key press with key code 0 and only its text. The line
            // edit's own handling then decides whether the character is inserted, as with real
            // typing.
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &e);
        }
    }

    // Guarded pointers to every form that Apri opened or that a test added by hand.
    QList<QPointer<frmGenerazioneXBRL>> aperti;
    // Collects the paths and addresses the form asks to open, which the tests read through
    // Richieste().
    ApritoreProva apritore;
};

TEST_F(FormXbrl, ProponeIlNomeEChiedeDelRendiconto)
{
    // With ImpostaProgettazione replaced by true, the title is expected to end with the form's own
    // name.
    ripristini.Sostituisci(ImpostaProgettazione, true);
    frmGenerazioneXBRL* f = Apri();
    EXPECT_EQ(f->windowTitle(), "Generazione file XBRL - frmGenerazioneXBRL");
    // The proposed name is the company code and the year, with no extension. Label 1 shows the
    // documents folder, and label 2 shows the layout.
    EXPECT_EQ(f->txtFile()->text(), "ROSSI-2015");
    EXPECT_EQ(f->etcLabel(1)->text(), Documenti());
    EXPECT_EQ(f->etcLabel(2)->text(), "Bilancio in formato ESTESO");
    // The fixture has no cash-flow statement, so both boxes start disabled, unchecked and labelled
    // as empty.
    for (QCheckBox* c : {f->chkIncludiIndiretto(), f->chkIncludiDiretto()}) {
        EXPECT_FALSE(c->isEnabled());
        EXPECT_FALSE(c->isChecked());
    }
    EXPECT_EQ(f->chkIncludiIndiretto()->text(), "Rendiconto Finanziario Indiretto vuoto");
    EXPECT_EQ(f->chkIncludiDiretto()->text(), "Rendiconto Finanziario Diretto vuoto");

    // The characters a file name may not hold do nothing when typed.
    f->txtFile()->setFocus();
    // end(false) moves the cursor to the end without selecting, so the typed text is appended
    // instead of replacing the name.
    f->txtFile()->end(false);
    Digita(f->txtFile(), ":?x");
    // ':' and '?' are dropped and 'x' is kept.
    EXPECT_EQ(f->txtFile()->text(), "ROSSI-2015x");
    f->txtFile()->setText("ROSSI-2015");

    // Full accounts with no cash flow: the question, and No writes nothing.
    messaggi.Aggiungi(mrNO);
    // One queued No answers the cash-flow question. A count of exactly 1 shows that nothing else
    // was asked or reported.
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].cMessaggio,
              "Il Rendiconto Finanziario è obbligatorio nelle istanze in formato esteso.\r\n\r\nVuoi continuare comunque?");
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msSINO | msDomanda | msSecondoPulsante);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, f->windowTitle());
    EXPECT_TRUE(f->isVisible());
    // After No the form stays open and the folder holds no file at all.
    EXPECT_TRUE(QDir(Documenti()).entryList(QDir::Files).isEmpty());

    // A name that leaves the documents folder is refused at confirm.
    f->txtFile()->setText("../ROSSI-2015");
    // Only one new message, the error, is expected, so the name check comes before the cash-flow
    // question.
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 2);
    EXPECT_EQ(messaggi.Mostrati()[1].cMessaggio, "Il nome del file non può contenere il carattere \"/\".");
    EXPECT_EQ(messaggi.Mostrati()[1].nStile, msErrore);
    EXPECT_TRUE(f->isVisible());
    // The rejected name would have put the file one level above the documents folder.
    EXPECT_FALSE(QFile::exists(Documenti() + "../ROSSI-2015.xbrl"));
}

TEST_F(FormXbrl, OpzioniDelRendicontoEBilancioAbbreviato)
{
    // A tagged indirect statement makes its box enabled and checked, while the untagged direct one
    // stays disabled and empty.
    Rendiconto(SCHEDA_RENDICONTO_INDIRETTO, "RendicontoFinanziarioIndiretto");
    Rendiconto(SCHEDA_RENDICONTO_DIRETTO, "");   // a value without a tag does not count
    DittaInLinea().lBilancioAbbreviato = true;
    frmGenerazioneXBRL* f = Apri();
    EXPECT_EQ(f->etcLabel(2)->text(), "Bilancio in formato ABBREVIATO");
    EXPECT_TRUE(f->chkIncludiIndiretto()->isEnabled());
    EXPECT_TRUE(f->chkIncludiIndiretto()->isChecked());
    EXPECT_EQ(f->chkIncludiIndiretto()->text(), "Includi Rendiconto Finanziario INDIRETTO");
    EXPECT_FALSE(f->chkIncludiDiretto()->isEnabled());
    EXPECT_EQ(f->chkIncludiDiretto()->text(), "Rendiconto Finanziario Diretto vuoto");

    // Abridged accounts confirm without the question.
    messaggi.Aggiungi(mrNO);
    QPointer<frmGenerazioneXBRL> vivo(f);
    // The queued No declines the later offer to validate or view, which is why nothing is opened.
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 1) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_TRUE(messaggi.Testi()[0].startsWith("File generato con successo in ")) << messaggi.Testi()[0].toStdString();
    // The abridged instance names a schema file that differs from the full layout's.
    EXPECT_TRUE(Leggi(Documenti() + "ROSSI-2015.xbrl").contains("itcc-ci-abb-2015-12-14.xsd"));
    EXPECT_TRUE(apritore.Richieste().isEmpty());
}

// The same name for both layouts: the abridged instance asks before it replaces the full one
// (No keeps it and the form), the same layout is replaced without a word.
TEST_F(FormXbrl, LIstanzaDiUnAltroFormatoSiSostituisceSoloSeLUtenteLoDice)
{
    Rendiconto(SCHEDA_RENDICONTO_INDIRETTO, "RendicontoFinanziarioIndiretto");
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    frmGenerazioneXBRL* f = Apri();
    // With the indirect statement present, no cash-flow question is asked, and this No declines
    // the validation offer.
    messaggi.Aggiungi(mrNO);
    f->kxExplorerBar1()->ButtonOK()->click();
    // FormatoIstanzaEsistente returns false for a full instance, true for an abridged one and
    // nullopt for a missing file.
    ASSERT_EQ(FormatoIstanzaEsistente(cFile), std::optional<bool>(false)) << messaggi.Testi().join(u'\n').toStdString();
    const QByteArray esteso = Leggi(cFile);
    EXPECT_EQ(FormatoIstanzaEsistente(Documenti() + "nessuno.xbrl"), std::nullopt);

    DittaInLinea().lBilancioAbbreviato = true;
    // The order matters: the No pass must leave the full file in place, so the Yes pass still
    // meets it and replaces it.
    for (const int nRisposta : {mrNO, mrSI}) {
        SCOPED_TRACE(nRisposta);
        // The first answer goes to the replace question, and mrNO declines the validation offer
        // that follows a successful write.
        RisposteMessaggi r({nRisposta, mrNO});
        f = Apri();
        f->kxExplorerBar1()->ButtonOK()->click();
        // The count is 1 after No and at least 2 after Yes, so only the lower bound is asserted
        // here.
        ASSERT_GE(r.Quanti(), 1);
        EXPECT_EQ(r.Mostrati()[0].cMessaggio,
                  "Il file ROSSI-2015.xbrl contiene l'istanza del bilancio in formato ESTESO.\r\n"
                  "Vuoi sostituirlo con l'istanza del bilancio in formato ABBREVIATO?");
        EXPECT_EQ(r.Mostrati()[0].nStile, msSINO | msDomanda | msSecondoPulsante);
        if (nRisposta == mrNO) {
            EXPECT_EQ(r.Quanti(), 1);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(Leggi(cFile), esteso);
        } else {
            EXPECT_EQ(FormatoIstanzaEsistente(cFile), std::optional<bool>(true));
        }
    }
    // Abridged over abridged: no question.
    RisposteMessaggi r({mrNO});
    // An abridged instance over an abridged one gives a single message, the success.
    f = Apri();
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(r.Quanti(), 1);
    EXPECT_TRUE(r.Testi()[0].startsWith("File generato con successo in "));
}

// A company without its tax code gives an instance the register refuses: the form says so
// before anything is written, and the generation itself writes nothing.
TEST_F(FormXbrl, SenzaCodiceFiscaleNonSiGeneraNulla)
{
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    // An empty tax code and a blank one must both be refused as missing.
    for (const char* cCodice : {"", "   "}) {
        SCOPED_TRACE(cCodice);
        Esegui("UPDATE DatiDitta SET CodiceFiscale = ?", {QString::fromLatin1(cCodice)});
        frmGenerazioneXBRL* f = Apri();
        Comando(f, "mnuScheda1");
        RisposteMessaggi r;
        // The count of wait messages taken here must not grow, which proves the refusal comes
        // before generation starts.
        const qsizetype nAttese = attesa.Messaggi().size();
        f->kxExplorerBar1()->ButtonOK()->click();
        ASSERT_EQ(r.Quanti(), 1) << r.Testi().join(u'\n').toStdString();
        EXPECT_TRUE(r.Testi()[0].startsWith("Manca il codice fiscale dell'azienda")) << r.Testi()[0].toStdString();
        EXPECT_EQ(r.Mostrati()[0].nStile, msErrore);
        EXPECT_EQ(attesa.Messaggi().size(), nAttese);
        EXPECT_FALSE(QFile::exists(cFile));

        // Calling the generation directly must give the same text the form showed, and it must
        // still write nothing.
        const EsitoGenerazioneXbrl e = GeneraFileXbrl(cFile, ParametriDittaInLinea());
        EXPECT_EQ(e.nStato, EsitoGenerazioneXbrl::Errore);
        EXPECT_EQ(e.cErrore, r.Testi()[0]);
        EXPECT_FALSE(QFile::exists(cFile));
    }
    // With a valid code the same generation succeeds, so the earlier failures came from the tax
    // code alone.
    Esegui("UPDATE DatiDitta SET CodiceFiscale = '01234567890'");
    EXPECT_TRUE(GeneraFileXbrl(cFile, ParametriDittaInLinea()).Riuscito());
}

TEST_F(FormXbrl, ConfermaScriveIlFileAnteprimaUgualeEGuasto)
{
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    const QString cIndirizzo = "https://validazione.example/xbrl";
    // The stored validation address is the one expected to be opened after the confirm below.
    ScriviRegistro(cChiaveIndirizzoValidazione, 1, cIndirizzo);

    // The preview: the same text in the temporary folder, opened with its program.
    frmGenerazioneXBRL* f = Apri();
    // mnuStampa1 switches the bar to vsStampa, where OK makes a preview instead of the file.
    Comando(f, "mnuStampa1");
    ASSERT_EQ(f->kxExplorerBar1()->Visualizza(), vsStampa);
    f->kxExplorerBar1()->ButtonOK()->click();
    // The preview goes to the temporary folder with an .xml extension, and the queue is empty
    // since no message is expected.
    const QString cAnteprima = CartellaTemporanea() + "ROSSI-2015.xml";
    ASSERT_EQ(apritore.Richieste(), QStringList{cAnteprima}) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_EQ(messaggi.Quanti(), 0) << messaggi.Testi().join(u'\n').toStdString();
    const QByteArray anteprima = Leggi(cAnteprima);
    QFile::remove(cAnteprima);

    // Confirm: Yes to the question, Yes to validating.
    Comando(f, "mnuScheda1");
    // The first Yes answers the cash-flow question, since this fixture has full accounts without a
    // statement. The second Yes accepts the validation offer.
    messaggi.Aggiungi(mrSI);
    messaggi.Aggiungi(mrSI);
    QPointer<frmGenerazioneXBRL> vivo(f);
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 2) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_EQ(messaggi.Mostrati()[1].cMessaggio,
              "File generato con successo in \r\n" + Documenti() + "\r\nVuoi validarlo o visualizzarlo?");
    EXPECT_EQ(messaggi.Mostrati()[1].nStile, msSINO | msDomanda);
    EXPECT_EQ(attesa.Messaggi().last(), "Attendere prego, generazione file XBRL in corso...");
    EXPECT_FALSE(attesa.Visibile());
    // The full path of the written file is expected on the clipboard, and the stored address is
    // expected among the opened requests.
    EXPECT_EQ(QApplication::clipboard()->text(), cFile);
    EXPECT_EQ(apritore.Richieste().last(), cIndirizzo);
    EXPECT_TRUE(vivo.isNull() || !vivo->isVisible());

    const QByteArray scritto = Leggi(cFile);
    // The preview and the confirmed file must be byte-identical.
    EXPECT_EQ(scritto, anteprima);
    EXPECT_TRUE(scritto.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE(scritto.endsWith("</xbrl>"));
    // The set of known elements is captured once, by value, into the predicate that
    // ControllaIstanza calls for each name.
    const EsitoControlloIstanza c = ControllaIstanza(scritto, [s = ElementiNotiIstanza()](const QString& n) { return s.contains(n); });
    EXPECT_TRUE(c.Valida()) << c.aErrori.join(u'\n').toStdString();
    // The well-formedness check runs only where xmllint is installed. Without it the check is
    // skipped, not failed.
    if (!QStandardPaths::findExecutable("xmllint").isEmpty()) {
        QProcess p;
        p.start("xmllint", {"--noout", cFile});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // A generation that fails on the way keeps the earlier file as it was, and says why.
    Esegui("DROP TABLE DatiDittaSedi");
    f = Apri();
    // Yes answers the cash-flow question again, so the error is the fourth message in the queue.
    messaggi.Aggiungi(mrSI);
    f->kxExplorerBar1()->ButtonOK()->click();
    ASSERT_EQ(messaggi.Quanti(), 4) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_TRUE(messaggi.Testi()[3].startsWith("Errore nella generazione del file!\r\n(")) << messaggi.Testi()[3].toStdString();
    EXPECT_EQ(messaggi.Mostrati()[3].nStile, msErrore);
    EXPECT_EQ(Leggi(cFile), scritto);
    // Only the earlier file remains, with no temporary file beside it.
    EXPECT_EQ(QDir(Documenti()).entryList(QDir::Files), QStringList{"ROSSI-2015.xbrl"});
}

TEST_F(FormXbrl, PaginaDiValidazioneDalMenuEDalleImpostazioni)
{
    // The command key shows the form for the company in line.
    RegistraXbrl();
    // RegistraXbrl registers the command first, so EseguiOpzione can load the form by its key.
    EseguiOpzione("GenerazioneXBRL");
    auto* f = qobject_cast<frmGenerazioneXBRL*>(FormCaricato("frmGenerazioneXBRL"));
    ASSERT_NE(f, nullptr);
    // The form is added by hand so that teardown frees it like the ones opened through Apri.
    aperti << f;
    f->kxExplorerBar1()->DocumentoCompletato();
    EXPECT_EQ(f->txtFile()->text(), "ROSSI-2015");

    // No address was stored in this test, so the page opened is the default one. The test expects
    // that default to be written to the settings.
    Comando(f, "mnuInfocamere");
    ASSERT_EQ(apritore.Richieste().size(), 1);
    EXPECT_TRUE(apritore.Richieste()[0].startsWith("https://"));
    // The default is kept in the settings file, where the user may change it.
    EXPECT_EQ(LeggiRegistro(cChiaveIndirizzoValidazione).toString(), apritore.Richieste()[0]);
    EXPECT_EQ(messaggi.Quanti(), 0);
}

} // namespace
