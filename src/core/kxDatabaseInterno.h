#pragma once
// Shared by kxDatabase.cpp and kxRecordset.cpp: conversion of values between QVariant and the
// engine by declared type, and access to the registry of connections.

#include "core/kxDatabase.h"
#include "core/kxTipiJet.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace qv::interno {

// How a column's values are read, from its declared type.
enum class Lettura : unsigned char { Grezza, Testo, Intero, Doppio, Valuta, Data, SiNo };
Lettura LetturaDi(const std::optional<TipoDichiarato>& tipo);

// The declared type given by the engine (cached: the same few texts come back every time).
std::optional<TipoDichiarato> TipoDaDichiarato(const char* cDichiarato);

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
