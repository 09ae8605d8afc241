#pragma once
// The names of the connections the program shares between its parts.

#include <QString>

namespace qv {

inline const QString DB_ESERCIZIO = QStringLiteral("dbEsercizio");
inline const QString DB_TABELLE = QStringLiteral("dbTabelle");
inline const QString DB_DATI_GENERALI = QStringLiteral("dbDatiGenerali");
inline const QString DB_DATI_STUDIO = QStringLiteral("dbDatiStudio");
inline const QString DB_NUOVO_ESERCIZIO = QStringLiteral("dbNuovoEsercizio");
inline const QString DB_ESERCIZIO_PRECEDENTE = QStringLiteral("dbEsercizioPrecedente");
inline const QString DB_DOCUMENTI = QStringLiteral("dbDocumenti");

} // namespace qv
