/*
 * Builds and runs a company's registry card: a general-data page and three grids, for seats,
 * persons and archived documents, each with its own internal card, all driven by kxExplorerBar
 * events. The grids show the models in m_righe. Their hidden columns hold the full fields that the
 * internal cards edit. Row and column numbers in this code are 0-based, and Cella, ImpostaCella,
 * RigaCorrente and SelezionaRiga convert them to the models' 1-based ones. SchedaCarica fills the
 * models from storage, and internal-card confirms write rows back into them. SchedaConferma saves
 * general data, seats and persons together, while each document is stored or deleted at once.
 */
#include "companies/frmAziendaDatiAnagrafici.h"

#include "companies/AllegatiAzienda.h"
#include "companies/DatiAzienda.h"
#include "companies/frmAziendaControlli.h"
#include "companies/frmTipoElenco.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxRecordset.h"
#include "core/kxServizi.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "platform/ApriDocumento.h"
#include "shell/mMenuPrincipale.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {

const QString CAPTION = QStringLiteral("Anagrafica azienda");

// A seat or a person with nothing but its type (or postal flag) is no row to keep.
bool SedeVuota(const RigaSede& s)
{
    // The type and the postal flag are not checked, so a seat with only a type still counts as
    // empty.
    for (const QString* c : {&s.cIndirizzo, &s.cCap, &s.cComune, &s.cProvincia, &s.cTelefono, &s.cFax})
        if (!c->trimmed().isEmpty())
            return false;
    return true;
}

bool PersonaVuota(const RigaPersona& p)
{
    // The type is not checked here either; any other non-blank field makes the person a row to
    // keep.
    for (const QString* c : {&p.cCognome, &p.cNome, &p.cSesso, &p.cDataNascita, &p.cComuneNascita, &p.cProvinciaNascita,
                             &p.cCodiceFiscale, &p.cEmail, &p.cTelefono})
        if (!c->trimmed().isEmpty())
            return false;
    return true;
}
// The grey behind a decoded type description, set in MostraDescrizione.
const QColor SFONDO_DESCRIZIONE(0xE0, 0xE0, 0xE0);

// Holds the substitute picker; null means the real dialog is used.
SceltaFileAllegato*& SceltaCorrente()
{
    static SceltaFileAllegato* p = nullptr;
    return p;
}

SceltaFileAllegato& Scelta()
{
    // The real picker is created on first use. The substitute is not owned and must outlive its
    // use.
    static SceltaFileAllegato reale;
    return SceltaCorrente() ? *SceltaCorrente() : reale;
}

// Seats' columns.
enum { sTipo, sUbicazione, sTelefoni, sIndirizzo, sCap, sComune, sProvincia, sTelefono, sFax, sRecapito };
// Persons' columns.
enum { pMansione, pCognomeNome, pTelefono, pCognome, pNome, pSesso, pDataNascita, pComuneNascita, pProvinciaNascita,
       pCodiceFiscale, pEmail };
// Documents' columns.
enum { dNomeFile, dNote, dId, dEstensione };

} // namespace

QString SceltaFileAllegato::Scegli(QWidget* parent)
{
    // A non-native dialog that starts in the home folder and offers every file.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Apri"), QDir::homePath(),
                                        QStringLiteral("Tutti i file (*)"), nullptr, QFileDialog::DontUseNativeDialog);
}

// Passing nullptr restores the real dialog.
void ImpostaSceltaFileAllegato(SceltaFileAllegato* p) { SceltaCorrente() = p; }

// ---- Construction ------------------------------------------------------------------------------

frmAziendaDatiAnagrafici::frmAziendaDatiAnagrafici(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAziendaDatiAnagrafici"));
    // Closing the window destroys the form.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CAPTION);
    // Fixed at 10320 by 6810 twips, converted to pixels.
    setFixedSize(PixelDa(10320), PixelDa(6810));
    // Centred on the available area of its screen, when a screen is known.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    // The bar is built before the pages; every page and internal card below is created hidden.
    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    CostruisciScheda0();
    CostruisciSedi();
    CostruisciPersone();
    CostruisciDocumenti();
}

void frmAziendaDatiAnagrafici::CostruisciScheda0()
{
    // The pages are named corInput_n and the internal cards corScheda_n. NuovaGriglia and
    // eventFilter find the cards by that name.
    QFrame* c = CorniceAzienda(QStringLiteral("corInput_0"), this, QColor(224, 224, 224));
    ImpostaDidascalia(c, QStringLiteral("Dati generali"));
    EtichettaAzienda(QStringLiteral("Denominazione"), c, 120, 480, 1650, true);
    m_txtDenominazione = CampoAzienda(QStringLiteral("txtDenominazione"), c, 1800, 480, 4575);
    ImpostaTag(m_txtDenominazione, QStringLiteral("*"));
    EtichettaAzienda(QStringLiteral("Codice fiscale"), c, 300, 1560, 1480, true);
    m_txtCodiceFiscale = CampoAzienda(QStringLiteral("txtCodiceFiscale"), c, 1800, 1560, 2400);
    EtichettaAzienda(QStringLiteral("Partita Iva"), c, 300, 1980, 1480, true);
    m_txtPartitaIva = CampoAzienda(QStringLiteral("txtPartitaIva"), c, 1800, 1980, 2400);
    EtichettaAzienda(QStringLiteral("Annotazioni"), c, 480, 2520, 1500, true);
    m_txtAnnotazioni = InTwip(new QPlainTextEdit(c), 480, 2880, 5655, 1485);
    m_txtAnnotazioni->setObjectName(QStringLiteral("txtAnnotazioni"));
    // A box around the fiscal fields and the notes, lowered so that it sits behind them.
    auto* riquadro = InTwip(new QFrame(c), 240, 1320, 6135, 3200);
    riquadro->setFrameShape(QFrame::Box);
    riquadro->lower();
    c->hide();
}

