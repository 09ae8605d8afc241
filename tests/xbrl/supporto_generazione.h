#pragma once
// Shared by the tests of the XBRL generation: a company ROSSI with its year 2015, made by the
// program's own builders and put in line, with the reference database open as "dbTabelle".

#include "balance/supporto_bilancio.h"
#include "supporto_xbrl.h"

namespace qvtest {

class DittaRossi : public DittaBilancio {
protected:
    void SetUp() override
    {
        cCodiceDitta = QStringLiteral("ROSSI");
        orologio.Imposta(QDateTime(QDate(2016, 5, 15), QTime(10, 0)));
        DittaBilancio::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(cAnno, QStringLiteral("2015"));
        ASSERT_TRUE(qv::ApriDatabase(-1, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), qv::Percorso(qv::pProgramma)));
        qv::DittaInLinea().lBilancioAbbreviato = false;
        // The tax code the register asks of every instance.
        Esegui(QStringLiteral("UPDATE DatiDitta SET CodiceFiscale = '01234567890'"));
    }

    static QByteArray Leggi(const QString& cFile)
    {
        QFile f(cFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
    }

    static QString Documenti() { return qv::Percorso(qv::pDocumentiEsercizio); }

    // A notes value of a cash-flow schedule.
    static void Rendiconto(int nScheda, const QString& cTag)
    {
        Esegui(QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo) VALUES (?, ?, 1000000)"), {cTag, nScheda});
    }
};

} // namespace qvtest
