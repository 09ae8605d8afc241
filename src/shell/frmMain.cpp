/*
 * Builds the program's main window. At the top is a bar holding the menu, a search box, an
 * optional logo and the toolbar. Below is a desktop with background pictures, an information panel
 * and a company banner, and at the bottom a status bar. Menu and toolbar items come from tables
 * and call EseguiOpzione with their key, which hands it to a callback; searching, opening
 * addresses and closing also use callbacks when set. Icons are made only when first drawn by
 * MotoreIconaDifferita and cached per window in m_icone. The desktop pictures and minimised-form
 * buttons are placed in twips by DisponiDesktop and DisponiIcone, then converted to pixels on each
 * resize.
 */
#include "shell/frmMain.h"

#include "core/kxSistema.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxServizi.h"
#include "core/mDittaInLinea.h"
#include "platform/RegistroSistema.h"
#include "shell/FamiglieCaratteri.h"
#include "shell/ImmaginiConservate.h"
#include "shell/ctlMinimize.h"
#include "shell/kxInformazioni.h"
#include "shell/kxMinimize.h"
#include "shell/kxProdotto.h"
#include "shell/mMenuPrincipale.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace qv {

namespace {

// Set by the constructor; the destructor clears it only if it still points to that window.
frmMain* g_frmMain = nullptr;

const QColor COLORE_DESKTOP(196, 209, 235);   // &H00EBD1C4
const QColor COLORE_BANNER(128, 128, 255);    // &H00FF8080
const QColor COLORE_SUGGERIMENTO(192, 192, 192);
// The hint is kept as the box's own text, in grey. The focus handlers remove it and put it back,
// and the search picture never searches for it.
const QString SUGGERIMENTO = QStringLiteral("Cerca...");
const QString NESSUNA_DITTA = QStringLiteral("** NESSUNA DITTA IN LINEA **");
// The icon number of a menu item whose icon is not loaded yet.
constexpr const char* ICONA_DA_CARICARE = "qvIconaDaCaricare";

// Each of the four values is converted on its own, so width and height are rounded by themselves
// rather than taken from rounded edges.
QRect InPixel(const QRect& r)
{
    return QRect(PixelDaTwips(r.left()), PixelDaTwips(r.top()), PixelDaTwips(r.width()), PixelDaTwips(r.height()));
}

QSize InTwips(const QSize& s) { return QSize(TwipsDaPixel(s.width()), TwipsDaPixel(s.height())); }

// What the pictures of the style's icons depend on: Qt and its style, the icon theme and the
// platform, and the colours the style draws the disabled and selected pictures with.
QString ContestoImmagini()
{
    // Part of every kept picture's key, so that a change in Qt, style, theme, platform or these
    // two colours gives new keys and old pictures are not read back.
    const QPalette colori = QGuiApplication::palette();
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(QLatin1String(qVersion()), QApplication::style()->name(), QIcon::themeName(), QGuiApplication::platformName(),
             QString::number(colori.color(QPalette::Disabled, QPalette::Window).rgba(), 16),
             QString::number(colori.color(QPalette::Active, QPalette::Highlight).rgba(), 16));
}

// An icon decoded the first time it is drawn or measured: the toolbar's buttons cost no
// decoding until the window is painted. Copies share the icon once made. The icons it makes
// are never empty (a theme icon, or else the style's standard one), so asking that makes nothing.
// With a key (cConserva: which of the style's icons it is), the pictures it draws are kept in the
// temporary folder and read back at the next start instead of decoding the icon again.
class MotoreIconaDifferita : public QIconEngine {
public:
    // The state lives in a shared_ptr, so copies of the engine share the decoded icon and the
    // drawn pictures until clone gives a copy its own state.
    explicit MotoreIconaDifferita(std::function<QIcon()> crea, QString cConserva = {}) : m_stato(std::make_shared<Stato>())
    {
        m_stato->crea = std::move(crea);
        m_stato->cConserva = std::move(cConserva);
    }

