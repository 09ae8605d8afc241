/*
 * A fixed-size dialog with a read-only grid of base paragraph rows and a print card.
 * InizializzaInput prepares the grid and its cDataGrid with insertion disabled; SchedaCarica fills
 * m_righe and the grid from RigheParagrafiBase, so row n of the grid is m_righe[n - 1]. Each load
 * and each change of selection clear the "HtmlNI" parameter and have the explorer bar resolve its
 * macros again. The print card allows printing only on an introduction row (kind 1), and Stampa
 * hands the chosen content and the empty-titles choice to PaginaParagrafiBase. Returning from the
 * text editor updates the row's mark in both m_righe and the grid.
 */
#include "notes/frmParagrafiBaseNI.h"

#include "core/kxDatabase.h"
#include "core/kxMessaggio.h"
#include "core/mDittaInLinea.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "notes/ParagrafiBase.h"
#include "notes/SostituzioneMacro.h"
#include "shell/kxComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Paragrafi Base Standard");
// Parameter cleared at construction, after each load and on each selection change.
const QString HTML_NI = QStringLiteral("HtmlNI");

} // namespace

frmParagrafiBaseNI::frmParagrafiBaseNI(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmParagrafiBaseNI"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CAPTION);
    setFixedSize(PixelDa(15165), PixelDa(8325));
    CentraForm(this);
    ImpostaParametro(HTML_NI, QString());

    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    m_grdInput0 = SchedaGrigliaNote(this, CAPTION);
    QFrame* s0 = SchedaStampaNote(this, QStringLiteral("Anteprima Paragrafi Standard"));
    auto* ls = new QVBoxLayout(s0);
    m_etcLabel[3] = EtichettaNote(s0, QStringLiteral("etcLabel_3"), QStringLiteral("Titolo paragrafo (a codice)"),
                                  CarattereNote(12, true), -1);
    m_etcLabel[0] = EtichettaNote(s0, QStringLiteral("etcLabel_0"),
                                  QStringLiteral("( testi compresi tra l'Introduzione del paragrafo ed il Commento )"),
                                  CarattereNote(13.5, false), -1);
    m_etcLabel[1] = EtichettaNote(s0, QStringLiteral("etcLabel_1"), QStringLiteral("Scegliere il contenuto della stampa"),
                                  CarattereNote(12, false), -1, Qt::AlignRight);
    // Hidden until the print card is opened on a row that is not an introduction.
    m_etcLabel[4] = EtichettaNote(s0, QStringLiteral("etcLabel_4"), QStringLiteral("Occorre selezionare una riga di tipo Introduzione"),
                                  CarattereNote(18, true), 0x0000FF);
    m_etcLabel[4]->hide();
    m_etcLabel[2] = EtichettaNote(s0, QStringLiteral("etcLabel_2"),
                                  QStringLiteral("Avvertenza!   la stampa ufficiale potrà risultare esteticamente diversa"),
                                  CarattereNote(12, false), -1);
    // Index 0 is both kinds, 1 introductions only, 2 comments only; Stampa tests 1 and 2 and
    // prints everything otherwise.
    const char* opzioni[] = {"Introduzioni e Commenti", "Solo Introduzioni", "Solo Commenti"};
    auto* scelta = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_chkOpzione[i] = new QCheckBox(QString::fromUtf8(opzioni[i]), s0);
        m_chkOpzione[i]->setObjectName(QStringLiteral("chkOpzione_%1").arg(i));
        m_chkOpzione[i]->setFont(CarattereNote(12, false));
        scelta->addWidget(m_chkOpzione[i]);
        // Each toggle hands the box's index to Opzione, which lets RegolaOpzioni settle all three
        // boxes.
        connect(m_chkOpzione[i], &QCheckBox::toggled, this, [this, i] { Opzione(i); });
    }
    // Checked after the connections, so Opzione(0) runs once here and RegolaOpzioni sets the
    // starting state of the other two boxes.
    m_chkOpzione[0]->setChecked(true);
    m_chkVuoto = new QCheckBox(QStringLiteral("Inserire anche i titoli dei paragrafi vuoti"), s0);
    m_chkVuoto->setObjectName(QStringLiteral("chkVuoto"));
    m_chkVuoto->setFont(CarattereNote(12, false));
    ls->addWidget(m_etcLabel[3]);
    ls->addWidget(m_etcLabel[0]);
    auto* riga = new QHBoxLayout;
    riga->addWidget(m_etcLabel[1], 1);
    riga->addLayout(scelta, 1);
    ls->addLayout(riga);
    ls->addWidget(m_chkVuoto, 0, Qt::AlignHCenter);
    ls->addWidget(m_etcLabel[4]);
    ls->addStretch();
    ls->addWidget(m_etcLabel[2]);

    // Double click and the row's action icon both lead to ApriTestoBase.
    CollegaAzioniNote(m_grdInput0, this, [this] { ApriTestoBase(); });
    connect(m_grdInput0, &kxGriglia::SelezioneCambiata, this, [this](int, int) { AzzeraHtmlNI(); });
}

