// Documents converted to plain text by the word processor: a processed document made from a
// shipped standard document for the demonstration company (the company's name, the year and the
// balance figures stand in place of the macros), and the notes document made from the shipped
// catalogue and base texts (every section's title and figures). Then the notes document of a
// company built as an accountant builds it, made before any table was generated and again after
// the balance changed, read back as HTML: the tables' figures inside tables, every section's
// heading outside them.
#include "supporto_documenti.h"

#include "balance/ArchivioBilancio.h"
#include "balance/StampaBilancio.h"
#include "common/RiempiTabella.h"
#include "core/kxSistema.h"
#include "core/kxFormatoNumero.h"
#include "core/kxGestioneStringhe.h"
#include "documents/NotaIntegrativaRtf.h"
#include "documents/ProspettiEditor.h"
#include "documents/ProspettiGenera.h"
#include "documents/ProspettoDipendenti.h"
#include "documents/frmNotaIntegrativaCreazione.h"
#include "notes/schedules/DefinizioniPagine.h"
#include "notes/schedules/MotoreElenchi.h"
#include "notes/schedules/SchedaMovimenti.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QUrl>

using namespace qv;
using namespace qvtest;

namespace {

class ConversioneWriter : public AmbienteDocumenti {
protected:
    // The shipped files of a folder of resources/ copied into the program folder.
    void Installa(const char* cCartella)
    {
        const QString cOrigine = QStringLiteral(QV_FIXTURES "/../../resources/") + QLatin1String(cCartella) + u'/';
        const QString cDestinazione = dati.cProgramma + QLatin1String(cCartella) + u'/';
        QDir().mkpath(cDestinazione);
        for (const QString& f : QDir(cOrigine).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(cOrigine + f, cDestinazione + f));
    }
    // An RTF file converted by the word processor (filter cFiltro, output extension cEstensione).
    static QString Converti(const QString& soffice, const QString& cFile, const QString& cFiltro, const QString& cEstensione)
    {
        QTemporaryDir uscita;
        QProcess p;
        p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(uscita.filePath(QStringLiteral("profilo"))).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), cFiltro, QStringLiteral("--outdir"),
                          uscita.path(), cFile});
        EXPECT_TRUE(p.waitForFinished(120000)) << "the word processor did not end";
        QFile t(uscita.filePath(QFileInfo(cFile).completeBaseName() + u'.' + cEstensione));
        EXPECT_TRUE(t.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(t.readAll());
    }
    // The text of an RTF file as the word processor reads it.
    static QString TestoWriter(const QString& soffice, const QString& cFile)
    {
        return Converti(soffice, cFile, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
    }
};

TEST_F(ConversioneWriter, TheShippedMinutesBecomeADocumentWithTheCompanysFigures)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/setup installs it)";
    Installa("DocumentiStandard");
    EXPECT_EQ(InstallaDocumentiStandard(), 2);
    EXPECT_EQ(InstallaDocumentiStandard(), 0);
    Ditta();
    // The balance figures the documents quote.
    for (const auto& [cCodice, cAttuale, cPrecedente] :
         {std::tuple{"E.23", "12345,67", "-500"}, std::tuple{"EC.A", "987654,32", "876543,21"}, std::tuple{"AT", "2500000", "2400000"}})
        EseguiSQL(QStringLiteral("dbEsercizio"),
                  QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
                                 "VALUES (?, ?, ?)"),
                  {QString::fromLatin1(cCodice), QVariant::fromValue(ValoreImporto(QString::fromLatin1(cAttuale))),
                   QVariant::fromValue(ValoreImporto(QString::fromLatin1(cPrecedente)))});

    CreaDocumentoElaborato(QStringLiteral("Verbale 2025"), QString(), QStringLiteral("Verbale assemblea approvazione bilancio"));
    const QString cFile = CatalogoElaborati().cCartella + QStringLiteral("VERBALE2025.rtf");
    const QString testo = TestoWriter(soffice, cFile);

    const QString cNome = LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT RagioneSociale FROM DatiDitta"))
                              .first().value(0).toString();
    ASSERT_FALSE(cNome.isEmpty());
    EXPECT_TRUE(testo.contains(cNome)) << testo.toStdString();
    const QDate dFine = DittaInLinea().dFineEsercizio;
    EXPECT_TRUE(testo.contains(dFine.toString(QStringLiteral("dd/MM/yyyy")))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("si chiude con utili di Euro 12.345,67"))) << testo.toStdString();
    // The tables of the two years, each under the name of its line.
    for (const char* c : {"987.654,32", "876.543,21", "2.500.000,00", "2.400.000,00"})
        EXPECT_TRUE(testo.contains(QLatin1String(c))) << c;
    const qsizetype nProduzione = testo.indexOf(QStringLiteral("Valore della produzione"));
    const qsizetype nAttivo = testo.indexOf(QStringLiteral("Totale dell'attivo"));
    EXPECT_TRUE(nProduzione >= 0 && nProduzione < testo.indexOf(QStringLiteral("987.654,32"))
                && testo.indexOf(QStringLiteral("987.654,32")) < nAttivo && nAttivo < testo.indexOf(QStringLiteral("2.500.000,00")))
        << testo.toStdString();
    // The layout's word agrees with the noun it follows.
    EXPECT_TRUE(testo.contains(QStringLiteral("redatto secondo lo schema esteso"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("società"))) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("[@")));
    EXPECT_FALSE(testo.contains(QStringLiteral("NON RISOLTA")));
}

