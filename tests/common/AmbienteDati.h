#pragma once
// The program folder and data folder every suite that works on companies needs: a settings file
// of the test's own, the reference database (and the menu pages when asked) of the built
// program, the path table pointed at them, the studio database open (unless told otherwise),
// and companies made by the program's own builders. Everything is closed and put back when the
// object goes.

#include "common/supporto.h"
#include "core/kxAvvio.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMigrazioni.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

namespace qvtest {

class CartelleProva {
public:
    explicit CartelleProva(bool lMenu = false, bool lStudio = true)
        : m_impostazioni(cartella.File(QStringLiteral("Quadrelvisto.ini"))),
          cProgramma(cartella.Percorso() + QStringLiteral("prog/")),
          cDati(cartella.Percorso() + QStringLiteral("dati/")),
          cDit(cDati + QStringLiteral("DIT/"))
    {
        QDir().mkpath(cProgramma + QStringLiteral("Menu"));
        if (lMenu)
            for (const QString& f : QDir(QStringLiteral(QV_BIN "/Menu")).entryList(QDir::Files))
                QFile::copy(QStringLiteral(QV_BIN "/Menu/") + f, cProgramma + QStringLiteral("Menu/") + f);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QV_BIN "/Tabelle.mdb"), cProgramma + QStringLiteral("Tabelle.mdb")));
        for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
            qv::Percorso(n, cProgramma);
        qv::Percorso(qv::pDati, cDati);
        qv::Percorso(qv::pDit, cDit);
        qv::Percorso(qv::pDoc, cDati + QStringLiteral("DOC/"));
        qv::Percorso(qv::pNIUtente, cDati + QStringLiteral("DOC/NIUtente/"));
        QDir().mkpath(cDit);
        // The migrations' hook goes when the folders go.
        m_ripristini.Sostituisci(qv::ImpostaAggiornaStrutturaVersione, nullptr);
        qv::InstallaMigrazioni();
        if (lStudio) {
            qv::StrutturaDatiStudio();
            EXPECT_TRUE(qv::ApriArchiviComuni());
        }
    }

    ~CartelleProva()
    {
        qv::ChiudiDittaInLinea(true);
        ChiudiArchivi();
    }

    CartelleProva(const CartelleProva&) = delete;
    CartelleProva& operator=(const CartelleProva&) = delete;

    // A company in the catalogue with its years listed (1 January to 31 December) and their
    // databases, each with the company's data row named cNome. Nothing is left in line.
    void CreaDitta(const QString& cCodice, const QString& cNome, const QStringList& anni)
    {
        qv::EseguiSQL(QStringLiteral("dbDatiStudio"),
                      QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES (?, ?, ?)"),
                      {qv::AllineaADestra(cCodice, 16), cNome, qv::SoloAlfanumerici(cNome, true).left(50)});
        for (const QString& cAnno : anni) {
            qv::ImpostaDittaInLinea(cCodice, cAnno);
            ASSERT_TRUE(qv::CreaArchiviDitta(cCodice, cAnno));
            const int a = cAnno.left(4).toInt();
            ASSERT_TRUE(qv::ApriDatabase(qv::pDitta, QStringLiteral("DatiGenerali"), QStringLiteral("dbProva")));
            qv::EseguiSQL(QStringLiteral("dbProva"),
                          QStringLiteral("INSERT OR REPLACE INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, "
                                         "PeriodoLiquidazione) VALUES (?, ?, ?, 0)"),
                          {cAnno, QDate(a, 1, 1), QDate(a, 12, 31)});
            qv::ChiudiDatabase(QStringLiteral("dbProva"));
            Esegui(cCodice, cAnno,
                   QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) VALUES (?, ?, ?)"),
                   {cNome, QDate(a, 1, 1), QDate(a, 12, 31)});
        }
        qv::ImpostaDittaInLinea(QString(), QString());
    }

    // The demonstration company cCodice made by the builders (its default year, the one before
    // the clock's, with the demonstration data), put in line. Returns the year's code.
    QString CreaDittaDimostrativa(const QString& cCodice)
    {
        EXPECT_TRUE(qv::StrutturaDatiGenerali(cCodice, QStringLiteral("DatiGenerali"), true));
        const QString cAnno = qv::UltimoEsercizio();
        EXPECT_TRUE(qv::StrutturaEsercizio(cAnno, QStringLiteral("Esercizio"), true, true, false));
        qv::ImpostaDittaInLinea(cCodice, cAnno);
        EXPECT_TRUE(qv::CaricaDittaInLinea(false));
        EXPECT_TRUE(qv::DatabaseAperto(QStringLiteral("dbEsercizio")));
        return cAnno;
    }

    // A statement on a year database of a company, through a connection of its own.
    void Esegui(const QString& cCodice, const QString& cAnno, const QString& cSql, const QVariantList& v = {}) const
    {
        ASSERT_TRUE(qv::ApriDatabase(-1, QStringLiteral("Esercizio") + cAnno, QStringLiteral("dbAnno"), cDit + cCodice + u'/'));
        qv::EseguiSQL(QStringLiteral("dbAnno"), cSql, v);
        qv::ChiudiDatabase(QStringLiteral("dbAnno"));
    }

    CartellaProva cartella;

private:
    ImpostazioniProva m_impostazioni;
    StatoGlobale m_stato;
    Ripristini m_ripristini;

public:
    const QString cProgramma;
    const QString cDati;
    const QString cDit;
};

} // namespace qvtest
