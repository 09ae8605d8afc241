// The main window: menu tree, company commands, design mode, recent companies, search box,
// banner and status bar.
#include "common/supporto.h"

#include "core/kxGestioneStringhe.h"
#include "core/mDittaInLinea.h"
#include "shell/ElencoRecenti.h"
#include "shell/frmMain.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QAction>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::RisposteMessaggi;

namespace {

// One row of a menu tree: depth (0 for the menu bar), caption, object name used as the command
// key, and whether the row exists only in design mode.
struct Voce {
    int nLivello;
    QString cCaption;   // "-" for a separator, "-Title" for a titled one
    QString cKey;
    bool lProgettazione = false;
};

// The menu tree the window must show, in order.
QList<Voce> AlberoAtteso(bool lProgettazione)
{
    // Captions keep their '&' mnemonics. The four MRUList rows have empty captions because the
    // list starts empty, and the padded Guida caption must match character for character.
    const QList<Voce> tutte = {
        {0, "&File", "mnuFile"},
        {1, "&Nuovo", "Nuovo"},
        {2, "&Azienda", "NuovaAzienda"},
        {2, "&Esercizio contabile", "NuovoEsercizio"},
        {1, "&Apri", "Apri"},
        {2, "&Azienda (metti in linea)", "ApriAzienda"},
        {2, "&Esercizio contabile", "ApriEsercizio"},
        {1, "&Chiudi azienda", "ChiudiAzienda"},
        {1, "-", ""},
        {1, "&Salva con nome azienda", "SalvaConNomeAzienda"},
        {1, "Eli&mina", "Elimina"},
        {2, "&Azienda", "EliminaAzienda"},
        {2, "&Esercizio", "EliminaEsercizio"},
        {1, "-", ""},
        {1, "Carica &File Xbrl Esterno", "CaricaBilancioXbrlEsterno"},
        {1, "Carica &dati esterni (solo Progettazione)", "CaricaDatiEsterni", true},
        {1, "&Proprietà", "Proprieta"},
        {1, "-", ""},
        {1, "", "MRUList1"},
        {1, "", "MRUList2"},
        {1, "", "MRUList3"},
        {1, "", "MRUList4"},
        {1, "-", ""},
        {1, "&Esci", "Esci"},
        {0, "&Modifica", "mnuModifica"},
        {1, "&Anagrafica azienda", "AziendaDatiAnagrafici"},
        {1, "Azienda &dati Cee", "AziendaDatiCee"},
        {1, "&Beni in leasing", "BeniInLeasing"},
        {1, "-", ""},
        {1, "&Calcolo Interessi Deducibili", "Rol"},
        {0, "&Bilancio", "mnuBilancio"},
        {1, "&Gestione Importi di Bilancio", "GestioneBilancio"},
        {1, "Gestione &Nota Integrativa", "GestioneNotaIntegrativa"},
        {1, "&Rendiconto Finanziario", "RendicontoFinanziario"},
        {2, "Rendiconto Finanziario (Metodo I&NDIRETTO)", "RendicontoIndiretto"},
        {2, "Rendiconto Finanziario (Metodo &DIRETTO)", "RendicontoDiretto"},
        {1, "&Locazione Finanziaria", "LocazioneFinanziaria"},
        {2, "&Locazione Finanziaria (effetto sul patrimonio netto)", "LocazionePatrimonio"},
        {2, "&Locazione Finanziaria (effetto sul risultato d'esercizio)", "LocazioneRisultato"},
        {1, "Gestione &Prospetti Generici", "ProspettiGenerici"},
        {1, "Generazione File in formato &XBRL", "GenerazioneXBRL"},
        {1, "-", ""},
        {1, "Servizio On &Line di Validazione e Stampa", "Tebeni"},
        {1, "Principi &Contabili O.I.C.", "Oic"},
        {1, "-", ""},
        {1, "Paragrafi Base &Standard", "ParagrafiBaseNI"},
        {0, "Altri &Documenti", "mnuDocumenti"},
        {1, "&Elaborazione / Gestione Documenti", "ElaborazioneDocumenti"},
        {1, "-", ""},
        {1, "&Gestione Documenti Standard", "DocumentiStandard"},
        {1, "-", "", true},
        {1, "Elenco &macro (solo Progettazione)", "ElencoMacro", true},
        {0, "&Analisi e Indici", "mnuAnalisiIndici"},
        {1, "&Stato Patrimoniale Finanziario", "StatoPatrimonialeFinanziario"},
        {1, "Stato Patrimoniale per &Aree Funzionali", "StatoPatrimonialeAreeFunzionali"},
        {1, "&Conto Economico Riclassificato", "ContoEconomicoRiclassificato"},
        {1, "-Indici di Bilancio", ""},
        {1, "Composizione Impieghi e &Fonti", "ComposizioneImpieghiFonti"},
        {1, "Indici di Soli&dità", "Solidita"},
        {1, "&Equilibrio Finanziario", "EquilibrioFinanziario"},
        {1, "Indici di &Redditività", "Redditivita"},
        {0, "&Strumenti", "mnuStrumenti"},
        {1, "&Copia di sicurezza", "CopiaDiSicurezza"},
        {1, "&Ripristino copie", "RipristinoCopia"},
        {1, "-", ""},
        {1, "&Localizzazione archivi", "ConfigurazioneRete"},
        {1, "&Aggiornamento programma", "Aggiornamento"},
        {1, "-", ""},
        {1, "&Servizio assistenza", "ServizioAssistenza"},
        {1, "&TeleAssistenza", "TeleAssistenza"},
        {1, "-Servizi solo in sviluppo", "", true},
        {1, "Aggiornamento versione &Beta", "AggiornaBeta", true},
        {1, "Crea &tabelle strutture", "CreaStrutture", true},
        {1, "Aggiorna &documenti", "AggiornaDocumenti", true},
        {1, "&Elaborazione automatica", "CreazionePersonalizzata", true},
        {1, "&Carica Tabella Tag", "CaricaTabellaTag", true},
        {1, "&Importazione dati DOS guidata", "ImportaDatiDos", true},
        {1, "TAGNI - Nota &Integrativa", "NotaIntegrativaPersonalizza", true},
        {1, "&Prova modulo con menu laterale", "ProvaControllo", true},
        {0, "&?", "mnuHelp"},
        {1, "&Guida utente                                                   F1", "Guida"},
        {1, "-", ""},
        {1, "Quorvel On &Line", "Internet"},
        {1, "Invia &E-Mail a Quorvel", "E-Mail"},
        {1, "&Storico aggiornamenti", "Upgrade"},
        {1, "Elenco Tutorial &On Line", "ElencoTutorial"},
        {1, "&Informazioni su Quadrelvisto", "Informazioni"},
    };
    // Design-only rows are dropped unless lProgettazione is set.
    QList<Voce> r;
    for (const Voce& v : tutte)
        if (lProgettazione || !v.lProgettazione)
            r.append(v);
    return r;
}

// Depth-first walk: each action is appended at nLivello, and its submenu follows one level deeper.
// A separator's text gets a leading "-", so a plain separator reads "-" and a titled one "-Indici
// di Bilancio".
void Visita(const QMenu* m, int nLivello, QList<Voce>& r)
{
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) {
            r.append({nLivello, QStringLiteral("-") + a->text(), a->objectName()});
            continue;
        }
        r.append({nLivello, a->text(), a->objectName()});
        if (a->menu())
            Visita(a->menu(), nLivello + 1, r);
    }
}

