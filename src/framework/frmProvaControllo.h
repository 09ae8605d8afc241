#pragma once
// A form for the developers that embeds the framework control: a list, two input cards (the
// second with a grid whose rows are edited on its internal card through the add/modify/delete
// strip) and a print card that prints the list. Reachable in design mode.
// Its records are the rows of the table ProvaControllo of a database of its own (by default
// ProvaControllo.mdb in the temporary folder, created with three rows when missing), read and
// written through the connection "dbProvaControllo".

#include "framework/kxExplorerBarEventi.h"

#include <QCheckBox>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;

namespace qv {

class kxExplorerBar;
class kxGriglia;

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
    kxGriglia* grdInput1() const { return m_grdInput1; }
    QCheckBox* chkDettaglio() const { return m_chkDettaglio; }
    QLineEdit* txtRiga() const { return m_txtRiga; }
    QLineEdit* txtImportoRiga() const { return m_txtImportoRiga; }

    ~frmProvaControllo() override;

    // The database of the form: its full path without ".mdb" (empty: the default one).
    static void ImpostaDatabase(const QString& cPercorso);
    static QString Database();
    // Creates the database with its table and three rows (Id 10, 20, 30) when it is missing.
    static bool CreaDatabase(const QString& cPercorso);

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaElimina(ArrayDati& aDati, long& IDRecord, bool& Annulla) override;
    void SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaConferma(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaElimina(ArrayDati& aDati, uint8_t& nScheda, bool& Annulla) override;
    // Prints the list (with its dates when chkDettaglio is ticked) on the print engine's
    // current output.
    void Stampa(uint8_t& nScheda) override;

private:
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    bool m_lConnessione = false;
    QLineEdit* m_txtCodice = nullptr;
    QLineEdit* m_txtDescrizione = nullptr;
    QLineEdit* m_txtNote = nullptr;
    QComboBox* m_cboTipo = nullptr;
    kxGriglia* m_grdInput1 = nullptr;
    QPointer<QCheckBox> m_chkDettaglio;   // goes with its print card, which a form may drop
    QLineEdit* m_txtRiga = nullptr;
    QLineEdit* m_txtImportoRiga = nullptr;
    int m_nRigaInterna = 0;   // grid row on the internal card (from 1), 0 for a new one
};

} // namespace qv
