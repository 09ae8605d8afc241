// The official balance print: the document the print engine is given (header, footer, title
// block, body rows), the way the job ends, and a real PDF read back with pdftotext.
#include "supporto_stampa.h"

#include "common/StampaProva.h"

#include "balance/StampaBilancio.h"
#include "balance/StampaBilancioQt.h"
#include "stampa/MotoreStampa.h"

#include <QProcess>
#include <QRegularExpression>

using namespace qv;
using namespace qvtest;

namespace {

// Keeps the document of every concluded job, answers the dialogs, and stops at a given row.
class AmbienteRegistra : public AmbienteStampa {
public:
    AmbienteRegistra() { ImpostaAmbienteStampa(this); }
    ~AmbienteRegistra() override { ImpostaAmbienteStampa(nullptr); }

    QString ChiediFilePdf(const QString&, QWidget*) override { return QString(); }
    void MostraAnteprima(QPrinter&, const std::function<void(QPrinter*)>&, QWidget*) override { ++nAnteprime; }
    void IniziaAvanzamento(const QString&, int n, QWidget*) override { nTotale = n; }
    bool Avanza(int nRiga) override { return nRiga == nInterrompiA; }
    void StampaConclusa(const MotoreStampa& m) override
    {
        documenti << m.Documento();
        aTitoli << m.Titolo();
    }

    int nInterrompiA = -1;
    int nAnteprime = 0;
    int nTotale = 0;
    QList<DocumentoStampa> documenti;
    QStringList aTitoli;
};

// A line as "alignment@x:text" for each text that is not empty, " | " between them; a run of
// underscores reads "<linea>".
QString Riga(const RigaStampa& r)
{
    QStringList parti;
    for (const ElementoStampa& e : r.aElementi)
        if (!e.cTesto.isEmpty())
            parti << QStringLiteral("%1@%2:%3").arg(e.nAllineamento).arg(e.nX)
                         .arg(e.lRiempi ? QStringLiteral("<linea>") : e.cTesto);
    return parti.join(QStringLiteral(" | "));
}

QStringList Righe(const QList<RigaStampa>& righe)
{
    QStringList l;
    for (const RigaStampa& r : righe)
        l << Riga(r);
    return l;
}

// The text element that reads exactly cTesto.
const ElementoStampa* Elemento(const QList<RigaStampa>& righe, const QString& cTesto)
{
    for (const RigaStampa& r : righe)
        for (const ElementoStampa& e : r.aElementi)
            if (e.cTesto == cTesto)
                return &e;
    return nullptr;
}

class StampaBilancioProva : public AnnoBilancio {
protected:
    // Prints to the preview and returns the document the engine was given.
    DocumentoStampa Stampa(bool lAbbreviato = false, bool lContiZero = false)
    {
        OpzioniStampaBilancio o;
        o.lAbbreviato = lAbbreviato;
        o.lContiZero = lContiZero;
        o.uscita.nTipo = TipoUscitaStampa::Anteprima;
        lEsito = StampaBilancio(o);
        EXPECT_EQ(ambiente.documenti.size(), 1);
        EXPECT_TRUE(RecordsetAperti().isEmpty()) << RecordsetAperti().join(u' ').toStdString();
        return ambiente.documenti.value(0);
    }

    AmbienteRegistra ambiente;
    bool lEsito = false;
};

const QString cA = QStringLiteral("A)  Crediti verso soci per versamenti ancora dovuti");
const QString cTotaleA = QStringLiteral("TOTALE Crediti verso soci per versamenti ancora dovuti");
const QString cD = QStringLiteral("D)  Ratei e risconti");

} // namespace

