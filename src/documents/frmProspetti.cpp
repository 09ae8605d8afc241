/*
 * Edits the rows of the notes' tables inside a window run by kxExplorerBar, which calls the
 * Scheda* methods to load, check and confirm a table and the SchedaInterna* methods for the row
 * card. SchedaCarica reads the table's header into m_testa and picks a layout: the four-amount
 * band, or the taller fixed-asset card when the function is fpImmobilizzazioni. CaricaRighe then
 * refills m_righe and the grid together, so grid row n is m_righe[n-1]. Opening the card copies
 * the selected row into the bar's data. Confirming it validates, saves and reloads.
 * m_lProspettoModificato records unsaved work; saving, previewing or loading a table clears it.
 */
#include "documents/frmProspetti.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxProdottoNomi.h"
#include "core/mDittaInLinea.h"
#include "documents/ProspettiGenera.h"
#include "framework/CostruttoreScheda.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace qv {

namespace {

// Grid columns (from 1).
enum ColonnaGrigliaProspetto : int { cgRiga = 1, cgDescrizione = 2, cgColonna1 = 3, cgID = 7, cgLivello = 8, cgTipo = 9, cgColonna5 = 10 };

// Grid widths are given to AggiungiColonna and reused by AdattaGriglia, so both stay in step;
// ALTEZZA_MINIMA is the row height AdattaGriglia gives to each row.
constexpr int LARGHEZZA_RIGA = 30;
constexpr int LARGHEZZA_IMPORTO = 80;
constexpr int ALTEZZA_MINIMA = 17;

// Indexed by the cp field constants, so the order must match them (index 6 is cpCosto). Each name
// both creates a card box and is looked up again in the constructor.
const char* const NOMI_CAMPI[cpCampi] = {
    "txtSequenza", "txtDescrizione", "txtImporto1", "txtImporto2", "txtImporto3", "txtImporto4",
    "txtCosto", "txtRivalutazioni", "txtAmmortamenti", "txtSvalutazioni", "txtAcquisizioni", "txtSpostamenti",
    "txtAlienazioni", "txtRivalutazioni2", "txtAmmortamenti2", "txtSvalutazioni2", "txtAltreVariazioni"};
// Captions in the same order as NOMI_CAMPI; InizializzaInput gives each one to the matching
// DatoScheda.
const char* const ETICHETTE_CAMPI[cpCampi] = {
    "Sequenza", "Descrizione", "Importo 1", "Importo 2", "Importo 3", "Importo 4", "Costo storico",
    "Rivalutazioni anno precedente", "Ammortamenti anno precedente", "Svalutazioni anno precedente", "Acquisizioni",
    "Spostamenti", "Alienazioni", "Rivalutazioni anno attuale", "Ammortamenti anno attuale", "Svalutazioni anno attuale",
    "Altre variazioni"};

// Lefts of the four amount boxes of the band.
constexpr int SINISTRE_BANDA[4] = {180, 1980, 3780, 5580};
constexpr long BLU = 0xC00000;

// The row card: the band of every family but 51 and the fixed-asset card of family 51.
DisposizioneScheda DisposizioneRiga()
{
    using T = TipoControllo;
    // Builds one card control; a colour of -1 is passed through unchanged as "no colour given".
    const auto voce = [](QString cNome, T t, QRect r, QString cCaption = QString(), int nStile = 0, long nColore = -1) {
        ControlloScheda c;
        c.cNome = std::move(cNome);
        c.nTipo = t;
        c.rettangolo = r;
        c.cCaption = std::move(cCaption);
        c.nStile = nStile;
        c.nColoreTesto = nColore;
        return c;
    };
    // Labels are named etcLabel_n, and the constructor files them in m_etcLabel under n, so the
    // numbers used elsewhere (5, 6, 8, 15, 20, 23 to 28) must match the ones given here.
    const auto etichetta = [&voce](int n, QRect r, const char* c, int nStile = 0, long nColore = -1) {
        ControlloScheda e = voce(QStringLiteral("etcLabel_%1").arg(n), T::Etichetta, r, QString::fromUtf8(c), nStile, nColore);
        // The computed values stand on white, as the boxes beside them.
        if (nStile & scSfondo)
            e.nColoreSfondo = 0xFFFFFF;
        return e;
    };
    // The box name is also its bound field; sequence (index 0) is centred and every other field is
    // right-aligned.
    const auto casella = [&voce](int nCampo, QRect r) {
        ControlloScheda c = voce(QString::fromLatin1(NOMI_CAMPI[nCampo]), T::Casella, r, QString(), nCampo == 0 ? scCentro : scDestra);
        c.cCampo = c.cNome;
        return c;
    };
    // Label 5 shows the suggestion, label 6 the variation and label 8 the total; labels 6 and 8
    // sit where the third and fourth amount boxes do. Labels 27 and 28 hold the five-column
    // total's caption and value.
    DisposizioneScheda d{
        etichetta(7, {180, 90, 900, 285}, "Riga nr."),
        casella(cpSequenza, {1080, 60, 600, 285}),
        etichetta(2, {1860, 90, 600, 285}, "Titolo"),
        casella(cpDescrizione, {2460, 60, 5400, 285}),
        etichetta(5, {1980, 1140, 1635, 285}, "Suggerimento", scDestra, BLU),
        etichetta(6, {3780, 780, 1635, 285}, "", scDestra | scSfondo),
        etichetta(8, {5580, 780, 1635, 285}, "", scDestra | scSfondo),
        etichetta(27, {3780, 1140, 1635, 285}, "Totale", scDestra),
        etichetta(28, {5580, 1140, 1635, 285}, "", scDestra | scSfondo),
    };
    // Band captions use labels 0, 1, 3 and 4, one above each amount box; ImpostaSchedaRiga and
    // MostraCampiImporti rely on this same mapping.
    const int aEtichetteBanda[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        d << etichetta(aEtichetteBanda[i], {SINISTRE_BANDA[i], 480, 1635, 285}, "", scDestra);
        d << casella(cpImporto1 + i, {SINISTRE_BANDA[i], 780, 1635, 285});
    }
    // The fixed-asset card. The year's column stands closer than the previous years': its seven
    // boxes and the closing value fit the card's height.
    d << etichetta(10, {180, 660, 3420, 285}, "Variazioni esercizi precedenti", 0, BLU);
    d << etichetta(11, {4200, 660, 3420, 285}, "Variazioni dell'esercizio", 0, BLU);
    // Each entry ties a label, a field index (6 to 16, cpCosto onward) and a top edge. Left tops
    // step by 480 and right tops by 330, so seven right rows end at 3270.
    const struct {
        int nEtichetta, nCampo, nCima;
        const char* c;
    } sinistra[] = {{9, 6, 960, "Costo storico"}, {13, 7, 1440, "Rivalutazioni"}, {12, 8, 1920, "Ammortamenti"},
                    {14, 9, 2400, "Svalutazioni"}},
      destra[] = {{16, 10, 1290, "Acquisizioni"}, {18, 11, 1620, "Spostamenti"}, {17, 12, 1950, "Alienazioni"},
                  {22, 13, 2280, "Rivalutazioni"}, {21, 14, 2610, "Ammortamenti"}, {19, 15, 2940, "Svalutazioni"},
                  {29, 16, 3270, "Altre variazioni"}};
    for (const auto& s : sinistra) {
        d << etichetta(s.nEtichetta, {180, s.nCima, 1700, 285}, s.c);
        d << casella(s.nCampo, {1920, s.nCima, 1635, 285});
    }
    for (const auto& s : destra) {
        d << etichetta(s.nEtichetta, {4260, s.nCima, 1900, 285}, s.c);
        d << casella(s.nCampo, {6180, s.nCima, 1635, 285});
    }
    // Lines under each column, drawn above the closing values.
    d << voce(QStringLiteral("Line1"), T::Linea, {180, 2820, 3420, 15});
    d << voce(QStringLiteral("Line2"), T::Linea, {4260, 3615, 3600, 15});
    d << etichetta(15, {180, 3000, 1700, 285}, "Valore al");
    // Label 24 closes the previous years, label 25 opens the year and label 26 closes it;
    // AggiornaCalcoli fills them, and SchedaVisualizza dates the captions 15, 23 and 20.
    d << etichetta(24, {1920, 2940, 1635, 285}, "", scDestra | scSfondo, BLU);
    d << etichetta(23, {4260, 960, 1900, 285}, "Valore al");
    d << etichetta(25, {6180, 960, 1635, 285}, "", scDestra | scSfondo, BLU);
    d << etichetta(20, {4320, 3750, 1840, 285}, "Valore al");
    d << etichetta(26, {6180, 3690, 1635, 285}, "", scDestra | scSfondo, BLU);
    return d;
}

// Uses a whole-number format or a two-decimal format, each with a trailing space.
QString TestoCalcolato(Importo v, bool lInteri)
{
    return FormattaNumero(v, lInteri ? QStringLiteral("#,##0 ") : QStringLiteral("#,##0.00 "));
}

} // namespace

