// Quadrelvisto: preparation of the annual accounts of Italian companies.
#include "frmMain.h"
#include "frmRicerca.h"
#include "kxComandi.h"
#include "kxGestioneStringhe.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrelvisto"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));

    // The program folder: entries 0, 1 and 5 of the path table.
    QString cartella = QDir(QApplication::applicationDirPath()).absolutePath();
    if (!cartella.endsWith(u'/'))
        cartella += u'/';
    for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
        qv::Percorso(n, cartella);

    qv::frmMain principale;
    principale.ImpostaEseguiOpzione([](const QString& c) { qv::EseguiOpzione(c); });
    principale.ImpostaRicerca([&principale](QString& c) { return qv::frmRicerca::Cerca(principale, c); });
    principale.AggiornaDaDittaInLinea();
    principale.showMaximized();
    principale.setEnabled(true);
    return app.exec();
}
