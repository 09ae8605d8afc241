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
    // The check of a generation reads what the assembly kept, not the text: the two agree on
    // every element, line and attribute of the whole instance (tuples and texts included).
    const IstanzaXbrl x = AssemblaIstanzaXbrl(p);
    EXPECT_EQ(x.TestoUtf8(), byte);
    StrutturaComeIlTesto(x);

    // Written again over itself, the file holds the same bytes and nothing is left beside it.
    ASSERT_TRUE(ScriviFileIstanza(cFile, QString::fromUtf8(byte)));
    EXPECT_EQ(Leggi(cFile), byte);
    EXPECT_EQ(QDir(Documenti()).entryList({"*.xbrl*"}, QDir::Files), QStringList{"ROSSI-2015.xbrl"});
}

TEST_F(VelocitaIstanza, UnTestoSuUnTitoloFermaLaGenerazionePrimaDelFile)
{
    // A text stored on a schedule's row title (an abstract element) would reach the instance and
    // make the import refuse it: the check names the element and nothing is written.
    EseguiSQL(QStringLiteral("dbEsercizio"),
              QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Stringa) VALUES (?, 0, 'Testo 487')"),
              {QStringLiteral("ValoreInizioEsercizioCostiImpiantoAmpliamento")});
    const QString cFile = Documenti() + "ROSSI-2015.xbrl";
    const EsitoGenerazioneXbrl e = GeneraFileXbrl(cFile, ParametriDittaInLinea());
    EXPECT_EQ(e.nStato, EsitoGenerazioneXbrl::ControlloFallito);
    ASSERT_EQ(e.aRilievi.size(), 1) << e.aRilievi.join(u'\n').toStdString();
    EXPECT_TRUE(e.aRilievi[0].contains("ValoreInizioEsercizioCostiImpiantoAmpliamento: fatto su un elemento astratto"))
        << e.aRilievi[0].toStdString();
    EXPECT_FALSE(QFile::exists(cFile));
}

} // namespace
