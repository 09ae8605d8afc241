// The earlier balance program's XML export loaded into the year in line (ALFA 2015): the
// reading rules on small files, and the form from the file choice to the written rows.
#include "supporto_importazioni.h"

#include "imports/DatiEsterniXml.h"
#include "imports/frmCaricaBilancioXbrlEsterno.h"
#include "imports/frmCaricaDatiEsterni.h"

#include <QLineEdit>

using namespace qv;
using namespace qvtest;

namespace {

// An export as the earlier program writes it: the marker in a comment, the company's tax code,
// the previous year before the current one, a code in another case, a code with neither word,
// and one the chart lacks.
const char* const ESPORTAZIONE = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Xml-Dantelo-Mervantilog 3.1 -->
<Bilancio>
  <Ditta><CodiceFiscaleDitta> RSSMRA80A01H501U </CodiceFiscaleDitta></Ditta>
  <AT.B.II.1 anno="Precedente">-0.5</AT.B.II.1>
  <AT.B.II.1 anno="Attuale">1234.5</AT.B.II.1>
  <at.b.ii.2 anno="Attuale">77</at.b.ii.2>
  <at.b.ii.2 anno="Precedente">88</at.b.ii.2>
  <AT.C.IV.1 nota="x">5</AT.C.IV.1>
  <AT.C.IV.1 anno="ATTUALE"> 1 2.49 euro</AT.C.IV.1>
  <ZZ.NON.ESISTE anno="Attuale">999</ZZ.NON.ESISTE>
</Bilancio>
)";

// "code|current|previous" for the codes the tests look at.
QStringList Voci(const EsportazioneLetta& e, const QStringList& codici)
{
    QStringList r;
    for (const QString& c : codici)
        r << c + u'|' + QString::number(e.ImportoVoce(c, true).value_or(-999999)) + u'|' +
                 QString::number(e.ImportoVoce(c, false).value_or(-999999));
    return r;
}

} // namespace

TEST(UnitaIniziali, NumeroInTestaArrotondatoAMetaLontanoDaZero)
{
    struct Caso {
        const char* testo;
        qint64 atteso;
    };
    const Caso casi[] = {{"1234.5", 1235}, {"-0.5", -1}, {"1234.49", 1234}, {"-1234.51", -1235}, {" 12 3.7xyz", 124},
                         {"+8", 8},        {"abc", 0},   {"", 0},          {".5", 1},            {"7.", 7},
                         {"1e3", 1},       {"1,5", 1},   {"--1", 0}};
    for (const Caso& c : casi)
        EXPECT_EQ(UnitaIniziali(QString::fromLatin1(c.testo)), c.atteso) << c.testo;
    // Out of the range of an amount.
    EXPECT_FALSE(UnitaIniziali(QStringLiteral("99999999999999999999")).has_value());
}

