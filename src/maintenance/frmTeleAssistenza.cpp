/*
 * Builds a fixed-size consent window whose single input card shows the service guarantees as
 * read-only HTML above an authorization checkbox, and lets the framework explorer bar drive it
 * through the EventiExplorerBar callbacks. The OK button's enabled state follows the checkbox, and
 * its caption doubles as the mode switch: SchedaVisualizza sets CONNETTI, Ctrl+F12 sets COLLEGA,
 * and SchedaConferma tells AvviaTeleAssistenza whether it reads COLLEGA. Validation passes only
 * with consent checked and any running session closed.
 */
#include "maintenance/frmTeleAssistenza.h"

#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "maintenance/TeleAssistenza.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString CONNETTI = QStringLiteral("&Connetti");
const QString COLLEGA = QStringLiteral("&Collega");

// Contains accented letters, so it is decoded with QString::fromUtf8 when loaded into the viewer.
const char* const GARANZIE =
    "<p>A <b>garanzia del cliente</b>, si dichiara quanto segue:</p><p></p>"
    "<p>1. Il monitor del cliente non verrà <b>mai oscurato</b>, per cui il cliente, sul proprio monitor, vedrà "
    "sempre tutte le operazioni che il supporter eseguirà.</p>"
    "<p>2. Il cliente potrà sempre utilizzare <b>mouse e tastiera</b>, anche se, a volte, sarà invitato a non "
    "usarli.</p>"
    "<p>3. Eventuali trasferimenti di file che dovessero rendersi necessari, dovranno essere <b>esplicitamente "
    "autorizzati</b> dal cliente.</p>"
    "<p>4. Non verrà <b>mai</b> eseguita alcuna <b>registrazione</b> nè rimarrà alcuna <b>traccia</b>, dopo la "
    "disconnessione, delle operazioni effettuate.</p><p></p>"
    "<p><b>Ogni operazione eseguita ha il solo scopo di rispondere alle esigenze del cliente.</b></p>";

} // namespace

frmTeleAssistenza::frmTeleAssistenza(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmTeleAssistenza"));
    setWindowTitle(CAPTION_TELEASSISTENZA);
    setFixedSize(PixelDa(10500), PixelDa(6300));
    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    auto* scheda = new QFrame(this);
    scheda->setObjectName(QStringLiteral("corInput_0"));
    // The selector names this object, so only this frame gets the grey background; the viewer and
    // checkbox inside keep their own.
    scheda->setStyleSheet(QStringLiteral("QFrame#corInput_0 { background: rgb(224, 224, 224); }"));
    auto* v = new QVBoxLayout(scheda);
    m_rtfInfo = new QTextEdit(scheda);
    m_rtfInfo->setObjectName(QStringLiteral("rtfInfo"));
    m_rtfInfo->setReadOnly(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    m_rtfInfo->setFont(f);
    m_rtfInfo->setHtml(QString::fromUtf8(GARANZIE));
    m_chkAccetto = new QCheckBox(QStringLiteral("Autorizzo l'intervento di assistenza sul mio Pc"), scheda);
    m_chkAccetto->setObjectName(QStringLiteral("chkAccetto"));
    v->addWidget(m_rtfInfo, 1);
    v->addWidget(m_chkAccetto);
    // OK is disabled whenever consent is withdrawn, so the card cannot be confirmed without the
    // box ticked.
    connect(m_chkAccetto, &QCheckBox::toggled, this,
            [this](bool lSpuntato) { m_kxExplorerBar1->ButtonOK()->setEnabled(lSpuntato); });

    auto* sc = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), this);
    sc->setObjectName(QStringLiteral("scAlternativa"));
    sc->setContext(Qt::WindowShortcut);
    connect(sc, &QShortcut::activated, this, &frmTeleAssistenza::ModalitaAlternativa);
}

// The caption is the only record of the mode; the next SchedaVisualizza resets it to CONNETTI.
void frmTeleAssistenza::ModalitaAlternativa() { m_kxExplorerBar1->ButtonOK()->setText(COLLEGA); }

void frmTeleAssistenza::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput) { nInput = 1; }

// Binds the first data item to the checkbox, so the framework's card data carries the consent
// state.
void frmTeleAssistenza::InizializzaInput(ArrayDati& aDati) { CollegaControllo(*aDati[0], m_chkAccetto); }

void frmTeleAssistenza::SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/)
{
    m_kxExplorerBar1->ButtonOK()->setText(CONNETTI);
    m_kxExplorerBar1->ButtonOK()->setEnabled(m_chkAccetto->isChecked());
}

void frmTeleAssistenza::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = false; }

void frmTeleAssistenza::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // Per-control checks pass untouched; only the whole-card check, signalled by NESSUNA_SCHEDA,
    // can cancel.
    if (nControllo != NESSUNA_SCHEDA)
        return;
    // Short-circuit order matters: the active session is asked to close only after consent is
    // confirmed, so an unchecked box never closes it.
    if (!m_chkAccetto->isChecked() || !ChiudiSessioneTeleAssistenzaAttiva())
        Annulla = true;
}

void frmTeleAssistenza::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/,
                                       QString& /*cErrore*/)
{
    AvviaTeleAssistenza(m_kxExplorerBar1->ButtonOK()->text() == COLLEGA);
}

void frmTeleAssistenza::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted())
        m_kxExplorerBar1->ButtonOK()->setEnabled(true);
}

} // namespace qv