// Each menu bar action goes at level 0 and its menu is walked at level 1; every bar action is used
// as having a menu.
QList<Voce> AlberoMostrato(const frmMain& f)
{
    QList<Voce> r;
    for (QAction* a : f.barMenu()->actions()) {
        r.append({0, a->text(), a->objectName()});
        Visita(a->menu(), 1, r);
    }
    return r;
}

// Turns the tree into "level|caption|key" lines, so a mismatch shows as a readable string
// difference; the design flag is left out, as it affects only which rows exist.
QString Testo(const QList<Voce>& l)
{
    QString s;
    for (const Voce& v : l)
        s += QStringLiteral("%1|%2|%3\n").arg(v.nLivello).arg(v.cCaption, v.cKey);
    return s;
}

// Items that need a company in line: the test at ComandiDellAziendaSeguonoLAziendaInLinea expects
// each one enabled exactly when a company is loaded. CaricaDatiEsterni exists only in design mode,
// so that test builds the window in design mode.
const QStringList VOCI_DITTA = {
    "NuovoEsercizio", "ApriEsercizio", "ChiudiAzienda", "EliminaAzienda", "EliminaEsercizio", "SalvaConNomeAzienda",
    "CaricaBilancioXbrlEsterno", "CaricaDatiEsterni", "AziendaDatiAnagrafici", "AziendaDatiCee", "BeniInLeasing",
    "GestioneBilancio", "GestioneNotaIntegrativa", "RendicontoIndiretto", "RendicontoDiretto", "LocazionePatrimonio",
    "LocazioneRisultato", "ProspettiGenerici", "GenerazioneXBRL", "Rol", "ElaborazioneDocumenti", "DocumentiStandard",
    "StatoPatrimonialeFinanziario", "StatoPatrimonialeAreeFunzionali", "ContoEconomicoRiclassificato",
    "ComposizioneImpieghiFonti", "Solidita", "EquilibrioFinanziario", "Redditivita"};
