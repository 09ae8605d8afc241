/*
 * A card editor for generic schedules: a code, row and column counts, a title and a grid of cells
 * built from a declarative DisposizioneScheda, with a style (bold, italic, alignment, size) per
 * field kept in m_aStili. m_aCampi holds the fields by data slot: 0 is the title, 1 to PG_CELLE
 * are the cells, and CAMPO_SIGLA, CAMPO_COLONNE and CAMPO_RIGHE are the head fields.
 * ProspettoScheda gathers them into a ProspettoGenerico for saving and preview. The event filter
 * tracks the focused field in m_nCampoCorrente, which drives the style toolbar, and F4 in a cell
 * opens macro insertion. A loaded code is locked until its label is double-clicked, and editing
 * rows or columns relays out the cells.
 */
#include "notes/frmProspettiGenerici.h"

#include "core/kxMessaggio.h"
#include "core/kxSistema.h"
#include "core/mDittaInLinea.h"
#include "framework/CostruttoreScheda.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "notes/EditorMacro.h"
#include "notes/SceltaMacro.h"
#include "notes/SostituzioneMacro.h"
#include "platform/ApriDocumento.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace qv {

namespace {

// Places a control at twips inside its frame.
template <typename W>
W* In(W* w, int x, int y, int nLarghezza, int nAltezza)
{
    // The rectangle is given in the designed units and converted to pixels by RettangoloPixel.
    w->setGeometry(RettangoloPixel(QRect(x, y, nLarghezza, nAltezza)));
    return w;
}

// Designed place of the cells: lefts of the five columns, the top of row 1 and the step.
constexpr int SINISTRE[PG_MAX_COLONNE] = {30, 2580, 5130, 7680, 10200};
// Example: a cell in row 3 has its top at 2070 + 510 × 2 = 3090; the 510 step over a 480 height
// leaves a 30 gap between rows.
constexpr int CIMA_CELLE = 2070;
constexpr int PASSO_RIGHE = 510;
// Columns start 2550 apart up to the fourth, the same as the width, so neighbouring cells touch.
constexpr int LARGHEZZA_CELLA = 2550;
constexpr int ALTEZZA_CELLA = 480;

int CimaCella(int nIndice) { return CIMA_CELLE + PASSO_RIGHE * (RigaDaIndice(nIndice) - 1); }

// The field of the title (0) or of a cell: "Text" with its row and column.
QString NomeCella(int nIndice)
{
    // Example: the cell in row 2, column 3 is "Text23"; the title is always "Text00".
    return nIndice == 0 ? QStringLiteral("Text00")
                        : QStringLiteral("Text%1%2").arg(RigaDaIndice(nIndice)).arg(ColonnaDaIndice(nIndice));
}

// The card: code, sizes, the style toolbar, the title and the cells.
DisposizioneScheda DisposizioneProspetto()
{
    // cCornice names the frame a control is placed in (the toolbar controls go in corInput_10),
    // and cCampo names the stored field it shows.
    const auto voce = [](const char* cNome, TipoControllo t, QRect r, const QString& cCaption = QString(),
                         const char* cCornice = "", int nStile = 0, const char* cCampo = "") {
        ControlloScheda c;
        c.cNome = QLatin1String(cNome);
        c.nTipo = t;
        c.rettangolo = r;
        c.cCaption = cCaption;
        c.cCampo = QLatin1String(cCampo);
        c.cCornice = QLatin1String(cCornice);
        c.nStile = nStile;
        return c;
    };
    using T = TipoControllo;
    // The head fields carry their stored field names (Sigla, Colonna, Riga), which the constructor
    // later uses to find them.
    DisposizioneScheda d{
        voce("etcLabel_0", T::Etichetta, {30, 90, 1665, 345}, QStringLiteral("Sigla Prospetto")),
        voce("txtSigla", T::Casella, {1830, 60, 4185, 435}, QString(), "", 0, "Sigla"),
        voce("etcLabel_1", T::Etichetta, {7590, 0, 1815, 615}, QStringLiteral("Numero Colonne (1 - 5)"), "", scACapo),
        voce("txtNumeroColonne", T::Casella, {9480, 60, 705, 435}, QString(), "", 0, "Colonna"),
        voce("etcLabel_2", T::Etichetta, {10410, 0, 1545, 615}, QStringLiteral("Numero Righe (1 - 9)"), "", scACapo),
        voce("txtNumeroRighe", T::Casella, {12030, 60, 705, 420}, QString(), "", 0, "Riga"),
        voce("corInput_10", T::Cornice, {810, 690, 4065, 615}),
        voce("chkBold", T::Spunta, {90, 90, 460, 400}, QStringLiteral("G"), "corInput_10"),
        voce("chkItalic", T::Spunta, {570, 90, 460, 400}, QStringLiteral("C"), "corInput_10"),
        // On screen: left, centre, right.
        voce("optAllinea_0", T::PulsanteStrumento, {1320, 90, 400, 400}, QStringLiteral("◧"), "corInput_10"),
        voce("optAllinea_2", T::PulsanteStrumento, {1800, 90, 400, 400}, QStringLiteral("▣"), "corInput_10"),
        voce("optAllinea_1", T::PulsanteStrumento, {2280, 90, 400, 400}, QStringLiteral("◨"), "corInput_10"),
        voce("cmdBig", T::PulsanteStrumento, {3030, 90, 400, 400}, QStringLiteral("A+"), "corInput_10"),
        voce("cmdSmall", T::PulsanteStrumento, {3510, 90, 400, 400}, QStringLiteral("A-"), "corInput_10"),
        voce("etcLabel_3", T::Etichetta, {420, 1530, 1845, 345}, QStringLiteral("Titolo Prospetto")),
    };
    // The title and cells get their names from NomeCella, the same function the constructor uses
    // to look them up.
    ControlloScheda titolo = voce("", T::Casella, {2460, 1470, 7665, 480});
    titolo.cNome = NomeCella(0);
    d << titolo;
    for (int i = 1; i <= PG_CELLE; ++i) {
        // Each cell starts at its full designed place and size; DisponiCelle later moves or hides
        // it to fit the chosen rows and columns.
        ControlloScheda cella = voce("", T::Casella, {SINISTRE[ColonnaDaIndice(i) - 1], CimaCella(i), LARGHEZZA_CELLA, ALTEZZA_CELLA});
        cella.cNome = NomeCella(i);
        d << cella;
    }
    return d;
}

} // namespace

