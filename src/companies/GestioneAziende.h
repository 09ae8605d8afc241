#pragma once
// Creating, deleting and duplicating companies, rebuilding the catalogue and restoring the
// automatic copies of a company's databases. Each operation shows its own messages (titled
// cTitolo) and returns true when it was carried out; a failure leaves the data folder as it
// was before the operation.

#include <QDate>
#include <QString>

#include <functional>

namespace qv {

struct DatiNuovaAzienda {
    QString cCodice;
    QString cNome;
    QDate dInizio;
    QDate dFine;
    bool lInLinea = true;
};
// Writes into a new year database, open under the connection name it receives; an exception
// from it undoes the whole creation.
using RiempimentoEsercizio = std::function<void(const QString& cConnessione)>;

// The one engine that creates a company (the new-company card and every import): the company
// folder with its general database, the year database cEsercizio with the company's data row
// (name and dates) and fresh reference tables, then what fRiempi writes, the year row and the
// catalogue row. Built in a hidden folder, renamed at the end: on failure nothing of it remains
// and the reason goes into *pErrore. No message; paths 7 and 10 are as before the call. A folder
// left reserved by a creation cut short is taken again.
enum class EsitoCostruzione { Costruita, Esistente, Fallita };
EsitoCostruzione CostruisciAzienda(const DatiNuovaAzienda& d, const QString& cEsercizio, const RiempimentoEsercizio& fRiempi,
                                   QString* pErrore);

// The same engine over the company of that code (an import): its folder is set aside, the new
// one built in its place, fCatalogo run in the catalogue's transaction (dbDatiStudio) before the
// commit, and only then is the previous folder removed. On failure the previous folder is back
// and the reason goes into *pErrore. A run cut short is finished or undone at the next start.
bool SostituisciAzienda(const DatiNuovaAzienda& d, const QString& cEsercizio, const RiempimentoEsercizio& fRiempi,
                        const std::function<void()>& fCatalogo, QString* pErrore);

// At start: each company creation or replacement cut short is finished (a new company that made
// it into its folder keeps it, with its catalogue row) or undone (the reserved folder goes, the
// previous folder comes back); a folder left empty by a creation, without a catalogue row, goes.
void RiprendiOperazioniAziende();

// A folder of that code is in the companies folder, other than one left empty by a creation cut
// short (no file, no catalogue row, no operation under way on it), which a creation takes again.
bool SiglaOccupata(const QString& cCodice);

// The engine with the card's messages, the first year named after the end date's calendar year;
// the company goes in line when asked.
bool CreaAzienda(const DatiNuovaAzienda& d, const QString& cTitolo);
// The same for an import: fRiempi fills the new year, and no message closes a success.
bool CreaAziendaRiempita(const DatiNuovaAzienda& d, const QString& cTitolo, const RiempimentoEsercizio& fRiempi);

// The company folder becomes "<code>.BAK" (replacing an older one) and its catalogue row goes.
// The company in line is closed first when it is this one.
bool EliminaAzienda(const QString& cCodice, const QString& cDescrizione, const QString& cTitolo);

// A copy of the company in line under the new code, with the catalogue row "Copia di <name>";
// the company in line is closed for the copy and opened again.
bool DuplicaAzienda(const QString& cNuovoCodice, const QString& cTitolo);

// Adds the catalogue row of a company (code formatted to 16 characters) through dbDatiStudio,
// which must be open. Throws ErroreOperazione or ErroreDatabase.
void AggiungiCatalogo(const QString& cCodice, const QString& cDescrizione, const QString& cChiave);
// Rebuilds the catalogue from the company folders, then puts the remembered company back in
// line.
void RicostruisciCatalogo();

// Restores the automatic copies (.bak) of the company's databases that bear the day of the copy
// of its general database, after asking. Each copy is checked in a temporary file before any
// database is replaced; a copy that fails leaves every database as it was.
bool RipristinaCopieAutomatiche(const QString& cCodice, const QString& cDescrizione);

// The catalogue row (ElencoAziende.ID) of the company with this code, or 0 when it has none.
qlonglong IDAziendaInCatalogo(const QString& cCodice);

// Starts the accounting program named in its settings; "Ostrel non installato!" without them.
void AvviaContabilita(const QString& cTitolo);

} // namespace qv
