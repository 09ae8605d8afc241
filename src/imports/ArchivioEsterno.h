#pragma once
// The year archives of the sibling programs (the accounting program and the earlier balance
// program), read only: where they are, and their tables read row by row.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace qv {

inline const QString PROGRAMMA_CONTABILITA = QStringLiteral("Ostrel");
inline const QString PROGRAMMA_BILANCIO_PRECEDENTE = QStringLiteral("Mervantilog");

// The data folder of a sibling program (its ArchiviPath setting, with "/" as separator and a
// closing "/"); empty when the program is not configured.
QString CartellaDatiEsterna(const QString& cProgramma);
// The year archive "Esercizio<year>.mdb" of company cCodice in the program's data folder, found
// without regard to case; empty when the program is not configured or the file is not there.
QString FileEsercizioEsterno(const QString& cProgramma, const QString& cCodice, const QString& cEsercizio);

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

// The archive file, read only, of the kind its first bytes tell (not its name): a Jet file is
// read by the Jet reader process (imports/ArchivioJet.h), an SQLite file is attached to the
// open connection cConnessione for the life of the object (the connection must not be inside a
// transaction when it is built or destroyed). Throws ErroreDatabase when the file cannot be
// read, is damaged, or is neither.
std::unique_ptr<ArchivioEsterno> ApriArchivioEsterno(const QString& cFile, const QString& cConnessione);

} // namespace qv