frmProspetti::frmProspetti(QWidget* parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmProspetti"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TITOLO_PROSPETTI);
    setFixedSize(PixelDa(11820), PixelDa(7215));

    // The bar receives this form twice; it calls back into the Scheda* handlers below.
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    // The list and the input frame take the same rectangle; both start hidden.
    m_dbgElenco->setGeometry(RettangoloPixel(QRect(3535, 1090, 8150, 5330)));

    m_corInput0 = new QFrame(this);
    m_corInput0->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(m_corInput0, QStringLiteral("Prospetto"));
    m_corInput0->setGeometry(RettangoloPixel(QRect(3535, 1090, 8150, 5330)));
    m_corInput0->setStyleSheet(QStringLiteral("QFrame#corInput_0 { background: #E0E0E0; }"));

    m_grdInput0 = new kxGriglia(m_corInput0);
    m_grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_grdInput0->setGeometry(RettangoloPixel(QRect(60, 60, 8055, 3705)));
    // The filter goes on both the grid and its viewport: key presses reach the grid, while mouse
    // double-clicks reach the viewport.
    m_grdInput0->installEventFilter(this);
    m_grdInput0->viewport()->installEventFilter(this);

    m_etcRigenera = new QLabel(m_corInput0);
    m_etcRigenera->setObjectName(QStringLiteral("etcRigenera"));
    m_etcRigenera->setGeometry(RettangoloPixel(QRect(60, 4560, 8055, 300)));
    m_etcRigenera->setAlignment(Qt::AlignCenter);
    // This filter lets eventFilter treat a mouse release on the label as a click on the regenerate
    // link.
    m_etcRigenera->installEventFilter(this);

    m_corScheda0 = new QFrame(m_corInput0);
    m_corScheda0->setObjectName(QStringLiteral("corScheda_0"));
    m_corScheda0->setFrameShape(QFrame::Box);
    m_corScheda0->setAutoFillBackground(true);
    m_corScheda0->setGeometry(RettangoloPixel(QRect(60, 3780, 8055, 1515)));
    const SchedaCostruita scheda = CostruisciScheda(m_corScheda0, DisposizioneRiga());
    for (int i = 0; i < cpCampi; ++i) {
        m_aCampi[size_t(i)] = scheda.Controllo<QLineEdit>(QString::fromLatin1(NOMI_CAMPI[i]));
        m_aCampi[size_t(i)]->installEventFilter(this);
        // Every keystroke recalculates the derived labels, without waiting for the field to be
        // validated.
        connect(m_aCampi[size_t(i)], &QLineEdit::textEdited, this, [this] { AggiornaCalcoli(); });
    }
    // Only the numbers 0 to 29 that exist in the layout are stored.
    for (int n = 0; n <= 29; ++n)
        if (auto* l = scheda.Controllo<QLabel>(QStringLiteral("etcLabel_%1").arg(n)))
            m_etcLabel.insert(n, l);
    // The fixed-asset group takes labels 9 to 29 except 27 and 28, which belong to the five-column
    // total, plus fields cpCosto onward and both lines.
    for (int n = 9; n <= 29; ++n)
        if (m_etcLabel.contains(n) && n != 27 && n != 28)
            m_immobilizzazioni << m_etcLabel[n];
    for (int i = cpCosto; i < cpCampi; ++i)
        m_immobilizzazioni << m_aCampi[size_t(i)];
    // A lookup may give null here; MostraCampiImmobilizzazioni skips null entries.
    m_immobilizzazioni << scheda.Controllo(QStringLiteral("Line1")) << scheda.Controllo(QStringLiteral("Line2"));
    m_corScheda0->hide();
    m_dbgElenco->hide();
    m_corInput0->hide();
}

