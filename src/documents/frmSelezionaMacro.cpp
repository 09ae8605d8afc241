/*
 * Builds the macro picker window and runs an editing session around it. The window starts
 * collapsed to a header holding the "Seleziona macro" link and "Fine modifica"; clicking the link
 * expands it and, while the list is empty, reads the catalogue into it. A list row either puts a
 * plain macro's code on the clipboard after confirmation, or fills the grid with the entries it
 * opens, whose codes are copied directly. Each copy or choice collapses the window again.
 * ApriDocumentoInEditor starts a SessioneEditor on the RTF file, shows the picker, blocks in
 * Attendi, then closes the picker and restores the main window.
 */
#include "documents/frmSelezionaMacro.h"

#include "core/InterfacciaPrincipale.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "framework/kxDisposizione.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("M A C R O");
constexpr int LARGHEZZA = 9600;
constexpr int ALTEZZA = 3930;

} // namespace

// The session pointer is held, not owned, and may be null: every use below checks it first. The
// tool and stay-on-top flags ask the system to keep the picker above other windows.
frmSelezionaMacro::frmSelezionaMacro(SessioneEditor* sessione, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sessione(sessione)
{
    setObjectName(QStringLiteral("frmSelezionaMacro"));
    setWindowTitle(CAPTION);
    setStyleSheet(QStringLiteral("frmSelezionaMacro { background: white; }"));
    auto* l = new QVBoxLayout(this);
    auto* testa = new QHBoxLayout;
    m_etcMacro = new QLabel(QStringLiteral("Seleziona macro"), this);
    m_etcMacro->setObjectName(QStringLiteral("etcMacro"));
    QFont f = m_etcMacro->font();
    f.setPointSizeF(11.25);
    f.setUnderline(true);
    m_etcMacro->setFont(f);
    m_etcMacro->setStyleSheet(QStringLiteral("color: #0000C0;"));
    m_etcMacro->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the event filter turns a mouse release on the link into
    // Espandi.
    m_etcMacro->installEventFilter(this);
    m_cmdFine = new QPushButton(QStringLiteral("Fine modifica"), this);
    m_cmdFine->setObjectName(QStringLiteral("cmdFine"));
    testa->addWidget(m_etcMacro);
    testa->addStretch();
    testa->addWidget(m_cmdFine);
    l->addLayout(testa);

    m_corElenco = new QWidget(this);
    auto* e = new QHBoxLayout(m_corElenco);
    e->setContentsMargins(0, 0, 0, 0);
    m_dbgElenco = new QListWidget(m_corElenco);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_dbgElenco->setMaximumWidth(PixelDa(3000));
    m_grdInput0 = new QTreeWidget(m_corElenco);
    m_grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_grdInput0->setRootIsDecorated(false);
    m_grdInput0->setHeaderLabels({QStringLiteral("Macro"), QStringLiteral("Descrizione")});
    m_grdInput0->header()->setStretchLastSection(true);
    e->addWidget(m_dbgElenco);
    e->addWidget(m_grdInput0, 1);
    l->addWidget(m_corElenco, 1);
    auto* cmdSeleziona = new QPushButton(QStringLiteral("&Seleziona"), m_corElenco);
    cmdSeleziona->setObjectName(QStringLiteral("cmdSeleziona"));
    e->addWidget(cmdSeleziona, 0, Qt::AlignBottom);
    // The grid's highlighted row once a list row has filled it, else the list's row.
    connect(cmdSeleziona, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* i = m_grdInput0->currentItem();
        // MostraRiga fills the grid items and m_voci together, so a grid index is also an index
        // into m_voci; with no entries the highlighted list row is used instead.
        if (i && !m_voci.isEmpty())
            Scegli(m_grdInput0->indexOfTopLevelItem(i));
        else
            SelezionaRiga(m_dbgElenco->currentRow());
    });
    m_etcStato = new QLabel(QStringLiteral("La macro scelta viene copiata: incollarla nel documento con Ctrl+V."), this);
    m_etcStato->setObjectName(QStringLiteral("etcStato"));
    m_etcStato->setWordWrap(true);
    l->addWidget(m_etcStato);

    // Moving through the list previews each row's entries in the grid. Activation (double click or
    // Enter) acts on the row.
    connect(m_dbgElenco, &QListWidget::currentRowChanged, this, &frmSelezionaMacro::MostraRiga);
    connect(m_dbgElenco, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* i) { SelezionaRiga(m_dbgElenco->row(i)); });
    connect(m_grdInput0, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* i) { Scegli(m_grdInput0->indexOfTopLevelItem(i)); });
    // The button only asks the session to end; it does nothing when there is no session.
    connect(m_cmdFine, &QPushButton::clicked, this, [this] {
        if (m_sessione)
            m_sessione->FineModifica();
    });
    // When the session signals InAttesaDiFine, the status text changes and Fine modifica becomes
    // the default button, so Enter ends the edit.
    if (m_sessione)
        connect(m_sessione, &SessioneEditor::InAttesaDiFine, this, [this] {
            m_etcStato->setText(QStringLiteral("Al termine della modifica, salvare il documento e premere \"Fine modifica\"."));
            m_cmdFine->setDefault(true);
        });
    // The picker starts collapsed, at the top-left corner.
    Riduci();
    move(0, 0);
}

