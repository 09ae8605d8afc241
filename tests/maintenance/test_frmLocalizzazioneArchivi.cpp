// The data-folder dialog driven as the user would: its three modes, the picker filling the path
// box, the checks and messages at OK for each kind of folder, the outputs read by the caller,
// cancelling, and that the dialog leaves nothing behind in the folders it checked.
#include <gtest/gtest.h>

#include "common/supporto.h"
#include "framework/kxExplorerBar.h"
#include "maintenance/SfogliaCartelle.h"
#include "maintenance/frmLocalizzazioneArchivi.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

using namespace qv;
using qvtest::CartellaProva;
using qvtest::RisposteMessaggi;

namespace {

// Exact texts of the two refusal messages, checked repeatedly below.
const QString NON_TROVATA = QStringLiteral("Cartella 'ARCHIVI.KX' non trovata! Seleziona il percorso corretto!");
const QString NON_VALIDO = QStringLiteral("Percorso NON valido! Seleziona un percorso corretto!");

// The picker: answers from a script (the empty text cancels) and records how it was opened.
class SfogliaProva : public SfogliaCartelle {
public:
    // Records the owner, start folder and title of every call, then returns the next scripted
    // answer, or an empty string once the script is used up, which the form takes as a cancelled
    // pick.
    QString Mostra(QWidget* proprietario, const QString& cIniziale, const QString& cTitolo) override
    {
        aProprietari << proprietario;
        aIniziali << cIniziale;
        aTitoli << cTitolo;
        return risposte.isEmpty() ? QString() : risposte.takeFirst();
    }
    QStringList risposte;
    QList<QWidget*> aProprietari;
    QStringList aIniziali, aTitoli;
};

QStringList Contenuto(const QString& cCartella) { return qvtest::ContenutoCartella(cCartella); }

class Localizzazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test uses sfoglia as the form's picker, with design mode off so the plain window
        // title shows.
        ripristini.Sostituisci(ImpostaSfogliaCartelle, &sfoglia);
        ripristini.Sostituisci(ImpostaProgettazione, false);
        // The test folder gets an existing data tree holding DatiStudio.MDB, plus two empty
        // folders, vuota and nuova.
        c.Scrivi("dati/ARCHIVI.KX/Quadrelvisto/DatiStudio.MDB", "x");
        QDir().mkpath(c.File("vuota"));
        QDir().mkpath(c.File("nuova"));
    }
    void TearDown() override
    {
        // Entries for forms a test already deleted are null, and deleting them again does nothing.
        for (const QPointer<frmLocalizzazioneArchivi>& f : std::as_const(forms))
            delete f.data();
        ripristini.Esegui();
    }

    // The dialog shown for the data folder in use, its card set up.
    frmLocalizzazioneArchivi* Apri(const QString& cPrecedente)
    {
        auto* f = new frmLocalizzazioneArchivi;
        forms << f;
        // The previous path is set before show because the mode and every text on the card depend
        // on it.
        f->cPercorsoPrecedente = cPrecedente;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }
    // A pick with the picker.
    void Scegli(frmLocalizzazioneArchivi* f, const QString& cCartella)
    {
        // The answer is queued first; the click then consumes it.
        sfoglia.risposte << cCartella;
        f->cmdSfoglia()->click();
    }
    QString P(const QString& cRelativo) const { return c.File(cRelativo); }
    // The data folder in use, in the form's own format with a trailing slash.
    QString Dati() const { return c.File("dati/ARCHIVI.KX/Quadrelvisto/"); }

    CartellaProva c;
    SfogliaProva sfoglia;
    QList<QPointer<frmLocalizzazioneArchivi>> forms;
    qvtest::Ripristini ripristini;
};

} // namespace

