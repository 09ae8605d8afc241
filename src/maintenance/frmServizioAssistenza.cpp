/*
 * Builds the window for messages to the support service, with three cards switched by
 * kxExplorerBar: the history grid, the request form and an introduction with links. A progress
 * panel sits over the foot of the request card, and an "&Annulla" button sits over the framework's
 * close button. The framework calls InizializzaForm, InizializzaInput, SchedaCarica,
 * SchedaVisualizza, SchedaValidate and SchedaConferma on the form. SchedaConferma gathers the
 * fields into a RichiestaAssistenza for SessioneAssistenza, whose signals feed the panel's labels
 * and bar. m_cProtocollo is shared across these steps: it is made on the request card, set by
 * Rispondi for answers and cleared on returning to the history.
 */
#include "core/kxNomiDatabase.h"
#include "maintenance/frmServizioAssistenza.h"

#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "companies/frmTipoElenco.h"
#include "framework/DatoSchedaQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxExplorerBar.h"
#include "framework/kxGriglia.h"
#include "maintenance/SessioneAssistenza.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* Etichetta(const QString& cNome, const QString& cTesto, QWidget* parent)
{
    // Every label made here wraps; the name follows the etcLabel_N pattern used for m_etcLabel's
    // entries.
    auto* l = new QLabel(cTesto, parent);
    l->setObjectName(cNome);
    l->setWordWrap(true);
    return l;
}

// The text of a check box, on as many lines as it needs; a click on it ticks the box.
class TestoCasella : public QLabel {
public:
    TestoCasella(QCheckBox* k, QWidget* parent) : QLabel(k->text(), parent), m_k(k)
    {
        setWordWrap(true);
        // As buddy, the box takes the focus when a mnemonic in the label's text is used.
        setBuddy(k);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // A disabled box ignores clicks on its text too; the label still gets the press for its
        // own handling.
        if (m_k->isEnabled())
            m_k->click();
        QLabel::mousePressEvent(e);
    }

private:
    QCheckBox* m_k;
};

// The box and its wrapped text side by side.
QWidget* CasellaACapo(QCheckBox* k, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* l = new TestoCasella(k, w);
    // The box moves into the new row widget, so the pointer the caller holds stays valid although
    // the box no longer sits directly in the card.
    k->setParent(w);
    // The text now lives only in the label, so a long text wraps instead of widening the box.
    k->setText(QString());
    h->addWidget(k, 0, Qt::AlignTop);
    h->addWidget(l, 1);
    return w;
}

} // namespace