frmProspettiGenerici::frmProspettiGenerici(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmProspettiGenerici"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Prospetti generici"));
    resize(PixelDa(16500), PixelDa(9000));

    m_kxExplorerBar1 = new kxExplorerBar(this, this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    auto* c = new QFrame(this);
    c->setObjectName(QStringLiteral("corInput_0"));
    ImpostaDidascalia(c, QStringLiteral("Prospetti Generici"));

    const SchedaCostruita scheda = CostruisciScheda(c, DisposizioneProspetto());
    m_etcSigla = scheda.Controllo<QLabel>(QStringLiteral("etcLabel_0"));
    // The code's label is watched for a double click, which unlocks the code.
    m_etcSigla->installEventFilter(this);
    // The head fields by the stored field they show.
    m_aCampi[CAMPO_SIGLA] = qobject_cast<QLineEdit*>(scheda.ControlloCampo(QStringLiteral("Sigla")));
    m_aCampi[CAMPO_COLONNE] = qobject_cast<QLineEdit*>(scheda.ControlloCampo(QStringLiteral("Colonna")));
    m_aCampi[CAMPO_RIGHE] = qobject_cast<QLineEdit*>(scheda.ControlloCampo(QStringLiteral("Riga")));
    // The title and the cells fill indices 0 to PG_CELLE, found by their "Text" names.
    for (int i = 0; i <= PG_CELLE; ++i)
        m_aCampi[i] = scheda.Controllo<QLineEdit>(NomeCella(i));
    for (QLineEdit* t : m_aCampi)
        t->installEventFilter(this);

    // The style toolbar: its controls never take the focus, which stays on the field styled.
    m_corStili = scheda.Controllo<QFrame>(QStringLiteral("corInput_10"));
    m_chkBold = scheda.Controllo<QCheckBox>(QStringLiteral("chkBold"));
    m_chkItalic = scheda.Controllo<QCheckBox>(QStringLiteral("chkItalic"));
    for (int i = 0; i < 3; ++i)
        m_optAllinea[i] = scheda.Controllo<QToolButton>(QStringLiteral("optAllinea_%1").arg(i));
    m_cmdBig = scheda.Controllo<QToolButton>(QStringLiteral("cmdBig"));
    m_cmdSmall = scheda.Controllo<QToolButton>(QStringLiteral("cmdSmall"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_chkBold, m_chkItalic, m_optAllinea[0], m_optAllinea[1],
                                                       m_optAllinea[2], m_cmdBig, m_cmdSmall})
        w->setFocusPolicy(Qt::NoFocus);
    // An index is the stored alignment value: 0 left, 1 right, 2 centre, so the middle button on
    // screen is index 2.
    m_optAllinea[0]->setToolTip(QStringLiteral("Allinea a sinistra"));
    m_optAllinea[2]->setToolTip(QStringLiteral("Centra"));
    m_optAllinea[1]->setToolTip(QStringLiteral("Allinea a destra"));
    for (QToolButton* b : m_optAllinea)
        b->setCheckable(true);

    // Code, columns, rows, title, then the cells row by row.
    QList<QWidget*> ordine{m_aCampi[CAMPO_SIGLA], m_aCampi[CAMPO_COLONNE], m_aCampi[CAMPO_RIGHE], m_aCampi[0]};
    for (int i = 1; i <= PG_CELLE; ++i)
        ordine << m_aCampi[i];
    // Each field tabs to the next in the list, giving code, columns, rows, title, then the cells.
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    // clicked fires only on user action, so the setChecked calls in AggiornaBarraStili never reach
    // CambiaStile through here.
    connect(m_chkBold, &QCheckBox::clicked, this,
            [this](bool l) { CambiaStile([l](StileCampo& s) { s.nGrassetto = l ? 1 : 0; }); });
    connect(m_chkItalic, &QCheckBox::clicked, this,
            [this](bool l) { CambiaStile([l](StileCampo& s) { s.nCorsivo = l ? 1 : 0; }); });
    for (int i = 0; i < 3; ++i)
        connect(m_optAllinea[i], &QToolButton::clicked, this, [this, i] {
            for (int j = 0; j < 3; ++j)
                m_optAllinea[j]->setChecked(j == i);
            CambiaStile([i](StileCampo& s) { s.nAllineamento = i; });
        });
    connect(m_cmdBig, &QToolButton::clicked, this,
            [this] { CambiaStile([](StileCampo& s) { s.nDimensione = DimensioneMaggiore(s.nDimensione); }); });
    connect(m_cmdSmall, &QToolButton::clicked, this,
            [this] { CambiaStile([](StileCampo& s) { s.nDimensione = DimensioneMinore(s.nDimensione); }); });
    // The code is normalized and validated when editing of the field finishes.
    connect(m_aCampi[CAMPO_SIGLA], &QLineEdit::editingFinished, this, &frmProspettiGenerici::ValidaSigla);
    // A change to either count relays out the cells at once.
    for (int i : {CAMPO_RIGHE, CAMPO_COLONNE})
        connect(m_aCampi[i], &QLineEdit::editingFinished, this, &frmProspettiGenerici::DisponiCelle);

    c->hide();
    ImpostaParametro(QStringLiteral("HtmlNI"), QString());
}

