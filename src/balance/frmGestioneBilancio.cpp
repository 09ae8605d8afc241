#include "balance/frmGestioneBilancio.h"

#include "balance/ArchivioBilancio.h"
#include "balance/ControlloQuadratura.h"
#include "balance/StampaBilancio.h"
#include "companies/RipresaAnnoPrecedente.h"
#include "core/kxAvvio.h"
#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "platform/RegistroSistema.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

ImportazioneBilancio& ImportazioneCorrente()
{
    static ImportazioneBilancio f;
    return f;
}

const QString CAPTION = QStringLiteral("Gestione Importi di Bilancio");
const QString HTML_DECODIFICA = QStringLiteral("HtmlDecodifica");

const QColor GRIGIO(242, 242, 242);
const QColor BIANCO(255, 255, 255);
QColor Blu() { return ColoreVB(0xFF0000); }
QColor Nero() { return ColoreVB(0x000000); }

template <typename W>
W* In(W* w, int x, int y, int larghezza, int altezza)
{
    w->setGeometry(RettangoloPixel(QRect(x, y, larghezza, altezza)));
    return w;
}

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

QFont FontGriglia(bool lGrassetto)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(8);
    f.setBold(lGrassetto);
    return f;
}

} // namespace

frmGestioneBilancio::frmGestioneBilancio(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmGestioneBilancio"));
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
    connect(m_grdInput0, &kxGriglia::LarghezzaUtileCambiata, this, [this] { DimensionaColonneBilancio(); });
    l0->addWidget(m_grdInput0);
    c0->hide();

    // Card 1: the summary.
    QFrame* c1 = Cornice(QStringLiteral("corInput_1"), this, ColoreVB(0xC0C0FF));
    struct Posto {
        int nTop;
        int nDescrizione, nAttuale, nPrecedente;
        bool lGrassetto;
        long nColore;
    };
    const long nTestoFinestra = 0x000000, nRosso = 0x0000FF;
    static const Posto posti[] = {
        {120, 0, 1, 2, true, nTestoFinestra},    {600, 3, 4, 5, false, nTestoFinestra},
        {960, 6, 7, 8, false, nTestoFinestra},   {1320, 34, 33, 32, true, nRosso},
        {1680, 9, 10, 11, true, 0},              {2280, 12, 13, 14, false, nTestoFinestra},
        {2640, 15, 16, 17, false, nTestoFinestra}, {3120, 18, 19, 20, true, 0},
        {3600, 21, 22, 23, false, nTestoFinestra}, {4080, 24, 25, 26, true, 0},
        {4440, 31, 30, 29, true, nRosso},
    };
    const auto etichetta = [this, c1](int n, int x, int y, int w, Qt::Alignment a, bool lGrassetto, long nColore) {
        auto* l = In(new QLabel(QStringLiteral("Label1"), c1), x, y, w, 255);
        l->setObjectName(QStringLiteral("etcLabel_%1").arg(n));
        l->setAlignment(a | Qt::AlignVCenter);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, BIANCO);
        p.setColor(QPalette::WindowText, ColoreVB(nColore));
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(lGrassetto);
        l->setFont(f);
        m_etcLabel[n] = l;
    };
    for (const Posto& p : posti) {
        etichetta(p.nDescrizione, 120, p.nTop, 5805, Qt::AlignLeft, p.lGrassetto, p.nColore);
        etichetta(p.nAttuale, 6300, p.nTop, 1695, Qt::AlignRight, p.lGrassetto, p.nColore);
        etichetta(p.nPrecedente, 8220, p.nTop, 1695, Qt::AlignRight, p.lGrassetto, p.nColore);
    }
    etichetta(27, 120, 4740, 9795, Qt::AlignHCenter, true, nRosso);
    etichetta(28, 120, 5040, 9795, Qt::AlignHCenter, true, nRosso);
    m_etcLabel[27]->setText(QStringLiteral("ATTENZIONE!!!   Il Bilancio risulta squadrato"));
    m_etcLabel[28]->setText(QStringLiteral("ATTENZIONE!!!   Il Bilancio risulta squadrato"));
    m_etcLabel[31]->setText(QStringLiteral("Differenza con il patrimoniale"));
    m_etcLabel[34]->setText(QStringLiteral("Differenza"));
    m_etcLabel[1]->setText(QStringLiteral("9999999999,99"));
    auto* linea = In(new QFrame(c1), 120, 2100, 9870, 15);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::HLine);
    c1->hide();

    // Print card 0: the print options.
    QFrame* s0 = Cornice(QStringLiteral("corStampa_0"), this, BIANCO);
    const QString cNota = QStringLiteral("(attuale selezione in dati CEE dell'azienda per la nota integrativa) ");
    m_chkContiZero = In(new QCheckBox(QStringLiteral("Includi le righe di conti con importi a 0"), s0), 240, 480, 3615, 255);
    m_chkContiZero->setObjectName(QStringLiteral("chkContiZero"));
    m_chkAbbreviato = In(new QCheckBox(QStringLiteral("Bilancio in formato abbreviato"), s0), 240, 1620, 2955, 255);
    m_chkAbbreviato->setObjectName(QStringLiteral("chkAbbreviato"));
    m_etcLabel[35] = In(new QLabel(cNota, s0), 480, 1920, 7035, 315);
    m_etcLabel[35]->setObjectName(QStringLiteral("etcLabel_35"));
    m_chkCompleto = In(new QCheckBox(QStringLiteral("Bilancio in formato esteso"), s0), 240, 2280, 2595, 255);
    m_chkCompleto->setObjectName(QStringLiteral("chkCompleto"));
    m_etcLabel[36] = In(new QLabel(cNota, s0), 480, 2580, 7035, 315);
    m_etcLabel[36]->setObjectName(QStringLiteral("etcLabel_36"));
    for (QCheckBox* c : {m_chkContiZero, m_chkAbbreviato, m_chkCompleto}) {
        QFont f = c->font();
        f.setPointSizeF(9.75);
        c->setFont(f);
    }
    // Exactly one of the two layouts is ticked.
    connect(m_chkAbbreviato, &QCheckBox::clicked, this, [this] { m_chkCompleto->setChecked(!m_chkAbbreviato->isChecked()); });
    connect(m_chkCompleto, &QCheckBox::clicked, this, [this] { m_chkAbbreviato->setChecked(!m_chkCompleto->isChecked()); });
    s0->hide();
}

