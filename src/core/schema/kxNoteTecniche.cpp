/*
 * Writes the structure documentation of the design database: HTML pages built as text from a
 * start, one row per field and an end, and rows of the StrutturaTabelle catalogue. The catalogue
 * calls share one file-level state, g, which holds the open SQLite handle and the current database
 * and table names. ScriviCatalogoStrutture must come first, to open the file and recreate the
 * table. ScriviDatabaseStruttura then sets the database name and ScriviTabellaStruttura the table
 * name, which later ScriviCampoStruttura rows use to build their keys. ChiudiCatalogoStrutture
 * closes the handle and clears both names.
 */
#include "core/schema/kxNoteTecniche.h"

#include "core/schema/MotoreStrutture.h"
#include "core/schema/SqliteStrutture.h"
#include "platform/CodePagine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace qv {

using strutture::Esegui;
using strutture::Id;

namespace {

// Page lines end in CR LF on every platform, and the page file is opened without the Text flag, so
// the pair reaches the file unchanged.
const QString CRLF = QStringLiteral("\r\n");
const QString TabellaCatalogo = QStringLiteral("StrutturaTabelle");

// Shared state of the catalogue calls. When db is null every insert returns false. cMdb and
// cTabella are the prefixes of the keys of the next rows.
struct StatoCatalogo {
    sqlite3* db = nullptr;
    QString cMdb;
    QString cTabella;
} g;

// Builds one parameterized INSERT with one "?" per value, so three values give "?,?,?". cColonne
// must therefore name exactly as many columns as valori holds; the values are bound, not spliced
// into the SQL.
bool Inserisci(const QString& cColonne, const QVariantList& valori)
{
    if (!g.db)
        return false;
    QString segnaposti;
    for (int i = 0; i < valori.size(); ++i)
        segnaposti += i ? QStringLiteral(",?") : QStringLiteral("?");
    return Esegui(g.db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Id(TabellaCatalogo), cColonne, segnaposti),
                  valori);
}

} // namespace

QString NomeTipoStruttura(TipoJet tipo)
{
    switch (tipo) {
    case TipoJet::SiNo: return QStringLiteral("Boolean");
    case TipoJet::Byte: return QStringLiteral("Byte");
    case TipoJet::Integer: return QStringLiteral("Integer");
    // A counter column is shown with the same type name as a plain long column.
    case TipoJet::Long:
    case TipoJet::Counter: return QStringLiteral("Long");
    case TipoJet::Currency: return QStringLiteral("Currency");
    case TipoJet::Double: return QStringLiteral("Double");
    case TipoJet::DataOra: return QStringLiteral("Date");
    case TipoJet::Testo: return QStringLiteral("Text");
    case TipoJet::Memo: return QStringLiteral("Memo");
    }
    // Reached only for a value outside the listed enumerators, which gives an empty name.
    return {};
}

QString FormatoStruttura(const CampoDichiarato& campo)
{
    return NomeTipoStruttura(campo.tipo) + QLatin1Char(' ')
        + (campo.nDimensione != 0 ? QString::number(campo.nDimensione) : QString());
}

QString InizioPaginaStruttura(const QString& cTabella, const QString& cSuffisso, const QString& cMdb)
{
    // The page name and a colon lead the text, and ScriviPaginaStruttura cuts them off at the
    // first ':'. A ':' inside cTabella or cSuffisso would therefore end the file name early.
    QString p = cTabella + cSuffisso + QLatin1Char(':');
    for (const char* r : {"<html>", "<head>", "<title>Struttura database QUADRELVISTO</title>", "</head>", "<body>",
                          "<BR><HR><BR>"})
        p += QLatin1String(r) + CRLF;
    p += QStringLiteral("<p><font size='5'>") + cTabella + QStringLiteral("</font></p>") + CRLF;
    p += QStringLiteral("<p><font size='3'>(database: ") + cMdb + QStringLiteral(")</font></p>") + CRLF;
    for (const char* r : {"<table border='1' width='100%' cellspacing='0'>",
                          "  <tr>",
                          "    <td width='5%' bgcolor='#C0C0C0' align='center'>Nome campo</td>",
                          "    <td width='45%' bgcolor='#C0C0C0' align='center'>Descrizione</td>",
                          "    <td width='5%' bgcolor='#C0C0C0' align='center'>Formato</td>",
                          "    <td width='5%' bgcolor='#C0C0C0' align='center'>ExNome</td>",
                          "    <td width='40%' bgcolor='#C0C0C0' align='center'>Note aggiuntive</td>",
                          "  </tr>"})
        p += QLatin1String(r) + CRLF;
    return p;
}

