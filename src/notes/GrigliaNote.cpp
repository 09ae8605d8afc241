/*
 * Builds and fills the notes manager's grid and the widgets around it. PreparaGrigliaNote sets the
 * columns and icons. RiempiGrigliaNote writes one grid row per RigaNota: section rows become large
 * titles, and the other rows are styled through the caller's fAspetto, with their data copied into
 * six hidden columns and their mark shown as an icon. LarghezzeColonneNote fits the description to
 * the grid's usable width, both after filling and whenever that width changes. CollegaAzioniNote
 * routes double clicks, Enter and clicks on an action icon to a single caller action. Grid rows
 * are counted from 1.
 */
#include "notes/GrigliaNote.h"

#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/cDataGrid.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QFrame>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace qv {

QFont CarattereNote(double nPunti, bool lGrassetto, bool lSottolineato)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(nPunti);
    f.setBold(lGrassetto);
    f.setUnderline(lSottolineato);
    return f;
}

// A negative nColore leaves the label's palette unchanged; otherwise ColoreVB turns the number
// into the text colour.
QLabel* EtichettaNote(QWidget* parent, const QString& cNome, const QString& cTesto, const QFont& f, long nColore,
                      Qt::Alignment a)
{
    auto* l = new QLabel(cTesto, parent);
    l->setObjectName(cNome);
    l->setFont(f);
    l->setAlignment(a | Qt::AlignVCenter);
    l->setWordWrap(true);
    if (nColore >= 0) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, ColoreVB(nColore));
        l->setPalette(p);
    }
    return l;
}

// The grid sits in a hidden, margin-free frame named corInput_0, and the frame gets the caption,
// not the grid. The connection re-fits the description width after later resizes for as long as
// form lives.
kxGriglia* SchedaGrigliaNote(QWidget* form, const QString& cCaption)
{
    auto* c0 = new QFrame(form);
    c0->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(c0, cCaption);
    auto* l0 = new QVBoxLayout(c0);
    l0->setContentsMargins(0, 0, 0, 0);
    auto* g = new kxGriglia(c0);
    g->setObjectName(QStringLiteral("grdInput0"));
    g->setFont(CarattereNote(8.25, false));
    g->setMouseTracking(true);
    // The grid gets its final size after it was filled: the description follows it.
    QObject::connect(g, &kxGriglia::LarghezzaUtileCambiata, form, [g] { LarghezzeColonneNote(g); });
    l0->addWidget(g);
    c0->hide();
    return g;
}

QPlainTextEdit* CasellaTestoNote(QWidget* scheda, QLayout* l, const QString& cNome)
{
    auto* t = new QPlainTextEdit(scheda);
    t->setObjectName(cNome);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    t->setFont(f);
    l->addWidget(t);
    return t;
}

QFrame* SchedaStampaNote(QWidget* form, const QString& cCaption)
{
    auto* s0 = new QFrame(form);
    s0->setObjectName(QStringLiteral("corStampa_0"));
    ImpostaDidascalia(s0, cCaption);
    s0->setAutoFillBackground(true);
    QPalette p = s0->palette();
    p.setColor(QPalette::Window, Qt::white);
    s0->setPalette(p);
    s0->hide();
    return s0;
}

// Without a primary screen the form stays where it is. Otherwise the form's current size is
// centred on the available area, so the size must be set before this call.
void CentraForm(QWidget* form)
{
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = form->rect();
        r.moveCenter(s->availableGeometry().center());
        form->move(r.topLeft());
    }
}

// There are four visible columns (Fz, Descrizione, action, Xbrl), then six hidden columns holding
// the row's data. The Fz column takes Progettazione() in the argument where the hidden columns
// take false. The icon list has six slots, indexed by the ColonneNote image constants; slots left
// unset hold null icons.
void PreparaGrigliaNote(kxGriglia* g)
{
    g->Ridisegna(false);
    g->Svuota(true);
    g->AggiungiColonna(QString(), QStringLiteral("Fz"), 2, -1, 60, Progettazione());
    g->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 0, -1, 200);
    g->AggiungiColonna(QString(), QString(), 2, -1, 30);
    g->AggiungiColonna(QStringLiteral("Xbrl"), QStringLiteral("Xbrl"), 2, -1, 30);
    for (const char* k : {"TipoFunzione", "TipoTag", "TagTo", "TagFrom", "OldCodiceCee", "Indenta"})
        g->AggiungiColonna(QString::fromLatin1(k), QString(), 0, -1, -1, false);
    const QStyle* s = QApplication::style();
    QList<QIcon> l(6);
    l[ColonneNote::imgConferma] = s->standardIcon(QStyle::SP_DialogApplyButton);
    l[ColonneNote::imgScheda] = s->standardIcon(QStyle::SP_FileDialogDetailedView);
    l[ColonneNote::imgTesto] = s->standardIcon(QStyle::SP_FileIcon);
    g->ImpostaListaImmagini(l);
    g->Ridisegna(true);
}

