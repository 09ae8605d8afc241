/*
 * Turns a row chosen in a macro picker into the macro text it stands for, reading a single code
 * from the reference database (dbTabelle) or from the year database. GuardiaTabelle opens the
 * reference database only for the time it lives and only when it is not already open. cMacroScelta
 * is the one shared slot that carries the chosen text.
 */
#include "notes/SceltaMacro.h"

#include "core/kxDatabase.h"
#include "core/kxGestioneStringhe.h"
#include "core/kxRecordset.h"
#include "core/mDittaInLinea.h"

namespace qv {

namespace {

const QString TABELLE = DB_TABELLE;

// Runs the one-parameter query on the given connection and returns the first column of the first
// row as text. It returns empty when the connection is closed, the query fails or no row matches,
// so callers cannot tell a failure from a missing row.
QString Codice(const QString& cConnessione, const QString& cNome, const QString& cSql, long nId)
{
    if (!DatabaseAperto(cConnessione))
        return QString();
    GuardiaRecordset guardia(cNome);
    if (!ApriRecordsetParametri(cConnessione, cSql, adOpenStatic, adLockReadOnly, cNome, false, {qlonglong(nId)}))
        return QString();
    Recordset& r = colRecordset(cNome);
    if (r.RecordCount() == 0)
        return QString();
    return r.Campo(0).toString();
}

} // namespace

GuardiaTabelle::GuardiaTabelle()
{
    // Nothing is opened when another user already has dbTabelle open, or when the program folder
    // path is empty.
    if (!DatabaseAperto(TABELLE) && !Percorso(pProgrammaFile).isEmpty())
        m_lAperta = ApriDatabase(pProgrammaFile, QStringLiteral("Tabelle"), TABELLE);
}

GuardiaTabelle::~GuardiaTabelle()
{
    // m_lAperta is true only when this guard did the opening, so a database that was open before
    // the guard was created stays open after it.
    if (m_lAperta && DatabaseAperto(TABELLE))
        ChiudiDatabase(TABELLE);
}

QString& cMacroScelta()
{
    // A single function-local string is shared by every picker, so each choice replaces the
    // previous one.
    static QString c;
    return c;
}

QString DatabaseScelta(TipoScelta tipo)
{
    if (tipo == TipoScelta::ProspettiGenerici)
        return Percorso(pDitta) + QStringLiteral("Esercizio") + DittaInLinea().cEsercizioCodice;
    return Percorso(pProgrammaFile) + QStringLiteral("Tabelle");
}

QString MacroDellaRiga(TipoScelta tipo, long nId)
{
    QString c;
    switch (tipo) {
    case TipoScelta::Macro: {
        GuardiaTabelle tabelle;
        c = Codice(TABELLE, QStringLiteral("TabMacroXBRL"), QStringLiteral("SELECT CodiceMacro FROM MacroXBRL WHERE ID = ?"), nId);
        // A row whose code is empty reads as no row, because an empty code gives the empty text.
        return c.isEmpty() ? QString() : QStringLiteral("@@") + c + u' ';
    }
    case TipoScelta::PianoContiCee: {
        GuardiaTabelle tabelle;
        c = Codice(TABELLE, QStringLiteral("TabMacroCee"), QStringLiteral("SELECT CodiceCee FROM _PianoContiCee WHERE ID = ?"), nId);
        // Chart rows become the balance-value macro: a code C gives "@@VALOREBILANCIO_C ".
        return c.isEmpty() ? QString() : QStringLiteral("@@VALOREBILANCIO_") + c + u' ';
    }
    case TipoScelta::ProspettiGenerici:
        // No guard here: when dbEsercizio is not open, Codice returns empty and the result is the
        // empty text.
        c = Codice(DB_ESERCIZIO, QStringLiteral("TabMacroPro"),
                   QStringLiteral("SELECT Sigla FROM ProspettiGenerici WHERE ID = ?"), nId);
        return c.isEmpty() ? QString() : QStringLiteral("@@") + c + u' ';
    }
    // This is reached only for a value outside the three enumerators.
    return QString();
}

} // namespace qv