QString RigaPaginaStruttura(const QString& cCampo, const QString& cDescrizione, const QString& cFormato,
                            const QString& cExNome, const QString& cNote)
{
    QString p = QStringLiteral("  <tr>") + CRLF;
    p += QStringLiteral("    <td width='5%'>") + cCampo + QStringLiteral("</td>") + CRLF;
    p += QStringLiteral("    <td width='45%'>") + cDescrizione + QStringLiteral("</td>") + CRLF;
    p += QStringLiteral("    <td width='5%' align='center'>") + cFormato + QStringLiteral("</td>") + CRLF;
    p += QStringLiteral("    <td width='5%' align='center'>") + cExNome + QStringLiteral("</td>") + CRLF;
    // Only the placeholder note is centred; any other note stays left-aligned.
    p += QStringLiteral("    <td width='40%'") + (cNote == SegnapostoStruttura ? QStringLiteral(" align='center'") : QString())
        + QLatin1Char('>') + cNote + QStringLiteral("</td>") + CRLF;
    p += QStringLiteral("  </tr>");
    return p;
}

QString FinePaginaStruttura()
{
    return QStringLiteral("</table>") + CRLF + QStringLiteral("</body>") + CRLF + QStringLiteral("</html>") + CRLF;
}

bool ScriviPaginaStruttura(const QString& cCartella, const QString& cTesto)
{
    // The result of mkpath is not checked. The isDir test below decides whether the folder is
    // usable, whether it already existed or was just made.
    QDir().mkpath(cCartella);
    if (!QFileInfo(cCartella).isDir())
        return false;
    // Example: "Clienti:<html>..." gives n = 7 and the file "__Clienti.HTM", and the bytes written
    // start at "<html>".
    const qsizetype n = cTesto.indexOf(QLatin1Char(':'));
    const QString cNome = cTesto.left(n);
    QString cFile = cCartella;
    if (!cFile.endsWith(QLatin1Char('/')))
        cFile += QLatin1Char('/');
    cFile += QStringLiteral("__") + cNome + QStringLiteral(".HTM");
    QFile::remove(cFile);
    QFile f(cFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The page is stored in Windows-1252, one byte per character; success means every byte was
    // written.
    const QByteArray b = TestoWindows1252(cTesto.mid(n + 1));
    return f.write(b) == b.size();
}

QString TestoDaWindows1252(const QByteArray& testo)
{
    return TestoDaCodePagina(CodePagina::Windows1252, testo);
}

QByteArray TestoWindows1252(const QString& cTesto)
{
    return TestoInWindows1252(cTesto);
}

bool ScriviCatalogoStrutture(const QString& cFileProgetto)
{
    // Any catalogue left open is closed first, so each call starts with no handle and empty names.
    ChiudiCatalogoStrutture();
    if (!QFileInfo(cFileProgetto).isFile())
        return false;
    g.db = strutture::Apri(cFileProgetto, strutture::apScrittura);
    if (!g.db)
        return false;
    // The outcome of the DROP is ignored, so a missing table is not an error; RicreaTabella then
    // builds the table afresh.
    Esegui(g.db, QStringLiteral("DROP TABLE ") + Id(TabellaCatalogo));
    if (!RicreaTabella(g.db, TabellaCatalogo)) {
        // On failure the handle is closed again, so no half-made catalogue stays open for the
        // Scrivi* calls.
        ChiudiCatalogoStrutture();
        return false;
    }
    return true;
}

void ChiudiCatalogoStrutture()
{
    strutture::Chiudi(g.db);
    g.cMdb.clear();
    g.cTabella.clear();
}

bool ScriviDatabaseStruttura(const QString& cMdb)
{
    g.cMdb = cMdb;
    // A database row uses the database name itself as its key.
    return Inserisci(QStringLiteral("ChiaveStruttura, MDB"), {cMdb, cMdb});
}

bool ScriviTabellaStruttura(const QString& cTabella)
{
    g.cTabella = cTabella;
    // Keys join their levels with "__": database "A" and table "T" give "A__T", and a field "F" of
    // that table later gives "A__T__F".
    return Inserisci(QStringLiteral("ChiaveStruttura, MDB, Tabella"),
                     {g.cMdb + QStringLiteral("__") + cTabella, g.cMdb, cTabella});
}

bool ScriviCampoStruttura(const QString& cCampo, const QString& cDescrizione, const QString& cFormato,
                          const QString& cExCampo, const QString& cCommento)
{
    // Uses the names set by the last ScriviDatabaseStruttura and ScriviTabellaStruttura calls. If
    // either is empty, the key simply has an empty segment.
    return Inserisci(QStringLiteral("ChiaveStruttura, MDB, Tabella, Campo, Descrizione, Formato, ExCampo, Commento"),
                     {g.cMdb + QStringLiteral("__") + g.cTabella + QStringLiteral("__") + cCampo, g.cMdb, g.cTabella,
                      cCampo, cDescrizione, cFormato, cExCampo.isEmpty() ? QStringLiteral(" ") : cExCampo, cCommento});
}

} // namespace qv
