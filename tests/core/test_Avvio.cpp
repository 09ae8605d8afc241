// Start-up without windows: the data folder at the first start, the company remembered from an
// orderly end, the hand-over on the command line, the installer's files and the program's
// archives.
#include "test_DittaInLinea.h"

#include "core/kxAggiornamento.h"
#include "core/kxArchivioProgramma.h"
#include "core/kxAvvio.h"
#include "core/kxVersioni.h"
#include "core/mCataloghi.h"

#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <archive.h>
#include <archive_entry.h>

using namespace qv;
using namespace qvtest;

namespace {

// The data-folder dialog, answering from a script and recording how it was asked.
class SceltaProva : public SceltaCartellaDati {
public:
    SceltaProva() { ImpostaSceltaCartellaDati(this); }
    ~SceltaProva() override { ImpostaSceltaCartellaDati(nullptr); }
    SceltaCartella Scegli(int nModalita, const QString& cPrecedente) override
    {
        richieste.append({nModalita, cPrecedente});
        return risposte.isEmpty() ? SceltaCartella{} : risposte.takeFirst();
    }
    QList<SceltaCartella> risposte;
    QList<QPair<int, QString>> richieste;
};

class PrelievoProva : public PrelievoContabilita {
public:
    PrelievoProva() { ImpostaPrelievoContabilita(this); }
    ~PrelievoProva() override { ImpostaPrelievoContabilita(nullptr); }
    bool PrelevaDitta(const ConsegnaDitta& c) override
    {
        chiamate << QStringLiteral("Ditta ") + c.cCodice + u'/' + c.cEsercizio;
        return false;
    }
    bool PrelevaEsercizio(const ConsegnaDitta& c) override
    {
        chiamate << QStringLiteral("Esercizio ") + c.cCodice + u'/' + c.cEsercizio;
        return false;
    }
    QStringList chiamate;
};

class FinestreRegistra : public FinestreAvvio {
public:
    void MostraPrincipale() override { eventi << QStringLiteral("principale"); }
    void MostraNovita() override { eventi << QStringLiteral("novita"); }
    void MostraSplash() override { eventi << QStringLiteral("splash"); }
    void AbilitaPrincipale(bool l) override { eventi << (l ? QStringLiteral("abilita") : QStringLiteral("disabilita")); }
    void EseguiOpzione(const QString& c) override { eventi << QStringLiteral("opzione ") + c; }
    QStringList eventi;
};

class Avvio : public BaseDati {
protected:
    void SetUp() override
    {
        cProgramma = cartella.Percorso() + QStringLiteral("prog/");
        QDir().mkpath(cProgramma);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN "/Tabelle.mdb"), cProgramma + QStringLiteral("Tabelle.mdb")));
        cArchivi = cartella.Percorso() + QStringLiteral("utente/ARCHIVI.KX/Quadrelvisto/");
        AmbienteAggiornamento ambiente;
        ambiente.cEseguibile = cProgramma + QStringLiteral("quadrelvisto");
        ambiente.cRigaComando = QString();
        ripristini.SostituisciValore(AmbienteAggiornamentoCorrente(), ambiente);
        ripristini.Dopo([] { LogAggiornamento().Azzera(); });
        ripristini.SostituisciValore(BilancioModificato(), false);
        QDir().mkpath(cartella.Percorso() + QStringLiteral("tmp"));
        InstallaMigrazioni();
    }

    // One start with the command line given; every connection is closed afterwards as the
    // process's end would, without the orderly shutdown.
    EsitoAvvio Avvia(const QString& cRiga = QString(), FinestreRegistra* f = nullptr)
    {
        AmbienteAggiornamentoCorrente().cRigaComando = cRiga;
        FinestreRegistra locale;
        return qv::Avvio(f ? *f : locale);
    }
    void FineProcesso()
    {
        for (const QString& d : DatabaseAperti())
            ChiudiDatabase(d);
        DittaInLinea() = DittaInLineaRecord();
    }
    void PrimoAvvio()
    {
        scelta.risposte.append({true, cArchivi, true});
        ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    }
    QString Registro(const char* cNome) const { return LeggiRegistro(QString::fromLatin1(cNome)).toString(); }
    QString Catalogo() const
    {
        return Leggi(RisolviPercorso(cArchivi + FILE_DATI_STUDIO), "SELECT group_concat(Codice) FROM ElencoAziende");
    }
    // A company of the data folder with one year and its name.
    void CreaDitta(const QString& cCodice, const QString& cEsercizio)
    {
        ASSERT_TRUE(StrutturaDatiGenerali(cCodice, QStringLiteral("DatiGenerali"), false));
        ASSERT_TRUE(StrutturaEsercizio(cEsercizio, QStringLiteral("Esercizio"), true, false, false));
        ASSERT_TRUE(ApriDatabase(pDitta, QStringLiteral("Esercizio") + cEsercizio, QStringLiteral("dbProva")));
        EseguiSQL(QStringLiteral("dbProva"),
                  QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) VALUES (?, ?, ?)"),
                  {QStringLiteral("Ditta ") + cCodice, QDate(cEsercizio.left(4).toInt(), 1, 1),
                   QDate(cEsercizio.left(4).toInt(), 12, 31)});
        ChiudiDatabase(QStringLiteral("dbProva"));
        ASSERT_TRUE(ApriDatabase(pDitta, QStringLiteral("DatiGenerali"), QStringLiteral("dbProva")));
        EseguiSQL(QStringLiteral("dbProva"),
                  QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, PeriodoLiquidazione) "
                                 "VALUES (?, ?, ?, 0)"),
                  {cEsercizio, QDate(cEsercizio.left(4).toInt(), 1, 1), QDate(cEsercizio.left(4).toInt(), 12, 31)});
        ChiudiDatabase(QStringLiteral("dbProva"));
    }

    VariabileAmbiente impostazioni{"QUADRELVISTO_SETTINGS", cartella.File("Quadrelvisto.ini")};
    VariabileAmbiente temporanea{"XDG_RUNTIME_DIR", cartella.Percorso() + QStringLiteral("tmp")};
    VariabileAmbiente windows{"XDG_DATA_HOME", cartella.Percorso() + QStringLiteral("windows")};
    QString cProgramma;
    QString cArchivi;
    StatoGlobale stato;
    SceltaProva scelta;
    PrelievoProva prelievo;
    PrincipaleRegistra principale;
};

} // namespace

