#pragma once
// The year archives of the sibling programs (the accounting program and the earlier balance
// program), read only: where they are, the reading of their tables row by row, and the errors
// every reader of them gives. The reader of a file of either kind is opened by
// imports/AperturaArchivio.h.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace qv {

class ErroreDatabase;

inline const QString PROGRAMMA_CONTABILITA = QStringLiteral("Ostrel");
inline const QString PROGRAMMA_BILANCIO_PRECEDENTE = QStringLiteral("Mervantilog");

// The data folder of a sibling program (its ArchiviPath setting, with "/" as separator and a
// closing "/"); empty when the program is not configured.
QString CartellaDatiEsterna(const QString& cProgramma);
// The year archive "Esercizio<year>.mdb" of company cCodice in the program's data folder, found
// without regard to case; empty when the program is not configured or the file is not there.
QString FileEsercizioEsterno(const QString& cProgramma, const QString& cCodice, const QString& cEsercizio);
// The same in the data folder cCartella: "DIT/<code>/Esercizio<year>.mdb", any case.
QString FileEsercizioInCartella(const QString& cCartella, const QString& cCodice, const QString& cEsercizio);

// The folder picker for a sibling program's data folder: it gets the program and the folder
// shown first and gives back the folder chosen, or the empty text when the user cancels. The
// program registers the system's folder dialog (ImpostaSceltaCartellaSistema); a picker set
// with ImpostaSceltaCartellaEsterna (a test's) comes before it. Without either, every question
// is cancelled.
using SceltaCartellaEsterna = std::function<QString(const QString& cProgramma, const QString& cIniziale)>;
void ImpostaSceltaCartellaEsterna(SceltaCartellaEsterna scelta);
void ImpostaSceltaCartellaSistema(SceltaCartellaEsterna scelta);

// The year archive of company cCodice and year cEsercizio of the sibling program, for a command
// titled cTitolo. When the program's setting is missing, or its folder holds no such archive,
// the user is asked for the folder: one that holds it is stored as the program's setting and
// its archive given; one that does not is said, and the user may choose again. When the user
// gives up, the command stops: the reason is told in a message of style nStile and the result
// is empty.
QString CercaEsercizioEsterno(const QString& cProgramma, const QString& cCodice, const QString& cEsercizio,
                              const QString& cTitolo, int nStile);

// One year archive of a sibling program, a Jet file (Jet 3 or 4) or an SQLite file with the
// same tables. Values are read as the program reads its own tables: texts and memos as
// QString, Byte, Integer and Long as int, Currency as Importo (exactly), Single and Double as
// double, dates as QDate (QDateTime with a time), Yes/No as bool; an empty text of a Jet file
// reads as Null (its library hands both alike). Names of tables and fields are compared
// without regard to case. Errors name the file, the table and the field.
class ArchivioEsterno {
public:
    virtual ~ArchivioEsterno() = default;
    virtual bool HaTabella(const QString& cTabella) const = 0;
    // The table's fields; empty when there is no such table.
    virtual QStringList Campi(const QString& cTabella) const = 0;
    // Every row of the table, with the fields asked in that order. Throws ErroreDatabase for a
    // missing table or field, a damaged file, or a value the program cannot hold (a date
    // outside the years 100 to 9999).
    virtual QList<QVariantList> Righe(const QString& cTabella, const QStringList& aCampi) const = 0;
};

// The SQLite file cFile, read only, attached to the open connection cConnessione for the life
// of the object (the connection must not be inside a transaction when it is built or
// destroyed). Throws ErroreDatabase when the file cannot be read or is damaged.
std::unique_ptr<ArchivioEsterno> ApriArchivioSqlite(const QString& cFile, const QString& cConnessione);

// What the readers say when something of the archive cFile is missing or cannot be read.
ErroreDatabase ErroreTabellaMancante(const QString& cFile, const QString& cTabella);
ErroreDatabase ErroreCampoMancante(const QString& cFile, const QString& cTabella, const QString& cCampo);
ErroreDatabase ErroreArchivioIlleggibile(const QString& cFile, const QString& cMotivo);
ErroreDatabase ErroreNonArchivio(const QString& cFile);
// The file is damaged: cDettaglio says what of it.
ErroreDatabase ErroreArchivioDanneggiato(const QString& cFile, const QString& cDettaglio);
// The reader stopped at one of its bounds (cMotivo): the file is damaged, or too large to be read.
ErroreDatabase ErroreArchivioTroppoGrande(const QString& cFile, const QString& cMotivo);
// The reading stopped for a reason that is not the file's (cMotivo): it may be tried again.
ErroreDatabase ErroreLetturaInterrotta(const QString& cFile, const QString& cMotivo);

} // namespace qv
