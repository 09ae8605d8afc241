// The import of an instance lodged elsewhere, driven through its form: the summary, the choice
// of the target (overwritten year, new year, new company), the one-step import, and files and
// failures that must leave the data folder as it was.
#include "common/TraduzioneQt.h"
#include "companies/OperazioniAziende.h"
#include "core/kxMessaggio.h"
#include "imports/frmCaricaBilancioXbrlEsterno.h"
#include "supporto_importazioni.h"
#include "xbrl/GeneraIstanza.h"
#include "xbrl/IstanzaXbrl.h"
#include "xbrl/TupleRegistri.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>

using namespace qv;
using namespace qvtest;

namespace {

struct DatiProva {
    // 2016 is the year SetUp fills for the company in line, so an instance built from the defaults
    // lands on an existing year and the import asks whether to overwrite it.
    int nAnno = 2016;
    // The company in line has no tax code in SetUp, only the VAT number 01234567890, so this
    // default tax code is taken as the same company; tests that want another company change the
    // tax code in line or here.
    QString cCodiceFiscale = QStringLiteral("01234567890");
    // The name carries XML entity references; the summary and the stored company data expect them
    // resolved, as "Beta d'Italia & C. S.r.l.".
    QString cNome = QStringLiteral("Beta d&apos;Italia &amp; C. S.r.l.");
};

// An instance as our generator writes it, with the company's data and one amount per year.
QByteArray Istanza(const DatiProva& d)
{
    // Only the period and the program date are set; the previous period shown in the summary (2015
    // for 2016) comes from the instance itself.
    ParametriIstanza p;
    p.dInizioEsercizio = QDate(d.nAnno, 1, 1);
    p.dFineEsercizio = QDate(d.nAnno, 12, 31);
    // A fixed program date, so the written instance does not depend on the day the test runs.
    p.dDataProgramma = QDate(2026, 1, 1);
    IstanzaXbrl x(p);
    x.ScriviIntestazioneXml();
    x.ScriviContestiUnita();
    // Name, VAT number and tax code go in the current duration context, the amounts in the current
    // and previous instant contexts.
    x.FattoTesto(QStringLiteral("DatiAnagraficiDenominazione"), ctxDAttuale, d.cNome);
    x.FattoTesto(QStringLiteral("DatiAnagraficiPartitaIva"), ctxDAttuale, QStringLiteral("01234567890"));
    x.FattoTesto(QStringLiteral("DatiAnagraficiCodiceFiscale"), ctxDAttuale, d.cCodiceFiscale);
    // 1500 now and 900 before are the pair that ContiImportatiProva expects on every imported
    // line.
    x.FattoImporto(QStringLiteral("TotaleAttivo"), ctxIAttuale, Importo::DaUnita(1500));
    x.FattoImporto(QStringLiteral("TotaleAttivo"), ctxIPrecedente, Importo::DaUnita(900));
    x.ScriviChiusura();
    return x.Testo().toUtf8();
}

// The writers stand in for the real ones: one row of the balance from the instance, and a
// failure on demand after it has been written.
class PassiProva {
public:
    // Two steps replace the program's writers while the object lives: the first fills one balance
    // line, the second only throws when asked.
    PassiProva()
    {
        // The first step writes AT.C.IV.1 for both periods from the instance's TotaleAttivo (true
        // for current, false for previous); the totals AT, AT.C and AT.C.IV in ContiImportatiProva
        // are not written here, so the import derives them.
        ImpostaPassiImportazioneXbrl({
            {QStringLiteral("Acquisizione Valori di Bilancio Attuale ..."), false,
             [](const IstanzaLetta& ist, const RiferimentiIstanza&, ContiImportati& c) {
                 for (const bool lAttuale : {true, false})
                     c.bilancio.Imposta(QStringLiteral("AT.C.IV.1"), lAttuale,
                                        Importo::DaUnita(ist.ImportoPeriodo(QStringLiteral("TotaleAttivo"), lAttuale)));
             }},
            {QString(), true,
             [this](const IstanzaLetta&, const RiferimentiIstanza&, ContiImportati&) {
                 // Read when the step runs, not when it is registered, so a test may set lFallisci
                 // after the fixture is built.
                 if (lFallisci)
                     throw ErroreOperazione(QStringLiteral("scrittura non riuscita"));
             }},
        });
    }
    // An empty list puts the program's own writers back (ScrittoriDelProgramma relies on the same
    // call), so these steps never outlive the fixture.
    ~PassiProva() { ImpostaPassiImportazioneXbrl({}); }
    // When true, the second step fails after the first has already written, to show the whole
    // import is undone.
    bool lFallisci = false;
};

// The balance the test readers bring: the cash line and the totals above it.
QStringList ContiImportatiProva()
{
    // Each entry is "line|current|previous" in whole units; the three totals equal the one written
    // line because it is their only child.
    return {"AT|1500|900", "AT.C|1500|900", "AT.C.IV|1500|900", "AT.C.IV.1|1500|900"};
}

// Each test starts from the environment's company in line at ALFA/2015, with the extra data that
// SetUp adds to 2016 and 2015.
class ImportaXbrl : public AmbienteImportazioni {
protected:
    void SetUp() override
    {
        AmbienteImportazioni::SetUp();
        // The file picker returns whatever cScelto holds at the moment it is called, ignoring its
        // parent and texts, so a test chooses a file by assigning cScelto before cmdSfoglia_Click.
        ripristini.Sostituisci(ImpostaSceltaFileXbrl, SceltaFileXbrl([this](QWidget*, const QString&, const QString&) { return cScelto; }));
        // An old balance line in 2016: after an overwrite only the imported lines may remain.
        Anno(QStringLiteral("2016"), QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) "
                                                    "VALUES ('VECCHIO', 10000)"));
        // A document and a partner in 2016: an overwrite keeps the catalogue but empties Soci, as
        // SovrascriveLEsercizioEsistente checks.
        Anno(QStringLiteral("2016"), QStringLiteral("INSERT INTO CatalogoDocumenti (NomeFile) VALUES ('Bilancio.rtf')"));
        Anno(QStringLiteral("2016"), QStringLiteral("INSERT INTO Soci (RagioneSociale) VALUES ('Socio vecchio')"));
        // The year in line has no tax code: its VAT number tells its own files.
        Anno(QStringLiteral("2015"), QStringLiteral("UPDATE DatiDitta SET PartitaIva = '01234567890'"));
    }

    // Writes the bytes into the test folder and returns the full path; Truncate lets a second
    // write under the same name replace the first, which ImportaIlFileLettoAllaConferma needs.
    QString Scrivi(const QByteArray& a, const QString& cNome = QStringLiteral("istanza.xbrl"))
    {
        const QString f = cartella.File(cNome);
        QFile file(f);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(a);
        return f;
    }

    // Chooses the file in the form, answers the questions and presses OK.
    frmCaricaBilancioXbrlEsterno* Importa(const QString& cFile, QList<int> risposte = {})
    {
        // A fresh form per call; the answers are queued only after the choice, so they go to the
        // questions asked at OK, in the order given.
        auto* f = Apri<frmCaricaBilancioXbrlEsterno>();
        cScelto = cFile;
        f->cmdSfoglia_Click();
        for (int r : risposte)
            messaggi.Aggiungi(r);
        // Conferma runs the whole import; the form stays open whenever the import is refused or
        // fails.
        f->kxExplorerBar1()->Conferma();
        return f;
    }

    // "company code/year code" of the company in line, e.g. "ALFA/2015" before any import.
    static QString Stato() { return DittaInLinea().cDittaCodice + u'/' + DittaInLinea().cEsercizioCodice; }

    // Queries the studio database, where the list of companies lives.
    QStringList Studio(const QString& cSql) const { return Righe(QStringLiteral("dbDatiStudio"), cSql); }

    // Being a fixture member, the test steps are installed for every test and removed when the
    // fixture is destroyed.
    PassiProva passi;
    QString cScelto;
};

} // namespace

