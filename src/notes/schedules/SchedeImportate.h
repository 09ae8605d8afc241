#pragma once
// What the notes of an import need of the schedules: the schedule number a value is kept
// under (as the schedule that shows it saves it), and the marks the notes manager shows
// beside the schedules that hold data once the import is written.

#include "core/kxNomiDatabase.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace qv {

// One row of the tag catalogue (TagNI) as the import reads it.
struct VoceCatalogoNI {
    QString cTag;          // TagTo
    int nTipoTag = 0;      // 0 a value, 1 and 2 a text, 3 a schedule
    int nTipoFunzione = 0; // of a schedule row: its number (0 none, 1 from the balance)
    QString cCodice;       // OldCodiceCee: a balance line, or the code of a schedule or list
    QString cTipoDato;
    bool lNota = false;    // Ni or NiAbb: it belongs to the notes
    bool lSoloAbbreviato = false;  // NiAbb without Ni: only the abridged notes have it
    bool lBilancio = false;  // Bil or BilAbb: it is a balance value
};

// The schedule number of the notes values, from the catalogue's schedule rows, the equity
// lines' table (OriginePatrimonio) and the cash-flow lines (TagRendi).
class SchedeDeiValori {
public:
    SchedeDeiValori() = default;
    // mastriImmobilizzazioni: the fixed-asset lines and the Mastro their movement schedule
    // opens with (the table Immobilizzazioni).
    SchedeDeiValori(const QList<VoceCatalogoNI>& catalogo, const QHash<QString, QString>& mastriPatrimonio,
                    const QHash<QString, QString>& mastriImmobilizzazioni, const QHash<QString, int>& rendiconto);

    // The number the value of cTag (catalogue code cCodice) is kept under: a cash-flow line
    // its statement's (250 both methods, 251 direct, 252 indirect); a movement of an equity
    // line 60 for the lines of "PA.A." and 61 for the other reserves, its origin and
    // availability 62 and 63; any other value the schedule of its code, or of the nearest
    // code above it that has one (of a full and an abridged schedule, the abridged one for a tag
    // only the abridged notes have), else the movement schedule of its fixed-asset line; 0 for
    // none.
    int Scheda(const QString& cTag, const QString& cCodice) const;

private:
    QHash<QString, QList<int>> m_schede;    // code (upper case) -> schedules of its rows
    QHash<QString, QString> m_mastri;       // equity line (upper case) -> its Mastro
    QHash<QString, int> m_movimenti;        // fixed-asset line (upper case) -> movement schedule
    QHash<QString, int> m_rendiconto;       // tag -> cash-flow schedule
    QSet<QString> m_soloAbbreviato;         // the tags only the abridged notes have
};

// The rows of the catalogue of the year database (TagNI) the imports read: the texts, the
// schedules and the values of the notes that are not balance values; in catalogue order.
// Throws ErroreDatabase.
QList<VoceCatalogoNI> LeggiCatalogoNI(const QString& cConnessione = DB_ESERCIZIO);
// The numbers for the catalogue read and the year database's tables. Throws ErroreDatabase.
SchedeDeiValori LeggiSchedeDeiValori(const QString& cConnessione, const QList<VoceCatalogoNI>& catalogo);
SchedeDeiValori LeggiSchedeDeiValori(const QString& cConnessione = DB_ESERCIZIO);

// The number under which a movement (or, with lOrigine, the origin and availability) of the
// equity line with that Mastro is kept: "PA.A." 60 (62), any other 61 (63).
int SchedaPatrimonio(const QString& cMastro, bool lOrigine = false);

// Sets the mark of every schedule row of the catalogue (a number above 1) to whether the
// schedule holds data, as each schedule tells it when it closes; inside the caller's
// transaction. Throws ErroreDatabase.
void AggiornaConfermeSchede(const QString& cConnessione = DB_ESERCIZIO);

} // namespace qv
