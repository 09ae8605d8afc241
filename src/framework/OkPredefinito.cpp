/*
 * Installs on a form an event filter that turns an Enter reaching the form itself into a click of
 * the explorer bar's OK button. The filter is a child of the form, so it is destroyed with it. It
 * holds the bar through a QPointer, so a destroyed bar makes it let every key through.
 */
#include "framework/OkPredefinito.h"

#include "framework/kxExplorerBar.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

namespace {

// Sees the Enter that the form's fields leave unhandled (it reaches the form itself).
class FiltroOkPredefinito : public QObject {
public:
    FiltroOkPredefinito(QWidget* form, kxExplorerBar* barra) : QObject(form), m_form(form), m_barra(barra) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_form || e->type() != QEvent::KeyPress || !m_barra)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Only a plain Enter counts. The keypad modifier is masked out so the numeric keypad's
        // Enter works, while Shift, Ctrl or Alt pass the key on.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget* fuoco = QApplication::focusWidget();
        const bool lCampo = fuoco && m_form->isAncestorOf(fuoco)
                            && (qobject_cast<QLineEdit*>(fuoco) || qobject_cast<QAbstractSpinBox*>(fuoco)
                                || qobject_cast<QCheckBox*>(fuoco) || qobject_cast<QRadioButton*>(fuoco)
                                || qobject_cast<QComboBox*>(fuoco));
        QPushButton* ok = m_barra->ButtonOK();
        if (!lCampo || m_barra->Visualizza() != vsScheda || m_barra->OperazioneInterna() != 0 || !ok
            || !ok->isVisibleTo(m_form) || !ok->isEnabled())
            return false;
        // The event is consumed only when OK was clicked; in every other case it goes on to the
        // form.
        ok->click();
        return true;
    }

private:
    QWidget* m_form;
    QPointer<kxExplorerBar> m_barra;
};

} // namespace

void ImpostaOkPredefinito(QWidget* form, kxExplorerBar* barra)
{
    if (form && barra)
        form->installEventFilter(new FiltroOkPredefinito(form, barra));
}

} // namespace qv
