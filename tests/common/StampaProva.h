#pragma once
// Shared by the tests of prints and shipped tables: the documents a print describes, recorded
// while the object lives (prints go to a PDF file), a PDF read back as text, and the element
// names of the shipped taxonomy.

#include "stampa/AmbienteStampa.h"
#include "stampa/MotoreStampa.h"

#include <QFile>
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