// Toolbar buttons under the same rule as VOCI_DITTA.
const QStringList PULSANTI_DITTA = {"ChiudiAzienda", "GestioneBilancio", "GestioneNotaIntegrativa", "GenerazioneXBRL"};

class FinestraPrincipale : public ::testing::Test {
protected:
    // The program folder is the temporary folder; tests write Beta.KX or the design database file
    // into it to choose design mode.
    void SetUp() override
    {
        Percorso(pProgramma, cartella.Percorso());
    }
    void TearDown() override
    {
    }
    // Each window gets an option runner that records the key it is handed in comandi instead of
    // running the command.
    std::unique_ptr<frmMain> Nuova()
    {
        auto f = std::make_unique<frmMain>();
        f->ImpostaEseguiOpzione([this](const QString& c) { comandi << c; });
        return f;
    }

    CartellaProva cartella;
    qvtest::ImpostazioniProva impostazioni{cartella.File("Quadrelvisto.ini")};
    qvtest::StatoGlobale stato;
    QStringList comandi;
};

TEST_F(FinestraPrincipale, MenuHaOgniVoceConLaSuaCaptionNellOrdine)
{
    auto f = Nuova();
    // Compared as text, so any missing, extra or reordered row shows in the failure; without
    // design mode the title has no form-name prefix.
    EXPECT_EQ(Testo(AlberoMostrato(*f)), Testo(AlberoAtteso(false)));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Q U A D R E L V I S T O - Redazione dei conti annuali"));
}

TEST_F(FinestraPrincipale, ToolbarHaIPulsantiNellOrdineConIlLoroSuggerimento)
{
    auto f = Nuova();
    auto* t = f->findChild<QToolBar*>(QStringLiteral("Toolbar_0"));
    ASSERT_TRUE(t);
    QStringList mostrati;
    for (QAction* a : t->actions())
        mostrati << (a->isSeparator() ? QStringLiteral("|") : a->objectName() + u'=' + a->toolTip());
    // Separators read "|"; each other button reads "key=tooltip".
    EXPECT_EQ(mostrati.join(u' '),
              QStringLiteral("NuovaAzienda=Nuova Azienda ApriAzienda=Apri Azienda ChiudiAzienda=Chiudi Azienda | "
                             "GestioneBilancio=Bilancio Ufficiale GestioneNotaIntegrativa=Nota Integrativa "
                             "GenerazioneXBRL=Generazione File Xbrl | CopiaDiSicurezza=Copia di Sicurezza | "
                             "TeleAssistenza=TeleAssistenza | Esci=Esce dal Programma"));
}

TEST_F(FinestraPrincipale, VociEPulsantiDiMenuConsegnanoLaLoroChiave)
{
    // Every item of the menu and of the toolbar, in design mode too, hands its own key to the
    // dispatcher, and the dispatcher knows that key (the beta update is handled by the window).
    cartella.Scrivi(QStringLiteral("Beta.KX"), "");
    // Beta.KX in the program folder turns design mode on, so the design-only items are triggered
    // as well.
    auto f = Nuova();
    ASSERT_TRUE(Progettazione());
    QList<QAction*> voci;
    // Collects every leaf item depth-first, skipping submenu parents and separators.
    std::function<void(const QMenu*)> raccogli = [&](const QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                raccogli(a->menu());
            else if (!a->isSeparator())
                voci << a;
        }
    };
    for (QAction* a : f->barMenu()->actions())
        raccogli(a->menu());
    for (QAction* a : f->findChild<QToolBar*>(QStringLiteral("Toolbar_0"))->actions())
        if (!a->isSeparator())
            voci << a;
    QStringList chiavi;
    for (QAction* a : voci) {
        const QString cKey = a->objectName();
        SCOPED_TRACE(cKey.toStdString());
        chiavi << cKey;
        comandi.clear();
        // Enabled first because the company items start disabled with no company in line.
        a->setEnabled(true);
        a->trigger();
        EXPECT_EQ(comandi, QStringList{cKey});
        // AggiornaBeta is handled by the window, so it is not looked up in the dispatcher's table.
        if (cKey != QStringLiteral("AggiornaBeta")) {
            EXPECT_NE(CercaComando(cKey), nullptr);
        }
    }
    // No command of the menu is left out of the window.
    for (const VoceMenu& v : AlberoMenu()) {
        // Both plain commands and recent-company slots of AlberoMenu must be among the keys
        // triggered above.
        if (v.tipo == TipoVoce::Comando || v.tipo == TipoVoce::Recente) {
            EXPECT_TRUE(chiavi.contains(v.cKey)) << v.cKey.toStdString();
        }
    }
    // Design mode is global state, so it is switched off before the next test.
    ImpostaProgettazione(false);
}

