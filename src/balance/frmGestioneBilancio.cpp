/*
 * Runs a two-year balance-sheet entry form, built on one grid model (m_modello), with a summary
 * card and a print card. CaricaGrigliaBilancio reads the chart rows, writes each one through
 * ScriviRiga and builds m_struttura. Each edit is confirmed in CellaConferma. At row end,
 * RicalcolaTotali runs the rule set in the constructor: it takes a copy of Righe(), recomputes it
 * with m_struttura and writes the totals back with ScriviTotali. Salva stores Righe() and is
 * reached from OK, Print and closing. Only one year column is editable at a time:
 * ScegliColonnaAnno switches it, and m_nColonnaAlternativa holds the year that is not editable.
 */
#include "balance/frmGestioneBilancio.h"

#include "balance/ArchivioBilancio.h"
#include "balance/ControlloQuadratura.h"
#include "balance/StampaBilancioQt.h"
#include "companies/RipresaAnnoPrecedente.h"
#include "core/kxAvvio.h"
#include "core/kxDatabase.h"
#include "core/kxFormatoNumero.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "framework/CostruttoreScheda.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// A function-local static, so every form in the process shares one import callable, and
// ImpostaImportazioneBilancio can set it before any form exists; until then it is empty and
// Importa(cComando) reports the commands as unavailable.
ImportazioneBilancio& ImportazioneCorrente()
{
    static ImportazioneBilancio f;
    return f;
}

const QString CAPTION = QStringLiteral("Gestione Importi di Bilancio");
const QString HTML_DECODIFICA = QStringLiteral("HtmlDecodifica");

// Colours as 0x00BBGGRR.
constexpr long GRIGIO = 0xF2F2F2;
constexpr long BIANCO = 0xFFFFFF;
// Under the BBGGRR layout the high byte is blue; ScriviRiga and ScriviTotali use it as the text
// colour of total rows.
constexpr long BLU = 0xFF0000;
constexpr long NERO = 0x000000;

// The summary card: per line its description and the two years' figures, then the two
// warnings and the rule under the assets.
DisposizioneScheda DisposizioneQuadratura()
{
    // One summary line: its top edge, the m_etcLabel indices of its description, current-year and
    // previous-year labels, whether it is bold, and its text colour.
    struct Posto {
        int nTop;
        int nDescrizione, nAttuale, nPrecedente;
        bool lGrassetto;
        long nColore;
    };
    constexpr long nTestoFinestra = 0x000000, nRosso = 0x0000FF;
    // Eleven lines of three labels each make 33 labels, and the two warnings (27 and 28) bring it
    // to 35, indices 0 to 34; the constructor fetches exactly these 35. The two difference lines
    // list their indices in descending order (34,33,32 and 31,30,29).
    static const Posto posti[] = {
        {120, 0, 1, 2, true, nTestoFinestra},    {600, 3, 4, 5, false, nTestoFinestra},
        {960, 6, 7, 8, false, nTestoFinestra},   {1320, 34, 33, 32, true, nRosso},
        {1680, 9, 10, 11, true, 0},              {2280, 12, 13, 14, false, nTestoFinestra},
        {2640, 15, 16, 17, false, nTestoFinestra}, {3120, 18, 19, 20, true, 0},
        {3600, 21, 22, 23, false, nTestoFinestra}, {4080, 24, 25, 26, true, 0},
        {4440, 31, 30, 29, true, nRosso},
    };
    DisposizioneScheda d;
    // Adds one label named etcLabel_n with a white fill, since scSfondo is always added to the
    // style; its caption stays as given until ControlloQuadratura supplies a text for that index.
    const auto etichetta = [&d](int n, QRect r, int nStile, long nColore, const QString& cTesto = QStringLiteral("Label1")) {
        ControlloScheda c;
        c.cNome = QStringLiteral("etcLabel_%1").arg(n);
        c.rettangolo = r;
        c.cCaption = cTesto;
        c.nStile = nStile | scSfondo;
        c.nColoreTesto = nColore;
        c.nColoreSfondo = BIANCO;
        d << c;
    };
    for (const Posto& p : posti) {
        const int nGrassetto = p.lGrassetto ? scGrassetto : 0;
        // The description sits at x 120, 5805 wide; the two amounts are right-aligned at 6300 and
        // 8220, each 1695 wide; every line is 255 high.
        etichetta(p.nDescrizione, {120, p.nTop, 5805, 255}, nGrassetto, p.nColore);
        etichetta(p.nAttuale, {6300, p.nTop, 1695, 255}, nGrassetto | scDestra, p.nColore);
        etichetta(p.nPrecedente, {8220, p.nTop, 1695, 255}, nGrassetto | scDestra, p.nColore);
    }
    // Both warnings get the same starting text; ControlloQuadratura decides their final text and
    // which of them is visible.
    const QString cSquadrato = QStringLiteral("ATTENZIONE!!!   Il Bilancio risulta squadrato");
    etichetta(27, {120, 4740, 9795, 255}, scGrassetto | scCentro, nRosso, cSquadrato);
    etichetta(28, {120, 5040, 9795, 255}, scGrassetto | scCentro, nRosso, cSquadrato);
    // Matches by name, so it must run after every etichetta call; these captions replace the
    // default given at creation.
    for (ControlloScheda& c : d) {
        if (c.cNome == QLatin1String("etcLabel_31"))
            c.cCaption = QStringLiteral("Differenza con il patrimoniale");
        else if (c.cNome == QLatin1String("etcLabel_34"))
            c.cCaption = QStringLiteral("Differenza");
        else if (c.cNome == QLatin1String("etcLabel_1"))
            c.cCaption = QStringLiteral("9999999999,99");
    }
    // The rule lies between the line at top 1680 and the one at 2280.
    ControlloScheda linea;
    linea.cNome = QStringLiteral("Line1");
    linea.nTipo = TipoControllo::Linea;
    linea.rettangolo = {120, 2100, 9870, 15};
    d << linea;
    return d;
}