long frmProspetti::IDTabella() const { return m_testa.nID; }

void frmProspetti::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    // The database of the year in use, inside the company's folder.
    cDatabase = Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    nInput = cpCampi;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

// Description is text limited to MAX_DESCRIZIONE_PROSPETTO. Sequence is a whole number from 1 to
// MAX_RIGHE_PROSPETTO, at most 3 characters. Every other field has 2 decimals, a range of
// ±999999999, 14 characters and thousands separators; ImpostaSchedaRiga may later change the
// amount fields.
void frmProspetti::InizializzaInput(ArrayDati& aDati)
{
    for (int i = 0; i < cpCampi; ++i) {
        DatoScheda& d = *aDati[size_t(i)];
        CollegaControllo(d, m_aCampi[size_t(i)]);
        d.ImpostaCaption(QString::fromUtf8(ETICHETTE_CAMPI[i]));
        if (i == cpDescrizione) {
            d.ImpostaTipo(tdTesto);
            d.ImpostaLunghezzaMassima(MAX_DESCRIZIONE_PROSPETTO);
            continue;
        }
        d.ImpostaTipo(tdNumero);
        d.ImpostaDecimali(i == cpSequenza ? 0 : 2);
        d.ImpostaLunghezzaMassima(i == cpSequenza ? 3 : 14);
        d.ImpostaValoreMinimo(i == cpSequenza ? 1 : -999999999);
        d.ImpostaValoreMassimo(i == cpSequenza ? MAX_RIGHE_PROSPETTO : 999999999);
        d.ImpostaMigliaia(i != cpSequenza);
    }
    // The year's dates are read once here and reused for grid headings and card captions.
    m_date = DateEsercizioProspetto();

    kxGriglia* g = m_grdInput0;
    // Drawing is suspended while columns are added and resumed at the end.
    g->Ridisegna(false);
    const std::array<QString, 4> t = IntestazioniProspetto(0, m_date);
    // Columns are added in the order of ColonnaGrigliaProspetto: Riga 1, Descrizione 2, Colonna1
    // to 4 as 3 to 6, ID 7, Livello 8, Tipo 9, and Colonna5 to 10 as 10 to 15. Only Riga,
    // Descrizione and Colonna1 start visible.
    g->AggiungiColonna(QStringLiteral("Riga"), QStringLiteral("Rg."), 2, -1, LARGHEZZA_RIGA);
    g->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 0, -1, std::max(g->LarghezzaUtile() - 290, 100));
    for (int i = 0; i < 4; ++i)
        g->AggiungiColonna(QStringLiteral("Colonna%1").arg(i + 1), t[size_t(i)], 1, -1, LARGHEZZA_IMPORTO, i == 0);
    g->AggiungiColonna(QStringLiteral("ID"), QString(), 0, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Livello"), QString(), 0, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Tipo"), QString(), 0, -1, -1, false);
    for (int i = 5; i <= 10; ++i)
        g->AggiungiColonna(QStringLiteral("Colonna%1").arg(i), QString(), 0, -1, -1, false);
    g->setWordWrap(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->Ridisegna(true);
    // Column widths are worked out again whenever the grid's usable width changes.
    connect(g, &kxGriglia::LarghezzaUtileCambiata, this, &frmProspetti::AdattaGriglia);
}

