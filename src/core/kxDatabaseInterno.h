#pragma once
// The data layer's inside, shared by its files: a connection's engine handle, conversion of
// values between QVariant and the engine by declared type, and the registry of connections.

#include "core/kxDatabase.h"
#include "core/kxTipiJet.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <limits>
#include <memory>
#include <optional>

namespace qv {

// The data layer's own way into a connection: its engine handle and the statements it keeps.
struct ConnessioneAccesso {
    static std::shared_ptr<Connessione> Crea(const QString& cNome, const QString& cFile, sqlite3* db)
    {
        return std::shared_ptr<Connessione>(new Connessione(cNome, cFile, db));
    }
    static void Chiudi(Connessione& c) { c.Chiudi(); }
    static sqlite3* Sqlite(const Connessione& c) { return c.m_db; }
    static sqlite3_stmt* Prepara(Connessione& c, const QString& cSql, int* pRc) { return c.Prepara(cSql, pRc); }
    // How many statements the connection keeps now, and how many it keeps at most.
    static qsizetype IstruzioniConservate(const Connessione& c) { return c.m_istruzioni.size(); }
    static constexpr qsizetype nMassimoIstruzioni = Connessione::nIstruzioniConservate;
};

} // namespace qv

namespace qv::interno {

// The engine's handle of a connection; nullptr once the connection is closed.
inline sqlite3* Sqlite(const Connessione& c) { return ConnessioneAccesso::Sqlite(c); }
// The same for the connection by name; throws ErroreDatabase when it is not open.
sqlite3* Sqlite(const QString& cNome);
// A statement kept by the connection for reuse (reset, without bindings); nullptr when it
// cannot be prepared, the engine's code in *pRc and its message on the handle.
inline sqlite3_stmt* Prepara(Connessione& c, const QString& cSql, int* pRc = nullptr)
{
    return ConnessioneAccesso::Prepara(c, cSql, pRc);
}

// How a column's values are read, from its declared type.
enum class Lettura : unsigned char { Grezza, Testo, Intero, Doppio, Valuta, Data, SiNo };
Lettura LetturaDi(const std::optional<TipoDichiarato>& tipo);

// The declared type given by the engine (cached: the same few texts come back every time).
std::optional<TipoDichiarato> TipoDaDichiarato(const char* cDichiarato);

// An integer as int when it fits, else as qlonglong.
inline QVariant Intero(qint64 n)
{
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return QVariant(int(n));
    return QVariant(qlonglong(n));
}
// The value of column i of the current row of st.
QVariant LeggiValore(sqlite3_stmt* st, int i, Lettura l);
// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (also with T) as a QDate or QDateTime; invalid when the
// text is neither.
QVariant DataDaTesto(const unsigned char* p, int n);
// UTF-8 text as a variant holding a text of its own.
QVariant VarianteTesto(const char* p, int n);
// Binds a value (a value as read, or any caller's value) to parameter i (from 1):
// Importo as ten-thousandths, QDate/QDateTime as ISO text, bool as 0/1.
void LegaValore(sqlite3_stmt* st, int i, const QVariant& v);
// The value that a field of type t stores for v, in the form it is read back; throws
// ErroreDatabase when the field refuses it (width, type, range), naming the field as
// "cTabella.cCampo". Null stays null.
QVariant ConvertiPerCampo(const QVariant& v, const TipoDichiarato& t, const QString& cTabella, const QString& cCampo);
// Steps st to its end and appends its rows to righe, each column read by its declared type;
// the names of the columns go to *pCampi when given. Returns the engine's last code
// (SQLITE_DONE when every row was read). The one reader of rows of the data layer.
int LeggiTutteLeRighe(sqlite3_stmt* st, QList<QVariantList>& righe, QStringList* pCampi = nullptr);
// The error just raised by the engine on db.
ErroreDatabase ErroreMotore(sqlite3* db, int rc);
// An identifier quoted for SQL text.
QString Identificatore(const QString& cNome);

// The open connection by name, or nullptr.
std::shared_ptr<Connessione> TrovaConnessione(const QString& cNome);

// Resets a statement (and drops its bindings) when leaving the scope.
class Reimposta {
public:
    explicit Reimposta(sqlite3_stmt* st) : m_st(st) {}
    ~Reimposta();
    Reimposta(const Reimposta&) = delete;
    Reimposta& operator=(const Reimposta&) = delete;

private:
    sqlite3_stmt* m_st;
};

} // namespace qv::interno
