#pragma once
// What the notes manager and the base paragraphs manager share: the ten columns of their grid,
// its pictures, the marks, the column widths, the action icons under the mouse, and the
// labels and fonts of their print cards.

#include "notes/CatalogoNote.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>
#include <functional>

class QFrame;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QObject;
class QWidget;

namespace qv {

class kxExplorerBar;
class kxGriglia;

struct ColonneNote {
    // Grid columns.
    enum Colonna : int {
        colFz = 1, colDescrizione, colAzione, colXbrl, colTipoFunzione, colTipoTag, colTagTo, colTagFrom, colOldCodiceCee, colIndenta
    };
    // Pictures of the grid.
    enum Immagine : int { imgConferma = 2, imgScheda = 3, imgTesto = 5 };
};

QFont CarattereNote(double nPunti, bool lGrassetto, bool lSottolineato = false);
// A label of a print card, in colour nColore (0xBBGGRR; -1 the default).
QLabel* EtichettaNote(QWidget* parent, const QString& cNome, const QString& cTesto, const QFont& f, long nColore,
                      Qt::Alignment a = Qt::AlignHCenter);
// The input card corInput_0 of the form, captioned cCaption, filled by the notes grid grdInput0,
// whose description column follows the grid's width; hidden until the framework shows it.
kxGriglia* SchedaGrigliaNote(QWidget* form, const QString& cCaption);
// The text box of a paragraph card, named cNome: Arial 9.75, its vertical scroll bar always
// shown, added to the card's layout.
QPlainTextEdit* CasellaTestoNote(QWidget* scheda, QLayout* l, const QString& cNome);
// The white print card corStampa_0, hidden.
QFrame* SchedaStampaNote(QWidget* form, const QString& cCaption);
// Places the form at the centre of the screen.
void CentraForm(QWidget* form);

// Empties the grid and gives it its ten columns (the first only in design mode) and pictures.
void PreparaGrigliaNote(kxGriglia* g);
// A section title row.
void ScriviSezioneNote(kxGriglia* g, int nRiga, const QString& cTitolo);
// Columns 5 to 10 of a catalogue row.
void ScriviColonneNascosteNote(kxGriglia* g, int nRiga, const RigaNota& r);
// The mark of column 4: the picture and the value 1, or nothing and 0.
void ScriviMarcaNote(kxGriglia* g, int nRiga, bool lConferma);
// How a catalogue row looks in a notes grid: the colour and type of its function and
// description, and its action cell (a text or a picture).
struct AspettoRigaNote {
    QColor colore;
    QFont carattere;
    QString cAzione;
    int nAllineamentoAzione = 0;   // atSinistra
    int nImmagineAzione = -1;
};
// Fills the grid with righe: section titles, and catalogue rows as fAspetto has them with their
// hidden columns and mark, each row as tall as its text; then selects the first row and fits
// the columns.
void RiempiGrigliaNote(kxGriglia* g, const QList<RigaNota>& righe,
                       const std::function<AspettoRigaNote(const RigaNota&)>& fAspetto);
// The description takes what the other columns leave.
void LarghezzeColonneNote(kxGriglia* g);
// The grid row under a point whose action cell holds a picture, 0 when none.
int RigaIconaNote(const kxGriglia* g, int x, int y);
// A double click on a row, or a press on its icon, selects it and runs fAzione; the mouse over
// an icon shows the hand and the tool tip.
void CollegaAzioniNote(kxGriglia* g, QObject* contesto, std::function<void()> fAzione);
// A grid shows nothing to confirm: OK hidden, the other button closes.
void PulsanteChiudiNote(kxExplorerBar* c);

} // namespace qv