TEST_F(ImportaXbrl, RiepilogoDelFileScelto)
{
    // Choosing a valid file fills the path box and the summary without any message.
    auto* f = Apri<frmCaricaBilancioXbrlEsterno>();
    cScelto = Scrivi(Istanza({}));
    f->cmdSfoglia_Click();
    EXPECT_EQ(f->txtFileName()->text(), cScelto);
    // The path comes from the picker only, and its box says so.
    EXPECT_TRUE(f->txtFileName()->isReadOnly());
    // The read-only path box takes the form's window colour as its background.
    EXPECT_EQ(f->txtFileName()->palette().color(QPalette::Base), f->palette().color(QPalette::Window));
    // Lines are joined by CRLF; the entity references in the name are resolved, and the previous
    // period is the year before the current one.
    EXPECT_EQ(f->etcXml()->text(), QStringLiteral("Denominazione ditta: Beta d'Italia & C. S.r.l.\r\n"
                                                  "Partita Iva: 01234567890\r\n"
                                                  "Codice Fiscale: 01234567890\r\n"
                                                  "Tipo Bilancio: Esteso\r\n"
                                                  "Bilancio attuale dal 01/01/2016 al 31/12/2016\r\n"
                                                  "Bilancio precedente dal 01/01/2015 al 31/12/2015"));
    EXPECT_EQ(messaggi.Quanti(), 0);

    // OK with no file: the field is required.
    auto* g = Apri<frmCaricaBilancioXbrlEsterno>();
    // A second form with no file chosen: OK must stop at the required-field check and leave the
    // form open.
    g->kxExplorerBar1()->Conferma();
    EXPECT_EQ(messaggi.Testi().last(), QStringLiteral("Campo Nome file obbligatorio!"));
    EXPECT_EQ(messaggi.Mostrati().last().cTitolo, QStringLiteral("ERRORE!!!"));
    EXPECT_TRUE(g->isVisible());
}

// The year exists: after Yes it is emptied and filled in one step (the document catalogue
// stays), the company data come from the instance, and the year goes in line.
TEST_F(ImportaXbrl, SovrascriveLEsercizioEsistente)
{
    // Yes answers the overwrite question, OK closes the success message; any further message would
    // fail the size check below.
    auto* f = Importa(Scrivi(Istanza({})), {mrSI, mrOK});
    const QStringList t = messaggi.Testi();
    ASSERT_EQ(t.size(), 2) << t.join(u'\n').toStdString();
    EXPECT_EQ(t[0], QStringLiteral("Esercizio 2016 esistente.\r\nVuoi sovrascrivere i dati?"));
    // A Yes/No question with the question icon and the msSecondoPulsante flag.
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msSINO | msDomanda | msSecondoPulsante);
    EXPECT_EQ(t[1], QStringLiteral("Importazione eseguita con successo!\r\n\r\nVerificare i risultati."));
    EXPECT_FALSE(f->isVisible());
    // The company in line stays ALFA but its year moves from 2015 to the imported 2016.
    EXPECT_EQ(Stato(), QStringLiteral("ALFA/2016"));
    // The old 'VECCHIO' line is gone: the year's balance holds exactly the four imported lines.
    EXPECT_EQ(Bilancio(DB_ESERCIZIO), ContiImportatiProva());
    EXPECT_EQ(Anno(QStringLiteral("ALFA"), QStringLiteral("2016"),
                   QStringLiteral("SELECT CodiceFiscale, PartitaIva, RagioneSociale FROM DatiDitta")),
              QStringList{QStringLiteral("01234567890|01234567890|Beta d'Italia & C. S.r.l.")});
    EXPECT_EQ(Anno(QStringLiteral("ALFA"), QStringLiteral("2016"), QStringLiteral("SELECT NomeFile FROM CatalogoDocumenti")),
              QStringList{QStringLiteral("Bilancio.rtf")});
    // Partners are cleared by the overwrite, unlike the document catalogue above.
    EXPECT_TRUE(Anno(QStringLiteral("ALFA"), QStringLiteral("2016"), QStringLiteral("SELECT * FROM Soci")).isEmpty());
    EXPECT_EQ(DittaInLinea().cDittaDescrizione, QStringLiteral("Beta d'Italia & C. S.r.l."));
}