void frmProspetti::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only commands of type 2 are handled, and only the two names below.
    if (nTipo != 2)
        return;
    if (cComando == u"AnteprimaRtf")
        AnteprimaProspettoRtf();
    else if (cComando == u"Rigenera")
        RigeneraTutti();
}

void frmProspetti::SchedaCarica(ArrayDati& /*aDati*/, long& IDRecord, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    try {
        const auto t = LeggiTestaProspetto(IDRecord);
        // A missing header leaves default values; a read error shows a message and also leaves
        // defaults.
        m_testa = t ? *t : TestaProspetto{};
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Impossibile leggere il prospetto:\r\n") + TestoEccezione(e), msOK | msErrore, windowTitle());
        m_testa = TestaProspetto{};
    }
    // The ID is set even after a failed read, so row reads and saves still go to this table.
    m_testa.nID = IDRecord;
    const bool lImmobilizzazioni = m_testa.nFunzione == fpImmobilizzazioni;
    MostraCampiImmobilizzazioni(lImmobilizzazioni);
    MostraCampiImporti(!lImmobilizzazioni);
    const bool lCinque = m_testa.nFunzione == fpCinqueColonne;
    m_etcLabel[27]->setVisible(lCinque);
    m_etcLabel[28]->setVisible(lCinque);
    // The fixed-asset layout shortens the grid to make room: its bottom is 60+1185=1245, just
    // above the card top of 1260. The band layout gives 60+3705=3765, above 3780.
    m_grdInput0->setGeometry(RettangoloPixel(QRect(60, 60, 8055, lImmobilizzazioni ? 1185 : 3705)));
    m_corScheda0->setGeometry(RettangoloPixel(QRect(60, lImmobilizzazioni ? 1260 : 3780, 8055, lImmobilizzazioni ? 4035 : 1515)));
    // Whether a project database exists in the program folder helps decide the regenerate link's
    // state.
    const bool lProgetto = QFileInfo::exists(Percorso(pProgramma) + QStringLiteral("Progetto") + NOME_PRODOTTO + QStringLiteral(".mdb"));
    m_link = StatoLinkRigenera(m_testa.lGenera, m_testa.nFunzione, lProgetto);
    m_etcRigenera->setText(m_link.cCaption);
    QFont f = m_etcRigenera->font();
    f.setUnderline(m_link.lAttivo);
    m_etcRigenera->setFont(f);
    m_etcRigenera->setStyleSheet(m_link.lAttivo ? QStringLiteral("color: blue;") : QString());
    if (m_link.lAttivo)
        m_etcRigenera->setCursor(Qt::PointingHandCursor);
    else
        m_etcRigenera->unsetCursor();
    CaricaRighe();
    // A freshly loaded table counts as unchanged.
    m_lProspettoModificato = false;
}