void frmProspettiGenerici::InizializzaForm(QString& cDatabase, uint8_t& nInput)
{
    cDatabase = DatabaseScelta(TipoScelta::ProspettiGenerici);
    // Tells the framework how many data slots the card has.
    nInput = CAMPI;
    ImpostaParametro(QStringLiteral("FlagTestoBase"), QStringLiteral("FlagTestoBase"));
    if (Progettazione())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + objectName());
}

void frmProspettiGenerici::InizializzaInput(ArrayDati& aDati)
{
    // The title and each cell take up to 60 characters of text under the generic caption "Dato".
    for (int i = 0; i <= PG_CELLE; ++i) {
        CollegaControllo(*aDati[i], m_aCampi[i]);
        aDati[i]->ImpostaCaption(QStringLiteral("Dato"));
        aDati[i]->ImpostaTipo(tdTesto);
        aDati[i]->ImpostaLunghezzaMassima(60);
    }
    // The code names the fragment file: blanks become "_" and the rules check the rest, so the
    // field is a plain code (trimmed, upper case) rather than letters and digits only.
    DatoScheda& sigla = *aDati[CAMPO_SIGLA];
    CollegaControllo(sigla, m_aCampi[CAMPO_SIGLA]);
    sigla.ImpostaCaption(QStringLiteral("Sigla Prospetto"));
    sigla.ImpostaTipo(tdTesto);
    sigla.ImpostaCampoCodice(true);
    sigla.ImpostaLunghezzaMassima(16);
    sigla.ImpostaObbligatorio(true);
    // Each count is a one-digit whole number, 1 or more; rows have no set maximum, so one digit
    // allows 1 to 9, while columns are also capped at PG_MAX_COLONNE.
    const auto conta = [this, &aDati](int nIndice, const QString& cCaption, std::optional<int> nMassimo) {
        DatoScheda& d = *aDati[nIndice];
        CollegaControllo(d, m_aCampi[nIndice]);
        d.ImpostaCaption(cCaption);
        d.ImpostaTipo(tdNumero);
        d.ImpostaLunghezzaMassima(1);
        d.ImpostaDecimali(0);
        d.ImpostaValoreMinimo(1);
        if (nMassimo)
            d.ImpostaValoreMassimo(*nMassimo);
        d.ImpostaObbligatorio(true);
    };
    conta(CAMPO_RIGHE, QStringLiteral("Numero  Righe"), std::nullopt);
    conta(CAMPO_COLONNE, QStringLiteral("Numero Colonne"), PG_MAX_COLONNE);
}

