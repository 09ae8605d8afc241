#pragma once
// The values of the notes in NIUfficiale of a year database, one row per tag. A tag's row is
// its user's row: the first one entered (lowest ID) among those the XBRL generation did not
// compute itself (Automatico). The schedules read and write that row whatever its schedule
// number, the XBRL import writes into it, and the generation writes its fact when rows repeat.
// A tag that has only rows the generation computed shows the first of them, and a value written
// for it goes into that row, which becomes the user's.
// Importo holds the current-year value, ImportoPrec the previous-year value of the same
// fact, Stringa a text.

#include "core/Importo.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace qv {

enum class ColonnaNI { Importo, ImportoPrec, Stringa };

// "Importo", "ImportoPrec" or "Stringa".
QString NomeColonnaNI(ColonnaNI c);

// The condition, on a row of NIUfficiale named n, that it is the user's row of its tag; for
// statements that pick rows by tag in bulk.
QString CondizioneRigaUtenteNI();

// Whether some row of NIUfficiale holds an amount other than 0, in either year: without one no
// schedule holds data. Throws ErroreDatabase.
bool ImportiNIPresenti(const QString& cConnessione);

// The ID of the user's row of cTag; nothing when the tag has none. Throws ErroreDatabase.
std::optional<qint64> RigaUtenteNI(const QString& cConnessione, const QString& cTag);

// The user's row of a tag as a whole (a Null reads as 0 or "").
struct RigaNI {
    qint64 nId = 0;
    Importo importo;
    Importo importoPrec;
    QString cStringa;
};

// The user's row of cTag, else its first automatic row; nothing when the tag has no row, or is
// empty. Throws ErroreDatabase.
std::optional<RigaNI> LeggiRigaNI(const QString& cConnessione, const QString& cTag);

// Column c of the row LeggiRigaNI reads: an Importo for the amounts, the text for Stringa (a
// Null reads as 0 or ""); nothing when the tag has no row, or is empty. Throws ErroreDatabase.
std::optional<QVariant> LeggiValoreNI(const QString& cConnessione, const QString& cTag, ColonnaNI c);

// One value to write: an Importo for the amounts, a text for Stringa.
struct ValoreNI {
    QString cTag;
    ColonnaNI colonna = ColonnaNI::Importo;
    QVariant valore;
};

// Writes the values in order, each into the user's row of its tag (without one, into its first
// automatic row, then marked as the user's; added when the tag has no row, with both amounts 0
// and an empty text), whose schedule number becomes nScheda; the other columns of a row keep
// what they held. One transaction: on any failure nothing is written and ErroreDatabase is
// thrown.
void ScriviValoriNI(const QString& cConnessione, int nScheda, const QList<ValoreNI>& valori);

// A value with the schedule number its row takes.
struct ValoreNIInScheda {
    int nScheda = 0;
    ValoreNI valore;
};
// The same, each row taking its value's schedule number (the last one written for a tag).
void ScriviValoriNI(const QString& cConnessione, const QList<ValoreNIInScheda>& valori);

// An amount a schedule keeps apart in NIEccezioni under a balance-sheet tag (the
// non-distributable quota of an equity item): the first row of the tag; nothing when it has
// none, or the tag is empty. Throws ErroreDatabase.
std::optional<Importo> LeggiEccezioneNI(const QString& cConnessione, const QString& cTag);
// Stores it under nScheda; 0 removes the tag's rows, an empty tag is left alone. Inside the
// caller's transaction, if any. Throws ErroreDatabase.
void ScriviEccezioneNI(const QString& cConnessione, const QString& cTag, int nScheda, Importo importo);

// Whether a value holds data: an amount other than 0 or a text other than "".
bool ValoreConDati(const QVariant& v);

// A total: the signed sum of some slots' values (a term may be an earlier total's slot).
struct TotaleSlot {
    int nSlot = 0;
    QList<std::pair<int, int>> termini;  // slot, sign (+1 or -1)
};

// Computes the totals in order into valori (Importo per slot; a missing value counts 0).
void CalcolaTotali(const QList<TotaleSlot>& totali, QList<QVariant>& valori);

} // namespace qv
