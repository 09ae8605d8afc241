// Documents converted to plain text by the word processor: a processed document made from a
// shipped standard document for the demonstration company (the company's name, the year and the
// balance figures stand in place of the macros), and the notes document made from the shipped
// catalogue and base texts (every section's title and figures).
#include "supporto_documenti.h"

#include "balance/StampaBilancio.h"
#include "common/RiempiTabella.h"
#include "core/kxSistema.h"
#include "core/kxGestioneStringhe.h"
#include "documents/NotaIntegrativaRtf.h"
#include "documents/ProspettiEditor.h"
#include "documents/ProspettiGenera.h"
#include "documents/frmNotaIntegrativaCreazione.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    // The text of an RTF file as the word processor reads it.
    static QString TestoWriter(const QString& soffice, const QString& cFile)
    {
        QTemporaryDir uscita;
        QProcess p;
        p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(uscita.filePath(QStringLiteral("profilo"))).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                          QStringLiteral("--outdir"), uscita.path(), cFile});
        EXPECT_TRUE(p.waitForFinished(120000)) << "the word processor did not end";
        QFile t(uscita.filePath(QFileInfo(cFile).completeBaseName() + QStringLiteral(".txt")));
        EXPECT_TRUE(t.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(t.readAll());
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
        // Every section has its text: nothing to report before the last question.
        RisposteMessaggi r({mrNO});
        ASSERT_TRUE(f.Conferma());
        EXPECT_EQ(r.Testi(), QStringList{"Vuoi visualizzare il risultato?"});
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

} // namespace