frmGestioneBilancio::~frmGestioneBilancio() = default;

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
    m_cDataPrecedente = d.dInizioEsercizio.isValid() ? d.dInizioEsercizio.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) : QString();
    m_cDataAttuale = d.dFineEsercizio.isValid() ? d.dFineEsercizio.toString(QStringLiteral("dd/MM/yyyy")) : QString();

    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->Svuota(true);
    g->AggiungiColonna(QStringLiteral("CodiceCee"), QStringLiteral("Codice Cee"), 1, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 0, -1, qMax(100, g->width() - 200));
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
    m_nColonnaAlternativa = colPrecedente;
    m_objGridBilancio->ImpostaDisabilitaNuoveRighe(true);
    m_lInputAttuale = true;
    m_lInputPrecedente = false;
    g->Ridisegna(true);

    connect(g, &kxGriglia::IntestazioneClick, this, [this](int nColonna) { ScegliColonnaAnno(nColonna); });
    connect(g, &kxGriglia::SelezioneCambiata, this, [this](int, int) {
        MostraDecodificaVoce();
        m_kxExplorerBar1->RisolviMacro();
    });
    connect(g, &kxGriglia::TastoGiu, this, [](int& nCodice, int) {
        if (nCodice == tgInserisci)
            nCodice = 0;
    });
}

void frmGestioneBilancio::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/,
                                       uint8_t& /*nScheda*/)
{
    Protetto([this] {
        CaricaGrigliaBilancio();
        MostraDecodificaVoce();
        m_kxExplorerBar1->RisolviMacro();
        m_lSchedaModificata = false;
        const bool lAbbreviato = DittaInLinea().lBilancioAbbreviato;
        m_chkAbbreviato->setChecked(lAbbreviato);
        m_chkCompleto->setChecked(!lAbbreviato);
        m_etcLabel[35]->setVisible(lAbbreviato);
        m_etcLabel[36]->setVisible(!lAbbreviato);
    });
}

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
    if (nTipo != 2)
        return;
    Protetto([&] {
        if (cComando == QLatin1String("CambioAnno")) {
            ScegliColonnaAnno(m_nColonnaAlternativa);
            return;
        }
        const auto installato = [](const char* cProgramma) {
            const QString cChiave = QStringLiteral("Software\\Quorvel\\") + QLatin1String(cProgramma);
            if (!LeggiRegistro(QStringLiteral("ArchiviPath"), 1, HKEY_CURRENT_USER_QV, cChiave).toString().isEmpty())
                return true;
            MostraMessaggio(QLatin1String(cProgramma) + QStringLiteral(" non installato!"), msAttenzione, CAPTION);
            return false;
        };
        if (cComando == QLatin1String("AnnoPrecedente") || cComando == QLatin1String("AnnoAttuale")) {
            if (installato("Mervantilog"))
                Importa(cComando);
        } else if (cComando == QLatin1String("PrelevaOstrel")) {
            if (installato("Ostrel"))
                Importa(cComando);
        } else if (cComando == QLatin1String("RipresaPrecedenteXBRL")) {
            Importa([] { return RipresaAnnoPrecedente(); }, true);
        }
    });
}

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
    if (!ImportazioneCorrente()) {
        MostraMessaggio(MESSAGGIO_NON_DISPONIBILE, msInformazione, CAPTION);
        return;
    }
    // The amounts go straight into the year in line; the grid is then read again from it.
    Importa([&] { return ImportazioneCorrente()(cComando, m_cDataAttuale, m_cDataPrecedente, CAPTION); },
            cComando == QLatin1String("AnnoPrecedente"));
}

