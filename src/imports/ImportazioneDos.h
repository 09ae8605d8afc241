#pragma once
// The DOS-era data of the earlier balance program (dBASE III tables under ZEF05/DIT): the
// companies found under the search roots the user chooses, and one company taken over as a
// company of this program with the year 2005, through the program's one company creation. The
// source is read whole before anything is written. A company with the same code is replaced:
// its folder is set aside first, put back on any failure and removed only after success.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv {

// The release year of the source program: the year created, and "05" of its folder names.
inline constexpr int ANNO_DOS = 2005;

struct AziendaDos {
    QString cRadice;        // the search root it was found under
    QString cCodice;        // as stored in DITT0
    QString cDescrizione;   // empty when Null
};

// <root>/ZEF05/DIT/ (names in any case) when it holds DITT0.DBF; empty otherwise.
QString CartellaDos(const QString& cRadice);
// The companies of one root in file order. The listing of a root stops at a record without
// a code or with a code met before; a root without data, or whose table cannot be read, lists
// nothing.
QList<AziendaDos> AziendeDos(const QString& cRadice);
QList<AziendaDos> CercaAziendeDos(const QStringList& radici);

// The CEE code of a balance line: section prefix, then the four levels, trimmed, each after
// a dot that marks its position.
QString CodiceDos(const QVariant& vClasse, const QVariant& vGruppo, const QVariant& vSottogruppo, const QVariant& vVoce,
                  const QVariant& vSottovoce);

// Takes the company over and puts it in line with the year 2005: its balance lines go to the
// chart lines of their codes (summed when they meet, a total that only splits by maturity on its
// within-year line), and the amounts that find no line are listed to the user before the
// success message. A balance table without the balance fields is refused, naming them. cCodice
// is trimmed and upper-cased in place. Failures are told to the user and change nothing; true
// when done.
bool ImportaAziendaDos(QString& cCodice, const QString& cRadice, const QString& cDescrizione);

} // namespace qv
