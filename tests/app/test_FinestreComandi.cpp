// Every form the command table opens over the disabled main window is owned so that the window
// manager keeps it above the window below it: a window of a dialog's type (the only kind whose
// owner reaches an X11 window manager), with the main window, or the form it was opened from,
// as its owner. Each key runs on the demonstration company with a main window on screen; a
// modal form is looked at and closed from inside its own loop.
#include "common/AmbienteDati.h"
#include "common/supporto.h"
#include "app/RegistraProgramma.h"

#include "shell/frmMain.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"
#include "shell/mMenuPrincipale.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace qv;
using namespace qvtest;

namespace {

// Window types that an X11 window manager is told the owner of (WM_TRANSIENT_FOR).
bool TipoConProprietario(Qt::WindowType t)
{
    return t == Qt::Dialog || t == Qt::Sheet || t == Qt::Tool || t == Qt::Drawer;
}

// A form of the program as it appeared.
struct FinestraVista {
    QPointer<QWidget> w;
    QString cNome;
    bool lSopraPrincipale = false;   // shown with the main window disabled, or modal
    bool lModale = false;
    Qt::WindowType tipo = Qt::Widget;
    QWindow* proprietario = nullptr;
    QList<QWindow*> sotto;           // the program's windows on screen before it
};

class FinestreComandi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qv::RegistraProgramma(); }
    void SetUp() override
    {
        ambiente.CreaDittaDimostrativa(QStringLiteral("DEMO"));
        principale = std::make_unique<frmMain>();
        principale->setEnabled(true);
        principale->show();
        // The developers' forms too.
        ripristini.Sostituisci(ImpostaProgettazione, true);
    }
    void TearDown() override
    {
        principale.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ripristini.Esegui();
    }

    // Notes each form of the program that has come on screen since the command started.
    void Osserva()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == principale.get() || !w->isVisible() || !w->objectName().startsWith(QLatin1String("frm")))
                continue;
            bool lVista = false;
            for (const FinestraVista& v : viste)
                lVista |= v.w == w;
            if (lVista)
                continue;
            FinestraVista v;
            v.w = w;
            v.cNome = w->objectName();
            v.lModale = w->isModal();
            v.lSopraPrincipale = !principale->isEnabled() || v.lModale;
            v.tipo = w->windowType();
            v.proprietario = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
            v.sotto.append(principale->windowHandle());
            for (const FinestraVista& p : viste)
                if (p.w && p.w->isVisible())
                    v.sotto.append(p.w->windowHandle());
            viste.append(v);
        }
    }

    // Runs the key; a modal loop it starts is looked at and then closed.
    void Esegui(const QString& cChiave)
    {
        viste.clear();
        QTimer guardia;
        guardia.setInterval(20);
        QObject::connect(&guardia, &QTimer::timeout, [this] {
            Osserva();
            if (QWidget* m = QApplication::activeModalWidget()) {
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
            }
        });
        guardia.start();
        EseguiOpzione(cChiave);
        QCoreApplication::processEvents();
        Osserva();
        guardia.stop();
        // The forms go, the last one first.
        for (qsizetype i = viste.size() - 1; i >= 0; --i)
            if (viste[i].w && viste[i].w->isVisible())
                viste[i].w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CartelleProva ambiente{false, true};
    Ripristini ripristini;
    RisposteMessaggi messaggi;
    OrologioProva orologio;
    AttesaProva attesa;
    std::unique_ptr<frmMain> principale;
    QList<FinestraVista> viste;
};

TEST_F(FinestreComandi, OgniFormSopraLaFinestraPrincipaleNeHaLaProprieta)
{
    // The keys that show forms.
    const QList<AzioneComando> conForm = {AzioneComando::Form, AzioneComando::FormModale, AzioneComando::Prospetti,
                                          AzioneComando::Aggiornamento, AzioneComando::ConfigurazioneRete};
    // Each form and whether it came over the disabled main window, as "name+" or "name-".
    const auto sopra = [this] {
        QStringList l;
        for (const FinestraVista& f : std::as_const(viste))
            l << f.cNome + (f.lSopraPrincipale ? u'+' : u'-');
        return l.join(u' ').toStdString();
    };
    for (const VoceComando& v : TabellaComandi()) {
        if (!conForm.contains(v.azione))
            continue;
        SCOPED_TRACE(v.cKey.toStdString());
        // Opened a second time after the first has closed, the form comes as the first did.
        std::string cPrima;
        for (int nVolta = 1; nVolta <= 2; ++nVolta) {
            SCOPED_TRACE(nVolta);
            Esegui(v.cKey);
            EXPECT_FALSE(viste.isEmpty()) << "no form on screen";
            for (const FinestraVista& f : viste) {
                if (!f.lSopraPrincipale)
                    continue;
                SCOPED_TRACE(f.cNome.toStdString());
                EXPECT_TRUE(TipoConProprietario(f.tipo)) << "window type " << int(f.tipo);
                // A modal window shown with no owner (the update warning) is given the whole
                // program as its owner.
                EXPECT_TRUE(f.sotto.contains(f.proprietario) || (f.lModale && !f.proprietario))
                    << "owner not a window below it";
            }
            if (nVolta == 1)
                cPrima = sopra();
            else
                EXPECT_EQ(sopra(), cPrima);
            // The main window is given back once the forms have gone.
            EXPECT_TRUE(principale->isEnabled());
            principale->setEnabled(true);
        }
    }
}

} // namespace
