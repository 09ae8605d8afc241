/*
 * Drives the company list, built on FormAziende over the studio's DatiStudio catalogue. Confirming
 * a row swaps the company in line when its code differs, and asks the framework to run
 * ApriEsercizio next. The EliminaAzienda page command shows a modal frmEliminaAzienda for the
 * selected row and then rereads the list. Showing the list positions it on the company in line.
 * F11 and F12 are handled through Tasto before the base class sees the key.
 */
#include "companies/frmApriAzienda.h"

#include "companies/GestioneAziende.h"
#include "companies/frmEliminaAzienda.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "framework/kxExplorerBar.h"
#include "shell/kxModale.h"

#include <QKeyEvent>
#include <QPointer>

namespace qv {

frmApriAzienda::frmApriAzienda(QWidget* parent)
    : FormAziende(QStringLiteral("frmApriAzienda"), QStringLiteral("Apri azienda"), true, parent)
{
}

void frmApriAzienda::InizializzaForm(QString& cDatabase, uint8_t& /*nInput*/)
{
    // The catalogue is read from the DatiStudio database in the data folder.
    cDatabase = Percorso(pDati) + QStringLiteral("DatiStudio");
    CaptionProgettazione();
}

void frmApriAzienda::ElencoSeleziona(bool& lCancelUnload, QString& cEsegueMenu)
{
    QString cCodice, cNome;
    // Without a readable code, the form is kept open.
    lCancelUnload = !CampoElenco("Codice", cCodice);
    // As a picker the row only goes back to the caller.
    if (lCancelUnload || kxExplorerBar1()->ModalitaRicerca())
        return;
    CampoElenco("Descrizione", cNome);
    // The code is trimmed before it is compared with cDittaCodice and before it is passed on.
    cCodice = cCodice.trimmed();
    DittaInLineaRecord& d = DittaInLinea();
    if (cCodice != d.cDittaCodice) {
        // The previous company is closed before the new one is set. Its description is taken from
        // the list row, and the year is left empty for the year list to fill.
        ChiudiDittaInLinea(false);
        ImpostaDittaInLinea(cCodice, QString());
        d.cDittaDescrizione = cNome;
    }
    // When the code is unchanged, the year list still opens. If ImpostaDittaInLinea left the code
    // empty, nothing follows.
    if (!d.cDittaCodice.isEmpty())
        cEsegueMenu = QStringLiteral("ApriEsercizio");
}

void frmApriAzienda::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only type 2 commands named EliminaAzienda are handled here.
    if (nTipo != 2 || cComando != QLatin1String("EliminaAzienda"))
        return;
    QString cCodice, cNome;
    // With IDRecord 0, or when the code cannot be read, nothing happens.
    if (kxExplorerBar1()->IDRecord() == 0 || !CampoElenco("Codice", cCodice))
        return;
    CampoElenco("Descrizione", cNome);
    // The QPointer becomes null if the form is destroyed while it is shown, and deleting a null
    // pointer does nothing.
    QPointer<frmEliminaAzienda> f = new frmEliminaAzienda(nullptr);
    f->cCodice = cCodice.trimmed();
    f->cDescrizione = cNome;
    MostraModaleFinoAChiusura(f);
    delete f.data();
    // Reread because the catalogue may have lost the row.
    kxExplorerBar1()->RileggeDatabase();
}

void frmApriAzienda::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& /*nScheda*/)
{
    const QString cCodice = DittaInLinea().cDittaCodice.trimmed();
    // Acts only for display type 3, and only when a company is in line.
    if (nTipo != 3 || cCodice.isEmpty())
        return;
    // An id of 0 means no catalogue row, and the list is not moved.
    if (const qlonglong nId = IDAziendaInCatalogo(cCodice))
        kxExplorerBar1()->PosizionaRecord(nId);
}

void frmApriAzienda::RicostruisciCatalogo()
{
    // Qualified with the namespace, so the free function is called rather than this member.
    qv::RicostruisciCatalogo();
    kxExplorerBar1()->RileggeDatabase();
}

void frmApriAzienda::RipristinaCopie()
{
    QString cCodice, cNome;
    if (!CampoElenco("Codice", cCodice))
        return;
    CampoElenco("Descrizione", cNome);
    RipristinaCopieAutomatiche(cCodice, cNome);
}

bool frmApriAzienda::Tasto(int nTasto)
{
    if (nTasto == Qt::Key_F11)
        RicostruisciCatalogo();
    else if (nTasto == Qt::Key_F12)
        RipristinaCopie();
    else
        return false;
    return true;
}

void frmApriAzienda::keyPressEvent(QKeyEvent* e)
{
    // Keys that Tasto does not handle reach the base class.
    if (!Tasto(e->key()))
        FormAziende::keyPressEvent(e);
}

} // namespace qv
