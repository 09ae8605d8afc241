// Quadrelvisto: preparation of the annual accounts of Italian companies.
#include "app/RegistraProgramma.h"
#include "app/TempoLancio.h"
#include "core/kxAggiornamento.h"
#include "core/kxGestioneStringhe.h"
#include "shell/frmAttesa.h"
#include "shell/frmFinestraMessaggio.h"
#include "shell/frmMain.h"
#include "shell/frmRicerca.h"
#include "shell/kxAvvioProgramma.h"
#include "shell/kxComandi.h"
#include "shell/kxIstanzaUnica.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QImageReader>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <memory>
#include <thread>

#ifdef QV_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

// The benchmark mode of bench/avvio.sh (QV_BENCH_AVVIO set): the program reports when its main
// window is first shown and when start-up has left it idle (the start sequence done and the
// window painted), in milliseconds since main began, and ends. When the variable holds the
// launch time (seconds since the epoch), the time from the launch to main is reported too: the
// loading and binding of the libraries, which the user waits for as well.
class MisuraAvvio : public QObject {
public:
    MisuraAvvio(QWidget& finestra, const QElapsedTimer& inizio, double nLancio)
        : m_tempo(inizio), m_nLancio(nLancio)
    {
        finestra.installEventFilter(this);
    }
    void Inattivo()
    {
        m_lAvviato = true;
        if (m_lDipinta)
            Riporta();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show && m_nFinestra < 0)
            m_nFinestra = Ms(m_tempo);
        if (e->type() == QEvent::Paint && !m_lDipinta) {
            m_lDipinta = true;
            if (m_lAvviato)
                Riporta();
        }
        return false;
    }

private:
    void Riporta()
    {
        QTimer::singleShot(0, this, [this] {
            std::fprintf(stderr, "avvio: finestra %.2f ms, inattivo %.2f ms, lancio %.2f ms\n", m_nFinestra, Ms(m_tempo),
                         m_nLancio);
            // The orderly end, so the next start finds the company in line again.
            qv::ChiudiProgramma();
        });
    }

    static double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

    QElapsedTimer m_tempo;
    double m_nLancio;
    double m_nFinestra = -1;
    bool m_lAvviato = false, m_lDipinta = false;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer inizio;
    inizio.start();
    const double nLancio = qv::MsDalLancio();
#ifdef QV_FONTCONFIG
    // The font configuration is read on a thread of its own while the application starts: the
    // first text measured finds it loaded. A load by Qt still under way here is harmless (the
    // library keeps one configuration). The locale is set first, as the application sets it,
    // so that the reading never meets the locale being changed.
    std::setlocale(LC_ALL, "");
    std::jthread configurazioneCaratteri([] { FcInit(); });
#endif
    QApplication app(argc, argv);
    // The image format plugins are loaded on a thread of their own too (Qt hands their objects
    // to the main thread), before the first icon asks for them.
    std::jthread formatiImmagine([] { QImageReader::supportedImageFormats(); });
    QApplication::setApplicationName(QStringLiteral("Quadrelvisto"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    qv::CaricaTraduzioniQt();

    qv::InstallaFinestraMessaggio();

    // One copy at a time: a later one brings the running copy to the front and ends.
    qv::CanaleIstanza canale;
    switch (qv::IstanzaUnica(canale)) {
    case qv::EsitoIstanza::Unica: break;
    case qv::EsitoIstanza::AltraCopia: return 0;
    case qv::EsitoIstanza::Impossibile: return 1;
    }

    // The command line as start-up and the update check read it.
    qv::AmbienteAggiornamentoCorrente().cRigaComando = QApplication::arguments().mid(1).join(u' ');

    qv::RegistraProgramma();

    // The program folder (entries 0, 1 and 5), needed by the main window's menus.
    const QString cProgramma = qv::CartellaProgramma();
    for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
        qv::Percorso(n, cProgramma);

    qv::frmMain principale;
    std::unique_ptr<MisuraAvvio> misura;
    if (qEnvironmentVariableIsSet("QV_BENCH_AVVIO"))
        misura = std::make_unique<MisuraAvvio>(principale, inizio, nLancio);
    principale.ImpostaEseguiOpzione([](const QString& c) { qv::EseguiOpzione(c); });
    principale.ImpostaRicerca([&principale](QString& c) { return qv::frmRicerca::Cerca(principale, c); });
    qv::InstallaFinestraAttesa(&principale);
    qv::InstallaChiusuraProgramma(principale);
    qv::ImpostaTerminaProgramma([] { QCoreApplication::quit(); });
    canale.ImpostaRichiamo([&principale] { qv::PortaInPrimoPiano(&principale); });
    principale.AggiornaDaDittaInLinea();

    if (qv::AvviaProgramma(principale) == qv::EsitoAvvio::Termina)
        return 0;
    if (misura)
        misura->Inattivo();
    return app.exec();
}