// The print card: the options and, under the two layouts, the note on the company's choice.
DisposizioneScheda DisposizioneStampa()
{
    // The same note goes under both layouts; SchedaCarica shows only the one under the layout the
    // company has chosen.
    const QString cNota = QStringLiteral("(attuale selezione in dati CEE dell'azienda per la nota integrativa) ");
    const auto spunta = [](const char* cNome, QRect r, const char* cCaption) {
        ControlloScheda c;
        c.cNome = QLatin1String(cNome);
        c.nTipo = TipoControllo::Spunta;
        c.rettangolo = r;
        c.cCaption = QString::fromUtf8(cCaption);
        c.nPunti = 9.75;
        return c;
    };
    const auto nota = [&cNota](const char* cNome, int y) {
        ControlloScheda c;
        c.cNome = QLatin1String(cNome);
        c.rettangolo = {480, y, 7035, 315};
        c.cCaption = cNota;
        return c;
    };
    // The constructor looks these controls up by name, so each name here must match the one it
    // asks for.
    return {spunta("chkContiZero", {240, 480, 5700, 330}, "Includi le righe di conti con importi a 0"),
            spunta("chkAbbreviato", {240, 1590, 4500, 330}, "Bilancio in formato abbreviato"), nota("etcLabel_35", 1920),
            spunta("chkCompleto", {240, 2250, 4500, 330}, "Bilancio in formato esteso"), nota("etcLabel_36", 2580)};
}

// The frame is a child of parent and fills its own background with sfondo, so the card's colour
// shows behind its controls.
QFrame* Cornice(const QString& cNome, QWidget* parent, const QColor& sfondo)
{
    auto* f = new QFrame(parent);
    f->setObjectName(cNome);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, sfondo);
    f->setPalette(p);
    return f;
}

// An 8-point font, bold for total rows; ScriviRiga stores it in each cell as the string from
// toString.
QFont FontGriglia(bool lGrassetto)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(8);
    f.setBold(lGrassetto);
    return f;
}

} // namespace

