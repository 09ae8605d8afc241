#pragma once
// Tokeniser of the menu search: the words of a text and their stems, shared by the weighting
// of the search keys and by the highlighting of the results.

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// Every character outside [àèéìòùA-Za-z] replaced by one blank; the length is kept.
QString SoloLettere(const QString& cTesto);

// One row of the word table: the word in lower case and its stem. Both are empty in the rows
// left over after the kept words.
struct ParolaIndicizzata {
    QString cParola;
    QString cRadice;
    bool operator==(const ParolaIndicizzata&) const = default;
};

// The word table of cTesto: one row per blank-separated part of its letters-only form, the kept
// words first and then empty rows. Empty when the text is empty, or is a digit and one more
// character (a text that starts with a digit loses its first two characters).
QList<ParolaIndicizzata> IndicizzaTesto(QString cTesto);

// The stems of a word table, in order, up to its first empty row.
QStringList Radici(const QList<ParolaIndicizzata>& parole);

} // namespace qv