TEST_F(Avvio, PrimoAvvioCreaLaStrutturaELaDittaDiProva)
{
    FinestreRegistra f;
    scelta.risposte.append({true, cArchivi, true});
    ASSERT_EQ(Avvia(QString(), &f), EsitoAvvio::Pronto);

    ASSERT_EQ(scelta.richieste.size(), 1);
    EXPECT_EQ(scelta.richieste[0].first, int(mcPrimoAvvio));
    EXPECT_EQ(scelta.richieste[0].second, QString());
    EXPECT_EQ(Registro("ArchiviPath"), cArchivi);
    EXPECT_EQ(Percorso(pDati), cArchivi);
    EXPECT_EQ(Percorso(pSupporto), cartella.Percorso() + QStringLiteral("utente/ARCHIVI.KX/Supporto/"));
    for (const char* c : {"DatiStudio.MDB", "DIT/DEMO/DatiGenerali.mdb", "DIT/DEMO/Esercizio2023.mdb", "DOC/Catalogo.mdb"})
        EXPECT_TRUE(QFileInfo::exists(RisolviPercorso(cArchivi + QLatin1String(c)))) << c;
    EXPECT_TRUE(QFileInfo::exists(RisolviPercorso(Percorso(pSupporto) + QStringLiteral("Supporto.mdb"))));
    EXPECT_EQ(Catalogo(), QStringLiteral("DEMO"));

    // Nothing was stored before: the previous end counts as orderly and the demonstration
    // company, remembered by its builder, opens with the previous calendar year.
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("DEMO"));
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral("2023"));
    EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbDatiStudio")));
    EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbTabelle")));
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("False"));
    EXPECT_FALSE(BilancioModificato());
    EXPECT_EQ(f.eventi, (QStringList{"principale", "disabilita", "novita", "splash", "abilita"}));
}

