// creatabelle <source folder> <Tabelle.mdb>: builds the reference database from one CSV file
// per table. Exit status 0 on success; the reason of a failure on the standard error.

#include "core/mTabelleRiferimento.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) {
        std::fprintf(stderr, "uso: creatabelle <cartella sorgenti> <Tabelle.mdb>\n");
        return 2;
    }
    QString cErrore;
    if (!qv::CreaDatabaseTabelle(a[2], a[1], &cErrore)) {
        std::fprintf(stderr, "creatabelle: %s\n", qPrintable(cErrore));
        return 1;
    }
    return 0;
}
