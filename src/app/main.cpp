// Quadrelvisto: preparation of the annual accounts of Italian companies.
#include "frmAbout.h"
#include "frmMain.h"
#include "frmProprieta.h"
#include "frmProveSviluppo.h"
#include "frmProvaControllo.h"
#include "kxGestioneStringhe.h"
#include "kxMessaggio.h"
#include "mMenuPrincipale.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace {

// Shows the single instance of a form owned by the main window, creating it when needed.
template <typename F>
void MostraForm(qv::frmMain& principale, const QString& cNome)
{
    if (auto* f = principale.findChild<F*>(cNome, Qt::FindDirectChildrenOnly)) {
        f->raise();
        f->activateWindow();
        return;
    }
    auto* f = new F(&principale);
    f->show();
}

// The commands this build can run; the others are announced as not available.
void EseguiOpzione(qv::frmMain& principale, const QString& cOpzione)
{
    static QPointer<qv::frmAbout> about;
    if (cOpzione.startsWith(QStringLiteral("mnu")))
        return;
    if (cOpzione == QStringLiteral("Esci")) {
        principale.close();
    } else if (cOpzione == QStringLiteral("Informazioni")) {
        if (!about)
            about = new qv::frmAbout;
        about->show();
        about->raise();
    } else if (cOpzione == QStringLiteral("Proprieta")) {
        MostraForm<qv::frmProprieta>(principale, QStringLiteral("frmProprieta"));
    } else if (qv::Progettazione() && cOpzione == QStringLiteral("AggiornaDocumenti")) {
        MostraForm<qv::frmAggiornaDocumenti>(principale, QStringLiteral("frmAggiornaDocumenti"));
    } else if (qv::Progettazione() && cOpzione == QStringLiteral("NotaIntegrativaCreazione")) {
        MostraForm<qv::frmCreazionePersonalizzata>(principale, QStringLiteral("frmCreazionePersonalizzata"));
    } else if (qv::Progettazione() && cOpzione == QStringLiteral("ProvaControllo")) {
        MostraForm<qv::frmProvaControllo>(principale, QStringLiteral("frmProvaControllo"));
    } else {
        qv::MostraMessaggio(QStringLiteral("Opzione non disponibile in questa versione!"), qv::msOK, cOpzione);
        principale.setEnabled(true);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrelvisto"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));

    // The program folder: entries 0, 1 and 5 of the path table.
    QString cartella = QDir(QApplication::applicationDirPath()).absolutePath();
    if (!cartella.endsWith(u'/'))
        cartella += u'/';
    for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
        qv::Percorso(n, cartella);

    qv::frmMain principale;
    principale.ImpostaEseguiOpzione([&principale](const QString& c) { EseguiOpzione(principale, c); });
    principale.AggiornaDaDittaInLinea();
    principale.showMaximized();
    principale.setEnabled(true);
    return app.exec();
}