TEST_F(StampaBilancioProva, IntestazionePiePaginaETitolo)
{
    BilancioDiProva();
    DatiDitta();
    Sede(2, "Via Altra 1", "00100", "Roma", "RM");
    Sede(1, "Via Roma 12", "20100", "Milano", "MI");
    const DocumentoStampa d = Stampa();
    EXPECT_TRUE(lEsito);
    EXPECT_EQ(ambiente.aTitoli, QStringList{"Bilancio ufficiale"});

    EXPECT_EQ(Righe(d.aIntestazione),
              (QStringList{"6@0:01234567890 - ROSSI COSTRUZIONI S.R.L. - R.E.A. 1234567", "0@0: ", "0@0: ", "0@0: "}));
    const ElementoStampa& ditta = d.aIntestazione[0].aElementi[0];
    EXPECT_EQ(ditta.carattere, (CarattereStampa{"ARIAL", 8, true}));
    EXPECT_EQ(Righe(d.aPiePagina), QStringList{"6@0:Pag. [.PAGINA.] | 0@0: "});
    // From the second page on, the title and the years of the columns under the header.
    EXPECT_EQ(Righe(d.aIntestazioneSeguito),
              (QStringList{"1@14:Bilancio esteso al 31/12/2015 | 2@160:31/12/2015 | 2@190:31/12/2014 | 1@14:<linea>", "0@0: "}));
    EXPECT_EQ(d.aPiePagina[0].aElementi[0].carattere, (CarattereStampa{"ARIAL", 8, false}));

    // The title block opens the body: the registered office, not the first seat.
    EXPECT_EQ(Righe(d.aCorpo.mid(0, 10)),
              (QStringList{"6@0:ROSSI COSTRUZIONI S.R.L.", "0@0: ", "6@0:Sede in Via Roma 12 - 20100 Milano (MI)",
                           "6@0:P.Iva 01234567890 - C.F. 01234567890",
                           "6@0:Capitale sociale E. 100.000,00 - versato E. 25.000,00",
                           "6@0:Registro imprese di Milano: 01234567890", "6@0:R.E.A. MI n. 1234567", "0@0: ",
                           "6@0:Bilancio esteso al 31/12/2015", "0@0: "}));
    EXPECT_EQ(d.aCorpo[0].aElementi[0].carattere, (CarattereStampa{"ARIAL", 14, false}));
    EXPECT_EQ(d.aCorpo[2].aElementi[0].carattere.Size, 12);
    EXPECT_EQ(d.aCorpo[8].aElementi[0].carattere.Size, 14);
    // A4 portrait, margins of 10 mm at top and bottom and 5 at the sides.
    EXPECT_EQ(d.pagina.nLarghezza, 210);
    EXPECT_EQ(d.pagina.nAltezza, 297);
    EXPECT_EQ(d.pagina.nMargineSinistro, 5);
    EXPECT_EQ(d.pagina.nMargineSuperiore, 10);
}

TEST_F(StampaBilancioProva, TitoloSenzaDatiCameraliESedi)
{
    // Seat line by the seats on file: the registered office wins; otherwise the first seat;
    // each part of the town left out when empty.
    struct Caso {
        const char* cNome;
        std::function<void()> sedi;
        const char* cRiga;
    } casi[] = {
        {"nessuna sede", [] {}, ""},
        {"solo un'altra sede", [] { Sede(2, "Via Po 3", "10100", "Torino", "TO"); }, "Sede in Via Po 3 - 10100 Torino (TO)"},
        {"senza CAP", [] { Sede(1, "Via Po 3", QVariant(), "Torino", "TO"); }, "Sede in Via Po 3 - Torino (TO)"},
        {"senza provincia", [] { Sede(1, "Via Po 3", "10100", "Torino", ""); }, "Sede in Via Po 3 - 10100 Torino"},
        {"solo CAP", [] { Sede(1, "Via Po 3", "10100", QVariant(), QVariant()); }, "Sede in Via Po 3 - 10100"},
        {"senza città", [] { Sede(1, "Via Po 3", "", "", ""); }, "Sede in Via Po 3"},
    };
    DatiDitta(false);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cNome);
        Esegui("DELETE FROM DatiDittaSedi");
        c.sedi();
        ambiente.documenti.clear();
        const DocumentoStampa d = Stampa(true);
        // Without register data the header has no number and the capital lines are left out.
        EXPECT_EQ(Riga(d.aIntestazione.value(0)), "6@0:01234567890 - ROSSI COSTRUZIONI S.R.L.");
        EXPECT_EQ(Righe(d.aCorpo.mid(0, 7)),
                  (QStringList{"6@0:ROSSI COSTRUZIONI S.R.L.", "0@0: ", c.cRiga[0] ? "6@0:" + QString::fromUtf8(c.cRiga) : "",
                               "6@0:P.Iva 01234567890 - C.F. 01234567890", "0@0: ",
                               "6@0:Bilancio abbreviato al 31/12/2015", "0@0: "}));
    }
}

