/*
 * Reads the year's Macro catalogue and turns its rows into the macro picker's entries and into the
 * "[@...]" codes that the word-processor expands. DaRiga maps a row read with the shared
 * SELEZIONE_RIGHE column list into a RigaMacro, so ElencoMacroEsercizio and RigaMacroEsercizio
 * give rows of the same shape. TipoRigaMacroDa decides how a row is offered. MacroProspetti and
 * MacroContiCee then build the complete codes for the two kinds of row that open a sub-list.
 */
#include "documents/MacroDocumenti.h"

#include "core/kxNomiDatabase.h"
#include "core/kxRighe.h"

namespace qv {

namespace {

RigaMacro DaRiga(const RigaCampi& r)
{
    // The column names must match those listed in SELEZIONE_RIGHE; the ID is read as a 64-bit
    // value and then narrowed to long.
    return {long(r[QStringLiteral("ID")].toLongLong()), r.Testo(QStringLiteral("CodiceMacro")),
            r.Testo(QStringLiteral("CodiceInterno")), r.Testo(QStringLiteral("Titolo"))};
}

// The trailing space lets each caller append its WHERE clause directly.
const QString SELEZIONE_RIGHE = QStringLiteral("SELECT ID, CodiceMacro, CodiceInterno, Titolo FROM Macro ");

} // namespace

TipoRigaMacro TipoRigaMacroDa(const QString& cCodiceMacro)
{
    // The checks run in this order, so "prospetto" gives Prospetti, "/1" gives Conti, and anything
    // else gives Semplice.
    if (cCodiceMacro.compare(QLatin1String("PROSPETTO"), Qt::CaseInsensitive) == 0)
        return TipoRigaMacro::Prospetti;
    if (cCodiceMacro.startsWith(u'/'))
        return TipoRigaMacro::Conti;
    return TipoRigaMacro::Semplice;
}

QString CodiceMacroDocumento(const QString& cInterno, const QString& cMacro, const QString& cConto)
{
    // The parts are joined with no separator, so ("TAB_", "X") gives "[@TAB_X]"; an empty cConto
    // adds nothing before the bracket.
    return QStringLiteral("[@") + cInterno + cMacro + cConto + u']';
}

QList<RigaMacro> ElencoMacroEsercizio()
{
    // The notes tables are offered under "PROSPETTO"; a row without an internal code builds no
    // macro of its own.
    QList<RigaMacro> l;
    for (const RigaCampi& r : LeggiRigheCampi(
             DB_ESERCIZIO, SELEZIONE_RIGHE
                               + QStringLiteral("WHERE upper(CodiceMacro) = 'PROSPETTO' OR substr(CodiceMacro, 1, 1) = '/' "
                                                "OR ifnull(CodiceInterno, '') NOT IN ('', 'TAB_', 'CEE_') "
                                                "ORDER BY Sequenza, ID")))
        l.append(DaRiga(r));
    return l;
}

std::optional<RigaMacro> RigaMacroEsercizio(long nId)
{
    // The ID is bound as a parameter; an empty optional means that no row has it.
    const auto r = LeggiPrimaRiga(DB_ESERCIZIO, SELEZIONE_RIGHE + QStringLiteral("WHERE ID = ?"), {qlonglong(nId)});
    if (!r)
        return std::nullopt;
    return DaRiga(*r);
}

QString DomandaInserimentoMacro(const QString& cTitolo, const QString& cCodice)
{
    // Only the code is trimmed; the title follows the line break unchanged.
    return QStringLiteral("Sei sicuro di voler inserire la macro \r\n") + cTitolo + QStringLiteral(" (") + cCodice.trimmed()
           + QStringLiteral(")?");
}

QList<VoceMacro> MacroProspetti()
{
    QList<VoceMacro> l;
    const auto righe = LeggiRigheCampi(DB_ESERCIZIO,
                                       QStringLiteral("SELECT CodiceMacro, Titolo FROM Macro WHERE CodiceInterno = 'TAB_' "
                                                      "ORDER BY Sequenza, ID"));
    for (const RigaCampi& r : righe)
        l.append({CodiceMacroDocumento(QStringLiteral("TAB_"), r.Testo(QStringLiteral("CodiceMacro"))), r.Testo(QStringLiteral("Titolo"))});
    return l;
}

QList<VoceMacro> MacroContiCee(const RigaMacro& riga)
{
    QList<VoceMacro> l;
    const auto righe = LeggiRigheCampi(DB_ESERCIZIO,
                                       QStringLiteral("SELECT CodiceCee, Livello, SubCodice, Denominazione FROM PianoContiCee "
                                                      "WHERE ifnull(Completo, 0) <> 0 "
                                                      "ORDER BY ifnull(Classe, '') || ifnull(CodiceCee, '')"));
    for (const RigaCampi& r : righe) {
        const QString cSub = r.Testo(QStringLiteral("SubCodice"));
        // Each level indents four spaces. For example, Livello 2 with SubCodice "a" gives eight
        // spaces, then "a) ", then the name; an empty SubCodice adds no prefix.
        const QString cTitolo = QString(r[QStringLiteral("Livello")].toInt() * 4, u' ')
                                + (cSub.isEmpty() ? QString() : cSub + QStringLiteral(") ")) + r.Testo(QStringLiteral("Denominazione"));
        // The account code is appended after the row's internal and macro codes, so all accounts
        // share the prefix of the chosen "/" row.
        l.append({CodiceMacroDocumento(riga.cCodiceInterno, riga.cCodiceMacro, r.Testo(QStringLiteral("CodiceCee"))), cTitolo});
    }
    return l;
}

} // namespace qv
