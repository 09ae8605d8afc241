#pragma once
// The worksheet of deductible interest expense from ROL of the year in line, and its print.

#include "analysis/CalcoloRol.h"
#include "framework/kxExplorerBarEventi.h"

#include <QWidget>

class QTreeWidget;

namespace qv {

class kxExplorerBar;

class frmRol : public QWidget, public EventiExplorerBar {
    Q_OBJECT
public:
    explicit frmRol(QWidget* parent = nullptr);
    ~frmRol() override;
    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTreeWidget* lswRol() const { return m_lswRol; }
    void CalcolaRol();

    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void Stampa(uint8_t& nScheda) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTreeWidget* m_lswRol = nullptr;
    QList<RigaRol> m_righe;
};

} // namespace qv
