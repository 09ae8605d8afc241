// The yardstick of bench/avvio.sh: a Qt Widgets hello-world that shows its window maximised,
// reports as the program's benchmark mode does and ends once idle.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer tempo;
    tempo.start();
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setCentralWidget(new QLabel(QStringLiteral("Ciao")));
    finestra.showMaximized();
    const qint64 nFinestra = tempo.elapsed();
    QTimer::singleShot(0, [&] {
        std::fprintf(stderr, "avvio: finestra %lld ms, inattivo %lld ms\n", qlonglong(nFinestra), qlonglong(tempo.elapsed()));
        QCoreApplication::quit();
    });
    return app.exec();
}