namespace {

// The process is killed where it stands: the event pump ends it on its n-th call.
class PompaFatale : public PompaEventi {
public:
    explicit PompaFatale(int n) : m_nResto(n) { ImpostaPompa(this); }
    ~PompaFatale() override { ImpostaPompa(nullptr); }
    void LasciaPassareEventi() override
    {
        if (--m_nResto == 0)
            std::_Exit(0);
    }

private:
    int m_nResto;
};

} // namespace

// A first start killed at any point where it lets events through: the next start accepts the
// folder only to finish it, and ends with the whole structure and the demonstration company.
TEST_F(Avvio, PrimoAvvioInterrottoSiCompletaAlloAvvioSeguente)
{
    const QString cMarca = cArchivi + FILE_STRUTTURA_IN_CORSO;
    int nInterruzioni = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        QDir(cartella.Percorso() + QStringLiteral("utente")).removeRecursively();
        QFile::remove(cartella.File("Quadrelvisto.ini"));
        scelta.risposte = {{true, cArchivi, true}, {true, cArchivi, true}};
        scelta.richieste.clear();
        RisposteMessaggi r;
        // The first start runs in a child process, which the pump kills.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PompaFatale pompa(n);
            Avvia();
            std::_Exit(3);
        }
        int nStato = 0;
        ASSERT_EQ(waitpid(pid, &nStato, 0), pid);
        ASSERT_TRUE(WIFEXITED(nStato));
        const bool lInterrotto = WEXITSTATUS(nStato) == 0;
        if (!lInterrotto)
            break;
        ++nInterruzioni;
        // Once the folder is registered, it is not asked for again.
        const bool lRegistrata = !Registro("ArchiviPath").isEmpty();
        // Past this point the structure was whole: what follows is an ordinary start.
        const bool lCompleta = lRegistrata && !QFileInfo::exists(cMarca);

        ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
        EXPECT_EQ(scelta.richieste.size(), lRegistrata ? 0 : 1);
        EXPECT_EQ(r.Testi(), QStringList());
        const QString cStudio = RisolviPercorso(cArchivi + FILE_DATI_STUDIO);
        EXPECT_EQ(Leggi(cStudio, "SELECT Tipo FROM KXTipoArchivio"), QStringLiteral("DatiStudio"));
        EXPECT_EQ(Catalogo(), QStringLiteral("DEMO"));
        EXPECT_EQ(Leggi(RisolviPercorso(cArchivi + QStringLiteral("DIT/DEMO/Esercizio2023.mdb")),
                        "SELECT group_concat(RagioneSociale) FROM DatiDitta"),
                  QStringLiteral("Ditta dimostrativa"));
        EXPECT_FALSE(QFileInfo::exists(cMarca));
        FineProcesso();
        if (lCompleta)
            break;
    }
    // Killed at least once after each of the builders' steps.
    EXPECT_GE(nInterruzioni, 5);
}

// A demonstration year left with its tables but without its rows is given them on completion;
// a company already catalogued is not joined by the demonstration company.
TEST_F(Avvio, ComplementoDellaStrutturaRispettaIDatiPresenti)
{
    PrimoAvvio();
    FineProcesso();
    const QString cMarca = cArchivi + FILE_STRUTTURA_IN_CORSO;
    const QString cStudio = RisolviPercorso(cArchivi + FILE_DATI_STUDIO);
    // As a build cut short after the year's tables leaves it.
    const QString cAnno = RisolviPercorso(cArchivi + QStringLiteral("DIT/DEMO/Esercizio2023.mdb"));
    CreaFile(cAnno, "DELETE FROM DatiDitta;");
    CreaFile(cStudio, "DELETE FROM ElencoAziende;");
    QFile(cMarca).open(QIODevice::WriteOnly);
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    FineProcesso();
    EXPECT_EQ(Leggi(cAnno, "SELECT count(*) FROM DatiDitta"), QStringLiteral("1"));
    EXPECT_EQ(Catalogo(), QStringLiteral("DEMO"));
    EXPECT_FALSE(QFileInfo::exists(cMarca));

    // A real company alone in the catalogue: no demonstration company is added.
    QDir(cArchivi + QStringLiteral("DIT/DEMO")).removeRecursively();
    CreaDitta(QStringLiteral("ROSSI"), QStringLiteral("2023"));
    RicreaCatalogoAziende(false);
    ASSERT_EQ(Catalogo(), QStringLiteral("ROSSI"));
    QFile(cMarca).open(QIODevice::WriteOnly);
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    EXPECT_EQ(Catalogo(), QStringLiteral("ROSSI"));
    EXPECT_FALSE(QFileInfo::exists(cArchivi + QStringLiteral("DIT/DEMO")));
    EXPECT_FALSE(QFileInfo::exists(cMarca));
}

