#pragma once
// The balance-sheet entry form: the amounts of the CEE chart (full layout) of the year in line
// for both years in one grid, one year editable at a time, totals recomputed after each row;
// the summary card with the balance check; the print card. OK saves the amounts with their
// derived rows in one transaction; a failed save keeps the form open with what was typed.
// Its rules live in TotaliBilancio, ControlloQuadratura and ArchivioBilancio.

#include "balance/TotaliBilancio.h"
#include "framework/ModelloGriglia.h"
#include "framework/cDataGridQt.h"
#include "framework/kxExplorerBarEventi.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;

namespace qv {

class kxExplorerBar;
class kxGriglia;

// The imports of the balance amounts from the sibling programs (the menu commands
// "PrelevaOstrel", "AnnoAttuale" and "AnnoPrecedente"), set at registration by the library that
// has them: true when the year in line was written. Empty: the commands are not available.
using ImportazioneBilancio = std::function<bool(const QString& cComando, const QString& cDataAttuale,
                                                const QString& cDataPrecedente, const QString& cTitolo)>;
void ImpostaImportazioneBilancio(ImportazioneBilancio f);

class frmGestioneBilancio : public QWidget, public EventiExplorerBar, public EventiDataGrid {
    Q_OBJECT

public:
    explicit frmGestioneBilancio(QWidget* parent = nullptr);
    ~frmGestioneBilancio() override;

    // Grid columns.
    enum Colonna : int {
        colCodice = 1, colDescrizione, colAttuale, colPrecedente, colVuota, colTipo, colLivello, colSegno
    };

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    cDataGrid* objGridBilancio() const { return m_objGridBilancio; }
    QLabel* etcLabel(int n) const { return m_etcLabel[n]; }
    QCheckBox* chkContiZero() const { return m_chkContiZero; }
    QCheckBox* chkAbbreviato() const { return m_chkAbbreviato; }
    QCheckBox* chkCompleto() const { return m_chkCompleto; }
    // The grid's rows and cells; the grid shows it, the logic and the save read it.
    const ModelloGriglia& Modello() const { return m_modello; }
    // The rows as the model holds them (amounts typed, totals recomputed).
    const RigheBilancio& Righe() const;
    // The editable year column (colAttuale or colPrecedente).
    int ColonnaModificabile() const { return m_nColonnaAlternativa == colPrecedente ? colAttuale : colPrecedente; }
    const QString& DataAttuale() const { return m_cDataAttuale; }
    const QString& DataPrecedente() const { return m_cDataPrecedente; }

    // Makes column nCol (3 or 4) the editable year; any other column changes nothing.
    void ScegliColonnaAnno(int nCol);
    // Fills the summary card from the rows as they are now.
    void ControlloQuadratura();
    // The selected row's code in bold, then the descriptions of the rows above it.
    QString DecodificaVoceHtml() const;

    // EventiExplorerBar
    void InizializzaForm(QString& cDatabase, uint8_t& nInput) override;
    void InizializzaInput(ArrayDati& aDati) override;
    void SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& cIntestazione, uint8_t& nScheda) override;
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    void SchedaVisualizza(ArrayDati& aDati, int& nTipo, uint8_t& nScheda) override;
    void Stampa(uint8_t& nScheda) override;
    void MenuComando(int& nTipo, QString& cComando, uint8_t& nScheda, bool& AnnullaComando) override;

    // EventiDataGrid
    void CellaConferma(QString& cText, int& nRow, int& nCol, Importo& nValue, QLabel* etcInput) override;
    void CellaKeyDown(int& nKeyCode, int& nShift, QLineEdit* objText, int& nRow, int& nCol) override;
    void RigaElimina(int& nRow, bool& lCancel) override;
    void RigaFineInput(int& nRow, bool& lCancel) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CaricaGrigliaBilancio();
    void ScriviRiga(int nRiga, const RigaBilancio& r);
    // Writes the total rows of righe into the model.
    void ScriviTotali(const RigheBilancio& righe);
    void MostraDecodificaVoce();
    void DimensionaColonneBilancio();
    // Runs an import behind the wait window; when it stored amounts, reloads the grid with the
    // imported year (the previous one with lAnnoPrecedente) editable and checks the balance.
    void Importa(const std::function<bool()>& importa, bool lAnnoPrecedente);
    // Stores the grid's rows; false with the reason when the save failed (nothing stored).
    bool Salva(QString& cErrore);
    // Runs a handler; an error it throws is shown, never let through.
    void Protetto(const std::function<void()>& f);
    // Runs an import command and shows what it wrote.
    void Importa(const QString& cComando);

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    cDataGrid* m_objGridBilancio = nullptr;
    QLabel* m_etcLabel[37] = {};
    QCheckBox* m_chkContiZero = nullptr;
    QCheckBox* m_chkAbbreviato = nullptr;
    QCheckBox* m_chkCompleto = nullptr;

    ModelloGriglia m_modello;
    mutable RigheBilancio m_righe;        // Righe() as of model revision m_nRevisioneRighe
    mutable quint64 m_nRevisioneRighe = ~quint64(0);
    StrutturaTotali m_struttura;
    QString m_cDataPrecedente;
    QString m_cDataAttuale;
    int m_nColonnaAlternativa = colPrecedente;
    bool m_lInputAttuale = true;
    bool m_lInputPrecedente = false;
    bool m_lSchedaModificata = false;
};

} // namespace qv
