#include "analysis/frmRol.h"

#include "analysis/StampaIndici.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "core/kxServizi.h"
#include "shell/mMenuPrincipale.h"

#include <QFrame>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

frmRol::frmRol(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRol"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Calcolo Interessi Deducibili"));
    resize(PixelDa(11130), PixelDa(6765));
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    QFrame* c0 = CorniceColorata(QStringLiteral("corInput_0"), this, 0xE0E0E0);
    auto* l = new QVBoxLayout(c0);
    l->setContentsMargins(4, 4, 4, 4);
    m_lswRol = new QTreeWidget(c0);
    m_lswRol->setObjectName(QStringLiteral("lswRol"));
    m_lswRol->setRootIsDecorated(false);
    m_lswRol->setHeaderLabels({QString(), QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Importo"),
                               QStringLiteral("Totale")});
    m_lswRol->setColumnWidth(0, 2);
    m_lswRol->setColumnWidth(1, PixelDa(1200));
    m_lswRol->setColumnWidth(2, PixelDa(7350 - 3602));
    m_lswRol->setColumnWidth(3, PixelDa(1200));
    m_lswRol->setColumnWidth(4, PixelDa(1200));
    m_lswRol->headerItem()->setTextAlignment(3, Qt::AlignRight);
    m_lswRol->headerItem()->setTextAlignment(4, Qt::AlignRight);
    l->addWidget(m_lswRol);
}

frmRol::~frmRol() = default;

void frmRol::InizializzaForm(QString&, uint8_t& nInput)
{
    nInput = 0;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmRol::SchedaCarica(ArrayDati&, long&, QString&, uint8_t&)
{
    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
    attesa.Mostra();
    LasciaPassareEventi();
    try {
        CalcolaRol();
    } catch (const ErroreDatabase& e) {
        attesa.Chiudi();
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
        return;
    }
    attesa.Chiudi();
}

void frmRol::CalcolaRol()
{
    m_righe = CalcolaRolEsercizio().righe;
    m_lswRol->clear();
    QFont grassetto = m_lswRol->font();
    grassetto.setBold(true);
    for (const RigaRol& r : std::as_const(m_righe)) {
        auto* it = new QTreeWidgetItem(m_lswRol, {QString(), r.cConto, r.cDescrizione, r.cImporto, r.cTotale});
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        it->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        if (r.lGrassetto) {
            it->setFont(2, grassetto);
            it->setFont(4, grassetto);
        }
    }
}

void frmRol::Stampa(uint8_t&)
{
    try {
        StampaRol(m_righe, this);
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
    }
}

} // namespace qv
