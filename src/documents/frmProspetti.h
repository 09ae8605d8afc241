#pragma once
// "Gestione Prospetti Contabili": the notes tables of the year in line. The list shows the
// tables; card 0 shows one table's rows in the grid grdInput0, edited one at a time on the row
// card corScheda_0 (sixteen fields: row number, description, the four amounts of every family
// but 51, the ten fixed-asset movements of family 51). Every stored or deleted row reaches the
// year database at once with the table's has-rows flag and rendering; the grid is read again
// from the database after each commit, so it never shows what was not stored. The link under
// the grid regenerates or resets the table; the page commands "AnteprimaRtf" (preview in the
// program associated with RTF files) and "Rigenera" (every generated table). The rules live
// in ProspettiEditor.

#include "documents/ProspettiEditor.h"
#include "framework/kxExplorerBarEventi.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace qv {

class kxExplorerBar;
class kxGriglia;

class frmProspetti : public QWidget, public EventiExplorerBar {
    Q_OBJECT

public:
    explicit frmProspetti(QWidget* parent = nullptr);

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    QFrame* corScheda0() const { return m_corScheda0; }
    QLabel* etcRigenera() const { return m_etcRigenera; }
    QLabel* etcLabel(int n) const { return m_etcLabel.value(n); }
    // The box of field n (0 to 15).
    QLineEdit* Campo(int n) const { return m_aCampi[size_t(n)]; }
    // The rows shown, in grid order.
    const QList<RigaProspetto>& RigheGriglia() const { return m_righe; }
    bool ProspettoModificato() const { return m_lProspettoModificato; }

    // The link's click; the two page commands.
    void etcRigenera_Click();
    void AnteprimaProspettoRtf();
    void RigeneraTutti();

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;
    // No table is added to or removed from the catalogue here.
    void SchedaAggiungi(bool& Annulla) override { Annulla = true; }
    void SchedaElimina(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& Annulla) override { Annulla = true; }
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaConferma(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& Annulla) override;
    void SchedaInternaElimina(ArrayDati& aDati, uint8_t& nScheda, bool& Annulla) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CaricaRighe(long nIDRiga = 0);
    void AdattaGriglia();
    void ImpostaSchedaRiga();
    void MostraCampiImmobilizzazioni(bool lVisibile);
    void MostraCampiImporti(bool lVisibile);
    void AggiornaCalcoli();
    void Suggerimento(int nCasella);
    std::array<Importo, 4> Importi() const;
    long IDTabella() const;

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    QTableView* m_dbgElenco = nullptr;
    QFrame* m_corInput0 = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    QFrame* m_corScheda0 = nullptr;
    QLabel* m_etcRigenera = nullptr;
    QMap<int, QLabel*> m_etcLabel;
    QList<QWidget*> m_immobilizzazioni;   // the fixed-asset card's controls
    std::array<QLineEdit*, cpCampi> m_aCampi{};

    DateProspetto m_date;
    TestaProspetto m_testa;
    QList<RigaProspetto> m_righe;
    BandaProspetto m_banda;
    LinkRigenera m_link;
    RigaProspetto m_rigaScheda;   // the row on the card (ID 0: a new one)
    bool m_lProspettoModificato = false;
};

} // namespace qv
