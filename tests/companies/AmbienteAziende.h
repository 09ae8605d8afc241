#pragma once
// A temporary data folder with the studio database, the program folder (menu pages and the
// reference database) and the company ALFA with its years 2015 and 2016, year 2015 in line;
// a main window that records the status-bar refreshes. Forms are opened and driven offscreen.

#include "common/AmbienteDati.h"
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
        ambiente.CreaDitta(QStringLiteral("ALFA"), QStringLiteral("Alfa"), {QStringLiteral("2016"), QStringLiteral("2015")});
        qv::ImpostaDittaInLinea(QStringLiteral("ALFA"), QStringLiteral("2015"));
        ASSERT_TRUE(qv::CaricaDittaInLinea(false));
        barra.barra.clear();
    }

    void TearDown() override
    {
        for (const QPointer<QWidget>& f : std::as_const(m_form))
            delete f.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ripristini.Esegui();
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
        ambiente.Esegui(QStringLiteral("ALFA"), cAnno, cSql, v);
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

    RisposteMessaggi messaggi;
    PompaProva pompa;
    AttesaProva attesa;
    BarraRegistra barra;
    CartelleProva ambiente{true};
    CartellaProva& cartella = ambiente.cartella;
    const QString cDati = ambiente.cDati;
    // Hooks a test installs, put back at the end of the test (before the folders go).
    Ripristini ripristini;

private:
    QList<QPointer<QWidget>> m_form;
};

} // namespace qvtest
