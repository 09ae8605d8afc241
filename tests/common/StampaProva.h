#pragma once
// Shared by the tests of prints and shipped tables: the documents a print describes, recorded
// while the object lives (prints go to a PDF file), a PDF read back as text, and the element
// names of the shipped taxonomy.

#include "stampa/AmbienteStampa.h"
#include "stampa/MotoreStampa.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace qvtest {

class StampeRegistrate : public qv::AmbienteStampa {
public:
    explicit StampeRegistrate(const QString& cPdf)
    {
        qv::ImpostaAmbienteStampa(this);
        qv::ImpostaUscitaStampaPredefinita({qv::TipoUscitaStampa::FilePdf, cPdf});
    }
    ~StampeRegistrate() override
    {
        qv::ImpostaUscitaStampaPredefinita(qv::UscitaStampa{});
        qv::ImpostaAmbienteStampa(nullptr);
    }
    void StampaConclusa(const qv::MotoreStampa& m) override { documenti << m.Documento(); }
    QList<qv::DocumentoStampa> documenti;
};

// The text of a PDF file as pdftotext lays it out.
inline QString TestoPdf(const QString& cFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cFile, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// With QV_CARTELLA_STAMPE set, keeps a document made by a test in that folder to be looked at.
inline void ConservaStampa(const QString& cNome, const QByteArray& contenuto)
{
    const QString c = qEnvironmentVariable("QV_CARTELLA_STAMPE");
    if (c.isEmpty())
        return;
    QFile f(c + u'/' + cNome);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenuto);
}

// The pages of a described document laid out on A4 as a PDF is (1200 dpi).
inline QList<qv::PaginaImpaginata> Impagina(qv::DocumentoStampa d)
{
    QImage dispositivo(1, 1, QImage::Format_Mono);
    dispositivo.setDotsPerMeterX(int(1200 / 0.0254));
    dispositivo.setDotsPerMeterY(int(1200 / 0.0254));
    d.pagina.nLarghezza = 210;
    d.pagina.nAltezza = 297;
    return qv::ImpaginaDocumento(d, dispositivo);
}

// What is wrong with the look of laid-out pages, one text per fault: two texts drawn over each
// other (their boxes share a stretch of a line), a text out of the sheet's margins.
inline QStringList DifettiPagine(const QList<qv::PaginaImpaginata>& pagine, const qv::PaginaStampa& pag)
{
    QStringList difetti;
    constexpr double nTolleranza = 0.05;
    for (qsizetype p = 0; p < pagine.size(); ++p) {
        const auto& testi = pagine[p].aTesti;
        for (qsizetype i = 0; i < testi.size(); ++i) {
            const qv::TestoPosizionato& a = testi[i];
            if (a.cTesto.trimmed().isEmpty())
                continue;
            if (a.nX < pag.nMargineSinistro - nTolleranza
                || a.nX + a.nLarghezza > pag.nLarghezza - pag.nMargineDestro + nTolleranza)
                difetti << QStringLiteral("pagina %1: fuori dai margini: %2 (%3-%4 mm)")
                               .arg(p + 1).arg(a.cTesto).arg(a.nX).arg(a.nX + a.nLarghezza);
            for (qsizetype j = i + 1; j < testi.size(); ++j) {
                const qv::TestoPosizionato& b = testi[j];
                if (b.cTesto.trimmed().isEmpty() || std::abs(a.nY - b.nY) > 0.5)
                    continue;
                // A run of underscores lies under the texts of its line.
                if (a.cTesto.startsWith(u'_') || b.cTesto.startsWith(u'_'))
                    continue;
                if (a.nX < b.nX + b.nLarghezza - nTolleranza && b.nX < a.nX + a.nLarghezza - nTolleranza)
                    difetti << QStringLiteral("pagina %1: sovrapposti: \"%2\" e \"%3\"").arg(p + 1).arg(a.cTesto, b.cTesto);
            }
        }
    }
    return difetti;
}

// Every element name of the shipped taxonomy.
inline QSet<QString> ElementiTassonomia()
{
    QFile f(QStringLiteral(QV_FIXTURES "/../../resources/taxonomy/2018-11-04/itcc-ci-2018-11-04.xsd"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QSet<QString> s;
    const QRegularExpression re(QStringLiteral(" name=\"([^\"]+)\""));
    for (auto it = re.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
        s.insert(it.next().captured(1));
    return s;
}

} // namespace qvtest