TEST_F(Localizzazione, OgniModalitaMostraIsuoiTesti)
{
    struct Caso {
        QString cPrecedente;
        uint8_t nModo;
        QString cTitolo, cSottotitolo, cIstruzione;
        bool lAvviso;
        QString cAvviso;
    };
    // An empty path gives first start and the existing tree gives moving. A server path and a
    // missing local path both give "not reachable": the warning names the server for the first and
    // asks to check the path for the second.
    const QList<Caso> casi = {
        {QString(), mlPrimoAvvio, "QUADRELVISTO - Primo Avvio su questo computer",
         "Dove vuoi memorizzare i dati?    (cartella 'ARCHIVI.KX')", "Clicca su SFOGLIA e localizza il percorso", false, ""},
        {Dati(), mlSpostamento, "Stai modificando il percorso dei DATI",
         "Attualmente i tuoi dati sono nella cartella  ' ARCHIVI.KX '  nel percorso sottoindicato",
         "Clicca su SFOGLIA e localizza il nuovo percorso", false, ""},
        {"//SRV/dati/ARCHIVI.KX/Quadrelvisto/", mlNonRaggiungibili, "ERRORE - Dati non raggiungibili",
         "Se è la prima volta che ricevi questo messaggio, NON PROSEGUIRE!",
         "Prosegui solo se sei sicuro che la cartella si trova in un altro percorso", true,
         "Chiudi il programma e verifica le connessioni con il server  ' //SRV '"},
        {P("vuota/ARCHIVI.KX/Quadrelvisto/"), mlNonRaggiungibili, "ERRORE - Dati non raggiungibili",
         "Se è la prima volta che ricevi questo messaggio, NON PROSEGUIRE!",
         "Prosegui solo se sei sicuro che la cartella si trova in un altro percorso", true,
         "Chiudi il programma e verifica il percorso"},
    };
    for (const Caso& k : casi) {
        const std::string nome = k.cPrecedente.toStdString();
        frmLocalizzazioneArchivi* f = Apri(k.cPrecedente);
        EXPECT_EQ(f->nModalita(), k.nModo) << nome;
        EXPECT_EQ(f->etcLabel(0)->text(), k.cTitolo) << nome;
        EXPECT_EQ(f->etcLabel(1)->text(), k.cSottotitolo) << nome;
        EXPECT_EQ(f->etcLabel(2)->text(), k.cIstruzione) << nome;
        EXPECT_EQ(f->etcLabel(3)->isVisible(), k.lAvviso) << nome;
        if (k.lAvviso) {
            EXPECT_EQ(f->etcLabel(3)->text(), k.cAvviso) << nome;
        }
        EXPECT_FALSE(f->etcLabel(5)->isVisible()) << nome;
        // The path box: the folder in use, on the first start the proposed one.
        EXPECT_EQ(f->txtTarget()->text(), k.cPrecedente.isEmpty() ? CartellaPredefinita() : k.cPrecedente) << nome;
        EXPECT_TRUE(f->txtTarget()->isReadOnly());
        // It looks as it is: not a box to type in.
        EXPECT_EQ(f->txtTarget()->palette().color(QPalette::Base), f->palette().color(QPalette::Window)) << nome;
        EXPECT_EQ(f->windowTitle(), "Localizzazione Archivi");
        EXPECT_EQ(Didascalia(f->findChild<QWidget*>("corInput_0")), "Localizzazione Archivi");
        EXPECT_EQ(f->kxExplorerBar1()->SchedaInput(), 0);
    }
}

TEST_F(Localizzazione, InProgettazioneIlTitoloPortaIlNomeDelForm)
{
    ripristini.Sostituisci(ImpostaProgettazione, true);
    EXPECT_EQ(Apri(QString())->windowTitle(), "Localizzazione Archivi - frmLocalizzazioneArchivi");
}

