/*
 * Runs the start-up update check. It records the installation under the program's settings key,
 * writes the default update settings and hands the update component its settings. It then copies
 * the updater into the temporary folder and reads the version from the "[Informazioni]" block at
 * the tail of the package in the Update folder. The updater's copy is started only when that
 * version is greater than the running one. The launcher and the update component are reached
 * through replaceable pointers, so test doubles record calls instead of starting processes. A
 * "/LOG" argument turns on the diagnostic log, which rewrites its whole file after every entry.
 */
#include "core/kxAggiornamento.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "core/kxVersioni.h"
#include "platform/FileIni.h"
#include "platform/RegistroSistema.h"
#include "platform/kxFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace qv {

namespace {

const QString INFORMAZIONI = QStringLiteral("[Informazioni]");
const qint64 CODA_PACCHETTO = 20000 + 1;   // the block must begin within these last bytes

// Set by VerificaAggiornamento from the command line; every Log call before that is dropped.
bool g_lLogAttivo = false;

AmbienteAggiornamento g_ambiente;
AvviatoreAggiornatore g_avviatoreReale;
// Points at the built-in instance unless a test double has replaced it; the Imposta functions fall
// back to the built-in instance on nullptr. The same holds for g_servizio.
AvviatoreAggiornatore* g_avviatore = &g_avviatoreReale;
ServizioAggiornamento g_servizioReale;
ServizioAggiornamento* g_servizio = &g_servizioReale;

QString ChiaveProgramma(const QString& cProgramma)
{
    // The key is the fixed prefix followed by the program name; it is read and written under the
    // current user's root.
    return QStringLiteral("Software\\Quorvel\\") + cProgramma;
}

// A log entry written only while the log is on.
void Log(const QString& cTesto, bool lSeparatore = false)
{
    if (g_lLogAttivo)
        ScriviLog(cTesto, lSeparatore);
}

QString Errore(const QFile& f)
{
    // Puts the numeric QFileDevice error code before Qt's text, so the log shows both.
    return QStringLiteral("Errore ") + QString::number(int(f.error())) + u' ' + f.errorString();
}

QString TestoVerita(bool l) { return l ? QStringLiteral("Vero") : QStringLiteral("Falso"); }

QString CartellaProgramma(const QString& cCartella)
{
    // An empty argument means the running program's folder; the trailing separator lets page names
    // be appended directly.
    QString c = cCartella.isEmpty() ? QCoreApplication::applicationDirPath() : cCartella;
    AggiungiBarra(c);
    return c;
}

const QStringList& NomiPagineNovita()
{
    // Order matters: PaginaNovita looks only at entry 1, the LASTUPGRADE page, while
    // EliminaPagineNovita deletes both.
    static const QStringList a{NOME_PRODOTTO + QStringLiteral("UPGRADE.HTM"),
                               NOME_PRODOTTO + QStringLiteral("LASTUPGRADE.HTM")};
    return a;
}

void ImpostaServizio(ServizioAggiornamento& s, const QString& cSuffisso)
{
    s.cNomeProgramma = NOME_PRODOTTO;
    s.cChiaveProdotto = NOME_PRODOTTO + cSuffisso;
    s.cCartellaAggiornamento = Percorso(pUpdate);
    s.cCartellaDati = Percorso(pDati);
    // An empty string asks VersioneConfrontabile for the running program's version, the same value
    // the version comparison uses.
    s.cVersione = VersioneConfrontabile(QString());
}

// Puts a fresh working copy of the updater into the temporary folder: the copy in the Update
// folder when there is one, else the configured program. False when there is no updater at
// all; lCopiata tells whether the working copy was made.
bool PreparaAggiornatore(const QString& cAggiornatore, const QString& cCopia, bool& lCopiata)
{
    lCopiata = false;
    const QString nome = QFileInfo(cAggiornatore).fileName();
    if (nome.isEmpty()) {
        Log(QStringLiteral("Programma di aggiornamento non configurato (") + VALORE_AGGIORNATORE + u')');
        return false;
    }

    Log(QStringLiteral("Eliminazione (se possibile) di ") + cCopia);
    QFile vecchia(cCopia);
    // A failure is only logged, since usually there is no old copy; the copy below then decides
    // the outcome.
    if (!vecchia.remove())
        Log(Errore(vecchia));

    Log(QStringLiteral("Copia file ") + cAggiornatore + QStringLiteral(" in ") + cCopia);
    QString origine;
    const QString update = Percorso(pUpdate);
    // An updater with the same file name in the Update folder is used in place of the configured
    // path.
    if (!update.isEmpty() && QFileInfo(RisolviPercorso(update + nome)).isFile()) {
        origine = RisolviPercorso(update + nome);
    } else {
        Log(QStringLiteral("Verifica esistenza ") + cAggiornatore);
        if (!QFileInfo(cAggiornatore).isFile())
            return false;
        origine = cAggiornatore;
    }
    QFile sorgente(origine);
    // QFile::copy does not overwrite, so a copy left behind after a failed removal makes lCopiata
    // false.
    lCopiata = sorgente.copy(cCopia);
    if (lCopiata) {
        QFile copia(cCopia);
        // Adds owner read and execute permissions so the copy can be started where permission bits
        // apply.
        copia.setPermissions(copia.permissions() | QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else {
        Log(Errore(sorgente));
    }
    // Returns true even when the copy failed; the caller checks lCopiata just before starting
    // anything.
    return true;
}

} // namespace

AmbienteAggiornamento& AmbienteAggiornamentoCorrente() { return g_ambiente; }

bool AvviatoreAggiornatore::Avvia(const QString& cProgramma, const QStringList& aArgomenti)
{
    // Reports only whether the process started; its exit is never known.
    return QProcess::startDetached(cProgramma, aArgomenti);
}

AvviatoreAggiornatore& AvviatoreAggiornatoreCorrente() { return *g_avviatore; }
void ImpostaAvviatoreAggiornatore(AvviatoreAggiornatore* p) { g_avviatore = p ? p : &g_avviatoreReale; }

void ServizioAggiornamento::Avvio(bool) {}

bool ServizioAggiornamento::AggiornamentoManuale()
{
    const QString programma = cNomeProgramma.isEmpty() ? NOME_PRODOTTO : cNomeProgramma;
    const QString aggiornatore =
        LeggiRegistro(VALORE_AGGIORNATORE, 1, HKEY_CURRENT_USER_QV, ChiaveProgramma(programma)).toString().trimmed();
    // The configured path must name an existing file; a folder or a stale path gets the message
    // instead of a failed start.
    if (aggiornatore.isEmpty() || !QFileInfo(aggiornatore).isFile()) {
        MostraMessaggio(QStringLiteral("Nessun programma di aggiornamento configurato."), msInformazione,
                        QStringLiteral("Aggiornamento"));
        return false;
    }
    if (!AvviatoreAggiornatoreCorrente().Avvia(aggiornatore, {QStringLiteral("/UPDATE:") + programma + u';'})) {
        MostraMessaggio(QStringLiteral("Impossibile avviare il programma di aggiornamento.") + u'\n' + aggiornatore,
                        msErrore, QStringLiteral("Aggiornamento"));
        return false;
    }
    return true;
}

ServizioAggiornamento& ServizioAggiornamentoCorrente() { return *g_servizio; }
void ImpostaServizioAggiornamento(ServizioAggiornamento* p) { g_servizio = p ? p : &g_servizioReale; }

QString LogDiagnostico::File() const
{
    const QString cartella = m_cCartellaLog.isEmpty() ? CartellaWindows() : m_cCartellaLog;
    // With neither a chosen folder nor a Windows folder the name is empty, and Scrivi keeps the
    // text only in memory.
    return cartella.isEmpty() ? QString() : cartella + NOME_PRODOTTO + QStringLiteral(".LOG");
}

void LogDiagnostico::Scrivi(const QString& cTesto, bool lSeparatore, const QString& cCartella)
{
    if (!cCartella.isEmpty()) {
        m_cCartellaLog = cCartella;
        AggiungiBarra(m_cCartellaLog);
    }
    // The whole run stays in memory so that each write can replace the file with the complete
    // text.
    m_cTestoLog += cTesto + u'\n';
    if (lSeparatore)
        m_cTestoLog += QStringLiteral("--------------------------\n");
    // Without a folder there is no file: a bare name would land in the working folder.
    const QString file = File();
    if (file.isEmpty())
        return;
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(m_cTestoLog.toUtf8());
        f.commit();
    }
}

void LogDiagnostico::Azzera()
{
    m_cTestoLog.clear();
    m_cCartellaLog.clear();
}

LogDiagnostico& LogAggiornamento()
{
    static LogDiagnostico log;
    return log;
}

bool AggiornamentoAbilitato() { return true; }

void ConfigurazioneAggiornamento()
{
    const QString update = Percorso(pUpdate);
    if (update.isEmpty())
        return;
    // A data folder made without its Update folder gets it here, where the settings belong;
    // without a data folder nothing is made.
    const QString cartella = RisolviPercorso(update);
    // Gives up when the Update folder is missing and either the data folder is missing too or
    // mkpath fails.
    if (!QFileInfo(cartella).isDir()
        && (!QFileInfo(RisolviPercorso(Percorso(pDati))).isDir() || !QDir().mkpath(cartella)))
        return;
    FileIni ini;
    ini.cFile = RisolviPercorso(update + QStringLiteral("UPDATE.INI"));
    ini.cSezione = QStringLiteral("Configurazione");
    ini.Scrivi({
        {QStringLiteral("FrequenzaVerifica"), QStringLiteral("1")},
        {QStringLiteral("RichiediConferma"), QStringLiteral("False")},
        {QStringLiteral("Server"), QStringLiteral("0")},
        {QStringLiteral("TipoAggiornamento"), QStringLiteral("0")},
    });
}

void AvviaServizioAggiornamento(const QString& cSuffisso, bool lOpzioneServizio)
{
    ServizioAggiornamento& s = ServizioAggiornamentoCorrente();
    ImpostaServizio(s, cSuffisso);
    // lOpzione is set after ImpostaServizio and before the operation, keeping the member order the
    // class requires.
    s.lOpzione = lOpzioneServizio;
    s.Avvio(lOpzioneServizio);
}

bool AggiornaProgramma(const QString& cSuffisso)
{
    ServizioAggiornamento& s = ServizioAggiornamentoCorrente();
    ImpostaServizio(s, cSuffisso);
    // The manual path always clears lOpzione, whatever an earlier check set.
    s.lOpzione = false;
    return s.AggiornamentoManuale();
}

bool EstraiInfoAggiornamento(QString& cFile)
{
    Log(QStringLiteral("Verifica esistenza aggiornamento ") + cFile);
    // An empty result means no normal file with that name exists.
    if (DirSicura(cFile, faNormale).isEmpty())
        return false;

    Log(QStringLiteral("Lettura file ") + cFile);
    QFile pacchetto(RisolviPercorso(cFile));
    if (!pacchetto.open(QIODevice::ReadOnly))
        return false;
    // Only the tail is read: the block must begin within its last 20001 bytes, and the last
    // block counts.
    const qint64 dimensione = pacchetto.size();
    // Example: a 50000-byte package gives n = 20001 and a seek to 29999; a 300-byte package is
    // read whole from offset 0.
    const qint64 n = qMin(dimensione, CODA_PACCHETTO);
    if (!pacchetto.seek(dimensione - n))
        return false;
    QByteArray coda = pacchetto.read(n);
    pacchetto.close();
    // lastIndexOf picks the final block when the tail holds more than one.
    const qsizetype inizio = coda.lastIndexOf(INFORMAZIONI.toLatin1());
    if (inizio >= 0)
        coda = coda.mid(inizio);
    // The tail is logged even when no block was found, so the log shows what was searched.
    Log(QString::fromUtf8(coda), true);
    if (inizio < 0)
        return false;

    const QString inf = CartellaTemporanea() + QStringLiteral("UPDATE.INF");
    Log(QStringLiteral("Creazione file ") + inf, true);
    // A file that cannot be replaced is never read in place of the block.
    QSaveFile f(inf);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(coda + '\n');
    if (!f.commit())
        return false;
    // cFile changes only on success; after any failure the caller still holds the package path.
    cFile = inf;
    return true;
}

bool VerificaAggiornamento(const QString& cProgramma, QString& cArchiviPath, const QString& cSuffisso,
                           bool lOpzioneServizio)
{
    const AmbienteAggiornamento& ambiente = AmbienteAggiornamentoCorrente();
    const QString riga = ambiente.cRigaComando.has_value() ? *ambiente.cRigaComando
                                                           : QCoreApplication::arguments().mid(1).join(u' ');
    // The test is case-insensitive and matches anywhere in the line, so "/log", "/Log" or an
    // argument merely containing the text also turn the log on.
    g_lLogAttivo = riga.toUpper().contains(QStringLiteral("/LOG"));

    if (cArchiviPath.isEmpty())
        cArchiviPath = Percorso(pDati);
    if (cArchiviPath.isEmpty())
        return false;

    // The installation, as the updater finds it. Paths keep their case: on this system the
    // case is part of the name.
    const QFileInfo eseguibile(ambiente.cEseguibile.isEmpty() ? QCoreApplication::applicationFilePath()
                                                              : ambiente.cEseguibile);
    const QString programmaPath = eseguibile.absolutePath() + u'/';
    const QString chiave = ChiaveProgramma(cProgramma);
    auto registro = [&chiave](const QString& cNome) {
        RegistroSistema r;
        r.hRadice = HKEY_CURRENT_USER_QV;
        r.cChiave = chiave;
        r.cNome = cNome;
        r.nTipo = 1;
        return r;
    };
    // With the log on nothing is written; the stored values are read back and logged below
    // instead.
    if (!g_lLogAttivo) {
        ModificheImpostazioni modifiche;
        registro(QStringLiteral("ProgrammaPath")).Scrivi(programmaPath);
        registro(QStringLiteral("ProgrammaExe")).Scrivi(programmaPath + eseguibile.fileName());
        registro(QStringLiteral("ProgrammaNome")).Scrivi(NOME_PRODOTTO);
        registro(QStringLiteral("ProgrammaDescrizione")).Scrivi(DESCRIZIONE_PRODOTTO);
        registro(QStringLiteral("ProgrammaVersione")).Scrivi(VersioneConfrontabile(QString()));
        registro(QStringLiteral("ArchiviPath")).Scrivi(cArchiviPath);
    }

    // In design mode the update settings and the component are left alone, but the updater and
    // package checks below still run.
    if (AggiornamentoAbilitato() && !ambiente.lProgettazione) {
        ConfigurazioneAggiornamento();
        AvviaServizioAggiornamento(cSuffisso, lOpzioneServizio);
    }

    if (g_lLogAttivo) {
        ScriviLog(QStringLiteral("LOG Verifica nuovo aggiornamento ") + NOME_PRODOTTO, true);
        ScriviLog(QStringLiteral("Scrittura chiavi di registro: HKEY_CURRENT_USER\\") + chiave);
        ScriviLog(QStringLiteral("ProgrammaPath=") + programmaPath);
        for (const char* nome : {"ProgrammaExe", "ProgrammaNome", "ProgrammaDescrizione", "ProgrammaVersione"}) {
            const QString n = QString::fromLatin1(nome);
            ScriviLog(n + u'=' + registro(n).Leggi().toString());
        }
        ScriviLog(QStringLiteral("ArchiviPath=") + cArchiviPath, true);
    }

    // The updater: its working copy in the temporary folder is the one that runs.
    const QString temp = CartellaTemporanea();
    const QString aggiornatore =
        LeggiRegistro(VALORE_AGGIORNATORE, 1, HKEY_CURRENT_USER_QV, chiave).toString().trimmed();
    // An unset updater gives an empty file name, which PreparaAggiornatore rejects before touching
    // the temporary folder.
    const QString copia = temp + QFileInfo(aggiornatore).fileName();
    bool lCopiata = false;
    if (!PreparaAggiornatore(aggiornatore, copia, lCopiata))
        return false;

    Log(QString(), true);

    // Checked only after the updater is prepared, so a missing Update folder still leaves a fresh
    // working copy.
    if (Percorso(pUpdate).isEmpty())
        return false;
    QString info = Percorso(pUpdate) + cProgramma + QStringLiteral(".MSI");
    if (!EstraiInfoAggiornamento(info))
        return false;

    const QString versione = LeggiIni(info, QStringLiteral("Informazioni"), QStringLiteral("Versione"));
    const QString pacchetto = VersioneConfrontabile(versione);
    const QString inEsecuzione = VersioneConfrontabile(QString());
    // Compared with QString ordering; both sides come from VersioneConfrontabile, and the test
    // relies on that form ordering correctly as text.
    const bool lNuova = pacchetto > inEsecuzione;
    Log(QStringLiteral("A) Versione ") + info + QStringLiteral(": ") + pacchetto);
    Log(QStringLiteral("B) Versione programma in esecuzione: ") + inEsecuzione);
    Log(QStringLiteral("Risultato confronto versione A > B: ") + TestoVerita(lNuova));
    if (!lNuova)
        return false;

    const QString argomento = QStringLiteral("/UPDATE:") + cProgramma + u';';
    // Without a fresh working copy whatever lies in the temporary folder would run.
    if (!lCopiata) {
        Log(QStringLiteral("Copia di lavoro non disponibile: ") + copia);
        return false;
    }
    Log(QStringLiteral("Esecuzione ") + copia + u' ' + argomento);
    return AvviatoreAggiornatoreCorrente().Avvia(copia, {argomento});
}

QString PaginaNovita(const QString& cCartellaProgramma)
{
    const QString p = RisolviPercorso(CartellaProgramma(cCartellaProgramma) + NomiPagineNovita().at(1));
    // Empty when the page is absent, so the caller can tell whether an update left one to show.
    return QFileInfo(p).isFile() ? p : QString();
}

void EliminaPagineNovita(const QString& cCartellaProgramma)
{
    const QString cartella = CartellaProgramma(cCartellaProgramma);
    // Removal results are ignored, so a page that is already gone is not treated as an error.
    for (const QString& nome : NomiPagineNovita())
        QFile::remove(RisolviPercorso(cartella + nome));
}

} // namespace qv