// A year the company does not have is made from its latest year, filled before it is listed.
TEST_F(ImportaXbrl, CreaUnNuovoEsercizio)
{
    // ALFA has no 2017, so no overwrite question is asked and only the success message needs an
    // answer.
    DatiProva d;
    d.nAnno = 2017;
    Importa(Scrivi(Istanza(d)), {mrOK});
    EXPECT_EQ(messaggi.Testi(), QStringList{QStringLiteral("Importazione eseguita con successo!\r\n\r\nVerificare i risultati.")});
    EXPECT_EQ(Stato(), QStringLiteral("ALFA/2017"));
    EXPECT_EQ(Bilancio(DB_ESERCIZIO), ContiImportatiProva());
    // The new year starts with an empty document catalogue; 2016's document is not carried over.
    EXPECT_EQ(Anno(QStringLiteral("ALFA"), QStringLiteral("2017"), QStringLiteral("SELECT count(*) FROM CatalogoDocumenti")),
              QStringList{QStringLiteral("0")});
    // The list of years gets 2017 with the period read from the instance.
    EXPECT_EQ(Righe(DB_DATI_GENERALI, QStringLiteral("SELECT InizioEsercizio, FineEsercizio FROM ElencoEsercizi "
                                                     "WHERE Codice = '2017'")),
              QStringList{QStringLiteral("2017-01-01|2017-12-31")});
}

// Another tax code: after Yes a company of that code is made with the instance's year.
TEST_F(ImportaXbrl, CreaUnaNuovaAzienda)
{
    // A tax code in line makes the instance's own code differ, which is what triggers the
    // new-company question.
    Anno(QStringLiteral("2015"), QStringLiteral("UPDATE DatiDitta SET CodiceFiscale = 'ALFA0000000'"));
    DatiProva d;
    // Spaces around the code are trimmed: the question and the new company show 09876543210.
    d.cCodiceFiscale = QStringLiteral(" 09876543210 ");
    Importa(Scrivi(Istanza(d)), {mrSI, mrOK});
    const QStringList t = messaggi.Testi();
    ASSERT_EQ(t.size(), 2) << t.join(u'\n').toStdString();
    EXPECT_EQ(t[0], QStringLiteral("Codice Fiscale '09876543210' non corrispondente!\r\nNON è possibile importare i dati "
                                   "in questa azienda!\r\n\r\nVuoi creare una nuova azienda?"));
    EXPECT_EQ(Stato(), QStringLiteral("09876543210/2016"));
    EXPECT_EQ(Bilancio(DB_ESERCIZIO), ContiImportatiProva());
    // The code is stored right-aligned with five leading spaces, hence the trim() in the query and
    // the padding in the expected row.
    EXPECT_EQ(Studio(QStringLiteral("SELECT Codice, Descrizione FROM ElencoAziende WHERE trim(Codice) = '09876543210'")),
              QStringList{QStringLiteral("     09876543210|Beta d'Italia & C. S.r.l.")});
    // The new company's year is 2016, the instance's year, and its company data carry the trimmed
    // code.
    EXPECT_EQ(Anno(QStringLiteral("09876543210"), QStringLiteral("2016"), QStringLiteral("SELECT CodiceFiscale FROM DatiDitta")),
              QStringList{QStringLiteral("09876543210")});
}

// Refusals before anything is touched: an answer No, a company of that code already in the
// data folder, a tax code that cannot name a folder.
TEST_F(ImportaXbrl, DestinazioneRifiutata)
{
    // With ALFA0000000 in line, only the first case below matches the company in line; every other
    // code is foreign.
    Anno(QStringLiteral("2015"), QStringLiteral("UPDATE DatiDitta SET CodiceFiscale = 'ALFA0000000'"));
    // A folder already named like the new company, so the third case finds the code taken.
    QDir().mkpath(cDati + QStringLiteral("DIT/09876543210"));
    // A picture of the data folder, compared only after every case has run.
    const auto prima = Istantanea();
    const struct {
        const char* cCodice;
        int nRisposta;
        const char* cMessaggio;
    } aCasi[] = {
        {"ALFA0000000", mrNO, "Esercizio 2016 esistente."},
        {"11111111111", mrNO, "Vuoi creare una nuova azienda?"},
        {"09876543210", mrOK, "Sigla azienda '09876543210' già esistente!"},
        {"../../ALFA", mrOK, "né crearne una nuova con questo codice"},
        {"", mrOK, "né crearne una nuova con questo codice"},
    };
    // Each case must stop with the form open and ALFA/2015 still in line.
    for (const auto& c : aCasi) {
        DatiProva d;
        d.cCodiceFiscale = QString::fromUtf8(c.cCodice);
        auto* f = Importa(Scrivi(Istanza(d)), {c.nRisposta});
        EXPECT_TRUE(messaggi.Testi().last().contains(QString::fromUtf8(c.cMessaggio)))
            << c.cCodice << ": " << messaggi.Testi().last().toStdString();
        EXPECT_TRUE(f->isVisible()) << c.cCodice;
        EXPECT_EQ(Stato(), QStringLiteral("ALFA/2015"));
    }
    EXPECT_EQ(Istantanea(), prima);
}

