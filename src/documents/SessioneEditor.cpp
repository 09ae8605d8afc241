/*
 * Opens an RTF file in an external editor and follows the editing session. ComandoEditorRtf picks
 * the command. A finder set with ImpostaCercaEditore comes first, then the desktop's default RTF
 * application (found through xdg-mime and its desktop entry's Exec line), then LibreOffice Writer
 * when it is installed. LibreOffice commands get a private user profile under the temporary
 * folder. ApriFileRtf tries the platform opener before starting that command detached.
 * SessioneEditor runs the command as a child process and ends exactly once, on the first of a
 * failed start, the process closing, FineModifica or the time limit; Attendi waits in a local
 * event loop until then.
 */
#include "documents/SessioneEditor.h"

#include "core/kxSistema.h"
#include "platform/ApriDocumento.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace qv {

namespace {

// A function-local static, created on first use and shared by ComandoEditorRtf and
// ImpostaCercaEditore.
CercaEditore& Cercatore()
{
    static CercaEditore f;
    return f;
}

// Matches on the file name only: "soffice", "ooffice", or a name starting with "libreoffice" or
// "lowriter".
bool ProgrammaLibreOffice(const QString& cProgramma)
{
    const QString n = QFileInfo(cProgramma).fileName();
    return n == QStringLiteral("soffice") || n.startsWith(QStringLiteral("libreoffice")) || n.startsWith(QStringLiteral("lowriter"))
           || n == QStringLiteral("ooffice");
}

// The Exec line of the desktop entry cVoce, searched in the desktop's application folders.
QString ExecVoceDesktop(const QString& cVoce)
{
    // The first Exec key inside a [Desktop Entry] section wins, searched across the folders in
    // order. Each section header resets lSezione, so Exec keys in other sections are ignored. The
    // result is empty when no folder has one.
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QFile f(d + u'/' + cVoce);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream s(&f);
        bool lSezione = false;
        while (!s.atEnd()) {
            const QString r = s.readLine().trimmed();
            if (r.startsWith(u'['))
                lSezione = r == QStringLiteral("[Desktop Entry]");
            else if (lSezione && r.startsWith(QStringLiteral("Exec=")))
                return r.mid(5);
        }
    }
    return QString();
}

QString VoceDesktopRtf()
{
    // Without xdg-mime there is no association to look up.
    const QString x = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (x.isEmpty())
        return QString();
    // application/rtf is tried before text/rtf. A query still running after 5 s is killed, and the
    // next type is tried.
    for (const char* tipo : {"application/rtf", "text/rtf"}) {
        QProcess p;
        p.start(x, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(tipo)});
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(1000);
            continue;
        }
        const QString v = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

} // namespace

// The time limit of a session: 4 h, that is 14,400,000 ms.
int SessioneEditor::nLimiteMs = 4 * 60 * 60 * 1000;
int SessioneEditor::nAffidamentoMs = 5000;

// %f and %F become the path, and %u and %U the file URL; other two-letter field codes are dropped.
// When no code named the file, the path is appended. For example, "lowriter --writer %U" gives the
// program, then -env:UserInstallation with the profile URL, then --writer, then the file URL.
QStringList ComandoDaVoceDesktop(const QString& cExec, const QString& cFile, const QString& cProfilo)
{
    // Words as a shell would split them (quotes kept together).
    const QStringList parole = QProcess::splitCommand(cExec);
    if (parole.isEmpty())
        return {};
    QStringList a;
    bool lFile = false;
    for (const QString& w : parole) {
        if (w == QStringLiteral("%f") || w == QStringLiteral("%F")) {
            a << cFile;
            lFile = true;
        } else if (w == QStringLiteral("%u") || w == QStringLiteral("%U")) {
            a << QUrl::fromLocalFile(cFile).toString(QUrl::FullyEncoded);
            lFile = true;
        } else if (w.size() == 2 && w[0] == u'%') {
            continue;  // %i, %c, %k and the others
        } else {
            a << w;
        }
    }
    // An Exec line made only of dropped field codes gives no command.
    if (a.isEmpty())
        return {};
    if (!lFile)
        a << cFile;
    if (ProgrammaLibreOffice(a.first()))
        a.insert(1, QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(cProfilo).toString(QUrl::FullyEncoded));
    return a;
}

