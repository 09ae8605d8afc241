#pragma once
// Program-wide state: the company and financial year in line, and the parameter collection
// through which forms, the message window and the menu pages pass values to each other.

#include <QDate>
#include <QString>
#include <QVariant>

namespace qv {

struct DittaInLineaRecord {
    QString cDittaCodice;                                        // empty: no company in line
    QString cEsercizioCodice = QStringLiteral(" ");              // year, or year and letter
    QString cDittaDescrizione = QStringLiteral("NESSUNA DITTA IN LINEA");
    QDate dInizioEsercizio;
    QDate dFineEsercizio;
    bool lBilancioAbbreviato = false;

    bool InLinea() const { return !cDittaCodice.isEmpty(); }
};

// The record read by the whole program.
DittaInLineaRecord& DittaInLinea();

// Stores vValore under cNome (keys compare without regard to case); the empty key empties
// the whole collection.
void ImpostaParametro(const QString& cNome, const QVariant& vValore = QVariant());
// Reads a parameter; a key that holds nothing throws std::out_of_range.
QVariant LeggiParametro(const QString& cNome);
bool EsisteParametro(const QString& cNome);
// Number of items in the collection.
int NumeroParametri();

} // namespace qv