// A settings file that cannot be written is named once with its reason; the folder chosen is
// used for this run, and the program starts with its structure built.
TEST_F(Avvio, FileImpostazioniNonScrivibile)
{
    struct Caso {
        QString cFile;
        QString cMotivo;
    };
    const QString cCartellaIni = cartella.Percorso() + QStringLiteral("ini/");
    QDir().mkpath(cCartellaIni + QStringLiteral("cartella.ini"));
    cartella.Scrivi(QStringLiteral("ini/file"), "x");
    QList<Caso> casi = {
        {cCartellaIni + QStringLiteral("cartella.ini"), QStringLiteral("al suo posto c'è una cartella")},
        {cCartellaIni + QStringLiteral("file/sotto/q.ini"),
         QStringLiteral("la cartella ") + cCartellaIni + QStringLiteral("file/sotto non può essere creata")},
    };
    if (geteuid() != 0) {
        const QString cSolaLettura = cartella.Scrivi(QStringLiteral("ini/solalettura.ini"), "[a]\n");
        QFile::setPermissions(cSolaLettura, QFileDevice::ReadOwner);
        casi.append({cSolaLettura, QStringLiteral("il file è di sola lettura")});
    }
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cFile.toStdString());
        QDir(cartella.Percorso() + QStringLiteral("utente")).removeRecursively();
        VariabileAmbiente ini("QUADRELVISTO_SETTINGS", caso.cFile);
        EXPECT_EQ(MotivoImpostazioniNonScrivibili(), caso.cMotivo);
        EXPECT_FALSE(ScriviRegistro(QStringLiteral("Prova"), 1, QStringLiteral("x")));
        RisposteMessaggi r;
        scelta.risposte = {{true, cArchivi, true}};
        scelta.richieste.clear();
        ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
        EXPECT_EQ(scelta.richieste.size(), 1);
        ASSERT_EQ(r.Quanti(), 1) << r.Testi().join(u'|').toStdString();
        EXPECT_TRUE(r.Testi()[0].contains(caso.cFile));
        EXPECT_TRUE(r.Testi()[0].contains(caso.cMotivo));
        EXPECT_EQ(Percorso(pDati), cArchivi);
        EXPECT_EQ(Catalogo(), QStringLiteral("DEMO"));
        FineProcesso();
    }
    // A file that can be written has nothing to say.
    EXPECT_EQ(MotivoImpostazioniNonScrivibili(), QString());
}

TEST_F(Avvio, SenzaCartellaDatiScelta_IlProgrammaTermina)
{
    // No folder known, and a folder whose studio database cannot be reached: the dialog is
    // asked in its mode; cancelling it ends the program before anything is opened.
    const QString cIrraggiungibile = cartella.Percorso() + QStringLiteral("rete/");
    for (const QString& cRegistrato : {QString(), cIrraggiungibile}) {
        SCOPED_TRACE(cRegistrato.toStdString());
        scelta.richieste.clear();
        ScriviRegistro(QStringLiteral("ArchiviPath"), 1, cRegistrato);
        FinestreRegistra f;
        EXPECT_EQ(Avvia(QString(), &f), EsitoAvvio::Termina);
        ASSERT_EQ(scelta.richieste.size(), 1);
        EXPECT_EQ(scelta.richieste[0].first, cRegistrato.isEmpty() ? int(mcPrimoAvvio) : int(mcNonRaggiungibile));
        EXPECT_EQ(scelta.richieste[0].second, cRegistrato);
        EXPECT_EQ(f.eventi, QStringList{"principale"});
        EXPECT_TRUE(DatabaseAperti().isEmpty());
        EXPECT_EQ(Registro("ChiusuraRegolare"), QString());
    }
    EXPECT_FALSE(QFileInfo::exists(cIrraggiungibile));
}

