/*
 * Builds the data-folder dialog and drives it through the explorer-bar events. SchedaAzzera picks
 * the mode from the previous path. The Sfoglia button and SchedaValidate both check the box
 * through VerificaPercorso, which stores the path parts and archive suffix it finds.
 * SchedaConferma joins the box text with that suffix to fill cNuovoPercorso and lCreaStruttura.
 * MostraLocalizzazioneArchivi creates the form, runs it modally or through an installed runner,
 * copies the outputs and deletes it.
 */
#include "maintenance/frmLocalizzazioneArchivi.h"

#include "shell/kxModale.h"

#include "core/kxMessaggio.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/OkPredefinito.h"
#include "maintenance/SfogliaCartelle.h"
#include "shell/mMenuPrincipale.h"

#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Localizzazione Archivi");

// Builds a plain-text, word-wrapped, centred label with the given point size and weight. Its text
// is filled in later by ImpostaModalita or MostraEsitoPercorso.
QLabel* Etichetta(const QString& cNome, QWidget* parent, int nPunti, bool lGrassetto)
{
    auto* l = new QLabel(parent);
    l->setObjectName(cNome);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPointSize(nPunti);
    f.setBold(lGrassetto);
    l->setFont(f);
    return l;
}

// The read-only path box: a path too long for it is shortened in the middle, so that both its
// start and the folder that matters stay in view; the whole path is in the tooltip.
class CasellaPercorso : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QStyleOptionFrame o;
        initStyleOption(&o);
        // The contents area is narrowed by 4 pixels on each side. When the text fits, the default
        // painting (cursor, selection) is kept.
        const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &o, this).adjusted(4, 0, -4, 0);
        if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
            QLineEdit::paintEvent(e);
            return;
        }
        // Otherwise the panel and the text are drawn here, and no cursor is drawn. A path wider
        // than the box keeps its beginning and its end with an ellipsis in between.
        QPainter p(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, this);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(area, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

// A single runner is kept for the whole process. It stays empty until
// ImpostaEsecutoreLocalizzazione sets it.
EsecutoreLocalizzazione& EsecutoreCorrente()
{
    static EsecutoreLocalizzazione f;
    return f;
}

} // namespace

frmLocalizzazioneArchivi::frmLocalizzazioneArchivi(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLocalizzazioneArchivi"));
    setWindowTitle(CAPTION);
    setFixedSize(PixelDa(10500), PixelDa(6300));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    ImpostaOkPredefinito(this, m_kxExplorerBar1);

    auto* scheda = new QFrame(this);
    scheda->setObjectName(QStringLiteral("corInput_0"));
    auto* v = new QVBoxLayout(scheda);
    v->setContentsMargins(PixelDa(120), PixelDa(120), PixelDa(120), PixelDa(120));

    // The labels are created out of index order, and index 4 is never created. The layout below
    // places them as 0, 1, 3, stretch, 2, path row, 5, stretch.
    m_etcLabel[0] = Etichetta(QStringLiteral("etcLabel_0"), scheda, 13, true);
    m_etcLabel[1] = Etichetta(QStringLiteral("etcLabel_1"), scheda, 10, false);
    m_etcLabel[3] = Etichetta(QStringLiteral("etcLabel_3"), scheda, 10, true);
    // Label 3 is the red warning. ImpostaModalita shows it only when the mode's texts ask for it.
    m_etcLabel[3]->setStyleSheet(QStringLiteral("color: #C00000;"));
    m_etcLabel[2] = Etichetta(QStringLiteral("etcLabel_2"), scheda, 10, false);
    m_etcLabel[5] = Etichetta(QStringLiteral("etcLabel_5"), scheda, 9, true);

    // The path changes only through the picker.
    m_txtTarget = new CasellaPercorso(scheda);
    m_txtTarget->setObjectName(QStringLiteral("txtTarget"));
    ImpostaSolaLettura(m_txtTarget);
    m_txtTarget->setAlignment(Qt::AlignCenter);
    QFont f = m_txtTarget->font();
    f.setPointSize(12);
    f.setBold(true);
    m_txtTarget->setFont(f);
    m_txtTarget->setMinimumHeight(PixelDa(450));
    // The tooltip follows the text, so the full path can still be read when the box shows it
    // shortened.
    connect(m_txtTarget, &QLineEdit::textChanged, m_txtTarget, &QWidget::setToolTip);

    m_cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), scheda);
    m_cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    m_cmdSfoglia->setFixedSize(PixelDa(1200), PixelDa(375));
    connect(m_cmdSfoglia, &QPushButton::clicked, this, &frmLocalizzazioneArchivi::cmdSfoglia_Click);

    v->addWidget(m_etcLabel[0]);
    v->addWidget(m_etcLabel[1]);
    v->addWidget(m_etcLabel[3]);
    v->addStretch(1);
    v->addWidget(m_etcLabel[2]);
    auto* riga = new QHBoxLayout;
    riga->addWidget(m_txtTarget, 1);
    riga->addWidget(m_cmdSfoglia);
    v->addLayout(riga);
    v->addWidget(m_etcLabel[5]);
    v->addStretch(1);

    // Label 3 waits for ImpostaModalita, and label 5 waits for the first verdict from
    // MostraEsitoPercorso.
    m_etcLabel[3]->hide();
    m_etcLabel[5]->hide();
}