// A top-level dialog with only a title and a close button, hinted as fixed size.
frmServizioAssistenza::frmServizioAssistenza(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmServizioAssistenza"));
    setWindowTitle(TITOLO_FORM_ASSISTENZA);
    setFixedSize(PixelDa(11700), PixelDa(8100));
    // Centred on the primary screen's free area; with no screen the window keeps its default
    // position.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    m_sessione = new SessioneAssistenza(this);
    // 18 empty slots so labels can be stored by index: 6, 11 and 14 to 17 are filled below, and
    // the others stay null.
    for (int i = 0; i < 18; ++i)
        m_etcLabel.append(nullptr);
    m_kxExplorerBar1 = new kxExplorerBar(this, this);

    // Card 0: the history.
    QFrame* c0 = NuovaScheda(scCronologia);
    auto* v0 = new QVBoxLayout(c0);
    m_grdCronologia = new kxGriglia(c0);
    m_grdCronologia->setObjectName(QStringLiteral("grdCronologia"));
    kxGriglia* g = m_grdCronologia;
    g->AggiungiColonna(QStringLiteral("Mittente"), QStringLiteral("Mittente"), 0, -1, 90);
    g->AggiungiColonna(QStringLiteral("Messaggio"), QStringLiteral("Messaggio"), 0, -1, 366);
    g->AggiungiColonna(QStringLiteral("Allegato"), QString(), 0, -1, 12);
    g->AggiungiColonna(QStringLiteral("Protocollo"), QStringLiteral("Protocollo"), 0, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Oggetto"), QStringLiteral("Oggetto"), 0, -1, -1, false);
    g->AggiungiColonna(QStringLiteral("Intestazione"), QString(), 0, -1, -1, false);
    // The pictures of the cells: 0 reply, 2 attachment, 3 closed thread, 4 sent.
    g->ImpostaListaImmagini({style()->standardIcon(QStyle::SP_ArrowLeft), QIcon(), style()->standardIcon(QStyle::SP_FileIcon),
                             style()->standardIcon(QStyle::SP_DialogApplyButton), style()->standardIcon(QStyle::SP_ArrowRight)});
    ImpostaTag(m_grdCronologia, QStringLiteral("*"));
    m_etcLabel[11] = Etichetta(QStringLiteral("etcLabel_11"),
                               QStringLiteral("Nessuna richiesta inviata al Servizio Assistenza!"), c0);
    m_etcLabel[11]->setAlignment(Qt::AlignCenter);
    // The grid and the "no requests" label share the space; SchedaVisualizza shows just one of
    // them, depending on whether the grid has rows.
    v0->addWidget(m_grdCronologia, 1);
    v0->addWidget(m_etcLabel[11], 1);
    auto* h0 = new QHBoxLayout;
    // Index 2 is a new request and 1 is the reply; index 0, "&Annulla", is created after the cards
    // because it overlays the close button.
    m_cmdButton[2] = new QPushButton(QStringLiteral("&Nuova richiesta"), c0);
    m_cmdButton[1] = new QPushButton(QStringLiteral("&Rispondi"), c0);
    h0->addStretch(1);
    h0->addWidget(m_cmdButton[2]);
    h0->addWidget(m_cmdButton[1]);
    v0->addLayout(h0);

    // Card 1: the request.
    QFrame* c1 = NuovaScheda(scRichiesta);
    auto* f1 = new QFormLayout(c1);
    m_txtMittente = new QLineEdit(c1);
    ImpostaTag(m_txtMittente, QStringLiteral("*"));
    m_txtUtente = new QLineEdit(c1);
    m_txtOggetto = new QLineEdit(c1);
    m_txtProblema = new QPlainTextEdit(c1);
    m_txtProblema->setPlaceholderText(QStringLiteral("Motivazione della richiesta d'assistenza, descrizione dettagliata "
                                                     "della problematica riscontrata."));
    m_chkInviaArchivi = new QCheckBox(QStringLiteral("Invia copia archivi azienda al Servizio Assistenza per la "
                                                     "verifica del problema"), c1);
    // Sending the archives is the default; SchedaCarica ticks the box again each time the card is
    // loaded.
    m_chkInviaArchivi->setChecked(true);
    m_txtCodice = new QLineEdit(c1);
    m_etcDescrizione = Etichetta(QStringLiteral("etcDescrizione"), QString(), c1);
    m_chkProva = new QCheckBox(QStringLiteral("Questo messaggio verrà regolarmente inoltrato con le stesse modalità "
                                              "del reale servizio di assistenza. Non verrà letto dal personale di "
                                              "assistenza ma si riceverà una risposta automatica dal server di "
                                              "sistema."), c1);
    // Shown, like the test box itself, only while the box is ticked (see SchedaVisualizza).
    m_etcLabel[6] = Etichetta(QStringLiteral("etcLabel_6"), QStringLiteral("Test di trasmissione"), c1);
    f1->addRow(QStringLiteral("Azienda"), m_txtMittente);
    f1->addRow(QStringLiteral("Utente"), m_txtUtente);
    f1->addRow(QStringLiteral("Oggetto"), m_txtOggetto);
    f1->addRow(QStringLiteral("Descrizione"), m_txtProblema);
    // The box is reparented into the row widget that CasellaACapo returns.
    f1->addRow(QStringLiteral("Allegato"), CasellaACapo(m_chkInviaArchivi, c1));
    auto* hCodice = new QHBoxLayout;
    hCodice->addWidget(m_txtCodice);
    hCodice->addWidget(m_etcDescrizione, 1);
    // Kept in m_etcCodice so that chkInviaArchivi_Click can grey it out together with the field.
    m_etcCodice = Etichetta(QStringLiteral("etcCodice"), QStringLiteral("Codice azienda"), c1);
    f1->addRow(m_etcCodice, hCodice);
    f1->addRow(m_etcLabel[6], m_chkProva);

    // Card 2: the introduction.
    QFrame* c2 = NuovaScheda(scIntroduzione);
    auto* v2 = new QVBoxLayout(c2);
    v2->addWidget(Etichetta(QStringLiteral("etcLabel_7"), QStringLiteral("Questo servizio permette di inviare un messaggio al "
                                                                         "Servizio Assistenza in modo semplice ed automatico."), c2));
    v2->addWidget(Etichetta(QStringLiteral("etcLabel_8"), QStringLiteral("Se si è connessi ad internet è possibile selezionare:"), c2));
    // n is both the label's slot in m_etcLabel and its name suffix; the order here is the display
    // order, so 17 comes before 16.
    const struct {
        int n;
        const char* titolo;
        const char* spiegazione;
    } link[] = {
        {14, "Richiesta assistenza", "per richiedere assistenza, preparando un nuovo messaggio ed inviandolo al servizio;"},
        {15, "Messaggi in arrivo", "per ricevere, se disponibili, le risposte ai messaggi inviati;"},
        {17, "Test di trasmissione", "per verificare la funzionalità del servizio, inviando un messaggio di prova."},
        {16, "Cronologia", "per visualizzare tutti i messaggi inviati e ricevuti."},
    };
    for (const auto& k : link) {
        // The "not connected" heading goes just before the Cronologia link, so that link alone
        // falls under it.
        if (k.n == 16)
            v2->addWidget(Etichetta(QStringLiteral("etcLabel_9"), QStringLiteral("Se non si è connessi ad internet è possibile selezionare:"), c2));
        auto* l = Etichetta(QStringLiteral("etcLabel_%1").arg(k.n),
                            QStringLiteral("<a href=\"#\">%1</a> %2").arg(QString::fromUtf8(k.titolo), QString::fromUtf8(k.spiegazione)), c2);
        // Rich text makes the anchor clickable; the href is only "#", and what happens comes from
        // the linkActivated connections below.
        l->setTextFormat(Qt::RichText);
        m_etcLabel[k.n] = l;
        v2->addWidget(l);
    }
    v2->addStretch(1);

    // The progress panel, over the foot of the cards.
    m_corProgress = new QFrame(this);
    m_corProgress->setObjectName(QStringLiteral("corProgress"));
    // A filled background keeps the request fields underneath from showing through while the panel
    // overlaps them.
    m_corProgress->setAutoFillBackground(true);
    auto* vp = new QVBoxLayout(m_corProgress);
    m_etcUserInfo = Etichetta(QStringLiteral("etcUserInfo"), QString(), m_corProgress);
    m_etcUserInfo->setAlignment(Qt::AlignCenter);
    QFont fb = m_etcUserInfo->font();
    fb.setBold(true);
    m_etcUserInfo->setFont(fb);
    m_barProgress = new QProgressBar(m_corProgress);
    m_barProgress->setObjectName(QStringLiteral("barProgress"));
    m_barProgress->setTextVisible(false);
    m_etcFTPInfo = Etichetta(QStringLiteral("etcFTPInfo"), QString(), m_corProgress);
    m_etcFTPInfo->setStyleSheet(QStringLiteral("color: grey; font-size: small;"));
    vp->addWidget(m_etcUserInfo);
    vp->addWidget(m_barProgress);
    vp->addWidget(m_etcFTPInfo);
    // Both start hidden: the panel shows only while a request is sent or replies are checked, and
    // the bar only when Barra() says so.
    m_corProgress->hide();
    m_barProgress->hide();

    // "&Annulla" stands where the framework's close button is.
    m_cmdButton[0] = new QPushButton(QStringLiteral("&Annulla"), this);
    m_cmdButton[0]->hide();
    // Runs after index 0 is created, since it names all three buttons.
    for (int i = 0; i < 3; ++i)
        m_cmdButton[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
    for (auto [w, n] : {std::pair<QWidget*, const char*>{m_txtMittente, "txtMittente"}, {m_txtUtente, "txtUtente"},
                        {m_txtOggetto, "txtOggetto"}, {m_txtProblema, "txtProblema"}, {m_txtCodice, "txtCodice"},
                        {m_chkInviaArchivi, "chkInviaArchivi"}, {m_chkProva, "chkProva"}})
        w->setObjectName(QString::fromLatin1(n));

    connect(m_cmdButton[0], &QPushButton::clicked, this, &frmServizioAssistenza::cmdAnnulla_Click);
    connect(m_cmdButton[1], &QPushButton::clicked, this, &frmServizioAssistenza::Rispondi);
    connect(m_cmdButton[2], &QPushButton::clicked, this, &frmServizioAssistenza::NuovaRichiesta);
    connect(m_etcLabel[14], &QLabel::linkActivated, this, &frmServizioAssistenza::NuovaRichiesta);
    // The "Messaggi in arrivo" link goes through MenuComando with the menu command's own
    // arguments, so link and menu both reach VerificaRisposte; the cancel flag it sets is not read
    // here.
    connect(m_etcLabel[15], &QLabel::linkActivated, this, [this] {
        int nTipo = 2;
        QString cComando = QStringLiteral("RicezioneMessaggi");
        uint8_t nScheda = 1;
        bool lAnnulla = false;
        MenuComando(nTipo, cComando, nScheda, lAnnulla);
    });
    connect(m_etcLabel[16], &QLabel::linkActivated, this, [this] { MostraScheda(scCronologia); });
    connect(m_etcLabel[17], &QLabel::linkActivated, this, &frmServizioAssistenza::TestTrasmissione);
    connect(m_chkInviaArchivi, &QCheckBox::clicked, this, &frmServizioAssistenza::chkInviaArchivi_Click);
    connect(m_chkProva, &QCheckBox::toggled, this, [this](bool l) {
        // Ticked, the test notice turns blue; unticked, it turns light grey.
        m_chkProva->setStyleSheet(l ? QStringLiteral("color: #0000C0;") : QStringLiteral("color: #C0C0C0;"));
    });
    // The code is validated as soon as the user leaves the field; ValidaCampo ignores this off the
    // request card or during a send.
    connect(m_txtCodice, &QLineEdit::editingFinished, this, [this] { ValidaCampo(dCodice); });
    // Rispondi is enabled only while a row is selected; CaricaCronologia disables it again after
    // each reload.
    connect(m_grdCronologia->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_cmdButton[1]->setEnabled(m_grdCronologia->selectionModel()->hasSelection()); });
    // Progress text from the session goes straight to the panel's two labels; bar changes go
    // through AggiornaBarra.
    connect(m_sessione, &SessioneAssistenza::InfoUtente, m_etcUserInfo, &QLabel::setText);
    connect(m_sessione, &SessioneAssistenza::InfoFtp, m_etcFTPInfo, &QLabel::setText);
    connect(m_sessione, &SessioneAssistenza::BarraCambiata, this, &frmServizioAssistenza::AggiornaBarra);
}

frmServizioAssistenza::~frmServizioAssistenza() = default;

QFrame* frmServizioAssistenza::NuovaScheda(int n)
{
    auto* f = new QFrame(this);
    // Cards are named corInput_<n>; PosizionaPannelli and SchedaVisualizza look up corInput_1 and
    // corInput_2 by name, so those lookups depend on the values of the sc constants.
    f->setObjectName(QStringLiteral("corInput_%1").arg(n));
    f->hide();
    return f;
}

// Indices outside 0 to 17, and the slots never filled, give null.
QLabel* frmServizioAssistenza::etcLabel(int n) const { return n >= 0 && n < m_etcLabel.size() ? m_etcLabel[n] : nullptr; }
QPushButton* frmServizioAssistenza::ButtonOK() const { return m_kxExplorerBar1->ButtonOK(); }
QPushButton* frmServizioAssistenza::ButtonANNULLA() const { return m_kxExplorerBar1->ButtonANNULLA(); }

int frmServizioAssistenza::SchedaInput() const { return m_kxExplorerBar1->SchedaInput(); }

void frmServizioAssistenza::MostraScheda(int nScheda) { m_kxExplorerBar1->ImpostaSchedaInput(uint8_t(nScheda)); }

// ---- Framework events ----

void frmServizioAssistenza::InizializzaForm(QString& /*cDatabase*/, uint8_t& nInput)
{
    // Tells the framework how many data slots the form uses; InizializzaInput binds them.
    nInput = nCampi;
    // In design mode the title is prefixed with the object name.
    if (Progettazione())
        setWindowTitle(objectName() + QStringLiteral(" - ") + windowTitle());
}

void frmServizioAssistenza::InizializzaInput(ArrayDati& aDati)
{
    // Each row binds one data slot to its control; a length of 0 leaves the slot's maximum length
    // unset.
    const struct {
        uint8_t n;
        QWidget* w;
        const char* cCaption;
        bool lObbligatorio;
        int nLunghezza;
    } campi[] = {
        {dMittente, m_txtMittente, "Azienda", true, 50},   {dProblema, m_txtProblema, "Descrizione", true, 0},
        {dOggetto, m_txtOggetto, "Oggetto", true, 50},     {dInviaArchivi, m_chkInviaArchivi, "Allegato", false, 0},
        {dUtente, m_txtUtente, "Utente", true, 20},        {dProva, m_chkProva, "Test di trasmissione", false, 0},
        {dCodice, m_txtCodice, "Codice azienda", true, 16},
    };
    for (const auto& c : campi) {
        // aDati must already hold an entry for each slot listed, as the pointer is dereferenced
        // without a check.
        DatoScheda& d = *aDati[c.n];
        CollegaControllo(d, c.w);
        d.ImpostaCaption(QString::fromUtf8(c.cCaption));
        d.ImpostaObbligatorio(c.lObbligatorio);
        if (c.nLunghezza > 0)
            d.ImpostaLunghezzaMassima(c.nLunghezza);
    }
    DatoScheda& codice = *aDati[dCodice];
    codice.ImpostaTipo(tdTesto);
    codice.ImpostaCampoCodice(true);
    codice.ImpostaOpzioneCodice(true);
    // F2 opens the company list, which fills the code field and its description label.
    codice.ImpostaSceltaF2(&ElenchiAziende::Istanza(), QStringLiteral("ElencoApriAzienda"), m_txtCodice, m_etcDescrizione);
    // The typed code is checked through the VerificaCodice query on ElencoAziende, and its
    // Descrizione goes into m_etcDescrizione.
    codice.ImpostaDecodifica({QStringLiteral("VerificaCodice"), DB_DATI_STUDIO,
                              QStringLiteral("SELECT Descrizione FROM ElencoAziende WHERE Trim(Codice)='@VALORE'"),
                              QVariant::fromValue<QObject*>(m_etcDescrizione), QStringLiteral("Descrizione")});
    // With no protocol, the first visit to the request card makes a new one.
    m_cProtocollo.clear();
}

void frmServizioAssistenza::SchedaCarica(ArrayDati& /*aDati*/, long& /*IDRecord*/, QString& /*cIntestazione*/,
                                         uint8_t& nScheda)
{
    // The card has just been emptied: the archive goes by default, for the company in line.
    m_chkInviaArchivi->setChecked(true);
    // Code and description are filled in only when a company is open; otherwise the fields keep
    // whatever they hold.
    const DittaInLineaRecord& d = DittaInLinea();
    if (d.InLinea()) {
        m_txtCodice->setText(d.cDittaCodice);
        m_etcDescrizione->setText(d.cDittaDescrizione);
    }
    PosizionaPannelli();
    CaricaCronologia();
    // Opens on card scIntroduzione + 1, the same index SchedaVisualizza hides once the
    // introduction is shown.
    nScheda = scIntroduzione + 1;
}

void frmServizioAssistenza::SchedaVisualizza(ArrayDati& /*aDati*/, int& nTipo, uint8_t& nScheda)
{
    // Only showing a card matters here; other kinds of view are ignored.
    if (nTipo != vsScheda)
        return;
    const bool lVuota = m_grdCronologia->NumeroRighe() == 0;
    // Back on the history, the draft and its protocol are dropped, so a new request starts blank
    // with a new number; the subject is enabled again after a reply locked it.
    if (nScheda == scCronologia) {
        m_cProtocollo.clear();
        m_txtOggetto->clear();
        m_txtProblema->clear();
        m_txtOggetto->setEnabled(true);
        ButtonANNULLA()->show();
        MostraAnnulla(false);
        m_etcLabel[11]->setVisible(lVuota);
        m_grdCronologia->setVisible(!lVuota);
    } else if (nScheda == scRichiesta) {
        // The test flag can change only on a new request; an answer to a thread whose protocol
        // holds SUFFISSO_PROVA is ticked as a test.
        m_chkProva->setEnabled(m_cProtocollo.isEmpty());
        if (m_cProtocollo.contains(SUFFISSO_PROVA))
            m_chkProva->setChecked(true);
        // The box and its label show only when ticked, that is, when reached through the test link
        // or from a test thread.
        m_chkProva->setVisible(m_chkProva->isChecked());
        m_etcLabel[6]->setVisible(m_chkProva->isChecked());
        // The protocol is made once from the current time and kept, so showing the card again
        // keeps the same number.
        if (m_cProtocollo.isEmpty())
            m_cProtocollo = ProtocolloRichiesta(OrologioCorrente().Adesso());
        m_txtOggetto->setToolTip(QStringLiteral("Protocollo: ") + m_cProtocollo);
        ButtonOK()->setText(QStringLiteral("&Invia"));
        // With some history, the overlay "&Annulla" takes the close button's place and leads back
        // to the history; with an empty history the close button stays.
        ButtonANNULLA()->setVisible(lVuota);
        MostraAnnulla(!lVuota);
    } else if (nScheda == scIntroduzione) {
        m_kxExplorerBar1->NascondiSchedaInput(scIntroduzione + 1);
        if (QWidget* c = findChild<QWidget*>(QStringLiteral("corInput_2")))
            c->setEnabled(true);
    }
    // Invia shows only on the request card.
    ButtonOK()->setVisible(nScheda == scRichiesta);
}

// Always reports no change, so the framework sees the cards as unmodified.
void frmServizioAssistenza::SchedaModificata(ArrayDati& /*aDati*/, bool& lModificata) { lModificata = false; }

void frmServizioAssistenza::MenuComando(int& nTipo, QString& cComando, uint8_t& /*nScheda*/, bool& AnnullaComando)
{
    // Only the type 2 RicezioneMessaggi command is handled, its name compared without regard to
    // case; anything else goes on to the framework.
    if (nTipo != 2 || cComando.compare(QLatin1String("RicezioneMessaggi"), Qt::CaseInsensitive) != 0)
        return;
    // Stops the framework's own handling of the command; the form checks for replies itself.
    AnnullaComando = true;
    VerificaRisposte();
}

void frmServizioAssistenza::ValidaCampo(uint8_t nDato)
{
    // Skipped off the request card, during a send, and for slots beyond the framework's data
    // array.
    if (SchedaInput() != scRichiesta || m_sessione->InCorso() || nDato >= m_kxExplorerBar1->aDatis().size())
        return;
    bool Cancel = false;
    m_kxExplorerBar1->DatiValidate(Cancel, nDato);
    // The framework's cancel result becomes the field's validated flag.
    m_kxExplorerBar1->aDati(nDato).ImpostaValidato(!Cancel);
}

void frmServizioAssistenza::MostraAnnulla(bool lVisibile)
{
    // Positioned first, so the button appears exactly over the close button.
    PosizionaPannelli();
    m_cmdButton[0]->setVisible(lVisibile);
    if (lVisibile)
        m_cmdButton[0]->raise();
    // While it shows, Esc is the form's: it presses "&Annulla".
    m_kxExplorerBar1->DisabilitaTastoESC = lVisibile;
}

void frmServizioAssistenza::PosizionaPannelli()
{
    QPushButton* chiudi = ButtonANNULLA();
    // Takes the close button's position, mapped into this window's coordinates, and its size.
    m_cmdButton[0]->setGeometry(QRect(chiudi->mapTo(this, QPoint(0, 0)), chiudi->size()));
    if (const QWidget* c = findChild<QWidget*>(QStringLiteral("corInput_1"))) {
        const QRect r = c->geometry();
        // The panel covers at most the last 100 pixels of card corInput_1: a card at y 40 with
        // height 300 (bottom 339) gives a panel at y 240, 100 high.
        const int nAltezza = std::min(100, r.height());
        m_corProgress->setGeometry(r.x(), r.bottom() - nAltezza + 1, r.width(), nAltezza);
    }
}

void frmServizioAssistenza::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Keeps both overlays aligned after the window changes size.
    PosizionaPannelli();
}