// Builds the grid card, the summary card and the print card, and hides each one once it is built;
// the grid's columns are added later, in InizializzaInput.
frmGestioneBilancio::frmGestioneBilancio(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmGestioneBilancio"));
    // Closing destroys the form, so closeEvent is the last point at which a pending balance can be
    // saved.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CAPTION);
    resize(PixelDa(14800), PixelDa(7800));
    // The panel's path exists before the page first reads it.
    ImpostaParametro(HTML_DECODIFICA, QString());

    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    // Card 0: the grid.
    QFrame* c0 = Cornice(QStringLiteral("corInput_0"), this, ColoreVB(0xE0E0E0));
    auto* l0 = new QVBoxLayout(c0);
    l0->setContentsMargins(2, 2, 2, 2);
    m_grdInput0 = new kxGriglia(c0);
    m_grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_grdInput0->ImpostaModello(&m_modello);
    // Totals: the chart's rule over the rows as the model holds them.
    m_modello.ImpostaRegolaTotali([this](ModelloGriglia&) {
        RigheBilancio righe = Righe();
        m_struttura.Ricalcola(righe);
        ScriviTotali(righe);
    });
    connect(m_grdInput0, &kxGriglia::LarghezzaUtileCambiata, this, [this] { DimensionaColonneBilancio(); });
    l0->addWidget(m_grdInput0);
    c0->hide();

    // Card 1: the summary.
    QFrame* c1 = Cornice(QStringLiteral("corInput_1"), this, ColoreVB(0xC0C0FF));
    const SchedaCostruita quadratura = CostruisciScheda(c1, DisposizioneQuadratura());
    // Indices 0 to 34 come from the summary card; 35 and 36 come from the print card below, which
    // fills the 37 slots.
    for (int n = 0; n < 35; ++n)
        m_etcLabel[n] = quadratura.Controllo<QLabel>(QStringLiteral("etcLabel_%1").arg(n));
    c1->hide();

    // Print card 0: the print options.
    QFrame* s0 = Cornice(QStringLiteral("corStampa_0"), this, ColoreVB(BIANCO));
    const SchedaCostruita stampa = CostruisciScheda(s0, DisposizioneStampa());
    m_chkContiZero = stampa.Controllo<QCheckBox>(QStringLiteral("chkContiZero"));
    m_chkAbbreviato = stampa.Controllo<QCheckBox>(QStringLiteral("chkAbbreviato"));
    m_chkCompleto = stampa.Controllo<QCheckBox>(QStringLiteral("chkCompleto"));
    m_etcLabel[35] = stampa.Controllo<QLabel>(QStringLiteral("etcLabel_35"));
    m_etcLabel[36] = stampa.Controllo<QLabel>(QStringLiteral("etcLabel_36"));
    // Exactly one of the two layouts is ticked.
    connect(m_chkAbbreviato, &QCheckBox::clicked, this, [this] { m_chkCompleto->setChecked(!m_chkAbbreviato->isChecked()); });
    connect(m_chkCompleto, &QCheckBox::clicked, this, [this] { m_chkAbbreviato->setChecked(!m_chkCompleto->isChecked()); });
    s0->hide();
}

frmGestioneBilancio::~frmGestioneBilancio() = default;

// ErroreDatabase is caught first so its own Descrizione is shown; any other std::exception shows
// what(). An exception of any other type passes through.
void frmGestioneBilancio::Protetto(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, CAPTION);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + QString::fromUtf8(e.what()), msErrore, CAPTION);
    }
}

// ---- Framework events ----------------------------------------------------------------------

