#pragma once
// Properties window: version, program and data folders, company and year in line.

#include <QWidget>

class QLabel;

namespace qv {

class frmProprieta : public QWidget {
    Q_OBJECT

public:
    explicit frmProprieta(QWidget* parent = nullptr);

    // Prepares the card: reads the values again.
    void SchedaAzzera();

    // The value label of a row (etcLabel_9, _11, _12, _13, _15).
    QLabel* Valore(int nIndice) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool m_lPosizionata = false;
};

} // namespace qv