void frmServizioAssistenza::CaricaCronologia()
{
    // Qualified so that it calls the namespace function, which loads the data, and not this
    // method.
    const Cronologia k = qv::CaricaCronologia();
    m_lRichiesteAperte = k.lRichiesteAperte;
    m_lCronologiaVuota = k.lVuota;
    kxGriglia* g = m_grdCronologia;
    // Painting is off while the grid is rebuilt and on again at the end.
    g->setUpdatesEnabled(false);
    g->clearSpans();
    g->Svuota();
    for (const RigaCronologia& r : k.righe) {
        // AggiungiRiga's number is 1-based: ImpostaCella takes it as it is, while Qt's setSpan and
        // setRowHeight need n - 1.
        const int n = g->AggiungiRiga();
        // Every cell of a row has the row's colour; the protocol's cell also keeps whether the thread is closed.
        auto cella = [&](const char* cColonna, const QString& t, int nIcona = -1, const QFont* font = nullptr,
                         const QVariant& v = QVariant()) {
            g->ImpostaCella(n, g->IndiceColonna(QLatin1String(cColonna)), t, atSinistra | atACapo, nIcona,
                            ColoreVB(long(r.nColore)), QColor(), font, v);
        };
        // A thread heading is bold and spans the first three columns; its text is also kept in the
        // Intestazione column.
        if (r.lIntestazione) {
            QFont f(QStringLiteral("Tahoma"), 9);
            f.setBold(true);
            cella("Mittente", r.cMessaggio, r.nIcona, &f);
            g->setSpan(n - 1, 0, 1, 3);
            cella("Intestazione", r.cMessaggio);
            g->setRowHeight(n - 1, 25);
        } else {
            cella("Mittente", r.cMittente, r.nIcona);
            cella("Messaggio", r.cMessaggio);
            cella("Allegato", QString(), r.lAllegato ? 2 : -1);
        }
        // The closed flag rides on the protocol cell's value, where Rispondi reads it back.
        cella("Protocollo", r.cProtocollo, -1, nullptr, r.lChiusa);
        cella("Oggetto", r.cOggetto);
    }
    g->resizeRowsToContents();
    // Rows fit their content but keep a minimum: 25 pixels for headings, found by their span over
    // 1, and 18 for the rest.
    for (int i = 0; i < g->NumeroRighe(); ++i)
        g->setRowHeight(i, std::max(g->rowHeight(i), g->columnSpan(i, 0) > 1 ? 25 : 18));
    g->setUpdatesEnabled(true);
    m_cmdButton[1]->setEnabled(false);
}