TEST_F(FinestraPrincipale, IconeDelloStessoTipoDecodificateUnaVolta)
{
    // Items and buttons whose icons look alike share one decoded icon. A menu's icons come
    // when it is first about to show, none before.
    auto f = Nuova();
    QList<QAction*> voci;
    std::function<void(QMenu*)> raccogli = [&](QMenu* m) {
        // No item may have an icon before its menu first emits aboutToShow.
        for (const QAction* a : m->actions())
            if (!a->isSeparator() && !a->icon().isNull())
                ADD_FAILURE() << "icona prima della comparsa: " << a->objectName().toStdString();
        // Emitting aboutToShow loads this menu's icons before its submenus are walked, so each
        // submenu is checked before its own signal.
        emit m->aboutToShow();
        for (QAction* a : m->actions()) {
            if (!a->icon().isNull())
                voci << a;
            if (a->menu())
                raccogli(a->menu());
        }
    };
    for (QAction* a : f->barMenu()->actions())
        raccogli(a->menu());
    for (QAction* a : f->findChild<QToolBar*>(QStringLiteral("Toolbar_0"))->actions())
        if (!a->icon().isNull())
            voci << a;
    ASSERT_GT(voci.size(), 20);
    // Keyed by icon cacheKey. Any image equal to one stored under a different key fails, so icons
    // that look alike must share one QIcon.
    QHash<qint64, QImage> immagini;
    for (QAction* a : voci) {
        const QIcon i = a->icon();
        const QImage img = i.pixmap(16, 16).toImage();
        for (auto it = immagini.cbegin(); it != immagini.cend(); ++it)
            if (it.key() != i.cacheKey()) {
                EXPECT_NE(it.value(), img) << a->objectName().toStdString();
            }
        immagini.insert(i.cacheKey(), img);
    }
    // Sharing must halve the count: with 30 icons, fewer than 15 distinct keys.
    EXPECT_LT(immagini.size(), voci.size() / 2);
}

TEST_F(FinestraPrincipale, IconaDecodificataAllaComparsaComeQuellaDelloStile)
{
    // The window's icons are decoded when first drawn; they draw and measure as the style's own,
    // in every mode, through copies and once painted.
    auto f = Nuova();
    for (const QStyle::StandardPixmap sp : {QStyle::SP_ComputerIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DialogCancelButton}) {
        // The window's icon for a standard pixmap must match the style's own in every mode and
        // size, in available sizes and when painted.
        const QIcon atteso = f->style()->standardIcon(sp);
        const QIcon i = f->IconaStandard(sp);
        EXPECT_FALSE(i.isNull());
        // A second request returns the same cacheKey, so the window keeps one icon per standard
        // pixmap.
        EXPECT_EQ(f->IconaStandard(sp).cacheKey(), i.cacheKey());
        for (const QIcon::Mode m : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const int n : {16, 24, 32, 48}) {
                EXPECT_EQ(i.pixmap(n, m).toImage(), atteso.pixmap(n, m).toImage()) << sp << ' ' << m << ' ' << n;
                EXPECT_EQ(i.actualSize(QSize(n, n), m), atteso.actualSize(QSize(n, n), m));
            }
        EXPECT_EQ(i.availableSizes(), atteso.availableSizes());
        // Paints the icon in disabled mode, centred in a 32-pixel square inside a transparent
        // 40x40 image, to compare what is actually drawn.
        const auto dipinta = [](const QIcon& icona) {
            QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            icona.paint(&p, QRect(4, 4, 32, 32), Qt::AlignCenter, QIcon::Disabled);
            return img;
        };
        EXPECT_EQ(dipinta(i), dipinta(atteso)) << sp;
        // Adding a picture to a copy clones its engine: the window's shared icon keeps its own.
        QIcon copia = i;
        copia.addPixmap(QPixmap(8, 8));
        EXPECT_TRUE(copia.availableSizes().contains(QSize(8, 8)));
        EXPECT_EQ(i.availableSizes(), atteso.availableSizes());
        EXPECT_EQ(i.pixmap(32).toImage(), atteso.pixmap(32).toImage());
    }
    // A window made later (as at the next start) draws them from the pictures the first one kept.
    auto g = Nuova();
    // A second window, built while the first still exists, must draw the same images as the style
    // for every mode and size.
    for (const QStyle::StandardPixmap sp : {QStyle::SP_ComputerIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DialogCancelButton})
        for (const QIcon::Mode m : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const int n : {16, 24, 32, 48})
                EXPECT_EQ(g->IconaStandard(sp).pixmap(n, m).toImage(), f->style()->standardIcon(sp).pixmap(n, m).toImage())
                    << sp << ' ' << m << ' ' << n;
}

