#pragma once
// A data folder with two companies made by the program's own builders (ALFA with the years
// 2013 and 2014, BETA with 2014), both in the catalogue, the reference database of the built
// program, and a snapshot of the folder (files and rows of every table) to compare.

#include "core/test_DittaInLinea.h"

#include "companies/OperazioniAziende.h"
#include "core/kxCartellaDati.h"
#include "core/kxAvvio.h"
#include "core/mCataloghi.h"

#include <QDirIterator>
#include <QMap>

namespace qvtest {

class DueAziende : public ArchiviDitte {
protected:
    void SetUp() override
    {
        ArchiviDitte::SetUp();
        const QString cProgramma = cartella.Percorso() + QStringLiteral("prog/");
        QDir().mkpath(cProgramma);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN "/Tabelle.mdb"), cProgramma + QStringLiteral("Tabelle.mdb")));
        qv::StrutturaDatiStudio();
        CreaDitta(QStringLiteral("ALFA"), {QStringLiteral("2013"), QStringLiteral("2014")},
                  {{QStringLiteral("2013"), {QStringLiteral("Alfa & C. s.n.c.")}},
                   {QStringLiteral("2014"), {QStringLiteral("Alfa & C. s.n.c.")}}});
        CreaDitta(QStringLiteral("BETA"), {QStringLiteral("2014")}, {{QStringLiteral("2014"), {QStringLiteral("Beta S.p.A.")}}});
        // Year databases as the program makes them, with their reference tables.
        for (const auto& [cDitta, cAnno] : {std::pair{"ALFA", "2013"}, std::pair{"ALFA", "2014"}, std::pair{"BETA", "2014"}}) {
            qv::Percorso(qv::pDitta, cDit + cDitta + u'/');
            ASSERT_TRUE(qv::StrutturaEsercizio(cAnno, QStringLiteral("Esercizio"), true, false, true));
        }
        qv::RicreaCatalogoAziende(false);
        qv::ApriArchiviComuni();
        nPrima = messaggi.Quanti();
    }
    void TearDown() override
    {
        ripristini.Esegui();
        ArchiviDitte::TearDown();
    }

    // Puts a company and year in line and loads it.
    void InLinea(const QString& cCodice, const QString& cEsercizio)
    {
        qv::ChiudiDittaInLinea(false);
        qv::ImpostaDittaInLinea(cCodice, cEsercizio);
        ASSERT_TRUE(qv::CaricaDittaInLinea(true));
    }

    // Every file of the data folder, and for each database its tables with their row counts.
    QMap<QString, QString> Istantanea() const
    {
        QMap<QString, QString> m;
        QDirIterator it(cDati, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString rel = QDir(cDati).relativeFilePath(f);
            QString righe;
            if (f.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) {
                sqlite3* db = nullptr;
                sqlite3_open_v2(QFile::encodeName(f).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
                QStringList tabelle;
                while (st && sqlite3_step(st) == SQLITE_ROW)
                    tabelle << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
                sqlite3_close(db);
                for (const QString& t : tabelle)
                    righe += t + u'=' + Leggi(f, ("SELECT count(*) FROM \"" + t + "\"").toUtf8().constData()) + u' ';
            }
            m.insert(rel, righe);
        }
        return m;
    }

    // One value of a company database.
    QString Valore(const QString& cFile, const char* cSql) const { return Leggi(qv::RisolviPercorso(cDit + cFile), cSql); }
    QString Studio(const char* cSql) const { return Leggi(qv::RisolviPercorso(cDati + QStringLiteral("DatiStudio.MDB")), cSql); }

    // The messages shown by the test itself (not by its set-up).
    QStringList Messaggi() const { return messaggi.Testi().mid(nPrima); }
    int nPrima = 0;

    // A failure thrown at the named step.
    void GuastoA(const QString& cPasso)
    {
        ripristini.Sostituisci(qv::ImpostaPuntoControllo, [cPasso](const QString& p) {
            if (p == cPasso)
                throw qv::ErroreOperazione(QStringLiteral("guasto di prova"));
        });
    }

    Ripristini ripristini;
};

} // namespace qvtest
