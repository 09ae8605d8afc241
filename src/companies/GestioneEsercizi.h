#pragma once
// The financial years of the company in line: what a new year proposes, its code, its
// creation from the latest year and the deletion of a year.

#include "companies/GestioneAziende.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// What the new-year card shows: the years listed ("dal dd/mm/yyyy al dd/mm/yyyy", by start and
// code), the latest year (the greatest end date) and the dates that follow it.
struct ProposteEsercizio {
    QStringList aEsercizi;
    QString cUltimo;   // empty: the company lists no year
    QDate dInizio;
    QDate dFine;
};
// Reads the company's list of years; the general database is opened for the reading when the
// company is not loaded.
ProposteEsercizio LeggiProposteEsercizio();

// The code of a new year ending in nAnno in the company folder cCartella: the year, or the
// year and the first letter from "A" to "Z" whose database is not there yet; empty when all are.
QString CodiceNuovoEsercizio(const QString& cCartella, int nAnno);

// The tables of one year, emptied in this order in a year copied from another one.
const QStringList& TabelleDaAzzerare();

// Creates the year dInizio-dFine as a copy of the year cUltimo (emptied of its own tables, with
// the new dates and fresh reference tables), lists it and puts it in line. When a year ends the
// day before dInizio the carry-forward is asked first and, on Yes, done into the year while it is
// built, so the year is listed with its carried values or not at all. On failure nothing is left
// of the new year, the company is back as it was and the user is told. The new code goes into
// *pCodice.
bool CreaEsercizio(const QString& cUltimo, const QDate& dInizio, const QDate& dFine, const QString& cTitolo,
                   QString* pCodice = nullptr);
// The same work on the company in line without messages and without the carry-forward: fRiempi
// (when given) fills the new year before it is listed. The new year is in line afterwards (its
// database open when it could be opened). False with the reason in *pErrore; the company is then
// as it was.
bool CostruisciEsercizio(const QString& cUltimo, const QDate& dInizio, const QDate& dFine,
                         const RiempimentoEsercizio& fRiempi, QString* pCodice, QString* pErrore);

// The one engine that creates a year (the new-year card and every import) in the company folder
// cCartella, which need not be in line: the year cUltimo copied under a temporary name, emptied
// of its own tables, given the dates and fresh reference tables, filled by fRiempi, then listed
// as cCodice and renamed to its own name in one step. No message and nothing in line changes;
// false with the reason in *pErrore, and then nothing of the new year remains.
bool CostruisciEsercizioAzienda(const QString& cCartella, const QString& cUltimo, const QString& cCodice,
                                const QDate& dInizio, const QDate& dFine, const RiempimentoEsercizio& fRiempi,
                                QString* pErrore);

// The latest year listed (greatest end date) of the company folder cCartella; empty when none.
// Throws ErroreOperazione when the list cannot be read.
QString UltimoEsercizioElencato(const QString& cCartella);

// The codes of the company's years (ElencoEsercizi of the general database), in order.
QStringList CodiciEsercizi();

// Deletes the year cEsercizio (not the year in line) of the company in line: its documents
// folder becomes "Documenti<year>.BAK" (made when missing) and its database moves into it.
bool EliminaEsercizio(const QString& cEsercizio, const QString& cTitolo);

} // namespace qv