TEST(EsportazioneLetta, AnniParoleEMaiuscole)
{
    QString cErrore;
    const EsportazioneLetta e = EsportazioneLetta::DaTesto(ESPORTAZIONE, &cErrore);
    ASSERT_TRUE(e.Valida()) << cErrore.toStdString();
    EXPECT_EQ(e.CodiceFiscale(), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(Voci(e, {"AT.B.II.1", "AT.B.II.2", "AT.C.IV.1", "PA.A"}),
              (QStringList{// Either order; halves away from zero.
                           "AT.B.II.1|1235|-1",
                           // The first element is found in any case; the second is not looked
                           // at after a first one whose name differs in case.
                           "AT.B.II.2|77|0",
                           // A first element with neither word leaves the second to decide.
                           "AT.C.IV.1|12|0",
                           // No element: 0 for both years.
                           "PA.A|0|0"}));
}

TEST(EsportazioneLetta, TestiRifiutati)
{
    struct Caso {
        const char* nome;
        QByteArray testo;
        const char* motivo;   // in the message after its first line; "" none
    };
    const QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"Attuale\">]>"
                           "<!-- Xml-Dantelo-Mervantilog --><a><AT.B.II.1 anno=\"&x;\">1</AT.B.II.1></a>";
    const QByteArray grande = QByteArray("<!-- XML-DANTELO-MERVANTILOG --><a>") +
                              QByteArray(DIMENSIONE_MASSIMA_DATI_ESTERNI, ' ') + "</a>";
    const Caso casi[] = {
        {"senza marcatore", "<a><AT.B.II.1 anno=\"Attuale\">1</AT.B.II.1></a>", ""},
        {"marcatore diverso", "<!-- Xml-Dantelo-Mervantilo --><a/>", ""},
        {"DTD", dtd, "DTD"},
        {"troppo grande", grande, "troppo grande"},
        {"malformato", "<!-- xml-dantelo-mervantilog --><a><b></a>", "riga"},
        // A line element inside as many others as the flat export never has.
        {"annidato", "<!-- Xml-Dantelo-Mervantilog -->" + QByteArray("<a>").repeated(5000) + "<AT.B.II.1 anno=\"Attuale\">1</AT.B.II.1>" +
                         QByteArray("</a>").repeated(5000),
         "annidati"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString cErrore;
        const EsportazioneLetta e = EsportazioneLetta::DaTesto(c.testo, &cErrore);
        EXPECT_FALSE(e.Valida());
        EXPECT_TRUE(cErrore.startsWith(FILE_NON_VALIDO)) << cErrore.toStdString();
        EXPECT_TRUE(cErrore.contains(QString::fromUtf8(c.motivo))) << cErrore.toStdString();
        EXPECT_EQ(e.ImportoVoce(QStringLiteral("AT.B.II.1"), true), 0);
    }
}

namespace {

class CaricaDatiEsterni : public AmbienteImportazioni {
protected:
    void SetUp() override
    {
        AmbienteImportazioni::SetUp();
        ImpostaSceltaFileXbrl([this](QWidget*, const QString&, const QString&) { return cScelto; });
        EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale) "
                                               "VALUES ('VECCHIO', 10000)"));
        EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO CatalogoDocumenti (NomeFile) VALUES ('Bilancio.rtf')"));
        EseguiSQL(DB_ESERCIZIO, QStringLiteral("INSERT INTO NIEccezioni (CodTagTo, NumeroScheda) VALUES ('X', 63)"));
    }
    void TearDown() override
    {
        ImpostaSceltaFileXbrl({});
        AmbienteImportazioni::TearDown();
    }

    QString Scrivi(const QByteArray& a, const QString& cNome = QStringLiteral("bilancio.xml"))
    {
        const QString f = cartella.File(cNome);
        QFile file(f);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(a);
        return f;
    }

    // What the load may change: the balance rows and the tables around them.
    static QStringList Stato()
    {
        QStringList r = Bilancio(DB_ESERCIZIO);
        r << Righe(DB_ESERCIZIO, QStringLiteral("SELECT 'N', count(*) FROM NIEccezioni UNION ALL "
                                                "SELECT 'C', count(*) FROM CatalogoDocumenti"));
        return r;
    }

    // Browses to cScelta, then types cDigitato (when given) and presses OK with the answers.
    void Carica(const QString& cScelta, const QString& cDigitato, QList<int> risposte)
    {
        auto* f = Apri<frmCaricaDatiEsterni>();
        cScelto = cScelta;
        f->cmdSfoglia_Click();
        if (!cDigitato.isEmpty())
            f->txtFileName()->setText(cDigitato);
        for (int r : risposte)
            messaggi.Aggiungi(r);
        f->kxExplorerBar1()->Conferma();
        lPulito = f->txtFileName()->text().isEmpty();
    }

    QString cScelto;
    bool lPulito = false;
};

} // namespace

TEST_F(CaricaDatiEsterni, ScriveIDueAnniDiOgniVoceDelPianoESvuotaLAnno)
{
    Carica(Scrivi(ESPORTAZIONE), QString(), {mrSI});
    ASSERT_EQ(messaggi.Testi().size(), 2) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msSINO + msDomanda + msSecondoPulsante);
    EXPECT_EQ(messaggi.Testi()[1], QStringLiteral("Importazione eseguita con successo!"));
    EXPECT_TRUE(lPulito);
    // Every chart line, once; the old row and the unknown code are not there; the totals are
    // the balance's own.
    EXPECT_EQ(Righe(DB_ESERCIZIO, QStringLiteral("SELECT count(*), count(DISTINCT codPianoContiCee) FROM BilancioUfficiale")),
              QStringList{Righe(DB_ESERCIZIO, QStringLiteral("SELECT count(*) || '|' || count(*) FROM PianoContiCEE"))});
    const QStringList bilancio = Bilancio(DB_ESERCIZIO);
    EXPECT_EQ(bilancio, (QStringList{"AT|1324|-1", "AT.B|1312|-1", "AT.B.II|1312|-1", "AT.B.II.1|1235|-1", "AT.B.II.2|77|0",
                                     "AT.B.II.97|1312|-1", "AT.C|12|0", "AT.C.IV|12|0", "AT.C.IV.1|12|0"}));
    // The notes tables are emptied, the documents catalogue kept.
    EXPECT_EQ(Stato().mid(bilancio.size()), (QStringList{"N|0", "C|1"}));
}

