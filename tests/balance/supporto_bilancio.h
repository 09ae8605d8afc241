#pragma once
// Shared by the balance tests: a data folder with the demonstration company made by the
// program's own builders (the year before the test clock's, the shipped chart copied into its year database), put in
// line as the program does; helpers to read and write its year database.

#include "common/AmbienteDati.h"
#include "common/supporto.h"

#include "balance/TotaliBilancio.h"
#include "core/kxAvvio.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMigrazioni.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace qvtest {

class DittaBilancio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ripristini.SostituisciValore(qv::BilancioModificato(), false);
        // The demonstration year is the one before the test clock's.
        cAnno = ambiente.CreaDittaDimostrativa(cCodiceDitta);
        ASSERT_TRUE(qv::DatabaseAperto(QStringLiteral("dbEsercizio")));
    }

    void TearDown() override
    {
        ChiudiArchivi();
        ripristini.Esegui();
    }

    static void Esegui(const QString& cSql, const QVariantList& valori = {})
    {
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), cSql, valori);
    }

    // The first column of every row of a query on the year database, as text.
    static QStringList Colonna(const QString& cSql, const QVariantList& valori = {})
    {
        const QString rs = QStringLiteral("rsProvaBilancio");
        qv::GuardiaRecordset g(rs);
        QStringList r;
        if (!qv::ApriRecordsetParametri(QStringLiteral("dbEsercizio"), cSql,
                                        qv::adOpenStatic, qv::adLockReadOnly, rs, false, valori))
            return {QStringLiteral("<errore>")};
        for (qv::Recordset& s = qv::colRecordset(rs); !s.Eof(); s.MoveNext())
            r << s.Campo(0).toString();
        return r;
    }

    // Stored amounts of a code, "current|previous" in whole units ("" for an empty amount);
    // several rows are joined by ";".
    static QString Memorizzato(const QString& cCodice)
    {
        return Colonna(QStringLiteral("SELECT ifnull(ImportoAnnoAttuale / 10000, '') || '|' || ifnull(ImportoAnnoPrecedente / 10000, '')"
                                      " FROM BilancioUfficiale WHERE codPianoContiCee = ? ORDER BY ID"),
                       {cCodice})
            .join(u';');
    }

    // Every stored row, to compare the table before and after.
    static QStringList Tabella()
    {
        return Colonna(QStringLiteral("SELECT ID || ' ' || ifnull(codPianoContiCee, '<null>') || ' ' ||"
                                      " ifnull(ImportoAnnoAttuale, '') || ' ' || ifnull(ImportoAnnoPrecedente, '')"
                                      " FROM BilancioUfficiale ORDER BY ID"));
    }

    // Hooks and globals a test replaces, put back at the end of the test.
    Ripristini ripristini;
    RisposteMessaggi messaggi;
    QString cCodiceDitta = QStringLiteral("DEMO");   // a fixture may name its own before SetUp
    QString cAnno;
    OrologioProva orologio;
    PompaProva pompa;
    AttesaProva attesa;
    CartelleProva ambiente{false, false};
    CartellaProva& cartella = ambiente.cartella;
};

// The row of a code (nullptr when the rows lack it).
inline qv::RigaBilancio* Riga(qv::RigheBilancio& righe, const QString& cCodice)
{
    for (qv::RigaBilancio& r : righe)
        if (r.cCodice == cCodice)
            return &r;
    return nullptr;
}

inline qv::Importo Euro(qint64 n) { return qv::Importo::DaUnita(n); }

} // namespace qvtest