kxGriglia* frmAziendaDatiAnagrafici::NuovaGriglia(int n, QWidget* parent, const QStringList& intestazioni,
                                                  const QList<int>& larghezze)
{
    // Every grid has the same rectangle as its internal card (120, 120, 6400 by 3600 twips), so a
    // shown card covers the grid exactly.
    auto* g = InTwip(new kxGriglia(parent), 120, 120, 6400, 3600);
    g->setObjectName(QStringLiteral("grdInput%1").arg(n));
    // The grids use model slots 1 to 3.
    g->ImpostaModello(&m_righe[n]);
    // Columns without a heading hold the fields of the internal card.
    for (const QString& c : intestazioni)
        g->AggiungiColonna(QString(), c, 0, -1, -1, !c.isEmpty());
    for (int i = 0; i < intestazioni.size(); ++i)
        if (!intestazioni[i].isEmpty())
            g->setColumnWidth(i, std::max(larghezze.value(i), g->horizontalHeader()->sectionSizeHint(i)));
    // Column 2 takes what the others leave.
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The form filters the grid's keys so that Return can open the internal card.
    g->installEventFilter(this);
    // A double-click opens the internal card for editing only when that card is not already shown.
    connect(g, &kxGriglia::CellaDoppioClick, this, [this, n] {
        QWidget* interna = findChild<QWidget*>(QStringLiteral("corScheda_%1").arg(n));
        if (interna && !interna->isVisible())
            m_kxExplorerBar1->ModificaSchedaInterna();
    });
    m_grdInput[n] = g;
    return g;
}

void frmAziendaDatiAnagrafici::CostruisciSedi()
{
    QFrame* c = CorniceAzienda(QStringLiteral("corInput_1"), this, QColor(255, 192, 192));
    ImpostaDidascalia(c, QStringLiteral("Sedi"));
    // The ten headings follow the seat column enum, from sTipo to sRecapito.
    NuovaGriglia(1, c,
                 {QStringLiteral("Tipo sede"), QStringLiteral("Ubicazione"), QStringLiteral("Telefono - Fax"), {}, {}, {},
                  {}, {}, {}, QStringLiteral("Rec. postale")},
                 {60, 210, 83, 0, 0, 0, 0, 0, 0, 72});
    QFrame* i = CorniceAzienda(QStringLiteral("corScheda_1"), c, QColor(255, 192, 192));
    InTwip(i, 120, 120, 6400, 3600);
    i->setFrameShape(QFrame::StyledPanel);
    EtichettaAzienda(QStringLiteral("Tipo Sede"), i, 120, 240, 1200, true);
    // m_campi is keyed by object name; Testo, Controllo and the focus calls read it.
    m_campi["txtTipoSede"] = CampoAzienda(QStringLiteral("txtTipoSede"), i, 1440, 240, 600);
    // Label 35 shows the decoded seat type. Data item 4's decode and F2 choice write into it.
    m_etcLabel[35] = DescrizioneCodice(QStringLiteral("etcLabel_35"), i, 2160, 240, 4000);
    EtichettaAzienda(QStringLiteral("Indirizzo"), i, 120, 720, 1200);
    m_campi["txtIndirizzo"] = CampoAzienda(QStringLiteral("txtIndirizzo"), i, 1440, 720, 4700);
    ImpostaTag(m_campi["txtIndirizzo"], QStringLiteral("*"));
    EtichettaAzienda(QStringLiteral("Cap"), i, 120, 1200, 1200);
    m_campi["txtCap"] = CampoAzienda(QStringLiteral("txtCap"), i, 1440, 1200, 800);
    EtichettaAzienda(QStringLiteral("Comune"), i, 2400, 1200, 900);
    m_campi["txtComune"] = CampoAzienda(QStringLiteral("txtComune"), i, 3300, 1200, 2000);
    EtichettaAzienda(QStringLiteral("Prov."), i, 5400, 1200, 500);
    m_campi["txtProvincia"] = CampoAzienda(QStringLiteral("txtProvincia"), i, 5900, 1200, 400);
    EtichettaAzienda(QStringLiteral("Tel."), i, 120, 1680, 1200);
    m_campi["txtTelefono"] = CampoAzienda(QStringLiteral("txtTelefono"), i, 1440, 1680, 1800);
    EtichettaAzienda(QStringLiteral("Fax"), i, 3400, 1680, 600);
    m_campi["txtFax"] = CampoAzienda(QStringLiteral("txtFax"), i, 4000, 1680, 1800);
    m_campi["chkRecapito"] = CasellaAzienda(QStringLiteral("chkRecapito"), QStringLiteral("Recapito postale"), i, 1440,
                                            2160, 3000);
    i->hide();
    c->hide();
}

void frmAziendaDatiAnagrafici::CostruisciPersone()
{
    QFrame* c = CorniceAzienda(QStringLiteral("corInput_2"), this, QColor(255, 224, 192));
    ImpostaDidascalia(c, QStringLiteral("Responsabili"));
    // The eleven headings follow the person column enum, from pMansione to pEmail.
    NuovaGriglia(2, c,
                 {QStringLiteral("Mansione"), QStringLiteral("Cognome e nome"), QStringLiteral("Telefono"), {}, {}, {}, {},
                  {}, {}, {}, QStringLiteral("E-mail")},
                 {60, 190, 85, 0, 0, 0, 0, 0, 0, 0, 90});
    QFrame* i = CorniceAzienda(QStringLiteral("corScheda_2"), c, QColor(255, 224, 192));
    InTwip(i, 120, 120, 6400, 3600);
    i->setFrameShape(QFrame::StyledPanel);
    EtichettaAzienda(QStringLiteral("Mansione"), i, 120, 240, 1300, true);
    m_campi["txtMansione"] = CampoAzienda(QStringLiteral("txtMansione"), i, 1900, 240, 600);
    // Label 36 shows the decoded job type for data item 12.
    m_etcLabel[36] = DescrizioneCodice(QStringLiteral("etcLabel_36"), i, 2620, 240, 3580);
    EtichettaAzienda(QStringLiteral("Cognome"), i, 120, 660, 1700, true);
    m_campi["txtCognome"] = CampoAzienda(QStringLiteral("txtCognome"), i, 1900, 660, 1700);
    ImpostaTag(m_campi["txtCognome"], QStringLiteral("*"));
    EtichettaAzienda(QStringLiteral("Nome"), i, 3700, 660, 700, true);
    m_campi["txtNome"] = CampoAzienda(QStringLiteral("txtNome"), i, 4400, 660, 1800);
    EtichettaAzienda(QStringLiteral("Data di nascita"), i, 120, 1080, 1700);
    m_campi["txtDataNascita"] = CampoAzienda(QStringLiteral("txtDataNascita"), i, 1900, 1080, 1200);
    EtichettaAzienda(QStringLiteral("Sesso"), i, 3700, 1080, 700);
    m_campi["txtSesso"] = CampoAzienda(QStringLiteral("txtSesso"), i, 4400, 1080, 300);
    EtichettaAzienda(QStringLiteral("Comune di nascita"), i, 120, 1500, 1700);
    m_campi["txtComuneNascita"] = CampoAzienda(QStringLiteral("txtComuneNascita"), i, 1900, 1500, 1700);
    EtichettaAzienda(QStringLiteral("Provincia di nascita"), i, 3700, 1500, 1900);
    m_campi["txtProvinciaNascita"] = CampoAzienda(QStringLiteral("txtProvinciaNascita"), i, 5650, 1500, 450);
    EtichettaAzienda(QStringLiteral("Recapiti telefonici"), i, 120, 1920, 1700);
    m_campi["txtRecapiti"] = CampoAzienda(QStringLiteral("txtRecapiti"), i, 1900, 1920, 4300);
    EtichettaAzienda(QStringLiteral("Codice Fiscale"), i, 120, 2340, 1700);
    m_campi["txtCodFiscale"] = CampoAzienda(QStringLiteral("txtCodFiscale"), i, 1900, 2340, 2400);
    EtichettaAzienda(QStringLiteral("E-mail"), i, 120, 2760, 1700);
    m_campi["txtEmail"] = CampoAzienda(QStringLiteral("txtEmail"), i, 1900, 2760, 4300);
    i->hide();
    c->hide();
}

