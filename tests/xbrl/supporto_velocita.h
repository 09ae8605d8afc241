#pragma once
// The company of the speed measures: ROSSI with every chart line in both years, rows in every
// list and register the tuples read, and a notes value for every other tag of the catalogue
// (about 2,200 facts, an instance of some 0.8 MB). Shared by the instance test and bench/.
#include "supporto_generazione.h"

#include "core/kxRecordset.h"
#include "notes/ElementiAstratti.h"
#include "xbrl/GeneraIstanza.h"

#include <QRegularExpression>
#include <QSet>

namespace qvtest {

// nRighe rows in the table, every column but the key holding a value of its declared type.
inline void Riempi(const QString& cTabella, int nRighe)
{
    QStringList colonne, tipi;
    {
        const QString rs = QStringLiteral("rsColonneProva");
        qv::GuardiaRecordset g(rs);
        ASSERT_TRUE(qv::ApriRecordset(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT name, type FROM pragma_table_info('")
                                                                     + cTabella + QStringLiteral("')"),
                                  qv::adOpenStatic, qv::adLockReadOnly, rs));
        for (qv::Recordset& r = qv::colRecordset(rs); !r.Eof(); r.MoveNext()) {
            if (r.Campo(0).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                continue;
            colonne << r.Campo(0).toString();
            tipi << r.Campo(1).toString().toUpper();
        }
    }
    ASSERT_FALSE(colonne.isEmpty()) << cTabella.toStdString();
    for (int n = 1; n <= nRighe; ++n) {
        QVariantList v;
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            const QString& c = colonne[i];
            const QString& t = tipi[i];
            if (c == QLatin1String("Tipo"))
                v << n % 2 + 1;
            else if (c == QLatin1String("NumeroScheda"))
                v << 221;
            else if (c == QLatin1String("NumeroSchedaDisponibilita"))
                v << 222;
            else if (c == QLatin1String("MastroImmobilizzazioni"))
                v << QStringLiteral("AltriTitoli");
            else if (t.startsWith(u"TEXT") || t.startsWith(u"MEMO"))
                v << QStringLiteral("Voce %1 è").arg(n);
            else if (t.startsWith(u"DATE"))
                v << QStringLiteral("2015-06-30");
            else if (t.startsWith(u"YESNO"))
                v << n % 2;
            else if (t.startsWith(u"CURRENCY"))
                v << qint64(n) * 1234500;
            else
                v << n;
        }
        QStringList segnaposto;
        for (qsizetype i = 0; i < colonne.size(); ++i)
            segnaposto << QStringLiteral("?");
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(cTabella, colonne.join(u','), segnaposto.join(u',')),
                  v);
    }
}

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
