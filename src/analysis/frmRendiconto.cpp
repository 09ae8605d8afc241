/*
 * Shows a cash flow statement by either the direct or the indirect method (m_nMetodo), in a grid
 * with editable current and previous year columns and hidden per-line data columns. Below the
 * grid, a check panel compares the flows with the cash on the balance sheet. SchedaCarica calls
 * CaricaRendiconto, which loads m_modello and writes every row. Ricalcola and MostraTotali refresh
 * the totals, and AggiornaQuadratura refreshes the panel. Menu commands switch the input year,
 * fill amounts from several sources through DopoPrelievo, change the method, or print.
 * m_nColonnaCambio always holds the year column the next "CambioAnno" command opens.
 */
#include "analysis/frmRendiconto.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mConfermaScheda.h"
#include "core/mDittaInLinea.h"
#include "framework/CostruttoreScheda.h"
#include "framework/DatoScheda.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/mMenuPrincipale.h"

#include <QFrame>
#include <QLabel>

namespace qv {

namespace {

// The check panel: captions left, values right, the result under them, the cash of the
// balance sheet below the rule.
DisposizioneScheda DisposizioneQuadratura()
{
    DisposizioneScheda d;
    // Every label gets the background style and a white background, and takes its name
    // "etcLabel_n" from n so the constructor can find it again. A colour of -1 leaves the text
    // colour unset.
    const auto etichetta = [&d](int n, QRect r, int nStile, double nPunti, const QString& cTesto = QString(), long nColore = -1) {
        ControlloScheda c;
        c.cNome = QStringLiteral("etcLabel_%1").arg(n);
        c.rettangolo = r;
        c.cCaption = cTesto;
        c.nStile = nStile | scSfondo;
        c.nColoreSfondo = coloreBianco;
        c.nColoreTesto = nColore;
        c.nPunti = nPunti;
        d << c;
    };
    // Label 14 is the title, filled with the method by ImpostaTitoloMetodo.
    etichetta(14, {120, 120, 9800, 360}, scGrassetto | scCentro, 12);
    const struct {
        int nDidascalia, nValore, y;
        const char* cTesto;
        bool lGrassetto;
    } righe[] = {{12, 4, 720, "Flusso Finanziario della Gestione Reddituale (A)", false},
                 {15, 5, 1080, "Flussi Finanziari derivanti dall'Attività di Investimento (B)", false},
                 {21, 6, 1440, "Flussi finanziari derivanti dall'Attività di Finanziamento (C)", false},
                 {24, 7, 1920, "Incremento (decremento) disponibilità liquide (A+B+C)", true},
                 // The statement's exchange effect on cash, which the check adds to A + B + C.
                 {25, 10, 2280, "Effetto cambi sulle disponibilità liquide", false},
                 {11, 1, 3420, "", false},
                 {17, 2, 3780, "", false},
                 {34, 3, 4260, "Variazione delle disponibilità liquide", true}};
    // The values take room for nine digits with their sign; "OK" stands after the last figure
    // the check adds, the exchange effect.
    constexpr int nXValore = 7950, nFineValore = 9500;
    // Each entry makes a caption and a value label at the same height. Captions 11 and 17 are
    // empty here and get their dated text in AggiornaQuadratura.
    for (const auto& r : righe) {
        const int g = r.lGrassetto ? scGrassetto : 0;
        etichetta(r.nDidascalia, {120, r.y, 7800, 300}, g, 12, QString::fromUtf8(r.cTesto));
        // Value labels span x 7950 to 9500, right-aligned, in a smaller type than the captions.
        etichetta(r.nValore, {nXValore, r.y, nFineValore - nXValore, 300}, g | scDestra, 9.75);
    }
    // Label 9 sits just right of the values at the height of the exchange-effect row (2250 against
    // 2280), and its text is green.
    etichetta(9, {nFineValore + 50, 2250, 540, 330}, scGrassetto, 13.5, QStringLiteral("OK"), 0x00C000);
    ControlloScheda linea;
    linea.cNome = QStringLiteral("Line1");
    linea.nTipo = TipoControllo::Linea;
    linea.rettangolo = {120, 2740, 9800, 15};
    d << linea;
    etichetta(0, {120, 2940, 9800, 330}, scGrassetto | scCentro, 12, QStringLiteral("Valori del Bilancio"));
    // The warning takes the whole line; the difference, in its large type, the line below it,
    // ending under the values.
    etichetta(26, {120, 4920, 7800, 330}, scGrassetto, 13.5, QStringLiteral("ATTENZIONE! Differenza tra Bilancio e Rendiconto:"),
              coloreRosso);
    etichetta(8, {120, 5280, nFineValore - 120, 330}, scGrassetto | scDestra, 13.5, QString(), coloreRosso);
    return d;
}

} // namespace

// All 21 label numbers the layout creates are looked up into m_etcLabel; a number not laid out
// would leave its entry without a label.
frmRendiconto::frmRendiconto(int nMetodo, bool lAperturaDaMenu, QWidget* parent)
    : frmGrigliaModello(QStringLiteral("frmRendiconto"), lAperturaDaMenu, parent), m_nMetodo(nMetodo)
{
    setWindowTitle(QStringLiteral("Rendiconto Finanziario"));
    resize(PixelDa(13800), PixelDa(7995));
    QFrame* c1 = CorniceColorata(QStringLiteral("corInput_1"), this, 0xC0C0FF);
    const SchedaCostruita s = CostruisciScheda(c1, DisposizioneQuadratura());
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 21, 24, 25, 26, 34})
        m_etcLabel[n] = s.Controllo<QLabel>(QStringLiteral("etcLabel_%1").arg(n));
}