TEST_F(StampaBilancioProva, DatiCameraliMancanti)
{
    // What is not stored is left out of the title block, never printed as an empty field.
    const struct {
        const char* cNome;
        QVariant vRegistro, vRea, vNumero;
        const char *cRegistro, *cRea, *cTestata;
    } casi[] = {
        {"tutto", "Milano", "MI", QVariant::fromValue(Importo::DaUnita(1234567)), "Registro imprese di Milano: 01234567890",
         "R.E.A. MI n. 1234567", "R.E.A. 1234567"},
        {"senza città del registro", QVariant(), "MI", QVariant::fromValue(Importo::DaUnita(98)),
         "Registro imprese: 01234567890", "R.E.A. MI n. 98", "R.E.A. 98"},
        {"senza numero R.E.A.", " ", "MI", QVariant(), "Registro imprese: 01234567890", "R.E.A. MI", "S.R.L."},
        {"senza ufficio R.E.A.", "Milano", "", QVariant::fromValue(Importo::DaUnita(55)), "Registro imprese di Milano: 01234567890",
         "R.E.A. n. 55", "R.E.A. 55"},
        {"nessun dato", QVariant(), QVariant(), QVariant::fromValue(Importo()), "Registro imprese: 01234567890", "", "S.R.L."},
    };
    DatiDitta();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cNome);
        Esegui("UPDATE DatiDittaCee SET RegistroImprese = ?, Rea = ?, ReaNumero = ?", {c.vRegistro, c.vRea, c.vNumero});
        ambiente.documenti.clear();
        const DocumentoStampa d = Stampa();
        EXPECT_TRUE(Riga(d.aIntestazione.value(0)).endsWith(QString::fromUtf8(c.cTestata))) << Riga(d.aIntestazione.value(0)).toStdString();
        const QStringList r = Righe(d.aCorpo.mid(0, 8));
        EXPECT_EQ(r.value(5), "6@0:" + QString::fromUtf8(c.cRegistro));
        EXPECT_EQ(r.value(6), *c.cRea ? "6@0:" + QString::fromUtf8(c.cRea) : QStringLiteral("0@0: "));
    }
}

TEST_F(StampaBilancioProva, CodiciFiscaliMancantiSenzaEtichetteVuote)
{
    // A tax number not stored is left out with its label, in the header and in the title block.
    const struct {
        const char *cPartitaIva, *cCodiceFiscale, *cTestata, *cCodici, *cRegistro;
    } casi[] = {
        {"", "", "6@0:ROSSI COSTRUZIONI S.R.L. - R.E.A. 1234567", "", "6@0:Registro imprese di Milano"},
        {"01234567890", "", "6@0:ROSSI COSTRUZIONI S.R.L. - R.E.A. 1234567", "6@0:P.Iva 01234567890", "6@0:Registro imprese di Milano"},
        {" ", "RSSMRA80A01H501U", "6@0:RSSMRA80A01H501U - ROSSI COSTRUZIONI S.R.L. - R.E.A. 1234567", "6@0:C.F. RSSMRA80A01H501U",
         "6@0:Registro imprese di Milano: RSSMRA80A01H501U"},
    };
    DatiDitta();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cTestata);
        Esegui("UPDATE DatiDitta SET PartitaIva = ?, CodiceFiscale = ?", {QString::fromUtf8(c.cPartitaIva), QString::fromUtf8(c.cCodiceFiscale)});
        ambiente.documenti.clear();
        const DocumentoStampa d = Stampa();
        EXPECT_EQ(Riga(d.aIntestazione.value(0)), QString::fromUtf8(c.cTestata));
        const QStringList r = Righe(d.aCorpo.mid(0, 8));
        EXPECT_EQ(r.value(3), QString::fromUtf8(c.cCodici));
        EXPECT_EQ(r.value(5), QString::fromUtf8(c.cRegistro));
    }
}

