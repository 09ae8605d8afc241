#pragma once
// The year in line of a company with the catalogue rows of the three registers, and reading
// the rows the list schedules stored.

#include "../supporto_note.h"

#include "core/kxRighe.h"
#include "notes/schedules/MotoreElenchi.h"

namespace qvtest {

class EsercizioElenchi : public EsercizioNote {
protected:
    void SetUp() override
    {
        EsercizioNote::SetUp();
        ApriDitta2015();
        // The catalogues copied from the reference database into a year in use.
        Esegui("CREATE TABLE IF NOT EXISTS Macro (ID LONG, Sequenza INTEGER, CodiceMacro TEXT(20) COLLATE NOCASE, "
               "ProspettoRtf MEMO, PresenzaRighe YESNO)");
        Esegui("CREATE TABLE IF NOT EXISTS ValoreImmobilizzazioni (ID LONG, Mastro TEXT(40) COLLATE NOCASE, "
               "Denominazione TEXT(100) COLLATE NOCASE)");
        int n = 1;
        for (const char* c : {"Partecipazioni", "Soci", "BeniInLeasing"})
            Esegui("INSERT INTO Macro (ID, Sequenza, CodiceMacro, ProspettoRtf, PresenzaRighe) VALUES (?, ?, ?, '', 0)",
                   {n, n * 10, QString::fromLatin1(c)}), ++n;
    }

    static const qv::DefinizioneElenco& Def(const char* cForm)
    {
        const qv::DefinizioneElenco* d = qv::DefinizioneElencoDiForm(QString::fromLatin1(cForm));
        EXPECT_NE(d, nullptr) << cForm;
        return *d;
    }

    // The rows of a statement on the year database.
    static QList<qv::RigaCampi> Righe(const char* cSql, const QVariantList& p = {})
    {
        return qv::LeggiRigheCampi(QStringLiteral("dbEsercizio"), QString::fromUtf8(cSql), p);
    }
    static qlonglong Conta(const char* cTabella)
    {
        return qv::LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(cTabella))
            .first()
            .value(0)
            .toLongLong();
    }
    static QString Prospetto(const char* cCodice)
    {
        return qv::LeggiPrimaRiga(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT ProspettoRtf FROM Macro WHERE CodiceMacro = ?"),
                                  {QString::fromLatin1(cCodice)})
            ->Testo(QStringLiteral("ProspettoRtf"));
    }
    // A trigger that makes every write of cTabella fail.
    static void GuastaTabella(const char* cTabella)
    {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            Esegui(QStringLiteral("CREATE TRIGGER guasto_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disco guasto'); END")
                       .arg(QString::fromLatin1(cTabella), QString::fromLatin1(op))
                       .toUtf8()
                       .constData());
    }

    static qv::Importo E(const char* c) { return qv::ValoreImporto(QString::fromUtf8(c)); }
    static QVariant V(const char* c) { return QVariant::fromValue(E(c)); }
};

} // namespace qvtest