void frmRendiconto::ImpostaTitoloMetodo()
{
    // The same text goes into label 14 and the window title, with the object name added only in
    // design mode.
    const QString t = QStringLiteral("Rendiconto Finanziario (Metodo ") + Metodo() + u')';
    m_etcLabel[14]->setText(t);
    setWindowTitle(Progettazione() ? t + QStringLiteral(" - ") + objectName() : t);
}

void frmRendiconto::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // The form binds no explorer-bar inputs.
    nInput = 0;
    ImpostaTitoloMetodo();
}

void frmRendiconto::InizializzaInput(ArrayDati& /*aDati*/)
{
    const DittaInLineaRecord& d = DittaInLinea();
    // Only the years are shown; the previous one comes from the day before the year starts.
    m_cAnnoAttuale = d.dFineEsercizio.toString(QStringLiteral("yyyy"));
    m_cAnnoPrecedente = d.dInizioEsercizio.addDays(-1).toString(QStringLiteral("yyyy"));
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->Svuota(true);
    AggiungiColonneBase(90);
    g->AggiungiColonna(QStringLiteral("AnnoAttuale"), QStringLiteral("Anno ") + m_cAnnoAttuale, 1, -1, 90);
    g->AggiungiColonna(QStringLiteral("AnnoPrecedente"), QStringLiteral("Anno ") + m_cAnnoPrecedente, 1, -1, 90);
    // These eight columns have empty headings; CaricaRendiconto writes each line's tag, type,
    // method flags, level, sign and row numbers into them.
    for (const char* c : {"Tag", "Tipo", "Livello", "Segno", "Diretto", "Indiretto", "RigaRendicontoDiretto", "RigaRendicontoIndiretto"})
        g->AggiungiColonna(QLatin1String(c), QString(), 0, -1, -1, false);
    for (const char* c : {"AnnoPrecedente", "AnnoAttuale"})
        g->ImpostaFormatoColonna(QLatin1String(c), QStringLiteral("#,##0 "));
    m_objGridBilancio = new cDataGrid(this, this);
    m_objGridBilancio->Inizializza(g);
    // The two year columns take whole numbers of up to 14 characters between -999,999,999 and
    // 999,999,999.
    for (const auto& [nCol, cCaption] : {std::pair{int(colPrecedente), "Importo anno precedente"}, std::pair{int(colAttuale), "Importo anno attuale"}}) {
        DatoScheda* dato = m_objGridBilancio->InitColonnaInput(nCol, true, atDestra, false);
        dato->ImpostaCaption(QString::fromUtf8(cCaption));
        dato->ImpostaTipo(tdNumero);
        dato->ImpostaDecimali(0);
        dato->ImpostaLunghezzaMassima(14);
        dato->ImpostaValoreMinimo(-999999999);
        dato->ImpostaValoreMassimo(999999999);
    }
    m_objGridBilancio->InputColonna(colPrecedente, false);
    m_objGridBilancio->InputColonna(colAttuale, true);
    // With the current year open to input, the year-switch command must go to the previous year
    // next.
    m_nColonnaCambio = colPrecedente;
    m_objGridBilancio->ImpostaDisabilitaNuoveRighe(true);
    g->Ridisegna(true);
    connect(g, &kxGriglia::IntestazioneClick, this, [this](int nColonna) { ImpostaAnnoInput(nColonna); });
    connect(g, &kxGriglia::LarghezzaUtileCambiata, this, [this] { DimensionaColonne(); });
}

