#pragma once
// The notes tables built from the balance sheet of the year in line (BilancioUfficiale and
// PianoContiCee of dbEsercizio), the bulk generation, and the four fixed rows of the four-row
// tables. Every operation is one transaction (a savepoint inside a caller's): on a failure
// nothing it wrote stays. The tables generated are the notes tables (FlagProspetto) flagged
// FlagGeneraProspetto; other catalogue rows, such as the balance sheet kept by its own code,
// are never touched.

#include "balance/BilancioImportato.h"
#include "documents/ProspettiRtf.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

// The most rows a table holds (its row number is a byte).
inline constexpr int MAX_RIGHE_PROSPETTO = 255;
// The most characters of a row's description: as many as a chart line's name holds, so that a
// generated row carries its line's name whole.
inline constexpr int MAX_DESCRIZIONE_PROSPETTO = 255;

// The description of a row of the receivables or payables by maturity: the item's name in
// capitals and the account's, without the item's word repeated: "CREDITI - verso clienti",
// "DEBITI - verso banche".
QString DescrizioneScadenza(const QString& cVoce, const QString& cDenominazione);

// Rebuilds the rows of table nIDMacro (code cCodiceMacro) by its family and stores its
// has-rows flag and rendering. Throws ErroreDatabase (the table as it was) on a failure, on a
// code that is no notes table, or when more than 255 accounts would become rows.
void GeneraProspetto(const QString& cCodiceMacro, long nIDMacro);

// The rows a generation gives now, table by table, for one run over many tables that writes no
// amount (the bulk generation, the check of the notes document): the balance is read once, when
// a table first needs it.
class CalcoloProspetti {
public:
    // The rows GeneraProspetto would write now for table nIDMacro, as the table would hold
    // them; nothing is written and nothing rendered. Throws ErroreDatabase as GeneraProspetto
    // does (edOverflow when more than 255 accounts would become rows).
    QList<RigaProspetto> Righe(const QString& cCodiceMacro, long nIDMacro);

private:
    std::optional<QHash<QString, ImportoVoce>> m_importi;
};

// Whether some generated table has a row. Throws ErroreDatabase.
bool ProspettiGeneratiConRighe();
// The question asked when no generated table has a row: whether to generate them now (Yes is
// the default).
bool ChiediGeneraProspetti();

// When no generated table has a row: asks (unless lNonChiedere) and generates them all.
// False when the user declined or the generation failed (one message; nothing written).
bool VerificaGeneraProspetti(bool lNonChiedere);

// Every four-row table without rows gets its four rows, and the headcount table without rows
// the headcount schedule's figures (ProspettoDipendenti). False after a message when it failed
// (nothing written).
bool CreaProspettiTripli();

// Gives table nIDMacro its four fixed rows when it is a four-row table without rows; with
// lNonCancellare false its rows are deleted first, whatever its family. Throws ErroreDatabase.
void AzzeraProspettoTriplo(const QString& cCodiceMacro, long nIDMacro, bool lNonCancellare);

// The editor's "Rigenera": the rows of every generated table deleted and generated again, then
// the four-row tables and the headcount table completed, all in one transaction. False after a
// message on a failure.
bool RigeneraProspetti();

// The message of a failed generation, with its reason.
QString MessaggioErroreGenerazione(const QString& cMotivo);

// Title of the questions and messages of the notes tables.
inline const QString TITOLO_PROSPETTI = QStringLiteral("Gestione Prospetti Contabili");

} // namespace qv
