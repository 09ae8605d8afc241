#pragma once
// Rights of the current user on a data-entry form, from the access-rights string.

#include <QString>

namespace qv {

// The access-rights string: character i (from 1) decides right i - 1; "0" denies it, any other
// character or a missing one grants it. Nothing in the program fills it.
QString& cDirittiAccesso();

// Rights 0 to 4; 1 add, 2 modify, 3 delete, 4 advanced. Any other number is granted.
bool DirittiAccesso(int nDiritto);

// The words of the granted rights 1 to 4 joined by ", ", or "Visualizzazione" when none is.
QString DescrizioneDiritti();

} // namespace qv
