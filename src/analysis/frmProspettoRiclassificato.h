#pragma once
// One form for the three reclassified statements: the grid of the statement with both years,
// one year open to trial amounts that are never stored, the accounts of a line behind its
// link, and the print card. The three forms of the menu differ only in their statement.

#include "analysis/ProspettoRiclassificato.h"
#include "framework/ModelloGriglia.h"
#include "framework/cDataGridQt.h"
#include "framework/kxExplorerBarEventi.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace qv {

class kxExplorerBar;
class kxGriglia;

class frmProspettoRiclassificato : public QWidget, public EventiExplorerBar, public EventiDataGrid {
    Q_OBJECT

public:
    frmProspettoRiclassificato(TipoProspetto tipo, QWidget* parent = nullptr);
    ~frmProspettoRiclassificato() override;

    const DefinizioneProspetto& Definizione() const { return m_d; }
    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    cDataGrid* objGridBilancio() const { return m_objGridBilancio; }
    QCheckBox* chkDettaglioConti() const { return m_chkDettaglioConti; }
    QCheckBox* chkZero() const { return m_chkZero; }
    const ModelloGriglia& Modello() const { return m_modello; }
    GrigliaProspetto& Griglia() { return m_griglia; }
    const QString& DataAttuale() const { return m_cDataAttuale; }
    const QString& DataPrecedente() const { return m_cDataPrecedente; }

    // Loads the statement again (trial amounts are dropped).
    void CaricaGriglia();
    // A header click on column nColonna.
    void ClickIntestazione(int nColonna);
    // Opens the window of the accounts of row nRiga when it is a detail line; true when opened.
    bool ApriDettagli(int nRiga);
    // Where the windows of the accounts go (tests); by default they are shown modally.
    void ImpostaApertura(std::function<void(QDialog*)> f) { m_apertura = std::move(f); }

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void Stampa(uint8_t& nScheda) override;

    // EventiDataGrid
    void CellaConferma(QString& cText, int& nRow, int& nCol, Importo& nValue, QLabel* etcInput) override;
    void CellaKeyDown(int& nKeyCode, int& nShift, QLineEdit* objText, int& nRow, int& nCol) override;
    void RigaElimina(int& nRow, bool& lCancel) override;
    void RigaFineInput(int& nRow, bool& lCancel) override;

private:
    void DimensionaColonne();
    void Protetto(const std::function<void()>& f);

    const DefinizioneProspetto& m_d;
    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    cDataGrid* m_objGridBilancio = nullptr;
    QCheckBox* m_chkDettaglioConti = nullptr;
    QCheckBox* m_chkZero = nullptr;
    ModelloGriglia m_modello;
    GrigliaProspetto m_griglia;
    QString m_cDataAttuale;
    QString m_cDataPrecedente;
    std::function<void(QDialog*)> m_apertura;
};

class frmStatoPatrimonialeFinanziario : public frmProspettoRiclassificato {
    Q_OBJECT
public:
    explicit frmStatoPatrimonialeFinanziario(QWidget* parent = nullptr)
        : frmProspettoRiclassificato(TipoProspetto::Finanziario, parent) {}
};

class frmStatoPatrimonialeAreeFunzionali : public frmProspettoRiclassificato {
    Q_OBJECT
public:
    explicit frmStatoPatrimonialeAreeFunzionali(QWidget* parent = nullptr)
        : frmProspettoRiclassificato(TipoProspetto::AreeFunzionali, parent) {}
};

class frmContoEconomicoRiclassificato : public frmProspettoRiclassificato {
    Q_OBJECT
public:
    explicit frmContoEconomicoRiclassificato(QWidget* parent = nullptr)
        : frmProspettoRiclassificato(TipoProspetto::ValoreAggiunto, parent) {}
};

// The accounts behind one statement line, with their stored amounts.
class frmDettagliRiclassificato : public QDialog {
    Q_OBJECT
public:
    frmDettagliRiclassificato(const DefinizioneProspetto& d, const QString& cSigla, const QString& cDescrizione,
                              const QString& cDataAttuale, const QString& cDataPrecedente, QWidget* parent);
    QTreeWidget* lswDettagli() const { return m_lista; }

private:
    QTreeWidget* m_lista = nullptr;
    QPushButton* m_cmdChiudi = nullptr;
};

} // namespace qv
