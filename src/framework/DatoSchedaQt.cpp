/*
 * Wraps Qt input widgets behind the ControlloDato interface so that a DatoScheda can read, write,
 * enable, show and focus its control without knowing the widget kind. AdattaControllo picks the
 * adapter from the widget's class, and CollegaControllo hands it to the descriptor, which then
 * owns it. Each adapter holds its widget in a QPointer, so every call checks for null and becomes
 * a no-op, or returns an empty or false value, once the widget is destroyed. User edits reach the
 * descriptor through SegnalaModifica, and the F2 key reaches it through SegnalaF2 via the event
 * filter.
 */
#include "framework/DatoSchedaQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qv {

ControlloWidget::ControlloWidget(QWidget* w) : m_widget(w)
{
    // The filter is installed on the widget itself, so F2 is seen only while this widget has the
    // key focus.
    if (w)
        w->installEventFilter(this);
}

bool ControlloWidget::Abilitato() const { return m_widget && m_widget->isEnabled(); }
void ControlloWidget::ImpostaAbilitato(bool l)
{
    if (m_widget)
        m_widget->setEnabled(l);
}
// isHidden reflects the widget's own flag, so a control inside a hidden container still counts as
// visible.
bool ControlloWidget::Visibile() const { return m_widget && !m_widget->isHidden(); }
void ControlloWidget::ImpostaVisibile(bool l)
{
    if (m_widget)
        m_widget->setVisible(l);
}
void ControlloWidget::DaiFuoco()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}
QString ControlloWidget::Nome() const { return m_widget ? m_widget->objectName() : QString(); }
QStringList ControlloWidget::Contenitori() const
{
    QStringList r;
    // Walks from the nearest parent up to the top-level window, so the list is ordered innermost
    // first and is empty for a top-level or destroyed widget.
    for (QWidget* p = m_widget ? m_widget->parentWidget() : nullptr; p; p = p->parentWidget())
        r << p->objectName();
    return r;
}
QString ControlloWidget::TitoloFinestra() const { return m_widget ? m_widget->window()->windowTitle() : QString(); }
void ControlloWidget::ImpostaSuggerimento(const QString& c)
{
    if (m_widget)
        m_widget->setToolTip(c);
}

bool ControlloWidget::eventFilter(QObject* o, QEvent* e)
{
    // Only a bare F2 counts, and only while avvisoF2 is set. Shift+F2 or F2 with avvisoF2 off goes
    // on to the widget as usual.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2
        && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && avvisoF2) {
        SegnalaF2();
        // Returning true consumes the key, so the widget never sees this F2.
        return true;
    }
    return QObject::eventFilter(o, e);
}

// ---- Line edit ----

ControlloLineEdit::ControlloLineEdit(QLineEdit* w) : ControlloWidget(w)
{
    // textEdited fires only for typing, not for setText, so ImpostaTesto does not mark the
    // descriptor modified.
    connect(w, &QLineEdit::textEdited, this, [this] { SegnalaModifica(); });
}
QLineEdit* ControlloLineEdit::Edit() const { return static_cast<QLineEdit*>(m_widget.data()); }
QString ControlloLineEdit::Testo() const { return m_widget ? Edit()->text() : QString(); }
void ControlloLineEdit::ImpostaTesto(const QString& c)
{
    if (m_widget)
        Edit()->setText(c);
}
void ControlloLineEdit::ImpostaLunghezzaMassima(int n)
{
    if (m_widget)
        Edit()->setMaxLength(n > 0 ? n : 32767);
}

// ---- Check box ----

ControlloCheckBox::ControlloCheckBox(QCheckBox* w) : ControlloWidget(w)
{
    // clicked fires for user clicks but not for setChecked, so filling the box from code is not a
    // modification.
    connect(w, &QCheckBox::clicked, this, [this] { SegnalaModifica(); });
}
void ControlloCheckBox::ImpostaTesto(const QString& c)
{
    const QString t = c.trimmed();
    // Empty, "0" and "false" in any case (after trimming) clear the box, and any other text ticks
    // it. For example, " 0 " clears it, while "no" and "2" tick it.
    ImpostaSpuntato(!(t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0));
}
bool ControlloCheckBox::Spuntato() const { return m_widget && static_cast<QCheckBox*>(m_widget.data())->isChecked(); }
void ControlloCheckBox::ImpostaSpuntato(bool l)
{
    if (m_widget)
        static_cast<QCheckBox*>(m_widget.data())->setChecked(l);
}

