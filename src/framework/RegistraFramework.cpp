/*
 * Registers the developers' test form and wires up the context help. A single GuidaProgramma is
 * handed to the command table, and a filter on the application routes F1 to it. MostraPer builds a
 * list of help pages, tries them in order and shows the first that opens; if none opens, it shows
 * a message naming the first page.
 */
#include "framework/RegistraFramework.h"

#include "core/kxMessaggio.h"
#include "framework/frmProvaControllo.h"
#include "framework/kxGuidaPagina.h"
#include "shell/kxComandi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qv {

namespace {

// F1 pressed anywhere in the program opens the context help.
class TastoGuida : public QObject {
public:
    explicit TastoGuida(GuidaProgramma& guida) : QObject(qApp), m_guida(guida) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Auto-repeat is ignored, so holding F1 opens the help once; while the help is disabled,
        // F1 passes through untouched.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1
            || static_cast<QKeyEvent*>(e)->isAutoRepeat() || !o->isWidgetType() || !m_guida.Attiva())
            return false;
        m_guida.MostraPer(o);
        return true;
    }

private:
    GuidaProgramma& m_guida;
};

// This is a function-local static built on first use, so the command table and the filter share
// one object.
GuidaProgramma& Guida()
{
    static GuidaProgramma g;
    return g;
}

} // namespace

void GuidaProgramma::MostraPer(const QObject* o)
{
    if (!m_lAttiva)
        return;
    QStringList argomenti;
    if (!m_cArgomento.isEmpty()) {
        argomenti << m_cArgomento;
    } else {
        const QWidget* w = o && o->isWidgetType() ? static_cast<const QWidget*>(o)->window() : QApplication::activeWindow();
        // Climbs from window to owning window until it finds one whose name has the "frm" prefix.
        // A dialog without such a name, owned by frmClienti, yields "Clienti.HTM".
        for (; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
            if (w->objectName().startsWith(QStringLiteral("frm"))) {
                argomenti << w->objectName().mid(3) + QStringLiteral(".HTM");
                break;
            }
        }
        argomenti << GUIDA_PRINCIPALE;
    }
    for (const QString& c : argomenti)
        if (MostraPaginaGuida(c))
            return;
    MostraMessaggio(QStringLiteral("Pagina della guida non disponibile (") + argomenti.first() + QStringLiteral(")."),
                    msInformazione, QStringLiteral("Guida"));
}

void RegistraFramework()
{
    // A framework form to try the control on, for developers only.
    RegistraForm(QStringLiteral("frmProvaControllo"), [](QWidget* owner) { return new frmProvaControllo(owner); },
                 true);

    Azioni().Guida = &Guida();
    // The static pointer installs the filter only once. If qApp does not exist yet, nothing is
    // installed, and a later call can still install it.
    static TastoGuida* tasto = nullptr;
    if (!tasto && qApp) {
        tasto = new TastoGuida(Guida());
        qApp->installEventFilter(tasto);
    }
}

} // namespace qv