// A writer that fails after the year has been emptied and partly filled: the whole import is
// undone, whichever the target, and the user is told once.
TEST_F(ImportaXbrl, ErroreDuranteLImportazioneNonCambiaNulla)
{
    // Every import below reaches the failing step after the first step has written a balance line.
    passi.lFallisci = true;
    const struct {
        const char* cCaso;
        int nAnno;
        const char* cCodice;
        QList<int> risposte;
    } aCasi[] = {
        {"sovrascrive", 2016, "", {mrSI, mrOK}},
        {"sovrascrive l'esercizio in linea", 2015, "", {mrSI, mrOK}},
        {"nuovo esercizio", 2017, "", {mrOK}},
        {"nuova azienda", 2016, "09876543210", {mrSI, mrOK}},
    };
    for (const auto& c : aCasi) {
        // An empty case code sets the tax code in line to NULL, so the default instance code
        // matches the company through its VAT number; otherwise ALFA0000000 makes the case's code
        // foreign.
        Anno(QStringLiteral("2015"), QStringLiteral("UPDATE DatiDitta SET CodiceFiscale = ?"),
             QVariantList{*c.cCodice ? QStringLiteral("ALFA0000000") : QString()});
        // Taken after the setup update of this case, so only the import itself is compared.
        const auto prima = Istantanea();
        DatiProva d;
        d.nAnno = c.nAnno;
        if (*c.cCodice)
            d.cCodiceFiscale = QString::fromUtf8(c.cCodice);
        // Counted before the import so only this case's messages are checked below.
        const int nPrima = messaggi.Quanti();
        Importa(Scrivi(Istanza(d)), c.risposte);
        EXPECT_EQ(Istantanea(), prima) << c.cCaso;
        EXPECT_EQ(Stato(), QStringLiteral("ALFA/2015")) << c.cCaso;
        const QStringList t = messaggi.Testi().mid(nPrima);
        // The writer's error is shown once and no success message follows.
        EXPECT_EQ(t.filter(QStringLiteral("scrittura non riuscita")).size(), 1) << c.cCaso << ": " << t.join(u'\n').toStdString();
        EXPECT_TRUE(t.filter(QStringLiteral("Importazione eseguita con successo!")).isEmpty()) << c.cCaso;
    }
    // The new company made by the last case is removed on failure, both its folder and its row in
    // the list of companies.
    EXPECT_FALSE(QDir(cDati + QStringLiteral("DIT/09876543210")).exists());
    EXPECT_TRUE(Studio(QStringLiteral("SELECT * FROM ElencoAziende WHERE trim(Codice) = '09876543210'")).isEmpty());
}

// Hostile files are refused when chosen and again at OK; nothing in the data folder changes.
TEST_F(ImportaXbrl, FileOstiliRifiutati)
{
    const QByteArray aBuona = Istanza({});
    // Nested entity declarations: "a" is ten characters and each of b to j repeats the one before
    // ten times, so &j; would expand to 10 × 10^9 = 10^10 characters; the expected refusal names
    // the DTD.
    QByteArray aRisate = "<?xml version=\"1.0\"?>\n<!DOCTYPE xbrl [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c) {
        const QByteArray r = QByteArray("&") + char(c - 1) + ';';
        aRisate += QByteArray("<!ENTITY ") + c + " \"" + r + r + r + r + r + r + r + r + r + r + "\">";
    }
    aRisate += "]>\n<xbrl xmlns=\"http://www.xbrl.org/2003/instance\">&j;</xbrl>";
    // A valid instance grown to 50 MiB (52,428,800 bytes), so only its size can be the reason for
    // refusal.
    const QString cGrande = Scrivi(aBuona, QStringLiteral("grande.xbrl"));
    {
        QFile f(cGrande);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024));
    }
    const struct {
        const char* cCaso;
        QString cFile;
        const char* cMessaggio;
    } aCasi[] = {
        {"malformato", Scrivi(aBuona.left(aBuona.size() - 10), QStringLiteral("a.xbrl")), "non è un file XML valido"},
        {"non istanza", Scrivi("<?xml version=\"1.0\"?><bilancio/>", QStringLiteral("b.xml")), "non è un'istanza Xbrl"},
        {"tassonomia", Scrivi(QByteArray(aBuona).replace("2015-12-14", "2018-11-04"), QStringLiteral("c.xbrl")),
         "non è di tipo Bilancio Xbrl esteso o abbreviato!"},
        {"50 MB", cGrande, "troppo grande"},
        {"risate", Scrivi(aRisate, QStringLiteral("e.xbrl")), "DTD"},
    };
    // One picture for all cases: none may touch the data folder.
    const auto prima = Istantanea();
    for (const auto& c : aCasi) {
        auto* f = Apri<frmCaricaBilancioXbrlEsterno>();
        cScelto = c.cFile;
        const int n = messaggi.Quanti();
        f->cmdSfoglia_Click();
        // The choice shows exactly one message and leaves the summary empty, yet the path stays in
        // the box, so OK can still be pressed.
        ASSERT_EQ(messaggi.Quanti(), n + 1) << c.cCaso;
        EXPECT_TRUE(messaggi.Testi().last().contains(QString::fromUtf8(c.cMessaggio))) << c.cCaso << ": "
                                                                                     << messaggi.Testi().last().toStdString();
        EXPECT_TRUE(f->etcXml()->text().isEmpty()) << c.cCaso;
        EXPECT_EQ(f->txtFileName()->text(), c.cFile) << c.cCaso;
        // OK checks the file again, shows one more message and keeps the form open.
        f->kxExplorerBar1()->Conferma();
        EXPECT_EQ(messaggi.Quanti(), n + 2) << c.cCaso;
        EXPECT_TRUE(f->isVisible()) << c.cCaso;
    }
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Stato(), QStringLiteral("ALFA/2015"));
}

