#pragma once
// The button that stands for a minimised form on the main window.

#include <QToolButton>

namespace qv {

class ctlMinimize : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString TITOLO READ Titolo WRITE ImpostaTitolo)
    Q_PROPERTY(int Indice READ Indice WRITE ImpostaIndice)

public:
    // Size of every button, in twips.
    static constexpr int LARGHEZZA = 2250;
    static constexpr int ALTEZZA = 480;

    explicit ctlMinimize(QWidget* parent = nullptr);

    QString Titolo() const { return m_titolo; }
    void ImpostaTitolo(const QString& cTitolo);
    int Indice() const { return m_indice; }
    void ImpostaIndice(int n) { m_indice = n; }

private:
    QString m_titolo;
    int m_indice = 0;
};

} // namespace qv
