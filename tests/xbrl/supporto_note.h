#pragma once
// Shared by the tests of the notes values: the demonstration year emptied of balance, notes
// and catalogue rows, with helpers to fill them in whole units and read them back.

#include "balance/supporto_bilancio.h"
#include "supporto_xbrl.h"

namespace qvtest {

class NoteEsercizio : public DittaBilancio {
protected:
    void SetUp() override
    {
        DittaBilancio::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* t : {"BilancioUfficiale", "NIUfficiale", "NIEccezioni", "NIConferma", "TagNI"})
            Esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // Amounts in units (decimals allowed); an invalid variant stores Null.
    static QVariant Dec(const QVariant& v) { return v.isValid() ? QVariant(qRound64(v.toDouble() * 10000)) : QVariant(); }

    static void Bilancio(const QString& cCodice, qint64 attuale, qint64 precedente = 0)
    {
        Esegui(QStringLiteral("INSERT INTO BilancioUfficiale (codPianoContiCee, ImportoAnnoAttuale, ImportoAnnoPrecedente) VALUES (?, ?, ?)"),
               {cCodice, Dec(attuale), Dec(precedente)});
    }

    static void Nota(const QString& cTag, int nScheda, const QVariant& importo, const QVariant& prec = QVariant(),
                     bool lAutomatico = false)
    {
        Esegui(QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Importo, ImportoPrec, Automatico) VALUES (?, ?, ?, ?, ?)"),
               {cTag, nScheda, Dec(importo), Dec(prec), lAutomatico ? 1 : 0});
    }

    static void Catalogo(const QString& cCodice, const QString& cTag, const QString& cTipoDato = QStringLiteral("monetary"),
                         const QString& cPeriodo = QStringLiteral("instant"), bool lNi = true, bool lNiAbb = true)
    {
        Esegui(QStringLiteral("INSERT INTO TagNI (TagTo, OldCodiceCee, TipoDato, Periodo, Ni, NiAbb) VALUES (?, ?, ?, ?, ?, ?)"),
               {cTag, cCodice, cTipoDato, cPeriodo, lNi ? 1 : 0, lNiAbb ? 1 : 0});
    }

    static void NotaTesto(const QString& cTag, int nScheda, const QString& cTesto, const QVariant& prec = QVariant())
    {
        Esegui(QStringLiteral("INSERT INTO NIUfficiale (CodTagTo, NumeroScheda, Stringa, ImportoPrec) VALUES (?, ?, ?, ?)"),
               {cTag, nScheda, cTesto, Dec(prec)});
    }

    // The fact lines of an instance text, in order.
    static QStringList RigheFatti(const QString& cTesto)
    {
        QStringList r;
        for (const QString& l : cTesto.split(QStringLiteral("\r\n")))
            if (l.startsWith(QStringLiteral("<itcc-ci:")))
                r << l;
        return r;
    }

    // The automatic rows "tag|schedule|current|previous" (whole units, <null> for Null).
    static QStringList Automatiche()
    {
        return RigheDb(QStringLiteral("dbEsercizio"),
                       QStringLiteral("SELECT CodTagTo, ifnull(NumeroScheda, '<null>'), ifnull(Importo / 10000, '<null>'),"
                                      " ifnull(ImportoPrec / 10000, '<null>') FROM NIUfficiale WHERE Automatico <> 0 ORDER BY ID"));
    }

    static QStringList Tipizzate()
    {
        return RigheDb(QStringLiteral("dbEsercizio"),
                       QStringLiteral("SELECT * FROM NIUfficiale WHERE ifnull(Automatico, 0) = 0 ORDER BY ID"));
    }

    // A list as one readable text for failure messages.
    static std::string Testo(const QStringList& l) { return l.join(u'\n').toStdString(); }

    static QString Automatica(const QString& cTag)
    {
        QStringList r;
        for (const QString& a : Automatiche())
            if (a.section(u'|', 0, 0) == cTag)
                r << a.section(u'|', 1);
        return r.join(u';');
    }

    // Every table of the year database, row by row.
    static QStringList Dump()
    {
        QStringList r;
        for (const QString& t : RigheDb(QStringLiteral("dbEsercizio"),
                                        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
            r << QStringLiteral("## ") + t << RigheDb(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        return r;
    }
};


} // namespace qvtest