// ---- Combo box ----

ControlloComboBox::ControlloComboBox(QComboBox* w) : ControlloWidget(w)
{
    // activated fires only when the user picks an item, not on setCurrentIndex.
    connect(w, &QComboBox::activated, this, [this] { SegnalaModifica(); });
    if (w->lineEdit()) {
        // In an editable box the keys go to the inner line edit, so F2 has to be caught there as
        // well.
        w->lineEdit()->installEventFilter(this);
        connect(w->lineEdit(), &QLineEdit::textEdited, this, [this] { SegnalaModifica(); });
    }
}
QString ControlloComboBox::Testo() const { return m_widget ? static_cast<QComboBox*>(m_widget.data())->currentText() : QString(); }
void ControlloComboBox::ImpostaTesto(const QString& c)
{
    if (!m_widget)
        return;
    auto* b = static_cast<QComboBox*>(m_widget.data());
    const int i = b->findText(c, Qt::MatchExactly);
    // An exact match selects the item. Otherwise, an editable box shows the text as typed, and a
    // fixed box is left with no selection, after which Testo returns an empty string.
    if (i >= 0)
        b->setCurrentIndex(i);
    else if (b->isEditable())
        b->setEditText(c);
    else
        b->setCurrentIndex(-1);
}
void ControlloComboBox::ImpostaLunghezzaMassima(int n)
{
    // A non-editable combo has no line edit, so the limit is silently skipped.
    if (m_widget && static_cast<QComboBox*>(m_widget.data())->lineEdit())
        static_cast<QComboBox*>(m_widget.data())->lineEdit()->setMaxLength(n > 0 ? n : 32767);
}

// ---- Multi-line text ----

ControlloTextEdit::ControlloTextEdit(QTextEdit* w) : ControlloWidget(w)
{
    // Unlike the line edit, textChanged also fires for setPlainText, so ImpostaTesto marks this
    // descriptor modified as well.
    connect(w, &QTextEdit::textChanged, this, [this] { SegnalaModifica(); });
}
QString ControlloTextEdit::Testo() const { return m_widget ? static_cast<QTextEdit*>(m_widget.data())->toPlainText() : QString(); }
void ControlloTextEdit::ImpostaTesto(const QString& c)
{
    if (m_widget)
        static_cast<QTextEdit*>(m_widget.data())->setPlainText(c);
}

ControlloPlainTextEdit::ControlloPlainTextEdit(QPlainTextEdit* w) : ControlloWidget(w)
{
    // As with QTextEdit, textChanged also fires when ImpostaTesto sets the text from code.
    connect(w, &QPlainTextEdit::textChanged, this, [this] { SegnalaModifica(); });
}
QString ControlloPlainTextEdit::Testo() const
{
    return m_widget ? static_cast<QPlainTextEdit*>(m_widget.data())->toPlainText() : QString();
}
void ControlloPlainTextEdit::ImpostaTesto(const QString& c)
{
    if (m_widget)
        static_cast<QPlainTextEdit*>(m_widget.data())->setPlainText(c);
}

std::unique_ptr<ControlloDato> AdattaControllo(QWidget* w)
{
    // A null or unsupported widget falls through every qobject_cast and gets no adapter.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return std::make_unique<ControlloLineEdit>(e);
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return std::make_unique<ControlloCheckBox>(c);
    if (auto* b = qobject_cast<QComboBox*>(w))
        return std::make_unique<ControlloComboBox>(b);
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return std::make_unique<ControlloTextEdit>(t);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return std::make_unique<ControlloPlainTextEdit>(p);
    return nullptr;
}

bool CollegaControllo(DatoScheda& dato, QWidget* w)
{
    auto c = AdattaControllo(w);
    if (!c)
        return false;
    // The descriptor takes ownership of the adapter, and the adapter's lifetime is independent of
    // the widget's.
    dato.ImpostaControllo(std::move(c));
    return true;
}

void ImpostaSolaLettura(QLineEdit* e)
{
    if (!e)
        return;
    e->setReadOnly(true);
    QPalette p = e->palette();
    // Painting the editing area in the window colour makes the box look like a label while its
    // text can still be selected and copied.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
}

} // namespace qv
