// Quadrelvisto: preparation of the annual accounts of Italian companies.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrelvisto"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    return 0;
}