int frmProspettiGenerici::NumeroCampo(int nIndice) const
{
    // Empty or non-numeric text gives 0.
    return m_aCampi[nIndice]->text().trimmed().toInt();
}

ProspettoGenerico frmProspettiGenerici::ProspettoScheda() const
{
    ProspettoGenerico p;
    // The code is saved trimmed and in upper case; the other fields are copied exactly as typed.
    p.cSigla = m_aCampi[CAMPO_SIGLA]->text().trimmed().toUpper();
    p.nRighe = NumeroCampo(CAMPO_RIGHE);
    p.nColonne = NumeroCampo(CAMPO_COLONNE);
    for (int i = 0; i < PG_CAMPI; ++i)
        p.aDati[i] = m_aCampi[i]->text();
    p.aStili = m_aStili;
    return p;
}

void frmProspettiGenerici::AzzeraCelle()
{
    // Each field is cleared, including the head ones, and each style goes back to its default.
    for (QLineEdit* t : m_aCampi)
        t->clear();
    m_aStili.fill(StileCampo());
}

void frmProspettiGenerici::DisponiCelle()
{
    // Qualified to call the free function, not this member; for counts it rejects (0 from an empty
    // field, for example), no layout is returned and the cells stay where they are.
    const auto d = qv::DisponiCelle(NumeroCampo(CAMPO_RIGHE), NumeroCampo(CAMPO_COLONNE));
    if (!d)
        return;
    for (int i = 1; i <= PG_CELLE; ++i) {
        const PosizioneCella& p = (*d)[i];
        // Only cells flagged to move get a new place; visibility is set for every cell.
        if (p.lSposta)
            In(m_aCampi[i], p.nSinistra, CimaCella(i), p.nLarghezza, ALTEZZA_CELLA);
        m_aCampi[i]->setVisible(p.lVisibile);
    }
}