void frmGestioneBilancio::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // Three input data, bound in InizializzaInput as aDati[0] to aDati[2].
    nInput = 3;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmGestioneBilancio::InizializzaInput(ArrayDati& aDati)
{
    CollegaControllo(*aDati[0], m_chkContiZero);
    CollegaControllo(*aDati[1], m_chkAbbreviato);
    CollegaControllo(*aDati[2], m_chkCompleto);

    const DittaInLineaRecord& d = DittaInLinea();
    // The previous year is dated the day before the fiscal year starts. An invalid date leaves the
    // heading text empty.
    m_cDataPrecedente = d.dInizioEsercizio.isValid() ? d.dInizioEsercizio.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) : QString();
    m_cDataAttuale = d.dFineEsercizio.isValid() ? d.dFineEsercizio.toString(QStringLiteral("dd/MM/yyyy")) : QString();

    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->Svuota(true);
    // Columns are added in the order of the Colonna enum, 1 to 8; column 5 has no name, and the
    // hidden columns carry false as the last argument. The description's width here is temporary
    // until DimensionaColonneBilancio runs.
    g->AggiungiColonna(QStringLiteral("CodiceCee"), QStringLiteral("Codice Cee"), 1, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 0, -1, qMax(100, g->width() - 200));
    // The " (€)" suffix marks the editable year, and ScegliColonnaAnno moves it to the other
    // heading.
    g->AggiungiColonna(QStringLiteral("AnnoAttuale"), m_cDataAttuale + QStringLiteral(" (€)"), 2, -1, 90);
    g->AggiungiColonna(QStringLiteral("AnnoPrecedente"), m_cDataPrecedente, 2, -1, 90);
    g->AggiungiColonna(QString(), QString(), 1, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Tipo"), QString(), 0, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Livello"), QString(), 0, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Segno"), QString(), 0, -1, -1, false);

    m_objGridBilancio = new cDataGrid(this, this);
    m_objGridBilancio->Inizializza(g);
    const struct {
        int nCol;
        const char* cCaption;
    } colonne[] = {{colAttuale, "Importo anno attuale"}, {colPrecedente, "Importo anno precedente"}};
    // Both years take whole amounts only: no decimals, at most 14 characters, between -999999999
    // and 999999999.
    for (const auto& c : colonne) {
        DatoScheda* d = m_objGridBilancio->InitColonnaInput(c.nCol, true, atDestra, false);
        d->ImpostaCaption(QString::fromUtf8(c.cCaption));
        d->ImpostaTipo(tdNumero);
        d->ImpostaDecimali(0);
        d->ImpostaLunghezzaMassima(14);
        d->ImpostaValoreMinimo(-999999999);
        d->ImpostaValoreMassimo(999999999);
    }
    m_objGridBilancio->InputColonna(colAttuale, true);
    m_objGridBilancio->InputColonna(colPrecedente, false);
    // This is the year not being edited; the CambioAnno command switches to it.
    m_nColonnaAlternativa = colPrecedente;
    // Rows come only from the chart: new rows are disabled here, Insert is swallowed below, and
    // RigaElimina cancels every deletion.
    m_objGridBilancio->ImpostaDisabilitaNuoveRighe(true);
    m_objGridBilancio->ImpostaAvvisoCellaSaltata(
        QStringLiteral("Gli importi delle righe di totale sono calcolati: digitarli nelle voci che le compongono."));
    m_lInputAttuale = true;
    m_lInputPrecedente = false;
    g->Ridisegna(true);

    connect(g, &kxGriglia::IntestazioneClick, this, [this](int nColonna) { ScegliColonnaAnno(nColonna); });
    // ScegliColonnaAnno moves the current cell, which fires this signal again; at that point the
    // column is already editable, so the guard stops the loop.
    connect(g, &kxGriglia::SelezioneCambiata, this, [this](int, int nColonna) {
        // The year of the cell made current (a click, Tab) is the one typed into.
        if ((nColonna == colAttuale || nColonna == colPrecedente) && nColonna != ColonnaModificabile())
            ScegliColonnaAnno(nColonna);
        MostraDecodificaVoce();
        m_kxExplorerBar1->RisolviMacro();
    });
    // Only keys pressed without modifiers (nStato 0) are handled, and setting nCodice to 0
    // swallows the key. Left picks the current year (column 3) and right picks the previous one
    // (column 4), matching their places in the grid.
    connect(g, &kxGriglia::TastoGiu, this, [this](int& nCodice, int nStato) {
        if (nStato != 0)
            return;
        switch (nCodice) {
        case tgInserisci:
            nCodice = 0;
            break;
        case tgSinistra:
        case tgDestra:
            // The arrows move between the two years: the one reached becomes editable.
            ScegliColonnaAnno(nCodice == tgSinistra ? colAttuale : colPrecedente);
            nCodice = 0;
            break;
        default:
            break;
        }
    });
}

void frmGestioneBilancio::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/,
                                       uint8_t& /*nScheda*/)
{
    Protetto([this] {
        CaricaGrigliaBilancio();
        MostraDecodificaVoce();
        m_kxExplorerBar1->RisolviMacro();
        // Loading writes every cell, so the flag is cleared only after the grid has been filled.
        m_lSchedaModificata = false;
        const bool lAbbreviato = DittaInLinea().lBilancioAbbreviato;
        // Each load resets both layout boxes to the company's setting, whatever the user last
        // ticked.
        m_chkAbbreviato->setChecked(lAbbreviato);
        m_chkCompleto->setChecked(!lAbbreviato);
        m_etcLabel[35]->setVisible(lAbbreviato);
        m_etcLabel[36]->setVisible(!lAbbreviato);
    });
}

// Only the form's own flag counts: CellaConferma sets it, and loading, importing and a successful
// Salva clear it.
void frmGestioneBilancio::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = m_lSchedaModificata; }

void frmGestioneBilancio::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& Annulla, QString& cErrore)
{
    // A failed save keeps the form open with the amounts typed; the framework says why.
    if (!Salva(cErrore))
        Annulla = true;
}

void frmGestioneBilancio::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& nScheda)
{
    Protetto([&] {
        // Views other than a card clear the bar's heading. Card 0 refreshes the decoding panel;
        // card 1 clears that panel, then fills the summary.
        if (nTipo != vsScheda) {
            m_kxExplorerBar1->Intestazione(QString());
            return;
        }
        if (nScheda == 0) {
            MostraDecodificaVoce();
            m_kxExplorerBar1->RisolviMacro();
        } else if (nScheda == 1) {
            ImpostaParametro(HTML_DECODIFICA, QString());
            m_kxExplorerBar1->RisolviMacro();
            ControlloQuadratura();
            m_kxExplorerBar1->Intestazione(QString());
        }
    });
}