void ScriviSezioneNote(kxGriglia* g, int nRiga, const QString& cTitolo)
{
    const QFont f = CarattereNote(12, true);
    g->ImpostaCella(nRiga, ColonneNote::colDescrizione, cTitolo, atCentro | atACapo | atPuntiniFine | atModificaTesto, -1,
                    QColor(), ColoreVB(255), &f);
    g->AltezzaRiga(nRiga, 22);
}

void ScriviColonneNascosteNote(kxGriglia* g, int n, const RigaNota& r)
{
    // The numeric fields also pass their number as the cell's last argument, beside the text.
    g->ImpostaCella(n, ColonneNote::colTipoFunzione, QString::number(r.nTipoFunzione), atSinistra, -1, {}, {}, nullptr,
                    r.nTipoFunzione);
    g->ImpostaCella(n, ColonneNote::colTipoTag, QString::number(r.nTipoTag), atSinistra, -1, {}, {}, nullptr, r.nTipoTag);
    g->ImpostaCella(n, ColonneNote::colTagTo, r.cTagTo);
    g->ImpostaCella(n, ColonneNote::colTagFrom, r.cTagFrom);
    g->ImpostaCella(n, ColonneNote::colOldCodiceCee, r.cOldCodiceCee);
    g->ImpostaCella(n, ColonneNote::colIndenta, QString::number(r.nLivello), atSinistra, -1, {}, {}, nullptr, r.nLivello);
}

void ScriviMarcaNote(kxGriglia* g, int nRiga, bool lConferma)
{
    // The mark is stored both as the image (-1 for none) and as the value 1 or 0.
    g->ImpostaCella(nRiga, ColonneNote::colXbrl, QString(), atCentro, lConferma ? ColonneNote::imgConferma : -1, QColor(),
                    QColor(), nullptr, lConferma ? 1 : 0);
}

// fAspetto is called only for non-section rows and decides the colour, the font and the action
// cell. The description of a caption (kind 4) is centred.
void RiempiGrigliaNote(kxGriglia* g, const QList<RigaNota>& righe,
                       const std::function<AspettoRigaNote(const RigaNota&)>& fAspetto)
{
    g->Ridisegna(false);
    g->Svuota();
    const int ACAPO = atACapo | atPuntiniFine | atModificaTesto;
    for (const RigaNota& r : righe) {
        const int n = g->AggiungiRiga();
        if (r.lSezione) {
            ScriviSezioneNote(g, n, r.cDescrizione);
            continue;
        }
        const AspettoRigaNote a = fAspetto(r);
        g->ImpostaCella(n, ColonneNote::colFz, QString::number(r.nTipoFunzione), atCentro, -1, QColor(), a.colore,
                        &a.carattere);
        g->ImpostaCella(n, ColonneNote::colDescrizione, r.cDescrizione, (r.nTipoTag == 4 ? atCentro : atSinistra) | ACAPO,
                        -1, QColor(), a.colore, &a.carattere);
        g->ImpostaCella(n, ColonneNote::colAzione, a.cAzione, a.nAllineamentoAzione, a.nImmagineAzione);
        ScriviColonneNascosteNote(g, n, r);
        ScriviMarcaNote(g, n, r.lConferma);
        g->AltezzaRiga(n, 18);
    }
    // Rows are 1-based, and the first row is selected when there is one.
    if (g->NumeroRighe() > 0)
        g->ImpostaRigaSelezionata(1);
    g->Ridisegna(true);
    // Called after filling so that, when the width changes, every newly written row has its height
    // reset.
    LarghezzeColonneNote(g);
}