void frmProspettiGenerici::ApplicaStileCella()
{
    // An index of PG_CAMPI or more is a head field, which has no style.
    if (m_nCampoCorrente >= PG_CAMPI)
        return;
    const StileCampo& s = m_aStili[m_nCampoCorrente];
    QLineEdit* t = m_aCampi[m_nCampoCorrente];
    t->setAlignment((s.nAllineamento == 0 ? Qt::AlignLeft : s.nAllineamento == 1 ? Qt::AlignRight : Qt::AlignHCenter)
                    | Qt::AlignVCenter);
    QFont f = t->font();
    // A size of 0 is drawn at 12 points, while the tooltip shows the stored value, so it reads
    // "Punti: 0".
    f.setPointSize(s.nDimensione > 0 ? s.nDimensione : 12);
    f.setBold(s.nGrassetto == 1);
    f.setItalic(s.nCorsivo == 1);
    t->setFont(f);
    const QString cPunti = QStringLiteral("Punti: ") + QString::number(s.nDimensione);
    m_cmdBig->setToolTip(cPunti);
    m_cmdSmall->setToolTip(cPunti);
}

void frmProspettiGenerici::AggiornaBarraStili()
{
    const bool lCella = m_nCampoCorrente < PG_CAMPI;
    // While set, CambiaStile ignores changes, so matching the toolbar to the field can't write
    // back into its style.
    m_lAggiornaBarra = true;
    for (QWidget* w : std::initializer_list<QWidget*>{m_chkBold, m_chkItalic, m_optAllinea[0], m_optAllinea[1],
                                                      m_optAllinea[2], m_cmdBig, m_cmdSmall})
        w->setEnabled(lCella);
    // On a head field (lCella false), everything is unchecked and disabled.
    m_chkBold->setChecked(lCella && m_aStili[m_nCampoCorrente].nGrassetto == 1);
    m_chkItalic->setChecked(lCella && m_aStili[m_nCampoCorrente].nCorsivo == 1);
    for (int i = 0; i < 3; ++i)
        m_optAllinea[i]->setChecked(lCella && m_aStili[m_nCampoCorrente].nAllineamento == i);
    m_lAggiornaBarra = false;
    // Also applies the style to the field, so the field and the toolbar agree after a focus
    // change.
    ApplicaStileCella();
}

void frmProspettiGenerici::CambiaStile(const std::function<void(StileCampo&)>& cambia)
{
    // Changes are dropped during the toolbar update and on head fields.
    if (m_lAggiornaBarra || m_nCampoCorrente >= PG_CAMPI)
        return;
    cambia(m_aStili[m_nCampoCorrente]);
    ApplicaStileCella();
}

void frmProspettiGenerici::SbloccaSigla()
{
    m_aCampi[CAMPO_SIGLA]->setEnabled(true);
}

void frmProspettiGenerici::ValidaSigla()
{
    QLineEdit* t = m_aCampi[CAMPO_SIGLA];
    // An empty code is left to the check at OK, so leaving a blank card stays one click.
    if (!t->isEnabled() || !t->isVisible() || t->text().trimmed().isEmpty())
        return;
    // The typed code is normalized first, then the framework's check for the code slot runs and
    // its result is stored on that slot.
    t->setText(SiglaDigitata(t->text()));
    bool Cancel = false;
    m_kxExplorerBar1->DatiValidate(Cancel, CAMPO_SIGLA);
    m_kxExplorerBar1->aDati(CAMPO_SIGLA).ImpostaValidato(!Cancel);
}

void frmProspettiGenerici::SchedaAzzera(ArrayDati& /*aDati*/, QString& /*cIntestazione*/)
{
    // A blank card: fields and styles cleared and the code editable. The empty original code is
    // what ControllaSigla and SalvaProspetto receive for it.
    AzzeraCelle();
    m_aCampi[CAMPO_SIGLA]->setEnabled(true);
    m_cSiglaOriginale.clear();
}