TEST_F(StampaBilancioProva, RigheSenzaImportiAZero)
{
    BilancioDiProva();
    DatiDitta();
    const DocumentoStampa d = Stampa();
    const QStringList r = Righe(d.aCorpo);

    // A level-0 heading: the column dates and the underline on its line, then an empty line.
    EXPECT_EQ(Da(r, "Stato patrimoniale - Attivo", 2),
              (QStringList{"1@14:Stato patrimoniale - Attivo | 2@160:31/12/2015 | 2@190:31/12/2014 | 1@14:<linea>",
                           "0@0: "}));
    // The underline fills the band from the description to the end of the last amount column,
    // in the heading's font, and no further.
    for (const PaginaImpaginata& p : Impagina(d))
        for (const TestoPosizionato& t : p.aTesti)
            if (t.cTesto.startsWith(QStringLiteral("___"))) {
                EXPECT_LE(t.nX + t.nLarghezza, 190 + 1e-6);
                EXPECT_GT(t.nX + t.nLarghezza + LarghezzaTestoStampa(QStringLiteral("_"), t.carattere), 190);
            }
    // A group with a line: heading without amounts, the line indented one level further, the
    // rule, the total, an empty line before the next heading. Negatives in brackets.
    const QStringList a = Da(r, cA, 6);
    ASSERT_EQ(a.size(), 6) << a.join(u'\n').toStdString();
    EXPECT_TRUE(a[0].startsWith("1@18:" + cA)) << a[0].toStdString();
    EXPECT_FALSE(a[0].contains(" | 2@")) << a[0].toStdString();
    EXPECT_EQ(a[1], QString::fromUtf8("1@22:parte già richiamata | 2@160:1.500 | 2@190:(1.500)"));
    EXPECT_EQ(a[2], "2@160:--------------- | 2@190:---------------");
    EXPECT_TRUE(a[3].startsWith("1@18:" + cTotaleA)) << a[3].toStdString();
    EXPECT_TRUE(a[3].endsWith(" | 2@160:1.500 | 2@190:(1.500)")) << a[3].toStdString();
    EXPECT_EQ(a[4], "0@0: ");
    EXPECT_TRUE(a[5].startsWith("1@18:B)  Immobilizzazioni")) << a[5].toStdString();
    // The optional line without amounts is left out.
    EXPECT_FALSE(r.join(u'\n').contains("parte da richiamare"));
    // Thousands separators; a zero prints as 0.
    EXPECT_EQ(Da(r, "1)  costi di impianto", 1).value(0), "1@26:1)  costi di impianto e di ampliamento | 2@160:1.234.567 | 2@190:0");

    // A group none of whose lines is printed: its heading carries the total, no rule, no TOTALE.
    const QStringList dd = Da(r, cD, 3);
    EXPECT_TRUE(dd[0].startsWith("1@18:" + cD) && dd[0].endsWith(" | 2@160:0 | 2@190:0")) << dd[0].toStdString();
    EXPECT_EQ(dd[1], "2@160:--------------- | 2@190:---------------");
    EXPECT_TRUE(dd[2].startsWith("1@14:TOTALE Stato patrimoniale - Attivo")) << dd[2].toStdString();
    EXPECT_FALSE(r.join(u'\n').contains("TOTALE Ratei e risconti, con separata indicazione del disaggio"));

    // The profit and loss: its heading with the column dates and no figure, the groups with
    // their amounts, the total of the costs equal to B, the difference after it.
    EXPECT_EQ(Da(r, "Conto economico", 2),
              (QStringList{"1@14:Conto economico | 2@160:31/12/2015 | 2@190:31/12/2014 | 1@14:<linea>", "0@0: "}));
    EXPECT_EQ(Da(r, "A)  Valore della produzione", 1).value(0), "1@18:A)  Valore della produzione | 2@160:10.000 | 2@190:8.000");
    EXPECT_EQ(Da(r, "TOTALE COSTI DELLA PRODUZIONE", 4),
              (QStringList{"1@22:TOTALE COSTI DELLA PRODUZIONE | 2@160:7.000 | 2@190:9.000",
                           "2@160:--------------- | 2@190:---------------",
                           "1@18:DIFFER. TRA VALORE E COSTI DI PRODUZIONE | 2@160:3.000 | 2@190:(1.000)",
                           "1@18:C)  Proventi e oneri finanziari | 2@160:0 | 2@190:0"}));

    // Headings and totals in bold, detail lines not; size by level.
    const QList<RigaStampa>& corpo = ambiente.documenti[0].aCorpo;
    ASSERT_TRUE(Elemento(corpo, "1)  costi di impianto e di ampliamento"));
    EXPECT_EQ(Elemento(corpo, QString::fromUtf8("A)  Crediti verso soci per versamenti ancora dovuti, con separata "
                                                 "indicazione della parte già richiamata"))
                  ->carattere, (CarattereStampa{"ARIAL", 12, true}));
    EXPECT_EQ(Elemento(corpo, QString::fromUtf8("parte già richiamata"))->carattere, (CarattereStampa{"ARIAL", 11, false}));
    EXPECT_EQ(Elemento(corpo, "Stato patrimoniale - Attivo")->carattere, (CarattereStampa{"ARIAL", 13, true}));
    EXPECT_EQ(Elemento(corpo, "1)  costi di impianto e di ampliamento")->carattere, (CarattereStampa{"ARIAL", 10, false}));
}

