/*
 * Builds a window that lists the rows of the deductible-interest calculation from ROL in a
 * five-column list and prints them. SchedaCarica runs CalcolaRol behind a wait window. CalcolaRol
 * takes the rows of CalcolaRolEsercizio, keeps them in m_righe and fills the list. Stampa passes
 * that same m_righe to StampaRol, so a print shows the rows last loaded, and prints nothing until
 * a load has run. A database error in the load or in the print becomes an error message, and the
 * window stays open.
 */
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
#include <QHeaderView>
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
    // The accounts and amounts as wide as their texts; the description takes the rest of the
    // list, so that it is cut only when the window is too narrow for it.
    QHeaderView* h = m_lswRol->header();
    h->setStretchLastSection(false);
    // Column 0 has no text in the header or in any row, so it is kept to a narrow strip at the
    // left edge.
    m_lswRol->setColumnWidth(0, 2);
    for (const int c : {1, 3, 4})
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(2, QHeaderView::Stretch);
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
    // The wait window is shown and pending events are let through before the calculation starts,
    // so the window is painted before the calculation holds up the event loop.
    FinestraAttesa& attesa = AttesaCorrente();
    attesa.Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
    attesa.Mostra();
    LasciaPassareEventi();
    try {
        CalcolaRol();
    } catch (const ErroreDatabase& e) {
        // The wait window is closed before the message so it does not stay over it; the return
        // skips the second close below.
        attesa.Chiudi();
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
        return;
    }
    attesa.Chiudi();
}

void frmRol::CalcolaRol()
{
    m_righe = CalcolaRolEsercizio().righe;
    // Clearing first makes a repeated load replace the list instead of adding a second copy of the
    // rows.
    m_lswRol->clear();
    QFont grassetto = m_lswRol->font();
    grassetto.setBold(true);
    for (const RigaRol& r : std::as_const(m_righe)) {
        auto* it = new QTreeWidgetItem(m_lswRol, {QString(), r.cConto, r.cDescrizione, r.cImporto, r.cTotale});
        // A description longer than the window allows shows whole under the pointer.
        it->setToolTip(2, r.cDescrizione);
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        it->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        // A bold row is marked only on its description and its total; the account and the amount
        // keep the list's normal font.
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
