// The system's opener as the program runs it: a stand-in xdg-open on PATH answers with the exit
// codes of the real one, so nothing is ever opened; a failure is said once, with its reason.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "core/kxMessaggio.h"
#include "platform/ApriDocumento.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::RisposteMessaggi;

namespace {

// PATH set to one folder for the life of the object.
class SoloPercorso {
public:
    explicit SoloPercorso(const QString& cCartella) : m_vecchio(qgetenv("PATH")) { qputenv("PATH", cCartella.toUtf8()); }
    ~SoloPercorso() { qputenv("PATH", m_vecchio); }

private:
    QByteArray m_vecchio;
};

} // namespace

TEST(ApriDocumento, LApritoreDiSistemaDiceSeENonRiesce)
{
    CartellaProva c;
    struct Caso {
        const char* cScript;   // nullptr: no xdg-open on PATH
        bool lAperto;
        QString cMessaggio;
    };
    const QString cIndirizzo = QStringLiteral("https://www.quorvel.example/");
    const QList<Caso> casi = {
        {"exit 0", true, QString()},
        {"exit 3", false, "Impossibile aprire '" + cIndirizzo + "': nessun programma installato sa aprirlo."},
        {"exit 4", false, "Impossibile aprire '" + cIndirizzo + "': il programma associato non si è avviato."},
        {nullptr, false,
         "Impossibile aprire '" + cIndirizzo + "': il programma xdg-open (pacchetto xdg-utils) non è installato."},
    };
    int n = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cScript ? caso.cScript : "assente");
        const QString cCartella = c.Percorso() + QString::number(++n) + u'/';
        QDir().mkpath(cCartella);
        if (caso.cScript) {
            const QString cScript = c.Scrivi(QString::number(n) + QStringLiteral("/xdg-open"),
                                             QByteArray("#!/bin/sh\n") + caso.cScript + '\n');
            QFile::setPermissions(cScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        SoloPercorso percorso(cCartella);
        RisposteMessaggi r;
        EXPECT_EQ(ApriDocumentoAvvisando(cIndirizzo, QStringLiteral("Prova")), caso.lAperto);
        EXPECT_EQ(r.Testi(), caso.cMessaggio.isEmpty() ? QStringList() : QStringList{caso.cMessaggio});
        if (!caso.cMessaggio.isEmpty()) {
            EXPECT_EQ(r.Mostrati()[0].cTitolo, "Prova");
        }
    }
}

// An opener that finds no program only after the wait has the document counted as opened; its
// failure must still reach the user when it ends, not vanish.
TEST(ApriDocumento, UnApritoreLentoCheFallisceLoDiceQuandoFinisce)
{
    CartellaProva c;
    const QString cScript = c.Scrivi(QStringLiteral("xdg-open"), QByteArray("#!/bin/sh\n/bin/sleep 4\nexit 3\n"));
    QFile::setPermissions(cScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SoloPercorso percorso(c.Percorso());
    RisposteMessaggi r;
    const QString cFile = c.Percorso() + QStringLiteral("Elaborato.rtf");
    EXPECT_TRUE(ApriDocumentoAvvisando(cFile, QStringLiteral("Prova")));
    EXPECT_TRUE(r.Testi().isEmpty());
    QDeadlineTimer limite(10000);
    while (r.Testi().isEmpty() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(r.Testi(), QStringList{"Impossibile aprire '" + cFile + "': nessun programma installato sa aprirlo."});
}
