/*
 * Builds the three macro pickers on one base. Each subclass passes its kind, form name, caption
 * and size in twips to the shared constructor, which makes a fixed-size dialog centred on the
 * primary screen, holding the framework bar and its list. The bar then asks InizializzaForm for
 * the database of that kind. When a row is chosen, SelezioneValidate writes that row's macro text
 * into cMacroScelta, where the opener reads it.
 */
#include "notes/frmSceltaMacro.h"

#include "core/kxMessaggio.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "shell/mMenuPrincipale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

namespace qv {

frmSceltaMacro::frmSceltaMacro(TipoScelta tipo, const QString& cNome, const QString& cCaption, int nLarghezza,
                               int nAltezza, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_tipo(tipo)
{
    setObjectName(cNome);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(cCaption);
    // The twip sizes given by each subclass are turned into pixels by PixelDa, so every picker
    // opens at a size it cannot change.
    setFixedSize(PixelDa(nLarghezza), PixelDa(nAltezza));
    // When there is no primary screen, the pointer is null and the dialog keeps its default
    // position.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
}

void frmSceltaMacro::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    nInput = 0;
    cDatabase = DatabaseScelta(m_tipo);
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmSceltaMacro::SelezioneValidate(long& IDRecord, bool& Annulla, int /*Operazione*/)
{
    // For the generic tables, an ID of 0 means no row is there to pick, so the choice is refused
    // with a warning. The other kinds go on to MacroDellaRiga whatever the ID.
    if (m_tipo == TipoScelta::ProspettiGenerici && IDRecord == 0) {
        MostraMessaggio(QStringLiteral("Nessun prospetto generico presente!"), msAttenzione, windowTitle());
        Annulla = true;
        return;
    }
    // The result goes back through the shared cMacroScelta, not through a return value.
    cMacroScelta() = MacroDellaRiga(m_tipo, IDRecord);
}

frmElencoMacro::frmElencoMacro(QWidget* parent)
    : frmSceltaMacro(TipoScelta::Macro, QStringLiteral("frmElencoMacro"), QStringLiteral("Elenco macro"), 13785, 6675, parent)
{
}

frmPianoContiCee::frmPianoContiCee(QWidget* parent)
    : frmSceltaMacro(TipoScelta::PianoContiCee, QStringLiteral("frmPianoContiCee"), QStringLiteral("Piano dei conti Cee"),
                     13680, 7815, parent)
{
}

frmElencoProspettiGenerici::frmElencoProspettiGenerici(QWidget* parent)
    : frmSceltaMacro(TipoScelta::ProspettiGenerici, QStringLiteral("frmElencoProspettiGenerici"),
                     QStringLiteral("Elenco Prospetti Generici"), 13710, 7245, parent)
{
}

} // namespace qv
