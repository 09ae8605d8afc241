/*
 * Stages a year's files in a "~InSospeso" subfolder and ties their fate to a database commit. A
 * random mark is written at the head of a list file and also stamped into a one-row table on the
 * caller's connection. Completion compares the two marks: on a match, the staged files move into
 * place and the listed files are deleted; a mismatch or a missing list drops the staging.
 * PreparaTestiInSospeso comes first, SigillaTestiInSospeso runs inside the transaction, and
 * CompletaTestiInSospeso runs after the commit or at the next opening. ScartaTestiOrfani clears
 * stagings whose year has no database file.
 */
#include "core/TestiInSospeso.h"

#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "platform/kxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>


#include <cstdio>

namespace qv {

namespace {

// The list of a sealed staging: the mark on the first line, then the files to remove.
const QString FILE_ELENCO = QStringLiteral("~ELENCO.txt");

QString Sospesi(const QString& cCartella)
{
    // The result always ends in "/", so file names such as the list's can be appended directly.
    return ConBarraFinale(QDir::fromNativeSeparators(cCartella)) + CARTELLA_TESTI_IN_SOSPESO + u'/';
}

// The mark lives in a one-row table of the database, written inside the transaction whose
// commit decides.
const QString TABELLA_SEGNO = QStringLiteral("KXTestiInSospeso");

qint32 Segno(const QString& cConnessione)
{
    // A missing table reads as 0, and the sealing never chooses 0 as a mark, so a database that
    // was never sealed cannot confirm a staging.
    if (!EsisteTabella(cConnessione, TABELLA_SEGNO))
        return 0;
    return LeggiRighe(cConnessione, QStringLiteral("SELECT Segno FROM %1 LIMIT 1").arg(TABELLA_SEGNO)).value(0).value(0).toInt();
}

bool Sposta(const QString& cDa, const QString& cA)
{
    return std::rename(QFile::encodeName(cDa).constData(), QFile::encodeName(cA).constData()) == 0;
}

} // namespace

QString PreparaTestiInSospeso(const QString& cCartella)
{
    const QString c = Sospesi(cCartella);
    // Leftovers of an earlier unfinished staging are removed first, so they can never be moved in
    // together with the new files.
    QDir(c).removeRecursively();
    if (!QDir().mkpath(c))
        throw ErroreDatabase(0, QStringLiteral("Impossibile creare la cartella '%1'").arg(QDir::toNativeSeparators(c)));
    return c;
}

void SigillaTestiInSospeso(const QString& cCartella, const QStringList& aRimossi, const QString& cConnessione)
{
    qint32 nSegno = 0;
    // Draws until the mark is nonzero and differs from the stored one. If the transaction rolls
    // back, the old mark stays in the table and cannot match the new list. The upper bound is
    // excluded, so the mark is always a positive qint32.
    while (nSegno == 0 || nSegno == Segno(cConnessione))
        nSegno = qint32(QRandomGenerator::global()->bounded(1, 0x7FFFFFFF));
    // QSaveFile replaces the list only on commit, so a cut leaves either the previous state or a
    // whole list, never half of one.
    QSaveFile f(Sospesi(cCartella) + FILE_ELENCO);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write((QStringList{QString::number(nSegno)} + aRimossi).join(u'\n').toUtf8() + '\n') < 0 || !f.commit())
        throw ErroreDatabase(0, QStringLiteral("Impossibile scrivere i testi in '%1'").arg(QDir::toNativeSeparators(cCartella)));
    // The mark is stamped only after the list is on disk, so a committed mark always has its list
    // beside it.
    EseguiSQL(cConnessione, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Segno INTEGER)").arg(TABELLA_SEGNO));
    EseguiSQL(cConnessione, QStringLiteral("DELETE FROM %1").arg(TABELLA_SEGNO));
    EseguiSQL(cConnessione, QStringLiteral("INSERT INTO %1 (Segno) VALUES (?)").arg(TABELLA_SEGNO), {nSegno});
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
        // A damaged first line fails toInt, and the staging then counts as not confirmed and is
        // dropped.
        const qint32 nSegno = righe.constFirst().toInt(&ok);
        lConfermato = ok && nSegno != 0 && nSegno == Segno(cConnessione);
    }
    if (!lConfermato) {
        ScartaTestiInSospeso(cCartella);
        return true;
    }
    // Every step can be done again: a cut here leaves the list, and the next opening goes on.
    const QString cDestinazione = ConBarraFinale(QDir::fromNativeSeparators(cCartella));
    bool lTutti = true;
    for (const QString& cNome : QDir(cSospesi).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (cNome == FILE_ELENCO)
            continue;
        // The move comes before "&& lTutti" so that one failure does not short-circuit the
        // remaining moves; the removals below follow the same pattern.
        lTutti = Sposta(cSospesi + cNome, cDestinazione + cNome) && lTutti;
    }
    // Names containing '/' or equal to ".." are skipped, so a listed name only ever removes a file
    // directly inside cCartella.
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
        // Drops the 9 characters of "Documenti", leaving the suffix that names
        // "Esercizio<suffix>.MDB". A folder named just "Documenti" is left alone.
        const QString cAnno = cNome.mid(9);
        if (!cAnno.isEmpty() &&
            !QFileInfo::exists(RisolviPercorso(d.absoluteFilePath(QStringLiteral("Esercizio") + cAnno + QStringLiteral(".MDB")))))
            ScartaTestiInSospeso(cNI);
    }
}

} // namespace qv
