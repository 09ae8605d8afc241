#pragma once
// kxGriglia: the grid of the statement forms, of the editable tables and of the lists the
// forms fill themselves, a table view of a ModelloGriglia. Rows and columns count from 1;
// sizes and coordinates are pixels relative to the grid. The cells (text and, beside it, a
// value, an alignment, colours, a font and a picture) live in the model alone: the grid's own
// one, or one the form holds and its logic reads. Writing a cell through the grid writes the
// model. Columns are found by key. Events go out as signals; the class that edits the grid
// (cDataGrid) binds itself as GestoreGriglia and hears the grid after the signals.

#include <QColor>
#include <QFrame>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QVariant>

#include "framework/ModelloGriglia.h"

namespace qv {

// A colour stored as 0x00BBGGRR; -1 is the default colour (an invalid QColor).
QColor ColoreVB(long nColore);
// The same colour as 0x00BBGGRR (coloreNessuno for an invalid one).
long ColoreDaQt(const QColor& colore);
// A hidden frame named cNome with a solid background of colour nSfondo (0x00BBGGRR): the card
// frames of the grid forms.
QFrame* CorniceColorata(const QString& cNome, QWidget* parent, long nSfondo);

// What the grid tells the class that edits it. Row and column are 1-based; nTasto is the
// character that asked for the edit (13 Enter, 0 none).
class GestoreGriglia {
public:
    virtual ~GestoreGriglia() = default;
    virtual void RichiestaModifica(int nRiga, int nColonna, int nTasto, bool& lAnnulla) = 0;
    virtual void ModificaAnnullata() = 0;
    virtual void TastoGiuGriglia(int& nCodice, int nStato) = 0;
    virtual void SelezioneCambiataGriglia(int nRiga, int nColonna) = 0;
    virtual void FuocoGriglia() = 0;
};

class VistaModelloGriglia;

class kxGriglia : public QTableView {
    Q_OBJECT
public:
    explicit kxGriglia(QWidget* parent = nullptr);
    ~kxGriglia() override;

    // ---- Model ----
    ModelloGriglia* Modello() const { return &M(); }
    // Shows another model (null: the grid's own one) and draws it whole.
    void ImpostaModello(ModelloGriglia* modello);

    // ---- Columns ----
    // Appends a column; header alignment 0 left, 1 right, 2 centred; width -1 keeps the
    // default; a column not visible is hidden. Returns its number.
    int AggiungiColonna(const QString& cChiave, const QString& cIntestazione = QString(), int nAllineamento = 0,
                        int nIcona = -1, int nLarghezza = -1, bool lVisibile = true);
    int NumeroColonne() const { return M().NumeroColonne(); }
    // The number of the column with that key, 0 when none.
    int IndiceColonna(const QString& cChiave) const;
    QString ChiaveColonna(int nColonna) const;
    QString IntestazioneColonna(const QString& cChiave) const;
    void ImpostaIntestazioneColonna(const QString& cChiave, const QString& cTesto);
    // Number format applied to the texts of the column's cells that are numbers ("#,##0 ").
    QString FormatoColonna(const QString& cChiave) const;
    void ImpostaFormatoColonna(const QString& cChiave, const QString& cFormato);
    int LarghezzaColonna(int nColonna) const;
    void ImpostaLarghezzaColonna(int nColonna, int nLarghezza);
    bool ColonnaVisibile(int nColonna) const;
    void ImpostaColonnaVisibile(int nColonna, bool lVisibile);
    // The width the columns may fill.
    int LarghezzaUtile() const;
    // Follows width changes made to the columns.
    void AggiornaColonne();
    // Fits the column's width to its content.
    void AdattaColonna(int nColonna);

    // ---- Rows ----
    // Removes every row (and the columns too with lAncheColonne).
    void Svuota(bool lAncheColonne = false);
    // Appends a row, or inserts it before row nPrima (>= 1). Returns its number.
    int AggiungiRiga(int nPrima = -1, const QString& cChiave = QString());
    void RimuoviRiga(int nRiga);
    int NumeroRighe() const { return M().NumeroRighe(); }
    QString ChiaveRiga(int nRiga) const;
    // Sizes a row to its content, never lower than nMinima.
    void AltezzaRiga(int nRiga, int nMinima);
    int AltezzaRigaPredefinita() const;
    // Fits the row's height to its content.
    void AdattaRiga(int nRiga);

