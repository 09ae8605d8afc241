// The commands of the menu page (its title commands: main-menu keys, help pages, documents and
// addresses, the framework's command words) and the macro and variable words sent back to it.
#include "framework/kxExplorerBar.h"

#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "framework/kxElenco.h"
#include "framework/kxGuidaPagina.h"
#include "framework/kxPannelloMenu.h"
#include "platform/ApriDocumento.h"

#include <QPointer>
#include <exception>

namespace qv {

void kxExplorerBar::EseguiComandoMenu()
{
    const QString cTitolo = m_barHelp->Titolo();
    AllineaMenu();
    if (m_nSchedeInput == NESSUNA_SCHEDA) {
        m_cUltimoTitolo.clear();
        return;
    }
    if (m_nVisualizza == vsStampa)
        MostraSchedaStampa(2);
    const auto c = AnalizzaTitolo(cTitolo);
    if (!c) {
        m_cUltimoTitolo.clear();
        return;
    }
    int nTipo = c->nTipo;
    QString cComando = c->cComando;
    uint8_t nScheda = c->nScheda;
    bool lAnnulla = false;
    Eventi().MenuComando(nTipo, cComando, nScheda, lAnnulla);
    if (lAnnulla) {
        // The host handled the command: nothing runs, not even the macro words.
        m_cUltimoTitolo.clear();
        return;
    }

    const QPointer<kxExplorerBar> vivo(this);
    bool lMacro = true;
    switch (nTipo) {
    case tcMenu:
        // A main-menu command: the form closes (a card is left first) and the command runs
        // once it has unloaded.
        m_cMenuUscita = cComando;
        if (m_nVisualizza == vsScheda && !ChiudiScheda(2, false, false))
            m_cMenuUscita.clear();
        if (!m_cMenuUscita.isEmpty()) {
            m_cUltimoTitolo.clear();
            ScaricaForm();
            return;
        }
        break;
    case tcGuida:
        MostraGuida(cComando);
        break;
    case tcWeb:
        ApriDocumentoPagina(cComando);
        break;
    case tcComando:
        lMacro = EseguiComandoIncorporato(RiconosciComando(cComando, nScheda), nScheda);
        break;
    case tcDocumento: {
        // A command for the host that the host let through: a command word runs as such,
        // anything else is a document to open.
        const ComandoIncorporato ci = RiconosciComando(cComando, nScheda);
        if (ci == ciNessuno)
            ApriDocumentoPagina(cComando);
        else
            lMacro = EseguiComandoIncorporato(ci, nScheda);
        break;
    }
    default:
        break;   // a kind the host made up runs nothing
    }
    if (!vivo)
        return;
    if (lMacro)
        AggiornaMacroMenu();
    m_cUltimoTitolo.clear();
}

bool kxExplorerBar::EseguiComandoIncorporato(ComandoIncorporato nComando, uint8_t nScheda)
{
    // Scheda, Stampa and Ordine without their digit are not recognised: they do nothing.
    switch (nComando) {
    case ciAggiungi:
        NuovoRecord();
        break;
    case ciModifica:
        ApriRecord(0);
        break;
    case ciSeleziona:
        cmdButton_Click(0);
        break;
    case ciScheda:
        // A card the page does not have is not shown.
        if (m_nSchedeInput > 0 && nScheda <= m_nSchedeInput) {
            QString cTitolo;
            MostraSchedaInputN(uint8_t(nScheda - 1), cTitolo);
        }
        break;
    case ciPrecedente:
        RecordPrecedente();
        break;
    case ciSuccessivo:
        RecordSuccessivo();
        break;
    case ciStampa:
        // A print card the page does not have is not printed.
        if (nScheda > m_nSchedeStampa)
            break;
        // A modified card is saved first; a card that cannot be left stays on view.
        if (m_nVisualizza == vsScheda && !ChiudiScheda(0, true, false))
            return false;
        m_nSchedaStampa = uint8_t(nScheda - 1);
        MostraSchedaStampa(0);
        break;
    case ciElimina:
        EliminaRecord();
        break;
    case ciOrdine:
        m_lRicercaAttiva = true;
        Eventi().CampoRicercaFocus();
        OrdinaElencoPagina(nScheda);
        break;
    case ciRicerca:
        CercaElencoPagina(false);
        break;
    case ciFiltro:
        CercaElencoPagina(true);
        break;
    case ciAggiungiScheda:
        cmdGrid_Click(0);
        break;
    case ciModificaScheda:
        cmdGrid_Click(1);
        break;
    case ciEliminaScheda:
        cmdGrid_Click(2);
        break;
    case ciRicercaFocus:
        // The panel's sections stay as they are while searching: the items under the cursor
        // do not move away between a press and its release.
        m_lRicercaAttiva = true;
        if (m_elenco && m_elenco->NumeroRighe() > 0)
            m_elenco->ImpostaRigaCorrente(0);
        FuocoGrigliaERicerca(true);
        Eventi().CampoRicercaFocus();
        break;
    case ciRicercaBlur:
        m_lRicercaAttiva = false;
        Eventi().CampoRicercaLostFocus();
        break;
    case ciNessuno:
        break;
    }
    return true;
}

// The list ordered by search key nChiave, then searched with the text of the search box.
void kxExplorerBar::OrdinaElencoPagina(uint8_t nChiave)
{
    if (!m_elenco)
        return;
    try {
        if (m_elenco->OrdinaElenco(nChiave, m_pagina.TestoRicerca(), m_pagina.Filtro()))
            m_cChiaveOrdine = m_elenco->Ordine();
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore nella lettura dell'elenco (") + QString::fromUtf8(e.what()) + u')',
                        msErrore, m_host ? m_host->windowTitle() : QString());
        return;
    }
    FuocoGrigliaERicerca(true);
}