TEST_F(FinestraPrincipale, ComandiDellAziendaSeguonoLAziendaInLinea)
{
    RisposteMessaggi risposte;
    // Scrivi's result must be non-empty, which the test takes as the marker having been written.
    ASSERT_TRUE(cartella.Scrivi(QStringLiteral("Beta.KX"), "").size());
    auto f = Nuova();   // design mode, so CaricaDatiEsterni exists as well
    // Checks that every company item and button matches lAtteso, while the other listed items,
    // submenu parents included, stay enabled either way.
    auto stato = [&f](bool lAtteso) {
        for (const QString& k : VOCI_DITTA) {
            ASSERT_TRUE(f->Voce(k)) << qPrintable(k);
            EXPECT_EQ(f->Voce(k)->isEnabled(), lAtteso) << qPrintable(k);
        }
        for (const QString& k : PULSANTI_DITTA)
            EXPECT_EQ(f->Pulsante(k)->isEnabled(), lAtteso) << qPrintable(k);
        // Everything else stays enabled, submenu parents included.
        for (const char* k : {"NuovaAzienda", "Nuovo", "Apri", "Elimina", "RendicontoFinanziario",
                              "LocazioneFinanziaria", "ApriAzienda", "Proprieta", "Esci", "ElencoMacro", "Informazioni"})
            EXPECT_TRUE(f->Voce(QString::fromLatin1(k))->isEnabled()) << k;
        for (const char* k : {"NuovaAzienda", "ApriAzienda", "CopiaDiSicurezza", "TeleAssistenza", "Esci"})
            EXPECT_TRUE(f->Pulsante(QString::fromLatin1(k))->isEnabled()) << k;
    };
    stato(false);
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("DITTA"))->text(), QStringLiteral("** NESSUNA DITTA IN LINEA **"));

    // Fills the global in-line record by hand, with no database; AggiornaDaDittaInLinea reads it
    // into the labels, banner and enabled states.
    DittaInLineaRecord& d = DittaInLinea();
    d.cDittaCodice = QStringLiteral("ACME");
    d.cEsercizioCodice = QStringLiteral("2024");
    d.cDittaDescrizione = QStringLiteral("Alfa & C. S.r.l.");
    d.dInizioEsercizio = QDate(2024, 1, 1);
    d.dFineEsercizio = QDate(2024, 12, 31);
    f->AggiornaDaDittaInLinea();
    stato(true);
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("DITTA"))->text(), QStringLiteral("Azienda: ACME - Alfa & C. S.r.l."));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("ESERCIZIO"))->text(),
              QStringLiteral("Esercizio dal 01/01/2024 al 31/12/2024"));
    auto* banner = f->findChild<QLabel*>(QStringLiteral("etcSpazioInfo"));
    EXPECT_EQ(banner->text(), QStringLiteral("ACME - Alfa & C. S.r.l. (Esercizio dal 01/01/2024 al 31/12/2024)"));
    EXPECT_EQ(banner->toolTip(), QStringLiteral("CLICCA per Chiudere l'Azienda in Linea"));

    // Any key but 0 must leave the company items as they were.
    f->AttivaOpzione(7, false);   // any key but 0 does nothing
    stato(true);

    // A default record has an empty code, which counts as no company in line.
    d = DittaInLineaRecord{};
    f->AggiornaDaDittaInLinea();
    stato(false);
    EXPECT_EQ(banner->text(), QStringLiteral("** CLICCA per Aprire un'Azienda **"));
    EXPECT_TRUE(f->findChild<QLabel*>(QStringLiteral("ESERCIZIO"))->text().isEmpty());
}