TEST_F(Localizzazione, IlSelettoreRiempieLaCasellaEMostraLEsito)
{
    RisposteMessaggi r;
    frmLocalizzazioneArchivi* f = Apri(Dati());

    Scegli(f, P("vuota"));
    ASSERT_EQ(sfoglia.aIniziali.size(), 1);
    // The first pick starts from the folder in use, with the form as owner.
    EXPECT_EQ(sfoglia.aIniziali[0], Dati());
    EXPECT_EQ(sfoglia.aTitoli[0], "Selezionare la cartella destinazione");
    EXPECT_EQ(sfoglia.aProprietari[0], f);
    // The chosen folder is shown with a trailing slash.
    EXPECT_EQ(f->txtTarget()->text(), P("vuota/"));
    // A path too long for the box is shortened on screen only: the whole one is in the tooltip.
    EXPECT_EQ(f->txtTarget()->toolTip(), P("vuota/"));
    EXPECT_TRUE(f->etcLabel(5)->isVisible());
    EXPECT_EQ(f->etcLabel(5)->text(), "(Percorso valido per creare una NUOVA STRUTTURA 'ARCHIVI.KX')");

    // The second pick starts from the first and replaces it.
    Scegli(f, P("dati/ARCHIVI.KX"));
    EXPECT_EQ(sfoglia.aIniziali[1], P("vuota/"));
    // Picking the ARCHIVI.KX folder that holds data is valid for linking. cSuffissoArchivi keeps
    // the subfolder found below it.
    EXPECT_EQ(f->txtTarget()->text(), P("dati/ARCHIVI.KX/"));
    EXPECT_EQ(f->etcLabel(5)->text(), "(Percorso valido per collegare dati esistenti)");
    EXPECT_EQ(f->cSuffissoArchivi(), "Quadrelvisto/");

    // A cancelled picker keeps the box and checks it again.
    Scegli(f, P("dati/ARCHIVI.KX/Quadrelvisto/DIT"));
    // A folder inside the data tree is not valid.
    EXPECT_EQ(f->etcLabel(5)->text(), "(Percorso NON VALIDO!)");
    Scegli(f, QString());
    EXPECT_EQ(f->txtTarget()->text(), P("dati/ARCHIVI.KX/Quadrelvisto/DIT/"));
    EXPECT_EQ(f->etcLabel(5)->text(), "(Percorso NON VALIDO!)");

    // A folder on a floppy drive becomes the drive's root.
    ImpostaRilevaUnita([this](const QString&) { return InfoUnita{"Floppy drive", P("vuota")}; });
    Scegli(f, P("vuota/X"));
    ImpostaRilevaUnita({});
    EXPECT_EQ(f->txtTarget()->text(), P("vuota/"));
    // No pick above showed a message: every result goes to label 5 only.
    EXPECT_EQ(r.Quanti(), 0);
}

TEST_F(Localizzazione, InvioDopoSfogliaConfermaLaScheda)
{
    // As with the mouse: the button takes the focus, the picker answers, then Enter.
    RisposteMessaggi r({mrSI});
    frmLocalizzazioneArchivi* f = Apri(QString());
    QApplication::setActiveWindow(f);
    f->cmdSfoglia()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), f->cmdSfoglia());
    // After the pick, Enter goes to whichever widget holds the focus. It confirms the card, and
    // the new path is the pick with ARCHIVI.KX/Quadrelvisto/ appended.
    Scegli(f, P("nuova"));
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_NE(fuoco, nullptr);
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(fuoco, &invio);
    EXPECT_EQ(r.Testi(), QStringList{"Nuovo percorso: " + P("nuova/ARCHIVI.KX/Quadrelvisto/") + "\r\nConfermi?"});
    EXPECT_EQ(f->cNuovoPercorso, P("nuova/ARCHIVI.KX/Quadrelvisto/"));
    EXPECT_FALSE(f->isVisible());
}

