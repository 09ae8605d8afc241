/*
 * Builds a side control laid over a host form, made of a menu panel, a title band, three buttons,
 * a search button and close and minimise pictures, and drives the form's three views: list, input
 * card and print card. The constructor reads the menu page, from the program's Menu folder or from
 * the copy built into the program, and posts DocumentoCompletato, so InizializzaDaMenu runs after
 * the constructor and objForm_Load have returned. The views share m_nVisualizza, m_nSchedaInput
 * and m_nSchedaStampa, and each change of view resets button captions, menu state, tab stops and
 * macros. DisponiControlli works out every position in twips and converts them back to pixels. The
 * event filter handles the host's close, show, hide and minimise, clicks on the pictures, the list
 * grid and every key on the form.
 */
#include "framework/kxExplorerBar.h"

#include "core/kxGestioneStringhe.h"
#include "core/kxMessaggio.h"
#include "core/kxServizi.h"
#include "framework/KXInternalButtonQt.h"
#include "framework/kxDisposizione.h"
#include "framework/kxElenco.h"
#include "framework/kxPaginaMenu.h"
#include "framework/kxPannelloMenu.h"
#include "platform/kxFile.h"
#include "shell/kxMinimize.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

namespace qv {

namespace {

// Name of the dynamic property that keeps a widget's focus policy as it was before ImpostaTabStop
// first changed it.
const char* const PROPRIETA_POLITICA = "politicaFuocoOriginale";
// Background of the button band and of the right-hand title label, both set through their
// stylesheets in the constructor.
const QString COLORE_BANDA = QStringLiteral("#EFEBDE");   // &H00DEEBEF
const QString COLORE_TITOLO = QStringLiteral("#7396DE");  // &H00DE9673

// One counting function shared by every bar. It stays empty until ImpostaContaForm sets it, and
// while it is empty ContaFormCaricati falls back to ContaPila.
kxExplorerBar::ContaForm& ContaFormCorrente()
{
    static kxExplorerBar::ContaForm f;
    return f;
}

// Set on a window the program minimised itself, cleared when it comes back.
const char* const cRidottaDalProgramma = "qvRidottaDalProgramma";

// The program's windows a form stands on: its own, then its owner, and so on down.
QList<QPointer<QWidget>> FinestreDellaForm(QWidget* host)
{
    // Follows the transient-parent chain of native windows from the host upwards, and for each
    // window keeps the top-level widget that owns it. A host with no native window yields an empty
    // list. A window in the chain with no matching widget is skipped, but the walk goes on to its
    // owner.
    QList<QPointer<QWidget>> l;
    const QWidgetList finestre = QApplication::topLevelWidgets();
    for (QWindow* w = host->windowHandle(); w; w = w->transientParent())
        for (QWidget* t : finestre)
            if (t->windowHandle() == w)
                l << t;
    return l;
}

// Shared handlers used when the bar was built without an events object, so Eventi() always gives a
// reference and never needs a null check.
EventiExplorerBar& EventiVuoti()
{
    static EventiExplorerBar e;
    return e;
}

// Pictures of imgList: 1 close disabled, 2 close enabled, 3 minimise disabled, 4 minimise enabled.
QPixmap Immagine(int n)
{
    // The 19 by 19 size matches the fixed size of the picture labels. The transparent fill lets
    // the band show through.
    QPixmap p(19, 19);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Even numbers draw in the title blue and odd numbers in grey. Numbers 1 and 2 draw a cross, 3
    // and 4 a bottom stroke.
    const bool abilitata = n == 2 || n == 4;
    g.setPen(QPen(abilitata ? QColor(0x73, 0x96, 0xDE) : QColor(0xB0, 0xB0, 0xB0), 2.5));
    if (n <= 2) {
        g.drawLine(QPointF(5, 5), QPointF(14, 14));
        g.drawLine(QPointF(14, 5), QPointF(5, 14));
    } else {
        g.drawLine(QPointF(4, 14), QPointF(15, 14));
    }
    return p;
}

// Container of a host control: the nearest frame named corInput_<n>, corScheda_<n> or
// corStampa_<n> around it.
struct Contenitore {
    // An empty cArray with index -1 means that no such frame encloses the control.
    QString cArray;
    int nIndice = -1;
};

Contenitore ContenitoreDi(const QWidget* w, const QWidget* host)
{
    // Only whole names match: "corStampa_12" gives corStampa and 12, while "corInput_x" or
    // "corInputA_1" give nothing. The walk starts at the parent, so a control's own name is never
    // tested, and it stops at the host.
    static const QRegularExpression re(QStringLiteral("^(corInput|corScheda|corStampa)_([0-9]+)$"));
    for (const QWidget* p = w->parentWidget(); p && p != host; p = p->parentWidget()) {
        const auto m = re.match(p->objectName());
        if (m.hasMatch())
            return {m.captured(1), m.captured(2).toInt()};
    }
    return {};
}

// The first call records the widget's current policy, and every later call returns that recorded
// value. This way the TabFocus bit that ImpostaTabStop removes can be put back. For example, a
// StrongFocus edit that is out of view drops to ClickFocus, yet the next pass still reads
// StrongFocus and restores it.
Qt::FocusPolicy PoliticaOriginale(QWidget* w)
{
    QVariant v = w->property(PROPRIETA_POLITICA);
    if (!v.isValid()) {
        v = int(w->focusPolicy());
        w->setProperty(PROPRIETA_POLITICA, v);
    }
    return Qt::FocusPolicy(v.toInt());
}

// The palette colour is painted only because auto-fill is switched on. Without it the colour set
// here would not show.
void Sfondo(QWidget* w, const QColor& colore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Places a host control on a rectangle given in the host's pixels.
void Posiziona(QWidget* w, const QWidget* host, QRect r)
{
    // The rectangle arrives in host coordinates and is moved into the parent's coordinates when
    // the control sits inside another container. For example, host rectangle (100,50) with the
    // parent at (10,20) in the host gives (90,30).
    if (w->parentWidget() && w->parentWidget() != host)
        r.moveTopLeft(w->parentWidget()->mapFrom(host, r.topLeft()));
    w->setGeometry(r);
}

} // namespace

// A group box answers with its title, any other widget with its dynamic "Caption" property, and a
// null widget with the empty text.
QString Didascalia(const QWidget* w)
{
    if (!w)
        return {};
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return w->property("Caption").toString();
}

// Sets both the group box title and the "Caption" property, so Didascalia reads back the same text
// whatever the widget is.
void ImpostaDidascalia(QWidget* w, const QString& c)
{
    if (!w)
        return;
    if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(c);
    w->setProperty("Caption", c);
}

// The dynamic "Tag" property holds a text. Here it carries the captions of button 0 and the list's
// title kept on the grid.
QString Tag(const QObject* o) { return o ? o->property("Tag").toString() : QString(); }
void ImpostaTag(QObject* o, const QString& c)
{
    if (o)
        o->setProperty("Tag", c);
}

void kxExplorerBar::ImpostaContaForm(ContaForm f) { ContaFormCorrente() = std::move(f); }

// Uses the function given to ImpostaContaForm when there is one, otherwise ContaPila.
// DisponiControlli passes the result to the layout.
int kxExplorerBar::ContaFormCaricati() { return ContaFormCorrente() ? ContaFormCorrente()() : ContaPila(); }

// ---- Creation ----------------------------------------------------------------------------

kxExplorerBar::kxExplorerBar(QWidget* host, EventiExplorerBar* eventi)
    : QWidget(host), m_host(host), m_eventi(eventi)
{
    setObjectName(QStringLiteral("kxExplorerBar1"));
    // The program path is prefixed to "Menu/" by CaricaPagina when it looks for the page file.
    m_cPercorsoProgramma = Percorso(pProgramma);

    m_picHelp = new QWidget(this);
    m_picHelp->setObjectName(QStringLiteral("picHelp"));
    Sfondo(m_picHelp, Qt::white);
    // The menu panel lives inside picHelp. Every title it reports goes through TitoloCambiato and
    // becomes a command.
    m_barHelp = new kxPannelloMenu(m_picHelp);
    connect(m_barHelp, &kxPannelloMenu::TitoloCambiato, this, &kxExplorerBar::TitoloCambiato);

    m_barButton = new QLabel(this);
    m_barButton->setObjectName(QStringLiteral("barButton"));
    m_barButton->setStyleSheet(QStringLiteral("background: ") + COLORE_BANDA + u';');

    m_barTitle = new QLabel(this);
    m_barTitle->setObjectName(QStringLiteral("barTitle"));
    m_barTitle->setTextFormat(Qt::PlainText);
    m_barTitle->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_barTitle->setFont(QFont(QStringLiteral("Verdana"), 10, QFont::Bold));
    m_barTitle->setStyleSheet(QStringLiteral("background: ") + COLORE_BANDA + QStringLiteral("; color: black;"));

    m_etcTitolo = new QLabel(this);
    m_etcTitolo->setObjectName(QStringLiteral("etcTitolo"));
    m_etcTitolo->setTextFormat(Qt::PlainText);
    m_etcTitolo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_etcTitolo->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    m_etcTitolo->setStyleSheet(QStringLiteral("color: ") + COLORE_TITOLO + u';');

    m_etcAttendere = new QLabel(QStringLiteral("Attendere, elaborazione in corso ..."), this);
    m_etcAttendere->setObjectName(QStringLiteral("etcAttendere"));
    m_etcAttendere->setAlignment(Qt::AlignCenter);
    m_etcAttendere->setFont(QFont(QStringLiteral("Sans Serif"), 12, QFont::Bold));
    m_etcAttendere->hide();

    m_imgChiudi = new QLabel(this);
    m_imgChiudi->setObjectName(QStringLiteral("imgChiudi"));
    m_imgChiudi->setToolTip(QStringLiteral("Chiudi"));
    m_imgMinimizza = new QLabel(this);
    m_imgMinimizza->setObjectName(QStringLiteral("imgMinimizza"));
    m_imgMinimizza->setToolTip(QStringLiteral("Riduci a icona"));
    // The filter catches the release of a mouse button on these labels, since a label has no click
    // signal of its own.
    for (QLabel* i : {m_imgChiudi, m_imgMinimizza}) {
        i->setFixedSize(19, 19);
        i->setCursor(Qt::PointingHandCursor);
        i->installEventFilter(this);
    }
    ImpostaImmagini(true);

    // Each button's index is passed to cmdButton_Click: 0 is OK or select, 1 is close or cancel
    // (the close picture sends 1 too), and 2 is the guide.
    const char* didascalie[3] = {"&OK", "&Chiudi", "&Guida"};
    for (int n = 0; n < 3; ++n) {
        auto* p = new QPushButton(QString::fromUtf8(didascalie[n]), this);
        p->setObjectName(QStringLiteral("cmdButton_%1").arg(n));
        p->setStyleSheet(QStringLiteral("background-color: white;"));
        p->setCursor(Qt::ArrowCursor);
        connect(p, &QPushButton::clicked, this, [this, n] { cmdButton_Click(n); });
        m_cmdButton[n] = p;
    }
    // Button 0's Tag holds the caption it shows on the list or card. It stays "&Seleziona" until
    // InizializzaDaMenu puts the page's card command there, and the button stays hidden until a
    // view shows it.
    ImpostaTag(m_cmdButton[0], QStringLiteral("&Seleziona"));
    m_cmdButton[0]->hide();
    m_cmdRicerca = new QPushButton(QStringLiteral("?"), this);
    m_cmdRicerca->setObjectName(QStringLiteral("cmdRicerca"));
    m_cmdRicerca->setStyleSheet(QStringLiteral("background-color: white;"));
    // The search button and the line get their sizes now because DisponiControlli reads those
    // sizes back, in twips, as inputs to the layout.
    m_cmdRicerca->resize(PixelDa(disposizione::ALTEZZA_PULSANTE), PixelDa(disposizione::ALTEZZA_PULSANTE));
    m_cmdRicerca->hide();
    m_lineButton = new QLabel(this);
    m_lineButton->setObjectName(QStringLiteral("lineButton"));
    m_lineButton->setFixedHeight(PixelDa(disposizione::ALTEZZA_LINEA));
    m_lineButton->setStyleSheet(QStringLiteral("background: #B0B8C8;"));

    // On the host the filter sees resize, close, show, hide and window-state changes. The bar
    // always covers the host's whole rectangle.
    if (m_host) {
        m_host->installEventFilter(this);
        setGeometry(m_host->rect());
    }
    // The bar is kept beneath the host's own controls, the grid and the frames, which it places
    // over itself.
    lower();
    // The restore values must be taken before the page loads, because InizializzaDaMenu reads
    // m_ripristino. CaricaPagina only posts the initialisation, so objForm_Load runs before it.
    PrendiValoriRipristino();
    CaricaPagina();
    objForm_Load();
}

// A form reopened from the strip of minimised forms takes the state it was minimised in; the
// values go with the form they were recorded for and are used once.
void kxExplorerBar::PrendiValoriRipristino()
{
    // The state is shared by every form. When all three values are zero, there is nothing to take.
    StatoMinimize& r = Minimize();
    if (r.nVisualizzaRipristino == 0 && r.nRecordRipristino == 0 && r.nSchedaRipristino == 0)
        return;
    // Values recorded for another form are left for that form. An empty form name lets any form
    // take them.
    if (!r.cFormRipristino.isEmpty() && (!m_host || m_host->objectName() != r.cFormRipristino))
        return;
    // The shared values are cleared here so that they are used only once.
    m_ripristino = {r.nVisualizzaRipristino, r.nSchedaRipristino, r.nRecordRipristino};
    r.nVisualizzaRipristino = 0;
    r.nSchedaRipristino = 0;
    r.nRecordRipristino = 0;
    r.cFormRipristino.clear();
}

kxExplorerBar::~kxExplorerBar()
{
    // A host destroyed without closing still gives back the form below it.
    if (m_lCaricato) {
        m_cMenuUscita.clear();
        RilasciaForm();
    }
}

EventiExplorerBar& kxExplorerBar::Eventi() const { return m_eventi ? *m_eventi : EventiVuoti(); }

void kxExplorerBar::CaricaPagina()
{
    m_barTitle->clear();
    m_etcTitolo->clear();
    // A host may name a page shared with other forms (property cPaginaMenu).
    const QVariant pagina = m_host ? m_host->property("cPaginaMenu") : QVariant();
    const QString nome = pagina.isValid() ? pagina.toString() : NomePaginaMenu(m_host ? m_host->objectName() : QString());
    // The file under the program's Menu folder is tried first; the built-in copy is used only when
    // that file is missing or fails to load.
    const QString file = RisolviPercorso(m_cPercorsoProgramma + QStringLiteral("Menu/") + nome);
    if (QFileInfo(file).isFile() && m_pagina.Carica(file)) {
        m_cPagina = file;
    } else {
        // The copy built into the program.
        const QString incorporata = QStringLiteral(":/Menu/") + nome;
        if (QFile::exists(incorporata) && m_pagina.Carica(incorporata))
            m_cPagina = incorporata;
    }
    // An empty m_cPagina at this point makes the page methods below (state, align, sections) do
    // nothing.
    if (m_cPagina.isEmpty()) {
        MostraMessaggio(QStringLiteral("Impossibile leggere la pagina di menu ") + nome + u'!', msErrore,
                        m_host ? m_host->windowTitle() : QString());
    } else {
        m_barHelp->ImpostaPagina(&m_pagina);
        // Posting the call makes the initialisation wait until the constructor and objForm_Load
        // have returned and the event loop runs.
        QTimer::singleShot(0, this, &kxExplorerBar::DocumentoCompletato);
    }
    m_nSchedaStampa = NESSUNA_SCHEDA;
    m_nSchedaInput = NESSUNA_SCHEDA;
    ImpostaMostraTitoliScheda(true);
}

void kxExplorerBar::DocumentoCompletato()
{
    // Nothing is done without a page, or once an exit menu has been set.
    if (m_cPagina.isEmpty() || !m_cMenuUscita.isEmpty())
        return;
    AllineaMenu();
    // m_nSchedeInput keeps NESSUNA_SCHEDA until InizializzaDaMenu copies the page's card count
    // into it, so a later call does not initialise again.
    if (m_nSchedeInput == NESSUNA_SCHEDA)
        InizializzaDaMenu();
}

// The first initialisation from the page: cards, print cards, macros and the list statement,
// the host's fields, the rights, the list's connection and columns, then the first view (the
// list, a record asked for, the picker's search or the state of a minimised form).
void kxExplorerBar::InizializzaDaMenu()
{
    ImpostaImmagini(true);
    // The window title goes with the reading so that a faulty page can be reported under the
    // form's name.
    const auto c = LeggiConfigurazioneMenu(m_pagina, m_host ? m_host->windowTitle() : QString());
    if (!c) {
        // The page's fault has been reported; the form stays uninitialised but usable.
        if (m_host) {
            m_host->setEnabled(true);
            m_host->unsetCursor();
        }
        return;
    }

    m_nSchedeInput = c->nSchedeInput;
    m_aPulsantiScheda = c->aPulsantiScheda;
    if (m_nSchedeInput > 0) {
        ImpostaTag(m_cmdButton[0], c->cComandoSchedeInput);
        for (int i = 0; i < m_nSchedeInput; ++i) {
            if (QWidget* f = Cornice(QStringLiteral("corInput"), i)) {
                // Plain frames lose their border. Group boxes keep theirs, since their title is
                // the card caption.
                if (auto* q = qobject_cast<QFrame*>(f); q && !qobject_cast<QGroupBox*>(f))
                    q->setFrameShape(QFrame::NoFrame);
                ImpostaDidascalia(f, c->aTitoliSchedaInput.value(i));
            }
        }
        // The strip of grid buttons is made only when the remainder of the page's button sum by
        // 256 is nonzero. An existing cmdGridButton on the host is reused, and UniqueConnection
        // stops a repeated initialisation from connecting twice.
        if (c->SommaPulsanti() % 256 > 0 && m_host) {
            m_cmdGrid = m_host->findChild<KXInternalButton*>(QStringLiteral("cmdGridButton"));
            if (!m_cmdGrid)
                m_cmdGrid = new KXInternalButton(m_host);
            m_cmdGrid->hide();
            connect(m_cmdGrid, &KXInternalButton::Click, this, &kxExplorerBar::cmdGrid_Click, Qt::UniqueConnection);
        }
    }
    m_nSchedeStampa = c->nSchedeStampa;
    for (int i = 0; i < m_nSchedeStampa; ++i) {
        QWidget* f = Cornice(QStringLiteral("corStampa"), i);
        // A print card takes a caption only when the page gives one; otherwise the frame keeps its
        // own.
        if (f && c->aTitoliSchedaStampa.value(i).has_value())
            ImpostaDidascalia(f, *c->aTitoliSchedaStampa.value(i));
    }
    m_nIDHelp = c->nIDHelp;
    m_colMacro = c->colMacro;
    m_colVariabili = c->colVariabili;
    if (!m_colMacro.isEmpty() || !m_colVariabili.isEmpty())
        AggiornaMacroMenu();
    m_cSqlSelect = c->cSqlSelect;
    m_cSqlFrom = c->cSqlFrom;
    m_cSqlWhere = c->cSqlWhere;
    m_lElenco = c->lElenco;

    QString cDatabase;
    // The handler may change the database name and the field count. One empty DatoScheda per field
    // is then created before InizializzaInput fills them.
    uint8_t nInput = m_nCampi;
    Eventi().InizializzaForm(cDatabase, nInput);
    m_cDatabase = cDatabase;
    m_nCampi = nInput;
    m_aDati.clear();
    for (int i = 0; i < m_nCampi; ++i)
        m_aDati.push_back(std::make_unique<DatoScheda>());
    Eventi().InizializzaInput(m_aDati);

    // The rights are set before button 0's state, which depends on m_lDirittoModifica.
    InizializzaDiritti();
    if (m_host) {
        m_host->setEnabled(true);
        m_host->unsetCursor();
    }

    if (m_lElenco) {
        // A page without keys gets one empty key, so first() always has an element to return.
        m_aChiaviRicerca = c->aChiaviRicerca.isEmpty() ? QStringList{QString()} : c->aChiaviRicerca;
        m_cChiaveOrdine = m_aChiaviRicerca.first();
        m_aCampiIntestazione = c->aCampiIntestazione;
        m_aColonne = c->aColonne;
        QWidget* griglia = ControlloOspite(QStringLiteral("dbgElenco"));
        // When InizializzaForm leaves the database empty, the list is not connected and button 0
        // stays as it was.
        if (!cDatabase.isEmpty()) {
            // Button 0 stays enabled only if it already was and the user has the right to modify.
            m_cmdButton[0]->setEnabled(m_cmdButton[0]->isEnabled() && m_lDirittoModifica);
            ImpostaTag(griglia, c->cTitoloElenco);
            CollegaElenco(*c);
        }
        bool lVisibile = true;
        // The handler may hide the grid, for example when the form only opens records.
        Eventi().VisualizzaBrowse(lVisibile);
        if (griglia)
            griglia->setVisible(lVisibile);

        // A positive opening Id opens that record on a card. -1 is reset without opening anything.
        // Otherwise the list is shown, unless a print card is about to be restored.
        if (m_nIDApertura > 0) {
            ModificaScheda(m_nIDApertura, 1, false, 0);
            if (m_host && !m_host->isVisible() && !m_lRicerca)
                m_host->show();
            if (m_nIDApertura == NUOVO_RECORD && !DisabilitaAutoIns)
                m_nIDApertura = 0;
        } else if (m_nIDApertura == -1) {
            m_nIDApertura = 0;
        } else if (m_ripristino.nVisualizza != vsStampa) {
            ImpostaVisualizza(vsElenco);
        }
        // The picker's search runs only after the list is on view. The minimised state is restored
        // last.
        if (m_lRicerca)
            AvviaRicercaPagina(int(m_nOrdineRicerca), m_cValoreRicerca);
        RipristinaDaMinimizzato();
    } else {
        // Without a list: the card minimised (card 0 otherwise), then a print card.
        ApriRecord(uint8_t(m_ripristino.nVisualizza == vsScheda ? m_ripristino.nPosizione : 0));
        if (m_ripristino.nVisualizza == vsStampa && m_nSchedeStampa > 0) {
            m_nSchedaStampa = uint8_t(m_ripristino.nPosizione);
            MostraSchedaStampa(0);
        }
    }
    // The restore values are cleared so they apply to this first view only.
    m_ripristino = {};
}

// ---- Page ------------------------------------------------------------------------------

void kxExplorerBar::TitoloCambiato()
{
    // While the control itself moves the focus through the search box, the box's focus
    // commands are not the user's.
    if (m_lFuocoInterno)
        return;
    // A title equal to the last one is ignored. "#CMD:Ricerca" is never remembered, so each search
    // command runs even when the same one arrives again: the check compares it with the last title
    // that was not a search.
    const QString t = m_barHelp->Titolo();
    if (t.isEmpty() || t == m_cUltimoTitolo)
        return;
    if (t != QLatin1String("#CMD:Ricerca"))
        m_cUltimoTitolo = t;
    EseguiComandoMenu();
}

void kxExplorerBar::ImpostaStatoMenu(const QString& cStato)
{
    if (m_cPagina.isEmpty())
        return;
    // The menu panel takes the state first and is then realigned. On the list, the grid gets the
    // focus unless the command is an order or a search, which keep the focus in the search box.
    m_barHelp->RiceviStato(cStato);
    AllineaMenu();
    if (m_nVisualizza == vsElenco) {
        const QString t = m_barHelp->Titolo();
        if (!t.startsWith(QLatin1String("#CMD:Ordine")) && !t.startsWith(QLatin1String("#CMD:Ricerca")))
            if (QWidget* g = ControlloOspite(QStringLiteral("dbgElenco")))
                g->setFocus(Qt::OtherFocusReason);
    }
}

// The native panel has no border to hide: it simply fills the side panel.
void kxExplorerBar::AllineaMenu()
{
    if (m_cPagina.isEmpty())
        return;
    m_barHelp->setGeometry(m_picHelp->rect());
}

void kxExplorerBar::ApriSezione(const QString& cSezione)
{
    // CommutaSezione toggles a section, so the current state is checked first; toggling an open
    // section would close it.
    if (!m_cPagina.isEmpty() && !m_pagina.SezioneAperta(cSezione))
        m_barHelp->CommutaSezione(cSezione);
}

void kxExplorerBar::ChiudiSezione(const QString& cSezione)
{
    if (!m_cPagina.isEmpty() && m_pagina.SezioneAperta(cSezione))
        m_barHelp->CommutaSezione(cSezione);
}

void kxExplorerBar::NascondiSchedaInput(uint8_t nScheda)
{
    // Card numbers here count from 1, so the frame index is nScheda - 1. Hiding removes both menu
    // items, while MostraSchedaInput shows only itmScheda<n> again.
    if (QWidget* f = Cornice(QStringLiteral("corInput"), nScheda - 1))
        f->setEnabled(false);
    if (m_cPagina.isEmpty())
        return;
    m_pagina.ImpostaVisualizzazione(QStringLiteral("itmONScheda") + QString::number(nScheda), QStringLiteral("none"));
    m_pagina.ImpostaVisualizzazione(QStringLiteral("itmScheda") + QString::number(nScheda), QStringLiteral("none"));
    m_barHelp->Aggiorna();
}

void kxExplorerBar::MostraSchedaInput(uint8_t nScheda)
{
    if (QWidget* f = Cornice(QStringLiteral("corInput"), nScheda - 1))
        f->setEnabled(true);
    if (m_cPagina.isEmpty())
        return;
    m_pagina.ImpostaVisualizzazione(QStringLiteral("itmScheda") + QString::number(nScheda), QStringLiteral("block"));
    m_barHelp->Aggiorna();
}

// ---- Properties ------------------------------------------------------------------------

void kxExplorerBar::ImpostaSchedaInput(uint8_t nScheda)
{
    // Acts only in card view, on a form with cards, with an index from 0 that is below the count.
    // An empty title lets MostraSchedaInputN take the frame's caption.
    if (m_nVisualizza != vsScheda || m_nSchedeInput == 0 || m_nSchedeInput == NESSUNA_SCHEDA
        || nScheda >= m_nSchedeInput)
        return;
    QString cTitolo;
    MostraSchedaInputN(nScheda, cTitolo);
}

void kxExplorerBar::ImpostaVisualizza(int nVista)
{
    // Asking for the view already shown does nothing, so the view's events do not run a second
    // time.
    if (nVista == m_nVisualizza)
        return;
    // A print card being left is closed first, so that it does not stay on view under the
    // list or the card.
    if (m_nVisualizza == vsStampa && nVista != vsStampa)
        MostraSchedaStampa(1);
    m_nVisualizza = nVista;
    QString cTitolo;
    switch (nVista) {
    case vsScheda:
        MostraSchedaInputN(m_nSchedaInput, cTitolo);
        break;
    case vsElenco:
        MostraElenco(cTitolo);
        break;
    case vsStampa:
        MostraSchedaStampa(0);
        break;
    default:
        break;
    }
}

void kxExplorerBar::ImpostaSchedaStampa(uint8_t nScheda)
{
    // Works only while a print card is on view and the index is in range.
    if (m_nVisualizza != vsStampa || nScheda >= m_nSchedeStampa)
        return;
    m_nSchedaStampa = nScheda;
    MostraSchedaStampa(0);
}

long kxExplorerBar::IDRecord() const
{
    // With a card open, the answer is the record Id kept for it. On the list it is the Id of the
    // current row, and 0 when there is no list.
    if (m_nSchedaInput != NESSUNA_SCHEDA)
        return m_nIDRecord;
    if (!m_lElenco || !m_elenco)
        return 0;
    return long(m_elenco->IdCorrente());
}

bool kxExplorerBar::PosizionaRecord(long nIDRecord)
{
    return m_elenco && m_elenco->PosizionaRecord(nIDRecord);
}

QString kxExplorerBar::Intestazione(const QString& cIntestazione)
{
    // Measures the text in the title's font and hands widths in twips to CalcolaIntestazione. That
    // call gives both the label's rectangle and the text to show. The method returns an empty
    // text.
    const QFontMetrics fm(m_barTitle->font());
    const auto d = CalcolaIntestazione(cIntestazione, TwipsDa(fm.horizontalAdvance(cIntestazione)),
                                       TwipsDa(m_barTitle->width()), TwipsDa(width()), m_nMargineTitolo);
    m_barTitle->setGeometry(RettangoloPixel(d.barTitle));
    m_barTitle->setText(d.cTesto);   // plain text: an ampersand shows as such
    return {};
}

DatoScheda& kxExplorerBar::aDati(uint8_t nDato)
{
    // The slots grow on demand. For example, index 5 with three slots resizes to six, and the slot
    // asked for is created when it is empty.
    if (nDato >= m_aDati.size())
        m_aDati.resize(size_t(nDato) + 1);
    if (!m_aDati[nDato])
        m_aDati[nDato] = std::make_unique<DatoScheda>();
    return *m_aDati[nDato];
}

QList<DatoScheda*> kxExplorerBar::aDatis() const
{
    // The pointers stay owned by m_aDati. They are valid until a slot is replaced or the vector
    // grows.
    QList<DatoScheda*> r;
    for (const auto& d : m_aDati)
        r.append(d.get());
    return r;
}

// Enabled as far as the bar itself, so a disabled host does not affect the answer.
bool kxExplorerBar::Enabled() const { return m_picHelp->isEnabledTo(const_cast<kxExplorerBar*>(this)); }

void kxExplorerBar::ImpostaEnabled(bool lAbilitato)
{
    // Button 2, the guide, is not changed. The host shows the forbidden cursor while the bar is
    // disabled.
    m_picHelp->setEnabled(lAbilitato);
    m_cmdButton[0]->setEnabled(lAbilitato);
    m_cmdButton[1]->setEnabled(lAbilitato);
    ImpostaImmagini(lAbilitato);
    if (m_host) {
        if (lAbilitato)
            m_host->unsetCursor();
        else
            m_host->setCursor(Qt::ForbiddenCursor);
    }
}

void kxExplorerBar::ImpostaImmagini(bool lAbilitate)
{
    // A disabled label is ignored by the click check in eventFilter, so the grey picture is also
    // inert.
    m_imgChiudi->setEnabled(lAbilitate);
    m_imgMinimizza->setEnabled(lAbilitate);
    m_imgChiudi->setPixmap(Immagine(lAbilitate ? 2 : 1));
    m_imgMinimizza->setPixmap(Immagine(lAbilitate ? 4 : 3));
}

void kxExplorerBar::ImpostaMostraTitoliScheda(bool l)
{
    m_lMostraTitoliScheda = l;
    m_etcTitolo->setVisible(l);
    DisponiControlli();
}

// ---- Layout ------------------------------------------------------------------------------

QWidget* kxExplorerBar::Cornice(const QString& cArray, int nIndice) const
{
    // Frames are named <array>_<index>. A negative index, such as card 0 minus 1, finds nothing.
    if (!m_host || nIndice < 0)
        return nullptr;
    return m_host->findChild<QWidget*>(cArray + u'_' + QString::number(nIndice));
}

QWidget* kxExplorerBar::ControlloOspite(const QString& cNome) const
{
    return m_host ? m_host->findChild<QWidget*>(cNome) : nullptr;
}

void kxExplorerBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    DisponiControlli();
}

bool kxExplorerBar::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_host) {
        if (e->type() == QEvent::Resize) {
            setGeometry(m_host->rect());
        } else if (e->type() == QEvent::Close && m_lCaricato) {
            // 1 when the close came from code, 0 when it came from the user. The flag is reset for
            // the next close. A true answer from objForm_QueryUnload cancels the close.
            const int nModo = m_lScaricoDaCodice ? 1 : 0;
            m_lScaricoDaCodice = false;
            if (objForm_QueryUnload(nModo)) {
                e->ignore();
                return true;
            }
            objForm_Unload();
        } else if (e->type() == QEvent::Show) {
            ImpostaProprietario();
        } else if (e->type() == QEvent::Hide) {
            EseguiComandoSospeso();
        } else if (e->type() == QEvent::WindowStateChange && e->spontaneous()) {
            RidottaDalGestoreFinestre();
        }
        return QWidget::eventFilter(o, e);
    }
    // A window the program minimises itself (the main window making room for the word
    // processor) takes its forms along on purpose: they are left minimised with it.
    if (e->type() == QEvent::WindowStateChange && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
        o->setProperty(cRidottaDalProgramma, static_cast<QWidget*>(o)->isMinimized() && !e->spontaneous());
    // A click on a window this form disabled makes the window manager activate it: the field
    // with the focus would lose it and run its exit check, though for the user nothing left
    // the form. It keeps the focus, and gets it back with the activation just below.
    if (e->type() == QEvent::FocusOut && m_lCaricato && m_host && o->isWidgetType()
        && static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason && QApplication::activeWindow()
        && !QApplication::activeWindow()->isEnabled() && QApplication::activeWindow() != m_host->window()
        && m_host->isAncestorOf(static_cast<QWidget*>(o)))
        return true;
    // A click on the window this form disabled makes that window active, though nothing in it
    // answers: the form takes the activation back, so that the keys go where the user works.
    if (e->type() == QEvent::WindowActivate && m_lCaricato && m_host && m_formPrecedente
        && o == m_formPrecedente->window() && !m_formPrecedente->isEnabled() && m_host->isVisible()
        && !m_host->isMinimized()) {
        // Deferred until the window manager has finished activating the lower form. The call then
        // checks again that the host still exists, is visible, and that the form below is still
        // disabled.
        QTimer::singleShot(0, m_host, [h = QPointer<QWidget>(m_host), sotto = m_formPrecedente] {
            if (h && h->isVisible() && sotto && !sotto->isEnabled()) {
                h->raise();
                h->activateWindow();
            }
        });
    }
    // Acts on button release and only while the picture is enabled. The event is consumed.
    if ((o == m_imgChiudi || o == m_imgMinimizza) && e->type() == QEvent::MouseButtonRelease
        && static_cast<QWidget*>(o)->isEnabled()) {
        if (o == m_imgChiudi)
            cmdButton_Click(1);
        else
            RiduciFormAIcona();
        return true;
    }
    // The host's list grid: double-click on its viewport and key release. The grid is reached
    // from the object upwards, never by searching the form: this filter sees every event of the
    // program, also while other windows of the form (a file dialog) are tearing down children.
    if (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::KeyRelease) {
        const QString cGriglia = QStringLiteral("dbgElenco");
        QObject* vista = o->objectName() == cGriglia ? o
                         : o->parent() && o->parent()->objectName() == cGriglia ? o->parent()
                                                                                 : nullptr;
        // The cast gives null for anything that is not an item view, so other objects named
        // dbgElenco are ignored.
        auto* griglia = qobject_cast<QAbstractItemView*>(vista);
        if (griglia && m_host && m_host->isAncestorOf(griglia)) {
            // A double-click on the grid's rows acts as button 0 and is consumed. A key release on
            // the grid goes to objGrid_KeyUp and still reaches the grid.
            if (o == griglia->viewport() && e->type() == QEvent::MouseButtonDblClick) {
                cmdButton_Click(0);
                return true;
            }
            if (o == griglia && e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
                objGrid_KeyUp(static_cast<QKeyEvent*>(e)->key());
        }
    }
    // Keys anywhere on the host form reach the control first.
    if (m_host && m_lCaricato && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWidgetType()) {
        // Once per key: when it reaches the control that has the focus (or the form itself),
        // not again as it travels up to the parents.
        auto* w = static_cast<QWidget*>(o);
        // With no focus widget, keys count when they reach the host itself. A focus widget that is
        // disabled gets nothing from here.
        QWidget* primo = m_host->focusWidget() ? m_host->focusWidget() : m_host;
        if (w == primo && w->isEnabled()) {
            auto* k = static_cast<QKeyEvent*>(e);
            // F1 (and the Guida button, which sends it): the form's help page.
            if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier) {
                // F1 is consumed on both press and release. The help opens only on the first
                // press, never on auto-repeat.
                if (e->type() == QEvent::KeyPress && !k->isAutoRepeat())
                    MostraGuida(ArgomentoGuidaForm(m_host->objectName()));
                return true;
            }
            if (e->type() == QEvent::KeyRelease) {
                // Releases go to objForm_KeyUp with auto-repeats left out, while every press goes
                // to objForm_KeyPress. A true answer from either consumes the key.
                if (!k->isAutoRepeat() && objForm_KeyUp(k->key(), k->modifiers()))
                    return true;
            } else if (objForm_KeyPress(k->key())) {
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// The window manager minimised the form: its title-bar button or window menu, and on a desktop
// that minimises a window with its owner (openbox among them) the main window went along. The
// form does what its own minimise does, and the windows below it come back: the program never
// leaves the screen through a form. Without its own minimise on offer (a form above it, a
// modal window, the button disabled), the form comes back as it was.
void kxExplorerBar::RidottaDalGestoreFinestre()
{
    // Acts only on a loaded form that is minimised, and not while an earlier minimise is still
    // being answered.
    if (!m_lCaricato || !m_host || !m_host->isMinimized() || m_lRiduzioneInCorso)
        return;
    // When any window in the chain was minimised by the program itself, the form is left minimised
    // with it.
    for (const QPointer<QWidget>& w : FinestreDellaForm(m_host))
        if (w->property(cRidottaDalProgramma).toBool())
            return;
    // The flag stays set until the posted answer ends, through the scope guard below, even across
    // message boxes that run their own event loop.
    m_lRiduzioneInCorso = true;
    QTimer::singleShot(0, this, [this] {
        // While the answer runs (a save, its messages), the window system may still report the
        // minimise it made: that is the same one, already being answered.
        const QPointer<kxExplorerBar> vivo(this);
        // The bar may be destroyed during the answer, for example when saving closes the form, so
        // the flag is cleared only through a pointer that is still alive.
        const auto fine = qScopeGuard([vivo] {
            if (vivo)
                vivo->m_lRiduzioneInCorso = false;
        });
        // The form may have been restored before the posted call ran.
        if (!m_lCaricato || !m_host || !m_host->isMinimized())
            return;
        // The lowest window first, as the window manager brings them back.
        const QList<QPointer<QWidget>> finestre = FinestreDellaForm(m_host);
        // The list runs from the host to its owners, so walking it backwards restores the owners
        // first and the form last.
        for (auto it = finestre.crbegin(); it != finestre.crend(); ++it)
            if (*it && (*it)->isMinimized())
                (*it)->setWindowState((*it)->windowState() & ~Qt::WindowMinimized);
        // The form's own minimise runs only when its picture is visible and enabled and no modal
        // window other than the host is open. Otherwise the windows have simply come back.
        QWidget* modale = QApplication::activeModalWidget();
        if (!m_imgMinimizza->isHidden() && m_imgMinimizza->isEnabled() && (!modale || modale == m_host))
            RiduciFormAIcona();
    });
}

void kxExplorerBar::DisponiControlli()
{
    // Setting geometries here can lead back to this method through resizeEvent and the host
    // filter. The flag stops that nested call.
    if (m_lDisposizioneInCorso || !m_host)
        return;
    m_lDisposizioneInCorso = true;
    setGeometry(m_host->rect());

    ParametriDisposizione p;
    // The layout works in twips from pixel sizes; RettangoloPixel converts each result back to
    // pixels.
    p.nLarghezza = TwipsDa(m_host->width());
    p.nAltezza = TwipsDa(m_host->height());
    p.lMostraTitoliScheda = m_lMostraTitoliScheda;
    const Qt::WindowFlags bandiere = m_host->windowFlags();
    // A window counts as having its own buttons only when it has both the custom hint and the
    // minimise hint.
    p.lFinestraConPulsanti = bandiere.testFlag(Qt::CustomizeWindowHint) && bandiere.testFlag(Qt::WindowMinimizeButtonHint);
    p.nFormCaricati = ContaFormCaricati();
    p.lOpzioneDaChiusura = Minimize().lOpzioneDaChiusura;
    p.dimImmagine = QSize(TwipsDa(m_imgMinimizza->width()), TwipsDa(m_imgMinimizza->height()));
    p.nAltezzaLinea = TwipsDa(m_lineButton->height());
    p.dimRicerca = QSize(TwipsDa(m_cmdRicerca->width()), TwipsDa(m_cmdRicerca->height()));
    p.nAltezzaAttendere = TwipsDa(m_etcAttendere->height());
    const DisposizioneControllo d = CalcolaDisposizione(p);
    // The option is used by one layout and then cleared.
    Minimize().lOpzioneDaChiusura = false;

    m_picHelp->setGeometry(RettangoloPixel(d.picHelp));
    m_barHelp->setGeometry(m_picHelp->rect());
    // The margin is kept for Intestazione, which lays out the title again later.
    m_nMargineTitolo = d.nMargineTitolo;
    m_imgChiudi->setVisible(d.lChiudiVisibile);
    m_imgMinimizza->setVisible(d.lMinimizzaVisibile);
    m_imgChiudi->move(RettangoloPixel(d.imgChiudi).topLeft());
    m_imgMinimizza->move(RettangoloPixel(d.imgMinimizza).topLeft());
    m_barButton->setGeometry(RettangoloPixel(d.barButton));
    m_barTitle->setGeometry(RettangoloPixel(d.barTitle));
    // The title keeps its whole line, descenders included: it may grow into the margin above
    // the working area.
    QRect titolo = RettangoloPixel(d.etcTitolo);
    // For example, a layout height of 20 px with a font line of 25 px gives 29 px.
    titolo.setHeight(qMax(titolo.height(), m_etcTitolo->fontMetrics().height() + 4));
    m_etcTitolo->setGeometry(titolo);
    m_etcAttendere->setGeometry(RettangoloPixel(d.etcAttendere));
    for (int n = 0; n < 3; ++n)
        m_cmdButton[n]->setGeometry(RettangoloPixel(d.cmdButton[n]));
    m_cmdRicerca->setGeometry(RettangoloPixel(d.cmdRicerca));
    m_lineButton->setGeometry(RettangoloPixel(d.lineButton));
    // The pictures are raised over the band labels, which could otherwise cover them.
    m_imgChiudi->raise();
    m_imgMinimizza->raise();

    const QRect area = RettangoloPixel(d.areaLavoro);
    // Frames are found by consecutive index, so the loop stops at the first gap: with corInput_0,
    // corInput_1 and corInput_3, the last is neither placed nor hidden.
    if (QWidget* g = ControlloOspite(QStringLiteral("dbgElenco")))
        Posiziona(g, m_host, area);
    for (int i = 0; QWidget* f = Cornice(QStringLiteral("corInput"), i); ++i) {
        Posiziona(f, m_host, area);
        // Every frame is hidden, and the one on view is shown again just below.
        f->hide();
    }
    for (int i = 0; QWidget* f = Cornice(QStringLiteral("corStampa"), i); ++i) {
        Posiziona(f, m_host, area);
        f->hide();
        Sfondo(f, Qt::white);
    }
    // The card or print card on view stays on view.
    if (m_nVisualizza == vsScheda)
        if (QWidget* f = Cornice(QStringLiteral("corInput"), m_nSchedaInput))
            f->show();
    if (m_nVisualizza == vsStampa)
        if (QWidget* f = Cornice(QStringLiteral("corStampa"), m_nSchedaStampa))
            f->show();
    // The bar goes back beneath the controls it has just placed.
    lower();
    m_lDisposizioneInCorso = false;
}

// ---- Views -------------------------------------------------------------------------------

void kxExplorerBar::MostraSchedaInputN(uint8_t nScheda, QString& cTitolo)
{
    // A print card on view is closed first.
    if (m_nVisualizza == vsStampa)
        MostraSchedaStampa(1);
    nScheda = SchedaDellaCornice(nScheda);
    QWidget* f = Cornice(QStringLiteral("corInput"), nScheda);
    if (cTitolo.isEmpty())
        cTitolo = Didascalia(f);
    // The frame is shown only when the card changes; the same card is only raised.
    if (nScheda != m_nSchedaInput) {
        if (f) {
            Sfondo(f, Qt::white);
            f->show();
        }
        if (QWidget* s = Cornice(QStringLiteral("corScheda"), nScheda))
            s->hide();
        m_nSchedaInput = nScheda;
    }
    m_etcTitolo->setText(cTitolo);
    if (f)
        f->raise();
    // Button 0 takes the card command kept in its Tag.
    m_cmdButton[0]->setText(Tag(m_cmdButton[0]));
    m_cmdButton[0]->show();
    m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
    // The grid buttons follow m_nSchedaInput, so they are placed only after it is updated.
    PosizionaPulsantiGriglia();
    m_nVisualizza = vsScheda;
    // Menu states count cards from 1, so card 0 is "EditMode1".
    ImpostaStatoMenu(QStringLiteral("EditMode") + QString::number(m_nSchedaInput + 1));
    ImpostaTabStop();
    AggiornaMacroMenu();
    // The handler gets copies, so changes it makes to the type or the card are not read back.
    int nTipo = vsScheda;
    uint8_t n = m_nSchedaInput;
    Eventi().SchedaVisualizza(m_aDati, nTipo, n);
}

void kxExplorerBar::MostraElenco(QString& cTitolo)
{
    if (m_lElenco) {
        if (m_nVisualizza == vsStampa)
            MostraSchedaStampa(1);
        m_nSchedaInput = NESSUNA_SCHEDA;
        QWidget* griglia = ControlloOspite(QStringLiteral("dbgElenco"));
        if (griglia)
            griglia->raise();
        // A picker shows select. Button 0 is visible only for a picker or a form without cards,
        // since otherwise it would open a card.
        m_cmdButton[0]->setText(m_lRicerca ? QStringLiteral("&Seleziona") : Tag(m_cmdButton[0]));
        m_cmdButton[0]->setVisible(m_lRicerca || m_nSchedeInput == 0);
        m_cmdButton[1]->setText(QStringLiteral("&Chiudi"));
        m_nVisualizza = vsElenco;
        ImpostaStatoMenu(QStringLiteral("EditModeOFF"));
        Intestazione(QString());
        int nTipo = vsElenco;
        uint8_t n = m_nSchedaInput;
        Eventi().SchedaVisualizza(m_aDati, nTipo, n);
        // With no title given, the list uses the title kept in the grid's Tag. It is blanked while
        // card titles are off.
        if (cTitolo.isEmpty())
            cTitolo = Tag(griglia);
        m_etcTitolo->setText(m_lMostraTitoliScheda ? cTitolo : QString());
    }
    // Tab stops and macros are refreshed even on a form without a list.
    ImpostaTabStop();
    AggiornaMacroMenu();
}

void kxExplorerBar::MostraSchedaStampa(int nModo)
{
    if (m_nSchedeStampa != 0) {
        // With no print card chosen, the first one is used.
        if (m_nSchedaStampa == NESSUNA_SCHEDA)
            m_nSchedaStampa = 0;
        QWidget* f = Cornice(QStringLiteral("corStampa"), m_nSchedaStampa);
        // The print runs at once, the focus goes to the host, and the view does not change.
        if (!f) {
            // No frame for this print card: print at once.
            StampaScheda();
            if (m_host)
                m_host->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Mode 0 shows the card, 1 hides it and forgets it, and 2 hides it and returns to the card
        // or list the form came from. Mode 2 sets the captions directly, without calling the
        // view's events.
        f->setVisible(nModo == 0);
        switch (nModo) {
        case 0: {
            f->raise();
            m_cmdButton[0]->setText(QStringLiteral("&Stampa"));
            m_cmdButton[0]->show();
            m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
            m_nVisualizza = vsStampa;
            int nTipo = vsStampa;
            uint8_t n = m_nSchedaStampa;
            Eventi().SchedaVisualizza(m_aDati, nTipo, n);
            m_etcTitolo->setText(Didascalia(f));
            break;
        }
        case 1:
            m_nSchedaStampa = NESSUNA_SCHEDA;
            break;
        case 2:
            m_nSchedaStampa = NESSUNA_SCHEDA;
            if (m_nSchedaInput == NESSUNA_SCHEDA) {
                m_etcTitolo->setText(Tag(ControlloOspite(QStringLiteral("dbgElenco"))));
                m_cmdButton[0]->setText(m_lRicerca ? QStringLiteral("&Seleziona") : Tag(m_cmdButton[0]));
                m_cmdButton[0]->setVisible(m_lRicerca || m_nSchedeInput == 0);
                m_cmdButton[1]->setText(QStringLiteral("&Chiudi"));
                m_nVisualizza = vsElenco;
            } else {
                m_etcTitolo->setText(Didascalia(Cornice(QStringLiteral("corInput"), m_nSchedaInput)));
                m_cmdButton[0]->setText(Tag(m_cmdButton[0]));
                m_cmdButton[0]->show();
                m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
                m_nVisualizza = vsScheda;
            }
            break;
        default:
            break;
        }
    }
    ImpostaTabStop();
    AggiornaMacroMenu();
}

void kxExplorerBar::PosizionaPulsantiGriglia()
{
    if (!m_cmdGrid)
        return;
    // Buttons by count: 1 shows only modify, 2 shows add and delete, 3 or more show all three.
    const PulsantiScheda p = m_aPulsantiScheda.value(m_nSchedaInput);
    const bool visibile = p.nPulsanti != 0;
    if (visibile) {
        QWidget* f = Cornice(QStringLiteral("corInput"), m_nSchedaInput);
        // The strip moves into the frame of the card on view.
        if (f && m_cmdGrid->parentWidget() != f)
            m_cmdGrid->setParent(f);
        m_cmdGrid->setKxAggiungiVisible(p.nPulsanti > 1);
        m_cmdGrid->setKxEliminaVisible(p.nPulsanti > 1);
        m_cmdGrid->setKxModificaVisible(p.nPulsanti != 2);
        // The grid named grdInput<card> is mapped into frame coordinates and passed in twips to
        // PosizioneStriscia. The strip is moved to the result, converted back to pixels.
        QWidget* g = f ? f->findChild<QWidget*>(QStringLiteral("grdInput") + QString::number(m_nSchedaInput)) : nullptr;
        if (g) {
            QRect rg(g->parentWidget()->mapTo(f, g->pos()), g->size());
            const QRect twips(TwipsDa(rg.x()), TwipsDa(rg.y()), TwipsDa(rg.width()), TwipsDa(rg.height()));
            const QPoint pos = PosizioneStriscia(twips, QSize(TwipsDa(m_cmdGrid->width()), TwipsDa(m_cmdGrid->height())));
            m_cmdGrid->move(PixelDa(pos.x()), PixelDa(pos.y()));
        }
        // Click focus keeps the strip's buttons out of the tab order.
        for (int n = 0; n < 3; ++n)
            m_cmdGrid->cmdButton(n)->setFocusPolicy(Qt::ClickFocus);
        m_cmdGrid->raise();
    }
    m_cmdGrid->setVisible(visibile);
    // The enabled state follows the card right even when the strip is hidden.
    m_cmdGrid->setKxAggiungiEnabled(m_lDirittoScheda);
    m_cmdGrid->setKxModificaEnabled(m_lDirittoScheda);
    m_cmdGrid->setKxEliminaEnabled(m_lDirittoScheda);
}

void kxExplorerBar::ImpostaTabStop()
{
    if (!m_host)
        return;
    QWidget* candidato = nullptr;
    const auto nellaScheda = [](const Contenitore& c, const QString& cArray, uint8_t nScheda) {
        if (c.cArray != cArray || nScheda == NESSUNA_SCHEDA)
            return false;
        // A frame matches its own card index, or a two-digit index whose tens minus one is the
        // card: corInput_23 gives 23/10 - 1 = 1, so it belongs to card 1.
        return c.nIndice == nScheda || (c.nIndice > 9 && c.nIndice / 10 - 1 == nScheda);
    };
    const QList<QWidget*> controlli = m_host->findChildren<QWidget*>();
    for (QWidget* w : controlli) {
        // The bar's own controls and separate windows are left alone.
        if (w == this || isAncestorOf(w) || w->isWindow())
            continue;
        const Qt::FocusPolicy originale = PoliticaOriginale(w);
        if (!(originale & Qt::TabFocus))
            continue;   // not a control with a tab stop
        // Parts of a composite control follow the control.
        bool parte = false;
        // A control with a tab-stop ancestor inside the host is part of that ancestor and is
        // skipped.
        for (QWidget* p = w->parentWidget(); p && p != m_host; p = p->parentWidget())
            if (PoliticaOriginale(p) & Qt::TabFocus)
                parte = true;
        if (parte)
            continue;
        // The strip's controls are never counted as in view, so they lose their tab stop here.
        const bool striscia = m_cmdGrid && (w == m_cmdGrid || m_cmdGrid->isAncestorOf(w));
        bool inVista = false;
        if (!striscia) {
            const Contenitore c = ContenitoreDi(w, m_host);
            switch (m_nVisualizza) {
            case vsScheda:
                // With an inner card set, only corScheda frames of the current card are in view.
                inVista = m_nSchedaInterna != 0
                              ? c.cArray == QLatin1String("corScheda") && c.nIndice == m_nSchedaInput
                              : nellaScheda(c, QStringLiteral("corInput"), m_nSchedaInput);
                break;
            case vsStampa:
                inVista = nellaScheda(c, QStringLiteral("corStampa"), m_nSchedaStampa);
                break;
            case vsElenco:
                inVista = w->objectName() == QLatin1String("dbgElenco");
                break;
            default:
                break;
            }
        }
        // Only the TabFocus bit is removed, so a control out of view can still take the focus with
        // a click.
        w->setFocusPolicy(inVista ? originale : Qt::FocusPolicy(originale & ~Qt::TabFocus));
        if (!inVista)
            continue;
        // On the list, the last grid found wins. On a card, the first enabled, shown control wins,
        // unless a later one tagged "*" takes over.
        if (m_nVisualizza == vsElenco)
            candidato = w;
        else if (w->isEnabled() && !w->isHidden() && (!candidato || Tag(w) == QLatin1String("*")))
            candidato = w;
    }
    // With no candidate, the focus stays where it was.
    if (candidato)
        candidato->setFocus(Qt::OtherFocusReason);
}

} // namespace qv
