// The instance of a company with the whole chart and every notes table filled (the company of
// bench/bench_Xbrl.cpp): generated, checked and written safely. How long it takes is measured
// there, not here.
#include "supporto_velocita.h"

#include "xbrl/GeneraIstanza.h"
#include "xbrl/GenerazioneXbrl.h"

using namespace qv;
using namespace qvtest;

namespace {

using VelocitaIstanza = DittaRossi;

TEST_F(VelocitaIstanza, LIstanzaGrandeSiGeneraESiScriveIntera)
{
    RiempiDittaVelocita();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(Colonna("SELECT count(*) FROM NIUfficiale").value(0).toInt(), 1000);

    // The whole generation of that company passes the check and reaches the file.
    const ParametriIstanza p = ParametriDittaInLinea();
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    const EsitoGenerazioneXbrl e = GeneraFileXbrl(cFile, p);
    ASSERT_TRUE(e.Riuscito()) << e.cErrore.toStdString() << e.aRilievi.join(u'\n').toStdString();
    const QByteArray byte = Leggi(cFile);
    ASSERT_GT(byte.size(), 100000);

    // Written again over itself, the file holds the same bytes and nothing is left beside it.
    ASSERT_TRUE(ScriviFileIstanza(cFile, QString::fromUtf8(byte)));
    EXPECT_EQ(Leggi(cFile), byte);
    EXPECT_EQ(QDir(Documenti()).entryList({"*.xbrl*"}, QDir::Files), QStringList{"ROSSI-2015.xbrl"});
}

} // namespace
