/*
 * Default clock, event pump and wait window, with global pointers that choose which ones are
 * current. Replacements are installed by pointer and are not owned, so an installed object must
 * outlive its use. AttesaSospesa hides the current wait window for a scope, and a stored setting
 * is read here with its default filled in.
 */
#include "core/kxServizi.h"

#include "platform/RegistroSistema.h"

#include <QCoreApplication>
#include <QThread>

namespace qv {

QDateTime Orologio::Adesso() const { return QDateTime::currentDateTime(); }

void Orologio::Attendi(int nMillisecondi)
{
    // Zero or a negative wait returns at once.
    if (nMillisecondi > 0)
        QThread::msleep(static_cast<unsigned long>(nMillisecondi));
}

void PompaEventi::LasciaPassareEventi()
{
    // Without an application object there are no events to process, so nothing happens.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void FinestraAttesa::Msg(const QString&, bool, int) {}

namespace {
Orologio g_orologioReale;
PompaEventi g_pompaReale;
FinestraAttesa g_attesaVuota;
Orologio* g_orologio = &g_orologioReale;
PompaEventi* g_pompa = &g_pompaReale;
FinestraAttesa* g_attesa = &g_attesaVuota;
} // namespace

Orologio& OrologioCorrente() { return *g_orologio; }
void ImpostaOrologio(Orologio* p) { g_orologio = p ? p : &g_orologioReale; }
PompaEventi& PompaCorrente() { return *g_pompa; }
void ImpostaPompa(PompaEventi* p) { g_pompa = p ? p : &g_pompaReale; }
FinestraAttesa& AttesaCorrente() { return *g_attesa; }
void ImpostaAttesa(FinestraAttesa* p) { g_attesa = p ? p : &g_attesaVuota; }

AttesaSospesa::AttesaSospesa()
{
    // A window that was hidden is not remembered, so it is not shown when the object goes.
    if (g_attesa->Visibile()) {
        m_pAttesa = g_attesa;
        m_pAttesa->Chiudi();
    }
}

AttesaSospesa::~AttesaSospesa()
{
    // Shown again only while it is still the current one.
    if (m_pAttesa && m_pAttesa == g_attesa)
        m_pAttesa->Mostra();
}

QString IndirizzoValidazioneXbrl()
{
    static const QString cPredefinito = QStringLiteral("https://www.registroimprese.it/");
    // An empty or whitespace-only setting counts as missing and is replaced by the default.
    const QString c = LeggiRegistro(cChiaveIndirizzoValidazione).toString().trimmed();
    if (!c.isEmpty())
        return c;
    ScriviRegistro(cChiaveIndirizzoValidazione, 1, cPredefinito);
    return cPredefinito;
}

} // namespace qv
