#pragma once
// The company of the speed measures: ROSSI with every chart line in both years, rows in every
// list and register the tuples read, and a notes value for every other tag of the catalogue
// (about 2,200 facts, an instance of some 0.8 MB). Shared by the instance test and bench/.
#include "supporto_generazione.h"

#include "common/RiempiTabella.h"

#include "core/kxRecordset.h"
#include "notes/ElementiAstratti.h"
#include "xbrl/GeneraIstanza.h"

#include <QRegularExpression>
#include <QSet>

namespace qvtest {

// Fills the company in line (DittaRossi) as described above.
inline void RiempiDittaVelocita()
{
    // Every chart line in both years, a notes value for every tag of the catalogue, rows in
    // every list and register the tuples read.
    const QString db = QStringLiteral("dbEsercizio");
    qv::EseguiSQL(db, QStringLiteral("DELETE FROM BilancioUfficiale"));
    qv::EseguiSQL(db, QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente)"
                                     " SELECT CodiceCEE, ID * 10000, ID * 7000 FROM PianoContiCEE"));
    for (const char* t : {"Partecipazioni", "Soci", "AreaCreditiImmobilizzati", "AreaCreditiCircolante", "AreaDebiti",
                          "NIElenco", "NIDifferenze", "Azioni", "ValueDettagli", "Strumenti", "VarieAltreRiserve"}) {
        Riempi(QLatin1String(t), 25);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << t;
    }
    // A notes value for every other tag of the catalogue: those the balance, the automatic
    // values and the tuples write are theirs.
    qv::EseguiSQL(db, QStringLiteral("DELETE FROM NIUfficiale"));
    QSet<QString> scritti;
    static const QRegularExpression reElemento(QStringLiteral("<itcc-ci:(\\w+)"));
    for (auto m = reElemento.globalMatch(qv::GeneraIstanzaXbrl(qv::ParametriDittaInLinea())); m.hasNext();)
        scritti.insert(m.next().captured(1));
    qv::EseguiSQL(db, QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Stringa) SELECT TagTo,"
                                     " 0, ID * 10000, ID * 5000, CASE WHEN TipoDato = 'string' THEN 'Testo ' || ID END FROM TagNI"));
    // The titles of the taxonomy hold no value (a schedule's row title such as
    // ValoreInizioEsercizioCostiImpiantoAmpliamento is a text element only by its declaration).
    QStringList astratti;
    {
        const QString rs = QStringLiteral("rsTagVelocita");
        qv::GuardiaRecordset g(rs);
        ASSERT_TRUE(qv::ApriRecordset(db, QStringLiteral("SELECT DISTINCT CodTagTo FROM NIUfficiale"), qv::adOpenStatic,
                                      qv::adLockReadOnly, rs));
        for (qv::Recordset& r = qv::colRecordset(rs); !r.Eof(); r.MoveNext())
            if (qv::ElementoAstratto(r.Campo(0).toString()))
                astratti << r.Campo(0).toString();
    }
    for (const QString& n : astratti)
        qv::EseguiSQL(db, QStringLiteral("DELETE FROM NIUfficiale WHERE CodTagTo = ?"), {n});
    for (const QString& n : scritti)
        qv::EseguiSQL(db, QStringLiteral("DELETE FROM NIUfficiale WHERE CodTagTo = ? AND ifnull(Automatico, 0) = 0"), {n});
}

} // namespace qvtest
