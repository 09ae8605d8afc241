#pragma once
// Adapters that bind a DatoScheda to Qt widgets: line edits, check boxes, combo boxes and
// multi-line text boxes. F2 in the widget opens the descriptor's picker; what the user types
// marks the descriptor modified.

#include "framework/DatoScheda.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace qv {

// What every widget adapter shares.
class ControlloWidget : public QObject, public ControlloDato {
    Q_OBJECT
public:
    explicit ControlloWidget(QWidget* w);
    bool Abilitato() const override;
    void ImpostaAbilitato(bool l) override;
    bool Visibile() const override;
    void ImpostaVisibile(bool l) override;
    void DaiFuoco() override;
    QString Nome() const override;
    QStringList Contenitori() const override;
    QString TitoloFinestra() const override;
    void ImpostaSuggerimento(const QString& c) override;
    QObject* Oggetto() const override { return m_widget.data(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    QPointer<QWidget> m_widget;
};

class ControlloLineEdit : public ControlloWidget {
    Q_OBJECT
public:
    explicit ControlloLineEdit(QLineEdit* w);
    QString Testo() const override;
    void ImpostaTesto(const QString& c) override;
    void ImpostaLunghezzaMassima(int n) override;

private:
    QLineEdit* Edit() const;
};

class ControlloCheckBox : public ControlloWidget {
    Q_OBJECT
public:
    explicit ControlloCheckBox(QCheckBox* w);
    QString Testo() const override { return Spuntato() ? QStringLiteral("1") : QStringLiteral("0"); }
    void ImpostaTesto(const QString& c) override;
    bool Logico() const override { return true; }
    bool Spuntato() const override;
    void ImpostaSpuntato(bool l) override;
};

class ControlloComboBox : public ControlloWidget {
    Q_OBJECT
public:
    explicit ControlloComboBox(QComboBox* w);
    QString Testo() const override;
    // Chooses the item of that text; an editable box otherwise takes the text as typed.
    void ImpostaTesto(const QString& c) override;
    void ImpostaLunghezzaMassima(int n) override;
};

class ControlloTextEdit : public ControlloWidget {
    Q_OBJECT
public:
    explicit ControlloTextEdit(QTextEdit* w);
    QString Testo() const override;
    void ImpostaTesto(const QString& c) override;
};

class ControlloPlainTextEdit : public ControlloWidget {
    Q_OBJECT
public:
    explicit ControlloPlainTextEdit(QPlainTextEdit* w);
    QString Testo() const override;
    void ImpostaTesto(const QString& c) override;
};

// The adapter for a widget of one of the kinds above; nothing for any other widget.
std::unique_ptr<ControlloDato> AdattaControllo(QWidget* w);
// Binds the descriptor to the widget; false when the widget's kind has no adapter.
bool CollegaControllo(DatoScheda& dato, QWidget* w);

// A box the user cannot type in (a path chosen with a picker): read-only, and drawn on the
// window's colour so that it does not look like one to type in.
void ImpostaSolaLettura(QLineEdit* e);

} // namespace qv
