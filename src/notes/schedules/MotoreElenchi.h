#pragma once
// The list schedules and the registers: one row of a table per item, typed on one card. Each
// form is a definition (table, fields with their columns and checks, captions, total, columns
// written besides the fields, the rule that says whether the schedule holds data); the engine
// loads, saves and deletes a row in one transaction on the year database and answers the
// has-data question. What a member has of its own is a kind (Specie) the engine switches on.

#include "core/Importo.h"
#include "core/kxNomiDatabase.h"
#include "framework/DisposizioneScheda.h"
#include "notes/schedules/DefinizioniElenchi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace qv {

// What a card opened from: the notes schedule number (0 from a command) and the row's tag.
struct ContestoElenco {
    int nScheda = 0;
    QString cTag;
};

// A card's values by column (the fields' own values; amounts as Importo, dates as QDate).
using ValoriElenco = QVariantMap;

// A failure the user is told about, with the card left as typed.
class ErroreElenco : public std::runtime_error {
public:
    explicit ErroreElenco(const QString& c) : std::runtime_error(c.toStdString()) {}
    QString Testo() const { return QString::fromStdString(what()); }
};

// The column a field writes in this context (the reserves' amount moves with the schedule).
QString ColonnaCampo(const DefinizioneElenco& d, const CampoElenco& c, const ContestoElenco& ctx);

// Row nId as the card shows it (every field's column, the total); nothing when it is gone.
std::optional<ValoriElenco> CaricaRigaElenco(const DefinizioneElenco& d, long nId, const ContestoElenco& ctx);

// The total of the card: the sum of the total's fields, an empty one as 0.
Importo TotaleElenco(const DefinizioneElenco& d, const ValoriElenco& v);
// The variation of a difference: current - previous.
Importo VariazioneDifferenza(const ValoriElenco& v);

// Checks across fields before a save: the message to show, empty when the card is sound.
QString VerificaElenco(const DefinizioneElenco& d, const ValoriElenco& v, long nId);

// Saves the card as row nId (0: a new row) in one transaction with the columns of its own and,
// for a register, its text for the documents; returns the row's ID. Throws ErroreElenco
// (nothing stored) on any failure.
long SalvaRigaElenco(const DefinizioneElenco& d, long nId, const ValoriElenco& v, const ContestoElenco& ctx);
// Deletes row nId in one transaction with the register's text; throws ErroreElenco when it could not.
void EliminaRigaElenco(const DefinizioneElenco& d, long nId);
// Renders the register's text of d again on the year in line (ScriviProspettoRegistro); throws
// ErroreElenco when it could not be stored.
void AggiornaProspettoRegistro(const DefinizioneElenco& d);

// Whether the schedule holds data (the global parameters of the list as they stand); nothing
// when the schedule leaves the notes row's mark as it stands.
std::optional<bool> ElencoConDati(const DefinizioneElenco& d, const ContestoElenco& ctx);
// The same on the year database cConnessione, with the values of the global parameters given.
std::optional<bool> ElencoConDati(const DefinizioneElenco& d, const ContestoElenco& ctx, const QString& cConnessione,
                                  const QVariantList& parametri);
// What the schedule leaves on closing besides its answer (the associates' confirmation marks).
void ChiusuraElenco(const DefinizioneElenco& d, const ContestoElenco& ctx, bool lConDati);

// The question before a delete, from the texts of the list's first columns.
QString DomandaEliminazione(const DefinizioneElenco& d, const QString& cColonna0, const QString& cColonna1);

// The next order number of a register: the highest + 1, 1 when empty.
long ProssimoNumeroOrdine(const QString& cTabella);

// The fair value of financial fixed assets: detail rows under a line of the catalogue.
struct DettaglioFair {
    long nId = 0;
    QString cDescrizione;
    Importo valore, fair;
};
// The code (Mastro) of catalogue line nId; empty when it has none.
QString MastroValoreImmobilizzazioni(long nId);
// The details of a line, in ID order.
QList<DettaglioFair> CaricaDettagliFair(const QString& cMastro);
// Saves a detail under cMastro (nId 0: a new one) in one transaction; returns its ID. Throws
// ErroreElenco when nothing was stored.
long SalvaDettaglioFair(const QString& cMastro, const DettaglioFair& r);
void EliminaDettaglioFair(long nId);
// The abridged schedule ("Abb") has data with one detail under the abridged line, the full
// schedule with one detail under any other line.
bool FairConDati(const QString& cFiltro, const QString& cConnessione = DB_ESERCIZIO);

// The card of a definition as a layout table: one row per field (label, box, balance
// value), the total under them; fields of a group in a frame of their own.
DisposizioneScheda DisposizioneElenco(const DefinizioneElenco& d);

} // namespace qv
