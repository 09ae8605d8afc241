/*
 * Exercises the update check and the manual update. VerificaAggiornamento records the installation
 * in the registry, keeps the default update settings, starts the update service, refreshes a
 * working copy of the updater in the temporary folder, extracts the information block from the
 * package's tail, and starts that copy only when the package's version is strictly newer than the
 * running one. The fixture clears the registry values, builds temporary folders and environment
 * variables, and swaps in test doubles that record each launch and each service call. SetUp must
 * run before every case, which is why the table test calls it again for each row.
 */
#include "common/supporto.h"
#include "core/kxAggiornamento.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxSistema.h"
#include "core/kxVersioni.h"
#include "platform/FileIni.h"
#include "platform/RegistroSistema.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace qv;

namespace {

const QString CHIAVE = QStringLiteral("Software\\Quorvel\\Quadrelvisto");
const QString ESEGUIBILE = QStringLiteral("/opt/Quadrelvisto/bin/quadrelvisto");
// SetUp deletes each of these before a test, so values written by an earlier test cannot satisfy a
// later expectation.
const QStringList VALORI{"ProgrammaPath", "ProgrammaExe",      "ProgrammaNome",         "ProgrammaDescrizione",
                         "ProgrammaVersione", "ArchiviPath", "ProgrammaAggiornamento"};

QString Leggi(const QString& cNome) { return LeggiRegistro(cNome, 1, HKEY_CURRENT_USER_QV, CHIAVE).toString(); }

QByteArray LeggiFile(const QString& cFile)
{
    QFile f(cFile);
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to
    // "".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The running version with its revision moved by nPasso.
QString VersioneVicina(int nPasso)
{
    // Needs at least three dotted parts; for a running version such as 2.4.17, nPasso +1 gives
    // 2.4.18 and -1 gives 2.4.16. Only the third part moves; any parts after it are dropped.
    const QStringList p = VersioneProgramma().split(u'.');
    return p[0] + u'.' + p[1] + u'.' + QString::number(p[2].toInt() + nPasso);
}

// A data folder with its Update folder, a temporary folder, a "Windows" folder and an
// installed updater, all temporary; the updater and the update component record their calls.
class VerificaAggiornamentoTest : public ::testing::Test {
protected:
    // Also points pDati and pUpdate at the data folder, installs and registers an updater, and
    // resets the environment and the log, so every test starts from the same state.
    void SetUp() override
    {
        for (const QString& v : VALORI) {
            RegistroSistema r;
            r.cChiave = CHIAVE;
            r.cNome = v;
            r.Elimina();
        }
        QDir().mkpath(dati.File("Update"));
        Percorso(pDati, dati.Percorso());
        // The trailing slash matters: the service call is expected to carry exactly this path.
        Percorso(pUpdate, dati.File("Update/"));
        // This content tells a copy of the installed updater apart from one taken from the Update
        // folder.
        aggiornatore = installato.Scrivi("kxshell", "aggiornatore installato");
        ScriviRegistro(VALORE_AGGIORNATORE, 1, aggiornatore, HKEY_CURRENT_USER_QV, CHIAVE);
        // The executable ESEGUIBILE is why ProgrammaPath is expected as /opt/Quadrelvisto/bin/;
        // tests then change fields of the current environment in place.
        ripristini.SostituisciValore(AmbienteAggiornamentoCorrente(), AmbienteAggiornamento{QString(), false, ESEGUIBILE});
        LogAggiornamento().Azzera();
        // Cleared again at the end so entries of one test never appear in the next one's log.
        ripristini.Dopo([] { LogAggiornamento().Azzera(); });
    }

    // The package of the Update folder: cCorpo, then the information block.
    void Pacchetto(const QByteArray& cCorpo, const QString& cVersione)
    {
        // For example, Pacchetto("corpo", "2.4.18") writes
        // "corpo[Informazioni]\r\nVersione=2.4.18\r\n", with the block at the very end where the
        // check looks for it.
        dati.Scrivi("Update/Quadrelvisto.MSI", cCorpo + "[Informazioni]\r\nVersione=" + cVersione.toLatin1() + "\r\n");
    }
    bool Verifica(bool lOpzione = false)
    {
        QString archivi;
        // The folder argument is discarded; tests that need it call VerificaAggiornamento
        // themselves.
        return VerificaAggiornamento("Quadrelvisto", archivi, "XP", lOpzione);
    }
    // A file of the program's temporary folder.
    QString Temp(const QString& cNome) const { return temp.File(QStringLiteral("quadrelvisto/") + cNome); }
    // The name is always lower case, even when the Update folder holds "KXShell".
    QString Copia() const { return Temp("kxshell"); }
    QString Ini(const char* cChiave) const
    {
        return LeggiIni(dati.File("Update/UPDATE.INI"), "Configurazione", cChiave);
    }

    // Declared first, so it is destroyed after every other member.
    qvtest::Ripristini ripristini;
    qvtest::CartellaProva dati, temp, windows, installato;
    // The temporary folder is expected inside temp, and the log file inside windows, through these
    // two variables.
    qvtest::VariabileAmbiente tmpdir{"XDG_RUNTIME_DIR", temp.Percorso()};
    qvtest::VariabileAmbiente xdg{"XDG_DATA_HOME", windows.Percorso()};
    QString aggiornatore;
    // A test that declares its own AvviatoreAggiornatoreProva gets the launches in this one's
    // place, as the table test and the failing-start tests rely on.
    AvviatoreAggiornatoreProva avviatore;
    ServizioAggiornamentoProva servizio;
};

} // namespace

TEST_F(VerificaAggiornamentoTest, PacchettoAssenteVecchioUgualeONuovo)
{
    struct Caso {
        const char* nome;
        bool lPacchetto;
        int nPasso;
        bool lAvviato;
    };
    // The equal case returns false: only a strictly newer revision starts the updater.
    const Caso casi[] = {
        {"nessun pacchetto", false, 0, false},
        {"pacchetto vecchio", true, -1, false},
        {"pacchetto uguale", true, 0, false},
        {"pacchetto nuovo", true, +1, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // The folders outlive SetUp, so the previous row's package is removed here.
        QFile::remove(dati.File("Update/Quadrelvisto.MSI"));
        AvviatoreAggiornatoreProva avvii;
        if (c.lPacchetto)
            Pacchetto(QByteArray(5000, 'x'), VersioneVicina(c.nPasso));

        QString archivi;
        // An empty folder argument comes back filled with the data folder.
        EXPECT_EQ(VerificaAggiornamento("Quadrelvisto", archivi, "XP", false), c.lAvviato);
        EXPECT_EQ(archivi, dati.Percorso());

        if (c.lAvviato) {
            ASSERT_EQ(avvii.Avvii().size(), 1);
            // The program started is the working copy in the temporary folder, not the installed
            // updater.
            EXPECT_EQ(avvii.Avvii()[0].cProgramma, Copia());
            EXPECT_EQ(avvii.Avvii()[0].aArgomenti, QStringList{"/UPDATE:Quadrelvisto;"});
        } else {
            EXPECT_TRUE(avvii.Avvii().isEmpty());
        }
        // The working copy of the updater is always fresh, and executable.
        EXPECT_EQ(LeggiFile(Copia()), "aggiornatore installato");
        EXPECT_TRUE(QFileInfo(Copia()).permissions() & QFileDevice::ExeOwner);
        // The information block goes to the temporary folder only when there is a package.
        EXPECT_EQ(QFileInfo::exists(Temp("UPDATE.INF")), c.lPacchetto);
        // Removed so the next row's existence check sees only its own file.
        QFile::remove(Temp("UPDATE.INF"));

        // The installation is recorded whatever the outcome.
        EXPECT_EQ(Leggi("ProgrammaPath"), "/opt/Quadrelvisto/bin/");
        EXPECT_EQ(Leggi("ProgrammaExe"), ESEGUIBILE);
        EXPECT_EQ(Leggi("ProgrammaNome"), "Quadrelvisto");
        EXPECT_EQ(Leggi("ProgrammaDescrizione"), DESCRIZIONE_PRODOTTO);
        EXPECT_EQ(Leggi("ProgrammaVersione"), VersioneConfrontabile(QString()));
        // The comparable form of the running version is 12 characters long.
        EXPECT_EQ(Leggi("ProgrammaVersione").size(), 12);
        EXPECT_EQ(Leggi("ArchiviPath"), dati.Percorso());
        // No log without "/LOG".
        EXPECT_TRUE(LogAggiornamento().Testo().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(windows.File("Quadrelvisto.LOG")));
    }
}

TEST_F(VerificaAggiornamentoTest, ScriveLeImpostazioniEAvviaIlServizio)
{
    // Holds two keys the check forces and one it must leave alone.
    dati.Scrivi("Update/UPDATE.INI", "[Configurazione]\nFrequenzaVerifica=7\nServer=2\nAltro=resta\n");
    QString archivi = "/altrove/ARCHIVI.KX/Quadrelvisto/";
    // No package, so the result is false even though the settings and the service still run.
    EXPECT_FALSE(VerificaAggiornamento("Quadrelvisto", archivi, "XP", true));
    // A non-empty folder argument is kept as given and recorded as ArchiviPath.
    EXPECT_EQ(archivi, "/altrove/ARCHIVI.KX/Quadrelvisto/");
    EXPECT_EQ(Leggi("ArchiviPath"), archivi);

    // The file's 7 and 2 are overwritten with the forced values, while Altro keeps its line.
    EXPECT_EQ(Ini("FrequenzaVerifica"), "1");
    EXPECT_EQ(Ini("RichiediConferma"), "False");
    EXPECT_EQ(Ini("Server"), "0");
    EXPECT_EQ(Ini("TipoAggiornamento"), "0");
    EXPECT_EQ(Ini("Altro"), "resta");

    ASSERT_EQ(servizio.Chiamate().size(), 1);
    const auto& c = servizio.Chiamate()[0];
    EXPECT_EQ(c.cOperazione, "Avvio");
    EXPECT_EQ(c.cNomeProgramma, "Quadrelvisto");
    // The product key is the program name followed by the suffix passed to the check.
    EXPECT_EQ(c.cChiaveProdotto, "QuadrelvistoXP");
    EXPECT_EQ(c.cCartellaAggiornamento, dati.File("Update/"));
    EXPECT_EQ(c.cCartellaDati, dati.Percorso());
    EXPECT_EQ(c.cVersione, VersioneConfrontabile(QString()));
    EXPECT_TRUE(c.lOpzione);
    EXPECT_TRUE(c.lArgomento);
}

// A data folder without its Update folder: the folder is made and keeps the defaults, so later
// starts find them in place; a data folder that does not exist gets nothing.
TEST_F(VerificaAggiornamentoTest, CartellaUpdateMancanteCreataConIValori)
{
    // Without the Update folder, ConfigurazioneAggiornamento has to create it before writing the
    // file.
    ASSERT_TRUE(QDir(dati.File("Update")).removeRecursively());
    ConfigurazioneAggiornamento();
    for (const char* chiave : {"FrequenzaVerifica", "RichiediConferma", "Server", "TipoAggiornamento"})
        EXPECT_FALSE(Ini(chiave).isEmpty()) << chiave;
    EXPECT_EQ(Ini("RichiediConferma"), "False");
    // Written once: a second start with the values in place leaves the file untouched.
    const QByteArray contenuto = LeggiFile(dati.File("Update/UPDATE.INI"));
    // Set back a minute so that a rewrite shows as a newer time, even if it happens within the
    // same second.
    const QDateTime prima = QFileInfo(dati.File("Update/UPDATE.INI")).lastModified().addSecs(-60);
    {
        QFile f(dati.File("Update/UPDATE.INI"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(prima, QFileDevice::FileModificationTime));
    }
    ConfigurazioneAggiornamento();
    EXPECT_EQ(QFileInfo(dati.File("Update/UPDATE.INI")).lastModified(), prima);
    EXPECT_EQ(LeggiFile(dati.File("Update/UPDATE.INI")), contenuto);

    const QString assente = dati.File("assente/");
    // Both paths now lie under a folder that does not exist; the call must not create it.
    Percorso(pDati, assente);
    Percorso(pUpdate, assente + "Update/");
    ConfigurazioneAggiornamento();
    EXPECT_FALSE(QFileInfo::exists(assente));
}

TEST_F(VerificaAggiornamentoTest, InProgettazioneNienteImpostazioniMaIlPacchettoContaAncora)
{
    // Design mode skips the settings file and the service, but a newer package still launches.
    AmbienteAggiornamentoCorrente().lProgettazione = true;
    Pacchetto("corpo", VersioneVicina(+1));
    EXPECT_TRUE(Verifica());
    EXPECT_FALSE(QFileInfo::exists(dati.File("Update/UPDATE.INI")));
    EXPECT_TRUE(servizio.Chiamate().isEmpty());
    EXPECT_EQ(avviatore.Avvii().size(), 1);
}

TEST_F(VerificaAggiornamentoTest, CopiaDellaCartellaUpdatePreferita)
{
    // Found despite the different case, and copied in preference to the registered updater.
    dati.Scrivi("Update/KXShell", "aggiornatore nuovo");
    // An empty body leaves the package as just the information block.
    Pacchetto("", VersioneVicina(+1));
    EXPECT_TRUE(Verifica());
    EXPECT_EQ(LeggiFile(Copia()), "aggiornatore nuovo");
}

TEST_F(VerificaAggiornamentoTest, SenzaAggiornatoreIlPacchettoNonSiGuarda)
{
    Pacchetto("", VersioneVicina(+1));
    // An empty setting and a path to no file both stop the check before the package is read, hence
    // no UPDATE.INF.
    for (const QString& configurato : {QString(), installato.File("mancante")}) {
        SCOPED_TRACE(configurato.toStdString());
        ScriviRegistro(VALORE_AGGIORNATORE, 1, configurato, HKEY_CURRENT_USER_QV, CHIAVE);
        EXPECT_FALSE(Verifica());
        EXPECT_TRUE(avviatore.Avvii().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Temp("UPDATE.INF")));
    }
}

TEST_F(VerificaAggiornamentoTest, CopiaDiLavoroNonRinnovabileNonParte)
{
    // Something that cannot be deleted nor replaced holds the working copy's name: it must
    // not run in place of the updater.
    temp.Scrivi("quadrelvisto/kxshell/dentro", "estraneo");
    Pacchetto("", VersioneVicina(+1));
    EXPECT_FALSE(Verifica());
    EXPECT_TRUE(avviatore.Avvii().isEmpty());
}

TEST_F(VerificaAggiornamentoTest, AvvioNonRiuscitoNonEUnSuccesso)
{
    // The launch is tried once; its failure makes the check return false.
    AvviatoreAggiornatoreProva fallisce(false);
    Pacchetto("", VersioneVicina(+1));
    EXPECT_FALSE(Verifica());
    EXPECT_EQ(fallisce.Avvii().size(), 1);
}

TEST_F(VerificaAggiornamentoTest, BloccoInformazioniNellaCodaDelPacchetto)
{
    const QByteArray blocco = "[Informazioni]\r\nVersione=" + VersioneVicina(+1).toLatin1() + "\r\n";
    struct Caso {
        const char* nome;
        QByteArray contenuto;
        bool lTrovato;
    };
    const Caso casi[] = {
        // The block begins exactly 20001 bytes before the end.
        {"al limite", QByteArray(30000, 'a') + blocco + QByteArray(20001 - blocco.size(), 'z'), true},
        {"un byte oltre", QByteArray(30000, 'a') + blocco + QByteArray(20002 - blocco.size(), 'z'), false},
        {"piccolo senza blocco", QByteArray(100, 'a'), false},
        {"vuoto", QByteArray(), false},
        {"due blocchi, conta l'ultimo",
         "[Informazioni]\r\nVersione=" + VersioneVicina(+5).toLatin1() + "\r\nXYZ" + blocco, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(Temp("UPDATE.INF"));
        // When a block is found, file is changed to the extracted UPDATE.INF.
        QString file = dati.Scrivi("Update/Quadrelvisto.MSI", c.contenuto);
        EXPECT_EQ(EstraiInfoAggiornamento(file), c.lTrovato);
        if (c.lTrovato) {
            EXPECT_EQ(file, Temp("UPDATE.INF"));
            // The copy runs from the last block to the end, plus one newline.
            EXPECT_EQ(LeggiFile(file), c.contenuto.mid(c.contenuto.lastIndexOf("[Informazioni]")) + "\n");
            EXPECT_EQ(LeggiIni(file, "Informazioni", "Versione"), VersioneVicina(+1));
        } else {
            EXPECT_FALSE(QFileInfo::exists(Temp("UPDATE.INF")));
        }
    }
    // The package name is found without regard to case.
    QFile::remove(dati.File("Update/Quadrelvisto.MSI"));
    // A lower-case package name is still found when it is asked for in mixed case.
    dati.Scrivi("Update/quadrelvisto.msi", blocco);
    QString file = dati.File("Update/Quadrelvisto.MSI");
    EXPECT_TRUE(EstraiInfoAggiornamento(file));
}

TEST_F(VerificaAggiornamentoTest, ConLogNienteRegistroELogDellaSolaEsecuzione)
{
    // What an earlier run stored.
    ScriviRegistro("ProgrammaExe", 1, "/vecchio/quadrelvisto", HKEY_CURRENT_USER_QV, CHIAVE);
    ScriviRegistro("ArchiviPath", 1, "/vecchi/archivi/", HKEY_CURRENT_USER_QV, CHIAVE);
    // Turns the log on, though "/log" appears only in lower case inside a longer argument.
    AmbienteAggiornamentoCorrente().cRigaComando = QStringLiteral("12}{2023 -x/logfile");
    // An older package, so nothing is launched.
    Pacchetto("", VersioneVicina(-1));
    EXPECT_FALSE(Verifica());

    EXPECT_TRUE(avviatore.Avvii().isEmpty());
    // With the log on, the registry keeps the earlier values and gets no new ones; the log lists
    // them instead.
    EXPECT_EQ(Leggi("ProgrammaExe"), "/vecchio/quadrelvisto");
    EXPECT_EQ(Leggi("ArchiviPath"), "/vecchi/archivi/");
    EXPECT_TRUE(Leggi("ProgrammaPath").isEmpty());

    const QString log = QString::fromUtf8(LeggiFile(windows.File("Quadrelvisto.LOG")));
    EXPECT_EQ(log, LogAggiornamento().Testo());
    const QStringList righe = log.split(u'\n');
    const QString trattini(26, u'-');
    ASSERT_GE(righe.size(), 12);
    EXPECT_EQ(righe.mid(0, 10),
              (QStringList{"LOG Verifica nuovo aggiornamento Quadrelvisto", trattini,
                           "Scrittura chiavi di registro: HKEY_CURRENT_USER\\Software\\Quorvel\\Quadrelvisto",
                           "ProgrammaPath=/opt/Quadrelvisto/bin/", "ProgrammaExe=/vecchio/quadrelvisto", "ProgrammaNome=",
                           "ProgrammaDescrizione=", "ProgrammaVersione=", "ArchiviPath=" + dati.Percorso(), trattini}));
    EXPECT_EQ(righe[10], "Eliminazione (se possibile) di " + Copia());
    // In this first run the working copy does not exist yet, so its deletion is logged as an
    // error.
    EXPECT_TRUE(righe[11].startsWith("Errore ")) << righe[11].toStdString();   // nothing to delete
    EXPECT_TRUE(righe.contains("Copia file " + aggiornatore + " in " + Copia()));
    EXPECT_TRUE(righe.contains("Verifica esistenza " + aggiornatore));
    EXPECT_TRUE(righe.contains("Verifica esistenza aggiornamento " + dati.File("Update/Quadrelvisto.MSI")));
    EXPECT_TRUE(righe.contains("Creazione file " + Temp("UPDATE.INF")));
    EXPECT_TRUE(righe.contains("A) Versione " + Temp("UPDATE.INF") + ": " + VersioneConfrontabile(VersioneVicina(-1))));
    EXPECT_TRUE(righe.contains("B) Versione programma in esecuzione: " + VersioneConfrontabile(QString())));
    EXPECT_TRUE(righe.contains("Risultato confronto versione A > B: Falso"));
    EXPECT_TRUE(log.endsWith("Risultato confronto versione A > B: Falso\n"));

    // The file always holds the whole log of the run: the next entry rewrites it.
    ScriviLog("ultima", true);
    EXPECT_TRUE(QString::fromUtf8(LeggiFile(windows.File("Quadrelvisto.LOG"))).endsWith("Falso\nultima\n" + trattini + "\n"));

    // A new run (a new process) starts a new file.
    LogAggiornamento().Azzera();
    AmbienteAggiornamentoCorrente().cRigaComando = QStringLiteral("/LOG");
    Pacchetto("", VersioneVicina(+1));
    // The log changes nothing of the check itself: a newer package still starts the updater.
    EXPECT_TRUE(Verifica());
    const QString secondo = QString::fromUtf8(LeggiFile(windows.File("Quadrelvisto.LOG")));
    EXPECT_TRUE(secondo.startsWith("LOG Verifica nuovo aggiornamento Quadrelvisto\n"));
    EXPECT_EQ(secondo.count("LOG Verifica nuovo aggiornamento"), 1);
    EXPECT_TRUE(secondo.endsWith("Risultato confronto versione A > B: Vero\nEsecuzione " + Copia() + " /UPDATE:Quadrelvisto;\n"));
}

TEST_F(VerificaAggiornamentoTest, AggiornamentoManuale)
{
    // The settings handed to the component.
    {
        // Constructed with true, the service's call succeeds, and AggiornaProgramma returns true.
        ServizioAggiornamentoProva manuale(true);
        EXPECT_TRUE(AggiornaProgramma("XP"));
        ASSERT_EQ(manuale.Chiamate().size(), 1);
        const auto& c = manuale.Chiamate()[0];
        EXPECT_EQ(c.cOperazione, "AggiornamentoManuale");
        EXPECT_EQ(c.cChiaveProdotto, "QuadrelvistoXP");
        EXPECT_EQ(c.cCartellaAggiornamento, dati.File("Update/"));
        EXPECT_EQ(c.cCartellaDati, dati.Percorso());
        EXPECT_EQ(c.cVersione, VersioneConfrontabile(QString()));
    }

    // The program's own component: the configured updater, started directly.
    ImpostaServizioAggiornamento(nullptr);
    {
        qvtest::RisposteMessaggi risposte;
        EXPECT_TRUE(AggiornaProgramma("XP"));
        ASSERT_EQ(avviatore.Avvii().size(), 1);
        EXPECT_EQ(avviatore.Avvii()[0].cProgramma, aggiornatore);
        EXPECT_EQ(avviatore.Avvii()[0].aArgomenti, QStringList{"/UPDATE:Quadrelvisto;"});
        EXPECT_EQ(risposte.Quanti(), 0);
    }
    {
        qvtest::RisposteMessaggi risposte;
        AvviatoreAggiornatoreProva fallisce(false);
        EXPECT_FALSE(AggiornaProgramma("XP"));
        ASSERT_EQ(risposte.Quanti(), 1);
        // A failed launch shows exactly one message.
        EXPECT_EQ(risposte.Mostrati()[0].nStile, 16);
    }
    for (const QString& configurato : {QString(), installato.File("mancante")}) {
        qvtest::RisposteMessaggi risposte;
        AvviatoreAggiornatoreProva nessuno;
        ScriviRegistro(VALORE_AGGIORNATORE, 1, configurato, HKEY_CURRENT_USER_QV, CHIAVE);
        EXPECT_FALSE(AggiornaProgramma("XP"));
        EXPECT_TRUE(nessuno.Avvii().isEmpty());
        ASSERT_EQ(risposte.Quanti(), 1);
        EXPECT_EQ(risposte.Testi()[0], "Nessun programma di aggiornamento configurato.");
    }
    // Puts the fixture's service back after the nullptr case.
    ImpostaServizioAggiornamento(&servizio);
}

TEST(PagineNovita, TrovateSenzaRiguardoAlleMaiuscoleEdEliminate)
{
    qvtest::CartellaProva programma;
    // An empty folder, and then one holding only the UPGRADE page, give no page.
    EXPECT_TRUE(PaginaNovita(programma.Percorso()).isEmpty());
    programma.Scrivi("QuadrelvistoUPGRADE.HTM", "<p>a</p>");
    EXPECT_TRUE(PaginaNovita(programma.Percorso()).isEmpty());
    const QString pagina = programma.Scrivi("quadrelvistoLastUpgrade.htm", "<p>b</p>");
    // Matched without regard to case, and found with the path given without a trailing slash.
    EXPECT_EQ(PaginaNovita(QDir(programma.Percorso()).path()), pagina);
    programma.Scrivi("Altro.HTM", "");
    EliminaPagineNovita(programma.Percorso());
    // Both pages are deleted, and other files stay.
    EXPECT_EQ(QDir(programma.Percorso()).entryList(QDir::Files), QStringList{"Altro.HTM"});
}
