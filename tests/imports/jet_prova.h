/*
 * Builds, in memory, a Jet 4 database file holding given tables, for tests that read such
 * archives. Each table's columns are first laid out into a fixed part and a variable part. Each
 * row is then encoded to bytes, and the rows are packed into 4096-byte data pages. FileJet puts
 * the pages in order: a header page copied from a fixture, one page of usage maps, then for
 * MSysObjects and for each table a definition page followed by its data pages. SqliteInJet reads
 * every table of an SQLite file and overwrites that same file with the Jet equivalent.
 */
#pragma once
// Jet 4 files written by the tests, as small as the reader accepts: the header page of a real
// Jet 4 file (the test data's DateTestDatabase.mdb), a page of usage maps, then for the table
// of objects (MSysObjects) and for each table a definition page and its data pages. Texts and
// memos are stored in UCS-2, memos inside their row.

#include "core/Importo.h"
#include "imports/ProtocolloJet.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtEndian>
#include <cstring>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace qvtest {

// One column. nCaratteri is used only for texts, where the definition page records it as 2 bytes
// per character.
struct ColonnaJetProva {
    QString cNome;
    uint8_t nTipo = qv::jet::tjTesto;
    int nCaratteri = 50;   // width of a text
};

// Values: QString for texts and memos, whole numbers, Importo (or a whole number of
// ten-thousandths) for currency, double for single, double and date (days from 1899-12-30),
// bool; Null where there is none.
struct TabellaJetProva {
    QString cNome;
    QList<ColonnaJetProva> colonne;
    // Each row is indexed like colonne. A missing trailing value reads as null, because Riga
    // fetches it with value(i).
    QList<QVariantList> righe;
};