// Any index outside 0 to 5 returns nullptr. So does 4, whose slot stays null.
QLabel* frmLocalizzazioneArchivi::etcLabel(int n) const { return n >= 0 && n < 6 ? m_etcLabel[n] : nullptr; }

void frmLocalizzazioneArchivi::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The window is centred only on its first show; later shows keep wherever the window was
    // moved.
    if (m_lCentrata)
        return;
    m_lCentrata = true;
    // Makes the window's centre match the centre of its screen's available area. Without a screen,
    // the window stays where it is.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// ---- Framework events ------------------------------------------------------------------------

void frmLocalizzazioneArchivi::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // The form has one input card. When Progettazione() is true, the object name is appended to
    // the title.
    nInput = 1;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

// Data item 0 is bound to the path box.
void frmLocalizzazioneArchivi::InizializzaInput(ArrayDati& aDati) { CollegaControllo(*aDati[0], m_txtTarget); }

void frmLocalizzazioneArchivi::SchedaAzzera(ArrayDati& /*aDati*/, QString& /*cIntestazione*/)
{
    // The order matters. Move is the default. A missing database at the previous path turns it
    // into unreachable. An empty previous path overrides both with first start and shows the
    // default folder. For example, an empty previous path fails EsisteDatabase and would be
    // unreachable, but it ends as first start.
    lCreaStruttura = false;
    m_nModalita = mlSpostamento;
    if (!EsisteDatabase(cPercorsoPrecedente, cDatabase))
        m_nModalita = mlNonRaggiungibili;
    m_txtTarget->setText(cPercorsoPrecedente);
    if (cPercorsoPrecedente.isEmpty()) {
        m_nModalita = mlPrimoAvvio;
        m_txtTarget->setText(CartellaPredefinita());
    }
    // Cleared so that a suffix left by an earlier check can never be appended on confirm.
    m_cSuffissoArchivi.clear();
    // In unreachable mode the box still holds the old path, which ImpostaModalita splits to name
    // its server.
    ImpostaModalita(m_nModalita);
}

void frmLocalizzazioneArchivi::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata)
{
    // Nothing here is ever saved: closing asks nothing.
    lModificata = false;
}

void frmLocalizzazioneArchivi::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // Only a call with NESSUNA_SCHEDA runs the path check; any other value returns without
    // checking.
    if (nControllo != NESSUNA_SCHEDA)
        return;
    // An empty rejection text means the path is accepted. Otherwise the message is shown and
    // Annulla keeps the window open. The check also refreshes the suffix that SchedaConferma
    // relies on.
    const QString cRifiuto = MessaggioRifiutoPercorso(m_nModalita, VerificaPercorso(m_txtTarget->text()));
    if (cRifiuto.isEmpty())
        return;
    MostraMessaggio(cRifiuto, msOK, QString());
    Annulla = true;
}

