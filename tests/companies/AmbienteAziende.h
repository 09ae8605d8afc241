#pragma once
// A temporary data folder with the studio database, the program folder (menu pages and the
// reference database) and the company ALFA with its years 2015 and 2016, year 2015 in line;
// a main window that records the status-bar refreshes. Forms are opened and driven offscreen.

#include "common/supporto.h"
#include "core/InterfacciaPrincipale.h"
#include "core/kxAvvio.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxMigrazioni.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"
#include "core/mStruttureMDB.h"
#include "framework/kxExplorerBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>

namespace qvtest {

class BarraRegistra : public qv::InterfacciaPrincipale {
public:
    BarraRegistra() { qv::ImpostaPrincipale(this); }
    ~BarraRegistra() override { qv::ImpostaPrincipale(nullptr); }
    void AttivaOpzione(int, bool) override {}
    void AggiungiRecente(const QString&) override {}
    void DisplayMRUList() override {}
    QString VoceRecente(int) const override { return {}; }
    void AggiornaBarraStato() override { barra << qv::DittaInLinea().cDittaDescrizione; }
    void AbilitaFinestra(bool) override {}
    QStringList barra;
};

class AmbienteAziende : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_impostazioni = qgetenv("QUADRELVISTO_SETTINGS");
        qputenv("QUADRELVISTO_SETTINGS", cartella.File("Quadrelvisto.ini").toUtf8());
        const QString cProgramma = cartella.Percorso() + QStringLiteral("prog/");
        QDir().mkpath(cProgramma + QStringLiteral("Menu"));
        for (const QString& f : QDir(QStringLiteral(QV_BIN "/Menu")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(QV_BIN "/Menu/") + f, cProgramma + QStringLiteral("Menu/") + f);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN "/Tabelle.mdb"), cProgramma + QStringLiteral("Tabelle.mdb")));
        cDati = cartella.Percorso() + QStringLiteral("dati/");
        for (int n : {qv::pProgramma, qv::pProgrammaModelli, qv::pProgrammaFile})
            qv::Percorso(n, cProgramma);
        qv::Percorso(qv::pDati, cDati);
        qv::Percorso(qv::pDit, cDati + QStringLiteral("DIT/"));
        qv::Percorso(qv::pDoc, cDati + QStringLiteral("DOC/"));
        qv::Percorso(qv::pNIUtente, cDati + QStringLiteral("DOC/NIUtente/"));
        QDir().mkpath(cDati + QStringLiteral("DIT"));
        qv::DittaInLinea() = qv::DittaInLineaRecord();
        qv::ImpostaParametro(QString());
        qv::InstallaMigrazioni();
        qv::StrutturaDatiStudio();
        ASSERT_TRUE(qv::ApriArchiviComuni());
        qv::EseguiSQL(QStringLiteral("dbDatiStudio"),
                      QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES (?, ?, ?)"),
                      {qv::AllineaADestra(QStringLiteral("ALFA"), 16), QStringLiteral("Alfa"), QStringLiteral("ALFA")});
        for (const char* anno : {"2016", "2015"}) {
            qv::ImpostaDittaInLinea(QStringLiteral("ALFA"), QLatin1String(anno));
            ASSERT_TRUE(qv::CreaArchiviDitta(QStringLiteral("ALFA"), QLatin1String(anno)));
            ASSERT_TRUE(qv::ApriDatabase(qv::pDitta, QStringLiteral("DatiGenerali"), QStringLiteral("dbProva")));
            const int a = QByteArray(anno).toInt();
            qv::EseguiSQL(QStringLiteral("dbProva"),
                          QStringLiteral("INSERT OR REPLACE INTO ElencoEsercizi (Codice, InizioEsercizio, FineEsercizio, "
                                         "PeriodoLiquidazione) VALUES (?, ?, ?, 0)"),
                          {QLatin1String(anno), QDate(a, 1, 1), QDate(a, 12, 31)});
            qv::ChiudiDatabase(QStringLiteral("dbProva"));
            Anno(QLatin1String(anno), QStringLiteral("INSERT INTO DatiDitta (RagioneSociale, InizioEsercizio, FineEsercizio) "
                                                     "VALUES ('Alfa', ?, ?)"),
                 {QDate(a, 1, 1), QDate(a, 12, 31)});
        }
        ASSERT_TRUE(qv::CaricaDittaInLinea(false));
        barra.barra.clear();
    }

    void TearDown() override
    {
        for (const QPointer<QWidget>& f : std::as_const(m_form))
            delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qv::kxExplorerBar::ImpostaEsecutoreRicerca({});
        qv::ChiudiDittaInLinea(true);
        for (const QString& r : qv::RecordsetAperti())
            qv::ChiudiRecordset(r);
        for (const QString& d : qv::DatabaseAperti())
            qv::ChiudiDatabase(d);
        qv::DittaInLinea() = qv::DittaInLineaRecord();
        qv::ImpostaParametro(QString());
        qputenv("QUADRELVISTO_SETTINGS", m_impostazioni);
    }

    // Opens the form offscreen with its page read.
    template <typename F>
    F* Apri()
    {
        auto* f = new F;
        m_form << f;
        f->show();
        f->kxExplorerBar1()->DocumentoCompletato();
        return f;
    }

    // A statement on a year database of ALFA, through a connection of its own.
    void Anno(const QString& cAnno, const QString& cSql, const QVariantList& v = {})
    {
        const QString cCartella = cDati + QStringLiteral("DIT/ALFA/");
        ASSERT_TRUE(qv::ApriDatabase(-1, QStringLiteral("Esercizio") + cAnno, QStringLiteral("dbAnno"), cCartella));
        qv::EseguiSQL(QStringLiteral("dbAnno"), cSql, v);
        qv::ChiudiDatabase(QStringLiteral("dbAnno"));
    }

    // The rows of a query on a connection open, as "a|b|c".
    static QStringList Righe(const QString& cConnessione, const QString& cSql)
    {
        QStringList r;
        const QString rs = QStringLiteral("rsProva");
        qv::GuardiaRecordset g(rs);
        if (!qv::ApriRecordset(cConnessione, cSql, qv::adOpenStatic, qv::adLockReadOnly, rs))
            return {QStringLiteral("<errore>")};
        for (qv::Recordset& x = qv::colRecordset(rs); !x.Eof(); x.MoveNext()) {
            QStringList c;
            for (int i = 0; i < x.NumeroCampi(); ++i) {
                const QVariant& v = x.Campo(i);
                c << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            r << c.join(u'|');
        }
        return r;
    }

    CartellaProva cartella;
    RisposteMessaggi messaggi;
    PompaProva pompa;
    AttesaProva attesa;
    BarraRegistra barra;
    QString cDati;

private:
    QByteArray m_impostazioni;
    QList<QPointer<QWidget>> m_form;
};

} // namespace qvtest
