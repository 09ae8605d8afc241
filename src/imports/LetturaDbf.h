#pragma once
// A dBASE III table (.DBF) read whole into memory, for the DOS-era data: texts converted from
// the DOS code page (850, or 437 when the file says so) with their trailing blanks trimmed,
// blank numbers and dates as Null, records marked deleted skipped. A file whose header does
// not agree with its size (a truncated copy) is refused.

#include "platform/CodePagine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace qv {

struct CampoDbf {
    QString cNome;
    char cTipo = 'C';   // C text, N/F number, D date, L logical; any other is read as text
    int nLunghezza = 0;
    int nDecimali = 0;
};

class TabellaDbf {
public:
    // The file's bytes; an invalid table and the reason in *pErrore when they are refused.
    static TabellaDbf DaBytes(const QByteArray& aDati, QString* pErrore);
    static TabellaDbf Leggi(const QString& cFile, QString* pErrore);

    bool Valida() const { return m_lValida; }
    const QList<CampoDbf>& Campi() const { return m_campi; }
    // The field's position (name without regard to case), -1 when there is none.
    int IndiceCampo(const QString& cNome) const;
    // The records not marked deleted, in file order.
    qsizetype NumeroRecord() const { return m_record.size(); }
    // A value: text (QString), whole number (qlonglong), number with decimals (Importo), date
    // (QDate), logical (bool); Null for a blank number, date or logical and for a field the
    // table lacks.
    QVariant Valore(qsizetype nRecord, const QString& cCampo) const;
    // The text of a field, empty when it is Null.
    QString Testo(qsizetype nRecord, const QString& cCampo) const { return Valore(nRecord, cCampo).toString(); }

private:
    QVariant ValoreCampo(const char* pRecord, int nCampo, bool* pOk) const;

    bool m_lValida = false;
    QList<CampoDbf> m_campi;
    // The file's bytes, kept as read: a value is decoded when asked for (every one is checked
    // once while reading), so a table takes little more memory than its file.
    QByteArray m_dati;
    QList<int> m_inizioCampo;     // each field's offset in a record
    QList<qint64> m_record;       // each record's offset in m_dati
    CodePagina m_pagina = CodePagina::Dos850;
};

// Larger files, or with more records, are refused unread: the DOS program's tables (a row per
// company, a row per balance line) are a small fraction of these.
constexpr qint64 DIMENSIONE_MASSIMA_DBF = 16LL * 1024 * 1024;
constexpr qint64 RECORD_MASSIMI_DBF = 1000000;

} // namespace qv
