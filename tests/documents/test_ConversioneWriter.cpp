// A processed document made from a shipped standard document for the demonstration company,
// converted to plain text by the word processor: the company's name, the year and the balance
// figures stand in place of the macros.
#include "supporto_documenti.h"

#include "core/kxSistema.h"
#include "core/kxGestioneStringhe.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace qv;
using namespace qvtest;

namespace {

class ConversioneWriter : public AmbienteDocumenti {};

TEST_F(ConversioneWriter, TheShippedMinutesBecomeADocumentWithTheCompanysFigures)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/setup installs it)";
    const QString cOrigine = QStringLiteral(QV_FIXTURES "/../../resources/DocumentiStandard/");
    QDir().mkpath(dati.cProgramma + QStringLiteral("DocumentiStandard"));
    for (const QString& f : QDir(cOrigine).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(cOrigine + f, dati.cProgramma + QStringLiteral("DocumentiStandard/") + f));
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
    QTemporaryDir uscita;
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(uscita.filePath(QStringLiteral("profilo"))).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                      QStringLiteral("--outdir"), uscita.path(), cFile});
    ASSERT_TRUE(p.waitForFinished(120000)) << "the word processor did not end";
    QFile t(uscita.filePath(QStringLiteral("VERBALE2025.txt")));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    const QString testo = QString::fromUtf8(t.readAll());

    const QString cNome = LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT RagioneSociale FROM DatiDitta"))
                              .first().value(0).toString();
    ASSERT_FALSE(cNome.isEmpty());
    EXPECT_TRUE(testo.contains(cNome)) << testo.toStdString();
    const QDate dFine = DittaInLinea().dFineEsercizio;
    EXPECT_TRUE(testo.contains(dFine.toString(QStringLiteral("dd/MM/yyyy")))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("si chiude con utili di Euro 12.345,67"))) << testo.toStdString();
    // The tables of the two years.
    for (const char* c : {"987.654,32", "876.543,21", "2.500.000,00", "2.400.000,00"})
        EXPECT_TRUE(testo.contains(QLatin1String(c))) << c;
    EXPECT_TRUE(testo.contains(QStringLiteral("società"))) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("[@")));
    EXPECT_FALSE(testo.contains(QStringLiteral("NON RISOLTA")));
}

} // namespace
