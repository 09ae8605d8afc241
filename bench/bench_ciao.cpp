// The yardstick of bench/avvio.sh: a Qt Widgets hello-world that shows its window maximised,
// reports as the program's benchmark mode does (from main, and from the launch to main) and ends
// once idle, that is once its window has been painted (as the program's has by then) and the
// events that follow are handled.
#include "app/TempoLancio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// Calls its function once, when the window it watches is first painted.
class Dipinta : public QObject {
public:
    explicit Dipinta(std::function<void()> f) : m_f(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && m_f)
            std::exchange(m_f, nullptr)();
        return false;
    }

private:
    std::function<void()> m_f;
};

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    double nFinestra = 0;
    QElapsedTimer tempo;
    tempo.start();
    const double nLancio = qv::MsDalLancio();
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setCentralWidget(new QLabel(QStringLiteral("Ciao")));
    Dipinta dipinta([&] {
        QTimer::singleShot(0, [&] {
            std::fprintf(stderr, "avvio: finestra %.2f ms, inattivo %.2f ms, lancio %.2f ms\n", nFinestra, Ms(tempo), nLancio);
            QCoreApplication::quit();
        });
    });
    finestra.installEventFilter(&dipinta);
    finestra.showMaximized();
    nFinestra = Ms(tempo);
    return app.exec();
}