void frmGestioneBilancio::Stampa(uint8_t& nScheda)
{
    // Only print card 0 prints.
    if (nScheda != 0)
        return;
    // The print always follows a save; a save that failed prints nothing.
    QString cErrore;
    if (!Salva(cErrore)) {
        MostraMessaggio(QStringLiteral("Errore nel salvataggio dei dati (") + cErrore
                            + QStringLiteral("): il bilancio non è stato stampato."),
                        msErrore, CAPTION);
        return;
    }
    OpzioniStampaBilancio o;
    o.lAbbreviato = m_chkAbbreviato->isChecked();
    o.lContiZero = m_chkContiZero->isChecked();
    o.pForm = this;
    StampaBilancio(o);
}

void frmGestioneBilancio::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& /*AnnullaComando*/)
{
    // Only menu commands of type 2 are handled here; exceptions they throw are shown by Protetto.
    if (nTipo != 2)
        return;
    Protetto([&] {
        if (cComando == QLatin1String("CambioAnno")) {
            // After each ScegliColonnaAnno, m_nColonnaAlternativa holds the year that is not
            // editable, so this toggles between the two years.
            ScegliColonnaAnno(m_nColonnaAlternativa);
            return;
        }
        // The import finds the sibling program's archive itself, asking for its folder when the
        // setting does not lead to it.
        if (cComando == QLatin1String("AnnoPrecedente") || cComando == QLatin1String("AnnoAttuale") ||
            cComando == QLatin1String("PrelevaOstrel")) {
            Importa(cComando);
        } else if (cComando == QLatin1String("RipresaPrecedenteXBRL")) {
            Importa([] { return RipresaAnnoPrecedente(); }, true);
        }
    });
}

// Pending events are let through before and after showing the wait window, so it is drawn before
// the import blocks. If the import throws, the window is closed and the exception is rethrown to
// the caller's Protetto.
void frmGestioneBilancio::Importa(const std::function<bool()>& importa, bool lAnnoPrecedente)
{
    FinestraAttesa& attesa = AttesaCorrente();
    LasciaPassareEventi();
    attesa.Msg(QStringLiteral("Attendere prego, aggiornamento bilancio in corso..."), false, 2);
    attesa.Mostra();
    LasciaPassareEventi();
    bool lImportato = false;
    try {
        lImportato = importa();
    } catch (...) {
        attesa.Chiudi();
        throw;
    }
    attesa.Chiudi();
    if (!lImportato)
        return;
    // The grid shows what was stored, with the imported year editable.
    m_lInputPrecedente = lAnnoPrecedente;
    m_lInputAttuale = !lAnnoPrecedente;
    CaricaGrigliaBilancio();
    m_lSchedaModificata = false;
    ScegliColonnaAnno(lAnnoPrecedente ? colPrecedente : colAttuale);
    ControlloQuadratura();
}

void frmGestioneBilancio::Importa(const QString& cComando)
{
    // An empty std::function tests false: no library has registered the imports.
    if (!ImportazioneCorrente()) {
        MostraMessaggio(MESSAGGIO_NON_DISPONIBILE, msInformazione, CAPTION);
        return;
    }
    // The amounts go straight into the year in line; the grid is then read again from it.
    Importa([&] { return ImportazioneCorrente()(cComando, m_cDataAttuale, m_cDataPrecedente, CAPTION); },
            cComando == QLatin1String("AnnoPrecedente"));
}

// ---- Grid events ---------------------------------------------------------------------------

void frmGestioneBilancio::CellaConferma(QString& cText, int& /*nRow*/, int& /*nCol*/, Importo& nValue, QLabel* /*etcInput*/)
{
    // The grid writes the amount into the model; the text is the balance's own format.
    m_lSchedaModificata = true;
    cText = TestoImportoGriglia(nValue);
}

void frmGestioneBilancio::CellaKeyDown(int& nKeyCode, int& /*nShift*/, QLineEdit* /*objText*/, int& /*nRow*/,
                                       int& /*nCol*/)
{
    // Up and down are swallowed inside the cell editor, so moving between rows needs the editor
    // closed first.
    if (nKeyCode == tgGiu || nKeyCode == tgSu)
        nKeyCode = 0;
}

void frmGestioneBilancio::RigaElimina(int& /*nRow*/, bool& lCancel) { lCancel = true; }

