// Writes the search database of the program folder: qv_creaindice <file>.
#include "shell/kxRicercaMenu.h"

#include <QFileInfo>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: qv_creaindice <file>\n");
        return 2;
    }
    const QString cFile = QString::fromLocal8Bit(argv[1]);
    // The file's folder is created first, so the index can go into a folder that does not exist
    // yet; mkpath's result is ignored.
    QDir().mkpath(QFileInfo(cFile).absolutePath());
    QString cErrore;
    if (!qv::CreaIndiceRicerca(cFile, &cErrore)) {
        std::fprintf(stderr, "qv_creaindice: %s\n", qPrintable(cErrore));
        return 1;
    }
    return 0;
}