void frmProspettiGenerici::SchedaCarica(ArrayDati& aDati, long& IDRecord, QString& /*cIntestazione*/, uint8_t& /*nScheda*/)
{
    AzzeraCelle();
    std::optional<ProspettoGenerico> p;
    try {
        // On an error the message is shown, and the card stays empty.
        p = CaricaProspetto(IDRecord);
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
    if (p) {
        aDati[CAMPO_SIGLA]->ImpostaValore(p->cSigla);
        // Kept as the code the record was loaded with, and passed as such to ControllaSigla and
        // SalvaProspetto.
        m_cSiglaOriginale = p->cSigla;
        aDati[CAMPO_RIGHE]->ImpostaValore(p->nRighe);
        aDati[CAMPO_COLONNE]->ImpostaValore(p->nColonne);
        m_aStili = p->aStili;
        for (int i = 0; i < PG_CAMPI; ++i) {
            aDati[i]->ImpostaValore(p->aDati[i]);
            // Each field is pointed at in turn so ApplicaStileCella styles it; m_nCampoCorrente is
            // left on the last field until a field takes the focus.
            m_nCampoCorrente = i;
            ApplicaStileCella();
        }
    }
    // Lays out the cells from the loaded counts; the code is locked even when loading failed.
    DisponiCelle();
    m_aCampi[CAMPO_SIGLA]->setEnabled(false);
}

void frmProspettiGenerici::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    QLineEdit* t = m_aCampi[CAMPO_SIGLA];
    // Runs for the whole-card check (NESSUNA_SCHEDA) or the code field, and only while the code is
    // editable, so a locked code isn't checked again.
    if ((nControllo != NESSUNA_SCHEDA && nControllo != CAMPO_SIGLA) || !t->isEnabled())
        return;
    t->setText(SiglaDigitata(t->text()).trimmed().toUpper());
    EsitoSigla e = EsitoSigla::Accettata;
    try {
        // An error while checking cancels the confirm, just as a rejected code does.
        e = ControllaSigla(t->text(), m_cSiglaOriginale);
    } catch (const std::exception& x) {
        MostraMessaggio(QString::fromUtf8(x.what()), msErrore, windowTitle());
        Annulla = true;
        return;
    }
    if (e == EsitoSigla::Accettata)
        return;
    MostraMessaggio(MessaggioSigla(e), msAttenzione, windowTitle());
    Annulla = true;
    // The focus goes back to the code so it can be corrected at once.
    t->setFocus(Qt::OtherFocusReason);
}

void frmProspettiGenerici::SchedaConferma(ArrayDati& aDati, long& IDRecord, bool& Annulla, QString& cErrore)
{
    ProspettoGenerico p = ProspettoScheda();
    EsitoProspetto esito;
    try {
        esito = SalvaProspetto(p, m_cSiglaOriginale);
    } catch (const std::exception& e) {
        // Nothing was stored: the framework says so and the card stays as typed.
        Annulla = true;
        cErrore = QString::fromUtf8(e.what());
        return;
    }
    // The data slots get back exactly what was saved.
    for (int i = 0; i < PG_CAMPI; ++i)
        aDati[i]->ImpostaValore(p.aDati[i]);
    IDRecord = esito.nId;
    m_cSiglaOriginale = p.cSigla;
    // The schedule itself is saved, so only a warning is shown and Annulla stays false.
    if (!esito.cErroreFrammento.isEmpty())
        MostraMessaggio(QStringLiteral("Il prospetto è stato salvato, ma il testo da inserire nella nota integrativa "
                                       "non è stato aggiornato.")
                            + QStringLiteral("\r\n") + esito.cErroreFrammento,
                        msAttenzione, windowTitle());
}