TEST_F(FinestraPrincipale, BannerApreOChiudeSecondoLAziendaInLinea)
{
    auto f = Nuova();
    // With no company the banner asks for ApriAzienda. Setting only the code is enough for the
    // next click to ask for ChiudiAzienda.
    f->etcSpazioInfo_Click();
    DittaInLinea().cDittaCodice = QStringLiteral("ACME");
    f->etcSpazioInfo_Click();
    EXPECT_EQ(comandi, QStringList({"ApriAzienda", "ChiudiAzienda"}));
}

TEST_F(FinestraPrincipale, SenzaMarcatoreNessunaVoceDiProgettazioneENessunaDomanda)
{
    RisposteMessaggi risposte;
    auto f = Nuova();
    EXPECT_EQ(risposte.Quanti(), 0);
    EXPECT_FALSE(Progettazione());
    for (const char* k : {"CaricaDatiEsterni", "ElencoMacro", "AggiornaBeta", "CreaStrutture", "AggiornaDocumenti", "CreazionePersonalizzata",
                          "CaricaTabellaTag", "ImportaDatiDos", "NotaIntegrativaPersonalizza", "ProvaControllo"})
        EXPECT_EQ(f->Voce(QString::fromLatin1(k)), nullptr) << k;
    // Key 0 with no design items present must switch nothing and not fail.
    f->AttivaOpzione(0, true);   // nothing to switch for the missing item
}

TEST_F(FinestraPrincipale, ConBetaKxNellaCartellaDelProgrammaCompaionoLeVociDiProgettazione)
{
    RisposteMessaggi risposte;
    cartella.Scrivi(QStringLiteral("Beta.KX"), "");
    auto f = Nuova();
    EXPECT_EQ(risposte.Quanti(), 0);
    EXPECT_TRUE(Progettazione());
    EXPECT_EQ(Testo(AlberoMostrato(*f)), Testo(AlberoAtteso(true)));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("frmMain - Q U A D R E L V I S T O - Redazione dei conti annuali"));
}

TEST_F(FinestraPrincipale, ConIlDatabaseDiProgettoLaRispostaDecide)
{
    // An empty design database file in the program folder makes the window ask one question at
    // start, and the answer alone decides design mode.
    cartella.Scrivi(QStringLiteral("ProgettoQuadrelvisto.mdb"), "");
    for (const int risposta : {int(mrNO), int(mrSI)}) {
        RisposteMessaggi risposte({risposta});
        auto f = Nuova();
        ASSERT_EQ(risposte.Quanti(), 1);
        EXPECT_EQ(risposte.Mostrati()[0].cMessaggio, QStringLiteral("Progettazione?"));
        // The question is expected with style 36 and the program's title.
        EXPECT_EQ(risposte.Mostrati()[0].nStile, 36);
        EXPECT_EQ(risposte.Mostrati()[0].cTitolo, QStringLiteral("Quadrelvisto"));
        EXPECT_EQ(Testo(AlberoMostrato(*f)), Testo(AlberoAtteso(risposta == mrSI)));
    }
}

TEST_F(FinestraPrincipale, IlDatabaseDiProgettoInUnaSottocartellaNonConta)
{
    RisposteMessaggi risposte;
    // A design database file in a subfolder does not count: no question is asked and design mode
    // stays off.
    cartella.Scrivi(QStringLiteral("Menu/ProgettoQuadrelvisto.mdb"), "");
    auto f = Nuova();
    EXPECT_EQ(risposte.Quanti(), 0);
    EXPECT_FALSE(Progettazione());
}

// State of one recent-company slot: enabled, caption and checked; the defaulted == lets whole
// lists be compared.
struct StatoRecente {
    bool lAbilitata;
    QString cCaption;
    bool lSegnata;
    bool operator==(const StatoRecente&) const = default;
};

// Reads slots MRUList1 to MRUList4, which exist whether or not they hold an entry.
QList<StatoRecente> Recenti(const frmMain& f)
{
    QList<StatoRecente> r;
    for (int i = 1; i <= 4; ++i) {
        const QAction* a = f.Voce(QStringLiteral("MRUList%1").arg(i));
        r.append({a->isEnabled(), a->text(), a->isChecked()});
    }
    return r;
}

// The recent-company items the menu shows (an empty slot is no blank row).
int RecentiVisibili(const frmMain& f)
{
    // Counts the slots whose items are visible.
    int n = 0;
    for (int i = 1; i <= 4; ++i)
        n += f.Voce(QStringLiteral("MRUList%1").arg(i))->isVisible() ? 1 : 0;
    return n;
}

