/*
 * Reads a dBASE III table from its bytes and serves its values on demand. DaBytes checks the
 * header, the field list, the record length and the file size, then decodes every field of every
 * live record once, only to refuse the table if any value is invalid. After that it keeps just the
 * raw bytes plus each field's and each record's offset. Valore and ValoreCampo decode one field at
 * a time, turning text through the table's DOS code page and then into a number, date, logical or
 * text. Leggi only adds the file opening and a size cap before DaBytes.
 */
#include "imports/LetturaDbf.h"

#include "core/Importo.h"
#include "platform/CodePagine.h"

#include <QDate>
#include <QFile>
#include <QHash>

namespace qv {

namespace {

// The language-driver byte of the header: 0x01 code page 437, otherwise 850.
constexpr unsigned char DRIVER_CP437 = 0x01;

// Trailing blanks and NULs are dropped before conversion, so a padded field "AB   " gives "AB" and
// an all-blank field gives an empty string. Each remaining byte becomes one character through the
// code page.
QString TestoDos(const char* p, int n, CodePagina cp)
{
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        s[i] = QChar(CarattereCodePagina(cp, b));
    }
    return s;
}

// Little-endian: the byte at the highest position is shifted in first. For example, bytes 0x10
// 0x02 at nPos give 0x0210, which is 528.
quint32 Intero(const QByteArray& a, int nPos, int nByte)
{
    quint32 n = 0;
    for (int i = nByte - 1; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(a[nPos + i]);
    return n;
}

// A number field: whole numbers without decimals, amounts with them; Null when blank.
// Throws nothing: false in *pOk when the text is no number.
QVariant Numero(const QString& cTesto, int nDecimali, bool* pOk)
{
    *pOk = true;
    // A blank field is Null, and *pOk stays true.
    const QString t = cTesto.trimmed();
    if (t.isEmpty())
        return QVariant();
    qsizetype i = 0;
    bool lNegativo = false;
    // At most one leading sign is taken; a sign anywhere else fails the digit test below.
    if (t[0] == u'-' || t[0] == u'+') {
        lNegativo = t[0] == u'-';
        ++i;
    }
    qint64 nIntero = 0;
    qint64 nFrazione = 0;   // ten-thousandths
    int nCifreFrazione = 0;
    bool lCifre = false;
    bool lPunto = false;
    bool lArrotonda = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only the first dot is a decimal point; a second dot is not a digit, so the text is
        // refused.
        if (c == u'.' && !lPunto) {
            lPunto = true;
            continue;
        }
        if (c.unicode() < u'0' || c.unicode() > u'9') {
            *pOk = false;
            return QVariant();
        }
        lCifre = true;
        const int d = c.unicode() - u'0';
        if (!lPunto) {
            nIntero = nIntero * 10 + d;
            // Checked after each digit, so the whole part stays below the largest amount expressed
            // in units and the multiplication below cannot overflow.
            if (nIntero > Importo::MASSIMO / Importo::SCALA - 1) {
                *pOk = false;
                return QVariant();
            }
        } else if (nCifreFrazione < 4) {
            nFrazione = nFrazione * 10 + d;
            ++nCifreFrazione;
        } else if (nCifreFrazione++ == 4) {
            lArrotonda = d >= 5;
        }
    }
    // A sign or a dot alone, such as "-" or ".", has no digits and is refused.
    if (!lCifre) {
        *pOk = false;
        return QVariant();
    }
    // A dot in the text makes the value an amount even when the field declares no decimals, so
    // "12." is an Importo and not a whole number.
    if (nDecimali == 0 && !lPunto)
        return lNegativo ? -nIntero : nIntero;
    // Pads the fraction to four digits: ".5" read as 5 becomes 5000 ten-thousandths.
    for (int k = nCifreFrazione; k < 4; ++k)
        nFrazione *= 10;
    qint64 n = nIntero * Importo::SCALA + nFrazione + (lArrotonda ? 1 : 0);
    return QVariant::fromValue(Importo::DaDecimillesimi(lNegativo ? -n : n));
}

} // namespace