void frmAziendaDatiAnagrafici::CostruisciDocumenti()
{
    QFrame* c = CorniceAzienda(QStringLiteral("corInput_3"), this, QColor(255, 255, 192));
    ImpostaDidascalia(c, QStringLiteral("Archivio digitale"));
    // Only the file name and the notes are visible. The id and the extension are kept in hidden
    // columns.
    NuovaGriglia(3, c, {QStringLiteral("Nome del file"), QStringLiteral("Note"), {}, {}}, {200, 200, 0, 0});
    // Builds a clickable link label. eventFilter turns its mouse release into etcLabel_Click.
    const auto collegamento = [this](int n, QWidget* parent, int x, int y) {
        auto* l = EtichettaAzienda(QStringLiteral("Apri documento"), parent, x, y, 1600);
        l->setObjectName(QStringLiteral("etcLabel_%1").arg(n));
        l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        m_etcLabel[n] = l;
    };
    // Builds a hidden waiting label, shown while a document opens.
    const auto attesa = [this](int n, QWidget* parent, int y) {
        auto* l = InTwip(new QLabel(QStringLiteral("Attendere prego, caricamento programma in corso..."), parent), 120,
                         y, 6200, 400);
        l->setObjectName(QStringLiteral("etcLabel_%1").arg(n));
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(12);
        l->setFont(f);
        l->hide();
        m_etcLabel[n] = l;
    };
    // Link 0 and waiting label 50 sit on the page, and link 55 with label 54 sit in the card.
    // etcLabel_Click pairs 0 with 50 and 55 with 54.
    collegamento(0, c, 2760, 4240);
    attesa(50, c, 4500);

    QFrame* i = CorniceAzienda(QStringLiteral("corScheda_3"), c, QColor(255, 255, 192));
    InTwip(i, 120, 120, 6400, 3600);
    i->setFrameShape(QFrame::StyledPanel);
    // Label 68 shows the chosen or stored file. ConfermaDocumento treats empty text there as no
    // file.
    m_etcLabel[68] = InTwip(new QLabel(i), 120, 120, 6100, 285);
    m_etcLabel[68]->setObjectName(QStringLiteral("etcLabel_68"));
    EtichettaAzienda(QStringLiteral("Nome del file"), i, 120, 480, 1300);
    auto* nome = CampoAzienda(QStringLiteral("txtNomeFile"), i, 1440, 480, 3600);
    ImpostaTag(nome, QStringLiteral("*"));
    // eventFilter swallows key presses that carry a forbidden character.
    nome->installEventFilter(this);
    m_campi["txtNomeFile"] = nome;
    m_cmdSfoglia = InTwip(new QPushButton(QStringLiteral("Sfoglia"), i), 5160, 460, 1100, 330);
    m_cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    connect(m_cmdSfoglia, &QPushButton::clicked, this, &frmAziendaDatiAnagrafici::cmdSfoglia_Click);
    EtichettaAzienda(QStringLiteral("Note"), i, 120, 960, 1300);
    auto* note = InTwip(new QPlainTextEdit(i), 1440, 960, 4800, 1500);
    note->setObjectName(QStringLiteral("txtNote"));
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_campi["txtNote"] = note;
    m_campi["chkApri"] =
        CasellaAzienda(QStringLiteral("chkApri"), QStringLiteral("Apri file alla conferma"), i, 1440, 2600, 3000);
    // The link sits where chkApri sits. A new document shows the checkbox, and an existing one
    // shows this link.
    collegamento(55, i, 1440, 2600);
    attesa(54, i, 3000);
    i->hide();
    c->hide();
}

// Gives null for a name that was never registered.
QWidget* frmAziendaDatiAnagrafici::Controllo(const QString& cNome) const { return m_campi.value(cNome); }

// Line edits come back trimmed and plain-text edits as typed. Any other widget, or an unknown
// name, gives an empty string.
QString frmAziendaDatiAnagrafici::Testo(const char* cNome) const
{
    QWidget* w = m_campi.value(QLatin1String(cNome));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().trimmed();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    return QString();
}

// Data items live in the bar's array, indexed as in InizializzaInput.
DatoScheda& frmAziendaDatiAnagrafici::Dato(int n) const { return m_kxExplorerBar1->aDati(uint8_t(n)); }

// ---- Framework events ------------------------------------------------------------------------