TEST_F(ConversioneWriter, TheNotesDocumentHoldsEverySectionOfTheShippedCatalogueWithItsFigures)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/setup installs it)";
    Installa("TestiBaseRtf");
    Ditta();
    // Every line of the chart in both years, rows in the registers, the notes tables generated
    // from the balance and a row in each table typed in.
    const QString db = QStringLiteral("dbEsercizio");
    EseguiSQL(db, QStringLiteral("DELETE FROM BilancioUfficiale"));
    EseguiSQL(db, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
                                 " SELECT CodiceCEE, ID * 10000 + 1230000, ID * 7000 FROM PianoContiCEE"));
    for (const char* t : {"Partecipazioni", "Soci", "Leasing"}) {
        Riempi(QLatin1String(t), 2);
        ASSERT_FALSE(HasFatalFailure()) << t;
    }
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    ASSERT_TRUE(CreaProspettiTripli());
    for (const QVariantList& v : LeggiRighe(db, QStringLiteral("SELECT ID FROM Macro WHERE FlagProspetto AND NOT FlagGeneraProspetto "
                                                              "AND TipoFunzione <> 33"))) {
        RigaProspetto r;
        r.nSequenza = 1;
        r.cDescrizione = QStringLiteral("Riga scritta a mano");
        r.aColonne[0] = Importo::DaUnita(12);
        r.aColonne[1] = Importo::DaUnita(10);
        r.aColonne[2] = Importo::DaUnita(2);
        SalvaRigaProspetto(long(v.value(0).toLongLong()), r);
    }

    frmNotaIntegrativaCreazione f;
    const QList<SezioneNota> sezioni = SezioniNotaIntegrativa();
    // The shipped catalogue, with the balance sheet among its sections.
    ASSERT_EQ(sezioni.size(), f.lswProspetto()->topLevelItemCount());
    ASSERT_TRUE(std::any_of(sezioni.begin(), sezioni.end(), [](const SezioneNota& s) { return s.cCodice == u"Bilancio"; }));
    f.Seleziona(true);
    {
        // Every section has its text; only the four-row table, never typed, has no rendering.
        RisposteMessaggi r({mrOK, mrNO});
        ASSERT_TRUE(f.Conferma());
        EXPECT_EQ(r.Testi(), (QStringList{"Queste sezioni sono nel documento senza il loro prospetto, che è vuoto o non ancora "
                                          "compilato:\r\n- Utili (perdite) portati a nuovo negli ultimi tre esercizi",
                                          "Vuoi visualizzare il risultato?"}));
    }
    const QString testo = TestoWriter(soffice, FileNotaIntegrativa()).simplified();
    for (const SezioneNota& s : sezioni)
        EXPECT_TRUE(testo.contains(s.cTitolo)) << s.cTitolo.toStdString();
    // The balance sheet's figures of both years, a generated table's and a typed one's.
    for (const char* c : {"AT.B.I.1", "AT.C.IV.1", "EC.A.01"}) {
        const auto r = LeggiPrimaRiga(db, QStringLiteral("SELECT ImportoAnnoAttuale, ImportoAnnoPrecedente FROM BilancioUfficiale "
                                                         "WHERE codPianoContiCee = ?"),
                                      {QString::fromLatin1(c)});
        ASSERT_TRUE(r) << c;
        for (const char* k : {"ImportoAnnoAttuale", "ImportoAnnoPrecedente"})
            EXPECT_TRUE(testo.contains(TestoImportoBilancio(QVariant::fromValue(r->Ammontare(QLatin1String(k))))))
                << c << ' ' << k;
    }
    EXPECT_TRUE(testo.contains(QStringLiteral("Riga scritta a mano")));
    EXPECT_TRUE(testo.contains(QStringLiteral("Voce 1 è"))) << "the registers' rows";
    EXPECT_FALSE(testo.contains(QStringLiteral("[@")));
    EXPECT_FALSE(testo.contains(QStringLiteral("NON RISOLTA")));
}

