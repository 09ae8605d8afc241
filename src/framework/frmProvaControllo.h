#pragma once
// A form for the developers that embeds the framework control: a list, two input cards (the
// second with a grid and the add/modify/delete strip) and a print card. Reachable in design mode.

#include "kxExplorerBarEventi.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QTableWidget;

namespace qv {

class kxExplorerBar;

class frmProvaControllo : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmProvaControllo(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    QLineEdit* txtCodice() const { return m_txtCodice; }
    QLineEdit* txtDescrizione() const { return m_txtDescrizione; }
    QLineEdit* txtNote() const { return m_txtNote; }
    QComboBox* cboTipo() const { return m_cboTipo; }
    QTableWidget* grdInput1() const { return m_grdInput1; }
    QCheckBox* chkDettaglio() const { return m_chkDettaglio; }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QStandardItemModel* m_modello = nullptr;
    QLineEdit* m_txtCodice = nullptr;
    QLineEdit* m_txtDescrizione = nullptr;
    QLineEdit* m_txtNote = nullptr;
    QComboBox* m_cboTipo = nullptr;
    QTableWidget* m_grdInput1 = nullptr;
    QCheckBox* m_chkDettaglio = nullptr;
};

} // namespace qv