// A file that is not well-formed XML: the message says where and why, in Italian, with the
// program's translation of Qt loaded as at start-up.
TEST_F(ImportaXbrl, IlFileMalformatoDiceIlMotivo)
{
    const QByteArray aBuona = Istanza({});
    const auto cambia = [&](const char* da, const char* a) { return QByteArray(aBuona).replace(da, a); };
    // Loads Qt's Italian translation as the program does at start-up; the reasons below are the
    // XML reader's messages as that translation gives them.
    TraduzioneQt traduzione;
    ASSERT_TRUE(traduzione.Caricata()) << "Qt's Italian translation is not installed";
    const struct {
        const char* cCaso;
        QByteArray aTesto;
        const char* cMotivo;
    } aCasi[] = {
        {"tag non corrispondente", cambia("</identifier>", "</identificativo>"),
         "apertura e chiusura del tag non corrispondenti"},
        {"entità non dichiarata", cambia("Beta d&apos;Italia", "Beta d&egrave;Italia"),
         "l'entità 'egrave' non è stata dichiarata"},
        {"contenuto dopo la fine", aBuona + "<altro/>", "contenuti aggiuntivi alla fine del documento"},
    };
    for (const auto& c : aCasi) {
        // Guards that each replacement really changed the text, so a case never passes on a valid
        // file.
        ASSERT_NE(c.aTesto, aBuona) << c.cCaso;
        auto* f = Apri<frmCaricaBilancioXbrlEsterno>();
        cScelto = Scrivi(c.aTesto, QStringLiteral("malformato.xbrl"));
        const int n = messaggi.Quanti();
        f->cmdSfoglia_Click();
        ASSERT_EQ(messaggi.Quanti(), n + 1) << c.cCaso;
        const QString cTesto = messaggi.Testi().last();
        // The message gives the position in brackets, then the reason with a closing full stop.
        EXPECT_TRUE(cTesto.startsWith(QStringLiteral("Il file selezionato non è un file XML valido (riga "))) << cTesto.toStdString();
        EXPECT_TRUE(cTesto.endsWith(QStringLiteral("): ") + QString::fromUtf8(c.cMotivo) + u'.')) << cTesto.toStdString();
        // Closed so the next case opens its own form.
        f->close();
    }
}

// A file that changes between the choice and OK: what is checked at OK is what is imported.
TEST_F(ImportaXbrl, ImportaIlFileLettoAllaConferma)
{
    auto* f = Apri<frmCaricaBilancioXbrlEsterno>();
    // The summary is read from a 2016 instance.
    cScelto = Scrivi(Istanza({}));
    f->cmdSfoglia_Click();
    DatiProva d;
    d.nAnno = 2017;
    // The same path is rewritten with a 2017 instance before OK; only OK is queued, as a new year
    // asks no question.
    Scrivi(Istanza(d));
    messaggi.Aggiungi(mrOK);
    f->kxExplorerBar1()->Conferma();
    // 2017 in line proves the file was read again at OK rather than taken from the choice.
    EXPECT_EQ(Stato(), QStringLiteral("ALFA/2017"));
}

// The program's own writers: the instance's balance reaches the new year; a number that does
// not parse stops the import and leaves everything as it was.
TEST_F(ImportaXbrl, ScrittoriDelProgramma)
{
    // Without test steps the import uses the program's own writers.
    ImpostaPassiImportazioneXbrl({});
    DatiProva d;
    d.nAnno = 2017;
    const QByteArray a = Istanza(d);
    // Taken before the failed import; the successful one after it is not compared.
    const auto prima = Istantanea();
    // Only the current amount becomes "1.500,00"; the previous 900 stays valid, so the refusal
    // comes from that one fact.
    Importa(Scrivi(QByteArray(a).replace(">1500<", ">1.500,00<")), {mrOK});
    // The message names the element, where it sits and the text that did not parse.
    EXPECT_TRUE(messaggi.Testi().last().contains(QStringLiteral("l'elemento TotaleAttivo alla riga"))) << messaggi.Testi().last().toStdString();
    EXPECT_TRUE(messaggi.Testi().last().contains(QStringLiteral("1.500,00"))) << messaggi.Testi().last().toStdString();
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Stato(), QStringLiteral("ALFA/2015"));

    Importa(Scrivi(a), {mrOK});
    EXPECT_EQ(messaggi.Testi().last(), QStringLiteral("Importazione eseguita con successo!\r\n\r\nVerificare i risultati."));
    EXPECT_EQ(Stato(), QStringLiteral("ALFA/2017"));
    // Stored amounts are in ten-thousandths of a unit: 1500 is kept as 15,000,000, hence the
    // division by 10000.
    EXPECT_EQ(Righe(DB_ESERCIZIO, QStringLiteral("SELECT ImportoAnnoAttuale / 10000, ImportoAnnoPrecedente / 10000 "
                                                 "FROM BilancioUfficiale WHERE codPianoContiCee = 'AT'")),
              QStringList{QStringLiteral("1500|900")});
}