// ---- Grid events ---------------------------------------------------------------------------

void frmGestioneBilancio::CellaConferma(QString& cText, int& nRow, int& nCol, Importo& nValue, QLabel* /*etcInput*/)
{
    m_lSchedaModificata = true;
    if (nRow < 1 || nRow > m_righe.size())
        return;
    RigaBilancio& r = m_righe[nRow - 1];
    (nCol == colAttuale ? r.nAttuale : r.nPrecedente) = nValue;
    cText = FormatoImportoBilancio(nValue);
}

void frmGestioneBilancio::CellaKeyDown(int& nKeyCode, int& /*nShift*/, QLineEdit* /*objText*/, int& /*nRow*/,
                                       int& /*nCol*/)
{
    if (nKeyCode == tgGiu || nKeyCode == tgSu)
        nKeyCode = 0;
}

void frmGestioneBilancio::CellaModifica(QString& /*cText*/, int& nRow, int& /*nCol*/, Importo& /*nValue*/,
                                        bool& /*lNuovaRiga*/, bool& lSaltaCella)
{
    lSaltaCella = nRow >= 1 && nRow <= m_righe.size() && m_righe[nRow - 1].Totale();
}

void frmGestioneBilancio::RigaElimina(int& /*nRow*/, bool& lCancel) { lCancel = true; }

void frmGestioneBilancio::RigaFineInput(int& /*nRow*/, bool& /*lCancel*/)
{
    Protetto([this] {
        m_struttura.Ricalcola(m_righe);
        ScriviTotali();
        MostraDecodificaVoce();
        m_kxExplorerBar1->RisolviMacro();
    });
}

// ---- Closing -------------------------------------------------------------------------------

void frmGestioneBilancio::closeEvent(QCloseEvent* e)
{
    // A balance handed over at start-up is stored when the form first closes, without asking;
    // the hand-over stays pending when the save fails.
    if (BilancioModificato() && !m_righe.isEmpty()) {
        QString cErrore;
        if (!Salva(cErrore))
            MostraMessaggio(QStringLiteral("Errore nel salvataggio dei dati (") + cErrore + u')', msErrore, CAPTION);
    }
    QWidget::closeEvent(e);
}