frmParagrafiBaseNI::~frmParagrafiBaseNI() = default;

// ---- Framework events ----------------------------------------------------------------------

void frmParagrafiBaseNI::InizializzaForm(QString& /*cDatabase*/, uint8_t& /*nInput*/)
{
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmParagrafiBaseNI::InizializzaInput(ArrayDati& /*aDati*/)
{
    PreparaGrigliaNote(m_grdInput0);
    m_objGrid = new cDataGrid(this, this);
    m_objGrid->Inizializza(m_grdInput0);
    // The grid only shows rows; new rows can't be added through it.
    m_objGrid->ImpostaDisabilitaInserimento(true);
}

void frmParagrafiBaseNI::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    try {
        CaricaParagrafiBase();
    } catch (const ErroreDatabase& e) {
        // The grid keeps what it showed.
        MostraMessaggio(QStringLiteral("Errore: ") + e.Descrizione(), msErrore, CAPTION);
    }
    // Runs even when loading failed, so the parameter is cleared on every load.
    AzzeraHtmlNI();
}

int frmParagrafiBaseNI::TipoRiga(int nRiga) const
{
    // Example: nRiga 0 (no selection) gives 0; nRiga 3 reads m_righe[2]; a section row gives 0
    // whatever its tag kind.
    if (nRiga < 1 || nRiga > m_righe.size() || m_righe[nRiga - 1].lSezione)
        return 0;
    return m_righe[nRiga - 1].nTipoTag;
}

void frmParagrafiBaseNI::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& /*nScheda*/)
{
    // Cards other than print only get the close button.
    if (nTipo != vsStampa) {
        PulsanteChiudiNote(m_kxExplorerBar1);
        return;
    }
    const int r = m_grdInput0->RigaSelezionata();
    // The title drops the "(Introduzione)" marker: "Crediti (Introduzione)" becomes "Crediti".
    if (r > 0)
        m_etcLabel[3]->setText(m_grdInput0->TestoCella(r, colDescrizione).remove(QStringLiteral("(Introduzione)")).trimmed());
    // With no selection r is 0 or less and TipoRiga gives 0, so the card shows the warning and
    // every choice is disabled.
    const bool lIntroduzione = TipoRiga(r) == 1;
    m_kxExplorerBar1->ButtonOK()->setEnabled(lIntroduzione);
    m_kxExplorerBar1->ButtonOK()->setVisible(lIntroduzione);
    // An introduction row resets the choice to both kinds each time the card opens.
    if (lIntroduzione)
        m_chkOpzione[0]->setChecked(true);
    m_etcLabel[4]->setVisible(!lIntroduzione);
    for (QCheckBox* c : m_chkOpzione)
        c->setEnabled(lIntroduzione);
    m_chkVuoto->setEnabled(lIntroduzione);
}