void frmServizioAssistenza::NuovaRichiesta() { MostraScheda(scRichiesta); }

void frmServizioAssistenza::TestTrasmissione()
{
    // Ticked first, so SchedaVisualizza finds it checked and shows the test notice.
    m_chkProva->setChecked(true);
    MostraScheda(scRichiesta);
}

void frmServizioAssistenza::Rispondi()
{
    const QModelIndexList sel = m_grdCronologia->selectionModel()->selectedRows();
    if (sel.isEmpty())
        return;
    const ModelloGriglia& m = *m_grdCronologia->Modello();
    // The model counts rows from 1, so the view's row is shifted by one.
    const int n = sel.first().row() + 1;
    const int nProtocollo = m.IndiceColonna(QStringLiteral("Protocollo"));
    const QString cProtocollo = m.Testo(n, nProtocollo);
    const QString cOggetto = m.Testo(n, m.IndiceColonna(QStringLiteral("Oggetto")));
    const bool lChiusa = m.Valore(n, nProtocollo).toBool();
    // Only real threads warn when closed; a test protocol never asks, and answering No leaves the
    // history as it is.
    if (!cProtocollo.contains(SUFFISSO_PROVA) && lChiusa &&
        MostraMessaggio(QStringLiteral("Avvertenza: si sta mandando una richiesta con riferimento ad una pratica già "
                                       "chiusa che verrà così riaperta; si vuole proseguire comunque ?"),
                        msSINO | msAttenzione, TITOLO_ASSISTENZA) != mrSI)
        return;
    m_txtOggetto->setText(QStringLiteral("RE: ") + cOggetto);
    // The subject is locked and the thread's protocol reused, so the request goes under the same
    // number; SchedaConferma keeps it after a failure because the subject is disabled.
    m_txtOggetto->setEnabled(false);
    m_cProtocollo = cProtocollo;
    MostraScheda(scRichiesta);
}