// Search as you type (Ricerca) or the filter command (Filtro) with the search box's text.
void kxExplorerBar::CercaElencoPagina(bool lFiltro)
{
    if (!m_elenco)
        return;
    if (lFiltro)
        m_elenco->FiltraElenco(m_pagina.TestoRicerca(), m_pagina.Filtro());
    else
        m_elenco->CercaElenco(m_pagina.TestoRicerca(), m_pagina.Filtro());
    FuocoGrigliaERicerca(!lFiltro);
}

void kxExplorerBar::FuocoGrigliaERicerca(bool lRitornoRicerca)
{
    m_lFuocoInterno = true;
    QWidget* griglia = ControlloOspite(QStringLiteral("dbgElenco"));
    if (griglia && griglia->isVisible() && griglia->isEnabled())
        griglia->setFocus(Qt::OtherFocusReason);
    LasciaPassareEventi();
    if (lRitornoRicerca)
        if (QWidget* r = m_barHelp->Elemento(QStringLiteral("txtRicerca")); r && r->isVisible())
            r->setFocus(Qt::OtherFocusReason);
    m_lFuocoInterno = false;
}

void kxExplorerBar::MostraGuida(const QString& cArgomento)
{
    if (!MostraPaginaGuida(cArgomento))
        MostraMessaggio(QStringLiteral("Pagina della guida non disponibile (") + cArgomento + QStringLiteral(")."),
                        msInformazione, m_host ? m_host->windowTitle() : QString());
}

void kxExplorerBar::ApriDocumentoPagina(const QString& cDocumento)
{
    ApriDocumentoAvvisando(cDocumento, m_host ? m_host->windowTitle() : QString());
}

// ---- Macros and variables ------------------------------------------------------------------

void kxExplorerBar::AggiornaMacroMenu()
{
    if (m_lRicercaAttiva || m_cPagina.isEmpty())
        return;
    SegnalaParametriMancanti();
    const StatoVista stato{m_nVisualizza, m_nSchedaInput, m_nSchedaStampa};
    // The pending events let through may delete the form (a deletion it asked for earlier).
    const QPointer<kxExplorerBar> vivo(this);
    for (const QString& parola : ParoleStatoMacro(m_colMacro, m_colVariabili, stato)) {
        ImpostaStatoMenu(parola);
        LasciaPassareEventi();
        if (!vivo)
            return;
    }
}

// A macro or variable of the page naming a global parameter that does not exist is reported
// once for the form; its value is read as empty.
void kxExplorerBar::SegnalaParametriMancanti()
{
    QStringList aNomi;
    for (const QString& nome : std::as_const(m_colMacro)) {
        if (nome.startsWith(QLatin1String("kx")))
            continue;
        const qsizetype p = nome.indexOf(u'_');
        aNomi << (p >= 0 ? nome.left(p) : nome);
    }
    aNomi << m_colVariabili;
    for (const QString& nome : std::as_const(aNomi)) {
        if (nome.isEmpty() || EsisteParametro(nome) || m_aParametriSegnalati.contains(nome))
            continue;
        m_aParametriSegnalati << nome;
        MostraMessaggio(QStringLiteral("Il parametro '") + nome + QStringLiteral("' della pagina di menu ")
                            + m_pagina.Nome() + QStringLiteral(" non è disponibile."),
                        msAttenzione, m_host ? m_host->windowTitle() : QString());
    }
}

} // namespace qv
