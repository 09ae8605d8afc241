#pragma once
// Named recordsets: the rows of a statement, read at opening and kept in memory under a name
// in the collection colRecordset, with moves, finds and writes back to their table.

#include "core/kxDatabase.h"
#include "core/kxTipiJet.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace qv {

// Cursor and lock types as callers pass them. The cursor type is accepted and ignored (every
// recordset is static: its rows are read at opening); a read-only lock refuses writes.
enum TipoCursore : int { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum TipoBlocco : int { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };

// Memory of the recordsets' stores, in blocks of one size: those of a closed recordset are kept
// (up to a few megabytes) for the next, so that a large recordset read again finds its memory
// ready instead of asking the system for it page by page.
inline constexpr size_t nByteBloccoRecordset = size_t(64) * 1024;
void* PrendiBloccoRecordset();
void RendiBloccoRecordset(void* p);

// Values of a plain type one after another in such blocks; a block never moves once filled.
template <typename T>
class BlocchiRecordset {
public:
    BlocchiRecordset() = default;
    ~BlocchiRecordset()
    {
        for (T* b : m_blocchi)
            RendiBloccoRecordset(b);
    }
    BlocchiRecordset(BlocchiRecordset&& o) noexcept { Scambia(o); }
    BlocchiRecordset& operator=(BlocchiRecordset&& o) noexcept
    {
        Scambia(o);
        return *this;
    }

    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    T& operator[](size_t i) { return m_blocchi[i / nBlocco][i % nBlocco]; }
    const T& operator[](size_t i) const { return m_blocchi[i / nBlocco][i % nBlocco]; }
    void push_back(const T& v)
    {
        if (m_pFine == m_pLimite) [[unlikely]]
            NuovoBlocco();
        *m_pFine++ = v;
        ++m_n;
    }
    // Removes n values from inizio on; the following ones move back.
    void erase(size_t inizio, size_t n)
    {
        if (n == 0 || inizio >= m_n)
            return;
        n = std::min(n, m_n - inizio);
        for (size_t i = inizio; i + n < m_n; ++i)
            (*this)[i] = (*this)[i + n];
        m_n -= n;
        // The end moves back into the last block that still holds values.
        while (m_blocchi.size() > (m_n + nBlocco - 1) / nBlocco) {
            RendiBloccoRecordset(m_blocchi.back());
            m_blocchi.pop_back();
        }
        m_pFine = m_blocchi.empty() ? nullptr : m_blocchi.back() + (m_n - (m_blocchi.size() - 1) * nBlocco);
        m_pLimite = m_blocchi.empty() ? nullptr : m_blocchi.back() + nBlocco;
    }

private:
    void NuovoBlocco()
    {
        m_blocchi.push_back(static_cast<T*>(PrendiBloccoRecordset()));
        m_pFine = m_blocchi.back();
        m_pLimite = m_pFine + nBlocco;
    }
    void Scambia(BlocchiRecordset& o) noexcept
    {
        std::swap(m_blocchi, o.m_blocchi);
        std::swap(m_n, o.m_n);
        std::swap(m_pFine, o.m_pFine);
        std::swap(m_pLimite, o.m_pLimite);
    }
    static_assert(std::is_trivially_copyable_v<T> && nByteBloccoRecordset % sizeof(T) == 0);
    static constexpr size_t nBlocco = nByteBloccoRecordset / sizeof(T);
    std::vector<T*> m_blocchi;
    size_t m_n = 0;
    T* m_pFine = nullptr;     // where the next value goes
    T* m_pLimite = nullptr;   // the end of the last block
};

// The values of a recordset, row after row, as the engine gave them: numbers in place, text
// copied into blocks of its own. A value becomes a QVariant only when it is read; a value the
// recordset writes back is kept as the QVariant it is.
class ValoriRecordset {
public:
    struct Cella {
        union {
            qint64 n;        // integer, amount in ten-thousandths, bool, index of a kept value
            double d;
            const char* p;   // text or bytes in the text blocks
        };
        qint32 nByte;
        unsigned char tipo;
    };

