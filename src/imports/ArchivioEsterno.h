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

// One year archive of a sibling program. Values are read as the program reads its own tables
// (amounts as Importo, dates as QDate, Yes/No as bool); a field the table lacks reads as Null.
class ArchivioEsterno {
public:
    virtual ~ArchivioEsterno() = default;
    virtual bool HaTabella(const QString& cTabella) const = 0;
    virtual QStringList Campi(const QString& cTabella) const = 0;
    // Every row of the table, with the fields asked in that order. Throws ErroreDatabase.
    virtual QList<QVariantList> Righe(const QString& cTabella, const QStringList& aCampi) const = 0;
};

// The archive file attached, read only, to the open connection cConnessione for the life of
// the object (the connection must not be inside a transaction when it is built or destroyed).
// Throws ErroreDatabase when the file cannot be attached or is not a database.
std::unique_ptr<ArchivioEsterno> ApriArchivioEsterno(const QString& cFile, const QString& cConnessione);

} // namespace qv
