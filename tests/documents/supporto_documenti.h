#pragma once
// A data folder with the studio's document catalogue open as dbDocumenti and, when asked, the
// demonstration company in line (its year database open as dbEsercizio).

#include "common/AmbienteDati.h"
#include "core/kxDatabase.h"
#include "core/kxRighe.h"
#include "documents/CatalogoDocumenti.h"

#include <QDir>
#include <QFile>

namespace qvtest {

class AmbienteDocumenti : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(dati.cDati + QStringLiteral("DOC"));
        ASSERT_TRUE(qv::StrutturaCatalogo(QStringLiteral("Catalogo")));
        ASSERT_TRUE(qv::ApriDatabase(qv::pDoc, QStringLiteral("Catalogo"), qv::DB_DOCUMENTI));
    }
    void TearDown() override
    {
        if (qv::DatabaseAperto(qv::DB_DOCUMENTI))
            qv::ChiudiDatabase(qv::DB_DOCUMENTI);
    }
    // The demonstration company in line; its documents folder set.
    void Ditta()
    {
        dati.CreaDittaDimostrativa(QStringLiteral("DEMO"));
    }
    static void Scrivi(const QString& cFile, const QByteArray& b)
    {
        QFile f(cFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    static QByteArray Leggi(const QString& cFile)
    {
        QFile f(cFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList File(const QString& cCartella)
    {
        return QDir(cCartella).entryList({QStringLiteral("*.rtf"), QStringLiteral("*.RTF")}, QDir::Files, QDir::Name);
    }
    static int Righe(const QString& cConnessione)
    {
        return qv::LeggiRighe(cConnessione, QStringLiteral("SELECT count(*) FROM CatalogoDocumenti")).first().value(0).toInt();
    }
    QString Cartella() const { return qv::Percorso(qv::pDoc); }

    CartelleProva dati;
};

} // namespace qvtest
