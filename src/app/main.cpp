// Quadrelvisto: preparation of the annual accounts of Italian companies.
#include "core/kxAggiornamento.h"
#include "core/kxAvvio.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMigrazioni.h"
#include "core/mDittaInLinea.h"
#include "framework/frmProvaControllo.h"
#include "maintenance/frmLocalizzazioneArchivi.h"
#include "shell/frmAttesa.h"
#include "shell/frmFinestraMessaggio.h"
#include "shell/frmMain.h"
#include "shell/frmRicerca.h"
#include "shell/kxAvvioProgramma.h"
#include "shell/kxComandi.h"
#include "shell/kxIstanzaUnica.h"
#include "shell/kxTabellaComandi.h"

#include <QApplication>
#include <QDir>

namespace {

// The data-folder dialog, as the start-up asks for it.
class SceltaCartellaArchivi : public qv::SceltaCartellaDati {
public:
    qv::SceltaCartella Scegli(int, const QString& cPercorsoPrecedente) override
    {
        const qv::EsitoLocalizzazione e = qv::MostraLocalizzazioneArchivi(cPercorsoPrecedente);
        if (e.cNuovoPercorso.isEmpty())
            return {};
        QString cCartella = e.cNuovoPercorso;
        if (!cCartella.endsWith(u'/'))
            cCartella += u'/';
        return {true, cCartella, e.lCreaStruttura};
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrelvisto"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));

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

    qv::InstallaMigrazioni();
    static SceltaCartellaArchivi sceltaCartella;
    qv::ImpostaSceltaCartellaDati(&sceltaCartella);

    // The company in line, as the dispatcher reaches it.
    qv::Azioni().ChiudiDittaInLinea = [](bool lAzzera) { qv::ChiudiDittaInLinea(lAzzera); };
    qv::Azioni().ImpostaDittaInLinea = [](const QString& c, const QString& e) { qv::ImpostaDittaInLinea(c, e); };
    qv::Azioni().CaricaDittaInLinea = [](bool lMessaggi) { return qv::CaricaDittaInLinea(lMessaggi); };

    // The program folder (entries 0, 1 and 5), needed by the main window's menus.
    const QString cProgramma = qv::CartellaProgramma();
    for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
        qv::Percorso(n, cProgramma);

    // A framework form to try the control on, for developers only.
    qv::RegistraForm(QStringLiteral("frmProvaControllo"),
                     [](QWidget* owner) { return new qv::frmProvaControllo(owner); }, true);
    qv::RegistraComando(QStringLiteral("ProvaControllo"), [] { qv::MostraForm(QStringLiteral("frmProvaControllo")); });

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
