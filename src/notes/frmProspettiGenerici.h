#pragma once
// The generic tables of the year in line: the list of the tables and one card with the code,
// the row and column counts, the title and 9 x 5 cells, each with its own alignment, size,
// bold and italic set from the style toolbar for the field that has the focus. F4 in a cell
// inserts a macro at the caret; the page command "AnteprimaHtm" previews the chosen table or
// the card being edited. The rules live in ProspettiGenerici.

#include "framework/kxExplorerBarEventi.h"
#include "notes/ProspettiGenerici.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace qv {

class kxExplorerBar;

class frmProspettiGenerici : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmProspettiGenerici(QWidget* parent = nullptr);

    // Field indices beyond the title (0) and the cells (1 to 45).
    static constexpr int CAMPO_SIGLA = 46;
    static constexpr int CAMPO_RIGHE = 47;
    static constexpr int CAMPO_COLONNE = 48;
    static constexpr int CAMPI = 49;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    QTableView* dbgElenco() const { return m_dbgElenco; }
    // The text box of a field (0 Text00, 1 to 45 the cells, 46 to 48 code, rows, columns).
    QLineEdit* Campo(int nIndice) const { return m_aCampi[nIndice]; }
    QCheckBox* chkBold() const { return m_chkBold; }
    QCheckBox* chkItalic() const { return m_chkItalic; }
    QToolButton* optAllinea(int i) const { return m_optAllinea[i]; }
    QToolButton* cmdBig() const { return m_cmdBig; }
    QToolButton* cmdSmall() const { return m_cmdSmall; }
    QFrame* corInput10() const { return m_corStili; }
    QLabel* etcLabel0() const { return m_etcSigla; }

    int CampoCorrente() const { return m_nCampoCorrente; }
    const StiliProspetto& Stili() const { return m_aStili; }
    const QString& SiglaOriginale() const { return m_cSiglaOriginale; }
    // The label's double-click: the code may be changed.
    void SbloccaSigla();
    // The card's fields as a table (texts as typed).
    ProspettoGenerico ProspettoScheda() const;

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaAzzera(ArrayDati& aDati, QString& cIntestazione) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaElimina(ArrayDati& aDati, long& IDRecord, bool& Annulla) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AzzeraCelle();
    void DisponiCelle();
    void ApplicaStileCella();
    void AggiornaBarraStili();
    void CambiaStile(const std::function<void(StileCampo&)>& cambia);
    void ValidaSigla();
    void AnteprimaHtm(bool& AnnullaComando);
    int NumeroCampo(int nIndice) const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    std::array<QLineEdit*, CAMPI> m_aCampi{};
    QLabel* m_etcSigla = nullptr;
    QFrame* m_corStili = nullptr;
    QCheckBox* m_chkBold = nullptr;
    QCheckBox* m_chkItalic = nullptr;
    std::array<QToolButton*, 3> m_optAllinea{};
    QToolButton* m_cmdBig = nullptr;
    QToolButton* m_cmdSmall = nullptr;

    int m_nCampoCorrente = 0;
    StiliProspetto m_aStili{};
    QString m_cSiglaOriginale;
    bool m_lElencoVisibile = true;
    bool m_lAggiornaBarra = false;   // the toolbar is being set from the arrays
};

} // namespace qv
