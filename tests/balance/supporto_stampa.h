#pragma once
// A year database made by the program's own builders (the shipped CEE chart, one balance row
// per code), opened as the year in line, with the amounts and company data a test writes.

#include "common/supporto.h"

#include "core/Importo.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "core/mTabelleRiferimento.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qvtest {

// The first line holding cTesto and the ones after it, n in all.
inline QStringList Da(const QStringList& righe, const QString& cTesto, int n)
{
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (righe[i].contains(cTesto))
            return righe.mid(i, n);
    return {QStringLiteral("<manca> ") + cTesto};
}

class AnnoBilancio : public ::testing::Test {
protected:
    // One year database for the whole suite; each test works on its own copy.
    static void SetUpTestSuite()
    {
        Modello() = std::make_unique<QTemporaryDir>();
        const QString c = Modello()->path() + u'/';
        QDir().mkpath(c + QStringLiteral("prog"));
        QDir().mkpath(c + QStringLiteral("DIT/ACME"));
        qv::Percorso(qv::pProgramma, c + QStringLiteral("prog/"));
        qv::Percorso(qv::pDati, c);
        qv::Percorso(qv::pDit, c + QStringLiteral("DIT/"));
        qv::Percorso(qv::pDoc, c + QStringLiteral("DOC/"));
        qv::Percorso(qv::pSupporto, c + QStringLiteral("Supporto/"));
        qv::Percorso(qv::pDitta, c + QStringLiteral("DIT/ACME/"));
        QString cErrore;
        ASSERT_TRUE(qv::CreaDatabaseTabelle(c + QStringLiteral("prog/Tabelle.mdb"),
                                            QStringLiteral(QV_FIXTURES "/../../resources/Tabelle/"), &cErrore))
            << cErrore.toStdString();
        ASSERT_TRUE(qv::StrutturaEsercizio(QStringLiteral("2015"), QStringLiteral("Esercizio"), true, false, true));
        for (const QString& d : qv::DatabaseAperti())
            qv::ChiudiDatabase(d);
    }
    static void TearDownTestSuite() { Modello().reset(); }

    void SetUp() override
    {
        const QString cDitta = cartella.Percorso() + QStringLiteral("ACME/");
        QDir().mkpath(cDitta);
        ASSERT_TRUE(QFile::copy(Modello()->path() + QStringLiteral("/DIT/ACME/Esercizio2015.mdb"),
                                cDitta + QStringLiteral("Esercizio2015.mdb")));
        qv::Percorso(qv::pDitta, cDitta);
        ASSERT_TRUE(qv::ApriDatabase(qv::pDitta, QStringLiteral("Esercizio2015"), QStringLiteral("dbEsercizio")));
        Esegui("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) "
               "SELECT CodiceCEE, 0, 0 FROM PianoContiCEE");
        qv::DittaInLineaRecord& d = qv::DittaInLinea();
        d.cDittaCodice = QStringLiteral("ACME");
        d.cEsercizioCodice = QStringLiteral("2015");
        d.dInizioEsercizio = QDate(2015, 1, 1);
        d.dFineEsercizio = QDate(2015, 12, 31);
    }

    void TearDown() override { ChiudiArchivi(); }

    static void Esegui(const char* cSql, const QVariantList& valori = {})
    {
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), QString::fromUtf8(cSql), valori);
    }

    // The first value of a query on the year, as text.
    static QString Leggi(const char* cSql)
    {
        qv::GuardiaRecordset g(QStringLiteral("rsLettura"));
        if (!qv::ApriRecordset(QStringLiteral("dbEsercizio"), QString::fromUtf8(cSql), qv::adOpenStatic,
                               qv::adLockReadOnly, QStringLiteral("rsLettura")))
            return QStringLiteral("<errore>");
        const qv::Recordset& rs = qv::colRecordset(QStringLiteral("rsLettura"));
        return rs.RecordCount() ? rs.Campo(0).toString() : QStringLiteral("<nessuna riga>");
    }

    // The amounts of a code, in whole euros.
    static void Importi(const char* cCodice, qint64 nAttuale, qint64 nPrecedente)
    {
        Esegui("UPDATE BilancioUfficiale SET ImportoAnnoAttuale = ?, ImportoAnnoPrecedente = ? WHERE codPianoContiCee = ?",
               {QVariant::fromValue(qv::Importo::DaUnita(nAttuale)), QVariant::fromValue(qv::Importo::DaUnita(nPrecedente)),
                QString::fromUtf8(cCodice)});
    }

    // A small balance: a negative previous year under A, a large amount under B.I, a group
    // (D) none of whose lines has an amount, value and costs of production.
    static void BilancioDiProva()
    {
        for (const char* c : {"AT.A.I", "AT.A"})
            Importi(c, 1500, -1500);
        for (const char* c : {"AT.B.I.1", "AT.B.I", "AT.B"})
            Importi(c, 1234567, 0);
        Importi("AT", 1236067, -1500);
        for (const char* c : {"EC.A.01", "EC.A"})
            Importi(c, 10000, 8000);
        for (const char* c : {"EC.B.07", "EC.B"})
            Importi(c, 7000, 9000);
        Importi("EC2", 3000, -1000);
        // Stale figures a year written by earlier versions may hold on the heading of the
        // profit and loss and on the label row of the total costs.
        Importi("EC", 17000, 17000);
        Importi("EC.B.99", 0, 4500);
    }

    // Company, registered office and register data.
    static void DatiDitta(bool lCee = true)
    {
        Esegui("INSERT INTO DatiDitta (CodiceFiscale, PartitaIva, RagioneSociale) "
               "VALUES ('01234567890', '01234567890', 'ROSSI COSTRUZIONI S.R.L.')");
        if (lCee)
            Esegui("INSERT INTO DatiDittaCee (CapitaleSociale, CapitaleVersato, Rea, ReaNumero, RegistroImprese) "
                   "VALUES (?, ?, 'MI', ?, 'Milano')",
                   {QVariant::fromValue(qv::Importo::DaUnita(100000)), QVariant::fromValue(qv::Importo::DaUnita(25000)),
                    QVariant::fromValue(qv::Importo::DaUnita(1234567))});
    }

    static void Sede(int nTipo, const char* cIndirizzo, const QVariant& vCap, const QVariant& vComune,
                     const QVariant& vProvincia)
    {
        Esegui("INSERT INTO DatiDittaSedi (TipoSede, Indirizzo, CAP, Comune, Provincia) VALUES (?, ?, ?, ?, ?)",
               {nTipo, QString::fromUtf8(cIndirizzo), vCap, vComune, vProvincia});
    }

    CartellaProva cartella;
    StatoGlobale stato;
    RisposteMessaggi messaggi;
    OrologioProva orologio;
    PompaProva pompa;

private:
    static std::unique_ptr<QTemporaryDir>& Modello()
    {
        static std::unique_ptr<QTemporaryDir> d;
        return d;
    }
};

} // namespace qvtest