void frmGestioneBilancio::RigaFineInput(int& /*nRow*/, bool& /*lCancel*/)
{
    Protetto([this] {
        // Runs the totals rule set in the constructor, so computed rows follow the amount just
        // typed.
        m_modello.RicalcolaTotali();
        MostraDecodificaVoce();
        m_kxExplorerBar1->RisolviMacro();
    });
}

// ---- Closing -------------------------------------------------------------------------------

void frmGestioneBilancio::closeEvent(QCloseEvent* e)
{
    // A balance handed over at start-up is stored when the form first closes, without asking;
    // the hand-over stays pending when the save fails.
    if (BilancioModificato() && m_modello.NumeroRighe() > 0) {
        QString cErrore;
        if (!Salva(cErrore))
            MostraMessaggio(QStringLiteral("Errore nel salvataggio dei dati (") + cErrore + u')', msErrore, CAPTION);
    }
    QWidget::closeEvent(e);
}

// Stores every row from Righe(), totals included. Both flags are cleared only on success, so a
// failure leaves the form and any hand-over still marked as changed.
bool frmGestioneBilancio::Salva(QString& cErrore)
{
    try {
        SalvaBilancio(Righe());
    } catch (const ErroreDatabase& e) {
        cErrore = e.Descrizione();
        return false;
    } catch (const std::exception& e) {
        cErrore = QString::fromUtf8(e.what());
        return false;
    }
    BilancioModificato() = false;
    m_lSchedaModificata = false;
    return true;
}

// Replaces the import shared by every form; passing an empty function disables the commands.
void ImpostaImportazioneBilancio(ImportazioneBilancio f) { ImportazioneCorrente() = std::move(f); }

// ---- Grid ----------------------------------------------------------------------------------

void frmGestioneBilancio::CaricaGrigliaBilancio()
{
    // The chart and its amounts in one read; when it fails the grid keeps what it shows.
    RigheBilancio righe;
    // A failed read leaves the model as it was: its totals and column widths are refreshed, then
    // the error is rethrown to the caller's Protetto.
    try {
        righe = LeggiRigheBilancio();
    } catch (const std::exception&) {
        m_modello.RicalcolaTotali();
        DimensionaColonneBilancio();
        throw;
    }
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->setTabKeyNavigation(true);
    g->Svuota(false);
    // Built from the rows just read, before RicalcolaTotali below uses it through the rule.
    m_struttura = StrutturaTotali(righe);
    // Model rows are 1-based and righe is 0-based, so model row i takes righe[i - 1].
    for (int i = 1; i <= int(righe.size()); ++i) {
        m_modello.AggiungiRiga(-1, righe[i - 1].cCodice);
        ScriviRiga(i, righe[i - 1]);
    }
    if (!righe.isEmpty())
        g->ImpostaRigaSelezionata(1);
    // Totals are computed once, after every row is written, rather than after each row.
    m_modello.RicalcolaTotali();
    g->Ridisegna(true);
    DimensionaColonneBilancio();
}

// The cache is keyed by the model's revision; m_nRevisioneRighe starts at all ones, so the first
// call always builds it. The returned reference stays valid only until a call made after the model
// changes. Level and sign are stored with Importo::DaUnita in ScriviRiga and read back here as
// whole units by integer division.
const RigheBilancio& frmGestioneBilancio::Righe() const
{
    if (m_nRevisioneRighe == m_modello.Revisione())
        return m_righe;
    const ModelloGriglia& m = m_modello;
    m_righe.clear();
    m_righe.reserve(m.NumeroRighe());
    for (int i = 1; i <= m.NumeroRighe(); ++i) {
        RigaBilancio r;
        r.cCodice = m.Testo(i, colCodice);
        r.cDescrizione = m.Testo(i, colDescrizione);
        r.cTipo = m.Testo(i, colTipo);
        r.nLivello = int(m.ImportoCella(i, colLivello).Decimillesimi() / Importo::SCALA);
        r.nSegno = int(m.ImportoCella(i, colSegno).Decimillesimi() / Importo::SCALA);
        r.nAttuale = m.ImportoCella(i, colAttuale);
        r.nPrecedente = m.ImportoCella(i, colPrecedente);
        m_righe.append(r);
    }
    m_nRevisioneRighe = m.Revisione();
    return m_righe;
}