    ValoriRecordset() = default;
    ~ValoriRecordset();
    ValoriRecordset(ValoriRecordset&& o) noexcept { Scambia(o); }
    ValoriRecordset& operator=(ValoriRecordset&& o) noexcept
    {
        ValoriRecordset t(std::move(o));
        Scambia(t);
        return *this;
    }

    size_t size() const { return m_celle.size(); }
    Cella& operator[](size_t i) { return m_celle[i]; }
    const Cella& operator[](size_t i) const { return m_celle[i]; }
    void push_back(const Cella& c) { m_celle.push_back(c); }
    // Removes n values from inizio on; the following ones move back.
    void erase(size_t inizio, size_t n) { m_celle.erase(inizio, n); }
    // A copy of n bytes that stays where it is for the life of the store.
    const char* CopiaTesto(const char* p, qint32 n);
    // A written value kept in cell c (reusing the place of the one c kept before).
    void Conserva(Cella& c, QVariant v);
    const QVariant& Conservato(const Cella& c) const { return m_conservati[size_t(c.n)]; }
    QVariant& Conservato(const Cella& c) { return m_conservati[size_t(c.n)]; }

private:
    void Scambia(ValoriRecordset& o) noexcept
    {
        std::swap(m_celle, o.m_celle);
        std::swap(m_testi, o.m_testi);
        std::swap(m_lunghi, o.m_lunghi);
        std::swap(m_pLibero, o.m_pLibero);
        std::swap(m_nLiberi, o.m_nLiberi);
        std::swap(m_conservati, o.m_conservati);
    }
    BlocchiRecordset<Cella> m_celle;
    std::vector<char*> m_testi;                       // blocks of text, filled in turn
    std::vector<std::unique_ptr<char[]>> m_lunghi;   // a long text in a block of its own
    char* m_pLibero = nullptr;
    size_t m_nLiberi = 0;
    std::vector<QVariant> m_conservati;
};

// Values read are converted by the column's declared type (kxTipiJet.h): text QString,
// CURRENCY qv::Importo, DATETIME QDate (QDateTime when it has a time), YESNO bool, LONG,
// INTEGER, BYTE and counters int, DOUBLE double, Null an invalid QVariant. A computed column
// has no declared type and keeps the engine's value (integer, double, text): a SUM of amounts
// gives ten-thousandths unless its type is declared with DichiaraTipo.
//
// Writing goes back to the one table the columns come from, row by row through the rowid;
// a statement over several tables, with DISTINCT, GROUP BY or UNION gives a read-only
// recordset. Values written are checked against the declared field: width of text, required
// fields, type and range of numbers; a refusal throws ErroreDatabase.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    const QString& Nome() const { return m_cNome; }
    // The statement (or table name) the recordset was opened with.
    const QString& Sorgente() const { return m_cSorgente; }
    const QString& NomeConnessione() const { return m_cConnessione; }

    // Rows and position.
    int RecordCount() const { return int(m_rowid.size()); }
    bool Eof() const;
    bool Bof() const;
    // Index of the current row (0 for the first), -1 before the first, RecordCount() after
    // the last.
    int Posizione() const { return m_nPos; }
    // Moving saves a pending change of the current row first.
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void VaiA(int nIndice);