void frmAziendaDatiAnagrafici::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // 25 data items: 0 to 3 for general data, 4 to 11 for the seat card, 12 to 21 for the person
    // card and 22 to 24 for the document card.
    nInput = 25;
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmAziendaDatiAnagrafici::InizializzaInput(ArrayDati& aDati)
{
    // One entry per data item, linking the item to its widget, caption, type and maximum length.
    struct Campo {
        int n;
        QWidget* w;
        const char* cEtichetta;
        int nTipo;
        int nLunghezza;
    };
    const QList<Campo> campi = {
        {0, m_txtDenominazione, "Ragione sociale", tdTesto, 60},
        {1, m_txtCodiceFiscale, "Codice fiscale", tdCodiceFiscale, 0},
        {2, m_txtPartitaIva, "Partita Iva", tdPartitaIva, 0},
        {3, m_txtAnnotazioni, "Annotazioni", tdTesto, 255},
        {4, m_campi["txtTipoSede"], "Tipo sede", tdCifre, 3},
        {5, m_campi["txtIndirizzo"], "Indirizzo", tdTesto, 35},
        {6, m_campi["txtCap"], "Cap", tdCifre, 5},
        {7, m_campi["txtComune"], "Comune", tdTesto, 40},
        {8, m_campi["txtProvincia"], "Provincia", tdTesto, 2},
        {9, m_campi["txtTelefono"], "Telefono", tdCifre, 12},
        {10, m_campi["txtFax"], "Fax", tdCifre, 12},
        {11, m_campi["chkRecapito"], "Recapito postale", -1, 0},
        {12, m_campi["txtMansione"], "Tipo mansione", tdCifre, 3},
        {13, m_campi["txtCognome"], "Cognome", tdTesto, 24},
        {14, m_campi["txtNome"], "Nome", tdTesto, 20},
        {15, m_campi["txtDataNascita"], "Data di nascita", tdData, 0},
        {16, m_campi["txtSesso"], "Sesso", tdTesto, 1},
        {17, m_campi["txtComuneNascita"], "Comune di nascita", tdTesto, 40},
        {18, m_campi["txtProvinciaNascita"], "Provincia di nascita", tdTesto, 2},
        {19, m_campi["txtRecapiti"], "Telefono", tdTesto, 40},
        {20, m_campi["txtCodFiscale"], "Codice fiscale", tdCodiceFiscale, 0},
        {21, m_campi["txtEmail"], "Indirizzo E-mail", tdTesto, 40},
        {22, m_campi["txtNomeFile"], "Nome del file", tdTesto, 200},
        {23, m_campi["txtNote"], "Note", tdTesto, 0},
        {24, m_campi["chkApri"], "Apri file alla conferma", -1, 0},
    };
    for (const Campo& c : campi) {
        DatoScheda& d = *aDati[size_t(c.n)];
        CollegaControllo(d, c.w);
        d.ImpostaCaption(QString::fromUtf8(c.cEtichetta));
        // Checkboxes carry -1 and get no type. A length of 0 leaves the default maximum.
        if (c.nTipo >= 0)
            d.ImpostaTipo(c.nTipo);
        if (c.nLunghezza > 0)
            d.ImpostaLunghezzaMassima(c.nLunghezza);
    }
    // Only the company name is required.
    aDati[0]->ImpostaObbligatorio(true);
    aDati[15]->ImpostaOpzioneData(false);
    ElenchiAziende& elenchi = ElenchiAziende::Istanza();
    // Seat types and job types go up to 254, can be picked from a list with F2, and are decoded
    // into labels 35 and 36.
    aDati[4]->ImpostaValoreMassimo(254);
    aDati[4]->ImpostaSceltaF2(&elenchi, QStringLiteral("ElencoTipoSede"), m_campi["txtTipoSede"], m_etcLabel[35]);
    aDati[4]->ImpostaDecodifica({QStringLiteral("VerificaCodice"), DB_TABELLE,
                                 QStringLiteral("SELECT Descrizione FROM TipoSede WHERE Codice=@VALORE"),
                                 QVariant::fromValue<QObject*>(m_etcLabel[35]), QStringLiteral("Descrizione")});
    aDati[12]->ImpostaValoreMassimo(254);
    aDati[12]->ImpostaSceltaF2(&elenchi, QStringLiteral("ElencoTipoMansione"), m_campi["txtMansione"], m_etcLabel[36]);
    aDati[12]->ImpostaDecodifica({QStringLiteral("VerificaCodice"), DB_TABELLE,
                                  QStringLiteral("SELECT Descrizione FROM TipoMansione WHERE Codice=@VALORE"),
                                  QVariant::fromValue<QObject*>(m_etcLabel[36]), QStringLiteral("Descrizione")});

    // The company's folder of archived documents, there from the first opening on.
    const QString cAllegati = Percorso(pDitta) + QStringLiteral("Allegati/");
    // pAllegati is set here, and every later document call reads it through Percorso.
    Percorso(pAllegati, cAllegati);
    QDir().mkpath(cAllegati);
}

void frmAziendaDatiAnagrafici::SchedaCarica(ArrayDati& aDati, long& /*IDRecord*/, QString& /*cIntestazione*/,
                                            uint8_t& /*nScheda*/)
{
    const DatiGeneraliDitta d = LeggiDatiGenerali();
    aDati[0]->ImpostaValore(d.cRagioneSociale);
    aDati[1]->ImpostaValore(d.cCodiceFiscale);
    aDati[2]->ImpostaValore(d.cPartitaIva);
    aDati[3]->ImpostaValore(d.cNote);

    const QList<RigaSede> sedi = LeggiSedi();
    const QList<RigaPersona> persone = LeggiPersone();
    const QList<Documento> documenti = LeggiDocumenti();
    // The models are cleared first, so reloading does not duplicate rows.
    for (int n = 1; n <= 3; ++n)
        m_righe[n].Svuota();
    for (int i = 0; i < sedi.size(); ++i)
        ScriviSede(m_righe[1].AggiungiRiga() - 1, sedi[i], sedi[i].cCitta);
    for (int i = 0; i < persone.size(); ++i)
        ScriviPersona(m_righe[2].AggiungiRiga() - 1, persone[i]);
    for (int i = 0; i < documenti.size(); ++i)
        ScriviDocumento(m_righe[3].AggiungiRiga() - 1, documenti[i].cNomeFile, documenti[i].cNote, documenti[i].nId,
                        documenti[i].cEstensione);
    // Each grid with rows starts on its first row.
    for (int n = 1; n <= 3; ++n)
        if (m_righe[n].NumeroRighe() > 0)
            SelezionaRiga(n, 0);
    // -1 marks that no row is being edited.
    m_nRigaSede = m_nRigaPersona = m_nRigaDocumento = -1;
}

