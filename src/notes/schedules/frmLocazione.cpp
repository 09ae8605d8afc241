/*
 * The finance-lease grid window, built on the template-grid base. The constructor puts a bold
 * heading above card 0. InizializzaForm picks the variant from the method number, and that
 * variant's heading becomes the label's text. InizializzaInput rebuilds the columns: the base
 * ones, one amount column and five hidden per-line columns. It makes only the amount column
 * editable and allows no new rows. SchedaCarica writes its rows into those columns, so it relies
 * on them being there. SchedaCarica then reads the template, fills the grid and paints the totals.
 * Ricalcola and MostraTotali repaint after each edit, and SchedaValidate refuses OK when reading
 * failed.
 */
#include "notes/schedules/frmLocazione.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoScheda.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

frmLocazione::frmLocazione(int nMetodo, bool lAperturaDaMenu, QWidget* parent)
    : frmGrigliaModello(QStringLiteral("frmLocazione"), lAperturaDaMenu, parent), m_nMetodo(nMetodo)
{
    setWindowTitle(QStringLiteral("Locazione Finanziaria"));
    resize(PixelDa(13800), PixelDa(7995));
    m_etcLabel14 = new QLabel(m_corInput0);
    m_etcLabel14->setObjectName(QStringLiteral("etcLabel_14"));
    m_etcLabel14->setAlignment(Qt::AlignCenter);
    QFont f = m_etcLabel14->font();
    f.setBold(true);
    f.setPointSizeF(12);
    m_etcLabel14->setFont(f);
    // The static_cast relies on card 0's layout being a QVBoxLayout; index 0 puts the heading
    // above everything the card already holds.
    static_cast<QVBoxLayout*>(m_corInput0->layout())->insertWidget(0, m_etcLabel14);
}

void frmLocazione::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    nInput = 0;
    m_modello.variante = VarianteDiLocazione(m_nMetodo);
    m_etcLabel14->setText(m_modello.variante.cIntestazione);
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmLocazione::InizializzaInput(ArrayDati& /*aDati*/)
{
    kxGriglia* g = m_grdInput0;
    // Redrawing stays off while the columns are emptied and rebuilt, and is turned back on once
    // the input column is set up.
    g->Ridisegna(false);
    g->Svuota(true);
    AggiungiColonneBase(90);
    g->AggiungiColonna(QStringLiteral("AnnoAttuale"), QStringLiteral("Importo "), 1, -1, 90);
    // These hidden columns carry each line's tag, kind, level, sign and flag next to its visible
    // cells, and SchedaCarica fills them.
    for (const char* c : {"Tag", "Tipo", "Livello", "Segno", "Flag"})
        g->AggiungiColonna(QLatin1String(c), QString(), 0, -1, -1, false);
    g->ImpostaFormatoColonna(QStringLiteral("AnnoAttuale"), QStringLiteral("#,##0 "));
    m_objGridBilancio = new cDataGrid(this, this);
    m_objGridBilancio->Inizializza(g);
    // The amount column takes whole numbers only: no decimals, at most 14 characters, between
    // -999,999,999 and 999,999,999.
    DatoScheda* d = m_objGridBilancio->InitColonnaInput(colImporto, true, atDestra, false);
    d->ImpostaCaption(QStringLiteral("Importo anno attuale"));
    d->ImpostaTipo(tdNumero);
    d->ImpostaDecimali(0);
    d->ImpostaLunghezzaMassima(14);
    d->ImpostaValoreMinimo(-999999999);
    d->ImpostaValoreMassimo(999999999);
    m_objGridBilancio->InputColonna(colImporto, true);
    m_objGridBilancio->ImpostaDisabilitaNuoveRighe(true);
    m_griglia.ImpostaColonnaModificabile(colImporto, true);
    g->Ridisegna(true);
    connect(g, &kxGriglia::LarghezzaUtileCambiata, this, [this] {
        kxGriglia* g = m_grdInput0;
        // The description takes the width the grid has left after the 90-pixel amount column, plus
        // 70 more in design mode, never less than 100. For example, 600 useful pixels give 510, or
        // 440 in design mode. Rows are then refitted because wrapped text changes their height.
        g->ImpostaLarghezzaColonna(colDescrizione, qMax(100, g->LarghezzaUtile() - 90 - (Progettazione() ? 70 : 0)));
        AdattaAltezze();
    });
}

