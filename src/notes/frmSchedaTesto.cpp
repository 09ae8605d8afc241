/*
 * Edits one paragraph text in a plain-text box: either the year's paragraph file of a tag or, with
 * lBase, the user's base text of that tag. The opener's properties cDesTesto, cTagToTesto and
 * cCorCaption are read through Variabile when the bar calls InizializzaForm and SchedaCarica.
 * SchedaCarica fixes the file name and path that later commands and SchedaConferma rely on, so it
 * must run before them. Side-menu commands, F4 and F8 all go through EseguiComando. Errors from
 * loading and from commands are shown as messages, while a failed save hands its text back in
 * cErrore.
 */
#include "notes/frmSchedaTesto.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxGestioneStringheXML.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "notes/EditorMacro.h"
#include "notes/GrigliaNote.h"
#include "notes/ParagrafiBase.h"
#include "notes/TestiParagrafo.h"
#include "shell/mMenuPrincipale.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// The public constructor always builds the paragraph editor; only the protected one, used by
// frmSchedaTestoBase, sets lBase.
frmSchedaTesto::frmSchedaTesto(QWidget* parent) : frmSchedaTesto(parent, false) {}

frmSchedaTesto::frmSchedaTesto(QWidget* parent, bool lBase)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_lBase(lBase)
{
    setObjectName(lBase ? QStringLiteral("frmSchedaTestoBase") : QStringLiteral("frmSchedaTesto"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(lBase ? QStringLiteral("Scheda Testo Base") : QStringLiteral("Scheda Testo"));
    setFixedSize(PixelDa(12000), PixelDa(7500));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    auto* c = new QFrame(this);
    c->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(c, lBase ? QStringLiteral("Testo Base") : QStringLiteral("Scheda"));
    auto* l = new QVBoxLayout(c);
    l->setContentsMargins(2, 2, 2, 2);
    m_txtTesto = CasellaTestoNote(c, l, QStringLiteral("txtTesto"));
    // The filter lets F4 and F8 typed in the box reach eventFilter before the text box handles
    // them.
    m_txtTesto->installEventFilter(this);
    c->hide();
    m_corInput0 = c;
}

// Reads a dynamic property set by the opener; a property that was never set yields an empty
// string.
QString frmSchedaTesto::Variabile(const char* cNome) const { return property(cNome).toString(); }

void frmSchedaTesto::InizializzaForm(QString& /*cDatabase*/, uint8_t& /*nInput*/)
{
    setWindowTitle((m_lBase ? QStringLiteral("Paragrafi Base Standard - ") : QStringLiteral("Gestione Nota Integrativa - "))
                   + Variabile("cDesTesto"));
    ImpostaDidascalia(m_corInput0, Variabile("cCorCaption"));
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmSchedaTesto::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& cIntestazione, uint8_t& /*nScheda*/)
{
    cIntestazione = Variabile("cDesTesto");
    ImpostaParametro(QStringLiteral("FlagTestoBase"), m_lBase ? QStringLiteral("FlagTestoBase") : QStringLiteral("True"));
    m_cNomeFile = m_lBase ? FileTestoBase(Variabile("cTagToTesto")) : FileParagrafo(Variabile("cTagToTesto"));
    // The base text lives under the user folder and the paragraph under the year folder. Both use
    // the file name kept in m_cNomeFile, which the fetch and save calls need.
    m_cPercorso = Percorso(m_lBase ? pNIUtente : pNIEsercizio) + m_cNomeFile;
    // If the read throws, the box keeps whatever it already held and the card still opens after
    // the message.
    try {
        m_txtTesto->setPlainText(LeggiFileUtf8(m_cPercorso));
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
    LasciaPassareEventi();
}

void frmSchedaTesto::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only commands of type 2 are run; other types return with AnnullaComando untouched.
    if (nTipo == 2)
        EseguiComando(cComando);
}

void frmSchedaTesto::EseguiComando(const QString& cComando)
{
    try {
        QString t = m_txtTesto->toPlainText();
        bool lPreso = false;
        // The user's base text and the previous year's text apply only to the paragraph editor; in
        // the base editor those commands match nothing and do nothing. Each fetch writes into t
        // and returns whether it took a text.
        if (cComando == QLatin1String("TestoUtente") && !m_lBase)
            lPreso = PrelevaTestoBaseUtente(t, m_cNomeFile);
        else if (cComando == QLatin1String("TestoProgramma"))
            lPreso = PrelevaTestoBaseProgramma(t, m_cNomeFile);
        else if (cComando == QLatin1String("TestoAnnoPrecedente") && !m_lBase)
            lPreso = PrelevaTestoBaseAnnoPrecedente(t, m_cNomeFile);
        else if (cComando == QLatin1String("InserisciMacro"))
            InserisciMacro(this, m_txtTesto);
        else if (cComando == QLatin1String("AnteprimaXBRL"))
            Anteprima();
        // The box is refilled only when a fetch returned true, so a refused fetch leaves the
        // user's edits in place.
        if (lPreso)
            m_txtTesto->setPlainText(t);
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
}

void frmSchedaTesto::Anteprima()
{
    // The preview shows the text as it will be stored, and the editor keeps it so.
    m_txtTesto->setPlainText(PulisciTesto(m_txtTesto->toPlainText()));
    LasciaPassareEventi();
    AnteprimaTestoHtml(this);
}

void frmSchedaTesto::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& Annulla, QString& cErrore)
{
    QString t = m_txtTesto->toPlainText();
    try {
        // The save call receives t by reference and may change it, so the box is refilled with t
        // to show what was stored. The opener's flag is written only when the save did not throw.
        const bool lTesto = m_lBase ? SalvaTestoBase(m_cNomeFile, t) : SalvaParagrafo(m_cNomeFile, t);
        m_txtTesto->setPlainText(t);
        LasciaPassareEventi();
        (m_lBase ? TestoBaseConDati() : SchedaConDati()) = lTesto;
    } catch (const std::exception& e) {
        // The text stays in the editor.
        cErrore = QString::fromUtf8(e.what());
        // Annulla together with cErrore tells the bar that the confirmation failed; the card stays
        // with its text.
        Annulla = true;
    }
}

void frmSchedaTesto::SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/)
{
    m_kxExplorerBar1->ButtonANNULLA()->setFocus();
    m_txtTesto->setFocus();
}

bool frmSchedaTesto::eventFilter(QObject* o, QEvent* e)
{
    // Returning true consumes F4 and F8, so the text box never receives them.
    if (o == m_txtTesto && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_F4) {
            EseguiComando(QStringLiteral("InserisciMacro"));
            return true;
        }
        if (k == Qt::Key_F8) {
            EseguiComando(QStringLiteral("AnteprimaXBRL"));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// F8 reaching the form from any child that did not take it also opens the preview, while F4 works
// only inside the text box.
void frmSchedaTesto::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F8) {
        EseguiComando(QStringLiteral("AnteprimaXBRL"));
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qv