void frmAziendaDatiAnagrafici::SchedaValidate(ArrayDati& aDati, bool& Annulla, uint8_t& nControllo)
{
    // Only item 22, the document name, is checked here.
    if (nControllo != 22)
        return;
    const QString cNome = aDati[22]->ValoreTesto();
    // VerificaNomeDocumento returns the error text, or an empty string when the name is
    // acceptable.
    if (const QString c = VerificaNomeDocumento(cNome); !c.isEmpty()) {
        MostraMessaggio(c, msErrore, QStringLiteral("Avvertenza"));
        m_campi["txtNomeFile"]->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    const int nSelezionata = RigaCorrente(3);
    const QString cSelezionato = nSelezionata >= 0 ? Cella(3, nSelezionata, dNomeFile) : QString();
    bool lConflitto = false;
    // A listed name conflicts for a new document, or when it differs from the selected row.
    // Keeping name A on row A passes, while a new document named A fails.
    for (int r = 0; r < m_righe[3].NumeroRighe(); ++r)
        if (Cella(3, r, dNomeFile) == cNome && (m_lNuovoDettaglio || cSelezionato != cNome))
            lConflitto = true;
    // A file of that name in the folder, listed by another year, is not overwritten.
    if (!lConflitto && (m_lNuovoDettaglio || cNome != Cella(3, m_nRigaDocumento, dNomeFile)))
        lConflitto = FileArchiviato(Percorso(pAllegati), cNome, m_cEstensioneFile);
    if (lConflitto) {
        MostraMessaggio(MSG_FILE_ESISTENTE, msErrore, QStringLiteral("Avvertenza"));
        m_campi["txtNomeFile"]->setFocus(Qt::OtherFocusReason);
        Annulla = true;
    }
}

void frmAziendaDatiAnagrafici::SchedaConferma(ArrayDati& aDati, long& /*IDRecord*/, bool& /*Annulla*/,
                                              QString& /*cErrore*/)
{
    DatiGeneraliDitta d;
    d.cRagioneSociale = aDati[0]->ValoreTesto();
    d.cCodiceFiscale = aDati[1]->ValoreTesto();
    d.cPartitaIva = aDati[2]->ValoreTesto();
    // Notes are read straight from the widget rather than through item 3.
    d.cNote = m_txtAnnotazioni->toPlainText();
    // A failure throws: the framework reports it and keeps the card.
    SalvaDatiAzienda(d, SediGriglia(), PersoneGriglia());
    // Runs only after a successful save, since a throw skips it.
    AggiornaNomeAzienda(aDati[0]->Valore().toString());
}

void frmAziendaDatiAnagrafici::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& nScheda)
{
    // Refreshes the link when page 3 is shown.
    if (nTipo == vsScheda && nScheda == 3)
        AggiornaApriDocumento();
}

void frmAziendaDatiAnagrafici::AggiornaApriDocumento()
{
    // The link is shown only while the grid has documents.
    m_etcLabel[0]->setVisible(m_righe[3].NumeroRighe() > 0);
}

// ---- Grid rows ---------------------------------------------------------------------------------

QString frmAziendaDatiAnagrafici::Cella(int nGriglia, int nRiga, int nColonna) const
{
    // Row and column are both shifted: Cella(3, 0, dNomeFile) reads model row 1, column 1.
    return m_righe[nGriglia].Testo(nRiga + 1, nColonna + 1);
}

void frmAziendaDatiAnagrafici::ImpostaCella(int nGriglia, int nRiga, int nColonna, const QString& c, bool lCentrata)
{
    CellaGriglia cella;
    cella.cTesto = c;
    cella.nAllineamento = lCentrata ? atCentro : atSinistra;
    m_righe[nGriglia].ImpostaCella(nRiga + 1, nColonna + 1, cella);
}

// A selection of 0 comes back as -1, which callers take as no row.
int frmAziendaDatiAnagrafici::RigaCorrente(int n) const { return m_grdInput[n]->RigaSelezionata() - 1; }

void frmAziendaDatiAnagrafici::SelezionaRiga(int n, int nRiga) { m_grdInput[n]->ImpostaRigaSelezionata(nRiga + 1); }

void frmAziendaDatiAnagrafici::ScriviSede(int nRiga, const RigaSede& s, const QString& cCitta)
{
    ImpostaCella(1, nRiga, sTipo, s.cTipo, true);
    // Address and city line share one cell, joined by CRLF, and the phone and fax cell works the
    // same way.
    ImpostaCella(1, nRiga, sUbicazione, s.cIndirizzo + QStringLiteral("\r\n") + cCitta);
    ImpostaCella(1, nRiga, sTelefoni, s.cTelefono + QStringLiteral("\r\n") + s.cFax);
    ImpostaCella(1, nRiga, sIndirizzo, s.cIndirizzo);
    ImpostaCella(1, nRiga, sCap, s.cCap);
    ImpostaCella(1, nRiga, sComune, s.cComune);
    ImpostaCella(1, nRiga, sProvincia, s.cProvincia);
    ImpostaCella(1, nRiga, sTelefono, s.cTelefono);
    ImpostaCella(1, nRiga, sFax, s.cFax);
    // Stored as SI or NO and compared with SI when read back.
    ImpostaCella(1, nRiga, sRecapito, s.lRecapito ? SI : NO, true);
    // Fits the row height to the two-line cells.
    m_grdInput[1]->AdattaRiga(nRiga + 1);
}

void frmAziendaDatiAnagrafici::ScriviPersona(int nRiga, const RigaPersona& p)
{
    ImpostaCella(2, nRiga, pMansione, p.cTipo, true);
    // The visible column shows the joined name, while the hidden columns keep surname and name
    // apart for the card.
    ImpostaCella(2, nRiga, pCognomeNome, CognomeNome(p.cCognome, p.cNome));
    ImpostaCella(2, nRiga, pTelefono, p.cTelefono);
    ImpostaCella(2, nRiga, pCognome, p.cCognome);
    ImpostaCella(2, nRiga, pNome, p.cNome);
    ImpostaCella(2, nRiga, pSesso, p.cSesso);
    ImpostaCella(2, nRiga, pDataNascita, p.cDataNascita);
    ImpostaCella(2, nRiga, pComuneNascita, p.cComuneNascita);
    ImpostaCella(2, nRiga, pProvinciaNascita, p.cProvinciaNascita);
    ImpostaCella(2, nRiga, pCodiceFiscale, p.cCodiceFiscale);
    ImpostaCella(2, nRiga, pEmail, p.cEmail);
    m_grdInput[2]->AdattaRiga(nRiga + 1);
}

void frmAziendaDatiAnagrafici::ScriviDocumento(int nRiga, const QString& cNome, const QString& cNote, long nId,
                                               const QString& cEstensione)
{
    ImpostaCella(3, nRiga, dNomeFile, cNome);
    ImpostaCella(3, nRiga, dNote, cNote);
    // The id is kept as text and read back with toLong.
    ImpostaCella(3, nRiga, dId, QString::number(nId));
    ImpostaCella(3, nRiga, dEstensione, cEstensione);
    m_grdInput[3]->AdattaRiga(nRiga + 1);
}