void frmLocazione::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    // A template that cannot be read is said, and OK stays off: nothing would be stored over
    // the marks.
    try {
        m_modello.Carica(m_nMetodo);
        m_lCaricato = true;
    } catch (const std::exception& e) {
        m_lCaricato = false;
        // A database error gives its own description; any other exception gives its what() text.
        const ErroreDatabase* ed = dynamic_cast<const ErroreDatabase*>(&e);
        MostraMessaggio(QStringLiteral("Impossibile leggere le righe del prospetto: ")
                            + (ed ? ed->Descrizione() : QString::fromUtf8(e.what())),
                        msErrore, windowTitle());
    }
    // The rows are drawn even after a failed read, from whatever lines the template then holds.
    MostraRighe([this](int n, const RigaModello& r) {
        ScriviRiga(n, r, {colImporto}, 12, 12);
        if (RigaModificabile(r))
            m_griglia.ImpostaColoreSfondo(n, colImporto, coloreBianco);
        m_griglia.ImpostaTesto(n, colTag, r.cTag);
        m_griglia.ImpostaTesto(n, colTipo, r.cTipo);
        m_griglia.ImpostaCella(n, colLivello, CellaNascosta(QString::number(r.nLivello), r.nLivello));
        m_griglia.ImpostaCella(n, colSegno, CellaNascosta(QString::number(r.nSegno), r.nSegno));
        m_griglia.ImpostaCella(n, colFlag, CellaNascosta(r.lPrecedente ? QStringLiteral("1") : QStringLiteral("0"), r.lPrecedente));
    });
    MostraTotali();
    ImpostaModificato(false);
}

void frmLocazione::Ricalcola()
{
    m_modello.Ricalcola();
    MostraTotali();
}

void frmLocazione::MostraTotali()
{
    const RigheModello& righe = m_modello.righe;
    // Line i is shown on grid row i + 1. The loop stops at whichever is shorter, the lines or the
    // grid's rows.
    for (int i = 0; i < righe.size() && i < m_griglia.NumeroRighe(); ++i) {
        const RigaModello& r = righe[i];
        if (r.Totale())
            ScriviImporto(i + 1, colImporto, r.importi[0], coloreGrigio, coloreBlu);
        // Line C.4 shows red while the template flags its error and black otherwise. If C.4 were
        // also a total, this second write would win.
        if (r.cCodice == QLatin1String("C.4"))
            ScriviImporto(i + 1, colImporto, r.importi[0], coloreBianco, m_modello.lErroreC4 ? coloreRosso : coloreNero);
    }
}

void frmLocazione::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // Only the whole-card check (255) is handled here; checks on single fields pass through
    // untouched.
    if (nControllo != 255)
        return;
    if (!m_lCaricato) {
        MostraMessaggio(QStringLiteral("Le righe del prospetto non sono state lette: non è possibile salvare."), msAttenzione,
                        windowTitle());
        Annulla = true;
        return;
    }
    // A C.4 error asks first: No cancels OK, Yes lets the save go on.
    if (m_modello.lErroreC4 && MostraMessaggio(MessaggioErroreC4(), msSINO | msDomanda, QString()) == mrNO)
        Annulla = true;
}

void frmLocazione::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // The grid prints however the form was opened, from the notes too.
    if (nTipo == 2 && cComando == QLatin1String("Stampa"))
        Protetto([this] { StampaGriglia(); });
}

void frmLocazione::Salva()
{
    // The template stores the lines and is told whether the window came from the menu; its result
    // is assigned to SchedaConDati().
    SchedaConDati() = m_modello.Salva(AperturaDaMenu());
}

QString frmLocazione::MenuDiStampa() const
{
    return QStringLiteral("Per stampare il prospetto, eseguire la voce di menù Bilancio --> Locazione Finanziaria");
}

void frmLocazione::StampaGriglia()
{
    DescrizioneStampa d;
    d.cLavoro = QStringLiteral("Locazione Finanziaria");
    d.aTitoli = {QStringLiteral("Operazioni di locazione finanziaria (locatario)"), m_modello.variante.cIntestazione, QString()};
    // The one amount column is the year's.
    d.aTestiAnni = {{QStringLiteral("Anno ") + DittaInLinea().dFineEsercizio.toString(QStringLiteral("yyyy")), 180}};
    // Widths for the printout: 150 for the description and 155 for the single amount column.
    d.nLarghezzaDescrizione = 150;
    d.aColonneImporti = {155};
    StampaRighe(d);
}

} // namespace qv