void frmParagrafiBaseNI::Stampa(uint8_t& /*nScheda*/)
{
    // Box 1 is tested before box 2; when neither is checked, the whole paragraph is printed.
    int nContenuto = apTutti;
    if (m_chkOpzione[1]->isChecked())
        nContenuto = apIntroduzioni;
    else if (m_chkOpzione[2]->isChecked())
        nContenuto = apCommenti;
    try {
        // The selected grid row minus one is the row's index in m_righe.
        const QString cPagina =
            PaginaParagrafiBase(m_righe, m_grdInput0->RigaSelezionata() - 1, nContenuto, m_chkVuoto->isChecked());
        // An empty page opens nothing in the browser.
        if (!cPagina.isEmpty())
            MostraPaginaAnteprima(cPagina);
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, CAPTION);
    }
}

void frmParagrafiBaseNI::Opzione(int n)
{
    std::array<bool, 3> a{};
    for (int i = 0; i < 3; ++i)
        a[i] = m_chkOpzione[i]->isChecked();
    // The boxes are read after the toggle of n, so RegolaOpzioni sees the new state of the box
    // just clicked.
    a = RegolaOpzioni(a, n);
    for (int i = 0; i < 3; ++i) {
        // Blocks toggled while boxes are set, so setChecked doesn't re-enter Opzione.
        const QSignalBlocker b(m_chkOpzione[i]);
        m_chkOpzione[i]->setChecked(a[i]);
    }
}

// ---- Grid ----------------------------------------------------------------------------------

void frmParagrafiBaseNI::CaricaParagrafiBase()
{
    m_righe = RigheParagrafiBase();
    RiempiGrigliaNote(m_grdInput0, m_righe, [](const RigaNota& r) {
        // The font size and colour come from the tag kind and level; every row is drawn bold.
        const StileParagrafo s = StileParagrafoBase(r.nTipoTag, r.nLivello);
        AspettoRigaNote a;
        a.carattere = CarattereNote(s.nPunti, true);
        a.colore = ColoreVB(s.nColore);
        // The action icon appears only on kinds 1 and 2, the same kinds ApriTestoBase accepts.
        if (r.nTipoTag == 1 || r.nTipoTag == 2)
            a.nImmagineAzione = imgTesto;
        return a;
    });
}

void frmParagrafiBaseNI::AzzeraHtmlNI()
{
    ImpostaParametro(HTML_NI, QString());
    // Cleared before the bar resolves its macros, so the empty value is what they see.
    m_kxExplorerBar1->RisolviMacro();
}

void frmParagrafiBaseNI::ApriTestoBase()
{
    const int n = m_grdInput0->RigaSelezionata();
    const int nTipo = TipoRiga(n);
    // Section rows, caption rows and no selection all stop here.
    if (nTipo != 1 && nTipo != 2)
        return;
    // A reference into m_righe, so the mark set below is kept; the index is valid because TipoRiga
    // already checked the range.
    RigaNota& r = m_righe[n - 1];
    // The shared flag is seeded from the Xbrl cell (1 means set); the editor may change it, and it
    // is read back after the editor returns.
    TestoBaseConDati() = m_grdInput0->ValoreCella(n, colXbrl).toInt() == 1;
    const QString cDescrizione = m_grdInput0->TestoCella(n, colDescrizione).trimmed();
    // The form is created by name, and its three properties are set before it is shown.
    const bool lAperto = MostraFormModale(QStringLiteral("frmSchedaTestoBase"), this, [&](QObject* f) {
        f->setProperty("cDesTesto", cDescrizione);
        f->setProperty("cTagToTesto", r.cTagTo);
        f->setProperty("cCorCaption", nTipo == 1 ? QStringLiteral("Introduzione") : QStringLiteral("Commento"));
    });
    // When the editor didn't open, the row's mark is left untouched.
    if (!lAperto)
        return;
    r.lConferma = TestoBaseConDati();
    // The grid's mark is rewritten from the same value stored in m_righe, keeping the two in step.
    ScriviMarcaNote(m_grdInput0, n, r.lConferma);
}

void frmParagrafiBaseNI::closeEvent(QCloseEvent* e)
{
    // The framework closes a form only while its OK button is enabled.
    m_kxExplorerBar1->ButtonOK()->setEnabled(true);
    QWidget::closeEvent(e);
}

} // namespace qv
