#pragma once
// The program's own names and addresses, and the twip arithmetic of the shell's windows.

#include "core/kxProdottoNomi.h"

#include <QString>

namespace qv {

// Home page and support address of the maker, shown and opened by the main window and the about box.
inline const QString INDIRIZZO_WEB = QStringLiteral("https://www.quorvel.example/");
inline const QString INDIRIZZO_EMAIL = QStringLiteral("assistenza@quorvel.example");

// "Q U A D R E L V I S T O - Redazione dei conti annuali": the main window's title, which the
// single-instance check looks for.
QString TitoloFinestraPrincipale();

// Twips per pixel, in both directions.
constexpr int TWIPS_PER_PIXEL = 15;
constexpr int PixelDaTwips(int nTwips) { return nTwips / TWIPS_PER_PIXEL; }
constexpr int TwipsDaPixel(int nPixel) { return nPixel * TWIPS_PER_PIXEL; }

} // namespace qv