TEST_F(Avvio, LaDittaRicordataSiRiapreSoloDopoUnaChiusuraRegolare)
{
    PrimoAvvio();
    ChiusuraOrdinata();
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("True"));
    EXPECT_TRUE(DatabaseAperti().isEmpty());
    FineProcesso();

    // The data folder is known now: no dialog.
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    EXPECT_EQ(scelta.richieste.size(), 1);
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("DEMO"));
    EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbEsercizio")));
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("False"));

    // This run is killed: the next one opens nothing, and the company stays remembered.
    FineProcesso();
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    EXPECT_FALSE(DittaInLinea().InLinea());
    EXPECT_FALSE(DatabaseAperto(QStringLiteral("dbEsercizio")));
    EXPECT_TRUE(DatabaseAperto(QStringLiteral("dbDatiStudio")));
    EXPECT_EQ(Registro("DittaInLineaCodice").trimmed(), QStringLiteral("DEMO"));

    // Its orderly end restores the normal behaviour.
    ChiusuraOrdinata();
    FineProcesso();
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("DEMO"));
}

// What a run cut short left on disk is taken up at every start, once the data folder is known
// and before the remembered company opens.
TEST_F(Avvio, IlLavoroInterrottoSiRiprendeAdOgniAvvio)
{
    static QStringList riprese;
    static const bool lRegistrata = [] {
        AggiungiRipresaAvvio([] {
            riprese << QString::fromLatin1(!Percorso(pDati).isEmpty() && !DittaInLinea().InLinea() ? "pronta" : "fuori tempo");
        });
        return true;
    }();
    ASSERT_TRUE(lRegistrata);
    PrimoAvvio();
    ChiusuraOrdinata();
    FineProcesso();
    riprese.clear();
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("DEMO"));
    FineProcesso();
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);
    EXPECT_EQ(riprese, QStringList({"pronta", "pronta"}));
}