    // ---- Cells ----
    void ImpostaCella(int nRiga, int nColonna, const QString& cTesto);
    // Text, alignment (AllineamentoTesto flags), picture (-1 none, else an index of
    // ListaImmagini), colours (invalid = default), font (null = default), value.
    void ImpostaCella(int nRiga, int nColonna, const QString& cTesto, int nAllineamento, int nIcona = -1,
                      const QColor& sfondo = QColor(), const QColor& testo = QColor(), const QFont* font = nullptr,
                      const QVariant& vValore = QVariant());
    QString TestoCella(int nRiga, int nColonna) const;
    void ImpostaTestoCella(int nRiga, int nColonna, const QString& cTesto);
    // The value last written beside the text (invalid when none).
    QVariant ValoreCella(int nRiga, int nColonna) const;
    void ImpostaValoreCella(int nRiga, int nColonna, const QVariant& vValore);
    int AllineamentoCella(int nRiga, int nColonna) const;
    void ImpostaAllineamentoCella(int nRiga, int nColonna, int nAllineamento);
    QColor ColoreSfondoCella(int nRiga, int nColonna) const;
    void ImpostaColoreSfondoCella(int nRiga, int nColonna, const QColor& colore);
    QColor ColoreTestoCella(int nRiga, int nColonna) const;
    void ImpostaColoreTestoCella(int nRiga, int nColonna, const QColor& colore);
    QFont FontCella(int nRiga, int nColonna) const;
    void ImpostaFontCella(int nRiga, int nColonna, const QFont& font);
    int IconaCella(int nRiga, int nColonna) const;
    void ImpostaIconaCella(int nRiga, int nColonna, int nIcona);
    // The cell under the point (grid coordinates); 0 and 0 when none. True when one was found.
    bool CellaDaPunto(int x, int y, int& nRiga, int& nColonna) const;
    // The cell's rectangle in grid coordinates.
    QRect RettangoloCella(int nRiga, int nColonna) const;
    // Scrolls so that the cell is visible.
    void RendiVisibile(int nRiga, int nColonna);
    // Width and height the cell's text needs.
    int LarghezzaTestoCella(int nRiga, int nColonna) const;
    int AltezzaTestoCella(int nRiga, int nColonna) const;

    // ---- Grid ----
    // Current row, 0 when none; setting 0 clears the selection.
    int RigaSelezionata() const;
    void ImpostaRigaSelezionata(int nRiga);
    int ColonnaSelezionata() const;
    // Makes the cell current (its row selected); 0 and 0 clear the selection.
    void ImpostaCellaCorrente(int nRiga, int nColonna);
    // False suspends painting, True paints again.
    bool Ridisegna() const { return m_lRidisegna; }
    void Ridisegna(bool lRidisegna);
    const QList<QIcon>& ListaImmagini() const { return m_aImmagini; }
    void ImpostaListaImmagini(const QList<QIcon>& aImmagini);
    int ImpostazioneGriglia() const { return m_nImpostazione; }
    void ImpostaImpostazioneGriglia(int n) { m_nImpostazione = n; }
    bool OpzioneGriglia() const { return m_lOpzione; }
    void ImpostaOpzioneGriglia(bool l) { m_lOpzione = l; }

    // ---- Editing (used by cDataGrid) ----
    // The editable switch: typing, Enter, F2 or a double click ask the bound class to edit.
    bool Modificabile() const { return m_lModificabile; }
    void ImpostaModificabile(bool l) { m_lModificabile = l; }
    bool InModifica() const { return m_lInModifica; }
    // Ends the grid's own edit mode (no notice).
    void FineModifica() { m_lInModifica = false; }
    // Cancels the grid's own edit mode and tells the bound class.
    void AnnullaModifica();
    // Asks the bound class to edit the selected cell as if nTasto had been typed on it.
    void RichiediModifica(int nTasto);
    void ImpostaGestore(GestoreGriglia* p) { m_gestore = p; }
    GestoreGriglia* Gestore() const { return m_gestore; }
    // Moves the focus to the next (or previous) control of the form.
    void SpostaFuoco(bool lAvanti);

signals:
    void IntestazioneClick(int nColonna);
    // nCodice by reference: 0 eats the key.
    void TastoGiu(int& nCodice, int nStato);
    void MouseMuovi(int nPulsante, int nStato, int x, int y);
    // lContinua by reference: False when the form handled the press.
    void MousePremuto(int nPulsante, int nStato, int x, int y, bool& lContinua);
    void SelezioneCambiata(int nRiga, int nColonna);
    // A double click on a cell.
    void CellaDoppioClick(int nRiga, int nColonna);
    // A press of the left button made the cell current.
    void CellaCliccata(int nRiga, int nColonna);
    // The width the columns can share changed (the grid was resized or a scroll bar came or
    // went): a form that fits a column to it fits it again.
    void LarghezzaUtileCambiata();

protected:
    void currentChanged(const QModelIndex& attuale, const QModelIndex& precedente) override;
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool CellaValida(int nRiga, int nColonna) const;
    // The model shown (the grid's own one when the form's has gone).
    ModelloGriglia& M() const;
    // Hides the columns from nPrima to nUltima (1-based) the model marks as not visible.
    void ApplicaVisibilita(int nPrima, int nUltima);

    ModelloGriglia m_modelloProprio;
    QPointer<ModelloGriglia> m_modello;
    VistaModelloGriglia* m_vista = nullptr;   // the model as drawn: colours, fonts, pictures
    QList<QMetaObject::Connection> m_collegamenti;
    QList<QIcon> m_aImmagini;
    GestoreGriglia* m_gestore = nullptr;
    bool m_lRidisegna = true;
    bool m_lModificabile = false;
    bool m_lInModifica = false;
    int m_nImpostazione = 0;
    bool m_lOpzione = false;
};

} // namespace qv