    void paint(QPainter* p, const QRect& r, QIcon::Mode m, QIcon::State s) override { Icona().paint(p, r, Qt::AlignCenter, m, s); }
    QSize actualSize(const QSize& size, QIcon::Mode m, QIcon::State s) override { return Icona().actualSize(size, m, s); }
    QPixmap pixmap(const QSize& size, QIcon::Mode m, QIcon::State s) override
    {
        // With no key, the picture is drawn each time at a device ratio of 1 and kept nowhere.
        if (m_stato->cConserva.isEmpty())
            return Icona().pixmap(size, 1.0, m, s);
        // The key is the icon's name, the context, the size and the numeric mode and state: a
        // 32x32 request adds "|32x32|" followed by those two numbers.
        const QString k = m_stato->cConserva + u'|' + ContestoImmagini()
            + QStringLiteral("|%1x%2|%3|%4").arg(size.width()).arg(size.height()).arg(int(m)).arg(int(s));
        // Looked up first in memory, then on disk. Only when both miss is the icon decoded and its
        // picture saved for the next start.
        if (const auto it = m_stato->disegnate.constFind(k); it != m_stato->disegnate.cend())
            return *it;
        QPixmap p = LeggiImmagineConservata(k);
        if (p.isNull()) {
            p = Icona().pixmap(size, 1.0, m, s);
            ConservaImmagine(k, p);
        }
        m_stato->disegnate.insert(k, p);
        return p;
    }
    QList<QSize> availableSizes(QIcon::Mode m, QIcon::State s) override { return Icona().availableSizes(m, s); }
    QString iconName() override { return Icona().name(); }
    // Reports non-null while the creator has not run, so asking decodes nothing.
    bool isNull() override { return !m_stato->crea && m_stato->icona.isNull(); }
    void addPixmap(const QPixmap& px, QIcon::Mode m, QIcon::State s) override
    {
        // The icon is made before it is changed; otherwise a later Icona call would run the
        // creator and overwrite what was added.
        Icona();
        Cambiata();
        m_stato->icona.addPixmap(px, m, s);
    }
    void addFile(const QString& cFile, const QSize& size, QIcon::Mode m, QIcon::State s) override
    {
        Icona();
        Cambiata();
        m_stato->icona.addFile(cFile, size, m, s);
    }
    QString key() const override { return QStringLiteral("qvIconaDifferita"); }
    // A copy about to be changed: it changes on its own.
    QIconEngine* clone() const override
    {
        // The copy constructor copies the shared pointer, and replacing it with a copy of the
        // state separates the clone.
        auto* c = new MotoreIconaDifferita(*this);
        c->m_stato = std::make_shared<Stato>(*m_stato);
        return c;
    }

private:
    struct Stato {
        std::function<QIcon()> crea;
        QIcon icona;
        QString cConserva;
        QHash<QString, QPixmap> disegnate;   // by key, the pictures drawn so far
    };

    // Runs the creator at most once and then drops it; later calls return the stored icon.
    const QIcon& Icona()
    {
        if (m_stato->crea) {
            m_stato->icona = m_stato->crea();
            m_stato->crea = nullptr;
        }
        return m_stato->icona;
    }

    // An icon changed by hand is no longer the one its key names.
    void Cambiata()
    {
        m_stato->cConserva.clear();
        m_stato->disegnate.clear();
    }