namespace {

// An instance as another program writes it: xbrli: prefixes, the taxonomy under bil:, contexts
// named by year, current first. cFatti goes after the units; cSchema is the entry schema's path
// below the taxonomy's base, cNamespace the facts' version.
QByteArray Estranea(const QString& cFatti, const QString& cSchema = QStringLiteral("ese/2015-12-14/itcc-ci-ese-2015-12-14.xsd"),
                    const QString& cNamespace = QStringLiteral("2015-12-14"), const QString& cAltroNamespace = {})
{
    // The taxonomy's base; bil: is this base plus cNamespace and the schemaRef is this base plus
    // cSchema.
    const QString cBase = QStringLiteral("http://www.infocamere.it/itnn/fr/itcc/ci/");
    // Every context has the same entity; only the id and the period text change.
    const auto contesto = [](const char* id, const char* periodo) {
        return QStringLiteral("  <xbrli:context id=\"%1\"><xbrli:entity><xbrli:identifier scheme=\"http://www.infocamere.it\">"
                              "01234567890</xbrli:identifier></xbrli:entity>\n    <xbrli:period>%2</xbrli:period></xbrli:context>\n")
            .arg(QLatin1String(id), QLatin1String(periodo));
    };
    // %1 and %2 make the bil: namespace, %3 an optional alt: namespace from cAltroNamespace, left
    // blank when that is empty.
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<xbrli:xbrl xmlns:xbrli=\"http://www.xbrl.org/2003/instance\"\n"
                               "    xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
                               "    xmlns:iso4217=\"http://www.xbrl.org/2003/iso4217\" %3\n"
                               "    xmlns:bil=\"%1%2\">\n")
                    .arg(cBase, cNamespace, cAltroNamespace.isEmpty() ? QString() : QStringLiteral("xmlns:alt=\"%1%2\"").arg(cBase, cAltroNamespace));
    t += QStringLiteral("  <link:schemaRef xlink:type=\"simple\" xlink:href=\"%1%2\"/>\n").arg(cBase, cSchema);
    t += contesto("d2017", "<xbrli:startDate>2017-01-01</xbrli:startDate><xbrli:endDate>2017-12-31</xbrli:endDate>");
    t += contesto("i2017", "<xbrli:instant>2017-12-31</xbrli:instant>");
    t += contesto("d2016", "<xbrli:startDate>2016-01-01</xbrli:startDate><xbrli:endDate>2016-12-31</xbrli:endDate>");
    t += contesto("i2016", "<xbrli:instant>2016-12-31</xbrli:instant>");
    t += QStringLiteral("  <xbrli:unit id=\"EUR\"><xbrli:measure>iso4217:EUR</xbrli:measure></xbrli:unit>\n");
    // Company name and VAT number only, with no tax code.
    t += QStringLiteral("  <bil:DatiAnagraficiDenominazione contextRef=\"d2017\">Gamma S.p.A.</bil:DatiAnagraficiDenominazione>\n"
                        "  <bil:DatiAnagraficiPartitaIva contextRef=\"d2017\">01234567890</bil:DatiAnagraficiPartitaIva>\n");
    return (t + cFatti + QStringLiteral("</xbrli:xbrl>\n")).toUtf8();
}

// A numeric fact in euro.
QString Euro(const char* cNome, const char* cContesto, const char* cValore)
{
    // decimals="0" with the euro unit; cValore is put in as is, so tests can pass empty or
    // malformed amounts.
    return QStringLiteral("  <bil:%1 contextRef=\"%2\" unitRef=\"EUR\" decimals=\"0\">%3</bil:%1>\n")
        .arg(QLatin1String(cNome), QLatin1String(cContesto), QLatin1String(cValore));
}

// A fact without unit (a date).
QString FattoData(const QString& cNome, const char* cValore)
{
    // Every date fact goes in i2017 with no unit attribute.
    return QStringLiteral("  <bil:%1 contextRef=\"i2017\">%2</bil:%1>\n").arg(cNome, QLatin1String(cValore));
}

// The four dates of an instance, "element|value", sorted.
QStringList DateCoordinamentoIstanza(const QString& cIstanza)
{
    QString e;
    // Parses the text as the importer does; on failure e holds the reason, reported but not fatal,
    // so an empty list follows.
    const IstanzaLetta x = IstanzaLetta::DaTesto(cIstanza.toUtf8(), &e);
    EXPECT_TRUE(x.Valida()) << e.toStdString();
    QStringList r;
    // Keeps only facts whose name starts with DataUltimoBilancioApprovato, whatever their context.
    for (const FattoXbrl& f : x.Fatti())
        if (f.cNome.startsWith(QStringLiteral("DataUltimoBilancioApprovato")))
            r << f.cNome + u'|' + f.cValore;
    // Sorted so the comparison does not depend on the order the generator writes them.
    r.sort();
    return r;
}

} // namespace

