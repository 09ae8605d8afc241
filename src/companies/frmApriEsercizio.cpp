/*
 * Drives the year list of the company in line, read from that company's DatiGenerali. Choosing a
 * row reopens the company with that year and loads it. lEsercizioScelto records that a year was
 * chosen, or that command NuovoEsercizio of type 0 was issued. When the close is accepted without
 * that flag, and DatiGenerali is not open, the company in line is closed.
 */
#include "companies/frmApriEsercizio.h"

#include "companies/OperazioniAziende.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "framework/kxExplorerBar.h"

#include <QCloseEvent>

namespace qv {

frmApriEsercizio::frmApriEsercizio(QWidget* parent)
    : FormAziende(QStringLiteral("frmApriEsercizio"), QStringLiteral("Apri esercizio"), true, parent)
{
}

void frmApriEsercizio::InizializzaForm(QString& cDatabase, uint8_t& /*nInput*/)
{
    cDatabase = Percorso(pDitta) + QStringLiteral("DatiGenerali");
    CaptionProgettazione();
}

void frmApriEsercizio::showEvent(QShowEvent* e)
{
    FormAziende::showEvent(e);
    // The heading is set after the base class has shown the form, from the code and description of
    // the company in line.
    kxExplorerBar1()->Intestazione(DittaInLinea().cDittaCodice + QStringLiteral(" - ") + DittaInLinea().cDittaDescrizione);
}

void frmApriEsercizio::ElencoSeleziona(bool& lCancelUnload, QString& /*cEsegueMenu*/)
{
    QString cEsercizio;
    // A row without a readable code keeps the form open and leaves the flag unchanged.
    if (!CampoElenco("Codice", cEsercizio)) {
        lCancelUnload = true;
        return;
    }
    // The flag is set before loading, so the close that follows does not drop the company.
    lEsercizioScelto = true;
    const QString cCodice = DittaInLinea().cDittaCodice;
    // The company is closed and set again with the same code and the chosen year, then loaded.
    ChiudiDittaInLinea(false);
    ImpostaDittaInLinea(cCodice, cEsercizio);
    CaricaDittaInLinea(false);
}

void frmApriEsercizio::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Every command resets the flag; only NuovoEsercizio with type 0 sets it.
    lEsercizioScelto = cComando == QLatin1String("NuovoEsercizio") && nTipo == 0;
}

void frmApriEsercizio::closeEvent(QCloseEvent* e)
{
    FormAziende::closeEvent(e);
    // Acts only when the base class accepted the close.
    if (e->isAccepted() && !DatabaseAperto(DB_DATI_GENERALI) && !lEsercizioScelto)
        ChiudiDittaInLinea(true);
}

} // namespace qv
