/*
 * Fixture built on the notes fixture. It opens the year through ApriDitta2015, recreates the Macro
 * and PianoContiCee tables, and fills the chart with a short list of codes on levels one to four.
 * Three helpers follow: Tabella adds a notes table row to Macro and returns its ID, Righe prints
 * that table's rows as text, and Campo reads one Macro field. Tabella and Campo read through the
 * dbEsercizio connection, so SetUp must have run before them.
 */
#pragma once
// A year 2015 in line with a small chart of accounts, its balance and a notes-table catalogue
// made by the test.

#include "notes/supporto_note.h"

#include "core/kxRighe.h"
#include "documents/ProspettiRtf.h"

namespace qvtest {

class ProspettiDb : public EsercizioNote {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, then the year is opened, and only then are the tables dropped
        // and recreated.
        EsercizioNote::SetUp();
        ApriDitta2015();
        // Dropped and recreated so each test starts with an empty Macro with these exact columns,
        // whatever the opened year held.
        Esegui("DROP TABLE IF EXISTS Macro");
        Esegui("CREATE TABLE Macro (ID INTEGER PRIMARY KEY AUTOINCREMENT, Sequenza LONG, CodiceMacro TEXT(50) COLLATE NOCASE, "
               "CodiceInterno TEXT(10), Titolo TEXT(255), NumeroColonne BYTE, TipoFunzione BYTE, FlagProspetto YESNO, "
               "FlagElencoMacro YESNO, FlagTestoBase YESNO, FlagGeneraProspetto YESNO, ProspettoRtf MEMO, PresenzaRighe YESNO)");
        Esegui("DROP TABLE IF EXISTS PianoContiCee");
        // Segno defaults to 1 and the inserts below leave it out, so every chart row gets 1.
        Esegui("CREATE TABLE PianoContiCee (ID INTEGER PRIMARY KEY AUTOINCREMENT, Classe BYTE, CodiceCee TEXT(50) COLLATE NOCASE, "
               "Tipo TEXT(1), Livello BYTE, Denominazione TEXT(255), Segno INTEGER DEFAULT 1, Completo YESNO, Abbreviato YESNO)");
        // code, type, level, complete, abridged, name
        const struct {
            const char *c, *t;
            int l, comp, abb;
            const char* d;
        } piano[] = {
            {"AT.B", "M", 1, 1, 1, "Immobilizzazioni"},
            {"AT.B.I", "M", 2, 1, 1, "Immobilizzazioni immateriali"},
            {"AT.B.I.1", "", 3, 1, 0, "Costi di impianto e di ampliamento"},
            {"AT.B.I.2", "", 3, 1, 0, "Costi di sviluppo"},
            {"AT.B.I.3", "", 3, 1, 0, "Diritti di brevetto"},
            {"AT.B.II", "M", 2, 1, 1, "Immobilizzazioni materiali"},
            {"AT.B.II.1", "", 3, 1, 0, "Terreni e fabbricati"},
            {"AT.B.II.2", "", 3, 1, 0, "Impianti e macchinario"},
            {"AT.B.II.97", "", 3, 0, 1, "Valore lordo"},
            {"AT.B.II.98", "", 3, 0, 1, "Ammortamenti"},
            {"AT.B.II.99", "", 3, 0, 1, "Svalutazioni"},
            {"AT.C.II", "M", 2, 1, 1, "Crediti"},
            {"AT.C.II.1", "M", 3, 1, 0, "verso clienti"},
            {"AT.C.II.1.a", "", 4, 1, 0, "esigibili entro l'esercizio successivo"},
            {"AT.C.II.1.b", "", 4, 1, 0, "esigibili oltre l'esercizio successivo"},
            {"AT.C.II.5", "M", 3, 1, 0, "verso altri"},
            {"AT.C.II.5.a", "", 4, 1, 0, "esigibili entro l'esercizio successivo"},
            {"AT.C.II.5.b", "", 4, 1, 0, "esigibili oltre l'esercizio successivo"},
            {"AT.C.II.a", "", 3, 0, 1, "esigibili entro l'esercizio successivo"},
            {"PA.D", "M", 1, 1, 1, "Debiti"},
            {"PA.D.04", "M", 2, 1, 0, "Debiti verso banche"},
            {"PA.D.04.a", "", 3, 1, 0, "esigibili entro l'esercizio successivo"},
            {"PA.D.04.b", "", 3, 1, 0, "esigibili oltre l'esercizio successivo"},
            {"PA.D.07", "M", 2, 1, 0, "Debiti Debiti verso fornitori"},
            {"PA.D.07.a", "", 3, 1, 0, "esigibili entro l'esercizio successivo"},
            {"PA.D.07.b", "", 3, 1, 0, "esigibili oltre l'esercizio successivo"},
            {"EC.B.10.a", "", 3, 1, 1, "ammortamento delle immobilizzazioni immateriali"},
            {"EC.B.10.b", "", 3, 1, 1, "ammortamento delle immobilizzazioni materiali"},
            {"EC.B.10.c", "", 3, 1, 1, "altre svalutazioni delle immobilizzazioni"},
        };
        // Every row goes in with Classe 1. An empty type string is stored as an empty text, not as
        // a null.
        for (const auto& p : piano)
            Esegui("INSERT INTO PianoContiCee (Classe, CodiceCee, Tipo, Livello, Denominazione, Completo, Abbreviato) "
                   "VALUES (1, ?, ?, ?, ?, ?, ?)",
                   {QString::fromUtf8(p.c), QString::fromUtf8(p.t), p.l, QString::fromUtf8(p.d), p.comp, p.abb});
    }