// Instances of other programs: what each gives, and a refused one leaves the data folder as it
// was, with a message naming what is wrong.
TEST_F(ImportaXbrl, IstanzeDiAltriProgrammi)
{
    // The program's own writers, so the stored balance, Ateco code and dates come from the real
    // import.
    ImpostaPassiImportazioneXbrl({});
    const QString cAttivo = Euro("TotaleAttivo", "i2017", "1500") + Euro("TotaleAttivo", "i2016", "900");
    const QString cAteco = QStringLiteral("  <bil:DatiAnagraficiSettoreAttivitaPrevalenteAteco contextRef=\"d2017\">46.90.00"
                                          "</bil:DatiAnagraficiSettoreAttivitaPrevalenteAteco>\n");
    // A second context with the id d2017, with another entity and a 2031 period.
    const QString cSecondoD2017 = QStringLiteral(
        "  <xbrli:context id=\"d2017\"><xbrli:entity><xbrli:identifier scheme=\"x\">1</xbrli:identifier></xbrli:entity>"
        "<xbrli:period><xbrli:startDate>2031-01-01</xbrli:startDate><xbrli:endDate>2031-12-31</xbrli:endDate></xbrli:period>"
        "</xbrli:context>\n");
    // The abbreviated variant's entry schema, under the same base and date.
    const QString cAbb = QStringLiteral("abb/2015-12-14/itcc-ci-abb-2015-12-14.xsd");
    // The coordinating entity's summaries, dated by its own accounts, not by the company's year;
    // the previous accounts of its profit and loss are not dated.
    const QString cCoordinamento =
        Euro("ImmobilizzazioniUltimoEsercizioStatoPatrimonialeSocietaEsercitaAttivitaDirezioneCoordinamento", "i2017", "5000") +
        Euro("ValoreProduzioneEsercizioPrecedenteContoEconomicoSocietaEsercitaAttivitaDirezioneCoordinamento", "i2017", "800") +
        FattoData(ElementoDataUltimoBilancio(97, false), "2017-03-31") + FattoData(ElementoDataUltimoBilancio(97, true), "2016-03-31") +
        FattoData(ElementoDataUltimoBilancio(98, false), "2017-06-30");
    // Refused cases come first and leave ALFA/2015 in line; the accepted ones follow in order, and
    // each relies on the one before.
    const struct {
        const char* cCaso;
        QByteArray aTesto;
        const char* cMessaggio;   // empty: imported
        const char* cAttivo;      // "current|previous" of AT once imported
        QList<int> risposte;
        QStringList date = {};    // the dates stored once imported, "schedule|last|previous"
    } aCasi[] = {
        {"ripetizioni diverse", Estranea(cAttivo + Euro("TotaleAttivo", "i2016", "901")),
         "L'elemento TotaleAttivo ha due valori diversi per lo stesso periodo", "", {}},
        {"contesto inesistente", Estranea(cAttivo + Euro("TotaleImmobilizzazioni", "i2015", "7")),
         "L'elemento TotaleImmobilizzazioni alla riga 20 fa riferimento al contesto 'i2015', che non esiste", "", {}},
        {"importo vuoto", Estranea(cAttivo + Euro("TotaleImmobilizzazioni", "i2017", "")),
         "l'elemento TotaleImmobilizzazioni alla riga 20 contiene \"\"", "", {}},
        {"importo non numerico", Estranea(cAttivo + Euro("TotaleImmobilizzazioni", "i2017", "1.500,00")),
         "l'elemento TotaleImmobilizzazioni alla riga 20 contiene \"1.500,00\"", "", {}},
        {"importo assurdo", Estranea(cAttivo + Euro("TotaleImmobilizzazioni", "i2016", "922337203685477.5")),
         "l'elemento TotaleImmobilizzazioni alla riga 20 contiene \"922337203685477.5\"", "", {}},
        {"capitale assurdo", Estranea(cAttivo + Euro("DatiAnagraficiCapitaleSociale", "i2017", "-922337203685477.5")),
         "l'elemento DatiAnagraficiCapitaleSociale alla riga 20", "", {}},
        {"identificativo di contesto ripetuto", Estranea(cSecondoD2017 + cAttivo),
         "più contesti con l'identificativo 'd2017'", "", {}},
        {"variante contraddetta", Estranea(cAttivo, cAbb, QStringLiteral("2015-12-14"), QStringLiteral("ese/2015-12-14")),
         "sia la tassonomia del bilancio abbreviato sia quella del bilancio esteso", "", {}},
        {"tassonomia dei fatti diversa", Estranea(cAttivo, cAbb, QStringLiteral("2014-11-17")),
         "appartengono alla tassonomia 2014-11-17, ma il file dichiara la tassonomia 2015-12-14", "", {}},
        {"data non valida", Estranea(cAttivo + QString(cCoordinamento).replace("2016-03-31", "31/03/2016")),
         "l'elemento DataUltimoBilancioApprovatoEsercizioPrecedenteStatoPatrimonialeSocietaEsercitaAttivitaDirezioneCoordinamento "
         "alla riga 23 contiene \"31/03/2016\"", "", {}},
        // Imported in turn: a new year 2017, then overwritten.
        {"ripetizioni uguali",
         Estranea(Euro("TotaleAttivo", "i2017", "1500") + cAttivo + Euro("TotaleAttivo", "i2016", "900.00") + cAteco), "",
         "1500|900", {mrOK}},
        {"date della società di coordinamento", Estranea(cAttivo + cAteco + cCoordinamento), "", "1500|900", {mrSI, mrOK},
         {"97|2017-03-31|2016-03-31", "98|2017-06-30|"}},
        // Overwritten again: the dates go with the year's other notes values.
        {"variante abbreviata", Estranea(cAttivo + cAteco, cAbb), "", "1500|900", {mrSI, mrOK}},
        {"ateco con i punti", Estranea(cAttivo + cAteco), "", "1500|900", {mrSI, mrOK}},
    };
    for (const auto& c : aCasi) {
        // Each failure carries the case name.
        SCOPED_TRACE(c.cCaso);
        const auto prima = Istantanea();
        const int n = messaggi.Quanti();
        Importa(Scrivi(c.aTesto), c.risposte);
        const QStringList t = messaggi.Testi().mid(n);
        ASSERT_FALSE(t.isEmpty());
        // A case with a message is refused: the message appears, no success follows and the data
        // folder is untouched.
        if (*c.cMessaggio) {
            EXPECT_FALSE(t.filter(QString::fromUtf8(c.cMessaggio)).isEmpty()) << t.join(u'\n').toStdString();
            EXPECT_TRUE(t.filter(QStringLiteral("Importazione eseguita con successo!")).isEmpty());
            EXPECT_EQ(Istantanea(), prima);
            EXPECT_EQ(Stato(), QStringLiteral("ALFA/2015"));
            continue;
        }
        EXPECT_EQ(t.last(), QStringLiteral("Importazione eseguita con successo!\r\n\r\nVerificare i risultati."))
            << t.join(u'\n').toStdString();
        // ASSERT, since the queries below read the year in line.
        ASSERT_EQ(Stato(), QStringLiteral("ALFA/2017"));
        EXPECT_EQ(Righe(DB_ESERCIZIO, QStringLiteral("SELECT (ImportoAnnoAttuale / 10000) || '|' || (ImportoAnnoPrecedente / 10000) "
                                                     "FROM BilancioUfficiale WHERE codPianoContiCee = 'AT'")),
                  QStringList{QString::fromUtf8(c.cAttivo)});
        // Only the case named "variante abbreviata" uses the abbreviated schema.
        const bool lAbb = QByteArray(c.cCaso).contains("abbreviata");
        // The Ateco code "46.90.00" is stored without its dots as 469000; BilancioAbbreviato is 1
        // only for the abbreviated variant.
        EXPECT_EQ(Righe(DB_ESERCIZIO, QStringLiteral("SELECT Ateco2007 || '|' || BilancioAbbreviato FROM DatiDittaCee")),
                  QStringList{lAbb ? QStringLiteral("469000|1") : QStringLiteral("469000|0")});
        // One row per schedule, missing dates as empty text, ordered by schedule number to match
        // c.date.
        EXPECT_EQ(Righe(DB_ESERCIZIO, QStringLiteral("SELECT NumeroScheda || '|' || ifnull(DataUltimoEsercizio, '') || '|' || "
                                                     "ifnull(DataEsercizioPrecedente, '') FROM DateCoordinamento "
                                                     "ORDER BY NumeroScheda")),
                      c.date);
        // Only the coordinating-entity case goes on to write the year again as an instance.
        if (c.date.isEmpty())
            continue;
        // Written again from the imported year: the instance's dates, and the year's where it
        // gave none.
        ParametriIstanza p;
        // The period of the imported 2017 year.
        p.dInizioEsercizio = QDate(2017, 1, 1);
        p.dFineEsercizio = QDate(2017, 12, 31);
        p.dDataProgramma = QDate(2026, 1, 1);
        // Schedule 98's previous date, absent from the imported file, is written as 2016-12-31;
        // the other three are the imported dates.
        EXPECT_EQ(DateCoordinamentoIstanza(GeneraIstanzaXbrl(p)),
                  (QStringList{ElementoDataUltimoBilancio(98, true) + QStringLiteral("|2016-12-31"),
                               ElementoDataUltimoBilancio(97, true) + QStringLiteral("|2016-03-31"),
                               ElementoDataUltimoBilancio(98, false) + QStringLiteral("|2017-06-30"),
                               ElementoDataUltimoBilancio(97, false) + QStringLiteral("|2017-03-31")}));
    }
}