TabellaDbf TabellaDbf::DaBytes(const QByteArray& a, QString* pErrore)
{
    const auto rifiuta = [pErrore](const QString& cMotivo) {
        if (pErrore)
            *pErrore = cMotivo;
        return TabellaDbf();
    };
    // 32 header bytes plus at least the terminator of the field list.
    if (a.size() < 33)
        return rifiuta(QStringLiteral("il file è troppo corto per una tabella dBASE"));
    const auto nVersione = static_cast<unsigned char>(a[0]);
    if (nVersione != 0x03 && nVersione != 0x83)
        return rifiuta(QStringLiteral("il file non è una tabella dBASE III"));
    // Header fields at fixed offsets: the record count at 4, the header length at 8, the record
    // length at 10.
    const qint64 nRecord = Intero(a, 4, 4);
    const int nIntestazione = int(Intero(a, 8, 2));
    const int nLunghezzaRecord = int(Intero(a, 10, 2));
    const CodePagina pagina = static_cast<unsigned char>(a[29]) == DRIVER_CP437 ? CodePagina::Dos437 : CodePagina::Dos850;
    if (nIntestazione < 33 || nIntestazione > a.size() || nLunghezzaRecord < 1)
        return rifiuta(QStringLiteral("l'intestazione della tabella è danneggiata"));

    TabellaDbf t;
    // Field descriptors are 32 bytes each, starting after the 32-byte header, until a carriage
    // return ends the list.
    int nPos = 32;
    int nTotale = 1;   // the deletion flag
    while (nPos < nIntestazione && a[nPos] != '\r') {
        if (nPos + 32 > nIntestazione)
            return rifiuta(QStringLiteral("l'elenco dei campi della tabella è danneggiato"));
        CampoDbf c;
        const char* p = a.constData() + nPos;
        int nNome = 0;
        while (nNome < 11 && p[nNome] != '\0')
            ++nNome;
        c.cNome = QString::fromLatin1(p, nNome).trimmed();
        c.cTipo = p[11];
        c.nLunghezza = static_cast<unsigned char>(p[16]);
        c.nDecimali = static_cast<unsigned char>(p[17]);
        if (c.nLunghezza == 0)
            return rifiuta(QStringLiteral("il campo ") + c.cNome + QStringLiteral(" ha lunghezza nulla"));
        nTotale += c.nLunghezza;
        t.m_campi.append(c);
        nPos += 32;
    }
    // Reaching the header's end means no terminator was found.
    if (nPos >= nIntestazione || t.m_campi.isEmpty())
        return rifiuta(QStringLiteral("l'elenco dei campi della tabella è danneggiato"));
    // A record is the one-byte deletion flag plus every field's length.
    if (nTotale != nLunghezzaRecord)
        return rifiuta(QStringLiteral("la lunghezza dei record non corrisponde ai campi"));
    if (nRecord > RECORD_MASSIMI_DBF || a.size() > DIMENSIONE_MASSIMA_DBF)
        return rifiuta(QStringLiteral("la tabella è troppo grande per essere una tabella dei dati DOS"));
    // For example, a header of 100 bytes, 10 records of 50 bytes and a file of 400 bytes gives 300
    // bytes of records, which is 6 records, so the message says 4 are missing.
    if (nIntestazione + nRecord * nLunghezzaRecord > a.size())
        return rifiuta(QStringLiteral("il file è troncato: mancano ") +
                       QString::number(nRecord - (a.size() - nIntestazione) / nLunghezzaRecord) +
                       QStringLiteral(" record"));

    t.m_dati = a;
    t.m_pagina = pagina;
    // Offsets start at 1, past the deletion flag. For fields of lengths 10 and 5, the offsets are
    // 1 and 11.
    for (int i = 0, n = 1; i < t.m_campi.size(); n += t.m_campi[i++].nLunghezza)
        t.m_inizioCampo.append(n);
    for (qint64 r = 0; r < nRecord; ++r) {
        const qint64 nInizio = nIntestazione + r * nLunghezzaRecord;
        const char* p = a.constData() + nInizio;
        // A record flagged with an asterisk is deleted: it is left out of m_record, so record
        // indexes count live records only.
        if (*p == '*')
            continue;
        if (*p != ' ')
            return rifiuta(QStringLiteral("il record ") + QString::number(r + 1) + QStringLiteral(" è danneggiato"));
        for (int i = 0; i < t.m_campi.size(); ++i) {
            bool lOk = true;
            // The value is discarded; only the check matters, and this is why Valore can ignore
            // pOk later.
            t.ValoreCampo(p, i, &lOk);
            if (!lOk)
                return rifiuta(QStringLiteral("valore non valido nel campo ") + t.m_campi[i].cNome + QStringLiteral(" del record ") +
                               QString::number(r + 1));
        }
        t.m_record.append(nInizio);
    }
    // Only a table that passed every check is marked valid; every refusal returns a default,
    // invalid table.
    t.m_lValida = true;
    return t;
}

QVariant TabellaDbf::ValoreCampo(const char* pRecord, int nCampo, bool* pOk) const
{
    const CampoDbf& c = m_campi[nCampo];
    const QString cTesto = TestoDos(pRecord + m_inizioCampo[nCampo], c.nLunghezza, m_pagina);
    *pOk = true;
    switch (c.cTipo) {
    case 'N':
    case 'F':
        return Numero(cTesto, c.nDecimali, pOk);
    case 'D': {
        const QString d = cTesto.trimmed();
        const QDate data = QDate::fromString(d, QStringLiteral("yyyyMMdd"));
        *pOk = d.isEmpty() || d == QLatin1String("00000000") || data.isValid();
        return data.isValid() ? QVariant(data) : QVariant();
    }
    case 'L': {
        const QString l = cTesto.trimmed().toUpper();
        // A character other than T, Y, F or N, such as "?", gives Null and still counts as valid.
        return l == u'T' || l == u'Y' ? QVariant(true) : l == u'F' || l == u'N' ? QVariant(false) : QVariant();
    }
    default:
        return cTesto;
    }
}

TabellaDbf TabellaDbf::Leggi(const QString& cFile, QString* pErrore)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly)) {
        if (pErrore)
            *pErrore = QStringLiteral("impossibile leggere ") + cFile + QStringLiteral(" (") + f.errorString() + u')';
        return TabellaDbf();
    }
    // The size is checked before readAll, so an oversized file is never loaded.
    if (f.size() > DIMENSIONE_MASSIMA_DBF) {
        if (pErrore)
            *pErrore = QStringLiteral("il file ") + cFile + QStringLiteral(" è troppo grande");
        return TabellaDbf();
    }
    return DaBytes(f.readAll(), pErrore);
}

int TabellaDbf::IndiceCampo(const QString& cNome) const
{
    // Linear search; the first field that matches without regard to case wins.
    for (int i = 0; i < m_campi.size(); ++i)
        if (m_campi[i].cNome.compare(cNome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TabellaDbf::Valore(qsizetype nRecord, const QString& cCampo) const
{
    const int i = IndiceCampo(cCampo);
    // An unknown field or an out-of-range record gives Null, the same as a blank value.
    if (i < 0 || nRecord < 0 || nRecord >= m_record.size())
        return QVariant();
    bool lOk = true;
    return ValoreCampo(m_dati.constData() + m_record[nRecord], i, &lOk);
}

} // namespace qv