    // Fields (names compare without regard to case).
    int NumeroCampi() const { return int(m_colonne.size()); }
    QString NomeCampo(int nIndice) const;
    // Declared type of a field; empty for a computed field whose type was not declared.
    std::optional<TipoDichiarato> TipoCampo(int nIndice) const;
    int IndiceCampo(QAnyStringView cCampo) const;  // -1 when missing
    bool EsisteCampo(QAnyStringView cCampo) const { return IndiceCampo(cCampo) >= 0; }
    // Value of the current row (or of the row being added). Throws at either end of the rows
    // and for a field that is not in the recordset. The reference is good until the recordset
    // moves to another row, the row is changed, or the recordset is read again or closed.
    const QVariant& Campo(QAnyStringView cCampo) const;
    const QVariant& Campo(int nIndice) const;
    // Sets a field of the current row or of the row being added; saved by Update.
    void ImpostaCampo(QAnyStringView cCampo, const QVariant& vValore);
    void ImpostaCampo(int nIndice, const QVariant& vValore);
    // Gives a computed field a type, converting the values read (CURRENCY: ten-thousandths).
    void DichiaraTipo(QAnyStringView cCampo, TipoJet tipo);

    // Writing.
    bool Aggiornabile() const { return m_lAggiornabile; }
    bool InModifica() const { return m_lNuovo || m_lModificato; }
    bool InAggiunta() const { return m_lNuovo; }
    // Starts a new row (fields empty); saved by Update, which gives the counter at once and
    // leaves the new row current at the end of the rows.
    void AddNew();
    // Saves the current row or the row being added.
    void Update();
    // Drops the pending change.
    void CancelUpdate();
    // Deletes the current row from its table; the position stays on the deleted row (no
    // current row) until the next move.
    void Delete();
    // Reads the rows again and moves to the first.
    void Requery();

    // Searches from the current row forward for the first row that satisfies the criterion
    // "Campo op valore" (op one of = <> < > <= >= LIKE; values 'text', #date#, numbers; LIKE
    // with * or % as wildcard); text compares without regard to case. True when found;
    // otherwise the recordset is left at its end. Throws on a criterion it cannot read.
    bool Find(const QString& cCriterio);
    // The same with a value instead of text: the first row whose field equals vValore.
    bool Find(QAnyStringView cCampo, const QVariant& vValore);

    // A field: its name in the result, the column of the table it comes from (empty for a
    // computed field) and its declared type.
    struct Colonna {
        QString cNome;
        QByteArray cNomeUtf8;        // the name as bytes, for looking it up without decoding
        bool lNomeAscii = true;
        QString cOrigine;
        std::optional<TipoDichiarato> tipo;
        unsigned char nLettura = 0;  // how its values are read now
        unsigned char nLetta = 0;    // how its cells were read (a type declared later converts)
    };

private:
    friend struct RecordsetAccesso;
    Recordset();
    bool Leggi(int* pNumero, QString* pErrore, QString* pTabellaMancante);
    void ControllaCorrente() const;
    void ControllaScrivibile(int nIndice) const;
    int IndiceObbligatorio(QAnyStringView cCampo) const;
    void SalvaPendente();
    // Moves forward from the current row to the first whose field nCampo satisfies the test.
    bool CercaAvanti(int nCampo, const std::function<bool(const QVariant&)>& soddisfa);
    void ApplicaTipo(int nIndice, TipoJet tipo);
    // The value of a field in a row, made from its cell.
    QVariant ValoreCella(size_t nRiga, int nCampo) const;
    void DimenticaCorrente() const;
    void CaricaInfoTabella();
    sqlite3_stmt* IstruzioneScrittura(char cTipo, const std::vector<int>& campi);
    Connessione& ConnessioneAperta() const;

    QString m_cNome;
    QString m_cSorgente;
    QString m_cConnessione;
    QString m_cSql;
    QVariantList m_parametri;
    bool m_lSolaLettura = false;
    std::shared_ptr<Connessione> m_conn;

    std::vector<Colonna> m_colonne;
    ValoriRecordset m_valori;  // row after row, NumeroCampi() values each
    // The values of the fields read from a row, kept while the recordset stays on it.
    mutable std::vector<QVariant> m_corrente;
    mutable std::vector<int> m_rigaCorrente;   // per field: the row of m_corrente, -1 none
    BlocchiRecordset<qint64> m_rowid;
    int m_nPos = -1;
    bool m_lEliminato = false;

