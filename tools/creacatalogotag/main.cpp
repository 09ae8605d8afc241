// creacatalogotag <taxonomy folder> <_TagNI.csv>: writes the tag catalogue built from the
// taxonomy's presentation linkbases and element declarations. Exit status 0 on success.

#include "xbrl/CaricamentoTag.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) {
        std::fprintf(stderr, "uso: creacatalogotag <cartella tassonomia> <_TagNI.csv>\n");
        return 2;
    }
    QString cErrore;
    qv::EsitoCaricamentoTag e;
    if (!qv::GeneraCatalogoTag(a[1], a[2], &cErrore, &e)) {
        std::fprintf(stderr, "creacatalogotag: %s\n", qPrintable(cErrore));
        return 1;
    }
    std::printf("%d righe scritte, %d tag\n", e.nScritte, e.nNuove);
    for (const QString& c : e.aMancanti)
        std::printf("file mancante: %s\n", qPrintable(c));
    return 0;
}