TEST_F(FinestraPrincipale, ElencoVuotoLasciaLeVociSpenteEVuote)
{
    auto f = Nuova();
    // Every slot of an empty list is disabled, uncaptioned, unchecked and hidden.
    const StatoRecente spenta{false, QString(), false};
    EXPECT_EQ(Recenti(*f), QList<StatoRecente>({spenta, spenta, spenta, spenta}));
    EXPECT_EQ(RecentiVisibili(*f), 0);
}

// The list is in the settings as soon as it changes: a program killed afterwards keeps it.
TEST_F(FinestraPrincipale, ElencoRecentiScrittoAppenaCambia)
{
    auto f = Nuova();
    // No explicit save follows; a fresh ElencoRecenti loaded from the settings must already hold
    // both entries, newest first.
    f->AggiungiRecente(QStringLiteral("A/2024 - Alfa"));
    f->AggiungiRecente(QStringLiteral("B/2024 - Beta"));
    ElencoRecenti letto;
    letto.Carica();
    EXPECT_EQ(QStringList({letto.Caption(1), letto.Caption(2)}), QStringList({"B/2024 - Beta", "A/2024 - Alfa"}));
    EXPECT_EQ(letto.Quanti(), 2);
}

// One company and year is one entry, whatever name it showed when it was opened before.
TEST_F(FinestraPrincipale, ElencoRecentiUnaVocePerDittaEdEsercizio)
{
    ElencoRecenti e;
    // Entries match by company and year, ignoring case and the blank before the slash. The third
    // add replaces the first DEMO/2025 entry and moves it to the top, DEMO/2024 stays a separate
    // entry, and "demo /2025" then replaces DEMO/2025 again, leaving 3 entries.
    for (const char* c : {"DEMO/2025 - Ditta dimostrativa", "BETA/2025 - Beta", "DEMO/2025 - Ditta dimostrativa S.r.l.",
                          "DEMO/2024 - Ditta dimostrativa", "demo /2025 - Demo"})
        e.Aggiungi(QString::fromUtf8(c));
    EXPECT_EQ(QStringList({e.Caption(1), e.Caption(2), e.Caption(3)}),
              QStringList({"demo /2025 - Demo", "DEMO/2024 - Ditta dimostrativa", "BETA/2025 - Beta"}));
    EXPECT_EQ(e.Quanti(), 3);
    // A list saved with one company twice reads back once.
    const QString k = CHIAVE_PROGRAMMA + QStringLiteral("\\Recenti");
    // Writes a saved list straight into the settings: a count of 3 and A/1 twice under different
    // names. The load keeps the first A/1 entry and drops the later one, giving 2.
    const char* salvate[] = {"A/1 - Alfa", "A/1 - Alfa S.p.A.", "B/1 - Beta"};
    ScriviRegistro(QStringLiteral("Numero"), 1, QStringLiteral("3"), HKEY_CURRENT_USER_QV, k);
    for (int i = 0; i < 3; ++i)
        ScriviRegistro(QStringLiteral("Voce%1").arg(i + 1), 1, QString::fromUtf8(salvate[i]), HKEY_CURRENT_USER_QV, k);
    ElencoRecenti letto;
    letto.Carica();
    EXPECT_EQ(QStringList({letto.Caption(1), letto.Caption(2)}), QStringList({"A/1 - Alfa", "B/1 - Beta"}));
    EXPECT_EQ(letto.Quanti(), 2);
}

TEST_F(FinestraPrincipale, ElencoRecentiMostraSegnaESiConservaAllaChiusura)
{
    {
        ElencoRecenti e;
        e.Aggiungi(QStringLiteral("BETA/2023 - Beta"));
        e.Aggiungi(QStringLiteral("ABC/2015A - Alfa"));
        // Salva writes the list; the block ends before the window loads it.
        e.Salva();
    }
    // Alfa was added last, so it loads first, and no slot is checked.
    auto f = Nuova();
    const StatoRecente spenta{false, QString(), false};
    // The load shows the entries and leaves the first unmarked.
    EXPECT_EQ(Recenti(*f), QList<StatoRecente>({{true, "ABC/2015A - Alfa", false}, {true, "BETA/2023 - Beta", false},
                                                spenta, spenta}));
    EXPECT_EQ(RecentiVisibili(*f), 2);

    // A company opened: it goes first and is marked.
    f->AggiungiRecente(QStringLiteral("R1/2024 - Verdi && Figli S.r.l"));
    // DisplayMRUList refreshes the slots: the new entry goes first and is checked, and its caption
    // keeps the doubled ampersand as given.
    f->DisplayMRUList();
    EXPECT_EQ(Recenti(*f), QList<StatoRecente>({{true, "R1/2024 - Verdi && Figli S.r.l", true},
                                                {true, "ABC/2015A - Alfa", false},
                                                {true, "BETA/2023 - Beta", false},
                                                spenta}));
    EXPECT_EQ(f->VoceRecente(2), QStringLiteral("ABC/2015A - Alfa"));
    // close() must succeed; the window built next reads the list as it was left.
    EXPECT_TRUE(f->close());

    auto g = Nuova();
    EXPECT_EQ(g->VoceRecente(1), QStringLiteral("R1/2024 - Verdi && Figli S.r.l"));
    EXPECT_EQ(g->VoceRecente(3), QStringLiteral("BETA/2023 - Beta"));
}