namespace jetprova {

// Every page builder returns exactly this many bytes, so FileJet's concatenation puts page n at
// offset n * PAGINA.
constexpr int PAGINA = 4096;

inline void Scrivi16(QByteArray& b, int nPos, quint16 n) { qToLittleEndian(n, b.data() + nPos); }
inline void Scrivi32(QByteArray& b, int nPos, quint32 n) { qToLittleEndian(n, b.data() + nPos); }
// Each UTF-16 unit becomes two bytes, low byte first: "A" gives 0x41 0x00.
inline QByteArray Ucs2(const QString& c)
{
    QByteArray b;
    for (QChar ch : c) {
        b.append(char(ch.unicode() & 0xFF));
        b.append(char(ch.unicode() >> 8));
    }
    return b;
}

// The byte width of a column's value in the fixed part of a row. Yes/no is 0 because its value
// lives only in the row's null mask; -1 marks texts, memos, OLE and any other type as variable.
inline int Fissa(uint8_t nTipo)
{
    using namespace qv::jet;
    switch (nTipo) {
    case tjByte: return 1;
    case tjInteger: return 2;
    case tjLong: case tjSingle: return 4;
    case tjCurrency: case tjDouble: case tjDataOra: return 8;
    case tjSiNo: return 0;
    default: return -1;   // variable
    }
}

struct Disposizione {
    QList<int> nOffset;   // fixed: offset in the fixed part; variable: index among the variable
    int nFisse = 0;
    int nVariabili = 0;
};

// Fixed columns get running offsets and variable columns get running indexes. For Long, Text,
// Currency the offsets are 0, 0 (first variable column) and 4, with nFisse 12 and nVariabili 1.
inline Disposizione Disponi(const TabellaJetProva& t)
{
    Disposizione d;
    for (const ColonnaJetProva& c : t.colonne) {
        const int n = Fissa(c.nTipo);
        if (n >= 0) {
            d.nOffset << d.nFisse;
            d.nFisse += n;
        } else {
            d.nOffset << d.nVariabili++;
        }
    }
    return d;
}

// Encodes a non-null value little-endian. Single is narrowed to float, and dates go through as
// doubles of days. Any type not listed, OLE included, yields no bytes.
inline QByteArray Valore(uint8_t nTipo, const QVariant& v)
{
    using namespace qv::jet;
    QByteArray b(8, '\0');
    switch (nTipo) {
    case tjByte: return QByteArray(1, char(v.toInt()));
    case tjInteger: Scrivi16(b, 0, quint16(qint16(v.toInt()))); return b.left(2);
    case tjLong: Scrivi32(b, 0, quint32(v.toLongLong())); return b.left(4);
    case tjCurrency: {
        // An Importo gives its ten-thousandths; anything else is taken as an already whole count
        // of ten-thousandths.
        const qint64 n = v.metaType() == QMetaType::fromType<qv::Importo>() ? v.value<qv::Importo>().Decimillesimi()
                                                                            : v.toLongLong();
        qToLittleEndian(n, b.data());
        return b;
    }
    case tjSingle: {
        const float f = float(v.toDouble());
        quint32 n;
        std::memcpy(&n, &f, 4);
        Scrivi32(b, 0, n);
        return b.left(4);
    }
    case tjDouble:
    case tjDataOra: {
        const double d = v.toDouble();
        quint64 n;
        std::memcpy(&n, &d, 8);
        qToLittleEndian(n, b.data());
        return b;
    }
    case tjTesto: return Ucs2(v.toString());
    case tjMemo: {
        const QByteArray testo = Ucs2(v.toString());
        QByteArray m(12, '\0');
        // The other 8 header bytes stay zero, and the UCS-2 text follows the 12 header bytes.
        Scrivi32(m, 0, quint32(testo.size()) | 0x80000000u);   // held in the row itself
        return m + testo;
    }
    default: return {};
    }
}

// A row is the 16-bit column count, the fixed part, the variable values in column order, then a
// tail (only if there are variable columns) and finally the null mask, one bit per column.
inline QByteArray Riga(const TabellaJetProva& t, const Disposizione& d, const QVariantList& valori)
{
    const int nColonne = int(t.colonne.size());
    QByteArray fisse(d.nFisse, '\0');
    QByteArray nulli((nColonne + 7) / 8, '\0');
    QList<QByteArray> variabili;
    for (int i = 0; i < nColonne; ++i) {
        const ColonnaJetProva& c = t.colonne[i];
        const QVariant v = valori.value(i);
        const bool lNullo = !v.isValid() || v.isNull();
        // For yes/no the mask bit is the value itself: set for true, clear for false or null.
        if (c.nTipo == qv::jet::tjSiNo) {
            if (!lNullo && v.toBool())
                nulli[i / 8] = char(nulli[i / 8] | (1 << (i % 8)));
            continue;
        }
        if (!lNullo)
            nulli[i / 8] = char(nulli[i / 8] | (1 << (i % 8)));
        // A null fixed column leaves zeros in its slot. A null variable column still adds an empty
        // entry, so the variable indexes keep matching nOffset.
        const QByteArray b = lNullo ? QByteArray() : Valore(c.nTipo, v);
        if (Fissa(c.nTipo) >= 0)
            fisse.replace(d.nOffset[i], b.size(), b);
        else
            variabili << b;
    }
    QByteArray r(2, '\0');
    Scrivi16(r, 0, quint16(nColonne));
    r += fisse;
    QList<int> inizi;
    for (const QByteArray& b : variabili) {
        inizi << int(r.size());
        r += b;
    }
    if (d.nVariabili > 0) {
        // The tail holds the end of the variable data, then the start of each variable value in
        // reverse order, then their count. For starts 10 and 20 ending at 30, it reads 30, 20, 10,
        // 2, 16 bits each.
        QByteArray coda(2 * (d.nVariabili + 2), '\0');
        Scrivi16(coda, 0, quint16(r.size()));   // end of the variable data
        for (int i = 0; i < d.nVariabili; ++i)
            Scrivi16(coda, 2 + 2 * i, quint16(inizi[d.nVariabili - 1 - i]));
        Scrivi16(coda, 2 + 2 * d.nVariabili, quint16(d.nVariabili));
        r += coda;
    }
    return r + nulli;
}

// A data page of table nDefinizione with the rows, stored from the end of the page backwards.
inline QByteArray PaginaDati(quint32 nDefinizione, const QList<QByteArray>& righe)
{
    // Offset 4 names the owning definition page, 12 holds the row count, and from 14 each row has
    // a 16-bit start offset; the first row ends at the page end.
    QByteArray p(PAGINA, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    Scrivi32(p, 4, nDefinizione);
    Scrivi16(p, 12, quint16(righe.size()));
    int nFine = PAGINA;
    for (int i = 0; i < righe.size(); ++i) {
        const int nInizio = nFine - int(righe[i].size());
        p.replace(nInizio, righe[i].size(), righe[i]);
        Scrivi16(p, 14 + 2 * i, quint16(nInizio));
        nFine = nInizio;
    }
    // The free space is the gap between the end of the offset table and the lowest row.
    Scrivi16(p, 2, quint16(nFine - (14 + 2 * int(righe.size()))));
    return p;
}

// Uses the same sum as PaginaDati: a 14-byte header, one 2-byte offset per row counting the new
// one, and every row's bytes.
inline bool Entra(const QList<QByteArray>& righe, const QByteArray& nuova)
{
    int n = 14 + 2 * int(righe.size() + 1) + int(nuova.size());
    for (const QByteArray& r : righe)
        n += int(r.size());
    return n <= PAGINA;
}

// Writes the row count and column counts, then one 25-byte descriptor per column from 0x3F, then
// the names as 16-bit lengths followed by UCS-2. nUsate and nLibere refer to rows of the usage-map
// page. lSistema selects which of the two bytes is written at 0x28.
inline QByteArray PaginaDefinizione(const TabellaJetProva& t, const Disposizione& d, bool lSistema, quint32 nUsate,
                                    quint32 nLibere)
{
    QByteArray p(PAGINA, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    Scrivi32(p, 0x10, quint32(t.righe.size()));
    p[0x28] = char(lSistema ? 0x53 : 0x4E);
    const quint16 nColonne = quint16(t.colonne.size());
    Scrivi16(p, 0x29, nColonne);
    Scrivi16(p, 0x2B, quint16(d.nVariabili));
    Scrivi16(p, 0x2D, nColonne);
    Scrivi32(p, 0x37, nUsate);
    Scrivi32(p, 0x3B, nLibere);
    int n = 0x3F;
    for (int i = 0; i < nColonne; ++i) {
        const ColonnaJetProva& c = t.colonne[i];
        const bool lFissa = Fissa(c.nTipo) >= 0;
        p[n] = char(c.nTipo);
        Scrivi16(p, n + 5, quint16(i));
        Scrivi16(p, n + 7, quint16(lFissa ? 0 : d.nOffset[i]));
        Scrivi16(p, n + 9, quint16(i));
        if (c.nTipo == qv::jet::tjTesto || c.nTipo == qv::jet::tjMemo)
            Scrivi16(p, n + 11, 0x409);   // general sort order
        // Bit 0x01 marks a fixed column; 0x02 is set on every column.
        p[n + 15] = char((lFissa ? 0x01 : 0x00) | 0x02);
        Scrivi16(p, n + 21, quint16(lFissa ? d.nOffset[i] : 0));
        // The stored width: the fixed width (0 for yes/no), twice the characters for text, 0 for
        // memo and OLE.
        Scrivi16(p, n + 23, quint16(lFissa                           ? qMax(0, Fissa(c.nTipo))
                                    : c.nTipo == qv::jet::tjTesto ? 2 * c.nCaratteri
                                                                    : 0));
        n += 25;
    }
    for (const ColonnaJetProva& c : t.colonne) {
        const QByteArray nome = Ucs2(c.cNome);
        Scrivi16(p, n, quint16(nome.size()));
        p.replace(n + 2, nome.size(), nome);
        n += 2 + int(nome.size());
    }
    // Both lengths come from n, the byte just after the last name.
    Scrivi32(p, 8, quint32(n - 8));
    Scrivi16(p, 2, quint16(PAGINA - n - 8));
    return p;
}

// The rows of a table grouped by the data pages that hold them.
inline QList<QList<QByteArray>> PagineRighe(const TabellaJetProva& t)
{
    const Disposizione d = Disponi(t);
    // Starts with one empty page, so a table without rows still gets one data page.
    QList<QList<QByteArray>> pagine{{}};
    for (const QVariantList& v : t.righe) {
        const QByteArray r = Riga(t, d, v);
        if (!Entra(pagine.last(), r))
            pagine.append(QList<QByteArray>());
        // A row too long for an empty page fails the test but is still appended.
        EXPECT_TRUE(Entra(pagine.last(), r)) << "riga troppo lunga per una pagina";
        pagine.last().append(r);
    }
    return pagine;
}

} // namespace jetprova

// The bytes of a Jet 4 file holding the tables.
inline QByteArray FileJet(const QList<TabellaJetProva>& tabelle)
{
    using namespace jetprova;
    using namespace qv::jet;
    // Only the first page of the fixture is used.
    QFile modello(QStringLiteral(QV_FIXTURES "/jet/DateTestDatabase.mdb"));
    EXPECT_TRUE(modello.open(QIODevice::ReadOnly));
    const QByteArray intestazione = modello.read(PAGINA);

    // The object table, which gets one row per table, itself included.
    TabellaJetProva oggetti{QStringLiteral("MSysObjects"),
                            {{QStringLiteral("Id"), tjLong},
                             {QStringLiteral("ParentId"), tjLong},
                             {QStringLiteral("Name"), tjTesto, 128},
                             {QStringLiteral("Type"), tjInteger},
                             {QStringLiteral("Flags"), tjLong},
                             {QStringLiteral("LvProp"), tjOle}},
                            {}};
    QList<TabellaJetProva> tutte = QList<TabellaJetProva>{oggetti} + tabelle;
    // The objects' rows have a fixed size whatever the pages they name: a first count of them
    // places every table (page 0 is the header, 1 the usage maps, then each table's definition
    // and data pages).
    auto righeOggetti = [&](const QList<int>& nDefinizioni) {
        // Each row names the table's definition page (0 when nDefinizioni is shorter) and the
        // table's name. Only MSysObjects' own row gets the high flag bit.
        tutte[0].righe.clear();
        for (qsizetype j = 0; j < tutte.size(); ++j)
            tutte[0].righe.append({nDefinizioni.value(j), 0x0F000001, tutte[j].cNome, 1,
                                   j == 0 ? 0x80000000u : 0u, QVariant()});
    };
    // The first pass writes zero page numbers. Long is fixed-width, so the row sizes and page
    // counts from this pass stay valid once the real numbers are filled in.
    righeOggetti({});
    QList<int> nDefinizioni;
    // Page 0 is the header and page 1 the usage maps.
    int nPagine = 2;
    for (const TabellaJetProva& t : tutte) {
        nDefinizioni << nPagine;
        nPagine += 1 + int(PagineRighe(t).size());
    }
    righeOggetti(nDefinizioni);
    // The 64 map bytes hold 512 page bits.
    EXPECT_LE(nPagine, 64 * 8) << "troppe pagine per le mappe d'uso";

    QList<QByteArray> pagine(nPagine);
    pagine[0] = intestazione;
    QList<QByteArray> mappe;
    for (qsizetype i = 0; i < tutte.size(); ++i) {
        const quint32 nDef = quint32(nDefinizioni[i]);
        const QList<QList<QByteArray>> dati = PagineRighe(tutte[i]);
        // A usage map of type 0: from page 0, one bit per page of the table's data.
        QByteArray mappa(5 + 64, '\0');
        for (qsizetype k = 0; k < dati.size(); ++k) {
            const quint32 nPag = nDef + 1 + quint32(k);
            // Page 10, for example, sets bit 2 of map byte 6.
            mappa[5 + nPag / 8] = char(mappa[5 + nPag / 8] | (1 << (nPag % 8)));
            pagine[nPag] = PaginaDati(nDef, dati[k]);
        }
        // Each table gets two equal maps. nUsate names the first and nLibere the second.
        mappe << mappa << mappa;
        // The low byte is the map's row index and the bits above it are page 1. Table 0 gets 0x100
        // and 0x101, table 1 gets 0x102 and 0x103.
        const quint32 nUsate = (1u << 8) | quint32(mappe.size() - 2);
        pagine[nDef] = PaginaDefinizione(tutte[i], Disponi(tutte[i]), i == 0, nUsate, nUsate + 1);
    }
    // The maps are the rows of page 1, stored as a data page whose owner is 0.
    pagine[1] = PaginaDati(0, mappe);
    return pagine.join();
}

// On a failed open the ASSERT returns without writing. Otherwise the file is truncated and
// replaced.
inline void ScriviJet(const QString& cFile, const QList<TabellaJetProva>& tabelle)
{
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(FileJet(tabelle));
}

// The tables of an SQLite file, with the declared types of this program's data layer, written
// in its place as a Jet 4 file: the sibling program's archive as it really is.
inline void SqliteInJet(const QString& cFile)
{
    using namespace qv::jet;
    // The database is read whole and closed before ScriviJet overwrites the same path.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(cFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QList<TabellaJetProva> tabelle;
    // Runs a query and maps SQLite storage classes to QVariant, reading text and blobs as UTF-8
    // text. A failed prepare leaves st null and gives no rows.
    auto righe = [db](const QString& cSql) {
        QList<QVariantList> r;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, cSql.toUtf8().constData(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QVariantList v;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL: v << QVariant(); break;
                case SQLITE_INTEGER: v << QVariant(qlonglong(sqlite3_column_int64(st, i))); break;
                case SQLITE_FLOAT: v << sqlite3_column_double(st, i); break;
                default: v << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                }
            r << v;
        }
        sqlite3_finalize(st);
        return r;
    };
    // The tables come in name order, skipping SQLite's own tables such as the one AUTOINCREMENT
    // creates.
    for (const QVariantList& nome : righe(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                         "name NOT LIKE 'sqlite%' ORDER BY name"))) {
        TabellaJetProva t{nome[0].toString(), {}, {}};
        for (const QVariantList& c : righe(QStringLiteral("SELECT name, upper(type) FROM pragma_table_info('%1')")
                                               .arg(t.cNome))) {
            const QString cTipo = c[1].toString();
            ColonnaJetProva col{c[0].toString()};
            // Declared types are matched by prefix, so LONGTEXT has to be tested before LONG.
            // "TEXT(60)" keeps a text of width 60; an unmatched type stays a 50-character text.
            if (cTipo.startsWith(QStringLiteral("TEXT(")))
                col.nCaratteri = cTipo.mid(5).section(u')', 0, 0).toInt();
            else if (cTipo.startsWith(QStringLiteral("LONGTEXT")))
                col.nTipo = tjMemo;
            else if (cTipo.startsWith(QStringLiteral("BYTE")))
                col.nTipo = tjByte;
            else if (cTipo.startsWith(QStringLiteral("LONG")) || cTipo.startsWith(QStringLiteral("INTEGER")))
                col.nTipo = tjLong;
            else if (cTipo.startsWith(QStringLiteral("CURRENCY")))
                col.nTipo = tjCurrency;
            else if (cTipo.startsWith(QStringLiteral("DOUBLE")))
                col.nTipo = tjDouble;
            else if (cTipo.startsWith(QStringLiteral("DATETIME")))
                col.nTipo = tjDataOra;
            else if (cTipo.startsWith(QStringLiteral("YESNO")))
                col.nTipo = tjSiNo;
            else if (cTipo.startsWith(QStringLiteral("OLE")))
                col.nTipo = tjOle;
            t.colonne << col;
        }
        // CURRENCY integers pass through as whole ten-thousandths. ISO date texts become days from
        // 1899-12-30 plus the fraction of the day: "2015-01-01T12:00:00" gives 42005.5.
        for (QVariantList v : righe(QStringLiteral("SELECT * FROM \"%1\"").arg(t.cNome))) {
            for (qsizetype i = 0; i < v.size(); ++i)
                if (t.colonne[i].nTipo == tjDataOra && !v[i].isNull()) {
                    const QDateTime d = QDateTime::fromString(v[i].toString(), Qt::ISODate);
                    v[i] = double(QDate(1899, 12, 30).daysTo(d.date())) + d.time().msecsSinceStartOfDay() / 86400000.0;
                }
            t.righe << v;
        }
        tabelle << t;
    }
    sqlite3_close(db);
    ScriviJet(cFile, tabelle);
}

} // namespace qvtest