// The company in line has no tax code: the VAT number, or the name when either has none, tells
// another company's file, and the user reads so before any question; No leaves everything.
TEST_F(ImportaXbrl, FileDiUnAltraAziendaSenzaCodiceFiscale)
{
    // The warning that opens the single message whenever the file belongs to another company.
    const QString cAvviso = QStringLiteral("ATTENZIONE: il file appartiene a un'altra azienda!");
    const struct {
        const char* cCaso;
        const char* cIvaInLinea;
        const char* cIvaFile;
        const char* cNomeFile;
        int nAnno;
        bool lAltra;
    } aCasi[] = {
        {"stessa partita iva, altro nome", "01234567890", "01234567890", "Tutt'altro nome", 2016, false},
        {"altra partita iva", "01234567890", "99999999999", "ALFA", 2016, true},
        {"altra partita iva, anno nuovo", "01234567890", "99999999999", "ALFA", 2017, true},
        {"senza partita iva, stesso nome", "", "99999999999", "alfa", 2016, false},
        {"senza partita iva, altro nome", "", "99999999999", "Beta S.r.l.", 2017, true},
    };
    for (const auto& c : aCasi) {
        SCOPED_TRACE(c.cCaso);
        // Sets the VAT number in line for this case (empty when the case has none) and the name
        // ALFA, on the year in line.
        Anno(QStringLiteral("2015"), QStringLiteral("UPDATE DatiDitta SET PartitaIva = ?, RagioneSociale = 'ALFA'"),
             QVariantList{QString::fromUtf8(c.cIvaInLinea)});
        DatiProva d;
        d.nAnno = c.nAnno;
        d.cNome = QString::fromUtf8(c.cNomeFile);
        QByteArray a = Istanza(d);
        // The generator writes facts with the itcc-ci: prefix; only the VAT fact is replaced,
        // leaving the tax code as it is.
        a.replace(">01234567890</itcc-ci:DatiAnagraficiPartitaIva>", QByteArray(">") + c.cIvaFile + "</itcc-ci:DatiAnagraficiPartitaIva>");
        const auto prima = Istantanea();
        const int n = messaggi.Quanti();
        // Every case answers No to its first question.
        auto* f = Importa(Scrivi(a), {mrNO});
        const QStringList t = messaggi.Testi().mid(n);
        if (!c.lAltra) {
            EXPECT_TRUE(t.filter(cAvviso).isEmpty()) << t.join(u'\n').toStdString();
            continue;   // a new year without question, or the usual question refused
        }
        // The warning and the question come as one message, with nothing asked before it.
        ASSERT_EQ(t.size(), 1) << t.join(u'\n').toStdString();
        EXPECT_TRUE(t[0].startsWith(cAvviso)) << t[0].toStdString();
        EXPECT_TRUE(t[0].contains(QStringLiteral("Azienda in linea: \"ALFA\""))) << t[0].toStdString();
        // 2016 exists, so the question is about overwriting; 2017 is new, so it asks whether to
        // import anyway.
        EXPECT_TRUE(t[0].endsWith(c.nAnno == 2016 ? QStringLiteral("Vuoi sovrascrivere i dati?")
                                                  : QStringLiteral("Vuoi importare comunque i dati in questa azienda?")));
        // The question uses the attention icon, not the question icon of the usual overwrite.
        EXPECT_EQ(messaggi.Mostrati().last().nStile, msSINO | msAttenzione | msSecondoPulsante);
        EXPECT_TRUE(f->isVisible());
        // After No nothing changes: same data folder, same company and year in line.
        EXPECT_EQ(Istantanea(), prima);
        EXPECT_EQ(Stato(), QStringLiteral("ALFA/2015"));
    }
}