void frmServizioAssistenza::chkInviaArchivi_Click()
{
    // Unticking stores the code in the field's Tag and empties the field; ticking restores it, so
    // the code survives a round trip.
    const bool l = m_chkInviaArchivi->isChecked();
    // The code waits in the field's Tag while no archive goes with the request.
    if (l) {
        m_txtCodice->setText(Tag(m_txtCodice));
    } else {
        ImpostaTag(m_txtCodice, m_txtCodice->text());
        m_txtCodice->clear();
    }
    m_etcCodice->setEnabled(l);
    m_txtCodice->setEnabled(l);
    m_etcDescrizione->setVisible(l);
}

void frmServizioAssistenza::VerificaRisposte()
{
    // When requests are open, the history is shown before the check starts.
    if (m_lRichiesteAperte && SchedaInput() != scCronologia)
        MostraScheda(scCronologia);
    PosizionaPannelli();
    m_corProgress->raise();
    m_corProgress->show();
    // The panel shows for the length of the session's check; n is the number of replies that
    // arrived.
    const int n = m_sessione->VerificaRisposte(m_lRichiesteAperte, m_lCronologiaVuota);
    m_corProgress->hide();
    // Only arrivals reload the grid and switch to the history.
    if (n > 0) {
        CaricaCronologia();
        MostraScheda(scCronologia);
    }
}

