/*
 * Drives start-up on the real main window through FinestreProgramma and sends every exit through
 * one shutdown routine, Chiudi. Chiudi first closes the other visible top-level windows; if any
 * refuses, it stops and the main window stays open. Otherwise it saves the recent list and marks
 * the main window with a property. It then runs ChiusuraOrdinata, closes the main window unless
 * the call came from that window's own close, and calls the Termina hook. An event filter routes
 * the main window's Close events to Chiudi(true), while the dispatcher's action and the window's
 * hook call Chiudi(false).
 */
#include "shell/kxAvvioProgramma.h"

#include "core/kxServizi.h"
#include "platform/RegistroSistema.h"
#include "shell/frmMain.h"
#include "shell/frmUpgrade.h"
#include "shell/kxComandi.h"
#include "shell/kxTabellaComandi.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPointer>
#include <QWidget>

namespace qv {

namespace {

// Dynamic property set on the main window once a shutdown has gone through; after that, every
// Chiudi returns true at once.
const char* const PROPRIETA_CHIUSA = "qvChiusuraEseguita";

// Shared hook, set by ImpostaTerminaProgramma; when it is empty, nothing runs at the end of
// Chiudi.
std::function<void()>& Termina()
{
    static std::function<void()> f;
    return f;
}

// True only while ScaricaForm runs; it is reset straight afterwards, so it guards only the forms'
// closing.
bool g_lChiusuraInCorso = false;

// Asks the forms before the main window closes; a refusal keeps it open.
class FiltroChiusura : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// lDallaFinestra is true when the main window's own Close event started the shutdown; that window
// is already closing, so the close further down is skipped.
bool Chiudi(bool lDallaFinestra)
{
    frmMain* m = FinestraPrincipale();
    if (m && m->property(PROPRIETA_CHIUSA).toBool())
        return true;
    // A form closing inside the shutdown may close the main window again: that waits for
    // the shutdown under way.
    if (g_lChiusuraInCorso)
        return false;
    g_lChiusuraInCorso = true;
    const bool lForm = ScaricaForm();
    g_lChiusuraInCorso = false;
    if (!lForm)
        return false;

    if (m) {
        m->MRUList().Salva(CHIAVE_PROGRAMMA, 0);
        // Set before the close below: that close comes back through the filter into Chiudi(true),
        // sees the property, returns true, and lets the window close.
        m->setProperty(PROPRIETA_CHIUSA, true);
    }
    ChiusuraOrdinata();
    if (m && !lDallaFinestra && m->isVisible())
        m->close();
    if (Termina())
        Termina()();
    return true;
}

bool FiltroChiusura::eventFilter(QObject* o, QEvent* e)
{
    // Only the main window's Close is examined; ignoring the event and returning true keeps the
    // window open after a refusal.
    if (e->type() == QEvent::Close && o == FinestraPrincipale() && !Chiudi(true)) {
        e->ignore();
        return true;
    }
    return false;
}

} // namespace

void FinestreProgramma::MostraPrincipale()
{
    // The window is shown disabled during start-up; AbilitaPrincipale(true) enables it and closes
    // the splash.
    m_principale.setEnabled(false);
    m_principale.showMaximized();
    LasciaPassareEventi();
}

void FinestreProgramma::MostraNovita() { MostraNovitaAggiornamento(&m_principale, CartellaProgramma()); }

void FinestreProgramma::MostraSplash()
{
    qv::MostraForm(QStringLiteral("frmAbout"));
    // m_splash is a QPointer, so it becomes null if the about box is deleted first, and the close
    // in AbilitaPrincipale is then skipped.
    m_splash = FormCaricato(QStringLiteral("frmAbout"));
    LasciaPassareEventi();
}

void FinestreProgramma::AbilitaPrincipale(bool lAbilita)
{
    m_principale.setEnabled(lAbilita);
    // Start-up is over: the splash has done its work and does not wait for a click.
    if (lAbilita && m_splash) {
        m_splash->close();
        m_splash = nullptr;
    }
}

void FinestreProgramma::EseguiOpzione(const QString& cOpzione) { qv::EseguiOpzione(cOpzione); }

QTranslator* CaricaTraduzioniQt()
{
    auto* t = new QTranslator(QCoreApplication::instance());
    // Looks in Qt's translations folder for a file named from "qt", "_" and the Italian locale;
    // when none loads, the translator is deleted and nothing is installed.
    if (!t->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

void PortaInPrimoPiano(QWidget* finestra)
{
    // A null window is ignored.
    if (!finestra)
        return;
    finestra->showMaximized();
    finestra->raise();
    finestra->activateWindow();
}

bool ScaricaForm()
{
    const QWidget* principale = FinestraPrincipale();
    // Closing one form may close or show others: each is looked at again before its turn.
    QList<QPointer<QWidget>> finestre;
    // The list is taken up front and held through QPointer, so a window deleted while an earlier
    // one closes becomes null and is skipped.
    const QWidgetList tutte = QApplication::topLevelWidgets();
    for (QWidget* w : tutte)
        if (w != principale && w->isVisible())
            finestre.append(w);
    for (const QPointer<QWidget>& w : finestre) {
        if (!w || !w->isVisible())
            continue;
        // close() returns false when the window ignored its close event; the windows after it stay
        // open.
        if (!w->close())
            return false;
    }
    return true;
}

bool ChiudiProgramma() { return Chiudi(false); }

void InstallaChiusuraProgramma(frmMain& principale)
{
    // The filter has the main window as parent and is deleted with it.
    principale.installEventFilter(new FiltroChiusura(&principale));
    principale.ImpostaChiudiProgramma([] { ChiudiProgramma(); });
    Azioni().ChiudiProgramma = [] { ChiudiProgramma(); };
}

void ImpostaTerminaProgramma(std::function<void()> f) { Termina() = std::move(f); }

EsitoAvvio AvviaProgramma(frmMain& principale)
{
    FinestreProgramma finestre(principale);
    const EsitoAvvio esito = Avvio(finestre);
    // On Termina, the same shutdown as any other exit runs here before the result is returned.
    if (esito == EsitoAvvio::Termina)
        ChiudiProgramma();
    return esito;
}

} // namespace qv
