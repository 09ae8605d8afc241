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
    cDatabase = Percorso(pProgrammaFile) + QStringLiteral("Tabelle");
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

ElenchiAziende& ElenchiAziende::Istanza()
{
    static ElenchiAziende e;
    return e;
}

void ElenchiAziende::Apri(QPointer<QWidget>& slot, const QString& cForm, QObject* codice, QObject* descrizione)
{
    if (slot)
        return;
    auto* campo = qobject_cast<QLineEdit*>(codice);
    Scegli(slot, new frmTipoElenco(cForm, campo ? campo->window() : nullptr), codice, descrizione);
}

void ElenchiAziende::Scegli(QPointer<QWidget>& slot, QWidget* form, QObject* codice, QObject* descrizione)
{
    slot = form;
    if (auto* barra = form->findChild<kxExplorerBar*>())
        barra->Ricerca(1, qobject_cast<QLineEdit*>(codice), qobject_cast<QWidget*>(descrizione));
    if (slot)
        delete slot.data();
    slot = nullptr;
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