TEST_F(StampaBilancioProva, RigheConImportiAZeroEAbbreviato)
{
    BilancioDiProva();
    DatiDitta();
    // With the zero lines the optional line prints its zeros and the group gets its total.
    QStringList r = Righe(Stampa(false, true).aCorpo);
    EXPECT_EQ(Da(r, "parte da richiamare", 1).value(0), "1@22:parte da richiamare | 2@160:0 | 2@190:0");
    const QStringList dd = Da(r, cD, 5);
    EXPECT_EQ(dd.value(1), "1@22:disaggio su prestiti | 2@160:0 | 2@190:0");
    EXPECT_EQ(dd.value(3), "2@160:--------------- | 2@190:---------------");
    EXPECT_TRUE(dd.value(4).startsWith("1@18:TOTALE Ratei e risconti")) << dd.value(4).toStdString();

    // The abridged layout: B.I has no lines there, so its heading carries its total.
    ambiente.documenti.clear();
    r = Righe(Stampa(true).aCorpo);
    EXPECT_EQ(Da(r, "I)  Immobilizzazioni immateriali", 1).value(0),
              "1@22:I)  Immobilizzazioni immateriali | 2@160:1.234.567 | 2@190:0");
    EXPECT_FALSE(r.join(u'\n').contains("costi di impianto"));
    EXPECT_FALSE(r.join(u'\n').contains("TOTALE Immobilizzazioni immateriali"));
}