    // A notes table of the catalogue; its ID.
    static long Tabella(const char* cCodice, int nFunzione, int nColonne, bool lGenera = true, const char* cTitolo = "Prospetto")
    {
        // Only code, title, column count, function and the generate flag vary. Sequenza is 10,
        // CodiceInterno is 'TAB_', the listing flags are on and ProspettoRtf is empty.
        Esegui("INSERT INTO Macro (Sequenza, CodiceMacro, CodiceInterno, Titolo, NumeroColonne, TipoFunzione, FlagProspetto, "
               "FlagElencoMacro, FlagTestoBase, FlagGeneraProspetto, ProspettoRtf, PresenzaRighe) "
               "VALUES (10, ?, 'TAB_', ?, ?, ?, 1, 1, 0, ?, '', 0)",
               {QString::fromUtf8(cCodice), QString::fromUtf8(cTitolo), nColonne, nFunzione, lGenera ? 1 : 0});
        // max(ID) is the row just inserted, because AUTOINCREMENT ids only grow. On an empty
        // result value(0).value(0) gives an invalid variant, which reads as 0.
        return long(qv::LeggiRighe(QStringLiteral("dbEsercizio"), QStringLiteral("SELECT max(ID) FROM Macro")).value(0).value(0).toLongLong());
    }

    // The rows of a table as "description|amounts with every decimal, non-zero ones as n=value".
    static QStringList Righe(long nID)
    {
        QStringList r;
        // One line per row, starting with the sequence and the description.
        for (const qv::RigaProspetto& p : qv::LeggiRigheProspetto(nID)) {
            QString c = QString::number(p.nSequenza) + u' ' + p.cDescrizione;
            // Columns are numbered from 1. Zero columns are left out, so a row whose only non-zero
            // column is 2 gives "sequence description|2=" followed by that column's Testo().
            for (int i = 1; i <= int(p.aColonne.size()); ++i)
                if (!p.Colonna(i).Zero())
                    c += QStringLiteral("|%1=%2").arg(i).arg(p.Colonna(i).Testo());
            r << c;
        }
        return r;
    }

    static QVariant Campo(long nID, const char* cCampo)
    {
        // The field name is pasted into the SQL and the ID is bound. A missing row gives an
        // invalid QVariant instead of an error.
        return qv::LeggiRighe(QStringLiteral("dbEsercizio"),
                              QStringLiteral("SELECT %1 FROM Macro WHERE ID = ?").arg(QString::fromUtf8(cCampo)),
                              {qlonglong(nID)})
            .value(0)
            .value(0);
    }
};

} // namespace qvtest