void frmProspetti::CaricaRighe(long nIDRiga)
{
    QList<RigaProspetto> righe;
    try {
        righe = LeggiRigheProspetto(IDTabella());
    } catch (const std::exception& e) {
        // On a read error, m_righe and the grid keep their old contents; only the widths are
        // adjusted.
        MostraMessaggio(QStringLiteral("Impossibile leggere il prospetto:\r\n") + TestoEccezione(e), msOK | msErrore, windowTitle());
        AdattaGriglia();
        return;
    }
    m_righe = righe;
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->Svuota();
    // Amount columns 2 to 4 are shown up to the header's column count. For example, nColonne 2
    // shows Colonna2 (grid column 4) and hides 5 and 6.
    for (int i = 2; i <= 4; ++i)
        g->ImpostaColonnaVisibile(cgColonna1 + i - 1, m_testa.nColonne >= i);
    const std::array<QString, 4> t = IntestazioniProspetto(m_testa.nFunzione, m_date);
    for (int i = 0; i < 4; ++i)
        g->ImpostaIntestazioneColonna(QStringLiteral("Colonna%1").arg(i + 1), t[size_t(i)]);
    // By default the first row is selected, or none when the table is empty; a row whose ID
    // matches nIDRiga overrides this below.
    int nSelezione = righe.isEmpty() ? 0 : 1;
    for (const RigaProspetto& r : righe) {
        const int n = g->AggiungiRiga();
        const std::array<QString, 10> testi = TestiGrigliaProspetto(m_testa.nFunzione, r);
        g->ImpostaCella(n, cgRiga, QString::number(r.nSequenza), atCentro, -1, {}, {}, nullptr, r.nSequenza);
        g->ImpostaCella(n, cgDescrizione, r.cDescrizione, atACapo | atPuntiniFine | atModificaTesto);
        // Values 0 to 3 go to Colonna1 to 4 (3 to 6) and values 4 to 9 to Colonna5 to 10 (10 to
        // 15). Each cell keeps its raw amount next to the formatted text.
        for (int k = 0; k < 10; ++k)
            g->ImpostaCella(n, k < 4 ? cgColonna1 + k : cgColonna5 + k - 4, testi[size_t(k)], atDestra, -1, {}, {}, nullptr,
                            QVariant::fromValue(r.aColonne[size_t(k)]));
        g->ImpostaCella(n, cgID, QString::number(r.nID), atRigaSingola | atPuntiniParola, -1, {}, {}, nullptr, qlonglong(r.nID));
        g->ImpostaCella(n, cgLivello, QString::number(r.nLivello), atRigaSingola | atPuntiniParola, -1, {}, {}, nullptr, r.nLivello);
        g->ImpostaCella(n, cgTipo, r.cTipo, 0);
        if (nIDRiga != 0 && r.nID == nIDRiga)
            nSelezione = n;
    }
    g->ImpostaRigaSelezionata(nSelezione);
    g->Ridisegna(true);
    AdattaGriglia();
    // Scrolls so the chosen row is on screen, for instance the row just saved.
    if (nSelezione > 0)
        g->RendiVisibile(nSelezione, cgRiga);
}

void frmProspetti::AdattaGriglia()
{
    kxGriglia* g = m_grdInput0;
    // Returns until InizializzaInput has added the amount columns.
    if (g->NumeroColonne() < cgColonna1 + 3)
        return;
    g->Ridisegna(false);
    g->ImpostaLarghezzaColonna(cgRiga, LARGHEZZA_RIGA);
    // Description gets what remains after Riga, the first amount column and each other visible
    // amount column, but never less than 60. With a usable width of 500 and two amount columns
    // shown: 500-30-80-80=310.
    int nDescrizione = g->LarghezzaUtile() - LARGHEZZA_RIGA - LARGHEZZA_IMPORTO;
    for (int k = cgColonna1; k <= cgColonna1 + 3; ++k) {
        g->ImpostaLarghezzaColonna(k, LARGHEZZA_IMPORTO);
        if (k > cgColonna1 && g->ColonnaVisibile(k))
            nDescrizione -= LARGHEZZA_IMPORTO;
    }
    g->ImpostaLarghezzaColonna(cgDescrizione, std::max(nDescrizione, 60));
    for (int r = 1; r <= g->NumeroRighe(); ++r)
        g->AltezzaRiga(r, ALTEZZA_MINIMA);
    g->Ridisegna(true);
}

void frmProspetti::SchedaConferma(ArrayDati& /*aDati*/, long& IDRecord, bool& Annulla, QString& cErrore)
{
    // A table not yet stored has nothing to confirm.
    if (IDRecord <= 0)
        return;
    try {
        ConfermaProspetto(IDRecord);
        m_lProspettoModificato = false;
    } catch (const std::exception& e) {
        // On failure, the bar is told to cancel and is given the reason.
        Annulla = true;
        cErrore = TestoEccezione(e);
    }
}

void frmProspetti::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = m_lProspettoModificato; }

void frmProspetti::SchedaValidate(ArrayDati& /*aDati*/, bool& /*Annulla*/, uint8_t& nControllo)
{
    // Any amount or fixed-asset field, meaning every index from cpImporto1 on, refreshes the
    // derived values.
    if (nControllo >= cpImporto1 && nControllo < cpCampi)
        AggiornaCalcoli();
}