void frmProspettiGenerici::SchedaElimina(ArrayDati& /*aDati*/, long& IDRecord, bool& Annulla)
{
    // Cancelled unless deletion succeeds: each early return below stops the framework's delete.
    Annulla = true;
    std::optional<ProspettoGenerico> p;
    try {
        p = CaricaProspetto(IDRecord);
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
        return;
    }
    if (!p)
        return;
    const QString cDomanda = QStringLiteral("Confermi l'eliminazione del Prospetto\r\n")
                             + (p->cSigla + QStringLiteral(" - ") + p->aDati[0]).trimmed() + u'?';
    // Any answer other than yes keeps the schedule.
    if (MostraMessaggio(cDomanda, msSINO | msDomanda | msSecondoPulsante, windowTitle()) != mrSI)
        return;
    EsitoProspetto esito;
    try {
        esito = EliminaProspetto(IDRecord);
    } catch (const std::exception& e) {
        MostraMessaggio(QStringLiteral("Impossibile eliminare il prospetto.\r\n") + QString::fromUtf8(e.what()), msErrore,
                        windowTitle());
        return;
    }
    Annulla = false;
    if (!esito.cErroreFrammento.isEmpty())
        MostraMessaggio(esito.cErroreFrammento, msAttenzione, windowTitle());
}

void frmProspettiGenerici::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& /*nScheda*/)
{
    // Remembered for AnteprimaHtm: from the list, the stored record is previewed; from the card,
    // its current content.
    m_lElencoVisibile = nTipo == vsElenco;
    if (nTipo != vsScheda)
        return;
    // Until a field takes the focus there is no field to style.
    for (QWidget* w : std::initializer_list<QWidget*>{m_chkBold, m_chkItalic, m_optAllinea[0], m_optAllinea[1],
                                                      m_optAllinea[2], m_cmdBig, m_cmdSmall})
        w->setEnabled(false);
    for (QToolButton* b : m_optAllinea)
        b->setChecked(false);
}

void frmProspettiGenerici::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& AnnullaComando)
{
    if (nTipo == tcComando && cComando == QLatin1String("AnteprimaHtm"))
        AnteprimaHtm(AnnullaComando);
}

void frmProspettiGenerici::AnteprimaHtm(bool& AnnullaComando)
{
    QString cFile;
    try {
        if (m_lElencoVisibile) {
            // An ID below 1 means no record is selected.
            if (m_kxExplorerBar1->IDRecord() < 1) {
                MostraMessaggio(QStringLiteral("Prospetto non presente o non selezionato!"), msErrore, windowTitle());
                AnnullaComando = true;
                return;
            }
            QString cErrore;
            // An empty path means no copy; the reason comes back in cErrore.
            cFile = CopiaAnteprimaProspetto(m_kxExplorerBar1->IDRecord(), cErrore);
            if (cFile.isEmpty()) {
                MostraMessaggio(cErrore, msAttenzione, windowTitle());
                return;
            }
            ApriDocumentoAvvisando(cFile);
        } else {
            // The card's content is previewed as it stands, saved or not.
            MostraPaginaAnteprima(PaginaAnteprimaProspetto(ProspettoScheda()));
        }
    } catch (const std::exception& e) {
        MostraMessaggio(QString::fromUtf8(e.what()), msErrore, windowTitle());
    }
}

bool frmProspettiGenerici::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_etcSigla && e->type() == QEvent::MouseButtonDblClick) {
        SbloccaSigla();
        // Consumed, so the double click does nothing else on the label.
        return true;
    }
    // Finds which field the event belongs to; the loop stops at the first match.
    for (int i = 0; i < CAMPI; ++i) {
        if (o != m_aCampi[i])
            continue;
        if (e->type() == QEvent::FocusIn) {
            // Taking the focus makes the field current and brings the toolbar in line with its
            // style.
            m_nCampoCorrente = i;
            AggiornaBarraStili();
        } else if (e->type() == QEvent::KeyPress && i >= 1 && i <= PG_CELLE
                   && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
            InserisciMacro(this, m_aCampi[i]);
            return true;
        }
        break;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace qv
