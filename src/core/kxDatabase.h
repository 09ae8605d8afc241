#pragma once
// Named connections to the program's database files (SQLite), kept in the collection
// colDatabase by name, with the lock marker, the compaction at opening and the version stamp;
// transactions of a connection; statements run on a connection by name.

#include "core/kxChiaveTesto.h"
#include "core/kxNomiDatabase.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// An error of the data layer, raised to the caller: a number and an Italian description.
// Errors of the engine carry its extended result code; the layer's own refusals carry the
// numbers below.
class ErroreDatabase : public std::runtime_error {
public:
    ErroreDatabase(int nNumero, const QString& cDescrizione);
    int Numero() const { return m_nNumero; }
    const QString& Descrizione() const { return m_cDescrizione; }

private:
    int m_nNumero;
    QString m_cDescrizione;
};

// What an error of the engine means for the user, in Italian: "archivio in uso da un altro
// utente". The names the engine's text gives (a missing table, the fields of a broken
// constraint) follow in brackets; the engine's own English text goes to the log
// (category "qv.archivio"), never to the user. nCodice is the engine's result code (extended
// or primary).
QString DescrizioneErroreMotore(int nCodice, const QString& cTestoMotore);

// The text of an exception for a message: the description of an ErroreDatabase, else what().
QString TestoEccezione(const std::exception& e);

enum NumeroErroreDatabase : int {
    edOverflow = 6,                 // number out of the field's range
    edTipoNonCorrispondente = 13,   // value not convertible to the field's type
    edCriterioNonValido = 3001,     // find criterion not understood
    edNessunRecordCorrente = 3021,  // at the beginning or end of the rows, or row deleted
    edNessunaTransazione = 3034,    // commit or rollback without a transaction
    edCampoTroppoPiccolo = 3163,    // text longer than the field's width
    edCampoNonAggiornabile = 3164,  // computed field, or a recordset opened read-only
    edRigaNonTrovata = 3197,        // the row to save or delete no longer exists
    edNonAggiornabile = 3251,       // the recordset does not allow adding, saving or deleting rows
    edElementoMancante = 3265,      // name not in the collection, field not in the recordset
    edCampoRichiesto = 3314,        // required field left empty
    edConnessioneChiusa = 3704,     // the recordset's connection has been closed
};

// A mark of a database file's content as one connection sees it: the rows that connection has
// written (in any transaction, kept or not) and the commits of every other connection. Two equal
// marks of one connection mean nothing was written to the file in between.
struct SegnoFile {
    qint64 nScritture = -1;
    qint64 nVersione = -1;
    bool operator==(const SegnoFile&) const = default;
};

// One open connection. Taken from colDatabase by name.
class Connessione {
public:
    ~Connessione();
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;

    const QString& Nome() const { return m_cNome; }
    // Full path of the database file.
    const QString& File() const { return m_cFile; }
    bool Aperta() const { return m_db != nullptr; }

    // Runs a statement, with its values bound in order to the ? placeholders. Without
    // parameters the text may hold several statements separated by ";". Returns the number
    // of rows changed by the last statement. Throws ErroreDatabase.
    int Esegui(const QString& cSql, const QVariantList& parametri = {});
    // The rowid of the row the last INSERT on this connection added (0 when none).
    qint64 UltimaRigaInserita() const;
    // Runs every statement of cScript (separated by ";", without parameters or transaction
    // statements of its own) as one transaction, nested in the one under way if any: when a
    // statement fails, what the script had done is rolled back and ErroreDatabase raised.
    void EseguiScript(const QString& cScript);
    // Why cSql cannot be prepared on this connection, in words for the user; empty when it can.
    QString ErroreIstruzione(const QString& cSql);

    // True when the connection sees a table of that name (a view is not one; no regard to
    // case), in the schema cSchema ("main", "temp" or an attached file's name) or, with an
    // empty cSchema, in any of them.
    bool EsisteTabella(const QString& cTabella, const QString& cSchema = QString()) const;
    // Attaches the existing database file cFile under the schema name cSchema (a missing file
    // is an error: none is created); with lSolaLettura it is only read. Not inside a
    // transaction. Throws ErroreDatabase.
    void AttaccaFile(const QString& cFile, const QString& cSchema, bool lSolaLettura = true);
    // Detaches the schema attached as cSchema; false when it could not be (not attached,
    // or still read by a statement under way).
    bool StaccaFile(const QString& cSchema);