    bool m_lAggiornabile = false;
    QString m_cTabella;
    struct InfoTabella;
    std::unique_ptr<InfoTabella> m_info;
    bool m_lNuovo = false;
    bool m_lModificato = false;
    std::vector<QVariant> m_buffer;
    std::vector<char> m_cambiati;
    std::vector<int> m_campiScritti;
    mutable int m_nUltimoCampo = 0;
    QHash<QByteArray, sqlite3_stmt*> m_scritture;
    struct UltimaScrittura {
        char cTipo = 0;
        std::vector<int> campi;
        sqlite3_stmt* st = nullptr;
    } m_ultimaScrittura;
    QList<QPair<QString, TipoJet>> m_tipiDichiarati;
};

// Opens the statement cSql (or the whole table, when cSql is a table name) on the connection
// cDatabase as the recordset cNome (empty: cSql itself). A name still open is a fault of the
// caller, never a reason to reuse stale rows: it throws std::logic_error. True when the
// recordset is open. A failure returns false without message; with lCreaTabella a missing
// table is first recreated through the hook of ImpostaCreazioneTabellaMancante and the
// statement tried once more, and a failure of that shows a message.
bool ApriRecordset(const QString& cDatabase, const QString& cSql, int nCursore = adOpenStatic,
                   int nBlocco = adLockOptimistic, const QString& cNome = QString(),
                   bool lCreaTabella = false);
// The same with values bound in order to the ? placeholders of cSql; the arguments as for
// ApriRecordset, the values last.
bool ApriRecordsetParametri(const QString& cDatabase, const QString& cSql, int nCursore, int nBlocco,
                            const QString& cNome, bool lCreaTabella, const QVariantList& parametri);
// Closes the recordset (a pending change is dropped). A name not open throws ErroreDatabase.
void ChiudiRecordset(const QString& cNome);
bool RecordsetAperto(const QString& cNome);
// The recordset opened (or found open) last; empty after any ChiudiRecordset.
QString RecordsetCorrente();
// Why the last opening of a recordset failed, as the engine's error reads for the user; empty
// after one that succeeded.
QString ErroreUltimaApertura();
// The recordset by name (no default for an empty name); throws ErroreDatabase when missing.
Recordset& colRecordset(const QString& cNome);
QStringList RecordsetAperti();

// Record calls; an empty name means RecordsetCorrente().
void AggiungiRecord(const QString& cNome = QString());
// Nothing to do before changing fields; kept for the callers' workflow.
void ModificaRecord(const QString& cNome = QString());
void AggiornaRecord(const QString& cNome = QString());
// Moves to the first row and searches forward (see Recordset::Find).
bool CercaRecord(const QString& cCriterio, const QString& cNome = QString());
bool CercaRecordValore(const QString& cCampo, const QVariant& vValore, const QString& cNome = QString());

// Recreates a missing table of a connection; true when the table now exists. The default
// recreates a declared table from its declaration; an undeclared one is reported.
using CreazioneTabella = std::function<bool(const QString& cConnessione, const QString& cTabella)>;
// An empty function restores the default, which recreates a declared table.
void ImpostaCreazioneTabellaMancante(CreazioneTabella f);

// Closes the named recordsets when it goes out of scope, whichever way the scope is left,
// so that a failed step never leaves a recordset that a later opening of the name would
// silently reuse.
class GuardiaRecordset {
public:
    explicit GuardiaRecordset(QStringList nomi) : m_nomi(std::move(nomi)) {}
    explicit GuardiaRecordset(const QString& cNome) : m_nomi{cNome} {}
    ~GuardiaRecordset();
    GuardiaRecordset(const GuardiaRecordset&) = delete;
    GuardiaRecordset& operator=(const GuardiaRecordset&) = delete;

private:
    QStringList m_nomi;
};

} // namespace qv
