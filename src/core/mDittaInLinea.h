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
// Reads a parameter; a key that holds nothing reads as the empty text.
QVariant ParametroOVuoto(const QString& cNome);
// Number of items in the collection.
int NumeroParametri();

// Putting a company and year in line.
//
// Callers set the company, then load it: ImpostaDittaInLinea, then CaricaDittaInLinea. To
// change company they close the current one without clearing it (ChiudiDittaInLinea(false)),
// set the new one and load it.

// Sets code and year (both changed in the caller's variables): an empty code means no company,
// "---" the code remembered in the settings, an empty year the previous calendar year. Writes
// the remembered company, and path 7 (company folder) and 10 (its attachments folder).
void ImpostaDittaInLinea(QString& cCodice, QString& cEsercizio);
void ImpostaDittaInLinea(const QString& cCodice, const QString& cEsercizio);

// Checks that the two database files of the company set are there and brings them up to the
// current structure. Without them (with lMessaggi, after a message) no company is in line.
bool VerificaArchiviDitta(bool lMessaggi);

// Opens the company and year set: the connections dbDatiGenerali and dbEsercizio, the year's
// documents folders (paths 11 and 13, the latter first filled from path 12), the record, the
// recent-companies entry, the company commands and the status bar. True on success; on any
// failure no company is in line and nothing of the company stays open.
bool CaricaDittaInLinea(bool lMessaggi);

// Closes the company's connections and disables the company commands; with lAzzera also
// clears the company in line (record, remembered company, status bar).
void ChiudiDittaInLinea(bool lAzzera);

// Refreshes the main window's status bar and company banner from the record.
void AggiornaBarraStato();

// The recent-companies entry of the record: "code/year - name" with every "&" doubled, the name
// whole (the menu has room for it, and a cut could split a doubled "&").
QString VoceRecenteDitta(const DittaInLineaRecord& ditta);

// The database files of a new company and its first year, and of a new year of the company
// whose folder is path 7. Neither opens the company. False (after a message) when a file could
// not be made.
bool CreaArchiviDitta(const QString& cCodice, const QString& cEsercizio);
bool CreaArchivioEsercizio(const QString& cEsercizio);

} // namespace qv
