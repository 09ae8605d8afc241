#pragma once
// Texts of the about box and of the properties window, and the arithmetic of the main
// window's desktop. No widgets here.

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>

namespace qv {

// major.minor.revision with the revision in four digits, then the date in brackets:
// "1.1.0042 (26 settembre 2023)".
QString TestoVersione(int nMaggiore, int nMinore, int nRevisione, const QDateTime& dData);
// The same for the running program, dated by its executable file.
QString TestoVersioneProgramma();

struct ValoriProprieta {
    QString cVersione;
    QString cPercorsoProgramma;
    QString cPercorsoArchivi;
    QString cAzienda;
    QString cEsercizio;       // empty and left alone without a company in line
    bool lAziendaInLinea = false;
};

// What the properties window shows, read now.
ValoriProprieta LeggiValoriProprieta();

// Places of the desktop elements of the main window, in twips of its client area.
struct DisposizioneDesktop {
    QRect imgDesktop, imgDesktop2, imgTemp, etcSpazioInfo, LogoDesktop;
};

// nAltezzaBarra: the height of the bars above the desktop in twips. Sizes of the elements as
// they stand (the banner keeps its height).
DisposizioneDesktop DisponiDesktop(QSize client, int nAltezzaBarra, QSize imgDesktop, QSize imgDesktop2,
                                   QSize imgTemp, int nAltezzaBanner, QSize LogoDesktop);

} // namespace qv
