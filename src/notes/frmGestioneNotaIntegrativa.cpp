/*
 * Lists the paragraphs of the notes in a grid, opens the detail sheet of a row and previews the
 * selected paragraph. The framework first calls InizializzaInput to set up the grid, then
 * SchedaCarica to load m_righe into it, SchedaVisualizza to adjust the explorer bar for each view,
 * and Stampa to show the preview. m_righe runs parallel to the grid: grid row n, counted from 1,
 * is m_righe[n - 1]. The HtmlNI parameter is emptied on load and on every selection change, and on
 * close every listed tag gets its confirmation row.
 */
#include "notes/frmGestioneNotaIntegrativa.h"

#include "core/kxDatabase.h"
#include "core/kxServizi.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "notes/AperturaSchede.h"
#include "notes/SostituzioneMacro.h"
#include "platform/ApriDocumento.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Gestione Nota Integrativa");
// Name of the parameter holding the preview HTML, emptied so that no page from another row is
// kept.
const QString HTML_NI = QStringLiteral("HtmlNI");

} // namespace

frmGestioneNotaIntegrativa::frmGestioneNotaIntegrativa(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("frmGestioneNotaIntegrativa"));
    // The form deletes itself once closed, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CAPTION);
    // Some four hundred rows: the window may grow (or be maximised) to show more of them.
    resize(PixelDa(15165), PixelDa(8325));
    setMinimumSize(PixelDa(12000), PixelDa(6000));
    CentraForm(this);
    // Cleared before any row can be selected.
    ImpostaParametro(HTML_NI, QString());

    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    m_grdInput0 = SchedaGrigliaNote(this, QStringLiteral("Nota Integrativa"));
    QFrame* s0 = SchedaStampaNote(this, QStringLiteral("Anteprima Nota Integrativa"));
    auto* ls = new QVBoxLayout(s0);
    m_etcLabel[3] = EtichettaNote(s0, QStringLiteral("etcLabel_3"), QStringLiteral("Titolo paragrafo (a codice)"), CarattereNote(18, true), -1);
    m_etcLabel[6] = EtichettaNote(s0, QStringLiteral("etcLabel_6"),
                              QStringLiteral("L'anteprima contiene il paragrafo selezionato (Introduzione fino al Commento di chiusura paragrafo)"),
                              CarattereNote(21, true), 0x008000);
    // Stays hidden until SchedaVisualizza chooses between this hint and the OK button.
    m_etcLabel[4] = EtichettaNote(s0, QStringLiteral("etcLabel_4"), QStringLiteral("Occorre selezionare una riga di tipo 'Introduzione'"),
                              CarattereNote(18, true), 0x0000FF);
    m_etcLabel[4]->hide();
    m_etcLabel[0] = EtichettaNote(s0, QStringLiteral("etcLabel_0"),
                              QStringLiteral("La stampa ufficiale si esegue, dopo avere generato, almeno una volta, il file XBRL con lo strumento"),
                              CarattereNote(9.75, false), -1);
    m_etcLabel[2] = EtichettaNote(s0, QStringLiteral("etcLabel_2"),
                              QStringLiteral("Servizio on-line di validazione e visualizzazione disponibile dalla pagina web "),
                              CarattereNote(9.75, false), -1, Qt::AlignRight);
    m_etcLink = EtichettaNote(s0, QStringLiteral("etcLink"), IndirizzoValidazioneXbrl(), CarattereNote(9.75, false, true),
                              0xFF0000, Qt::AlignLeft);
    m_etcLink->setCursor(Qt::PointingHandCursor);
    // Labels 3, 6, 4 and 0 are stacked from the top, while label 2 and the link share the bottom
    // row.
    for (int n : {3, 6, 4, 0})
        ls->addWidget(m_etcLabel[n]);
    ls->addStretch();
    auto* riga = new QHBoxLayout;
    riga->addWidget(m_etcLabel[2], 1);
    riga->addWidget(m_etcLink);
    ls->addLayout(riga);
    connect(m_etcLink, &QLabel::linkActivated, this, [] { ApriDocumentoAvvisando(IndirizzoValidazioneXbrl()); });
    // Written as an anchor so that a click emits linkActivated, which opens the address through
    // ApriDocumentoAvvisando.
    m_etcLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(IndirizzoValidazioneXbrl()));

    CollegaAzioniNote(m_grdInput0, this, [this] { ApriSchedaDettaglio(); });
    // Each change of selection empties the preview HTML and refreshes the bar's macros.
    connect(m_grdInput0, &kxGriglia::SelezioneCambiata, this, [this](int, int) {
        AzzeraHtmlNI();
    });
}

frmGestioneNotaIntegrativa::~frmGestioneNotaIntegrativa() = default;

// ---- Framework events ----------------------------------------------------------------------

void frmGestioneNotaIntegrativa::InizializzaForm(QString& /*cDatabase*/, uint8_t& /*nInput*/)
{
    // In design mode the object name is appended to the title.
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

// The grid is prepared before cDataGrid wraps it; insertion is disabled because the rows come only
// from RigheNotaIntegrativa.
void frmGestioneNotaIntegrativa::InizializzaInput(ArrayDati& /*aDati*/)
{
    PreparaGrigliaNote(m_grdInput0);
    m_objGrid = new cDataGrid(this, this);
    m_objGrid->Inizializza(m_grdInput0);
    m_objGrid->ImpostaDisabilitaInserimento(true);
}

void frmGestioneNotaIntegrativa::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/,
                                              uint8_t& /*nScheda*/)
{
    // A database error is shown as a message, and the preview parameter is still emptied
    // afterwards.
    try {
        CaricaParagrafiNI();
    } catch (const ErroreDatabase& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, CAPTION);
    }
    AzzeraHtmlNI();
}