bool frmGestioneBilancio::Salva(QString& cErrore)
{
    try {
        SalvaBilancio(m_righe);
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

void ImpostaImportazioneBilancio(ImportazioneBilancio f) { ImportazioneCorrente() = std::move(f); }

// ---- Grid ----------------------------------------------------------------------------------

void frmGestioneBilancio::CaricaGrigliaBilancio()
{
    // The chart and its amounts in one read; when it fails the grid keeps what it shows.
    RigheBilancio righe;
    try {
        righe = LeggiRigheBilancio();
    } catch (const std::exception&) {
        m_struttura.Ricalcola(m_righe);
        ScriviTotali();
        DimensionaColonneBilancio();
        throw;
    }
    kxGriglia* g = m_grdInput0;
    g->Ridisegna(false);
    g->setTabKeyNavigation(true);
    g->Svuota(false);
    m_righe = std::move(righe);
    m_struttura = StrutturaTotali(m_righe);
    m_nRigheBilancio = int(m_righe.size());
    for (int i = 1; i <= m_nRigheBilancio; ++i) {
        g->AggiungiRiga();
        ScriviRiga(i);
    }
    if (m_nRigheBilancio > 0)
        g->ImpostaRigaSelezionata(1);
    m_struttura.Ricalcola(m_righe);
    ScriviTotali();
    g->Ridisegna(true);
    DimensionaColonneBilancio();
}

void frmGestioneBilancio::ScriviRiga(int nRiga)
{
    kxGriglia* g = m_grdInput0;
    const RigaBilancio& r = m_righe[nRiga - 1];
    const bool lTotale = r.Totale();
    const QColor testo = lTotale ? Blu() : Nero();
    const QFont font = FontGriglia(lTotale);
    const auto sfondoAnno = [lTotale](bool lInput) { return lInput && !lTotale ? BIANCO : GRIGIO; };
    g->ImpostaCella(nRiga, colCodice, r.cCodice, atDestra, -1, GRIGIO, testo, &font);
    g->ImpostaCella(nRiga, colDescrizione, r.cDescrizione, atSinistra | atACapo | atPuntiniFine, -1, GRIGIO, testo, &font);
    g->ImpostaCella(nRiga, colAttuale, FormatoImportoBilancio(r.nAttuale), atDestra, -1, sfondoAnno(m_lInputAttuale),
                    testo, nullptr, QVariant::fromValue(r.nAttuale));
    g->ImpostaCella(nRiga, colPrecedente, FormatoImportoBilancio(r.nPrecedente), atDestra, -1,
                    sfondoAnno(m_lInputPrecedente), testo, nullptr, QVariant::fromValue(r.nPrecedente));
    g->ImpostaCella(nRiga, colVuota, QString());
    g->ImpostaCella(nRiga, colTipo, r.cTipo);
    g->ImpostaCella(nRiga, colLivello, QString::number(r.nLivello), atRigaSingola, -1, QColor(), QColor(), nullptr,
                    QVariant::fromValue(Importo::DaUnita(r.nLivello)));
    g->ImpostaCella(nRiga, colSegno, QString::number(r.nSegno), atRigaSingola, -1, QColor(), QColor(), nullptr,
                    QVariant::fromValue(Importo::DaUnita(r.nSegno)));
    g->AltezzaRiga(nRiga, 17);
}

void frmGestioneBilancio::ScriviTotali()
{
    kxGriglia* g = m_grdInput0;
    const int n = qMin(int(m_righe.size()), g->NumeroRighe());
    for (int i = 1; i <= n; ++i) {
        const RigaBilancio& r = m_righe[i - 1];
        if (!r.Totale())
            continue;
        g->ImpostaCella(i, colPrecedente, FormatoImportoBilancio(r.nPrecedente), atDestra, -1, GRIGIO, Blu(), nullptr,
                        QVariant::fromValue(r.nPrecedente));
        g->ImpostaCella(i, colAttuale, FormatoImportoBilancio(r.nAttuale), atDestra, -1, GRIGIO, Blu(), nullptr,
                        QVariant::fromValue(r.nAttuale));
    }
}

void frmGestioneBilancio::ScegliColonnaAnno(int nCol)
{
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
    for (int i = 1; i <= g->NumeroRighe() && i <= m_righe.size(); ++i) {
        if (m_righe[i - 1].Totale())
            continue;
        g->ImpostaColoreSfondoCella(i, colAttuale, lAttuale ? BIANCO : GRIGIO);
        g->ImpostaColoreSfondoCella(i, colPrecedente, lAttuale ? GRIGIO : BIANCO);
    }
    m_nColonnaAlternativa = lAttuale ? colPrecedente : colAttuale;
    g->Ridisegna(true);
}

void frmGestioneBilancio::DimensionaColonneBilancio()
{
    kxGriglia* g = m_grdInput0;
    const int nDescrizione = qMax(100, g->LarghezzaUtile() - 180);
    if (g->LarghezzaColonna(colDescrizione) == nDescrizione && g->LarghezzaColonna(colAttuale) == 90)
        return;
    g->Ridisegna(false);
    g->ImpostaLarghezzaColonna(colAttuale, 90);
    g->ImpostaLarghezzaColonna(colPrecedente, 90);
    g->ImpostaLarghezzaColonna(colDescrizione, nDescrizione);
    // A wider or narrower description wraps into another number of lines.
    for (int i = 1; i <= g->NumeroRighe(); ++i)
        g->AltezzaRiga(i, 17);
    g->Ridisegna(true);
}

QString frmGestioneBilancio::DecodificaVoceHtml() const
{
    const int nRiga = m_grdInput0->RigaSelezionata();
    if (nRiga < 1 || nRiga > m_righe.size())
        return {};
    const QString s = m_righe[nRiga - 1].cCodice;
    QString t = QStringLiteral("<B>") + s + QStringLiteral("</B><BR>");
    for (const RigaBilancio& r : m_righe)
        if (s.startsWith(r.cCodice + u'.'))
            t += QStringLiteral("<BR>") + r.cDescrizione;
    return t;
}

void frmGestioneBilancio::MostraDecodificaVoce()
{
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

void frmGestioneBilancio::ControlloQuadratura()
{
    const EsitoQuadratura e = qv::ControlloQuadratura(m_righe, m_cDataAttuale, m_cDataPrecedente);
    for (int n = 0; n < nEtichetteQuadratura; ++n) {
        if (e.testi[size_t(n)])
            m_etcLabel[n]->setText(*e.testi[size_t(n)]);
        if (e.visibili[size_t(n)])
            m_etcLabel[n]->setVisible(*e.visibili[size_t(n)]);
    }
}

} // namespace qv