// Total rows get blue bold text and cells marked lSaltata, so the editor skips them. A year cell
// is white only when that year is the input year and the row is not a total; otherwise it is grey.
// Tipo, Livello and Segno keep their data with no colours.
void frmGestioneBilancio::ScriviRiga(int nRiga, const RigaBilancio& r)
{
    ModelloGriglia& m = m_modello;
    const bool lTotale = r.Totale();
    const long nTesto = lTotale ? BLU : NERO;
    const QString cFont = FontGriglia(lTotale).toString();
    const auto cella = [lTotale](const QString& cTesto, int nAllineamento, long nSfondo, long nColore, const QString& cFontCella,
                                 const QVariant& vValore = QVariant()) {
        // Totals are computed, never typed: the editor skips them.
        return CellaGriglia{.cTesto = cTesto, .vValore = vValore, .nAllineamento = nAllineamento, .nIcona = -1,
                            .nColoreSfondo = nSfondo, .nColoreTesto = nColore, .cFont = cFontCella, .lSaltata = lTotale};
    };
    const auto sfondoAnno = [lTotale](bool lInput) { return lInput && !lTotale ? BIANCO : GRIGIO; };
    m.ImpostaCella(nRiga, colCodice, cella(r.cCodice, atDestra, GRIGIO, nTesto, cFont));
    m.ImpostaCella(nRiga, colDescrizione, cella(r.cDescrizione, atSinistra | atACapo | atPuntiniFine, GRIGIO, nTesto, cFont));
    m.ImpostaCella(nRiga, colAttuale, cella(TestoImportoGriglia(r.nAttuale), atDestra, sfondoAnno(m_lInputAttuale), nTesto,
                                            QString(), QVariant::fromValue(r.nAttuale)));
    m.ImpostaCella(nRiga, colPrecedente, cella(TestoImportoGriglia(r.nPrecedente), atDestra, sfondoAnno(m_lInputPrecedente),
                                               nTesto, QString(), QVariant::fromValue(r.nPrecedente)));
    m.ImpostaCella(nRiga, colTipo, cella(r.cTipo, atSinistra, coloreNessuno, coloreNessuno, QString()));
    m.ImpostaCella(nRiga, colLivello, cella(QString::number(r.nLivello), atRigaSingola, coloreNessuno, coloreNessuno, QString(),
                                            QVariant::fromValue(Importo::DaUnita(r.nLivello))));
    m.ImpostaCella(nRiga, colSegno, cella(QString::number(r.nSegno), atRigaSingola, coloreNessuno, coloreNessuno, QString(),
                                          QVariant::fromValue(Importo::DaUnita(r.nSegno))));
    m_grdInput0->AltezzaRiga(nRiga, 17);
}

void frmGestioneBilancio::ScriviTotali(const RigheBilancio& righe)
{
    ModelloGriglia& m = m_modello;
    // Writes no more rows than both sides hold: with 10 rows in righe and 8 in the model, only 8
    // are visited.
    const int n = qMin(int(righe.size()), m.NumeroRighe());
    for (int i = 1; i <= n; ++i) {
        const RigaBilancio& r = righe[i - 1];
        // Non-total rows are skipped, so typed amounts are never rewritten.
        if (!r.Totale())
            continue;
        for (const auto& [nCol, nValore] : {std::pair{int(colPrecedente), r.nPrecedente}, std::pair{int(colAttuale), r.nAttuale}}) {
            m.ImpostaImporto(i, nCol, nValore, TestoImportoGriglia(nValore));
            m.ImpostaColori(i, nCol, GRIGIO, BLU);
        }
    }
}

void frmGestioneBilancio::ScegliColonnaAnno(int nCol)
{
    // Any column other than 3 or 4 returns before anything changes.
    if (nCol != colAttuale && nCol != colPrecedente)
        return;
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    const bool lAttuale = nCol == colAttuale;
    g->ImpostaIntestazioneColonna(QStringLiteral("AnnoAttuale"), m_cDataAttuale + (lAttuale ? QStringLiteral(" (€)") : QString()));
    g->ImpostaIntestazioneColonna(QStringLiteral("AnnoPrecedente"),
                                  m_cDataPrecedente + (lAttuale ? QString() : QStringLiteral(" (€)")));
    m_objGridBilancio->InputColonna(lAttuale ? colPrecedente : colAttuale, false);
    m_objGridBilancio->InputColonna(nCol, true);
    m_modello.ImpostaColonnaModificabile(colAttuale, lAttuale);
    m_modello.ImpostaColonnaModificabile(colPrecedente, !lAttuale);
    // Only non-total rows change background; totals stay grey.
    for (int i = 1; i <= m_modello.NumeroRighe(); ++i) {
        if (m_modello.Cella(i, colAttuale).lSaltata)
            continue;
        m_modello.ImpostaColoreSfondo(i, colAttuale, lAttuale ? BIANCO : GRIGIO);
        m_modello.ImpostaColoreSfondo(i, colPrecedente, lAttuale ? GRIGIO : BIANCO);
    }
    // This makes ColonnaModificabile() return nCol.
    m_nColonnaAlternativa = lAttuale ? colPrecedente : colAttuale;
    g->Ridisegna(true);
    // The current cell moves to the year chosen, so the cell shown is the one typed into.
    if (g->RigaSelezionata() >= 1 && g->ColonnaSelezionata() != nCol)
        g->ImpostaCellaCorrente(g->RigaSelezionata(), nCol);
}