TEST(ElencoRecenti, TieneIQuattroPiuRecentiSenzaDoppioni)
{
    ElencoRecenti e;
    // Five entries with room for four: the oldest, A, is dropped.
    for (const char* v : {"A/2020 - A", "B/2020 - B", "C/2020 - C", "D/2020 - D", "E/2020 - E"})
        e.Aggiungi(QString::fromLatin1(v));
    // Re-adding C moves it to the front without a second copy. Presente counts from 1, so slots 0
    // and 5 are outside a list of four.
    e.Aggiungi(QStringLiteral("C/2020 - C"));
    ASSERT_EQ(e.Quanti(), 4);
    EXPECT_EQ(QStringList({e.Caption(1), e.Caption(2), e.Caption(3), e.Caption(4)}),
              QStringList({"C/2020 - C", "E/2020 - E", "D/2020 - D", "B/2020 - B"}));
    EXPECT_FALSE(e.Presente(0));
    EXPECT_FALSE(e.Presente(5));
}

TEST_F(FinestraPrincipale, CasellaDiRicerca)
{
    QStringList cercati;
    QString risultato;
    auto f = Nuova();
    // The search callback gets the typed text by reference and returns the command key to run, or
    // an empty string for none.
    f->ImpostaRicerca([&](QString& c) {
        cercati << c;
        return risultato;
    });
    auto* txt = f->findChild<QLineEdit*>(QStringLiteral("txtRicerca"));
    EXPECT_EQ(txt->text(), QStringLiteral("Cerca..."));

    // The magnifier does nothing while the hint shows; Enter on "Cerca..." typed by hand searches.
    f->imgRicerca_Click();
    EXPECT_TRUE(cercati.isEmpty());
    f->txtRicerca_KeyPress(Qt::Key_Return);
    EXPECT_EQ(cercati, QStringList({"Cerca..."}));

    // Blanks only: nothing.
    f->txtRicerca_GotFocus();
    // Getting focus clears the hint, so blanks typed next are the whole text.
    EXPECT_TRUE(txt->text().isEmpty());
    txt->setText(QStringLiteral("   "));
    // Text of blanks only must not reach the search callback.
    f->txtRicerca_KeyPress(Qt::Key_Return);
    EXPECT_EQ(cercati.size(), 1);

    // A search that picks a command runs it last and leaves the hint.
    txt->setText(QStringLiteral("bilancio"));
    // The key returned is handed to the option runner, and the box then shows the hint again.
    risultato = QStringLiteral("GestioneBilancio");
    f->imgRicerca_Click();
    EXPECT_EQ(cercati.last(), QStringLiteral("bilancio"));
    EXPECT_EQ(comandi, QStringList({"GestioneBilancio"}));
    EXPECT_EQ(txt->text(), QStringLiteral("Cerca..."));

    // Esc leaves the box and brings the hint back.
    f->txtRicerca_GotFocus();
    // Esc restores the hint and runs no command.
    f->txtRicerca_KeyPress(Qt::Key_Escape);
    EXPECT_EQ(txt->text(), QStringLiteral("Cerca..."));
    EXPECT_EQ(comandi.size(), 1);
}

TEST(BandaLogo, SoloOltreLaVersione470)
{
    // The banner shows only above major 4, minor 70: false for (4, 70), true for (4, 71) and (5,
    // 0).
    EXPECT_FALSE(MostraBandaLogo(4, 70));
    EXPECT_TRUE(MostraBandaLogo(4, 71));
    EXPECT_TRUE(MostraBandaLogo(5, 0));
}

} // namespace
