// Test entry point: a Qt application object (with widgets where the suite needs them)
// and an environment in which no message ever waits for a user.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtGlobal>
#ifdef QV_TEST_WIDGETS
#include <QApplication>
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Settings of the tests never touch the user's own file.
    QTemporaryDir impostazioni;
    if (qgetenv("QUADRELVISTO_SETTINGS").isEmpty())
        qputenv("QUADRELVISTO_SETTINGS", (impostazioni.path() + "/Quadrelvisto.ini").toUtf8());
    // Work files and markers of the tests stay out of the user's own temporary folder.
    qputenv("XDG_RUNTIME_DIR", impostazioni.path().toUtf8());
#ifdef QV_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