    // Transactions; they nest (an inner one is a savepoint). Throw ErroreDatabase.
    void Inizia();
    void Conferma();
    void Annulla();
    int LivelloTransazione() const { return m_nLivello; }


    // The file's mark now; it begins a read when none is under way (inside a transaction, the
    // mark of what the transaction reads). Throws ErroreDatabase.
    SegnoFile Segno();
    // Marks kept by callers under names of their own, for values worked out from the file:
    // they go with the connection, so a file opened again starts with none.
    QHash<QString, SegnoFile>& Segni() { return m_segni; }

private:
    // The engine's handle and the statements kept on it belong to the data layer alone
    // (ConnessioneAccesso, in kxDatabaseInterno.h).
    friend struct ConnessioneAccesso;
    Connessione(QString cNome, QString cFile, sqlite3* db);
    void Chiudi();
    // A prepared statement kept for reuse (reset, without bindings). The connection owns it.
    // nullptr when it cannot be prepared: the engine's code in *pRc, its message in
    // sqlite3_errmsg. When nIstruzioniConservate are kept, those no reader is stepping through
    // are finalised before a new one is added.
    static constexpr qsizetype nIstruzioniConservate = 256;
    sqlite3_stmt* Prepara(const QString& cSql, int* pRc = nullptr);
    void VerificaAperta() const;

    QString m_cNome;
    QString m_cFile;
    sqlite3* m_db = nullptr;
    int m_nLivello = 0;
    QHash<ChiaveTesto, sqlite3_stmt*> m_istruzioni;
    QHash<QString, SegnoFile> m_segni;
    // When the outermost transaction began and, if it held the file for a step of the wait or
    // more, when it ended (ms since the epoch; 0 otherwise).
    qint64 m_nInizioTransazione = 0;
    qint64 m_nFineTransazione = 0;
};

// Opens the database cArchivio of folder cCartella (empty: entry nPercorso of the path table)
// under the connection name cNome (empty: cArchivio). True when the connection is open and
// registered. See the .cpp for the lock marker, compaction and version stamp.
// An empty path-table entry throws std::out_of_range.
bool ApriDatabase(int nPercorso, const QString& cArchivio, const QString& cNome = QString(),
                  const QString& cCartella = QString(), bool lCrea = false, bool lShape = false,
                  bool lCompatta = false);
// Closes the connection; with lCompatta the file is compacted afterwards (its previous copy
// kept as ".bak"). A name that is not open throws ErroreDatabase.
void ChiudiDatabase(const QString& cNome, bool lCompatta = false);
bool DatabaseAperto(const QString& cNome);
// The connection opened (or found open) last; empty after any ChiudiDatabase.
QString DatabaseCorrente();
// The connection by name (keys compare without regard to case); throws ErroreDatabase when
// it is not open.
Connessione& colDatabase(const QString& cNome);
QStringList DatabaseAperti();

// Shorthands on a connection by name (no default for an empty name).
QString FileDatabase(const QString& cNome);
int EseguiSQL(const QString& cNome, const QString& cSql, const QVariantList& parametri = {});
bool EsisteTabella(const QString& cNome, const QString& cTabella, const QString& cSchema = QString());

// Transactions of the connection cNome; an empty name means DatabaseCorrente().
void IniziaTransazione(const QString& cNome = QString());
void ConfermaTransazione(const QString& cNome = QString());
void AnnullaTransazione(const QString& cNome = QString());

// Called by ApriDatabase once a newly opened connection is registered, with its name and the
// stored version stamp, before the stamp is raised: the migrations by version. An exception
// goes back to the caller of ApriDatabase (the stamp is then not raised). Empty: nothing.
using AggiornamentoVersione = std::function<void(const QString& cNome, QString& cVersione)>;
void ImpostaAggiornaStrutturaVersione(AggiornamentoVersione f);

// Sets up a connection of ours that was not opened by ApriDatabase (busy timeout, journal
// mode, the text comparison without regard to case, accented letters included). Every
// connection that writes indexed text columns of our files must go through it, so that all
// of them order text alike.
void ConfiguraConnessione(sqlite3* db);

// The order of two texts as the connections compare them without regard to case and
// accents (ties broken by accents): -1, 0 or 1.
int ConfrontaTesti(const QString& a, const QString& b);

// Milliseconds a statement waits for a file locked by another process: longer than the longest
// write the program makes (a notes tables' rebuild, an import into a year), so that a save waits
// for it instead of failing. The file is tried again every nPassoAttesa milliseconds.
constexpr int nAttesaOccupato = 30000;
constexpr int nPassoAttesa = 5;

} // namespace qv