void frmGestioneBilancio::DimensionaColonneBilancio()
{
    kxGriglia* g = m_grdInput0;
    // The years take 90 pixels, more when the font needs them for the whole heading
    // ("31/12/2025 (€)"); the description the rest.
    int nAnno = 90;
    // Header sections are 0-based and grid columns 1-based, so column 3 maps to section 2. With a
    // usable width of 600 and both years at 90, the description gets 420; it never gets less than
    // 100.
    for (int c : {colAttuale, colPrecedente})
        nAnno = qMax(nAnno, g->horizontalHeader()->sectionSizeHint(c - 1));
    const int nDescrizione = qMax(100, g->LarghezzaUtile() - 2 * nAnno);
    // Returns early when the widths are already right, skipping the redraw and the row-height
    // loop; only the description and the current year are compared.
    if (g->LarghezzaColonna(colDescrizione) == nDescrizione && g->LarghezzaColonna(colAttuale) == nAnno)
        return;
    g->Ridisegna(false);
    g->ImpostaLarghezzaColonna(colAttuale, nAnno);
    g->ImpostaLarghezzaColonna(colPrecedente, nAnno);
    g->ImpostaLarghezzaColonna(colDescrizione, nDescrizione);
    // A wider or narrower description wraps into another number of lines.
    for (int i = 1; i <= g->NumeroRighe(); ++i)
        g->AltezzaRiga(i, 17);
    g->Ridisegna(true);
}

// Lists the rows whose code plus a dot starts the selected code. For selected "A.1.2", rows "A"
// and "A.1" match, while "A.1.2" itself and "A.10" do not. They appear in model order.
QString frmGestioneBilancio::DecodificaVoceHtml() const
{
    const int nRiga = m_grdInput0->RigaSelezionata();
    if (nRiga < 1 || nRiga > m_modello.NumeroRighe())
        return {};
    const QString s = m_modello.Testo(nRiga, colCodice);
    QString t = QStringLiteral("<B>") + s + QStringLiteral("</B><BR>");
    for (int i = 1; i <= m_modello.NumeroRighe(); ++i)
        if (s.startsWith(m_modello.Testo(i, colCodice) + u'.'))
            t += QStringLiteral("<BR>") + m_modello.Testo(i, colDescrizione);
    return t;
}

void frmGestioneBilancio::MostraDecodificaVoce()
{
    // With no valid selection the panel parameter is set to an empty string.
    const QString cVoce = DecodificaVoceHtml();
    ImpostaParametro(HTML_DECODIFICA,
                     cVoce.isEmpty() ? QString()
                                     : QStringLiteral("<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" "
                                                      "cellpadding=\"0\">    <tr>      <td width=\"3%\" class=\"TestoNormale\">"
                                                      "      </td>      <td width=\"94%\" class=\"TestoNormale\">        "
                                                      "<p align=\"left\">")
                                           + cVoce
                                           + QStringLiteral("</p>      </td>      <td width=\"3%\" class=\"TestoNormale\">"
                                                            "      </td>    </tr>"));
}

// Each entry of the result is optional: only labels with a text get new text, and only those with
// a visibility get shown or hidden; the rest keep their state. Indices run from 0, so every label
// below nEtichetteQuadratura must have been fetched in the constructor.
void frmGestioneBilancio::ControlloQuadratura()
{
    const EsitoQuadratura e = qv::ControlloQuadratura(Righe(), m_cDataAttuale, m_cDataPrecedente);
    for (int n = 0; n < nEtichetteQuadratura; ++n) {
        if (e.testi[size_t(n)])
            m_etcLabel[n]->setText(*e.testi[size_t(n)]);
        if (e.visibili[size_t(n)])
            m_etcLabel[n]->setVisible(*e.visibili[size_t(n)]);
    }
}

} // namespace qv