TEST_F(CaricaDatiEsterni, RifiutiENoNonCambianoNulla)
{
    EseguiSQL(DB_ESERCIZIO, QStringLiteral("UPDATE DatiDitta SET CodiceFiscale = 'RSSMRA80A01H501U'"));
    const QString buono = Scrivi(ESPORTAZIONE);
    QByteArray altro(ESPORTAZIONE);
    altro.replace("RSSMRA80A01H501U", "VRDLGU70B02F205X");
    const QString cAltro = Scrivi(altro, QStringLiteral("altro.xml"));
    const QString cDtd = Scrivi("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"y\">]><!-- Xml-Dantelo-Mervantilog -->"
                                "<a><CodiceFiscaleDitta>RSSMRA80A01H501U</CodiceFiscaleDitta></a>",
                                QStringLiteral("dtd.xml"));
    const QString cSenza = Scrivi("<a><CodiceFiscaleDitta>RSSMRA80A01H501U</CodiceFiscaleDitta></a>",
                                  QStringLiteral("senza.xml"));
    struct Caso {
        const char* nome;
        QString cScelta, cDigitato;
        QList<int> risposte;
        const char* ultimo;   // the start of the last message
        const char* spiega = "";   // what else it says
    };
    const Caso casi[] = {
        {"risposta no", buono, QString(), {mrNO}, "AVVERTENZA:"},
        {"codice fiscale diverso", cAltro, QString(), {}, "Codice Fiscale non corrispondente!"},
        // The check reads the file typed after browsing, not the one browsed to.
        {"file digitato dopo la scelta", buono, cAltro, {}, "Codice Fiscale non corrispondente!"},
        {"DTD", cDtd, QString(), {}, "Il file selezionato non è valido!"},
        {"senza marcatore", cSenza, QString(), {}, "Il file selezionato non è valido!",
         "era atteso un file Xml esportato da Mervantilog, che contiene il contrassegno \"Xml-Dantelo-Mervantilog\""},
        {"file mancante", QString(), cartella.File(QStringLiteral("nessuno.xml")), {}, "Il file selezionato non è valido!"},
        {"nome vuoto", QString(), QString(), {}, "Campo Nome file obbligatorio!"},
    };
    const QStringList prima = Stato();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const int nPrima = messaggi.Quanti();
        Carica(c.cScelta, c.cDigitato, c.risposte);
        ASSERT_GT(messaggi.Quanti(), nPrima);
        EXPECT_TRUE(messaggi.Testi().last().startsWith(QString::fromUtf8(c.ultimo))) << messaggi.Testi().last().toStdString();
        EXPECT_TRUE(messaggi.Testi().last().contains(QString::fromUtf8(c.spiega))) << messaggi.Testi().last().toStdString();
        EXPECT_FALSE(messaggi.Testi().mid(nPrima).contains(QStringLiteral("Importazione eseguita con successo!")));
        EXPECT_EQ(Stato(), prima);
    }
}

TEST_F(CaricaDatiEsterni, UnGuastoDuranteLaScritturaLasciaLAnnoComEra)
{
    const QStringList prima = Stato();
    GuastoA(QStringLiteral("CaricaDatiEsterni.Bilancio"));
    Carica(Scrivi(ESPORTAZIONE), QString(), {mrSI});
    ASSERT_FALSE(messaggi.Testi().isEmpty());
    EXPECT_TRUE(messaggi.Testi().last().startsWith(QStringLiteral("Importazione NON eseguita"))) << messaggi.Testi().last().toStdString();
    EXPECT_EQ(Stato(), prima);
}

// A total of the export that its lines do not make is told before the success; the balance
// keeps the total of its lines.
TEST_F(CaricaDatiEsterni, UnTotaleCheNonTornaVieneDetto)
{
    QByteArray a(ESPORTAZIONE);
    a.replace("</Bilancio>", "<AT.B.II anno=\"Attuale\">2000</AT.B.II></Bilancio>");
    Carica(Scrivi(a), QString(), {mrSI, mrOK, mrOK});
    ASSERT_EQ(messaggi.Testi().size(), 3) << messaggi.Testi().join(u'\n').toStdString();
    EXPECT_EQ(messaggi.Testi()[1], QStringLiteral("ATTENZIONE: i seguenti importi non sono stati riportati nel bilancio come "
                                                  "letti; verificarli e inserirli a mano dove occorre:\r\n"
                                                  "AT.B.II, anno attuale: 2.000 (il bilancio calcola 1.312 dalle voci di dettaglio)"));
    EXPECT_EQ(messaggi.Mostrati()[1].nStile, msAttenzione);
    EXPECT_EQ(messaggi.Testi()[2], QStringLiteral("Importazione eseguita con successo!"));
    EXPECT_TRUE(Bilancio(DB_ESERCIZIO).contains(QStringLiteral("AT.B.II|1312|-1")));
}