QList<RigaSede> frmAziendaDatiAnagrafici::SediGriglia() const
{
    QList<RigaSede> a;
    for (int r = 0; r < m_righe[1].NumeroRighe(); ++r) {
        RigaSede s;
        s.cTipo = Cella(1, r, sTipo);
        s.cIndirizzo = Cella(1, r, sIndirizzo);
        s.cCap = Cella(1, r, sCap);
        s.cComune = Cella(1, r, sComune);
        s.cProvincia = Cella(1, r, sProvincia);
        s.cTelefono = Cella(1, r, sTelefono);
        s.cFax = Cella(1, r, sFax);
        // Any text other than SI reads as false.
        s.lRecapito = Cella(1, r, sRecapito) == SI;
        if (!SedeVuota(s))
            a.append(s);
    }
    return a;
}

QList<RigaPersona> frmAziendaDatiAnagrafici::PersoneGriglia() const
{
    QList<RigaPersona> a;
    for (int r = 0; r < m_righe[2].NumeroRighe(); ++r) {
        RigaPersona p;
        p.cTipo = Cella(2, r, pMansione);
        p.cTelefono = Cella(2, r, pTelefono);
        p.cCognome = Cella(2, r, pCognome);
        p.cNome = Cella(2, r, pNome);
        p.cSesso = Cella(2, r, pSesso);
        p.cDataNascita = Cella(2, r, pDataNascita);
        p.cComuneNascita = Cella(2, r, pComuneNascita);
        p.cProvinciaNascita = Cella(2, r, pProvinciaNascita);
        p.cCodiceFiscale = Cella(2, r, pCodiceFiscale);
        p.cEmail = Cella(2, r, pEmail);
        if (!PersonaVuota(p))
            a.append(p);
    }
    return a;
}

// ---- Internal cards ----------------------------------------------------------------------------

void frmAziendaDatiAnagrafici::MostraDescrizione(QLabel* l, const QString& cTabella, const QString& cCodice)
{
    // Hidden first, so an unknown code leaves no stale description.
    l->hide();
    const QString cDescrizione = DescrizioneTabella(cTabella, cCodice);
    if (cDescrizione.isEmpty())
        return;
    l->setText(cDescrizione);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, SFONDO_DESCRIZIONE);
    l->setPalette(p);
    l->show();
}

void frmAziendaDatiAnagrafici::SchedaInternaVisualizza(ArrayDati& aDati, uint8_t& nScheda, int& nOperazione,
                                                       bool& /*Annulla*/)
{
    // A card number outside 1 to 3 gives -1.
    const int nRiga = nScheda >= 1 && nScheda <= 3 ? RigaCorrente(nScheda) : -1;
    // Operation 1, or no selected row, makes a new detail.
    const bool lNuovo = nOperazione == 1 || nRiga < 0;
    if (nScheda == 1) {
        // Items 4 to 10 and the flag are cleared for both new and edited seats.
        for (int n = 4; n <= 10; ++n)
            aDati[size_t(n)]->ImpostaValore(QString());
        aDati[11]->ImpostaValore(false);
        m_etcLabel[35]->hide();
        // Recorded for the confirm, which adds a row only when this is set.
        m_lNuovoDettaglio = lNuovo;
        if (lNuovo)
            return;
        aDati[4]->ImpostaValore(Cella(1, nRiga, sTipo));
        for (int n = 5; n <= 10; ++n)
            aDati[size_t(n)]->ImpostaValore(Cella(1, nRiga, sIndirizzo + n - 5));
        aDati[11]->ImpostaValore(Cella(1, nRiga, sRecapito) == SI);
        m_nRigaSede = nRiga;
        MostraDescrizione(m_etcLabel[35], QStringLiteral("TipoSede"), Cella(1, nRiga, sTipo));
    } else if (nScheda == 2) {
        for (int n = 12; n <= 21; ++n)
            aDati[size_t(n)]->ImpostaValore(QString());
        m_etcLabel[36]->hide();
        m_lNuovoDettaglio = lNuovo;
        if (lNuovo)
            return;
        // Each pair is a data item and its column. Item 19, the phone field, maps to pTelefono.
        const std::pair<int, int> mappa[] = {{12, pMansione}, {13, pCognome}, {14, pNome}, {16, pSesso},
                                             {15, pDataNascita}, {17, pComuneNascita}, {18, pProvinciaNascita},
                                             {19, pTelefono}, {20, pCodiceFiscale}, {21, pEmail}};
        for (auto [n, c] : mappa)
            aDati[size_t(n)]->ImpostaValore(Cella(2, nRiga, c));
        m_nRigaPersona = nRiga;
        MostraDescrizione(m_etcLabel[36], QStringLiteral("TipoMansione"), Cella(2, nRiga, pMansione));
    } else if (nScheda == 3) {
        if (lNuovo) {
            // A new document starts with the file picker. Cancelling leaves label 68 empty, and
            // ConfermaDocumento then refuses the card.
            cmdSfoglia_Click();
            aDati[23]->ImpostaValore(QString());
            aDati[24]->ImpostaValore(false);
            m_campi["chkApri"]->show();
            m_etcLabel[55]->hide();
            m_etcLabel[54]->hide();
            m_cmdSfoglia->show();
            // Id 0 until AggiungiDocumento returns the stored one.
            m_nIDAllegato = 0;
            m_lNuovoDettaglio = true;
            return;
        }
        m_campi["chkApri"]->hide();
        m_cmdSfoglia->hide();
        aDati[24]->ImpostaValore(false);
        // The full name is the stored name followed by the extension.
        m_etcLabel[68]->setText(QStringLiteral("Nome file completo: ") + Cella(3, nRiga, dNomeFile)
                                + Cella(3, nRiga, dEstensione));
        m_etcLabel[55]->show();
        m_etcLabel[54]->hide();
        aDati[22]->ImpostaValore(Cella(3, nRiga, dNomeFile));
        aDati[23]->ImpostaValore(Cella(3, nRiga, dNote));
        // The id and extension are kept for ModificaDocumento and SchedaValidate.
        m_nIDAllegato = Cella(3, nRiga, dId).toLong();
        m_cEstensioneFile = Cella(3, nRiga, dEstensione);
        m_nRigaDocumento = nRiga;
        m_lNuovoDettaglio = false;
    }
}

void frmAziendaDatiAnagrafici::SchedaInternaConferma(ArrayDati& /*aDati*/, uint8_t& nScheda, int& /*nOperazione*/,
                                                     bool& Annulla)
{
    if (nScheda == 1)
        ConfermaSede(Annulla);
    else if (nScheda == 2)
        ConfermaPersona(Annulla);
    else if (nScheda == 3)
        ConfermaDocumento(Annulla);
}

