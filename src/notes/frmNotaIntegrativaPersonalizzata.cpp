/*
 * Lists records through the explorer bar and narrows them by filter commands from the menu page. A
 * command of type 2 goes to EseguiComando, which may ask for a code, builds a FiltroTag, merges
 * its condition into the page's stored statement through ImpostaFiltro, writes the filter's
 * cNiWhere into the "NiWhere" parameter and rereads the list. m_filtro keeps the last filter a
 * read succeeded with, so a failed read can put statement and parameter back together. The heading
 * is rebuilt from NiWhere() after each command, and the text prompt can be replaced through
 * ImpostaRichiestaTesto.
 */
#include "notes/frmNotaIntegrativaPersonalizzata.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "framework/kxDisposizione.h"
#include "framework/kxElenco.h"
#include "framework/kxExplorerBar.h"
#include "notes/FiltroTag.h"
#include "notes/GrigliaNote.h"
#include "shell/mMenuPrincipale.h"

#include <QFrame>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {

// Parameter name cleared by the constructor and written after each new filter or restore, so it
// matches the statement the list was last given.
const QString NI_WHERE = QStringLiteral("NiWhere");

// Function-local static, built on first use and shared by every instance of the form; it stays
// empty until ImpostaRichiestaTesto installs a prompt.
frmNotaIntegrativaPersonalizzata::RichiestaTesto& Richiesta()
{
    static frmNotaIntegrativaPersonalizzata::RichiestaTesto f;
    return f;
}

// Uses the installed prompt when there is one, otherwise a modal input box; Cancel gives nullopt,
// while OK gives the text, which may be empty.
std::optional<QString> ChiediTesto(QWidget* owner, const QString& cPrompt, const QString& cTitolo)
{
    if (Richiesta())
        return Richiesta()(owner, cPrompt, cTitolo);
    bool ok = false;
    const QString c = QInputDialog::getText(owner, cTitolo, cPrompt, QLineEdit::Normal, QString(), &ok);
    return ok ? std::optional<QString>(c) : std::nullopt;
}

} // namespace

// Replaces the prompt for all forms at once; an empty function makes ChiediTesto fall back to the
// input box.
void frmNotaIntegrativaPersonalizzata::ImpostaRichiestaTesto(RichiestaTesto f) { Richiesta() = std::move(f); }

frmNotaIntegrativaPersonalizzata::frmNotaIntegrativaPersonalizzata(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmNotaIntegrativaPersonalizzata"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Nota Integrativa"));
    resize(PixelDa(14000), PixelDa(8000));
    // Every opening starts unfiltered.
    ImpostaParametro(NI_WHERE, QString());

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    auto* c = new QFrame(this);
    c->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(c, QStringLiteral("Paragrafo"));
    auto* l = new QVBoxLayout(c);
    m_txtParagrafo = CasellaTestoNote(c, l, QStringLiteral("txtParagrafo"));
    c->hide();
}

void frmNotaIntegrativaPersonalizzata::InizializzaForm(QString& cDatabase, uint8_t& /*nInput*/)
{
    // The list reads the program's "Tabelle" database under the program path, not a company's
    // database.
    cDatabase = Percorso(pProgrammaFile) + QStringLiteral("Tabelle");
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmNotaIntegrativaPersonalizzata::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only commands of type 2 are handled; other types reach no code here and AnnullaComando is
    // never set.
    if (nTipo == 2)
        EseguiComando(cComando);
}

void frmNotaIntegrativaPersonalizzata::EseguiComando(const QString& cComando)
{
    QString cCodice;
    // Cancel or an empty answer both give an empty code; FiltroComandoTag then decides whether
    // there is still a filter to apply.
    if (FiltroConCodice(cComando))
        cCodice = ChiediTesto(this, QStringLiteral("Inserisci Codice Cee da filtrare"), QStringLiteral("Codice Cee")).value_or(QString());
    const std::optional<FiltroTag> filtro = FiltroComandoTag(cComando, cCodice);
    if (!filtro)
        return;
    kxElenco* elenco = m_kxExplorerBar1->ElencoDati();
    // ImpostaFiltro fails when the page's statement can't be read; nothing has changed yet, so
    // returning leaves list and parameter as they were.
    if (!elenco || !ImpostaFiltro(*filtro))
        return;
    // Set before the read so the parameter matches the statement just installed; if the read
    // throws, both are restored from m_filtro.
    ImpostaParametro(NI_WHERE, filtro->cNiWhere);
    LasciaPassareEventi();
    try {
        elenco->RileggeDatabase();
        // m_filtro moves forward only after a successful read, which is what lets the catch branch
        // go back to the previous state.
        m_filtro = *filtro;
    } catch (const ErroreDatabase& e) {
        // The list and the filter stay as they were.
        ImpostaFiltro(m_filtro);
        ImpostaParametro(NI_WHERE, m_filtro.cNiWhere);
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
    }
    LasciaPassareEventi();
    // Runs on both paths, so the heading reflects whichever NiWhere is in force after the command.
    MostraIntestazione();
}

bool frmNotaIntegrativaPersonalizzata::ImpostaFiltro(const FiltroTag& filtro)
{
    kxElenco* elenco = m_kxExplorerBar1->ElencoDati();
    const auto istruzione = LeggiIstruzioneElenco(m_kxExplorerBar1->Pagina(), windowTitle());
    if (!elenco || !istruzione)
        return false;
    // The page's own condition, if any, and the filter's.
    QString cWhere = istruzione->cSqlWhere;
    if (!filtro.cCondizione.isEmpty())
        cWhere = cWhere.isEmpty() ? filtro.cCondizione : u'(' + cWhere + QStringLiteral(") AND (") + filtro.cCondizione + u')';
    // The filter's parameters are appended after the page's WHERE parameters, in the same order as
    // their conditions in the merged text.
    elenco->ImpostaIstruzione(istruzione->cSqlSelect, istruzione->cSqlFrom, cWhere, istruzione->aParametriFrom,
                              istruzione->aParametriWhere + filtro.aParametri);
    return true;
}

void frmNotaIntegrativaPersonalizzata::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& /*nScheda*/)
{
    // Only the list view changes; the card views are left as the framework sets them.
    if (nTipo != vsElenco)
        return;
    m_dbgElenco->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_dbgElenco->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MostraIntestazione();
}

void frmNotaIntegrativaPersonalizzata::MostraIntestazione()
{
    // Stored in m_cIntestazione so IntestazioneElenco returns exactly what the bar shows.
    m_cIntestazione = IntestazioneFiltroTag(NiWhere());
    m_kxExplorerBar1->Intestazione(m_cIntestazione);
}

} // namespace qv
