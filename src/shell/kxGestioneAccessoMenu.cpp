/*
 * Keeps the access-rights string in a function-local static, reads rights from it one character at
 * a time, and turns the granted rights into a description.
 */
#include "shell/kxGestioneAccessoMenu.h"

namespace qv {

QString& cDirittiAccesso()
{
    static QString diritti;
    return diritti;
}

bool DirittiAccesso(int nDiritto)
{
    if (nDiritto < 0 || nDiritto > 4)
        return true;
    const QString& c = cDirittiAccesso();
    // With "1101", right 2 is denied ('0' at index 2), and right 4 is granted because it lies past
    // the end; an empty string grants every right.
    return nDiritto >= c.size() || c.at(nDiritto) != u'0';
}

QString DescrizioneDiritti()
{
    static const char* const parole[] = {"Aggiungi", "Modifica", "Elimina", "Avanzato"};
    QString r;
    // Right 0 is not described; right i takes the word at index i - 1.
    for (int i = 1; i <= 4; ++i) {
        if (!DirittiAccesso(i))
            continue;
        if (!r.isEmpty())
            r += QStringLiteral(", ");
        r += QString::fromLatin1(parole[i - 1]);
    }
    return r.isEmpty() ? QStringLiteral("Visualizzazione") : r;
}

} // namespace qv