// The type field's own check and its decode rule (an unknown type is reported there).
bool frmAziendaDatiAnagrafici::TipoValido(int nDato)
{
    bool lCancel = false;
    // Runs the bar's validation for the type item, and stores the result on that item.
    m_kxExplorerBar1->DatiValidate(lCancel, nDato);
    Dato(nDato).ImpostaValidato(!lCancel);
    return !lCancel;
}

// The grid row the internal card writes: a new one at the end for a new detail.
void frmAziendaDatiAnagrafici::RigaDettaglio(int n, int& nRiga)
{
    // For an existing row nRiga is left unchanged. For a new detail a row is appended and the flag
    // is cleared, so the same row is reused afterwards.
    if (!m_lNuovoDettaglio)
        return;
    nRiga = m_righe[n].AggiungiRiga() - 1;
    m_lNuovoDettaglio = false;
}

void frmAziendaDatiAnagrafici::ConfermaSede(bool& Annulla)
{
    // The type is checked before emptiness, and a type alone does not make a seat.
    if (!TipoValido(4)) {
        Annulla = true;
        return;
    }
    RigaSede s;
    s.cTipo = Dato(4).ValoreTesto();
    s.cIndirizzo = Testo("txtIndirizzo");
    s.cCap = Testo("txtCap");
    s.cComune = Testo("txtComune");
    s.cProvincia = Testo("txtProvincia");
    s.cTelefono = Testo("txtTelefono");
    s.cFax = Testo("txtFax");
    if (SedeVuota(s)) {
        MostraMessaggio(QStringLiteral("Indicare almeno l'indirizzo della sede."), msErrore, QStringLiteral("Avvertenza"));
        m_campi["txtIndirizzo"]->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    RigaDettaglio(1, m_nRigaSede);
    QList<bool> aRecapito;
    // The whole postal column is collected, so ApplicaRecapito can see every row together with the
    // edited row and the checkbox state.
    for (int r = 0; r < m_righe[1].NumeroRighe(); ++r)
        aRecapito.append(Cella(1, r, sRecapito) == SI);
    ApplicaRecapito(aRecapito, m_nRigaSede, Dato(11).Valorizzato());
    // value() gives false for an index out of range.
    s.lRecapito = aRecapito.value(m_nRigaSede);
    // The city cell is built from postcode, town and province by RigaCittaScheda.
    ScriviSede(m_nRigaSede, s, RigaCittaScheda(s.cCap, s.cComune, s.cProvincia));
    for (int r = 0; r < m_righe[1].NumeroRighe(); ++r)
        ImpostaCella(1, r, sRecapito, aRecapito[r] ? SI : NO, true);
    SelezionaRiga(1, m_nRigaSede);
}

void frmAziendaDatiAnagrafici::ConfermaPersona(bool& Annulla)
{
    if (!TipoValido(12)) {
        Annulla = true;
        return;
    }
    // The birth date and the fiscal code must each pass their own checks before any row is
    // written.
    if (!Dato(15).Valida()) {
        Annulla = true;
        m_campi["txtDataNascita"]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Dato(20).Valida()) {
        Annulla = true;
        m_campi["txtCodFiscale"]->setFocus(Qt::OtherFocusReason);
        return;
    }
    RigaPersona p;
    p.cTipo = Dato(12).ValoreTesto();
    p.cCognome = Testo("txtCognome");
    p.cNome = Testo("txtNome");
    p.cDataNascita = Testo("txtDataNascita");
    p.cSesso = Testo("txtSesso");
    p.cComuneNascita = Testo("txtComuneNascita");
    p.cProvinciaNascita = Testo("txtProvinciaNascita");
    p.cTelefono = Testo("txtRecapiti");
    p.cCodiceFiscale = Dato(20).ValoreTesto();
    p.cEmail = Testo("txtEmail");
    if (PersonaVuota(p)) {
        MostraMessaggio(QStringLiteral("Indicare almeno il cognome del responsabile."), msErrore, QStringLiteral("Avvertenza"));
        m_campi["txtCognome"]->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    RigaDettaglio(2, m_nRigaPersona);
    ScriviPersona(m_nRigaPersona, p);
    SelezionaRiga(2, m_nRigaPersona);
}

void frmAziendaDatiAnagrafici::ConfermaDocumento(bool& Annulla)
{
    const QString cTitolo = windowTitle();
    // Empty text here means no file was picked, since cmdSfoglia clears it before choosing.
    if (m_etcLabel[68]->text().isEmpty()) {
        MostraMessaggio(MSG_NESSUN_FILE, msErrore, cTitolo);
        m_cmdSfoglia->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    const QString cNome = Dato(22).ValoreTesto();
    if (cNome.isEmpty()) {
        MostraMessaggio(QStringLiteral("Il campo ") + Dato(22).Caption() + QStringLiteral(" è obbligatorio!"), msErrore,
                        cTitolo);
        m_campi["txtNomeFile"]->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    // The name is validated through the bar before anything is stored.
    m_kxExplorerBar1->DatiValidate(Annulla, 22);
    Dato(22).ImpostaValidato(!Annulla);
    if (Annulla) {
        m_campi["txtNomeFile"]->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString cNote = Testo("txtNote");
    const bool lApri = Dato(24).Valorizzato();
    const QString cCartella = Percorso(pAllegati);
    long nId = m_nIDAllegato;
    try {
        // A new document is copied from m_cFileOrigine and gets a new id. An existing one is
        // renamed from the name stored in its row.
        if (m_lNuovoDettaglio)
            nId = AggiungiDocumento(cCartella, m_cFileOrigine, cNome, m_cEstensioneFile, cNote, OrologioCorrente().Adesso());
        else
            ModificaDocumento(cCartella, nId, Cella(3, m_nRigaDocumento, dNomeFile), cNome, m_cEstensioneFile, cNote);
    } catch (const std::exception& e) {
        // Nothing was stored: the card stays open with what the user typed.
        MostraMessaggio(QStringLiteral("Errore nel salvataggio dei dati (") + TestoEccezione(e) + u')', msErrore, cTitolo);
        Annulla = true;
        return;
    }
    // Saved before RigaDettaglio clears the flag.
    const bool lNuovo = m_lNuovoDettaglio;
    RigaDettaglio(3, m_nRigaDocumento);
    ScriviDocumento(m_nRigaDocumento, cNome, cNote, nId, m_cEstensioneFile);
    SelezionaRiga(3, m_nRigaDocumento);
    // Asked only for a new document, with No as the default button. A failed delete is only a
    // warning, because the document is already stored.
    if (lNuovo
        && MostraMessaggio(QStringLiteral("Vuoi eliminare il file originale?"), msSINO | msDomanda | msSecondoPulsante,
                           cTitolo)
               == mrSI
        && !EliminaFileOriginale(m_cFileOrigine))
        MostraMessaggio(QStringLiteral("Impossibile eliminare il file originale ") + m_cFileOrigine, msAttenzione, cTitolo);
    // Opens the stored copy in the company's folder, not the original.
    if (lApri)
        ApriDocumentoAvvisando(cCartella + cNome + m_cEstensioneFile);
    AggiornaApriDocumento();
}

void frmAziendaDatiAnagrafici::SchedaInternaElimina(ArrayDati& /*aDati*/, uint8_t& nScheda, bool& /*Annulla*/)
{
    if (nScheda >= 1 && nScheda <= 3)
        EliminaRiga(nScheda);
}

void frmAziendaDatiAnagrafici::EliminaRiga(int n)
{
    ModelloGriglia& righe = m_righe[n];
    const int nRiga = RigaCorrente(n);
    if (nRiga >= 0) {
        QString cDomanda;
        if (n == 1)
            cDomanda = QStringLiteral("Confermi l'eliminazione della sede");
        else if (n == 2)
            cDomanda = QStringLiteral("Confermi l'eliminazione del contatto");
        else
            cDomanda = QStringLiteral("Confermi l'eliminazione del documento ");
        // The question shows column 0, and for seats and persons also column 1.
        cDomanda += QStringLiteral("\r\n") + Cella(n, nRiga, 0).trimmed();
        if (n != 3)
            cDomanda += QStringLiteral(" - ") + Cella(n, nRiga, 1);
        cDomanda += u'?';
        if (MostraMessaggio(cDomanda, msSINO | msDomanda | msSecondoPulsante, windowTitle()) == mrSI) {
            bool lTolta = true;
            // A document is removed from storage first. If that throws, its row stays in the grid.
            if (n == 3) {
                try {
                    EliminaDocumento(Percorso(pAllegati), Cella(3, nRiga, dId).toLong(), Cella(3, nRiga, dNomeFile),
                                     Cella(3, nRiga, dEstensione));
                } catch (const std::exception& e) {
                    MostraMessaggio(QStringLiteral("Errore nel salvataggio dei dati (") + TestoEccezione(e) + u')', msErrore,
                                    windowTitle());
                    lTolta = false;
                }
            }
            if (lTolta) {
                righe.RimuoviRiga(nRiga + 1);
                if (righe.NumeroRighe() > 0)
                    SelezionaRiga(n, qMax(0, nRiga - 1));
            }
        }
    }
    // The seat flags are repaired even when nothing was removed. Only row 0's cell is written
    // back, and only when the repaired list marks it.
    if (n == 1) {
        QList<bool> aRecapito;
        for (int r = 0; r < righe.NumeroRighe(); ++r)
            aRecapito.append(Cella(1, r, sRecapito) == SI);
        RiparaRecapito(aRecapito);
        if (!aRecapito.isEmpty() && aRecapito[0])
            ImpostaCella(1, 0, sRecapito, SI, true);
    }
    if (n == 3)
        AggiornaApriDocumento();
}

// ---- Documents ---------------------------------------------------------------------------------

void frmAziendaDatiAnagrafici::cmdSfoglia_Click()
{
    // Uses the substitute picker when one is set.
    const QString cScelto = Scelta().Scegli(this);
    // Cleared before the choice, so cancelling leaves no file chosen, while the previous origin
    // and extension stay in place.
    m_etcLabel[68]->clear();
    Dato(22).ImpostaValore(QString());
    if (cScelto.isEmpty())
        return;
    const QString cEstensione = EstensioneFile(cScelto);
    // The extension is checked as EstensioneFile returns it, while the message states one
    // character less than LUNGHEZZA_ESTENSIONE.
    if (cEstensione.size() > LUNGHEZZA_ESTENSIONE) {
        MostraMessaggio(QStringLiteral("L'estensione del file non può superare %1 caratteri (%2).")
                            .arg(LUNGHEZZA_ESTENSIONE - 1)
                            .arg(cEstensione),
                        msErrore, windowTitle());
        return;
    }
    // The origin and extension are kept only once the checks have passed.
    m_cFileOrigine = cScelto;
    m_cEstensioneFile = cEstensione;
    // The file name without its extension is proposed as the stored name.
    Dato(22).ImpostaValore(NomeSenzaEstensione(cScelto));
    m_etcLabel[68]->setText(QStringLiteral("File importato: ") + m_cFileOrigine);
}

void frmAziendaDatiAnagrafici::etcLabel_Click(int nIndice)
{
    // Only links 0 and 55 open a document.
    if (nIndice != 0 && nIndice != 55)
        return;
    const int nRiga = RigaCorrente(3);
    if (nRiga < 0)
        return;
    // Link 0 pairs with waiting label 50, and link 55 with label 54.
    QLabel* attesa = m_etcLabel[nIndice == 0 ? 50 : 54];
    attesa->show();
    // Lets the waiting label paint before a possibly slow open.
    LasciaPassareEventi();
    ApriDocumentoAvvisando(Percorso(pAllegati) + Cella(3, nRiga, dNomeFile) + Cella(3, nRiga, dEstensione));
    attesa->hide();
}

bool frmAziendaDatiAnagrafici::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == m_campi.value(QStringLiteral("txtNomeFile"))) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // A single forbidden character in the key's text drops the whole key press.
        for (QChar c : k->text())
            if (CarattereVietato(c))
                return true;
    } else if (e->type() == QEvent::MouseButtonRelease && (o == m_etcLabel[0] || o == m_etcLabel[55])) {
        etcLabel_Click(o == m_etcLabel[0] ? 0 : 55);
        return true;
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
        for (int n = 1; n <= 3; ++n) {
            if (o != m_grdInput[n])
                continue;
            QWidget* interna = findChild<QWidget*>(QStringLiteral("corScheda_%1").arg(n));
            if (interna && !interna->isVisible())
                m_kxExplorerBar1->ModificaSchedaInterna();
            return true;
        }
    }
    // Everything else goes on to the base class.
    return QWidget::eventFilter(o, e);
}

} // namespace qv