void frmProspetti::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& nScheda)
{
    if (nTipo != vsScheda || nScheda != 0)
        return;
    m_etcLabel[15]->setText(QStringLiteral("Valore al ") + m_date.cPrecedente);
    m_etcLabel[23]->setText(QStringLiteral("Valore al ") + m_date.cInizio);
    m_etcLabel[20]->setText(QStringLiteral("Valore al ") + m_date.cFine);
}

void frmProspetti::ImpostaSchedaRiga()
{
    // The band depends on the table's function, its column count and the year's dates.
    m_banda = BandaRigaProspetto(m_testa.nFunzione, m_testa.nColonne, m_date);
    const int aEtichette[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = m_etcLabel[aEtichette[i]];
        l->setText(m_banda.aDidascalie[size_t(i)]);
        l->setVisible(m_banda.aDidascaliaVisibile[size_t(i)]);
        m_aCampi[size_t(cpImporto1 + i)]->setVisible(m_banda.aCasellaVisibile[size_t(i)]);
        DatoScheda& d = m_kxExplorerBar1->aDati(uint8_t(cpImporto1 + i));
        d.ImpostaDecimali(m_banda.aDecimali[size_t(i)]);
        d.ImpostaCaption(QStringLiteral("Valore ") + m_banda.aDidascalie[size_t(i)]);
        // Only the first box gets its own length and range; all four boxes get their decimals.
        if (i == 0) {
            d.ImpostaLunghezzaMassima(m_banda.nLunghezzaPrima);
            d.ImpostaValoreMinimo(m_banda.nMinimoPrima);
            d.ImpostaValoreMassimo(m_banda.nMassimoPrima);
        }
    }
    m_etcLabel[5]->setVisible(m_banda.nCalcolo == cbSuggerimento);
    // The suggestion text is cleared here and filled on focus by Suggerimento.
    m_etcLabel[5]->clear();
    m_etcLabel[6]->setVisible(m_banda.nCalcolo == cbVariazione);
    m_etcLabel[8]->setVisible(m_banda.nCalcolo == cbTotale);
    // Visibility of labels 27 and 28 is decided in SchedaCarica; here only the caption changes.
    if (m_banda.nCalcolo == cbTotaleCinque)
        m_etcLabel[27]->setText(m_banda.cDidascaliaTotale);
}

void frmProspetti::MostraCampiImmobilizzazioni(bool lVisibile)
{
    for (QWidget* w : m_immobilizzazioni)
        if (w)
            w->setVisible(lVisibile);
}

void frmProspetti::MostraCampiImporti(bool lVisibile)
{
    for (int n : {0, 1, 3, 4, 5, 6, 8})
        m_etcLabel[n]->setVisible(lVisibile);
    for (int i = cpImporto1; i < cpImporto1 + 4; ++i)
        m_aCampi[size_t(i)]->setVisible(lVisibile);
}

std::array<Importo, 4> frmProspetti::Importi() const
{
    std::array<Importo, 4> a{};
    // Values come from the bar's data, not from the boxes' text.
    for (int i = 0; i < 4; ++i)
        a[size_t(i)] = m_kxExplorerBar1->aDati(uint8_t(cpImporto1 + i)).ValoreImporto();
    return a;
}

void frmProspetti::AggiornaCalcoli()
{
    if (m_testa.nFunzione == fpImmobilizzazioni) {
        RigaProspetto r;
        // Fixed-asset fields from cpCosto onward fill the row's columns in order, starting at
        // column 0.
        for (int i = cpCosto; i < cpCampi; ++i)
            r.aColonne[size_t(i - cpCosto)] = m_kxExplorerBar1->aDati(uint8_t(i)).ValoreImporto();
        const QString cInizio = TestoCalcolato(ValoreInizioImmobilizzazioni(r), false);
        // The closing value of the previous years is shown again as the opening value of the year.
        m_etcLabel[24]->setText(cInizio);
        m_etcLabel[25]->setText(cInizio);
        m_etcLabel[26]->setText(TestoCalcolato(ValoreFineImmobilizzazioni(r), false));
        return;
    }
    const std::array<Importo, 4> i = Importi();
    // isVisibleTo is measured against the card, so the result holds even while the card itself is
    // hidden; hidden labels are emptied.
    m_etcLabel[6]->setText(m_etcLabel[6]->isVisibleTo(m_corScheda0)
                               ? TestoCalcolato(VariazioneProspetto(i), m_testa.nFunzione == fpVariazioneInteri)
                               : QString());
    m_etcLabel[8]->setText(m_etcLabel[8]->isVisibleTo(m_corScheda0) ? TestoCalcolato(TotaleProspetto(i), false) : QString());
    m_etcLabel[28]->setText(m_etcLabel[28]->isVisibleTo(m_corScheda0) ? TestoCalcolato(TotaleCinqueColonne(i), false) : QString());
}