bool frmSelezionaMacro::eventFilter(QObject* o, QEvent* e)
{
    // Only the link's mouse release is consumed here; every other event goes on to the base
    // filter.
    if (o == m_etcMacro && e->type() == QEvent::MouseButtonRelease) {
        Espandi();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmSelezionaMacro::Espandi()
{
    m_lEspanso = true;
    m_corElenco->show();
    m_etcStato->show();
    resize(PixelDa(LARGHEZZA), PixelDa(ALTEZZA));
    // Never off the screen.
    if (const QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        QPoint p = pos();
        // std::clamp needs low ≤ high, so std::max raises the upper bound when the window is wider
        // than the area. For example, with an area from 0 to 1919 and a width of 800, x is kept
        // between 0 and 1119.
        p.setX(std::clamp(p.x(), a.left(), std::max(a.left(), a.right() - width())));
        p.setY(std::clamp(p.y(), a.top(), std::max(a.top(), a.bottom() - height())));
        move(p);
    }
    // The catalogue is read only while the list is empty: the first expansion, or after a read
    // that failed or found nothing.
    if (m_dbgElenco->count() == 0)
        CaricaElenco();
}

void frmSelezionaMacro::Riduci()
{
    m_lEspanso = false;
    m_corElenco->hide();
    m_etcStato->hide();
    // With the list and the status hidden, adjustSize shrinks the window to the header. Its width
    // stays at least a quarter of the expanded width.
    adjustSize();
    resize(std::max(width(), PixelDa(LARGHEZZA / 4)), sizeHint().height());
}

void frmSelezionaMacro::CaricaElenco()
{
    m_dbgElenco->clear();
    m_righe.clear();
    // m_righe was cleared first, so a failed read shows the error and leaves the list empty.
    try {
        m_righe = ElencoMacroEsercizio();
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, CAPTION);
    }
    for (const RigaMacro& r : std::as_const(m_righe)) {
        auto* i = new QListWidgetItem(r.cTitolo, m_dbgElenco);
        // List row n and m_righe[n] match, because both are filled in the same order. The row's
        // nId is also kept in Qt::UserRole.
        i->setData(Qt::UserRole, qlonglong(r.nId));
    }
}

void frmSelezionaMacro::MostraRiga(int n)
{
    // The grid is cleared first, so an out-of-range row (such as -1 when the list is cleared)
    // leaves it empty.
    m_grdInput0->clear();
    m_voci.clear();
    if (n < 0 || n >= m_righe.size())
        return;
    try {
        // The row as the catalogue has it now.
        const std::optional<RigaMacro> r = RigaMacroEsercizio(m_righe[n].nId);
        // A plain row, or a row no longer in the catalogue, leaves the grid empty.
        if (r && r->Tipo() == TipoRigaMacro::Prospetti)
            m_voci = MacroProspetti();
        else if (r && r->Tipo() == TipoRigaMacro::Conti)
            m_voci = MacroContiCee(*r);
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, CAPTION);
    }
    // Grid row k shows m_voci[k], which is what Scegli(k) relies on.
    for (const VoceMacro& v : std::as_const(m_voci))
        new QTreeWidgetItem(m_grdInput0, {v.cCodice, v.cTitolo});
    m_grdInput0->resizeColumnToContents(0);
}