    std::shared_ptr<Stato> m_stato;
};

// Returns an empty pixmap when the file is not in the temporary folder, so the label shows
// nothing.
QPixmap CaricaImmagine(const QString& cNome)
{
    const QString f = CartellaTemporanea() + cNome;
    return QFileInfo::exists(f) ? QPixmap(f) : QPixmap();
}


// The search box: white, in a one-pixel border of the desktop's colour, darker. Painted here
// rather than by a style sheet, which would put the box and its contents under a style of their
// own while the main window is built.
class RiquadroRicerca : public QFrame {
public:
    // The margins keep the one-pixel border drawn by paintEvent clear of the children on the left,
    // right and bottom.
    explicit RiquadroRicerca(QWidget* padre) : QFrame(padre) { setContentsMargins(1, 0, 1, 1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(COLORE_DESKTOP.darker(130));
        // Shrunk by one pixel so the right and bottom lines of the pen fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

frmMain* FinestraPrincipale() { return g_frmMain; }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    // Set first, so FinestraPrincipale already works while the window is built. The window is then
    // disabled from the start.
    g_frmMain = this;
    ImpostaPrincipale(this);
    setObjectName(QStringLiteral("frmMain"));
    setEnabled(false);

    // Design mode, from the program folder.
    ImpostaProgettazione(DeterminaProgettazione(Percorso(pProgramma)));

    QPalette pal = palette();
    pal.setColor(QPalette::Window, COLORE_DESKTOP);
    setPalette(pal);

    setWindowTitle(TitoloFinestraPrincipale());

    // The recent list is loaded before the menu exists and capped at four, one entry for each
    // MRUList item.
    m_mru.Carica(CHIAVE_PROGRAMMA, 0);
    m_mru.ImpostaMassimo(4);

    CostruisciMenu();
    CostruisciToolbar();
    CostruisciDesktop();
    CostruisciBarraStato();

    DisplayMRUList();
    // After DisplayMRUList, the first recent item is made uncheckable and unchecked.
    if (QAction* a = Voce(QStringLiteral("MRUList1"))) {
        a->setChecked(false);
        a->setCheckable(false);
    }
    // Option 0 is switched off, so the company items start disabled while no company is open.
    AttivaOpzione(0, false);
    if (Progettazione())
        setWindowTitle(objectName() + QStringLiteral(" - ") + windowTitle());

    resize(1024, 700);
}

frmMain::~frmMain()
{
    if (g_frmMain == this)
        g_frmMain = nullptr;
    if (Principale() == this)
        ImpostaPrincipale(nullptr);
}

QString frmMain::TitoloPrincipale() const { return windowTitle(); }

void frmMain::EseguiOpzione(const QString& cOpzione)
{
    if (m_eseguiOpzione)
        m_eseguiOpzione(cOpzione);
}

// Maps a menu icon number to a theme name and a standard picture. Numbers missing from the table,
// such as 10, 11 or 16, give an empty icon.
QIcon frmMain::IconaMenu(int n) const
{
    struct Icona { int n; const char* tema; QStyle::StandardPixmap sp; };
    static const Icona icone[] = {
        {0, "document-new", QStyle::SP_FileIcon},
        {1, "document-open", QStyle::SP_DirOpenIcon},
        {2, "folder-open", QStyle::SP_DirOpenIcon},
        {3, "window-close", QStyle::SP_DialogCloseButton},
        {4, "document-save-as", QStyle::SP_DialogSaveButton},
        {5, "edit-delete", QStyle::SP_TrashIcon},
        {6, "document-properties", QStyle::SP_FileDialogInfoView},
        {7, "application-exit", QStyle::SP_DialogCancelButton},
        {8, "contact-new", QStyle::SP_FileDialogContentsView},
        {9, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
        {12, "package-x-generic", QStyle::SP_DriveHDIcon},
        {13, "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
        {14, "x-office-document", QStyle::SP_FileDialogListView},
        {15, "accessories-text-editor", QStyle::SP_FileDialogContentsView},
        {17, "text-x-generic", QStyle::SP_FileDialogContentsView},
        {19, "text-x-generic-template", QStyle::SP_FileLinkIcon},
        {20, "document-export", QStyle::SP_DialogSaveButton},
        {21, "accessories-calculator", QStyle::SP_ComputerIcon},
        {22, "folder-documents", QStyle::SP_DirIcon},
        {23, "folder-templates", QStyle::SP_DirLinkIcon},
        {24, "drive-harddisk", QStyle::SP_DriveHDIcon},
        {25, "view-refresh", QStyle::SP_BrowserReload},
        {26, "network-server", QStyle::SP_DriveNetIcon},
        {27, "system-software-update", QStyle::SP_ArrowDown},
        {28, "help-faq", QStyle::SP_MessageBoxQuestion},
        {29, "preferences-desktop-remote-desktop", QStyle::SP_ComputerIcon},
        {30, "web-browser", QStyle::SP_DriveNetIcon},
        {31, "mail-message-new", QStyle::SP_ArrowRight},
        {32, "document-open-recent", QStyle::SP_FileDialogDetailedView},
        {33, "help-browser", QStyle::SP_DialogHelpButton},
        {34, "help-about", QStyle::SP_MessageBoxInformation},
        {38, "document-import", QStyle::SP_ArrowUp},
        {39, "document-import", QStyle::SP_ArrowUp},
        {40, "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
        {41, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
        {42, "x-office-spreadsheet", QStyle::SP_FileDialogContentsView},
        {43, "x-office-presentation", QStyle::SP_FileDialogInfoView},
        {44, "x-office-presentation", QStyle::SP_FileDialogInfoView},
        {45, "x-office-presentation", QStyle::SP_FileDialogInfoView},
        {46, "x-office-presentation", QStyle::SP_FileDialogInfoView},
        {48, "view-list-details", QStyle::SP_FileDialogContentsView},
        {49, "view-list-details", QStyle::SP_FileDialogInfoView},
    };
    for (const Icona& i : icone)
        if (i.n == n)
            return IconaTipo(QString::fromLatin1(i.tema), i.sp);
    return QIcon();
}

QIcon frmMain::IconaTipo(const QString& cTema, int nStandard) const
{
    // Cached by theme name, so table rows that share a name (x-office-spreadsheet, for example)
    // share one icon and one decoding.
    if (const auto it = m_icone.constFind(cTema); it != m_icone.cend())
        return *it;
    QIcon i;
    // Only the presence of the theme icon is checked now; fromTheme runs when the icon is first
    // drawn. These icons get no key, so their pictures are not kept on disk.
    if (QIcon::hasThemeIcon(cTema)) {
        i = QIcon(new MotoreIconaDifferita([cTema] { return QIcon::fromTheme(cTema); }));
    } else {
        // Kinds missing from the theme share the decoding of their standard icon.
        i = IconaStandard(nStandard);
    }
    m_icone.insert(cTema, i);
    return i;
}

QIcon frmMain::IconaStandard(int nStandard) const
{
    // Standard icons are cached under ":standard:<n>", a key that none of the table's theme names
    // takes.
    const QString cStandard = QStringLiteral(":standard:%1").arg(nStandard);
    if (const auto it = m_icone.constFind(cStandard); it != m_icone.cend())
        return *it;
    // With the QPointer, a creator run after the window is destroyed returns an empty icon instead
    // of using the window.
    const QPointer<const frmMain> finestra(this);
    const QIcon i(new MotoreIconaDifferita(
        [finestra, nStandard] {
            return finestra ? finestra->style()->standardIcon(QStyle::StandardPixmap(nStandard)) : QIcon();
        },
        QStringLiteral("standard|%1").arg(nStandard)));
    m_icone.insert(cStandard, i);
    return i;
}

void frmMain::IconeAllaComparsa(QMenu* menu)
{
    // The icons of a menu's items are set only when that menu is about to show. The property is
    // then cleared, so each item is set once.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* a : menu->actions())
            if (const QVariant n = a->property(ICONA_DA_CARICARE); n.isValid()) {
                a->setIcon(IconaMenu(n.toInt()));
                a->setProperty(ICONA_DA_CARICARE, QVariant());
            }
    });
}

QIcon frmMain::IconaToolbar(int n) const
{
    // Toolbar picture n, from 0 to 8, is menu icon menu[n]: for example, 3 gives menu icon 13. Any
    // other n gives an empty icon.
    static const int menu[] = {0, 1, 3, 13, 15, 20, 24, 29, 7};
    return n >= 0 && n < 9 ? IconaMenu(menu[n]) : QIcon();
}

// Drawn before the window is shown, from the one small picture of the style's icon: cheaper than
// reading a kept picture back, which would be the first of the start.
QPixmap frmMain::Logo() const { return style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32); }

void frmMain::CostruisciMenu()
{
    // One container holds the menu row and, below it, the toolbar. CostruisciToolbar adds the
    // toolbar and installs the container, so it must run after this.
    m_rebar = new QWidget(this);
    m_rebar->setObjectName(QStringLiteral("ReBarMain"));
    auto* colonna = new QVBoxLayout(m_rebar);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    auto* riga = new QHBoxLayout;
    riga->setContentsMargins(0, 0, 4, 0);
    colonna->addLayout(riga);

    m_barMenu = new QMenuBar(m_rebar);
    m_barMenu->setObjectName(QStringLiteral("ToolbarMenu"));
    // Non-native, so the bar stays inside the window next to the search box.
    m_barMenu->setNativeMenuBar(false);
    riga->addWidget(m_barMenu);

    // Search box, on the menu bar's line.
    m_picRicerca = new RiquadroRicerca(m_rebar);
    m_picRicerca->setObjectName(QStringLiteral("picRicerca"));
    m_picRicerca->setFixedSize(PixelDaTwips(2835), PixelDaTwips(290) + 4);
    m_picRicerca->setFocusPolicy(Qt::StrongFocus);
    auto* ric = new QHBoxLayout(m_picRicerca);
    ric->setContentsMargins(3, 1, 1, 1);
    ric->setSpacing(2);
    // The box starts out showing the grey hint as its text.
    m_txtRicerca = new QLineEdit(SUGGERIMENTO, m_picRicerca);
    m_txtRicerca->setObjectName(QStringLiteral("txtRicerca"));
    m_txtRicerca->setFrame(false);
    m_txtRicerca->setFixedWidth(PixelDaTwips(2500));
    QPalette p = m_txtRicerca->palette();
    p.setColor(QPalette::Text, COLORE_SUGGERIMENTO);
    m_txtRicerca->setPalette(p);
    // The box's focus and key events go to eventFilter, which drives the hint and the search.
    m_txtRicerca->installEventFilter(this);
    ric->addWidget(m_txtRicerca);
    m_imgRicerca = new QLabel(m_picRicerca);
    m_imgRicerca->setObjectName(QStringLiteral("imgRicerca"));
    // Without a theme's icon, the style's standard picture in its smallest size, brought to the
    // box's size as the icon would be: the standard icon decodes all its sizes, the largest of
    // them alone costing more than the rest of the box.
    const QIcon iconaTema = QIcon::fromTheme(QStringLiteral("edit-find"));
    m_imgRicerca->setPixmap((iconaTema.isNull() ? QIcon(style()->standardPixmap(QStyle::SP_FileDialogContentsView)) : iconaTema)
                                .pixmap(14, 14));
    m_imgRicerca->setFixedSize(PixelDaTwips(270), PixelDaTwips(270));
    m_imgRicerca->setCursor(Qt::PointingHandCursor);
    m_imgRicerca->installEventFilter(this);
    ric->addWidget(m_imgRicerca);
    riga->addSpacing(8);
    riga->addWidget(m_picRicerca, 0, Qt::AlignVCenter);
    riga->addStretch(1);

    // The logo band, where the bar controls are recent enough.
    if (MostraBandaLogo(QT_VERSION_MAJOR, QT_VERSION_MINOR)) {
        auto* picTest = new QFrame(m_rebar);
        picTest->setObjectName(QStringLiteral("picTest"));
        picTest->setFixedSize(PixelDaTwips(556), PixelDaTwips(315));
        auto* l = new QHBoxLayout(picTest);
        l->setContentsMargins(0, 0, 0, 0);
        auto* logo = new QLabel(picTest);
        logo->setObjectName(QStringLiteral("imgLogo_0"));
        logo->setPixmap(Logo().scaled(picTest->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo->setAlignment(Qt::AlignCenter);
        logo->setToolTip(QStringLiteral("Clicca qui per accedere al sito QUORVEL"));
        logo->setCursor(Qt::PointingHandCursor);
        logo->installEventFilter(this);
        l->addWidget(logo);
        riga->addWidget(picTest);
    }

    // The menu tree, each item under the last item of the level above.
    QMenu* barra = nullptr;
    QMenu* sottomenu = nullptr;
    for (const VoceMenu& v : VociPresenti(Progettazione())) {
        QMenu* padre = v.nLivello == 2 ? sottomenu : barra;
        switch (v.tipo) {
        case TipoVoce::Barra: {
            barra = m_barMenu->addMenu(v.cCaption);
            barra->setObjectName(v.cKey);
            barra->menuAction()->setObjectName(v.cKey);
            m_voci.insert(v.cKey, barra->menuAction());
            IconeAllaComparsa(barra);
            const QString key = v.cKey;
            // Opening a top menu moves the focus to the search frame and runs the menu's own key
            // as an option.
            connect(barra, &QMenu::aboutToShow, this, [this, key] {
                m_picRicerca->setFocus();
                EseguiOpzione(key);
            });
            break;
        }
        case TipoVoce::Sottomenu:
            sottomenu = padre->addMenu(v.cCaption);
            // The icon number is stored as a property; the parent menu's IconeAllaComparsa sets
            // the icon when that menu is first shown.
            sottomenu->menuAction()->setProperty(ICONA_DA_CARICARE, v.nIcona);
            IconeAllaComparsa(sottomenu);
            sottomenu->setObjectName(v.cKey);
            sottomenu->menuAction()->setObjectName(v.cKey);
            m_voci.insert(v.cKey, sottomenu->menuAction());
            break;
        case TipoVoce::Separatore:
            padre->addSeparator();
            break;
        case TipoVoce::SeparatoreTitolato:
            // The caption's first character is dropped, and the rest becomes the section title.
            padre->addSection(v.cCaption.mid(1));
            break;
        case TipoVoce::Comando:
        case TipoVoce::Recente: {
            QAction* a = padre->addAction(v.cCaption);
            a->setProperty(ICONA_DA_CARICARE, v.nIcona);
            a->setObjectName(v.cKey);
            // Recent items start disabled; DisplayMRUList enables the ones that are filled.
            if (v.tipo == TipoVoce::Recente)
                a->setEnabled(false);
            const QString key = v.cKey;
            connect(a, &QAction::triggered, this, [this, key] { EseguiOpzione(key); });
            m_voci.insert(v.cKey, a);
            break;
        }
        }
    }
}

void frmMain::CostruisciToolbar()
{
    m_toolbar = new QToolBar(m_rebar);
    m_toolbar->setObjectName(QStringLiteral("Toolbar_0"));
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setMovable(false);
    for (const PulsanteToolbar& p : PulsantiToolbar()) {
        // A table row with an empty key stands for a separator.
        if (p.cKey.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        // The button's icon is decoded only when the toolbar is painted. There is no text, since
        // the buttons show only their icons.
        QAction* a = m_toolbar->addAction(IconaToolbar(p.nImmagine), QString());
        a->setObjectName(p.cKey);
        a->setToolTip(p.cTooltip);
        const QString key = p.cKey;
        // The focus moves to the search frame first; an empty search box thereby loses focus and
        // gets its hint back.
        connect(a, &QAction::triggered, this, [this, key] {
            m_picRicerca->setFocus();
            EseguiOpzione(key);
        });
        m_pulsanti.insert(p.cKey, a);
    }
    // The container's layout is the column made in CostruisciMenu, so the toolbar lands under the
    // menu row.
    static_cast<QVBoxLayout*>(m_rebar->layout())->addWidget(m_toolbar);
    setMenuWidget(m_rebar);
}

void frmMain::CostruisciDesktop()
{
    m_desktop = new QWidget(this);
    m_desktop->setObjectName(QStringLiteral("Desktop"));
    m_desktop->setAutoFillBackground(true);
    QPalette pal = m_desktop->palette();
    pal.setColor(QPalette::Window, COLORE_DESKTOP);
    m_desktop->setPalette(pal);
    setCentralWidget(m_desktop);

    m_imgDesktop = new QLabel(m_desktop);
    m_imgDesktop->setObjectName(QStringLiteral("imgDesktop"));
    m_imgDesktop->setPixmap(CaricaImmagine(QStringLiteral("SfondoDesktop.gif")));
    // adjustSize fits the label to its picture; when the file is missing, the label fits an empty
    // pixmap.
    m_imgDesktop->adjustSize();

    m_LogoDesktop = new QLabel(m_desktop);
    m_LogoDesktop->setObjectName(QStringLiteral("LogoDesktop"));
    m_LogoDesktop->setPixmap(CaricaImmagine(QStringLiteral("SfondoProgrammi.gif")));
    m_LogoDesktop->adjustSize();

    m_imgTemp = new QLabel(m_desktop);
    m_imgTemp->setObjectName(QStringLiteral("imgTemp"));
    // Starts with zero size; DisponiDesktop places it from whatever size it has.
    m_imgTemp->resize(0, 0);

    // Information panel, bottom right.
    m_imgDesktop2 = new QFrame(m_desktop);
    m_imgDesktop2->setObjectName(QStringLiteral("imgDesktop2"));
    m_imgDesktop2->setFixedSize(PixelDaTwips(7095), PixelDaTwips(2175));
    auto* info = new QVBoxLayout(m_imgDesktop2);
    info->setContentsMargins(8, 4, 8, 4);
    info->setSpacing(2);
    // Makes a right-aligned label in the banner colour, the form of every text in the panel.
    auto etichetta = [this](const QString& nome, const QString& testo, const QFont& f, QWidget* padre) {
        auto* l = new QLabel(testo, padre);
        l->setObjectName(nome);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, COLORE_BANNER);
        l->setPalette(p);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    QFont fNome(FamigliaCaratteri(QStringLiteral("Times New Roman")), 36, QFont::Bold);
    QFont fValidita(FamigliaCaratteri(QStringLiteral("Arial")), 15, QFont::Bold);
    // Overrides the integer size 15 given to the constructor with 15.75 points.
    fValidita.setPointSizeF(15.75);
    info->addWidget(etichetta(QStringLiteral("etcOstrel_0"), NOME_PRODOTTO, fNome, m_imgDesktop2));
    info->addWidget(etichetta(QStringLiteral("etcOstrel_1"), DESCRIZIONE_PRODOTTO, fValidita, m_imgDesktop2));
    auto* linea = new QFrame(m_imgDesktop2);
    linea->setObjectName(QStringLiteral("lineButton"));
    linea->setFrameShape(QFrame::HLine);
    info->addWidget(linea);
    auto* riga = new QHBoxLayout;
    info->addLayout(riga);
    auto* logo = new QLabel(m_imgDesktop2);
    logo->setObjectName(QStringLiteral("imgLogo_1"));
    logo->setPixmap(Logo());
    logo->setToolTip(QStringLiteral("Clicca qui per accedere al sito QUORVEL"));
    logo->setCursor(Qt::PointingHandCursor);
    logo->installEventFilter(this);
    riga->addWidget(logo);
    auto* collegamenti = new QVBoxLayout;
    riga->addLayout(collegamenti, 1);
    QFont fLink(FamigliaCaratteri(QStringLiteral("Arial")), 12);
    fLink.setUnderline(true);
    const QString home = QString(INDIRIZZO_WEB).remove(QStringLiteral("https://")).remove(u'/');
    auto* l0 = etichetta(QStringLiteral("etcLink_0"), QStringLiteral("Home page: ") + home, fLink, m_imgDesktop2);
    l0->setToolTip(QStringLiteral("Clicca qui per accedere al sito QUORVEL"));
    auto* l1 = etichetta(QStringLiteral("etcLink_1"), QStringLiteral("E-mail: ") + INDIRIZZO_EMAIL, fLink, m_imgDesktop2);
    l1->setToolTip(QStringLiteral("Clicca qui per mandare una e-mail a Quorvel"));
    // Both links act on mouse release in eventFilter, which tells them apart by objectName.
    for (QLabel* l : {l0, l1}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        collegamenti->addWidget(l);
    }

    // Company banner.
    m_etcSpazioInfo = new QLabel(QStringLiteral("** NESSUNA AZIENDA IN LINEA **"), m_desktop);
    m_etcSpazioInfo->setObjectName(QStringLiteral("etcSpazioInfo"));
    QFont fBanner(FamigliaCaratteri(QStringLiteral("Arial")), 18, QFont::Bold);
    m_etcSpazioInfo->setFont(fBanner);
    QPalette pb = m_etcSpazioInfo->palette();
    pb.setColor(QPalette::WindowText, COLORE_BANNER);
    m_etcSpazioInfo->setPalette(pb);
    m_etcSpazioInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_etcSpazioInfo->setCursor(Qt::PointingHandCursor);
    // Plain text, so an '&' in a company name shows as written.
    m_etcSpazioInfo->setTextFormat(Qt::PlainText);
    m_etcSpazioInfo->installEventFilter(this);
}

void frmMain::CostruisciBarraStato()
{
    QStatusBar* barStatus = statusBar();
    barStatus->setObjectName(QStringLiteral("barStatus"));
    barStatus->setSizeGripEnabled(false);
    // Each panel is a sunken plain-text label added for good, with a stretch factor: the company
    // panel takes 3, the year 2, the date 0 and the last panel 1.
    auto pannello = [barStatus](const QString& nome, const QString& testo, int nAllunga) {
        auto* l = new QLabel(testo, barStatus);
        l->setObjectName(nome);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        barStatus->addPermanentWidget(l, nAllunga);
        return l;
    };
    m_pannelloDitta = pannello(QStringLiteral("DITTA"), NESSUNA_DITTA, 3);
    m_pannelloDitta->setToolTip(NESSUNA_DITTA);
    m_pannelloEsercizio = pannello(QStringLiteral("ESERCIZIO"), QString(), 2);
    m_pannelloData = pannello(QStringLiteral("DATA"), Oggi().toString(QStringLiteral("dd/MM/yyyy")), 0);
    pannello(QStringLiteral("PANNELLO4"), QString(), 1);
}

void frmMain::AttivaOpzione(int nKey, bool lAbilita)
{
    // Only option 0, the company items of menu and toolbar, is handled; any other value does
    // nothing.
    if (nKey != 0)
        return;
    for (const QString& k : VociMenuDitta())
        if (QAction* a = Voce(k))
            a->setEnabled(lAbilita);
    for (const QString& k : PulsantiDitta())
        if (QAction* a = Pulsante(k))
            a->setEnabled(lAbilita);
}

void frmMain::AggiungiRecente(const QString& cVoce)
{
    // Saved at once: a program that does not end orderly keeps the list.
    m_mru.Aggiungi(cVoce);
    m_mru.Salva(CHIAVE_PROGRAMMA, 0);
}

QString frmMain::VoceRecente(int n) const { return m_mru.Caption(n); }

void frmMain::DisplayMRUList()
{
    // Reads the state of the four items, lets AggiornaVociRecenti fill it from the list, and
    // writes the result back. If any of the four items is missing, nothing changes.
    VociRecenti stato;
    for (int i = 0; i < 4; ++i) {
        QAction* a = Voce(QStringLiteral("MRUList%1").arg(i + 1));
        if (!a)
            return;
        // Each slot records, in order, whether the item is enabled, its text and whether it is
        // checked.
        stato[static_cast<size_t>(i)] = {a->isEnabled(), a->text(), a->isChecked()};
    }
    AggiornaVociRecenti(m_mru, stato);
    for (int i = 0; i < 4; ++i) {
        QAction* a = Voce(QStringLiteral("MRUList%1").arg(i + 1));
        const StatoVoceRecente& s = stato[static_cast<size_t>(i)];
        a->setEnabled(s.lAbilitata);
        a->setText(s.cCaption);
        // An empty slot is no blank row of the menu.
        a->setVisible(!s.cCaption.isEmpty());
        // Only the marked item shows a check.
        a->setCheckable(s.lSegnata);
        a->setChecked(s.lSegnata);
    }
}

void frmMain::AggiornaBarraStato()
{
    // Fills the panels and the banner from the company in line. The banner's text and size change,
    // so the desktop is laid out again afterwards.
    const DittaInLineaRecord& d = DittaInLinea();
    if (d.InLinea()) {
        const QString dal = d.dInizioEsercizio.toString(QStringLiteral("dd/MM/yyyy"));
        const QString al = d.dFineEsercizio.toString(QStringLiteral("dd/MM/yyyy"));
        // For example: "Esercizio dal 01/01/2020 al 31/12/2020", reused in the banner between
        // brackets.
        const QString esercizio = QStringLiteral("Esercizio dal ") + dal + QStringLiteral(" al ") + al;
        m_pannelloDitta->setText(QStringLiteral("Azienda: ") + d.cDittaCodice + QStringLiteral(" - ") + d.cDittaDescrizione);
        m_pannelloEsercizio->setText(esercizio);
        m_etcSpazioInfo->setToolTip(QStringLiteral("CLICCA per Chiudere l'Azienda in Linea"));
        // The banner shows its text as it is, so the name needs no doubled "&".
        m_etcSpazioInfo->setText(d.cDittaCodice + QStringLiteral(" - ") + d.cDittaDescrizione + QStringLiteral(" (") +
                                 esercizio + u')');
    } else {
        m_pannelloDitta->setText(NESSUNA_DITTA);
        m_pannelloEsercizio->setText(QString());
        m_etcSpazioInfo->setToolTip(QStringLiteral("CLICCA per Aprire un'Azienda"));
        m_etcSpazioInfo->setText(QStringLiteral("** CLICCA per Aprire un'Azienda **"));
    }
    DisponiDesktop();
}

void frmMain::AggiornaDaDittaInLinea()
{
    // Company items are enabled only while a company is in line; the bars follow.
    AttivaOpzione(0, DittaInLinea().InLinea());
    AggiornaBarraStato();
}

void frmMain::txtRicerca_GotFocus()
{
    // The hint is removed only if it is still the text, and the text then takes the window's
    // normal text colour.
    if (m_txtRicerca->text() == SUGGERIMENTO) {
        m_txtRicerca->clear();
        QPalette p = m_txtRicerca->palette();
        p.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        m_txtRicerca->setPalette(p);
    }
}

void frmMain::txtRicerca_LostFocus()
{
    if (m_txtRicerca->text().isEmpty()) {
        m_txtRicerca->setText(SUGGERIMENTO);
        QPalette p = m_txtRicerca->palette();
        p.setColor(QPalette::Text, COLORE_SUGGERIMENTO);
        m_txtRicerca->setPalette(p);
    }
}

void frmMain::txtRicerca_KeyPress(int nTasto)
{
    // Esc gives up the search: the focus goes to the frame, and the hint returns if the box is
    // empty.
    if (nTasto == Qt::Key_Escape) {
        m_picRicerca->setFocus();
        txtRicerca_LostFocus();
        return;
    }
    if (nTasto != Qt::Key_Return && nTasto != Qt::Key_Enter)
        return;
    // A blank search does nothing. Otherwise the callback turns the text into a menu key, the box
    // is reset with its hint, and the option runs last.
    QString cTesto = m_txtRicerca->text();
    if (cTesto.trimmed().isEmpty())
        return;
    QString cMenu;
    if (m_ricerca)
        cMenu = m_ricerca(cTesto);
    m_txtRicerca->clear();
    m_picRicerca->setFocus();
    txtRicerca_LostFocus();
    if (!cMenu.isEmpty())
        EseguiOpzione(cMenu);
}

void frmMain::imgRicerca_Click()
{
    // Clicking the picture searches only when the box holds something other than the hint; a blank
    // text is then still ignored.
    if (m_txtRicerca->text() != SUGGERIMENTO)
        txtRicerca_KeyPress(Qt::Key_Return);
}

void frmMain::etcSpazioInfo_Click()
{
    // A banner click closes the company in line, or opens one when there is none.
    EseguiOpzione(DittaInLinea().InLinea() ? QStringLiteral("ChiudiAzienda") : QStringLiteral("ApriAzienda"));
}

void frmMain::ApriIndirizzo(const QString& cIndirizzo)
{
    // A callback set for addresses takes precedence over opening the address with the desktop
    // services.
    if (m_apriIndirizzo)
        m_apriIndirizzo(cIndirizzo);
    else
        QDesktopServices::openUrl(QUrl(cIndirizzo));
}

bool frmMain::eventFilter(QObject* o, QEvent* e)
{
    const QString nome = o->objectName();
    if (o == m_txtRicerca) {
        if (e->type() == QEvent::FocusIn)
            txtRicerca_GotFocus();
        else if (e->type() == QEvent::FocusOut)
            txtRicerca_LostFocus();
        else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Only Esc, Return and Enter are consumed; every other key reaches the box.
            if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
                txtRicerca_KeyPress(k);
                return true;
            }
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        if (o == m_imgRicerca)
            imgRicerca_Click();
        else if (o == m_etcSpazioInfo)
            etcSpazioInfo_Click();
        else if (nome.startsWith(QStringLiteral("imgLogo_")) || nome == QStringLiteral("etcLink_0"))
            ApriIndirizzo(INDIRIZZO_WEB);
        else if (nome == QStringLiteral("etcLink_1"))
            ApriIndirizzo(QStringLiteral("mailto:") + INDIRIZZO_EMAIL);
    } else if (o == m_etcSpazioInfo && (e->type() == QEvent::Enter || e->type() == QEvent::Leave)) {
        QFont f = m_etcSpazioInfo->font();
        f.setUnderline(e->type() == QEvent::Enter);
        m_etcSpazioInfo->setFont(f);
    }
    return QMainWindow::eventFilter(o, e);
}

void frmMain::DisponiDesktop()
{
    // Does nothing until the desktop has been built.
    if (!m_desktop)
        return;
    // The banner is fitted to its text first, so the height passed below is current.
    m_etcSpazioInfo->adjustSize();
    // The height, in twips, of the bars above the desktop.
    const int H = TwipsDaPixel(m_rebar->height());
    const DisposizioneDesktop d =
        qv::DisponiDesktop(InTwips(size()), H, InTwips(m_imgDesktop->size()), InTwips(m_imgDesktop2->size()),
                           InTwips(m_imgTemp->size()), TwipsDaPixel(m_etcSpazioInfo->height()), InTwips(m_LogoDesktop->size()));
    // The arithmetic is in the window's client area; the pictures lie on the desktop below the bars.
    const QPoint origine = m_desktop->pos();
    // Turns a client-area rectangle into desktop coordinates by subtracting the desktop's origin.
    // With lLarghezza, a positive width also resizes the widget, keeping its height.
    auto metti = [&origine](QWidget* w, const QRect& r, bool lLarghezza) {
        const QRect p = InPixel(r);
        w->move(p.topLeft() - origine);
        if (lLarghezza && p.width() > 0)
            w->resize(p.width(), w->height());
        w->show();
    };
    metti(m_imgDesktop, d.imgDesktop, false);
    metti(m_imgDesktop2, d.imgDesktop2, false);
    metti(m_imgTemp, d.imgTemp, false);
    // The banner alone takes the computed width; its height stays the one set by adjustSize.
    metti(m_etcSpazioInfo, d.etcSpazioInfo, true);
    metti(m_LogoDesktop, d.LogoDesktop, false);
}

void frmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Both the desktop pictures and the minimised buttons depend on the window size.
    DisponiDesktop();
    RidisponiIcone();
}

void frmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    DisponiDesktop();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // Never refused; a second close (from the shutdown itself) does nothing more.
    e->accept();
    if (m_chiusa)
        return;
    m_chiusa = true;
    // The recent list is saved before the close callback runs.
    m_mru.Salva(CHIAVE_PROGRAMMA, 0);
    if (m_chiudiProgramma)
        m_chiudiProgramma();
}

ctlMinimize* frmMain::AggiungiIcona(int nIndice, const QString& cTitolo)
{
    auto* b = new ctlMinimize(this);
    b->setObjectName(QStringLiteral("objFormImage%1").arg(nIndice));
    // Placed bottom-left, above the status bar, for now; RidisponiIcone gives the final place.
    b->move(0, height() - statusBar()->height() - b->height());
    b->show();
    b->ImpostaTitolo(cTitolo);
    b->ImpostaIndice(nIndice);
    b->raise();
    // Clicking the button restores its form by index.
    connect(b, &QToolButton::clicked, this, [this, nIndice] { RipristinaIcona(nIndice); });
    return b;
}

void frmMain::RidisponiIcone()
{
    QList<ctlMinimize*> pulsanti;
    QList<QSize> dimensioni;
    // Buttons are found by name, in the order of the minimised forms. Forms without a button are
    // skipped, so the sizes and positions follow the buttons found.
    for (const cFormMinimizzati& f : Minimize().colFormMinimizzati) {
        auto* b = findChild<ctlMinimize*>(f.NomePulsante(), Qt::FindDirectChildrenOnly);
        if (!b)
            continue;
        pulsanti << b;
        dimensioni << InTwips(b->size());
    }
    const QList<QPoint> posizioni =
        DisponiIcone(TwipsDaPixel(width()), TwipsDaPixel(height()), TwipsDaPixel(statusBar()->height()), dimensioni);
    for (qsizetype i = 0; i < pulsanti.size(); ++i)
        pulsanti[i]->move(PixelDaTwips(posizioni[i].x()), PixelDaTwips(posizioni[i].y()));
}

void frmMain::RipristinaIcona(int nIndice)
{
    // The form is restored first; its button is then removed and the rest rearranged, and the
    // returned form is opened last.
    const std::optional<QString> nome = RipristinaFormMinimizzato(nIndice);
    if (auto* b = findChild<ctlMinimize*>(QStringLiteral("objFormImage%1").arg(nIndice), Qt::FindDirectChildrenOnly)) {
        b->hide();
        b->deleteLater();
        // Clearing the name stops findChild from finding the button before deleteLater deletes it,
        // so RidisponiIcone below skips it.
        b->setObjectName(QString());
    }
    RidisponiIcone();
    if (nome)
        ApriForm(*nome);
}

void frmMain::MostraFormMinimizzato(int nIndice, const QString& cTitolo)
{
    AggiungiIcona(nIndice, cTitolo);
    // Each new button leads to the rearranging of all of them.
    RidisponiIcone();
}

// For code that holds no window pointer; does nothing when there is no main window.
void RidisponiIcone()
{
    if (frmMain* m = FinestraPrincipale())
        m->RidisponiIcone();
}

} // namespace qv
