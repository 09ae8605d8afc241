#pragma once
// cDataGrid: makes a kxGriglia an editable table of amounts and texts. Each input column has
// a line edit bound to a DatoScheda that checks what is typed; Enter (and Tab), Up and Down
// confirm the cell and move the editor along the row, typing on the last row (the new-row
// line) inserts a row above it, Insert and Delete add and remove rows, amount columns share
// one number of decimals. Typing after a click starts on the input cell clicked; typing on a
// cell the editor skips is refused with a notice by the cell.
// The host form takes part through the ten events of EventiDataGrid.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "core/Importo.h"
#include "framework/cDataGrid.h"
#include "framework/kxGriglia.h"

namespace qv {

class DatoScheda;

// The host form's side of a cDataGrid. Arguments by reference may be changed by the host.
class EventiDataGrid {
public:
    virtual ~EventiDataGrid() = default;
    // Each change of the editor's text (not while no row is selected).
    virtual void CellaChange(QString& /*cText*/, int& /*nRow*/, int& /*nCol*/) {}
    // Each character typed in the editor; 0 eats it, another code replaces it.
    virtual void CellaKeyPress(int& /*nKeyAscii*/, QLineEdit* /*objText*/, int& /*nRow*/, int& /*nCol*/) {}
    // Each key down in the editor, before the grid acts; 0 stops the grid's handling.
    virtual void CellaKeyDown(int& /*nKeyCode*/, int& /*nShift*/, QLineEdit* /*objText*/, int& /*nRow*/, int& /*nCol*/) {}
    // Before the editor opens: the text and value to show, the row, the new-row flag;
    // lSaltaCella skips the cell (no editor, the move goes on).
    virtual void CellaModifica(QString& /*cText*/, int& /*nRow*/, int& /*nCol*/, Importo& /*nValue*/,
                               bool& /*lNuovaRiga*/, bool& /*lSaltaCella*/) {}
    // At confirmation, after the column's descriptor accepted the text; lAnnulla refuses it.
    virtual void CellaValidate(QString& /*cText*/, int& /*nRow*/, int& /*nCol*/, Importo& /*nValue*/, bool& /*lAnnulla*/) {}
    // The cell is accepted and about to be written; text and value may still change.
    virtual void CellaConferma(QString& /*cText*/, int& /*nRow*/, int& /*nCol*/, Importo& /*nValue*/, QLabel* /*etcInput*/) {}
    // Delete on a row; lCancel keeps it.
    virtual void RigaElimina(int& /*nRow*/, bool& /*lCancel*/) {}
    // After a removal, with the row then selected.
    virtual void RigaEliminata(int& /*nRow*/) {}
    // The input of a row ended: lCancel False past its last input column, True after Esc
    // (nRow 0 when Esc removed a new row).
    virtual void RigaFineInput(int& /*nRow*/, bool& /*lCancel*/) {}
    // The input of a row starts; nColonnaInizio may be changed to another input column.
    virtual void RigaInizioInput(int /*nRow*/, int& /*nColonnaInizio*/, bool /*lNuovaRiga*/) {}
};

class cDataGrid : public QObject, private GestoreGriglia {
    Q_OBJECT
public:
    explicit cDataGrid(EventiDataGrid* ospite = nullptr, QObject* parent = nullptr);
    ~cDataGrid() override;

    void ImpostaOspite(EventiDataGrid* ospite) { m_ospite = ospite; }

    // A new row is being entered.
    bool NuovaRiga() const { return m_lNuovaRiga; }
    // True makes the grid read-only: no editing, Insert, Delete or start on an empty grid.
    bool DisabilitaInserimento() const { return m_lDisabilitaInserimento; }
    void ImpostaDisabilitaInserimento(bool lInput);
    // Zero amounts show as empty cells when whole columns are formatted.
    bool NascondiZeri() const { return m_lNascondiZeri; }
    void ImpostaNascondiZeri(bool l) { m_lNascondiZeri = l; }
    // No rows may be inserted or deleted, and the last row is not editable.
    bool DisabilitaNuoveRighe() const { return m_lDisabilitaNuoveRighe; }
    void ImpostaDisabilitaNuoveRighe(bool l) { m_lDisabilitaNuoveRighe = l; }
    // The control that gets the focus on Enter on the new-row line (null: the next control).
    QWidget* ObjFuocoInvio() const { return m_fuocoInvio; }
    void ImpostaObjFuocoInvio(QWidget* w) { m_fuocoInvio = w; }