void LarghezzeColonneNote(kxGriglia* g)
{
    // The other visible columns take 60 (30 + 30), plus 60 for Fz in design mode. Example: a
    // usable width of 700 gives 640, or 580 in design mode; a usable width of 150 gives the floor
    // of 100.
    const int nDescrizione = qMax(100, g->LarghezzaUtile() - 60 - (Progettazione() ? 60 : 0));
    // The comparison is made before any width is set, so row heights are redone only when the
    // description width really changes.
    const bool lCambiata = g->LarghezzaColonna(ColonneNote::colDescrizione) != nDescrizione;
    g->Ridisegna(false);
    g->ImpostaLarghezzaColonna(ColonneNote::colFz, 60);
    g->ImpostaLarghezzaColonna(ColonneNote::colAzione, 30);
    g->ImpostaLarghezzaColonna(ColonneNote::colXbrl, 30);
    g->ImpostaLarghezzaColonna(ColonneNote::colDescrizione, nDescrizione);
    // A wider or narrower description wraps into another number of lines (the section rows'
    // larger type is taller than any of the minimums).
    if (lCambiata) {
        for (int n = 1; n <= g->NumeroRighe(); ++n)
            g->AltezzaRiga(n, 18);
    }
    g->Ridisegna(true);
}

int RigaIconaNote(const kxGriglia* g, int x, int y)
{
    if (x >= 720)
        return 0;
    int nRiga = 0, nColonna = 0;
    // 0 means no row, since grid rows start at 1. Only cells of the action column that show an
    // icon count.
    if (!g->CellaDaPunto(x, y, nRiga, nColonna) || nColonna != ColonneNote::colAzione || nRiga < 1)
        return 0;
    return g->IconaCella(nRiga, nColonna) >= 0 ? nRiga : 0;
}

void CollegaAzioniNote(kxGriglia* g, QObject* contesto, std::function<void()> fAzione)
{
    // The clicked row becomes the selected row before fAzione runs; fAzione receives no arguments.
    QObject::connect(g, &kxGriglia::CellaDoppioClick, contesto, [g, fAzione](int nRiga, int) {
        g->ImpostaRigaSelezionata(nRiga);
        fAzione();
    });
    // Enter on a row opens it, as a double click does.
    QObject::connect(g, &kxGriglia::TastoGiu, contesto, [g, fAzione](int& nCodice, int nStato) {
        // Only plain Enter (modifier state 0) with a row selected counts. nCodice is passed by
        // reference and is zeroed before the action.
        if (nCodice != tgInvio || nStato != 0 || g->RigaSelezionata() < 1)
            return;
        nCodice = 0;
        fAzione();
    });
    QObject::connect(g, &kxGriglia::MousePremuto, contesto, [g, fAzione](int, int, int x, int y, bool& lContinua) {
        // A press on an icon selects its row and clears lContinua before the action; presses
        // elsewhere leave lContinua untouched.
        if (const int r = RigaIconaNote(g, x, y)) {
            g->ImpostaRigaSelezionata(r);
            lContinua = false;
            fAzione();
        }
    });
    // Hovering over an action icon shows a pointing hand and a tooltip naming that row's
    // OldCodiceCee. Anywhere else the cursor returns to an arrow and the tooltip is cleared.
    QObject::connect(g, &kxGriglia::MouseMuovi, contesto, [g](int, int, int x, int y) {
        const int r = RigaIconaNote(g, x, y);
        g->viewport()->setCursor(r ? Qt::PointingHandCursor : Qt::ArrowCursor);
        g->setToolTip(r ? QStringLiteral("Eseguire la voce di menù Gestione Importi di Bilancio (riga ")
                              + g->TestoCella(r, ColonneNote::colOldCodiceCee) + QStringLiteral(" )")
                        : QString());
    });
}

void PulsanteChiudiNote(kxExplorerBar* c)
{
    // OK is both disabled and hidden, and ANNULLA is relabelled, so the bar offers a single close
    // button. The "&" gives it the Alt+C mnemonic.
    c->ButtonOK()->setEnabled(false);
    c->ButtonOK()->hide();
    c->ButtonANNULLA()->setText(QStringLiteral("&Chiudi"));
}

} // namespace qv