void frmProspetti::Suggerimento(int nCasella)
{
    QLabel* l = m_etcLabel[5];
    const QRect r = l->geometry();
    // Boxes 1 to 4 move the label under that box; 0 (sequence or description) puts it 700 to the
    // right of the second box. Height and top stay the same.
    const int nSinistra = nCasella >= 1 ? m_aCampi[size_t(cpImporto1 + nCasella - 1)]->x()
                                        : m_aCampi[size_t(cpImporto1 + 1)]->x() + PixelDa(700);
    l->setGeometry(nSinistra, r.y(), r.width(), r.height());
    l->setText(SuggerimentoProspetto(nCasella, Importi()));
}

void frmProspetti::SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione, bool& /*Annulla*/)
{
    // The band is reapplied every time the card opens, except for fixed assets.
    if (m_testa.nFunzione != fpImmobilizzazioni)
        ImpostaSchedaRiga();
    if (nScheda != 0)
        return;
    const int nRiga = m_grdInput0->RigaSelezionata();
    SchedaRigaProspetto s;
    // A new row is used for operation 1 or when no valid row is selected; otherwise the selected
    // row is used, found by grid row n as m_righe[n-1].
    if (nOperazione == 1 || nRiga < 1 || nRiga > m_righe.size()) {
        m_rigaScheda = RigaProspetto{};
        // A new row starts at level 5 with type " "; if reading the next sequence fails, it gets
        // 1.
        m_rigaScheda.nLivello = 5;
        m_rigaScheda.cTipo = QStringLiteral(" ");
        try {
            s.nSequenza = ProssimaSequenzaProspetto(IDTabella());
        } catch (const std::exception&) {
            s.nSequenza = 1;
        }
    } else {
        // The original row is kept in m_rigaScheda, and RigaDaScheda builds on it when the card is
        // confirmed.
        m_rigaScheda = m_righe[nRiga - 1];
        s = SchedaDaRiga(m_testa.nFunzione, m_rigaScheda);
    }
    aDati[cpSequenza]->ImpostaValore(s.nSequenza);
    aDati[cpDescrizione]->ImpostaValore(s.cDescrizione);
    for (int i = 0; i < 4; ++i)
        aDati[size_t(cpImporto1 + i)]->ImpostaValore(QVariant::fromValue(s.aImporti[size_t(i)]));
    for (int i = cpCosto; i < cpCampi; ++i)
        aDati[size_t(i)]->ImpostaValore(QVariant::fromValue(s.aImmobilizzazioni[size_t(i - cpCosto)]));
    AggiornaCalcoli();
}

void frmProspetti::SchedaInternaConferma(ArrayDati& aDati, uint8_t& nScheda, int& /*nOperazione*/, bool& Annulla)
{
    if (nScheda != 0)
        return;
    // The sequence and the fields of the table's family are validated: cpCosto to the end for
    // fixed assets, otherwise the four amounts. The description is not checked here.
    QList<int> aCampi{cpSequenza};
    const bool lImmobilizzazioni = m_testa.nFunzione == fpImmobilizzazioni;
    for (int i = lImmobilizzazioni ? cpCosto : cpImporto1; i < (lImmobilizzazioni ? cpCampi : cpCosto); ++i)
        aCampi << i;
    for (int n : aCampi) {
        if (!aDati[size_t(n)]->Valida()) {
            Annulla = true;
            // Focus moves to the first field that fails, and the card stays open.
            m_aCampi[size_t(n)]->setFocus();
            return;
        }
    }
    SchedaRigaProspetto s;
    // The stored amount is divided by its scale, so only the whole part becomes the sequence.
    s.nSequenza = int(aDati[cpSequenza]->ValoreImporto().Decimillesimi() / Importo::SCALA);
    s.cDescrizione = aDati[cpDescrizione]->ValoreTesto();
    for (int i = 0; i < 4; ++i)
        s.aImporti[size_t(i)] = aDati[size_t(cpImporto1 + i)]->ValoreImporto();
    for (int i = cpCosto; i < cpCampi; ++i)
        s.aImmobilizzazioni[size_t(i - cpCosto)] = aDati[size_t(i)]->ValoreImporto();
    const RigaProspetto r = RigaDaScheda(m_testa.nFunzione, s, m_rigaScheda);
    long nID = 0;
    try {
        nID = SalvaRigaProspetto(IDTabella(), r);
    } catch (const std::exception& e) {
        // Nothing stored: the card stays open with what the user typed, the grid as it was.
        MostraMessaggio(QStringLiteral("La riga non è stata salvata:\r\n") + TestoEccezione(e), msOK | msErrore, windowTitle());
        Annulla = true;
        return;
    }
    m_rigaScheda.nID = nID;
    // Reloading selects the saved row by its new ID.
    CaricaRighe(nID);
    m_lProspettoModificato = true;
    m_kxExplorerBar1->RileggeDatabase();
}

