/*
 * Installs the imports' hooks into the framework: three forms registered by name, each with a
 * factory that builds it on its owner; a folder picker that shows only directories; one
 * PrelievoOstrel as the accounting-data source; and a dispatcher from balance-import command texts
 * to their functions. It has to run before any of these forms or commands is asked for.
 */
#include "imports/RegistraImportazioni.h"

#include "balance/frmGestioneBilancio.h"
#include "imports/ArchivioEsterno.h"
#include "imports/ImportaBilancio.h"
#include "imports/PrelievoOstrel.h"
#include "imports/frmCaricaBilancioXbrlEsterno.h"
#include "imports/frmCaricaDatiEsterni.h"
#include "imports/frmWizardImporta.h"
#include "shell/kxComandi.h"

#include <QApplication>
#include <QFileDialog>

namespace qv {

void RegistraImportazioni()
{
    RegistraForm(QStringLiteral("frmCaricaBilancioXbrlEsterno"),
                 [](QWidget* owner) { return new frmCaricaBilancioXbrlEsterno(owner); });
    RegistraForm(QStringLiteral("frmCaricaDatiEsterni"), [](QWidget* owner) { return new frmCaricaDatiEsterni(owner); });
    RegistraForm(QStringLiteral("frmWizardImporta"), [](QWidget* owner) { return new frmWizardImporta(owner); }, true);
    ImpostaSceltaCartellaSistema([](const QString& cProgramma, const QString& cIniziale) {
        // Folders only, links left as they are: the path stored is the one the user sees.
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                 QStringLiteral("Cartella degli archivi di ") + cProgramma, cIniziale,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    });
    // Static, so the address handed to ImpostaPrelievoContabilita stays valid after this function
    // returns.
    static PrelievoOstrel prelievo;
    ImpostaPrelievoContabilita(&prelievo);
    ImpostaImportazioneBilancio([](const QString& cComando, const QString& cDataAttuale, const QString& cDataPrecedente,
                                   const QString& cTitolo) {
        if (cComando == QLatin1String("PrelevaOstrel"))
            return PrelevaBilancioOstrel(cDataAttuale, cTitolo);
        if (cComando == QLatin1String("AnnoAttuale"))
            return PrelevaAnnoAttualeMervantilog(cDataAttuale, cTitolo);
        if (cComando == QLatin1String("AnnoPrecedente"))
            return PrelevaAnnoPrecedenteMervantilog(cDataPrecedente, cTitolo);
        // An unknown command gives false. "AnnoAttuale" uses only the current date and
        // "AnnoPrecedente" only the previous one; the other date is ignored.
        return false;
    });
}

} // namespace qv
