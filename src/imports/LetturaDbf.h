#pragma once
// A dBASE III table (.DBF) read whole into memory, for the DOS-era data: texts converted from
// the DOS code page (850, or 437 when the file says so) with their trailing blanks trimmed,
// blank numbers and dates as Null, records marked deleted skipped. A file whose header does
// not agree with its size (a truncated copy) is refused.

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
    bool m_lValida = false;
    QList<CampoDbf> m_campi;
    QList<QVariantList> m_record;
};

// Larger files are refused unread.
constexpr qint64 DIMENSIONE_MASSIMA_DBF = 256LL * 1024 * 1024;

} // namespace qv
