/*
 * Keeps a company folder's year databases and their rows in ElencoEsercizi in step. A year is
 * built under a temporary name made of PREFISSO_TEMPORANEO and its code.
 * RecuperaEserciziInterrotti removes stale temporary files. It then lists each year file whose
 * code is missing from the list, with dates that DateEsercizio reads from the file.
 * ElencaEsercizio is the insert used for that listing and by callers.
 */
#include "core/EserciziDitta.h"

#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "core/kxServizi.h"
#include "core/kxTransazione.h"
#include "core/schema/SqliteStrutture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace qv {

namespace {

const QString PREFISSO_TEMPORANEO = QStringLiteral("~Esercizio");
// A work file untouched for this long belongs to a build that was cut short.
constexpr qint64 nSecondiLavoroAbbandonato = 3600;

// The dates a year database holds in DatiDitta; invalid when it does not read as one.
std::pair<QDate, QDate> DateEsercizio(const QString& cFile)
{
    // Opened read-only; a file that does not open or has no DatiDitta table gives two invalid
    // dates.
    sqlite3* db = strutture::Apri(cFile, strutture::apLettura);
    std::pair<QDate, QDate> d;
    if (db && strutture::EsisteTabella(db, QStringLiteral("DatiDitta"))) {
        auto data = [&](const char* cCampo) {
            const QVariant v = strutture::Valore(db, QStringLiteral("SELECT %1 FROM DatiDitta LIMIT 1").arg(QLatin1String(cCampo)));
            // Only the first ten characters are parsed as an ISO date, so a stored value with a
            // time part still reads.
            return QDate::fromString(v.toString().left(10), Qt::ISODate);
        };
        d = {data("InizioEsercizio"), data("FineEsercizio")};
    }
    strutture::Chiudi(db);
    return d;
}

} // namespace

QString NomeTemporaneoEsercizio(const QString& cCodice) { return PREFISSO_TEMPORANEO + cCodice; }

void ElencaEsercizio(const QString& cGenerali, const QString& cCodice, const QDate& dInizio, const QDate& dFine,
                     bool lSeManca)
{
    const QString cSql = QStringLiteral("INSERT INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, PeriodoLiquidazione) "
                                        "SELECT ?, ?, ?, 0");
    // With lSeManca the code is bound twice, once for the row and once for the NOT EXISTS test.
    // PeriodoLiquidazione is always 0.
    if (lSeManca)
        EseguiSQL(cGenerali, cSql + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ElencoEsercizi WHERE Codice = ?)"),
                  {cCodice, dInizio, dFine, cCodice});
    else
        EseguiSQL(cGenerali, cSql, {cCodice, dInizio, dFine});
}

QStringList RecuperaEserciziInterrotti(const QString& cGenerali, const QString& cCartella)
{
    // Matches Esercizio, four digits, an optional letter and .mdb in any case; group 1 is the year
    // code.
    static const QRegularExpression reAnno(QStringLiteral("^Esercizio(\\d{4}[A-Z]?)\\.mdb$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList aFile;
    for (const QFileInfo& f : QDir(cCartella).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (f.fileName().startsWith(PREFISSO_TEMPORANEO, Qt::CaseInsensitive)) {
            // A recent one may be a year that another workstation is building right now.
            if (f.lastModified().secsTo(OrologioCorrente().Adesso()) > nSecondiLavoroAbbandonato)
                QFile::remove(f.absoluteFilePath());
        }
        else if (reAnno.match(f.fileName()).hasMatch())
            aFile << f.absoluteFilePath();
    }
    // With no year file the list is not read at all.
    if (aFile.isEmpty())
        return {};

    QSet<QString> elencati;
    for (const QVariantList& r : LeggiRighe(cGenerali, QStringLiteral("SELECT Codice FROM ElencoEsercizi")))
        elencati.insert(r.value(0).toString().trimmed().toUpper());
    QStringList aElencati;
    for (const QString& cFile : std::as_const(aFile)) {
        const QString cCodice = reAnno.match(QFileInfo(cFile).fileName()).captured(1).toUpper();
        if (elencati.contains(cCodice))
            continue;
        const auto [dInizio, dFine] = DateEsercizio(cFile);
        if (!dInizio.isValid() || !dFine.isValid())
            continue;
        // Another workstation may have listed it meanwhile.
        Transazione t(cGenerali);
        ElencaEsercizio(cGenerali, cCodice, dInizio, dFine, true);
        // Each year is committed on its own transaction, one by one.
        t.Conferma();
        aElencati << cCodice;
    }
    return aElencati;
}

} // namespace qv