void frmRendiconto::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    // The modified flag is cleared even when loading failed, so closing asks nothing about a
    // failed load.
    Protetto([this] { CaricaRendiconto(); });
    ImpostaModificato(false);
}

void frmRendiconto::CaricaRendiconto()
{
    // When the lines cannot be read the grid keeps what it shows, and the error is said.
    struct Fine {
        frmRendiconto* f;
        ~Fine()
        {
            f->DimensionaColonne();
            f->AggiornaQuadratura();
            f->ImpostaAnnoInput(colAttuale);
        }
    } fine{this};
    m_modello.Carica(m_nMetodo);
    MostraRighe([this](int n, const RigaModello& r) {
        ScriviRiga(n, r, {colAttuale, colPrecedente}, 12, 8);
        m_griglia.ImpostaTesto(n, colTag, r.cTag);
        m_griglia.ImpostaTesto(n, colTipo, r.cTipo);
        // The flags are stored as "1" or "0" text.
        m_griglia.ImpostaTesto(n, colDiretto, r.lDiretto ? QStringLiteral("1") : QStringLiteral("0"));
        m_griglia.ImpostaTesto(n, colIndiretto, r.lIndiretto ? QStringLiteral("1") : QStringLiteral("0"));
        // Each hidden numeric cell holds its value both as text and as a number.
        for (const auto& [nCol, nValore] : {std::pair{int(colLivello), r.nLivello}, std::pair{int(colSegno), int(r.nSegno)},
                                            std::pair{int(colRigaDiretto), r.nRigaDiretto},
                                            std::pair{int(colRigaIndiretto), r.nRigaIndiretto}})
            m_griglia.ImpostaCella(n, nCol, CellaNascosta(QString::number(nValore), nValore));
    });
    MostraTotali();
}

void frmRendiconto::Ricalcola()
{
    m_modello.Ricalcola();
    MostraTotali();
}

void frmRendiconto::MostraTotali()
{
    const RigheModello& righe = m_modello.righe;
    // The loop stops at whichever is shorter, the model or the grid, so a grid holding fewer rows
    // is never indexed past its end.
    for (int i = 0; i < righe.size() && i < m_griglia.NumeroRighe(); ++i) {
        // Total rows show both years in grey with blue text; AnnoDellaColonna picks the index into
        // importi for each column.
        if (righe[i].Totale())
            for (int nCol : {colPrecedente, colAttuale})
                ScriviImporto(i + 1, nCol, righe[i].importi[size_t(AnnoDellaColonna(nCol))], coloreGrigio, coloreBlu);
        // Every row that is not a title has its previous-year cell rewritten.
        if (!righe[i].Titolo())
            MostraPrecedente(i + 1);
    }
    AggiornaQuadratura();
}

void frmRendiconto::MostraPrecedente(int nRiga)
{
    // A statement without a previous year shows its column empty; the lines the balance sheet
    // fills follow whether it has one.
    const Importo n = m_modello.righe[nRiga - 1].importi[1];
    // The amount is always stored; only its shown text is empty when the statement has no previous
    // year.
    m_griglia.ImpostaImporto(nRiga, colPrecedente, n, m_modello.lConPrecedente ? TestoImportoGriglia(n) + u' ' : QString());
}

void frmRendiconto::AggiornaQuadratura()
{
    const DittaInLineaRecord& d = DittaInLinea();
    // Captions 11 and 17 name the cash at the year's start and end dates.
    m_etcLabel[11]->setText(QStringLiteral("Disponibilità liquide al ") + d.dInizioEsercizio.toString(QStringLiteral("dd/MM/yyyy")));
    m_etcLabel[17]->setText(QStringLiteral("Disponibilità liquide al ") + d.dFineEsercizio.toString(QStringLiteral("dd/MM/yyyy")));
    const ModelloRendiconto& m = m_modello;
    const struct {
        int n;
        Importo v;
    } valori[] = {{4, m.flussoA[0]},   {5, m.flussoB[0]},   {6, m.flussoC[0]}, {7, m.TotaleFlussi()},
                  {10, m.EffettoCambi()}, {8, m.Differenza()}, {1, m.nCassaInizio}, {2, m.nCassaFine},
                  {3, m.VariazioneLiquidita()}};
    for (const auto& v : valori)
        m_etcLabel[v.n]->setText(TestoImportoGriglia(v.v) + u' ');
    // When the check balances only "OK" shows; otherwise the red warning and the difference
    // replace it.
    const bool lQuadra = m.Quadra();
    m_etcLabel[8]->setVisible(!lQuadra);
    m_etcLabel[26]->setVisible(!lQuadra);
    m_etcLabel[9]->setVisible(lQuadra);
}

