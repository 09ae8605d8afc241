#pragma once
// Loading the XML export of the earlier balance program into the year in line (design mode
// only): the file is read and checked when OK is pressed (marker, the company's tax code), the
// user is asked, and the confirmation writes what was checked. A host form of the framework
// control with one input card.

#include "framework/kxExplorerBarEventi.h"
#include "imports/DatiEsterniXml.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace qv {

class kxExplorerBar;

class frmCaricaDatiEsterni : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmCaricaDatiEsterni(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QLineEdit* txtFileName() const { return m_txtFileName; }
    QPushButton* cmdSfoglia() const { return m_cmdSfoglia; }

    void cmdSfoglia_Click();

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;

private:
    // Reads the file; false (the user told) when it is refused.
    bool LeggiFileXml(const QString& cPercorso);

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QLineEdit* m_txtFileName = nullptr;
    QPushButton* m_cmdSfoglia = nullptr;
    EsportazioneLetta m_esportazione;   // read at validation: what is checked is what is written
};

} // namespace qv
