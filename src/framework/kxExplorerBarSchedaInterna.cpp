// Beside the record workflow: the internal card of an input card (one sub-record of the card's
// grid), printing a print card through the host, and minimising the host form to the strip of
// the main window.
#include "framework/kxExplorerBar.h"

#include "core/kxMessaggio.h"
#include "framework/KXInternalButtonQt.h"
#include "framework/kxElenco.h"
#include "framework/kxPannelloMenu.h"
#include "shell/kxMinimize.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <exception>

namespace qv {

// nOperazione: 0 close, 1 open for adding, 2 open for modifying, 3 close after a deletion.
void kxExplorerBar::MostraSchedaInterna(int nOperazione)
{
    QWidget* interna = Cornice(QStringLiteral("corScheda"), m_nSchedaInput);
    switch (nOperazione) {
    case 1:
    case 2:
        // Only the internal card can be used: the rest of the form says so with its pointer.
        m_nSchedaInterna = 2;
        m_picHelp->setEnabled(false);
        if (m_cmdGrid)
            m_cmdGrid->setEnabled(false);
        ImpostaImmagini(false);
        if (interna) {
            interna->show();
            interna->raise();
            interna->setCursor(Qt::ArrowCursor);
        }
        if (m_host)
            m_host->setCursor(Qt::ForbiddenCursor);
        break;
    case 0:
    case 3:
        m_nSchedaInterna = 0;
        m_picHelp->setEnabled(true);
        if (m_cmdGrid)
            m_cmdGrid->setEnabled(true);
        ImpostaImmagini(true);
        if (interna)
            interna->hide();
        if (m_host)
            m_host->unsetCursor();
        break;
    default:
        break;
    }
    ImpostaTabStop();
    if (nOperazione == 2 && m_cmdButton[1]->isEnabled() && m_cmdButton[1]->isVisibleTo(this))
        m_cmdButton[1]->setFocus(Qt::OtherFocusReason);
}

// The host prints the print card in its Stampa event while the control cannot be used. The
// PDF writer always counts as an installed printer, so there is always a printer to print on.
void kxExplorerBar::StampaScheda()
{
    const bool ok = m_cmdButton[0]->isEnabled();
    const bool annulla = m_cmdButton[1]->isEnabled();
    m_picHelp->setEnabled(false);
    m_cmdButton[0]->setEnabled(false);
    m_cmdButton[1]->setEnabled(false);
    ImpostaImmagini(false);
    if (m_host)
        m_host->setCursor(Qt::WaitCursor);
    const QPointer<kxExplorerBar> vivo(this);
    QString cErrore;
    uint8_t nScheda = m_nSchedaStampa;
    try {
        Eventi().Stampa(nScheda);
    } catch (const std::exception& e) {
        cErrore = QString::fromUtf8(e.what());
    }
    if (!vivo)
        return;
    // The control comes back as it was, also after a print that failed.
    m_picHelp->setEnabled(true);
    m_cmdButton[0]->setEnabled(ok);
    m_cmdButton[1]->setEnabled(annulla);
    ImpostaImmagini(annulla);
    if (m_host)
        m_host->unsetCursor();
    if (!cErrore.isEmpty())
        MostraMessaggio(QStringLiteral("Errore durante la stampa (") + cErrore + u')', msErrore,
                        m_host ? m_host->windowTitle() : QString());
}

// The host form goes to the strip of minimised forms with what it shows (view, card, search key
// or print card, record) and the global parameters it names, and is unloaded.
void kxExplorerBar::RiduciFormAIcona()
{
    if (!m_host)
        return;
    QString cTitolo = m_host->windowTitle();
    const QString cNome = m_host->objectName();
    QStringList aDatiGlobali;
    Eventi().FormRiduciAIcona(aDatiGlobali, cTitolo);

    const int nVista = m_nVisualizza;
    int nPosizione = 0;
    long nRecord = 0;
    const long nIdElenco = m_elenco && m_elenco->RigaCorrente() >= 0 ? long(m_elenco->IdCorrente()) : 0;
    switch (nVista) {
    case vsScheda: {
        if (m_nSchedaInterna != 0)
            MostraSchedaInterna(0);
        // The card is saved; a card that fails its checks keeps the form open on the field.
        if (!ChiudiScheda(0, false, false))
            return;
        QString cIntestazione = m_barTitle->text();
        cIntestazione.remove(u'\r');
        cIntestazione.remove(u'\n');
        cTitolo += QStringLiteral(" (") + cIntestazione.trimmed() + u')';
        cTitolo.remove(QStringLiteral(" ()"));
        nPosizione = m_nSchedaInput;
        nRecord = IDRecord();
        break;
    }
    case vsElenco: {
        const int nChiavi = int(NumeroIniziale(m_pagina.Testo(QStringLiteral("TotaleChiaviRicerca"))));
        if (nChiavi > 0) {
            nPosizione = nChiavi + 1;
            for (int n = 1; n <= nChiavi; ++n) {
                if (m_pagina.Selezionato(QStringLiteral("opz") + QString::number(n))) {
                    nPosizione = n;
                    break;
                }
            }
        }
        nRecord = nIdElenco;
        break;
    }
    case vsStampa:
        nPosizione = m_nSchedaStampa;
        nRecord = nIdElenco;
        break;
    default:
        break;
    }

    // The form leaves the screen by unloading, not through the window manager, which would
    // minimise the main window that owns it along with it.
    const QPointer<kxExplorerBar> vivo(this);
    ScaricaForm();
    // Only a form that did unload goes to the strip; one that refused stays as it was.
    if (vivo && m_lCaricato)
        return;
    MinimizzaForm(cNome, cTitolo, nVista, nPosizione, nRecord, aDatiGlobali);
}

} // namespace qv