    // Binds the grid (after its columns exist): the shared label cDataGridLabel, the frame
    // <grid name>Shape, the form's framework control.
    void Inizializza(kxGriglia* vData);
    // Declares column nCol: with lInput an editor (<grid name>TextBox<nCol>) bound to the
    // column's descriptor, which is returned; alignment bits 2 right, 1 centred;
    // lNascondiDecimali makes it an amount column with common decimals.
    DatoScheda* InitColonnaInput(int nCol, bool lInput = true, int nAllineamento = 0, bool lNascondiDecimali = false);
    // Marks a column as input column or not (it needs the editor InitColonnaInput made).
    void InputColonna(int nCol, bool lInput);
    bool IsInputColonna(int nCol) const { return m_colonne.Input(nCol); }
    // Formats every amount column with the most decimals among its values; selects the new-row line.
    void Inizia();
    // Shows or hides the grid with its frame.
    void Visualizza(bool lVisualizza = true);
    // The column's descriptor, created when missing; null for a column out of range.
    DatoScheda* ColonnaInput(int nCol);

    kxGriglia* Griglia() const { return m_griglia; }
    QLabel* EtichettaInput() const { return m_etichetta; }
    QFrame* Cornice() const { return m_cornice; }
    // The editor of the column being edited (shown or not), null before the first edit.
    QLineEdit* Editor() const { return m_editor; }
    QLineEdit* EditorColonna(int nCol) const;
    bool EditorAperto() const;
    // The edited row (0 when no row's input is in progress).
    int RigaInModifica() const { return m_lInputRiga ? m_nRigaModifica : 0; }
    int ColonnaCorrente() const { return m_colonne.nColonnaCorrente; }
    // The common decimals of an amount column (nNonImporto for other columns).
    int DecimaliColonna(int nCol) const;
    // The framework control to switch off while editing; Inizializza looks for it on the form.
    void ImpostaQuadro(QuadroGriglia* p);
    // What the notice says when typing reaches a cell the editor skips.
    const QString& AvvisoCellaSaltata() const { return m_cAvvisoCellaSaltata; }
    void ImpostaAvvisoCellaSaltata(const QString& c) { m_cAvvisoCellaSaltata = c; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Grid notices.
    void RichiestaModifica(int nRiga, int nColonna, int nTasto, bool& lAnnulla) override;
    void ModificaAnnullata() override;
    void TastoGiuGriglia(int& nCodice, int nStato) override;
    void SelezioneCambiataGriglia(int nRiga, int nColonna) override;
    void FuocoGriglia() override;

    // Key down in the editor; true when the key is used up.
    bool TastoGiuEditor(int& nCodice, int nStato);
    // Key press in the editor; true when the character is used up.
    bool TastoPremutoEditor(int nCarattere);
    bool ConfermaCella();
    // After a confirmed cell: the editor moves to the next input column of the row (Enter, Tab,
    // Down) or to the previous one (Up); past the row's end its input ends.
    void SpostaDopoConferma(int nCodice);
    // Beeps and shows AvvisoCellaSaltata by the cell.
    void AvvisaCellaSaltata(int nRiga, int nColonna);
    void FineInputRiga(int nRigaRiportata, bool lCancel);
    void ChiudiEditor();
    void InserisciRiga();
    void AbilitaQuadro(bool l);
    QString FormattaImporto(Importo nValore);
    void ScriviColonnaImporti(int nCol);
    void AdattaColonnaImporti(int nCol, int nRiga);
    void AdattaAltezzaRiga(int nRiga);
    QWidget* Contenitore() const;
    EventiDataGrid& Ospite();
    // The decode rule of the column's descriptor; false refuses the cell.
    bool DecodificaColonna(DatoScheda& objDato);

    EventiDataGrid* m_ospite = nullptr;
    QPointer<kxGriglia> m_griglia;
    QPointer<QLineEdit> m_editor;
    QPointer<QLabel> m_etichetta;
    QPointer<QFrame> m_cornice;
    QPointer<QWidget> m_fuocoInvio;
    QuadroGriglia* m_quadro = nullptr;
    QPointer<QObject> m_oggettoQuadro; // the framework control as a QObject, to notice its end
    std::vector<std::unique_ptr<DatoScheda>> m_aDatiColonna;
    std::vector<QPointer<QLineEdit>> m_aEditor;
    std::vector<int> m_aAllineamento;
    std::vector<int> m_aDecimali;
    ColonneInput m_colonne;
    bool m_lNuovaRiga = false;
    bool m_lDisabilitaInserimento = false;
    bool m_lNascondiZeri = false;
    bool m_lDisabilitaNuoveRighe = false;
    bool m_lInputRiga = false;       // a row's input is in progress
    int m_nRigaModifica = 0;         // the row the editor writes to
    bool m_lRiportaSelezione = false;
    int m_nRigaCliccata = 0;         // the cell last clicked, where the next typing on its row starts
    int m_nColonnaCliccata = 0;
    QString m_cAvvisoCellaSaltata = QStringLiteral("Questa cella non è modificabile.");
};

} // namespace qv