void frmProspetti::SchedaInternaElimina(ArrayDati& /*aDati*/, uint8_t& nScheda, bool& Annulla)
{
    const int nRiga = m_grdInput0->RigaSelezionata();
    // Deletion needs card 0 and a valid selected row.
    if (nScheda != 0 || nRiga < 1 || nRiga > m_righe.size()) {
        Annulla = true;
        return;
    }
    const QString cRiga = (m_grdInput0->TestoCella(nRiga, cgRiga) + QStringLiteral(" - ")
                           + m_grdInput0->TestoCella(nRiga, cgDescrizione)).trimmed();
    if (MostraMessaggio(QStringLiteral("Confermi l'eliminazione del prospetto\r\n") + cRiga + u'?',
                        msSINO | msDomanda | msSecondoPulsante, windowTitle()) != mrSI) {
        Annulla = true;
        return;
    }
    try {
        EliminaRigaProspetto(IDTabella(), m_righe[nRiga - 1].nID);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("La riga non è stata eliminata:\r\n") + TestoEccezione(e), msOK | msErrore, windowTitle());
        Annulla = true;
        return;
    }
    CaricaRighe();
    // The same position stays selected, limited to the new count: deleting row 5 of 5 selects row
    // 4, and deleting the only row gives 0.
    m_grdInput0->ImpostaRigaSelezionata(std::min(nRiga, m_grdInput0->NumeroRighe()));
    m_kxExplorerBar1->RileggeDatabase();
}

void frmProspetti::etcRigenera_Click()
{
    // Works only when the link is active and the table is stored.
    if (!m_link.lAttivo || IDTabella() <= 0)
        return;
    try {
        RigeneraProspetto(IDTabella());
    } catch (const std::exception& e) {
        // The rows are reloaded even after a failure, so the grid shows whatever the regeneration
        // left.
        MostraMessaggio(MessaggioErroreGenerazione(TestoEccezione(e)), msOK | msErrore, windowTitle());
    }
    CaricaRighe();
    m_kxExplorerBar1->RileggeDatabase();
}

void frmProspetti::AnteprimaProspettoRtf()
{
    // The table in the card, or the list's current one.
    const long nID = m_kxExplorerBar1->IDRecord();
    if (nID <= 0)
        return;
    QString cErrore;
    // An empty path means failure, and cErrore says why.
    const QString cFile = ScriviAnteprimaProspetto(nID, Percorso(pDocumentiEsercizio), cErrore);
    if (cFile.isEmpty()) {
        MostraMessaggio(cErrore, msOK | msErrore, windowTitle());
        return;
    }
    // Writing the preview counts as saving the table's changes.
    m_lProspettoModificato = false;
    // Without a program for RTF files the user is told, as for the registers' preview.
    ApriDocumentoAvvisando(cFile, windowTitle());
}

void frmProspetti::RigeneraTutti()
{
    if (MostraMessaggio(QStringLiteral("Le modifiche operate manualmente dall'utente verranno eliminate e verranno ripresi, "
                                       "automaticamente, gli attuali valori di bilancio.\r\nVuoi continuare?"),
                        msSINO | msDomanda | msSecondoPulsante, windowTitle())
        != mrSI)
        return;
    RigeneraProspetti();
    // Only an open card with a stored table has rows to refresh.
    if (m_kxExplorerBar1->Visualizza() == vsScheda && IDTabella() > 0)
        CaricaRighe();
    m_kxExplorerBar1->RileggeDatabase();
}

bool frmProspetti::eventFilter(QObject* o, QEvent* e)
{
    // Consumes the release so the label does nothing else with it.
    if (o == m_etcRigenera && e->type() == QEvent::MouseButtonRelease) {
        etcRigenera_Click();
        return true;
    }
    const bool lGriglia = o == m_grdInput0 || o == m_grdInput0->viewport();
    // Enter or a double-click on the grid opens the row card only while the card is hidden.
    if (lGriglia && !m_corScheda0->isVisible()
        && (e->type() == QEvent::MouseButtonDblClick
            || (e->type() == QEvent::KeyPress
                && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter)))) {
        m_kxExplorerBar1->ModificaSchedaInterna();
        return true;
    }
    // Only the suggestion band reacts to focus; the event still goes on to the base handler below.
    if (e->type() == QEvent::FocusIn && m_banda.nCalcolo == cbSuggerimento) {
        for (int i = 0; i < 4; ++i)
            if (o == m_aCampi[size_t(cpImporto1 + i)])
                Suggerimento(i + 1);
        if (o == m_aCampi[cpSequenza] || o == m_aCampi[cpDescrizione])
            Suggerimento(0);
    }
    return QWidget::eventFilter(o, e);
}

} // namespace qv