void frmGestioneNotaIntegrativa::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& /*nScheda*/)
{
    m_kxExplorerBar1->Intestazione(DittaInLinea().lBilancioAbbreviato ? QStringLiteral("Bilancio in Forma Abbreviata")
                                                                      : QStringLiteral("Bilancio in Forma Estesa"));
    // Outside the print view only the close button is set up; the rest applies to vsStampa.
    if (nTipo != vsStampa) {
        PulsanteChiudiNote(m_kxExplorerBar1);
        return;
    }
    // r counts from 1 and r - 1 indexes m_righe; with no selection (r of 0 or less) the title is
    // left as it was.
    const int r = m_grdInput0->RigaSelezionata();
    if (r > 0)
        m_etcLabel[3]->setText(TitoloAnteprima(m_grdInput0->TestoCella(r, colDescrizione)));
    // Only an Introduzione row (not a section, nTipoTag 1) enables and shows OK; any other row
    // shows the hint instead.
    const bool lIntroduzione = r > 0 && !m_righe[r - 1].lSezione && m_righe[r - 1].nTipoTag == 1;
    m_kxExplorerBar1->ButtonOK()->setEnabled(lIntroduzione);
    m_kxExplorerBar1->ButtonOK()->setVisible(lIntroduzione);
    m_etcLabel[6]->setVisible(lIntroduzione);
    m_etcLabel[4]->setVisible(!lIntroduzione);
}

void frmGestioneNotaIntegrativa::Stampa(uint8_t& /*nScheda*/)
{
    // An empty page, for example one for no selection, shows nothing.
    const QString cPagina = PaginaParagrafo(m_righe, m_grdInput0->RigaSelezionata() - 1);
    if (cPagina.isEmpty())
        return;
    try {
        MostraPaginaAnteprima(cPagina);
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, CAPTION);
    }
}

// ---- Grid ----------------------------------------------------------------------------------

void frmGestioneNotaIntegrativa::CaricaParagrafiNI()
{
    // The abbreviated and extended formats list different rows.
    const bool lAbbreviato = DittaInLinea().lBilancioAbbreviato;
    m_righe = RigheNotaIntegrativa(lAbbreviato);

    // Rows with tag type 4 get a smaller font and their own colour, type 3 rows another colour,
    // and every other row black; the colour values go to ColoreVB as they are.
    RiempiGrigliaNote(m_grdInput0, m_righe, [](const RigaNota& r) {
        AspettoRigaNote a;
        long nColore = 0;
        a.carattere = CarattereNote(10, true);
        if (r.nTipoTag == 4) {
            nColore = 255;
            a.carattere = CarattereNote(8, true);
        } else if (r.nTipoTag == 3) {
            nColore = 0xFF0000;
        }
        a.colore = ColoreVB(nColore);
        // The action column follows AzioneRiga: an image for a sheet or text, a centred "==" for
        // values taken from the balance, and nothing otherwise.
        switch (AzioneRiga(r)) {
        case AzioneNota::Scheda:
            a.nImmagineAzione = imgScheda;
            break;
        case AzioneNota::DaBilancio:
            a.cAzione = QStringLiteral("==");
            a.nAllineamentoAzione = atCentro;
            break;
        case AzioneNota::Testo:
            a.nImmagineAzione = imgTesto;
            break;
        case AzioneNota::Nessuna:
            break;
        }
        return a;
    });
}

void frmGestioneNotaIntegrativa::AzzeraHtmlNI()
{
    ImpostaParametro(HTML_NI, QString());
    // Makes the bar's texts reflect the emptied parameter.
    m_kxExplorerBar1->RisolviMacro();
}

void frmGestioneNotaIntegrativa::ApriSchedaDettaglio()
{
    const int n = m_grdInput0->RigaSelezionata();
    // Out-of-range and section rows have no detail sheet.
    if (n < 1 || n > m_righe.size() || m_righe[n - 1].lSezione)
        return;
    RigaNota& r = m_righe[n - 1];
    RigaApertura a;
    a.nTipoTag = r.nTipoTag;
    a.nTipoFunzione = r.nTipoFunzione;
    a.cDescrizione = m_grdInput0->TestoCella(n, colDescrizione);
    a.cTagTo = r.cTagTo;
    a.cOldCodiceCee = r.cOldCodiceCee;
    // The confirmation mark is read as set when the colXbrl cell equals 1.
    a.lConferma = m_grdInput0->ValoreCella(n, colXbrl).toInt() == 1;
    a.lAbbreviato = DittaInLinea().lBilancioAbbreviato;
    try {
        // A value comes back only when the sheet reports a mark; m_righe and the grid cell are
        // then updated together so they stay in step.
        if (const std::optional<bool> l = qv::ApriSchedaDettaglio(a, this, windowTitle())) {
            r.lConferma = *l;
            ScriviMarcaNote(m_grdInput0, n, *l);
        }
    } catch (const ErroreDatabase& e) {
        // Errors are shown as messages and leave the form open.
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, windowTitle());
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Errore: ") + QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
}

void frmGestioneNotaIntegrativa::closeEvent(QCloseEvent* e)
{
    // The framework closes a form only while its OK button is enabled.
    m_kxExplorerBar1->ButtonOK()->setEnabled(true);
    // The marks are stored as they change; here every listed tag gets its row.
    if (DatabaseAperto(DB_ESERCIZIO)) {
        try {
            // An error here is swallowed so the window still closes; without an open year database
            // the step is skipped.
            CompletaConfermeNI(m_righe);
        } catch (const ErroreDatabase&) {
        }
    }
    QWidget::closeEvent(e);
}

} // namespace qv
