/*
 * Opens a document through xdg-open and keeps the opener in use switchable. Apri waits up to three
 * seconds; a process still running then is left to finish, and only a late failure calls
 * avvisoTardivo. ApritoreCorrente gives the installed opener or a static real one.
 */
#include "platform/ApriDocumento.h"

#include <QProcess>
#include <QStandardPaths>

namespace qv {

// Exit codes 2, 3 and 4 have their own reasons; any other, say 7, gives "il sistema ha risposto
// con l'errore 7".
QString MotivoErroreApertura(int nCodiceUscita)
{
    switch (nCodiceUscita) {
    case 2:
        return QStringLiteral("il documento non esiste");
    case 3:
        return QStringLiteral("nessun programma installato sa aprirlo");
    case 4:
        return QStringLiteral("il programma associato non si è avviato");
    default:
        return QStringLiteral("il sistema ha risposto con l'errore ") + QString::number(nCodiceUscita);
    }
}

bool ApritoreDocumenti::Apri(const QString& cDocumento)
{
    cErrore.clear();
    // An empty document fails with cErrore left empty.
    if (cDocumento.isEmpty())
        return false;
    const QString cApritore = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (cApritore.isEmpty()) {
        cErrore = QStringLiteral("il programma xdg-open (pacchetto xdg-utils) non è installato");
        return false;
    }
    // No parent and no delete on the late path: a running process must outlive this call and
    // deletes itself when finished.
    auto* p = new QProcess;
    p->setProgram(cApritore);
    p->setArguments({cDocumento});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted()) {
        cErrore = QStringLiteral("xdg-open non si è avviato");
        delete p;
        return false;
    }
    if (!p->waitForFinished(3000)) {
        // Still running: it has most likely handed the document over and waits for the program;
        // should it end with a failure after all, that is said then.
        QObject::connect(p, &QProcess::finished, p,
                         [p, avviso = avvisoTardivo](int nCodice, QProcess::ExitStatus stato) {
                             if (avviso && stato == QProcess::NormalExit && nCodice != 0)
                                 avviso(MotivoErroreApertura(nCodice));
                             p->deleteLater();
                         });
        return true;
    }
    const bool lRiuscito = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    if (!lRiuscito)
        cErrore = MotivoErroreApertura(p->exitCode());
    delete p;
    return lRiuscito;
}

namespace {
// The installed opener, or nullptr for the real one; the caller keeps ownership.
ApritoreDocumenti*& Corrente()
{
    static ApritoreDocumenti* p = nullptr;
    return p;
}
} // namespace

ApritoreDocumenti& ApritoreCorrente()
{
    static ApritoreDocumenti reale;
    return Corrente() ? *Corrente() : reale;
}

void ImpostaApritore(ApritoreDocumenti* p) { Corrente() = p; }

} // namespace qv