void frmLocalizzazioneArchivi::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/,
                                              QString& /*cErrore*/)
{
    // The check has just run on this path: the suffix belongs to it. Whatever happens here the
    // window closes afterwards.
    const QString cScelto = m_txtTarget->text() + m_cSuffissoArchivi;
    // When the chosen folder is the current one, only a message is shown; cNuovoPercorso stays
    // empty and lCreaStruttura stays false.
    if (StessoPercorso(cScelto, cPercorsoPrecedente)) {
        MostraMessaggio(MessaggioNessunaModifica(cPercorsoPrecedente), msOK, QString());
        return;
    }
    if (MostraMessaggio(DomandaNuovoPercorso(cScelto), msSINO | msDomanda, TITOLO_CONFERMA_PERCORSO) != mrSI)
        return;
    cNuovoPercorso = cScelto;
    // The structure must be created when the confirmed folder holds no cDatabase.
    lCreaStruttura = !EsisteDatabase(cNuovoPercorso, cDatabase);
}

// ---- Form procedures -------------------------------------------------------------------------

void frmLocalizzazioneArchivi::ImpostaModalita(uint8_t nModo)
{
    // Only unreachable mode splits the box path again. Other modes use m_parti as the last check
    // left it, which is empty before any check.
    if (nModo == mlNonRaggiungibili)
        ScomponiPercorso(m_txtTarget->text());   // still the unreachable folder: names its server
    const auto t = TestiPerModalita(nModo, m_parti.cServer);
    // When no texts come back for the mode, every label is left as it was.
    if (!t)
        return;
    m_etcLabel[0]->setText(t->cTitolo);
    m_etcLabel[1]->setText(t->cSottotitolo);
    m_etcLabel[2]->setText(t->cIstruzione);
    m_etcLabel[3]->setText(t->cAvviso);
    m_etcLabel[3]->setVisible(t->lAvviso);
}

// The qv:: qualification calls the free function rather than this member of the same name.
void frmLocalizzazioneArchivi::ScomponiPercorso(const QString& cPercorso) { m_parti = qv::ScomponiPercorso(cPercorso); }

// Stores the parts and suffix as a side effect, so SchedaConferma uses the suffix of whichever
// check ran last.
uint8_t frmLocalizzazioneArchivi::VerificaPercorso(const QString& cPercorso)
{
    const VerificaArchivi v = qv::VerificaPercorso(cPercorso, cDatabase);
    m_parti = v.parti;
    m_cSuffissoArchivi = v.cSuffissoArchivi;
    return v.nEsito;
}

void frmLocalizzazioneArchivi::MostraEsitoPercorso()
{
    const uint8_t nEsito = VerificaPercorso(m_txtTarget->text());
    m_etcLabel[5]->setText(TestoEsitoPercorso(nEsito, m_nModalita));
    m_etcLabel[5]->setVisible(true);
}

void frmLocalizzazioneArchivi::cmdSfoglia_Click()
{
    // The picker opens at the box path. On cancel, an empty result keeps the box unchanged, but
    // the verdict is still recomputed and shown for the current text.
    const QString cScelto = PercorsoSelezionato(Sfoglia().Mostra(this, m_txtTarget->text(), TITOLO_SFOGLIA));
    if (!cScelto.isEmpty())
        m_txtTarget->setText(cScelto);
    MostraEsitoPercorso();
    // Back on the path box: Enter then confirms the card with OK, as in the other dialogs
    // (a push button outside a dialog box does nothing with Enter).
    m_txtTarget->setFocus(Qt::OtherFocusReason);
}

// ---- Caller ------------------------------------------------------------------------------------

void ImpostaEsecutoreLocalizzazione(EsecutoreLocalizzazione f) { EsecutoreCorrente() = std::move(f); }

EsitoLocalizzazione MostraLocalizzazioneArchivi(const QString& cPercorsoPrecedente, const QString& cDatabase)
{
    // A QPointer becomes null if the form is deleted while the runner or modal loop is running. In
    // that case the outputs are never read from a dead object.
    QPointer<frmLocalizzazioneArchivi> form = new frmLocalizzazioneArchivi(nullptr);
    form->cPercorsoPrecedente = cPercorsoPrecedente;
    form->cDatabase = cDatabase;
    // An installed runner replaces the modal loop, and an empty std::function tests false.
    if (EsecutoreCorrente())
        EsecutoreCorrente()(*form);
    else
        MostraModaleFinoAChiusura(form);
    EsitoLocalizzazione r;
    if (form) {
        r.cNuovoPercorso = form->cNuovoPercorso;
        r.lCreaStruttura = form->lCreaStruttura;
        // The form is deleted only while still alive. If it is already gone, r keeps its defaults:
        // an empty path and false.
        delete form.data();
    }
    return r;
}

} // namespace qv