TEST_F(Avvio, LetturaDellaConsegna)
{
    struct Caso {
        const char* riga;
        const char* codice;   // nullptr: no hand-over
        const char* esercizio;
    };
    const Caso casi[] = {
        {"ABC}{2015", "ABC", "2015"},
        {" abc }{2015a", "ABC", "2015A"},
        {"A_B-1}{2015", "A_B-1", "2015"},
        {"123}{2015", "123", "2015"},
        {"ABCDEFGHIJKLMNOP}{2015", "ABCDEFGHIJKLMNOP", "2015"},
        {"", nullptr, nullptr},
        {"/LOG", nullptr, nullptr},
        {"ABC{2015", nullptr, nullptr},
        {"ABC}", nullptr, nullptr},
        {"}{2015", nullptr, nullptr},
        {"..}{2015", nullptr, nullptr},
        {"../../etc}{2015", nullptr, nullptr},
        {"A B}{2015", nullptr, nullptr},
        {"ABCDEFGHIJKLMNOPQ}{2015", nullptr, nullptr},
        {"ABC}{15", nullptr, nullptr},
        {"ABC}{2015/..", nullptr, nullptr},
        {"ABC}{2015AB", nullptr, nullptr},
        {"ABC}{2015 /LOG", nullptr, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        const auto consegna = LeggiConsegna(QString::fromUtf8(c.riga));
        ASSERT_EQ(consegna.has_value(), c.codice != nullptr);
        if (consegna) {
            EXPECT_EQ(consegna->cCodice, QString::fromUtf8(c.codice));
            EXPECT_EQ(consegna->cEsercizio, QString::fromUtf8(c.esercizio));
        }
    }
}

TEST_F(Avvio, LaConsegnaApreLaDittaEIlBilancio)
{
    PrimoAvvio();
    CreaDitta(QStringLiteral("ABC"), QStringLiteral("2015"));
    ChiusuraOrdinata();
    FineProcesso();

    FinestreRegistra f;
    ASSERT_EQ(Avvia(QStringLiteral("ABC}{2015"), &f), EsitoAvvio::Pronto);
    EXPECT_TRUE(prelievo.chiamate.isEmpty());
    EXPECT_EQ(DittaInLinea().cDittaCodice, QStringLiteral("ABC"));
    EXPECT_EQ(DittaInLinea().cEsercizioCodice, QStringLiteral("2015"));
    EXPECT_TRUE(BilancioModificato());
    EXPECT_EQ(Registro("DittaInLineaEsercizio"), QStringLiteral("2015"));
    // With a command line neither the what's-new page nor the splash.
    EXPECT_EQ(f.eventi, (QStringList{"principale", "disabilita", "abilita", "opzione GestioneBilancio"}));
}

TEST_F(Avvio, ConsegnaDaPrelevare_LogERifiutata)
{
    PrimoAvvio();
    CreaDitta(QStringLiteral("ABC"), QStringLiteral("2015"));
    ChiusuraOrdinata();
    FineProcesso();

    struct Caso {
        const char* riga;
        const char* prelievo;   // what was asked of the accounting program's import
        const char* ditta;      // the company in line afterwards
        bool lBilancio;
    };
    const Caso casi[] = {
        // The import fails: the remembered company opens and no form is shown.
        {"XYZ}{2015", "Ditta XYZ/2015", "ABC/2023", false},
        {"ABC}{2016", "Esercizio ABC/2016", "ABC/2023", false},
        // No hand-over: the remembered company opens with the previous calendar year.
        {"/LOG", "", "ABC/2023", false},
        {"..}{2015", "", "ABC/2023", false},
    };
    ASSERT_TRUE(StrutturaEsercizio(QStringLiteral("2023"), QStringLiteral("Esercizio"), true, false, false));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        prelievo.chiamate.clear();
        ScriviRegistro(QStringLiteral("DittaInLineaCodice"), 1, QStringLiteral("ABC"));
        FinestreRegistra f;
        ASSERT_EQ(Avvia(QString::fromUtf8(c.riga), &f), EsitoAvvio::Pronto);
        EXPECT_EQ(prelievo.chiamate.join(u','), QString::fromUtf8(c.prelievo));
        EXPECT_EQ(DittaInLinea().InLinea() ? DittaInLinea().cDittaCodice + u'/' + DittaInLinea().cEsercizioCodice : QString(),
                  QString::fromUtf8(c.ditta));
        EXPECT_EQ(f.eventi.contains(QStringLiteral("opzione GestioneBilancio")), c.lBilancio);
        // Any command line marks the balance for saving.
        EXPECT_TRUE(BilancioModificato());
        ChiusuraOrdinata();
        FineProcesso();
    }
}

TEST_F(Avvio, UnAggiornamentoAvviatoTerminaIlProgramma)
{
    PrimoAvvio();
    ChiusuraOrdinata();
    FineProcesso();
    // An updater and a newer package in the Update folder.
    const QString cAggiornatore = cartella.Scrivi(QStringLiteral("installato/kxshell"), "#!/bin/sh\n");
    ScriviRegistro(VALORE_AGGIORNATORE, 1, cAggiornatore);
    QFile p(cArchivi + QStringLiteral("Update/Quadrelvisto.MSI"));
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("[Informazioni]\r\nVersione=99.0.0\r\n");
    p.close();
    AvviatoreAggiornatoreProva avviatore;

    FinestreRegistra f;
    EXPECT_EQ(Avvia(QString(), &f), EsitoAvvio::Termina);
    EXPECT_EQ(avviatore.Avvii().size(), 1);
    EXPECT_EQ(f.eventi, QStringList{"principale"});
    EXPECT_FALSE(DittaInLinea().InLinea());
    // The flag was not touched: the next start still counts this end as orderly.
    EXPECT_EQ(Registro("ChiusuraRegolare"), QStringLiteral("True"));
}