void frmRendiconto::ImpostaAnnoInput(int nColonna)
{
    // Columns other than the two years are ignored.
    if (nColonna != colAttuale && nColonna != colPrecedente)
        return;
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    const bool lAttuale = nColonna == colAttuale;
    // "(€)" marks the heading of the column that takes input.
    g->ImpostaIntestazioneColonna(QStringLiteral("AnnoAttuale"), QStringLiteral("Anno ") + m_cAnnoAttuale + (lAttuale ? QStringLiteral(" (€)") : QString()));
    g->ImpostaIntestazioneColonna(QStringLiteral("AnnoPrecedente"),
                                  QStringLiteral("Anno ") + m_cAnnoPrecedente + (lAttuale ? QString() : QStringLiteral(" (€)")));
    m_objGridBilancio->InputColonna(colPrecedente, !lAttuale);
    m_objGridBilancio->InputColonna(colAttuale, lAttuale);
    m_griglia.ImpostaColonnaModificabile(colAttuale, lAttuale);
    m_griglia.ImpostaColonnaModificabile(colPrecedente, !lAttuale);
    const RigheModello& righe = m_modello.righe;
    for (int i = 0; i < righe.size() && i < m_griglia.NumeroRighe(); ++i) {
        // Rows that are not modifiable keep their own background.
        if (!RigaModificabile(righe[i]))
            continue;
        m_griglia.ImpostaColoreSfondo(i + 1, colAttuale, lAttuale ? coloreBianco : coloreGrigio);
        m_griglia.ImpostaColoreSfondo(i + 1, colPrecedente, lAttuale ? coloreGrigio : coloreBianco);
    }
    // With the current year opened, m_nColonnaCambio becomes the previous year, so repeated
    // "CambioAnno" commands alternate.
    m_nColonnaCambio = lAttuale ? colPrecedente : colAttuale;
    g->Ridisegna(true);
}

void frmRendiconto::DimensionaColonne()
{
    kxGriglia* g = m_grdInput0;
    // Widths are skipped until the year columns exist, since this can run before the grid is
    // built.
    if (g->NumeroColonne() < colPrecedente)
        return;
    g->ImpostaLarghezzaColonna(colMastro, 70);
    g->ImpostaLarghezzaColonna(colAttuale, 90);
    g->ImpostaLarghezzaColonna(colPrecedente, 90);
    // With a usable width of 700 the description gets 700 - 180 = 520, or 450 in design mode, and
    // never less than 100.
    g->ImpostaLarghezzaColonna(colDescrizione, qMax(100, g->LarghezzaUtile() - 180 - (Progettazione() ? 70 : 0)));
    AdattaAltezze();
}

// The panel is refreshed whenever the card is shown.
void frmRendiconto::SchedaVisualizza(ArrayDati& /*aDati*/, int& /*nTipo*/, uint8_t& /*nScheda*/) { AggiornaQuadratura(); }

void frmRendiconto::DopoPrelievo(bool lScritto)
{
    // The model is recomputed even when nothing was written, so the totals and the panel are
    // always current.
    Ricalcola();
    // What a fill wrote is kept by OK and asked about on closing, as typed amounts are.
    if (lScritto) {
        const RigheModello& righe = m_modello.righe;
        for (int i = 0; i < righe.size() && i < m_griglia.NumeroRighe(); ++i)
            if (RigaModificabile(righe[i])) {
                // The input column is painted white and the other grey, with black text, so filled
                // amounts look like typed ones.
                for (int nCol : {colAttuale, colPrecedente})
                    ScriviImporto(i + 1, nCol, righe[i].importi[size_t(AnnoDellaColonna(nCol))],
                                  nCol == ColonnaInput() ? coloreBianco : coloreGrigio, coloreNero);
                MostraPrecedente(i + 1);
            }
        ImpostaModificato(true);
    }
    // Input card 0 is selected after every fill.
    m_kxExplorerBar1->ImpostaSchedaInput(0);
}

