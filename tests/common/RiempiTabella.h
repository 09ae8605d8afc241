#pragma once
// Rows of any table of the year in line, every column but the key holding a value of its
// declared type.
#include "core/kxDatabase.h"
#include "core/kxRecordset.h"
#include "core/kxRighe.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace qvtest {

// nRighe rows in the table, every column but the key holding a value of its declared type.
inline void Riempi(const QString& cTabella, int nRighe)
{
    QStringList colonne, tipi;
    {
        // The inner block ends g's scope before any row is written.
        const QString rs = QStringLiteral("rsColonneProva");
        qv::GuardiaRecordset g(rs);
        ASSERT_TRUE(qv::ApriRecordset(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT name, type FROM pragma_table_info('")
                                                                     + cTabella + QStringLiteral("')"),
                                  qv::adOpenStatic, qv::adLockReadOnly, rs));
        for (qv::Recordset& r = qv::colRecordset(rs); !r.Eof(); r.MoveNext()) {
            // A column named ID, in any case, is left out of the insert.
            if (r.Campo(0).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                continue;
            colonne << r.Campo(0).toString();
            // Upper-casing lets the type checks below match "text" or "Text" alike.
            tipi << r.Campo(1).toString().toUpper();
        }
    }
    // An ASSERT in a void function returns from it, so an unknown table or one with only ID adds
    // nothing.
    ASSERT_FALSE(colonne.isEmpty()) << cTabella.toStdString();
    for (int n = 1; n <= nRighe; ++n) {
        QVariantList v;
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            const QString& c = colonne[i];
            const QString& t = tipi[i];
            // With n = 1, Tipo gets 2 and a YESNO column gets 1. With n = 2 they get 1 and 0, and
            // a CURRENCY column gets 2469000.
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
        // There is one placeholder per column, bound in column order, so three columns give VALUES
        // (?,?,?).
        QStringList segnaposto;
        for (qsizetype i = 0; i < colonne.size(); ++i)
            segnaposto << QStringLiteral("?");
        qv::EseguiSQL(QStringLiteral("dbEsercizio"), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(cTabella, colonne.join(u','), segnaposto.join(u',')),
                  v);
    }
}

} // namespace qvtest