TEST_F(Avvio, FileDiInstallazione)
{
    const QString cDir = cartella.Percorso() + QStringLiteral("installazione/");
    auto prepara = [&] {
        QDir(cDir).removeRecursively();
        cartella.Scrivi(QStringLiteral("installazione/Tabelle.mdb"), "vecchio");
        cartella.Scrivi(QStringLiteral("installazione/_Tabelle.mdb"), "nuovo");
    };
    auto contenuto = [](const QString& f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<assente>");
    };

    prepara();
    EXPECT_TRUE(SostituisciFileInstallazione(cDir, FILE_TABELLE));
    EXPECT_EQ(contenuto(cDir + "Tabelle.mdb"), QStringLiteral("nuovo"));
    EXPECT_EQ(QDir(cDir).entryList(QDir::Files | QDir::Hidden), QStringList{"Tabelle.mdb"});
    // Nothing to replace.
    EXPECT_FALSE(SostituisciFileInstallazione(cDir, FILE_TABELLE));
    EXPECT_EQ(contenuto(cDir + "Tabelle.mdb"), QStringLiteral("nuovo"));

    // The copy cannot be made (its temporary name is taken by a folder), or cannot take the
    // target's place (a folder of that name): the target keeps its content and the
    // underscore file stays for the next start.
    prepara();
    cartella.Scrivi(QStringLiteral("installazione/~Tabelle.mdb.nuovo/occupato"), "x");
    EXPECT_FALSE(SostituisciFileInstallazione(cDir, FILE_TABELLE));
    EXPECT_EQ(contenuto(cDir + "Tabelle.mdb"), QStringLiteral("vecchio"));
    EXPECT_EQ(contenuto(cDir + "_Tabelle.mdb"), QStringLiteral("nuovo"));

    prepara();
    QFile::remove(cDir + "Tabelle.mdb");
    cartella.Scrivi(QStringLiteral("installazione/Tabelle.mdb/dentro"), "vecchio");
    EXPECT_FALSE(SostituisciFileInstallazione(cDir, FILE_TABELLE));
    EXPECT_EQ(contenuto(cDir + "Tabelle.mdb/dentro"), QStringLiteral("vecchio"));
    EXPECT_EQ(contenuto(cDir + "_Tabelle.mdb"), QStringLiteral("nuovo"));
    EXPECT_FALSE(QFileInfo::exists(cDir + "~Tabelle.mdb.nuovo"));
}

TEST_F(Avvio, ArchivioDelProgrammaRiempieLaCartellaDocumenti)
{
    // A program archive with the document resources, another entry, and an entry that would
    // lead outside the target folder.
    const QString cOvl = cProgramma + ARCHIVIO_AREA_CONTABILE;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(cOvl).constData()), ARCHIVE_OK);
    for (const char* nome : {"AreaContabile/Bilancio.rtf", "ALTRO.txt", "AREACONTABILE/../../fuori.txt"}) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, nome);
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, 5);
        archive_entry_set_mtime(e, 1400000000, 0);
        archive_write_header(a, e);
        archive_write_data(a, "testo", 5);
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);

    // A start finds the documents folder empty and fills it from the archive.
    PrimoAvvio();
    ChiusuraOrdinata();
    FineProcesso();
    const QString cDoc = cArchivi + QStringLiteral("DOC/");
    QDir(cDoc + QStringLiteral("AreaContabile")).removeRecursively();
    for (const QString& f : QDir(cDoc).entryList(QDir::Files))
        QFile::remove(cDoc + f);
    ASSERT_EQ(Avvia(), EsitoAvvio::Pronto);

    const QString cFile = cDoc + QStringLiteral("AreaContabile/Bilancio.rtf");
    EXPECT_TRUE(QFileInfo::exists(cFile));
    EXPECT_EQ(QFileInfo(cFile).lastModified().toSecsSinceEpoch(), 1400000000);
    EXPECT_FALSE(QFileInfo::exists(cDoc + QStringLiteral("ALTRO.txt")));
    EXPECT_FALSE(QFileInfo::exists(cArchivi + QStringLiteral("fuori.txt")));
    EXPECT_FALSE(QFileInfo::exists(cDoc + QStringLiteral("fuori.txt")));
}
