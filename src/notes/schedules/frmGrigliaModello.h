#pragma once
// The window of a template-line grid: the framework control without a browse list, card 0
// with the grid of the template's lines, editing through cDataGrid on the amount columns of the
// amount lines only, no row added or deleted, the totals recomputed at the end of each row's
// input, the save on OK (a failed save keeps the window open and says why) and the print only
// when the window was opened from the menu. Each member adds its columns, rules and prints.

#include "framework/ModelloGriglia.h"
#include "framework/cDataGridQt.h"
#include "framework/kxExplorerBarEventi.h"
#include "notes/schedules/RigheModello.h"
#include "notes/schedules/StampaRigheModello.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QFrame;

namespace qv {

class kxExplorerBar;
class kxGriglia;

class frmGrigliaModello : public QWidget, public EventiExplorerBar, public EventiDataGrid {
    Q_OBJECT

public:
    // lAperturaDaMenu: opened by a command key (print allowed, mark written), not by the notes.
    frmGrigliaModello(const QString& cNome, bool lAperturaDaMenu, QWidget* parent = nullptr);
    ~frmGrigliaModello() override;

    kxExplorerBar* kxExplorerBar1() const { return m_kxExplorerBar1; }
    kxGriglia* grdInput0() const { return m_grdInput0; }
    cDataGrid* objGridBilancio() const { return m_objGridBilancio; }
    const ModelloGriglia& Griglia() const { return m_griglia; }
    bool AperturaDaMenu() const { return m_lAperturaDaMenu; }
    bool Modificato() const { return m_lModificato; }

    // EventiExplorerBar
    void SchedaModificata(ArrayDati& aDati, bool& lModificata) override;
    void SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore) override;
    // EventiDataGrid
    void CellaModifica(QString& cText, int& nRow, int& nCol, Importo& nValue, bool& lNuovaRiga, bool& lSaltaCella) override;
    void CellaConferma(QString& cText, int& nRow, int& nCol, Importo& nValue, QLabel* etcInput) override;
    void CellaKeyDown(int& nKeyCode, int& nShift, QLineEdit* objText, int& nRow, int& nCol) override;
    void RigaElimina(int& nRow, bool& lCancel) override;
    void RigaFineInput(int& nRow, bool& lCancel) override;

protected:
    // The member's lines as its logic holds them; the grid shows them row for row.
    virtual RigheModello& Righe() = 0;
    // Whether a line takes input.
    virtual bool RigaModificabile(const RigaModello& r) const = 0;
    // The year (0 current, 1 previous) of an amount column, -1 for any other column.
    virtual int AnnoDellaColonna(int nCol) const = 0;
    // Recomputes the totals of the lines and shows them.
    virtual void Ricalcola() = 0;
    // Stores the lines; throws on failure.
    virtual void Salva() = 0;
    // Prints the grid (opened from the menu only).
    virtual void StampaGriglia() = 0;
    // The second line of the refusal of a print asked from the notes.
    virtual QString MenuDiStampa() const = 0;

    // The grid's first columns: "Mastro" (visible in design mode only) and "Descrizione".
    void AggiungiColonneBase(int nLarghezzaCodice);
    // Writes line r into row nRiga: code, description indented by level, the amounts into the
    // columns of aColonneImporti (year 0, then 1), with the look of its kind; titles show no
    // amount. nPunti and nPuntiSpeciali are the font sizes of amount lines and of titles and totals.
    void ScriviRiga(int nRiga, const RigaModello& r, const QList<int>& aColonneImporti, double nPunti, double nPuntiSpeciali);
    // A hidden column's cell: its text and value.
    static CellaGriglia CellaNascosta(const QString& cTesto, const QVariant& vValore = QVariant());
    // Writes an amount cell with its text and colours.
    void ScriviImporto(int nRiga, int nCol, Importo n, long nSfondo, long nTesto);
    // Fits every row to its text (at least 17 pixels) once the columns have their widths.
    void AdattaAltezze();
    // Fills the grid with the lines (emptied first).
    void MostraRighe(const std::function<void(int nRiga, const RigaModello&)>& scrivi);
    // Runs f; an error is shown, never let through.
    void Protetto(const std::function<void()>& f);
    void ImpostaModificato(bool l) { m_lModificato = l; }
    // The print, or the refusal when the window was opened from the notes.
    void ComandoStampa();
    // What a member's print puts around the lines, and the print (DescriviStampaRighe) of the
    // grid's lines or of those the description gives.
    using DescrizioneStampa = DescrizioneStampaRighe;
    void StampaRighe(const DescrizioneStampa& d);
    QFrame* Scheda(int n) const { return n == 0 ? m_corInput0 : nullptr; }

    kxExplorerBar* m_kxExplorerBar1 = nullptr;
    kxGriglia* m_grdInput0 = nullptr;
    cDataGrid* m_objGridBilancio = nullptr;
    QFrame* m_corInput0 = nullptr;
    ModelloGriglia m_griglia;

private:
    const bool m_lAperturaDaMenu;
    bool m_lModificato = false;
};

// Colours as 0x00BBGGRR.
inline constexpr long coloreGrigio = 0xF2F2F2;
inline constexpr long coloreBianco = 0xFFFFFF;
inline constexpr long coloreBlu = 0xFF0000;
inline constexpr long coloreRosso = 0x0000FF;
inline constexpr long coloreNero = 0x000000;

} // namespace qv