TEST_F(StampaBilancioProva, InterruzioneEStampaNonAvviata)
{
    BilancioDiProva();
    DatiDitta();
    // Stopped at the fifth row: the job ends with what was printed so far.
    ambiente.nInterrompiA = 5;
    const DocumentoStampa d = Stampa();
    EXPECT_FALSE(lEsito);
    EXPECT_EQ(ambiente.nAnteprime, 1);
    EXPECT_GT(ambiente.nTotale, 20);
    const QString cCorpo = Righe(d.aCorpo).join(u'\n');
    EXPECT_TRUE(cCorpo.contains(QString::fromUtf8("parte già richiamata")));
    EXPECT_FALSE(cCorpo.contains("Immobilizzazioni immateriali"));

    // No PDF file name: nothing printed, no message, nothing left open.
    ambiente.documenti.clear();
    OpzioniStampaBilancio o;
    o.uscita.nTipo = TipoUscitaStampa::FilePdf;
    EXPECT_FALSE(StampaBilancio(o));
    EXPECT_TRUE(ambiente.documenti.isEmpty());
    EXPECT_TRUE(RecordsetAperti().isEmpty());
    EXPECT_EQ(messaggi.Quanti(), 0);
}

TEST_F(StampaBilancioProva, ErroreDiLetturaSegnalato)
{
    // A year without the balance table: a message, no job, nothing left open.
    Esegui("DROP TABLE BilancioUfficiale");
    OpzioniStampaBilancio o;
    o.uscita.nTipo = TipoUscitaStampa::Anteprima;
    EXPECT_FALSE(StampaBilancio(o));
    EXPECT_TRUE(ambiente.documenti.isEmpty());
    EXPECT_TRUE(RecordsetAperti().isEmpty());
    ASSERT_EQ(messaggi.Quanti(), 1);
    EXPECT_EQ(messaggi.Mostrati()[0].nStile, msErrore);
    EXPECT_EQ(messaggi.Mostrati()[0].cTitolo, "Stampa bilancio");
}

TEST_F(StampaBilancioProva, FilePdf)
{
    BilancioDiProva();
    DatiDitta();
    Sede(1, "Via Roma 12", "20100", "Milano", "MI");
    OpzioniStampaBilancio o;
    o.lContiZero = true;
    o.uscita = {TipoUscitaStampa::FilePdf, cartella.File("bilancio.pdf")};
    ASSERT_TRUE(StampaBilancio(o));

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), o.uscita.cFilePdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    const QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pagine.size(), 3);
    EXPECT_TRUE(pagine[0].contains("ROSSI COSTRUZIONI S.R.L."));
    EXPECT_TRUE(pagine[0].contains("Bilancio esteso al 31/12/2015"));
    EXPECT_TRUE(pagine[0].contains("1.234.567"));
    EXPECT_TRUE(pagine[0].contains("(1.500)"));
    // Every page has the company in its header and its number in the footer.
    for (qsizetype i = 0; i < pagine.size(); ++i) {
        EXPECT_TRUE(pagine[i].contains("01234567890 - ROSSI COSTRUZIONI S.R.L. - R.E.A. 1234567")) << i;
        EXPECT_TRUE(pagine[i].contains(QStringLiteral("Pag. %1").arg(i + 1))) << i;
    }
    EXPECT_TRUE(pagine.join(u'\n').contains("DIFFER. TRA VALORE E COSTI DI PRODUZIONE"));
    // The heading of the profit and loss carries no figure (the stale 17.000 stored on it shows
    // nowhere); the total of the costs is B.
    EXPECT_FALSE(pagine.join(u'\n').contains("17.000"));
    const QStringList linee = pagine.join(u'\n').split(u'\n');
    const auto linea = [&](const char* cInizio) {
        for (const QString& l : linee)
            if (l.trimmed().startsWith(QLatin1String(cInizio)))
                return l.simplified();
        return QStringLiteral("<manca> ") + QLatin1String(cInizio);
    };
    EXPECT_EQ(linea("TOTALE COSTI DELLA PRODUZIONE"), "TOTALE COSTI DELLA PRODUZIONE 7.000 9.000");
}
