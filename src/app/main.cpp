// Quadrelvisto: preparation of the annual accounts of Italian companies.
#include "balance/RegistraBilancio.h"
#include "companies/RegistraAziende.h"
#include "core/kxAggiornamento.h"
#include "core/kxGestioneStringhe.h"
#include "framework/RegistraFramework.h"
#include "imports/RegistraImportazioni.h"
#include "maintenance/RegistraManutenzione.h"
#include "notes/RegistraNote.h"
#include "notes/schedules/RegistraSchede.h"
#include "shell/RegistraShell.h"
#include "shell/frmAttesa.h"
#include "shell/frmFinestraMessaggio.h"
#include "shell/frmMain.h"
#include "shell/frmRicerca.h"
#include "shell/kxAvvioProgramma.h"
#include "shell/kxComandi.h"
#include "shell/kxIstanzaUnica.h"
#include "xbrl/RegistraXbrl.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrelvisto"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    qv::CaricaTraduzioniQt();

    qv::InstallaFinestraMessaggio();

    // One copy at a time: a later one brings the running copy to the front and ends.
    qv::CanaleIstanza canale;
    switch (qv::IstanzaUnica(canale)) {
    case qv::EsitoIstanza::Unica: break;
    case qv::EsitoIstanza::AltraCopia: return 0;
    case qv::EsitoIstanza::Impossibile: return 1;
    }

    // The command line as start-up and the update check read it.
    qv::AmbienteAggiornamentoCorrente().cRigaComando = QApplication::arguments().mid(1).join(u' ');

    qv::RegistraShell();
    qv::RegistraFramework();
    qv::RegistraManutenzione();
    qv::RegistraXbrl();
    qv::RegistraAziende();
    qv::RegistraNote();
    qv::RegistraSchede();
    qv::RegistraBilancio();
    qv::RegistraImportazioni();

    // The program folder (entries 0, 1 and 5), needed by the main window's menus.
    const QString cProgramma = qv::CartellaProgramma();
    for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
        qv::Percorso(n, cProgramma);

    qv::frmMain principale;
    principale.ImpostaEseguiOpzione([](const QString& c) { qv::EseguiOpzione(c); });
    principale.ImpostaRicerca([&principale](QString& c) { return qv::frmRicerca::Cerca(principale, c); });
    qv::InstallaFinestraAttesa(&principale);
    qv::InstallaChiusuraProgramma(principale);
    qv::ImpostaTerminaProgramma([] { QCoreApplication::quit(); });
    canale.ImpostaRichiamo([&principale] { qv::PortaInPrimoPiano(&principale); });
    principale.AggiornaDaDittaInLinea();

    if (qv::AvviaProgramma(principale) == qv::EsitoAvvio::Termina)
        return 0;
    return app.exec();
}
