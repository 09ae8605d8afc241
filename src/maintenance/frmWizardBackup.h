#pragma once
// The backup wizard: introduction, what to back up, the companies, the destination folder, a
// note and a summary whose Fine makes the backup set. The folder chosen is remembered in the
// settings value "Backup".

#include "maintenance/CopieSicurezza.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class frmWizardBackup : public QDialog {
    Q_OBJECT

public:
    explicit frmWizardBackup(QWidget* parent = nullptr);

    int nPassaggio() const { return m_nPassaggio; }
    bool lFineAbilitato() const { return m_lFineAbilitato; }
    // The company list as the backup reads it.
    QList<RigaElencoAziende> Elenco() const;

    // cmdNav(1) Annulla, (2) Indietro, (3) Avanti, (4) Fine.
    void cmdNav_Click(int nIndice);
    void cmdSfoglia_Click();

private:
    void MostraPassaggio(int n);
    void AggiornaPulsanti(int n);
    void ImpostaPassaggio(int n);
    void CaricaElencoAziende();
    bool ValidaPassaggio();
    void chkAzienda_Click();
    void chkDocumenti_Click();
    void txtNote_Change();
    void Fine();

    int m_nPassaggio = 0;
    bool m_lFineAbilitato = false;
    bool m_lRicaricaElenco = true;

    QLabel* m_etcTitle = nullptr;
    QLabel* m_etcInformazioni = nullptr;
    QLabel* m_imgBackup = nullptr;
    QGroupBox* m_fraStep[6] = {};
    QLabel* m_lblStep[6] = {};
    QLabel* m_etcLabel[6] = {};
    QLabel* m_etcInfo[4] = {};
    QLabel* m_etcComp = nullptr;
    QCheckBox* m_chkAzienda = nullptr;
    QCheckBox* m_chkDocumenti = nullptr;
    QTreeWidget* m_lswElenco = nullptr;
    QLineEdit* m_txtTarget = nullptr;
    QPushButton* m_cmdSfoglia = nullptr;
    QListWidget* m_lstSupporto = nullptr;
    QPlainTextEdit* m_txtNote = nullptr;
    QPushButton* m_cmdNav[5] = {};
};

} // namespace qv