bool frmServizioAssistenza::Invia()
{
    // Refused off the request card or while a send is already in progress.
    if (SchedaInput() != scRichiesta || m_sessione->InCorso())
        return false;
    // m_lInviata is set only in SchedaConferma, so it stays false unless Conferma leads there.
    m_lInviata = false;
    m_kxExplorerBar1->Conferma();
    return m_lInviata;
}

void frmServizioAssistenza::SchedaValidate(ArrayDati& /*aDati*/, bool& Annulla, uint8_t& nControllo)
{
    // The fields have passed their own checks (required, lengths, the company code).
    if (nControllo != NESSUNA_SCHEDA || SchedaInput() != scRichiesta)
        return;
    // A description under 50 characters, say 30, asks whether to go on; anything but OK returns
    // the focus to the text and cancels.
    if (m_txtProblema->toPlainText().size() < 50 &&
        MostraMessaggio(QStringLiteral("Le informazioni inserite potrebbero non essere sufficenti per il servizio "
                                       "assistenza: è consigliabile inserire una descrizione più dettagliata!\r\n\r\n"
                                       "Selezionare OK per continuare comunque, altrimenti selezionare ANNULLA per "
                                       "integrare il messaggio."),
                        msOKAnnulla | msAttenzione, TITOLO_FORM_ASSISTENZA) != mrOK) {
        m_txtProblema->setFocus();
        Annulla = true;
        return;
    }
    // A second, final confirmation before anything is sent.
    if (MostraMessaggio(QStringLiteral("Si stanno per inviare informazioni al Servizio Assistenza: accertarsi di essere "
                                       "connessi ad internet!\r\n\r\nSelezionare OK per continuare, altrimenti ANNULLA "
                                       "per rinunciare."),
                        msOKAnnulla | msInformazione, TITOLO_ASSISTENZA) != mrOK)
        Annulla = true;
}