QStringList ComandoEditorRtf(const QString& cFile, const QString& cProfilo)
{
    // A finder's answer is used exactly as it comes, with no profile argument added.
    if (Cercatore())
        return Cercatore()(cFile);
    const QString v = VoceDesktopRtf();
    if (!v.isEmpty()) {
        const QStringList a = ComandoDaVoceDesktop(ExecVoceDesktop(v), cFile, cProfilo);
        // The desktop command is kept only when its program can be found as an executable;
        // otherwise the search falls through to LibreOffice.
        if (!a.isEmpty() && !QStandardPaths::findExecutable(a.first()).isEmpty())
            return a;
    }
    // No association: LibreOffice Writer when it is installed.
    for (const char* p : {"lowriter", "soffice", "libreoffice"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty())
            return ComandoDaVoceDesktop(QString::fromLatin1(p) + QStringLiteral(" --writer %U"), cFile, cProfilo);
    return {};
}

bool ApriFileRtf(const QString& cFile, QString& cErrore)
{
    // The platform opener comes first; on success, any earlier error text is cleared.
    if (ApriDocumento(cFile)) {
        cErrore.clear();
        return true;
    }
    // The opener's error is kept, so it is what the caller sees if the fallback cannot start
    // either.
    cErrore = ErroreApriDocumento();
    const QString cProfilo = CartellaTemporanea() + QStringLiteral("ProfiloEditor");
    QDir().mkpath(cProfilo);
    const QStringList a = ComandoEditorRtf(cFile, cProfilo);
    // A detached start is not followed: no session watches this editor.
    if (a.isEmpty() || !QProcess::startDetached(a.first(), a.mid(1)))
        return false;
    cErrore.clear();
    return true;
}

void ImpostaCercaEditore(CercaEditore f)
{
    Cercatore() = std::move(f);
}

SessioneEditor::SessioneEditor(QObject* parent) : QObject(parent)
{
    m_limite.setSingleShot(true);
    connect(&m_limite, &QTimer::timeout, this, [this] { Termina(Esito::TempoScaduto); });
}

SessioneEditor::~SessioneEditor()
{
    // The program stays open with the user's document: it is not ours to close.
    if (m_processo) {
        // Disconnecting stops the process's signals from reaching the session being destroyed.
        // Removing the parent lets the process object outlive the session; it then deletes itself
        // when the program ends, or at once when it is not running.
        m_processo->disconnect(this);
        m_processo->setParent(nullptr);
        QObject::connect(m_processo, &QProcess::finished, m_processo, &QObject::deleteLater);
        if (m_processo->state() == QProcess::NotRunning)
            m_processo->deleteLater();
    }
}

QString SessioneEditor::MessaggioTempoScaduto()
{
    return QStringLiteral("Tempo massimo di modifica scaduto: il documento resta come è stato salvato nel programma di modifica.");
}

bool SessioneEditor::Avvia(const QString& cFile)
{
    // The same profile folder that ApriFileRtf uses.
    const QString cProfilo = CartellaTemporanea() + QStringLiteral("ProfiloEditor");
    QDir().mkpath(cProfilo);
    const QStringList a = ComandoEditorRtf(cFile, cProfilo);
    if (a.isEmpty()) {
        m_cErrore = QStringLiteral("Nessun programma associato ai documenti RTF: installare un programma di videoscrittura "
                                   "(per esempio LibreOffice Writer).");
        Termina(Esito::NonAvviato);
        return false;
    }
    // The process is a child of the session, and its output is forwarded to this program's own
    // channels.
    m_processo = new QProcess(this);
    m_processo->setProgram(a.first());
    m_processo->setArguments(a.mid(1));
    m_processo->setProcessChannelMode(QProcess::ForwardedChannels);
    // A close after the session has already ended is ignored.
    connect(m_processo, &QProcess::finished, this, [this](int nCodice, QProcess::ExitStatus) {
        if (m_esito != Esito::InCorso)
            return;
        // A launcher that passed the file on and ended at once: wait for the user's word.
        if (m_avvio.elapsed() < nAffidamentoMs && nCodice == 0) {
            m_lAffidato = true;
            emit InAttesaDiFine();
            return;
        }
        Termina(Esito::Chiuso);
    });
    // The clock starts before the process, so the launch time counts toward nAffidamentoMs.
    m_avvio.start();
    m_processo->start();
    // A program that has not started within 10 s ends the session as NonAvviato, with the
    // process's own error text.
    if (!m_processo->waitForStarted(10000)) {
        m_cErrore = QStringLiteral("Impossibile avviare il programma ") + a.first() + QStringLiteral(" (")
                    + m_processo->errorString() + u')';
        Termina(Esito::NonAvviato);
        return false;
    }
    // The single-shot limit starts only after a successful start; when it fires, the session ends
    // as TempoScaduto.
    m_limite.start(nLimiteMs);
    return true;
}

void SessioneEditor::FineModifica()
{
    Termina(Esito::FineModifica);
}

void SessioneEditor::Termina(Esito e)
{
    // Only the first outcome counts; later calls change nothing and emit nothing.
    if (m_esito != Esito::InCorso)
        return;
    m_esito = e;
    m_limite.stop();
    emit Terminata(e);
}

// Returns at once when the session has already ended. Otherwise a nested event loop runs until
// Terminata, which is connected before the loop starts so the signal cannot be missed.
SessioneEditor::Esito SessioneEditor::Attendi()
{
    if (m_esito != Esito::InCorso)
        return m_esito;
    QEventLoop ciclo;
    connect(this, &SessioneEditor::Terminata, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    return m_esito;
}

} // namespace qv
