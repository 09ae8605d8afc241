#pragma once
// What the support tests share: a loopback FTP server with the service's folders, the settings
// that point at it, a private temporary folder, a company folder, the support database and a
// stand-in for the company backup that writes a small archive.

#include "ServerFtpProva.h"
#include "common/supporto.h"
#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mStruttureMDB.h"
#include "maintenance/Assistenza.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace qvtest {

class AmbienteAssistenza : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Attivo());
        QDir().mkpath(c.File("tmp"));
        QDir().mkpath(c.File("ditta"));
        QDir().mkpath(c.File("supporto"));
        ripristini.ConservaPercorso(qv::pTemporaneaBackup);
        ripristini.SostituisciPercorso(qv::pDitta, c.File("ditta/"));
        ripristini.SostituisciPercorso(qv::pSupporto, c.File("supporto/"));
        ASSERT_TRUE(qv::StrutturaSupporto(QStringLiteral("Supporto")));
        Impostazioni(server.Porta());
        ripristini.Sostituisci(qv::ImpostaCopiaAssistenza, [this](const qv::CopiaAssistenza& k) {
            copie.append(k);
            if (lCopiaRiesce) {
                QFile f(k.cDestinazione + qv::ARCHIVIO_ASSISTENZA);
                f.open(QIODevice::WriteOnly);
                f.write("copia della ditta " + k.cCodice.toUtf8());
            }
        });
    }
    void TearDown() override { ripristini.Esegui(); }
    void Impostazioni(int nPorta)
    {
        qv::ImpostazioniAssistenza i;
        i.cServer = QStringLiteral("127.0.0.1");
        i.nPorta = nPorta;
        i.cUtente = ServerFtpProva::UTENTE;
        i.cPassword = ServerFtpProva::PASSWORD;
        i.nTempoMassimo = 10000;
        qv::ScriviImpostazioniAssistenza(i);
    }
    // The rows of the history table, in ID order, as "Tipo Stato Protocollo".
    QStringList Righe(const QString& cCampi = QStringLiteral("Tipo || ' ' || Stato || ' ' || Protocollo"))
    {
        QStringList l;
        qv::ApriDatabase(qv::pSupporto, QStringLiteral("Supporto"), QStringLiteral("dbProva"));
        qv::ApriRecordset(QStringLiteral("dbProva"),
                          QStringLiteral("SELECT %1 AS x FROM ServizioAssistenza ORDER BY ID").arg(cCampi),
                          qv::adOpenStatic, qv::adLockOptimistic, QStringLiteral("rsProva"));
        qv::Recordset& rs = qv::colRecordset(QStringLiteral("rsProva"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            l << rs.Campo("x").toString();
        qv::ChiudiRecordset(QStringLiteral("rsProva"));
        qv::ChiudiDatabase(QStringLiteral("dbProva"));
        return l;
    }
    // Adds a history row directly.
    void Registra(const qv::MessaggioAssistenza& m)
    {
        qv::ApriDatabase(qv::pSupporto, QStringLiteral("Supporto"), QStringLiteral("dbProva"));
        qv::RegistraMessaggio(QStringLiteral("dbProva"), m);
        qv::AggiornaStatoRichiesta(QStringLiteral("dbProva"), m.cProtocollo, m.cStato);
        qv::ChiudiDatabase(QStringLiteral("dbProva"));
    }
    QString Temp(const QString& cNome = QString()) const { return c.File("tmp/") + cNome; }

    CartellaProva c;
    // Hooks, paths and settings replaced, put back at the end of the test.
    Ripristini ripristini;
    ServerFtpProva server{{QStringLiteral("ASSISTENZA/INVIO"), QStringLiteral("ASSISTENZA/RICEZIONE")}};
    QList<qv::CopiaAssistenza> copie;
    bool lCopiaRiesce = true;

private:
    VariabileAmbiente m_tmpdir{"TMPDIR", c.File("tmp")};
    VariabileAmbiente m_runtime{"XDG_RUNTIME_DIR", c.File("tmp")};
};

} // namespace qvtest
