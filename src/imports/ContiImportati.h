#pragma once
// What an import brings, whatever its source (an XBRL instance, the earlier program's XML
// export or DOS data, the sibling programs' year archives): company data, the balance amounts
// by chart code for both years, the notes values with their schedule numbers, the rows of the
// lists and registers, the paragraph texts. The readers only fill this value; one writer
// stores it into a year database in one transaction, through the balance store (one row per
// chart code, totals and derived rows recomputed, one rounding rule) and the notes store (the
// schedule number of each value, the marks of the schedules holding data), and hands back what
// is written outside the database, to run once the transaction is committed.

#include "balance/BilancioImportato.h"
#include "imports/ParagrafiInSospeso.h"
#include "notes/schedules/DateCoordinamento.h"
#include "notes/schedules/ValoriNote.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace qv {

// One row of a table: its columns and values in the order they were set; a later value of
// the same column replaces the earlier one.
class RigaImportata {
public:
    void Imposta(const QString& cColonna, const QVariant& v);
    QVariant Valore(const QString& cColonna) const;
    const QStringList& Colonne() const { return m_colonne; }
    const QVariantList& Valori() const { return m_valori; }
    bool Vuota() const { return m_colonne.isEmpty(); }

private:
    QStringList m_colonne;
    QVariantList m_valori;
};

// The rows of one company table. With lSostituisci the table's rows are replaced by these;
// otherwise the table's first row takes the columns of the first row given (added when the
// table has none).
struct TabellaImportata {
    QString cTabella;
    bool lSostituisci = true;
    QList<RigaImportata> righe;
};

// One row of a list or register, in the table of its list.
struct RigaElencoImportata {
    QString cTabella;
    RigaImportata riga;
};

struct NoteImportate {
    // The values of NIUfficiale, each written into the user's row of its tag under its number.
    QList<ValoreNIInScheda> valori;
    // The values come from the accounting program: the rows an earlier take-over left go
    // first, and these are marked as taken over (FlagOstrel).
    bool lPrelevate = false;
    // The rows of the lists and registers, appended in order.
    QList<RigaElencoImportata> righe;
    // The amounts some schedules keep apart (NIEccezioni), by tag and schedule.
    struct Eccezione {
        QString cTag;
        int nScheda = 0;
        Importo importo;
    };
    QList<Eccezione> eccezioni;
    QList<std::pair<int, DateCoordinamento>> dateCoordinamento;
    // The paragraph texts, one per tag; a text block that has text is confirmed.
    QList<ParagrafoImportato> paragrafi;
    // The notes came with the import: the registers' fragments are rendered again from the rows
    // the year then holds, and every schedule's mark tells whether it holds data.
    bool lComplete = false;
};

struct ContiImportati {
    // Tables of the year emptied before anything is written.
    QStringList aTabelleDaSvuotare;
    // The company data (DatiDitta, seats, persons, register data), in the order written.
    QList<TabellaImportata> anagrafica;
    BilancioImportato bilancio;
    NoteImportate note;
};

// Where the writer writes: the year database open under cConnessione (the caller may hold a
// transaction on it) and, for the paragraph texts, the year cEsercizio of the company folder
// cCartellaDitta.
struct DestinazioneConti {
    QString cConnessione;
    QString cCartellaDitta;
    QString cEsercizio;
};

struct EsitoContiImportati {
    // The amounts the balance could not hold as given: they must be shown to the user.
    QList<ImportoNonCollocato> nonCollocati;
    // What is written outside the database (the paragraph files): to run once the transaction
    // is committed and the year is in line; empty when there is nothing. Dropping it unrun
    // discards what was staged.
    std::function<void()> dopoConferma;
};

// Writes everything in one transaction (nested in the caller's when there is one): nothing is
// written when it throws (ErroreDatabase, ErroreOperazione, std::runtime_error).
EsitoContiImportati ScriviContiImportati(const ContiImportati& c, const DestinazioneConti& d);

// The columns of cTabella in the database open as db, in upper case; none for a missing table.
QSet<QString> ColonneTabella(const QString& db, const QString& cTabella);

// The message that lists the amounts not placed, with its opening line; "" when none.
QString MessaggioNonCollocati(const QList<ImportoNonCollocato>& a);

} // namespace qv