void frmServizioAssistenza::SchedaConferma(ArrayDati& /*aDati*/, long& /*IDRecord*/, bool& /*Annulla*/,
                                           QString& /*cErrore*/)
{
    RichiestaAssistenza r;
    r.cMittente = m_txtMittente->text();
    r.cUtente = m_txtUtente->text();
    r.cOggetto = m_txtOggetto->text();
    r.cDescrizione = m_txtProblema->toPlainText();
    // Made here if the card never made one.
    if (m_cProtocollo.isEmpty())
        m_cProtocollo = ProtocolloRichiesta(OrologioCorrente().Adesso());
    r.cProtocollo = m_cProtocollo;
    r.lProva = m_chkProva->isChecked();
    r.lInviaArchivi = m_chkInviaArchivi->isChecked();
    r.cCodice = m_txtCodice->text().trimmed();
    r.cDescrizioneAzienda = m_etcDescrizione->text();

    // The company's databases are copied closed; it is opened again afterwards.
    const bool lChiusa = r.lInviaArchivi && DittaInLinea().InLinea() && Azioni().ChiudiDittaInLinea;
    // Closed only when an archive goes, a company is open and the close action exists; it is
    // reopened only under the same condition.
    if (lChiusa)
        Azioni().ChiudiDittaInLinea(false);
    // Fields locked and the progress panel shown for the whole send.
    ImpostaInvioInCorso(true);
    const bool lInviata = m_sessione->InviaRichiesta(r);
    ImpostaInvioInCorso(false);
    if (lChiusa && Azioni().CaricaDittaInLinea)
        Azioni().CaricaDittaInLinea(true);
    m_lInviata = lInviata;
    // After a failure or an interruption the window stays on the request.
    m_kxExplorerBar1->ContinuaSuConferma = !lInviata;
    if (!lInviata) {
        // A later press makes a new number, unless this is an answer.
        if (!m_txtOggetto->isEnabled())
            m_cProtocollo = r.cProtocollo;
        else
            m_cProtocollo.clear();
        return;
    }
    // After a send without the archive the box stays unticked for the next request.
    if (!r.lInviaArchivi)
        m_chkInviaArchivi->setChecked(false);
}