// The text of a document read back as HTML: what stands outside every table and what stands in
// the tables' cells, each as plain words.
struct TestoHtml {
    QString cFuori;
    QString cTabelle;
};

TestoHtml DividiHtml(QString cHtml)
{
    static const QRegularExpression testa(QStringLiteral("<head>.*</head>"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tabella(QStringLiteral("<(/?)table\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    cHtml.remove(testa);
    QString cFuori, cDentro;
    int nLivello = 0;
    qsizetype nDa = 0;
    for (auto i = tabella.globalMatch(cHtml); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        (nLivello > 0 ? cDentro : cFuori) += cHtml.mid(nDa, m.capturedStart() - nDa) + u' ';
        nLivello = std::max(0, nLivello + (m.captured(1).isEmpty() ? 1 : -1));
        nDa = m.capturedEnd();
    }
    cFuori += cHtml.mid(nDa);
    const auto parole = [](QString c) {
        c.replace(marca, QStringLiteral(" "));
        return QTextDocumentFragment::fromHtml(c).toPlainText().simplified();
    };
    return {parole(cFuori), parole(cDentro)};
}

// A new company's year as an accountant fills it: the balance of both years, the movements of
// two tangible fixed assets, of the legal reserve and of the severance fund, receivables by
// area, the average headcount and a holding in the register.
class NotaDaZero : public ConversioneWriter {
protected:
    void SetUp() override
    {
        ConversioneWriter::SetUp();
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/setup installs it)";
        Installa("TestiBaseRtf");
        Ditta();
        ASSERT_NO_FATAL_FAILURE(Bilancio());
        ASSERT_NO_FATAL_FAILURE(Movimenti(TipoMovimenti::Immobilizzazioni, 51, "AT.B.II", "Immobilizzazioni", "AT.B.II.1",
                                          {{0, 300000}, {2, 90000}}));
        ASSERT_NO_FATAL_FAILURE(Movimenti(TipoMovimenti::Immobilizzazioni, 51, "AT.B.II", "Immobilizzazioni", "AT.B.II.2",
                                          {{4, 30000}, {8, 20000}}));
        ASSERT_NO_FATAL_FAILURE(Movimenti(TipoMovimenti::Patrimonio, 60, "", "OriginePatrimonio", "PA.A.IV", {{1, 5000}}));
        ASSERT_NO_FATAL_FAILURE(Movimenti(TipoMovimenti::Fondi, 65, "Tfr", "Fondi", "PA.C.I", {{0, 10000}, {1, 5000}}));
        const DefinizioneElenco* area = DefinizioneElencoDiForm(QStringLiteral("frmAreaCreditiCircolante"));
        ASSERT_TRUE(area);
        SalvaRigaElenco(*area, 0, {{"AreaGeografica", "Italia"}, {area->campi[1].cColonna, QVariant::fromValue(Importo::DaUnita(80000))}},
                        {});
        const DefinizioneElenco* partecipazioni = DefinizioneElencoDiForm(QStringLiteral("frmPartecipazioni"));
        ASSERT_TRUE(partecipazioni);
        SalvaRigaElenco(*partecipazioni, 0,
                        {{"Tipo", 1}, {"RagioneSociale", "Alfa Partecipazioni S.r.l."}, {"Sede", "Milano"},
                         {"CapitaleSociale", QVariant::fromValue(Importo::DaUnita(50000))}},
                        {});
        ModelloPagina p(*DefinizionePaginaDi(QStringLiteral("NumeroMedio")));
        p.Carica(QStringLiteral("NumeroMedio"), DB_TABELLE, QStringLiteral("dbEsercizio"));
        for (const auto& [n, c] : {std::pair{0, "2"}, std::pair{2, "12"}, std::pair{3, "40"}}) {
            ASSERT_TRUE(p.Legato(n)) << n;
            p.ImpostaValore(n, QVariant::fromValue(*Importo::DaTesto(QLatin1String(c))));
        }
        p.Ricalcola();
        p.Salva(QStringLiteral("dbEsercizio"), SCHEDA_NUMERO_MEDIO);
    }

    // The balance of both years (whole euros), every other line at 0, saved as the balance form
    // saves it.
    void Bilancio()
    {
        RigheBilancio righe = LeggiRigheBilancio();
        for (RigaBilancio& r : righe)
            r.nAttuale = r.nPrecedente = Importo();
        for (const auto& [cCodice, v] : voci.asKeyValueRange()) {
            const auto r = std::find_if(righe.begin(), righe.end(), [&](const RigaBilancio& x) { return x.cCodice == cCodice; });
            ASSERT_NE(r, righe.end()) << cCodice.toStdString();
            r->nAttuale = Importo::DaUnita(v.first);
            r->nPrecedente = Importo::DaUnita(v.second);
        }
        RicalcolaTotaliBilancio(righe);
        SalvaBilancio(righe);
    }

    static void Movimenti(TipoMovimenti t, int nScheda, const char* cMastro, const char* cTabella, const char* cCodice,
                          std::initializer_list<std::pair<int, qint64>> valori)
    {
        const auto id = LeggiPrimaRiga(QStringLiteral("dbEsercizio"),
                                       QStringLiteral("SELECT ID FROM %1 WHERE CodiceCee = ?").arg(QLatin1String(cTabella)),
                                       {QString::fromLatin1(cCodice)});
        ASSERT_TRUE(id) << cCodice;
        MotoreMovimenti m(t, nScheda, QString::fromLatin1(cMastro));
        m.Carica(long((*id)[QStringLiteral("ID")].toLongLong()));
        for (const auto& [n, v] : valori)
            m.ImpostaValore(n, Importo::DaUnita(v));
        m.Verifica();
        m.Salva();
    }

    // The codes of the sections the window ticks.
    static QStringList Spuntate(const frmNotaIntegrativaCreazione& f)
    {
        QStringList a;
        for (int i = 0; i < f.lswProspetto()->topLevelItemCount(); ++i)
            if (f.lswProspetto()->topLevelItem(i)->checkState(0) == Qt::Checked)
                a << f.lswProspetto()->topLevelItem(i)->text(2);
        return a;
    }
    static void Spunta(frmNotaIntegrativaCreazione& f, const QStringList& aCodici)
    {
        for (int i = 0; i < f.lswProspetto()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* t = f.lswProspetto()->topLevelItem(i);
            t->setCheckState(0, aCodici.contains(t->text(2)) ? Qt::Checked : Qt::Unchecked);
        }
    }
    static long IdTabella(const QString& cCodice)
    {
        const auto r = LeggiPrimaRiga(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ID FROM Macro WHERE CodiceMacro = ?"), {cCodice});
        return r ? long((*r)[QStringLiteral("ID")].toLongLong()) : 0;
    }
    TestoHtml Html() const
    {
        return DividiHtml(Converti(soffice, FileNotaIntegrativa(), QStringLiteral("html:HTML (StarWriter)"), QStringLiteral("html")));
    }

    QString soffice;
    // code: current and previous year.
    QMap<QString, std::pair<qint64, qint64>> voci{
        {"AT.B.II.1", {210000, 210000}}, {"AT.B.II.2", {10000, 0}},    {"AT.C.II.1.a", {80000, 60000}},
        {"AT.C.IV.1", {45678, 30000}},   {"PA.A.I", {100000, 100000}}, {"PA.A.IV", {5000, 0}},
        {"PA.A.XX", {20000, 15000}},     {"PA.C.I", {25000, 20000}},   {"PA.D.07.a", {50000, 40000}},
        {"EC.A.01", {500000, 400000}}};
};

TEST_F(NotaDaZero, TheFirstDocumentGeneratesItsTablesAndEveryHeadingStandsOutsideThem)
{
    frmNotaIntegrativaCreazione f;
    // Proposed: the sections with content, the balance sheet and the holdings among them.
    const QStringList spuntate = Spuntate(f);
    for (const char* c : {"Bilancio", "Partecipazioni", "AT.B.II", "AT.C.II", "AT.C.IV", "PA.A", "PA.C", "PA.D", "EC.A", "Dipendenti"})
        EXPECT_TRUE(spuntate.contains(QLatin1String(c))) << c;
    for (const char* c : {"AT.B.I", "EC.C.16", "EC.E", "Soci", "AliquoteAmmortamento"})
        EXPECT_FALSE(spuntate.contains(QLatin1String(c))) << c;
    // Every section, the empty ones too: their tables stand between the headings of others.
    f.Seleziona(true);
    {
        RisposteMessaggi r({mrSI, mrOK, mrNO});
        ASSERT_TRUE(f.Conferma());
        const QStringList t = r.Testi();
        ASSERT_EQ(t.size(), 3) << t.join(u'\n').toStdString();
        EXPECT_EQ(t[0], QStringLiteral("L'archivio prospetti è vuoto!\r\nVuoi generare, automaticamente, i prospetti adesso?"));
        // The sections that came out without a table are named; none of those proposed.
        EXPECT_TRUE(t[1].startsWith(QStringLiteral("Queste sezioni sono nel documento senza il loro prospetto"))) << t[1].toStdString();
        EXPECT_TRUE(t[1].contains(QStringLiteral("\r\n- Movimenti delle immobilizzazioni immateriali"))) << t[1].toStdString();
        const QStringList righe = t[1].split(QStringLiteral("\r\n"));
        for (const SezioneNota& s : SezioniNotaIntegrativa()) {
            if (spuntate.contains(s.cCodice)) {
                EXPECT_FALSE(righe.contains(QStringLiteral("- ") + s.cTitolo)) << s.cTitolo.toStdString();
            }
        }
        EXPECT_EQ(t[2], QStringLiteral("Vuoi visualizzare il risultato?"));
    }
    const TestoHtml h = Html();
    ASSERT_FALSE(h.cTabelle.isEmpty());
    for (const SezioneNota& s : SezioniNotaIntegrativa())
        EXPECT_TRUE(h.cFuori.contains(s.cTitolo.simplified())) << "heading inside a table or missing: " << s.cTitolo.toStdString();
    // Every proposed table with its rows and amounts, in table cells.
    for (const QString& c : spuntate) {
        const QList<RigaProspetto> righe = LeggiRigheProspetto(IdTabella(c));
        if (c == u"Bilancio" || c == u"Partecipazioni")
            continue;
        ASSERT_FALSE(righe.isEmpty()) << c.toStdString();
        for (const RigaProspetto& r : righe) {
            EXPECT_TRUE(h.cTabelle.contains(r.cDescrizione.simplified())) << c.toStdString() << ' ' << r.cDescrizione.toStdString();
            for (const Importo& v : r.aColonne) {
                if (!v.Zero()) {
                    EXPECT_TRUE(h.cTabelle.contains(TestoImportoRtf(v.Assoluto(), 0)))
                        << c.toStdString() << ' ' << v.Testo().toStdString();
                }
            }
        }
    }
    // The balance sheet's figures and the holding.
    for (const qint64 n : {500000, 400000, 45678})
        EXPECT_TRUE(h.cTabelle.contains(TestoImportoBilancio(QVariant::fromValue(Importo::DaUnita(n))))) << n;
    EXPECT_TRUE(h.cTabelle.contains(QStringLiteral("Alfa Partecipazioni S.r.l.")));
    EXPECT_TRUE(h.cTabelle.contains(QStringLiteral("nessun movimento")));
}

TEST_F(NotaDaZero, TheFixedAssetTableQuotesTheTypedMovements)
{
    frmNotaIntegrativaCreazione f;
    Spunta(f, {QStringLiteral("AT.B.II")});
    RisposteMessaggi r({mrSI, mrNO});
    ASSERT_TRUE(f.Conferma());
    const TestoHtml h = Html();
    // Land: cost and fund as typed; plant: the year's acquisitions and depreciation as typed
    // (the balance differences would give cost 210.000, fund 0, acquisitions 10.000).
    for (const char* c : {"300.000", "90.000", "30.000", "20.000"})
        EXPECT_TRUE(h.cTabelle.contains(QLatin1String(c))) << c << '\n' << h.cTabelle.toStdString();
}

TEST_F(NotaDaZero, TablesMadeBeforeTheBalanceChangedAreOfferedForRegeneration)
{
    ASSERT_TRUE(VerificaGeneraProspetti(true));
    ASSERT_TRUE(CreaProspettiTripli());
    EXPECT_TRUE(ProspettiDaAggiornare().isEmpty());
    // A rate typed in, which no regeneration touches.
    RigaProspetto aliquota;
    aliquota.nSequenza = 1;
    aliquota.cDescrizione = QStringLiteral("Fabbricati industriali");
    aliquota.aColonne[0] = Importo::DaUnita(3);
    SalvaRigaProspetto(IdTabella(QStringLiteral("AliquoteAmmortamento")), aliquota);
    // The cash at the bank changes: its table's variation goes from 15.678 to 68.765.
    voci[QStringLiteral("AT.C.IV.1")].first = 98765;
    ASSERT_NO_FATAL_FAILURE(Bilancio());
    const QString cCassa = QStringLiteral("Variazioni delle disponibilità liquide");
    const auto stored = [this](const char* c) {
        return LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE CodiceMacro = ?"),
                          {QString::fromLatin1(c)}).value(0).value(0).toString();
    };

    frmNotaIntegrativaCreazione f;
    Spunta(f, {QStringLiteral("AT.C.IV"), QStringLiteral("AliquoteAmmortamento")});
    {
        // Declined: the document quotes the tables as they were.
        RisposteMessaggi r({mrNO, mrNO});
        ASSERT_TRUE(f.Conferma());
        ASSERT_EQ(r.Quanti(), 2);
        EXPECT_TRUE(r.Testi()[0].contains(QStringLiteral("\r\n- ") + cCassa + QStringLiteral("\r\n"))) << r.Testi()[0].toStdString();
        EXPECT_FALSE(r.Testi()[0].contains(QStringLiteral("Aliquote")));
        EXPECT_EQ(r.Mostrati()[0].nStile, msSINO | msDomanda);
        EXPECT_TRUE(stored("AT.C.IV").contains(QStringLiteral("15.678")));
    }
    {
        // Accepted (the overwrite question first): the new figures.
        RisposteMessaggi r({mrSI, mrSI, mrNO});
        ASSERT_TRUE(f.Conferma());
        EXPECT_EQ(r.Quanti(), 3);
    }
    EXPECT_TRUE(ProspettiDaAggiornare().isEmpty());
    const TestoHtml h = Html();
    EXPECT_TRUE(h.cTabelle.contains(QStringLiteral("68.765"))) << h.cTabelle.toStdString();
    EXPECT_FALSE(h.cTabelle.contains(QStringLiteral("15.678")));
    EXPECT_TRUE(h.cTabelle.contains(QStringLiteral("Fabbricati industriali")));
    EXPECT_TRUE(h.cFuori.contains(cCassa));
}

} // namespace