// The program's own picker, a real file dialog of Qt's: choosing a folder and cancelling both
// come back to a working dialog (the form's control watches every event while the file dialog
// tears its children down).
TEST_F(Localizzazione, IlSelettoreVeroSiChiudeInEntrambiIModi)
{
    // nullptr brings back the program's own picker. Non-native dialogs make it a QFileDialog child
    // that can be found and answered; the attribute is reset at the end.
    ImpostaSfogliaCartelle(nullptr);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    struct Caso {
        bool lScegli;
        QString cAtteso;
    };
    for (const Caso& caso : {Caso{true, P("nuova/")}, Caso{false, Dati()}}) {
        SCOPED_TRACE(caso.lScegli ? "scelta" : "annullata");
        frmLocalizzazioneArchivi* f = Apri(Dati());
        QString cTitolo;
        // Answers the dialog from inside its own loop, as the user would.
        QTimer::singleShot(0, f, [&] {
            QWidget* w = f->findChild<QFileDialog*>();
            // If no file dialog is a child, the active modal widget is tried, and anything that is
            // not a file dialog is closed so the click can return.
            if (!w)
                w = QApplication::activeModalWidget();
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) {
                if (w)
                    w->close();
                return;
            }
            cTitolo = d->windowTitle();
            if (caso.lScegli) {
                d->setDirectory(P("nuova"));
                // accept is invoked by name after setting the directory, which picks nuova. reject
                // cancels, so the box keeps Dati().
                QMetaObject::invokeMethod(d, "accept");
            } else {
                d->reject();
            }
        });
        f->cmdSfoglia()->click();
        EXPECT_EQ(cTitolo, "Selezionare la cartella destinazione");
        // The file dialog is no longer among the form's children.
        EXPECT_EQ(f->findChild<QFileDialog*>(), nullptr);
        EXPECT_EQ(f->txtTarget()->text(), caso.cAtteso);
        EXPECT_TRUE(f->etcLabel(5)->isVisible());
        // The dialog still works: it closes as usual.
        f->close();
        EXPECT_FALSE(f->isVisible());
    }
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
}

TEST_F(Localizzazione, PrimoAvvioNuovaStrutturaConfermata)
{
    RisposteMessaggi r({mrSI});
    const QStringList prima = Contenuto(c.Percorso());
    frmLocalizzazioneArchivi* f = Apri(QString());
    Scegli(f, P("nuova"));
    f->kxExplorerBar1()->ButtonOK()->click();

    ASSERT_EQ(r.Quanti(), 1);
    EXPECT_EQ(r.Mostrati()[0].cMessaggio, "Nuovo percorso: " + P("nuova/ARCHIVI.KX/Quadrelvisto/") + "\r\nConfermi?");
    // Style 36 and this title belong to the confirmation question. The refusals below use style 0
    // and an empty title.
    EXPECT_EQ(r.Mostrati()[0].nStile, 36);
    EXPECT_EQ(r.Mostrati()[0].cTitolo, "Percorso ARCHIVI.KX");
    EXPECT_EQ(f->cNuovoPercorso, P("nuova/ARCHIVI.KX/Quadrelvisto/"));
    // nuova holds no data, so the caller must create the structure.
    EXPECT_TRUE(f->lCreaStruttura);
    EXPECT_FALSE(f->isVisible());
    // The caller creates the folders: the dialog left nothing.
    EXPECT_EQ(Contenuto(c.Percorso()), prima);
}

