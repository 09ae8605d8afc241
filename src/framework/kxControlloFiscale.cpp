/*
 * Validates Italian VAT numbers and tax codes by length, character classes by position and check
 * character. The tax code check uppercases its input first and sends an 11-character code to the
 * VAT check. A 16-character code is checked position by position: letters where required, digits
 * or their homonym substitute letters, month letter and day range. It ends with a weighted sum
 * taken modulo 26.
 */
#include "framework/kxControlloFiscale.h"

namespace qv {

namespace {

bool Cifre(const QString& c)
{
    // Only ASCII digits count, and an empty string is rejected.
    for (QChar ch : c)
        if (ch < u'0' || ch > u'9')
            return false;
    return !c.isEmpty();
}

bool Lettera(QChar c) { return c >= u'A' && c <= u'Z'; }

// A digit of date or place, or the letter that stands for it in a homonym's code.
int CifraOmocodia(QChar c)
{
    static const QString sostituti = QStringLiteral("LMNPQRSTUV");
    // Digits give 0 to 9, and a substitute letter gives its position in the string, also 0 to 9.
    // Anything else gives -1, which callers treat as invalid.
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    return int(sostituti.indexOf(c));
}

} // namespace

bool PartitaIvaValida(const QString& cPartitaIva)
{
    if (cPartitaIva.size() != 11 || !Cifre(cPartitaIva))
        return false;
    int nSomma = 0;
    for (int i = 0; i < 10; ++i) {
        int d = cPartitaIva[i].unicode() - '0';
        // Digits at odd 0-based positions are doubled and reduced by 9 above 9: a 7 becomes 14,
        // then 5.
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        nSomma += d;
    }
    // A sum of 43 needs check digit 7; a sum of 40 needs 0, because of the outer modulo.
    return (10 - nSomma % 10) % 10 == cPartitaIva[10].unicode() - '0';
}

bool CodiceFiscaleValido(const QString& cCodiceFiscale)
{
    const QString c = cCodiceFiscale.toUpper();
    if (c.size() == 11)
        return PartitaIvaValida(c);
    if (c.size() != 16)
        return false;
    for (int i : {0, 1, 2, 3, 4, 5, 8, 11, 15})
        if (!Lettera(c[i]))
            return false;
    for (int i : {6, 7, 9, 10, 12, 13, 14})
        if (CifraOmocodia(c[i]) < 0)
            return false;
    if (!QStringLiteral("ABCDEHLMPRST").contains(c[8]))
        return false;
    const int nGiorno = CifraOmocodia(c[9]) * 10 + CifraOmocodia(c[10]);
    // Two ranges are accepted: "05" and "45" pass, "35" and "00" fail.
    if (!((nGiorno >= 1 && nGiorno <= 31) || (nGiorno >= 41 && nGiorno <= 71)))
        return false;
    // Characters in odd places (1st, 3rd, ...) weigh by this table, the others by their value.
    static const int dispari[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    int nSomma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar ch = c[i];
        // Letters map A to 0 and Z to 25, and digits to their value, so both index the same table.
        const int v = ch.isDigit() ? ch.unicode() - '0' : ch.unicode() - 'A';
        nSomma += i % 2 == 0 ? dispari[v] : v;
    }
    // A sum of 27 gives 27 % 26 = 1, so the last character must be 'B'.
    return c[15].unicode() == 'A' + nSomma % 26;
}

} // namespace qv
