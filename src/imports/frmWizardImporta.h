#pragma once
// The guided import of the DOS-era data: introduction, choice of one company among those found
// under the search roots, summary; "Fine" takes the company over (ImportaAziendaDos). The
// opener reads lGestioneBilancio after the wizard hides.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

struct AziendaDos;

// The folders searched when the wizard starts; empty restores the default (the home folder and
// the folders under /media and /mnt). Tests install their own.
void ImpostaRadiciDos(const QStringList& radici);
QStringList RadiciDos();
// The folder picker of "Aggiungi cartella": the chosen folder, or the empty text.
using SceltaCartellaDos = std::function<QString(QWidget* proprietario)>;
void ImpostaSceltaCartellaDos(SceltaCartellaDos f);

class frmWizardImporta : public QDialog {
    Q_OBJECT

public:
    explicit frmWizardImporta(QWidget* parent = nullptr);

    bool lGestioneBilancio = false;

    int Passaggio() const { return m_nPassaggio; }
    QPushButton* cmdNav(int n) const { return m_cmdNav[n]; }
    QTreeWidget* lswElenco() const { return m_lswElenco; }
    QLabel* etcInfo(int n) const { return n == 1 ? m_etcInfo1 : m_etcInfo2; }
    QPushButton* cmdAggiungi() const { return m_cmdAggiungi; }
    int Ricerche() const { return m_nRicerche; }

    void cmdNav_Click(int nIndice);
    void cmdAggiungi_Click();
    // Ticks the row and only it.
    void Seleziona(QTreeWidgetItem* item);

private:
    void MostraPassaggio(int n, int nDirezione);
    void AggiornaPulsanti(int n);
    void ImpostaPassaggio(int n);
    bool ValidaPassaggio();
    void CercaArchiviDos();
    void CaricaAziendeDos(const QList<AziendaDos>& aziende);
    void ImportaSelezionate();

    int m_nPassaggio = 0;
    bool m_lFineAbilitato = false;
    bool m_lInSelezione = false;
    int m_nRicerche = 0;
    QStringList m_radici;
    QStackedWidget* m_fraStep = nullptr;
    QPushButton* m_cmdNav[5] = {};
    QTreeWidget* m_lswElenco = nullptr;
    QLabel* m_lblStep0 = nullptr;
    QLabel* m_lblWarning = nullptr;
    QLabel* m_etcTitle = nullptr;
    QLabel* m_etcDescrizione = nullptr;
    QLabel* m_lblStep2 = nullptr;
    QLabel* m_etcInfo1 = nullptr;
    QLabel* m_etcInfo2 = nullptr;
    QPushButton* m_cmdAggiungi = nullptr;
};

} // namespace qv
