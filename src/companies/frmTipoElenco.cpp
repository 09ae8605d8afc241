/*
 * Builds the list forms used as code pickers and the singleton that opens them. Each kind has a
 * QPointer slot. While that slot is set, a new request for the same kind is ignored. Otherwise
 * Scegli runs the picker's search, disposes of the form and gives focus back.
 */
#include "companies/frmTipoElenco.h"

#include "companies/frmApriAzienda.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxSistema.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "shell/mMenuPrincipale.h"

#include <QLineEdit>
#include <QTableView>

namespace qv {

QString frmTipoElenco::Didascalia(const QString& cNome)
{
    if (cNome == u"frmTipoSede")
        return QStringLiteral("Tipo sede");
    if (cNome == u"frmTipoMansione")
        return QStringLiteral("Tipo mansione");
    // Any name other than the two above gets this caption, frmAteco2007 included.
    return QStringLiteral("Codici Ateco");
}

frmTipoElenco::frmTipoElenco(const QString& cNome, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(cNome);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Didascalia(cNome));
    resize(PixelDa(cNome == u"frmAteco2007" ? 12000 : 9000), PixelDa(6600));
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_dbgElenco->hide();
}

void frmTipoElenco::InizializzaForm(QString& cDatabase, uint8_t& /*nInput*/)
{
    // The lists are read from the Tabelle database in the program's folder.
    cDatabase = Percorso(pProgrammaFile) + QStringLiteral("Tabelle");
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

ElenchiAziende& ElenchiAziende::Istanza()
{
    // Built on first use and kept for the rest of the program.
    static ElenchiAziende e;
    return e;
}

void ElenchiAziende::Apri(QPointer<QWidget>& slot, const QString& cForm, QObject* codice, QObject* descrizione)
{
    if (slot)
        return;
    auto* campo = qobject_cast<QLineEdit*>(codice);
    // The picker's parent is the code field's window when codice is a QLineEdit; otherwise the
    // picker has no parent.
    Scegli(slot, new frmTipoElenco(cForm, campo ? campo->window() : nullptr), codice, descrizione);
}

namespace {

// Back in the field's window after a picker: the typing goes on in the next field of the card
// when a code was chosen, in the code field itself when not.
void RestituisciFuoco(QLineEdit* campo, bool lScelto)
{
    QWidget* finestra = campo->window();
    finestra->activateWindow();
    QWidget* destinazione = campo;
    if (lScelto)
        for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain())
            if (w->window() == finestra && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(finestra)) {
                destinazione = w;
                break;
            }
    destinazione->setFocus(Qt::TabFocusReason);
}

} // namespace

void ElenchiAziende::Scegli(QPointer<QWidget>& slot, QWidget* form, QObject* codice, QObject* descrizione)
{
    // Set before the search, so another request of the same kind made meanwhile finds the slot
    // taken.
    slot = form;
    const QPointer<QLineEdit> campo = qobject_cast<QLineEdit*>(codice);
    long nId = 0;
    if (auto* barra = form->findChild<kxExplorerBar*>())
        nId = barra->Ricerca(1, campo, qobject_cast<QWidget*>(descrizione));
    // Only a form still alive is deleted; the QPointer is null once the form has been destroyed.
    if (slot)
        delete slot.data();
    slot = nullptr;
    if (campo)
        RestituisciFuoco(campo, nId != 0);
}

void ElenchiAziende::ElencoApriAzienda(QObject* codice, QObject* descrizione)
{
    if (m_aziende)
        return;
    auto* campo = qobject_cast<QLineEdit*>(codice);
    Scegli(m_aziende, new frmApriAzienda(campo ? campo->window() : nullptr), codice, descrizione);
}

void ElenchiAziende::ElencoTipoSede(QObject* codice, QObject* descrizione)
{
    Apri(m_tipoSede, QStringLiteral("frmTipoSede"), codice, descrizione);
}

void ElenchiAziende::ElencoTipoMansione(QObject* codice, QObject* descrizione)
{
    Apri(m_tipoMansione, QStringLiteral("frmTipoMansione"), codice, descrizione);
}

void ElenchiAziende::ElencoCodiciAteco2007(QObject* codice, QObject* descrizione)
{
    Apri(m_ateco, QStringLiteral("frmAteco2007"), codice, descrizione);
}

} // namespace qv