TEST_F(Localizzazione, SpostamentoSuDatiEsistenti)
{
    RisposteMessaggi r({mrSI});
    // A second data tree whose ARCHIVI.KX folder is picked: linking, not creating.
    c.Scrivi("altri/ARCHIVI.KX/Quadrelvisto/DatiStudio.MDB", "x");
    frmLocalizzazioneArchivi* f = Apri(Dati());
    Scegli(f, P("altri/ARCHIVI.KX"));
    f->kxExplorerBar1()->Conferma();

    EXPECT_EQ(r.Testi(), QStringList{"Nuovo percorso: " + P("altri/ARCHIVI.KX/Quadrelvisto/") + "\r\nConfermi?"});
    EXPECT_EQ(f->cNuovoPercorso, P("altri/ARCHIVI.KX/Quadrelvisto/"));
    EXPECT_FALSE(f->lCreaStruttura);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Localizzazione, DatiNonRaggiungibiliVoglionoDatiEsistenti)
{
    RisposteMessaggi r;
    // persa does not exist, so the form opens in "not reachable" mode.
    frmLocalizzazioneArchivi* f = Apri(P("persa/ARCHIVI.KX/Quadrelvisto/"));
    ASSERT_EQ(f->nModalita(), mlNonRaggiungibili);

    // An empty writable folder is no answer here.
    Scegli(f, P("vuota"));
    EXPECT_EQ(f->etcLabel(5)->text(), "(Percorso NON VALIDO! Occorre trovare la cartella 'ARCHIVI.KX')");
    f->kxExplorerBar1()->Conferma();
    ASSERT_EQ(r.Quanti(), 1);
    EXPECT_EQ(r.Mostrati()[0].cMessaggio, NON_TROVATA);
    EXPECT_EQ(r.Mostrati()[0].nStile, 0);
    EXPECT_EQ(r.Mostrati()[0].cTitolo, QString());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->cNuovoPercorso.isEmpty());

    // Nor is the unreachable folder itself.
    f->kxExplorerBar1()->Conferma();
    Scegli(f, P("persa/ARCHIVI.KX/Quadrelvisto"));
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(r.Testi(), (QStringList{NON_TROVATA, NON_TROVATA, NON_TROVATA}));
    EXPECT_TRUE(f->isVisible());

    // The folder that holds the data is.
    r.Aggiungi(mrSI);
    Scegli(f, P("dati"));
    EXPECT_EQ(f->etcLabel(5)->text(), "(Percorso valido per collegare dati esistenti)");
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(r.Quanti(), 4);
    EXPECT_EQ(f->cNuovoPercorso, Dati());
    EXPECT_FALSE(f->lCreaStruttura);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Localizzazione, PercorsiNonValidiSonoRifiutati)
{
    // A folder without write permission (see the checks' test for how it is made).
    QFile blocco(P("vuota/") + CARTELLA_PROVA_SCRITTURA);
    QFileDevice::Permissions permessi = QFile::permissions(P("vuota"));
    // Without root, the folder is made read-only for its owner. Root is not stopped by mode bits,
    // so a file is created at the name the write check uses. Both are undone at the end.
    if (geteuid() != 0)
        QFile::setPermissions(P("vuota"), QFile::ReadOwner | QFile::ExeOwner);
    else
        blocco.open(QIODevice::WriteOnly);

    RisposteMessaggi r;
    // Both first start and moving are tried, each refusing the read-only folder and the data-less
    // tree: four messages.
    for (const QString& cPrecedente : {QString(), Dati()}) {
        frmLocalizzazioneArchivi* f = Apri(cPrecedente);
        Scegli(f, P("vuota"));
        EXPECT_EQ(f->etcLabel(5)->text(),
                  "(Percorso NON VALIDO! - L'utente non dispone delle autorizzazioni di lettura/scrittura)");
        f->kxExplorerBar1()->Conferma();
        // A tree without data.
        Scegli(f, P("dati/ARCHIVI.KX/Quadrelvisto/DIT"));
        f->kxExplorerBar1()->Conferma();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->cNuovoPercorso.isEmpty());
        // The form is deleted early, and its QPointer in forms becomes null.
        delete f;
    }
    EXPECT_EQ(r.Testi(), (QStringList{NON_VALIDO, NON_VALIDO, NON_VALIDO, NON_VALIDO}));
    for (const auto& m : r.Mostrati()) {
        EXPECT_EQ(m.nStile, 0);
        EXPECT_EQ(m.cTitolo, QString());
    }
    if (geteuid() != 0)
        QFile::setPermissions(P("vuota"), permessi);
    else
        blocco.remove();
}