void frmSelezionaMacro::SelezionaRiga(int n)
{
    if (n < 0 || n >= m_righe.size()) {
        MostraMessaggio(QStringLiteral("Nessuna riga selezionata!"), msAttenzione, CAPTION);
        return;
    }
    std::optional<RigaMacro> r;
    try {
        // The row is read again by Id rather than taken from m_righe, so its type and codes are
        // current.
        r = RigaMacroEsercizio(m_righe[n].nId);
    } catch (const std::exception& e) {
        MostraMessaggio(TestoEccezione(e), msErrore, CAPTION);
        return;
    }
    if (!r)
        return;
    if (r->Tipo() != TipoRigaMacro::Semplice) {
        // Changing the current row fires currentRowChanged, which runs MostraRiga. If the row is
        // already current, the grid is refreshed directly. The first entry is then highlighted and
        // focused, so Enter picks it.
        if (m_dbgElenco->currentRow() != n)
            m_dbgElenco->setCurrentRow(n);
        else
            MostraRiga(n);
        if (m_grdInput0->topLevelItemCount() > 0) {
            m_grdInput0->setCurrentItem(m_grdInput0->topLevelItem(0));
            m_grdInput0->setFocus();
        }
        return;
    }
    // Only a confirmed macro goes on the clipboard: No leaves there what the user had.
    const QString c = CodiceMacroDocumento(r->cCodiceInterno, r->cCodiceMacro);
    if (MostraMessaggio(DomandaInserimentoMacro(r->cTitolo, c), msSINO | msDomanda, CAPTION) == mrSI)
        Copia(c);
    // The window collapses whatever the answer.
    Riduci();
}

void frmSelezionaMacro::Scegli(int n)
{
    if (n < 0 || n >= m_voci.size()) {
        MostraMessaggio(QStringLiteral("Nessuna riga selezionata!"), msAttenzione, CAPTION);
        return;
    }
    Copia(m_voci[n].cCodice);
    Riduci();
}

void frmSelezionaMacro::Copia(const QString& cCodice)
{
    // setText replaces whatever the clipboard held.
    QGuiApplication::clipboard()->setText(cCodice);
    m_etcStato->setText(QStringLiteral("Macro ") + cCodice + QStringLiteral(" copiata: incollarla nel documento con Ctrl+V."));
}

void frmSelezionaMacro::closeEvent(QCloseEvent* e)
{
    // While the session runs the close box only collapses the picker.
    if (m_sessione && m_sessione->Stato() == SessioneEditor::Esito::InCorso) {
        e->ignore();
        Riduci();
        return;
    }
    QWidget::closeEvent(e);
}

void ApriDocumentoInEditor(const QString& cNomeFile, const QString& cCartella, QWidget* owner)
{
    // A slash is added only when the folder lacks one: "Docs" and "Nota" give "Docs/Nota.rtf".
    const QString cFile = (cCartella.endsWith(u'/') ? cCartella : cCartella + u'/') + cNomeFile + QStringLiteral(".rtf");
    SessioneEditor sessione;
    // The picker deletes itself on close (WA_DeleteOnClose). QPointer then turns null, so the
    // later close and delete are skipped.
    QPointer<frmSelezionaMacro> picker = new frmSelezionaMacro(&sessione, nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    const QString cTitolo = owner ? owner->windowTitle() : CAPTION;
    // If the session cannot start, the picker that was never shown is deleted here and the error
    // is reported.
    if (!sessione.Avvia(cFile)) {
        delete picker;
        MostraMessaggio(sessione.Errore(), msErrore, cTitolo);
        return;
    }
    // The main window makes room for the word processor while the session runs.
    QPointer<QWidget> principale = dynamic_cast<QWidget*>(Principale());
    if (principale)
        principale->showMinimized();
    picker->show();
    // Attendi blocks until the session ends; only then are the picker closed and the main window
    // maximised.
    const SessioneEditor::Esito e = sessione.Attendi();
    if (picker)
        picker->close();
    if (principale)
        principale->showMaximized();
    // Only a timeout is reported; any other outcome ends without a message.
    if (e == SessioneEditor::Esito::TempoScaduto)
        MostraMessaggio(SessioneEditor::MessaggioTempoScaduto(), msAttenzione, cTitolo);
}

} // namespace qv
