#include "core/TestiInSospeso.h"

#include "core/kxDatabase.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <sqlite3.h>

#include <cstdio>

namespace qv {

namespace {

// The list of a sealed staging: the mark on the first line, then the files to remove.
const QString FILE_ELENCO = QStringLiteral("~ELENCO.txt");

QString Sospesi(const QString& cCartella)
{
    QString c = QDir::fromNativeSeparators(cCartella);
    if (!c.endsWith(u'/'))
        c += u'/';
    return c + CARTELLA_TESTI_IN_SOSPESO + u'/';
}

// The mark lives in a one-row table of the database, written inside the transaction whose
// commit decides.
qint32 Segno(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    qint32 n = 0;
    if (sqlite3_prepare_v2(db, "SELECT Segno FROM KXTestiInSospeso LIMIT 1", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
}

bool Sposta(const QString& cDa, const QString& cA)
{
    return std::rename(QFile::encodeName(cDa).constData(), QFile::encodeName(cA).constData()) == 0;
}

} // namespace

QString PreparaTestiInSospeso(const QString& cCartella)
{
    const QString c = Sospesi(cCartella);
    QDir(c).removeRecursively();
    if (!QDir().mkpath(c))
        throw ErroreDatabase(0, QStringLiteral("Impossibile creare la cartella '%1'").arg(QDir::toNativeSeparators(c)));
    return c;
}

void SigillaTestiInSospeso(const QString& cCartella, const QStringList& aRimossi, const QString& cConnessione)
{
    sqlite3* db = ConnessioneSqlite(cConnessione);
    qint32 nSegno = 0;
    while (nSegno == 0 || nSegno == Segno(db))
        nSegno = qint32(QRandomGenerator::global()->bounded(1, 0x7FFFFFFF));
    QSaveFile f(Sospesi(cCartella) + FILE_ELENCO);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write((QStringList{QString::number(nSegno)} + aRimossi).join(u'\n').toUtf8() + '\n') < 0 || !f.commit())
        throw ErroreDatabase(0, QStringLiteral("Impossibile scrivere i testi in '%1'").arg(QDir::toNativeSeparators(cCartella)));
    const QByteArray sql = "CREATE TABLE IF NOT EXISTS KXTestiInSospeso (Segno INTEGER); DELETE FROM KXTestiInSospeso; "
                           "INSERT INTO KXTestiInSospeso (Segno) VALUES (" + QByteArray::number(nSegno) + ");";
    char* cErrore = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &cErrore) != SQLITE_OK) {
        const QString c = QString::fromUtf8(cErrore ? cErrore : "errore sconosciuto");
        sqlite3_free(cErrore);
        throw ErroreDatabase(0, c);
    }
}

bool CompletaTestiInSospeso(const QString& cCartella, const QString& cConnessione)
{
    const QString cSospesi = Sospesi(cCartella);
    if (!QFileInfo(cSospesi).isDir())
        return true;
    QFile elenco(cSospesi + FILE_ELENCO);
    QStringList righe;
    if (elenco.open(QIODevice::ReadOnly))
        righe = QString::fromUtf8(elenco.readAll()).split(u'\n', Qt::SkipEmptyParts);
    elenco.close();
    // Without its database the outcome cannot be told: the staging waits.
    if (!DatabaseAperto(cConnessione))
        return false;
    bool lConfermato = false;
    if (!righe.isEmpty()) {
        bool ok = false;
        const qint32 nSegno = righe.constFirst().toInt(&ok);
        lConfermato = ok && nSegno != 0 && nSegno == Segno(ConnessioneSqlite(cConnessione));
    }
    if (!lConfermato) {
        ScartaTestiInSospeso(cCartella);
        return true;
    }
    // Every step can be done again: a cut here leaves the list, and the next opening goes on.
    const QString cDestinazione = QDir::fromNativeSeparators(cCartella).endsWith(u'/') ? QDir::fromNativeSeparators(cCartella)
                                                                                      : QDir::fromNativeSeparators(cCartella) + u'/';
    bool lTutti = true;
    for (const QString& cNome : QDir(cSospesi).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (cNome == FILE_ELENCO)
            continue;
        lTutti = Sposta(cSospesi + cNome, cDestinazione + cNome) && lTutti;
    }
    for (const QString& cNome : righe.mid(1))
        if (!cNome.contains(u'/') && cNome != QLatin1String("..") && QFileInfo::exists(cDestinazione + cNome))
            lTutti = QFile::remove(cDestinazione + cNome) && lTutti;
    if (!lTutti)
        return false;
    ScartaTestiInSospeso(cCartella);
    return true;
}

void ScartaTestiInSospeso(const QString& cCartella) { QDir(Sospesi(cCartella)).removeRecursively(); }

void ScartaTestiOrfani(const QString& cCartellaDitta)
{
    const QDir d(RisolviPercorso(cCartellaDitta));
    for (const QString& cNome : d.entryList({QStringLiteral("Documenti*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString cNI = RisolviPercorso(d.absoluteFilePath(cNome) + QStringLiteral("/NI/"));
        if (!QFileInfo(Sospesi(cNI)).isDir())
            continue;
        const QString cAnno = cNome.mid(9);
        if (!cAnno.isEmpty() &&
            !QFileInfo::exists(RisolviPercorso(d.absoluteFilePath(QStringLiteral("Esercizio") + cAnno + QStringLiteral(".MDB")))))
            ScartaTestiInSospeso(cNI);
    }
}

} // namespace qv