TEST_F(Localizzazione, LaCartellaInUsoNonCambiaNulla)
{
    // Registered in other letter cases than the disk's; the pick reaches the same folder.
    const QString cPrecedente = P("dati/archivi.kx/QUADRELVISTO/");
    for (const QString& cScelta : {P("dati"), P("dati/ARCHIVI.KX/Quadrelvisto"), QString()}) {
        RisposteMessaggi r;
        frmLocalizzazioneArchivi* f = Apri(cPrecedente);
        ASSERT_EQ(f->nModalita(), mlSpostamento);
        if (!cScelta.isEmpty())
            Scegli(f, cScelta);
        f->kxExplorerBar1()->Conferma();
        EXPECT_EQ(r.Testi(), QStringList{"Nessuna modifica al percorso precedente!\r\nI dati sono nella cartella "
                                         + cPrecedente})
            << cScelta.toStdString();
        // value(0) gives a default entry when nothing was shown, so the check fails instead of
        // reading out of range.
        EXPECT_EQ(r.Mostrati().value(0).nStile, 0);
        EXPECT_EQ(r.Mostrati().value(0).cTitolo, QString());
        EXPECT_TRUE(f->cNuovoPercorso.isEmpty());
        EXPECT_FALSE(f->isVisible());
    }
}

TEST_F(Localizzazione, RispostaNoChiudeSenzaPercorso)
{
    RisposteMessaggi r({mrNO});
    frmLocalizzazioneArchivi* f = Apri(QString());
    Scegli(f, P("nuova"));
    f->kxExplorerBar1()->Conferma();
    EXPECT_EQ(r.Quanti(), 1);
    EXPECT_TRUE(f->cNuovoPercorso.isEmpty());
    EXPECT_FALSE(f->lCreaStruttura);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Localizzazione, AnnullareAlPrimoAvvioNonChiedeNulla)
{
    // Pass 0 cancels with the button, pass 1 closes the window.
    for (int nModo = 0; nModo < 2; ++nModo) {
        RisposteMessaggi r;
        frmLocalizzazioneArchivi* f = Apri(QString());
        Scegli(f, P("nuova"));
        if (nModo == 0)
            f->kxExplorerBar1()->ButtonANNULLA()->click();
        else
            f->close();
        EXPECT_EQ(r.Quanti(), 0) << nModo;
        EXPECT_FALSE(f->isVisible()) << nModo;
        EXPECT_TRUE(f->cNuovoPercorso.isEmpty()) << nModo;
        EXPECT_FALSE(f->lCreaStruttura) << nModo;
    }
}

TEST_F(Localizzazione, MostraLocalizzazioneArchiviRestituisceIRisultati)
{
    const QStringList prima = Contenuto(c.Percorso());
    RisposteMessaggi r({mrSI});
    QString cVisto;
    // MostraLocalizzazioneArchivi runs its form through this lambda, which records the box's
    // starting text, picks nuova and confirms.
    ripristini.Sostituisci(ImpostaEsecutoreLocalizzazione, [&](frmLocalizzazioneArchivi& f) {
        f.show();
        f.kxExplorerBar1()->DocumentoCompletato();
        cVisto = f.txtTarget()->text();
        Scegli(&f, P("nuova"));
        f.kxExplorerBar1()->Conferma();
    });
    // The outcome comes back as EsitoLocalizzazione, and the folder tree is left unchanged.
    const EsitoLocalizzazione e = MostraLocalizzazioneArchivi(Dati());
    EXPECT_EQ(cVisto, Dati());
    EXPECT_EQ(e.cNuovoPercorso, P("nuova/ARCHIVI.KX/Quadrelvisto/"));
    EXPECT_TRUE(e.lCreaStruttura);
    EXPECT_EQ(Contenuto(c.Percorso()), prima);

    // Closed without confirming: nothing comes back. No dialog stays behind.
    ripristini.Sostituisci(ImpostaEsecutoreLocalizzazione, [](frmLocalizzazioneArchivi& f) {
        f.show();
        f.kxExplorerBar1()->DocumentoCompletato();
        f.close();
    });
    const EsitoLocalizzazione vuoto = MostraLocalizzazioneArchivi(QString());
    EXPECT_TRUE(vuoto.cNuovoPercorso.isEmpty());
    EXPECT_FALSE(vuoto.lCreaStruttura);
    // After both calls, no frmLocalizzazioneArchivi is left among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmLocalizzazioneArchivi*>(w), nullptr);
}