void frmServizioAssistenza::ImpostaInvioInCorso(bool lInCorso)
{
    // Locked during a send; afterwards the code field comes back only while the archive box is
    // ticked.
    for (QWidget* w : {static_cast<QWidget*>(m_txtUtente), static_cast<QWidget*>(m_txtMittente),
                       static_cast<QWidget*>(m_txtProblema), static_cast<QWidget*>(m_chkInviaArchivi),
                       static_cast<QWidget*>(m_txtCodice)})
        w->setEnabled(!lInCorso && (w != m_txtCodice || m_chkInviaArchivi->isChecked()));
    // The subject's enabled state is saved when a send starts and restored when it ends, so a
    // reply's locked subject stays locked; a call with false and no earlier true leaves the
    // subject disabled.
    if (lInCorso)
        m_txtOggetto->setProperty("qvAbilitato", m_txtOggetto->isEnabled());
    m_txtOggetto->setEnabled(!lInCorso && m_txtOggetto->property("qvAbilitato").toBool());
    if (lInCorso) {
        PosizionaPannelli();
        m_corProgress->raise();
    }
    m_corProgress->setVisible(lInCorso);
    const bool lVuota = m_grdCronologia->NumeroRighe() == 0;
    ButtonOK()->setVisible(!lInCorso);
    // The close button returns only with an empty history; otherwise the overlay "&Annulla" stays,
    // and it always shows during a send.
    ButtonANNULLA()->setVisible(!lInCorso && lVuota);
    MostraAnnulla(lInCorso || !lVuota);
}

void frmServizioAssistenza::AggiornaBarra()
{
    const BarraAvanzamento& b = m_sessione->Barra();
    m_barProgress->setVisible(b.lVisibile);
    // The bar counts in kilobytes, so that large archives stay within its range.
    m_barProgress->setRange(0, int(b.nMassimo / 1024));
    m_barProgress->setValue(int(b.nValore / 1024));
}

void frmServizioAssistenza::cmdAnnulla_Click()
{
    // With no session running, "&Annulla" just returns to the history.
    if (!m_sessione->InCorso()) {
        MostraScheda(scCronologia);
        return;
    }
    // Answering No keeps the session running; Yes shows a notice and then interrupts it.
    if (MostraMessaggio(QStringLiteral("Si è sicuri di voler interrompere la richiesta al Servizio Assistenza ?"),
                        msSINO | msAttenzione, TITOLO_FORM_ASSISTENZA) != mrSI)
        return;
    MostraMessaggio(QStringLiteral("La richiesta al Servizio Assistenza è stata interrotta dall'utente!"),
                    msOK | msAttenzione, TITOLO_FORM_ASSISTENZA);
    m_sessione->Interrompi();
}

void frmServizioAssistenza::keyPressEvent(QKeyEvent* e)
{
    // Esc acts as "&Annulla" only while the overlay button is visible; otherwise the key goes to
    // the normal handling.
    if (e->key() == Qt::Key_Escape && !m_cmdButton[0]->isHidden()) {
        cmdAnnulla_Click();
        // The framework leaves each Esc to the form once; the next one too while "&Annulla" shows.
        m_kxExplorerBar1->DisabilitaTastoESC = !m_cmdButton[0]->isHidden();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qv
