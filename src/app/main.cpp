// Quadrelvisto: preparation of the annual accounts of Italian companies.
#include "frmAttesa.h"
#include "frmFinestraMessaggio.h"
#include "frmMain.h"
#include "frmProvaControllo.h"
#include "frmRicerca.h"
#include "kxComandi.h"
#include "kxTabellaComandi.h"
#include "kxGestioneStringhe.h"
#include "kxMigrazioni.h"
#include "mDittaInLinea.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrelvisto"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));

    qv::InstallaFinestraMessaggio();
    qv::InstallaMigrazioni();

    // The company in line, as the dispatcher reaches it.
    qv::Azioni().ChiudiDittaInLinea = [](bool lAzzera) { qv::ChiudiDittaInLinea(lAzzera); };
    qv::Azioni().ImpostaDittaInLinea = [](const QString& c, const QString& e) { qv::ImpostaDittaInLinea(c, e); };
    qv::Azioni().CaricaDittaInLinea = [](bool lMessaggi) { return qv::CaricaDittaInLinea(lMessaggi); };

    // The program folder: entries 0, 1 and 5 of the path table.
    QString cartella = QDir(QApplication::applicationDirPath()).absolutePath();
    if (!cartella.endsWith(u'/'))
        cartella += u'/';
    for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
        qv::Percorso(n, cartella);

    // A framework form to try the control on, for developers only.
    qv::RegistraForm(QStringLiteral("frmProvaControllo"),
                     [](QWidget* owner) { return new qv::frmProvaControllo(owner); }, true);
    qv::RegistraComando(QStringLiteral("ProvaControllo"), [] { qv::MostraForm(QStringLiteral("frmProvaControllo")); });

    qv::frmMain principale;
    principale.ImpostaEseguiOpzione([](const QString& c) { qv::EseguiOpzione(c); });
    principale.ImpostaRicerca([&principale](QString& c) { return qv::frmRicerca::Cerca(principale, c); });
    qv::InstallaFinestraAttesa(&principale);
    principale.AggiornaDaDittaInLinea();
    principale.showMaximized();
    principale.setEnabled(true);
    return app.exec();
}