void frmRendiconto::CambiaMetodo()
{
    // With unsaved changes: Annulla stops the switch, SI saves first and stops if saving fails,
    // and any other answer drops the changes.
    if (Modificato()) {
        const int r = MostraMessaggio(QStringLiteral("Alcuni dati sono stati modificati. Salvare le modifiche prima di cambiare metodo?"),
                                      msSINOAnnulla | msDomanda, windowTitle());
        if (r == mrAnnulla)
            return;
        if (r == mrSI) {
            try {
                Salva();
            } catch (const std::exception& e) {
                const ErroreDatabase* ed = dynamic_cast<const ErroreDatabase*>(&e);
                MostraMessaggio(QStringLiteral("Errore nel salvataggio dei dati: ") + (ed ? ed->Descrizione() : QString::fromUtf8(e.what())),
                                msErrore, windowTitle());
                return;
            }
        }
    }
    // The indirect method becomes direct; any other value becomes indirect.
    m_nMetodo = m_nMetodo == SCHEDA_RENDICONTO_INDIRETTO_NI ? SCHEDA_RENDICONTO_DIRETTO_NI : SCHEDA_RENDICONTO_INDIRETTO_NI;
    // The chosen method is stored as a parameter before the statement is reloaded by the new
    // method.
    ImpostaParametro(QStringLiteral("Metodo"), qint16(m_nMetodo));
    ImpostaTitoloMetodo();
    m_kxExplorerBar1->ImpostaSchedaInput(0);
    CaricaRendiconto();
    ImpostaModificato(false);
}

void frmRendiconto::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only commands of type 2 are handled, and any error they throw is shown by Protetto.
    if (nTipo != 2)
        return;
    Protetto([&] {
        if (cComando == QLatin1String("CambioAnno")) {
            ImpostaAnnoInput(m_nColonnaCambio);
        } else if (cComando == QLatin1String("PrelevaImporti")) {
            // Each fill first opens its target year to input, so DopoPrelievo paints that year as
            // the input column.
            ImpostaAnnoInput(colAttuale);
            DopoPrelievo(ChiediPrelievoBilancio(m_modello));
        } else if (cComando == QLatin1String("PrelevaImportiPrecedente")) {
            ImpostaAnnoInput(colPrecedente);
            DopoPrelievo(qv::CaricaAnnoPrecedente(m_modello));
        } else if (cComando == QLatin1String("PrelevaOstrelRendicontoDiretto")) {
            ImpostaAnnoInput(colAttuale);
            const bool lScritto = PrelevaRendicontoOstrel(m_modello, windowTitle());
            DopoPrelievo(lScritto);
        } else if (cComando == QLatin1String("CambiaMetodo")) {
            CambiaMetodo();
        } else if (cComando == QLatin1String("Stampa")) {
            ComandoStampa();
        }
    });
}

void frmRendiconto::CellaValidate(QString& /*cText*/, int& nRow, int& nCol, Importo& nValue, bool& /*lAnnulla*/)
{
    // Only the two year columns and rows inside the model are checked.
    if ((nCol != colAttuale && nCol != colPrecedente) || nRow < 1 || nRow > m_modello.righe.size())
        return;
    // A row whose description starts with "(" warns on a positive amount, but the value is still
    // accepted.
    if (m_modello.righe[nRow - 1].cDescrizione.trimmed().startsWith(u'(') && nValue.Segno() > 0)
        MostraMessaggio(QStringLiteral("Il valore di questa riga dovrebbe essere negativo!"), msInformazione, windowTitle());
}

void frmRendiconto::Salva()
{
    // Saving can throw; CambiaMetodo catches that and reports it.
    SchedaConDati() = m_modello.Salva(AperturaDaMenu());
}

QString frmRendiconto::MenuDiStampa() const
{
    // The form does not print itself; it points the user to the menu entry instead.
    return QStringLiteral("Per stampare il prospetto, eseguire la voce di menù Bilancio --> Rendiconto Finanziario");
}

void frmRendiconto::StampaGriglia()
{
    DescrizioneStampa d;
    d.cLavoro = QStringLiteral("Rendiconto Finanziario");
    d.aTitoli = {QStringLiteral("RENDICONTO FINANZIARIO"), QStringLiteral("(Metodo ") + Metodo() + u')'};
    // Year headings sit at 160 and 185, amounts at 135 and 160, and the description is 130 wide;
    // the rows come from the model, not from the grid.
    d.aTestiAnni = {{m_cAnnoAttuale, 160}, {m_cAnnoPrecedente, 185}};
    d.nLarghezzaDescrizione = 130;
    d.aColonneImporti = {135, 160};
    d.righe = m_modello.RigheStampa();
    StampaRighe(d);
}

} // namespace qv
